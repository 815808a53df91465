// The terrain painter: the five 2D passes, the back-to-front 3D walk, the
// place labels and the compass, and the switch between the four views.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "mapview/MapTerrain.h"
#include "mapview/PolylineStamps.h"
#include "mapview/SheetCells.h"
#include "model/HexMap.h"

namespace {

// A side shared by two hexes is an upper side for just one of them, so a pass that masks with this
// draws the side once and leaves the other three sides to the neighbours.
constexpr unsigned kUpperSides = Direction::Up | Direction::UpRight | Direction::DownRight;
// The position in this array is also a sheet column and the index of a mark position, so the order
// must stay in step with the artwork, with the water bridges and with the midpoints in
// DrawDamagedHexsideMarks2D.
constexpr int kUpperDirections[3] = {Direction::Up, Direction::UpRight, Direction::DownRight};

// Builds a mask in the layout HexsideKinds returns, with bit k for kind k. A kind must be below 32
// to fit, so kinds 1 and 4 give 18.
constexpr std::uint32_t KindBits(std::initializer_list<int> kinds)
{
    std::uint32_t bits = 0;
    for (int k : kinds) bits |= 1u << k;
    return bits;
}

// The kinds each pass draws: most hexes have none of them, and skip the pass.
constexpr std::uint32_t kSideFeatureKinds =
    KindBits({HexsideStream, HexsideRiver, HexsideCanal, HexsideGully, HexsideDune, HexsideEmbank, HexsideEscarp,
              HexsideCliff, HexsideDike});
// Besides gating the connections in DrawRoads2D, this is the cheap first test for a road clearing
// in DrawTerrainFeature2D.
constexpr std::uint32_t kRoadKinds = KindBits({HexsideTrail, HexsideSecondary, HexsidePrimary, HexsideRail});
constexpr std::uint32_t kCrossingKinds = KindBits({HexsideFord, HexsideLtBridge, HexsideMedBridge, HexsideHvyBridge});

}  // namespace

// The 2D branch returns early because DrawLayers2D draws the line overlays as layers of its own.
// The 3D branch draws them as separate steps after the terrain.
void MapTerrain::DrawTerrainRect(const Rect& mapRect)
{
    if (!TerrainMap()) return;
    if (!Is3DView()) {
        PaintMapMargins(mapRect);
        DrawLayers2D(mapRect);
        return;
    }
    {
        // Below a drop of four or more levels no tile covers a band: the margin shows there.
        SurfaceDC dc(*this, true);
        dc.SelectObject(marginBrush);
        dc.BitBlt(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height(), nullptr, 0, 0, PATCOPY);
    }
    const HexRange range = VisibleHexRange(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height());
    DrawTerrainHexes(range.firstColumn, range.firstRow, range.columnCount, range.rowCount);
    // The overlays come after the whole hex walk, since a nearer 3D hex drawn later would cover
    // lines already laid on the ones behind it.
    DrawHexOutlines(mapRect);
    DrawContours(mapRect);
    DrawBoundaries(mapRect);
}

