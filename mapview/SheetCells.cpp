/*
 * Picks sheet cells for a hex from its position, its terrain and a six-bit mask of connected
 * sides. A connection mask leads through kMaskOrder to one fixed cell. A clearing has several
 * cells that suit a mask, and HexVariant chooses among them from the hex's coordinates, so a hex
 * looks the same at every redraw without anything being stored. The rest maps terrains to sheet
 * rows and direction indices to compass names.
 */
#include "mapview/SheetCells.h"

#include <vector>

#include "model/HexMap.h"

// Gives a number in 0..n-1 that depends on nothing but the arguments. For n = 3, column 0 and row
// 0 make c = r = 1, the sum is 18 + 10 = 28 and the result 1; column 1, row 0 gives 63 and so 0.
// Changing any coefficient changes the look of existing maps.
int HexVariant(int column, int row, int n)
{
    // An empty choice would otherwise divide by zero in the remainder below.
    if (n <= 0) return 0;
    // Wide arithmetic: the largest maps would overflow int in the quadratic terms.
    const long long c = column + 1LL, r = row + 1LL;
    long long v = ((5 * r + 11 * c + 2) * r + (7 * c + 3) * c) % n;
    // C++ gives a remainder the sign of its dividend, and PickCell uses the result as an index, so
    // it must not be negative.
    if (v < 0) v += n;
    return static_cast<int>(v);
}

