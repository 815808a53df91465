/*
 * Carries out the unit commands on the stack in the hot spot hex. A typical command refreshes the
 * status line, takes the selected positions, lets GameState change the stack, redraws or
 * reselects, and sets ModifiedFlag; one refused as a whole shows an error and returns before the
 * flag is set. Positions from SelectedPositions count from 1, while ShowHexWithSelection takes
 * lines counted from 0, and ShowSelection converts between them. RefreshStatus comes first, since
 * a later call would overwrite an error text.
 */
#include "editor/EditorCommandFrame.h"

#include "ai/GameState.h"
#include "editor/EditorIds.h"
#include "editor/PlacementPalette.h"
#include "editor/SelectionDialog.h"
#include "editor/UnitEdits.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "platform/core/Application.h"

BEGIN_MESSAGE_MAP(EditorCommandFrame, HexesFrame)
    ON_COMMAND(ID_EDIT_TOP_OF_STACK, UnitsToTop)
    ON_COMMAND(ID_EDIT_BOTTOM_OF_STACK, UnitsToBottom)
    ON_COMMAND(ID_EDIT_TURN_CLOCKWISE, TurnClockwise)
    ON_COMMAND(ID_EDIT_TURN_COUNTERCLOCKWISE, TurnCounterclockwise)
    ON_COMMAND(ID_EDIT_TRAVEL_MODE, ChangeTravelMode)
    ON_COMMAND(ID_EDIT_RAIL_MODE, ChangeRailMode)
    ON_COMMAND_RANGE(ID_EDIT_STRENGTH_UP, ID_EDIT_ON_FOOT, EditSelectedUnits)
    ON_COMMAND(ID_ENGINEER_BOATS, EditSelectedUnits)
    ON_COMMAND(ID_EDIT_COMBINE, CombineOrBreakdown)
    ON_COMMAND(ID_EDIT_DECEPTION, ToggleDeception)
    ON_COMMAND(ID_EDIT_REMOVE, RemoveSelectedUnits)
    ON_COMMAND(ID_EDIT_SHOW_PALETTE, ShowPalette)
    ON_COMMAND_RANGE(ID_EDIT_MOVE_FIRST, ID_EDIT_MOVE_LAST, MoveUnitsToNeighbour)
    ON_COMMAND(ID_EDIT_FORWARD, MoveForward)
    ON_COMMAND(ID_EDIT_BACKWARD, MoveBackward)
    ON_COMMAND(ID_ENGINEER_BRIDGE, ToggleEngineerBridge)
    ON_COMMAND(ID_EDIT_SELECTION_DIALOG, ShowSelectionDialog)
END_MESSAGE_MAP()

bool EditorCommandFrame::AltHeld() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

void EditorCommandFrame::ShowSelection(int x, int y, const std::vector<int>& positions)
{
    std::vector<int> lines(positions);
    for (int& p : lines) --p;
    ShowHexWithSelection(x, y, lines.data(), static_cast<int>(lines.size()));
}

// Takes the unit from the palette entry. An air unit goes to the game's air list and needs neither
// hex nor facing; any other unit is first checked against the hex, and a refusal leaves the
// palette entry and ModifiedFlag as they were.
void EditorCommandFrame::PlaceSelection(int x, int y)
{
    RefreshStatus();
    const OobUnit* entry = palette->SelectedUnit();
    if (entry == nullptr) {
        ShowStatusError("Selection may not be placed on map");
        return;
    }
    Unit unit;
    unit.type = const_cast<OobUnit*>(entry);
    unit.strength = entry->strength;
    if (entry->mobility == MobilityAIR) {
        AppendUnitCopy(game->airUnits, unit);
        palette->DeletePaletteSelection();
        ModifiedFlag = true;
        return;
    }
    unit.facing = PlacementFacing;
    hexInfo->LoadUnitPicture(*entry);
    const String refusal = game->CheckPlacement(unit, x, y);
    if (!refusal.Empty()) {
        ShowStatusError(refusal.Text());
        return;
    }
    // A ClassSUP entry stays in the palette and can be placed again; the others are used up.
    if (entry->unitClass != ClassSUP) palette->DeletePaletteSelection();
    const int last = static_cast<int>(game->HexStackCell(x, y).Count()) - 1;
    ShowHexWithSelection(x, y, &last, 1);
    ModifiedFlag = true;
}

