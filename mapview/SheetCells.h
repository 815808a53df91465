#pragma once
// Where a sprite lies on a bitmap sheet. Every choice is a pure function of the
// hex (its column and row, its road directions) so that any rectangle of the map
// repaints to the same picture without remembering per-hex choices.
// Cell corners are given at full scale; the zoomed-out views halve them.

#include <span>

#include "platform/core/Geometry.h"

// Stable per-hex variant 0..n-1 (n > 0; n <= 0 gives 0).
int HexVariant(int column, int row, int n);

// Position 0..62 of a six-side mask in the connection sheets' order; 63 when the
// mask is not one of 1..63.
int ConnectionIndex(unsigned mask);
// The mask drawn at a connection sheet position (0 for a position outside 0..62).
unsigned ConnectionMaskAt(int index);
// Source corner of a mask's cell in a connection sheet of w x h cells; (-1, -1)
// for a mask without a cell.
Point ConnectionCell(unsigned mask, int cellWidth, int cellHeight);
constexpr int kConnectionColumns = 6;
constexpr int kConnectionRows = 11;

// The cells whose clearings fit a road mask (1..63), out of 18, 12 or 6.
std::span<const int> ClearingCells18(unsigned mask);
std::span<const int> ClearingCells12(unsigned mask);
std::span<const int> ClearingCells6(unsigned mask);
// The hex's pick from the fitting list: a cell number (column c mod 6, row c / 6
// plus the caller's base row). A mask without fitting cells gives 0.
int ClearingCell18(int column, int row, unsigned mask);
int ClearingCell12(int column, int row, unsigned mask);
int ClearingCell6(int column, int row, unsigned mask);

// Symbol sheets: 12 cells to a row.
constexpr int kSymbolsPerRow = 12;
inline Point SymbolCellAt(int n, int cellSize)
{
    if (n < 0) n = 0;
    return {(n % kSymbolsPerRow) * cellSize, (n / kSymbolsPerRow) * cellSize};
}

// Compass point name toward a direction index 0..5 under an orientation 0..7;
// "" outside the table.
const char* CompassName(int orientation, int directionIndex);

// Cell sizes of the 2D sheets at full scale.
constexpr int kGround2DWidth = 38, kGround2DHeight = 32;
constexpr int kFeature2DWidth = 36, kFeature2DHeight = 30;
constexpr int kHexside2DWidth = 42, kHexside2DHeight = 36;
constexpr int kSymbolCell = 32, kSymbolCellSmall = 16;
// And of the 3D sheets.
constexpr int kGround3DWidth = 102, kGround3DHeight = 62;
constexpr int kFeature3DWidth = 100, kFeature3DHeight = 62;
constexpr int kConnection3DWidth = 84, kConnection3DHeight = 43;

// Rows of the 2DFeatures sheet.
enum Feature2DRow {
    kFeatForest = 0, kFeatOrchard = 1, kFeatRough = 2, kFeatMarsh = 3, kFeatSwamp = 4, kFeatField = 5,
    kFeatIndustrial = 6, kFeatCity = 7, kFeatTown = 8, kFeatVillage = 9, kFeatWater = 10,
    kFeatForestRoads = 12, kFeatVillageRoads = 15, kFeatOrchardRoads = 17, kFeatRubble = 18,
    kFeatWaterBridge = 19, kFeatPontoon = 20, kFeatImpassible = 21, kFeatBocage = 22, kFeatVineyard = 23,
    kFeatBrush = 24, kFeatBrushRoads = 25, kFeatBroken = 26, kFeatJungle = 27,
    kFeature2DRows = 28,
};
// Rows of the 2DHexSides sheet.
enum Hexside2DRow {
    kSideStream = 0, kSideRiver = 1, kSideGully = 2, kSideLtBridge = 3, kSideMedBridge = 4, kSideHvyBridge = 5,
    kSideCliff = 6, kSideEmbank = 7, kSideFord = 8, kSideCanal = 9, kSideDike = 10, kSideEscarp = 11,
    kSideDune = 12, kSideTankDitch = 13,
    kHexside2DRows = 14,
};
// 2DFeatures row of a terrain without roads, -1 for none (plain features pass).
int PlainFeatureRow2D(int terrain);
// 2DFeatures row of the ground overlay of pass 1, -1 for none.
int GroundOverlayRow2D(int terrain);
// 2DFeatures row of a terrain's overview sample, -1 for none.
int OverviewFeatureRow(int terrain);
