/*
 * Checks how the 3D terrain layer composes a hex from sheet cells: which sheet, which source
 * rectangle, where and in what order. Most tests build an 8 x 8 map, set a few records around hex
 * (4, 4), and draw that hex in a view without a window while a trace collects the cells. Expected
 * positions are given as offsets from the hex centre. The last tests load map sources into a real
 * window, where they compare pixels after repaints and scrolls and check that the traced cells lie
 * on their sheets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mapview/MapTerrain.h"
#include "mapview/SheetCells.h"
#include "model/HexMap.h"
#include "platform/core/Application.h"
#include "platform/gfx/Bmp.h"
#include "platform/headless/Headless.h"
#include "tools/mapmake/MapSource.h"

namespace fs = std::filesystem;

namespace {

// The terrain layer with the battle-state answers the unit layer would give, the same for every hex.
class StateTerrain : public MapTerrain {
public:
    using MapTerrain::MapTerrain;
    // These answers are public so that a test can change them between two draws of the same view.
    DirectionSet ditches;
    unsigned damagedSides = 0;
    bool bridgeDamaged = false;

    DirectionSet HexAntiTankDitches(int, int) const override { return ditches; }
    bool HexBridgeDamagedToward(int, int, Direction d) const override
    {
        // The set bits name the directions whose crossing or ditch counts as damaged, whatever the
        // hex.
        return (damagedSides & static_cast<unsigned>(d.Value())) != 0;
    }
    bool HexBridgeDamaged(int, int) const override { return bridgeDamaged; }
};

// Replaces the whole mask of one kind on one hex. The neighbour's record stays as it is, so a side
// recorded by both hexes needs two calls.
void SetSides(HexMap& map, int x, int y, int kind, unsigned mask)
{
    map.RecordOf(x, y).hexsides[kind] = DirectionSet(mask);
}

// A file that cannot be opened fails too, with an empty error text after the path. The result is
// returned as well as reported, so that the caller can stop its test before drawing a map that did
// not load.
bool LoadMapSource(const fs::path& path, HexMap& map)
{
    std::ifstream in(path);
    std::string error;
    const bool ok = in && ParseMapSource(in, map, error);
    EXPECT_TRUE(ok) << path << ": " << error;
    return ok;
}

// Copies the client-sized top left part of the second work surface, the composed picture. Being a
// copy, it stays unchanged while the view goes on drawing.
Surface ClientPicture(MapTerrain& view)
{
    const Size c = view.GetClientSize();
    Surface s(c.cx, c.cy);
    s.Blit(Rect(0, 0, c.cx, c.cy), *view.WorkSurface2(), Point(0, 0));
    return s;
}

// Compares colours alone, over the size of a, so b must be at least that large. A count says more
// in a failure than a plain yes or no.
int DifferingPixels(const Surface& a, const Surface& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if ((a.GetPixel(x, y) & kColourMask) != (b.GetPixel(x, y) & kColourMask)) ++n;
    return n;
}

// The pictures stay in the build folder for a look.
void KeepPicture(const Surface& s, const std::string& name)
{
    const fs::path dir = fs::path(TARVEL_BUILD_DATA).parent_path() / "screenshots";
    // With an error code the call does not throw, and the code is not looked at: a folder that
    // cannot be made does not fail the test.
    std::error_code ec;
    fs::create_directories(dir, ec);
    SaveBmpFile((dir / name).string(), s);
}

class Terrain3DTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Relative paths resolve against the build data folder during a test; TearDown goes back
        // to the saved folder.
        saved = fs::current_path();
        fs::current_path(TARVEL_BUILD_DATA);
        Headless().Reset();
        Headless().SetScreenSize(Size(1024, 768));
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 1200, 900), nullptr));
    }
    void TearDown() override
    {
        // A test may end without having made a view. If there is one, its window and object go
        // before the parent frame.
        if (view) view->DestroyWindow();
        view.reset();
        frame.DestroyWindow();
        fs::current_path(saved);
    }

    // A layer without a window: it draws no pixels, but says which cells it would.
    StateTerrain& MakeView(const HexMap& map, int mode)
    {
        if (view) view->DestroyWindow();
        // The view gets the address of the map, so the map has to stay alive while the view draws.
        // A new view also starts with no ditches and no damage, so nothing carries over from the
        // case before.
        view = std::make_unique<StateTerrain>(&map);
        view->StoreViewMode(mode);
        return *view;
    }
    StateTerrain& MakeWindow(const HexMap& map, int mode, Rect rect)
    {
        MakeView(map, mode);
        EXPECT_TRUE(view->Create("", 0, rect, &frame, 10));
        return *view;
    }

    // The cells one hex draws, in order.
    std::vector<SheetCellDraw> Cells(int column, int row)
    {
        std::vector<SheetCellDraw> cells;
        // The trace points at a local vector, so it is switched off again before that vector
        // leaves the function.
        view->TraceSheetCells(&cells);
        view->DrawHex3D(column, row);
        view->TraceSheetCells(nullptr);
        return cells;
    }
    // The cells of one sheet that one hex draws.
    std::vector<SheetCellDraw> CellsOf(int sheet, int column, int row)
    {
        // Filtering keeps the drawing order, so tests can compare the result with an ordered list.
        std::vector<SheetCellDraw> all = Cells(column, row), some;
        for (const SheetCellDraw& c : all)
            if (c.sheet == sheet) some.push_back(c);
        return some;
    }
    // Asks the view itself, so the centres fit its current mode and the tests need to state just
    // the offsets.
    Point Centre(int column, int row) const { return {view->HexCenterX(column, row), view->HexCenterY(column, row)}; }

    fs::path saved;
    Application app{"Tarvel51"};
    Window frame;
    std::unique_ptr<StateTerrain> view;
};

// Hex (4, 4) and its neighbours: Up (4, 3), Up Right (5, 4), Down Right (5, 5),
// Down (4, 5), Down Left (3, 5), Up Left (3, 4).

TEST_F(Terrain3DTest, LowCoverLiesUnderTheRoadsAndTreesAndTownsOverThem)
{
    // Each case runs a secondary road from Up to Down through the hex. The order of the sheets
    // then tells what lies under the road and what covers it.
    struct Case {
        int terrain;
        int ground;
        std::vector<int> sheets;  // in drawing order
        int featureRow;           // source row of the tree or feature cell, -1 for a clearing cell
    } cases[] = {
        {TerrainField, 0, {kSheet3DGround, kSheet3DFeatures, kSheet3DSecondary}, 0},
        {TerrainBocage, 0, {kSheet3DGround, kSheet3DFeatures, kSheet3DSecondary}, 9},
        {TerrainForest, 0, {kSheet3DGround, kSheet3DSecondary, kSheet3DTrees}, -1},
        {TerrainVillage, 0, {kSheet3DGround, kSheet3DSecondary, kSheet3DFeatures}, -1},
        // Brush keeps its plain cell beside a road.
        {TerrainBrush, 0, {kSheet3DGround, kSheet3DSecondary, kSheet3DTrees}, 6},
        {TerrainTown, 0, {kSheet3DGround, kSheet3DSecondary, kSheet3DFeatures}, 3},
        // Snow: Swamp shows forest cleared for the road, Field shows nothing.
        {TerrainSwamp, 3, {kSheet3DGround, kSheet3DSecondary, kSheet3DTrees}, -1},
        {TerrainField, 3, {kSheet3DGround, kSheet3DSecondary}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TerrainName(c.terrain)) + " ground " + std::to_string(c.ground));
        HexMap map(8, 8);
        map.RecordOf(4, 4).terrain = c.terrain;
        SetSides(map, 4, 4, HexsideSecondary, Direction::Up | Direction::Down);
        MakeView(map, kView3DNormal).SetGroundCondition(c.ground, false);
        const std::vector<SheetCellDraw> cells = Cells(4, 4);
        std::vector<int> sheets;
        for (const SheetCellDraw& d : cells) sheets.push_back(d.sheet);
        EXPECT_EQ(sheets, c.sheets);
        for (const SheetCellDraw& d : cells) {
            if (d.sheet != kSheet3DFeatures && d.sheet != kSheet3DTrees) continue;
            // Trees, buildings and crops stand 10 pixels up.
            EXPECT_EQ(d.centre, Centre(4, 4) - Point(0, 10));
            // A plain cell sits in a known row. A clearing cell depends on the hex's variant, but
            // it comes from row 2 or below, since the clearing rows follow the first two.
            if (c.featureRow >= 0) EXPECT_EQ(d.source.y, c.featureRow * kFeature3DHeight);
            else EXPECT_GE(d.source.y, 2 * kFeature3DHeight);
        }
    }
    // With a road, forest and village cells come from their clearing rows.
    HexMap map(8, 8);
    map.RecordOf(4, 4).terrain = TerrainForest;
    SetSides(map, 4, 4, HexsideTrail, Direction::Down);
    MakeView(map, kView3DNormal);
    // The trees are drawn after the trail, so they are the last cell.
    const SheetCellDraw trees = Cells(4, 4).back();
    const int cell = ClearingCell18(4, 4, Direction::Down);
    // Six clearing cells make a row, and two plain rows come before them. Cell 14, for example, is
    // column 2 of row 14 / 6 + 2 = 4, at (200, 248).
    EXPECT_EQ(trees.source, Point((cell % 6) * 100, (cell / 6 + 2) * 62));
}

TEST_F(Terrain3DTest, ASharedDikeIsDrawnOnceByTheHexThatShowsIt)
{
    // Levels of (4, 4) and of its Down neighbour (4, 5), which share a dike.
    struct Case {
        int upper, lower;
        // The upper hex draws the shared wall just when it stands higher, as with 1 over 0. At
        // equal levels, or below the other hex, the wall belongs to the lower hex.
        bool upperDraws;
    } cases[] = {{0, 0, false}, {2, 2, false}, {1, 0, true}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.upper) + " over " + std::to_string(c.lower));
        HexMap map(8, 8);
        map.RecordOf(4, 4).elevation = c.upper;
        map.RecordOf(4, 5).elevation = c.lower;
        // Both hexes record the same side, which is what could make the wall appear twice.
        SetSides(map, 4, 4, HexsideDike, Direction::Down);
        SetSides(map, 4, 5, HexsideDike, Direction::Up);
        MakeView(map, kView3DNormal);
        const auto upper = CellsOf(kSheet3DWalls, 4, 4), lower = CellsOf(kSheet3DWalls, 4, 5);
        // The sum catches both a wall drawn twice and a wall left out by both hexes.
        ASSERT_EQ(upper.size() + lower.size(), 1u);
        // If the wrong hex drew the wall, at() throws on the empty list and the test fails there.
        const SheetCellDraw wall = c.upperDraws ? upper.at(0) : lower.at(0);
        // The Up and Down column; the wall lies along the side between the two.
        EXPECT_EQ(wall.source, Point(54, 0));
        EXPECT_EQ(wall.size, Size(54, 32));
        // The wall is centred 21 pixels from the centre of the hex that draws it, downward from
        // the upper hex or upward from the lower one.
        const Point side = c.upperDraws ? Centre(4, 4) + Point(0, 21) : Centre(4, 5) - Point(0, 21);
        EXPECT_EQ(wall.centre, side);
    }
    // A one-sided embankment is drawn whatever lies beyond; a dike on a water hex too.
    HexMap map(8, 8);
    map.RecordOf(4, 4).terrain = TerrainWater;
    SetSides(map, 4, 4, HexsideDike, Direction::UpLeft);
    SetSides(map, 5, 4, HexsideEmbank, Direction::DownRight | Direction::UpLeft);
    map.RecordOf(5, 5).elevation = 3;
    // This hex lies beyond the Up Left side of (5, 4) and stands three levels higher, yet the
    // embankment on that side must still be drawn.
    map.RecordOf(4, 3).elevation = 3;
    MakeView(map, kView3DNormal);
    const auto water = CellsOf(kSheet3DWalls, 4, 4);
    ASSERT_EQ(water.size(), 1u);
    EXPECT_EQ(water[0].source, Point(0, 0));
    EXPECT_EQ(water[0].centre, Centre(4, 4) + Point(-38, -16));
    const auto bank = CellsOf(kSheet3DWalls, 5, 4);
    ASSERT_EQ(bank.size(), 2u);
    // Up Left first, then Down Right; both in column 0, the embankment row.
    EXPECT_EQ(bank[0].centre, Centre(5, 4) + Point(-38, -16));
    EXPECT_EQ(bank[1].centre, Centre(5, 4) + Point(38, 5));
    EXPECT_EQ(bank[1].source, Point(0, 32));
}

TEST_F(Terrain3DTest, DropFacesTakeTheirBandAndSideSlice)
{
    struct Case {
        const char* name;
        int level;             // of (4, 4); the lower neighbour is at 0
        int kind;
        int side;              // toward the lower neighbour
        int mode;
        bool lowerRecordsIt;   // the face is recorded by the lower hex, facing up
        std::vector<SheetCellDraw> want;
    };
    // Builds the one expected cell with an offset from the hex centre in place of its final
    // position; the loop below adds the centre.
    const auto face = [](Point offset, int w, int h, int sx, int sy) {
        return std::vector<SheetCellDraw>{{kSheet3DDrops, offset, Size(w, h), Point(sx, sy), true}};
    };
    // The drop picks the band: heights 27, 34 and 40 for drops of 1, 2 and 3, and drops of 4 and 5
    // use the band for 3. The side and kind pick the x: Down is at 25 for an escarpment and 125
    // for a cliff, Down Right at 75 and 175. The y offset is half the height, so a face hangs down
    // from the centre line. Zoomed out, the offset halves, 20 to 10, but the source size stays.
    const Case cases[] = {
        {"escarp d=1 down", 1, HexsideEscarp, Direction::Down, kView3DNormal, true, face({0, 13}, 50, 27, 25, 13)},
        {"escarp d=2 down right", 2, HexsideEscarp, Direction::DownRight, kView3DNormal, true,
         face({37, 17}, 24, 34, 75, 47)},
        {"cliff d=3 down", 3, HexsideCliff, Direction::Down, kView3DNormal, true, face({0, 20}, 50, 40, 125, 81)},
        {"cliff d=5 down right", 5, HexsideCliff, Direction::DownRight, kView3DNormal, true,
         face({37, 20}, 24, 40, 175, 81)},
        {"cliff d=4 down left zoomed out", 4, HexsideCliff, Direction::DownLeft, kView3DZoomOut, true,
         face({-18, 10}, 24, 40, 100, 81)},
        {"recorded by the upper hex", 2, HexsideCliff, Direction::Down, kView3DNormal, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HexMap map(8, 8);
        map.RecordOf(4, 4).elevation = c.level;
        Pair lower;
        ASSERT_TRUE(map.NeighborHex(Direction(c.side), 4, 4, lower));
        // The lower hex records the face on its side toward the upper one, hence the opposite
        // direction. The same side recorded by the upper hex must give no face.
        if (c.lowerRecordsIt) SetSides(map, lower.x, lower.y, c.kind, Direction(c.side).OppositeDirection().Value());
        else SetSides(map, 4, 4, c.kind, static_cast<unsigned>(c.side));
        MakeView(map, c.mode);
        std::vector<SheetCellDraw> want = c.want;
        // Added after MakeView, because the centre depends on the view mode of the case.
        for (SheetCellDraw& w : want) w.centre = w.centre + Centre(4, 4);
        EXPECT_EQ(CellsOf(kSheet3DDrops, 4, 4), want);
        // The lower hex draws no face of its own.
        EXPECT_TRUE(CellsOf(kSheet3DDrops, lower.x, lower.y).empty());
    }
}

TEST_F(Terrain3DTest, CrossingsAndDitchesOnTheUpperSides)
{
    struct Case {
        const char* name;
        int kind;
        unsigned sides;
        unsigned damaged;
        int level;  // of (4, 4); its neighbours are at 0
        std::vector<SheetCellDraw> want;
    };
    // The source is a column for the side and a row for the kind: Up is at x 0, Up Right at 32 and
    // Up Left at 64.
    const auto cell = [](Point offset, int sx, int sy) {
        return SheetCellDraw{kSheet3DSmBridges, offset, Size(32, 24), Point(sx, sy), true};
    };
    // Damage moves a bridge one row of 24 down, light from 24 to 48 and heavy from 120 to 144,
    // while a ford stays in row 0. Up Right comes before Up Left whatever the order in the mask. A
    // hex that is higher than the one behind it shows no crossing on that side.
    const Case cases[] = {
        {"light bridge up", HexsideLtBridge, Direction::Up, 0, 0, {cell({0, -12}, 0, 24)}},
        {"damaged light bridge", HexsideLtBridge, Direction::Up, Direction::Up, 0, {cell({0, -12}, 0, 48)}},
        {"damaged ford keeps its row", HexsideFord, Direction::UpRight, Direction::UpRight, 0,
         {cell({31, -6}, 32, 0)}},
        {"heavy bridges up right and up left", HexsideHvyBridge, Direction::UpLeft | Direction::UpRight,
         Direction::UpLeft, 0, {cell({31, -6}, 32, 120), cell({-31, -6}, 64, 144)}},
        {"behind a lower hex", HexsideMedBridge, Direction::Up, 0, 1, {}},
        {"lower sides belong to the next hex", HexsideMedBridge, Direction::Down | Direction::DownLeft, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HexMap map(8, 8);
        map.RecordOf(4, 4).elevation = c.level;
        SetSides(map, 4, 4, c.kind, c.sides);
        MakeView(map, kView3DNormal).damagedSides = c.damaged;
        std::vector<SheetCellDraw> want = c.want;
        for (SheetCellDraw& w : want) w.centre = w.centre + Centre(4, 4);
        EXPECT_EQ(CellsOf(kSheet3DSmBridges, 4, 4), want);
    }
    // Anti-tank ditches on the three back sides, the damaged one a row lower; never on a lower side.
    HexMap map(8, 8);
    StateTerrain& v = MakeView(map, kView3DNormal);
    // Down Right is a lower side, so just two of these three ditches may appear.
    v.ditches = DirectionSet(Direction::UpLeft | Direction::Up | Direction::DownRight);
    v.damagedSides = Direction::Up;
    const std::vector<SheetCellDraw> want = {
        {kSheet3DWalls, Centre(4, 4) + Point(-38, -16), Size(54, 32), Point(0, 64), true},
        {kSheet3DWalls, Centre(4, 4) + Point(0, -21), Size(54, 32), Point(54, 96), true}};
    EXPECT_EQ(CellsOf(kSheet3DWalls, 4, 4), want);
}

TEST_F(Terrain3DTest, WaterBridgesAndPontoonsFollowTheRoadAxis)
{
    struct Case {
        const char* name;
        int kind;
        unsigned sides;
        bool damaged;
        // An empty list means no bridge. The road's axis picks the column, 0 for Up to Down and
        // 100 for Up Right to Down Left, and damage moves one cell height of 62 down.
        std::vector<Point> sources;
    } cases[] = {
        {"road up and down", HexsideSecondary, Direction::Up | Direction::Down, false, {{0, 0}}},
        {"damaged", HexsidePrimary, Direction::Up | Direction::Down, true, {{0, 62}}},
        {"rail up right to down left", HexsideRail, Direction::UpRight | Direction::DownLeft, false, {{100, 0}}},
        {"no straight road", HexsidePrimary, Direction::Up | Direction::UpRight, false, {}},
        {"trails carry no bridge", HexsideTrail, Direction::Up | Direction::Down, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HexMap map(8, 8);
        map.RecordOf(4, 4).terrain = TerrainWater;
        SetSides(map, 4, 4, c.kind, c.sides);
        MakeView(map, kView3DNormal).bridgeDamaged = c.damaged;
        std::vector<Point> sources;
        for (const SheetCellDraw& d : CellsOf(kSheet3DLgBridges, 4, 4)) {
            EXPECT_EQ(d.centre, Centre(4, 4) - Point(0, 10));
            sources.push_back(d.source);
        }
        EXPECT_EQ(sources, c.sources);
        // The water tile comes first, centred without a lift.
        const std::vector<SheetCellDraw> all = Cells(4, 4);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().sheet, kSheet3DWater);
        EXPECT_EQ(all.front().centre, Centre(4, 4));
    }
    // Pontoons go onto the composed surface, by the direction toward the joined hex.
    HexMap map(8, 8);
    map.RecordOf(4, 4).terrain = TerrainWater;
    StateTerrain& v = MakeView(map, kView3DNormal);
    std::vector<SheetCellDraw> cells;
    // Pontoons are drawn by a call of their own, not by DrawHex3D, so the trace is switched on and
    // off by hand here.
    v.TraceSheetCells(&cells);
    v.DrawPontoonSprite3D(4, 4, Direction::DownRight);
    v.bridgeDamaged = true;
    v.DrawPontoonSprite3D(4, 4, Direction::Up);
    // Down adds no cell, and neither does the next call, whose hex (3, 3) was not made water. Of
    // the four calls just the first two are expected in the trace.
    v.DrawPontoonSprite3D(4, 4, Direction::Down);
    v.DrawPontoonSprite3D(3, 3, Direction::Up);
    v.TraceSheetCells(nullptr);
    // The pontoon rows lie below the bridge rows: y 124 when whole and 124 + 62 = 186 when
    // damaged. Down Right uses column 200 and Up column 0.
    const std::vector<SheetCellDraw> want = {
        {kSheet3DLgBridges, Centre(4, 4) - Point(0, 10), Size(100, 62), Point(200, 124), false},
        {kSheet3DLgBridges, Centre(4, 4) - Point(0, 10), Size(100, 62), Point(0, 186), false}};
    EXPECT_EQ(cells, want);
}

// The waterway pieces of hex (4, 4) for neighbour layouts worked out by hand.
TEST_F(Terrain3DTest, WaterwayPiecesFollowTheirNeighbours)
{
    constexpr int U = Direction::Up, UR = Direction::UpRight, DR = Direction::DownRight,
                  DL = Direction::DownLeft, UL = Direction::UpLeft;
    // A mask recorded on one hex. A side can be given from either of its hexes: Up Right of (3, 5)
    // is the same side as Down Left of (4, 4).
    struct Side {
        int x, y, kind;
        unsigned sides;
    };
    struct Level {
        int x, y, level;
    };
    struct Case {
        const char* name;
        std::vector<Side> sides;
        std::vector<Level> levels;
        std::vector<HexCoord> water;
        // A slot of -1 means that no piece is drawn there. An Up Left stream open at its foot
        // gives 2 in the second slot and 14 in the third; if it runs on or meets water at (3, 5),
        // the 2 becomes 11.
        WaterwayPieces want;  // Down Left, Up Left, upper-left, upper-right, Up Right, Down Right
        // Cases that leave this out look at (4, 4); the one at the map's top edge needs row 0.
        HexCoord hex{4, 4};
    };
    constexpr int S = HexsideStream, R = HexsideRiver;
    // In these cases the two lower sides get a piece from this hex just when the neighbour there
    // stands higher. At equal levels the lower neighbour draws the side, so the slots stay -1.
    const Case cases[] = {
        // Open ends: the course stops where the hex at the side's lower end is dry land.
        {"up left open at its foot", {{4, 4, S, UL}}, {}, {}, {-1, 2, 14, -1, -1, -1}},
        {"up left running on into the down left side", {{4, 4, S, UL}, {3, 5, S, UR}}, {}, {},
         {-1, 11, 14, -1, -1, -1}},
        {"up left into a lake", {{4, 4, S, UL}}, {}, {{3, 5}}, {-1, 11, 14, -1, -1, -1}},
        {"up right open at its foot", {{4, 4, S, UR}}, {}, {}, {-1, -1, -1, 1, 15, -1}},
        {"down right under a higher hex, open", {{4, 4, S, DR}}, {{5, 5, 1}}, {}, {-1, -1, -1, -1, -1, 7}},
        {"down right running on", {{4, 4, S, DR}, {4, 5, S, UR}}, {{5, 5, 1}}, {}, {-1, -1, -1, -1, -1, 12}},
        {"down left under a higher hex, open", {{4, 4, S, DL}}, {{3, 5, 2}}, {}, {20, -1, -1, -1, -1, -1}},
        {"down left running on", {{4, 4, S, DL}, {4, 5, S, UL}}, {{3, 5, 2}}, {}, {25, -1, -1, -1, -1, -1}},
        {"down left drawn by the lower neighbour", {{4, 4, S, DL}}, {}, {}, {-1, -1, -1, -1, -1, -1}},
        // Upper corners, rules L1-L3 and their mirror R1-R3.
        {"bend up left to up", {{4, 4, S, UL | U}}, {}, {}, {-1, 2, 16, 0, -1, -1}},
        {"bend meeting the side between the back hexes", {{4, 4, S, UL | U}, {3, 4, S, UR}}, {}, {},
         {-1, 2, 19, 0, -1, -1}},
        {"the same below a higher up-left hex", {{4, 4, S, UL | U}, {3, 4, S, UR}}, {{3, 4, 2}, {4, 3, 2}}, {},
         {-1, 2, 23, 0, -1, -1}},
        {"a stream reaching a river on the up side", {{4, 4, S, UL}, {4, 4, R, U}}, {}, {},
         {-1, 2, 16, -1, -1, -1}},
        {"up left running on behind", {{4, 4, S, UL}, {3, 4, S, UR}}, {}, {}, {-1, 2, 17, -1, -1, -1}},
        {"up left reaching a lake behind", {{4, 4, S, UL}}, {}, {{4, 3}}, {-1, 2, 22, -1, -1, -1}},
        {"up left at the map's top edge", {{4, 0, S, UL}}, {}, {}, {-1, 2, 22, -1, -1, -1}, {4, 0}},
        {"up alone, open toward up left", {{4, 4, S, U}}, {}, {}, {-1, -1, 13, 0, -1, -1}},
        {"up alone beside a lake", {{4, 4, S, U}}, {}, {{3, 4}, {5, 4}}, {-1, -1, 18, 5, -1, -1}},
        {"up below a higher up-left hex", {{4, 4, S, U}}, {{3, 4, 1}}, {}, {-1, -1, 13, 0, -1, -1}},
        {"up, higher up-left hex, side behind carries", {{4, 4, S, U}, {4, 3, S, DL}}, {{3, 4, 1}}, {},
         {-1, -1, 21, 0, -1, -1}},
        {"mirrored bend up right to up", {{4, 4, S, UR | U}}, {}, {}, {-1, -1, 13, 3, 15, -1}},
        {"mirrored bend below a higher up-right hex", {{4, 4, S, UR | U}, {5, 4, S, UL}}, {{5, 4, 1}, {4, 3, 1}}, {},
         {-1, -1, 13, 10, 15, -1}},
        {"mirrored up right running on behind", {{4, 4, S, UR}, {5, 4, S, UL}}, {}, {}, {-1, -1, -1, 4, 15, -1}},
        {"up right behind a lower hex", {{4, 4, S, UR}}, {{4, 4, 1}}, {}, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HexMap map(8, 8);
        // SetSides overwrites a mask of the same hex and kind, so a case lists several sides of
        // one kind in a single entry, such as UL | U. A stream and a river on one hex are two
        // entries, because the kinds are stored apart.
        for (const Side& s : c.sides) SetSides(map, s.x, s.y, s.kind, s.sides);
        for (const Level& l : c.levels) map.RecordOf(l.x, l.y).elevation = l.level;
        for (const HexCoord& w : c.water) map.RecordOf(w.column, w.row).terrain = TerrainWater;
        MakeView(map, kView3DNormal);
        EXPECT_EQ(view->WaterwayPieces3D(c.hex.column, c.hex.row, S, R), c.want);
    }
}

TEST_F(Terrain3DTest, WaterwayPiecesAreDrawnFromTheirCellsAtTheirOffsets)
{
    // Piece, its cell and its offset from the hex centre.
    struct Piece {
        int piece, cell;
        Point offset;
    } pieces[] = {{0, 18, {20, -11}}, {2, 20, {-24, -7}}, {4, 4, {43, -10}}, {7, 1, {36, 23}},
                  {11, 17, {-30, -1}}, {14, 23, {-18, -10}}, {15, 24, {51, -1}}, {19, 13, {-19, -13}},
                  {20, 14, {-10, 20}}, {24, 6, {51, 0}}, {25, 7, {-9, 20}}};
    for (const Piece& p : pieces) {
        EXPECT_EQ(SegmentCell(p.piece), p.cell) << p.piece;
        EXPECT_EQ(SegmentOffset(p.piece), p.offset) << p.piece;
    }
    // An open Up Left stream, zoomed out: cells 20 and 23, offsets halved toward zero.
    HexMap map(8, 8);
    // This layout gives pieces 2 and 14, as in the first case of the test above.
    SetSides(map, 4, 4, HexsideStream, Direction::UpLeft);
    MakeView(map, kView3DZoomOut);
    // Three cells of 40 x 20 make a row, so cell 20 is column 2 of row 6, at (80, 120), and cell
    // 23 is one row lower. Halving (-24, -7) gives (-12, -3), not -4, because integer division
    // cuts toward zero.
    const std::vector<SheetCellDraw> want = {
        {kSheet3DStreams, Centre(4, 4) + Point(-12, -3), Size(40, 20), Point(80, 120), true},
        {kSheet3DStreams, Centre(4, 4) + Point(-9, -5), Size(40, 20), Point(80, 140), true}};
    EXPECT_EQ(CellsOf(kSheet3DStreams, 4, 4), want);
}

TEST_F(Terrain3DTest, RepaintsEqualAFullRedrawOverCliffs)
{
    HexMap map;
    ASSERT_TRUE(LoadMapSource(fs::path(TARVEL_TEST_DATA) / "maps" / "cliffs3d.hexmap", map));
    StateTerrain& v = MakeWindow(map, kView3DNormal, Rect(0, 0, 300, 220));
    // A blinking mark could differ between two pictures that are compared.
    v.SetBlinkHotSpot(false);
    // Contours, boundaries and labels are switched on so that a partial repaint has to restore
    // them as well as the terrain.
    v.SetMapContours(true);
    v.SetAreaBoundaries(true);
    v.SetLabelsShown(true);
    for (int mode : {kView3DNormal, kView3DZoomOut}) {
        SCOPED_TRACE(mode);
        v.SetViewMode(mode, 6, 5);
        const Surface whole = ClientPicture(v);
        KeepPicture(whole, "cliffs3d_repaint_view" + std::to_string(mode) + ".bmp");
        // The generator's sequence is fixed by the C++ standard, and taking remainders avoids the
        // library's distributions, whose results may differ. The same rectangles therefore come up
        // on each platform.
        std::mt19937 random(51);
        const Size client = v.GetClientSize();
        for (int i = 0; i < 40; ++i) {
            const int x = static_cast<int>(random() % static_cast<unsigned>(client.cx));
            const int y = static_cast<int>(random() % static_cast<unsigned>(client.cy));
            const int w = 1 + static_cast<int>(random() % 120u), h = 1 + static_cast<int>(random() % 90u);
            // Cut off at the client edge. Since x and y lie inside the client area and the sizes
            // are at least 1, the rectangle is never empty.
            Rect r(x, y, std::min(client.cx, x + w), std::min(client.cy, y + h));
            // Spoils both work surfaces with a colour of its own, so any pixel the repaint leaves
            // out still differs from the full picture.
            v.WorkSurface1()->FillRect(r, RGB(1, 2, 3));
            v.WorkSurface2()->FillRect(r, RGB(1, 2, 3));
            const Point o = v.ScrollOffset();
            // The rectangle was chosen in client coordinates, but PaintMapRect takes map
            // coordinates, so the scroll offset is added.
            r.OffsetRect(o.x, o.y);
            v.PaintMapRect(r, true);
        }
        EXPECT_EQ(DifferingPixels(ClientPicture(v), whole), 0);
        // One step each way scrolls to the picture a full redraw gives there.
        for (auto step : {&ScrollWnd::ScrollLineDown, &ScrollWnd::ScrollLineRight, &ScrollWnd::ScrollLineUp,
                          &ScrollWnd::ScrollLineLeft}) {
            const Point before = v.ScrollOffset();
            (v.*step)();
            // At the end of the range the step would do nothing and the comparison would prove
            // nothing, so the view must really have moved.
            ASSERT_NE(v.ScrollOffset(), before);
            const Surface scrolled = ClientPicture(v);
            v.RedrawAll();
            EXPECT_EQ(DifferingPixels(scrolled, ClientPicture(v)), 0);
        }
    }
}

// Every cell the demo map and the cliffs draw in the 3D views lies on its sheet.
TEST_F(Terrain3DTest, MapsDrawOnlyCellsOnTheirSheets)
{
    const fs::path maps[] = {fs::path(TARVEL_TEST_DATA).parent_path().parent_path() / "data" / "maps" / "demo.hexmap",
                             fs::path(TARVEL_TEST_DATA) / "maps" / "cliffs3d.hexmap"};
    for (const fs::path& path : maps) {
        SCOPED_TRACE(path.stem().string());
        HexMap map;
        ASSERT_TRUE(LoadMapSource(path, map));
        StateTerrain& v = MakeWindow(map, kView3DNormal, Rect(0, 0, 1000, 720));
        v.SetBlinkHotSpot(false);
        for (int mode : {kView3DNormal, kView3DZoomOut}) {
            SCOPED_TRACE(mode);
            std::vector<SheetCellDraw> cells;
            // The trace is set before the mode changes, because the redraw that SetViewMode causes
            // is what fills the list.
            v.TraceSheetCells(&cells);
            // Aims at the middle of the map, so that the window is filled with hexes and not with
            // the area beyond an edge.
            v.SetViewMode(mode, map.columns / 2, map.rows / 2);
            v.TraceSheetCells(nullptr);
            ASSERT_FALSE(cells.empty());
            for (const SheetCellDraw& c : cells) {
                // Checked first, since the sheet number is used to look up the grid on the next
                // line.
                ASSERT_GE(c.sheet, 0);
                const SheetGrid g = MapSheetGrid(c.sheet);
                // The right and bottom edges may equal the sheet's full size, since the last pixel
                // taken lies one before them.
                const bool inside = c.source.x >= 0 && c.source.y >= 0 && c.source.x + c.size.cx <= g.FullWidth() &&
                                    c.source.y + c.size.cy <= g.FullHeight();
                EXPECT_TRUE(inside) << MapSheetBaseName(c.sheet, 0) << " " << c.source.x << "," << c.source.y;
            }
            KeepPicture(ClientPicture(v), path.stem().string() + "_view" + std::to_string(mode) + ".bmp");
        }
    }
}

}  // namespace
