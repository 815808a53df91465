// Sheet cells, line overlays, the hex shade and the small sprites that the
// layers above draw with.
#include <algorithm>

#include "mapview/MapTerrain.h"
#include "mapview/PolylineStamps.h"
#include "mapview/SheetCells.h"
#include "model/HexMap.h"

// Applies the current ground condition to the recorded terrain. Code that must not vary with the
// season asks TerrainMap()->TerrainOf instead, as the water bridges and improved positions do.
int MapTerrain::HexTerrain(int column, int row) const
{
    return TerrainMap()->SeasonalTerrain(column, row, groundCondition);
}

DirectionSet MapTerrain::Hexsides(int column, int row, int kind) const
{
    return TerrainMap()->SeasonalHexsides(column, row, kind, groundCondition);
}

std::uint32_t MapTerrain::HexsideKinds(int column, int row) const
{
    return HexMap::SeasonalKinds(HexMap::KindsToward(TerrainMap()->RecordOf(column, row), ~0u), groundCondition);
}

// Joins the sides of the kinds numbered from HexsideTrail to HexsideRail, so a kind inserted
// between those two counts as a road here. Trail bits 1 and 8 with a rail bit 2 give 11. The final
// mask keeps the six side bits.
unsigned MapTerrain::RoadMask(int column, int row) const
{
    unsigned mask = 0;
    for (int k = HexsideTrail; k <= HexsideRail; ++k) mask |= Hexsides(column, row, k).Mask();
    return mask & 63u;
}

Point MapTerrain::GroundCell2D(int column, int row) const
{
    const int t = HexTerrain(column, row);
    // Rows follow the elevation index, and row 14 is taken by beach and sand, so an elevation must
    // stay below 14 to keep its own picture.
    const int r = (t == TerrainBeach || t == TerrainSand) ? 14 : Layout().ElevationIndexOf(column, row);
    return {HexVariant(column, row, 12) * kGround2DWidth, r * kGround2DHeight};
}

Point MapTerrain::GroundCell3D(int column, int row) const
{
    const int t = HexTerrain(column, row);
    int r = Layout().ElevationIndexOf(column, row);
    int c = HexVariant(column, row, 6);
    // Special terrains replace the elevation row. Impassible ground is held to column 0 because
    // DrawHexShade3D takes its shade from columns 1 and 2 of the same row 16.
    if (t == TerrainMarsh || t == TerrainSwamp) r = 14;
    else if (t == TerrainRough) r = 15;
    else if (t == TerrainImpassible) r = 16, c = 0;
    else if (t == TerrainBeach || t == TerrainSand) r = 17;
    return {c * kGround3DWidth, r * kGround3DHeight};
}

// Half the shift in the zoomed-out view. Ground tiles and shades add it to y, features and large
// bridges subtract it, so both must read it from here to stay aligned.
int MapTerrain::TerrainLift3D() const { return GetViewMode() == kView3DZoomOut ? 5 : 10; }

// Integer division drops the fraction toward zero, so 7 becomes 3 and -7 becomes -3, which keeps
// mirrored offsets symmetrical.
int MapTerrain::ScaleForView(int n) const { return IsZoomOutView() ? n / 2 : n; }

bool MapTerrain::HexsideOfEither(int column, int row, Direction d, int kind, int otherKind) const
{
    return Hexsides(column, row, kind).HasDirection(d) || Hexsides(column, row, otherKind).HasDirection(d);
}

const BitmapSurface& MapTerrain::SymbolSheet() const
{
    switch (GetViewMode()) {
    case kView3DNormal: return symbolSheets[kSymbols3DFull];
    case kView2DZoomOut: return symbolSheets[kSymbols2DSmall];
    case kView3DZoomOut: return symbolSheets[kSymbols3DHalf];
    default: return symbolSheets[kSymbols2DLarge];
    }
}

// Only the zoomed-out 3D sheet has small cells. The zoomed-out 2D view has a sheet of its own too,
// but keeps the full cell size, so the width cannot be derived from IsZoomOutView.
int MapTerrain::SymbolCellWidth() const { return GetViewMode() == kView3DZoomOut ? kSymbolCellSmall : kSymbolCell; }

