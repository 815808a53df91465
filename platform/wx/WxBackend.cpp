#include "platform/wx/WxBackend.h"

#include <chrono>
#include <cstdlib>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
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
#include <wx/scrolbar.h>
#include <wx/utils.h>

#include "platform/core/Application.h"
#include "platform/core/Controls.h"
#include "platform/core/Cursor.h"
#include "platform/core/Dialog.h"
#include "platform/core/FileDialog.h"
#include "platform/core/Menu.h"
#include "platform/gfx/Surface.h"

namespace wxbackend {

namespace {

class BackendApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

int ScrollBarWidth() { return 16; }


wxRect ToWxRect(const Rect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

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

}  // namespace

Mirror* MirrorOf(const Window& w) { return static_cast<Mirror*>(w.backendData); }
Window* WindowOf(WindowHandle h) { return Window::FromHandle(h); }

wxString ToWx(const char* text)
{
    if (text == nullptr) return wxString();
    wxString s = wxString::FromUTF8(text);
    if (s.empty() && text[0] != '\0') s = wxString::From8BitData(text);
    return s;
}
wxString ToWx(const String& text) { return ToWx(text.Text()); }
String FromWx(const wxString& text) { return String(text.utf8_str().data()); }

unsigned VirtualKeyFromWx(int k)
{
    if (k >= 'a' && k <= 'z') return static_cast<unsigned>(k - 'a' + 'A');
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return static_cast<unsigned>(k);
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

WxBackend::WxBackend()
{
    // Presents happen outside paint events (animations, scrolling, blinking),
    // which only X11 allows; overlay scroll bars would hide map pixels.
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    static char programName[64] = "Tarvel51";
    static char* argv[] = {programName, nullptr};
    static int argc = 1;
    wxApp::SetInstance(new BackendApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "Cannot start the window system (is DISPLAY set?)\n");
        std::exit(1);
    }
    wxTheApp->CallOnInit();
    wxTheApp->SetExitOnFrameDelete(false);
    wxInitAllImageHandlers();
    loop = std::make_unique<wxGUIEventLoop>();
    wxEventLoopBase::SetActive(loop.get());
    wakeTimer = std::make_unique<wxTimer>(wxTheApp);
    wxTheApp->Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
    wxTheApp->Bind(wxEVT_ACTIVATE_APP, [this](wxActivateEvent& e) {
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
    if (auto* c = dynamic_cast<Control*>(&w); c != nullptr && nativeParent != nullptr) {
        CreateControlMirror(*c, *m, nativeParent);
    } else if (nativeParent != nullptr && CreateBarMirror(w, *m, nativeParent)) {
        BindInput(m->client, m->handle);
    } else {
        CreateCanvas(w, *m, nativeParent);
    }
}

void WxBackend::CreateTopLevel(Window& w, Mirror& m)
{
    std::uint32_t s = w.GetStyle();
    long style = 0;
    if ((s & WS_CAPTION) == WS_CAPTION) style |= wxCAPTION;
    if (s & WS_SYSMENU) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (s & WS_THICKFRAME) style |= wxRESIZE_BORDER;
    if ((s & WS_MINIMIZEBOX) && (s & WS_CAPTION)) style |= wxMINIMIZE_BOX;
    if ((s & WS_MAXIMIZEBOX) && (s & WS_CAPTION)) style |= wxMAXIMIZE_BOX;
    if (w.GetExStyle() & WS_EX_TOPMOST) style |= wxSTAY_ON_TOP;
    if (style == 0) style = wxBORDER_NONE;
    Rect r = w.GetWindowRect();
    wxWindow* owner = NativeOwner(w.GetParent());
    wxTopLevelWindow* top = nullptr;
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
            if (cm == nullptr || !cm->backing.IsOk()) {
                e.Skip();
                return;
            }
            wxPaintDC dc(d);
            dc.DrawBitmap(cm->backing, 0, 0);
        });
    }
    m.outer = top;
    m.client = top;
    // Keys go to the native focus: the window itself takes it when no control has it.
    if (m.kind == Mirror::Kind::Frame) top->SetCanFocus(true);
    topLevels.insert(m.handle);
    BindTopLevel(top, m.handle);
    BindInput(top, m.handle);
}

void WxBackend::CreateCanvas(Window& w, Mirror& m, wxWindow* parent)
{
    Rect r = w.GetWindowRectInParent();
    m.kind = Mirror::Kind::Canvas;
    auto* outer = new wxWindow(parent, wxID_ANY, wxPoint(r.left, r.top), wxSize(std::max(1, r.Width()), std::max(1, r.Height())),
                               wxBORDER_NONE | wxCLIP_CHILDREN);
    auto* client = new wxWindow(outer, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE | wxWANTS_CHARS);
    client->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m.outer = outer;
    m.client = client;
    WindowHandle h = m.handle;
    client->Bind(wxEVT_PAINT, [this, h, client](wxPaintEvent&) {
        wxPaintDC dc(client);
        Window* cw = WindowOf(h);
        Mirror* cm = cw ? MirrorOf(*cw) : nullptr;
        if (cm != nullptr && cm->backing.IsOk()) {
            dc.DrawBitmap(cm->backing, 0, 0);
        } else {
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            if (cw != nullptr) cw->InvalidateRect(nullptr, false);
        }
    });
    BindInput(client, h);
    client->Bind(wxEVT_KEY_DOWN, [h](wxKeyEvent& e) {
        unsigned vk = VirtualKeyFromWx(e.GetKeyCode());
        Window* cw = WindowOf(h);
        if (vk == 0 || cw == nullptr) { e.Skip(); return; }
        TellModifiers(e);
        bool wasDown = (Application::Get()->GetKeyState(vk) & 0x8000) != 0;
        Application::Get()->SetKeyState(vk, true);
        cw->PostMessage(e.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyLParam(1, wasDown));
    });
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
        int pos = e.GetPosition() + s.min;
        unsigned msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        cw->PostMessage(msg, MAKEWPARAM(code, static_cast<unsigned>(pos)), 0);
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
    LayoutCanvas(w, m);
    ApplyVisible(w, m);
}

void WxBackend::BindTopLevel(wxWindow* top, WindowHandle h)
{
    top->Bind(wxEVT_CLOSE_WINDOW, [h](wxCloseEvent& e) {
        Window* w = WindowOf(h);
        if (w == nullptr) { e.Skip(); return; }
        if (e.CanVeto()) e.Veto();
        w->PostMessage(WM_CLOSE);
    });
    top->Bind(wxEVT_SIZE, [this, h](wxSizeEvent&) { TellNativeSize(h); });
    top->Bind(wxEVT_MAXIMIZE, [this, h](wxMaximizeEvent&) { TellNativeSize(h); });
    top->Bind(wxEVT_ICONIZE, [h](wxIconizeEvent& e) {
        Window* w = WindowOf(h);
        if (w != nullptr && e.IsIconized()) w->NativeResized(w->GetWindowRect(), Size(), SIZE_MINIMIZED);
    });
    top->Bind(wxEVT_ACTIVATE, [h](wxActivateEvent& e) {
        PostMessage(h, WM_ACTIVATE, e.GetActive() ? WA_ACTIVE : WA_INACTIVE, 0);
        e.Skip();
    });
    top->Bind(wxEVT_MENU, [h](wxCommandEvent& e) {
        int id = e.GetId() - kMenuIdBase;
        if (id > 0) PostMessage(h, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), CMD_MENU), 0);
    });
    top->Bind(wxEVT_MENU_OPEN, [this, h](wxMenuEvent& e) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        if (m != nullptr) {
            ++m->menusOpen;
            w->SendMessage(WM_INITMENUPOPUP, 0, 0);
            if (w->GetMenu() != nullptr) w->GetMenu()->UpdateCommands(*w);
            UpdateMenuStates(*w, *m);
        }
        e.Skip();
    });
    top->Bind(wxEVT_MENU_CLOSE, [this, h](wxMenuEvent& e) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        if (m == nullptr) { e.Skip(); return; }
        // A top-level menu closing closes its submenus too.
        if (e.GetMenu() == nullptr || e.GetMenu()->GetParent() == nullptr) m->menusOpen = 0;
        else if (m->menusOpen > 0) --m->menusOpen;
        if (m->menusOpen == 0 && m->rebuildMenu) {
            m->rebuildMenu = false;
            m->outer->CallAfter([this, h] {
                Window* cw = WindowOf(h);
                Mirror* cm = cw ? MirrorOf(*cw) : nullptr;
                if (cm != nullptr) RebuildMenu(*cw, *cm);
            });
        }
        e.Skip();
    });
    top->Bind(wxEVT_MOVE, [h](wxMoveEvent& e) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        if (m != nullptr && !m->syncing) {
            wxRect outer = m->outer->GetScreenRect();
            Rect r(outer.x, outer.y, outer.x + outer.width, outer.y + outer.height);
            if (r.GetSize() == w->GetWindowRect().GetSize() && !(r == w->GetWindowRect())) w->NativeMoved(r);
        }
        e.Skip();
    });
    // Keys reach the platform window first; a dialog's native controls still get them.
    top->Bind(wxEVT_CHAR_HOOK, [h](wxKeyEvent& e) {
        Window* w = WindowOf(h);
        Mirror* m = w ? MirrorOf(*w) : nullptr;
        unsigned vk = VirtualKeyFromWx(e.GetKeyCode());
        if (m == nullptr || vk == 0) { e.Skip(); return; }
        TellModifiers(e);
        Window* target = GetFocus();
        if (target == nullptr || target->GetTopLevelParent() != w) target = w;
        Mirror* tm = MirrorOf(*target);
        // A canvas with the focus hears its keys itself.
        if (tm != nullptr && tm->kind == Mirror::Kind::Canvas && tm->client->HasFocus()) { e.Skip(); return; }
        bool wasDown = (Application::Get()->GetKeyState(vk) & 0x8000) != 0;
        Application::Get()->SetKeyState(vk, true);
        target->PostMessage(e.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyLParam(1, wasDown));
        // A dialog's native controls type, move the focus and keep their own
        // Return; the platform dialog answers Return and Escape itself.
        auto* edit = dynamic_cast<Edit*>(target);
        bool editReturn = edit != nullptr && edit->IsMultiLine() && (edit->ControlStyle() & ES_WANTRETURN);
        if (m->kind == Mirror::Kind::Dialog && ((vk != VK_RETURN && vk != VK_ESCAPE) || (vk == VK_RETURN && editReturn)))
            e.Skip();
    });
}

