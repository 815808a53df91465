/*
 * Draws what stands on the hexes in the 3D views, the small overview map, and a picture file of
 * the client area. DrawCountersInRange visits hexes from back to front and hands each to
 * DrawHexOverlays3D, which layers fortifications, markers and units. A stack appears either as
 * single figures at the six counter corners or as a pile of counters, depending on counters3D.
 * Mouse clicks change which unit of the hot spot's pile is on show, and a separate array marks
 * selected stack positions. Both belong to the hot spot's hex and have no meaning elsewhere.
 */
#include "mapview/MapCounters.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ai/GameState.h"
#include "mapview/Dib.h"
#include "mapview/SheetCells.h"
#include "mapview/UnitSymbols.h"
#include "model/OobFile.h"
#include "model/Sides.h"
#include "rules/CombatFormulas.h"

namespace {

constexpr std::uint32_t kMineOrObstacleFlags = 0xF0;

String Number(int v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    return String(text);
}

// The unit at 1-based stack position k (1 = top); null past the stack's end.
const Unit* UnitAtStackPosition(const GameState& game, int column, int row, int k)
{
    int i = 1;
    for (const UnitNode* u = game.FirstUnitInHex(column, row); u; u = u->next, ++i)
        if (i == k) return &u->value;
    return nullptr;
}

}  // namespace

std::array<String, 4> CounterValueTexts(const Unit& unit, int movementLeft, int morale)
{
    // An overspent allowance is shown as 0. Rail mode takes precedence over travel mode if both
    // are set, so 5 points left read "5R".
    const int m = std::max(0, movementLeft);
    char moves[16];
    const char* suffix = unit.HasStatus(StatusRailMode) ? "R" : unit.HasStatus(StatusTravelMode) ? "T" : "";
    std::snprintf(moves, sizeof moves, "%d%s", m, suffix);
    // DrawCounterValues places the texts by index, so this order decides which corner each value
    // goes to.
    return {Number(unit.strength), String(MoraleLetter(morale)), String(moves), Number(unit.fatigue)};
}

BEGIN_MESSAGE_MAP(MapCounters, MapUnits)
    ON_WM_CREATE(LoadCounterSheets)
    ON_WM_LBUTTONDOWN(OnStackClick)
    ON_WM_LBUTTONDBLCLK(OnStackDoubleClick)
END_MESSAGE_MAP()

MapCounters::MapCounters(GameState* g)
    : MapUnits(g),
      stackSelection(new unsigned char[kStackSelectionSize]()),
      objectiveFont("MS Sans Serif", 14),
      objectiveSmallFont("Small Font", 8),
      counterFont("Arial", 12, FW_BOLD)
{
}

MapCounters::~MapCounters()
{
    for (auto& s : counterSheets100)
        if (s) s->ReleaseBitmapSurface();
    for (auto& s : counterSheets50)
        if (s) s->ReleaseBitmapSurface();
    commonCounters100.ReleaseBitmapSurface();
    commonCounters50.ReleaseBitmapSurface();
}

LRESULT MapCounters::LoadCounterSheets()
{
    // The base window must be created first. Returning -1 from WM_CREATE makes Windows abandon the
    // window, so no sheets are loaded in that case.
    if (MapUnits::OnCreate() == -1) return -1;
    for (int nation = 0; nation < kNationSheetCount; ++nation) {
        counterSheets100[nation] = LoadNationPicture(nation, "3DCounters100.bmp");
        counterSheets50[nation] = LoadNationPicture(nation, "3DCounters50.bmp");
    }
    commonCounters100 = LoadMapSheet("3DCounters100.bmp");
    commonCounters50 = LoadMapSheet("3DCounters50.bmp");
    return 0;
}

const BitmapSurface* MapCounters::NationCounterSheet(int nation) const
{
    // Null means there is no picture for this nation; DrawCounterPicture accepts it and draws
    // nothing.
    if (nation < 0 || nation >= kNationSheetCount) return nullptr;
    return (GetViewMode() == kView3DZoomOut ? counterSheets50 : counterSheets100)[nation].get();
}

