/*
 * Draws what stands on each map hex: unit stacks, field markers, objectives, supply sources and
 * local supply numbers, layered over the terrain of the base view. Painting goes from a pixel
 * rectangle to a hex range, then per hex through a test for anything to draw, the choice between
 * stack, contact marker and field markers, and finally DrawCell, which copies one cell of a bitmap
 * sheet. Nation sheets are loaded once on window creation and picked by view mode. Toggles and
 * highlight modes are plain state that the drawing code reads, so a setter changes a value and
 * asks for a redraw. Fog of war is applied in the queries and again in several drawing steps,
 * through SideHidden and the game's visibility tests.
 */
#include "mapview/MapUnits.h"

#include <cstdio>

#include "ai/GameState.h"
#include "mapview/SheetCells.h"
#include "mapview/UnitSymbols.h"
#include "model/Sides.h"
#include "platform/core/Files.h"

namespace {

// Indexed by the same sheet kind as the first index of nationSheets, so the order here must match
// the kNation2DSmall, kNation2DLarge, kNation3DFull and kNation3DHalf constants that
// NationSymbolSheet passes.
const char* const kNationSheetFiles[kNationSheetKinds] = {
    "2DSymbolsSm.bmp", "2DSymbolsLg.bmp", "3DSymbols100.bmp", "3DSymbols50.bmp"};

// Bits 0 to 7 and bit 17 of the hex flags, so HasSpecialMarker can rule out a hex with one test.
constexpr std::uint32_t kSpecialMarkerFlags = 0x200ff;


void CopyNodeList(const IntList& from, IntList& to)
{
    // Clearing the target first would empty the source if both are the same list.
    if (&from == &to) return;
    to.Clear();
    to.AppendIntList(from);
}

}  // namespace

// An index out of range gives an empty string, not null, so the result can be used as text without
// a check.
const char* NationSheetFileName(int which)
{
    return which >= 0 && which < kNationSheetKinds ? kNationSheetFiles[which] : "";
}

// Hashes the node's name into a colour, so equal names get equal colours and nothing has to be
// stored. Each character is combined with 36 times its successor, and the last one pairs with the
// terminating zero. For "AB" that is (65 + 36 * 66) ^ 66 = 2507, giving a = 3, b = 3, d = 5 and
// RGB(153, 153, 255).
Colour FormationColor(const OobNode* node)
{
    const String name = OobNodeName(node);
    const char* c = name.Text();
    int h = 0;
    for (std::size_t i = 0; c[i] != 0; ++i) {
        // The explicit signed char fixes the sign of bytes above 127, which would otherwise depend
        // on the compiler's plain char and change the colour.
        const int ci = static_cast<signed char>(c[i]);
        const int next = static_cast<signed char>(c[i + 1]);
        h ^= ci + 36 * next;
    }
    int a = (h / 36) % 6, b = (h / 6) % 6, d = h % 6;
    // Lifts dark results by one step per channel. An empty name hashes to 0 and becomes RGB(51,
    // 51, 51) instead of black. A non-negative hash cannot exceed 5 per channel here, so 51 * 5 =
    // 255 still fits.
    if (a + b + d <= 3) ++a, ++b, ++d;
    return RGB((51 * a) & 0xff, (51 * b) & 0xff, (51 * d) & 0xff);
}

// Decodes an objective value stored as a negative number: -501 gives (501 - 1) / 100 = 5, and -1
// to -100 give 0. The negation is done in 64 bits because the lowest 32-bit value has no positive
// counterpart.
std::int32_t ExitObjectiveValue(std::int32_t value)
{
    return static_cast<std::int32_t>((-static_cast<std::int64_t>(value) - 1) / 100);
}

// Negative values are decoded by ExitObjectiveValue, and those alone are masked with "?" for a
// hidden side; zero and positive values are shown as they are.
String ObjectiveValueText(std::int32_t value, bool sideHidden)
{
    if (value < 0 && sideHidden) return String("?");
    char text[16];
    std::snprintf(text, sizeof text, "%d", value >= 0 ? value : ExitObjectiveValue(value));
    return String(text);
}