void WxBackend::BindInput(wxWindow* target, WindowHandle h)
{
    auto mouse = [h](wxMouseEvent& e, unsigned msg) {
        Window* w = WindowOf(h);
        if (w == nullptr) return;
        TellModifiers(e);
        Point p(e.GetX(), e.GetY());
        if (msg == WM_MOUSEMOVE) {
            w->PostMessage(WM_SETCURSOR, h, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        }
        w->PostMessage(msg, MouseKeys(e), LParamFromPoint(p));
        e.Skip();
    };
    target->Bind(wxEVT_MOTION, [mouse](wxMouseEvent& e) { mouse(e, WM_MOUSEMOVE); });
    target->Bind(wxEVT_LEFT_DOWN, [mouse, target](wxMouseEvent& e) {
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
        int delta = e.GetWheelDelta() > 0 ? e.GetWheelRotation() * 120 / e.GetWheelDelta() : 0;
        wxPoint s = target->ClientToScreen(e.GetPosition());
        w->PostMessage(WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(e), static_cast<unsigned>(static_cast<std::int16_t>(delta))),
                       MAKELPARAM(static_cast<unsigned>(s.x), static_cast<unsigned>(s.y)));
    });
    target->Bind(wxEVT_KEY_UP, [h](wxKeyEvent& e) {
        unsigned vk = VirtualKeyFromWx(e.GetKeyCode());
        Window* w = WindowOf(h);
        if (vk != 0 && w != nullptr) {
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
        if (w != nullptr && captured == w) {
            captured = nullptr;
            ReleaseCapture();
        }
    });
}

void WxBackend::WindowDestroyed(Window& w)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr) return;
    if (captured == &w) {
        if (m->captured && m->client->HasCapture()) m->client->ReleaseMouse();
        captured = nullptr;
    }
    topLevels.erase(m->handle);
    if (m->kind == Mirror::Kind::Control) ForgetControl(m->handle);
    if (m->outer != nullptr) {
        if (m->kind == Mirror::Kind::Frame || m->kind == Mirror::Kind::Dialog) {
            m->outer->Hide();
            if (auto* f = dynamic_cast<wxFrame*>(m->outer)) {
                wxMenuBar* bar = f->GetMenuBar();
                f->SetMenuBar(nullptr);
                delete bar;
            }
        }
        m->outer->Destroy();
    }
    delete m;
    w.backendData = nullptr;
}

