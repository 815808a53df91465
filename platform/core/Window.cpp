/*
 * Implements the window tree, its message dispatch and its painting state. Creation gives the
 * object a handle, has the backend mirror it and sends WM_CREATE and WM_SIZE; messages then go
 * through Dispatch, which runs a message map entry or falls back to DefWindowProc. Setters change
 * the object first and report to the backend through Changed, while areas to repaint collect in an
 * update region until BeginPaint takes it. Handlers may destroy or delete the window they run on,
 * which is why several places look at the handle or the live-object set again after sending a
 * message.
 */
#include "platform/core/Window.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/core/Application.h"
#include "platform/core/Backend.h"
#include "platform/core/Cursor.h"
#include "platform/core/Menu.h"

namespace {

// Handles and live objects are touched on the user-interface thread only.
std::map<WindowHandle, Window*>& Handles()
{
    // Ordered by handle, and handles are given out upwards, so walking this map visits windows in
    // creation order.
    static std::map<WindowHandle, Window*> handles;
    return handles;
}
// Objects constructed and not yet destructed, whether or not they have a handle. Membership can be
// tested without reading through the pointer, so a window deleted by a handler can be detected.
std::unordered_set<const Window*>& LiveObjects()
{
    static std::unordered_set<const Window*> live;
    return live;
}
// Starts at 1 because 0 means "no window". The counter only goes up, so the handle of a destroyed
// window finds nothing instead of a later window.
WindowHandle nextHandle = 1;

Rect Intersection(const Rect& a, const Rect& b)
{
    Rect r;
    r.IntersectRect(a, b);
    return r;
}

}  // namespace

Window::Window() { LiveObjects().insert(this); }

