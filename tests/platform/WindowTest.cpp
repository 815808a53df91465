// Scroll bars, invalidation and painting, ScrollWindow with the shown pixels,
// showing and sizing, capture, cursor and key state.

#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/core/Cursor.h"
#include "platform/core/Window.h"
#include "platform/gfx/Surface.h"

namespace {

// Records the rectangle and erase flag of each paint, so tests can count paints and see what they
// covered. The answer to the erase message can be set per test.
class PaintWnd : public Window {
public:
    void OnPaint()
    {
        // BeginPaint hands over the gathered update rectangle and the erase flag, and the window
        // has no update left after the handler. LazyPainter below covers a handler that leaves
        // this pair of calls out.
        PaintInfo p = BeginPaint();
        painted.push_back(p.rcPaint);
        erased.push_back(p.erase);
        EndPaint(p);
    }
    LRESULT OnErase() { return eraseAnswer; }
    std::vector<Rect> painted;
    std::vector<bool> erased;
    // Nonzero says the background has been erased; zero passes the work on to the painter through
    // PaintInfo's erase flag.
    LRESULT eraseAnswer = 1;
    DECLARE_MESSAGE_MAP()
};
// Connects the messages to the handlers; messages not listed go on to Window's own map. A handler
// missing here would not be called, and the recorded lists would stay empty.
BEGIN_MESSAGE_MAP(PaintWnd, Window)
    ON_WM_PAINT(OnPaint)
    ON_WM_ERASEBKGND(OnErase)
END_MESSAGE_MAP()

class WindowTest : public PlatformTest {};

}  // namespace

TEST_F(WindowTest, ScrollBarPositionsClampToTheRangeLessThePage)
{
    Window w;
    ASSERT_TRUE(w.Create("w", WS_OVERLAPPEDWINDOW | WS_HSCROLL, Rect(0, 0, 100, 100), nullptr));
    EXPECT_TRUE(w.GetScrollBar(SB_HORZ).shown);
    EXPECT_FALSE(w.GetScrollBar(SB_VERT).shown);
    w.SetScrollRange(SB_HORZ, 0, 50);
    struct Case {
        int page, set, expect;
    } cases[] = {{0, -5, 0}, {0, 20, 20}, {0, 99, 50}, {10, 99, 41}, {10, 41, 41}, {60, 30, 0}};
    for (const Case& c : cases) {
        w.SetScrollPage(SB_HORZ, c.page);
        // Starts each row from 0, so the result comes from this row's page and position and not
        // from the row before.
        w.SetScrollPos(SB_HORZ, 0);
        w.SetScrollPos(SB_HORZ, c.set);
        EXPECT_EQ(c.expect, w.GetScrollPos(SB_HORZ)) << "page " << c.page << " set " << c.set;
    }
    // Shrinking the range pulls the position in; the previous position comes back.
    w.SetScrollPage(SB_HORZ, 0);
    // The return value is the position before the call: 0 is left over from the last row above. In
    // the same way the call with 3 below returns 25, the position after the range shrank, and not
    // the 40 that was set.
    EXPECT_EQ(0, w.SetScrollPos(SB_HORZ, 40));
    w.SetScrollRange(SB_HORZ, 0, 25);
    EXPECT_EQ(25, w.GetScrollPos(SB_HORZ));
    EXPECT_EQ(25, w.SetScrollPos(SB_HORZ, 3));
    int before = hb().ChangeCount(w, WindowChange::ScrollBar);
    w.ShowScrollBar(SB_BOTH, false);
    EXPECT_FALSE(w.GetScrollBar(SB_HORZ).shown);
    EXPECT_FALSE(w.GetStyle() & WS_HSCROLL);
    // One call for both bars gives one change notice, and hiding the bar also clears its style
    // bit.
    EXPECT_EQ(before + 1, hb().ChangeCount(w, WindowChange::ScrollBar));
}