void WxBackend::WindowChanged(Window& w, WindowChange what)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr || m->syncing) return;
    switch (what) {
    case WindowChange::Rect: ApplyRect(w, *m); break;
    case WindowChange::Text:
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(m->outer)) top->SetTitle(ToWx(w.GetWindowText()));
        else if (auto* c = dynamic_cast<Control*>(&w)) SyncControl(*c, *m);
        break;
    case WindowChange::Visible: ApplyVisible(w, *m); break;
    case WindowChange::Enabled: m->outer->Enable(w.IsWindowEnabled()); break;
    case WindowChange::Style:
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
                if (picture == nullptr) continue;
                wxIcon icon;
                icon.CopyFromBitmap(SurfaceBitmap(*picture));
                icons.AddIcon(icon);
            }
            if (!icons.IsEmpty()) top->SetIcons(icons);
        }
        break;
    case WindowChange::ZOrder: m->outer->Raise(); break;
    case WindowChange::Focus:
        if (m->client->AcceptsFocus()) m->client->SetFocus();
        break;
    case WindowChange::State:
        if (auto* c = dynamic_cast<Control*>(&w)) SyncControl(*c, *m);
        else if (m->kind == Mirror::Kind::Bar) m->outer->Refresh();
        break;
    }
}

Size WxBackend::ClientSizeFor(const Window& w, const Rect& windowRect)
{
    Mirror* m = MirrorOf(w);
    Size s = windowRect.GetSize();
    if (m == nullptr) return s;
    if (m->kind == Mirror::Kind::Dialog) return s;
    if (m->kind == Mirror::Kind::Frame) {
        wxSize outer = m->outer->GetSize();
        wxSize client = m->outer->GetClientSize();
        return Size(s.cx - (outer.x - client.x), s.cy - (outer.y - client.y));
    }
    if (m->kind == Mirror::Kind::Canvas) {
        if (w.GetScrollBar(SB_VERT).shown) s.cx -= ScrollBarWidth();
        if (w.GetScrollBar(SB_HORZ).shown) s.cy -= ScrollBarWidth();
    }
    return s;
}

