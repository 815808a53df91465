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
class wxHtmlHelpController;
class wxMenu;
class wxMenuBar;
class wxScrollBar;
class Menu;
class Control;
class Surface;

namespace wxbackend {

// What a platform window is on the screen.
struct Mirror {
    enum class Kind { Frame, Dialog, Canvas, Control, Bar };
    Kind kind = Kind::Canvas;
    WindowHandle handle = 0;
    wxWindow* outer = nullptr;   // the widget placed in the parent (or the top-level window)
    wxWindow* client = nullptr;  // the widget that shows the pixels and takes the input
    wxScrollBar* hbar = nullptr;
    wxScrollBar* vbar = nullptr;
    wxBitmap backing;            // everything presented, client-sized
    bool captured = false;
    bool syncing = false;        // a native change is being told to the platform window
    std::set<unsigned> checkItems;  // menu items built as check items
    int menusOpen = 0;           // a menu of the bar is shown: rebuilding waits
    bool rebuildMenu = false;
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
void SyncControl(::Control& c, Mirror& m);
void ForgetControl(WindowHandle h);
// Tool and status bars; false for other windows.
bool CreateBarMirror(Window& w, Mirror& m, wxWindow* parent);
const Surface* NamedPictureOf(const String& name);
// The program's cursor resource n; null when it has no picture.
const wxCursor* ResourceCursor(int id);
wxBitmap SurfaceBitmap(const Surface& s);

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
    void ApplyScrollBars(Window& w, Mirror& m);
    void ApplyMenu(Window& w, Mirror& m);
    void UpdateMenuStates(Window& w, Mirror& m);
    void RebuildMenu(Window& w, Mirror& m);
    void TellNativeSize(WindowHandle h);
    wxBitmap& Backing(Mirror& m);
    wxWindow* NativeOwner(Window* w);

    std::unique_ptr<wxGUIEventLoop> loop;
    std::unique_ptr<wxTimer> wakeTimer;  // made once the window system runs
    Window* captured = nullptr;
    std::map<std::string, std::unique_ptr<wxHtmlHelpController>> helpBooks;
    std::set<WindowHandle> topLevels;
    std::uint64_t clockStart = 0;
};

}  // namespace wxbackend
