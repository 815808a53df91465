#pragma once
// The window object: a node of the window tree that receives messages through
// its class's message map. The backend mirrors each created window with a
// native one (or with nothing, headless); all state lives here.

#include <cstdint>
#include <vector>

#include "model/String.h"
#include "platform/core/Geometry.h"
#include "platform/core/MessageMap.h"
#include "platform/core/Messages.h"
#include "platform/gfx/Region.h"

class Cursor;
class Menu;
class Surface;

// Window styles (high half) and extended styles. The low 16 bits of a style are
// the control class's own (BS_, ES_, LBS_, ... in Controls.h).
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr std::uint32_t WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

inline constexpr std::uint32_t WS_EX_TOPMOST = 0x0008;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x0080;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x0200;


// Window rectangle that lets the backend choose (a top-level window's default place).
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
constexpr Rect DefaultWindowRect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};

// What a window asks of the window system when it is created; PreCreateWindow may change it.
struct CreateParams {
    String text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;            // in the parent's client coordinates (screen for top-level windows)
    unsigned id = 0;      // a child's control id
};

// One scroll bar of a window (or a trackbar's range).
struct ScrollBarState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = false;
};

// What BeginPaint hands the painter.
struct PaintInfo {
    Rect rcPaint;     // bounds of the area to paint, client coordinates
    Region region;    // the area itself
    bool erase = false;
};

// What changed, for the backend's mirror.
enum class WindowChange : unsigned {
    Rect,
    Text,
    Visible,
    Enabled,
    Style,
    ScrollBar,
    Menu,
    Icon,
    ZOrder,
    Focus,
    State,   // a control's content or selection, a tool or status bar's data
};

class Window {
public:
    Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    // --- creation and destruction ---------------------------------------
    // Creates the window: PreCreateWindow, the backend's mirror, WM_CREATE (a
    // result of -1 destroys the window again and fails), then WM_SIZE. A child
    // needs WS_CHILD and a parent; a top-level window may have an owner.
    bool Create(const char* text, std::uint32_t style, const Rect& rect, Window* parent, unsigned id = 0,
                std::uint32_t exStyle = 0);
    virtual bool PreCreateWindow(CreateParams& params);
    // Destroys the window and its children (WM_DESTROY parent first); the object lives on.
    bool DestroyWindow();
    // Called last when the window is gone; a window class may delete itself here.
    virtual void PostNcDestroy() {}
    bool IsCreated() const { return handle != 0; }
    WindowHandle GetHandle() const { return handle; }
    static Window* FromHandle(WindowHandle h);
    // Every existing window, in creation order.
    static std::vector<Window*> AllWindows();

    // --- messages ---------------------------------------------------------
    LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues the message; safe from any thread while the window exists.
    bool PostMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The processing when no map entry handles a message.
    virtual LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being dispatched now.
    LRESULT Default();
    // Seen before dispatch for messages taken from the queue (accelerators, dialog keys).
    virtual bool PreTranslateMessage(const Message&) { return false; }
    // The message loop went idle (the main window's update pass of its bars).
    virtual void OnIdleUpdate() {}
    // Runs the update handler mapped for ui's id; false when none is mapped.
    bool UpdateCommandUI(CommandUI& ui);
    // True when a command handler is mapped for the id.
    bool HasCommandHandler(unsigned id) const;

    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // --- tree, identity, style --------------------------------------------
    Window* GetParent() const { return parent; }
    // The nearest top-level ancestor (this window when it is top-level).
    Window* GetTopLevelParent();
    const std::vector<Window*>& GetChildren() const { return children; }
    Window* GetDlgItem(unsigned id) const;
    unsigned GetDlgCtrlID() const { return id; }
    std::uint32_t GetStyle() const { return style; }
    std::uint32_t GetExStyle() const { return exStyle; }
    void ModifyStyle(std::uint32_t remove, std::uint32_t add);
    bool IsChild() const { return (style & WS_CHILD) != 0; }

    // --- text -------------------------------------------------------------
    void SetWindowText(const char* text);
    const String& GetWindowText() const { return text; }
    void GetWindowText(String& out) const { out = text; }

    // --- geometry -----------------------------------------------------------
    // Window rectangle in the parent's client coordinates (screen for top level).
    Rect GetWindowRectInParent() const { return rect; }
    // Window rectangle in screen coordinates.
    Rect GetWindowRect() const;
    void GetWindowRect(Rect* out) const { *out = GetWindowRect(); }
    // Client rectangle: (0, 0, client width, client height).
    Rect GetClientRect() const { return Rect(0, 0, clientSize.cx, clientSize.cy); }
    void GetClientRect(Rect* out) const { *out = GetClientRect(); }
    Size GetClientSize() const { return clientSize; }
    void ClientToScreen(Point* p) const;
    void ClientToScreen(Rect* r) const;
    void ScreenToClient(Point* p) const;
    void ScreenToClient(Rect* r) const;
    Point ClientToScreen(Point p) const { ClientToScreen(&p); return p; }
    Point ScreenToClient(Point p) const { ScreenToClient(&p); return p; }
    // Moves and sizes the window; WM_SIZE follows when the client size changed.
    void MoveWindow(const Rect& r, bool repaint = true);
    void MoveWindow(int x, int y, int w, int h, bool repaint = true) { MoveWindow(Rect(x, y, x + w, y + h), repaint); }
    void CenterWindow(Window* over = nullptr);
    // Brought to the top of its siblings (top-level windows: of the screen).
    void BringWindowToTop();
    bool IsZoomed() const { return (style & WS_MAXIMIZE) != 0; }
    bool IsIconic() const { return (style & WS_MINIMIZE) != 0; }

