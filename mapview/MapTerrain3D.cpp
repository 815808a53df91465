// The 3D hex, drawn whole into the terrain cache: ground or water tile, walls
// and drop faces, roads, waterways, rails, ditches, crossings and bridges, and
// last its trees or buildings. Low crops and hedges lie under the roads.
#include "mapview/MapTerrain.h"
#include "mapview/SheetCells.h"
#include "model/HexMap.h"

namespace {

bool IsLowCover(int terrain)
{
    return terrain == TerrainField || terrain == TerrainVineyard || terrain == TerrainBocage;
}

// Side indexes run clockwise from Up, so the opposite of side i is (i + 3) % 6, as with kUpRight 1
// and kDownLeft 4. Indexes 0 to 2 therefore name the three axes through a hex, and the large
// bridges use them as sheet columns.
constexpr int kUp = 0, kUpRight = 1, kDownRight = 2, kDown = 3, kDownLeft = 4, kUpLeft = 5;

// Of the two hexes that share a side, exactly one sees it as an upper side, since the opposite of
// an upper side is a lower one. DrawWalls3D uses this to break the tie between equal levels.
bool IsUpperSide(int directionIndex)
{
    return directionIndex == kUp || directionIndex == kUpRight || directionIndex == kUpLeft;
}

}  // namespace

// Painting order is call order: a later cell covers an earlier one where they overlap, so moving a
// call changes what hides what. The terrain is read once, which keeps the two low cover tests in
// agreement.
void MapTerrain::DrawHex3D(int column, int row)
{
    const int t = HexTerrain(column, row);
    if (t == TerrainWater) {
        DrawWaterHex3D(column, row);
    } else {
        DrawGround3D(column, row);
        if (IsLowCover(t)) DrawTerrainFeature3D(column, row);
    }
    if (HexShowsTrench(column, row)) DrawTrench3D(column, row);
    DrawConnections3D(column, row);
    // On land this is the exact complement of the test above, so a feature is painted once, either
    // under or over the connections. A water hex comes here too, and a negative row from
    // PlainFeatureRow3D would leave it bare.
    if (!IsLowCover(t)) DrawTerrainFeature3D(column, row);
}

void MapTerrain::DrawWaterHex3D(int column, int row)
{
    // Water sits at the hex centre itself, without the downward TerrainLift3D shift that
    // DrawGround3D gives to a land tile.
    DrawSheetCell(kSheet3DWater, HexCenterX(column, row), HexCenterY(column, row), kGround3DWidth, kWater3DHeight,
                  HexVariant(column, row, 6) * kGround3DWidth, 0, true);
    DrawWalls3D(column, row, HexsideDike, kWallDike);
}

// The tile goes down by TerrainLift3D, while features and large bridges go up by the same amount
// from the same centre. Walls and drop faces follow the tile because they must lie on top of it.
void MapTerrain::DrawGround3D(int column, int row)
{
    const Point cell = GroundCell3D(column, row);
    DrawSheetCell(kSheet3DGround, HexCenterX(column, row), HexCenterY(column, row) + TerrainLift3D(), kGround3DWidth,
                  kGround3DHeight, cell.x, cell.y, true);
    DrawWalls3D(column, row, HexsideEmbank, kWallEmbank);
    DrawWalls3D(column, row, HexsideDike, kWallDike);
    DrawDrops3D(column, row, HexsideEscarp);
    DrawDrops3D(column, row, HexsideCliff);
}

// The side chooses both the sheet column and the offset from the hex centre, and the offset also
// depends on the view mode. sourceY is in pixels, not rows: callers multiply their row by
// kWall3DHeight first.
void MapTerrain::DrawWallCell3D(int column, int row, int directionIndex, int sourceY)
{
    const Point o = WallCellOffset(GetViewMode(), directionIndex);
    DrawSheetCell(kSheet3DWalls, HexCenterX(column, row) + o.x, HexCenterY(column, row) + o.y, kWall3DWidth,
                  kWall3DHeight, WallColumn(directionIndex), sourceY, true);
}