Window::~Window()
{
    if (handle != 0) {
        destroying = false;
        // The derived parts are gone already; only this layer's handlers run.
        DestroyTree();
    }
    if (parent != nullptr) {
        auto& sib = parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // A child still listed here must lose its back pointer, or it would later try to unlink itself
    // from a freed parent.
    for (Window* c : children)
        c->parent = nullptr;
    LiveObjects().erase(this);
}

Window* Window::FromHandle(WindowHandle h)
{
    if (h == 0)
        return nullptr;
    auto it = Handles().find(h);
    return it == Handles().end() ? nullptr : it->second;
}

std::vector<Window*> Window::AllWindows()
{
    std::vector<Window*> out;
    for (auto& [h, w] : Handles())
        out.push_back(w);
    return out;
}

// The end of every map chain: no base and only the terminating entry, so a search that gets this
// far finds nothing and stops.
const MessageMap* Window::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {MessageMapEntry{}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* Window::GetMessageMap() const { return GetThisMessageMap(); }

bool Window::PreCreateWindow(CreateParams&) { return true; }

bool Window::Create(const char* newText, std::uint32_t newStyle, const Rect& newRect, Window* newParent,
                    unsigned newId, std::uint32_t newExStyle)
{
    if (handle != 0)
        return false;
    // PreCreateWindow edits this copy. The object's own fields are untouched until all checks have
    // passed, so a refusal leaves it as it was.
    CreateParams p;
    p.text.AssignText(newText ? newText : "");
    p.style = newStyle;
    p.exStyle = newExStyle;
    p.rect = newRect;
    p.id = newId;
    if (!PreCreateWindow(p))
        return false;
    // Checked after PreCreateWindow because that call may add or remove WS_CHILD.
    if ((p.style & WS_CHILD) != 0 && (newParent == nullptr || !newParent->IsCreated()))
        return false;

    text = p.text;
    style = p.style;
    exStyle = p.exStyle;
    id = p.id;
    rect = p.rect;
    Backend& backend = PlatformBackend();
    // Either coordinate set to CW_USEDEFAULT discards the whole rectangle, size included: a child
    // gets an empty one, a top-level window the backend's default.
    if (rect.left == CW_USEDEFAULT || rect.top == CW_USEDEFAULT)
        rect = (style & WS_CHILD) ? Rect() : backend.DefaultTopLevelRect();
    hbar = ScrollBarState{};
    vbar = ScrollBarState{};
    hbar.shown = (style & WS_HSCROLL) != 0;
    vbar.shown = (style & WS_VSCROLL) != 0;
    updateRegion.SetEmpty();
    eraseRequested = false;

    // The handle is registered before the backend and WM_CREATE see the window, so that code
    // running inside them can already find it and send it messages.
    handle = nextHandle++;
    Handles()[handle] = this;
    if (parent != nullptr && parent != newParent) {
        auto& sib = parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Owned top-level windows join the owner's children too, so destroying the owner destroys
    // them; code that wants real children only must also test IsChild().
    if (newParent != nullptr && parent != newParent)
        newParent->children.push_back(this);
    parent = newParent;

    backend.WindowCreated(*this);
    ComputeClientSize();

    // The WM_CREATE handler may destroy or delete this object. The local copy lets the next check
    // ask the handle table without reading a member.
    WindowHandle mine = handle;
    // The parameter block is a local, so its address is good only while WM_CREATE is being
    // handled.
    LRESULT r = SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&p));
    if (FromHandle(mine) != this)
        return false;
    if (r == -1) {
        DestroyWindow();
        return false;
    }
    SendSize((style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED);
    // The handle is looked at again because the WM_SIZE handler may have destroyed the window.
    if (handle != 0 && (style & WS_VISIBLE))
        InvalidateRect(nullptr, true);
    return handle != 0;
}

bool Window::DestroyWindow()
{
    // The destroying flag stops a WM_DESTROY handler that calls DestroyWindow from starting the
    // teardown a second time.
    if (handle == 0 || destroying)
        return false;
    DestroyTree();
    // Must stay the last use of the object, since an override may delete it.
    PostNcDestroy();
    return true;
}

void Window::DestroyTree()
{
    destroying = true;
    // Sent while the handle and the children still exist, so the handler can still reach its
    // controls.
    SendMessage(WM_DESTROY);
    // Walks a copy, because each child destroyed removes itself from the children list.
    std::vector<Window*> kids = children;
    for (Window* c : kids) {
        // Destroying one child may delete another. The live set is asked first so that a dangling
        // pointer is not followed to read its handle.
        if (LiveObjects().count(c) && c->handle != 0)
            c->DestroyWindow();
    }
    Application* app = Application::Get();
    // Timers, application and backend are told while the handle still has its value, as they are
    // given it directly or through the window; only then is it cleared.
    app->KillTimers(handle);
    app->WindowGone(this);
    PlatformBackend().WindowDestroyed(*this);
    Handles().erase(handle);
    handle = 0;
    backendData = nullptr;
    // A destroyed window is nobody's child any more (its object may be created again).
    if (parent != nullptr) {
        auto& sib = parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent = nullptr;
    }
    updateRegion.SetEmpty();
    eraseRequested = false;
    destroying = false;
}

LRESULT Window::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // A window without a handle answers 0 without running any handler, WM_DESTROY excepted.
    if (handle == 0 && message != WM_DESTROY)
        return 0;
    return Dispatch(message, wParam, lParam);
}

bool Window::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(handle, message, wParam, lParam);
}

