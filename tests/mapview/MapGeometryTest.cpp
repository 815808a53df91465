/*
 * Checks the hex geometry without opening a window: map size, hex centres, hit tests, cursors and
 * scroll offsets are read from a view over a map whose size the tests choose.
 */
#include "mapview/MapGeometry.h"

#include <gtest/gtest.h>

#include "model/HexMap.h"
#include "platform/core/Application.h"
#include "platform/core/Cursor.h"
#include "platform/headless/Headless.h"

namespace {

TEST(MapGeometry, ReadsTheBattleMap)
{
    Headless().Reset();
    Application app("Tarvel51");
    HexMap map(10, 8);
    map.RecordOf(3, 4).elevation = 2;
    MapGeometry view(&map);
    EXPECT_EQ(view.GetViewMode(), kView2DNormal);
    EXPECT_EQ(view.Map(), &map);
    EXPECT_EQ(view.MapPixelWidth(), 26 * 11);
    // Half a hex of 30 pixels, another half because column 3 is odd, and four rows of 30.
    EXPECT_EQ(view.HexCenterY(3, 4), 15 + 15 + 120);
    view.StoreViewMode(kView3DNormal);
    EXPECT_TRUE(view.Is3DView());
    // The 12 taken off belongs to the elevation of 2 set above, which the 2D centre does not use.
    EXPECT_EQ(view.HexCenterY(3, 4), 64 + 21 + 172 - 12);
    // A point beyond the map gives its last hex, so a map of 10 by 8 yields (9, 7).
    EXPECT_EQ(view.PixelToHex(5000, 5000), (HexCoord{9, 7}));
    // The editor may change the map's size under the window: the geometry follows it.
    map.AllocateHexMap(4, 4);
    EXPECT_EQ(view.PixelToHex(5000, 5000), (HexCoord{3, 3}));
    view.SetMap(nullptr);
    EXPECT_EQ(view.PixelToHex(5000, 5000), (HexCoord{0, 0}));
}

TEST(MapGeometry, CursorsAndScrollOffsets)
{
    Headless().Reset();
    Application app("Tarvel51");
    HexMap map(30, 30);
    MapGeometry view(&map);
    EXPECT_EQ(view.GetCursorEntry(0), Cursor::LoadResource(1));
    EXPECT_EQ(view.GetCursorEntry(1), Cursor::LoadResource(2));
    // Screen-sized work surfaces, whatever the window's size.
    EXPECT_EQ(view.SurfaceWidth(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(view.SurfaceHeight(), GetSystemMetrics(SM_CYSCREEN));
    view.SetHScrollRange(view.ColumnPitch(), 20);
    view.SetVScrollRange(view.HexHeight(), 20);
    view.SetHScrollPosQuiet(3);
    view.SetVScrollPosQuiet(2);
    // Three columns of 26 pixels, and below two rows of 30.
    EXPECT_EQ(view.ScrollOffsetX(), 78);
    EXPECT_EQ(view.ScrollOffsetY(), 60);
    EXPECT_EQ(view.ScrollOffset(), Point(78, 60));
}

}  // namespace