void MapTerrain::DrawWalls3D(int column, int row, int kind, int sheetRow)
{
    // Far sides come before near ones, with Down last, so that a wall nearer the viewer covers the
    // ends of those behind it. Index order would paint kUpLeft over the lower walls.
    static constexpr int order[6] = {kUpLeft, kUp, kUpRight, kDownRight, kDownLeft, kDown};
    const DirectionSet set = Hexsides(column, row, kind);
    if (set.DirectionSetEmpty()) return;
    const bool twoSided = IsHexsideTwoSided(kind);
    const int level = Layout().ElevationIndexOf(column, row);
    for (int i : order) {
        const Direction d = DirectionFromIndex(i);
        if (!set.HasDirection(d)) continue;
        int nc = 0, nr = 0;
        // One-sided kinds skip this test and are drawn wherever the hex has them. So is a
        // two-sided wall on a side with no neighbour, as there is no other hex to draw it.
        if (twoSided && Layout().NeighborHex(d.Value(), column, row, nc, nr)) {
            // A shared wall is drawn by the hex that shows it: the upper one, or on
            // equal ground the one that has it on its upper half.
            const int other = Layout().ElevationIndexOf(nc, nr);
            // With levels 4 and 3, the hex at 4 draws the wall whichever side it is on: 3 > 4 and
            // 3 >= 4 both fail. With both at 3, the hex that has it on Up passes 3 > 3 and draws,
            // while the one that has it on Down meets 3 >= 3 and skips. Using the same comparison
            // for both halves would draw level walls twice or not at all.
            if (IsUpperSide(i) ? other > level : other >= level) continue;
        }
        DrawWallCell3D(column, row, i, sheetRow * kWall3DHeight);
    }
}

// The higher hex paints the face, and just for its three lower sides. A drop toward an upper side
// gets no cell, because the lower hex finds a negative difference when it looks back from its own
// lower side.
void MapTerrain::DrawDrops3D(int column, int row, int kind)
{
    for (int d : {Direction::DownLeft, Direction::Down, Direction::DownRight}) DrawDropSide3D(column, row, kind, d);
}

void MapTerrain::DrawDropSide3D(int column, int row, int kind, Direction d)
{
    int nc = 0, nr = 0;
    if (!Layout().NeighborHex(d.Value(), column, row, nc, nr) || !IsHexOnMap(nc, nr)) return;
    // The lower hex records the face that rises from it.
    if (!Hexsides(nc, nr, kind).HasDirection(d.OppositeDirection())) return;
    const int difference = Layout().ElevationIndexOf(column, row) - Layout().ElevationIndexOf(nc, nr);
    // Levels 5 and 3 give a difference of 2, which helps choose the cell below. Equal levels give
    // 0 and rising ground gives a negative number, and neither has a face to show from this hex.
    if (difference < 1) return;
    const DropCell cell = DropCellOf(GetViewMode(), kind == HexsideCliff, DirectionIndex(d), difference);
    // A zero width is how DropCellOf reports that it has no picture for this combination.
    if (cell.width == 0) return;
    DrawSheetCell(kSheet3DDrops, HexCenterX(column, row) + cell.offset.x, HexCenterY(column, row) + cell.offset.y,
                  cell.width, cell.height, cell.sx, cell.sy, true);
}

// Roads go from trail to primary so that the better road covers the lesser at a junction.
// Waterways then paint over the roads, and fords and bridges must follow them to show the way
// across. The second kind in a call is the one that the first may join onto.
void MapTerrain::DrawConnections3D(int column, int row)
{
    DrawConnection3D(column, row, HexsideTrail, HexsideSecondary, kSheet3DTrails);
    DrawConnection3D(column, row, HexsideSecondary, HexsidePrimary, kSheet3DSecondary);
    DrawConnection3D(column, row, HexsidePrimary, HexsidePrimary, kSheet3DPrimary);
    DrawWaterway3D(column, row, HexsideGully, HexsideStream, kSheet3DGullies);
    DrawWaterway3D(column, row, HexsideStream, HexsideRiver, kSheet3DStreams);
    DrawWaterway3D(column, row, HexsideRiver, HexsideStream, kSheet3DRivers);
    DrawWaterway3D(column, row, HexsideCanal, HexsideStream, kSheet3DCanals);
    DrawWaterway3D(column, row, HexsideDune, HexsideDune, kSheet3DSandDunes);
    // Damage swaps the whole rail sheet; the cell within it is chosen in the same way as for sound
    // track.
    DrawConnection3D(column, row, HexsideRail, HexsideRail,
                     HexRailDamaged(column, row) ? kSheet3DDamage : kSheet3DRails);
    DrawTankDitches3D(column, row);
    DrawCrossings3D(column, row, HexsideFord, kCrossFord, kSheet3DSmBridges);
    DrawCrossings3D(column, row, HexsideLtBridge, kCrossLtBridge, kSheet3DSmBridges);
    DrawCrossings3D(column, row, HexsideMedBridge, kCrossMedBridge, kSheet3DSmBridges);
    DrawCrossings3D(column, row, HexsideHvyBridge, kCrossHvyBridge, kSheet3DSmBridges);
    DrawWaterBridge3D(column, row);
}

