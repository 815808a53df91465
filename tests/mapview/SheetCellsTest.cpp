/*
 * Checks the arithmetic that turns hex coordinates and six-bit side masks into cells on picture
 * sheets. One path gives a hex a stable variant, which picks an entry from the clearing list of a
 * mask; the other maps a mask to a connection index and on to a pixel position. Input outside the
 * tables must give a marker value instead of a cell.
 */
#include "mapview/SheetCells.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SheetCells, VariantsAreStableAndSpreadOverNeighbours)
{
    // Hex (0, 0) hashes to 28 and (1, 0) to 63, so 28 mod 6 = 4 and 63 mod 6 = 3.
    EXPECT_EQ(HexVariant(0, 0, 6), 4);
    EXPECT_EQ(HexVariant(1, 0, 6), 3);
    EXPECT_EQ(HexVariant(0, 1, 6), 2);
    EXPECT_EQ(HexVariant(0, 0, 6), HexVariant(0, 0, 6));
    // The largest maps stay in range; a count of 0 never divides.
    EXPECT_GE(HexVariant(999, 999, 12), 0);
    EXPECT_LT(HexVariant(999, 999, 12), 12);
    EXPECT_EQ(HexVariant(3, 3, 0), 0);
}

TEST(SheetCells, EveryMaskHasOneConnectionCell)
{
    std::set<int> seen;
    for (unsigned mask = 1; mask <= 63; ++mask) {
        const int i = ConnectionIndex(mask);
        ASSERT_LT(i, 63) << mask;
        EXPECT_TRUE(seen.insert(i).second) << mask;
        EXPECT_EQ(ConnectionMaskAt(i), mask);
    }
    EXPECT_EQ(ConnectionIndex(0), 63);
    EXPECT_EQ(ConnectionIndex(64), 63);
    EXPECT_EQ(ConnectionCell(27, 36, 30), Point(0, 0));
    EXPECT_EQ(ConnectionCell(6, 36, 30), Point(0, 30));
    // Column and row are scaled by the cell size: column 2 and row 10 give (168, 430).
    EXPECT_EQ(ConnectionCell(63, 84, 43), Point(2 * 84, 10 * 43));
    EXPECT_EQ(ConnectionCell(0, 36, 30), Point(-1, -1));
}

TEST(SheetCells, ClearingTables)
{
    EXPECT_EQ(ClearingCells18(1).size(), 15u);
    const std::vector<int> down(ClearingCells18(8).begin(), ClearingCells18(8).end());
    EXPECT_EQ(down, (std::vector<int>{6, 12, 14, 16}));
    const std::vector<int> all(ClearingCells18(63).begin(), ClearingCells18(63).end());
    EXPECT_EQ(all, (std::vector<int>{12, 13, 14, 15, 16, 17}));
    for (unsigned mask = 1; mask <= 63; ++mask) {
        ASSERT_FALSE(ClearingCells18(mask).empty()) << mask;
        ASSERT_FALSE(ClearingCells12(mask).empty()) << mask;
        ASSERT_FALSE(ClearingCells6(mask).empty()) << mask;
        for (int c : ClearingCells18(mask)) EXPECT_LT(c, 18);
        for (int c : ClearingCells12(mask)) EXPECT_LT(c, 12);
        for (int c : ClearingCells6(mask)) EXPECT_LT(c, 6);
    }
    EXPECT_TRUE(ClearingCells6(0).empty());
    // The pick is the hex's variant over the list's length.
    EXPECT_EQ(ClearingCell18(0, 0, 8), 6);  // 28 mod 4 = 0: the first entry
    EXPECT_EQ(ClearingCell18(1, 0, 8), 16);  // 63 mod 4 = 3
}

TEST(SheetCells, CompassNames)
{
    EXPECT_STREQ(CompassName(0, 0), "N");
    EXPECT_STREQ(CompassName(2, 3), "W");
    EXPECT_STREQ(CompassName(7, 5), "SW");
    EXPECT_STREQ(CompassName(8, 0), "");
    EXPECT_STREQ(CompassName(0, 6), "");
}

TEST(SheetCells, SymbolCells)
{
    EXPECT_EQ(SymbolCellAt(12, 32), Point(0, 32));
    EXPECT_EQ(SymbolCellAt(24, 32), Point(0, 64));
    // Twelve symbols make a row, so 25 is column 1 of row 2, and 16-pixel cells put it at (16,
    // 32).
    EXPECT_EQ(SymbolCellAt(25, 16), Point(16, 32));
}

}  // namespace