BEGIN_MESSAGE_MAP(MapUnits, MapInteraction)
    ON_WM_CREATE(OnCreate)
END_MESSAGE_MAP()

MapUnits::MapUnits(GameState* g) : MapInteraction(&g->map), labelFont("Small Font", 10), game(g) {}

// Slots stay null where a sheet failed to load, hence the test before releasing.
MapUnits::~MapUnits()
{
    for (auto& kind : nationSheets)
        for (auto& sheet : kind)
            if (sheet) sheet->ReleaseBitmapSurface();
}

LRESULT MapUnits::OnCreate()
{
    // The base window must exist first; its -1 is passed on and no sheets are loaded. A nation
    // sheet that cannot be loaded does not fail creation, it just leaves its slot null.
    if (MapInteraction::OnCreate() == -1) return -1;
    for (int nation = 0; nation < kNationSheetCount; ++nation)
        for (int which = 0; which < kNationSheetKinds; ++which) LoadNationSheet(which, nation, kNationSheetFiles[which]);
    return 0;
}

// Looks for the file in a folder named after the nation. Returns null for a nation out of range, a
// file that does not exist or a failed load, and otherwise hands ownership to the caller.
std::unique_ptr<BitmapSurface> LoadNationPicture(int nation, const char* fileName)
{
    if (nation < 0 || nation >= kNationSheetCount) return nullptr;
    const std::string path = std::string(NationName(nation)) + "/" + fileName;
    if (!FileExists(path.c_str())) return nullptr;
    auto sheet = std::make_unique<BitmapSurface>();
    if (!sheet->Load(ResolveFileName(path.c_str()).Text())) return nullptr;
    sheet->SetColorKeyFromPixel();
    return sheet;
}

void MapUnits::LoadNationSheet(int which, int nation, const char* fileName)
{
    nationSheets[which][nation] = LoadNationPicture(nation, fileName);
}

// Null covers both a bad index and a sheet that was not loaded. DrawCell accepts null and draws
// nothing, so callers pass the result straight on.
const BitmapSurface* MapUnits::NationSheet(int which, int nation) const
{
    if (which < 0 || which >= kNationSheetKinds || nation < 0 || nation >= kNationSheetCount) return nullptr;
    return nationSheets[which][nation].get();
}

// View mode 0 takes the full 3D sheet, 3 the half-size 3D one and 2 the small 2D one; mode 1 and
// unknown modes fall back to the large 2D sheet.
const BitmapSurface* MapUnits::NationSymbolSheet(int nation) const
{
    switch (GetViewMode()) {
    case 0: return NationSheet(kNation3DFull, nation);
    case 2: return NationSheet(kNation2DSmall, nation);
    case 3: return NationSheet(kNation3DHalf, nation);
    default: return NationSheet(kNation2DLarge, nation);
    }
}

// --- terrain-state queries -----------------------------------------------------------

bool MapUnits::HexShowsTrench(int column, int row) const
{
    // The trench needs the hex to be revealed, while the rail, bridge, ditch and rubble queries
    // below report the state without that test.
    return game->TestHexFlag(column, row, HexTrench) && game->IsHexRevealed(column, row);
}
bool MapUnits::HexRailDamaged(int column, int row) const { return game->TestHexFlag(column, row, HexRailDamage); }
bool MapUnits::HexBridgeDamagedToward(int column, int row, Direction d) const
{
    return game->bridgeDamage.At(column, row).HasDirection(d);
}
DirectionSet MapUnits::HexAntiTankDitches(int column, int row) const { return game->antiTankDitches.At(column, row); }
bool MapUnits::HexBridgeDamaged(int column, int row) const
{
    // The leading :: picks the global flag; inside the class the plain name would mean this
    // method.
    return game->TestHexFlag(column, row, ::HexBridgeDamaged);
}
bool MapUnits::HexHasRubble(int column, int row) const { return game->TestHexFlag(column, row, HexRubble); }

// --- paint -----------------------------------------------------------------------------