// The five passes and the line overlays, each a column at a time and each some
// columns behind the one before it: a column's later layers are drawn while
// its pixels are still in cache. A layer runs far enough behind that nothing an
// earlier layer draws after it can touch its pixels, so the picture is the one
// of drawing each layer over the whole rectangle in turn.
void MapTerrain::DrawLayers2D(const Rect& mapRect)
{
    // The map is used without a null check here; DrawTerrainRect has already returned if there is
    // none.
    const HexMap* map = TerrainMap();
    const HexRange range = VisibleHexRange(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height());
    // The range is cut to the map and also to the size of its record table, so the terrain passes
    // need no bounds check per hex.
    const int c0 = std::max(range.firstColumn, 0), r0 = std::max(range.firstRow, 0);
    const int c1 = std::min({range.firstColumn + range.columnCount, map->columns, map->records.columns});
    const int r1 = std::min({range.firstRow + range.rowCount, map->rows, map->records.rows});
    // The line layers keep the uncut range, so their per-hex functions are also called for hexes
    // outside the map.
    const int lineFirst = range.firstColumn, lineEnd = range.firstColumn + range.columnCount;
    const int lineRow0 = range.firstRow, lineRow1 = range.firstRow + range.rowCount;

    // One layer of the picture. A call of draw(c) draws column c over the layer's whole row range,
    // and lag is how many steps the layer runs behind the loop's leading column.
    struct Layer {
        int first, end;
        int left, right;  // its pixels lie in [centre - left, centre + right) of a column
        std::function<void(int)> draw;
        int lag = 0;
    };
    // Widens a layer's reach by one cell width. A trial cell is placed at centre (0, 0), so the
    // reach comes out in the pixels of the current view; its height of 2 plays no part, as just
    // the left and right edges are read.
    auto cellReach = [&](int width, int& left, int& right) {
        const Rect r = PlaceSheetCell(sheets[0], 0, 0, width, 2, 0, 0).dst;
        left = std::max(left, -r.left);
        right = std::max(right, r.right);
    };
    // Wraps a per-hex pass as a layer. The widths must name each cell width the pass draws: one
    // left out makes the reach too small, and with it the lags, so a later column could paint over
    // a layer that should lie on top.
    auto pass = [&](void (MapTerrain::*draw)(int, int), std::initializer_list<int> widths) {
        Layer layer{c0, c1, 0, 0, [this, draw, r0, r1](int c) {
                        for (int r = r0; r < r1; ++r) (this->*draw)(c, r);
                    }};
        for (int w : widths) cellReach(w, layer.left, layer.right);
        return layer;
    };
    std::vector<Layer> layers;
    layers.push_back(pass(&MapTerrain::DrawGround2D, {kGround2DWidth, kFeature2DWidth}));
    layers.push_back(pass(&MapTerrain::DrawHexsideFeatures2D, {kHexside2DWidth}));
    layers.push_back(pass(&MapTerrain::DrawRoads2D, {kFeature2DWidth, kHexside2DWidth}));
    // The damaged-hexside marks: 32-pixel symbols on the upper sides.
    layers.back().left = std::max(layers.back().left, 16);
    // The Up mark is centred on the column and the two right-hand marks half a pitch further on,
    // which is why the reach is uneven. The marks keep their 32 pixels in the zoomed-out view, so
    // these figures are not scaled.
    layers.back().right = std::max(layers.back().right, HalfColumnPitch() + 16);
    layers.push_back(pass(&MapTerrain::DrawTerrainFeature2D, {kFeature2DWidth}));
    layers.push_back(pass(&MapTerrain::DrawBridges2D, {kHexside2DWidth}));
    // Hex corners lie within a pitch less the inset of the centre; pens are at most 2 wide.
    const int lineReach = ColumnPitch() - HexInset() + 2;
    // These live outside the blocks that fill them because the layer lambdas refer to them until
    // the step loop ends. The stamps are declared after the DC they are built on, so they are
    // destroyed before it.
    std::optional<SurfaceDC> outlineDc, contourDc, boundaryDc;
    std::optional<PolylineStamps> stamps;
    auto lines = [&](std::function<void(int, int)> hex) {
        return Layer{lineFirst, lineEnd, lineReach, lineReach, [hex = std::move(hex), lineRow0, lineRow1](int c) {
                         for (int r = lineRow0; r < lineRow1; ++r) hex(c, r);
                     }};
    };
    if (hexOutlines) {
        outlineDc.emplace(*this, true);
        outlineDc->SelectObject(OutlinePen());
        stamps.emplace(*outlineDc);
        // Brings the kept shapes up to date once, ahead of the step loop, so that no check is
        // needed per hex.
        KeepOutlineShapesCurrent();
        layers.push_back(lines([&](int c, int r) { DrawHexOutline(*stamps, c, r); }));
    }
    if (mapContours) {
        contourDc.emplace(*this, true);
        contourDc->SelectObject(contourPen);
        layers.push_back(lines([&](int c, int r) { DrawHexContour(*contourDc, c, r); }));
    }
    if (areaBoundaries) {
        boundaryDc.emplace(*this, true);
        boundaryDc->SelectObject(boundaryPen);
        layers.push_back(lines([&](int c, int r) { DrawHexBoundary(*boundaryDc, c, r); }));
    }

    // Layer j drawn at column c + d can touch layer k's pixels at column c only
    // while d * pitch < j.left + k.right: k runs at least that many columns behind j.
    const int pitch = ColumnPitch();
    // Works out the lags front to back, as each depends on those of the layers before it. With
    // j.left = 40, k.right = 40 and a pitch of 48, (40 + 40 - 1) / 48 = 1: the next column still
    // overlaps (48 < 80), the one after does not (96 >= 80), so k runs one column behind j.
    for (std::size_t k = 1; k < layers.size(); ++k) {
        // Starting from the previous layer's lag keeps the lags from ever decreasing along the
        // list.
        int lag = layers[k - 1].lag;
        for (std::size_t j = 0; j < k; ++j)
            lag = std::max(lag, layers[j].lag + (layers[j].left + layers[k].right - 1) / pitch);
        layers[k].lag = lag;
    }
    // Layers with no columns are left out of the span. If they are all empty, begin stays above
    // end and the loop does not run.
    int begin = std::numeric_limits<int>::max(), end = std::numeric_limits<int>::min();
    for (const Layer& l : layers)
        if (l.first < l.end) begin = std::min(begin, l.first + l.lag), end = std::max(end, l.end + l.lag);
    // Within a step the layers go in list order. That is what makes a lag equal to the computed
    // minimum enough: when two layers meet in the same step, the lower one has already drawn.
    for (int step = begin; step < end; ++step)
        for (const Layer& l : layers) {
            // A layer with lag 2 draws column 3 at step 5, and sits out the steps that fall before
            // its first column or after its last.
            const int c = step - l.lag;
            if (c >= l.first && c < l.end) l.draw(c);
        }
}