Point WxBackend::ClientOrigin(const Window& w)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr || (m->kind != Mirror::Kind::Frame && m->kind != Mirror::Kind::Dialog)) return Point();
    wxPoint inScreen = m->outer->ClientToScreen(wxPoint(0, 0));
    wxPoint outer = m->outer->GetScreenPosition();
    return Point(inScreen.x - outer.x, inScreen.y - outer.y);
}

Rect WxBackend::DefaultTopLevelRect()
{
    Size s = ScreenSize();
    int w = std::min(1024, s.cx);
    int h = std::min(768, s.cy);
    return Rect(Point((s.cx - w) / 2, (s.cy - h) / 2), Size(w, h));
}

void WxBackend::ApplyRect(Window& w, Mirror& m)
{
    Rect r = w.GetWindowRectInParent();
    if (m.kind == Mirror::Kind::Dialog) {
        m.syncing = true;
        m.outer->SetPosition(wxPoint(r.left, r.top));
        m.outer->SetClientSize(r.Width(), r.Height());
        m.syncing = false;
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
            if (top->IsMaximized()) top->Maximize(false);
            top->SetSize(ToWxRect(r));
        }
        m.syncing = false;
        return;
    }
    m.outer->SetSize(ToWxRect(r));
    LayoutCanvas(w, m);
    if (m.kind == Mirror::Kind::Control || m.kind == Mirror::Kind::Bar) m.outer->Refresh();
}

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
        if (shown != top->IsShown()) {
            top->Show(shown);
            // GTK gives a dialog without sizers its natural size when it shows,
            // and places it from that size.
            if (shown && m.kind == Mirror::Kind::Dialog) {
                Size c = w.GetClientSize();
                if (top->GetClientSize() != wxSize(c.cx, c.cy)) top->SetClientSize(c.cx, c.cy);
                Rect r = w.GetWindowRect();
                top->Move(r.left, r.top);
                top->CallAfter([top, r] { top->Move(r.left, r.top); });
            }
            if (shown && m.kind == Mirror::Kind::Frame) top->SetFocus();
        }
        return;
    }
    if (shown != m.outer->IsShown()) m.outer->Show(shown);
}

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
    if (m.backing.IsOk() && (m.backing.GetWidth() != client.cx || m.backing.GetHeight() != client.cy)) {
        wxBitmap old = m.backing;
        m.backing = wxBitmap();
        if (client.cx > 0 && client.cy > 0) {
            Backing(m);
            wxMemoryDC dc(m.backing);
            dc.DrawBitmap(old, 0, 0);
        }
    }
}