const BitmapSurface& MapCounters::CommonCounterPicture() const
{
    return GetViewMode() == kView3DZoomOut ? commonCounters50 : commonCounters100;
}

// --- toggles ----------------------------------------------------------------------------

void MapCounters::SetCounters3D(bool on)
{
    counters3D = on ? 1 : 0;
    if (Is3DView()) RedrawView(false);
}

void MapCounters::SetUnitBasesShown(bool on)
{
    unitBasesShown = on ? 1 : 0;
    if (Is3DView()) RedrawView(false);
}

// --- stack selection ----------------------------------------------------------------------

void MapCounters::ClearStackSelection() { std::memset(stackSelection.get(), 0, kStackSelectionSize); }

void MapCounters::MarkStackSelection(const int* positions, int count)
{
    ClearStackSelection();
    // Positions are 0-based from the top of the stack. A null array only clears the marks, and
    // positions outside the array are skipped.
    for (int i = 0; positions && i < count; ++i)
        if (positions[i] >= 0 && positions[i] < kStackSelectionSize) stackSelection[positions[i]] = 1;
}

bool MapCounters::IsStackPositionSelected(int position) const
{
    return position >= 0 && position < kStackSelectionSize && stackSelection[position] != 0;
}

void MapCounters::SetStackSelection(const int* positions, int count)
{
    MarkStackSelection(positions, count);
    // Selection is visible only in the unit bases, so without them there is nothing to redraw.
    if (Is3DView() && unitBasesShown) RedrawHex(HotSpot().column, HotSpot().row);
}

void MapCounters::SetHotSpotClearingSelection(int column, int row)
{
    // The marks refer to the old hot spot's stack and would otherwise pick out units in the new
    // hex.
    ClearStackSelection();
    MapTerrain::SetHotSpot(column, row);
}

// The terrain layer's own SetHotSpot: the chain's would clear the marks just set.
void MapCounters::SetHotSpotSelecting(int column, int row, const int* positions, int count)
{
    MarkStackSelection(positions, count);
    MapTerrain::SetHotSpot(column, row);
}

// --- stack browsing ------------------------------------------------------------------------

void MapCounters::OnStackClick(unsigned flags, Point p)
{
    // Stepping compares the clicked hex with the hot spot as it was before this click, so it has
    // to come before the normal handling.
    if (Is3DView() && counters3D) StepShownStackPosition(p);
    OnMapLButtonDown(flags, p);
}

void MapCounters::StepShownStackPosition(Point p)
{
    const HexCoord hex = HexAtClientPoint(p);
    const HexCoord before = HotSpot();
    if (hex == before) {
        // Clicks on the same hex cycle through one more state than there are units. With three
        // units the position runs 0, 1, 2, 3, 0, where 3 means that every unit has been passed.
        if (++shownStackPosition > Game()->UnitCountInHex(hex.column, hex.row)) shownStackPosition = 0;
    } else {
        shownStackPosition = 0;
    }
    RedrawHex(before.column, before.row);
}

void MapCounters::OnStackDoubleClick(unsigned flags, Point p)
{
    if (Is3DView() && counters3D) {
        // Windows sends a button-down before the double click, so the position has already been
        // stepped once; this puts the top unit back on show.
        shownStackPosition = 0;
        RedrawHex(HotSpot().column, HotSpot().row);
    }
    OnMapLButtonDblClk(flags, p);
}

// --- 3D range -----------------------------------------------------------------------------------

