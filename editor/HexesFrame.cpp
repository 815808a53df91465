/*
 * Carries out the Hexes menu on the scenario's per-hex data. The message map routes each command
 * to a method, and most of these take the hot spot, give up if it is off the map, change the game,
 * redraw and set ModifiedFlag. Painting takes two stages: ToggleFeatureMode chooses
 * HexFeatureMode, and later clicks pass the hex's flag word through AddHexFeature or
 * RemoveHexFeature. The dialog commands hand a copy of the cell to a dialog and store its answer
 * after IDOK. ShiftUnitsOnMap acts on the whole map and needs no hot spot.
 */
#include "editor/HexesFrame.h"

#include "ai/GameState.h"
#include "editor/EditorIds.h"
#include "editor/HexDialogs.h"
#include "mapview/MapView.h"

BEGIN_MESSAGE_MAP(HexesFrame, EditorBlankFrame)
    ON_COMMAND(ID_HEXES_OBJECTIVE, EditObjective)
    ON_COMMAND(ID_HEXES_SUPPLY_SOURCE, EditSupplySource)
    ON_COMMAND(ID_HEXES_SAM_SITES, EditSamSite)
    ON_COMMAND_RANGE(ID_HEXES_IMPROVED, ID_HEXES_IMPASSABLE, ToggleFeatureMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_HEXES_IMPROVED, ID_HEXES_IMPASSABLE, UpdateFeatureModeUI)
    ON_COMMAND(ID_HEXES_RUBBLE, ToggleRubble)
    ON_COMMAND(ID_HEXES_VACATED, ToggleVacated)
    ON_COMMAND(ID_HEXES_PENETRATED, TogglePenetrated)
    ON_COMMAND(ID_HEXES_RAIL_DAMAGE, ToggleRailDamage)
    ON_COMMAND(ID_HEXES_BRIDGE_DAMAGE, EditBridgeDamage)
    ON_COMMAND(ID_HEXES_FULL_BRIDGE_DAMAGE, ToggleFullHexBridgeDamage)
    ON_COMMAND(ID_HEXES_WIRED_BRIDGE, ToggleWiredBridge)
    ON_COMMAND(ID_HEXES_TANK_DITCHES, EditAntiTankDitches)
    ON_COMMAND(ID_HEXES_SHIFT, ShiftUnitsOnMap)
END_MESSAGE_MAP()

namespace {

// The low byte of the flag word holds two groups: one bit for each of four fortification kinds,
// and above them four bits for the mine levels.
constexpr std::uint32_t kFortifications = 0x0F;
constexpr std::uint32_t kMines = 0xF0;
constexpr std::uint32_t kRubble = 0x100;
// Set on top of kRubble, not instead of it; ToggleRubble relies on this to tell its two rubble
// states apart.
constexpr std::uint32_t kRubble2 = 0x10000;
constexpr std::uint32_t kVacated = 0x200;
constexpr std::uint32_t kPenetrated = 0x800;
constexpr std::uint32_t kRailDamage = 0x1000;
constexpr std::uint32_t kFullBridgeDamage = 0x2000;
constexpr std::uint32_t kImpassable = 0x8000;
constexpr std::uint32_t kChemicals = 0x20000;
constexpr std::uint32_t kWiredBridge = 0x40000;
// The same value as kMines (0xF0), but used as the code of the painting mode and not as a mask.
constexpr std::uint32_t kMinesFeature = 240;

}  // namespace

// Gives 0 for an id outside the list, which is also the value of HexFeatureMode when no mode is
// on.
std::uint32_t HexesFrame::FeatureOfCommand(unsigned id)
{
    switch (id) {
    case ID_HEXES_IMPROVED: return 1;
    case ID_HEXES_TRENCHES: return 2;
    case ID_HEXES_MINES: return kMinesFeature;
    case ID_HEXES_CHEMICALS: return kChemicals;
    case ID_HEXES_BUNKERS: return 8;
    case ID_HEXES_PILLBOXES: return 4;
    case ID_HEXES_IMPASSABLE: return kImpassable;
    default: return 0;
    }
}