void WxBackend::ApplyScrollBars(Window& w, Mirror& m)
{
    if (m.kind != Mirror::Kind::Canvas) return;
    LayoutCanvas(w, m);
    for (int bar : {SB_HORZ, SB_VERT}) {
        const ScrollBarState& s = w.GetScrollBar(bar);
        wxScrollBar* sb = bar == SB_HORZ ? m.hbar : m.vbar;
        if (!s.shown) continue;
        int range = std::max(0, s.max - s.min + 1);
        int page = std::max(1, s.page);
        sb->SetScrollbar(std::max(0, s.pos - s.min), page, std::max(range, page), page);
        sb->Enable(range > page);
    }
}

wxBitmap& WxBackend::Backing(Mirror& m)
{
    wxSize size = m.client->GetClientSize();
    if (!m.backing.IsOk() && size.x > 0 && size.y > 0) {
        m.backing.Create(size.x, size.y, 24);
        wxMemoryDC dc(m.backing);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    }
    return m.backing;
}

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
    if (r == w->GetWindowRect() && c == w->GetClientSize()) return;
    m->syncing = true;
    w->NativeResized(r, c, top->IsMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED);
    m->syncing = false;
}

// --- menus -----------------------------------------------------------------------

namespace {

void FillMenu(wxMenu* native, const Menu& data, std::set<unsigned>& checkItems)
{
    for (int i = 0; i < data.GetMenuItemCount(); ++i) {
        const MenuItem* item = data.ItemAt(i);
        if (item->separator) {
            native->AppendSeparator();
        } else if (item->popup) {
            auto* sub = new wxMenu;
            FillMenu(sub, *item->popup, checkItems);
            wxMenuItem* mi = native->AppendSubMenu(sub, ToWx(item->text));
            mi->Enable(item->enabled);
        } else {
            bool check = item->checked || checkItems.count(item->id) != 0;
            if (check) checkItems.insert(item->id);
            wxMenuItem* mi = native->Append(kMenuIdBase + static_cast<int>(item->id), ToWx(item->text), wxString(),
                                            check ? wxITEM_CHECK : wxITEM_NORMAL);
            mi->Enable(item->enabled);
            if (check) mi->Check(item->checked);
        }
    }
}

// Brings a native menu to the data's states; false when the two differ in shape.
bool SyncMenu(wxMenu* native, const Menu& data, std::set<unsigned>& checkItems)
{
    if (static_cast<int>(native->GetMenuItemCount()) != data.GetMenuItemCount()) return false;
    for (int i = 0; i < data.GetMenuItemCount(); ++i) {
        const MenuItem* item = data.ItemAt(i);
        wxMenuItem* mi = native->FindItemByPosition(static_cast<size_t>(i));
        if (item->separator != mi->IsSeparator()) return false;
        if (item->separator) continue;
        if (item->popup) {
            if (mi->GetSubMenu() == nullptr || !SyncMenu(mi->GetSubMenu(), *item->popup, checkItems)) return false;
            if (mi->IsEnabled() != item->enabled) mi->Enable(item->enabled);
            continue;
        }
        if (mi->GetId() != kMenuIdBase + static_cast<int>(item->id)) return false;
        if (item->checked && !mi->IsCheckable()) {
            checkItems.insert(item->id);
            return false;
        }
        wxString label = ToWx(item->text);
        if (mi->GetItemLabel() != label) mi->SetItemLabel(label);
        if (mi->IsEnabled() != item->enabled) mi->Enable(item->enabled);
        if (mi->IsCheckable() && mi->IsChecked() != item->checked) mi->Check(item->checked);
    }
    return true;
}

}  // namespace

