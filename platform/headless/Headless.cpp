/*
 * Stands in for a window system without a display. Input helpers turn keys and clicks into posted
 * messages, which take effect once the application's loop dispatches them. Time is a plain counter
 * that moves when the loop waits for a timer, when code sleeps or when a test advances it. Message
 * boxes, file dialogs and modal dialogs take their answers from script queues, and what was asked
 * or shown is recorded. Problems go through Fail, which can return, so the code after it still has
 * to produce a usable answer.
 */
#include "platform/headless/Headless.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Dialog.h"
#include "platform/core/FileDialog.h"
#include "platform/gfx/DC.h"

Backend* CreatePlatformBackend() { return new HeadlessBackend(); }

// When the installed backend is of another kind, a function-local static is installed in its
// place. It lives until program exit, and later calls find it again through the cast.
HeadlessBackend& Headless()
{
    auto* h = dynamic_cast<HeadlessBackend*>(&PlatformBackend());
    if (h == nullptr) {
        static HeadlessBackend own;
        InstallBackend(&own);
        h = &own;
    }
    return *h;
}

HeadlessBackend::HeadlessBackend() { Reset(); }

// The failure handler is dropped as well, so a test has to set it after calling this, not before.
// Clearing the screens frees their surfaces, which makes pointers obtained from Screen() invalid.
void HeadlessBackend::Reset()
{
    screen = Size(1024, 768);
    cursorPos = Point(0, 0);
    clock = 0;
    idleWaitLimitMs = 2000;
    modalBudgetMs = 3600 * 1000;
    loopBudgetMs = 24ull * 3600 * 1000;
    waitedMs = 0;
    acceptUnscripted = false;
    onFailure = nullptr;
    boxScripts.clear();
    fileScripts.clear();
    dialogScripts.clear();
    modalOpen.clear();
    modalStartClock.clear();
    messageBoxes.clear();
    fileDialogs.clear();
    modalDialogs.clear();
    helpCalls.clear();
    presents.clear();
    scrolls.clear();
    processes.clear();
    beeps.clear();
    flashes.clear();
    changes.clear();
    screens.clear();
    shownCursor = nullptr;
    processStartResult = true;
    keysDown.fill(false);
    // WakeUp may run on another thread, so the flag is changed under its lock. The members above
    // have no such guard and belong to the thread that runs the loop.
    std::lock_guard<std::mutex> lock(wakeLock);
    woken = false;
}

// With a handler set this returns to the caller, so each caller goes on with a fallback result.
// Without one the process aborts here.
void HeadlessBackend::Fail(const std::string& what)
{
    if (onFailure) {
        onFailure(what);
        return;
    }
    std::fprintf(stderr, "headless backend: %s\n", what.c_str());
    std::abort();
}

void HeadlessBackend::ExpectMessageBox(const std::string& caption, int answer)
{
    boxScripts.push_back(BoxScript{caption, answer});
}

void HeadlessBackend::ExpectFileDialog(const std::string& name) { fileScripts.push_back(name); }

void HeadlessBackend::ExpectDialog(const std::string& captionOrName, DialogAction action)
{
    dialogScripts.push_back(DialogScript{captionOrName, std::move(action)});
}

// Uses find rather than operator[], so asking about a window or change that was never reported
// gives 0 and adds no entry.
int HeadlessBackend::ChangeCount(const Window& w, WindowChange what) const
{
    auto it = changes.find(w.GetHandle());
    if (it == changes.end())
        return 0;
    auto jt = it->second.find(what);
    return jt == it->second.end() ? 0 : jt->second;
}

// Jumps from timer to timer instead of waiting in real time. With the clock at 0, ms = 100 and a
// timer each 40 ms, it pumps at 40 and 80, sees the next one at 120, stops and sets the clock to
// 100.
void HeadlessBackend::RunFor(std::uint64_t ms)
{
    Application* app = Application::Get();
    std::uint64_t end = clock + ms;
    for (;;) {
        app->PumpUntilIdle();
        if (app->QuitPosted())
            break;
        int next = app->MsUntilNextTimer();
        // A negative value means no timer is running. A timer due exactly at the end still fires,
        // because the comparison is strict.
        if (next < 0 || clock + static_cast<std::uint64_t>(next) > end)
            break;
        clock += static_cast<std::uint64_t>(next);
    }
    // A handler may have slept past the end, and the clock must not run backwards, hence the
    // maximum.
    clock = std::max(clock, end);
    app->PumpUntilIdle();
}

