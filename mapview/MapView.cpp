/*
 * Paints the top of the map picture: the unit layer paints first, then come battle markers, undo
 * marks, computer order arrows and finally the shade. Marker and order positions are read from
 * GameState at each paint, while the shade mode, selected unit, reachable hexes and SAM list are
 * kept here between paints. A mode is chosen first and its data follows through the setters;
 * ShadePass then darkens the visible hexes that HexLitForShadeMode rejects. A coordinate of -1
 * means no hex.
 */
#include "mapview/MapView.h"

#include <algorithm>

#include "ai/GameState.h"
#include "model/HexGeometry.h"
#include "model/Sides.h"

MapView::MapView(GameState* g)
    : MapAnimation(g),
      fireLinePen(PS_SOLID, 2, RGB(255, 0, 0)),
      orderPens{{Pen(PS_SOLID, 2, RGB(0, 0, 255)), Pen(PS_SOLID, 2, RGB(255, 0, 0))},
                {Pen(PS_SOLID, 4, RGB(0, 0, 255)), Pen(PS_SOLID, 4, RGB(255, 0, 0))}}
{
}

MapView::~MapView() = default;

// --- the chain's operations -------------------------------------------------------------

void MapView::PaintGameRect(const Rect& mapRect, bool withTerrain)
{
    // The order decides what covers what: the shade goes last, so it also falls on markers and
    // arrows, and units painted any later would cover them.
    PaintUnitsRect(mapRect, withTerrain);
    DrawMarkers();
    DrawUndoMarkers();
    DrawAiOrders();
    ShadePass(mapRect);
}

void MapView::ResetGameView()
{
    // selectedUnit and samList may stay stale here: without a selected hex the unit is ignored,
    // and choosing the SAM mode rebuilds the list.
    selectedHex = {-1, -1};
    shadeMode = kShadeNone;
    reachableHexes.Clear();
    ResetUnitsView();
}

void MapView::SetHotSpotForView(int column, int row)
{
    if (shadeMode == kShadeVisibleHexes) {
        // What is lit depends on the hot spot.
        ClearStackSelection();
        StoreHotSpot(column, row);
        RedrawView(false);
        return;
    }
    SetHotSpotClearingSelection(column, row);
}

// --- setters ------------------------------------------------------------------------------

void MapView::SetShadeMode(int mode)
{
    // Choosing the mode already in force switches shading off: mode 2 while shadeMode is 2 gives
    // 0, and the switch below runs on that new value, not on the argument.
    shadeMode = mode == shadeMode ? kShadeNone : mode;
    switch (shadeMode) {
    case kShadeNone: case kShadeVisibleHexes: case kShadeAirStrikeLimits: case kShadeProtectedHexes:
        RedrawView(false);
        break;
    // Forgetting the selected hex makes every hex count as lit until SetSelectedUnitInfo names a
    // unit, which is also the call that redraws.
    case kShadeCommandRange: selectedHex = {-1, -1}; break;
    case kShadeReachableHexes: reachableHexes.Clear(); break;
    case kShadeSamCoverage:
        BuildSamList();
        RedrawView(false);
        break;
    default: break;  // the frame supplies the data, or the mode lights every hex
    }
}

void MapView::SetSelectedUnitInfo(const Unit& unit, int column, int row)
{
    if (&unit != &selectedUnit) selectedUnit = unit;
    selectedHex = {column, row};
    RedrawView(false);
}

void MapView::SetReachableHexes(const PairList& hexes)
{
    // Passing ReachableHexes back in must not reach Clear, which would empty the source before it
    // is copied.
    if (&hexes != &reachableHexes) {
        reachableHexes.Clear();
        reachableHexes.AppendPairs(hexes);
    }
    if (shadeMode == kShadeReachableHexes) RedrawView(false);
}

void MapView::SetHotSpotWithSelection(int column, int row, const int* positions, int count)
{
    MarkStackSelection(positions, count);
    if (shadeMode == kShadeVisibleHexes) {
        StoreHotSpot(column, row);
        RedrawView(false);
        return;
    }
    // The terrain layer's own: the chain's would clear the marks just set.
    MapTerrain::SetHotSpot(column, row);
}

