#pragma once
// The headless backend: no display. Screen size, key states, cursor position
// and the clock are set by the test; message boxes, file dialogs and modal
// dialogs answer from scripts the test queues; everything shown is recorded so
// that a test can read it. A question that no script answers is a failure of
// the test (reported through the failure handler), never a hang.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/gfx/Surface.h"

class Dialog;
class ListBox;

struct ShownMessageBox {
    WindowHandle owner = 0;
    std::string text;
    std::string caption;
    unsigned type = 0;
    int answer = 0;
};

struct ShownFileDialog {
    bool open = true;
    std::string filter;
    std::string defaultExtension;
    std::string initialName;
    std::string initialFolder;
    unsigned flags = 0;
    bool chosen = false;
    std::string path;   // the full path handed back
};

struct HelpCall {
    WindowHandle owner = 0;
    std::string book;
    unsigned command = 0;
    std::string key;
};

struct PresentCall {
    WindowHandle window = 0;
    Rect src;
    Point dst;
    const Surface* surface = nullptr;
};

struct ScrollCall {
    WindowHandle window = 0;
    int dx = 0;
    int dy = 0;
    Rect area;
};

struct ProcessCall {
    std::string program;
    std::vector<std::string> args;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();

    // Back to the start state: 1024x768 screen, clock at 0, cursor at (0, 0), no
    // scripts, no records.
    void Reset();

    // --- settable state --------------------------------------------------------
    void SetScreenSize(Size s) { screen = s; }
    void SetCursorPosition(Point p) { cursorPos = p; }
    // The clock (milliseconds). Sleep and a loop waiting for a timer advance it
    // by themselves; AdvanceClock moves it on by hand.
    void SetClock(std::uint64_t ms) { clock = ms; }
    void AdvanceClock(std::uint64_t ms) { clock += ms; }
    // Lets ms of virtual time pass with the message loop running: every timer
    // fires at its time, and everything is pumped until idle in between.
    void RunFor(std::uint64_t ms);
    std::uint64_t Clock() const { return clock; }
    // How long (real milliseconds) a loop with nothing to do waits for a post
    // from another thread before it counts as hung.
    void SetIdleWaitLimit(int ms) { idleWaitLimitMs = ms; }
    // How much virtual time a modal dialog may wait for timers before it counts as stuck.
    void SetModalTimeBudget(std::uint64_t ms) { modalBudgetMs = ms; }
    // How much virtual time any loop may spend waiting for timers (since Reset)
    // before it counts as hung (default one virtual day).
    void SetLoopTimeBudget(std::uint64_t ms) { loopBudgetMs = ms; }

    // A failure of the test: the default prints it and aborts.
    void SetFailureHandler(std::function<void(const std::string&)> handler) { onFailure = std::move(handler); }
    void Fail(const std::string& what);

    // --- scripts ------------------------------------------------------------------
    // The next message box whose caption is the given one (empty: any) answers this.
    void ExpectMessageBox(const std::string& caption, int answer);
    // Unscripted message boxes answer their first button instead of failing.
    void AcceptUnscriptedMessageBoxes(bool on) { acceptUnscripted = on; }
    // The next file dialog answers with this file name (joined to the dialog's
    // folder when relative); an empty name cancels it.
    void ExpectFileDialog(const std::string& name);
    // The next modal dialog with this caption (or template name) runs the
    // actions after its initialisation; the actions end it (for example by
    // pressing OK). A dialog still open after its actions, with nothing left to
    // run, fails the test.
    using DialogAction = std::function<void(Dialog&)>;
    void ExpectDialog(const std::string& captionOrName, DialogAction action);
    // Scripts that have not been used yet (a test may check that all ran).
    size_t PendingScripts() const { return boxScripts.size() + fileScripts.size() + dialogScripts.size(); }

    // --- records ------------------------------------------------------------------
    std::vector<ShownMessageBox> messageBoxes;
    std::vector<ShownFileDialog> fileDialogs;
    std::vector<std::string> modalDialogs;   // captions, in the order they opened
    std::vector<HelpCall> helpCalls;
    std::vector<PresentCall> presents;
    std::vector<ScrollCall> scrolls;
    std::vector<ProcessCall> processes;
    std::vector<unsigned> beeps;
    // Every FlashWindow, by window handle.
    std::vector<WindowHandle> flashes;
    // Count of each kind of change the backend was told of, per window.
    std::map<WindowHandle, std::map<WindowChange, int>> changes;
    int ChangeCount(const Window& w, WindowChange what) const;
    // What each window shows: its client area as presents and scrolls left it
    // (white where nothing was presented). Null for a window never presented to.
    const Surface* Screen(const Window& w) const;
    Colour ScreenPixel(const Window& w, int x, int y) const;
    Cursor* shownCursor = nullptr;
    bool processStartResult = true;

