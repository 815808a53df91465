/*
 * Checks that DirectDrawWnd keeps its off-screen work surfaces right and shows the correct parts
 * of them. Drawing goes in map pixels through the scroll offset and the clip stack to a work
 * surface, and a present then copies a client rectangle to the headless screen, which records it
 * for the tests to inspect. Most tests share a fixture with a 64 x 48 screen and a 40 x 30 client
 * area, so that clipping to the surface and clipping to the client give different results. The
 * later tests compare whole pictures: one scrolls over a large world, another runs random keyed
 * blits through two overloads.
 */
#include "mapview/DirectDrawWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "platform/core/Application.h"
#include "platform/gfx/Bmp.h"
#include "platform/headless/Headless.h"

namespace {

// Work surfaces start white, so a white pixel in these tests is one that nothing has drawn on.
constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kMagenta = RGB(255, 0, 255);

// A source whose pixel (x, y) is x + 100 y, so every copy shows where it came from.
Surface Numbered(int w, int h)
{
    Surface s(w, h);
    // The values are unique while the width is at most 100: 419 can only be column 19 of row 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, static_cast<Colour>(x + 100 * y));
    return s;
}

class DirectDrawWndTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the screen size has to be set before the view exists, because its
        // work surface takes that size, and the frame must exist to be its parent.
        Headless().Reset();
        Headless().SetScreenSize(Size(64, 48));
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 800, 600), nullptr));
        view = std::make_unique<DirectDrawWnd>(0, 0);
        ASSERT_TRUE(view->Create("", 0, Rect(0, 0, 40, 30), &frame, 10));
        // Creating the windows may already have presented something; clearing the record lets a
        // test count its own presents.
        Headless().presents.clear();
    }
    void TearDown() override
    {
        // The child window goes before the frame that is its parent.
        view->DestroyWindow();
        view.reset();
        frame.DestroyWindow();
    }

    // Declared first, so the application is constructed before both windows and destroyed after
    // them.
    Application app{"Tarvel51"};
    Window frame;
    std::unique_ptr<DirectDrawWnd> view;
};

TEST_F(DirectDrawWndTest, WorkSurfaceOneHasTheScreenSizeAndStartsWhite)
{
    ASSERT_NE(view->WorkSurface1(), nullptr);
    EXPECT_EQ(view->WorkSurface2(), nullptr);
    // The size is that of the screen, 64 x 48, not that of the 40 x 30 client area.
    EXPECT_EQ(view->WorkSurface1()->GetSize(), Size(64, 48));
    EXPECT_EQ(view->WorkSurface1()->GetPixel(0, 0), kWhite);
    EXPECT_EQ(view->WorkSurface1()->GetPixel(63, 47), kWhite);
}

TEST_F(DirectDrawWndTest, BlitsAreClippedToTheSurface)
{
    const Surface src = Numbered(20, 5);
    Surface& target = *view->WorkSurface1();
    // Wholly outside.
    EXPECT_EQ(view->BlitToWorkSurface(Rect(100, 0, 120, 5), &src, Rect(0, 0, 20, 5), 0, true), 0);
    EXPECT_EQ(view->BlitToWorkSurface(Rect(-30, 0, -10, 5), &src, Point(0, 0), 0, true), 0);
    EXPECT_EQ(target.GetPixel(0, 0), kWhite);
    // Ten pixels left of the surface: source column 10 lands at column 0.
    EXPECT_EQ(view->BlitToWorkSurface(Rect(-10, 2, 10, 7), &src, Rect(0, 0, 20, 5), 0, true), 1);
    EXPECT_EQ(target.GetPixel(0, 2), 10u);
    EXPECT_EQ(target.GetPixel(9, 6), 19u + 400u);
    EXPECT_EQ(target.GetPixel(10, 2), kWhite);
    // Past the right and bottom edges.
    EXPECT_EQ(view->BlitToWorkSurface(Rect(60, 45, 80, 50), &src, Point(0, 0), 0, true), 1);
    EXPECT_EQ(target.GetPixel(63, 47), 3u + 200u);
}