void EditorCommandFrame::MoveSelectedUnitsTo(int x, int y)
{
    if (!game->map.IsOnMap(x, y)) return;
    std::vector<int> positions = SelectedPositions();
    // The source hex is read before the move, because ShowSelection at the end makes the
    // destination the hot spot.
    const int fromX = HotSpotX();
    const int fromY = HotSpotY();
    game->MoveUnitsBetweenHexes(fromX, fromY, x, y, positions.data(), static_cast<int>(positions.size()));
    ModifiedFlag = true;
    map->RedrawAroundHex(fromX, fromY);
    map->RedrawAroundHex(x, y);
    // The vector handed to MoveUnitsBetweenHexes is used again here, so what that call leaves in
    // it is what gets selected in the new hex.
    ShowSelection(x, y, positions);
}

void EditorCommandFrame::UnitsToTop()
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    game->UnitsToTopOfStack(HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()));
    // After the reordering the old positions may name other units, so the hex is shown afresh
    // without passing them on.
    RedrawHotSpot();
    ModifiedFlag = true;
}

void EditorCommandFrame::UnitsToBottom()
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    game->UnitsToBottomOfStack(HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()));
    RedrawHotSpot();
    ModifiedFlag = true;
}

void EditorCommandFrame::TurnClockwise()
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    game->TurnUnitsClockwise(HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()));
    ShowSelection(HotSpotX(), HotSpotY(), p);
    // The next unit from the palette gets the turned facing too, whether or not a unit was
    // selected.
    PlacementFacing = PlacementFacing.ClockwiseDirection();
    ModifiedFlag = true;
}

void EditorCommandFrame::TurnCounterclockwise()
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    game->TurnUnitsCounterclockwise(HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()));
    ShowSelection(HotSpotX(), HotSpotY(), p);
    PlacementFacing = PlacementFacing.CounterClockwiseDirection();
    ModifiedFlag = true;
}

void EditorCommandFrame::ChangeTravelMode()
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    game->ToggleTravelMode(HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()));
    ShowSelection(HotSpotX(), HotSpotY(), p);
    ModifiedFlag = true;
}

void EditorCommandFrame::ChangeRailMode()
{
    RefreshStatus();
    if (!game->HexHasRailLine(HotSpotX(), HotSpotY())) {
        ShowStatusError("There is no valid rail line in current Hot Spot hex");
        return;
    }
    const std::vector<int> p = SelectedPositions();
    game->ToggleRailMode(HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()));
    ShowSelection(HotSpotX(), HotSpotY(), p);
    ModifiedFlag = true;
}

// Serves a range of command ids and ID_ENGINEER_BOATS, and passes the id on to EditUnit. Alt is
// read once so that every selected unit is edited alike.
void EditorCommandFrame::EditSelectedUnits(unsigned id)
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    const bool alt = AltHeld();
    for (int position : p) {
        if (UnitNode* node = game->UnitAtStackPosition(HotSpotX(), HotSpotY(), position)) {
            EditUnit(*game, node->value, id, alt);
        }
    }
    ShowSelection(HotSpotX(), HotSpotY(), p);
    ModifiedFlag = true;
}

void EditorCommandFrame::CombineOrBreakdown()
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    String message;
    game->CombineOrBreakdown(message, HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()), AltHeld());
    if (!message.Empty()) {
        ShowStatusError(message.Text());
        return;
    }
    // Combining or breaking down can change the number of units, so only the first position is
    // selected again: positions 2, 3 and 4 leave position 2.
    std::vector<int> first;
    if (!p.empty()) first.push_back(p.front());
    ShowSelection(HotSpotX(), HotSpotY(), first);
    ModifiedFlag = true;
}

void EditorCommandFrame::ToggleDeception()
{
    RefreshStatus();
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y)) return;
    // The selection is taken before the recall so that recalled units are
    // neither deployed again nor shift the selected positions.
    std::vector<UnitNode*> deploy;
    for (int position : SelectedPositions()) {
        UnitNode* node = game->UnitAtStackPosition(x, y, position);
        // Only selected units with flag 0x200 are deployed; others stay in the stack.
        if (node && node->value.type && node->value.type->HasFlag(0x200)) deploy.push_back(node);
    }
    UnitList& cell = game->DeceptionUnitCell(x, y);
    UnitList& stack = game->HexStackCell(x, y);
    // The whole cell is recalled before anything is deployed. With A in the cell and B and C in
    // the stack, C selected and flagged, the stack ends as B and A and the cell holds C.
    for (const UnitNode* u = cell.Head(); u; u = u->next) AppendUnitCopy(stack, u->value);
    cell.Clear();
    for (UnitNode* node : deploy) {
        // The copy must come before the removal, which takes the node out of the stack.
        AppendUnitCopy(cell, node->value);
        stack.Remove(node);
    }
    PlaceHotSpot(x, y);
    ModifiedFlag = true;
}

