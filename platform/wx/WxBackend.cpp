/*
 * Mirrors the platform's windows with wxWidgets ones and carries input, size, focus and visibility
 * both ways. WindowCreated hangs a Mirror on a window's backendData; WindowChanged pushes later
 * changes to its native widgets, and WindowDestroyed takes both away. Native events look the
 * window up again by handle and mostly post platform messages rather than act at once. The
 * Mirror's syncing flag stops a change made by one side from coming back from the other.
 * WaitForEvents drives the native loop, and while a native modal dialog runs its own loop,
 * PumpDuringNativeModal keeps the platform's queue moving.
 */
#include "platform/wx/WxBackend.h"

#include <chrono>
#include <cstdlib>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/iconbndl.h>
#include <wx/html/helpwnd.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/Cursor.h"
#include "platform/core/Dialog.h"
#include "platform/core/FileDialog.h"
#include "platform/core/Frame.h"
#include "platform/core/Menu.h"
#include "platform/gfx/Surface.h"

namespace wxbackend {

namespace {

// The override replaces wxApp's own OnInit, which would parse the command line; start-up needs
// nothing more than a true result.
class BackendApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// One fixed width serves the client size calculation, the layout and the native bars, so these
// three agree to the pixel.
int ScrollBarWidth() { return 16; }

// wxGTK holds back a top-level window's first showing until the window
// manager has told the frame's extents; the first window of the program then
// stayed unmapped under openbox. Shown at once, it is placed when the extents come.
struct ShowAtOnce : wxTopLevelWindow {
    // The flag is not open to outside code, but a derived struct may name it, and the pointer to
    // member so obtained has the base class's type. It therefore works on a plain wxTopLevelWindow
    // without a cast. It must be cleared before the window is first shown.
    static void Set(wxTopLevelWindow* top)
    {
        bool wxTopLevelWindow::*defer = &ShowAtOnce::m_deferShow;
        top->*defer = false;
    }
};


// Platform rectangles hold edges, wx ones a position and a size: edges 10, 20, 110, 70 become
// position 10, 20 and size 100 by 50.
wxRect ToWxRect(const Rect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

// Builds the key mask that goes into wParam of a mouse message: for example, a drag with the left
// button and Shift held gives MK_LBUTTON | MK_SHIFT.
unsigned MouseKeys(const wxMouseState& e)
{
    unsigned k = 0;
    if (e.LeftIsDown()) k |= MK_LBUTTON;
    if (e.RightIsDown()) k |= MK_RBUTTON;
    if (e.MiddleIsDown()) k |= MK_MBUTTON;
    if (e.ShiftDown()) k |= MK_SHIFT;
    if (e.ControlDown()) k |= MK_CONTROL;
    return k;
}

// Shift, Ctrl and Alt as the native event saw them.
void TellModifiers(const wxKeyboardState& e)
{
    Application* app = Application::Get();
    app->SetKeyState(VK_SHIFT, e.ShiftDown());
    app->SetKeyState(VK_CONTROL, e.RawControlDown());
    app->SetKeyState(VK_MENU, e.AltDown());
}

// Alt with a letter or digit and F10 open the native menu bar, unless the
// frame's accelerators take the key.
bool KeyForMenuBar(Window& top, const wxKeyEvent& e, unsigned vk)
{
    // A true result tells the caller to skip the event, so that GTK opens the menu; false means
    // the key goes on as a platform message. Windows that are no native frame or have no menu bar
    // return false at once.
    Mirror* m = MirrorOf(top);
    auto* frame = m ? dynamic_cast<wxFrame*>(m->outer) : nullptr;
    if (frame == nullptr || frame->GetMenuBar() == nullptr) return false;
    // Ctrl with Alt is left out, so such a combination stays an ordinary key. The codes compared
    // are virtual keys, where letters are already upper case.
    bool altKey = e.AltDown() && !e.RawControlDown() && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'));
    bool f10 = vk == VK_F10 && !e.HasAnyModifiers();
    if (!altKey && !f10) return false;
    auto* f = dynamic_cast<FrameWindow*>(&top);
    // A top-level window that is no FrameWindow has no accelerator table to ask, so the menu bar
    // gets the key.
    if (f == nullptr) return true;
    // The key is offered to the table in the same form in which it would be posted: WM_SYSKEYDOWN
    // with Alt, WM_KEYDOWN for plain F10. Only when no accelerator answers (a result of 0) does
    // the menu bar get it.
    Message key{top.GetHandle(), e.AltDown() ? static_cast<unsigned>(WM_SYSKEYDOWN) : static_cast<unsigned>(WM_KEYDOWN), vk, 0};
    return f->Accelerators().Translate(key, *Application::Get()) == 0;
}

}  // namespace

// Null before WindowCreated has run and after WindowDestroyed, so callers that can run at such a
// time test the result.
Mirror* MirrorOf(const Window& w) { return static_cast<Mirror*>(w.backendData); }
// Event handlers keep the handle and call this on each event instead of keeping a Window pointer,
// because the window may be destroyed before a queued event arrives.
Window* WindowOf(WindowHandle h) { return Window::FromHandle(h); }

// Null gives an empty string. Text is read as UTF-8 first; when that fails, each byte is taken as
// one Latin-1 character.
wxString ToWx(const char* text)
{
    if (text == nullptr) return wxString();
    wxString s = wxString::FromUTF8(text);
    // FromUTF8 answers malformed input with an empty string, so an empty result from text that is
    // not empty marks the failure. A lone byte 0xE9 is not valid UTF-8 and becomes the character
    // U+00E9 here.
    if (s.empty() && text[0] != '\0') s = wxString::From8BitData(text);
    return s;
}
wxString ToWx(const String& text) { return ToWx(text.Text()); }
String FromWx(const wxString& text) { return String(text.utf8_str().data()); }

// Turns a wx key code into a platform virtual key; 0 means there is none, and the handlers then
// leave the event to wx. Numeric keypad navigation keys fall together with the ordinary ones, and
// both Enter keys give VK_RETURN.
unsigned VirtualKeyFromWx(int k)
{
    // Virtual keys know only capital letters: 'a' (97) becomes 'A' (65). Whether Shift was held is
    // told separately by TellModifiers.
    if (k >= 'a' && k <= 'z') return static_cast<unsigned>(k - 'a' + 'A');
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return static_cast<unsigned>(k);
    // Both ranges run without gaps, so the distance from the first key carries over: F10 is nine
    // past WXK_F1 and becomes VK_F1 + 9.
    if (k >= WXK_F1 && k <= WXK_F12) return VK_F1 + static_cast<unsigned>(k - WXK_F1);
    if (k >= WXK_NUMPAD0 && k <= WXK_NUMPAD9) return VK_NUMPAD0 + static_cast<unsigned>(k - WXK_NUMPAD0);
    switch (k) {
    case WXK_BACK: return VK_BACK;
    case WXK_TAB: return VK_TAB;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_ESCAPE: return VK_ESCAPE;
    case WXK_SPACE: case WXK_NUMPAD_SPACE: return VK_SPACE;
    case WXK_SHIFT: return VK_SHIFT;
    case WXK_CONTROL: return VK_CONTROL;
    case WXK_ALT: return VK_MENU;
    case WXK_PAUSE: return VK_PAUSE;
    case WXK_CAPITAL: return VK_CAPITAL;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return VK_PRIOR;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return VK_NEXT;
    case WXK_END: case WXK_NUMPAD_END: return VK_END;
    case WXK_HOME: case WXK_NUMPAD_HOME: return VK_HOME;
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return VK_LEFT;
    case WXK_UP: case WXK_NUMPAD_UP: return VK_UP;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return VK_RIGHT;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return VK_DOWN;
    case WXK_INSERT: case WXK_NUMPAD_INSERT: return VK_INSERT;
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return VK_DELETE;
    case WXK_NUMPAD_MULTIPLY: case WXK_MULTIPLY: return VK_MULTIPLY;
    case WXK_NUMPAD_ADD: case WXK_ADD: return VK_ADD;
    case WXK_NUMPAD_SUBTRACT: case WXK_SUBTRACT: return VK_SUBTRACT;
    case WXK_NUMPAD_DECIMAL: case WXK_DECIMAL: return VK_DECIMAL;
    case WXK_NUMPAD_DIVIDE: case WXK_DIVIDE: return VK_DIVIDE;
    default: return 0;
    }
}

// --- start-up -------------------------------------------------------------------

namespace {

// A failed wx check is the toolkit's complaint, not a reason to end the game.
void LogAssertion(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    // The UTF-8 buffers are temporaries that live until the end of this whole statement, so their
    // pointers hold for the call but could not be stored first.
    std::fprintf(stderr, "wx assertion failed: %s:%d %s: %s %s\n", file.utf8_str().data(), line, func.utf8_str().data(),
                 cond.utf8_str().data(), msg.utf8_str().data());
}

}  // namespace

// Starts the toolkit in a fixed order: environment, application object, wxEntryStart, then the
// parts that need a running toolkit (image handlers, event loop, timers). GTK reads the
// environment while it starts, so the variables must be set before that. No window can be created
// before this constructor has finished.
WxBackend::WxBackend()
{
    // Presents happen outside paint events (animations, scrolling, blinking),
    // which only X11 allows; overlay scroll bars would hide map pixels.
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    // Nothing draws with GL; without this GTK loads a GL driver (with a software
    // renderer, tens of megabytes) only to choose its visuals.
    setenv("GDK_GL", "disable", 0);
    // Start-up takes argc by reference and argv as writable text, so these are static, changeable
    // objects and no literals; the array ends with a null as C's main arguments do.
    static char programName[64] = "Tarvel51";
    static char* argv[] = {programName, nullptr};
    static int argc = 1;
    // Set before wxEntryStart, which would otherwise make an application object of its own, and
    // wxTheApp would not be this class.
    wxApp::SetInstance(new BackendApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "Cannot start the window system (is DISPLAY set?)\n");
        // Without a display there is nothing to fall back on, so the process ends here and no
        // caller sees a half-started backend.
        std::exit(1);
    }
    wxSetAssertHandler(LogAssertion);
    wxTheApp->CallOnInit();
    // Closing the last frame must not end the loop from wx's side: the platform decides when the
    // program is over.
    wxTheApp->SetExitOnFrameDelete(false);
    wxInitAllImageHandlers();
    // wxApp's main loop is never run here. WaitForEvents dispatches from this loop by hand, and it
    // has to be the active one so that wx code which asks for the current loop finds it.
    loop = std::make_unique<wxGUIEventLoop>();
    wxEventLoopBase::SetActive(loop.get());
    // Both timers send their events to the application object, where the handler below receives
    // them. The wake timer has no work there: its event serves only to end a blocking Dispatch in
    // WaitForEvents.
    wakeTimer = std::make_unique<wxTimer>(wxTheApp);
    pumpTimer = std::make_unique<wxTimer>(wxTheApp);
    wxTheApp->Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        if (&e.GetTimer() == pumpTimer.get()) PumpDuringNativeModal();
    });
    // Idle events come outside native modals as well; PumpDuringNativeModal returns at once then,
    // because its count is 0.
    wxTheApp->Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        PumpDuringNativeModal();
        e.Skip();
    });
    wxTheApp->Bind(wxEVT_ACTIVATE_APP, [this](wxActivateEvent& e) {
        // The message is posted, not sent, so no window procedure runs inside this loop, where it
        // might create or destroy windows and change the set being walked.
        for (WindowHandle h : topLevels) {
            PostMessage(h, WM_ACTIVATEAPP, e.GetActive() ? 1 : 0, 0);
        }
        e.Skip();
    });
    clockStart = NowMs();
}