// One cell shows all the connected sides of a hex together, so the side mask alone selects it and
// a kind costs one blit. An empty mask draws nothing, nor does a mask for which ConnectionCell
// returns a negative x.
void MapTerrain::DrawConnection3D(int column, int row, int kind, int joinedKind, int sheet)
{
    const unsigned mask = ConnectionMask(column, row, kind, joinedKind);
    if (mask == 0) return;
    const Point cell = ConnectionCell(mask, kConnection3DWidth, kConnection3DHeight);
    if (cell.x < 0) return;
    DrawSheetCell(sheet, HexCenterX(column, row), HexCenterY(column, row), kConnection3DWidth, kConnection3DHeight,
                  cell.x, cell.y, true);
}

// Unlike a road, a waterway is put together from up to six segment pieces, which WaterwayPieces3D
// chooses by looking at the surrounding hexes. A hex must have a side of the kind itself: having
// joinedKind alone draws nothing here.
void MapTerrain::DrawWaterway3D(int column, int row, int kind, int joinedKind, int sheet)
{
    if (Hexsides(column, row, kind).DirectionSetEmpty()) return;
    const WaterwayPieces pieces = WaterwayPieces3D(column, row, kind, joinedKind);
    const int x = HexCenterX(column, row), y = HexCenterY(column, row);
    for (int piece : pieces) {
        if (piece < 0) continue;
        // The cell number runs along the sheet's rows, so the remainder gives the column and the
        // quotient the row. Offsets are kept at full size and halved by ScaleForView in the
        // zoomed-out views.
        const int c = SegmentCell(piece);
        const Point o = SegmentOffset(piece);
        DrawSheetCell(sheet, x + ScaleForView(o.x), y + ScaleForView(o.y), kSegmentWidth, kSegmentHeight,
                      kSegmentWidth * (c % kSegmentColumns), kSegmentHeight * (c / kSegmentColumns), true);
    }
}

namespace {

// A hex around the one whose waterway is drawn.
struct Around {
    // False for a neighbour off the map. Its level then stays 0, which is also a possible level,
    // so exists has to be tested before level is compared.
    bool exists = false;
    int column = 0, row = 0, level = 0;
    bool water = false;
};

// The sides and pieces of one upper corner; the upper-right corner mirrors the upper-left.
struct CornerRule {
    int side;       // the hex's side beside its Up side
    int xInner;     // the side neighbour's side toward the Up neighbour
    int bSide;      // the Up neighbour's side toward the side neighbour
    int xBack;      // the side neighbour's side toward the hex
    // The first index is the situation: 0 when the side and Up both run into the corner, 1 for the
    // side alone, 2 for Up alone. The second index picks the variant by what the neighbours carry
    // on and how high they lie.
    int pieces[3][3];
};

// Each piece number here is the one in the same place of kUpperRightRule plus 13, as with 16 and
// 3. The directions are mirrored left to right in the same way, so the two tables have to be
// changed together.
constexpr CornerRule kUpperLeftRule{Direction::UpLeft, Direction::UpRight, Direction::DownLeft, Direction::DownRight,
                                    {{16, 19, 23}, {22, 17, 14}, {21, 18, 13}}};
constexpr CornerRule kUpperRightRule{Direction::UpRight, Direction::UpLeft, Direction::DownRight, Direction::DownLeft,
                                     {{3, 6, 10}, {9, 4, 1}, {8, 5, 0}}};

}  // namespace

