#pragma once
// The application object: message queue, timers, the message loop and its
// nested modal loops, and the process-wide state of the user interface (mouse
// capture, focus, cursor, key states). One user-interface thread runs all of
// it; PostMessage and PostQuitMessage may be called from any thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "model/String.h"
#include "platform/core/Messages.h"
#include "platform/core/Profile.h"

class Cursor;
class Dialog;
class Window;

class Application {
public:
    // programName: the program's module name ("Tarvel51"); it names the profile
    // file and is the default caption of message boxes.
    explicit Application(const char* programName = "Program");
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The application in use (the most recently constructed live one; a
    // process-wide default when none was made).
    static Application* Get();

    // --- start-up and shut-down ------------------------------------------------
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return exitCode; }
    // The message loop until WM_QUIT; answers the quit code.
    virtual int Run();
    // The command line without the program name (arguments joined by single blanks).
    const String& CommandLine() const { return commandLine; }
    void SetCommandLine(const char* text) { commandLine.AssignText(text ? text : ""); }

    const String& ProgramName() const { return programName; }
    // The application's name: the caption of message boxes without one.
    const String& AppName() const { return appName; }
    void SetAppName(const char* name) { appName.AssignText(name ? name : ""); }

    void SetMainWindow(Window* w) { mainWindow = w; }
    Window* GetMainWindow() const { return mainWindow; }
    int GetShowCommand() const { return showCommand; }
    void SetShowCommand(int cmd) { showCommand = cmd; }

    // --- settings profile (under the maker's and the program's names) ---------------
    void SetRegistryKey(const char* maker);
    Profile& GetProfile() { return profile; }
    int GetProfileInt(const char* section, const char* key, int def) { return profile.GetInt(section, key, def); }
    bool WriteProfileInt(const char* section, const char* key, int value) { return profile.WriteInt(section, key, value); }
    String GetProfileString(const char* section, const char* key, const char* def = "")
    {
        return profile.GetString(section, key, def);
    }
    bool WriteProfileString(const char* section, const char* key, const char* value)
    {
        return profile.WriteString(section, key, value);
    }

    // --- help --------------------------------------------------------------------
    void SetHelpFilePath(const char* path) { helpFile.AssignText(path ? path : ""); }
    const String& GetHelpFilePath() const { return helpFile; }
    // Opens the application's help book.
    void WinHelp(unsigned command, const char* key = nullptr);

    // --- message queue ----------------------------------------------------------
    // Thread-safe. False when the message is for no window and is not WM_QUIT.
    bool Post(const Message& m);
    void PostQuitMessage(int code);
    bool QuitPosted() const;
    // Takes and dispatches one message: posted first, then paints, then due
    // timers. With wait, blocks until there is one. False when there was none
    // (without wait) or on WM_QUIT.
    bool PumpMessage(bool wait);
    // Dispatches until nothing is posted, nothing needs painting and no timer is
    // due; answers the number of messages dispatched.
    int PumpUntilIdle();
    // Nested loop (modal dialogs): runs until done() or WM_QUIT (which is
    // posted again for the outer loop) or until the backend says no input can
    // come. True when done() ended it.
    bool RunModalLoop(const std::function<bool()>& done);
    // Dispatches one message to its window (PreTranslateMessage first).
    void DispatchMessage(const Message& m);
    // The loop found nothing to do (before it waits, and at the end of
    // PumpUntilIdle): the main window's idle update.
    virtual void OnIdle();

    // --- timers ---------------------------------------------------------------------
    void SetTimer(WindowHandle w, unsigned id, unsigned intervalMs);
    bool KillTimer(WindowHandle w, unsigned id);
    void KillTimers(WindowHandle w);
    bool HasTimer(WindowHandle w, unsigned id) const;
    // Milliseconds until the next timer is due (0 when one is due; -1 with no timers).
    int MsUntilNextTimer();
    std::uint64_t Now();

    // --- modal dialogs --------------------------------------------------------------
    const std::vector<Dialog*>& ModalDialogs() const { return modalStack; }
    void PushModal(Dialog* d) { modalStack.push_back(d); }
    void PopModal(Dialog* d);
    // Message boxes and file dialogs count too: they run the loop as well.
    void NativeModalStarted() { ++nativeModals; }
    void NativeModalEnded() { --nativeModals; }
    // A modal dialog, message box or file dialog is running.
    bool InModalLoop() const { return !modalStack.empty() || nativeModals > 0; }

    // --- process-wide user-interface state ----------------------------------------------
    Window* GetCapture() const { return capture; }
    Window* SetCapture(Window* w);
    void ReleaseCapture() { SetCapture(nullptr); }
    Window* GetFocus() const { return focus; }
    Window* SetFocus(Window* w);
    Cursor* GetCursor() const { return cursor; }
    Cursor* SetCursor(Cursor* c);
    // GetKeyState: 0x8000 set while the key is down, bit 0 toggled by each press.
    short GetKeyState(unsigned vk) const;
    // Key messages set the key state when they are dispatched; a backend (or a
    // test) may also set it directly.
    void SetKeyState(unsigned vk, bool down);
    // A window is going away: forget it wherever it is referenced.
    void WindowGone(Window* w);

    // Something is posted, needs painting or is due.
    bool PendingWork();

private:
    bool TakeMessage(Message& out);
    bool TakePaint(Message& out);
    bool TakeTimer(Message& out);

    String programName;
    String appName;
    String commandLine;
    String helpFile;
    Profile profile;
    Window* mainWindow = nullptr;
    int showCommand = 1;
    int exitCode = 0;

    mutable std::mutex queueLock;
    std::deque<Message> queue;
    bool quitPosted = false;
    int quitCode = 0;

    struct Timer {
        WindowHandle window;
        unsigned id;
        unsigned interval;
        std::uint64_t due;
    };
    std::vector<Timer> timers;

    std::vector<Dialog*> modalStack;
    int nativeModals = 0;
    Window* capture = nullptr;
    Window* focus = nullptr;
    Cursor* cursor = nullptr;
    unsigned char keys[VK_KEYCOUNT] = {};
    Application* previous = nullptr;
};

// The window system's free functions.
inline Application* AfxGetApp() { return Application::Get(); }
void PostQuitMessage(int code);
int GetSystemMetrics(int index);
bool GetCursorPos(Point* p);
short GetKeyState(unsigned vk);
std::uint32_t GetTickCount();
void Sleep(unsigned ms);
void MessageBeep(unsigned type);
Window* GetCapture();
void ReleaseCapture();
Window* GetFocus();
// A message box owned by the window (null: none); the caption defaults to the application's name.
int MessageBox(Window* owner, const char* text, const char* caption = nullptr, unsigned type = MB_OK);
int AfxMessageBox(const char* text, unsigned type = MB_OK);

// Runs a program's application object: the command line (argv[1..] joined by
// single blanks), InitInstance, the message loop, ExitInstance.
int RunApplication(Application& app, int argc, char** argv);