LRESULT Window::Dispatch(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // A handler may send this same window another message. Saving and restoring the current one
    // keeps Default() right for the outer handler after the nested dispatch returns.
    unsigned savedMessage = curMessage;
    WPARAM savedW = curWParam;
    LPARAM savedL = curLParam;
    curMessage = message;
    curWParam = wParam;
    curLParam = lParam;

    const MessageMapEntry* found = nullptr;
    unsigned cmdId = LOWORD(wParam);
    unsigned cmdCode = HIWORD(wParam);
    // Searches from the most derived class to the base and stops at the first match, so a derived
    // entry hides a base entry for the same message.
    for (const MessageMap* map = GetMessageMap(); map != nullptr && found == nullptr;
         map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->kind != MessageMapEntry::Kind::End; ++e) {
            bool match = false;
            switch (e->kind) {
            case MessageMapEntry::Kind::Message:
                match = e->message == message;
                break;
            case MessageMapEntry::Kind::Command:
                // Takes menu and accelerator commands, which have lParam 0, and button clicks.
                // With wParam 0x00010064 the id is 100 and the code 1, so if lParam is nonzero
                // this case fails unless BN_CLICKED equals that code.
                match = message == WM_COMMAND && (lParam == 0 || cmdCode == BN_CLICKED) && cmdId >= e->firstId &&
                        cmdId <= e->lastId;
                break;
            case MessageMapEntry::Kind::Notify:
                // Only a control's notification, with nonzero lParam, can match, and its code must
                // be the entry's own. For wParam 0x00010064 an entry with code 1 covering id 100
                // is chosen.
                match = message == WM_COMMAND && lParam != 0 && cmdCode == e->code && cmdId >= e->firstId &&
                        cmdId <= e->lastId;
                break;
            // Update entries are passed over here; UpdateCommandUI looks for those.
            default:
                break;
            }
            if (match) {
                found = e;
                break;
            }
        }
    }
    LRESULT result = found ? found->call(this, wParam, lParam) : DefWindowProc(message, wParam, lParam);
    // If the handler deleted this object its members are gone, so only the local result is used.
    if (LiveObjects().count(this)) {
        curMessage = savedMessage;
        curWParam = savedW;
        curLParam = savedL;
    }
    return result;
}

// Uses the arguments as they arrived, so a handler that changes its own copies does not affect the
// default processing.
LRESULT Window::Default() { return DefWindowProc(curMessage, curWParam, curLParam); }

LRESULT Window::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_PAINT: {
        // Taking the update region is the point even though nothing is drawn: otherwise
        // FirstWindowNeedingPaint would keep returning this window.
        PaintInfo info = BeginPaint();
        EndPaint(info);
        return 0;
    }
    case WM_ERASEBKGND:
        // A nonzero answer makes BeginPaint report that no erasing is left to do.
        return 1;
    case WM_SETTEXT:
        SetWindowText(reinterpret_cast<const char*>(lParam));
        return 1;
    case WM_SETCURSOR: {
        // Ancestors are asked first and may set a cursor of their own. The wParam passed up still
        // names the window the message was first sent to.
        if (IsChild() && parent != nullptr && parent->SendMessage(WM_SETCURSOR, wParam, lParam) != 0)
            return 1;
        // A parent asked on a child's behalf leaves the cursor to the child.
        if (static_cast<WindowHandle>(wParam) != handle)
            return 0;
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            ::SetCursor(classCursor ? classCursor : Cursor::Load(StandardCursor::Arrow));
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Walks the maps in the same order as Dispatch. Only the first entry covering the id runs, even if
// a base class maps it too.
bool Window::UpdateCommandUI(CommandUI& ui)
{
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->kind != MessageMapEntry::Kind::End; ++e) {
            if (e->kind == MessageMapEntry::Kind::UpdateUI && ui.id >= e->firstId && ui.id <= e->lastId) {
                e->update(this, ui);
                return true;
            }
        }
    }
    return false;
}

bool Window::HasCommandHandler(unsigned cmd) const
{
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->kind != MessageMapEntry::Kind::End; ++e) {
            // Notify entries do not count, so a control code handled for this id still gives
            // false.
            if (e->kind == MessageMapEntry::Kind::Command && cmd >= e->firstId && cmd <= e->lastId)
                return true;
        }
    }
    return false;
}

Window* Window::GetTopLevelParent()
{
    Window* w = this;
    // Stops at the first window without WS_CHILD, so the search does not go on from a popup to its
    // owner.
    while (w->IsChild() && w->parent != nullptr)
        w = w->parent;
    return w;
}