// Fills six places around the hex with piece numbers, leaving -1 where nothing is drawn. Four
// places hold the slanting sides and two the upper corners, which also carry the Up side. Down has
// no place of its own, since the hex below handles that side as its Up.
WaterwayPieces MapTerrain::WaterwayPieces3D(int column, int row, int kind, int joinedKind) const
{
    WaterwayPieces pieces;
    pieces.fill(-1);
    if (!IsHexOnMap(column, row)) return pieces;
    const int level = Layout().ElevationIndexOf(column, row);
    auto around = [&](int d) {
        Around a;
        if (Layout().NeighborHex(d, column, row, a.column, a.row) && IsHexOnMap(a.column, a.row)) {
            a.exists = true;
            a.level = Layout().ElevationIndexOf(a.column, a.row);
            a.water = HexTerrain(a.column, a.row) == TerrainWater;
        }
        return a;
    };
    const DirectionSet own = Hexsides(column, row, kind);
    auto has = [&](int d) { return own.HasDirection(Direction(d)); };
    // Unlike has, this accepts joinedKind as well, so a stream that runs on as a river does not
    // count as ended. A neighbour off the map carries nothing.
    auto carries = [&](const Around& a, int d) {
        return a.exists && HexsideOfEither(a.column, a.row, Direction(d), kind, joinedKind);
    };
    const Around self{true, column, row, level, false};
    const Around upLeft = around(Direction::UpLeft), up = around(Direction::Up), upRight = around(Direction::UpRight);
    const Around downLeft = around(Direction::DownLeft), down = around(Direction::Down);
    const Around downRight = around(Direction::DownRight);
    // A side ends open where the hex at its lower end is land and carries nothing on.
    auto openAt = [&](const Around& a, int d1, int d2) { return a.exists && !a.water && !carries(a, d1) && !carries(a, d2); };

    // The lower end of this side is the left corner, where the DownLeft hex meets it with its Up
    // and UpRight sides. If that hex is land and has neither, the open piece 2 is used, otherwise
    // 11.
    if (has(Direction::UpLeft) && (!upLeft.exists || upLeft.level >= level))
        pieces[kPlaceUpLeft] = openAt(downLeft, Direction::Up, Direction::UpRight) ? 2 : 11;
    // Here the neighbour must be strictly higher, where an upper side accepts equal height. With
    // both at level 2 the neighbour draws the shared side as its own UpRight; with the neighbour
    // at 3 it declines and this hex draws it. A higher hex below suppresses the piece.
    if (has(Direction::DownLeft) && (!downLeft.exists || downLeft.level > level) && (!down.exists || down.level <= level))
        pieces[kPlaceDownLeft] = openAt(down, Direction::Up, Direction::UpLeft) ? 20 : 25;
    if (has(Direction::UpRight) && (!upRight.exists || upRight.level >= level))
        pieces[kPlaceUpRight] = openAt(downRight, Direction::Up, Direction::UpLeft) ? 15 : 24;
    if (has(Direction::DownRight) && (!downRight.exists || downRight.level > level) &&
        (!down.exists || down.level <= level))
        pieces[kPlaceDownRight] = openAt(down, Direction::Up, Direction::UpRight) ? 7 : 12;

    const Around& b = up;
    const bool upDrawn = has(Direction::Up) && (!b.exists || b.level >= level);
    // Three sides can meet in this corner: the slanting side, Up, and the one between x and the Up
    // neighbour b. The code first settles which of the hex's own two are drawn, then picks the
    // variant from the third. If neither is drawn the place stays empty.
    auto corner = [&](const CornerRule& rule, const Around& x) {
        const bool sideDrawn = has(rule.side) && (!x.exists || x.level >= level);
        if (sideDrawn) {
            const auto& p = rule.pieces[0];
            if (carries(self, Direction::Up) && (!b.exists || b.level >= level)) {
                // Both own sides meet here, and sideDrawn has already ruled out a lower x. In the
                // upper-left corner, no third side gives piece 16, a third side with x level gives
                // 19, and with x higher gives 23.
                if (!x.exists || !carries(x, rule.xInner)) return p[0];
                return x.level > level ? p[2] : p[1];
            }
            const auto& q = rule.pieces[1];
            if (x.exists && x.level > level) {
                // With the hex at level 2 and both x and b at 3, a waterway between them gives
                // q[1], which is 17 on the left. If b is only at 2, the choice falls to whether b
                // is water or carries the line on.
                if (b.exists && carries(x, rule.xInner) && b.level >= x.level) return q[1];
                if (!b.exists || b.water || carries(b, rule.bSide) || carries(b, Direction::Down)) return q[0];
                return q[2];
            }
            if (x.exists && b.exists && carries(x, rule.xInner) && b.level < x.level) return q[0];
            // The case of Up carried toward an equal or higher b returned above, so Up being
            // carried at this point means that b lies lower.
            if (carries(self, Direction::Up) || !b.exists || b.water) return q[0];
            if (!x.exists || x.water || carries(x, rule.xInner)) return q[1];
            return q[2];
        }
        if (!upDrawn) return -1;
        const auto& r = rule.pieces[2];
        if (x.exists && x.level > level) {
            if (b.exists && carries(x, rule.xInner) && x.level <= b.level) return r[1];
            if (!b.exists || b.water || carries(b, rule.bSide)) return r[0];
            return r[2];
        }
        // The last variant is for a line that nothing continues: x is land and has neither the
        // side toward b nor the one toward this hex.
        return !x.exists || x.water || carries(x, rule.xInner) || carries(x, rule.xBack) ? r[1] : r[2];
    };
    pieces[kPlaceUpperLeft] = corner(kUpperLeftRule, upLeft);
    pieces[kPlaceUpperRight] = corner(kUpperRightRule, upRight);
    return pieces;
}

