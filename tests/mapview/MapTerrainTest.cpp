/*
 * Checks what the terrain view draws by reading pixels back from its work surfaces, mostly on a
 * small map that FillMap seeds with mixed terrain, roads, rivers and labels. Several tests draw
 * the same scene by two routes and count differing pixels: a whole picture against patched
 * rectangles, a used view against a new one, layered columns against separate passes. Others read
 * state, sheets and the presents that the headless platform records. The fixture switches to the
 * build data directory before creating the view, because sheets are found by relative path; the
 * last test uses that to run without them.
 */
#include "mapview/MapTerrain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "model/HexMap.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"

namespace fs = std::filesystem;

namespace {

constexpr Colour kMagenta = RGB(255, 0, 255);

// Replaces the whole set for this kind in one hex record; the matching side of the neighbouring
// hex is left as it is.
void SetSides(HexMap& map, int x, int y, int kind, unsigned mask)
{
    map.RecordOf(x, y).hexsides[kind] = DirectionSet(mask);
}

// A map with a bit of everything the 2D passes draw.
void FillMap(HexMap& map)
{
    const int kinds[] = {TerrainClear, TerrainForest, TerrainField, TerrainVillage, TerrainTown, TerrainMarsh,
                         TerrainOrchard, TerrainRough, TerrainCity, TerrainBeach, TerrainBrush, TerrainImpassible};
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            HexRecord& r = map.RecordOf(x, y);
            // Since 7 and 12 share no factor, twelve neighbouring columns of a row run through all
            // the kinds. Hex (1, 2) gives 7 + 6 = 13, so index 1, forest.
            r.terrain = kinds[(x * 7 + y * 3) % 12];
            r.elevation = (x + y) % 5;
        }
    // Has to follow the loop above, which would overwrite the water.
    // TerrainIsDrawnAndTheMarginsAreBlack samples this column.
    for (int y = 0; y < map.rows; ++y) map.RecordOf(6, y).terrain = TerrainWater;
    for (int y = 0; y < map.rows; ++y) SetSides(map, 3, y, HexsideSecondary, Direction::Up | Direction::Down);
    // The fixed hexes from here on need a map of at least 8 columns and 7 rows.
    SetSides(map, 6, 4, HexsidePrimary, Direction::Up | Direction::Down);
    SetSides(map, 2, 2, HexsideTrail, Direction::UpRight | Direction::DownLeft);
    SetSides(map, 4, 3, HexsideRiver, Direction::Up | Direction::UpRight);
    SetSides(map, 5, 5, HexsideStream, Direction::DownRight);
    SetSides(map, 5, 6, HexsideCliff, Direction::Down | Direction::UpLeft);
    SetSides(map, 7, 2, HexsideMedBridge, Direction::Up);
    SetSides(map, 1, 5, HexsideRail, Direction::UpRight | Direction::Down | Direction::UpLeft);
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) map.letters.At(x, y) = x < 5 ? 0 : 1;
    MapLabel label;
    label.x = 4.5;
    label.y = 3.5;
    label.size = 1;
    label.alignment = 1;
    label.text = String("Ravensbruck");
    map.AddMapLabel(label);
    // The same label object is filled again, so each field that differs must be set anew. Size 0
    // matters: PlaceLabelsStandInTheirBoxes expects this label to vanish when zoomed out.
    label.x = 2.2, label.y = 6.0, label.size = 0, label.alignment = 0, label.colourKind = 1;
    label.text = String("Mill");
    map.AddMapLabel(label);
}

class MapTerrainTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved = fs::current_path();
        fs::current_path(TARVEL_BUILD_DATA);
        Headless().Reset();
        Headless().SetScreenSize(Size(640, 480));
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 800, 600), nullptr));
        FillMap(map);
        view = std::make_unique<MapTerrain>(&map);
        ASSERT_TRUE(view->Create("", 0, Rect(0, 0, 300, 220), &frame, 10));
        // Drops what creation presented, leaving the list to the test itself.
        Headless().presents.clear();
    }
    void TearDown() override
    {
        view->DestroyWindow();
        view.reset();
        frame.DestroyWindow();
        fs::current_path(saved);
    }

    // The composed client area.
    Surface Snapshot() const
    {
        // The second work surface holds the finished picture. It is copied into a surface of its
        // own, so later repaints leave the result alone.
        const Size c = view->GetClientSize();
        Surface s(c.cx, c.cy);
        s.Blit(Rect(0, 0, c.cx, c.cy), *view->WorkSurface2(), Point(0, 0));
        return s;
    }

    fs::path saved;
    // Members are destroyed in reverse order, so the view goes before the map it was given and the
    // application outlasts the windows.
    Application app{"Tarvel51"};
    Window frame;
    HexMap map{14, 12};
    std::unique_ptr<MapTerrain> view;
};

TEST_F(MapTerrainTest, GeneratedSheetsLoadWithTheirSizesAndColourKey)
{
    // A sheet that fails to load is reported by message box, so an empty list means that creation
    // found them all.
    EXPECT_TRUE(Headless().messageBoxes.empty());
    for (int i = 0; i < kMapSheetCount; ++i) {
        SCOPED_TRACE(MapSheetBaseName(i, 0));
        const SheetGrid g = MapSheetGrid(i);
        const SheetPair& pair = view->Sheet(i);
        // Fatal on purpose: the lines below dereference both surfaces.
        ASSERT_TRUE(pair.full.surface && pair.half.surface);
        EXPECT_EQ(pair.full.width, g.FullWidth());
        EXPECT_EQ(pair.full.height, g.FullHeight());
        EXPECT_EQ(pair.half.width, g.HalfWidth());
        EXPECT_EQ(pair.half.height, g.HalfHeight());
        EXPECT_TRUE(pair.full.hasColorKey && pair.half.hasColorKey);
        EXPECT_EQ(pair.full.surface->GetPixel(0, 0) & kColourMask, kMagenta);
        EXPECT_EQ(pair.half.surface->GetPixel(0, 0) & kColourMask, kMagenta);
    }
    for (int i = 0; i < kSymbolSheetCount; ++i) {
        const SheetGrid g = SymbolSheetGrid(i);
        const BitmapSurface& s = view->SymbolSheetAt(i);
        ASSERT_TRUE(s.surface) << SymbolSheetFileName(i);
        EXPECT_EQ(s.width, g.FullWidth());
        EXPECT_EQ(s.height, g.FullHeight());
        EXPECT_EQ(s.surface->GetPixel(0, 0) & kColourMask, kMagenta);
    }
    EXPECT_EQ(TerrainSymbolSheet, &view->SymbolSheetAt(kSymbols2DLarge));
    ASSERT_NE(MapSymbolPicture, nullptr);
    EXPECT_EQ(MapSymbolPicture->TransparentColour() & kColourMask, kMagenta);
    // Every ground condition has its sheets.
    for (int ground = 1; ground <= 4; ++ground) {
        view->SetGroundCondition(ground, false);
        EXPECT_TRUE(view->Sheet(kSheet2DGround).full.surface) << ground;
        EXPECT_TRUE(view->Sheet(kSheet3DTrees).half.surface) << ground;
    }
    // Asked again because the loop loaded further sheets.
    EXPECT_TRUE(Headless().messageBoxes.empty());
}