std::uint32_t AddHexFeature(std::uint32_t f, std::uint32_t feature)
{
    switch (feature) {
    // Clearing the whole low byte first means that a hex has one fortification or mines, but not
    // both. For example, 0x120 with feature 4 becomes 0x104: the mines go and the rubble stays.
    case 1: case 2: case 4: case 8: return (f & ~0xFFu) | feature;
    // Each click moves the mines up one level in the order 0x80, 0x10, 0x20, 0x40, which is not
    // the numeric order of the bits. A hex with trenches (2) becomes 0x80 on the first click and
    // 0x10 on the second; at 0x40 further clicks change nothing.
    case kMinesFeature:
        f &= ~kFortifications;
        if ((f & kMines) == 0) return f | 0x80;
        if (f & 0x80) return (f & ~0x80u) | 0x10;
        if (f & 0x10) return (f & ~0x10u) | 0x20;
        if (f & 0x20) return (f & ~0x20u) | 0x40;
        return f;
    case kImpassable: case kChemicals: return f | feature;
    default: return f;
    }
}

std::uint32_t RemoveHexFeature(std::uint32_t f, std::uint32_t feature)
{
    switch (feature) {
    // The vacated mark goes as well, since ToggleVacated puts it only on a fortified hex.
    case 1: case 2: case 4: case 8: return f & ~(feature | kVacated);
    // Steps back down from 0x40 through 0x20 to 0x10 and then to none, while 0x80 goes to none at
    // once. The step from 0x10 also drops the penetrated mark, as no mines are left for it.
    case kMinesFeature:
        if (f & 0x80) return f & ~0x80u;
        if (f & 0x10) return f & ~(0x10u | kPenetrated);
        if (f & 0x20) return (f & ~0x20u) | 0x10;
        if (f & 0x40) return (f & ~0x40u) | 0x20;
        return f;
    case kImpassable: case kChemicals: return f & ~feature;
    default: return f;
    }
}

void HexesFrame::ToggleFeatureMode(unsigned id)
{
    const std::uint32_t feature = FeatureOfCommand(id);
    // Choosing the mode that is already on switches painting off.
    HexFeatureMode = HexFeatureMode == feature ? 0 : feature;
}

void HexesFrame::UpdateFeatureModeUI(CommandUI& ui)
{
    ui.SetCheck(HexFeatureMode != 0 && FeatureOfCommand(ui.id) == HexFeatureMode ? 1 : 0);
}

void HexesFrame::AddHexFeatureAtHotSpot()
{
    if (HexFeatureMode == 0) return;
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    std::uint32_t& flags = game->hexFlags.At(x, y);
    flags = AddHexFeature(flags, HexFeatureMode);
    // Mines and chemicals need only the hot spot redrawn; the other features redraw the whole map
    // first.
    if (HexFeatureMode != kMinesFeature && HexFeatureMode != kChemicals) map->RedrawAll();
    RedrawHotSpot();
    ModifiedFlag = true;
}

bool HexesFrame::RemoveHexFeatureAt(int x, int y)
{
    // False means that no painting mode is on. With a mode on the answer is true, even off the
    // map, where nothing is changed.
    if (HexFeatureMode == 0) return false;
    if (!game->map.IsOnMap(x, y)) return true;
    std::uint32_t& flags = game->hexFlags.At(x, y);
    flags = RemoveHexFeature(flags, HexFeatureMode);
    if (HexFeatureMode != kMinesFeature && HexFeatureMode != kChemicals) map->RedrawAll();
    PlaceHotSpot(x, y);
    ModifiedFlag = true;
    return true;
}

void HexesFrame::ToggleRubble()
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    // Steps through no rubble, kRubble, both bits, and back to none. The second bit has to be
    // tested first, because the last state has kRubble set too and would otherwise never be
    // cleared. Only the first step asks for a built-up hex.
    if (game->TestHexFlag(x, y, kRubble2)) {
        game->ClearHexFlags(x, y, kRubble2 | kRubble);
    } else if (game->TestHexFlag(x, y, kRubble)) {
        game->SetHexFlags(x, y, kRubble2);
    } else if (game->map.IsBuiltUpHex(x, y)) {
        game->SetHexFlags(x, y, kRubble);
    } else {
        return;
    }
    map->RedrawAll();
    PlaceHotSpot(x, y);
    ModifiedFlag = true;
}