void MapView::PaintAndPresent(Rect r)
{
    PaintMapRect(r, false);
    // Painting takes map pixels and presenting takes window pixels: with a scroll offset of 300,
    // map x 420 is presented at 120.
    const Point o = ScrollOffset();
    r.OffsetRect(-o.x, -o.y);
    PresentRect(r);
}

void MapView::RedrawLineArea(int c1, int r1, int c2, int r2)
{
    if (c1 == -1 || r1 == -1 || c2 == -1 || r2 == -1) return;
    if ((c1 == c2 && r1 == r2) || !IsHexOnMap(c1, r1)) return;
    const Point a = FireLineStart(c1, r1), b = FireLineEnd(c2, r2);
    PaintAndPresent(Rect(std::min(a.x, b.x) - HalfColumnPitch(), std::min(a.y, b.y) - HalfHexHeight(),
                         std::max(a.x, b.x) + HalfColumnPitch(), std::max(a.y, b.y) + HalfHexHeight()));
}

void MapView::RedrawMarkers2D()
{
    if (Is3DView()) return;
    DrawMarkers();
    PresentClientArea();
}

// --- shading ----------------------------------------------------------------------------------

void MapView::ShadePass(const Rect& mapRect)
{
    if (shadeMode == kShadeNone) return;
    const HexRange r = VisibleHexRange(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height());
    // A negative count would wrap to a huge size in the casts below, so it is clamped to 0 first.
    const int columns = std::max(0, r.columnCount), rows = std::max(0, r.rowCount);
    // The hexes are asked about in the map's column order whatever the drawing order.
    shadedHexes.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    bool any = false;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            const int column = r.firstColumn + i, row = r.firstRow + j;
            if (IsHexOnMap(column, row) && !HexLitForShadeMode(column, row)) {
                // Flags lie column by column: with 3 visible rows, i = 2 and j = 1 give index 7.
                // Hexes off the map keep 0 and are not shaded.
                shadedHexes[static_cast<std::size_t>(i) * rows + j] = 1;
                any = true;
            }
        }
    if (!any) return;
    auto draw = [&](int i, int j) {
        if (shadedHexes[static_cast<std::size_t>(i) * rows + j]) DrawHexShade(r.firstColumn + i, r.firstRow + j, false);
    };
    if (HexShadeIsOneColour()) {
        // Row by row, as the work surface is stored (a column walk reads a new
        // cache line for every pixel row of every hex), a run of neighbours at once.
        shadeRunHexes.clear();
        shadeRunLengths.clear();
        // Raised hexes give 3D runs of ever new shapes: hex by hex there.
        const int longest = Is3DView() ? 1 : kMaxShadeRun;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                if (!shadedHexes[static_cast<std::size_t>(i) * rows + j]) continue;
                // A shaded left neighbour was pushed just before this hex, so its run is the last
                // one and back() is valid. A row flagged 1 1 0 1 gives lengths 2 and 1.
                const bool extends = i > 0 && shadedHexes[static_cast<std::size_t>(i - 1) * rows + j] &&
                                     shadeRunLengths.back() < longest;
                if (extends) ++shadeRunLengths.back();
                else shadeRunLengths.push_back(1);
                shadeRunHexes.push_back({r.firstColumn + i, r.firstRow + j});
            }
        DrawHexShadeRuns(shadeRunHexes, shadeRunLengths);
    } else {
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j) draw(i, j);
    }
}