TEST_F(MapTerrainTest, AnyRectangleRepaintsToTheSamePicture)
{
    view->SetLabelsShown(true);
    view->SetAreaBoundaries(true);
    view->SetMapContours(true);
    // The 3D views have their own test, over cliffs.
    for (int mode : {kView2DNormal, kView2DZoomOut}) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 6, 5);
        const Surface whole = Snapshot();
        const Point o = view->ScrollOffset();
        // Client coordinates. The list holds a strip one pixel wide, a band over the full width
        // and a single pixel in the corner, where rounding to whole hexes could leave gaps.
        const Rect rects[] = {Rect(0, 0, 40, 30), Rect(57, 33, 131, 97), Rect(150, 100, 151, 220),
                              Rect(0, 180, 300, 220), Rect(299, 0, 300, 1)};
        for (Rect r : rects) {
            // Garbage under the rectangle on both surfaces: the repaint must cover all of it.
            view->WorkSurface1()->FillRect(r, RGB(1, 2, 3));
            view->WorkSurface2()->FillRect(r, RGB(1, 2, 3));
            // The fills above use client coordinates, while PaintMapRect takes map coordinates;
            // the scroll offset is the difference.
            r.OffsetRect(o.x, o.y);
            view->PaintMapRect(r, true);
        }
        const Surface again = Snapshot();
        // Counting gives one failure with a total instead of one for each pixel.
        int differ = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
                if ((whole.GetPixel(x, y) & kColourMask) != (again.GetPixel(x, y) & kColourMask)) ++differ;
        EXPECT_EQ(differ, 0);
    }
}

// Hex outlines are kept per map and view: a view that has drawn the other
// views, and the map's levels before they were read anew, draws what a new
// view draws.
TEST_F(MapTerrainTest, KeptOutlinesDrawAsANewView)
{
    auto picture = [](const MapTerrain& v) {
        const Size c = v.GetClientSize();
        Surface s(c.cx, c.cy);
        s.Blit(Rect(0, 0, c.cx, c.cy), *v.WorkSurface2(), Point(0, 0));
        return s;
    };
    // Visiting all four views makes this one keep outlines for each of them, drawn from the old
    // elevations.
    for (int mode : {kView2DNormal, kView2DZoomOut, kView3DNormal, kView3DZoomOut}) view->SetViewMode(mode, 6, 5);
    // Written straight to the records; the view learns of the new levels through ResetView below.
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) map.RecordOf(x, y).elevation = (2 * x + 3 * y) % 4;
    view->ResetView();
    for (int mode : {kView3DZoomOut, kView2DNormal, kView3DNormal, kView2DZoomOut}) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 6, 5);
        MapTerrain other(&map);
        ASSERT_TRUE(other.Create("", 0, Rect(0, 0, 300, 220), &frame, 11));
        // With blinking on, the hot spot outline could be hidden in one view and shown in the
        // other.
        other.SetBlinkHotSpot(false);
        view->SetBlinkHotSpot(false);
        other.SetViewMode(mode, 6, 5);
        const Surface want = picture(other), got = picture(*view);
        other.DestroyWindow();
        int differ = 0;
        for (int y = 0; y < want.Height(); ++y)
            for (int x = 0; x < want.Width(); ++x)
                if ((want.GetPixel(x, y) & kColourMask) != (got.GetPixel(x, y) & kColourMask)) ++differ;
        EXPECT_EQ(differ, 0);
    }
}

// Damage of every kind on some hexes, so that the 2D passes draw all they can.
class DamagedTerrain : public MapTerrain {
public:
    using MapTerrain::MapTerrain;
    // The rules in this class are plain arithmetic on the hex position, so damage is spread over
    // the map and stays the same from call to call.
    bool HexRailDamaged(int c, int r) const override { return (c + r) % 5 == 0; }
    bool HexBridgeDamagedToward(int c, int r, Direction d) const override { return (3 * c + r + d.Value()) % 4 == 0; }
    DirectionSet HexAntiTankDitches(int c, int r) const override
    {
        return DirectionSet((c + 2 * r) % 7 == 0 ? Direction::Up | Direction::DownRight | Direction::Down : 0u);
    }
    bool HexBridgeDamaged(int c, int r) const override { return (c + r) % 3 == 0; }
    // True when column and row are both 1 or both 3 modulo 4: (3, 3) gives 9, remainder 1, while
    // (1, 3) gives 3.
    bool HexHasRubble(int c, int r) const override { return (c * r) % 4 == 1; }
};