TEST_F(DirectDrawWndTest, BlitsTakeMapPixels)
{
    // The offset is the position times the line size: 1 * 10 across and 2 * 4 down. Map pixel (10,
    // 8) therefore lands on surface pixel (0, 0).
    view->SetHScrollRange(10, 5);
    view->SetVScrollRange(4, 5);
    view->SetHScrollPosQuiet(1);
    view->SetVScrollPosQuiet(2);
    const Surface src = Numbered(4, 4);
    view->BlitToWorkSurface(Rect(10, 8, 14, 12), &src, Point(0, 0), 0, true);
    EXPECT_EQ(view->WorkSurface1()->GetPixel(0, 0), 0u);
    EXPECT_EQ(view->WorkSurface1()->GetPixel(3, 3), 303u);
}

TEST_F(DirectDrawWndTest, KeyedSheetsAndOpaqueSheets)
{
    BitmapSurface sheet;
    ASSERT_TRUE(sheet.CreateBlankBitmapSurface(4, 1));
    sheet.surface->SetPixel(0, 0, kMagenta);
    sheet.surface->SetPixel(1, 0, RGB(1, 2, 3));
    sheet.surface->SetPixel(2, 0, kMagenta);
    sheet.surface->SetPixel(3, 0, RGB(4, 5, 6));

    // Before a key is set, the magenta pixels are copied like any others.
    sheet.DrawBitmapSurface(Rect(0, 0, 4, 1), *view, Point(0, 0), true);
    EXPECT_EQ(view->WorkSurface1()->GetPixel(0, 0), kMagenta);  // no key: opaque

    // The key becomes magenta, the colour of the sheet's pixel (0, 0). The next draw goes to row
    // 1, which is still white, so skipped pixels can be told from copied ones.
    EXPECT_EQ(sheet.SetColorKeyFromPixel(), 1);
    EXPECT_TRUE(sheet.hasColorKey);
    sheet.DrawBitmapSurface(Rect(0, 1, 4, 2), *view, Point(0, 0), true);
    const Surface& s = *view->WorkSurface1();
    EXPECT_EQ(s.GetPixel(0, 1), kWhite);
    EXPECT_EQ(s.GetPixel(1, 1), RGB(1, 2, 3));
    EXPECT_EQ(s.GetPixel(2, 1), kWhite);
    EXPECT_EQ(s.GetPixel(3, 1), RGB(4, 5, 6));

    // A sheet without a surface answers 0 to both calls instead of failing on the null pointer.
    BitmapSurface none;
    EXPECT_EQ(none.SetColorKeyFromPixel(), 0);
    EXPECT_EQ(none.DrawBitmapSurface(Rect(0, 0, 4, 1), *view, Point(0, 0), true), 0);
}

TEST_F(DirectDrawWndTest, ClipStack)
{
    Surface& s = *view->WorkSurface1();
    Surface black(64, 48);
    const Region a(Rect(0, 0, 20, 20));
    const Region b(Rect(10, 10, 30, 30));

    // A pushed region is intersected with the one below it: the squares 0 to 20 and 10 to 30 leave
    // 10 to 20 as the area that can be drawn.
    view->PushClipRegion(&a, true);
    view->PushClipRegion(&b, true);
    EXPECT_EQ(view->ClipDepth(), 2);
    view->BlitToWorkSurface(Rect(0, 0, 40, 30), &black, Point(0, 0), 0, true);
    EXPECT_EQ(s.GetPixel(15, 15), 0u);       // in both
    EXPECT_EQ(s.GetPixel(5, 5), kWhite);     // in the first only
    EXPECT_EQ(s.GetPixel(25, 25), kWhite);   // in the second only

    // Pushing null removes the top region, and the one beneath applies again in full, not the
    // intersection.
    view->PushClipRegion(nullptr, true);
    ASSERT_NE(view->AppliedClip(1), nullptr);
    EXPECT_EQ(*view->AppliedClip(1), a);
    view->BlitToWorkSurface(Rect(0, 0, 40, 30), &black, Point(0, 0), 0, true);
    EXPECT_EQ(s.GetPixel(5, 5), 0u);
    EXPECT_EQ(s.GetPixel(25, 25), kWhite);

    view->PushClipRegion(nullptr, true);
    EXPECT_EQ(view->AppliedClip(1), nullptr);
    view->PushClipRegion(nullptr, true);  // an empty stack stays empty
    EXPECT_EQ(view->ClipDepth(), 0);
    // With the stack empty the same blit reaches the pixel that both earlier ones left white.
    view->BlitToWorkSurface(Rect(0, 0, 40, 30), &black, Point(0, 0), 0, true);
    EXPECT_EQ(s.GetPixel(25, 25), 0u);
}