// The window system goes with the process.
WxBackend::~WxBackend() = default;

// --- window mirror ---------------------------------------------------------------

wxWindow* WxBackend::NativeOwner(Window* w)
{
    if (w == nullptr) return nullptr;
    Window* top = w->GetTopLevelParent();
    Mirror* m = top ? MirrorOf(*top) : nullptr;
    return m ? m->outer : nullptr;
}

// Attaches the Mirror first and then builds the native side, since the event handlers and the
// layout code find everything through backendData. A child goes into its parent's client widget,
// so the parent must have been created before it.
void WxBackend::WindowCreated(Window& w)
{
    auto* m = new Mirror;
    m->handle = w.GetHandle();
    w.backendData = m;
    Window* parent = w.GetParent();
    if (!w.IsChild()) {
        CreateTopLevel(w, *m);
        return;
    }
    Mirror* pm = parent ? MirrorOf(*parent) : nullptr;
    wxWindow* nativeParent = pm ? pm->client : nullptr;
    // The order of the tests picks the kind: a Control gets a native control, then CreateBarMirror
    // may claim the window, and whatever it declines becomes a canvas that the platform paints
    // itself.
    if (auto* c = dynamic_cast<Control*>(&w); c != nullptr && nativeParent != nullptr) {
        CreateControlMirror(*c, *m, nativeParent);
    } else if (nativeParent != nullptr && CreateBarMirror(w, *m, nativeParent)) {
        BindInput(m->client, m->handle);
    } else {
        CreateCanvas(w, *m, nativeParent);
    }
}

// Builds the native frame or dialog from the window's style bits. Outer and client are the same
// widget here, unlike in a canvas. The window is not shown yet; ApplyVisible does that.
void WxBackend::CreateTopLevel(Window& w, Mirror& m)
{
    std::uint32_t s = w.GetStyle();
    long style = 0;
    // WS_CAPTION is made of two bits, one of which also stands for a plain border. Comparing with
    // the whole mask keeps a window that has only the border from getting a title bar.
    if ((s & WS_CAPTION) == WS_CAPTION) style |= wxCAPTION;
    if (s & WS_SYSMENU) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (s & WS_THICKFRAME) style |= wxRESIZE_BORDER;
    if ((s & WS_MINIMIZEBOX) && (s & WS_CAPTION)) style |= wxMINIMIZE_BOX;
    if ((s & WS_MAXIMIZEBOX) && (s & WS_CAPTION)) style |= wxMAXIMIZE_BOX;
    if (w.GetExStyle() & WS_EX_TOPMOST) style |= wxSTAY_ON_TOP;
    // A window with none of these styles is a bare popup; without this it would be created with a
    // style of 0 instead of an explicit request for no border.
    if (style == 0) style = wxBORDER_NONE;
    Rect r = w.GetWindowRect();
    wxWindow* owner = NativeOwner(w.GetParent());
    wxTopLevelWindow* top = nullptr;
    // Only a window that is neither a Dialog nor owned becomes a wxFrame. An owned window gets a
    // wxDialog even if it is no Dialog in the platform's sense, and from then on its rectangle
    // means its client area.
    if (dynamic_cast<Dialog*>(&w) == nullptr && owner == nullptr) {
        auto* f = new wxFrame(nullptr, wxID_ANY, ToWx(w.GetWindowText()), wxPoint(r.left, r.top),
                              wxSize(r.Width(), r.Height()), style);
        m.kind = Mirror::Kind::Frame;
        top = f;
    } else {
        if (w.GetExStyle() & WS_EX_TOOLWINDOW) style |= wxFRAME_TOOL_WINDOW;
        auto* d = new wxDialog(owner, wxID_ANY, ToWx(w.GetWindowText()), wxPoint(r.left, r.top),
                               wxSize(r.Width(), r.Height()), style);
        m.kind = Mirror::Kind::Dialog;
        // A dialog's rectangle is its client area, as its template gives it.
        d->SetClientSize(r.Width(), r.Height());
        top = d;
        // A dialog that presents its own pixels (a picture or video window)
        // shows them again when it is exposed.
        WindowHandle h = m.handle;
        d->Bind(wxEVT_PAINT, [h, d](wxPaintEvent& e) {
            Window* cw = WindowOf(h);
            Mirror* cm = cw ? MirrorOf(*cw) : nullptr;
            // Without pixels of its own the dialog leaves the event to the normal background
            // painting; a paint context made here first would count the damage as repaired.
            if (cm == nullptr || !cm->backing.IsOk()) {
                e.Skip();
                return;
            }
            wxPaintDC dc(d);
            wxRect damaged = d->GetUpdateRegion().GetBox();
            // wxRect's right and bottom edges are the last pixels inside, while Rect's lie one
            // past them: x 10 with width 5 gives GetRight() 14 and a right edge of 15.
            ShowBacking(*cm, dc, Rect(damaged.x, damaged.y, damaged.GetRight() + 1, damaged.GetBottom() + 1));
        });
    }
    // Must come before the first Show, since the flag is read then.
    ShowAtOnce::Set(top);
    m.outer = top;
    m.client = top;
    // Keys go to the native focus: the window itself takes it when no control has it.
    if (m.kind == Mirror::Kind::Frame) top->SetCanFocus(true);
    // Handles, not pointers, are kept in the set; WindowDestroyed takes them out again.
    topLevels.insert(m.handle);
    BindTopLevel(top, m.handle);
    BindInput(top, m.handle);
}