// Column by column with the layers lagging, the terrain is what the passes
// and the line overlays leave drawn one after another over the whole rectangle.
TEST_F(MapTerrainTest, ColumnsDrawnInStepsMatchWholeLayers)
{
    HexMap big(40, 30);
    FillMap(big);
    // A fixed seed makes a failure repeatable.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        // Unsigned arithmetic wraps modulo 2 to the 32nd. The low 8 bits are shifted out because
        // in such a generator they repeat after short cycles.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int x = 0; x < big.columns; ++x)
        for (int y = 0; y < big.rows; ++y) {
            HexRecord& r = big.RecordOf(x, y);
            if (next(3) == 0) r.terrain = TerrainWater;
            r.elevation = static_cast<int>(next(6));
            // About one set in four is replaced by a random mask from 0 to 63, one bit for each of
            // the six sides.
            for (int k = 0; k < kHexsideKinds; ++k)
                if (next(4) == 0) r.hexsides[k] = DirectionSet(next(64));
            big.letters.At(x, y) = static_cast<std::int32_t>(next(3));
        }
    DamagedTerrain v(&big);
    ASSERT_TRUE(v.Create("", 0, Rect(0, 0, 300, 220), &frame, 12));
    v.SetBlinkHotSpot(false);
    const Size clientSize = v.GetClientSize();
    // Paints mapRect on the first work surface by one of two routes and returns a copy. Both start
    // from the same fill, so a pixel that neither touches compares equal, and one that a single
    // route misses can show up.
    auto draw = [&](const Rect& mapRect, bool layered) {
        v.WorkSurface1()->FillRect(Rect(0, 0, 640, 480), RGB(1, 2, 3));
        const Region clip(mapRect);
        v.PushClipRegion(&clip, true);
        if (layered) {
            v.DrawTerrainRect(mapRect);
        } else {
            // The reference route: margins, then the hexes in range, then outlines, contours and
            // boundaries. The order counts, since later lines are drawn over earlier ones.
            v.PaintMapMargins(mapRect);
            const HexRange h = v.VisibleHexRange(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height());
            v.DrawTerrainHexes(h.firstColumn, h.firstRow, h.columnCount, h.rowCount);
            v.DrawHexOutlines(mapRect);
            v.DrawContours(mapRect);
            v.DrawBoundaries(mapRect);
        }
        v.PushClipRegion(nullptr, true);
        Surface s(640, 480);
        s.Blit(Rect(0, 0, 640, 480), *v.WorkSurface1(), Point(0, 0));
        return s;
    };
    const struct {
        bool contours, boundaries, outlines;
    } overlays[] = {{true, true, true}, {false, false, true}, {false, true, false}};
    // First, middle and last hex of the 40 by 30 map, so that opposite corners with their margins
    // are covered too.
    const HexCoord centres[] = {{0, 0}, {20, 15}, {39, 29}};
    for (int mode : {kView2DNormal, kView2DZoomOut})
        for (const auto& o : overlays)
            for (HexCoord at : centres) {
                SCOPED_TRACE(testing::Message() << "view " << mode << " lines " << o.contours << o.boundaries
                                                << o.outlines << " at " << at.column << "," << at.row);
                v.SetMapContours(o.contours);
                v.SetAreaBoundaries(o.boundaries);
                v.SetHexOutlines(o.outlines);
                v.SetViewMode(mode, at.column, at.row);
                // Taken after SetViewMode, because the new mode and centre change which part of
                // the map is visible.
                const Rect client = v.ClientMapRect();
                // The second rectangle begins 37 pixels in and 11 down, so its edges cut through
                // hexes.
                const Rect rects[] = {client, Rect(client.left + 37, client.top + 11, client.left + 170, client.bottom)};
                for (const Rect& r : rects) {
                    // The initializers run from left to right, and each call refills the surface,
                    // so the second draw does not build on the first.
                    const Surface want = draw(r, false), got = draw(r, true);
                    // The clip keeps all drawing inside the client.
                    int differ = 0;
                    for (int y = 0; y < clientSize.cy; ++y)
                        for (int x = 0; x < clientSize.cx; ++x)
                            if (want.GetPixel(x, y) != got.GetPixel(x, y)) ++differ;
                    EXPECT_EQ(differ, 0);
                }
            }
    v.DestroyWindow();
}