void MapUnits::PaintUnitsRect(const Rect& mapRect, bool withTerrain)
{
    PaintTerrainRect(mapRect, withTerrain);
    DrawUnitsOfRect(mapRect);
    if (localSupplyValuesShown) {
        // Opened after the units are painted, so the numbers lie on top of the counters.
        SurfaceDC dc(*this, false);
        DrawLocalSupplyValues(dc, mapRect);
    }
}

void MapUnits::DrawUnitsOfRect(const Rect& mapRect)
{
    const HexRange r = VisibleHexRange(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height());
    DrawHexRange(r.firstColumn, r.firstRow, r.columnCount, r.rowCount);
}

void MapUnits::ResetUnitsView()
{
    // Just an organisation highlight is dropped here; modes that need no organisation survive the
    // reset.
    if (highlightedOrganization) {
        highlightedOrganization = nullptr;
        highlightMode = -1;
    }
    ResetTerrainView();
}

void MapUnits::DrawUnitsInRange(int firstColumn, int firstRow, int columns, int rows)
{
    for (int column = firstColumn; column < firstColumn + columns; ++column)
        for (int row = firstRow; row < firstRow + rows; ++row) {
            // The range may reach past the map edge, and the per-hex lookups below need a valid
            // hex.
            if (!IsHexOnMap(column, row)) continue;
            if (HexNeedsUnitDrawing(column, row)) DrawHexContents(column, row);
            // Independent of the contents test, so empty impassable hexes are shaded too, and
            // drawn last so the shade covers what the hex shows.
            if (game->TestHexFlag(column, row, HexImpassable)) DrawHexShade(column, row, false);
        }
}

// --- toggles -----------------------------------------------------------------------------

void MapUnits::RepaintIn2D()
{
    // In a 3D view the changed setting is merely stored, without asking for a redraw.
    if (!Is3DView()) RedrawView(false);
}

void MapUnits::SetUnitsShown(bool on) { unitsShown = on ? 1 : 0, RedrawView(false); }
void MapUnits::SetObjectivesShown(bool on) { objectivesShown = on ? 1 : 0, RedrawView(false); }
void MapUnits::SetSupplySourcesShown(bool on) { supplySourcesShown = on ? 1 : 0, RedrawView(false); }
void MapUnits::SetDivisionalMarkings(bool on) { divisionalMarkings = on ? 1 : 0, RedrawView(false); }
void MapUnits::SetSpecialMarkersOnTop(bool on) { specialMarkersOnTop = on ? 1 : 0, RepaintIn2D(); }
void MapUnits::SetAiOrdersShown(bool on) { aiOrdersShown = on ? 1 : 0, RedrawView(false); }
void MapUnits::SetLocalSupplyValuesShown(bool on) { localSupplyValuesShown = on ? 1 : 0, RedrawView(false); }
void MapUnits::SetGraphicalUnitIcons(bool on) { graphicalUnitIcons = on ? 1 : 0, RepaintIn2D(); }

void MapUnits::SetAlternativeHighlighting(bool on)
{
    alternativeHighlighting = on ? 1 : 0;
    if (highlightMode != -1) RedrawView(false);
}

// --- highlight modes ---------------------------------------------------------------------------

void MapUnits::SetHighlightMode(int mode)
{
    // Choosing the current mode again switches it off: 5 followed by 5 ends at -1. Since the
    // redraw test below reads the new value, switching off mode 8 or 16 does redraw.
    highlightMode = mode == highlightMode ? -1 : mode;
    highlightedOrganization = nullptr;
    // Organisation and spotter highlights wait for their organisation.
    if (highlightMode != 8 && highlightMode != 16) RedrawView(false);
}

// Null ends highlighting whatever the mode was. Otherwise mode 16 is kept if already chosen, and
// any mode other than 8 or 16 becomes 8.
void MapUnits::SetOrganizationHighlight(const OobNode* organization)
{
    if (!organization) {
        highlightMode = -1;
        highlightedOrganization = nullptr;
        RedrawView(false);
        return;
    }
    // Returning early is enough because the methods here that leave modes 8 and 16 also clear the
    // organisation, so an unchanged one means its highlight is already active.
    if (organization == highlightedOrganization) return;
    highlightedOrganization = organization;
    if (highlightMode != 8 && highlightMode != 16) highlightMode = 8;
    RedrawView(false);
}

