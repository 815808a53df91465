/*
 * Drives the user interface from one queue, a timer list and the windows' paint needs. Post fills
 * the queue under a lock from any thread; Run, RunModalLoop, PumpMessage and PumpUntilIdle all
 * draw from PumpOne, which takes one item and passes it to DispatchMessage, and that offers it to
 * PreTranslateMessage before the target window. Quitting is a flag beside the queue, left set by
 * nested loops and cleared by Run. Capture, focus, cursor and key state are kept here too, and the
 * free functions at the end forward to the current Application or to the backend.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Backend.h"
#include "platform/core/Cursor.h"
#include "platform/core/Dialog.h"
#include "platform/core/Window.h"

Window* FirstWindowNeedingPaint();

namespace {
Application* current = nullptr;

// Idle means nothing was ready, or a wait has just ended; Abandoned means the backend's wait
// reported failure.
enum class Pump { Dispatched, Idle, Quit, Abandoned };

// More messages than this in one PumpUntilIdle: something keeps posting itself.
constexpr int kRunawayLimit = 200000;
}  // namespace

Application::Application(const char* name)
    : programName(name ? name : ""), appName(name ? name : "")
{
    profile.SetNames("", programName.Text());
    // Live applications form a chain through previous, so destroying the newest makes the one
    // before it current again.
    previous = current;
    current = this;
}

Application::~Application()
{
    if (current == this)
        current = previous;
}

Application* Application::Get()
{
    if (current == nullptr) {
        // The constructor itself sets current, so the fallback needs no assignment here.
        static Application fallback("Program");
        (void)fallback;
    }
    return current;
}

void Application::SetRegistryKey(const char* maker) { profile.SetNames(maker ? maker : "", programName.Text()); }

void Application::WinHelp(unsigned command, const char* key)
{
    PlatformBackend().ShowHelp(mainWindow, helpFile, command, String(key ? key : ""));
}

bool Application::Post(const Message& m)
{
    if (m.window == 0 && m.message != WM_QUIT)
        return false;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        if (m.message == WM_QUIT) {
            // Quit is not queued: messages already posted are still dispatched first, and a second
            // quit before the loop ends only replaces the code.
            quitPosted = true;
            quitCode = static_cast<int>(m.wParam);
        } else {
            queue.push_back(m);
        }
    }
    // Called after the lock is released, so a loop that wakes can take the queue at once.
    PlatformBackend().WakeUp();
    return true;
}

void Application::PostQuitMessage(int code) { Post(Message{0, WM_QUIT, static_cast<WPARAM>(code), 0}); }

bool Application::QuitPosted() const
{
    std::lock_guard<std::mutex> lock(queueLock);
    return quitPosted;
}

bool Application::TakeMessage(Message& out)
{
    std::lock_guard<std::mutex> lock(queueLock);
    if (queue.empty())
        return false;
    // The message is copied out and the lock dropped before dispatch; a handler that posts would
    // otherwise deadlock on this non-recursive mutex.
    out = queue.front();
    queue.pop_front();
    return true;
}

bool Application::TakePaint(Message& out)
{
    Window* w = FirstWindowNeedingPaint();
    if (w == nullptr)
        return false;
    out = Message{w->GetHandle(), WM_PAINT, 0, 0};
    return true;
}

bool Application::TakeTimer(Message& out)
{
    if (timers.empty())
        return false;
    std::uint64_t now = Now();
    Timer* best = nullptr;
    for (Timer& t : timers) {
        // The timer overdue longest wins, so one with a short interval cannot starve the others.
        // On a tie the one set first is taken.
        if (t.due <= now && (best == nullptr || t.due < best->due))
            best = &t;
    }
    if (best == nullptr)
        return false;
    // Late timers do not pile up: one WM_TIMER, then a full interval from now.
    best->due = now + best->interval;
    // With an interval of 100, a timer due at 1000 but seen at 1350 fires once and is next due at
    // 1450.
    out = Message{best->window, WM_TIMER, best->id, 0};
    return true;
}

// With afterWait, a wait that ended returns Idle, so that a nested loop sees
// what the window system's input did while it waited (a dialog's button ended
// it synchronously, queueing nothing).
static Pump PumpOne(Application& app, bool wait, bool (Application::*take)(Message&),
                    bool (Application::*paint)(Message&), bool (Application::*timer)(Message&),
                    bool afterWait = false)
{
    for (;;) {
        Message m;
        if ((app.*take)(m)) {
            app.DispatchMessage(m);
            return Pump::Dispatched;
        }
        // Tested after the posted messages but before paints and timers, so those no longer run
        // once quit is seen. The flag stays set for the caller.
        if (app.QuitPosted())
            return Pump::Quit;
        if ((app.*paint)(m)) {
            Window* w = Window::FromHandle(m.window);
            // The region is compared after the dispatch to tell whether the handler painted
            // anything. The handle is looked up again first, because the handler may have
            // destroyed the window.
            Region before = w->GetUpdateRegion();
            app.DispatchMessage(m);
            // A painter that validates nothing would be asked again forever.
            if (Window::FromHandle(m.window) == w && w->GetUpdateRegion() == before)
                w->ValidateRect(nullptr);
            return Pump::Dispatched;
        }
        if ((app.*timer)(m)) {
            app.DispatchMessage(m);
            return Pump::Dispatched;
        }
        if (!wait)
            return Pump::Idle;
        // Idle work may post or invalidate something, so pending work is checked again before
        // blocking.
        app.OnIdle();
        if (app.PendingWork())
            continue;
        if (!PlatformBackend().WaitForEvents(app.MsUntilNextTimer()))
            return Pump::Abandoned;
        if (afterWait)
            return Pump::Idle;
    }
}

bool Application::PumpMessage(bool wait)
{
    // The take functions are private; naming them inside a member lets the free function PumpOne
    // call them through pointers.
    return PumpOne(*this, wait, &Application::TakeMessage, &Application::TakePaint, &Application::TakeTimer) ==
           Pump::Dispatched;
}

int Application::PumpUntilIdle()
{
    int count = 0;
    for (;;) {
        while (PumpOne(*this, false, &Application::TakeMessage, &Application::TakePaint, &Application::TakeTimer) ==
               Pump::Dispatched) {
            // Handlers that keep posting would hold this loop forever; at the limit the backend is
            // told and the count so far is returned.
            if (++count >= kRunawayLimit) {
                PlatformBackend().LoopRunaway("PumpUntilIdle: the message queue never empties");
                return count;
            }
        }
        if (QuitPosted())
            return count;
        OnIdle();
        // The idle update can create new work, in which case the loop drains again.
        if (!PendingWork())
            return count;
    }
}

void Application::OnIdle()
{
    if (mainWindow != nullptr && mainWindow->IsCreated())
        mainWindow->OnIdleUpdate();
}

bool Application::PendingWork()
{
    {
        std::lock_guard<std::mutex> lock(queueLock);
        if (!queue.empty())
            return true;
    }
    return FirstWindowNeedingPaint() != nullptr || MsUntilNextTimer() == 0;
}

int Application::Run()
{
    for (;;) {
        Pump r = PumpOne(*this, true, &Application::TakeMessage, &Application::TakePaint, &Application::TakeTimer);
        if (r == Pump::Quit) {
            std::lock_guard<std::mutex> lock(queueLock);
            // Clearing the flag uses up the quit, so a later loop does not end at once.
            quitPosted = false;
            exitCode = quitCode;
            return exitCode;
        }
        if (r == Pump::Abandoned) {
            exitCode = -1;
            return exitCode;
        }
    }
}

bool Application::RunModalLoop(const std::function<bool()>& done)
{
    while (!done()) {
        Pump r = PumpOne(*this, true, &Application::TakeMessage, &Application::TakePaint, &Application::TakeTimer,
                         true);
        // The quit flag is left set, so each enclosing modal loop ends as well, until Run takes
        // it. done() is asked once more because the last message may have satisfied it.
        if (r == Pump::Quit || r == Pump::Abandoned)
            return done();
    }
    return true;
}

void Application::DispatchMessage(const Message& m)
{
    // Key state follows the key messages as they are taken from the queue, so
    // a handler sees the modifiers as they were when its key went down.
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
        SetKeyState(static_cast<unsigned>(m.wParam), true);
    else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)
        SetKeyState(static_cast<unsigned>(m.wParam), false);
    // A message for a window that is already gone is dropped, though its key state has been
    // recorded above.
    Window* w = Window::FromHandle(m.window);
    if (w == nullptr)
        return;
    bool input = (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP) ||
                 (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL);
    if (input && !w->AcceptsInput())
        return;
    // The target is asked first, then its parents up to and including the first window that is not
    // a child. Any of them can consume the message, which is how a frame sees keys meant for an
    // inner window.
    for (Window* p = w; p != nullptr; p = p->IsChild() ? p->GetParent() : nullptr) {
        // The handle is read before the call, since p may be destroyed inside it and must not be
        // touched until the lookup confirms it.
        WindowHandle h = p->GetHandle();
        if (p->PreTranslateMessage(m))
            return;
        if (Window::FromHandle(h) != p)
            return;
    }
    if (Window::FromHandle(m.window) == w)
        w->Dispatch(m.message, m.wParam, m.lParam);
}

void Application::SetTimer(WindowHandle w, unsigned id, unsigned intervalMs)
{
    if (w == 0)
        return;
    // Intervals under 10 ms are raised to 10, so an interval of 0 cannot keep a timer permanently
    // due.
    unsigned interval = std::max(10u, intervalMs);
    std::uint64_t due = Now() + interval;
    // Setting an existing window and id pair restarts that timer. Pairs therefore stay unique,
    // which is why KillTimer need erase only one.
    for (Timer& t : timers) {
        if (t.window == w && t.id == id) {
            t.interval = interval;
            t.due = due;
            return;
        }
    }
    timers.push_back(Timer{w, id, interval, due});
}

bool Application::KillTimer(WindowHandle w, unsigned id)
{
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == w && t.id == id; });
    if (it == timers.end())
        return false;
    timers.erase(it);
    return true;
}

void Application::KillTimers(WindowHandle w)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == w; }),
                 timers.end());
}

bool Application::HasTimer(WindowHandle w, unsigned id) const
{
    return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == w && t.id == id; });
}

int Application::MsUntilNextTimer()
{
    if (timers.empty())
        return -1;
    std::uint64_t now = Now();
    std::uint64_t next = timers.front().due;
    for (const Timer& t : timers)
        next = std::min(next, t.due);
    // Testing next <= now first keeps the unsigned subtraction from wrapping; the cap keeps the
    // result within int.
    return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 0x7FFFFFFF));
}

std::uint64_t Application::Now() { return PlatformBackend().NowMs(); }

void Application::PopModal(Dialog* d)
{
    // The dialog is removed wherever it stands, so dialogs need not close in stacking order.
    auto it = std::find(modalStack.begin(), modalStack.end(), d);
    if (it != modalStack.end())
        modalStack.erase(it);
}

Window* Application::SetCapture(Window* w)
{
    Window* old = capture;
    if (old == w)
        return old;
    // Changed before the message is sent, so the old window's handler already sees the new
    // capture.
    capture = w;
    if (old != nullptr)
        old->SendMessage(WM_CAPTURECHANGED, 0, static_cast<LPARAM>(w ? w->GetHandle() : 0));
    PlatformBackend().CaptureChanged(w);
    return old;
}

Window* Application::SetFocus(Window* w)
{
    if (w != nullptr && !w->IsChild() && dynamic_cast<Dialog*>(w) == nullptr) {
        // A frame hands the keyboard to the window inside it that had it last
        // (a dialog that takes it itself hears the keys itself).
        Window* inner = Window::FromHandle(w->lastFocus);
        if (inner != nullptr && inner != w && inner->GetTopLevelParent() == w && inner->IsWindowVisible())
            w = inner;
    }
    // Recorded even when the focus does not change, so the frame can restore this child later.
    if (w != nullptr && w->IsChild())
        w->GetTopLevelParent()->lastFocus = w->GetHandle();
    Window* old = focus;
    if (old == w)
        return old;
    focus = w;
    if (old != nullptr)
        old->SendMessage(WM_KILLFOCUS, w ? w->GetHandle() : 0, 0);
    // The WM_KILLFOCUS handler may itself move the focus; then w gets no WM_SETFOCUS, and the
    // backend is told of the window that really holds it.
    if (w != nullptr && focus == w)
        w->SendMessage(WM_SETFOCUS, old ? old->GetHandle() : 0, 0);
    PlatformBackend().FocusChanged(focus);
    return old;
}

Cursor* Application::SetCursor(Cursor* c)
{
    Cursor* old = cursor;
    cursor = c;
    if (old != c)
        PlatformBackend().ShowCursor(c);
    return old;
}

short Application::GetKeyState(unsigned vk) const
{
    if (vk >= VK_KEYCOUNT)
        return 0;
    // From a clear state, a press stores 0x81 and reads as 0x8001, the release reads as 0x0001,
    // and the next press reads as 0x8000.
    unsigned v = ((keys[vk] & 0x80) ? 0x8000u : 0u) | (keys[vk] & 1u);
    return static_cast<short>(static_cast<std::uint16_t>(v));
}

void Application::SetKeyState(unsigned vk, bool down)
{
    if (vk >= VK_KEYCOUNT)
        return;
    bool wasDown = (keys[vk] & 0x80) != 0;
    // Auto-repeat sends further key-down messages; only the change from up to down flips the
    // toggle bit.
    if (down && !wasDown)
        keys[vk] ^= 1;
    keys[vk] = static_cast<unsigned char>((keys[vk] & 1) | (down ? 0x80 : 0));
}

void Application::WindowGone(Window* w)
{
    // The references are cleared directly, without SetCapture or SetFocus, so no message is sent
    // to the window that is going away.
    if (capture == w) {
        capture = nullptr;
        PlatformBackend().CaptureChanged(nullptr);
    }
    if (focus == w) {
        focus = nullptr;
        PlatformBackend().FocusChanged(nullptr);
    }
    if (mainWindow == w) {
        mainWindow = nullptr;
        // Losing the main window ends the program's loop with code 0.
        PostQuitMessage(0);
    }
}

void PostQuitMessage(int code) { Application::Get()->PostQuitMessage(code); }

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        return PlatformBackend().ScreenSize().cx;
    case SM_CYSCREEN:
        return PlatformBackend().ScreenSize().cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    default:
        return 0;
    }
}

bool GetCursorPos(Point* p)
{
    if (p == nullptr)
        return false;
    *p = PlatformBackend().CursorPos();
    return true;
}

short GetKeyState(unsigned vk) { return Application::Get()->GetKeyState(vk); }

// The 32-bit count wraps after about 49.7 days, so compare times by unsigned subtraction.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(PlatformBackend().NowMs()); }

void Sleep(unsigned ms) { PlatformBackend().Sleep(ms); }

void MessageBeep(unsigned type) { PlatformBackend().Beep(type); }

Window* GetCapture() { return Application::Get()->GetCapture(); }

void ReleaseCapture() { Application::Get()->ReleaseCapture(); }

Window* GetFocus() { return Application::Get()->GetFocus(); }

int MessageBox(Window* owner, const char* text, const char* caption, unsigned type)
{
    Application* app = Application::Get();
    // Only a null caption falls back to the application's name; an empty one is kept.
    String c = caption ? String(caption) : app->AppName();
    // The count makes InModalLoop() true while the box is open, although no Dialog is on the modal
    // stack.
    app->NativeModalStarted();
    const int answer = PlatformBackend().MessageBox(owner, String(text ? text : ""), c, type);
    app->NativeModalEnded();
    return answer;
}

int AfxMessageBox(const char* text, unsigned type)
{
    return MessageBox(Application::Get()->GetMainWindow(), text, nullptr, type);
}

int RunApplication(Application& app, int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    app.SetCommandLine(line.c_str());
    // A failed start skips the message loop but still runs ExitInstance, whose result is the
    // program's.
    if (!app.InitInstance())
        return app.ExitInstance();
    // The result is not needed here: Run also stores it in exitCode, which the base ExitInstance
    // returns.
    app.Run();
    return app.ExitInstance();
}