Point MapTerrain::SymbolCell(int n) const { return SymbolCellAt(n, SymbolCellWidth()); }

// --- line overlays ---------------------------------------------------------------

namespace {

// Visits the hexes of the range column by column. The range is not clamped to the map here, so f
// has to cope with whatever coordinates VisibleHexRange yields.
template <typename F>
void ForHexesIn(const MapGeometry& view, const Rect& r, F&& f)
{
    const HexRange range = view.VisibleHexRange(r.left, r.top, r.Width(), r.Height());
    for (int c = range.firstColumn; c < range.firstColumn + range.columnCount; ++c)
        for (int w = range.firstRow; w < range.firstRow + range.rowCount; ++w) f(c, w);
}

}  // namespace

void MapTerrain::DrawHexOutlines(const Rect& mapRect)
{
    if (!hexOutlines) return;
    SurfaceDC dc(*this, true);
    dc.SelectObject(OutlinePen());
    // Few outline shapes recur over the whole map: stamp them.
    PolylineStamps stamps(dc);
    // Must run before the loop: CachedOutlineShape indexes outlineShapeOf with the sizes that are
    // stored here.
    KeepOutlineShapesCurrent();
    ForHexesIn(*this, mapRect, [&](int c, int r) { DrawHexOutline(stamps, c, r); });
}

// Shapes are kept for one map, view mode and map size, and a change in one of them drops the lot.
// The index table must be cleared with the shapes, since its entries are positions in that list; 0
// marks a hex not worked out yet.
void MapTerrain::KeepOutlineShapesCurrent()
{
    const HexLayout& layout = Layout();
    const int columns = layout.Columns(), rows = layout.Rows();
    if (outlineMap != TerrainMap() || outlineViewMode != GetViewMode() || outlineColumns != columns ||
        outlineRows != rows) {
        outlineShapes.clear();
        outlineShapeOf.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
        outlineMap = TerrainMap();
        outlineViewMode = GetViewMode();
        outlineColumns = columns;
        outlineRows = rows;
    }
}

// Points are stored relative to the hex centre, so hexes with the same outline share one entry,
// found by a plain search. The returned pointer leads into outlineShapes and may become invalid
// when a later call adds a shape, so use it at once.
const MapTerrain::OutlineShape* MapTerrain::CachedOutlineShape(int column, int row)
{
    const int rows = outlineRows;
    if (column < 0 || row < 0 || column >= outlineColumns || row >= rows) return nullptr;
    // One entry per hex, column after column: with 10 rows, column 2 row 3 is entry 23. This is a
    // reference, so storing the index below fills the table.
    std::uint16_t& index = outlineShapeOf[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) +
                                          static_cast<std::size_t>(row)];
    if (index == 0) {
        OutlineShape shape;
        ContourFlags flags;
        shape.count = ContourPoints(shape.points, flags, column, row);
        bool drop = false;
        shape.hasBottom = BottomEdgePoints(shape.bottom, drop, column, row);
        const Point centre(HexCenterX(column, row), HexCenterY(column, row));
        for (int i = 0; i < shape.count; ++i) shape.points[static_cast<std::size_t>(i)] -= centre;
        for (Point& p : shape.bottom) p -= centre;
        std::size_t k = 0;
        while (k < outlineShapes.size() && !(outlineShapes[k] == shape)) ++k;
        if (k == outlineShapes.size()) {
            // Entries are 16 bits wide and hold the position plus 1, so 65535 shapes is the limit.
            // Beyond it the entry stays 0 and the caller draws the hex without the cache.
            if (k + 1 > 0xFFFF) return nullptr;
            outlineShapes.push_back(shape);
        }
        index = static_cast<std::uint16_t>(k + 1);
    }
    return &outlineShapes[index - 1u];
}