// Fills the parts of the rectangle outside an inner area that starts one pitch in from the left
// and ends at the right and bottom bounds below. It must run before the terrain layers, which then
// draw over whatever part of the margin they cover.
void MapTerrain::PaintMapMargins(const Rect& r)
{
    const HexMap* map = TerrainMap();
    const int left = ColumnPitch(), top = HexHeight() + TopMargin();
    const int right = ColumnPitch() * map->columns;
    const int bottom = HexHeight() * (map->rows - 3) + HalfHexHeight() + TopMargin();
    // A rectangle wholly inside the inner area needs no margin, which spares opening a DC.
    if (r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom) return;
    SurfaceDC dc(*this, true);
    dc.SelectObject(marginBrush);
    // Skips strips that come out empty or inverted. With the inner left edge at 48 and a rectangle
    // starting at 500, the left strip would run from 500 to 48 and is dropped.
    auto fill = [&](int l, int t, int rr, int b) {
        if (l < rr && t < b) dc.BitBlt(l, t, rr - l, b - t, nullptr, 0, 0, PATCOPY);
    };
    // The strips may overlap at the corners, which does no harm because they are filled with the
    // same brush.
    fill(r.left, r.top, r.right, std::min(r.bottom, top));
    fill(r.left, std::max(r.top, bottom), r.right, r.bottom);
    fill(r.left, r.top, std::min(r.right, left), r.bottom);
    fill(std::max(r.left, right), r.top, r.right, r.bottom);
}

// Draws terrain for a range of hexes without margins or line overlays; those belong to
// DrawTerrainRect.
void MapTerrain::DrawTerrainHexes(int firstColumn, int firstRow, int columns, int rows)
{
    if (Is3DView()) DrawTerrain3D(firstColumn, firstRow, columns, rows);
    else DrawTerrain2D(firstColumn, firstRow, columns, rows);
}

// Goes row by row from the back, and within a row takes the odd columns before the even ones,
// because the odd ones lie further back. Columns 2 to 5 are drawn as 3, 5, 2, 4. Changing this
// order would let tiles behind cover tiles in front.
void MapTerrain::DrawTerrain3D(int firstColumn, int firstRow, int columns, int rows)
{
    for (int r = firstRow; r < firstRow + rows; ++r)
        for (int parity : {1, 0})
            for (int c = firstColumn; c < firstColumn + columns; ++c)
                if (c % 2 == parity && IsHexOnMap(c, r)) DrawHex3D(c, r);
}

// Draws each pass over the whole range before the next begins, so artwork that spills into a
// neighbour is still covered by later passes.
void MapTerrain::DrawTerrain2D(int firstColumn, int firstRow, int columns, int rows)
{
    using Pass = void (MapTerrain::*)(int, int);
    // This order must match the order in which DrawLayers2D pushes its passes, or the two routes
    // would stack the artwork differently.
    static constexpr Pass passes[] = {&MapTerrain::DrawGround2D, &MapTerrain::DrawHexsideFeatures2D,
                                      &MapTerrain::DrawRoads2D, &MapTerrain::DrawTerrainFeature2D,
                                      &MapTerrain::DrawBridges2D};
    // The hexes on the map make a rectangle: the range is cut to it once.
    const HexMap* map = TerrainMap();
    if (!map) return;
    const int c0 = std::max(firstColumn, 0), r0 = std::max(firstRow, 0);
    const int c1 = std::min({firstColumn + columns, map->columns, map->records.columns});
    const int r1 = std::min({firstRow + rows, map->rows, map->records.rows});
    for (Pass pass : passes)
        for (int c = c0; c < c1; ++c)
            for (int r = r0; r < r1; ++r) (this->*pass)(c, r);
}