TEST_F(MapTerrainTest, TerrainIsDrawnAndTheMarginsAreBlack)
{
    view->RedrawAll();
    const Surface s = Snapshot();
    // Left of the first column's drawn area lies the margin.
    EXPECT_EQ(s.GetPixel(2, 100) & kColourMask, RGB(0, 0, 0));
    // Inside the map no white of the fresh surface is left between the tiles.
    int white = 0;
    for (int y = 60; y < 200; ++y)
        for (int x = 40; x < 280; ++x)
            if ((s.GetPixel(x, y) & kColourMask) == RGB(255, 255, 255)) ++white;
    EXPECT_EQ(white, 0);
    // The water column shows water.
    const int wx = view->HexCenterX(6, 3), wy = view->HexCenterY(6, 3);
    const Colour w = s.GetPixel(wx - 6, wy + 6) & kColourMask;
    EXPECT_GT(w & 0xFF, (w >> 16) & 0xFF);
}

TEST_F(MapTerrainTest, ResetRepaintsTheWholeViewOnce)
{
    // Moves both hexes away from (0, 0), so the reset has something to undo.
    view->SetHotSpot(4, 4);
    view->SetLastClickedHex(3, 3);
    // Flushes painting still pending, so that just the reset's own present is counted.
    view->UpdateWindow();
    Headless().presents.clear();
    view->ResetView();
    EXPECT_EQ(view->HotSpot(), (HexCoord{0, 0}));
    EXPECT_EQ(view->LastClickedHex(), (HexCoord{0, 0}));
    EXPECT_EQ(view->CompassHex(), (HexCoord{1, 1}));
    ASSERT_EQ(Headless().presents.size(), 1u);
    EXPECT_EQ(Headless().presents[0].src, view->GetClientRect());
}

TEST_F(MapTerrainTest, ShrinkingPaintsNothingAndGrowingRepaints)
{
    view->RedrawAll();
    view->UpdateWindow();
    Headless().presents.clear();
    view->MoveWindow(Rect(0, 0, 250, 200));
    EXPECT_TRUE(Headless().presents.empty());
    const Size small = view->GetClientSize();
    // Growing by a single pixel must present the whole client area, not just the new column.
    view->MoveWindow(Rect(0, 0, 251, 200));
    ASSERT_FALSE(Headless().presents.empty());
    EXPECT_EQ(Headless().presents.back().src, Rect(0, 0, small.cx + 1, small.cy));
}

TEST_F(MapTerrainTest, CompassMovesNearTheTopLeftWhenLabelsAreShown)
{
    // Scroll positions with the compass hex they must give. The column is one right of the scroll
    // column. On an odd column the row is one below the scroll row, so (0, 2) gives (1, 3); on an
    // even one it equals the scroll row, as 7 does, but 0 becomes 1.
    struct Case {
        int h, v;
        HexCoord compass;
    } cases[] = {{4, 0, {5, 1}}, {3, 0, {4, 1}}, {3, 7, {4, 7}}, {0, 2, {1, 3}}};
    HexMap big(40, 40);
    MapTerrain wide(&big);
    ASSERT_TRUE(wide.Create("", 0, Rect(0, 0, 100, 100), &frame, 11));
    for (const Case& c : cases) {
        // Labels go off first, because it is switching them on that places the compass.
        wide.SetLabelsShown(false);
        wide.SetHScrollPosQuiet(c.h);
        wide.SetVScrollPosQuiet(c.v);
        // Guards against a scroll range too short for the case, which would make the comparison
        // below meaningless.
        ASSERT_EQ(wide.GetHScrollPos(), c.h);
        wide.SetLabelsShown(true);
        EXPECT_EQ(wide.CompassHex(), c.compass) << c.h << "," << c.v;
    }
    wide.DestroyWindow();
}