void MapTerrain::DrawHexOutline(PolylineStamps& stamps, int column, int row)
{
    if (const OutlineShape* shape = CachedOutlineShape(column, row)) {
        const Point centre(HexCenterX(column, row), HexCenterY(column, row));
        ContourLine points;
        for (int i = 0; i < shape->count; ++i)
            points[static_cast<std::size_t>(i)] = shape->points[static_cast<std::size_t>(i)] + centre;
        stamps.Polyline(points.data(), shape->count);
        if (shape->hasBottom) {
            const std::array<Point, 2> bottom = {shape->bottom[0] + centre, shape->bottom[1] + centre};
            stamps.Polyline(bottom.data(), 2);
        }
        return;
    }
    // Reached when there is no cached shape, either because the hex is outside the table or
    // because the list is full. The same points are then computed afresh and stamped in place.
    ContourLine points;
    ContourFlags flags;
    const int n = ContourPoints(points, flags, column, row);
    stamps.Polyline(points.data(), n);
    std::array<Point, 2> bottom;
    bool drop = false;
    if (BottomEdgePoints(bottom, drop, column, row)) stamps.Polyline(bottom.data(), 2);
}

void MapTerrain::DrawContours(const Rect& mapRect)
{
    if (!mapContours) return;
    SurfaceDC dc(*this, true);
    dc.SelectObject(contourPen);
    ForHexesIn(*this, mapRect, [&](int c, int r) { DrawHexContour(dc, c, r); });
}

void MapTerrain::DrawHexContour(DC& dc, int column, int row)
{
    ContourLine points;
    ContourFlags flags;
    const int n = ContourPoints(points, flags, column, row);
    // Flag k marks the segment from point k to point k + 1.
    for (int i = 1; i < n; ++i) {
        // Each marked segment starts with its own MoveTo, because unmarked ones leave gaps that a
        // single polyline would bridge.
        if (!flags[static_cast<std::size_t>(i - 1)]) continue;
        dc.MoveTo(points[static_cast<std::size_t>(i - 1)]);
        dc.LineTo(points[static_cast<std::size_t>(i)]);
    }
    std::array<Point, 2> bottom;
    bool drop = false;
    // The bottom edge needs the drop flag as well. DrawHexOutline ignores that flag and draws the
    // edge whenever there is one.
    if (BottomEdgePoints(bottom, drop, column, row) && drop) dc.Polyline(bottom.data(), 2);
}

void MapTerrain::DrawBoundaries(const Rect& mapRect)
{
    if (!areaBoundaries) return;
    SurfaceDC dc(*this, true);
    dc.SelectObject(boundaryPen);
    ForHexesIn(*this, mapRect, [&](int c, int r) { DrawHexBoundary(dc, c, r); });
}

void MapTerrain::DrawHexBoundary(DC& dc, int column, int row)
{
    const HexMap* map = TerrainMap();
    // The letters form a grid of their own. Unless its size matches the map's, no boundary is
    // drawn, which keeps LetterOf from being asked about a grid that does not fit.
    if (!IsHexOnMap(column, row) || map->letters.columns != map->columns || map->letters.rows != map->rows) return;
    const HexOutline p = HexOutlinePoints(column, row);
    // Corners: 0 top left, 1 top right, 2 right, 3 bottom right.
    const struct {
        int d, from, to;
    } sides[] = {{Direction::Up, 0, 1}, {Direction::UpRight, 1, 2}, {Direction::DownRight, 2, 3}};
    const int letter = map->LetterOf(column, row);
    // Three sides are enough: this hex's Down, DownLeft and UpLeft are the Up, UpRight and
    // DownRight of its neighbours. A border between two letters is therefore drawn once.
    for (const auto& s : sides) {
        int nc = 0, nr = 0;
        // A side without a neighbour gets no line, so the edge of the map is not marked as a
        // boundary.
        if (!Layout().NeighborHex(s.d, column, row, nc, nr) || map->LetterOf(nc, nr) == letter) continue;
        dc.MoveTo(p[static_cast<std::size_t>(s.from)]);
        dc.LineTo(p[static_cast<std::size_t>(s.to)]);
    }
}

// --- shade, numbers, fortifications -----------------------------------------------

void MapTerrain::DrawHexShade(int column, int row, bool toSurface1)
{
    if (Is3DView()) DrawHexShade3D(column, row, toSurface1);
    else DrawHexShade2D(column, row, toSurface1);
}