TEST_F(DirectDrawWndTest, ClipRegionsAreGivenInMapPixels)
{
    view->SetHScrollRange(10, 5);
    view->SetHScrollPosQuiet(2);  // offset 20
    const Region r(Rect(20, 0, 25, 5));
    // The region is moved by the scroll offset when it is pushed: columns 20 to 25 become surface
    // columns 0 to 5.
    view->PushClipRegion(&r, true);
    EXPECT_EQ(view->TopClipRegion()->Bounds(), Rect(0, 0, 5, 5));
    view->PushClipRegion(nullptr, true);
}

TEST_F(DirectDrawWndTest, PresentsAreCutToTheClientArea)
{
    // The limit is the client area, not the larger surface, so the source ends at 40 x 30 instead
    // of 64 x 48.
    view->PresentRect(Rect(-5, -5, 500, 500));
    ASSERT_EQ(Headless().presents.size(), 1u);
    EXPECT_EQ(Headless().presents[0].src, Rect(0, 0, 40, 30));
    EXPECT_EQ(Headless().presents[0].dst, Point(0, 0));
    EXPECT_EQ(Headless().presents[0].surface, view->WorkSurface1());
    Headless().presents.clear();
    // Column 50 exists on the surface but lies beyond the client's 40 columns.
    view->PresentRect(Rect(50, 0, 60, 10));  // outside: nothing to show
    EXPECT_TRUE(Headless().presents.empty());
}

TEST_F(DirectDrawWndTest, PaintPresentsWithoutDrawing)
{
    // Uses up the update region left from creation; otherwise the next paint would cover more than
    // the rectangle under test.
    view->UpdateWindow();  // the first paint after creation
    Headless().presents.clear();
    view->InvalidateRect(Rect(2, 3, 12, 13), false);
    view->UpdateWindow();
    ASSERT_EQ(Headless().presents.size(), 1u);
    EXPECT_EQ(Headless().presents[0].src, Rect(2, 3, 12, 13));
    EXPECT_FALSE(view->HasUpdate());
}

TEST_F(DirectDrawWndTest, ScrollingMovesTheSurfacesAndPresentsTheStrip)
{
    Surface& s = *view->WorkSurface1();
    const Surface src = Numbered(40, 30);
    // Written straight to the surface before scrolling, so each later value tells how far the
    // picture has moved.
    s.Blit(Rect(0, 0, 40, 30), src, Point(0, 0));
    view->SetHScrollRange(10, 5);
    view->SetVScrollRange(10, 5);

    // Columns 10 to 39 move to 0 to 29. The freed strip, columns 30 to 39, is presented and must
    // not stay in the update region, or a paint would show it again.
    view->SetHScrollPos(1);  // the picture moves 10 pixels left
    EXPECT_EQ(s.GetPixel(0, 0), 10u);
    EXPECT_EQ(s.GetPixel(29, 5), 39u + 500u);
    ASSERT_FALSE(Headless().presents.empty());
    EXPECT_EQ(Headless().presents.back().src, Rect(30, 0, 40, 30));
    EXPECT_FALSE(view->GetUpdateRegion().Overlaps(Rect(30, 0, 40, 30)));

    // The surface already holds the first shift, so its corner now shows source (10, 10), which is
    // 1010.
    view->SetVScrollPos(1);  // and 10 pixels up
    EXPECT_EQ(s.GetPixel(0, 0), 10u + 1000u);
    EXPECT_EQ(Headless().presents.back().src, Rect(0, 20, 40, 30));

    // Only the columns move back; the vertical shift stays. The old corner value moves to column
    // 10, and the freed strip is now on the left.
    view->SetHScrollPos(0);  // back: 10 pixels right
    EXPECT_EQ(s.GetPixel(10, 0), 10u + 1000u);
    EXPECT_EQ(Headless().presents.back().src, Rect(0, 0, 10, 30));
}