TEST_F(MapTerrainTest, GroundConditionReloadsOnlyOnChange)
{
    // An unchanged address shows that setting the current condition again loads nothing.
    const Surface* normal = view->Sheet(kSheet2DGround).full.surface.get();
    view->SetGroundCondition(0, true);
    EXPECT_EQ(view->Sheet(kSheet2DGround).full.surface.get(), normal);
    view->SetGroundCondition(3, false);
    EXPECT_EQ(view->GetGroundCondition(), 3);
    // From here on a pixel is compared rather than the address, since a new surface may land where
    // an old one was freed.
    const Colour snow = view->Sheet(kSheet2DGround).full.surface->GetPixel(19, 16);
    view->SetGroundCondition(4, false);
    // Frozen shows the same snow sheets.
    EXPECT_EQ(view->Sheet(kSheet2DGround).full.surface->GetPixel(19, 16), snow);
    view->SetGroundCondition(0, false);
    EXPECT_NE(view->Sheet(kSheet2DGround).full.surface->GetPixel(19, 16), snow);
}

TEST_F(MapTerrainTest, SheetCellsAreHalvedInTheZoomedOutViews)
{
    SheetPair pair;
    ASSERT_TRUE(pair.full.CreateBlankBitmapSurface(200, 40));
    ASSERT_TRUE(pair.half.CreateBlankBitmapSurface(100, 20));
    // Each pixel encodes its own source position, x + 1000 * y, and the half sheet adds 500000, so
    // a pixel read back tells which sheet and spot it came from.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) pair.full.surface->SetPixel(x, y, static_cast<Colour>(x + 1000 * y));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) pair.half.surface->SetPixel(x, y, static_cast<Colour>(500000 + x + 1000 * y));
    Surface* s1 = view->WorkSurface1();
    s1->Fill(RGB(255, 255, 255));
    // The cell is centred on (100, 100): its left edge is 100 - 19 = 81 and its top 100 - 16 = 84.
    // The last pixel, (118, 115), comes from source column 76 + 37 = 113 and row 31.
    view->DrawSheetCell(pair, 100, 100, 38, 32, 76, 0, true);
    EXPECT_EQ(s1->GetPixel(81, 84) & kColourMask, 76u);
    EXPECT_EQ(s1->GetPixel(118, 115) & kColourMask, 113u + 31000u);
    EXPECT_EQ(s1->GetPixel(80, 84) & kColourMask, RGB(255, 255, 255));
    EXPECT_EQ(s1->GetPixel(119, 100) & kColourMask, RGB(255, 255, 255));
    view->StoreViewMode(kView2DZoomOut);
    view->SetHScrollPosQuiet(0);
    view->SetVScrollPosQuiet(0);
    s1->Fill(RGB(255, 255, 255));
    // The same arguments now take half of everything: 19 by 16 pixels from source column 38, with
    // the left edge at 100 - 9 = 91 and the top at 92. The last pixel, (109, 107), is source
    // column 56, row 15.
    view->DrawSheetCell(pair, 100, 100, 38, 32, 76, 0, true);
    EXPECT_EQ(s1->GetPixel(91, 92) & kColourMask, 500038u);
    EXPECT_EQ(s1->GetPixel(109, 107) & kColourMask, 500056u + 15000u);
    EXPECT_EQ(s1->GetPixel(110, 107) & kColourMask, RGB(255, 255, 255));
}