void MapUnits::ShowArtilleryRange(const Unit& unit, int column, int row)
{
    highlightMode = 12;
    highlightedOrganization = nullptr;
    // The view keeps its own Unit value for later repaints. The test skips assigning it to itself
    // when the caller passes rangeUnit back.
    if (&unit != &rangeUnit) rangeUnit = unit;
    rangeHex = {column, row};
    RedrawView(false);
}

void MapUnits::ShowCommandedUnits(const IntList& own, const IntList& other)
{
    highlightMode = 13;
    highlightedOrganization = nullptr;
    CopyNodeList(own, ownOrganizations);
    CopyNodeList(other, otherOrganizations);
    RedrawView(false);
}

// Ends modes 12 and 13 and leaves others alone, but drops the range unit and both lists in any
// case. It asks for no redraw, so a caller that wants the change on screen must do so.
void MapUnits::EndOrderOfBattleHighlights()
{
    if (highlightMode == 12 || highlightMode == 13) highlightMode = -1;
    rangeUnit = Unit();
    rangeHex = {-1, -1};
    ownOrganizations.Clear();
    otherOrganizations.Clear();
}

// Sides other than 0 and 1 count as not hidden, and the game is not asked about them.
bool MapUnits::SideHidden(int side) const { return (side == 0 || side == 1) && game->HasFogOfWar(side); }

bool MapUnits::UnitSideHidden(const Unit& unit) const
{
    return unit.type && SideHidden(SideOfNation(unit.type->nation));
}

// Decides whether a unit's base is drawn highlighted. Modes that would give away details such as
// strength, fatigue or organisation also require the side not to be hidden. Modes 0 and 14 judge
// the hex, so they give the same answer for units of one side stacked there.
bool MapUnits::IsUnitHighlighted(const Unit& unit, int column, int row) const
{
    const OobUnit* type = unit.type;
    if (!type) return false;
    const bool shown = !UnitSideHidden(unit);
    auto inOrganization = [&] {
        // Until an organisation has been chosen, modes 8 and 16 highlight nothing.
        const OobOrganization* o = highlightedOrganization ? highlightedOrganization->AsOrganization() : nullptr;
        return o && IsWithin(o, type) && shown;
    };
    switch (highlightMode) {
    // With no mode chosen, units in the attacking phase still stand out.
    case -1: return (unit.phaseFlags & PhaseAttacking) != 0;
    case 0: return game->HexSpotState(column, row) == 1;
    case 1: return unit.usedMovement != 0;
    case 2: return unit.HasStatus(StatusDisrupted | StatusBroken);
    case 3: return type->IsHqClass();
    case 4:
        return (type->unitClass == ClassENG || type->HasFlag(OobFlagMineClear | OobFlagBridgeEngineer)) && shown;
    case 5: return unit.strength != unit.UnitFullStrength() && shown;
    case 6: return unit.HasStatus(StatusFixed) && shown;
    case 7: return unit.HasStatus(StatusIsolated);
    case 8: case 16: return inOrganization();
    case 9: return unit.HasStatus(StatusOutOfSupply | StatusLowFuel) && shown;
    case 10: return game->FatigueLevel(unit) >= 2 && shown;
    case 11: return unit.HasStatus(StatusDetached) && shown;
    case 12:
        return rangeUnit.type && game->CanFireAtUnit(rangeUnit, rangeHex.column, rangeHex.row, unit, column, row, false);
    case 13: return IsCommandedUnit(type);
    case 14: return !game->StackWithinRoadLimit(column, row) && shown;
    case 15: return type->HasFlag(OobFlagSingleUse);
    default: return false;
    }
}

// Tests the hex rather than a particular unit, so DrawContactMarker can show range without using
// details of an unidentified stack.
bool MapUnits::IsHexInArtilleryRange(int column, int row) const
{
    return highlightMode == 12 && rangeUnit.type &&
           game->CanFireAtHex(rangeUnit, rangeHex.column, rangeHex.row, column, row, 0, false);
}