// A canvas is an outer widget that holds the client area and two scroll bars side by side, so the
// bars never cover client pixels. The client starts at 1 by 1 and gets its real size from
// LayoutCanvas at the end.
void WxBackend::CreateCanvas(Window& w, Mirror& m, wxWindow* parent)
{
    Rect r = w.GetWindowRectInParent();
    m.kind = Mirror::Kind::Canvas;
    // wx reads a size of -1 as "choose a default", so an empty or inverted rectangle is raised to
    // one pixel.
    auto* outer = new wxWindow(parent, wxID_ANY, wxPoint(r.left, r.top), wxSize(std::max(1, r.Width()), std::max(1, r.Height())),
                               wxBORDER_NONE | wxCLIP_CHILDREN);
    // wxWANTS_CHARS lets Tab, Return and the arrows reach the canvas instead of being used up for
    // moving between controls.
    auto* client = new wxWindow(outer, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE | wxWANTS_CHARS);
    // The paint handler covers the whole damaged area, so wx is told not to erase the background
    // first, which would flicker.
    client->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m.outer = outer;
    m.client = client;
    WindowHandle h = m.handle;
    client->Bind(wxEVT_PAINT, [this, h, client](wxPaintEvent&) {
        // Made before any test, even when the window is already gone: a paint handler has to
        // create its wxPaintDC, or the area stays damaged and the event comes again.
        wxPaintDC dc(client);
        Window* cw = WindowOf(h);
        Mirror* cm = cw ? MirrorOf(*cw) : nullptr;
        if (cm != nullptr && cm->backing.IsOk()) {
            wxRect damaged = client->GetUpdateRegion().GetBox();
            ShowBacking(*cm, dc, Rect(damaged.x, damaged.y, damaged.GetRight() + 1, damaged.GetBottom() + 1));
        } else {
            // No backing exists before the platform's first paint. Black is shown meanwhile, and
            // the invalidation asks the platform to draw the window.
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            if (cw != nullptr) cw->InvalidateRect(nullptr, false);
        }
    });
    BindInput(client, h);
    client->Bind(wxEVT_KEY_DOWN, [h](wxKeyEvent& e) {
        unsigned vk = VirtualKeyFromWx(e.GetKeyCode());
        Window* cw = WindowOf(h);
        // Keys without a virtual key, and keys for a window already destroyed, are left to wx.
        if (vk == 0 || cw == nullptr) { e.Skip(); return; }
        TellModifiers(e);
        Window* top = cw->GetTopLevelParent();
        if (top != nullptr && KeyForMenuBar(*top, e, vk)) { e.Skip(); return; }
        // Read before the state is set in the next line: a key already down means that this press
        // is an automatic repeat, and the previous-state flag in lParam tells the window so. In
        // the other order each press would look like a repeat.
        bool wasDown = (Application::Get()->GetKeyState(vk) & 0x8000) != 0;
        Application::Get()->SetKeyState(vk, true);
        // There is no Skip after this, so the key ends here and wx does not act on it a second
        // time.
        cw->PostMessage(e.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyLParam(1, wasDown));
    });
    // Translates one native scroll event into the message Windows would send. Both bars share this
    // code and differ only in the bar number.
    auto scrolled = [h](wxScrollEvent& e, int bar) {
        Window* cw = WindowOf(h);
        if (cw == nullptr) return;
        const ScrollBarState& s = cw->GetScrollBar(bar);
        wxEventType t = e.GetEventType();
        unsigned code = SB_ENDSCROLL;
        if (t == wxEVT_SCROLL_LINEUP) code = SB_LINEUP;
        else if (t == wxEVT_SCROLL_LINEDOWN) code = SB_LINEDOWN;
        else if (t == wxEVT_SCROLL_PAGEUP) code = SB_PAGEUP;
        else if (t == wxEVT_SCROLL_PAGEDOWN) code = SB_PAGEDOWN;
        else if (t == wxEVT_SCROLL_THUMBTRACK) code = SB_THUMBTRACK;
        else if (t == wxEVT_SCROLL_THUMBRELEASE) code = SB_THUMBPOSITION;
        else if (t == wxEVT_SCROLL_TOP) code = SB_TOP;
        else if (t == wxEVT_SCROLL_BOTTOM) code = SB_BOTTOM;
        else if (t == wxEVT_SCROLL_CHANGED) code = SB_ENDSCROLL;
        // The native bar counts from 0, the platform's from its own minimum: with a minimum of 5,
        // native position 20 is reported as 25. ApplyScrollBars subtracts the same minimum on the
        // way back.
        int pos = e.GetPosition() + s.min;
        unsigned msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        cw->PostMessage(msg, MAKEWPARAM(code, static_cast<unsigned>(pos)), 0);
        // Letting go of the thumb ends the scrolling too, so the final position is followed by a
        // separate SB_ENDSCROLL, as on Windows.
        if (code == SB_THUMBPOSITION) cw->PostMessage(msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    };
    m.hbar = new wxScrollBar(outer, wxID_ANY, wxDefaultPosition, wxSize(-1, ScrollBarWidth()), wxSB_HORIZONTAL);
    m.vbar = new wxScrollBar(outer, wxID_ANY, wxDefaultPosition, wxSize(ScrollBarWidth(), -1), wxSB_VERTICAL);
    const wxEventTypeTag<wxScrollEvent>* kinds[] = {&wxEVT_SCROLL_LINEUP, &wxEVT_SCROLL_LINEDOWN, &wxEVT_SCROLL_PAGEUP,
                                                     &wxEVT_SCROLL_PAGEDOWN, &wxEVT_SCROLL_THUMBTRACK,
                                                     &wxEVT_SCROLL_THUMBRELEASE, &wxEVT_SCROLL_TOP, &wxEVT_SCROLL_BOTTOM};
    for (const auto* kind : kinds) {
        m.hbar->Bind(*kind, [scrolled](wxScrollEvent& e) { scrolled(e, SB_HORZ); });
        m.vbar->Bind(*kind, [scrolled](wxScrollEvent& e) { scrolled(e, SB_VERT); });
    }
    // The bars and the client get their places before the canvas can become visible, so it does
    // not appear with the provisional 1 by 1 client.
    LayoutCanvas(w, m);
    ApplyVisible(w, m);
}

// Binds the events that only top-level windows have: closing, size, activation, menus, moves and
// the first look at keys. Mouse input and key releases come from BindInput.
void WxBackend::BindTopLevel(wxWindow* top, WindowHandle h)
{
    top->Bind(wxEVT_CLOSE_WINDOW, [h](wxCloseEvent& e) {
        Window* w = WindowOf(h);
        if (w == nullptr) { e.Skip(); return; }
        // The native window must not vanish on its own: the close is refused and turned into
        // WM_CLOSE. If the platform agrees, the native window goes in WindowDestroyed.
        if (e.CanVeto()) e.Veto();
        w->PostMessage(WM_CLOSE);
    });
    // A maximise may be told by either event or by both; TellNativeSize compares with what the
    // platform already knows, so the second one does nothing.
    top->Bind(wxEVT_SIZE, [this, h](wxSizeEvent&) { TellNativeSize(h); });
    top->Bind(wxEVT_MAXIMIZE, [this, h](wxMaximizeEvent&) { TellNativeSize(h); });
    top->Bind(wxEVT_ICONIZE, [h](wxIconizeEvent& e) {
        Window* w = WindowOf(h);
        // A minimised window keeps its rectangle and reports an empty client area. TellNativeSize
        // leaves iconized windows alone, so this is the place that tells the minimising.
        if (w != nullptr && e.IsIconized()) w->NativeResized(w->GetWindowRect(), Size(), SIZE_MINIMIZED);
    });
    top->Bind(wxEVT_ACTIVATE, [this, h](wxActivateEvent& e) {
        PostMessage(h, WM_ACTIVATE, e.GetActive() ? WA_ACTIVE : WA_INACTIVE, 0);
        Window* w = WindowOf(h);
        if (w != nullptr && e.GetActive()) RaiseOwnedWindows(*w);
        e.Skip();
    });
    top->Bind(wxEVT_MENU, [h](wxCommandEvent& e) {
        // Native item ids are the command numbers moved up by kMenuIdBase. Ids at or below the
        // base are wx's own or carry no command, and are ignored.
        int id = e.GetId() - kMenuIdBase;
        Window* w = WindowOf(h);
        if (id > 0 && w != nullptr) PostMenuCommand(*w, static_cast<unsigned>(id));
    });
    top->Bind(wxEVT_MENU_OPEN, [this, h](wxMenuEvent& e) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        if (m != nullptr) {
            // Counts this menu among those open on the window; the close handler counts down again
            // and does not go below 0.
            ++m->menusOpen;
            // The update pass before the menu shows; the native items follow in place.
            w->SendMessage(WM_INITMENUPOPUP, 0, 0);
            // The message was sent, so its handler has already run and may have destroyed the
            // window. The handle is looked up again before the window or its mirror is used.
            if (WindowOf(h) == w && w->GetMenu() != nullptr) {
                w->GetMenu()->UpdateCommands(*w);
                ApplyMenu(*w, *m);
            }
        }
        e.Skip();
    });
    top->Bind(wxEVT_MENU_CLOSE, [h](wxMenuEvent& e) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        if (m != nullptr) {
            // A top-level menu closing closes its submenus too.
            if (e.GetMenu() == nullptr || e.GetMenu()->GetParent() == nullptr) m->menusOpen = 0;
            else if (m->menusOpen > 0) --m->menusOpen;
        }
        e.Skip();
    });
    top->Bind(wxEVT_MOVE, [this, h](wxMoveEvent& e) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        if (m != nullptr && m->kind == Mirror::Kind::Dialog) {
            DialogMoved(*w, *m);
        } else if (m != nullptr && !m->syncing) {
            wxRect outer = m->outer->GetScreenRect();
            Rect r(outer.x, outer.y, outer.x + outer.width, outer.y + outer.height);
            // Only a pure move is reported: if the size differs as well, the size event brings the
            // whole rectangle through TellNativeSize. An equal rectangle is an echo of what the
            // platform set itself.
            if (r.GetSize() == w->GetWindowRect().GetSize() && !(r == w->GetWindowRect())) w->NativeMoved(r);
        }
        e.Skip();
    });
    // Keys reach the platform window first; a dialog's native controls still get them.
    top->Bind(wxEVT_CHAR_HOOK, [this, h](wxKeyEvent& e) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        unsigned vk = VirtualKeyFromWx(e.GetKeyCode());
        if (m == nullptr || vk == 0) { e.Skip(); return; }
        TellModifiers(e);
        // Brings the platform's focus up to date first, so that GetFocus in the next line names
        // the control that really has the keyboard.
        FollowNativeFocus();
        Window* target = GetFocus();
        // A focus in another top-level window does not count: the key was given to this one, so
        // the window itself receives it.
        if (target == nullptr || target->GetTopLevelParent() != w) target = w;
        Mirror* tm = MirrorOf(*target);
        // A canvas with the focus hears its keys itself; but after a modal
        // dialog or a disabled spell GTK may give the frame's keys to another
        // widget, or none, while wx still thinks the canvas holds them, and
        // the key would reach nobody.
        if (tm != nullptr && tm->kind == Mirror::Kind::Canvas && tm->client->HasFocus() &&
            NativeFocusHeldBy(*w, *tm->client)) {
            // Skipping lets the event travel on to the canvas's own key handler, which posts it.
            // Posting here too would deliver the key twice.
            e.Skip();
            return;
        }
        if (m->kind == Mirror::Kind::Frame && KeyForMenuBar(*w, e, vk)) { e.Skip(); return; }
        bool wasDown = (Application::Get()->GetKeyState(vk) & 0x8000) != 0;
        Application::Get()->SetKeyState(vk, true);
        target->PostMessage(e.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyLParam(1, wasDown));
        // A dialog's native controls type, move the focus and keep their own
        // Return; the platform dialog answers Return and Escape itself, and
        // the arrows in a radio group.
        auto* edit = dynamic_cast<Edit*>(target);
        // A multi-line edit that wants Return uses it for a new line, so the key is not held back
        // from the native control below.
        bool editReturn = edit != nullptr && edit->IsMultiLine() && (edit->ControlStyle() & ES_WANTRETURN);
        auto* radio = dynamic_cast<Button*>(target);
        bool radioArrow = radio != nullptr && radio->Kind() == ControlKind::RadioButton &&
                          (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT);
        // Tab too: the hidden partners of radio buttons would each be a stop of GTK's own.
        bool tab = vk == VK_TAB && !e.RawControlDown() && !e.AltDown();
        // A key held back here is answered by the platform alone. Return in a single-line edit:
        // editReturn is false, platformKey is true, the event is not skipped and GTK never sees
        // it. The letter A: platformKey is false, so the key is posted and also skipped on, and
        // the control types it.
        bool platformKey = (vk == VK_RETURN && !editReturn) || vk == VK_ESCAPE || radioArrow || tab;
        if (m->kind == Mirror::Kind::Dialog && !platformKey) e.Skip();
    });
}

