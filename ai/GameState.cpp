/*
 * Layers computer control over the inherited movement code, using a control value, a fog flag and
 * an order list for each side. Handing a side over, starting a game and entering a Movement phase
 * each rebuild the analysis maps and then choose a posture, and do so just for the side to move.
 * Scenario presets become orders when a side is handed over or a game starts. Loading instead
 * resumes the orders it has read, and expects the sections in the sequence in which saving writes
 * them.
 */
#include "ai/GameState.h"

#include <istream>
#include <ostream>
#include <set>

#include "model/Sides.h"

GameState::~GameState() = default;

String GameState::StatusTextWithAi() const
{
    String text = GameStatusText();
    const int side = turnState.sideToMove;
    // IsSide comes first because side is used as an array index. Any non-zero control value counts
    // as computer control.
    if (IsSide(side) && aiControl[side] != 0) text.AppendText(" A/I Control");
    return text;
}

// ---- Computer control ----

void GameState::SetAiControl(int side, bool fog)
{
    if (!IsSide(side)) return;
    aiControl[side] = 1;
    fogOfWar[side] = fog;
    // Orders are issued even when the other side is to move. The maps and the posture can wait, as
    // StartPhaseWithAi makes them when this side's Movement phase begins.
    IssueScenarioAiOrders(side);
    if (side != turnState.sideToMove) return;
    RebuildAiMaps();
    ChooseAiPosture();
    // Handed over in its Movement phase, the side starts the phase's passes
    // afresh: its arrived groups, engineer tasks and deception units too.
    if (turnState.phase == MovementPhase) RearmAiMove();
}

// Presets issued earlier have already left presetAiOrders, so emptying the list loses them: a
// later SetAiControl issues just the presets still in the scenario.
void GameState::ClearAiControl(int side)
{
    if (!IsSide(side)) return;
    aiControl[side] = 0;
    fogOfWar[side] = false;
    EmptyAiOrderList(side);
    ClearAiMoveForSide(side);
}

void GameState::SetFogOfWar(int side, bool fog)
{
    if (IsSide(side)) fogOfWar[side] = fog;
}

void GameState::ResetAiControl()
{
    ResetAiMove();
    for (int side = 0; side < 2; ++side) {
        aiControl[side] = 0;
        fogOfWar[side] = false;
        EmptyAiOrderList(side);
    }
}

// ---- New game and saved battles ----

bool GameState::StartAiForNewGame(std::istream& stream, const std::int32_t controls[2], const bool fogs[2],
                                  String& report, std::uint32_t rules)
{
    for (int side = 0; side < 2; ++side) {
        aiControl[side] = controls[side];
        fogOfWar[side] = fogs[side];
        EmptyAiOrderList(side);
    }
    const bool result = StartAiMoveForNewGame(stream, report, rules);
    // Looked up after the start has run, so the planning follows whatever turn state it leaves.
    const int s = turnState.sideToMove;
    if (IsSide(s) && aiControl[s] != 0) {
        IssueScenarioAiOrders(s);
        RebuildAiMaps();
        ChooseAiPosture();
    }
    // The waiting side gets its orders now, but no maps or posture. When no valid side is to move,
    // -1 makes the IsSide test below skip it.
    const int other = IsSide(s) ? OtherSide(s) : -1;
    if (IsSide(other) && aiControl[other] != 0) IssueScenarioAiOrders(other);
    return result;
}

bool GameState::ReadGameState(std::istream& stream, bool upgrade)
{
    // Cleared before anything is read, so a load that fails in ReadAiMoveState does not keep the
    // previous battle's control, fog or orders.
    for (int side = 0; side < 2; ++side) {
        aiControl[side] = 0;
        fogOfWar[side] = false;
        EmptyAiOrderList(side);
    }
    if (!ReadAiMoveState(stream, upgrade)) return false;
    for (int side = 0; side < 2; ++side) {
        long long control = 0, fog = 0;
        if (!(stream >> control >> fog)) return false;
        aiControl[side] = static_cast<std::int32_t>(control);
        fogOfWar[side] = fog != 0;
    }
    for (int side = 0; side < 2; ++side) {
        ReadAiOrderList(stream, side);
        DropUnfitOrders(side);
    }
    const int s = turnState.sideToMove;
    // A player's side counts too if it still has orders, since those are resumed as well.
    if (IsSide(s) && (aiControl[s] != 0 || !aiOrders[s].Empty())) {
        RebuildAiMaps();
        ResumeAiMoveOrders();
    }
    return true;
}