// --- pass 1 ---------------------------------------------------------------------------

void MapTerrain::DrawGround2D(int column, int row)
{
    const int t = HexTerrain(column, row);
    // Water takes its picture from the feature sheet alone, with no ground cell beneath and no
    // overlay.
    if (t == TerrainWater) {
        DrawWaterHex2D(column, row);
        return;
    }
    const int x = HexCenterX(column, row), y = HexCenterY(column, row);
    const Point cell = GroundCell2D(column, row);
    DrawSheetCell(kSheet2DGround, x, y + 1, kGround2DWidth, kGround2DHeight, cell.x, cell.y, true);
    const int overlay = GroundOverlayRow2D(t);
    // A negative row means the terrain has no overlay. Otherwise the row picks the terrain and
    // HexVariant picks one of six columns.
    if (overlay >= 0)
        DrawSheetCell(kSheet2DFeatures, x, y, kFeature2DWidth, kFeature2DHeight,
                      HexVariant(column, row, 6) * kFeature2DWidth, overlay * kFeature2DHeight, true);
}

void MapTerrain::DrawWaterHex2D(int column, int row)
{
    DrawSheetCell(kSheet2DFeatures, HexCenterX(column, row), HexCenterY(column, row), kFeature2DWidth,
                  kFeature2DHeight, HexVariant(column, row, 6) * kFeature2DWidth, kFeatWater * kFeature2DHeight, true);
}

// --- pass 2 ---------------------------------------------------------------------------

Point MapTerrain::HexsideCell2D(int baseRow, int value)
{
    // The mask of sides is itself the cell number, counted from 1: mask 1 is at x = 0 and mask 3
    // two cell widths along. Zero would give a negative x, so callers return before asking.
    return {(value - 1) * kHexside2DWidth, baseRow * kHexside2DHeight};
}

void MapTerrain::DrawHexsideFeatures2D(int column, int row)
{
    // A kind drawn below must also be in kSideFeatureKinds, or hexes that have no other side
    // feature would skip it.
    if ((HexsideKinds(column, row) & kSideFeatureKinds) == 0) return;
    // The order of the calls is the stacking order: where artwork overlaps, a later kind covers an
    // earlier one.
    DrawTwoSidedHexsides2D(column, row, HexsideStream, kSideStream);
    DrawTwoSidedHexsides2D(column, row, HexsideRiver, kSideRiver);
    DrawTwoSidedHexsides2D(column, row, HexsideCanal, kSideCanal);
    DrawTwoSidedHexsides2D(column, row, HexsideGully, kSideGully);
    DrawTwoSidedHexsides2D(column, row, HexsideDune, kSideDune);
    DrawOneSidedHexsides2D(column, row, HexsideEmbank, kSideEmbank);
    DrawOneSidedHexsides2D(column, row, HexsideEscarp, kSideEscarp);
    DrawOneSidedHexsides2D(column, row, HexsideCliff, kSideCliff);
    DrawOneSidedHexsides2D(column, row, HexsideDike, kSideDike);
}

void MapTerrain::DrawTwoSidedHexsides2D(int column, int row, int kind, int sheetRow)
{
    // One cell shows the whole combination of upper sides, so a single blit is enough. A lower
    // side is left to the hex across it.
    const unsigned m = Hexsides(column, row, kind).Mask() & kUpperSides;
    if (m == 0) return;
    const Point cell = HexsideCell2D(sheetRow, static_cast<int>(m));
    DrawSheetCell(kSheet2DHexSides, HexCenterX(column, row), HexCenterY(column, row), kHexside2DWidth,
                  kHexside2DHeight, cell.x, cell.y, true);
}