void EditorCommandFrame::RemoveSelectedUnits()
{
    RefreshStatus();
    if (ConfirmRemovals &&
        MessageBox("OK to remove selected units from map?", "Remove Dialog", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    const int x = HotSpotX();
    const int y = HotSpotY();
    const std::vector<int> p = SelectedPositions();
    game->RemoveUnitsFromHex(x, y, p.data(), static_cast<int>(p.size()));
    ModifiedFlag = true;
    PlaceHotSpot(x, y);
    UpdateWindow();
    palette->RebuildPalette(PaletteSelectionA, PaletteSelectionB);
}

void EditorCommandFrame::ShowPalette() { palette->ShowWindow(SW_SHOW); }

void EditorCommandFrame::MoveUnitsToNeighbour(unsigned id)
{
    // The order must match the command ids from ID_EDIT_MOVE_FIRST on: the first id plus 4 is Up.
    static const std::int32_t directions[6] = {Direction::DownLeft, Direction::Down, Direction::DownRight,
                                               Direction::UpLeft,   Direction::Up,   Direction::UpRight};
    Pair next;
    // Without a neighbour in that direction the units stay where they are.
    if (!game->map.NeighborHex(Direction(directions[id - ID_EDIT_MOVE_FIRST]), HotSpotX(), HotSpotY(), next)) return;
    MoveSelectedUnitsTo(next.x, next.y);
}

void EditorCommandFrame::MoveForward()
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    game->MoveUnitsForward(HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()));
    map->RedrawHex(HotSpotX(), HotSpotY());
    ModifiedFlag = true;
}

void EditorCommandFrame::MoveBackward()
{
    RefreshStatus();
    const std::vector<int> p = SelectedPositions();
    game->MoveUnitsBackward(HotSpotX(), HotSpotY(), p.data(), static_cast<int>(p.size()));
    map->RedrawHex(HotSpotX(), HotSpotY());
    ModifiedFlag = true;
}

// The first pass tests every selected unit, so one without flag 0x10 stops the command before
// anything has changed. The second toggles each unit by itself: of two units, one with a bridge
// and one without, the first loses its bridge and the second may get one.
void EditorCommandFrame::ToggleEngineerBridge()
{
    RefreshStatus();
    const int x = HotSpotX();
    const int y = HotSpotY();
    const std::vector<int> p = SelectedPositions();
    for (int position : p) {
        const UnitNode* node = game->UnitAtStackPosition(x, y, position);
        if (node == nullptr || node->value.type == nullptr || !node->value.type->HasFlag(0x10)) {
            ShowStatusError("Can only toggle bridges for Bridge Engineer units");
            return;
        }
    }
    for (int position : p) {
        UnitNode* node = game->UnitAtStackPosition(x, y, position);
        if (node == nullptr) continue;
        if (node->value.HasStatus(StatusHasBridge)) {
            node->value.status &= ~StatusHasBridge;
            map->RedrawAroundHex(x, y);
            continue;
        }
        // Asks for this one unit only, so a unit that cannot bridge is passed over and the rest
        // are still tried.
        const DirectionSet directions = game->FindBridgeDirections(x, y, &position, 1);
        if (directions.DirectionSetEmpty()) {
            ShowStatusError("Unit cannot build bridge in current state or location");
            continue;
        }
        // The choice among several hexsides comes with the shell's bridge
        // dialog; until then the first one clockwise from Up is taken.
        for (std::uint32_t bit = Direction::Up; bit <= Direction::UpLeft; bit <<= 1) {
            if (!directions.HasDirection(bit)) continue;
            node->value.status |= StatusHasBridge;
            node->value.facing = Direction(static_cast<std::int32_t>(bit));
            map->RedrawAroundHex(x, y);
            break;
        }
    }
    ShowSelection(x, y, p);
    ModifiedFlag = true;
}

// Sets only the selection here, so ModifiedFlag is left alone. The dialog takes and returns lines
// counted from 0, which go straight to ShowHexWithSelection.
void EditorCommandFrame::ShowSelectionDialog()
{
    RefreshStatus();
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (!game->map.IsOnMap(x, y) || !game->AreHexUnitsVisibleToOtherSide(x, y)) {
        ShowStatusError("Hex is empty or contains unknown units");
        return;
    }
    std::vector<int> lines = SelectedPositions();
    for (int& line : lines) --line;
    SelectionDialog dialog(this, game.get(), x, y, lines, map->GraphicalUnitIcons());
    if (dialog.DoModal() != IDOK) return;
    ShowHexWithSelection(x, y, dialog.Lines().data(), static_cast<int>(dialog.Lines().size()));
}