// A unit counts when its nearest listed organisation is an own one. If own lists a division and
// other lists the corps above it, the division's units match; with the lists swapped they do not,
// because the other side's entry is then the closer one.
bool MapUnits::IsCommandedUnit(const OobUnit* unit) const
{
    const OobOrganization* own = InnermostListedOrganization(ownOrganizations, unit);
    const OobOrganization* other = InnermostListedOrganization(otherOrganizations, unit);
    if (!own) return false;
    if (!other) return true;
    return IsWithin(other, own);
}

// --- what a hex shows --------------------------------------------------------------------------------

bool MapUnits::ObjectiveShownAt(int column, int row) const
{
    // A value of 0 means no objective; negative values count as objectives too.
    return objectivesShown && game->objectives.At(column, row).value != 0;
}

bool MapUnits::HasSpecialMarker(int column, int row) const
{
    // The flags first: most hexes carry none, and being revealed costs several lookups.
    const std::uint32_t flags = game->HexFlags(column, row);
    // No reveal test here: this merely gets the hex visited, and DrawMarkedThisTurn checks for
    // itself whether the mark may be seen.
    if (flags & HexFireMarked) return true;
    if ((flags & kSpecialMarkerFlags) && game->IsHexRevealed(column, row)) return true;
    // Avoids the two per-side queries for hexes without deception units.
    if (game->deceptionUnits.At(column, row).Empty()) return false;
    for (int side = 0; side < 2; ++side)
        if (game->HasDeployedDeception(column, row, side) && !SideHidden(side)) return true;
    return false;
}

bool MapUnits::SupplySourceShownAt(int column, int row) const
{
    const int side = game->supplySources.At(column, row).side;
    return supplySourcesShown && side != -1 && !SideHidden(side);
}

bool MapUnits::HasSamSite(int column, int row) const { return game->samSites.At(column, row).side != -1; }

// The gate for DrawHexContents. Any new kind of marker must be added here as well, or a hex
// holding nothing else would be skipped.
bool MapUnits::HexNeedsUnitDrawing(int column, int row) const
{
    return game->HexUnitsVisible(column, row) || ObjectiveShownAt(column, row) || HasSpecialMarker(column, row) ||
           SupplySourceShownAt(column, row) || HasSamSite(column, row) || game->HexHasPontoon(column, row);
}

// One cell per hex: the first flag found in table order wins, so the order is the priority. A hex
// with both HexMines1 and HexTrench shows the mines. Returns -1 for an unrevealed hex or when none
// of the flags is set.
int MapUnits::SpecialMarkerCell(int column, int row) const
{
    if (!game->IsHexRevealed(column, row)) return -1;
    static const struct {
        std::uint32_t flag;
        int cell;
    } kOrder[] = {{HexChemicals, kCellChemicals}, {HexObstacles, kCellObstacles}, {HexMines1, kCellMines1},
                  {HexMines2, kCellMines2},        {HexMines3, kCellMines3},       {HexImproved, kCellImproved},
                  {HexTrench, kCellTrench},        {HexBunker, kCellBunker},       {HexPillbox, kCellPillbox}};
    for (const auto& entry : kOrder)
        if (game->TestHexFlag(column, row, entry.flag))
            return entry.cell == kCellChemicals && IsZoomOutView() ? kCellChemicalsSmall : entry.cell;
    return -1;
}

int MapUnits::UnitSymbolFor(const Unit& unit) const
{
    // Broken outranks the unit's own symbol in every view, so this test must stay ahead of the
    // icon choice.
    if (unit.HasStatus(StatusBroken)) return kCellBrokenUnit;
    const bool small = GetViewMode() == 2;
    // Graphical icons are not used in view mode 2, whatever the setting.
    if (!small && graphicalUnitIcons) return CounterSymbolIndex(unit);
    return UnitSymbolIndex(unit, small);
}

// --- drawing --------------------------------------------------------------------------------------------

Rect MapUnits::HexCellRect(int column, int row) const
{
    // The square is centred on the hex and keeps its size in every view mode. With 32-pixel cells,
    // a centre of (100, 60) gives 84, 44, 116, 76.
    const int x = HexCenterX(column, row), y = HexCenterY(column, row);
    return Rect(x - kSymbolCell / 2, y - kSymbolCell / 2, x + kSymbolCell / 2, y + kSymbolCell / 2);
}