TEST_F(MapTerrainTest, PlaceLabelsStandInTheirBoxes)
{
    view->SetViewMode(kView2DNormal, 0, 0);
    view->SetLabelsShown(true);
    const Surface s = Snapshot();
    const Point o = view->ScrollOffset();
    // "Ravensbruck", size 1 (Arial 18 bold), centred on its anchor.
    Surface scratch(10, 10);
    // Measures the text with the label's font, so the expected box follows whatever metrics the
    // platform gives.
    DC dc(&scratch);
    dc.SelectObject(Font("Arial", 18, FW_BOLD));
    const Size ext = dc.GetTextExtent("Ravensbruck");
    const int X = view->LabelPointX(4.5, 3.5) - o.x, Y = view->LabelPointY(4.5, 3.5) - o.y;
    // The box is the text width plus 5 pixels on either side and stands on the anchor, so its top
    // is one text height above it. A black border one pixel thick encloses white.
    const int left = X - 5 - ext.cx / 2, top = Y - ext.cy, right = left + ext.cx + 10;
    EXPECT_EQ(s.GetPixel(left, top) & kColourMask, RGB(0, 0, 0));
    EXPECT_EQ(s.GetPixel(right - 1, top) & kColourMask, RGB(0, 0, 0));
    EXPECT_EQ(s.GetPixel(left + 1, top + 1) & kColourMask, RGB(255, 255, 255));
    EXPECT_EQ(s.GetPixel(right - 2, top + 1) & kColourMask, RGB(255, 255, 255));
    // Zoomed out, a size-0 label is not drawn at all: its box leaves no white.
    view->SetViewMode(kView2DZoomOut, 0, 0);
    const Surface z = Snapshot();
    view->SetLabelsShown(false);
    const Surface plain = Snapshot();
    // The area scanned is where the small label would stand, compared with a picture that has
    // labels switched off.
    const int mx = view->LabelPointX(2.2, 6.0) - view->ScrollOffset().x;
    const int my = view->LabelPointY(2.2, 6.0) - view->ScrollOffset().y;
    for (int y = my - 8; y < my + 4; ++y)
        for (int x = mx - 4; x < mx + 30; ++x) ASSERT_EQ(z.GetPixel(x, y), plain.GetPixel(x, y)) << x << "," << y;
}

TEST_F(MapTerrainTest, HotSpotMovesAndBlinks)
{
    view->RedrawAll();
    view->SetHotSpot(3, 2);
    EXPECT_EQ(view->HotSpot(), (HexCoord{3, 2}));
    EXPECT_TRUE(view->HotSpotOutlineVisible());
    const int x = view->HexCenterX(3, 2) - view->ScrollOffset().x, y = view->HexCenterY(3, 2) - view->ScrollOffset().y;
    // In 2D the outline is a square one pixel inside the frame, half a pitch out.
    const int edge = x - view->ColumnPitch() + view->HalfColumnPitch() + 1;
    EXPECT_EQ(Snapshot().GetPixel(edge, y) & kColourMask, RGB(255, 0, 0));
    // Sending the timer message by hand toggles the outline at once, with no real time passing.
    view->SendMessage(WM_TIMER, MapTerrain::kBlinkTimer, 0);
    EXPECT_FALSE(view->HotSpotOutlineVisible());
    EXPECT_NE(Snapshot().GetPixel(edge, y) & kColourMask, RGB(255, 0, 0));
    view->SendMessage(WM_TIMER, MapTerrain::kBlinkTimer, 0);
    EXPECT_EQ(Snapshot().GetPixel(edge, y) & kColourMask, RGB(255, 0, 0));
    // Without blinking the outline stays.
    view->SetBlinkHotSpot(false);
    EXPECT_TRUE(view->HotSpotOutlineVisible());
}

// Does without the fixture, since that one moves to the directory where the sheets are.
TEST(MapTerrainAlone, MissingSheetsAreToldAndDrawNothing)
{
    const fs::path saved = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    Headless().Reset();
    Headless().SetScreenSize(Size(200, 200));
    Headless().AcceptUnscriptedMessageBoxes(true);
    {
        // The inner block ends the application and its windows before the directory is restored.
        Application app("Tarvel51");
        Window frame;
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 400, 400), nullptr));
        HexMap map(6, 6);
        MapTerrain view(&map);
        ASSERT_TRUE(view.Create("", 0, Rect(0, 0, 100, 100), &frame, 10));
        ASSERT_FALSE(Headless().messageBoxes.empty());
        EXPECT_EQ(Headless().messageBoxes[0].caption, "Direct Draw Message");
        EXPECT_NE(Headless().messageBoxes[0].text.find("Failure to create bitmap surface: Map/"), std::string::npos);
        // Must get through with null sheet surfaces.
        view.RedrawAll();
        EXPECT_FALSE(view.Sheet(kSheet2DFeatures).full.surface);
        view.DestroyWindow();
        frame.DestroyWindow();
    }
    fs::current_path(saved);
}

}  // namespace
