/*
 * Draws a 40 by 30 hex map shrunk into small surfaces and checks single pixels of the result, with
 * no real screen. Each test gets a new frame, map and view. The view keeps its last overview
 * picture, so a test that writes straight into the map records has to drop that picture before it
 * draws again, while the view's own setters are expected to see to it themselves.
 */
#include "mapview/MapOverview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "model/HexMap.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"

namespace fs = std::filesystem;

namespace {

class MapOverviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved = fs::current_path();
        fs::current_path(TARVEL_BUILD_DATA);
        Headless().Reset();
        Headless().SetScreenSize(Size(320, 240));
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 800, 600), nullptr));
        // Columns 0 to 19 get letter 0 and the rest 1, so the area boundary runs between columns
        // 19 and 20.
        for (int x = 0; x < map.columns; ++x)
            for (int y = 0; y < map.rows; ++y) map.letters.At(x, y) = x < 20 ? 0 : 1;
        view = std::make_unique<MapOverview>(&map);
        ASSERT_TRUE(view->Create("", 0, Rect(0, 0, 200, 150), &frame, 10));
    }
    void TearDown() override
    {
        view->DestroyWindow();
        view.reset();
        frame.DestroyWindow();
        fs::current_path(saved);
    }

    // Each call draws on a new surface, but the view's cache lives on between calls.
    Colour Overview(int w, int h, int x, int y)
    {
        Surface target(w, h);
        DC dc(&target);
        view->DrawOverview(dc, w, h);
        return target.GetPixel(x, y) & kColourMask;
    }

    fs::path saved;
    Application app{"Tarvel51"};
    Window frame;
    HexMap map{40, 30};
    std::unique_ptr<MapOverview> view;
};

TEST_F(MapOverviewTest, HexPointsOnTheOverview)
{
    // Forty columns in 160 pixels make 4 pixels a column, with the point in the middle: 2, then 6.
    // Rows are 4 pixels too, and column 1 stands half a row higher than column 0, hence 2 against
    // 4.
    EXPECT_EQ(view->OverviewX(0, 0, 160), 2);
    EXPECT_EQ(view->OverviewY(0, 0, 120), 4);
    EXPECT_EQ(view->OverviewX(1, 0, 160), 6);
    EXPECT_EQ(view->OverviewY(1, 0, 120), 2);
}

TEST_F(MapOverviewTest, TheCacheIsBuiltOncePerSize)
{
    Overview(160, 120, 0, 0);
    const BitmapSurface* first = view->OverviewCache();
    ASSERT_NE(first, nullptr);
    // The surface pointer is compared, as the BitmapSurface around it could stay put while its
    // pixels are rebuilt.
    const Surface* pixels = first->surface.get();
    Overview(160, 120, 0, 0);
    EXPECT_EQ(view->OverviewCache()->surface.get(), pixels);
    Overview(80, 60, 0, 0);
    EXPECT_EQ(view->OverviewCache()->width, 80);
    view->SetAreaBoundaries(true);
    EXPECT_EQ(view->OverviewCache(), nullptr);
}

TEST_F(MapOverviewTest, GroundRoadsRiversAndBoundaries)
{
    // Plain clear ground at level 0 samples the ground sheet.
    const Colour ground = Overview(160, 120, 41, 41);
    EXPECT_NE(ground, RGB(0, 0, 0));
    // A primary road from hex (10, 10) up to (10, 9).
    map.RecordOf(10, 10).hexsides[HexsidePrimary] = DirectionSet(Direction::Up);
    // A river on the down-right side of hex (30, 20).
    map.RecordOf(30, 20).hexsides[HexsideRiver] = DirectionSet(Direction::DownRight);
    // The records were changed without the view knowing, so the kept picture would still show bare
    // ground.
    view->DropOverviewCache();
    const int rx = view->OverviewX(10, 10, 160), ry = (view->OverviewY(10, 10, 120) + view->OverviewY(10, 9, 120)) / 2;
    EXPECT_EQ(Overview(160, 120, rx, ry), RGB(96, 96, 96));
    // 120 / 60 is half of a 4-pixel row, which moves the point from the hex's centre to its lower
    // edge, where the down-right side begins.
    const int wx = view->OverviewX(30, 20, 160), wy = view->OverviewY(30, 20, 120) + 120 / 60;
    EXPECT_EQ(Overview(160, 120, wx, wy), RGB(0, 128, 179));
    // Frozen ground turns the river brown.
    view->SetGroundCondition(4, false);
    // Nothing drops the cache by hand here, so the brown also shows that the new ground condition
    // reached the kept picture.
    EXPECT_EQ(Overview(160, 120, wx, wy), RGB(175, 120, 79));
    // Area boundaries show once switched on: the line between columns 19 and 20.
    const int bx = view->OverviewX(19, 10, 160), by = view->OverviewY(19, 10, 120) + 1;
    EXPECT_NE(Overview(160, 120, bx, by), RGB(255, 255, 0));
    view->SetAreaBoundaries(true);
    EXPECT_EQ(Overview(160, 120, bx, by), RGB(255, 255, 0));
}

TEST_F(MapOverviewTest, FrameAndHotSpotAreDrawnOverIt)
{
    Surface target(160, 120);
    DC dc(&target);
    view->DrawOverviewWithFrame(dc, 160, 120);
    // The visible area starts at the map's top-left corner.
    EXPECT_EQ(target.GetPixel(1, 12) & kColourMask, RGB(255, 51, 0));
    // Hot spot (0, 0): a red square around its scaled centre.
    const int x = view->HexCenterX(0, 0) * 160 / view->MapPixelWidth();
    const int y = view->HexCenterY(0, 0) * 120 / view->MapPixelHeight();
    EXPECT_EQ(target.GetPixel(x + 2, y - 3) & kColourMask, RGB(255, 0, 0));
}

}  // namespace