TEST_F(DirectDrawWndTest, ZeroScrollCopiesInPlaceAndPresentsNothing)
{
    Surface& s = *view->WorkSurface1();
    s.SetPixel(5, 5, 42);
    // A shift by 0 copies the surface onto itself and must keep its pixels, and a strip of no
    // width must not reach the screen.
    view->ScrollSurfacesX(0);
    view->ScrollSurfacesY(0);
    EXPECT_EQ(s.GetPixel(5, 5), 42u);
    view->PresentScrolledStripX(0);
    EXPECT_TRUE(Headless().presents.empty());
}

TEST_F(DirectDrawWndTest, SecondSurfaceComposesAndPresents)
{
    ASSERT_TRUE(view->CreateWorkSurface(2));
    ASSERT_NE(view->WorkSurface2(), nullptr);
    // A new surface reads as 0 everywhere, which is black, so no fill is needed.
    const Surface black(8, 8);
    // Without the surface-1 flag blits go to surface 2.
    view->BlitToWorkSurface(Rect(0, 0, 8, 8), &black, Point(0, 0), 0, false);
    EXPECT_EQ(view->WorkSurface2()->GetPixel(0, 0), 0u);
    EXPECT_EQ(view->WorkSurface1()->GetPixel(0, 0), kWhite);
    // Terrain from surface 1 is copied over per rectangle.
    view->CopyWorkSurfaceRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(view->WorkSurface2()->GetPixel(3, 3), kWhite);
    EXPECT_EQ(view->WorkSurface2()->GetPixel(4, 4), 0u);
    // Once surface 2 exists, it is the one shown, not surface 1.
    view->PresentClientArea();
    EXPECT_EQ(Headless().presents.back().surface, view->WorkSurface2());

    // A clip pushed without the surface-1 flag reaches surface 2 only.
    const Region r(Rect(0, 0, 2, 2));
    view->PushClipRegion(&r, false);
    EXPECT_EQ(view->AppliedClip(1), nullptr);
    ASSERT_NE(view->AppliedClip(2), nullptr);
    view->PushClipRegion(nullptr, false);
    EXPECT_EQ(view->AppliedClip(2), nullptr);
}