// These features belong to one hex of the pair, so all six sides are looked at and none is left to
// a neighbour. Each side present gets its own blit, with the direction index as the sheet column.
void MapTerrain::DrawOneSidedHexsides2D(int column, int row, int kind, int sheetRow)
{
    const DirectionSet set = Hexsides(column, row, kind);
    if (set.Mask() == 0) return;
    for (int i = 0; i < 6; ++i) {
        if (!set.HasDirection(DirectionFromIndex(i))) continue;
        DrawSheetCell(kSheet2DHexSides, HexCenterX(column, row), HexCenterY(column, row), kHexside2DWidth,
                      kHexside2DHeight, i * kHexside2DWidth, sheetRow * kHexside2DHeight, true);
    }
}

// --- pass 3 ---------------------------------------------------------------------------

void MapTerrain::DrawRoads2D(int column, int row)
{
    // The test covers just the connections. Ditches, water bridges and damage marks do not come
    // from the road kinds, so they are tried for hexes without roads too.
    if ((HexsideKinds(column, row) & kRoadKinds) != 0) {
        // Lesser roads go first so that the greater ones cover them where they meet; rails go on
        // top.
        DrawConnection2D(column, row, HexsideTrail, HexsideSecondary, kSheet2DTrails);
        DrawConnection2D(column, row, HexsideSecondary, HexsidePrimary, kSheet2DSecondary);
        DrawConnection2D(column, row, HexsidePrimary, HexsidePrimary, kSheet2DPrimary);
        DrawConnection2D(column, row, HexsideRail, HexsideRail,
                         HexRailDamaged(column, row) ? kSheet2DDamage : kSheet2DRails);
    }
    DrawTankDitches2D(column, row);
    DrawWaterBridge2D(column, row);
    DrawDamagedHexsideMarks2D(column, row);
}

void MapTerrain::DrawConnection2D(int column, int row, int kind, int joinedKind, int sheet)
{
    const unsigned mask = ConnectionMask(column, row, kind, joinedKind);
    if (mask == 0) return;
    const Point cell = ConnectionCell(mask, kFeature2DWidth, kFeature2DHeight);
    // A negative x means the sheet has no cell for this mask, and nothing is drawn.
    if (cell.x < 0) return;
    DrawSheetCell(sheet, HexCenterX(column, row), HexCenterY(column, row), kFeature2DWidth, kFeature2DHeight, cell.x,
                  cell.y, true);
}

// The hex must have the kind itself: with no sides of its own the mask stays 0, whatever the
// joined kind has. A trail on side bit 1 meeting a secondary road on bits 2 and 8 gives 11. The
// join relies on the greater road having the higher kind number; passing the same kind twice turns
// it off.
unsigned MapTerrain::ConnectionMask(int column, int row, int kind, int joinedKind) const
{
    unsigned mask = Hexsides(column, row, kind).Mask() & 63u;
    if (mask == 0) return 0;
    // A lesser road reaches into the directions of the greater road that meets it.
    if (joinedKind > kind) mask |= Hexsides(column, row, joinedKind).Mask() & 63u;
    return mask;
}

void MapTerrain::DrawTankDitches2D(int column, int row)
{
    // HexAntiTankDitches returns an empty set in this class, so ditches appear when a derived
    // class overrides it.
    const unsigned m = HexAntiTankDitches(column, row).Mask() & kUpperSides;
    if (m == 0) return;
    const Point cell = HexsideCell2D(kSideTankDitch, static_cast<int>(m));
    DrawSheetCell(kSheet2DHexSides, HexCenterX(column, row), HexCenterY(column, row), kHexside2DWidth,
                  kHexside2DHeight, cell.x, cell.y, true);
}

void MapTerrain::DrawWaterBridge2D(int column, int row)
{
    const HexMap* map = TerrainMap();
    // Asks the map's own terrain, not HexTerrain, so a ground condition that changes how the water
    // looks does not take the bridge away.
    if (map->TerrainOf(column, row) != TerrainWater) return;
    int axis = -1;
    // The first axis with a road through wins, in the order of kUpperDirections, so a hex crossed
    // by two roads shows one bridge.
    for (int i = 0; i < 3 && axis < 0; ++i)
        if (map->RoadThrough(column, row, kUpperDirections[i])) axis = i;
    if (axis < 0) return;
    // Columns 0 to 2 hold the whole bridges and 3 to 5 the damaged ones: a damaged bridge on the
    // second axis is 1 + 3 = 4.
    const int col = axis + (HexBridgeDamaged(column, row) ? 3 : 0);
    DrawSheetCell(kSheet2DFeatures, HexCenterX(column, row), HexCenterY(column, row), kFeature2DWidth,
                  kFeature2DHeight, col * kFeature2DWidth, kFeatWaterBridge * kFeature2DHeight, true);
}