// ------------------------------------------------------------------ input

void HeadlessBackend::KeyDown(unsigned vk)
{
    if (vk >= VK_KEYCOUNT)
        return;
    Application* app = Application::Get();
    // keysDown follows the calls made here, while the application's key state changes at dispatch.
    // A key pressed while Alt is posted but not yet handled therefore still counts as an Alt
    // combination. A second press without a release is marked as a repeat through the old value.
    bool was = keysDown[vk];
    keysDown[vk] = true;
    Window* target = app->GetFocus() ? app->GetFocus() : app->GetMainWindow();
    if (target == nullptr) {
        // With no window to receive a message, no dispatch would update the key state, so it is
        // set directly.
        app->SetKeyState(vk, true);
        return;
    }
    bool alt = keysDown[VK_MENU];
    target->PostMessage(alt && vk != VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyLParam(1, was));
}

void HeadlessBackend::KeyUp(unsigned vk)
{
    if (vk >= VK_KEYCOUNT)
        return;
    Application* app = Application::Get();
    // Read before the key is cleared. Releasing F with Alt held gives WM_SYSKEYUP, while releasing
    // Alt itself gives WM_KEYUP because of the test on vk below.
    bool alt = keysDown[VK_MENU];
    keysDown[vk] = false;
    Window* target = app->GetFocus() ? app->GetFocus() : app->GetMainWindow();
    if (target == nullptr) {
        app->SetKeyState(vk, false);
        return;
    }
    target->PostMessage(alt && vk != VK_MENU ? WM_SYSKEYUP : WM_KEYUP, vk,
                        KeyLParam(1, true) | static_cast<LPARAM>(1u << 31));
}

// Goes through screen coordinates so that a capture window gets the point in its own system. If w
// starts at screen (100, 100) and the capture window at (90, 100), client point (10, 5) becomes
// screen (110, 105) and arrives as (20, 5).
void HeadlessBackend::MouseMessage(Window& w, unsigned message, Point client, unsigned keyFlags)
{
    Application* app = Application::Get();
    Point screenPoint = w.ClientToScreen(client);
    cursorPos = screenPoint;
    Window* target = app->GetCapture() ? app->GetCapture() : &w;
    Point p = target->ScreenToClient(screenPoint);
    unsigned flags = keyFlags;
    // Shift and Control come from the dispatched key state, not from keysDown, so a KeyDown of
    // either must be pumped before it shows up in these flags.
    if (app->GetKeyState(VK_SHIFT) < 0)
        flags |= MK_SHIFT;
    if (app->GetKeyState(VK_CONTROL) < 0)
        flags |= MK_CONTROL;
    // The button flag is added for presses and double clicks alone. A move with the button held
    // needs it passed in keyFlags.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
        flags |= MK_LBUTTON;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK)
        flags |= MK_RBUTTON;
    // The window under the cursor picks the cursor first, unless the mouse is captured.
    if (app->GetCapture() == nullptr)
        target->PostMessage(WM_SETCURSOR, target->GetHandle(), MAKELPARAM(HTCLIENT, message));
    target->PostMessage(message, flags, LParamFromPoint(p));
}

// Both messages are posted before either is handled, so capture taken by the handler of the press
// does not redirect this release. Call MouseMessage and pump in between when that matters.
void HeadlessBackend::Click(Window& w, Point client)
{
    MouseMessage(w, WM_LBUTTONDOWN, client);
    MouseMessage(w, WM_LBUTTONUP, client);
}

// Follows the window system's order, in which the second press arrives as the double-click message
// instead of another button-down.
void HeadlessBackend::DoubleClick(Window& w, Point client)
{
    MouseMessage(w, WM_LBUTTONDOWN, client);
    MouseMessage(w, WM_LBUTTONUP, client);
    MouseMessage(w, WM_LBUTTONDBLCLK, client);
    MouseMessage(w, WM_LBUTTONUP, client);
}

void HeadlessBackend::RightClick(Window& w, Point client)
{
    MouseMessage(w, WM_RBUTTONDOWN, client);
    MouseMessage(w, WM_RBUTTONUP, client);
}

// A child match is kept only as a fallback, since a top-level window with the same caption may
// come later in the list.
Window* HeadlessBackend::FindWindowByText(const std::string& caption) const
{
    Window* child = nullptr;
    for (Window* w : Window::AllWindows()) {
        if (w->GetWindowText().Std() != caption)
            continue;
        if (!w->IsChild())
            return w;
        if (child == nullptr)
            child = w;
    }
    return child;
}