TEST_F(DirectDrawWndTest, SurfaceDCDrawsInMapPixelsWithTheClip)
{
    view->SetHScrollRange(10, 5);
    view->SetHScrollPosQuiet(1);  // offset 10
    const Region clip(Rect(10, 0, 15, 5));
    view->PushClipRegion(&clip, true);
    {
        // The fill covers surface columns 0 to 19 and rows 0 to 9 after the offset of 10, and the
        // clip cuts it to 5 x 5. The block ends the DC's life before the clip is removed and the
        // pixels are read.
        SurfaceDC dc(*view, true);
        dc.FillSolidRect(Rect(10, 0, 30, 10), RGB(0, 0, 255));
    }
    view->PushClipRegion(nullptr, true);
    const Surface& s = *view->WorkSurface1();
    EXPECT_EQ(s.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(s.GetPixel(4, 4), RGB(0, 0, 255));
    EXPECT_EQ(s.GetPixel(5, 0), kWhite);
    EXPECT_EQ(s.GetPixel(0, 5), kWhite);
}

TEST(DirectDrawWndAlone, NoSurfaceNoDrawing)
{
    Headless().Reset();
    // A screen without area makes the draw device fail. The message boxes must be accepted before
    // the view is built, because its constructor reports the failure.
    Headless().SetScreenSize(Size(0, 0));
    Headless().AcceptUnscriptedMessageBoxes(true);
    Application app("Tarvel51");
    DirectDrawWnd view(0, 0);
    EXPECT_FALSE(view.HasDrawDevice());
    ASSERT_FALSE(Headless().messageBoxes.empty());
    EXPECT_EQ(Headless().messageBoxes.back().text, "Failure to create direct draw object");
    Window frame;
    ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 100, 100), nullptr));
    // The window itself can still be created; it just has no work surface, and every drawing call
    // below has to cope with that.
    ASSERT_TRUE(view.Create("", 0, Rect(0, 0, 40, 30), &frame, 1));
    EXPECT_EQ(view.WorkSurface1(), nullptr);
    const Surface src(4, 4);
    EXPECT_EQ(view.BlitToWorkSurface(Rect(0, 0, 4, 4), &src, Point(0, 0), 0, true), 0);
    view.PresentClientArea();
    EXPECT_TRUE(Headless().presents.empty());
    SurfaceDC dc(view, true);
    dc.FillSolidRect(Rect(0, 0, 4, 4), 0);  // draws nothing, and does not crash
    view.DestroyWindow();
    frame.DestroyWindow();
}

TEST(BitmapSurfaceFile, LoadsAndReportsFailures)
{
    Headless().Reset();
    Headless().AcceptUnscriptedMessageBoxes(true);
    Application app("Tarvel51");
    Surface picture(3, 2);
    picture.Fill(kMagenta);
    picture.SetPixel(1, 1, RGB(9, 9, 9));
    const std::string path = testing::TempDir() + "sheet_test.bmp";
    ASSERT_TRUE(SaveBmpFile(path, picture));

    BitmapSurface sheet;
    // A successful load knows the picture's size and raises no message.
    ASSERT_TRUE(sheet.Load(path.c_str()));
    EXPECT_EQ(sheet.width, 3);
    EXPECT_EQ(sheet.height, 2);
    EXPECT_EQ(sheet.surface->GetPixel(1, 1), RGB(9, 9, 9));
    EXPECT_TRUE(Headless().messageBoxes.empty());

    // A failed load leaves the surface null and raises one message that names the path and has no
    // owner window.
    BitmapSurface missing;
    EXPECT_FALSE(missing.Load("/nonexistent/sheet.bmp"));
    EXPECT_EQ(missing.surface, nullptr);
    ASSERT_EQ(Headless().messageBoxes.size(), 1u);
    EXPECT_EQ(Headless().messageBoxes[0].text, "Failure to create bitmap surface: /nonexistent/sheet.bmp");
    EXPECT_EQ(Headless().messageBoxes[0].caption, "Direct Draw Message");
    EXPECT_EQ(Headless().messageBoxes[0].owner, 0u);

    // A width of 0 is refused. There is no path to name here, so the text ends without one.
    BitmapSurface blank;
    EXPECT_FALSE(blank.CreateBlankBitmapSurface(0, 5));
    EXPECT_EQ(Headless().messageBoxes.back().text, "Failure to create bitmap surface");
    std::remove(path.c_str());
}