void MapTerrain::DrawDamagedHexsideMarks2D(int column, int row)
{
    for (int i = 0; i < 3; ++i) {
        if (!HexBridgeDamagedToward(column, row, kUpperDirections[i])) continue;
        const BitmapSurface& sheet =
            symbolSheets[GetViewMode() == kView2DZoomOut ? kSymbols2DSmall : kSymbols2DLarge];
        const int x = HexCenterX(column, row), y = HexCenterY(column, row);
        // The middles of the upper sides, in the order of kUpperDirections. With a half height of
        // 20 and a half pitch of 18 they are (x, y - 20), (x + 18, y - 10) and (x + 18, y + 10).
        const Point mids[3] = {{x, y - HalfHexHeight()},
                               {x + HalfColumnPitch(), y - HalfHexHeight() / 2},
                               {x + HalfColumnPitch(), y + HalfHexHeight() / 2}};
        // The 16 pixels each way are also built into the reach of the road layer in DrawLayers2D;
        // the two must change together.
        const Rect dst(mids[i].x - 16, mids[i].y - 16, mids[i].x + 16, mids[i].y + 16);
        sheet.DrawBitmapSurface(dst, *this, SymbolCellAt(12, kSymbolCell), true);
    }
}

// --- pass 4 ---------------------------------------------------------------------------

void MapTerrain::DrawTerrainFeature2D(int column, int row)
{
    const int t = HexTerrain(column, row);
    const bool clearable = t == TerrainForest || t == TerrainOrchard || t == TerrainBrush || t == TerrainVillage;
    // The kinds test is made first so that RoadMask is not asked for hexes with no road or rail.
    if (clearable && (HexsideKinds(column, row) & kRoadKinds) != 0 && RoadMask(column, row) != 0)
        DrawRoadFeature2D(column, row);
    else DrawPlainFeature2D(column, row);
}

void MapTerrain::DrawPlainFeature2D(int column, int row)
{
    const int t = HexTerrain(column, row);
    int r = PlainFeatureRow2D(t);
    // A negative row means the terrain has no feature picture. This comes before the rubble test,
    // so rubble can replace a picture but not add one.
    if (r < 0) return;
    int c = t == TerrainImpassible ? 0 : HexVariant(column, row, 6);
    // The rubble row is split in two: columns 0 to 2 for villages and towns, 3 to 5 for cities and
    // industry. Other terrain keeps its normal cell.
    if (HexHasRubble(column, row)) {
        if (t == TerrainVillage || t == TerrainTown) c = HexVariant(column, row, 3), r = kFeatRubble;
        else if (t == TerrainCity || t == TerrainIndustrial) c = HexVariant(column, row, 3) + 3, r = kFeatRubble;
    }
    DrawSheetCell(kSheet2DFeatures, HexCenterX(column, row), HexCenterY(column, row), kFeature2DWidth,
                  kFeature2DHeight, c * kFeature2DWidth, r * kFeature2DHeight, true);
}

// Cells are numbered along rows of six from the terrain's base row, so cell 13 is column 1 of the
// third row. A ruined village takes cells 0 to 2 of the rubble row, the same ones
// DrawPlainFeature2D uses.
void MapTerrain::DrawRoadFeature2D(int column, int row)
{
    const int t = HexTerrain(column, row);
    const unsigned mask = RoadMask(column, row);
    int cell = 0, base = 0;
    switch (t) {
    case TerrainForest: cell = ClearingCell18(column, row, mask), base = kFeatForestRoads; break;
    case TerrainOrchard: cell = ClearingCell6(column, row, mask), base = kFeatOrchardRoads; break;
    case TerrainBrush: cell = ClearingCell6(column, row, mask), base = kFeatBrushRoads; break;
    case TerrainVillage:
        if (HexHasRubble(column, row)) cell = HexVariant(column, row, 3), base = kFeatRubble;
        else cell = ClearingCell6(column, row, mask), base = kFeatVillageRoads;
        break;
    default: return;
    }
    DrawSheetCell(kSheet2DFeatures, HexCenterX(column, row), HexCenterY(column, row), kFeature2DWidth,
                  kFeature2DHeight, (cell % 6) * kFeature2DWidth, (cell / 6 + base) * kFeature2DHeight, true);
}

