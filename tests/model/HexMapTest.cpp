/*
 * Checks a hex map's state after it is sized, resized, shifted, mirrored or copied, and the
 * answers it gives about single hexes. Tests build their own maps, plant values through RecordOf,
 * the letter grid and AddMapLabel, and read them back through queries such as TerrainOf and
 * HexsideSetOf. Hex records, letters and labels are stored apart but have to move or vanish
 * together, so the resize and shift tests plant all three. Steps in a test often share one map and
 * build on what earlier steps left, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/HexMap.h"

namespace {

// The bits are the Direction values, so Set(3) holds Up and UpRight and Set(16) holds DownLeft.
DirectionSet Set(std::uint32_t m) { return DirectionSet(m); }

// Follows the list's own order, so comparing the result checks the sequence of the labels as well
// as which ones are left.
std::vector<std::string> LabelTexts(const HexMap& map)
{
    std::vector<std::string> texts;
    for (const MapLabel& l : map.labels) texts.push_back(l.text.Std());
    return texts;
}

MapLabel Label(double x, double y, const char* text)
{
    MapLabel l;
    l.x = x;
    l.y = y;
    l.text = String(text);
    return l;
}

}  // namespace

TEST(HexMap, SizesAreRoundedAndBounded)
{
    struct Case { int c, r, columns, rows; };
    // An odd column count goes up to the next even one, 5 to 6 and 999 to 1000, but a single
    // column stays 1. Both sizes are then held within 1 to 1000, so -4 gives 1 and 5000 gives
    // 1000.
    const Case cases[] = {
        {5, 0, 6, 1}, {1, 1, 1, 1}, {2, 7, 2, 7}, {-4, -4, 1, 1}, {999, 3, 1000, 3}, {5000, 5000, 1000, 1000},
    };
    for (const Case& c : cases) {
        HexMap map(c.c, c.r);
        EXPECT_EQ(map.columns, c.columns);
        EXPECT_EQ(map.rows, c.rows);
        EXPECT_EQ(map.records.cells.size(), static_cast<size_t>(c.columns) * c.rows);
        EXPECT_EQ(map.letters.cells.size(), map.records.cells.size());
    }
    HexMap map(4, 4);
    EXPECT_EQ(map.version, 2);
    EXPECT_EQ(map.levels[0], 0);
    EXPECT_EQ(map.levels[13], 650);
    // A letter of -1 marks a hex without one; 0 would not do as the empty value.
    EXPECT_EQ(map.LetterOf(3, 3), -1);
    EXPECT_EQ(map.TerrainOf(3, 3), TerrainClear);

    // Resizing rounds columns as the constructor does, 7 to 8. The refused calls below have to
    // leave exactly this 8 by 3 map.
    EXPECT_TRUE(map.ResizeMap(7, 3));
    EXPECT_EQ(map.columns, 8);
    EXPECT_EQ(map.rows, 3);
    // Sizes from files: refused outside 1..1000, the map stays as it was.
    EXPECT_FALSE(map.ResizeMap(0, 3));
    EXPECT_FALSE(map.ResizeMap(4, 1001));
    // The product of these sizes does not fit in an int, and neither does the column count plus
    // one, so the range has to be checked before any rounding or multiplying.
    EXPECT_FALSE(map.ResizeMap(0x7fffffff, 0x7fffffff));
    EXPECT_FALSE(map.AllocateHexMap(-1, 5));
    EXPECT_EQ(map.columns, 8);
    EXPECT_EQ(map.rows, 3);
    EXPECT_TRUE(map.AllocateHexMap(1000, 1000));
    EXPECT_EQ(map.records.cells.size(), 1000000u);
}

TEST(HexMap, ResizeKeepsOldHexesAndClearsNewOnes)
{
    HexMap map(4, 3);
    map.RecordOf(3, 2).terrain = TerrainForest;
    map.RecordOf(3, 2).elevation = 5;
    map.RecordOf(3, 2).hexsides[HexsideCliff].AddDirections(Direction::Up);
    map.letters.At(3, 2) = 7;
    map.AddMapLabel(Label(3.5, 2.5, "kept"));
    // A label at (-1, -1) lies off the map on purpose: resizing has to keep it, even when the map
    // shrinks.
    map.AddMapLabel(Label(-1.0, -1.0, "unplaced"));
    ASSERT_TRUE(map.ResizeMap(6, 5));
    EXPECT_EQ(map.TerrainOf(3, 2), TerrainForest);
    EXPECT_EQ(map.ElevationIndexOf(3, 2), 5);
    // Elevation is stored as an index into levels, which rise by 50 here: index 5 reads as 250, as
    // index 13 read as 650 above.
    EXPECT_EQ(map.ElevationOf(3, 2), 250);
    EXPECT_EQ(map.HexsideSetOf(3, 2, HexsideCliff).Mask(), 1u);
    EXPECT_EQ(map.LetterOf(3, 2), 7);
    // The old map was 4 by 3, so these are a hex in a new column, one in a new column and row, and
    // two in new rows under old columns.
    for (auto [x, y] : {std::pair{5, 0}, {4, 4}, {0, 3}, {3, 4}}) {
        EXPECT_EQ(map.TerrainOf(x, y), TerrainClear);
        EXPECT_EQ(map.ElevationIndexOf(x, y), 0);
        EXPECT_EQ(map.LetterOf(x, y), -1);
        for (int k = 0; k < kHexsideKinds; ++k) EXPECT_TRUE(map.HexsideSetOf(x, y, k).DirectionSetEmpty());
    }
    // Shrinking to 2 by 2 leaves (3.5, 2.5) outside, so that label goes while the unplaced one
    // stays.
    ASSERT_TRUE(map.ResizeMap(2, 2));
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"unplaced"}));

    map.RecordOf(1, 1).terrain = TerrainCity;
    map.ResetHexMap();
    EXPECT_EQ(map.columns, 1);
    EXPECT_EQ(map.rows, 1);
    EXPECT_EQ(map.TerrainOf(0, 0), TerrainClear);
    EXPECT_EQ(map.LetterOf(0, 0), -1);
}

TEST(HexMap, ShiftMovesWholeColumnPairs)
{
    HexMap map(6, 2);
    map.RecordOf(0, 0).terrain = TerrainTown;
    map.RecordOf(1, 1).terrain = TerrainWater;
    map.RecordOf(5, 1).terrain = TerrainCity;
    map.letters.At(1, 1) = 3;
    map.AddMapLabel(Label(5.0, 0.0, "falls off"));
    map.AddMapLabel(Label(1.0, 0.5, "moves"));
    // An odd column shift is widened to the next even one, here 3 to 4. Odd and even columns sit
    // half a hex apart, so an odd shift would change which hexes are neighbours.
    map.ShiftMap(3, 0);
    EXPECT_EQ(map.columns, 6);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(map.TerrainOf(x, y), TerrainClear);
    EXPECT_EQ(map.TerrainOf(4, 0), TerrainTown);
    // The City that stood at (5, 1) would land in column 9 and is lost; the Water from (1, 1)
    // takes its place, bringing its letter along.
    EXPECT_EQ(map.TerrainOf(5, 1), TerrainWater);
    EXPECT_EQ(map.LetterOf(5, 1), 3);
    EXPECT_EQ(map.LetterOf(1, 1), -1);
    // Labels take the same widened shift: 5.0 becomes 9.0, past the six columns, and 1.0 becomes
    // 5.0.
    ASSERT_EQ(LabelTexts(map), (std::vector<std::string>{"moves"}));
    EXPECT_EQ(map.labels.Head()->value.x, 5.0);

    map.ShiftMap(-3, 0);  // -3 becomes -4
    EXPECT_EQ(map.TerrainOf(0, 0), TerrainTown);
    EXPECT_EQ(map.TerrainOf(1, 1), TerrainWater);
    EXPECT_EQ(map.labels.Head()->value.x, 1.0);
    map.ShiftMap(0, -1);
    // Row 1 moves up to row 0, so the Water is now at (1, 0), while the Town in row 0 leaves the
    // map.
    EXPECT_EQ(map.TerrainOf(1, 0), TerrainWater);
    EXPECT_EQ(map.TerrainOf(0, 0), TerrainClear);
    EXPECT_TRUE(map.labels.Empty());  // moved to row -0.5
    // The lowest int is written as a difference because 2147483648 does not fit in an int. Adding
    // such shifts to a coordinate could overflow, so this also tries the arithmetic at its limits.
    map.ShiftMap(-2147483647 - 1, 2147483647);  // far off: everything falls away
    EXPECT_EQ(map.TerrainOf(1, 0), TerrainClear);
}

TEST(HexMap, Seasons)
{
    HexMap map(4, 4);
    // r refers to the hex inside the map, so each change through it shows in the next query.
    HexRecord& r = map.RecordOf(1, 1);
    r.terrain = TerrainSwamp;
    // Each terrain changes at its own point: Swamp is Forest from condition 3 on but still Swamp
    // at 2. The stored terrain is left alone, since Swamp comes back at 2 after the queries at 4
    // and 3.
    EXPECT_EQ(map.SeasonalTerrain(1, 1, 4), TerrainForest);
    EXPECT_EQ(map.SeasonalTerrain(1, 1, 3), TerrainForest);
    EXPECT_EQ(map.SeasonalTerrain(1, 1, 2), TerrainSwamp);
    r.terrain = TerrainField;
    EXPECT_EQ(map.SeasonalTerrain(1, 1, 3), TerrainClear);
    r.terrain = TerrainMarsh;
    EXPECT_EQ(map.SeasonalTerrain(1, 1, 4), TerrainClear);
    EXPECT_EQ(map.SeasonalTerrain(1, 1, 0), TerrainMarsh);

    r.hexsides[HexsideTrail] = Set(1);
    r.hexsides[HexsideRiver] = Set(2);
    r.hexsides[HexsideStream] = Set(4);
    r.hexsides[HexsideCanal] = Set(8);
    r.hexsides[HexsideFord] = Set(2);
    r.hexsides[HexsidePrimary] = Set(16);
    EXPECT_TRUE(map.SeasonalHexsides(1, 1, HexsideTrail, 3).DirectionSetEmpty());
    EXPECT_EQ(map.SeasonalHexsides(1, 1, HexsideTrail, 2).Mask(), 1u);
    EXPECT_EQ(map.SeasonalHexsides(1, 1, HexsideRiver, 3).Mask(), 2u);
    for (int k : {HexsideRiver, HexsideStream, HexsideCanal, HexsideFord})
        EXPECT_TRUE(map.SeasonalHexsides(1, 1, k, 4).DirectionSetEmpty());
    // A frozen gully is the hex's water courses, even with no gully of its own.
    EXPECT_EQ(map.SeasonalHexsides(1, 1, HexsideGully, 4).Mask(), 14u);
    r.hexsides[HexsideGully] = Set(32);
    EXPECT_EQ(map.SeasonalHexsides(1, 1, HexsideGully, 4).Mask(), 14u);
    EXPECT_EQ(map.SeasonalHexsides(1, 1, HexsideGully, 0).Mask(), 32u);
    EXPECT_EQ(map.SeasonalHexsides(1, 1, HexsidePrimary, 4).Mask(), 16u);
    EXPECT_TRUE(map.SeasonalHexsides(1, 1, 17, 0).DirectionSetEmpty());
}

TEST(HexMap, KindsTowardASideAgreeWithEachKindsSet)
{
    // Every kind holds a different mix of the six sides, so that each bit of
    // the answer, the last kind's too, is checked both ways.
    HexMap map(3, 3);
    HexRecord& r = map.RecordOf(1, 1);
    // 0x25 is odd, so its multiples differ in their low six bits from kind to kind. Kind 0 gives
    // 0x6F, whose low six bits are 0x2F: every side but DownLeft. For every fifth kind the xor
    // flips only bits above the six sides, which must not disturb the answer.
    for (int k = 0; k < kHexsideKinds; ++k) r.hexsides[k] = Set((0x25u * (k + 3) ^ (k % 5 ? 0u : 0xFFFFFFC0u)));
    for (int conditions = 0; conditions <= kConditionsFrozen; ++conditions)
        for (std::uint32_t side = 1; side <= 32; side <<= 1) {
            std::uint32_t want = 0;
            // Bit k of the expected answer stands for kind k, built one kind at a time from
            // SeasonalHexsides to check the combined query.
            for (int k = 0; k < kHexsideKinds; ++k)
                if ((map.SeasonalHexsides(1, 1, k, conditions).Mask() & side) != 0) want |= 1u << k;
            EXPECT_EQ(map.SeasonalKindsToward(1, 1, Direction(static_cast<int>(side)), conditions), want)
                << "conditions " << conditions << " side " << side;
        }
    // A side no set holds.
    EXPECT_EQ(map.SeasonalKindsToward(0, 0, Direction(Direction::Up), 0), 0u);
}

TEST(HexMap, MirrorCopiesTwoSidedFeaturesInScanOrder)
{
    HexMap map(6, 6);
    map.RecordOf(2, 3).hexsides[HexsidePrimary].AddDirections(Direction::Up);
    map.RecordOf(2, 3).hexsides[HexsideCliff].AddDirections(Direction::Down);
    map.MirrorHexsides();
    EXPECT_EQ(map.HexsideSetOf(2, 2, HexsidePrimary).Mask(), static_cast<unsigned>(Direction::Down));
    // Cliff is one-sided, so the hex below gets no matching side.
    EXPECT_TRUE(map.HexsideSetOf(2, 4, HexsideCliff).DirectionSetEmpty());

    // (2, 2) is scanned first: its Trail replaces the Primary of (2, 3).
    HexMap other(6, 6);
    other.RecordOf(2, 3).hexsides[HexsidePrimary].AddDirections(Direction::Up);
    other.RecordOf(2, 2).hexsides[HexsideTrail].AddDirections(Direction::Down);
    // The Trail written onto (2, 3) clears the Primary there before that hex is scanned, so
    // nothing is left to copy back to (2, 2).
    other.MirrorHexsides();
    EXPECT_TRUE(other.HexsideSetOf(2, 3, HexsidePrimary).DirectionSetEmpty());
    EXPECT_EQ(other.HexsideSetOf(2, 3, HexsideTrail).Mask(), static_cast<unsigned>(Direction::Up));
    EXPECT_EQ(other.HexsideSetOf(2, 2, HexsideTrail).Mask(), static_cast<unsigned>(Direction::Down));
    EXPECT_TRUE(other.HexsideSetOf(2, 2, HexsidePrimary).DirectionSetEmpty());

    // Groups are independent: a ford does not push the river away.
    HexRecord r;
    r.hexsides[HexsideRiver] = Set(3);
    HexMap::SetHexsideFeature(r, Set(1), HexsideFord);
    // Ford and MedBridge share a group, so on side 1 the bridge replaces the ford just set.
    HexMap::SetHexsideFeature(r, Set(1), HexsideMedBridge);
    EXPECT_EQ(r.hexsides[HexsideRiver].Mask(), 3u);
    EXPECT_TRUE(r.hexsides[HexsideFord].DirectionSetEmpty());
    EXPECT_EQ(r.hexsides[HexsideMedBridge].Mask(), 1u);
}

TEST(HexMap, HexQueries)
{
    HexMap map(10, 10);
    int x0, x1, y0, y1;
    map.HexBoxAround(0, 0, 2, x0, x1, y0, y1);
    EXPECT_EQ((std::vector<int>{x0, x1, y0, y1}), (std::vector<int>{0, 2, 0, 2}));
    // Columns 8 - 3 to 8 + 3 would be 5 to 11 and are cut at 9; rows 2 to 8 fit as they are.
    map.HexBoxAround(8, 5, 3, x0, x1, y0, y1);
    EXPECT_EQ((std::vector<int>{x0, x1, y0, y1}), (std::vector<int>{5, 9, 2, 8}));
    EXPECT_TRUE(HexMap::LocationText(3, 12) == " at (3, 12)");
    EXPECT_TRUE(map.IsOnMap(9, 9));
    EXPECT_FALSE(map.IsOnMap(10, 0));
    EXPECT_FALSE(map.IsOnMap(0, -1));
    // Both ends at once, as IsOnMap of each, on sizes down to negative ones.
    for (const int columns : {-1, 0, 1, 4})
        for (const int rows : {-2, 0, 3}) {
            HexMap sized;
            // Only the sizes are set and no cells are allocated, so nothing that reads a hex may
            // be called on this map.
            sized.columns = columns;
            sized.rows = rows;
            for (const int x1 : {-1, 0, 2, 3, 4})
                for (const int y1 : {-1, 0, 2, 3})
                    for (const int x2 : {-5, 0, 3, 4})
                        for (const int y2 : {-1, 1, 2, 3})
                            ASSERT_EQ(sized.BothOnMap(x1, y1, x2, y2), sized.IsOnMap(x1, y1) && sized.IsOnMap(x2, y2))
                                << columns << "x" << rows << ": " << x1 << "," << y1 << " " << x2 << "," << y2;
        }
    Pair n;
    // Column 1 is odd, so its UpRight neighbour is one row higher, at row -1 and off the map.
    EXPECT_FALSE(map.NeighborHex(Direction::UpRight, 1, 0, n));

    // A road through a land hex is no bridge; through Water it is.
    HexRecord& r = map.RecordOf(4, 4);
    // UpRight and DownLeft are opposite sides, and the two halves of a way through may be of
    // different kinds, here Primary and Rail.
    r.hexsides[HexsidePrimary] = Set(Direction::UpRight);
    r.hexsides[HexsideRail] = Set(Direction::DownLeft);
    EXPECT_TRUE(map.RoadThrough(4, 4, Direction::UpRight));
    EXPECT_TRUE(map.RoadThrough(4, 4, Direction::DownLeft));
    EXPECT_FALSE(map.IsBridgeHex(4, 4));
    r.terrain = TerrainWater;
    EXPECT_TRUE(map.IsBridgeHex(4, 4));
    r.hexsides[HexsideRail] = DirectionSet();
    r.hexsides[HexsideTrail] = Set(Direction::DownLeft);
    EXPECT_FALSE(map.RoadThrough(4, 4, Direction::UpRight));  // trails do not count
    EXPECT_FALSE(map.IsBridgeHex(4, 4));

    // (4, 4) is Water; from (4, 3) looking Down the hex beyond is land.
    EXPECT_TRUE(map.WaterGapAhead(4, 3, Direction::Down));
    EXPECT_TRUE(map.HasWaterGap(4, 3));
    // With (4, 5) also Water there is no land right behind (4, 4). No other neighbour of (4, 3) is
    // Water, so HasWaterGap turns false too.
    map.RecordOf(4, 5).terrain = TerrainWater;
    EXPECT_FALSE(map.WaterGapAhead(4, 3, Direction::Down));
    EXPECT_FALSE(map.HasWaterGap(4, 3));
    // The hex beyond must exist.
    map.RecordOf(4, 8).terrain = TerrainWater;
    map.RecordOf(4, 9).terrain = TerrainWater;
    // The hex ahead, (4, 9), is in the last row, so the one beyond would be row 10.
    EXPECT_FALSE(map.WaterGapAhead(4, 8, Direction::Down));

    for (int t : {15, 16, 17, 18}) {
        map.RecordOf(0, 0).terrain = t;
        EXPECT_TRUE(map.IsBuiltUpHex(0, 0));
    }
    map.RecordOf(0, 0).terrain = TerrainImpassible;
    EXPECT_FALSE(map.IsBuiltUpHex(0, 0));
    map.RecordOf(0, 0).elevation = 40;  // not from a file; no read past the table
    EXPECT_EQ(map.ElevationOf(0, 0), 0);
}

TEST(HexMap, Tables)
{
    EXPECT_STREQ(TerrainName(0), "Clear");
    EXPECT_STREQ(TerrainName(19), "Impassible");
    EXPECT_STREQ(TerrainName(20), "Unknown");
    EXPECT_STREQ(TerrainName(-1), "Unknown");
    EXPECT_STREQ(HexsideName(9), "Lt Bridge");
    EXPECT_STREQ(HexsideName(16), "Cliff");
    EXPECT_STREQ(HexsideName(17), "Unknown");
    EXPECT_STREQ(HexsideName(-5), "Unknown");
    std::vector<int> oneSided;
    for (int k = -1; k <= kHexsideKinds; ++k)
        if (!IsHexsideTwoSided(k)) oneSided.push_back(k);
    // Kinds 13, 15 and 16 are the one-sided ones; -1 and 17 are outside the table and also answer
    // false.
    EXPECT_EQ(oneSided, (std::vector<int>{-1, 13, 15, 16, 17}));
    EXPECT_TRUE(IsRoadKind(3));
    EXPECT_FALSE(IsRoadKind(4));
    EXPECT_EQ(HexsideGroup(8), 2);
    EXPECT_EQ(HexsideGroup(17), -1);
}

TEST(HexMap, LabelInsertion)
{
    HexMap map(4, 4);
    // With no node to insert before, the label goes into the empty list. The next calls give a, b
    // and then a, ab, b, before c is added at the end.
    map.InsertMapLabelBefore(nullptr, Label(0, 0, "b"));
    map.InsertMapLabelBefore(map.labels.Head(), Label(0, 0, "a"));
    map.InsertMapLabelBefore(map.labels.Tail(), Label(0, 0, "ab"));
    map.AddMapLabel(Label(0, 0, "c"));
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"a", "ab", "b", "c"}));
    // The head's back link leads to the tail, which lets the end be reached without a walk.
    EXPECT_EQ(map.labels.Head()->back, map.labels.Tail());
    // The copy owns its own label nodes: emptying the first map must leave all four here.
    HexMap copy = map;
    map.DestroyHexMap();
    EXPECT_TRUE(map.labels.Empty());
    EXPECT_EQ(LabelTexts(copy).size(), 4u);
}