void MapCounters::DrawCountersInRange(int firstColumn, int firstRow, int columns, int rows)
{
    if (!Is3DView()) {
        DrawUnitsInRange(firstColumn, firstRow, columns, rows);
        return;
    }
    // Odd columns sit half a hex higher: drawing them first is back to front.
    const int firstOdd = firstColumn + (firstColumn % 2 == 0 ? 1 : 0);
    // Both starts are the first column of their parity inside the range. From column 4 they are 5
    // and 4; from column 3 they are 3 and 4.
    const int firstEven = firstColumn + (firstColumn % 2);
    for (int row = firstRow; row < firstRow + rows; ++row)
        for (int start : {firstOdd, firstEven})
            for (int column = start; column < firstColumn + columns; column += 2) {
                if (!IsHexOnMap(column, row)) continue;
                if (HexNeedsUnitDrawing(column, row)) DrawHexOverlays3D(column, row);
                // The shade is drawn last and does not depend on HexNeedsUnitDrawing, so an
                // impassable hex without units gets it too.
                if (Game()->TestHexFlag(column, row, HexImpassable)) DrawHexShade(column, row, false);
            }
}

void MapCounters::DrawCentredCell(int cell, int column, int row)
{
    DrawCell(&SymbolSheet(), cell, MarkerRect(Point(HexCenterX(column, row), HexCenterY(column, row))));
}

Rect MapCounters::MarkerRect(Point c) const
{
    const int s = SymbolCellWidth();
    return Rect(c.x - s / 2, c.y - s / 2, c.x - s / 2 + s, c.y - s / 2 + s);
}

void MapCounters::DrawHexOverlays3D(int column, int row)
{
    GameState& game = *Game();
    // Map flags are drawn only for revealed hexes. The units have their own visibility test
    // further down.
    const bool revealed = game.IsHexRevealed(column, row);
    auto flag = [&](std::uint32_t f) { return revealed && game.TestHexFlag(column, row, f); };
    if (flag(HexBunker)) DrawBunker3D(column, row);
    if (flag(HexPillbox)) DrawPillbox3D(column, row);
    if (flag(HexImproved)) DrawImprovedPosition3D(column, row);
    if (flag(HexObstacles)) DrawObstacles3D(column, row);
    // One mine marker at most: the lowest flag set wins.
    if (flag(HexMines1))
        DrawHexMarker3D(column, row, kCell3DMines1);
    else if (flag(HexMines2))
        DrawHexMarker3D(column, row, kCell3DMines2);
    else if (flag(HexMines3))
        DrawHexMarker3D(column, row, kCell3DMines3);
    DrawPontoons3D(column, row);
    // The order of calls is the layering. Fortifications, mines and pontoons lie under the units;
    // chemicals, objectives and supply markers lie over them. A hex in contact whose units are not
    // visible gets an unidentified marker in place of the stack.
    if (game.AreHexUnitsVisibleToOtherSide(column, row))
        DrawStack3D(column, row);
    else if (game.HexInContact(column, row))
        DrawContactMarker3D(column, row);
    if (flag(HexChemicals)) DrawHexMarker3D(column, row, kCell3DChemicals);
    DrawMarkedThisTurn3D(column, row);
    if (ObjectiveShownAt(column, row)) DrawObjectiveMarker3D(column, row);
    DrawSupplySourceMarker3D(column, row);
    DrawSamSiteMarker3D(column, row);
    DrawDeceptionMarkers3D(column, row);
}

void MapCounters::DrawHexMarker3D(int column, int row, int cell)
{
    // With units switched off a plain base takes the marker's place, and even that only if bases
    // are shown.
    if (!UnitsShown()) {
        DrawPlainBase3D(column, row);
        return;
    }
    DrawCentredCell(cell, column, row);
}

void MapCounters::DrawPlainBase3D(int column, int row)
{
    if (unitBasesShown)
        DrawCentredCell(kCell3DPlainBase, column, row);
}

void MapCounters::DrawPontoons3D(int column, int row)
{
    // Only three of the six sides are checked. The opposite three belong to the neighbours' own
    // checks, so a pontoon is drawn once.
    for (const Direction d : {Direction(Direction::Up), Direction(Direction::UpRight), Direction(Direction::DownRight)}) {
        Pair n;
        if (Game()->map.NeighborHex(d, column, row, n) && Game()->PontoonBetween(n.x, n.y, column, row))
            DrawPontoonSprite3D(column, row, d);
    }
}