// A sheet's pixels are read when first drawn, keyed as loaded; a file gone
// by then draws nothing and is named, as a file missing at the start is.
TEST(BitmapSurfaceFile, PixelsAreReadWhenFirstUsed)
{
    Headless().Reset();
    Headless().AcceptUnscriptedMessageBoxes(true);
    // Set before the view is created, so that its work surface is large enough for the 3 x 2
    // sheet.
    Headless().SetScreenSize(Size(8, 4));
    Application app("Tarvel51");
    Surface picture(3, 2);
    picture.Fill(kMagenta);
    picture.SetPixel(1, 1, RGB(9, 9, 9));
    const std::string path = testing::TempDir() + "lazy_sheet_test.bmp";
    ASSERT_TRUE(SaveBmpFile(path, picture));
    Window frame;
    ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 100, 100), nullptr));
    DirectDrawWnd view(0, 0);
    ASSERT_TRUE(view.Create("", 0, Rect(0, 0, 8, 4), &frame, 10));

    BitmapSurface sheet;
    ASSERT_TRUE(sheet.Load(path.c_str()));
    // Setting the key does not end the deferral: the key is kept and is on the surface once the
    // first draw has read the pixels.
    EXPECT_EQ(sheet.SetColorKeyFromPixel(), 1);
    EXPECT_TRUE(sheet.surface.Deferred());
    EXPECT_EQ(sheet.DrawBitmapSurface(Rect(0, 0, 3, 2), view, Point(0, 0), true), 1);
    EXPECT_FALSE(sheet.surface.Deferred());
    EXPECT_EQ(view.WorkSurface1()->GetPixel(0, 0), kWhite);  // the key
    EXPECT_EQ(view.WorkSurface1()->GetPixel(1, 1), RGB(9, 9, 9));
    ASSERT_TRUE(sheet.surface->HasColorKey());
    EXPECT_EQ(sheet.surface->GetColorKey(), kMagenta);

    // Loading succeeds because the file is still there. It is removed before the first draw, so
    // the failure appears at that draw: it answers 0, drops the surface and raises the first
    // message.
    BitmapSurface gone;
    ASSERT_TRUE(gone.Load(path.c_str()));
    std::remove(path.c_str());
    EXPECT_TRUE(Headless().messageBoxes.empty());
    EXPECT_EQ(gone.DrawBitmapSurface(Rect(0, 0, 3, 2), view, Point(0, 0), true), 0);
    EXPECT_EQ(gone.surface, nullptr);
    ASSERT_EQ(Headless().messageBoxes.size(), 1u);
    EXPECT_NE(Headless().messageBoxes[0].text.find("lazy_sheet_test.bmp"), std::string::npos);
    view.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace

namespace {

// A window over a large picture that renders exposed strips the way the map
// window does, so that the screen must always show the picture at the scroll offset.
class WorldWnd : public DirectDrawWnd {
public:
    // The world is 200 x 200 and each pixel encodes its place as x + 1024 y, unique because x
    // stays below 1024. A pixel shown at the wrong offset is thus noticed wherever it lands.
    WorldWnd() : DirectDrawWnd(0, 0)
    {
        world.Create(200, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) world.SetPixel(x, y, static_cast<Colour>(x + (y << 10)));
    }
    // The base class moves the picture first, then the strip it uncovered is drawn. A positive n
    // moves the picture right and frees columns 0 to n; with n = -10 and a client 40 wide, columns
    // 30 to 40 are freed. Render() reads the scroll offset, so the new position must already be
    // set when this runs.
    void ScrollSurfacesX(int n) override
    {
        DirectDrawWnd::ScrollSurfacesX(n);
        const Size c = GetClientSize();
        Render(n > 0 ? Rect(0, 0, n, c.cy) : Rect(c.cx + n, 0, c.cx, c.cy));
    }
    // The same for rows: a positive n frees the top, a negative one the bottom.
    void ScrollSurfacesY(int n) override
    {
        DirectDrawWnd::ScrollSurfacesY(n);
        const Size c = GetClientSize();
        Render(n > 0 ? Rect(0, 0, c.cx, n) : Rect(0, c.cy + n, c.cx, c.cy));
    }
    // Draws the whole client before presenting it, as the present only copies what the surface
    // holds.
    void RedrawAll() override
    {
        Render(GetClientRect());
        PresentClientArea();
    }
    void Render(Rect client)
    {
        // Moves the rectangle from client to map pixels. World and map coordinates are the same,
        // so its corner also serves as the source point: at offset (10, 0), client column 30 takes
        // world column 40.
        client.OffsetRect(ScrollOffset());
        BlitToWorkSurface(client, &world, client.TopLeft(), 0, true);
    }
    // Where the screen (or the retained picture) differs from the picture at
    // the scroll offset; (-1, -1) when nowhere.
    Point FirstWrongPixel(bool retained = false) const
    {
        // Goes row by row, so the answer is the topmost wrong pixel, and the leftmost one in that
        // row. The offset plus the client size must stay within the world.
        const Size c = GetClientSize();
        const Point o = ScrollOffset();
        for (int y = 0; y < c.cy; ++y)
            for (int x = 0; x < c.cx; ++x) {
                const Colour shown = retained ? WorkSurface1()->GetPixel(x, y) : Headless().ScreenPixel(*this, x, y);
                if (shown != world.GetPixel(x + o.x, y + o.y)) return {x, y};
            }
        return {-1, -1};
    }