// An odd y is moved to the even line above: 7 becomes 6, and -3 becomes -4, as the test for a
// nonzero remainder also catches negative values. PlaceHexShade repeats this placement and must be
// changed along with it.
void MapTerrain::DrawHexShade3D(int column, int row, bool toSurface1)
{
    const int x = HexCenterX(column, row);
    int y = HexCenterY(column, row);
    if (y % 2 != 0) y -= 1;
    const int sx = GetViewMode() == kView3DNormal ? kGround3DWidth : 2 * kGround3DWidth;
    DrawSheetCell(kSheet3DGround, x, y + TerrainLift3D(), kGround3DWidth, kGround3DHeight, sx, 16 * kGround3DHeight,
                  toSurface1);
}

void MapTerrain::DrawHexShade2D(int column, int row, bool toSurface1)
{
    int x = HexCenterX(column, row), y = HexCenterY(column, row);
    const bool normal = GetViewMode() == kView2DNormal;
    // The normal view moves odd columns up by one pixel, and the zoomed-out view moves odd rows
    // left by one. The two views also take different source cells, at x 36 and 72.
    if (normal && column % 2 != 0) y -= 1;
    if (!normal && row % 2 != 0) x -= 1;
    DrawSheetCell(kSheet2DFeatures, x, y, kFeature2DWidth, kFeature2DHeight, normal ? 36 : 72,
                  kFeatImpassible * kFeature2DHeight, toSurface1);
}

// The cell DrawHexShade3D or DrawHexShade2D draws, placed as DrawSheetCell places it.
MapTerrain::PlacedCell MapTerrain::PlaceHexShade(int column, int row) const
{
    // DrawHexShadeRuns places cells from these results, and falls back on DrawHexShade for some
    // hexes. If the shifts or source cells here differed from the two draw methods, neighbouring
    // hexes would no longer line up.
    int x = HexCenterX(column, row), y = HexCenterY(column, row);
    if (Is3DView()) {
        if (y % 2 != 0) y -= 1;
        const int sx = GetViewMode() == kView3DNormal ? kGround3DWidth : 2 * kGround3DWidth;
        return PlaceSheetCell(sheets[kSheet3DGround], x, y + TerrainLift3D(), kGround3DWidth, kGround3DHeight, sx,
                              16 * kGround3DHeight);
    }
    const bool normal = GetViewMode() == kView2DNormal;
    if (normal && column % 2 != 0) y -= 1;
    if (!normal && row % 2 != 0) x -= 1;
    return PlaceSheetCell(sheets[kSheet2DFeatures], x, y, kFeature2DWidth, kFeature2DHeight, normal ? 36 : 72,
                          kFeatImpassible * kFeature2DHeight);
}

// Hex (0, 0) can speak for the whole map because the source cell depends on the view mode, not on
// the hex. Pixels in the sheet's key colour are passed over, and a cell with nothing visible
// counts as one colour.
bool MapTerrain::HexShadeIsOneColour() const
{
    const PlacedCell placed = PlaceHexShade(0, 0);
    const Surface* s = placed.sheet->surface.get();
    if (!s) return true;  // nothing is drawn
    const bool keyed = placed.sheet->hasColorKey && s->HasColorKey();
    const Colour key = s->GetColorKey();
    Rect cell(placed.src, placed.dst.GetSize());
    // The cell is clipped to the sheet before its pixels are read. A cell wholly outside has no
    // pixels to disagree.
    if (!cell.IntersectRect(cell, s->Bounds())) return true;
    // Kept apart from the colour because 0 is itself a valid colour and cannot mean that none was
    // found yet.
    bool seen = false;
    Colour one = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) {
            const Colour c = s->GetPixel(x, y);
            if (keyed && c == key) continue;
            if (seen && c != one) return false;
            seen = true;
            one = c;
        }
    return true;
}

bool MapTerrain::ShadeRunsCurrent(const PlacedCell& placed)
{
    // The cell's pixels and the sheet's key, as the runs were made from them.
    std::vector<Colour> now;
    const Surface* s = placed.sheet->surface.get();
    if (s) {
        now.push_back(placed.sheet->hasColorKey && s->HasColorKey() ? 1 : 0);
        now.push_back(s->GetColorKey());
        const Rect cell(placed.src, placed.dst.GetSize());
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) now.push_back(s->GetPixel(x, y));
    }
    // Comparing the pixels themselves notices a replaced sheet picture even when the view mode is
    // the same. On a mismatch the new pixels are stored and the runs dropped, so a following call
    // with the same cell returns true.
    if (shadeRunViewMode == GetViewMode() && now == shadeRunCell) return true;
    shadeRuns.clear();
    // Counts the pixels of the runs held in shadeRuns, so it has to be reset whenever they are
    // cleared.
    shadeRunPixels = 0;
    shadeRunCell = std::move(now);
    shadeRunViewMode = GetViewMode();
    return false;
}