// --- pass 5 ---------------------------------------------------------------------------

void MapTerrain::DrawBridges2D(int column, int row)
{
    // Bridges and fords are a pass of their own after the terrain features, so that trees and
    // buildings do not cover them.
    if ((HexsideKinds(column, row) & kCrossingKinds) == 0) return;
    DrawCrossings2D(column, row, HexsideFord, kSideFord);
    DrawCrossings2D(column, row, HexsideLtBridge, kSideLtBridge);
    DrawCrossings2D(column, row, HexsideMedBridge, kSideMedBridge);
    DrawCrossings2D(column, row, HexsideHvyBridge, kSideHvyBridge);
}

void MapTerrain::DrawCrossings2D(int column, int row, int kind, int sheetRow)
{
    const DirectionSet set = Hexsides(column, row, kind);
    for (int i = 0; i < 3; ++i)
        if (set.HasDirection(kUpperDirections[i])) DrawCrossingSide2D(column, row, i, sheetRow);
}

// The column is the position in kUpperDirections, not a side mask as in HexsideCell2D, so each
// crossing is a separate blit.
void MapTerrain::DrawCrossingSide2D(int column, int row, int sideIndex, int sheetRow)
{
    DrawSheetCell(kSheet2DHexSides, HexCenterX(column, row), HexCenterY(column, row), kHexside2DWidth,
                  kHexside2DHeight, sideIndex * kHexside2DWidth, sheetRow * kHexside2DHeight, true);
}

// Unlike the terrain passes this draws on work surface 2, so the pontoon does not become part of
// the kept terrain. It checks the hex itself, and draws nothing for a direction outside
// kUpperDirections.
void MapTerrain::DrawPontoonSprite2D(int column, int row, Direction d)
{
    if (!IsHexOnMap(column, row) || TerrainMap()->TerrainOf(column, row) != TerrainWater) return;
    int axis = -1;
    for (int i = 0; i < 3; ++i)
        if (d.Value() == kUpperDirections[i]) axis = i;
    if (axis < 0) return;
    const int col = axis + (HexBridgeDamaged(column, row) ? 3 : 0);
    DrawSheetCell(kSheet2DFeatures, HexCenterX(column, row), HexCenterY(column, row), kFeature2DWidth,
                  kFeature2DHeight, col * kFeature2DWidth, kFeatPontoon * kFeature2DHeight, false);
}

// --- labels ---------------------------------------------------------------------------

void MapTerrain::DrawLabelsIfShown(DC& dc)
{
    // The compass is drawn by DrawPlaceLabels, so this toggle hides it together with the labels.
    if (labelsShown) DrawPlaceLabels(dc);
}

void MapTerrain::DrawPlaceLabels(DC& dc)
{
    const HexMap* map = TerrainMap();
    if (!map) return;
    DrawCompass(dc, compassHex.column, compassHex.row);
    const Size client = GetClientSize();
    const Point o = ScrollOffset();
    for (const MapLabelNode* n = map->labels.Head(); n; n = n->next) {
        const MapLabel& label = n->value;
        // Coordinates that are not finite or are very large are dropped before they are turned
        // into whole pixels, where the result could not be relied on.
        if (!std::isfinite(label.x) || !std::isfinite(label.y) || std::fabs(label.x) > 1e6 || std::fabs(label.y) > 1e6)
            continue;
        const int x = LabelPointX(label.x, label.y), y = LabelPointY(label.x, label.y);
        // Labels are kept up to a full window beyond each edge, since their text can reach into
        // view from an anchor outside it. With a scroll of 1000 and a window 800 wide, x from 200
        // to 2600 passes.
        if (x < o.x - client.cx || x > o.x + 2 * client.cx || y < o.y - client.cy || y > o.y + 2 * client.cy) continue;
        DrawPlaceLabel(dc, label);
    }
}

