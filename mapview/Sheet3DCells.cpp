/*
 * Lookup tables and small calculations that say which part of a 3D sheet to draw for a hex and
 * where to put it relative to the hex centre. For waterways the piece number is the key to cell,
 * offset and place alike, so the three tables have to stay in step. For walls, drops and crossings
 * the key is a direction index 0..5, counted clockwise from Up. Source positions stay at full
 * scale, while the offsets that take a view mode are halved in a zoomed-out view.
 */
#include "mapview/Sheet3DCells.h"

#include "mapview/HexLayout.h"
#include "model/HexMap.h"

namespace {

// Cell of each piece; entry 26 holds the one cell no piece uses.
constexpr int kSegmentCells[27] = {18, 19, 20, 3,  4,  5,  0,  1,  2,  15, 16, 17, 21, 22,
                                   23, 24, 25, 26, 12, 13, 14, 9,  10, 11, 6,  7,  8};

// Anchor of each piece's cell on a grid of three 60-pixel columns and 23-pixel
// rows: the offset is the anchor less the grid cell's centre.
constexpr Point kSegmentAnchors[kWaterwayPieceCount] = {
    {50, 0},   {126, 0},  {126, 4},  {50, 23},  {133, 24}, {168, 22}, {50, 46},  {126, 80}, {168, 46},
    {66, 69},  {109, 68}, {120, 79}, {66, 124}, {80, 92},  {132, 93}, {81, 125}, {71, 115}, {131, 115},
    {18, 138}, {71, 136}, {140, 169}, {26, 161}, {71, 161}, {131, 161}, {81, 195}, {81, 215},
};

// Indexed by piece, like the anchors. Pieces that share a place, such as 20 and 25 at
// kPlaceDownLeft, exclude each other on a hex, since WaterwayPieces has one slot per place.
constexpr int kSegmentPlaces[kWaterwayPieceCount] = {
    kPlaceUpperRight, kPlaceUpperRight, kPlaceUpLeft,    kPlaceUpperRight, kPlaceUpperRight, kPlaceUpperRight,
    kPlaceUpperRight, kPlaceDownRight,  kPlaceUpperRight, kPlaceUpperRight, kPlaceUpperRight, kPlaceUpLeft,
    kPlaceDownRight,  kPlaceUpperLeft,  kPlaceUpperLeft,  kPlaceUpRight,    kPlaceUpperLeft,  kPlaceUpperLeft,
    kPlaceUpperLeft,  kPlaceUpperLeft,  kPlaceDownLeft,   kPlaceUpperLeft,  kPlaceUpperLeft,  kPlaceUpperLeft,
    kPlaceUpRight,    kPlaceDownLeft,
};

// Integer halving drops the fraction: 31 becomes 15.
int Scale(int viewMode, int n) { return HexLayout::IsZoomOutView(viewMode) ? n / 2 : n; }

}  // namespace

// The bound is 27, not kWaterwayPieceCount, so index 26 is accepted and gives the spare cell 8.
int SegmentCell(int piece) { return piece >= 0 && piece < 27 ? kSegmentCells[piece] : -1; }

Point SegmentOffset(int piece)
{
    if (piece < 0 || piece >= kWaterwayPieceCount) return {0, 0};
    const Point a = kSegmentAnchors[piece];
    // The anchor grid runs by piece number, not by sheet cell. Piece 4 is in column 1, row 1: its
    // anchor {133, 24} less the centre {90, 34} gives {43, -10}, right of the hex centre and a
    // little above it.
    return {a.x - 60 * (piece % 3) - 30, a.y - 23 * (piece / 3) - 11};
}

int SegmentPlace(int piece) { return piece >= 0 && piece < kWaterwayPieceCount ? kSegmentPlaces[piece] : -1; }