Window* Window::GetDlgItem(unsigned childId) const
{
    for (Window* c : children) {
        // Looks at direct children only and skips owned top-level windows, which share the list.
        // If ids repeat, the first in list order wins.
        if (c->id == childId && c->IsChild())
            return c;
    }
    return nullptr;
}

void Window::ModifyStyle(std::uint32_t remove, std::uint32_t add)
{
    std::uint32_t old = style;
    // Removal comes before addition, so a bit named in both masks ends up set.
    style = (style & ~remove) | add;
    if (old != style)
        Changed(WindowChange::Style);
}

void Window::SetWindowText(const char* newText)
{
    const char* t = newText ? newText : "";
    // An unchanged text is not reported, which spares the backend needless updates.
    if (text.StringEqualsText(t))
        return;
    text.AssignText(t);
    Changed(WindowChange::Text);
}

Rect Window::GetWindowRect() const
{
    Rect r = rect;
    // A child's rectangle is relative to its parent's client area, and the parent's origin is
    // found the same way, up to the top-level window. With a parent at (100, 100), a client offset
    // of (4, 24) and a child at (10, 10), the child lands at (114, 134).
    if (IsChild() && parent != nullptr) {
        Point o = parent->ClientToScreen(Point(0, 0));
        r.OffsetRect(o);
    }
    return r;
}

void Window::ClientToScreen(Point* p) const
{
    Rect wr = GetWindowRect();
    Point origin = wr.TopLeft();
    if (handle != 0)
        origin += PlatformBackend().ClientOrigin(*this);
    *p += origin;
}

void Window::ClientToScreen(Rect* r) const
{
    Point tl = r->TopLeft();
    ClientToScreen(&tl);
    // Shifts by the distance the top-left corner moved, so the size stays the same.
    r->OffsetRect(tl.x - r->left, tl.y - r->top);
}

void Window::ScreenToClient(Point* p) const
{
    Point o(0, 0);
    ClientToScreen(&o);
    *p -= o;
}

void Window::ScreenToClient(Rect* r) const
{
    // The screen position of client point (0, 0) is the offset to take away.
    Point o(0, 0);
    ClientToScreen(&o);
    r->OffsetRect(-o.x, -o.y);
}

void Window::ComputeClientSize()
{
    Size s = handle ? PlatformBackend().ClientSizeFor(*this, rect) : rect.GetSize();
    // A frame larger than the window could give a negative size; it is held at zero.
    clientSize = Size(std::max(0, s.cx), std::max(0, s.cy));
}

void Window::SendSize(unsigned type)
{
    if (handle == 0)
        return;
    // Minimised windows announce 0 by 0, while clientSize keeps its stored value.
    Size s = type == SIZE_MINIMIZED ? Size() : clientSize;
    SendMessage(WM_SIZE, type, MAKELPARAM(static_cast<unsigned>(s.cx), static_cast<unsigned>(s.cy)));
}

void Window::MoveWindow(const Rect& r, bool repaint)
{
    Size oldClient = clientSize;
    Rect oldRect = rect;
    rect = r;
    // Before creation only the rectangle is recorded; there is no backend window and no message to
    // send.
    if (handle == 0)
        return;
    ComputeClientSize();
    if (!(oldRect == rect))
        Changed(WindowChange::Rect);
    if (!(oldRect.TopLeft() == rect.TopLeft())) {
        // WM_MOVE carries the client area's origin, not the window corner: in screen coordinates
        // for a top-level window, in the parent's client coordinates for a child.
        Point o = ClientToScreen(Point(0, 0));
        if (IsChild() && parent != nullptr)
            o = parent->ScreenToClient(o);
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<unsigned>(o.x), static_cast<unsigned>(o.y)));
    }
    // The WM_MOVE handler may have destroyed the window, hence the new look at the handle. A pure
    // move leaves the client size alone and sends no WM_SIZE.
    if (handle != 0 && !(oldClient == clientSize))
        SendSize(IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED);
    if (repaint && handle != 0 && !(oldRect == rect))
        InvalidateRect(nullptr, true);
}