void MapTerrain::DrawPlaceLabel(DC& dc, const MapLabel& label)
{
    int size = label.size;
    // Zoomed out, each label drops one font size, and those already at the smallest are left out.
    if (IsZoomOutView()) {
        if (size == 0) return;
        --size;
    }
    const int X = LabelPointX(label.x, label.y), Y = LabelPointY(label.x, label.y);
    // The font, alignment, colours, pen and brush set below are undone by RestoreDC, so one
    // label's settings do not leak into the next.
    const int saved = dc.SaveDC();
    switch (size) {
    case 0: dc.SelectObject(font16); break;
    case 1: dc.SelectObject(font18Bold); break;
    case 2: dc.SelectObject(font24Bold); break;
    default: dc.SelectObject(font36Bold); break;  // a size beyond the table takes the largest
    }
    std::string text = label.text.Text();
    switch (label.alignment) {
    // The plus sign marks the anchor point, so it stands at the end of the text nearest to it. It
    // is added before the text is measured, so the box has room for it.
    case 0: text = "+ " + text, dc.SetTextAlign(TA_LEFT | TA_BASELINE); break;
    case 1: dc.SetTextAlign(TA_CENTER | TA_BASELINE); break;
    case 2: text += " +", dc.SetTextAlign(TA_RIGHT | TA_BASELINE); break;
    default: break;
    }
    const Size ext = dc.GetTextExtent(text);
    // The box leaves 5 pixels on each side of the text. For X = 200 and a centred text 60 wide,
    // left is 195 - 30 = 165 and the right edge 235, around text from 170 to 230.
    int left = X - 5;
    if (label.alignment == 1) left -= ext.cx / 2;
    else if (label.alignment == 2) left -= ext.cx;
    const Rect box(left, Y - ext.cy, left + ext.cx + 10, Y + ext.cy / 2);
    // With an opaque background each TextOut would fill its own rectangle and wipe out parts of
    // the white copies drawn before it.
    dc.SetBkMode(TRANSPARENT);
    if (!altLabelStyle) {
        dc.SelectObject(Pen(PS_SOLID, 1, RGB(0, 0, 0)));
        dc.SelectObject(Brush(RGB(255, 255, 255)));
        dc.Rectangle(box);
    } else {
        dc.SetTextColor(RGB(255, 255, 255));
        // Four white copies, one pixel off along the diagonals, make an outline that keeps the
        // text readable on the terrain without a box.
        for (const Point d : {Point(1, -1), Point(-1, -1), Point(1, 1), Point(-1, 1)})
            dc.TextOut(X + d.x, Y + d.y, text);
    }
    switch (label.colourKind) {
    case 0: dc.SetTextColor(RGB(0, 0, 0)); break;
    case 1: dc.SetTextColor(RGB(0, 0, 255)); break;
    case 2: dc.SetTextColor(RGB(0, 102, 0)); break;
    default: break;
    }
    dc.TextOut(X, Y, text);
    dc.RestoreDC(saved);
}

void MapTerrain::DrawCompass(DC& dc, int column, int row)
{
    // The compass appears in the normal 2D view alone, and not when its hex is off the map.
    if (GetViewMode() != kView2DNormal || !IsHexOnMap(column, row)) return;
    const int x = HexCenterX(column, row), y = HexCenterY(column, row);
    // Without the symbol picture the rose is left out, but the direction names are still drawn.
    if (MapSymbolPicture) MapSymbolPicture->DrawMasked(dc, Rect(x - 16, y - 16, x + 16, y + 16), SymbolCellAt(24, kSymbolCell));
    const int saved = dc.SaveDC();
    dc.SelectObject(font18Bold);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(0, 0, 0)));
    dc.SelectObject(Brush(RGB(255, 255, 255)));
    const int orientation = TerrainMap()->extra1;
    for (int i = 0; i < 6; ++i) {
        int nc = 0, nr = 0;
        // Each name stands in the neighbouring hex on its side; a side with no neighbour, or with
        // an empty name, is skipped.
        if (!Layout().NeighborHex(DirectionFromIndex(i).Value(), column, row, nc, nr)) continue;
        const char* name = CompassName(orientation, i);
        if (!*name) continue;
        const Size ext = dc.GetTextExtent(name);
        const int nx = HexCenterX(nc, nr), ny = HexCenterY(nc, nr);
        // The right edge is the left plus the full width, so odd widths lose no pixel: a 15-wide
        // name gets nx - 9 to nx + 10. The extra quarter height leaves room below the baseline: at
        // a height of 20 the box runs from ny - 10 to ny + 15, with the baseline at ny + 10.
        dc.Rectangle(nx - ext.cx / 2 - 2, ny - ext.cy / 2, nx - ext.cx / 2 + ext.cx + 2, ny - ext.cy / 2 + ext.cy + ext.cy / 4);
        dc.TextOut(nx, ny + ext.cy / 2, name);
    }
    dc.RestoreDC(saved);
}