// Answers whether a hex stays bright in the current mode. Modes that need a selected unit answer
// true while selectedHex is unset or the unit has no type.
bool MapView::HexLitForShadeMode(int column, int row)
{
    GameState& g = *Game();
    const bool selected = selectedHex.column != -1 && selectedHex.row != -1 && selectedUnit.type;
    const int d = selected ? HexDistance(selectedHex.column, selectedHex.row, column, row) : 0;
    switch (shadeMode) {
    case kShadeVisibleHexes: return g.HasLos(HotSpot().column, HotSpot().row, column, row);
    case kShadeCommandRange: {
        if (!selected) return true;
        const int range = g.CommandRange(selectedUnit);
        // A range of 0 means no limit here, unlike the headquarters case of maximum range below,
        // where 0 lights only the unit's own hex.
        return range == 0 || d <= range;
    }
    case kShadeTargetHexes:
        return !selected || g.CanFireAtHex(selectedUnit, selectedHex.column, selectedHex.row, column, row, 0, false);
    case kShadeMaximumRange: {
        if (!selected) return true;
        const OobUnit& t = *selectedUnit.type;
        if (t.IsHqClass()) return d <= g.CommandRange(selectedUnit);
        // A hex is too far only when it is beyond both ranges: with hardRange 4 and softRange 8,
        // distance 6 stays lit and 9 does not. The minimum ranges below are likewise tested
        // together.
        if (d > t.hardRange && d > t.softRange) return false;
        if (d < t.hardMinRange && d < t.softMinRange) return false;
        return true;
    }
    case kShadeReachableHexes: return reachableHexes.Empty() || reachableHexes.ContainsPair(column, row);
    case kShadeSamCoverage: {
        const int side = g.turnState.sideToMove;
        if (samList.Empty() || g.HasFogOfWar(side)) return true;
        // The list dates from when the mode was chosen and the side to move may have changed
        // since, so the side is checked again.
        for (const IntQuadNode* n = samList.Head(); n; n = n->next)
            if (n->value.c == side && HexDistance(n->value.a, n->value.b, column, row) <= n->value.d) return true;
        return false;
    }
    case kShadeAirStrikeLimits: {
        const int limit = g.parameters.airStrikeHexLimit;
        return limit == 0 || g.airStrikes.At(column, row) < limit;
    }
    case kShadeProtectedHexes: {
        const int s = OtherSide(g.turnState.sideToMove);
        auto guards = [&](const UnitGroup& group) {
            // The distance test is strict: a protection of 3 covers distances 0 to 2, and 0 covers
            // nothing.
            return group.column != -1 && group.row != -1 &&
                   HexDistance(column, row, group.column, group.row) < group.protection;
        };
        for (const auto* n = g.reinforcements.Head(); n; n = n->next)
            if (UnitGroupSide(n->value.group) == s && guards(n->value.group)) return false;
        if (s == 0 || s == 1)
            for (const auto* n = g.ArrivedGroups(s).Head(); n; n = n->next)
                if (guards(n->value)) return false;
        return true;
    }
    default: return true;  // none, or a mode above 8
    }
}

// Takes a snapshot for the side to move when SetShadeMode switches the mode on. A site whose hex
// the opponent holds is left out.
void MapView::BuildSamList()
{
    samList.Clear();
    const GameState& g = *Game();
    const int side = g.turnState.sideToMove;
    for (int column = 0; column < g.map.columns; ++column)
        for (int row = 0; row < g.map.rows; ++row) {
            const SideValueCell& site = g.samSites.At(column, row);
            if (site.side == side && g.HexHolder(column, row) != OtherSide(side))
                AppendIntQuad(samList, column, row, site.side, site.value);
        }
}

// --- markers -------------------------------------------------------------------------------------

void MapView::DrawMarkers()
{
    GameState& g = *Game();
    const Pair assault = g.DefendingHex;
    if (assault.x != -1 && assault.y != -1 && assaultMarkerShown) DrawAssaultMarker(assault.x, assault.y);
    int bx = -1, by = -1;
    g.GetLosBlockingHex(bx, by);
    if (bx != -1 && by != -1) DrawLosBlockMarker(bx, by);
    const int tx = g.fireDisplayTargetX, ty = g.fireDisplayTargetY;
    if (tx != -1 && ty != -1) DrawFireTargetMarker(tx, ty);
    const int fx = g.fireDisplayFiringX, fy = g.fireDisplayFiringY;
    if (fx != -1 && fy != -1) DrawFireLine(fx, fy, tx, ty);
}

void MapView::DrawAssaultMarker(int column, int row)
{
    DrawCentredCell(Is3DView() ? kCellAssault3D : kCellAssault2D, column, row);
}

void MapView::DrawLosBlockMarker(int column, int row)
{
    DrawCentredCell(Is3DView() ? kCellLosBlock3D : kCellLosBlock2D, column, row);
}

void MapView::DrawFireTargetMarker(int column, int row)
{
    if (!Is3DView()) DrawCentredCell(kCellFireTarget2D, column, row);
}

void MapView::DrawFireLine(int column, int row, int tc, int tr)
{
    if (Is3DView() || tc == -1 || tr == -1 || (column == tc && row == tr) || !IsHexOnMap(column, row)) return;
    SurfaceDC dc(*this, false);
    const Pen old = dc.SelectObject(fireLinePen);
    dc.MoveTo(FireLineStart(column, row));
    dc.LineTo(FireLineEnd(tc, tr));
    dc.SelectObject(old);
}