void WxBackend::ApplyMenu(Window& w, Mirror& m)
{
    auto* frame = dynamic_cast<wxFrame*>(m.outer);
    if (frame == nullptr) return;
    const Menu* data = w.GetMenu();
    wxMenuBar* old = frame->GetMenuBar();
    if (data == nullptr) {
        if (old != nullptr) {
            frame->SetMenuBar(nullptr);
            delete old;
        }
        TellNativeSize(m.handle);
        return;
    }
    if (old != nullptr && static_cast<int>(old->GetMenuCount()) == data->GetMenuItemCount()) {
        bool same = true;
        for (int i = 0; i < data->GetMenuItemCount() && same; ++i) {
            const MenuItem* item = data->ItemAt(i);
            same = item->popup && SyncMenu(old->GetMenu(static_cast<size_t>(i)), *item->popup, m.checkItems);
            if (same) {
                wxString title = ToWx(item->text);
                if (old->GetMenuLabel(static_cast<size_t>(i)) != title) old->SetMenuLabel(static_cast<size_t>(i), title);
                old->EnableTop(static_cast<size_t>(i), item->enabled);
            }
        }
        if (same) return;
        if (m.menusOpen > 0) {
            m.rebuildMenu = true;
            return;
        }
    }
    auto* bar = new wxMenuBar;
    for (int i = 0; i < data->GetMenuItemCount(); ++i) {
        const MenuItem* item = data->ItemAt(i);
        if (!item->popup) continue;  // a menu bar holds popups only
        auto* menu = new wxMenu;
        FillMenu(menu, *item->popup, m.checkItems);
        bar->Append(menu, ToWx(item->text));
    }
    frame->SetMenuBar(bar);
    for (int i = 0, pos = 0; i < data->GetMenuItemCount(); ++i) {
        const MenuItem* item = data->ItemAt(i);
        if (!item->popup) continue;
        bar->EnableTop(static_cast<size_t>(pos++), item->enabled);
    }
    delete old;
    TellNativeSize(m.handle);
}

void WxBackend::UpdateMenuStates(Window& w, Mirror& m)
{
    auto* frame = dynamic_cast<wxFrame*>(m.outer);
    const Menu* data = w.GetMenu();
    if (frame == nullptr || data == nullptr || frame->GetMenuBar() == nullptr) return;
    wxMenuBar* bar = frame->GetMenuBar();
    bool same = static_cast<int>(bar->GetMenuCount()) == data->GetMenuItemCount();
    for (int i = 0; same && i < data->GetMenuItemCount(); ++i) {
        const MenuItem* item = data->ItemAt(i);
        same = item->popup && SyncMenu(bar->GetMenu(static_cast<size_t>(i)), *item->popup, m.checkItems);
    }
    if (!same) m.rebuildMenu = true;  // once the menu has closed
}