void MapTerrain::DrawTankDitches3D(int column, int row)
{
    const DirectionSet set = HexAntiTankDitches(column, row);
    if (set.DirectionSetEmpty()) return;
    const int level = Layout().ElevationIndexOf(column, row);
    // Just the upper sides are drawn, and not those toward a lower neighbour. At equal height the
    // ditch on a shared side is thus painted once, by the hex below it.
    for (int i : {kUpLeft, kUp, kUpRight}) {
        const Direction d = DirectionFromIndex(i);
        if (!set.HasDirection(d)) continue;
        int nc = 0, nr = 0;
        if (Layout().NeighborHex(d.Value(), column, row, nc, nr) && Layout().ElevationIndexOf(nc, nr) < level) continue;
        const int sheetRow = HexBridgeDamagedToward(column, row, d) ? kWallTankDitchDamaged : kWallTankDitch;
        DrawWallCell3D(column, row, i, sheetRow * kWall3DHeight);
    }
}

// The sheet must hold a bridge's damaged row directly under its sound one, because damage adds 1
// to sheetRow. Sides are chosen as for tank ditches: upper ones whose neighbour is not lower.
void MapTerrain::DrawCrossings3D(int column, int row, int kind, int sheetRow, int sheet)
{
    const DirectionSet set = Hexsides(column, row, kind);
    if (set.DirectionSetEmpty()) return;
    const int level = Layout().ElevationIndexOf(column, row);
    for (int i : {kUp, kUpRight, kUpLeft}) {
        const Direction d = DirectionFromIndex(i);
        if (!set.HasDirection(d)) continue;
        int nc = 0, nr = 0;
        if (Layout().NeighborHex(d.Value(), column, row, nc, nr) && Layout().ElevationIndexOf(nc, nr) < level) continue;
        // A ford cannot be damaged: only bridges take the damaged row below their own.
        const bool damaged = kind != HexsideFord && HexBridgeDamagedToward(column, row, d);
        DrawCrossingSide3D(column, row, i, sheetRow + (damaged ? 1 : 0), sheet);
    }
}

void MapTerrain::DrawCrossingSide3D(int column, int row, int directionIndex, int sheetRow, int sheet)
{
    const int c = CrossingColumn(directionIndex);
    // CrossingColumn answers with a negative number for a side that has no picture.
    if (c < 0) return;
    const Point o = CrossingCellOffset(GetViewMode(), directionIndex);
    DrawSheetCell(sheet, HexCenterX(column, row) + o.x, HexCenterY(column, row) + o.y, kCrossing3DWidth,
                  kCrossing3DHeight, c * kCrossing3DWidth, sheetRow * kCrossing3DHeight, true);
}