void MapUnits::DrawCell(const BitmapSurface* sheet, int cell, const Rect& r)
{
    if (!sheet || !sheet->surface || cell < 0) return;
    // The half-size 3D sheets have 16-pixel cells, all others 32.
    const int size = sheet->width == 12 * kSymbolCellSmall ? kSymbolCellSmall : kSymbolCell;
    sheet->DrawBitmapSurface(r, *this, SymbolCellAt(cell, size), false);
}

void MapUnits::DrawHexContents(int column, int row)
{
    // Hiding units also hides field markers and objectives; a hex with visible units then gets a
    // plain marker instead.
    if (!unitsShown) {
        DrawUnitsPresentMarker(column, row);
        return;
    }
    DrawStackAndMarkers(column, row);
    DrawMarkedThisTurn(column, row);
    if (ObjectiveShownAt(column, row)) DrawObjectiveMarker(column, row);
}

// Takes the first case that fits: markers on top, visible stack, contact, or markers alone.
// Pontoons come first so that everything else lies over them.
void MapUnits::DrawStackAndMarkers(int column, int row)
{
    DrawPontoons(column, row);
    const bool special = HasSpecialMarker(column, row);
    // In this case the stack is left out altogether, not drawn beneath the markers.
    if (specialMarkersOnTop && (special || SupplySourceShownAt(column, row) || HasSamSite(column, row))) {
        if (special) DrawSpecialMarker(column, row);
        DrawSamSiteMarker(column, row);
        DrawSupplySourceMarker(column, row);
        DrawBridgeUnitMarks(column, row);
        return;
    }
    // With a visible stack the special marker goes under the units, and SAM and supply source
    // markers are not drawn.
    if (game->AreHexUnitsVisibleToOtherSide(column, row)) {
        if (special) DrawSpecialMarker(column, row);
        DrawUnitStack(column, row);
        DrawBridgeUnitMarks(column, row);
        return;
    }
    if (game->HexInContact(column, row)) {
        DrawContactMarker(column, row);
        DrawBridgeUnitMarks(column, row);
        return;
    }
    if (special) DrawSpecialMarker(column, row);
    DrawSamSiteMarker(column, row);
    DrawSupplySourceMarker(column, row);
    DrawBridgeUnitMarks(column, row);
}

void MapUnits::DrawPontoons(int column, int row)
{
    // Three of the six directions suffice: the edges facing the other three are drawn from the
    // neighbouring hex, so no pontoon is drawn twice.
    for (const Direction d : {Direction(Direction::Up), Direction(Direction::UpRight), Direction(Direction::DownRight)}) {
        Pair n;
        if (game->map.NeighborHex(d, column, row, n) && game->PontoonBetween(n.x, n.y, column, row))
            DrawPontoonSprite2D(column, row, d);
    }
}

// Draws at most one marker, side 0 before side 1. True tells DrawSpecialMarker to leave out the
// hex's other special markers.
bool MapUnits::DrawDeceptionMarkers(int column, int row)
{
    const bool small = IsZoomOutView();
    for (int side = 0; side < 2; ++side)
        if (game->HasDeployedDeception(column, row, side) && !SideHidden(side)) {
            DrawCell(&SymbolSheet(), (small ? kCellDeceptionSmall0 : kCellDeception0) + side, HexCellRect(column, row));
            return true;
        }
    return false;
}

void MapUnits::DrawSpecialMarker(int column, int row)
{
    if (DrawDeceptionMarkers(column, row)) return;
    const int cell = SpecialMarkerCell(column, row);
    if (cell < 0) return;  // the penetrated mark needs a marker under it
    const Rect r = HexCellRect(column, row);
    DrawCell(&SymbolSheet(), cell, r);
    // Chemicals come first in SpecialMarkerCell, so with that flag set the marker below is the
    // chemical one, and the penetrated mark is left off.
    if (game->TestHexFlag(column, row, HexPenetrated) && !game->TestHexFlag(column, row, HexChemicals))
        DrawCell(&SymbolSheet(), kCellTravelOrPenetrated, r);
}

