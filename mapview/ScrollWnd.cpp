/*
 * Turns scroll bar messages, direct calls and a timer at the screen's edges into moves of one
 * position per axis. Moves along a single axis meet in SetScrollPosition, which clamps and stores
 * the position and then has the picture, the window and the uncovered strip follow. ScrollTo sends
 * such moves through the window's own scroll messages and redraws everything once for a diagonal
 * one. Ranges and positions may be set before the window exists; OnCreate then hands them to the
 * bars.
 */
#include "mapview/ScrollWnd.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Cursor.h"

BEGIN_MESSAGE_MAP(ScrollWnd, Window)
    ON_WM_CREATE(OnCreate)
    ON_WM_TIMER(OnTimer)
    ON_WM_VSCROLL(OnVScroll)
    ON_WM_HSCROLL(OnHScroll)
    ON_WM_SETCURSOR(OnSetCursor)
    ON_WM_SIZE(OnSize)
END_MESSAGE_MAP()

bool ScrollWnd::PreCreateWindow(CreateParams& params)
{
    params.style |= WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    params.exStyle |= WS_EX_CLIENTEDGE;
    return Window::PreCreateWindow(params);
}

LRESULT ScrollWnd::OnCreate()
{
    // Returning -1 from WM_CREATE makes the window's creation fail.
    if (Default() == -1) return -1;
    // Each range goes in before its position, because the system limits a position to the bar's
    // current range. The range calls skip the redraw, so each bar is painted once, with both
    // values in place.
    SetScrollRange(SB_HORZ, 0, hMax, false);
    SetScrollPos(SB_HORZ, hPos, true);
    SetScrollRange(SB_VERT, 0, vMax, false);
    SetScrollPos(SB_VERT, vPos, true);
    return 0;
}

void ScrollWnd::OnSize(unsigned, int, int) { Default(); }

void ScrollWnd::SetHScrollRange(int unit, int maximum)
{
    // A unit below 1 would divide by zero and scroll nothing.
    hUnit = std::max(unit, 1);
    hMax = std::max(maximum, 0);
    if (hPos > hMax) hPos = hMax;
    // The page is whole units that fit in the client area: 400 pixels at 30 a unit give 13. OnSize
    // leaves it alone, so it follows a resize when the range is next set.
    hPage = GetClientSize().cx / hUnit;
    // During auto-scroll the bars are hidden and the range stays in hMax; SetAutoScroll(false)
    // passes it on.
    if (!autoScroll && IsCreated()) SetScrollRange(SB_HORZ, 0, hMax, false);
}

void ScrollWnd::SetVScrollRange(int unit, int maximum)
{
    vUnit = std::max(unit, 1);
    vMax = std::max(maximum, 0);
    // A shrunken range pulls the position in without moving the picture, so redrawing is left to
    // the caller.
    if (vPos > vMax) vPos = vMax;
    vPage = GetClientSize().cy / vUnit;
    if (!autoScroll && IsCreated()) SetScrollRange(SB_VERT, 0, vMax, false);
}

void ScrollWnd::OnVScroll(unsigned code, int thumb)
{
    switch (code) {
    case SB_LINEUP: SetVScrollPos(vPos - 1); break;
    case SB_LINEDOWN: SetVScrollPos(vPos + 1); break;
    case SB_PAGEUP: SetVScrollPos(vPos - vPage); break;
    case SB_PAGEDOWN: SetVScrollPos(vPos + vPage); break;
    // Following SB_THUMBTRACK scrolls the picture while the thumb is still being dragged.
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetVScrollPos(thumb); break;
    case SB_TOP: SetVScrollPos(0); break;
    case SB_BOTTOM: SetVScrollPos(vMax); break;
    default: break;
    }
}

