/*
 * Drives a ScrollWnd child window on the headless platform and checks its positions, the order of
 * its picture hooks, the scroll-bar state and the auto-scroll timer. A recording subclass logs
 * picture hooks as text and scroll messages as (code, thumb) pairs before passing the messages on,
 * so a test can tell a scroll that went through messages from one that set positions directly. The
 * fixture empties these logs after setting the ranges, so they start with what the test body
 * causes. Moves of the window contents are logged separately by the headless platform.
 */
#include "mapview/ScrollWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Cursor.h"
#include "platform/headless/Headless.h"

namespace {

// Records the picture hooks and the scroll messages it receives.
class RecordingScroll : public ScrollWnd {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<unsigned, int>> hScrolls;  // (code, thumb)
    std::vector<std::pair<unsigned, int>> vScrolls;

    void ScrollSurfacesX(int p) override { calls.push_back("surfacesX " + std::to_string(p)); }
    void ScrollSurfacesY(int p) override { calls.push_back("surfacesY " + std::to_string(p)); }
    void PresentScrolledStripX(int p) override { calls.push_back("stripX " + std::to_string(p)); }
    void PresentScrolledStripY(int p) override { calls.push_back("stripY " + std::to_string(p)); }
    void RedrawAll() override { calls.push_back("redraw"); }

    // The message map sends WM_HSCROLL here first. The base handler is called after logging, so
    // the position still changes as it would without the recorder.
    void OnHScrollSeen(unsigned code, int thumb)
    {
        hScrolls.push_back({code, thumb});
        OnHScroll(code, thumb);
    }
    void OnVScrollSeen(unsigned code, int thumb)
    {
        vScrolls.push_back({code, thumb});
        OnVScroll(code, thumb);
    }
    // Empties the three logs but leaves the scroll position alone, so a test can move to a start
    // position and record from there. Headless().scrolls is a separate log and keeps its entries.
    void Clear()
    {
        calls.clear();
        hScrolls.clear();
        vScrolls.clear();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingScroll, ScrollWnd)
    ON_WM_HSCROLL(OnHScrollSeen)
    ON_WM_VSCROLL(OnVScrollSeen)
END_MESSAGE_MAP()

class ScrollWndTest : public testing::Test {
protected:
    void SetUp() override
    {
        Headless().Reset();
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 800, 600), nullptr));
        ASSERT_TRUE(view.Create("", 0, Rect(0, 0, 300, 200), &frame, 10));
        // Horizontal steps are 26 pixels with positions 0 to 20, vertical steps 30 pixels with
        // positions 0 to 10. The pixel amounts expected in the tests follow from these units.
        view.SetHScrollRange(26, 20);
        view.SetVScrollRange(30, 10);
        view.Clear();
        Headless().scrolls.clear();
    }
    void TearDown() override
    {
        // The child window goes before its parent frame.
        view.DestroyWindow();
        frame.DestroyWindow();
    }

    // Declared first, so it is constructed before the two windows and destroyed after them.
    Application app{"Tarvel51"};
    Window frame;
    RecordingScroll view;
};

TEST_F(ScrollWndTest, CreationStyleAndBars)
{
    // The fixture passes style 0, so these bits must come from the view's own creation code.
    EXPECT_EQ(view.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL),
              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    EXPECT_TRUE(view.GetExStyle() & WS_EX_CLIENTEDGE);
    // Starting at -1 makes sure that an expected 0 was written by the call.
    int lo = -1, hi = -1;
    view.GetScrollRange(SB_HORZ, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 20);
    view.GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 10);
    // A page is the number of whole units that fit: 300 / 26 = 11 and 200 / 30 = 6, with the
    // remainder dropped.
    EXPECT_EQ(view.GetHScrollPage(), 300 / 26);
    EXPECT_EQ(view.GetVScrollPage(), 200 / 30);
}

TEST_F(ScrollWndTest, RangesAreBounded)
{
    view.SetVScrollRange(0, -4);  // a zero unit must not divide, a negative maximum is 0
    EXPECT_EQ(view.GetVScrollUnit(), 1);
    EXPECT_EQ(view.GetVScrollMax(), 0);
    // With the unit raised to 1, the page is 200 / 1.
    EXPECT_EQ(view.GetVScrollPage(), 200);
}

TEST_F(ScrollWndTest, PositionChangeMovesThePictureInOrder)
{
    // The picture moves by (old - new) * unit, here (0 - 3) * 30 = -90. The off-screen surfaces
    // must shift before the uncovered strip is presented from them.
    view.SetVScrollPos(3);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"surfacesY -90", "stripY -90"}));
    ASSERT_EQ(Headless().scrolls.size(), 1u);
    EXPECT_EQ(Headless().scrolls[0].dx, 0);
    EXPECT_EQ(Headless().scrolls[0].dy, -90);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 3);
    EXPECT_EQ(view.ScrollOffset(), Point(0, 90));

    view.Clear();
    view.SetHScrollPos(2);
    // Going back from 2 to 1 moves the picture the other way, (2 - 1) * 26 = 26.
    view.SetHScrollPos(1);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"surfacesX -52", "stripX -52", "surfacesX 26", "stripX 26"}));
}