int HeadlessBackend::RenderListBox(ListBox& list, Surface& target)
{
    Size s = list.GetClientSize();
    if (!list.IsOwnerDraw() || s.cx <= 0 || s.cy <= 0 || !target.Create(s.cx, s.cy))
        return 0;
    target.Fill(RGB(255, 255, 255));
    int drawn = 0;
    for (int i = list.GetTopIndex(); i < list.GetCount(); ++i) {
        DrawItemInfo info = list.ItemInfo(i);
        if (info.rcItem.top >= s.cy)
            break;
        DC dc(&target);
        info.dc = &dc;
        list.DrawItem(info);
        ++drawn;
    }
    return drawn;
}

Dialog* HeadlessBackend::ActiveModalDialog() const
{
    const auto& modal = Application::Get()->ModalDialogs();
    return modal.empty() ? nullptr : modal.back();
}

void HeadlessBackend::ActivateApp(bool active)
{
    for (Window* w : Window::AllWindows()) {
        if (!w->IsChild())
            w->PostMessage(WM_ACTIVATEAPP, active ? 1 : 0, 0);
    }
}

// ------------------------------------------------------------------ windows

void HeadlessBackend::WindowCreated(Window&) {}

// Frees the window's surface, so a pointer from Screen() must not be used after this. The call
// records keep the bare handle.
void HeadlessBackend::WindowDestroyed(Window& w)
{
    changes.erase(w.GetHandle());
    screens.erase(w.GetHandle());
}

// Returns the window's stored surface, rebuilding it when the client size has changed. Going from
// 100x50 to 80x60 keeps the 80x50 overlap and leaves the ten new rows white. An empty client area
// yields a surface that was never created, so callers check IsValid, and the earlier pixels are
// lost.
Surface& HeadlessBackend::ScreenFor(Window& w)
{
    auto& slot = screens[w.GetHandle()];
    Size s = w.GetClientSize();
    if (!slot || slot->Width() != s.cx || slot->Height() != s.cy) {
        auto fresh = std::make_unique<Surface>();
        if (s.cx > 0 && s.cy > 0 && fresh->Create(s.cx, s.cy)) {
            fresh->Fill(RGB(255, 255, 255));
            if (slot && slot->IsValid())
                fresh->Blit(Rect(0, 0, std::min(s.cx, slot->Width()), std::min(s.cy, slot->Height())), *slot, Point(0, 0));
        }
        slot = std::move(fresh);
    }
    return *slot;
}

const Surface* HeadlessBackend::Screen(const Window& w) const
{
    auto it = screens.find(w.GetHandle());
    return it == screens.end() ? nullptr : it->second.get();
}

// Gives CLR_INVALID for a window without a usable screen and for points outside it, so bounds need
// no check by the caller.
Colour HeadlessBackend::ScreenPixel(const Window& w, int x, int y) const
{
    const Surface* s = Screen(w);
    if (s == nullptr || !s->IsValid() || x < 0 || y < 0 || x >= s->Width() || y >= s->Height())
        return CLR_INVALID;
    return s->GetPixel(x, y);
}

void HeadlessBackend::WindowChanged(Window& w, WindowChange what) { ++changes[w.GetHandle()][what]; }

void HeadlessBackend::ScrollPixels(Window& w, int dx, int dy, const Rect& area)
{
    // Recorded before the early returns, so a scroll counts even for a window that has shown
    // nothing yet.
    scrolls.push_back(ScrollCall{w.GetHandle(), dx, dy, area});
    auto it = screens.find(w.GetHandle());
    if (it == screens.end() || !it->second->IsValid())
        return;
    // The shown pixels move within the area; what they uncover keeps its old pixels
    // until something is presented there.
    Surface& screen = ScreenFor(w);
    Rect dst = area;
    dst.OffsetRect(dx, dy);
    // Pixels leaving the area are cut off, and the source is the clipped target moved back. For an
    // area of 100x100 at the origin and dy = -20, the target is rows 0 to 79, read from rows 20 to
    // 99. A shift as large as the area leaves no overlap and nothing is copied.
    Rect clipped;
    if (!clipped.IntersectRect(dst, area))
        return;
    screen.Blit(clipped, screen, Point(clipped.left - dx, clipped.top - dy));
}

