#pragma once
// The boundary between the backend-neutral layer and a window system. The
// program links one backend (headless for the tests, wx for the programs); it
// mirrors windows, dialogs and controls, shows presented pictures, answers the
// modal questions (message boxes, file dialogs) and feeds input back as
// messages through Application and Window.
//
// Calls come from the user-interface thread, except WakeUp (any thread).

#include <cstdint>
#include <vector>

#include "model/String.h"
#include "platform/core/DialogTemplate.h"
#include "platform/core/Geometry.h"
#include "platform/core/Window.h"

class Cursor;
class Dialog;
class FileDialog;
class Surface;

class Backend {
public:
    virtual ~Backend() = default;

    // --- window mirror ---------------------------------------------------
    // After the window's state is set, before WM_CREATE.
    virtual void WindowCreated(Window& w) = 0;
    // After WM_DESTROY of the window and its children.
    virtual void WindowDestroyed(Window& w) = 0;
    virtual void WindowChanged(Window& w, WindowChange what) = 0;
    // The client size for the window's rectangle (borders, caption, menu bar
    // and scroll bars taken off by a real window system).
    virtual Size ClientSizeFor(const Window& w, const Rect& windowRect) { (void)w; return windowRect.GetSize(); }
    // The client area's top-left corner relative to the window rectangle's
    // (none for a dialog, whose rectangle is its client area on the screen).
    virtual Point ClientOrigin(const Window& w) { (void)w; return {}; }
    // How far a top-level window's frame (caption, borders) reaches beyond its
    // rectangle on each side; a dialog's rectangle is its client area.
    virtual Rect FrameMargins(const Window& w) { (void)w; return Rect(); }
    // Where a top-level window created with DefaultWindowRect goes.
    virtual Rect DefaultTopLevelRect() { return Rect(0, 0, 800, 600); }
    // The average character width and the height of the font dialogs show
    // their controls in: dialog units are converted with them.
    virtual Size DialogBaseUnits() { return Size(kDialogBaseX, kDialogBaseY); }

    // --- pixels -------------------------------------------------------------
    // Moves the shown pixels of the client area (ScrollWindow).
    virtual void ScrollPixels(Window& w, int dx, int dy, const Rect& area) = 0;
    // Shows the surface's rectangle src at the client point dst.
    virtual void Present(Window& w, const Surface& surface, const Rect& src, Point dst) = 0;

    // --- input state -----------------------------------------------------------
    virtual Size ScreenSize() = 0;
    virtual Point CursorPos() = 0;
    virtual void SetCursorPos(Point p) { (void)p; }
    virtual void ShowCursor(Cursor* c) { (void)c; }
    virtual void CaptureChanged(Window* w) { (void)w; }
    virtual void FocusChanged(Window* w) { (void)w; }

    // --- clock and loop -----------------------------------------------------------
    // Milliseconds of a steady clock.
    virtual std::uint64_t NowMs() = 0;
    virtual void Sleep(unsigned ms) = 0;
    // Waits for native input or WakeUp, at most timeoutMs (-1: no limit), and
    // delivers what came as messages. False: no input can ever come (headless
    // with nothing scripted), so the waiting loop must give up.
    virtual bool WaitForEvents(int timeoutMs) = 0;
    // Ends a WaitForEvents early; any thread.
    virtual void WakeUp() = 0;

    // --- modal questions ---------------------------------------------------------
    // Answers IDOK, IDCANCEL, IDYES, IDNO, ...
    virtual int MessageBox(Window* owner, const String& text, const String& caption, unsigned type) = 0;
    // Runs the file dialog; true with the chosen path set in it (FileDialog::SetResult).
    virtual bool RunFileDialog(FileDialog& dialog) = 0;
    // A modal dialog's window exists, is initialised and shown, its owner is
    // disabled and its first control has the focus; its loop begins next. The
    // backend makes the native dialog modal (wx) or runs the script (headless).
    virtual void ModalStarted(Dialog& d) { (void)d; }
    virtual void ModalEnded(Dialog& d) { (void)d; }

    // --- the rest ---------------------------------------------------------------
    virtual void ShowHelp(Window* owner, const String& book, unsigned command, const String& key) = 0;
    virtual void Beep(unsigned type) = 0;
    virtual void FlashWindow(Window& w, bool invert) { (void)w; (void)invert; }
    // Starts a program with its arguments (no shell); true when it started.
    virtual bool StartProcess(const String& program, const std::vector<String>& args, int showCommand);
    // The message queue never empties (a handler keeps posting itself); the
    // default writes it to stderr, headless fails the test.
    virtual void LoopRunaway(const char* what);
};

// The backend in use. The first call creates the linked backend's default
// (CreatePlatformBackend, defined by each backend library) unless one was installed.
Backend& PlatformBackend();
void InstallBackend(Backend* backend);
Backend* CreatePlatformBackend();

// Starts a program without a shell: posix_spawnp with the argument vector.
bool SpawnProcess(const String& program, const std::vector<String>& args);