// Turns mouse events, key releases and loss of capture into platform messages. The handlers keep
// the handle, and an event for a destroyed window does nothing or goes on to wx. Coordinates are
// those of the target widget, so it has to be the one whose origin is the client origin.
void WxBackend::BindInput(wxWindow* target, WindowHandle h)
{
    auto mouse = [h](wxMouseEvent& e, unsigned msg) {
        Window* w = WindowOf(h);
        if (w == nullptr) return;
        // Modifiers are stored before the message is posted, as a handler may ask for the key
        // state.
        TellModifiers(e);
        Point p(e.GetX(), e.GetY());
        if (msg == WM_MOUSEMOVE) {
            // The cursor message goes into the queue ahead of the move, the order Windows uses, so
            // the window can choose its cursor before it handles the position.
            w->PostMessage(WM_SETCURSOR, h, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        }
        w->PostMessage(msg, MouseKeys(e), LParamFromPoint(p));
        e.Skip();
    };
    target->Bind(wxEVT_MOTION, [mouse](wxMouseEvent& e) { mouse(e, WM_MOUSEMOVE); });
    target->Bind(wxEVT_LEFT_DOWN, [mouse, target](wxMouseEvent& e) {
        // The focus is taken before the button message is posted, so the window handles the click
        // with the keyboard already on its way to it.
        if (target->AcceptsFocus()) target->SetFocus();
        mouse(e, WM_LBUTTONDOWN);
    });
    target->Bind(wxEVT_LEFT_UP, [mouse](wxMouseEvent& e) { mouse(e, WM_LBUTTONUP); });
    target->Bind(wxEVT_LEFT_DCLICK, [mouse](wxMouseEvent& e) { mouse(e, WM_LBUTTONDBLCLK); });
    target->Bind(wxEVT_RIGHT_DOWN, [mouse](wxMouseEvent& e) { mouse(e, WM_RBUTTONDOWN); });
    target->Bind(wxEVT_RIGHT_UP, [mouse](wxMouseEvent& e) { mouse(e, WM_RBUTTONUP); });
    target->Bind(wxEVT_RIGHT_DCLICK, [mouse](wxMouseEvent& e) { mouse(e, WM_RBUTTONDBLCLK); });
    target->Bind(wxEVT_MIDDLE_DOWN, [mouse](wxMouseEvent& e) { mouse(e, WM_MBUTTONDOWN); });
    target->Bind(wxEVT_MIDDLE_UP, [mouse](wxMouseEvent& e) { mouse(e, WM_MBUTTONUP); });
    target->Bind(wxEVT_MOUSEWHEEL, [h, target](wxMouseEvent& e) {
        Window* w = WindowOf(h);
        if (w == nullptr) return;
        // Scales the rotation to the 120 units per notch that WM_MOUSEWHEEL uses: a rotation of
        // -60 on a device with 60 per notch gives -120. A device that reports no delta gives 0,
        // which also avoids a division by zero.
        int delta = e.GetWheelDelta() > 0 ? e.GetWheelRotation() * 120 / e.GetWheelDelta() : 0;
        // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates.
        wxPoint s = target->ClientToScreen(e.GetPosition());
        // The 16-bit cast keeps the sign within the high word: -120 becomes 0xFF88, which a reader
        // gets back by taking the word as signed.
        w->PostMessage(WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(e), static_cast<unsigned>(static_cast<std::int16_t>(delta))),
                       MAKELPARAM(static_cast<unsigned>(s.x), static_cast<unsigned>(s.y)));
    });
    target->Bind(wxEVT_KEY_UP, [h](wxKeyEvent& e) {
        unsigned vk = VirtualKeyFromWx(e.GetKeyCode());
        Window* w = WindowOf(h);
        if (vk != 0 && w != nullptr) {
            // The key is marked as up before the message is posted; otherwise a handler that asks
            // for its state would still find it down.
            Application::Get()->SetKeyState(vk, false);
            TellModifiers(e);
            // To the same window as the key's press went.
            Window* top = w->GetTopLevelParent();
            Window* to = GetFocus();
            if (to == nullptr || to->GetTopLevelParent() != top) to = top;
            to->PostMessage(e.AltDown() ? WM_SYSKEYUP : WM_KEYUP, vk, KeyLParam(1, true));
        }
        e.Skip();
    });
    target->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this, h](wxMouseCaptureLostEvent&) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        if (m != nullptr) m->captured = false;
        // Both records are cleared before ReleaseCapture is called. The native capture is already
        // gone by now, so if the call leads back to CaptureChanged, that finds nothing to release.
        if (w != nullptr && captured == w) {
            captured = nullptr;
            ReleaseCapture();
        }
    });
}