void Window::CenterWindow(Window* over)
{
    Rect target;
    if (over != nullptr && over->IsCreated()) {
        target = over->GetWindowRect();
    } else {
        Size s = PlatformBackend().ScreenSize();
        target = Rect(0, 0, s.cx, s.cy);
    }
    Size mine = rect.GetSize();
    Point c = target.CenterPoint();
    // Worked out in screen coordinates: a 200 by 100 window over an 800 by 600 target at the
    // origin has centre (400, 300) and goes to (300, 250). A child's result is then converted to
    // its parent's coordinates.
    Rect screenRect(Point(c.x - mine.cx / 2, c.y - mine.cy / 2), mine);
    if (IsChild() && parent != nullptr)
        parent->ScreenToClient(&screenRect);
    MoveWindow(screenRect, true);
}

void Window::BringWindowToTop()
{
    if (parent != nullptr && IsChild()) {
        // Goes to the end of the sibling list, which also changes the order in which GetDlgItem
        // and DestroyTree visit the children.
        auto& sib = parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        sib.push_back(this);
    }
    Changed(WindowChange::ZOrder);
}

bool Window::ShowWindow(int command)
{
    // The answer is the visibility before the call, not whether the call succeeded.
    bool wasVisible = (style & WS_VISIBLE) != 0;
    if (handle == 0)
        return wasVisible;
    switch (command) {
    case SW_HIDE:
        if (wasVisible) {
            style &= ~WS_VISIBLE;
            SendMessage(WM_SHOWWINDOW, 0, 0);
            Changed(WindowChange::Visible);
            // A top-level window that goes with the keyboard hands it to its owner.
            Window* f = Application::Get()->GetFocus();
            if (!IsChild() && f != nullptr && f->GetTopLevelParent() == this && parent != nullptr &&
                parent->IsCreated() && parent->IsWindowVisible())
                parent->GetTopLevelParent()->SetFocus();
        }
        break;
    case SW_MAXIMIZE: {
        // Saved only from the normal state. Maximising, minimising and then restoring therefore
        // returns to the rectangle from before the maximise.
        if (!IsZoomed() && !IsIconic())
            restoreRect = rect;
        style = (style | WS_VISIBLE | WS_MAXIMIZE) & ~WS_MINIMIZE;
        if (!wasVisible)
            SendMessage(WM_SHOWWINDOW, 1, 0);
        // The full size first: the window shows maximised, not at its old size first.
        Rect full;
        if (IsChild() && parent != nullptr) {
            full = parent->GetClientRect();
        } else {
            Size s = PlatformBackend().ScreenSize();
            full = Rect(0, 0, s.cx, s.cy);
        }
        rect = full;
        // The client size is computed for the new rectangle before the backend and the WM_SIZE
        // handler hear of it.
        ComputeClientSize();
        Changed(WindowChange::Rect);
        Changed(WindowChange::Visible);
        SendSize(SIZE_MAXIMIZED);
        InvalidateRect(nullptr, true);
        break;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        if (!IsZoomed() && !IsIconic())
            restoreRect = rect;
        // WS_MAXIMIZE is left as it was, and the rectangle does not change either; only the style
        // and the WM_SIZE type show the minimised state.
        style |= WS_MINIMIZE | WS_VISIBLE;
        if (!wasVisible)
            SendMessage(WM_SHOWWINDOW, 1, 0);
        Changed(WindowChange::Visible);
        SendSize(SIZE_MINIMIZED);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: {
        // Must be read before the next line clears both bits, as it decides whether restoreRect is
        // put back.
        bool resized = IsZoomed() || IsIconic();
        style = (style | WS_VISIBLE) & ~(WS_MAXIMIZE | WS_MINIMIZE);
        if (!wasVisible)
            SendMessage(WM_SHOWWINDOW, 1, 0);
        Changed(WindowChange::Visible);
        if (resized) {
            rect = restoreRect;
            ComputeClientSize();
            Changed(WindowChange::Rect);
            SendSize(SIZE_RESTORED);
        }
        if (!wasVisible || resized)
            InvalidateRect(nullptr, true);
        break;
    }
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
        if (!wasVisible) {
            style |= WS_VISIBLE;
            SendMessage(WM_SHOWWINDOW, 1, 0);
            Changed(WindowChange::Visible);
            InvalidateRect(nullptr, true);
        } else if (command == SW_SHOW && !IsChild()) {
            // Shown again, a window that went behind others comes to the front.
            Changed(WindowChange::ZOrder);
        }
        break;
    }
    // A top-level window that appears active takes the keyboard, unless a
    // window inside it already has it.
    bool activates = command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                     command != SW_MINIMIZE && command != SW_SHOWMINIMIZED;
    // Only a change from hidden to visible activates. The handle is checked again because the
    // handlers above may have destroyed the window.
    if (activates && !wasVisible && !IsChild() && handle != 0) {
        Window* f = Application::Get()->GetFocus();
        if (f == nullptr || f->GetTopLevelParent() != this)
            SetFocus();
    }
    return wasVisible;
}

bool Window::IsWindowVisible() const
{
    if (handle == 0)
        return false;
    // The walk ends at the top-level window, so a hidden owner does not make its popup count as
    // hidden.
    for (const Window* w = this; w != nullptr; w = w->IsChild() ? w->parent : nullptr) {
        if ((w->style & WS_VISIBLE) == 0)
            return false;
    }
    return true;
}

bool Window::AcceptsInput() const
{
    for (const Window* w = this; w != nullptr; w = w->IsChild() ? w->parent : nullptr) {
        if (!w->IsWindowEnabled())
            return false;
    }
    return handle != 0;
}

void Window::FlashWindow(bool invert)
{
    if (handle != 0) PlatformBackend().FlashWindow(*this, invert);
}

bool Window::EnableWindow(bool enable)
{
    bool wasDisabled = (style & WS_DISABLED) != 0;
    // Comparing with the opposite flag is true exactly when something changes: enable true with
    // wasDisabled true means a disabled window is being enabled. Otherwise no WM_ENABLE is sent.
    if (enable == wasDisabled) {
        if (enable)
            style &= ~WS_DISABLED;
        else
            style |= WS_DISABLED;
        if (handle != 0) {
            SendMessage(WM_ENABLE, enable ? 1 : 0, 0);
            Changed(WindowChange::Enabled);
        }
    }
    return wasDisabled;
}

void Window::SetScrollRange(int bar, int min, int max, bool)
{
    if (bar == SB_BOTH) {
        SetScrollRange(SB_HORZ, min, max);
        SetScrollRange(SB_VERT, min, max);
        return;
    }
    ScrollBarState& b = Bar(bar);
    b.min = min;
    b.max = std::max(min, max);
    // The last position leaves a full page in view: range 0 to 99 with page 10 gives 99 - 10 + 1 =
    // 90. A page of 200 would give -100, which is raised to the minimum, 0. Without a page the
    // maximum itself can be reached.
    int top = b.page > 0 ? std::max(b.min, b.max - b.page + 1) : b.max;
    b.pos = std::clamp(b.pos, b.min, top);
    Changed(WindowChange::ScrollBar);
}

void Window::GetScrollRange(int bar, int* min, int* max) const
{
    const ScrollBarState& b = GetScrollBar(bar);
    if (min)
        *min = b.min;
    if (max)
        *max = b.max;
}

int Window::SetScrollPos(int bar, int pos, bool)
{
    ScrollBarState& b = Bar(bar);
    int old = b.pos;
    int top = b.page > 0 ? std::max(b.min, b.max - b.page + 1) : b.max;
    b.pos = std::clamp(pos, b.min, top);
    // The drag position follows, so it does not keep a value from an earlier drag.
    b.trackPos = b.pos;
    Changed(WindowChange::ScrollBar);
    return old;
}

int Window::GetScrollPos(int bar) const { return GetScrollBar(bar).pos; }

void Window::SetScrollPage(int bar, int page, bool)
{
    ScrollBarState& b = Bar(bar);
    // A page of 0 means the position may run up to the full maximum.
    b.page = std::max(0, page);
    Changed(WindowChange::ScrollBar);
}

void Window::ShowScrollBar(int bar, bool show)
{
    if (bar == SB_BOTH || bar == SB_HORZ) {
        // The shown flag and the style bit are changed together, since either may be read as the
        // bar's state.
        hbar.shown = show;
        style = show ? (style | WS_HSCROLL) : (style & ~WS_HSCROLL);
    }
    if (bar == SB_BOTH || bar == SB_VERT) {
        vbar.shown = show;
        style = show ? (style | WS_VSCROLL) : (style & ~WS_VSCROLL);
    }
    Changed(WindowChange::ScrollBar);
    if (handle != 0) {
        // A bar may take room from the client area, so WM_SIZE goes out only if the computed size
        // really differs.
        Size old = clientSize;
        ComputeClientSize();
        if (!(old == clientSize))
            SendSize(IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED);
    }
}

void Window::InvalidateRect(const Rect* r, bool erase)
{
    if (handle == 0)
        return;
    Rect client = GetClientRect();
    // Clipping to the client area keeps parts that can't be painted out of the update region.
    Rect area = r ? Intersection(*r, client) : client;
    if (area.IsRectEmpty())
        return;
    updateRegion.Union(area);
    // Once asked for, erasing stays pending for the whole region; a later call with erase false
    // does not cancel it.
    eraseRequested = eraseRequested || erase;
}

void Window::ValidateRect(const Rect* r)
{
    if (r == nullptr) {
        updateRegion.SetEmpty();
    } else {
        updateRegion.Subtract(*r);
    }
    // With nothing left to paint, a leftover erase request must not reach the next, unrelated
    // paint.
    if (updateRegion.IsEmpty())
        eraseRequested = false;
}

void Window::UpdateWindow()
{
    // A hidden window keeps its update region and is painted after it becomes visible.
    if (handle != 0 && HasUpdate() && IsWindowVisible())
        SendMessage(WM_PAINT);
}

void Window::ScrollWindow(int dx, int dy, const Rect* scroll, const Rect* clip)
{
    if (handle == 0)
        return;
    Rect client = GetClientRect();
    Rect source = scroll ? Intersection(*scroll, client) : client;
    Rect area = clip ? Intersection(source, *clip) : source;
    if (area.IsRectEmpty())
        return;
    if (dx == 0 && dy == 0)
        return;
    PlatformBackend().ScrollPixels(*this, dx, dy, area);
    // What needed painting moves with the pixels.
    Region part(updateRegion);
    part.Intersect(area);
    if (!part.IsEmpty()) {
        // The pending part is taken out at its old place before it is added at the new one. With
        // dy -10, rows 20 to 30 become rows 10 to 20; what moves outside the area is dropped.
        updateRegion.Subtract(part);
        part.Offset(dx, dy);
        part.Intersect(area);
        updateRegion.Union(part);
    }
    Region exposed(area);
    Rect moved = area;
    moved.OffsetRect(dx, dy);
    // What the moved pixels no longer cover must be drawn afresh: an area of rows 0 to 100 with dy
    // -10 leaves rows 90 to 100.
    exposed.Subtract(moved);
    if (!exposed.IsEmpty()) {
        updateRegion.Union(exposed);
        eraseRequested = true;
    }
}

PaintInfo Window::BeginPaint()
{
    PaintInfo info;
    info.region = updateRegion;
    info.rcPaint = updateRegion.Bounds();
    bool erase = eraseRequested;
    // Emptied before any handler runs, so that areas invalidated during erasing or painting are
    // kept for the next WM_PAINT.
    updateRegion.SetEmpty();
    eraseRequested = false;
    // True only when erasing was requested and the WM_ERASEBKGND handler returned 0, leaving it to
    // the painter.
    info.erase = erase ? SendMessage(WM_ERASEBKGND, 0, 0) == 0 : false;
    return info;
}

void Window::Present(const Surface& surface, const Rect& src, Point dst)
{
    if (handle != 0)
        PlatformBackend().Present(*this, surface, src, dst);
}

unsigned Window::SetTimer(unsigned timerId, unsigned intervalMs)
{
    if (handle == 0)
        return 0;
    Application::Get()->SetTimer(handle, timerId, intervalMs);
    return timerId;
}

bool Window::KillTimer(unsigned timerId) { return Application::Get()->KillTimer(handle, timerId); }

Window* Window::SetCapture() { return Application::Get()->SetCapture(this); }

Window* Window::SetFocus() { return Application::Get()->SetFocus(this); }

void Window::SetMenu(Menu* m)
{
    menu = m;
    Changed(WindowChange::Menu);
}

// Needed after the menu's own contents change, because SetMenu only reports when it is called.
void Window::DrawMenuBar() { Changed(WindowChange::Menu); }

void Window::SetIcon(const char* name, bool big)
{
    (big ? bigIcon : smallIcon).AssignText(name ? name : "");
    Changed(WindowChange::Icon);
}

int Window::MessageBox(const char* msgText, const char* caption, unsigned type)
{
    return ::MessageBox(this, msgText, caption, type);
}

void Window::WinHelp(const char* book, unsigned command, const char* key)
{
    PlatformBackend().ShowHelp(this, String(book ? book : ""), command, String(key ? key : ""));
}

void Window::Changed(WindowChange what)
{
    // The one gate to the backend for state changes; setters may be called before creation because
    // nothing is reported without a handle.
    if (handle != 0)
        PlatformBackend().WindowChanged(*this, what);
}

void Window::NativeResized(const Rect& newRect, Size newClientSize, unsigned sizeType)
{
    // The native window already has this size, so it is stored without calling Changed, which
    // would send it back to the backend. The client size is taken as given, not computed.
    rect = newRect;
    clientSize = Size(std::max(0, newClientSize.cx), std::max(0, newClientSize.cy));
    SendSize(sizeType);
    InvalidateRect(nullptr, true);
}

void Window::NativeMoved(const Rect& newRect)
{
    // Stored without Changed, as in NativeResized, and no repaint is requested because the size is
    // the same.
    rect = newRect;
    Point o = ClientToScreen(Point(0, 0));
    if (IsChild() && parent != nullptr)
        o = parent->ScreenToClient(o);
    SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<unsigned>(o.x), static_cast<unsigned>(o.y)));
}

LRESULT SendMessage(Window* w, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return w ? w->SendMessage(message, wParam, lParam) : 0;
}

bool PostMessage(WindowHandle h, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (h == 0)
        return false;
    // The queue gets the handle, not the object pointer, so a queued message does not itself hold
    // a pointer to a window that may be gone by then.
    return Application::Get()->Post(Message{h, message, wParam, lParam});
}

bool PostMessage(const Window* w, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return w ? PostMessage(w->GetHandle(), message, wParam, lParam) : false;
}

// For the message loop: the first visible window (in creation order) that needs painting.
Window* FirstWindowNeedingPaint()
{
    // Hidden windows with pending areas are passed over, or they would keep the loop from reaching
    // visible ones.
    for (auto& [h, w] : Handles()) {
        if (w->HasUpdate() && w->IsWindowVisible())
            return w;
    }
    return nullptr;
}