TEST_F(WindowTest, InvalidationGathersIntoOnePaintAndValidationRemoves)
{
    PaintWnd w;
    ASSERT_TRUE(w.Create("w", WS_VISIBLE, Rect(0, 0, 200, 100), nullptr));
    // Creation leaves the whole client area invalid. This first paint has to be run and cleared,
    // or it would mix with the updates made below.
    app->PumpUntilIdle();
    ASSERT_EQ(1u, w.painted.size());  // a new visible window paints itself once
    EXPECT_EQ(Rect(0, 0, 200, 100), w.painted[0]);
    w.painted.clear();

    w.InvalidateRect(Rect(10, 10, 20, 20), false);
    w.InvalidateRect(Rect(50, 50, 60, 60), false);
    w.InvalidateRect(Rect(150, 90, 400, 400), false);  // clipped to the client area
    w.ValidateRect(Rect(50, 50, 60, 60));
    // The right and bottom edges are exclusive: the client area is 200 wide, so 199 is the last
    // column inside it and 200 lies outside, although the rectangle asked for 400.
    EXPECT_TRUE(w.GetUpdateRegion().Contains(Point(199, 99)));
    EXPECT_FALSE(w.GetUpdateRegion().Contains(Point(200, 99)));
    app->PumpUntilIdle();
    ASSERT_EQ(1u, w.painted.size());
    // The paint receives the bounding box of what is invalid: left and top come from the first
    // rectangle, right and bottom from the clipped third.
    EXPECT_EQ(Rect(10, 10, 200, 100), w.painted[0]);
    EXPECT_FALSE(w.HasUpdate());

    // UpdateWindow paints at once, and only when something is invalid.
    w.painted.clear();
    w.UpdateWindow();
    EXPECT_TRUE(w.painted.empty());
    // A null rectangle stands for the whole client area, and true asks for the background to be
    // erased before painting.
    w.InvalidateRect(nullptr, true);
    w.eraseAnswer = 0;  // the eraser declined: the painter must erase
    w.UpdateWindow();
    ASSERT_EQ(1u, w.painted.size());
    EXPECT_TRUE(w.erased.back());
    EXPECT_FALSE(w.HasUpdate());
}

TEST_F(WindowTest, HiddenWindowsKeepTheirUpdateUntilShown)
{
    PaintWnd w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 50, 50), nullptr));
    w.InvalidateRect(nullptr, false);
    // Pumping does not paint a window without WS_VISIBLE, yet the update must survive, since
    // showing the window later relies on it.
    app->PumpUntilIdle();
    EXPECT_TRUE(w.painted.empty());
    w.ShowWindow(SW_SHOW);
    app->PumpUntilIdle();
    EXPECT_EQ(1u, w.painted.size());
}