// Draws up to four bases from bottom to top and a symbol for the top unit. The hex's unit list
// must hold at least as many nodes as UnitCountInHex reports, up to four, since the loops read
// that many.
void MapUnits::DrawUnitStack(int column, int row)
{
    const int count = game->UnitCountInHex(column, row);
    const int n = count < 4 ? count : 4;
    if (n == 0) return;
    const bool small = GetViewMode() == 2;
    const int step = small ? 1 : 2;
    // Shifts the bottom base left and down by half the stack's spread to keep the stack centred.
    // Four large counters start at -3 and move by 2 to -1, 1 and 3; three small ones sit at -1, 0
    // and 1.
    const int s = small ? (n - 1) / 2 : n - 1;
    Rect r = HexCellRect(column, row);
    r.OffsetRect(-s, s);
    // The k-th unit from the top, for k = n down to 1.
    const UnitNode* units[4] = {};
    int k = 0;
    for (const UnitNode* u = game->FirstUnitInHex(column, row); u && k < n; u = u->next) units[k++] = u;
    for (int i = n; i >= 1; --i) {
        DrawUnitBase(units[i - 1]->value, column, row, r);
        // No shift after the top base, because the symbol below must land on that same rectangle.
        if (i != 1) r.OffsetRect(step, -step);
    }
    DrawUnitSymbol(units[0]->value, column, row, r, &SymbolSheet());
}

void MapUnits::DrawUnitBase(const Unit& unit, int column, int row, const Rect& r)
{
    if (!unit.type) return;
    int state = kNationBase;
    if (IsUnitHighlighted(unit, column, row))
        state = alternativeHighlighting ? kNationBaseAlternative : kNationBaseHighlighted;
    DrawCell(NationSymbolSheet(unit.type->nation), state, r);
}

void MapUnits::DrawUnitSymbol(const Unit& unit, int column, int row, const Rect& r, const BitmapSurface* sheet)
{
    if (!unit.type) return;
    // The coloured patch goes first so that the travel mark and the symbol are drawn over it.
    DrawDivisionalMarking(unit, column, row, r);
    const int index = UnitSymbolFor(unit);
    if (!Is3DView() && unit.HasStatus(StatusTravelMode)) DrawCell(sheet, kCellTravelOrPenetrated, r);
    DrawCell(sheet, index, r);
}

// Climbs from the unit's parent to the nearest formation, or uses the unit's own entry if there is
// none above it. Null means no marking: the option is off, or the side is hidden and the unit is
// not in an enemy zone of control.
const OobNode* MapUnits::DivisionalFormation(const Unit& unit, int column, int row) const
{
    if (!divisionalMarkings || !unit.type) return nullptr;
    const int side = SideOfNation(unit.type->nation);
    if (SideHidden(side) && !game->InEnemyZoc(column, row, side)) return nullptr;
    for (const OobNode* p = unit.type->parent; p; p = p->parent)
        if (p->IsFormation()) return p;
    return unit.type;
}

void MapUnits::DrawDivisionalMarking(const Unit& unit, int column, int row, const Rect& r)
{
    const OobNode* formation = DivisionalFormation(unit, column, row);
    if (!formation) return;
    const int w = r.Width(), h = r.Height();
    // A patch near the middle of the counter: in a 32-pixel cell it runs from 11 to 22 across and
    // from 11 to 19 down.
    const Rect mark(r.left + w / 3 + 1, r.top + h / 3 + 1, r.left + w / 3 + 1 + w / 3 + 1, r.top + h / 3 + 1 + h / 4);
    SurfaceDC dc(*this, false);
    dc.FillSolidRect(mark, FormationColor(formation));
    dc.SetBkColor(RGB(255, 255, 255));
}

// Shows the nation of the first unit, but an unidentified symbol in place of its own. The base is
// highlighted by artillery range alone, so other highlight modes do not leak details of the stack.
void MapUnits::DrawContactMarker(int column, int row)
{
    const UnitNode* head = game->FirstUnitInHex(column, row);
    const Rect r = HexCellRect(column, row);
    if (head && head->value.type) {
        int cell = kNationBase;
        if (IsHexInArtilleryRange(column, row))
            cell = alternativeHighlighting ? kNationBaseAlternative : kNationBaseHighlighted;
        DrawCell(NationSymbolSheet(head->value.type->nation), cell, r);
    }
    DrawCell(&SymbolSheet(), kCellUnidentified, r);
}