void MapCounters::DrawContactMarker3D(int column, int row)
{
    if (!UnitsShown()) return;
    const Rect r = MarkerRect(Point(HexCenterX(column, row), HexCenterY(column, row)));
    if (IsHexInArtilleryRange(column, row)) DrawCell(&SymbolSheet(), kCell3DHighlightRing, r);
    // Any holder other than side 0 gets the second picture, also when the hex has no holder.
    DrawCell(&SymbolSheet(), kCell3DUnidentified0 + (Game()->HexHolder(column, row) == 0 ? 0 : 1), r);
}

// The three lower neighbours are drawn in front. If one is higher, its raised ground can overlap
// this hex, and both stack drawings then clip themselves.
bool MapCounters::HasHigherFrontNeighbour(int column, int row) const
{
    const int level = Layout().ElevationIndexOf(column, row);
    for (int d : {Direction::DownLeft, Direction::Down, Direction::DownRight}) {
        int nc = 0, nr = 0;
        if (Layout().NeighborHex(d, column, row, nc, nr) && Layout().ElevationIndexOf(nc, nr) > level) return true;
    }
    return false;
}

void MapCounters::DrawStack3D(int column, int row)
{
    if (counters3D) {
        DrawCounterStack(column, row);
        DrawBridgeUnitMarks3D(column, row);
        return;
    }
    // A later unit of the stack takes the place of an earlier one in the same slot.
    struct Slot {
        const Unit* unit = nullptr;
        int position = 0;
    } slots[6];
    int position = 0;
    // The position is counted in the loop header so that units skipped by continue still count. It
    // must remain the true stack position, because the selection marks are looked up by it.
    for (const UnitNode* u = Game()->FirstUnitInHex(column, row); u; u = u->next, ++position) {
        if (!u->value.position.IsValidDirection()) continue;
        const int d = DirectionIndex(u->value.position);
        if (d >= 0 && d < 6) slots[d] = {&u->value, position};
    }
    auto draw = [&](int d) {
        if (slots[d].unit) DrawUnitAtPosition(*slots[d].unit, slots[d].position, column, row, d);
    };
    // The back corner is drawn before the clip is set, so it stays whole. The others follow from
    // back to front: 1 and 5, 2 and 4, and last 3, the nearest.
    draw(0);
    const bool clipped = HasHigherFrontNeighbour(column, row);
    if (clipped) PushHexFrameClip(column, row);
    DrawBridgeUnitMarks3D(column, row);
    for (int d : {1, 5, 2, 4, 3}) draw(d);
    // Removes the clip; without this call later hexes would be cut to this hex's shape.
    if (clipped) PushClipRegion(nullptr, true);
}

void MapCounters::DrawUnitAtPosition(const Unit& unit, int stackPosition, int column, int row, int slot)
{
    const Rect r = MarkerRect(CounterTopPoints(column, row)[static_cast<std::size_t>(slot)]);
    if (!unit.type) return;
    if (!UnitsShown()) {
        if (unitBasesShown) DrawCell(&SymbolSheet(), kCell3DPlainBase, r);
        return;
    }
    // The pictures of a unit occupy consecutive cells, one per facing, starting at
    // CounterPictureIndex.
    const int figure = CounterPictureIndex(unit) + DirectionIndex(unit.facing);
    const bool highlighted = IsUnitHighlighted(unit, column, row);
    if (unitBasesShown) {
        // A stack position alone is ambiguous, as other hexes have the same numbers; it counts
        // only in the hot spot's hex.
        const bool selected = HotSpot() == HexCoord{column, row} && IsStackPositionSelected(stackPosition);
        // The highlighted form of either base is the cell right after it. Without bases a ring
        // shows the highlight instead.
        const int base = (selected ? kNation3DSelectedBase : kNation3DBase) + (highlighted ? 1 : 0);
        DrawCell(NationSymbolSheet(unit.type->nation), base, r);
    } else if (highlighted) {
        DrawCell(&SymbolSheet(), kCell3DHighlightRing, r);
    }
    // The ellipse goes over the base but under the figure.
    DrawDivisionalEllipse(unit, column, row, r);
    DrawCell(&SymbolSheet(), figure, r);
}