// Gives the hex centre in 2D, and in 3D the counter-top point of the firer's position if its index
// is below 6. The 3D points serve RedrawLineArea, since DrawFireLine returns early in 3D.
Point MapView::FireLineStart(int column, int row) const
{
    const Direction d = Game()->fireDisplayFirerPosition;
    if (Is3DView() && DirectionIndex(d) < 6)
        return CounterTopPoints(column, row)[static_cast<std::size_t>(DirectionIndex(d))];
    return {HexCenterX(column, row), HexCenterY(column, row)};
}

Point MapView::FireLineEnd(int column, int row) const
{
    const Direction d = Game()->fireDisplayTargetPosition;
    if (Is3DView() && DirectionIndex(d) < 6)
        return CounterTopPoints(column, row)[static_cast<std::size_t>(DirectionIndex(d))];
    return {HexCenterX(column, row), HexCenterY(column, row)};
}

void MapView::DrawUndoMarkers()
{
    PairList hexes;
    Game()->CollectUndoHexes(hexes);
    for (const PairListNode* n = hexes.Head(); n; n = n->next)
        if (IsHexOnMap(n->value.x, n->value.y)) DrawUndoCounter(n->value.x, n->value.y);
}

// --- A/I orders ------------------------------------------------------------------------------------

bool MapView::AiOrderShown(const AiOrder& order) const
{
    if (order.objectiveX == -1 || order.objectiveY == -1) return false;
    // With nothing highlighted, or a highlighted node that is not an organization, each order with
    // an objective shows; otherwise only orders for formations inside the organization do.
    const OobNode* highlighted = HighlightedOrganization();
    const OobOrganization* organization = highlighted ? highlighted->AsOrganization() : nullptr;
    return !organization || (order.formation && IsWithin(organization, order.formation));
}

void MapView::DrawAiOrders()
{
    if (!AiOrdersShown()) return;
    SurfaceDC dc(*this, false);
    for (int side = 0; side < 2; ++side) {
        // A side under fog of war keeps its orders off the map, while the other side's may still
        // show.
        if (Game()->HasFogOfWar(side)) continue;
        for (const AiOrderNode* n = Game()->aiOrders[side].Head(); n; n = n->next)
            if (AiOrderShown(n->value)) DrawAiOrder(dc, n->value);
    }
}

void MapView::DrawAiOrder(DC& dc, const AiOrder& order)
{
    if (!order.formation) return;
    int fc = order.hqX, fr = order.hqY;
    // Without a headquarters hex the arrow starts at the middle of the order's area; integer
    // division drops the half, so columns 10 to 15 give 12. An area with a bound of -1 gives no
    // arrow.
    if (fc == -1 || fr == -1) {
        const HexRect& a = order.area;
        if (a.minX == -1 || a.maxX == -1 || a.minY == -1 || a.maxY == -1) return;
        fc = (a.minX + a.maxX) / 2;
        fr = (a.minY + a.maxY) / 2;
    }
    const int side = SideOfNation(order.formation->nation) == 1 ? 1 : 0;
    DrawAiOrderArrow(dc, orderPens[order.flags != 0 ? 1 : 0][side], order.formation, fc, fr, order.objectiveX,
                     order.objectiveY);
}

void MapView::DrawAiOrderArrow(DC& dc, const Pen& pen, const OobNode* organization, int c1, int r1, int c2, int r2)
{
    if (!organization || c1 == -1 || r1 == -1 || c2 == -1 || r2 == -1) return;
    const int level = organization->level;
    // The arrow is 3 hex heights wide for levels up to 2, 2 for level 3 and 1 above that, doubled
    // in 3D: at a hex height of 40, level 3 gives 80, or 160 in 3D.
    int width = HexHeight() * (level <= 2 ? 3 : level == 3 ? 2 : 1);
    if (Is3DView()) width *= 2;
    ArrowPainter painter(dc, pen, Is3DView());
    painter.DrawArrow(HexCenterX(c1, r1), HexCenterY(c1, r1), HexCenterX(c2, r2), HexCenterY(c2, r2), width);
}