// hexes is a flat list and runs holds the lengths of its consecutive groups: {1, 3} means hexes[0]
// alone, then hexes[1] to hexes[3] as one run. The lengths must not add up to more than the list
// holds. Short runs are composed once and reused wherever the same arrangement recurs. The shade
// has to be one colour, as HexShadeIsOneColour tests, since composing relies on it.
void MapTerrain::DrawHexShadeRuns(const std::vector<HexCoord>& hexes, const std::vector<int>& runs)
{
    if (hexes.empty()) return;
    const PlacedCell first = PlaceHexShade(hexes[0].column, hexes[0].row);
    const Surface* sheet = first.sheet->surface.get();
    if (!sheet) return;
    const bool keyed = first.sheet->hasColorKey && sheet->HasColorKey();
    // The shade's colour; a cell with none draws nothing.
    const Rect inSheet(first.src, first.dst.GetSize());
    // The search stops at the first visible pixel. The flag is needed because the shade may be
    // colour 0, and CLR_INVALID marks a pixel that could not be read.
    bool any = false;
    Colour shade = 0;
    for (int y = inSheet.top; y < inSheet.bottom && !any; ++y)
        for (int x = inSheet.left; x < inSheet.right && !any; ++x) {
            const Colour c = sheet->GetPixel(x, y);
            if (c != CLR_INVALID && !(keyed && c == sheet->GetColorKey())) any = true, shade = c;
        }
    if (!any) return;
    // The result does not matter here, just the clearing of stale runs. It must happen before
    // anything is queued, because queued entries point into shadeRuns.
    ShadeRunsCurrent(first);
    // A lone hex writes the cell's pixels through a mask made once rather than
    // blitting with a key test per pixel.
    const Colour key = sheet->GetColorKey();
    const MaskedRows cellRows = MaskedRowsOfBlit(*sheet, inSheet, keyed ? &key : nullptr);
    // Lone hexes and composed runs are written together, surface row by
    // surface row; anything else drawn waits until they are.
    shadeWriteAt.clear();
    // The two lists are parallel: entry i of one says where the rows in entry i of the other go.
    // They hold pointers, so the rows must outlive the next flush.
    shadeWriteRows.clear();
    auto flush = [&] {
        WriteMaskedRowsOnWorkSurface(shadeWriteAt, shadeWriteRows, false);
        shadeWriteAt.clear();
        shadeWriteRows.clear();
    };
    auto single = [&](const HexCoord& h) {
        const PlacedCell c = PlaceHexShade(h.column, h.row);
        // The prepared rows fit just those hexes whose cell matches the first one. Otherwise, or
        // while cellTrace is set, the hex goes through DrawHexShade, after a flush so that the
        // drawing order is kept.
        if (cellTrace || c.sheet != first.sheet || c.src != first.src || c.dst.GetSize() != first.dst.GetSize()) {
            flush();
            DrawHexShade(h.column, h.row, false);
        } else if (c.src.x >= 0 && c.src.y >= 0) {
            shadeWriteAt.push_back(c.dst.TopLeft());
            shadeWriteRows.push_back(&cellRows);
        }
    };
    std::size_t at = 0;
    std::vector<int> shape;
    for (const int count : runs) {
        const HexCoord* run = hexes.data() + at;
        // Advanced before the branches that continue early, so the next run starts in the right
        // place whatever happens to this one.
        at += static_cast<std::size_t>(count);
        // A single hex gains nothing from composing, and a run longer than kMaxShadeRun would not
        // fit the fixed array below.
        if (count == 1 || count > kMaxShadeRun || cellTrace) {
            for (int i = 0; i < count; ++i) single(run[i]);
            continue;
        }
        std::array<PlacedCell, kMaxShadeRun> cells;
        // The box starts from the first member and grows to enclose the others; its top left is
        // where the composed run will be written.
        Rect box = PlaceHexShade(run[0].column, run[0].row).dst;
        for (int i = 0; i < count; ++i) {
            cells[static_cast<std::size_t>(i)] = PlaceHexShade(run[i].column, run[i].row);
            box.UnionRect(box, cells[static_cast<std::size_t>(i)].dst);
        }
        // The run's shape: its size, and where each member goes and what it takes.
        shape.assign({box.Width(), box.Height()});
        for (int i = 0; i < count; ++i) {
            const PlacedCell& c = cells[static_cast<std::size_t>(i)];
            shape.insert(shape.end(), {c.dst.left - box.left, c.dst.top - box.top, c.src.x, c.src.y});
        }
        // The key holds positions relative to the box, so the same arrangement elsewhere on the
        // map finds the same entry. Two members make ten numbers: the box size, then offset and
        // source point for each.
        auto found = shadeRuns.find(shape);
        if (found == shadeRuns.end()) {
            // Widened to 64 bits before multiplying, so a large box cannot overflow the product.
            const std::int64_t pixels = static_cast<std::int64_t>(box.Width()) * box.Height();
            // The runs waiting point into the kept ones.
            flush();
            // Going over the budget discards all kept runs rather than the oldest ones, and the
            // new run then starts an empty store.
            if (shadeRunPixels + pixels > kMaxShadeRunPixels) {
                shadeRuns.clear();
                shadeRunPixels = 0;
            }
            Surface composed;
            // A run that exceeds the budget by itself, or for which no surface can be made, is
            // drawn hex by hex. The queue has just been flushed, so order is still kept.
            if (pixels > kMaxShadeRunPixels || !composed.Create(box.Width(), box.Height())) {
                for (int i = 0; i < count; ++i) DrawHexShade(run[i].column, run[i].row, false);
                continue;
            }
            // Transparent wherever no member draws: any colour but the shade's.
            const Colour clear = shade ^ 1;
            // Flipping the lowest bit yields a colour that surely differs from the shade: 16 gives
            // 17. The fill must come before the blits, and a second colour in the cell could match
            // it and vanish.
            composed.Fill(clear);
            composed.SetColorKey(clear);
            for (int i = 0; i < count; ++i) {
                const PlacedCell& c = cells[static_cast<std::size_t>(i)];
                Rect to = c.dst;
                to.OffsetRect(-box.left, -box.top);
                // With a key, transparent pixels are left out, so the corners of one member's
                // rectangle do not wipe out a neighbour that it overlaps.
                composed.Blit(to, *sheet, c.src, keyed ? BLIT_KEYSRC : BLIT_NONE);
            }
            shadeRunPixels += pixels;
            // What blitting the composed run with its key writes.
            found = shadeRuns.emplace(shape, MaskedRowsOfBlit(composed, composed.Bounds(), &clear)).first;
        }
        shadeWriteAt.push_back(box.TopLeft());
        shadeWriteRows.push_back(&found->second);
    }
    // Writes what is still queued. It also empties the lists before cellRows, a local they may
    // point to, goes out of scope.
    flush();
}