void MapCounters::DrawDivisionalEllipse(const Unit& unit, int column, int row, const Rect& r)
{
    const OobNode* formation = DivisionalFormation(unit, column, row);
    if (!formation) return;
    const int w = r.Width(), h = r.Height();
    // The ellipse is four fifths of the cell wide and half as high, centred two thirds of the way
    // down. In a 32-pixel cell it is 25 by 16 and starts at offset (4, 13).
    const int ew = 4 * w / 5, eh = h / 2;
    const int left = r.left + w / 2 - ew / 2, top = r.top + 2 * h / 3 - eh / 2;
    SurfaceDC dc(*this, false);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(Brush(FormationColor(formation)));
    dc.Ellipse(left, top, left + ew, top + eh);
}

void MapCounters::DrawBridgeUnitMarks3D(int column, int row)
{
    if (!Game()->AreHexUnitsVisibleToOtherSide(column, row)) return;
    // Offsets push each mark outward from its counter corner. They are given for the normal view
    // and scaled for the smaller one.
    static constexpr int kOffsetX[6] = {0, 20, 16, 0, -16, -20}, kOffsetY[6] = {-12, 0, 8, 12, 8, 0};
    const CounterTop top = CounterTopPoints(column, row);
    for (int d = 0; d < 6; ++d) {
        if (!Game()->BridgeUnitSpans(column, row, DirectionFromIndex(d))) continue;
        const Point p = top[static_cast<std::size_t>(d)];
        DrawCell(&SymbolSheet(), kCell3DBridgeUnit0 + d,
                 MarkerRect(Point(p.x + ScaleForView(kOffsetX[d]), p.y + ScaleForView(kOffsetY[d]))));
    }
}

void MapCounters::DrawCounterPicture(const BitmapSurface* picture, Point source, const Rect& r)
{
    if (!picture || !picture->surface) return;
    picture->DrawBitmapSurface(r, *this, source, false);
}

void MapCounters::DrawCounterStack(int column, int row)
{
    if (!UnitsShown()) return;
    GameState& game = *Game();
    int n = game.UnitCountInHex(column, row);
    // Here p is the number of units passed by clicking. Other hexes than the hot spot show their
    // top unit.
    const int p = HotSpot() == HexCoord{column, row} ? shownStackPosition : 0;
    int first = 0;
    // At most four counters are drawn. With 7 units and p = 2, n becomes 4: units 4 and 3, then
    // two plain counters. With p = 5, first is 2 and n is 6: unit 6, then three plain counters.
    // With p = 7, all passed, there are four plain ones.
    if (n > 4) {
        if (p >= 4 && p != n) {
            first = p - 3;
            n = p + 1;
        } else {
            n = 4;
        }
    }
    const bool clipped = HasHigherFrontNeighbour(column, row);
    if (clipped) PushHexAreaClip(column, row);
    const int w = ScaleForView(64), h = w, step = ScaleForView(6);
    const int cx = HexCenterX(column, row), cy = HexCenterY(column, row) + step;
    Rect r(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h);
    Rect shown = r;
    const Unit* shownUnit = nullptr;
    // Drawn from the bottom up, each counter one step higher, so the last one drawn is unit p + 1,
    // the one on show. The move comes before the type test, so a unit without a type leaves a gap.
    for (int k = n; k >= p + 1; --k) {
        const Unit* unit = UnitAtStackPosition(game, column, row, k);
        r.OffsetRect(0, -step);
        if (!unit || !unit->type) continue;
        int x = 0;
        // The sheet holds the normal, highlighted and alternative highlighted counters side by
        // side, each w wide.
        if (IsUnitHighlighted(*unit, column, row)) x = AlternativeHighlighting() ? 2 * w : w;
        DrawCounterPicture(NationCounterSheet(unit->type->nation), Point(x, 0), r);
        shown = r;
        shownUnit = unit;
    }
    // Units already passed are piled on as plain common counters. No unit is read here, only the
    // count matters.
    for (int i = 0; i < std::min(p, n) - first; ++i) {
        r.OffsetRect(0, -step);
        DrawCounterPicture(&CommonCounterPicture(), Point(0, 0), r);
    }
    // The symbol and values come after the plain counters, which would otherwise cover them. The
    // symbol keeps its 32-pixel size in both 3D views.
    if (n > p && shownUnit) {
        const int top = (shown.top + shown.bottom) / 2 - ScaleForView(2) - 16;
        DrawUnitSymbol(*shownUnit, column, row, Rect(cx - 16, top, cx + 16, top + 32),
                       &SymbolSheetAt(kSymbols2DLarge));
        const int holder = game.HexHolder(column, row);
        if (!SideHidden(holder)) DrawCounterValues(*shownUnit, shown);
    }
    if (clipped) PushClipRegion(nullptr, true);
}