void WxBackend::RebuildMenu(Window& w, Mirror& m)
{
    auto* frame = dynamic_cast<wxFrame*>(m.outer);
    if (frame == nullptr) return;
    wxMenuBar* old = frame->GetMenuBar();
    frame->SetMenuBar(nullptr);
    delete old;
    ApplyMenu(w, m);
}

// --- pixels ------------------------------------------------------------------------

wxBitmap SurfaceBitmap(const Surface& s)
{
    wxImage image(s.Width(), s.Height(), false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < s.Height(); ++y) {
        const std::uint32_t* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x) {
            *out++ = static_cast<unsigned char>((row[x] >> 16) & 255);
            *out++ = static_cast<unsigned char>((row[x] >> 8) & 255);
            *out++ = static_cast<unsigned char>(row[x] & 255);
        }
    }
    return wxBitmap(image, 24);
}

void WxBackend::Present(Window& w, const Surface& surface, const Rect& src, Point dst)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr || !surface.IsValid()) return;
    Rect s;
    if (!s.IntersectRect(src, surface.Bounds())) return;
    dst.x += s.left - src.left;
    dst.y += s.top - src.top;
    wxSize clientSize = m->client->GetClientSize();
    if (m->kind == Mirror::Kind::Dialog) {
        // The native size may lag behind a move just asked for: the window's own size holds.
        Size c = w.GetClientSize();
        clientSize = wxSize(c.cx, c.cy);
        if (m->backing.IsOk() && m->backing.GetSize() != clientSize) m->backing = wxBitmap();
        if (!m->backing.IsOk() && c.cx > 0 && c.cy > 0) {
            m->backing.Create(c.cx, c.cy, 24);
            wxMemoryDC dc(m->backing);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
        }
    }
    Rect target(dst, s.GetSize());
    Rect shown;
    if (!shown.IntersectRect(target, Rect(0, 0, clientSize.x, clientSize.y))) return;
    s.OffsetRect(shown.left - target.left, shown.top - target.top);
    s.right = s.left + shown.Width();
    s.bottom = s.top + shown.Height();
    dst = shown.TopLeft();

    wxImage image(s.Width(), s.Height(), false);
    unsigned char* out = image.GetData();
    for (int y = s.top; y < s.bottom; ++y) {
        const std::uint32_t* row = surface.Row(y);
        for (int x = s.left; x < s.right; ++x) {
            std::uint32_t p = row[x];
            *out++ = static_cast<unsigned char>((p >> 16) & 255);
            *out++ = static_cast<unsigned char>((p >> 8) & 255);
            *out++ = static_cast<unsigned char>(p & 255);
        }
    }
    wxBitmap bitmap(image, 24);
    wxBitmap& backing = Backing(*m);
    if (backing.IsOk()) {
        wxMemoryDC dc(backing);
        dc.DrawBitmap(bitmap, dst.x, dst.y);
    }
    if (m->client->IsShownOnScreen()) {
        {
            wxClientDC dc(m->client);
            dc.DrawBitmap(bitmap, dst.x, dst.y);
        }
        FlushDisplay();
    }
}

void WxBackend::ScrollPixels(Window& w, int dx, int dy, const Rect& area)
{
    Mirror* m = MirrorOf(w);
    if (m == nullptr) return;
    wxBitmap& backing = Backing(*m);
    if (!backing.IsOk()) return;
    Rect a;
    if (!a.IntersectRect(area, Rect(0, 0, backing.GetWidth(), backing.GetHeight()))) return;
    wxBitmap part = backing.GetSubBitmap(ToWxRect(a));
    {
        wxMemoryDC dc(backing);
        dc.SetClippingRegion(ToWxRect(a));
        dc.DrawBitmap(part, a.left + dx, a.top + dy);
    }
    if (m->client->IsShownOnScreen()) {
        {
            wxClientDC dc(m->client);
            dc.DrawBitmap(backing.GetSubBitmap(ToWxRect(a)), a.left, a.top);
        }
        FlushDisplay();
    }
}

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

void WxBackend::SetCursorPos(Point p)
{
    Application* app = Application::Get();
    Window* main = app ? app->GetMainWindow() : nullptr;
    Mirror* m = main ? MirrorOf(*main) : nullptr;
    if (m == nullptr) return;
    wxPoint c = m->client->ScreenToClient(wxPoint(p.x, p.y));
    m->client->WarpPointer(c.x, c.y);
}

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

