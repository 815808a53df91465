/*
 * Turns menu commands and map orders into battle operations on the units selected in the hot spot
 * hex. Commands of the same shape are rows of kCommandRows, looked up by id in OnUnitCommand;
 * those that need other input or other redraws have handlers of their own. An operation that can
 * refuse fills a String, and an empty one means it was applied, so SetModified and the
 * notifications come after that test. Stack positions count from 1 for the battle object and from
 * 0 for the unit list, and the handlers convert the same array in place. Map moves pass through
 * MoveOrAiOrder, which picks a single step, a route made of such steps or an A/I order.
 */
#include "shell/CommandFrame.h"

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "model/Sides.h"
#include "shell/MapModes.h"
#include "shell/MenuIds.h"

namespace {

constexpr int kDivisionLevel = 3;

// What follows a command the battle object accepted.
enum class FollowUp { Hex, Select, Facing, Mode, Rail };

using Operation = String& (*)(GameState&, String&, int x, int y, const int* positions, int n);

// One table-driven command: refusal is shown when this machine has no control, operation does the
// work and leaves its String empty on success, and followUp picks the redraws, notifications and
// checks afterwards.
struct CommandRow {
    unsigned id;
    const char* refusal;
    Operation operation;
    FollowUp followUp;
};

// The lambda captures nothing, so it converts to the plain function pointer Operation. A row
// writes its call with the names g, r, x, y, p and n, which lets it suit an operation with another
// argument order, as SaveMovementCostsCommand has.
#define ROW_OP(call) [](GameState& g, String& r, int x, int y, const int* p, int n) -> String& { return g.call; }

// A new command of this kind needs a row here and an entry in the message map that leads to
// OnUnitCommand; with the entry alone the command does nothing.
const CommandRow kCommandRows[] = {
    {ID_CMD_TO_TOP_OF_STACK, "Cannot change units while under Remote Control",
     ROW_OP(ToTopOfStackCommand(r, x, y, p, n)), FollowUp::Hex},
    {ID_CMD_TO_BOTTOM_OF_STACK, "Cannot change units while under Remote Control",
     ROW_OP(ToBottomOfStackCommand(r, x, y, p, n)), FollowUp::Hex},
    {ID_CMD_TURN_CLOCKWISE, "Cannot move units while under Remote Control",
     ROW_OP(TurnClockwiseCommand(r, x, y, p, n)), FollowUp::Facing},
    {ID_CMD_TURN_COUNTERCLOCKWISE, "Cannot move units while under Remote Control",
     ROW_OP(TurnCounterclockwiseCommand(r, x, y, p, n)), FollowUp::Facing},
    {ID_CMD_CHANGE_TRAVEL_MODE, "Cannot change Travel or Rail Mode while under Remote Control",
     ROW_OP(ChangeTravelModeCommand(r, x, y, p, n)), FollowUp::Mode},
    {ID_CMD_CHANGE_RAIL_MODE, "Cannot change Travel or Rail Mode while under Remote Control",
     ROW_OP(ChangeRailModeCommand(r, x, y, p, n)), FollowUp::Mode},
    {ID_CMD_SAVE_MOVEMENT_COSTS, "Cannot buy bullet under Remote Control",
     ROW_OP(SaveMovementCostsCommand(r, p, n, x, y)), FollowUp::Select},
    {ID_CMD_TOGGLE_DIGGING_IN, "Cannot toggle digging-in while under Remote Control",
     ROW_OP(ToggleDiggingInCommand(r, x, y, p, n)), FollowUp::Select},
    {ID_CMD_DAMAGE_RAIL, "Cannot damage rail while under Remote Control", ROW_OP(DamageRailCommand(r, x, y, p, n)),
     FollowUp::Rail},
    {ID_CMD_GO_ON_FOOT, "Cannot change to On-Foot while under Remote Control",
     ROW_OP(GoOnFootCommand(r, x, y, p, n)), FollowUp::Hex},
    {ID_ENG_CLEAR_MINES, "Cannot perform minefield or rubble operations while under Remote Control",
     ROW_OP(ClearMinesCommand(r, x, y, p, n)), FollowUp::Hex},
    {ID_ENG_LAY_MINES, "Cannot perform minefield or rubble operations while under Remote Control",
     ROW_OP(LayMinesCommand(r, x, y, p, n)), FollowUp::Hex},
};

#undef ROW_OP

// The result points into the static table and stays valid; null means that the id has no row.
const CommandRow* FindRow(unsigned id)
{
    for (const CommandRow& row : kCommandRows)
        if (row.id == id) return &row;
    return nullptr;
}

// Every id but the five named ones gives UpRight, so callers must pass only step commands. The
// message map sees to that with its range for OnStepMove.
Direction StepDirection(unsigned id)
{
    switch (id) {
    case ID_STEP_DOWN_LEFT: return Direction(Direction::DownLeft);
    case ID_STEP_DOWN: return Direction(Direction::Down);
    case ID_STEP_DOWN_RIGHT: return Direction(Direction::DownRight);
    case ID_STEP_UP_LEFT: return Direction(Direction::UpLeft);
    case ID_STEP_UP: return Direction(Direction::Up);
    default: return Direction(Direction::UpRight);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CommandFrame, TurnFrame)
    ON_COMMAND_RANGE(ID_CMD_TO_TOP_OF_STACK, ID_CMD_DAMAGE_RAIL, OnUnitCommand)
    ON_COMMAND(ID_CMD_COMBINE_BREAKDOWN, OnCombineBreakdown)
    ON_COMMAND(ID_CMD_RECON_SPOTTING, OnReconSpotting)
    ON_COMMAND(ID_CMD_GO_ON_FOOT, OnUnitCommand)
    ON_COMMAND_RANGE(ID_ENG_CLEAR_MINES, ID_ENG_LAY_MINES, OnUnitCommand)
    ON_COMMAND(ID_CMD_REMOVE_FROM_MAP, OnRemoveFromMap)
    ON_COMMAND(ID_CMD_USE_ALTERNATE_FIRE, OnUseAlternateFire)
    ON_UPDATE_COMMAND_UI(ID_CMD_USE_ALTERNATE_FIRE, OnUpdateUseAlternateFire)
    ON_UPDATE_COMMAND_UI(ID_CMD_SAVE_MOVEMENT_COSTS, OnUpdateSaveMovementCosts)
    ON_COMMAND(ID_CMD_UNDO_LAST_MOVEMENT, OnUndoLastMovement)
    ON_COMMAND(ID_CMD_ARTILLERY_DIALOG, OnArtilleryDialog)
    ON_COMMAND(ID_CMD_AIR_MISSION, OnAirMission)
    ON_COMMAND(ID_ENG_BRIDGE_OPERATIONS, OnBridgeOperations)
    ON_COMMAND(ID_ENG_DAMAGE_BRIDGE, OnDamageBridge)
    ON_COMMAND(ID_SELECTION_DIALOG, OnSelectionDialog)
    ON_COMMAND_RANGE(ID_STEP_DOWN_LEFT, ID_STEP_UP_RIGHT, OnStepMove)
    ON_COMMAND_RANGE(ID_FORWARD_IN_STACK, ID_BACKWARD_IN_STACK, OnUnitCommand)
END_MESSAGE_MAP()

bool CommandFrame::AltHeld() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

bool CommandFrame::CheckControl(const char* refusal)
{
    if (HasControl()) return true;
    ShowStatusError(refusal);
    return false;
}

// The hot spot and the selection are written to the arguments before the check, so they are filled
// in on a false result too. The positions array must have room for kMaxSelected entries.
bool CommandFrame::TakeSelection(int& x, int& y, int* positions, int& n)
{
    RefreshStatus();
    const HexCoord hot = Map->HotSpot();
    x = hot.column;
    y = hot.row;
    n = SelectedPositions(positions);
    if (!AreSelectedUnitsUnderMyCommand(positions, n, x, y)) {
        ShowStatusError("Units are not under your command");
        return false;
    }
    return true;
}

void CommandFrame::OnUnitCommand(unsigned id)
{
    // The two stack steps share this handler but have no row, as their follow-up differs from all
    // those in the table.
    const bool stackStep = id == ID_FORWARD_IN_STACK || id == ID_BACKWARD_IN_STACK;
    const CommandRow* row = FindRow(id);
    if (row == nullptr && !stackStep) return;
    // Past the test above, row is null only for a stack step, and then it is not read here.
    if (!CheckControl(stackStep ? "Cannot move units while under Remote Control" : row->refusal)) return;
    int x = 0, y = 0, n = 0;
    int positions[kMaxSelected];
    if (!TakeSelection(x, y, positions, n)) return;
    String text;
    if (stackStep) {
        if (id == ID_FORWARD_IN_STACK)
            Game->MoveForwardInStackCommand(text, x, y, positions, n);
        else
            Game->MoveBackwardInStackCommand(text, x, y, positions, n);
    } else {
        row->operation(*Game, text, x, y, positions, n);
    }
    // Any text is a refusal: the handler stops before the battle is marked as modified or a
    // notification goes out.
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    if (stackStep) {
        // The hex information area keeps its lines: only the map shows the new order.
        Map->RedrawHex(x, y);
        NotifyUnitOrientation(Pair{x, y});
        SetModified(true);
        return;
    }
    switch (row->followUp) {
    case FollowUp::Hex:
        SetModified(true);
        RedrawHotSpot();
        NotifyHexChanged(Pair{x, y});
        break;
    case FollowUp::Select:
        SetModified(true);
        ToZeroBased(positions, n);
        ShowHexWithSelection(x, y, positions, n);
        NotifyHexChanged(Pair{x, y});
        break;
    case FollowUp::Facing:
        // A turn leads to no mine, fire or interdiction check, unlike a change of mode.
        HexInfo->RefreshHexInfo();
        Map->RedrawHex(x, y);
        NotifyUnitOrientation(Pair{x, y});
        SetModified(true);
        break;
    case FollowUp::Mode:
        SetModified(true);
        HexInfo->RefreshHexInfo();
        Map->RedrawHex(x, y);
        NotifyUnitOrientation(Pair{x, y});
        // This needs positions that still count from 1, so a conversion for the unit list must not
        // be put before it.
        CheckMineAttack(positions, n, x, y);
        CheckReactionFire(x, y, true);
        CheckInterdiction(x, y);
        break;
    case FollowUp::Rail:
        SetModified(true);
        HexInfo->RefreshHexInfo();
        // The whole map is redrawn for rail damage, where the other follow-ups redraw one hex.
        Map->RedrawAll();
        NotifyRailDamage(Pair{x, y});
        CheckMineAttack(positions, n, x, y);
        CheckReactionFire(x, y, false);
        break;
    }
}

void CommandFrame::OnUpdateSaveMovementCosts(CommandUI& ui)
{
    ui.Enable(!Game->RuleIsOn(RuleManualDefensiveFire));
}

void CommandFrame::OnStepMove(unsigned id)
{
    RefreshStatus();
    const HexCoord hot = Map->HotSpot();
    Pair next;
    // At the map's edge NeighborHex gives false and the key does nothing. With Alt held the step
    // becomes an A/I order to the neighbouring hex, as MoveToAdjacentHex ends in MoveOrAiOrder.
    if (Game->map.NeighborHex(StepDirection(id), hot.column, hot.row, next)) MoveToAdjacentHex(next.x, next.y);
}

void CommandFrame::OnCombineBreakdown()
{
    // One menu command serves both directions: plain it combines, with Alt held it breaks down.
    // The key is read first, before later steps give the player time to let go of it.
    const bool breakdown = AltHeld();
    if (!CheckControl("Cannot Combine/Breakdown while under Remote Control")) return;
    int x = 0, y = 0, n = 0;
    int positions[kMaxSelected];
    if (!TakeSelection(x, y, positions, n)) return;
    String text;
    Game->CombineBreakdownCommand(text, x, y, positions, n, breakdown);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    // The old positions may no longer fit the changed stack, so the top line alone is selected
    // instead of the former selection.
    if (n > 0) {
        const int first = 0;
        ShowHexWithSelection(x, y, &first, 1);
    } else {
        RedrawHotSpot();
    }
    SetModified(true);
}

void CommandFrame::OnReconSpotting()
{
    // The rule is tested before control, so a game without it gets this message whoever has
    // control.
    if (!Game->RuleIsOn(RuleReconSpotting)) {
        ShowStatusError("Optional Rule Recon Spotting not enabled");
        return;
    }
    if (!CheckControl("Cannot perform Recon Spotting while under Remote Control")) return;
    int x = 0, y = 0, n = 0;
    int positions[kMaxSelected];
    if (!TakeSelection(x, y, positions, n)) return;
    String text;
    PairList hexes;
    Game->ReconSpottingCommand(text, x, y, positions, n, hexes);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    RedrawHotSpot();
    // The operation fills hexes with what it affected, and the same list serves the redraw and the
    // notification.
    Map->RedrawHexList(hexes);
    NotifyHexList(hexes);
    SetModified(true);
}

void CommandFrame::OnRemoveFromMap()
{
    if (!CheckControl("May not remove units under Remote Control")) return;
    RefreshStatus();
    ClearMoveUndo();
    if (MessageBox("OK to remove selected units from map?", "Remove Dialog", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The selection is read only after the question has been answered, so the command works on
    // what is selected at that moment.
    int x = 0, y = 0, n = 0;
    int positions[kMaxSelected];
    if (!TakeSelection(x, y, positions, n)) return;
    String text;
    // Must be read before the command runs: NotifyUnitRemoved gets the old count, which lets the
    // units removed now be told from earlier ones.
    const std::size_t removedBefore = Game->removedUnits.Count();
    Game->RemoveFromMapCommand(text, x, y, positions, n);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    SetModified(true);
    PlaceHotSpot(x, y);
    NotifyHexChanged(Pair{x, y});
    NotifyUnitRemoved(Pair{x, y}, removedBefore);
}

void CommandFrame::OnUndoLastMovement()
{
    // Fog of war on the side that is not moving is enough to refuse, whatever the moving side has.
    if (Game->HasFogOfWar(OtherSide(Game->turnState.sideToMove))) {
        ShowStatusError("No movement undo when FOW is in effect");
        return;
    }
    if (GetPlayMode() != 0) {
        ShowStatusError("No movement undo when using modems");
        return;
    }
    PairList hexes;
    // The hexes are collected before the undo, while the snapshots still exist; after
    // DiscardUndoSnapshots there would be nothing to tell which hexes to redraw.
    Game->CollectUndoHexes(hexes);
    Game->UndoLastMovement();
    Game->DiscardUndoSnapshots();
    Map->RedrawHexList(hexes);
    const HexCoord hot = Map->HotSpot();
    // The hot spot stays where it was, but placing it again brings its display in line with the
    // restored units.
    PlaceHotSpot(hot.column, hot.row);
}

void CommandFrame::MoveToAdjacentHex(int tx, int ty) { MoveOrAiOrder(tx, ty, false); }

void CommandFrame::MoveToHex(int tx, int ty) { MoveOrAiOrder(tx, ty, true); }

// Alt takes precedence over route: with it held, a step and a route move both become the same A/I
// order. The key is read before the control check.
void CommandFrame::MoveOrAiOrder(int tx, int ty, bool route)
{
    const bool alt = AltHeld();
    if (!CheckControl("Cannot move units while under Remote Control")) return;
    if (alt)
        IssueAiOrderToHex(tx, ty);
    else if (route)
        MoveAlongRoute(tx, ty);
    else
        MoveSelectedUnits(tx, ty);
}

// True only when the move was made and none of the four checks after it reported anything.
// MoveAlongRoute relies on this to end a route at the first refusal or incident.
bool CommandFrame::MoveSelectedUnits(int tx, int ty)
{
    int x = 0, y = 0, n = 0;
    int positions[kMaxSelected];
    if (!TakeSelection(x, y, positions, n)) return false;
    String text;
    Game->MoveUnitsCommand(text, x, y, tx, ty, positions, n);
    if (!text.Empty()) {
        Map->RedrawAroundHex(x, y);
        ShowStatusError(text.Text());
        return false;
    }
    SetModified(true);
    // The battle object put the moved units on top of the target stack.
    ToZeroBased(positions, n);
    // The target becomes the hot spot with the moved units selected. The next step of a route
    // depends on it, since TakeSelection starts again from the hot spot.
    ShowHexWithSelection(tx, ty, positions, n);
    Map->RedrawAroundHex(x, y);
    Map->RedrawAroundHex(tx, ty);
    NotifyStackMoved(Pair{x, y}, Pair{tx, ty});
    ToOneBased(positions, n);
    // Each result has its own variable so that all four checks run. Joined in one expression, the
    // first hit would skip the rest.
    const bool mine = CheckMineAttack(positions, n, tx, ty);
    const bool reaction = CheckReactionFire(tx, ty, true);
    const bool interdiction = CheckInterdiction(tx, ty);
    const bool deception = CheckDeceptionDisruption(positions, n, tx, ty);
    return !mine && !reaction && !interdiction && !deception;
}

// Walks the route hex by hex with MoveSelectedUnits, so each step has its own costs, redraws and
// checks, and units that are stopped stay in the last hex they reached.
void CommandFrame::MoveAlongRoute(int tx, int ty)
{
    RefreshStatus();
    const HexCoord hot = Map->HotSpot();
    const int x = hot.column, y = hot.row;
    ClearMoveUndo();
    int positions[kMaxSelected];
    const int n = SelectedPositions(positions);
    if (!AreSelectedUnitsUnderMyCommand(positions, n, x, y)) {
        ShowStatusError("Units are not under your command");
        return;
    }
    PairList route;
    // While reachable hexes are shaded, the route comes from that list; otherwise the battle
    // object searches for one, and a result other than 0 means that it found none.
    const bool failed = Map->ShadeMode() == kShadeReachable
                            ? RouteFromReachableList(route, x, y, tx, ty)
                            : Game->FindRoute(x, y, tx, ty, positions, n, route, false, true) != 0;
    if (failed) {
        ShowStatusError("There is no direct path to specified hex");
        return;
    }
    // Each step changes the selection in the information area. Reacting to that is switched off
    // until the route ends and made up for by one call below.
    InfoSelectionEnabled = false;
    for (const Pair& hex : route) {
        // The route may contain the starting hex, and a move from a hex to itself is no step.
        if (hex.x == x && hex.y == y) continue;
        if (!MoveSelectedUnits(hex.x, hex.y)) break;
    }
    // Reached after a full route and after a break alike; a new early exit from the loop must not
    // jump over it.
    InfoSelectionEnabled = true;
    if (Map->ShadeMode() != 0) OnInfoSelectionChanged();
}

void CommandFrame::IssueAiOrderToHex(int tx, int ty)
{
    RefreshStatus();
    ClearMoveUndo();
    const HexCoord hot = Map->HotSpot();
    int positions[kMaxSelected];
    const int n = SelectedPositions(positions);
    if (n == 0) {
        ShowStatusError("No units have been selected to issue A/I Orders");
        return;
    }
    if (Game->HexHolder(hot.column, hot.row) != Game->turnState.sideToMove) {
        ShowStatusError("Cannot issue A/I orders for units from other side");
        return;
    }
    // The first selected unit alone decides which formation gets the order, even when the
    // selection mixes several.
    const UnitNode* first = Game->UnitAtStackPosition(hot.column, hot.row, positions[0]);
    // A unit without a parent organisation has nobody to take the order.
    if (first == nullptr || first->value.type == nullptr || first->value.type->parent == nullptr) return;
    // Climbs as long as the parent's level is at least kDivisionLevel. In a chain with levels 5,
    // 4, 3 and 2 the order goes to the one with level 3; a parent already below that limit keeps
    // it.
    OobNode* formation = first->value.type->parent;
    while (formation->parent != nullptr && formation->parent->level >= kDivisionLevel) formation = formation->parent;
    // Tested after the climb, as command over the unit alone does not decide about the formation
    // above it.
    if (!IsUnitUnderMyCommand(formation)) {
        ShowStatusError("Units are not under your command");
        return;
    }
    // The formation's own order is marked with true and 1, those passed on to its children with
    // false and 0.
    Game->IssueAiOrder(formation, tx, ty, true);
    NotifyAiOrderIssued(formation, Pair{tx, ty}, 1);
    if (OobOrganization* organization = formation->AsOrganization()) {
        for (OobNode* child : organization->children) {
            // Children without an HQ unit or under someone else's command are passed over, while
            // the rest still get the order.
            if (!child->HasHqUnit() || !IsUnitUnderMyCommand(child)) continue;
            Game->IssueAiOrder(child, tx, ty, false);
            NotifyAiOrderIssued(child, Pair{tx, ty}, 0);
        }
    }
    HighlightOrganization(formation);
    Map->SetAiOrdersShown(true);
    SetModified(true);
}