// Undoes WindowCreated in an order in which no step can reach something already freed: capture,
// the lists that hold the handle, the native widgets, and the Mirror last. A second call finds no
// mirror and returns.
void WxBackend::WindowDestroyed(Window& w)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr) return;
    if (captured == &w) {
        // wx complains when a window that does not hold the mouse releases it, so the own record
        // and the native state must both agree.
        if (m->captured && m->client->HasCapture()) m->client->ReleaseMouse();
        captured = nullptr;
    }
    topLevels.erase(m->handle);
    if (m->kind == Mirror::Kind::Control) ForgetControl(m->handle);
    if (m->outer != nullptr) {
        if (m->kind == Mirror::Kind::Frame || m->kind == Mirror::Kind::Dialog) {
            // The destruction of a top-level window is put off until idle time, so it is hidden
            // now to disappear at once.
            m->outer->Hide();
            if (auto* f = dynamic_cast<wxFrame*>(m->outer)) {
                wxMenuBar* bar = f->GetMenuBar();
                // Detaching the menu bar hands its ownership back, hence the delete; the frame no
                // longer touches it when it is destroyed later.
                f->SetMenuBar(nullptr);
                delete bar;
            }
        }
        m->outer->Destroy();
    }
    delete m;
    // Native events that still arrive find no mirror through this pointer and are dropped.
    w.backendData = nullptr;
}

// Carries one change of the platform window to its native widgets. While syncing is set, the
// change came from the native side or is being applied already, and sending it back would start a
// loop.
void WxBackend::WindowChanged(Window& w, WindowChange what)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr || m->syncing) return;
    switch (what) {
    case WindowChange::Rect: ApplyRect(w, *m); break;
    case WindowChange::Text:
        // Only top-level windows have a title; for a control the text is part of its content,
        // which SyncControl transfers.
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(m->outer)) top->SetTitle(ToWx(w.GetWindowText()));
        else if (auto* c = dynamic_cast<Control*>(&w)) SyncControl(*c, *m);
        break;
    case WindowChange::Visible: ApplyVisible(w, *m); break;
    case WindowChange::Enabled:
        m->outer->Enable(w.IsWindowEnabled());
        // GTK drops the focus of a window while it is disabled: the keyboard
        // goes back to the platform's focus window in it.
        if (w.IsWindowEnabled() && !w.IsChild()) {
            Window* f = ::GetFocus();
            if (f != nullptr && f->GetTopLevelParent() == &w) {
                // The top-level window is activated first and the control inside it second; the
                // other way round the window would take the keyboard from the control again.
                m->outer->SetFocus();
                if (Mirror* fm = MirrorOf(*f); fm != nullptr && fm->client->AcceptsFocus()) fm->client->SetFocus();
            }
        }
        break;
    case WindowChange::Style:
        // A new style word may have changed the visible and the disabled bit together, so both are
        // applied afresh.
        ApplyVisible(w, *m);
        m->outer->Enable(w.IsWindowEnabled());
        break;
    case WindowChange::ScrollBar: ApplyScrollBars(w, *m); break;
    case WindowChange::Menu: ApplyMenu(w, *m); break;
    case WindowChange::Icon:
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(m->outer)) {
            wxIconBundle icons;
            for (bool big : {true, false}) {
                const Surface* picture = NamedPictureOf(w.GetIcon(big));
                // Either size may be missing. When both are, the bundle stays empty and the window
                // keeps the icon it has.
                if (picture == nullptr) continue;
                wxIcon icon;
                icon.CopyFromBitmap(SurfaceBitmap(*picture));
                icons.AddIcon(icon);
            }
            if (!icons.IsEmpty()) top->SetIcons(icons);
        }
        break;
    case WindowChange::ZOrder:
        m->outer->Raise();
        if (m->kind == Mirror::Kind::Frame) RaiseOwnedWindows(w);
        break;
    case WindowChange::Focus:
        if (m->client->AcceptsFocus()) m->client->SetFocus();
        break;
    case WindowChange::State:
        if (auto* c = dynamic_cast<Control*>(&w)) SyncControl(*c, *m);
        else if (m->kind == Mirror::Kind::Bar) m->outer->Refresh();
        break;
    }
}

// Computes the client size a window would have with the given rectangle, which need not be its
// present one. Without a mirror, and for dialogs, controls and bars, the whole rectangle is client
// area.
Size WxBackend::ClientSizeFor(const Window& w, const Rect& windowRect)
{
    Mirror* m = MirrorOf(w);
    Size s = windowRect.GetSize();
    if (m == nullptr) return s;
    if (m->kind == Mirror::Kind::Dialog) return s;
    if (m->kind == Mirror::Kind::Frame) {
        wxSize outer = m->outer->GetSize();
        wxSize client = m->outer->GetClientSize();
        // The decoration is measured from the native frame as it is now and taken off the new
        // size: with 800 by 600 outside and 790 by 560 inside, a rectangle of 640 by 480 leaves
        // 630 by 440.
        return Size(s.cx - (outer.x - client.x), s.cy - (outer.y - client.y));
    }
    if (m->kind == Mirror::Kind::Canvas) {
        // A vertical bar costs width, a horizontal one height: a canvas of 200 by 100 with only a
        // vertical bar has a client area of 184 by 100.
        if (w.GetScrollBar(SB_VERT).shown) s.cx -= ScrollBarWidth();
        if (w.GetScrollBar(SB_HORZ).shown) s.cy -= ScrollBarWidth();
    }
    return s;
}

// Gives the offset of the client area from the corner of the window's rectangle. Only frames have
// one: a dialog's rectangle is its client area already, and a canvas's client begins at its
// corner.
Point WxBackend::ClientOrigin(const Window& w)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr || m->kind != Mirror::Kind::Frame) return Point();
    wxPoint inScreen = m->outer->ClientToScreen(wxPoint(0, 0));
    wxPoint outer = m->outer->GetScreenPosition();
    return Point(inScreen.x - outer.x, inScreen.y - outer.y);
}

// Centres a window of at most 1024 by 768. On a 1920 by 1080 screen it lies at 448, 156; on a
// smaller screen it fills it.
Rect WxBackend::DefaultTopLevelRect()
{
    Size s = ScreenSize();
    int w = std::min(1024, s.cx);
    int h = std::min(768, s.cy);
    return Rect(Point((s.cx - w) / 2, (s.cy - h) / 2), Size(w, h));
}

// As the classic dialog manager does: the average width of the alphabet's
// letters (rounded) and the font's height, of the font the native controls show.
Size WxBackend::DialogBaseUnits()
{
    static Size units;
    // Measured once and then kept, as both units are at least 1 after the first call.
    if (units.cx == 0) {
        wxScreenDC dc;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &w, &h);
        // The text has 52 letters, so w / 26 is twice the average width, and adding 1 before
        // halving rounds it: w = 390 gives 15, then 16 / 2 = 8, for a true average of 7.5.
        units = Size(std::max(1, (w / 26 + 1) / 2), std::max(1, static_cast<int>(dc.GetCharHeight())));
    }
    return units;
}