// Numbers are placed by the middle of their baseline, so the caller gives that point and not a top
// left corner. The transparent background lets the terrain show between the strokes.
void MapTerrain::SetupNumberText(DC& dc) const
{
    switch (GetViewMode()) {
    case kView3DNormal: dc.SelectObject(font36Bold); break;
    case kView2DZoomOut: dc.SelectObject(font16); break;
    case kView3DZoomOut: dc.SelectObject(font24Bold); break;
    default: dc.SelectObject(font18Bold); break;
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
}

namespace {

// Rows of the 3D feature sheet shared by several pictures in pairs: the fort row holds trench,
// bunker and pillbox from columns 0, 2 and 4, the position row the two kinds of improved position
// and then obstacles.
constexpr int kFortRow = 7, kPositionRow = 8;

}  // namespace

// Neighbouring hexes alternate between two pictures by parity: column 2, row 3 gives p = 1.
// columnOf is expanded inside the body, so it may use p.
#define DRAW_FORT(name, sheetRow, columnOf, toSurface1)                                                      \
    void MapTerrain::name(int column, int row)                                                               \
    {                                                                                                        \
        const int p = (column + row) % 2;                                                                    \
        DrawSheetCell(kSheet3DFeatures, HexCenterX(column, row), HexCenterY(column, row) - TerrainLift3D(), \
                      kFeature3DWidth, kFeature3DHeight, (columnOf) * kFeature3DWidth,                       \
                      (sheetRow) * kFeature3DHeight, toSurface1);                                            \
    }

// The trench goes to surface 1 because DrawHex3D paints it as part of the terrain, beneath the
// roads. The other three go to the other surface.
DRAW_FORT(DrawTrench3D, kFortRow, p, true)
DRAW_FORT(DrawBunker3D, kFortRow, 2 + p, false)
DRAW_FORT(DrawPillbox3D, kFortRow, 4 + p, false)
DRAW_FORT(DrawObstacles3D, kPositionRow, 4 + p, false)
#undef DRAW_FORT

void MapTerrain::DrawImprovedPosition3D(int column, int row)
{
    const int p = (column + row) % 2;
    const int t = TerrainMap()->TerrainOf(column, row);
    // A village does not count as built up here, so its position uses the open-ground pictures in
    // columns 0 and 1.
    const bool built = t == TerrainTown || t == TerrainCity || t == TerrainIndustrial;
    DrawSheetCell(kSheet3DFeatures, HexCenterX(column, row), HexCenterY(column, row) - TerrainLift3D(),
                  kFeature3DWidth, kFeature3DHeight, (built ? 2 + p : p) * kFeature3DWidth,
                  kPositionRow * kFeature3DHeight, false);
}

// --- overview samples ------------------------------------------------------------------

void MapTerrain::DrawOverviewGround(BitmapSurface& target, int column, int row, int left, int top, int width,
                                    int height)
{
    // Samples a small patch from the middle of a tile on the half-size sheet. Positions are worked
    // out at full size and then halved: variant 3 gives (3 * 38 + 19) / 2 = 66, and elevation 4
    // gives (4 * 32 + 16) / 2 = 72.
    const int t = HexTerrain(column, row);
    const SheetPair* pair = &sheets[kSheet2DGround];
    Point src;
    if (t == TerrainWater) {
        pair = &sheets[kSheet2DFeatures];
        src = {(HexVariant(column, row, 6) * 36 + 18) / 2, 157};
    } else if (t == TerrainBeach || t == TerrainSand) {
        // 232 is the same formula for row 14, (14 * 32 + 16) / 2, the sand row that GroundCell2D
        // uses.
        src = {(HexVariant(column, row, 12) * 38 + 19) / 2, 232};
    } else if (t == TerrainImpassible) {
        pair = &sheets[kSheet2DFeatures];
        src = {9, 322};
    } else {
        src = {(HexVariant(column, row, 12) * 38 + 19) / 2, (Layout().ElevationIndexOf(column, row) * 32 + 16) / 2};
    }
    if (!pair->half.surface) return;
    target.BlitIntoBitmapSurface(Point(left, top), *pair->half.surface, Rect(src, Size(width, height)), BLIT_NONE);
}

// Goes over the patch from DrawOverviewGround, and the key colour lets that ground show through.
// Terrain with a negative row has no feature and leaves the ground as it is.
void MapTerrain::DrawOverviewFeature(BitmapSurface& target, int column, int row, int left, int top, int width,
                                     int height, int tallHeight)
{
    const int t = HexTerrain(column, row);
    const int r = OverviewFeatureRow(t);
    const SheetPair& pair = sheets[kSheet2DFeatures];
    if (r < 0 || !pair.half.surface) return;
    const int sx = t == TerrainImpassible ? 9 : (HexVariant(column, row, 6) * 36 + 18) / 2;
    // Orchard and impassible ground take tallHeight, so target needs that much room below top for
    // them.
    const int h = (t == TerrainOrchard || t == TerrainImpassible) ? tallHeight : height;
    // The source starts at the middle of the cell, halved as for the ground: row 5 gives (5 * 30 +
    // 15) / 2 = 82, with the fraction dropped.
    target.BlitIntoBitmapSurface(Point(left, top), *pair.half.surface, Rect(Point(sx, (r * 30 + 15) / 2), Size(width, h)),
                                 BLIT_KEYSRC);
}