    Surface world;
};

TEST(DirectDrawWndScreen, ScrollingKeepsTheScreenTrue)
{
    Headless().Reset();
    Headless().SetScreenSize(Size(64, 48));
    Application app("Tarvel51");
    Window frame;
    ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 800, 600), nullptr));
    WorldWnd view;
    ASSERT_TRUE(view.Create("", 0, Rect(0, 0, 40, 30), &frame, 10));
    // The last positions just reach the edge of the world: 16 * 10 + 40 = 200 across and 17 * 10 +
    // 30 = 200 down.
    view.SetHScrollRange(10, 16);
    view.SetVScrollRange(10, 17);
    // Fills surface and screen once and uses up the first paint, so that the counts below start
    // from a settled window.
    view.RedrawAll();
    view.UpdateWindow();
    ASSERT_NE(Headless().Screen(view), nullptr);
    EXPECT_EQ(view.FirstWrongPixel(), Point(-1, -1));

    struct Step {
        const char* what;
        std::function<void()> act;
        size_t presents;  // a scroll shows its strip once and nothing repaints it
    };
    // The steps build on each other, so their order matters: each one starts from the position the
    // one before it left.
    const Step steps[] = {
        {"line right", [&] { view.ScrollLineRight(); }, 1},
        {"line down", [&] { view.ScrollLineDown(); }, 1},
        {"line left", [&] { view.ScrollLineLeft(); }, 1},
        {"page down", [&] { view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0); }, 1},
        {"jump beyond the client", [&] { view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), 0); }, 1},
        {"line up", [&] { view.ScrollTo(12, view.GetVScrollPos() - 1); }, 1},
        {"diagonal", [&] { view.ScrollTo(3, 9); }, 2},  // the redraw's present, then the paint
        {"bottom", [&] { view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0); }, 1},
        {"same row", [&] { view.ScrollTo(0, view.GetVScrollPos()); }, 1},
    };
    for (const auto& step : steps) {
        // Counting from here leaves out the presents of earlier steps.
        const size_t before = Headless().presents.size();
        step.act();
        EXPECT_EQ(Headless().presents.size() - before, step.presents) << step.what;
        EXPECT_EQ(view.FirstWrongPixel(), Point(-1, -1)) << step.what;
        // The surface is checked apart from the screen: a wrong pixel that was never presented
        // would show up here alone.
        EXPECT_EQ(view.FirstWrongPixel(true), Point(-1, -1)) << step.what;
        EXPECT_FALSE(view.HasUpdate()) << step.what;  // the strip was presented and validated
    }
    // The last two steps end at row 17 and column 0, which is offset (0, 170).
    EXPECT_EQ(view.ScrollOffset(), Point(0, 170));
    view.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace

// Keyed cells wholly on the surface under one clip rectangle or none take a
// short path: over cells of every width, placed on and off the surface and
// its source, under each kind of clip, it must write what the general blit
// writes and answer the same.
TEST_F(DirectDrawWndTest, KeyedCellsWriteWhatTheGeneralBlitWrites)
{
    view->SetHScrollRange(10, 5);
    view->SetVScrollRange(10, 5);
    view->SetHScrollPosQuiet(1);  // map pixels are offset by (10, 10)
    view->SetVScrollPosQuiet(1);
    // A fixed seed gives the same sequence on every run, so the index printed on failure is enough
    // to find the case again.
    std::mt19937 random(51);
    // Gives 0 to n - 1. The remainder is used because the standard distributions may give
    // different numbers from one library to another.
    auto draw = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const Colour key = RGB(255, 0, 255);
    Surface sheet(24, 20);
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) {
            // Key pixels, key pixels with other high bits, and colours with high bits.
            const int pick = draw(4);
            // About a quarter of the pixels are the exact key and a quarter have the key's low 24
            // bits under a different top byte. Both overloads have to treat these alike.
            sheet.Row(y)[x] = pick == 0 ? key : pick == 1 ? key | 0x5a000000u : static_cast<std::uint32_t>(random());
        }
    sheet.SetColorKey(key);
    Surface& target = *view->WorkSurface1();
    // A random background makes a pixel written or skipped by mistake visible, which a plain
    // colour could hide.
    Surface start(target.Width(), target.Height());
    for (int y = 0; y < start.Height(); ++y)
        for (int x = 0; x < start.Width(); ++x) start.Row(y)[x] = static_cast<std::uint32_t>(random());
    // Two separate rectangles cannot be handled as one, so this clip belongs to the general path.
    Region twoRects(Rect(12, 12, 30, 20));
    twoRects.Union(Rect(40, 30, 60, 50));
    const Region oneRect(Rect(14, 15, 50, 40));
    const Region narrow(Rect(20, 10, 22, 70));  // cuts cells below 4 wide
    // Clips everything away, unlike the null entry below, which means no clip at all.
    const Region empty;
    const Region* clips[] = {nullptr, &oneRect, &narrow, &twoRects, &empty};
    // Takes the raw 32-bit values, so a difference in the top byte counts too.
    auto pixels = [](const Surface& s) {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < s.Height(); ++y) out.insert(out.end(), s.Row(y), s.Row(y) + s.Width());
        return out;
    };
    for (int i = 0; i < 3000; ++i) {
        // The clip repeats every 5 rounds and the self-copy every 7, so 35 rounds meet each
        // pairing.
        const Region* clip = clips[i % 5];
        if (clip) view->PushClipRegion(clip, true);
        const int w = 1 + draw(12), h = 1 + draw(10);
        // After the offset of 10 the cells start anywhere from -22 to 67 across and -22 to 47
        // down, so they hang over the surface's edges or miss it.
        const Rect dst(Point(draw(90) - 12, draw(70) - 12), Size(w, h));
        // The start runs from -2 to 25 across and -2 to 21 down on a 24 x 20 sheet, so some cells
        // begin or end outside their source.
        const Point from(draw(28) - 2, draw(24) - 2);
        const unsigned flags = draw(5) == 0 ? BLIT_NONE : BLIT_KEYSRC;
        const bool self = i % 7 == 6;
        // Here the target is its own source and needs the key itself. It is cleared at the end of
        // the round.
        if (self) target.SetColorKey(key);
        const Surface* src = self ? &target : &sheet;
        target.Blit(target.Bounds(), start, Point(0, 0));
        const int shortAnswer = view->BlitToWorkSurface(dst, src, from, flags, true);
        const std::vector<std::uint32_t> shortPixels = pixels(target);
        // The background is put back so that the second blit does not work on the first one's
        // result. This matters most when the target is also the source.
        target.Blit(target.Bounds(), start, Point(0, 0));
        // The same cell given as a source rectangle of equal size: the answer and pixels of this
        // call are what the source-point call is measured against.
        const int plainAnswer = view->BlitToWorkSurface(dst, src, Rect(from, dst.GetSize()), flags, true);
        ASSERT_EQ(shortAnswer, plainAnswer) << i;
        ASSERT_TRUE(shortPixels == pixels(target)) << i;
        if (self) target.ClearColorKey();
        // Removes this round's region, so the next one does not get intersected with it.
        if (clip) view->PushClipRegion(nullptr, true);
    }
}