// Sends the platform's rectangle to the native window, whose meaning depends on the kind: client
// area for a dialog, outer edge for a frame, position in the parent for the rest. Syncing is set
// around the calls on frames and dialogs, so that the size events they cause are not reported as
// the user's doing.
void WxBackend::ApplyRect(Window& w, Mirror& m)
{
    Rect r = w.GetWindowRectInParent();
    if (m.kind == Mirror::Kind::Dialog) {
        m.syncing = true;
        m.outer->SetClientSize(r.Width(), r.Height());
        m.syncing = false;
        // Called after syncing is cleared, because PlaceDialog sets and clears the flag itself.
        PlaceDialog(w, m);
        return;
    }
    if (m.kind == Mirror::Kind::Frame) {
        auto* top = static_cast<wxTopLevelWindow*>(m.outer);
        m.syncing = true;
        if (w.IsZoomed()) {
            // Without a window manager a maximise request does nothing: ask for the size as well.
            top->SetSize(ToWxRect(r));
            top->Maximize(true);
        } else {
            // The maximised state is left first, so that the size asked for next is that of a
            // normal window.
            if (top->IsMaximized()) top->Maximize(false);
            top->SetSize(ToWxRect(r));
        }
        m.syncing = false;
        return;
    }
    if (auto* c = dynamic_cast<Control*>(&w); c != nullptr && m.kind == Mirror::Kind::Control)
        m.outer->SetSize(ToWxRect(NativeControlRect(*c, m, r)));
    else
        m.outer->SetSize(ToWxRect(r));
    LayoutCanvas(w, m);
    if (m.kind == Mirror::Kind::Control || m.kind == Mirror::Kind::Bar) m.outer->Refresh();
}

// A window manager may stack an owner that was clicked or raised above the
// tool windows it owns: they go back on top, the keyboard staying where it is.
void WxBackend::RaiseOwnedWindows(Window& owner)
{
    for (WindowHandle h : topLevels) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        // Dialogs that are hidden stay as they are; raising is only for what the user can already
        // see.
        if (m == nullptr || w == &owner || m->kind != Mirror::Kind::Dialog || !m->outer->IsShown()) continue;
        // The owner may be named through one of its child windows, so the comparison is made with
        // the top-level window above the parent.
        if (w->GetParent() == nullptr || w->GetParent()->GetTopLevelParent() != &owner) continue;
        RaiseWithoutFocus(*m->outer);
    }
}

// Brings the native visibility in line with the WS_VISIBLE bit. Showing a top-level window takes
// more than one call: the iconic or zoomed state goes first, and a dialog's size and place are set
// again after it has appeared.
void WxBackend::ApplyVisible(Window& w, Mirror& m)
{
    bool shown = (w.GetStyle() & WS_VISIBLE) != 0;
    if (m.kind == Mirror::Kind::Frame || m.kind == Mirror::Kind::Dialog) {
        auto* top = static_cast<wxTopLevelWindow*>(m.outer);
        if (shown && w.IsIconic()) {
            top->Iconize(true);
        }
        if (shown && w.IsZoomed() && !top->IsMaximized()) {
            ApplyRect(w, m);
        }
        // Runs only on a real change. Calling it again for a window already shown neither places
        // the dialog anew nor takes the focus.
        if (shown != top->IsShown()) {
            top->Show(shown);
            // GTK gives a dialog without sizers its natural size when it shows,
            // and places it from that size.
            if (shown && m.kind == Mirror::Kind::Dialog) {
                Size c = w.GetClientSize();
                if (top->GetClientSize() != wxSize(c.cx, c.cy)) top->SetClientSize(c.cx, c.cy);
                PlaceDialog(w, m);
                WindowHandle h = m.handle;
                // Runs after the pending events, when the window manager may have told the frame
                // size. By then the window may be destroyed or already in place, so both are
                // checked again.
                top->CallAfter([this, h] {
                    Window* cw = WindowOf(h);
                    Mirror* cm = cw ? MirrorOf(*cw) : nullptr;
                    if (cm != nullptr && cm->placing > 0) PlaceDialog(*cw, *cm);
                });
            }
            if (shown && m.kind == Mirror::Kind::Frame) top->SetFocus();
        }
        return;
    }
    if (shown != m.outer->IsShown()) m.outer->Show(shown);
}

namespace {

// The window manager's frame of a top-level window as wxGTK knows it: a new
// window learns it only once it is mapped, so until then that of the main
// window stands in.
wxTopLevelWindow::DecorSize DecorOf(const wxTopLevelWindow& top)
{
    // Four zeros are taken as "not told yet". If the main window cannot help either, the zeros are
    // returned and the dialog is placed as though it had no frame.
    wxTopLevelWindow::DecorSize d = top.m_decorSize;
    if (d.left + d.top + d.right + d.bottom != 0) return d;
    Application* app = Application::Get();
    Window* main = app ? app->GetMainWindow() : nullptr;
    Mirror* mm = main ? MirrorOf(*main) : nullptr;
    if (auto* frame = mm ? dynamic_cast<wxTopLevelWindow*>(mm->outer) : nullptr) return frame->m_decorSize;
    return d;
}

}  // namespace

// A dialog's rectangle is its client area on the screen; the native window
// is moved so that its client area lands there, once more when the window
// manager has told its frame.
void WxBackend::PlaceDialog(Window& w, Mirror& m)
{
    auto* top = static_cast<wxTopLevelWindow*>(m.outer);
    Rect r = w.GetWindowRect();
    wxTopLevelWindow::DecorSize d = DecorOf(*top);
    // Opens the placing phase with three corrections to spend; DialogMoved counts them down or
    // ends the phase once the position is right.
    m.placing = 3;
    m.syncing = true;
    // Move sets the outer corner, so the frame is subtracted: a client area wanted at 100, 100
    // with a frame of 4 at the left and 24 at the top needs a move to 96, 76.
    top->Move(r.left - d.left, r.top - d.top);
    m.syncing = false;
}

// While the dialog is being placed its moves are the window system's, not
// the user's; the platform rectangle follows only what the user does.
void WxBackend::DialogMoved(Window& w, Mirror& m)
{
    if (m.syncing || !m.outer->IsShown()) return;
    wxPoint c = m.outer->ClientToScreen(wxPoint(0, 0));
    Rect r = w.GetWindowRect();
    // Each wrong position costs one correction, but only once the frame is known. With placing at
    // 3, three misses bring it to 0, and later moves count as the user's. The limit keeps a window
    // manager that insists on another place from causing endless moves.
    if (m.placing > 0) {
        if (c == wxPoint(r.left, r.top)) {
            m.placing = 0;
            return;
        }
        // A frame told only now: move once more with it.
        auto* top = static_cast<wxTopLevelWindow*>(m.outer);
        if (top->m_decorSize.top + top->m_decorSize.left != 0) {
            --m.placing;
            m.syncing = true;
            top->Move(r.left - top->m_decorSize.left, r.top - top->m_decorSize.top);
            m.syncing = false;
        }
        return;
    }
    // A move by the user changes the position only; the size is taken over from the platform's
    // rectangle.
    if (c != wxPoint(r.left, r.top)) w.NativeMoved(Rect(Point(c.x, c.y), r.GetSize()));
}

// The result is not a rectangle but four border widths stored in its fields. It is empty for
// frames, whose rectangle already includes the border, and filled for dialogs, whose rectangle
// does not.
Rect WxBackend::FrameMargins(const Window& w)
{
    Mirror* m = MirrorOf(w);
    auto* top = m ? dynamic_cast<wxTopLevelWindow*>(m->outer) : nullptr;
    if (top == nullptr) return Rect();
    if (m->kind != Mirror::Kind::Dialog) return Rect();
    wxTopLevelWindow::DecorSize d = DecorOf(*top);
    return Rect(d.left, d.top, d.right, d.bottom);
}

// Divides the outer widget among client and bars. With 200 by 100 and both bars shown, the client
// takes 184 by 84, the horizontal bar lies at 0, 84 and the vertical one at 184, 0, and a 16 by 16
// corner stays free.
void WxBackend::LayoutCanvas(Window& w, Mirror& m)
{
    if (m.kind != Mirror::Kind::Canvas) return;
    // From the rectangle: the platform window's client size may not be known yet.
    Size client = ClientSizeFor(w, w.GetWindowRectInParent());
    bool h = w.GetScrollBar(SB_HORZ).shown;
    bool v = w.GetScrollBar(SB_VERT).shown;
    m.client->SetSize(0, 0, std::max(1, client.cx), std::max(1, client.cy));
    m.hbar->Show(h);
    m.vbar->Show(v);
    if (h) m.hbar->SetSize(0, client.cy, std::max(1, client.cx), ScrollBarWidth());
    if (v) m.vbar->SetSize(client.cx, 0, ScrollBarWidth(), std::max(1, client.cy));
    // Existing pixels follow the new size. A backing that was never made is not made here; the
    // paint handler asks the platform for it.
    if (m.backing.IsOk()) m.backing.Resize(client.cx, client.cy);
}

