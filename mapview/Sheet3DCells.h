#pragma once
// Where the 3D hex finds its cells: the waterway pieces and their places, the
// rows of the 3D sheets, and where the hexside cells sit around the hex centre.
// The map window and the art tool read the same tables, so that a sheet's
// artwork lands where the window draws it.

#include <array>

#include "platform/core/Geometry.h"

// The places of a waterway on a hex, in drawing order. The Down side of a hex
// is the Up side of the hex below it and is drawn there.
enum WaterwayPlace {
    kPlaceDownLeft, kPlaceUpLeft, kPlaceUpperLeft, kPlaceUpperRight, kPlaceUpRight, kPlaceDownRight,
    kWaterwayPlaces,
};
// The piece drawn at each place, -1 where none is.
using WaterwayPieces = std::array<int, kWaterwayPlaces>;

constexpr int kWaterwayPieceCount = 26;
constexpr int kSegmentWidth = 40, kSegmentHeight = 20;
constexpr int kSegmentColumns = 3, kSegmentRows = 9;
// Sheet cell 0..26 of a piece 0..25 (column cell mod 3, row cell / 3); -1 outside.
int SegmentCell(int piece);
// Offset of a piece's cell centre from the hex centre at full scale.
Point SegmentOffset(int piece);
// The place a piece belongs to; -1 outside.
int SegmentPlace(int piece);

// Rows of the 3DTrees sheet.
enum Trees3DRow { kTreesForest = 0, kTreesOrchard = 1, kTreesForestRoads = 2, kTreesOrchardRoads = 5, kTreesBrush = 6 };
// Rows of the 3DFeatures sheet.
enum Feature3DRow {
    kFeat3DField = 0, kFeat3DIndustrial = 1, kFeat3DCity = 2, kFeat3DTown = 3, kFeat3DVillage = 4,
    kFeat3DVillageRoads = 4, kFeat3DRubble = 6, kFeat3DForts = 7, kFeat3DPositions = 8, kFeat3DBocage = 9,
    kFeat3DVineyard = 10, kFeat3DBroken = 11, kFeat3DJungle = 12,
};
// 3DFeatures row of a terrain without roads, -1 for none; rows of Forest,
// Swamp, Orchard and Brush are on 3DTrees (treesSheet set).
int PlainFeatureRow3D(int terrain, bool& treesSheet);

// 3DWalls: 54 x 32 cells, a row per kind, a column per pair of opposite sides.
constexpr int kWall3DWidth = 54, kWall3DHeight = 32;
enum Wall3DRow { kWallDike = 0, kWallEmbank = 1, kWallTankDitch = 2, kWallTankDitchDamaged = 3 };
// Source x of the wall cell of a side (a direction index 0..5).
int WallColumn(int directionIndex);
// Centre of a side's wall cell relative to the hex centre in a 3D view.
Point WallCellOffset(int viewMode, int directionIndex);

// 3DDrops: Escarp at x 0..99, Cliff at x 100..199; a band of rows per
// elevation difference; a slice per lower side.
struct DropCell {
    int sx, sy, width, height;  // source rectangle at full scale
    Point offset;               // cell centre from the hex centre, in the view's pixels
};
constexpr int kDropCliffX = 100;
// The drop face below a lower side (Down Left, Down or Down Right as a
// direction index 2..4) for a difference d >= 1; width 0 for another side.
DropCell DropCellOf(int viewMode, bool cliff, int directionIndex, int difference);

// 3DSmBridges: 32 x 24 cells, a row per crossing (the damaged bridge one
// below), columns Up, Up Right, Up Left.
constexpr int kCrossing3DWidth = 32, kCrossing3DHeight = 24;
enum Crossing3DRow { kCrossFord = 0, kCrossLtBridge = 1, kCrossMedBridge = 3, kCrossHvyBridge = 5 };
// Column 0..2 of an upper side (Up, Up Right, Up Left as direction index 0, 1, 5); -1 otherwise.
int CrossingColumn(int directionIndex);
Point CrossingCellOffset(int viewMode, int directionIndex);

// 3DLgBridges: 100 x 62 cells, a column per axis (Up-Down, Up Right-Down
// Left, Down Right-Up Left), rows bridge, damaged bridge, pontoon, damaged pontoon.
constexpr int kLgBridgeWidth = 100, kLgBridgeHeight = 62;
enum LgBridgeRow { kLgBridge = 0, kLgBridgeDamaged = 1, kLgPontoon = 2, kLgPontoonDamaged = 3 };

constexpr int kWater3DHeight = 43;