    // --- visibility and enable state -----------------------------------------
    bool ShowWindow(int command);
    // Visible itself and every ancestor visible.
    bool IsWindowVisible() const;
    bool EnableWindow(bool enable);
    // Asks for the user's attention once (a top-level window's caption or task-bar entry).
    void FlashWindow(bool invert);
    bool IsWindowEnabled() const { return (style & WS_DISABLED) == 0; }
    // This window and its ancestors up to the top-level one are enabled, so
    // keyboard and mouse input may reach it (a modal dialog disables its owner).
    bool AcceptsInput() const;

    // --- scroll bars (SB_HORZ, SB_VERT) ----------------------------------------
    void SetScrollRange(int bar, int min, int max, bool redraw = true);
    void GetScrollRange(int bar, int* min, int* max) const;
    // Clamps to the range (less the page); answers the previous position.
    int SetScrollPos(int bar, int pos, bool redraw = true);
    int GetScrollPos(int bar) const;
    void SetScrollPage(int bar, int page, bool redraw = true);
    void ShowScrollBar(int bar, bool show = true);
    const ScrollBarState& GetScrollBar(int bar) const { return bar == SB_VERT ? vbar : hbar; }

    // --- invalidation and painting -----------------------------------------------
    // Adds the rectangle (null: the client area) to the update region.
    void InvalidateRect(const Rect* r, bool erase = true);
    void InvalidateRect(const Rect& r, bool erase = true) { InvalidateRect(&r, erase); }
    void Invalidate(bool erase = true) { InvalidateRect(nullptr, erase); }
    void ValidateRect(const Rect* r);
    void ValidateRect(const Rect& r) { ValidateRect(&r); }
    const Region& GetUpdateRegion() const { return updateRegion; }
    bool HasUpdate() const { return !updateRegion.IsEmpty(); }
    // Sends WM_PAINT at once when the update region is not empty.
    void UpdateWindow();
    // Moves the client pixels by (dx, dy) within the scroll rectangle (null: the
    // client area), clipped to the clip rectangle; the update region moves with
    // them and the uncovered area becomes invalid.
    void ScrollWindow(int dx, int dy, const Rect* scroll = nullptr, const Rect* clip = nullptr);
    // Takes the update region and validates it (WM_ERASEBKGND first when erase is pending).
    PaintInfo BeginPaint();
    void EndPaint(const PaintInfo&) {}
    // Hands a composed picture to the screen: the surface's rectangle src goes to
    // the client point dst.
    void Present(const Surface& surface, const Rect& src, Point dst);

    // --- timers -------------------------------------------------------------------
    // Starts or restarts timer id: WM_TIMER(id) every interval milliseconds.
    unsigned SetTimer(unsigned timerId, unsigned intervalMs);
    bool KillTimer(unsigned timerId);

    // --- cursor, capture, focus -------------------------------------------------------
    // The cursor that the default WM_SETCURSOR shows over the client area.
    void SetClassCursor(Cursor* c) { classCursor = c; }
    Window* SetCapture();
    Window* SetFocus();

    // --- menu (top-level windows) ------------------------------------------------------
    // The window does not own the menu.
    void SetMenu(Menu* m);
    Menu* GetMenu() const { return menu; }
    void DrawMenuBar();

    // --- icons ----------------------------------------------------------------
    void SetIcon(const char* name, bool big);
    const String& GetIcon(bool big) const { return big ? bigIcon : smallIcon; }

    // --- convenience ---------------------------------------------------------
    int MessageBox(const char* text, const char* caption = nullptr, unsigned type = MB_OK);
    void WinHelp(const char* book, unsigned command, const char* key = nullptr);

    // The backend's per-window data (a native widget, headless records).
    void* backendData = nullptr;

protected:
    // Dispatch through the message map; used by SendMessage and the message loop.
    LRESULT Dispatch(unsigned message, WPARAM wParam, LPARAM lParam);
    friend class Application;

    // Tells the backend that state changed (only while the window exists).
    void Changed(WindowChange what);
    // Lets the backend report a size change that came from the user (a resize
    // of the native window); sends WM_SIZE.
public:
    void NativeResized(const Rect& newRect, Size newClientSize, unsigned sizeType = SIZE_RESTORED);
    // The same for a move that kept the size; sends WM_MOVE with the client origin.
    void NativeMoved(const Rect& newRect);

private:
    void DestroyTree();
    void SendSize(unsigned type);
    void ComputeClientSize();
    ScrollBarState& Bar(int bar) { return bar == SB_VERT ? vbar : hbar; }

    WindowHandle handle = 0;
    Window* parent = nullptr;
    std::vector<Window*> children;
    // Of a top-level window: the window inside it that had the keyboard last;
    // the keyboard goes back there when the top-level window gets it.
    WindowHandle lastFocus = 0;
    unsigned id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    String text;
    Rect rect;
    Rect restoreRect;
    Size clientSize;
    ScrollBarState hbar;
    ScrollBarState vbar;
    Region updateRegion;
    bool eraseRequested = false;
    Cursor* classCursor = nullptr;
    Menu* menu = nullptr;
    String bigIcon;
    String smallIcon;
    // The message being dispatched, for Default().
    unsigned curMessage = 0;
    WPARAM curWParam = 0;
    LPARAM curLParam = 0;
    bool destroying = false;
};

// Free functions in the window system's style.
LRESULT SendMessage(Window* w, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(WindowHandle h, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(const Window* w, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