void WxBackend::ApplyScrollBars(Window& w, Mirror& m)
{
    if (m.kind != Mirror::Kind::Canvas) return;
    // Showing or hiding a bar changes the client area, so the layout comes before the values.
    LayoutCanvas(w, m);
    for (int bar : {SB_HORZ, SB_VERT}) {
        const ScrollBarState& s = w.GetScrollBar(bar);
        wxScrollBar* sb = bar == SB_HORZ ? m.hbar : m.vbar;
        if (!s.shown) continue;
        // The platform's maximum is the last valid value, so 0 to 99 is a range of 100.
        int range = std::max(0, s.max - s.min + 1);
        int page = std::max(1, s.page);
        // The native range is never smaller than the page. When everything fits on one page, the
        // bar stays visible but is disabled in the next line.
        sb->SetScrollbar(std::max(0, s.pos - s.min), page, std::max(range, page), page);
        sb->Enable(range > page);
    }
}

// Reports a size the user or the window manager gave to a frame. Dialogs are left out, as their
// size is set by the platform.
void WxBackend::TellNativeSize(WindowHandle h)
{
    Window* w = WindowOf(h);
    Mirror* m = w ? MirrorOf(*w) : nullptr;
    if (m == nullptr || m->syncing || m->kind != Mirror::Kind::Frame) return;
    auto* top = static_cast<wxTopLevelWindow*>(m->outer);
    if (top->IsIconized()) return;
    wxRect outer = top->GetScreenRect();
    wxSize client = top->GetClientSize();
    Rect r(outer.x, outer.y, outer.x + outer.width, outer.y + outer.height);
    Size c(client.x, client.y);
    // Several native events may tell the same size; only the first one that differs from the
    // platform's record gets through.
    if (r == w->GetWindowRect() && c == w->GetClientSize()) return;
    // While the platform takes in the new size, its own change notices for this frame are ignored,
    // so the size is not pushed back to the window that has just told it.
    m->syncing = true;
    w->NativeResized(r, c, top->IsMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED);
    m->syncing = false;
}

// --- pixels ------------------------------------------------------------------------

// --- input state -----------------------------------------------------------------------

Size WxBackend::ScreenSize()
{
    wxSize s = wxGetDisplaySize();
    return Size(s.x, s.y);
}

Point WxBackend::CursorPos()
{
    wxPoint p = wxGetMousePosition();
    return Point(p.x, p.y);
}

// The pointer can only be moved relative to a window, so the screen position is converted to the
// main window's client area. Without a main window the call does nothing.
void WxBackend::SetCursorPos(Point p)
{
    Application* app = Application::Get();
    Window* main = app ? app->GetMainWindow() : nullptr;
    Mirror* m = main ? MirrorOf(*main) : nullptr;
    if (m == nullptr) return;
    wxPoint c = m->client->ScreenToClient(wxPoint(p.x, p.y));
    m->client->WarpPointer(c.x, c.y);
}

// Sets the cursor for the whole program. Null, the standard arrow and a resource cursor that
// cannot be found all end in wxNullCursor, which puts the default back.
void WxBackend::ShowCursor(Cursor* c)
{
    if (c != nullptr && !c->IsStandard()) {
        const wxCursor* own = ResourceCursor(c->ResourceId());
        wxSetCursor(own != nullptr ? *own : wxNullCursor);
        return;
    }
    if (c == nullptr || c->Shape() == StandardCursor::Arrow) {
        wxSetCursor(wxNullCursor);
        return;
    }
    wxStockCursor stock = wxCURSOR_ARROW;
    switch (c->Shape()) {
    case StandardCursor::Wait: stock = wxCURSOR_WAIT; break;
    case StandardCursor::Cross: stock = wxCURSOR_CROSS; break;
    case StandardCursor::IBeam: stock = wxCURSOR_IBEAM; break;
    case StandardCursor::Hand: stock = wxCURSOR_HAND; break;
    case StandardCursor::SizeAll: stock = wxCURSOR_SIZING; break;
    case StandardCursor::No: stock = wxCURSOR_NO_ENTRY; break;
    case StandardCursor::AppStarting: stock = wxCURSOR_ARROWWAIT; break;
    case StandardCursor::Arrow: break;
    }
    wxSetCursor(wxCursor(stock));
}

// Moves the mouse capture to w, or just gives it up when w is null. The old holder is released
// first, because wx stacks captures and would hand the mouse back to it later.
void WxBackend::CaptureChanged(Window* w)
{
    if (captured != nullptr) {
        Mirror* old = MirrorOf(*captured);
        if (old != nullptr && old->captured) {
            old->captured = false;
            // The native capture may have been lost already, and releasing it then would raise a
            // wx assertion.
            if (old->client->HasCapture()) old->client->ReleaseMouse();
        }
    }
    captured = w;
    Mirror* m = w ? MirrorOf(*w) : nullptr;
    if (m != nullptr && !m->captured) {
        m->captured = true;
        m->client->CaptureMouse();
    }
}

void WxBackend::FocusChanged(Window* w)
{
    Mirror* m = w ? MirrorOf(*w) : nullptr;
    // The HasFocus test stops a circle: a focus that came from the native side is not requested
    // there again.
    if (m != nullptr && !m->client->HasFocus() && m->client->AcceptsFocus()) m->client->SetFocus();
}

// --- clock and loop ---------------------------------------------------------------------

std::uint64_t WxBackend::NowMs()
{
    using namespace std::chrono;
    // The steady clock never goes backwards, so timers are not upset when the system's time is
    // changed.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void WxBackend::Sleep(unsigned ms) { wxMilliSleep(ms); }

// Handles what is waiting and then, if nothing is left, sleeps for the next event. A timeout of 0
// only polls, a positive one limits the wait, and a negative one waits for as long as it takes.
bool WxBackend::WaitForEvents(int timeoutMs)
{
    // wx's idle work before blocking: tab order and label mnemonics of new
    // dialogs, and freeing closed top-level windows.
    while (loop->Pending()) loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    // Asked anew after the idle work, which may itself have queued events; sleeping on them would
    // delay them until something else happens.
    if (timeoutMs != 0 && !loop->Pending() && !wxTheApp->HasPendingEvents()) {
        // The next platform timer is due: a native timer ends the wait then.
        if (timeoutMs > 0) wakeTimer->StartOnce(timeoutMs);
        loop->Dispatch();
    }
    while (loop->Pending()) loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    // If another event ended the wait, the timer is still running and would wake a later call for
    // nothing.
    wakeTimer->Stop();
    FollowNativeFocus();
    return true;
}

// The platform's focus follows a dialog's control that took the keyboard
// without wx telling (a drop-down list reached by Tab).
void WxBackend::FollowNativeFocus()
{
    Window* focus = ::GetFocus();
    Window* top = focus ? focus->GetTopLevelParent() : nullptr;
    Mirror* m = top ? MirrorOf(*top) : nullptr;
    if (m == nullptr || m->kind != Mirror::Kind::Dialog) return;
    Window* held = NativeFocusControl(*top);
    if (held != nullptr && held != focus) held->SetFocus();
}

// While a native modal (message box, file dialog) runs only wx's own loop, the
// platform queue (timers, posted messages, paints) is pumped from a wx timer
// and from wx's idle events.
WxBackend::NativeModal::NativeModal(WxBackend& b) : backend(b)
{
    // Native modals can be nested, for instance a message box over a file dialog: only the first
    // starts the timer and only the last to close stops it.
    if (backend.nativeModals++ == 0) backend.pumpTimer->Start(10);
}

WxBackend::NativeModal::~NativeModal()
{
    if (--backend.nativeModals == 0) backend.pumpTimer->Stop();
}

void WxBackend::PumpDuringNativeModal()
{
    // The flag stops a second entry: a message handled by PumpUntilIdle may run a native loop,
    // whose timer and idle events lead here again.
    if (nativeModals == 0 || pumping) return;
    Application* app = Application::Get();
    if (app == nullptr) return;
    pumping = true;
    app->PumpUntilIdle();
    pumping = false;
}

// Any thread: the idle request wakes the native loop.
void WxBackend::WakeUp() { wxWakeUpIdle(); }

// --- modal questions -----------------------------------------------------------------------

int WxBackend::MessageBox(Window* owner, const String& text, const String& caption, unsigned type)
{
    long style = 0;
    unsigned buttons = type & MB_TYPEMASK;
    switch (buttons) {
    case MB_OKCANCEL: case MB_RETRYCANCEL: style = wxOK | wxCANCEL; break;
    case MB_YESNO: style = wxYES_NO; break;
    // Abort, Retry and Ignore are shown on the Yes, No and Cancel buttons, in this order.
    case MB_YESNOCANCEL: case MB_ABORTRETRYIGNORE: style = wxYES_NO | wxCANCEL; break;
    default: style = wxOK; break;
    }
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONWARNING: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: break;
    }
    unsigned def = type & MB_DEFMASK;
    // "Second button" means No where there is a Yes, and Cancel in an OK and Cancel box; a third
    // button exists only with all of Yes, No and Cancel.
    if (def == MB_DEFBUTTON2 && (style & wxYES_NO)) style |= wxNO_DEFAULT;
    if (def == MB_DEFBUTTON2 && !(style & wxYES_NO) && (style & wxCANCEL)) style |= wxCANCEL_DEFAULT;
    if (def == MB_DEFBUTTON3 && (style & wxYES_NO) && (style & wxCANCEL)) style |= wxCANCEL_DEFAULT;
    // GTK's own message dialog shows no icon; the generic one draws it.
    wxGenericMessageDialog dialog(NativeOwner(owner), ToWx(text), ToWx(caption), style | wxCENTRE);
    // The generic dialog makes its first button the default whatever the style says.
    int defaultId = wxID_NONE;
    if (style & wxNO_DEFAULT) defaultId = wxID_NO;
    if (style & wxCANCEL_DEFAULT) defaultId = wxID_CANCEL;
    dialog.Bind(wxEVT_SHOW, [&dialog, defaultId](wxShowEvent& e) {
        e.Skip();
        // The show event also comes when the dialog is hidden; IsShown lets only the appearance
        // through.
        auto* b = defaultId != wxID_NONE && e.IsShown() ? dynamic_cast<wxButton*>(dialog.FindWindow(defaultId)) : nullptr;
        if (b == nullptr) return;
        b->SetDefault();
        b->SetFocus();
    });
    if ((style & wxYES_NO) && !(style & wxCANCEL)) dialog.SetEscapeId(wxID_NO);
    if (buttons == MB_RETRYCANCEL) dialog.SetOKCancelLabels("&Retry", "&Cancel");
    if (buttons == MB_ABORTRETRYIGNORE) dialog.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    int answer = 0;
    {
        NativeModal running(*this);
        answer = dialog.ShowModal();
    }
    if (buttons == MB_ABORTRETRYIGNORE) {
        // Any answer other than the first two counts as Ignore, so Esc and the close box do as
        // well.
        return answer == wxID_YES ? IDABORT : answer == wxID_NO ? IDRETRY : IDIGNORE;
    }
    // Esc and the close box of a yes-or-no question say no: its callers know no Cancel.
    if (buttons == MB_YESNO) return answer == wxID_YES ? IDYES : IDNO;
    switch (answer) {
    case wxID_OK: return buttons == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    // A box with only an OK button always answers IDOK, however it was closed; the others report a
    // dismissal as IDCANCEL.
    default: return (buttons == MB_OK) ? IDOK : IDCANCEL;
    }
}