void MapTerrain::DrawWaterBridge3D(int column, int row)
{
    const HexMap* map = TerrainMap();
    // This asks the map for its recorded terrain, not HexTerrain, so the ground condition does not
    // decide whether the bridge appears.
    if (map->TerrainOf(column, row) != TerrainWater) return;
    int axis = -1;
    // The first axis with a road through wins, in the order Up, UpRight, DownRight. Where two
    // roads cross on the water, just one bridge is shown.
    for (int i = 0; i < 3 && axis < 0; ++i)
        if (map->RoadThrough(column, row, DirectionFromIndex(i))) axis = i;
    if (axis < 0) return;
    const int r = HexBridgeDamaged(column, row) ? kLgBridgeDamaged : kLgBridge;
    DrawSheetCell(kSheet3DLgBridges, HexCenterX(column, row), HexCenterY(column, row) - TerrainLift3D(),
                  kLgBridgeWidth, kLgBridgeHeight, axis * kLgBridgeWidth, r * kLgBridgeHeight, true);
}

void MapTerrain::DrawPontoonSprite3D(int column, int row, Direction d)
{
    if (!IsHexOnMap(column, row) || TerrainMap()->TerrainOf(column, row) != TerrainWater) return;
    const int axis = DirectionIndex(d);
    // The sheet has one column per axis, so d must be given as Up, UpRight or DownRight. The
    // opposite directions, indexes 3 to 5, draw nothing.
    if (axis > kDownRight) return;
    const int r = HexBridgeDamaged(column, row) ? kLgPontoonDamaged : kLgPontoon;
    DrawSheetCell(kSheet3DLgBridges, HexCenterX(column, row), HexCenterY(column, row) - TerrainLift3D(),
                  kLgBridgeWidth, kLgBridgeHeight, axis * kLgBridgeWidth, r * kLgBridgeHeight, false);
}

void MapTerrain::DrawTerrainFeature3D(int column, int row)
{
    const int t = HexTerrain(column, row);
    // These four terrains have pictures with a clearing for the road. The list must match the
    // cases in DrawRoadFeature3D, whose default returns without drawing.
    const bool clearable = t == TerrainForest || t == TerrainOrchard || t == TerrainVillage || t == TerrainSwamp;
    if (clearable && RoadMask(column, row) != 0) DrawRoadFeature3D(column, row);
    else DrawPlainFeature3D(column, row);
}

void MapTerrain::DrawPlainFeature3D(int column, int row)
{
    const int t = HexTerrain(column, row);
    bool trees = false;
    int r = PlainFeatureRow3D(t, trees);
    if (r < 0) return;
    int c = HexVariant(column, row, 6);
    // Rubble replaces both row and column. The rubble row is split by terrain: variant 2 gives
    // column 2 in a village or town and column 5 in a city or industrial hex. Other terrains keep
    // their usual picture.
    if (HexHasRubble(column, row)) {
        if (t == TerrainVillage || t == TerrainTown) c = HexVariant(column, row, 3), r = kFeat3DRubble;
        else if (t == TerrainCity || t == TerrainIndustrial) c = HexVariant(column, row, 3) + 3, r = kFeat3DRubble;
    }
    DrawSheetCell(trees ? kSheet3DTrees : kSheet3DFeatures, HexCenterX(column, row),
                  HexCenterY(column, row) - TerrainLift3D(), kFeature3DWidth, kFeature3DHeight, c * kFeature3DWidth,
                  r * kFeature3DHeight, true);
}

void MapTerrain::DrawRoadFeature3D(int column, int row)
{
    const int t = HexTerrain(column, row);
    const unsigned mask = RoadMask(column, row);
    int cell = 0, base = 0, sheet = kSheet3DTrees;
    switch (t) {
    case TerrainForest:
    case TerrainSwamp: cell = ClearingCell18(column, row, mask), base = kTreesForestRoads; break;
    case TerrainOrchard: cell = ClearingCell6(column, row, mask), base = kTreesOrchardRoads; break;
    case TerrainVillage:
        sheet = kSheet3DFeatures;
        // Ruins ignore the course of the road: the mask plays no part, and the three variants are
        // those that DrawPlainFeature3D uses for a village.
        if (HexHasRubble(column, row)) cell = HexVariant(column, row, 3), base = kFeat3DRubble;
        else cell = ClearingCell12(column, row, mask), base = kFeat3DVillageRoads;
        break;
    default: return;
    }
    // The cell number counts through rows of six, starting at row base. Cell 14 is column 2, two
    // rows below base.
    DrawSheetCell(sheet, HexCenterX(column, row), HexCenterY(column, row) - TerrainLift3D(), kFeature3DWidth,
                  kFeature3DHeight, (cell % 6) * kFeature3DWidth, (cell / 6 + base) * kFeature3DHeight, true);
}