int PlainFeatureRow3D(int terrain, bool& treesSheet)
{
    // Row numbers repeat between the two sheets (Field and Forest are both row 0), so the flag is
    // needed to read the result. Clearing it first keeps a value from an earlier call from
    // surviving.
    treesSheet = false;
    switch (terrain) {
    case TerrainField: return kFeat3DField;
    case TerrainIndustrial: return kFeat3DIndustrial;
    case TerrainCity: return kFeat3DCity;
    case TerrainTown: return kFeat3DTown;
    case TerrainVillage: return kFeat3DVillage;
    case TerrainBocage: return kFeat3DBocage;
    case TerrainVineyard: return kFeat3DVineyard;
    case TerrainBroken: return kFeat3DBroken;
    case TerrainJungle: return kFeat3DJungle;
    case TerrainForest:
    case TerrainSwamp: treesSheet = true; return kTreesForest;
    case TerrainOrchard: treesSheet = true; return kTreesOrchard;
    case TerrainBrush: treesSheet = true; return kTreesBrush;
    default: return -1;
    }
}

int WallColumn(int directionIndex)
{
    // Up Left and Down Right, Up and Down, Up Right and Down Left share a slant.
    static constexpr int columns[6] = {54, 108, 0, 54, 108, 0};
    // The fallback 0 is also the column of sides 2 and 5, so it does not reveal a bad index.
    return directionIndex >= 0 && directionIndex < 6 ? columns[directionIndex] : 0;
}

Point WallCellOffset(int viewMode, int directionIndex)
{
    const HexLayout layout(nullptr, viewMode);
    // The pitches come from the layout for this view; the constant lift is scaled here, 16 or 8
    // pixels.
    const int hp = layout.HalfColumnPitch(), hh = layout.HalfHexHeight(), lift = Scale(viewMode, 16);
    switch (directionIndex) {
    case 0: return {0, -hh};
    case 1: return {hp, -lift};
    case 2: return {hp, -lift + hh};
    case 3: return {0, hh};
    case 4: return {-hp, -lift + hh};
    case 5: return {-hp, -lift};
    default: return {0, 0};
    }
}

DropCell DropCellOf(int viewMode, bool cliff, int directionIndex, int difference)
{
    DropCell cell{};
    if (difference < 1) return cell;
    static constexpr int ys[3] = {13, 47, 81}, heights[3] = {27, 34, 40};
    // Differences of 3 and more share the last band. A cliff with difference 5 on side 3 reads x
    // 125, y 81, 50 wide and 40 high.
    const int band = difference >= 3 ? 2 : difference - 1;
    cell.sy = ys[band];
    cell.height = heights[band];
    const int base = cliff ? kDropCliffX : 0;
    // Half the height down puts the cell's top edge level with the hex centre, whichever band is
    // used.
    const int dy = Scale(viewMode, cell.height / 2);
    switch (directionIndex) {
    case 2: cell.sx = base + 75, cell.width = 24, cell.offset = {Scale(viewMode, 37), dy}; break;
    case 3: cell.sx = base + 25, cell.width = 50, cell.offset = {0, dy}; break;
    case 4: cell.sx = base, cell.width = 24, cell.offset = {-Scale(viewMode, 37), dy}; break;
    // A fresh cell drops the sy and height already filled in, so another side comes back wholly
    // zero.
    default: return DropCell{};
    }
    return cell;
}

// A lower side is an upper side of the neighbouring hex, so three columns cover all six.
int CrossingColumn(int directionIndex)
{
    switch (directionIndex) {
    case 0: return 0;
    case 1: return 1;
    case 5: return 2;
    default: return -1;
    }
}

Point CrossingCellOffset(int viewMode, int directionIndex)
{
    switch (directionIndex) {
    case 0: return {0, -Scale(viewMode, 12)};
    case 1: return {Scale(viewMode, 31), -Scale(viewMode, 6)};
    case 5: return {-Scale(viewMode, 31), -Scale(viewMode, 6)};
    // The centre is no sign of a bad side; CrossingColumn's -1 is.
    default: return {0, 0};
    }
}