// Keeps the first record of each formation: for A, B, A the second A goes. The null test must
// precede the nation lookup, and the insertion comes last so that a record rejected for another
// reason is never entered in the set.
void GameState::DropUnfitOrders(int side)
{
    std::set<const OobNode*> listed;
    AiOrderList& list = aiOrders[side];
    for (AiOrderNode* node = list.Head(); node;) {
        // Taken before Remove, after which the node can no longer be relied on.
        AiOrderNode* next = node->next;
        const OobNode* formation = node->value.formation;
        if (!formation || SideOfNation(formation->nation) != side || !listed.insert(formation).second)
            list.Remove(node);
        node = next;
    }
}

bool GameState::WriteGameState(std::ostream& stream) const
{
    if (!WriteScenario(stream)) return false;
    for (int side = 0; side < 2; ++side) stream << aiControl[side] << ' ' << (fogOfWar[side] ? 1 : 0) << '\n';
    for (int side = 0; side < 2; ++side) WriteAiOrderList(stream, side);
    // Stream errors stick, so this one test also covers the control lines and orders written
    // above.
    return !stream.fail();
}

// ---- The start of every phase ----

String GameState::StartPhaseWithAi(PairList& hexes, IntList& reinforced, IntList& released, IntList& supplied,
                                   IntList& restored, IntList& airList, IntList& withdrawn)
{
    // The movement layer arms its passes only for a side that has orders now.
    const int s = turnState.sideToMove;
    // Must be taken before StartPhaseAiMove, because RefreshAiOrders below can change the list and
    // hide whether the passes were armed.
    const bool hadOrders = IsSide(s) && !aiOrders[s].Empty();
    String report;
    StartPhaseAiMove(report, hexes, reinforced, released, supplied, restored, airList, withdrawn);
    const int mover = turnState.sideToMove;
    if (turnState.phase != MovementPhase || !IsSide(mover)) return report;
    if (aiControl[mover] != 0) {
        RebuildAiMaps();
        RefreshAiOrders();
        ChooseAiPosture();
        // The movement layer armed no pass for a side without orders.
        if (!hadOrders) RearmAiMove();
    } else if (!aiOrders[mover].Empty()) {
        // A player's side with orders gets fresh maps and order upkeep, but no posture is chosen
        // for it.
        RebuildAiMaps();
        RefreshAiOrders();
    }
    return report;
}

// ---- The scenario's orders ----

void GameState::IssueScenarioAiOrders(int side)
{
    for (PresetAiOrderList::Node* node = presetAiOrders.Head(); node;) {
        PresetAiOrderList::Node* next = node->next;
        OobNode* formation = node->value.formation;
        // A formation the order of battle lacks keeps its order in the scenario.
        const bool known = formation && oob.FindOobById(formation->id) == formation;
        // The lookup must return this very node, so another formation with the same id does not
        // pass. Removing what was issued keeps a second call from issuing it again, while the
        // other side's presets stay for their own call.
        if (known && SideOfNation(formation->nation) == side) {
            IssuePresetAiOrder(formation, node->value.column, node->value.row);
            presetAiOrders.Remove(node);
        }
        node = next;
    }
}

// Gives the same target to the formation and, recursively, to its subordinate organisations with a
// headquarters. A division with three such regiments, themselves without any below, makes four
// calls.
void GameState::IssuePresetAiOrder(OobNode* formation, int x, int y)
{
    if (!formation) return;
    IssueAiOrder(formation, x, y, true);
    // A -1 in either coordinate marks a hold: (-1, 12) is flagged as a hold, (30, 12) as a hex.
    // Without an own order to be found, there is nothing to flag.
    if (AiOrder* order = OwnOrderOf(formation))
        order->flags |= (x == -1 || y == -1) ? AiOrderFromScenarioHold : AiOrderFromScenarioHex;
    OobOrganization* org = formation->AsOrganization();
    if (!org) return;
    // An organisation without a headquarters is passed over together with everything below it.
    for (OobNode* child : org->children)
        if (child && child->AsOrganization() && child->HasHqUnit()) IssuePresetAiOrder(child, x, y);
}