void MapUnits::DrawBridgeUnitMarks(int column, int row)
{
    if (GetViewMode() != 1 || !game->AreHexUnitsVisibleToOtherSide(column, row)) return;
    for (int i = 0; i < 6; ++i)
        if (game->BridgeUnitSpans(column, row, DirectionFromIndex(i)))
            DrawCell(&SymbolSheet(), kCellBridgeUnit0 + i, HexCellRect(column, row));
}

void MapUnits::DrawSamSiteMarker(int column, int row)
{
    if (!HasSamSite(column, row)) return;
    const int side = game->samSites.At(column, row).side;
    const int first = IsZoomOutView() ? kCellSamSiteSmall0 : kCellSamSite0;
    DrawCell(&SymbolSheet(), first + (side == 1 ? 1 : 0), HexCellRect(column, row));
}

void MapUnits::DrawSupplySourceMarker(int column, int row)
{
    if (!SupplySourceShownAt(column, row)) return;
    const int side = game->supplySources.At(column, row).side;
    DrawCell(&SymbolSheet(), kCellSupplySource0 + (side == 1 ? 1 : 0), HexCellRect(column, row));
}

void MapUnits::DrawMarkedThisTurn(int column, int row)
{
    // HasSpecialMarker lets this flag through on unrevealed hexes, so the reveal test is needed
    // here.
    if (game->TestHexFlag(column, row, HexFireMarked) && game->IsHexRevealed(column, row) && GetViewMode() != 2)
        DrawCell(&SymbolSheet(), kCellMarkedThisTurn, HexCellRect(column, row));
}

void MapUnits::DrawObjectiveMarker(int column, int row)
{
    const ObjectiveCell& objective = game->objectives.At(column, row);
    const Rect r = HexCellRect(column, row);
    DrawCell(NationSymbolSheet(objective.nation), kNationObjectiveFlag, r);
    // View mode 2 shows the flag without its value.
    if (GetViewMode() == 2) return;
    const String text = ObjectiveValueText(objective.value, SideHidden(SideOfNation(objective.nation)));
    SurfaceDC dc(*this, false);
    dc.SelectObject(labelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(text.Text(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void MapUnits::DrawUnitsPresentMarker(int column, int row)
{
    if (game->HexUnitsVisible(column, row)) DrawCell(&SymbolSheet(), kCellUnitsPresent, HexCellRect(column, row));
}

void MapUnits::DrawLocalSupplyValues(DC& dc, const Rect& mapRect)
{
    // The numbers belong to the side to move, so none are drawn while that side is hidden.
    if (!localSupplyValuesShown || SideHidden(game->turnState.sideToMove)) return;
    // Restored at the end, so the font and colour changes made here do not stay in the caller's
    // device context.
    const int saved = dc.SaveDC();
    SetupNumberText(dc);
    const HexRange range = VisibleHexRange(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height());
    for (int column = range.firstColumn; column < range.firstColumn + range.columnCount; ++column)
        for (int row = range.firstRow; row < range.firstRow + range.rowCount; ++row) {
            if (!IsHexOnMap(column, row)) continue;
            const int v = game->SupplyLevel(column, row);
            // Hexes with no supply stay blank instead of showing a 0.
            if (v == 0) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%d", v);
            const int x = HexCenterX(column, row), y = HexCenterY(column, row) + HalfHexHeight() / 2;
            // Three black copies, offset to the lower right, lower left and top, form an outline
            // that keeps the white number readable on any terrain. The white copy must come last.
            dc.SetTextColor(RGB(0, 0, 0));
            dc.TextOut(x + 1, y + 1, text);
            dc.TextOut(x - 1, y + 1, text);
            dc.TextOut(x, y - 1, text);
            dc.SetTextColor(RGB(255, 255, 255));
            dc.TextOut(x, y, text);
        }
    dc.RestoreDC(saved);
}