namespace {

// The position in this list is the cell number on a connection sheet, and the value is the mask
// drawn there: mask 27 is cell 0, mask 6 is cell 6. Each mask from 1 to 63 stands here exactly
// once, which makes ConnectionIndex and ConnectionMaskAt inverse to each other. The order has to
// match the artwork.
constexpr unsigned kMaskOrder[63] = {
    27, 45, 43, 23, 46, 29,  //
    6,  10, 18, 34, 12, 2,   //
    3,  5,  9,  17, 33, 1,   //
    20, 36, 24, 40, 48, 4,   //
    51, 39, 61, 59, 55, 47,  //
    52, 44, 21, 42, 49, 32,  //
    35, 7,  14, 28, 56, 54,  //
    19, 22, 26, 38, 37, 16,  //
    25, 13, 11, 41, 50, 8,   //
    58, 53, 15, 30, 60, 57,  //
    31, 62, 63,
};

// Indexed by connection mask, shown at the end of each line; the values are cells 0..17 that may
// be drawn for it. HexVariant picks by place in the list, so adding, removing or reordering cells
// changes the picture of hexes already on a map. The vectors are built during program start, so
// static initialisers in other files must not rely on them.
const std::vector<int> kClearing18[64] = {
    {},
    {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},  // 1
    {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},  // 2
    {6, 12, 13},  // 3
    {0, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17},  // 4
    {2, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17},  // 5
    {2, 4, 8, 10, 11, 12, 14, 16, 17},  // 6
    {10, 16, 17},  // 7
    {6, 12, 14, 16},  // 8
    {0, 4, 6, 7, 10, 12, 13, 14, 16},  // 9
    {11, 12, 17},  // 10
    {9, 13, 15, 17},  // 11
    {3, 5, 6, 9, 11, 12, 13, 15, 17},  // 12
    {8, 14, 15},  // 13
    {11, 12, 17},  // 14
    {12, 13, 16},  // 15
    {6, 12, 13},  // 16
    {7, 13, 14},  // 17
    {1, 4, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17},  // 18
    {7, 10, 12, 13, 14, 15, 16, 17},  // 19
    {0, 6, 7, 10, 12, 13, 14, 16},  // 20
    {8, 14, 15},  // 21
    {6, 9, 12, 13, 14, 15, 16, 17},  // 22
    {8, 14, 15},  // 23
    {3, 7, 9, 10, 13, 15, 16, 17},  // 24
    {7, 13, 14},  // 25
    {9, 15, 16},  // 26
    {1, 3, 7, 9, 10, 13, 15, 16, 17},  // 27
    {6, 12, 13},  // 28
    {0, 1, 2, 3, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17},  // 29
    {13, 14, 15, 17},  // 30
    {12, 14, 16, 17},  // 31
    {0, 1, 2, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17},  // 32
    {1, 5, 7, 8, 11, 13, 14, 15, 17},  // 33
    {9, 15, 16},  // 34
    {9, 15, 16},  // 35
    {3, 6, 9, 12, 13, 15, 17},  // 36
    {11, 12, 17},  // 37
    {10, 16, 17},  // 38
    {4, 8, 10, 11, 12, 14, 16, 17},  // 39
    {0, 6, 9, 12, 14, 15, 16},  // 40
    {10, 12, 14, 16},  // 41
    {9, 15, 16},  // 42
    {0, 3, 6, 7, 9, 10, 12, 13, 14, 15, 16, 17},  // 43
    {5, 6, 9, 11, 12, 13, 15, 17},  // 44
    {10, 16, 17},  // 45
    {0, 2, 6, 8, 9, 12, 14, 15, 16},  // 46
    {0, 1, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17},  // 47
    {1, 7, 8, 11, 13, 14, 15, 17},  // 48
    {8, 14, 15},  // 49
    {11, 13, 15, 17},  // 50
    {1, 7, 10, 13, 15, 16, 17},  // 51
    {5, 8, 11, 13, 14, 15, 17},  // 52
    {8, 12, 14, 16},  // 53
    {8, 11, 12, 13, 14, 15, 16, 17},  // 54
    {2, 6, 8, 9, 12, 14, 15, 16},  // 55
    {7, 13, 14},  // 56
    {13, 15, 16, 17},  // 57
    {7, 13, 15, 17},  // 58
    {2, 8, 11, 12, 14, 16, 17},  // 59
    {14, 15, 16},  // 60
    {7, 10, 12, 13, 14, 16},  // 61
    {11, 12, 13, 15, 17},  // 62
    {12, 13, 14, 15, 16, 17},  // 63
};
// The same scheme for a set of 12 cells, 0..11. Cell numbers do not carry over from the larger
// table: mask 3 has 6, 12 and 13 there, but 6 and 7 here.
const std::vector<int> kClearing12[64] = {
    {},
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11},  // 1
    {1, 2, 3, 4, 6, 7, 8, 9, 10, 11},  // 2
    {6, 7},  // 3
    {0, 3, 4, 5, 6, 7, 8, 9, 10, 11},  // 4
    {2, 5, 6, 7, 8, 9, 10, 11},  // 5
    {2, 4, 6, 8, 10, 11},  // 6
    {10, 11},  // 7
    {6, 8, 10},  // 8
    {0, 4, 6, 7, 8, 9},  // 9
    {6, 11},  // 10
    {7, 9, 11},  // 11
    {3, 5, 6, 7, 9, 11},  // 12
    {8, 9},  // 13
    {6, 11},  // 14
    {6, 7, 10},  // 15
    {6, 7},  // 16
    {7, 8},  // 17
    {1, 4, 6, 7, 8, 9, 10, 11},  // 18
    {6, 7, 8, 9, 10, 11},  // 19
    {0, 6, 7, 8, 9},  // 20
    {8, 9},  // 21
    {6, 7, 8, 9, 10, 11},  // 22
    {8, 9},  // 23
    {3, 7, 9, 10, 11},  // 24
    {7, 8},  // 25
    {9, 10},  // 26
    {1, 3, 7, 9, 10, 11},  // 27
    {6, 7},  // 28
    {0, 1, 2, 3, 6, 7, 8, 9, 10, 11},  // 29
    {7, 8, 9, 11},  // 30
    {6, 8, 10, 11},  // 31
    {0, 1, 2, 5, 6, 7, 8, 9, 10, 11},  // 32
    {1, 5, 7, 8, 9, 11},  // 33
    {9, 10},  // 34
    {9, 10},  // 35
    {3, 6, 7, 9, 11},  // 36
    {6, 11},  // 37
    {10, 11},  // 38
    {4, 6, 8, 10, 11},  // 39
    {0, 6, 8, 9, 10},  // 40
    {6, 8, 10},  // 41
    {9, 10},  // 42
    {0, 3, 6, 7, 8, 9, 10, 11},  // 43
    {5, 6, 7, 9, 11},  // 44
    {10, 11},  // 45
    {0, 2, 6, 8, 9, 10},  // 46
    {0, 1, 4, 5, 6, 7, 8, 9, 10, 11},  // 47
    {1, 7, 8, 9, 11},  // 48
    {8, 9},  // 49
    {7, 9, 11},  // 50
    {1, 7, 9, 10, 11},  // 51
    {5, 7, 8, 9, 11},  // 52
    {6, 8, 10},  // 53
    {6, 7, 8, 9, 10, 11},  // 54
    {2, 6, 8, 9, 10},  // 55
    {7, 8},  // 56
    {7, 9, 10, 11},  // 57
    {7, 9, 11},  // 58
    {2, 6, 8, 10, 11},  // 59
    {8, 9, 10},  // 60
    {6, 7, 8, 10},  // 61
    {6, 7, 9, 11},  // 62
    {6, 7, 8, 9, 10, 11},  // 63
};
// The same scheme for a set of 6 cells, 0..5. Here cell 0 is a regular choice for many masks.
const std::vector<int> kClearing6[64] = {
    {},
    {0, 1, 2, 3, 4, 5},  // 1
    {0, 1, 2, 3, 4, 5},  // 2
    {0, 1},  // 3
    {0, 1, 2, 3, 4, 5},  // 4
    {0, 1, 2, 3, 4, 5},  // 5
    {0, 2, 4, 5},  // 6
    {4, 5},  // 7
    {0, 2, 4},  // 8
    {0, 1, 2, 3},  // 9
    {0, 5},  // 10
    {1, 3, 5},  // 11
    {0, 1, 2, 5},  // 12
    {2, 3},  // 13
    {0, 5},  // 14
    {0, 1, 4},  // 15
    {0, 1},  // 16
    {1, 2},  // 17
    {0, 1, 2, 3, 4, 5},  // 18
    {0, 1, 2, 3, 4, 5},  // 19
    {0, 1, 2, 3},  // 20
    {2, 3},  // 21
    {0, 1, 2, 3, 4, 5},  // 22
    {2, 3},  // 23
    {1, 3, 4, 5},  // 24
    {1, 2},  // 25
    {3, 4},  // 26
    {1, 3, 4, 5},  // 27
    {0, 1},  // 28
    {0, 1, 2, 3, 4, 5},  // 29
    {1, 2, 3, 5},  // 30
    {0, 2, 4, 5},  // 31
    {0, 1, 2, 3, 4, 5},  // 32
    {1, 2, 3, 5},  // 33
    {3, 4},  // 34
    {3, 4},  // 35
    {0, 1, 2, 5},  // 36
    {0, 5},  // 37
    {4, 5},  // 38
    {0, 2, 4, 5},  // 39
    {0, 2, 3, 4},  // 40
    {0, 2, 4},  // 41
    {3, 4},  // 42
    {0, 1, 2, 3, 4, 5},  // 43
    {0, 1, 3, 5},  // 44
    {4, 5},  // 45
    {0, 2, 3, 4},  // 46
    {0, 1, 2, 3, 4, 5},  // 47
    {1, 2, 3, 5},  // 48
    {2, 3},  // 49
    {1, 3, 5},  // 50
    {1, 2, 4, 5},  // 51
    {1, 2, 3, 5},  // 52
    {0, 2, 4},  // 53
    {0, 1, 2, 3, 4, 5},  // 54
    {0, 2, 3, 4},  // 55
    {1, 2},  // 56
    {1, 3, 4, 5},  // 57
    {1, 3, 5},  // 58
    {0, 2, 4, 5},  // 59
    {2, 3, 4},  // 60
    {0, 1, 2, 4},  // 61
    {0, 1, 3, 5},  // 62
    {0, 1, 2, 3, 4, 5},  // 63
};