void MapCounters::DrawCounterValues(const Unit& unit, const Rect& counter)
{
    // The texts are drawn only in the normal view; the zoomed-out counter gets its symbol alone.
    if (GetViewMode() != kView3DNormal) return;
    const std::array<String, 4> texts =
        CounterValueTexts(unit, Game()->MovementAllowance(unit) - unit.usedMovement, EffectiveMorale(unit));
    SurfaceDC dc(*this, false);
    dc.SelectObject(counterFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // Leaves the counter's edges free: a 64-pixel counter has a text box of 50 by 30, with one
    // value in each corner.
    const Rect inner(counter.left + 7, counter.top + 15, counter.right - 7, counter.bottom - 19);
    dc.DrawText(texts[0].Text(), inner, DT_LEFT | DT_TOP | DT_SINGLELINE);
    dc.DrawText(texts[1].Text(), inner, DT_RIGHT | DT_TOP | DT_SINGLELINE);
    dc.DrawText(texts[2].Text(), inner, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    dc.DrawText(texts[3].Text(), inner, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
}

void MapCounters::DrawMarkedThisTurn3D(int column, int row)
{
    if (Game()->TestHexFlag(column, row, HexFireMarked) && Game()->IsHexRevealed(column, row))
        DrawCentredCell(kCell3DMarkedThisTurn, column, row);
}

void MapCounters::DrawObjectiveMarker3D(int column, int row)
{
    const ObjectiveCell& objective = Game()->objectives.At(column, row);
    const Rect r = MarkerRect(Point(HexCenterX(column, row), HexCenterY(column, row)));
    DrawCell(NationSymbolSheet(objective.nation), kNation3DObjectiveFlag, r);
    const String text = ObjectiveValueText(objective.value, SideHidden(SideOfNation(objective.nation)));
    SurfaceDC dc(*this, false);
    dc.SelectObject(GetViewMode() == kView3DZoomOut ? objectiveSmallFont : objectiveFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(text.Text(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void MapCounters::DrawSupplySourceMarker3D(int column, int row)
{
    if (!SupplySourceShownAt(column, row)) return;
    const int side = Game()->supplySources.At(column, row).side;
    DrawCentredCell(kCell3DSupplySource0 + (side == 1 ? 1 : 0), column, row);
}

void MapCounters::DrawSamSiteMarker3D(int column, int row)
{
    if (!HasSamSite(column, row)) return;
    const int side = Game()->samSites.At(column, row).side;
    DrawCentredCell(kCell3DSamSite0 + (side == 1 ? 1 : 0), column, row);
}

void MapCounters::DrawDeceptionMarkers3D(int column, int row)
{
    // A deception unit looks like an unidentified unit.
    for (int side = 0; side < 2; ++side)
        if (Game()->HasDeployedDeception(column, row, side) && !Game()->HasFogOfWar(side)) {
            // One marker is enough for a hex, so side 0 takes precedence when both sides have a
            // deception unit here.
            DrawCentredCell(kCell3DUnidentified0 + side, column, row);
            return;
        }
}

void MapCounters::DrawUndoCounter(int column, int row)
{
    const int v = Game()->TrailOf(column, row);
    // Trail values 1 to 6 have a picture; other values draw nothing. In 2D they map to cells 15 to
    // 20.
    if (v < 1 || v > 6) return;
    const int x = HexCenterX(column, row), y = HexCenterY(column, row);
    if (Is3DView())
        DrawCell(&SymbolSheet(), kCell3DUndoBase + v, MarkerRect(Point(x, y)));
    else
        DrawCell(&SymbolSheet(), v + 14, HexCellRect(column, row));
}

// --- overview ---------------------------------------------------------------------------------------

Point MapCounters::OverviewPoint(int column, int row, int width, int height) const
{
    // The lower limit of 1 prevents a division by zero, and the product is formed in 64 bits
    // because a pixel position times the width may exceed an int.
    const int mw = std::max(1, MapPixelWidth()), mh = std::max(1, MapPixelHeight());
    return {static_cast<int>(static_cast<long long>(HexCenterX(column, row)) * width / mw),
            static_cast<int>(static_cast<long long>(HexCenterY(column, row)) * height / mh)};
}

namespace {

// A cell of the overview, with its top-left corner half its size up and left of
// the point: filled when small, else framed with the current pen.
void OverviewCell(DC& dc, Point p, int cw, int ch, bool small, Colour colour)
{
    if (small) {
        dc.FillSolidRect(Rect(p.x - cw / 2, p.y - ch / 2, p.x - cw / 2 + cw, p.y - ch / 2 + ch), colour);
        return;
    }
    dc.SelectObject(Brush(colour));
    dc.Rectangle(p.x - cw / 2, p.y - ch / 2, p.x - cw / 2 + cw, p.y - ch / 2 + ch);
}

}  // namespace

void MapCounters::DrawOverviewWithUnits(DC& dc, int width, int height)
{
    MapOverview::DrawOverview(dc, width, height);
    const HexMap& map = Game()->map;
    // The cell sizes here and in the helpers divide by these counts, so an empty map must stop
    // before them.
    if (map.columns <= 0 || map.rows <= 0) return;
    DrawOverviewMarkedHexes(dc, width, height);
    // One pixel is added so that rounding leaves no gaps between cells. With 100 columns in 200
    // pixels cw is 3, which is below the limit, so small 6 by 6 cells are used.
    int cw = width / map.columns + 1, ch = height / map.rows + 1;
    const bool small = cw < 6;
    if (small) cw = ch = 6;
    const OobOrganization* organization =
        HighlightMode() == 8 && HighlightedOrganization() ? HighlightedOrganization()->AsOrganization() : nullptr;
    // Box around the hexes with units of the highlighted organization; -1 means none found. Only
    // hexes that pass the visibility test reach it, so hidden units do not widen it.
    int minColumn = -1, minRow = -1, maxColumn = -1, maxRow = -1;
    for (int column = 0; column < map.columns; ++column)
        for (int row = 0; row < map.rows; ++row) {
            const Point p = OverviewPoint(column, row, width, height);
            if (Game()->TestHexFlag(column, row, HexImpassable)) {
                const int iw = small ? 2 : cw / 2, ih = small ? 2 : ch / 2;
                dc.FillSolidRect(Rect(p.x - cw / 2, p.y - ch / 2, p.x - cw / 2 + iw, p.y - ch / 2 + ih),
                                 RGB(96, 96, 96));
                // An impassable hex gets a small grey mark and no side colour.
                continue;
            }
            const int side = Game()->HexHolder(column, row);
            if (side != 0 && side != 1) continue;
            if (!Game()->AreHexUnitsVisibleToOtherSide(column, row) && !Game()->HexInContact(column, row)) continue;
            OverviewCell(dc, p, cw, ch, small, side == 0 ? RGB(0, 0, 255) : RGB(255, 0, 0));
            if (organization && Game()->HexHasUnitOf(column, row, organization)) {
                if (minColumn == -1) {
                    minColumn = maxColumn = column;
                    minRow = maxRow = row;
                }
                minColumn = std::min(minColumn, column), maxColumn = std::max(maxColumn, column);
                minRow = std::min(minRow, row), maxRow = std::max(maxRow, row);
            }
        }
    dc.SelectStockObject(NULL_BRUSH);
    // Objectives use the same cell size as the units and come later, so their yellow replaces the
    // side colour. The ellipse lies on top of both.
    if (ObjectivesShown()) DrawOverviewObjectives(dc, width, height);
    if (minColumn != -1) DrawOverviewOrganizationEllipse(dc, width, height, minColumn, minRow, maxColumn, maxRow);
}

void MapCounters::DrawOverviewMarkedHexes(DC& dc, int width, int height)
{
    const HexMap& map = Game()->map;
    // Without the extra pixel these cells are one smaller than the unit cells, both in the normal
    // and in the small size, so a unit cell drawn later covers the mark.
    int cw = width / map.columns, ch = height / map.rows;
    const bool small = cw < 5;
    if (small) cw = ch = 5;
    for (int column = 0; column < map.columns; ++column)
        for (int row = 0; row < map.rows; ++row)
            if (Game()->IsHexRevealed(column, row) && Game()->TestHexFlag(column, row, kMineOrObstacleFlags))
                OverviewCell(dc, OverviewPoint(column, row, width, height), cw, ch, small, RGB(92, 92, 92));
    dc.SelectStockObject(NULL_BRUSH);
}

void MapCounters::DrawOverviewObjectives(DC& dc, int width, int height)
{
    const HexMap& map = Game()->map;
    int cw = width / map.columns + 1, ch = height / map.rows + 1;
    const bool small = cw < 6;
    if (small) cw = ch = 6;
    for (int column = 0; column < map.columns; ++column)
        for (int row = 0; row < map.rows; ++row)
            if (SideOfNation(Game()->objectives.At(column, row).nation) != -1)
                OverviewCell(dc, OverviewPoint(column, row, width, height), cw, ch, small, RGB(255, 255, 0));
    dc.SelectStockObject(NULL_BRUSH);
}

void MapCounters::DrawOverviewOrganizationEllipse(DC& dc, int width, int height, int minColumn, int minRow,
                                                  int maxColumn, int maxRow)
{
    const Point a = OverviewPoint(minColumn, minRow, width, height);
    const Point b = OverviewPoint(maxColumn, maxRow, width, height);
    // The margin is a third of the span, plus 5 for spans under 10, which keeps a single hex
    // inside a visible ellipse. Columns 10 to 16 give 6 / 3 + 5 = 7 pixels; a span of 12 gives 4.
    int gx = (maxColumn - minColumn) / 3, gy = (maxRow - minRow) / 3;
    if (maxColumn - minColumn < 10) gx += 5;
    if (maxRow - minRow < 10) gy += 5;
    dc.SelectObject(Pen(PS_SOLID, 2, RGB(0, 0, 0)));
    // With no brush the ellipse is only an outline, and the cells inside stay visible.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(std::min(a.x, b.x) - gx, std::min(a.y, b.y) - gy, std::max(a.x, b.x) + gx, std::max(a.y, b.y) + gy);
}

// --- snapshot -----------------------------------------------------------------------------------------

bool MapCounters::SaveMapSnapshot(const char* path)
{
    if (!path || !*path || !WorkSurface2()) return false;
    WaitCursor wait;
    // The picture covers the client area as composed in the second work surface, not the whole
    // map. An empty client area fails before any bitmap is made.
    const Size client = GetClientSize();
    if (client.cx <= 0 || client.cy <= 0) return false;
    Surface bitmap(client.cx, client.cy);
    bitmap.Blit(Rect(0, 0, client.cx, client.cy), *WorkSurface2(), Point(0, 0));
    Dib dib(client.cx, client.cy, 0);
    if (!ReadDibBits(nullptr, bitmap, dib)) return false;
    // Written beside the target and moved over it, so a failure leaves no partial file.
    const std::string part = std::string(path) + ".part";
    if (!dib.SaveDib(part.c_str())) {
        std::remove(part.c_str());
        return false;
    }
    // A failed move also removes the part file; the return value is true only once the picture has
    // its final name.
    if (std::rename(part.c_str(), path) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}