// Clears the mark if it is set, without looking at the condition, so a mark can be removed after
// its cause has gone. Setting it needs the flags in "needs", or a rail line in the hex when
// "needs" is 0. If neither applies, the method returns before the scenario is marked as modified.
void HexesFrame::ToggleMarker(std::uint32_t bit, std::uint32_t needs, bool placeHotSpot)
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    if (game->TestHexFlag(x, y, bit)) {
        game->ClearHexFlags(x, y, bit);
    } else if (needs != 0 ? game->TestHexFlag(x, y, needs) : game->HexHasRailLine(x, y)) {
        game->SetHexFlags(x, y, bit);
    } else {
        return;
    }
    if (placeHotSpot) PlaceHotSpot(x, y);
    else map->RedrawAll();
    ModifiedFlag = true;
}

void HexesFrame::ToggleVacated() { ToggleMarker(kVacated, kFortifications, true); }
void HexesFrame::TogglePenetrated() { ToggleMarker(kPenetrated, kMines, true); }
void HexesFrame::ToggleRailDamage() { ToggleMarker(kRailDamage, 0, false); }

// The two bridge marks exclude each other: setting one clears the other. Only setting needs a
// bridge hex; clearing does not.
void HexesFrame::ToggleBridgeMarker(std::uint32_t bit, std::uint32_t other)
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    if (game->TestHexFlag(x, y, bit)) {
        game->ClearHexFlags(x, y, bit);
    } else if (game->map.IsBridgeHex(x, y)) {
        game->SetHexFlags(x, y, bit);
        game->ClearHexFlags(x, y, other);
    } else {
        return;
    }
    map->RedrawAll();
    RedrawHotSpot();
    ModifiedFlag = true;
}

void HexesFrame::ToggleFullHexBridgeDamage() { ToggleBridgeMarker(kFullBridgeDamage, kWiredBridge); }
void HexesFrame::ToggleWiredBridge() { ToggleBridgeMarker(kWiredBridge, kFullBridgeDamage); }

void HexesFrame::EditObjective()
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    // The objectives are switched on before the dialog opens and stay on even if it is cancelled.
    map->SetObjectivesShown(true);
    SetObjDialog dialog(this, game->objectives.At(x, y));
    if (dialog.DoModal() != IDOK) return;
    game->objectives.At(x, y) = dialog.Record();
    RedrawHexAndInfo(x, y);
    ModifiedFlag = true;
}

void HexesFrame::EditSupplySource()
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    map->SetSupplySourcesShown(true);
    SetSourceDialog dialog(this, game->supplySources.At(x, y));
    if (dialog.DoModal() != IDOK) return;
    game->SetSupplySource(x, y, dialog.Record().side, dialog.Record().value);
    RedrawHexAndInfo(x, y);
    ModifiedFlag = true;
}

void HexesFrame::EditSamSite()
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    // Same dialog class as for supply sources; the template name selects the other caption and the
    // label "Range".
    SetSourceDialog dialog(this, game->samSites.At(x, y), "SetSiteDialog");
    if (dialog.DoModal() != IDOK) return;
    game->SetSamSite(x, y, dialog.Record().side, dialog.Record().value);
    RedrawHexAndInfo(x, y);
    ModifiedFlag = true;
}

void HexesFrame::EditBridgeDamage()
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    HexsideDialog dialog(this, "BridgeDamageDialog", game->bridgeDamage.At(x, y));
    if (dialog.DoModal() != IDOK) return;
    game->SetBridgeDamage(x, y, dialog.Directions());
    map->RedrawAll();
    RedrawHotSpot();
    ModifiedFlag = true;
}

void HexesFrame::EditAntiTankDitches()
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    HexsideDialog dialog(this, "TankDitchDialog", game->antiTankDitches.At(x, y));
    if (dialog.DoModal() != IDOK) return;
    game->SetAntiTankDitches(x, y, dialog.Directions());
    map->RedrawAll();
    RedrawHotSpot();
    ModifiedFlag = true;
}

void HexesFrame::ShiftUnitsOnMap()
{
    ShiftDialog dialog(this);
    if (dialog.DoModal() != IDOK) return;
    game->ShiftMapContents(dialog.ShiftX(), dialog.ShiftY());
    map->RedrawAll();
    RedrawHotSpot();
    ModifiedFlag = true;
}