// Shows the native file chooser with the settings of d and stores the chosen path in it. On cancel
// it returns false and leaves d's result untouched.
bool WxBackend::RunFileDialog(FileDialog& d)
{
    wxString wildcard;
    for (const FileFilter& f : d.Filters()) {
        wxString patterns;
        for (const String& p : f.patterns) {
            if (!patterns.empty()) patterns += ";";
            patterns += ToWx(p);
        }
        if (!wildcard.empty()) wildcard += "|";
        // wx expects description and patterns in turn, divided by bars: a filter "Text" with the
        // patterns *.a and *.b, followed by "All" with *, becomes Text|*.a;*.b|All|*.
        wildcard += ToWx(f.description) + "|" + patterns;
    }
    if (wildcard.empty()) wildcard = "All Files|*";
    long style = d.IsOpenDialog() ? wxFD_OPEN : wxFD_SAVE;
    if (d.IsOpenDialog() && (d.Flags() & OFN_FILEMUSTEXIST)) style |= wxFD_FILE_MUST_EXIST;
    if (!d.IsOpenDialog() && (d.Flags() & OFN_OVERWRITEPROMPT)) style |= wxFD_OVERWRITE_PROMPT;
    wxString title = d.Title().Empty() ? wxString(d.IsOpenDialog() ? "Open" : "Save As") : ToWx(d.Title());
    // The empty second argument marks the text as a folder, so that its last part is not taken for
    // a file name. An empty setting means the current folder.
    wxFileName folder(ToWx(d.InitialFolder().Empty() ? "." : d.InitialFolder().Text()), wxString());
    folder.MakeAbsolute();
    wxFileDialog dialog(NativeOwner(d.Parent()), title, folder.GetPath(), ToWx(d.InitialFileName()), wildcard, style);
    dialog.CentreOnParent();
    int answer = 0;
    {
        NativeModal running(*this);
        answer = dialog.ShowModal();
    }
    if (answer != wxID_OK) return false;
    d.SetResult(FromWx(dialog.GetPath()));
    return true;
}

// The platform disables and enables the owner itself; the native side only
// keeps the dialog, then the owner, in front.
void WxBackend::ModalStarted(Dialog& d)
{
    Mirror* m = MirrorOf(d);
    if (m != nullptr) m->outer->Raise();
}

void WxBackend::ModalEnded(Dialog& d)
{
    wxWindow* native = NativeOwner(d.Owner());
    if (native != nullptr) native->Raise();
}

// --- help and the rest ------------------------------------------------------------------------

// "name.hlp" names the HTML help book help/name.hhp of the data folder.
void WxBackend::ShowHelp(Window* owner, const String& book, unsigned command, const String& key)
{
    wxFileName name(ToWx(book));
    wxString project = "help/" + name.GetName() + ".hhp";
    std::string id = project.utf8_string();
    auto it = helpBooks.find(id);
    // Tested before any book is opened, so a quit for a book that was never shown does nothing.
    if (command == HELP_QUIT) {
        if (it != helpBooks.end()) it->second->Quit();
        return;
    }
    if (it == helpBooks.end()) {
        if (!wxFileName::FileExists(project)) {
            MessageBox(owner, ConcatTexts("Cannot open the help book ", project.utf8_str().data()), String("Help"),
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        auto controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, NativeOwner(owner));
        // The controller is put into the map only after the book was read; after a failure the
        // next request tries again from the start.
        if (!controller->AddBook(wxFileName(project))) {
            MessageBox(owner, ConcatTexts("Cannot read the help book ", project.utf8_str().data()), String("Help"),
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        it = helpBooks.emplace(id, std::move(controller)).first;
    }
    wxHtmlHelpController& help = *it->second;
    if (command == HELP_KEY && !key.Empty()) {
        // The page whose index keyword is the key itself, not every keyword that contains it.
        wxString wanted = ToWx(key);
        const wxHtmlHelpDataItems& index = help.GetHelpData()->GetIndexArray();
        for (size_t i = 0; i < index.size(); ++i) {
            // The comparison ignores case, and the first matching entry wins.
            if (index[i].name.IsSameAs(wanted, false)) {
                help.Display(index[i].GetFullPath());
                return;
            }
        }
        // Without an exact entry wx searches the index itself, and if that finds nothing the
        // contents are shown, so the user gets a page in any case.
        if (!help.KeywordSearch(wanted, wxHELP_SEARCH_INDEX)) help.DisplayContents();
    } else {
        help.DisplayContents();
    }
}

// Derives the map key in the same way as ShowHelp, and the two must stay alike. The result is
// empty when the book was not opened or its window is closed.
wxString WxBackend::OpenedHelpPage(const char* book)
{
    wxFileName name(ToWx(book));
    auto it = helpBooks.find(("help/" + name.GetName() + ".hhp").utf8_string());
    if (it == helpBooks.end() || it->second->GetHelpWindow() == nullptr) return wxString();
    return it->second->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
}

void WxBackend::Beep(unsigned) { wxBell(); }

void WxBackend::FlashWindow(Window& w, bool)
{
    // The request goes to the top-level window above w, since only that one has an entry the
    // desktop can highlight.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(NativeOwner(&w))) top->RequestUserAttention(wxUSER_ATTENTION_INFO);
}

}  // namespace wxbackend

// The constructor starts the toolkit or ends the process, so the caller always receives a backend
// ready to create windows.
Backend* CreatePlatformBackend() { return new wxbackend::WxBackend; }