// The table arrives as a bare pointer without its length, so it must have 64 entries, and the mask
// is checked here before it is used as an index. The span refers to the table's own vector, which
// lives as long as the program.
std::span<const int> CellsOf(const std::vector<int>* table, unsigned mask)
{
    // Mask 0, no connected side, gives an empty span just as a mask above 63 does.
    if (mask < 1 || mask > 63) return {};
    return table[mask];
}

// For mask 3 in the 18-cell table the list is {6, 12, 13}: the hex at column 0, row 0 has variant
// 1 and gets cell 12, and its neighbour at column 1 has variant 0 and gets cell 6.
int PickCell(int column, int row, std::span<const int> cells)
{
    // 0 is also a real cell, so a caller that must tell "none" apart has to test the mask or the
    // span itself.
    if (cells.empty()) return 0;
    return cells[static_cast<std::size_t>(HexVariant(column, row, static_cast<int>(cells.size())))];
}

// One row per orientation, one name per direction index. Row k begins with the compass point k
// eighths of a turn clockwise from north, and the names go on clockwise. Opposite sides are three
// entries apart, so index + 3 modulo 6 names the reverse direction in every row. E and W occur in
// rows 2 and 6 alone.
const char* const kCompass[8][6] = {
    {"N", "NE", "SE", "S", "SW", "NW"},  {"NE", "SE", "S", "SW", "NW", "N"},
    {"E", "SE", "SW", "W", "NW", "NE"},  {"SE", "S", "SW", "NW", "N", "NE"},
    {"S", "SW", "NW", "N", "NE", "SE"},  {"SW", "NW", "N", "NE", "SE", "S"},
    {"W", "NW", "NE", "E", "SE", "SW"},  {"NW", "N", "NE", "SE", "S", "SW"},
};

}  // namespace

