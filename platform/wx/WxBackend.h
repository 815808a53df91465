#pragma once
// The wxWidgets backend (GTK 3 on X11): every platform window is mirrored by a
// native widget. Internal to platform/wx.

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "platform/core/Backend.h"

class wxFrame;
class wxListBox;
class wxHtmlHelpController;
class wxMenu;
class wxMenuBar;
class wxScrollBar;
class Menu;
class Control;
class Surface;
typedef struct _cairo_surface cairo_surface_t;

namespace wxbackend {

// Client-sized pixels of a window, kept from present to present: a cairo
// image surface in the Surface's own XRGB layout, so a present copies rows and
// shows only its rectangle.
class Backing {
public:
    Backing() = default;
    Backing(const Backing&) = delete;
    Backing& operator=(const Backing&) = delete;
    ~Backing();
    // Keeps the pixels both sizes share; the rest is black. False for an empty size.
    bool Resize(int width, int height);
    bool IsOk() const { return surface != nullptr; }
    int Width() const { return width; }
    int Height() const { return height; }
    std::uint32_t* Row(int y);
    // The pixels were written: cairo reads them anew.
    void Touched(const Rect& r);
    cairo_surface_t* Cairo() const { return surface; }

private:
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
};

// What a platform window is on the screen.
struct Mirror {
    enum class Kind { Frame, Dialog, Canvas, Control, Bar };
    Kind kind = Kind::Canvas;
    WindowHandle handle = 0;
    wxWindow* outer = nullptr;   // the widget placed in the parent (or the top-level window)
    wxWindow* client = nullptr;  // the widget that shows the pixels and takes the input
    wxScrollBar* hbar = nullptr;
    wxScrollBar* vbar = nullptr;
    Backing backing;             // everything presented
    bool captured = false;
    bool syncing = false;        // a native change is being told to the platform window
    int menusOpen = 0;           // menus of the bar shown now
    int closedHeight = 0;        // a drop-down combo's natural height
    int placing = 0;             // a dialog's moves until its client area lies where the platform put it
};

Mirror* MirrorOf(const Window& w);
Window* WindowOf(WindowHandle h);

// Texts: the program's 8-bit texts are UTF-8 when they are valid UTF-8.
wxString ToWx(const char* text);
wxString ToWx(const String& text);
String FromWx(const wxString& text);

// Native ids of menu items are the command ids moved out of wxWidgets' own range.
constexpr int kMenuIdBase = 10000;

unsigned VirtualKeyFromWx(int keyCode);

// Sends what was drawn outside paint events to the X server now: it would wait
// in the client's buffer until the next pass of the native loop, so an
// animation that sleeps between frames would show nothing until it ends.
void FlushDisplay();

void CreateControlMirror(::Control& c, Mirror& m, wxWindow* parent);
// The control of the top-level window that has GTK's focus (null: none).
Window* NativeFocusControl(Window& top);
// Stacks the top-level window above the others without giving it the keyboard.
void RaiseWithoutFocus(wxWindow& top);
// Whether GTK gives the top-level window's keys to that widget (or one inside it).
bool NativeFocusHeldBy(Window& top, wxWindow& widget);
// Return in the native list reaches the dialog's key hook, not the list.
void LetDialogHearReturn(wxListBox& list);
// Where the native control goes for the platform control's rectangle: a
// drop-down combo box is as tall as its closed control, not its list.
Rect NativeControlRect(const ::Control& c, const Mirror& m, const Rect& r);
void SyncControl(::Control& c, Mirror& m);
void ForgetControl(WindowHandle h);
// Tool and status bars; false for other windows.
bool CreateBarMirror(Window& w, Mirror& m, wxWindow* parent);
const Surface* NamedPictureOf(const String& name);
// The program's cursor resource n; null when it has no picture.
const wxCursor* ResourceCursor(int id);
wxBitmap SurfaceBitmap(const Surface& s);
// Shows the backing's rectangle r (client coordinates) through the DC.
void ShowBacking(Mirror& m, wxDC& dc, const Rect& r);

class WxBackend final : public Backend {
public:
    WxBackend();
    ~WxBackend() override;

    void WindowCreated(Window& w) override;
    void WindowDestroyed(Window& w) override;
    void WindowChanged(Window& w, WindowChange what) override;
    Size ClientSizeFor(const Window& w, const Rect& windowRect) override;
    Point ClientOrigin(const Window& w) override;
    Rect DefaultTopLevelRect() override;
    Rect FrameMargins(const Window& w) override;
    Size DialogBaseUnits() override;

    void ScrollPixels(Window& w, int dx, int dy, const Rect& area) override;
    void Present(Window& w, const Surface& surface, const Rect& src, Point dst) override;

    Size ScreenSize() override;
    Point CursorPos() override;
    void SetCursorPos(Point p) override;
    void ShowCursor(Cursor* c) override;
    void CaptureChanged(Window* w) override;
    void FocusChanged(Window* w) override;

    std::uint64_t NowMs() override;
    void Sleep(unsigned ms) override;
    bool WaitForEvents(int timeoutMs) override;
    void WakeUp() override;

    int MessageBox(Window* owner, const String& text, const String& caption, unsigned type) override;
    bool RunFileDialog(FileDialog& dialog) override;
    void ModalStarted(Dialog& d) override;
    void ModalEnded(Dialog& d) override;

    void ShowHelp(Window* owner, const String& book, unsigned command, const String& key) override;
    void Beep(unsigned type) override;
    void FlashWindow(Window& w, bool invert) override;

    // The page the help book shows (empty when it is not open).
    wxString OpenedHelpPage(const char* book);

private:
    void CreateTopLevel(Window& w, Mirror& m);
    void CreateCanvas(Window& w, Mirror& m, wxWindow* parent);
    void BindInput(wxWindow* target, WindowHandle h);
    void BindTopLevel(wxWindow* top, WindowHandle h);
    void LayoutCanvas(Window& w, Mirror& m);
    void ApplyRect(Window& w, Mirror& m);
    void ApplyVisible(Window& w, Mirror& m);
    void PlaceDialog(Window& w, Mirror& m);
    void DialogMoved(Window& w, Mirror& m);
    void ApplyScrollBars(Window& w, Mirror& m);
    void ApplyMenu(Window& w, Mirror& m);
    void TellNativeSize(WindowHandle h);
    // The window's backing at its client size (made on first use).
    Backing& BackingOf(Window& w, Mirror& m);
    wxWindow* NativeOwner(Window* w);

    // The platform queue keeps running while a native modal runs.
    struct NativeModal {
        explicit NativeModal(WxBackend& b);
        ~NativeModal();
        NativeModal(const NativeModal&) = delete;
        NativeModal& operator=(const NativeModal&) = delete;
        WxBackend& backend;
    };
    void PumpDuringNativeModal();
    void FollowNativeFocus();
    void RaiseOwnedWindows(Window& owner);

    std::unique_ptr<wxGUIEventLoop> loop;
    std::unique_ptr<wxTimer> wakeTimer;  // made once the window system runs
    std::unique_ptr<wxTimer> pumpTimer;
    int nativeModals = 0;
    bool pumping = false;
    Window* captured = nullptr;
    std::map<std::string, std::unique_ptr<wxHtmlHelpController>> helpBooks;
    std::set<WindowHandle> topLevels;
    std::uint64_t clockStart = 0;
};

}  // namespace wxbackend