    // The first existing window with this caption (top-level windows first).
    Window* FindWindowByText(const std::string& caption) const;
    // Draws the visible lines of an owner-drawn list box onto a surface of its
    // client size, as a window system would ask it to; answers the lines drawn.
    int RenderListBox(ListBox& list, Surface& target);
    // The modal dialog running now (the innermost), or null.
    Dialog* ActiveModalDialog() const;

    // --- input, as a window system would deliver it ---------------------------------
    // Key down / up: WM_KEYDOWN / WM_KEYUP posted to the focus window (else the
    // main window); the key state changes when the message is dispatched. Alt
    // held gives WM_SYSKEYDOWN.
    void KeyDown(unsigned vk);
    void KeyUp(unsigned vk);
    void PressKey(unsigned vk) { KeyDown(vk); KeyUp(vk); }
    // Mouse messages at a client point of the window (or of the capture window).
    void MouseMessage(Window& w, unsigned message, Point client, unsigned keyFlags = 0);
    void Click(Window& w, Point client);
    void DoubleClick(Window& w, Point client);
    void RightClick(Window& w, Point client);
    // The application gains or loses the user's attention: WM_ACTIVATEAPP to
    // every top-level window.
    void ActivateApp(bool active);

    // --- Backend -------------------------------------------------------------------
    void WindowCreated(Window& w) override;
    void WindowDestroyed(Window& w) override;
    void WindowChanged(Window& w, WindowChange what) override;
    void ScrollPixels(Window& w, int dx, int dy, const Rect& area) override;
    void Present(Window& w, const Surface& surface, const Rect& src, Point dst) override;
    Size ScreenSize() override { return screen; }
    Point CursorPos() override { return cursorPos; }
    void SetCursorPos(Point p) override { cursorPos = p; }
    void ShowCursor(Cursor* c) override { shownCursor = c; }
    std::uint64_t NowMs() override { return clock; }
    void Sleep(unsigned ms) override { clock += ms; }
    bool WaitForEvents(int timeoutMs) override;
    void WakeUp() override;
    int MessageBox(Window* owner, const String& text, const String& caption, unsigned type) override;
    bool RunFileDialog(FileDialog& dialog) override;
    void ModalStarted(Dialog& d) override;
    void ModalEnded(Dialog& d) override;
    void ShowHelp(Window* owner, const String& book, unsigned command, const String& key) override;
    void Beep(unsigned type) override { beeps.push_back(type); }
    void FlashWindow(Window& w, bool) override { flashes.push_back(w.GetHandle()); }
    bool StartProcess(const String& program, const std::vector<String>& args, int showCommand) override;
    void LoopRunaway(const char* what) override { Fail(what); }

private:
    struct BoxScript {
        std::string caption;
        int answer;
    };
    struct DialogScript {
        std::string name;
        DialogAction action;
    };

    Size screen;
    Point cursorPos;
    std::uint64_t clock = 0;
    int idleWaitLimitMs = 2000;
    std::uint64_t modalBudgetMs = 3600 * 1000;
    std::uint64_t loopBudgetMs = 24ull * 3600 * 1000;
    std::uint64_t waitedMs = 0;
    bool acceptUnscripted = false;
    std::function<void(const std::string&)> onFailure;
    std::deque<BoxScript> boxScripts;
    std::deque<std::string> fileScripts;
    std::deque<DialogScript> dialogScripts;
    // Modal dialogs that ran out of script: the loop of the top one gives up.
    std::vector<Dialog*> modalOpen;
    std::map<Dialog*, std::uint64_t> modalStartClock;

    Surface& ScreenFor(Window& w);
    std::map<WindowHandle, std::unique_ptr<Surface>> screens;

    std::array<bool, VK_KEYCOUNT> keysDown{};

    std::mutex wakeLock;
    std::condition_variable wakeSignal;
    bool woken = false;
};

// The installed headless backend (installs one when none is).
HeadlessBackend& Headless();