void WxBackend::CaptureChanged(Window* w)
{
    if (captured != nullptr) {
        Mirror* old = MirrorOf(*captured);
        if (old != nullptr && old->captured) {
            old->captured = false;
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
    if (m != nullptr && !m->client->HasFocus() && m->client->AcceptsFocus()) m->client->SetFocus();
}

// --- clock and loop ---------------------------------------------------------------------

std::uint64_t WxBackend::NowMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void WxBackend::Sleep(unsigned ms) { wxMilliSleep(ms); }

bool WxBackend::WaitForEvents(int timeoutMs)
{
    if (timeoutMs != 0 && !loop->Pending()) {
        // The next platform timer is due: a native timer ends the wait then.
        if (timeoutMs > 0) wakeTimer->StartOnce(timeoutMs);
        loop->Dispatch();
    }
    while (loop->Pending()) loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wakeTimer->Stop();
    return true;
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
    if ((type & MB_DEFMASK) == MB_DEFBUTTON2 && (style & wxYES_NO)) style |= wxNO_DEFAULT;
    if ((type & MB_DEFMASK) == MB_DEFBUTTON2 && buttons != MB_YESNO && !(style & wxYES_NO)) style |= wxCANCEL_DEFAULT;
    wxMessageDialog dialog(NativeOwner(owner), ToWx(text), ToWx(caption), style | wxCENTRE);
    if (buttons == MB_RETRYCANCEL) dialog.SetOKCancelLabels("&Retry", "&Cancel");
    if (buttons == MB_ABORTRETRYIGNORE) dialog.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    int answer = dialog.ShowModal();
    if (buttons == MB_ABORTRETRYIGNORE) {
        return answer == wxID_YES ? IDABORT : answer == wxID_NO ? IDRETRY : IDIGNORE;
    }
    switch (answer) {
    case wxID_OK: return buttons == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    default: return (buttons == MB_OK) ? IDOK : IDCANCEL;
    }
}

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
        wildcard += ToWx(f.description) + "|" + patterns;
    }
    if (wildcard.empty()) wildcard = "All Files|*";
    long style = d.IsOpenDialog() ? wxFD_OPEN : wxFD_SAVE;
    if (d.IsOpenDialog() && (d.Flags() & OFN_FILEMUSTEXIST)) style |= wxFD_FILE_MUST_EXIST;
    if (!d.IsOpenDialog() && (d.Flags() & OFN_OVERWRITEPROMPT)) style |= wxFD_OVERWRITE_PROMPT;
    wxString title = d.Title().Empty() ? wxString(d.IsOpenDialog() ? "Open" : "Save As") : ToWx(d.Title());
    wxFileName folder(ToWx(d.InitialFolder().Empty() ? "." : d.InitialFolder().Text()), wxString());
    folder.MakeAbsolute();
    wxFileDialog dialog(NativeOwner(d.Parent()), title, folder.GetPath(), ToWx(d.InitialFileName()), wildcard, style);
    dialog.CentreOnParent();
    if (dialog.ShowModal() != wxID_OK) return false;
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
            if (index[i].name.IsSameAs(wanted, false)) {
                help.Display(index[i].GetFullPath());
                return;
            }
        }
        if (!help.KeywordSearch(wanted, wxHELP_SEARCH_INDEX)) help.DisplayContents();
    } else {
        help.DisplayContents();
    }
}

wxString WxBackend::OpenedHelpPage(const char* book)
{
    wxFileName name(ToWx(book));
    auto it = helpBooks.find(("help/" + name.GetName() + ".hhp").utf8_string());
    if (it == helpBooks.end() || it->second->GetHelpWindow() == nullptr) return wxString();
    return it->second->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
}

void WxBackend::Beep(unsigned) { wxBell(); }

}  // namespace wxbackend

Backend* CreatePlatformBackend() { return new wxbackend::WxBackend; }