TEST_F(ScrollWndTest, PositionsAreClampedAndRepeatsDoNothing)
{
    // Clamped to 0, which is already the position, so no hook may run.
    view.SetVScrollPos(-5);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.GetVScrollPos(), 0);
    view.SetVScrollPos(99);
    EXPECT_EQ(view.GetVScrollPos(), 10);
    view.Clear();
    // Counted after the move to 10, so the repeat below must not touch the bar either. The single
    // entry in Headless().scrolls comes from the move from 0 to 10.
    const size_t changes = Headless().ChangeCount(view, WindowChange::ScrollBar);
    view.SetVScrollPos(10);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(Headless().scrolls.size() == 1u);
    EXPECT_EQ(static_cast<size_t>(Headless().ChangeCount(view, WindowChange::ScrollBar)), changes);
}

TEST_F(ScrollWndTest, AlternativeScrollingRedrawsEverything)
{
    // In this mode each change of position costs a full redraw, and the window contents are not
    // shifted.
    view.SetAlternativeScrolling(true);
    view.SetHScrollPos(4);
    view.SetVScrollPos(1);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"redraw", "redraw"}));
    EXPECT_TRUE(Headless().scrolls.empty());
}

TEST_F(ScrollWndTest, LoweringTheMaximumMovesThePositionQuietly)
{
    view.SetHScrollPos(15);
    view.Clear();
    view.SetHScrollRange(26, 12);
    EXPECT_EQ(view.GetHScrollPos(), 12);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ScrollWndTest, ScrollCodes)
{
    struct Case {
        unsigned code;
        int thumb;
        int expected;
    };
    // The cases form a chain, each starting where the one before ended. With a page of 6,
    // SB_PAGEDOWN takes 5 to 11, clamped to 10, and SB_PAGEUP takes 10 to 4.
    view.SetVScrollPos(5);
    const Case cases[] = {
        {SB_LINEDOWN, 0, 6}, {SB_LINEUP, 0, 5},      {SB_PAGEDOWN, 0, 10}, {SB_PAGEUP, 0, 4},
        {SB_THUMBTRACK, 7, 7}, {SB_THUMBPOSITION, 2, 2}, {SB_BOTTOM, 0, 10}, {SB_TOP, 0, 0},
        {SB_ENDSCROLL, 0, 0},
    };
    for (const auto& c : cases) {
        view.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, static_cast<unsigned>(c.thumb)), 0);
        EXPECT_EQ(view.GetVScrollPos(), c.expected) << "code " << c.code;
    }
}

TEST_F(ScrollWndTest, ScrollToPicksTheCheapestPath)
{
    // One axis moving by one step goes out as a line message, one axis moving further as a thumb
    // position, and a move on both axes sets the positions without messages and redraws once.
    view.SetHScrollPos(5);
    view.SetVScrollPos(5);
    view.Clear();

    view.ScrollTo(6, 5);
    EXPECT_EQ(view.hScrolls, (std::vector<std::pair<unsigned, int>>{{SB_LINEDOWN, 0}}));
    EXPECT_TRUE(view.vScrolls.empty());

    view.Clear();
    view.ScrollTo(6, 4);
    EXPECT_EQ(view.vScrolls, (std::vector<std::pair<unsigned, int>>{{SB_LINEUP, 0}}));

    view.Clear();
    view.ScrollTo(8, 4);
    EXPECT_EQ(view.hScrolls, (std::vector<std::pair<unsigned, int>>{{SB_THUMBPOSITION, 8}}));
    EXPECT_EQ(view.GetHScrollPos(), 8);

    view.Clear();
    view.ScrollTo(2, 9);
    EXPECT_TRUE(view.hScrolls.empty());
    EXPECT_TRUE(view.vScrolls.empty());
    EXPECT_EQ(view.calls, (std::vector<std::string>{"redraw"}));
    EXPECT_EQ(view.GetHScrollPos(), 2);
    EXPECT_EQ(view.GetVScrollPos(), 9);
    EXPECT_EQ(view.GetScrollPos(SB_HORZ), 2);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 9);
    EXPECT_FALSE(view.HasUpdate());  // invalidated and painted at once

    view.Clear();
    view.ScrollTo(500, 500);  // beyond the maximum: lowered to it
    EXPECT_EQ(view.GetHScrollPos(), 20);
    EXPECT_EQ(view.GetVScrollPos(), 10);
}