void ScrollWnd::OnHScroll(unsigned code, int thumb)
{
    switch (code) {
    case SB_LINELEFT: SetHScrollPos(hPos - 1); break;
    case SB_LINERIGHT: SetHScrollPos(hPos + 1); break;
    case SB_PAGELEFT: SetHScrollPos(hPos - hPage); break;
    case SB_PAGERIGHT: SetHScrollPos(hPos + hPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetHScrollPos(thumb); break;
    case SB_LEFT: SetHScrollPos(0); break;
    case SB_RIGHT: SetHScrollPos(hMax); break;
    default: break;
    }
}

// Moves one axis and everything that shows it. The references and values picked first let both
// axes share the clamping and the early return.
void ScrollWnd::SetScrollPosition(bool vertical, int position)
{
    int& pos = vertical ? vPos : hPos;
    const int maximum = vertical ? vMax : hMax;
    const int unit = vertical ? vUnit : hUnit;
    // Callers may pass a position out of range: a line up at 0 asks for -1, becomes 0 and ends at
    // the next test without any drawing. The setters keep the maximum at 0 or more, as std::clamp
    // requires.
    position = std::clamp(position, 0, maximum);
    if (position == pos) return;
    // The content moves against the position: going from 3 to 5 with a unit of 20 gives -40, so
    // the picture shifts up or left by 40 pixels.
    const int pixels = (pos - position) * unit;
    // Stored before the hooks run, so that an override reading ScrollOffset sees the new offset.
    pos = position;
    if (alternativeScrolling) {
        RedrawAll();
    } else if (vertical) {
        ScrollSurfacesY(pixels);
        if (IsCreated()) ScrollWindow(0, pixels);
        PresentScrolledStripY(pixels);
    } else {
        ScrollSurfacesX(pixels);
        if (IsCreated()) ScrollWindow(pixels, 0);
        PresentScrolledStripX(pixels);
    }
    if (IsCreated()) SetScrollPos(vertical ? SB_VERT : SB_HORZ, position, true);
}

void ScrollWnd::SetVScrollPos(int position) { SetScrollPosition(true, position); }
void ScrollWnd::SetHScrollPos(int position) { SetScrollPosition(false, position); }

// Still clamps, but calls no hook, so the caller has to bring the picture into line.
void ScrollWnd::SetHScrollPosQuiet(int position)
{
    hPos = std::clamp(position, 0, hMax);
    if (IsCreated()) SetScrollPos(SB_HORZ, hPos, true);
}

void ScrollWnd::SetVScrollPosQuiet(int position)
{
    vPos = std::clamp(position, 0, vMax);
    if (IsCreated()) SetScrollPos(SB_VERT, vPos, true);
}

// Chooses the cheapest way to a target. The target is clamped first, so that the comparisons see
// the position that would really be reached.
void ScrollWnd::ScrollTo(int horizontal, int vertical)
{
    horizontal = std::clamp(horizontal, 0, hMax);
    vertical = std::clamp(vertical, 0, vMax);
    if (horizontal == hPos && vertical == vPos + 1) {
        ScrollLineDown();
    } else if (horizontal == hPos && vertical == vPos - 1) {
        ScrollLineUp();
    } else if (vertical == vPos && horizontal == hPos + 1) {
        ScrollLineRight();
    } else if (vertical == vPos && horizontal == hPos - 1) {
        ScrollLineLeft();
    } else if (horizontal == hPos) {
        // SendMessage returns after the handler has run, so UpdateWindow paints the new state. A
        // target equal to the current position also comes here and ends in SetScrollPosition's
        // early return.
        SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(vertical)), 0);
        UpdateWindow();
    } else if (vertical == vPos) {
        SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(horizontal)), 0);
        UpdateWindow();
    } else {
        // Both axes are stored before the single RedrawAll; two separate scrolls would show a
        // picture halfway, with one axis moved.
        hPos = horizontal;
        vPos = vertical;
        if (IsCreated()) {
            SetScrollPos(SB_HORZ, hPos, true);
            SetScrollPos(SB_VERT, vPos, true);
        }
        RedrawAll();
        if (IsCreated()) {
            InvalidateRect(nullptr, false);
            UpdateWindow();
        }
    }
}

void ScrollWnd::ScrollLineDown()
{
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    UpdateWindow();
}

void ScrollWnd::ScrollLineUp()
{
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    UpdateWindow();
}

void ScrollWnd::ScrollLineRight()
{
    SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    UpdateWindow();
}

void ScrollWnd::ScrollLineLeft()
{
    SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0);
    UpdateWindow();
}

void ScrollWnd::SetAutoScroll(bool on)
{
    autoScroll = on ? 1 : 0;
    if (!IsCreated()) return;
    if (on) {
        SetTimer(kAutoScrollTimer, kAutoScrollMs);
        ShowScrollBar(SB_BOTH, false);
    } else {
        // The ranges may have changed while the bars were hidden, so they are refreshed before the
        // bars show again.
        KillTimer(kAutoScrollTimer);
        SetScrollRange(SB_HORZ, 0, hMax, false);
        SetScrollPos(SB_HORZ, hPos, true);
        SetScrollRange(SB_VERT, 0, vMax, false);
        SetScrollPos(SB_VERT, vPos, true);
        ShowScrollBar(SB_BOTH, true);
    }
}

void ScrollWnd::PauseAutoScroll(bool paused) { autoScrollPaused = paused ? 1 : 0; }

void ScrollWnd::OnTimer(unsigned id)
{
    if (id == kAutoScrollTimer) AutoScrollTick();
}

// Moves at most one unit along one axis per tick, and the first matching edge wins: the top right
// corner scrolls up. On a screen 1920 pixels wide, x = 0 scrolls left and x = 1919 right.
void ScrollWnd::AutoScrollTick()
{
    if (!autoScroll || autoScrollPaused) return;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    Point p;
    if (!GetCursorPos(&p)) return;
    if (p.x < 1) ScrollLineLeft();
    else if (p.y < 1) ScrollLineUp();
    else if (p.x >= width - 1) ScrollLineRight();
    else if (p.y >= height - 1) ScrollLineDown();
}

void ScrollWnd::SetCursorEntry(int index, Cursor* cursor)
{
    if (index >= 0 && index < 2) cursors[index] = cursor;
}

Cursor* ScrollWnd::GetCursorEntry(int index) const { return index >= 0 && index < 2 ? cursors[index] : nullptr; }

void ScrollWnd::SetCursorIndex(int index)
{
    if (index < 0 || index >= 2) return;
    // The visible cursor is swapped at once if it is the one this table put there; a cursor set by
    // someone else stays until the next WM_SETCURSOR.
    if (index != cursorIndex && ::GetCursor() == cursors[cursorIndex]) ::SetCursor(cursors[index]);
    cursorIndex = index;
}

LRESULT ScrollWnd::OnSetCursor(WindowHandle window, unsigned hitTest, unsigned)
{
    // The scroll bars, the border and child windows fall through to the default handling, as does
    // an empty table entry.
    if (window == GetHandle() && hitTest == HTCLIENT && cursors[cursorIndex] != nullptr) {
        ::SetCursor(cursors[cursorIndex]);
        return 1;
    }
    return Default();
}