// Searches kMaskOrder from the front, so mask 10 gives 7. Mask 0 and masks above 63 are not in the
// list and give 63, one past the last cell.
int ConnectionIndex(unsigned mask)
{
    for (int i = 0; i < 63; ++i)
        if (kMaskOrder[i] == mask) return i;
    return 63;
}

// 0 can mean "no such cell" because kMaskOrder does not contain it.
unsigned ConnectionMaskAt(int index) { return index >= 0 && index < 63 ? kMaskOrder[index] : 0; }

// Turns the cell number into the pixel position of the cell's top left corner, filling the sheet
// row by row with kConnectionColumns cells each.
Point ConnectionCell(unsigned mask, int cellWidth, int cellHeight)
{
    const int i = ConnectionIndex(mask);
    // Without this test the index 63 would yield a position past the last drawn cell. Callers have
    // to check for the negative pair before they copy from the sheet.
    if (i >= 63) return {-1, -1};
    return {(i % kConnectionColumns) * cellWidth, (i / kConnectionColumns) * cellHeight};
}

// The spans show the whole choice for a mask; the ClearingCell functions below narrow it to one
// cell for a given hex.
std::span<const int> ClearingCells18(unsigned mask) { return CellsOf(kClearing18, mask); }
std::span<const int> ClearingCells12(unsigned mask) { return CellsOf(kClearing12, mask); }
std::span<const int> ClearingCells6(unsigned mask) { return CellsOf(kClearing6, mask); }
int ClearingCell18(int column, int row, unsigned mask) { return PickCell(column, row, ClearingCells18(mask)); }
int ClearingCell12(int column, int row, unsigned mask) { return PickCell(column, row, ClearingCells12(mask)); }
int ClearingCell6(int column, int row, unsigned mask) { return PickCell(column, row, ClearingCells6(mask)); }

const char* CompassName(int orientation, int directionIndex)
{
    // An empty string rather than a null pointer, so the result can be printed or joined without a
    // test.
    if (orientation < 0 || orientation > 7 || directionIndex < 0 || directionIndex > 5) return "";
    return kCompass[orientation][directionIndex];
}

// Shares no terrain with GroundOverlayRow2D, so at most one of the two gives a row for a terrain.
// The -1 has to be caught before it is multiplied by a cell height.
int PlainFeatureRow2D(int terrain)
{
    switch (terrain) {
    case TerrainForest: return kFeatForest;
    case TerrainOrchard: return kFeatOrchard;
    case TerrainRough: return kFeatRough;
    case TerrainIndustrial: return kFeatIndustrial;
    case TerrainCity: return kFeatCity;
    case TerrainTown: return kFeatTown;
    case TerrainVillage: return kFeatVillage;
    case TerrainBrush: return kFeatBrush;
    case TerrainBroken: return kFeatBroken;
    case TerrainJungle: return kFeatJungle;
    case TerrainImpassible: return kFeatImpassible;
    default: return -1;
    }
}

int GroundOverlayRow2D(int terrain)
{
    switch (terrain) {
    case TerrainField: return kFeatField;
    case TerrainVineyard: return kFeatVineyard;
    case TerrainMarsh: return kFeatMarsh;
    case TerrainSwamp: return kFeatSwamp;
    case TerrainBocage: return kFeatBocage;
    default: return -1;
    }
}

// Covers the terrains of both functions above in a single sheet with its own numbering. The rows
// have gaps, 10 to 20 and 25, so a row cannot be worked out from its neighbours, and these numbers
// do not fit the other sheets.
int OverviewFeatureRow(int terrain)
{
    switch (terrain) {
    case TerrainForest: return 0;
    case TerrainOrchard: return 1;
    case TerrainRough: return 2;
    case TerrainMarsh: return 3;
    case TerrainSwamp: return 4;
    case TerrainField: return 5;
    case TerrainIndustrial: return 6;
    case TerrainCity: return 7;
    case TerrainTown: return 8;
    case TerrainVillage: return 9;
    case TerrainImpassible: return 21;
    case TerrainBocage: return 22;
    case TerrainVineyard: return 23;
    case TerrainBrush: return 24;
    case TerrainBroken: return 26;
    case TerrainJungle: return 27;
    default: return -1;
    }
}