TEST_F(ScrollWndTest, QuietPositionsTouchNoPicture)
{
    // The quiet setters still clamp and still update the bar; they just leave out the picture
    // hooks.
    view.SetHScrollPosQuiet(7);
    view.SetVScrollPosQuiet(-3);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.GetHScrollPos(), 7);
    EXPECT_EQ(view.GetScrollPos(SB_HORZ), 7);
    EXPECT_EQ(view.GetVScrollPos(), 0);
}

TEST_F(ScrollWndTest, AutoScrollAtTheScreenEdges)
{
    Headless().SetScreenSize(Size(1024, 768));
    view.SetHScrollPos(5);
    view.SetVScrollPos(5);
    view.SetAutoScroll(true);
    EXPECT_TRUE(app.HasTimer(view.GetHandle(), ScrollWnd::kAutoScrollTimer));
    EXPECT_FALSE(view.GetScrollBar(SB_HORZ).shown);
    EXPECT_FALSE(view.GetScrollBar(SB_VERT).shown);

    // h and v are the positions after one tick. Each case goes on from the last: from (5, 5) the
    // corner gives (4, 5), the top edge (4, 4), the right edge (5, 4) and the bottom edge (5, 5).
    struct Case {
        Point cursor;
        int h, v;
    };
    const Case cases[] = {
        {{0, 0}, 4, 5},        // the corner: the left test comes first
        {{500, 0}, 4, 4},      // top
        {{1023, 300}, 5, 4},   // right
        {{500, 767}, 5, 5},    // bottom
        {{500, 300}, 5, 5},    // inside: nothing
    };
    for (const auto& c : cases) {
        Headless().SetCursorPosition(c.cursor);
        view.SendMessage(WM_TIMER, ScrollWnd::kAutoScrollTimer, 0);
        EXPECT_EQ(view.GetHScrollPos(), c.h) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(view.GetVScrollPos(), c.v) << c.cursor.x << "," << c.cursor.y;
    }

    // While paused, a tick with the cursor on the left edge must leave position 5 as it is.
    view.PauseAutoScroll(true);
    Headless().SetCursorPosition({0, 0});
    view.SendMessage(WM_TIMER, ScrollWnd::kAutoScrollTimer, 0);
    EXPECT_EQ(view.GetHScrollPos(), 5);
    view.PauseAutoScroll(false);

    // Ranges set while auto-scrolling leave the hidden bars alone; turning it off shows them right.
    view.SetHScrollRange(26, 30);
    view.SetAutoScroll(false);
    EXPECT_FALSE(app.HasTimer(view.GetHandle(), ScrollWnd::kAutoScrollTimer));
    const ScrollBarState& h = view.GetScrollBar(SB_HORZ);
    EXPECT_TRUE(h.shown);
    EXPECT_EQ(h.max, 30);
    EXPECT_EQ(h.pos, 5);
    EXPECT_TRUE(view.GetScrollBar(SB_VERT).shown);
    EXPECT_EQ(view.GetScrollBar(SB_VERT).pos, 5);
}

TEST_F(ScrollWndTest, AutoScrollOffDoesNothingOnTicks)
{
    view.SetHScrollPos(5);
    Headless().SetCursorPosition({0, 0});
    // Calls the tick directly, without a timer message. The cursor is on the left edge, so just
    // the switched-off state keeps the position.
    view.AutoScrollTick();
    EXPECT_EQ(view.GetHScrollPos(), 5);
}

TEST_F(ScrollWndTest, CursorTable)
{
    Cursor* first = Cursor::LoadResource(1);
    Cursor* second = Cursor::LoadResource(2);
    view.SetCursorEntry(0, first);
    view.SetCursorEntry(1, second);

    // Over the client area the selected entry shows.
    EXPECT_EQ(view.SendMessage(WM_SETCURSOR, view.GetHandle(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    // Entry 0 is the selected one before any call of SetCursorIndex. The result 1 tells the sender
    // that the cursor has been set.
    EXPECT_EQ(GetCursor(), first);
    // Switching shows the new entry at once while the old one is shown.
    view.SetCursorIndex(1);
    EXPECT_EQ(GetCursor(), second);
    // Not shown: only remembered.
    SetCursor(Cursor::Load(StandardCursor::Arrow));
    view.SetCursorIndex(0);
    EXPECT_EQ(GetCursor(), Cursor::Load(StandardCursor::Arrow));
    EXPECT_EQ(view.GetCursorIndex(), 0);
    view.SetCursorIndex(5);  // no such entry
    EXPECT_EQ(view.GetCursorIndex(), 0);
    // Scroll-bar hits and other windows get the default.
    SetCursor(nullptr);
    view.SendMessage(WM_SETCURSOR, view.GetHandle(), MAKELPARAM(HTVSCROLL, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), first);
}

}  // namespace