void HeadlessBackend::Present(Window& w, const Surface& surface, const Rect& src, Point dst)
{
    // The record holds just the address of the surface, so it may be followed only while the
    // caller's surface still exists.
    presents.push_back(PresentCall{w.GetHandle(), src, dst, &surface});
    Surface& screen = ScreenFor(w);
    if (!screen.IsValid() || !surface.IsValid())
        return;
    // The target takes the size of src, so pixels are copied one to one and never scaled.
    Rect target(dst, src.GetSize());
    screen.Blit(target, surface, src.TopLeft());
}

// ------------------------------------------------------------------ loop

bool HeadlessBackend::WaitForEvents(int timeoutMs)
{
    {
        // A wake-up that came before this call is consumed first, without moving the clock. The
        // inner scope releases the lock before the code below takes it again or calls Fail.
        std::unique_lock<std::mutex> lock(wakeLock);
        if (woken) {
            woken = false;
            return true;
        }
    }
    Application* app = Application::Get();
    Dialog* modal = app->ModalDialogs().empty() ? nullptr : app->ModalDialogs().back();
    if (timeoutMs >= 0) {
        // Only timers can end the wait: jump the clock to the next one.
        if (modal != nullptr) {
            // The start time is noted by ModalStarted. The check uses the time already spent,
            // before this wait is added, and a dialog without an entry is not limited.
            auto it = modalStartClock.find(modal);
            if (it != modalStartClock.end() && clock - it->second > modalBudgetMs) {
                Fail("modal dialog '" + modal->GetWindowText().Std() + "' is still open after its script");
                return false;
            }
        }
        // Adds up over all loops since Reset, while Sleep and RunFor's own jumps are not counted.
        // At the default of 86,400,000 ms, a lone 1000 ms timer gets 86,400 waits and the next one
        // fails.
        waitedMs += static_cast<std::uint64_t>(timeoutMs);
        if (waitedMs > loopBudgetMs) {
            Fail("the message loop runs on timers only and never ends");
            return false;
        }
        clock += static_cast<std::uint64_t>(timeoutMs);
        return true;
    }
    // Nothing scheduled: only a post from another thread can come.
    std::unique_lock<std::mutex> lock(wakeLock);
    // This waits in real time. The predicate covers spurious wake-ups and a post that slipped in
    // after the check at the top.
    if (wakeSignal.wait_for(lock, std::chrono::milliseconds(idleWaitLimitMs), [&] { return woken; })) {
        woken = false;
        return true;
    }
    // The failure handler may call Reset or WakeUp, which take the same non-recursive mutex and
    // would deadlock if it were still held.
    lock.unlock();
    if (modal != nullptr)
        Fail("modal dialog '" + modal->GetWindowText().Std() + "' waits for input that no script gives");
    else
        Fail("the message loop waits for input that no script gives");
    return false;
}

// The flag stays set until a wait consumes it, so a wake-up sent before the loop sleeps is not
// lost. Several in a row merge into one.
void HeadlessBackend::WakeUp()
{
    {
        std::lock_guard<std::mutex> lock(wakeLock);
        woken = true;
    }
    wakeSignal.notify_all();
}

// ------------------------------------------------------------------ questions

namespace {
int FirstButton(unsigned type)
{
    // The mask strips icon and default-button bits, so MB_YESNO | MB_ICONQUESTION is treated as
    // MB_YESNO and gives IDYES.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return IDOK;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

// A button set not listed here accepts no answer, so a script for it is reported as a failure and
// FirstButton supplies IDOK.
bool AnswerFits(unsigned type, int answer)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return answer == IDOK;
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
        return answer == IDRETRY || answer == IDCANCEL;
    default:
        return false;
    }
}
}  // namespace