namespace {
// Handles the paint message without calling BeginPaint, so the handler itself does not validate
// anything.
class LazyPainter : public Window {
public:
    void OnPaint() { ++count; }
    int count = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(LazyPainter, Window)
    ON_WM_PAINT(OnPaint)
END_MESSAGE_MAP()
}  // namespace

TEST_F(WindowTest, LazyPainterIsAskedOnce)
{
    LazyPainter w;
    ASSERT_TRUE(w.Create("w", WS_VISIBLE, Rect(0, 0, 50, 50), nullptr));
    app->PumpUntilIdle();
    // If the update stayed pending after such a handler, the paint message would come again and
    // again and the pump would not become idle. One request per update is the rule kept here.
    EXPECT_EQ(1, w.count);
}

TEST_F(WindowTest, ScrollWindowMovesPixelsAndUpdateAndInvalidatesTheStrip)
{
    PaintWnd w;
    ASSERT_TRUE(w.Create("w", WS_VISIBLE, Rect(0, 0, 100, 50), nullptr));
    app->PumpUntilIdle();
    // Show a picture: column x has colour x.
    Surface pic(100, 50);
    // The red value names the source column, so one pixel read back from the screen tells how far
    // the picture has moved.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            pic.SetPixel(x, y, RGB(x, 0, 0));
    w.Present(pic, Rect(0, 0, 100, 50), Point(0, 0));
    EXPECT_EQ(RGB(70, 0, 0), hb().ScreenPixel(w, 70, 10));

    // This pending update covers columns 60 to 70. It must travel with the pixels, or the paint
    // would later repair the wrong columns.
    w.InvalidateRect(Rect(60, 0, 70, 50), false);
    w.ScrollWindow(-10, 0);
    // The pixels moved left by 10; the old update moved with them; the
    // uncovered strip on the right became invalid.
    EXPECT_EQ(RGB(80, 0, 0), hb().ScreenPixel(w, 70, 10));
    ASSERT_EQ(1u, hb().scrolls.size());
    EXPECT_EQ(-10, hb().scrolls[0].dx);
    // The old update moves from 60-70 to 50-60, and columns 90-100, which had no pixels to their
    // right to take, are added. Comparing regions and not bounding boxes shows that 60-90 stays
    // valid.
    Region expect(Rect(50, 0, 60, 50));
    expect.Union(Rect(90, 0, 100, 50));
    EXPECT_TRUE(w.GetUpdateRegion() == expect);

    // A strip presented and validated is not painted again.
    w.Present(pic, Rect(0, 0, 10, 50), Point(90, 0));
    w.ValidateRect(Rect(90, 0, 100, 50));
    EXPECT_EQ(RGB(5, 0, 0), hb().ScreenPixel(w, 95, 0));
    w.painted.clear();
    app->PumpUntilIdle();
    ASSERT_EQ(1u, w.painted.size());
    EXPECT_EQ(Rect(50, 0, 60, 50), w.painted[0]);

    // Scrolling within a rectangle leaves the rest alone.
    hb().scrolls.clear();
    Rect part(0, 0, 100, 20);
    // Only rows 0 to 20 take part. Moving them down by 5 uncovers rows 0 to 5, and the update
    // region was empty after the paint above, so that strip is the whole result.
    w.ScrollWindow(0, 5, &part, nullptr);
    ASSERT_EQ(1u, hb().scrolls.size());
    EXPECT_EQ(part, hb().scrolls[0].area);
    EXPECT_TRUE(w.GetUpdateRegion() == Region(Rect(0, 0, 100, 5)));
}

namespace {
class SizedWnd : public Window {
public:
    void OnSize(unsigned type, int cx, int cy) { sizes.push_back({static_cast<int>(type), cx, cy}); }
    std::vector<std::vector<int>> sizes;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SizedWnd, Window)
    ON_WM_SIZE(OnSize)
END_MESSAGE_MAP()
}  // namespace

TEST_F(WindowTest, ShowingAndSizingSendSize)
{
    // The screen size must be set before maximizing, because the maximized size expected below is
    // taken from it.
    hb().SetScreenSize(Size(1280, 1024));
    SizedWnd frame;
    ASSERT_TRUE(frame.Create("f", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
    SizedWnd child;
    ASSERT_TRUE(child.Create("c", WS_CHILD | WS_VISIBLE, Rect(10, 20, 30, 60), &frame, 5));
    EXPECT_EQ(&child, frame.GetDlgItem(5));
    // Drops the sizes sent during creation, so that the count after maximizing covers that one
    // step.
    frame.sizes.clear();
    frame.ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(frame.IsZoomed());
    // The child had WS_VISIBLE from the start, but counts as visible only while its parent is
    // shown; hiding the frame at the end reverses this.
    EXPECT_TRUE(child.IsWindowVisible());
    ASSERT_EQ(1u, frame.sizes.size());
    EXPECT_EQ((std::vector<int>{SIZE_MAXIMIZED, 1280, 1024}), frame.sizes[0]);
    frame.ShowWindow(SW_MINIMIZE);
    EXPECT_EQ((std::vector<int>{SIZE_MINIMIZED, 0, 0}), frame.sizes.back());
    frame.ShowWindow(SW_RESTORE);
    EXPECT_EQ(SIZE_RESTORED, frame.sizes.back()[0]);

    // Child coordinates are relative to the parent's client area.
    frame.MoveWindow(Rect(100, 200, 500, 600));
    // The offsets add up: frame 100,200 plus child 10,20 plus point 1,2 gives 111,222.
    // ScreenToClient takes the same offsets away again.
    EXPECT_EQ(Point(111, 222), child.ClientToScreen(Point(1, 2)));
    EXPECT_EQ(Point(1, 2), child.ScreenToClient(Point(111, 222)));
    child.sizes.clear();
    // The child was made from 10,20 to 30,60, so it is 20 by 40 already and this call changes just
    // its place. One pixel more in width, below, does send the message.
    child.MoveWindow(Rect(0, 0, 20, 40));  // same size: no WM_SIZE
    EXPECT_TRUE(child.sizes.empty());
    child.MoveWindow(Rect(0, 0, 21, 40));
    EXPECT_EQ((std::vector<int>{SIZE_RESTORED, 21, 40}), child.sizes.back());

    // Hiding the parent hides the child's visibility too; destroying the parent destroys the child.
    frame.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.IsWindowVisible());
    frame.DestroyWindow();
    EXPECT_FALSE(child.IsCreated());
}

TEST_F(WindowTest, DefaultSetCursorShowsTheClassCursorOverTheClient)
{
    Window frame;
    ASSERT_TRUE(frame.Create("f", WS_VISIBLE, Rect(0, 0, 100, 100), nullptr));
    Window child;
    ASSERT_TRUE(child.Create("c", WS_CHILD | WS_VISIBLE, Rect(0, 0, 50, 50), &frame));
    Cursor* mine = Cursor::LoadResource(1);
    child.SetClassCursor(mine);
    // The low word says where the mouse is and the high word which message caused this. Over the
    // client area the default handler sets the class cursor and answers 1; over the border it
    // answers 0.
    EXPECT_EQ(1, child.SendMessage(WM_SETCURSOR, child.GetHandle(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(mine, GetCursor());
    EXPECT_EQ(mine, hb().shownCursor);
    EXPECT_EQ(0, child.SendMessage(WM_SETCURSOR, child.GetHandle(), MAKELPARAM(HTBORDER, WM_MOUSEMOVE)));
    // Loading a standard cursor twice gives the same pointer, so cursors can be compared by
    // address as above.
    EXPECT_EQ(Cursor::Load(StandardCursor::Wait), Cursor::Load(StandardCursor::Wait));
}

namespace {
class MouseWnd : public Window {
public:
    void OnDown(unsigned flags, Point p) { downs.push_back(p); lastFlags = flags; }
    // WM_CAPTURECHANGED is mapped to this handler, which leaves a mark that the test can read
    // after the release.
    void OnLost() { lost = true; }
    std::vector<Point> downs;
    unsigned lastFlags = 0;
    bool lost = false;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MouseWnd, Window)
    ON_WM_LBUTTONDOWN(OnDown)
    ON_MESSAGE(WM_CAPTURECHANGED, OnLost)
END_MESSAGE_MAP()
}  // namespace

TEST_F(WindowTest, CaptureRedirectsMouseMessages)
{
    Window frame;
    ASSERT_TRUE(frame.Create("f", WS_VISIBLE, Rect(0, 0, 200, 200), nullptr));
    MouseWnd a, b;
    ASSERT_TRUE(a.Create("a", WS_CHILD | WS_VISIBLE, Rect(0, 0, 100, 100), &frame));
    ASSERT_TRUE(b.Create("b", WS_CHILD | WS_VISIBLE, Rect(100, 0, 200, 100), &frame));
    hb().Click(b, Point(5, 5));
    app->PumpUntilIdle();
    ASSERT_EQ(1u, b.downs.size());
    a.SetCapture();
    app->SetKeyState(VK_SHIFT, true);
    // The click is aimed at b, but a holds the capture. Since b begins at x 100 of the frame and a
    // at 0, point 5,5 in b becomes 105,5 in a, outside a's own width of 100.
    hb().Click(b, Point(5, 5));
    app->PumpUntilIdle();
    ASSERT_EQ(1u, a.downs.size());
    EXPECT_EQ(Point(105, 5), a.downs[0]);  // in the capturing window's coordinates
    EXPECT_TRUE(a.lastFlags & MK_SHIFT);
    EXPECT_EQ(Point(105, 5), hb().CursorPos());
    ReleaseCapture();
    // The flag is checked without pumping, so the notice must be delivered before ReleaseCapture
    // returns.
    EXPECT_TRUE(a.lost);
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(WindowTest, KeyStateHasDownBitAndToggle)
{
    EXPECT_EQ(0, GetKeyState(VK_CONTROL));
    app->SetKeyState(VK_CONTROL, true);
    // The down state is the top bit of a signed 16-bit value, so a held key reads as negative. The
    // low bit is separate and flips on each press, not on release.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(1, GetKeyState(VK_CONTROL) & 1);
    app->SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(1, GetKeyState(VK_CONTROL));
    app->SetKeyState(VK_CONTROL, true);
    app->SetKeyState(VK_CONTROL, false);
    // The second press flips the toggle from 1 back to 0, and the release clears the down bit, so
    // nothing is left.
    EXPECT_EQ(0, GetKeyState(VK_CONTROL));
    hb().SetScreenSize(Size(800, 600));
    hb().SetCursorPosition(Point(3, 4));
    Point p;
    GetCursorPos(&p);
    EXPECT_EQ(Point(3, 4), p);
    EXPECT_EQ(800, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(600, GetSystemMetrics(SM_CYSCREEN));
}