// Takes the oldest script that fits, and skipped ones stay queued. With "Save" and then an empty
// caption queued, a box titled "Error" uses the second and leaves "Save" pending.
int HeadlessBackend::MessageBox(Window* owner, const String& text, const String& caption, unsigned type)
{
    ShownMessageBox box;
    box.owner = owner ? owner->GetHandle() : 0;
    box.text = text.Std();
    box.caption = caption.Std();
    box.type = type;
    for (auto it = boxScripts.begin(); it != boxScripts.end(); ++it) {
        if (it->caption.empty() || it->caption == box.caption) {
            // Copied before the erase, which invalidates the iterator.
            box.answer = it->answer;
            boxScripts.erase(it);
            if (!AnswerFits(type, box.answer)) {
                Fail("message box '" + box.caption + "' (\"" + box.text + "\") has no button for the scripted answer");
                box.answer = FirstButton(type);
            }
            messageBoxes.push_back(box);
            return box.answer;
        }
    }
    // Without a script the box is cancelled if it has a Cancel button: MB_YESNOCANCEL gives
    // IDCANCEL, but MB_YESNO gives IDYES.
    box.answer = (type & MB_TYPEMASK) == MB_OKCANCEL || (type & MB_TYPEMASK) == MB_YESNOCANCEL ||
                         (type & MB_TYPEMASK) == MB_RETRYCANCEL
                     ? IDCANCEL
                     : FirstButton(type);
    if (acceptUnscripted)
        box.answer = FirstButton(type);
    // Stored before Fail, so the handler already finds the box among the records.
    messageBoxes.push_back(box);
    if (!acceptUnscripted)
        Fail("unscripted message box '" + box.caption + "': \"" + box.text + "\"");
    return box.answer;
}

bool HeadlessBackend::RunFileDialog(FileDialog& dialog)
{
    ShownFileDialog shown;
    shown.open = dialog.IsOpenDialog();
    shown.filter = dialog.FilterText().Std();
    shown.defaultExtension = dialog.DefaultExtension().Std();
    shown.initialName = dialog.InitialFileName().Std();
    shown.initialFolder = dialog.InitialFolder().Std();
    shown.flags = dialog.Flags();
    if (fileScripts.empty()) {
        fileDialogs.push_back(shown);
        Fail(std::string("unscripted ") + (shown.open ? "open" : "save") + " file dialog");
        return false;
    }
    // File scripts are used strictly in queue order, without matching a name or the kind of
    // dialog.
    std::string name = fileScripts.front();
    fileScripts.pop_front();
    if (name.empty()) {
        fileDialogs.push_back(shown);
        return false;
    }
    // Must come before GetPathName is read, so that the record holds the path resulting from the
    // scripted name.
    dialog.SetResult(String(name.c_str()));
    shown.chosen = true;
    shown.path = dialog.GetPathName().Std();
    fileDialogs.push_back(shown);
    if ((dialog.Flags() & OFN_FILEMUSTEXIST) && !std::filesystem::exists(shown.path)) {
        Fail("file dialog script names a missing file: " + shown.path);
        return false;
    }
    return true;
}

// Runs the script inside the opening of the dialog. It does not check that the action ended the
// dialog; one left open is noticed later by WaitForEvents.
void HeadlessBackend::ModalStarted(Dialog& d)
{
    std::string caption = d.GetWindowText().Std();
    modalDialogs.push_back(caption);
    if (d.IsEnded())
        return;
    modalStartClock[&d] = clock;
    // What the dialog posted while opening is handled before the "user" acts.
    Application::Get()->PumpUntilIdle();
    // Messages handled by the pump may already have ended or destroyed the dialog, in which case
    // no script is used up.
    if (d.IsEnded() || !d.IsCreated())
        return;
    for (auto it = dialogScripts.begin(); it != dialogScripts.end(); ++it) {
        if (it->name == caption || it->name == d.TemplateName()) {
            // Moved out and erased before it runs, because the action may open another modal
            // dialog, which re-enters this method and changes the queue.
            DialogAction action = std::move(it->action);
            dialogScripts.erase(it);
            if (action)
                action(d);
            return;
        }
    }
    Fail("unscripted modal dialog '" + caption + "' (template " + d.TemplateName() + ")");
    // Reached when the failure handler returned. Cancelling lets the dialog's loop finish, unless
    // the handler has closed it already.
    if (d.IsCreated() && !d.IsEnded())
        d.EndDialog(IDCANCEL);
}

// Entries are keyed by address, so one left behind could be taken for a later dialog created at
// the same place.
void HeadlessBackend::ModalEnded(Dialog& d) { modalStartClock.erase(&d); }

void HeadlessBackend::ShowHelp(Window* owner, const String& book, unsigned command, const String& key)
{
    helpCalls.push_back(HelpCall{owner ? owner->GetHandle() : 0, book.Std(), command, key.Std()});
}

// Nothing is launched: the call is recorded without its show command, and the result is whatever
// the test put in processStartResult.
bool HeadlessBackend::StartProcess(const String& program, const std::vector<String>& args, int)
{
    ProcessCall call;
    call.program = program.Std();
    for (const String& a : args)
        call.args.push_back(a.Std());
    processes.push_back(call);
    return processStartResult;
}
