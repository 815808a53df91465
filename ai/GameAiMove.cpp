/*
 * Tracks how far the side to move has got with its standing orders, and puts that progress back to
 * a known start whenever the battle, the phase or an order list changes. The current order is a
 * pointer into a list node, so code that removes nodes must also renew or clear it. The order is
 * chosen or forgotten first and the cursors are set afterwards, because they are read from it. The
 * rest builds the action texts in reportText and looks up orders and tallies by formation.
 */
#include "ai/GameAiMove.h"

#include "model/HexMap.h"
#include "model/Sides.h"

const char* AiPostureName(int posture)
{
    switch (posture) {
    case PostureOwnExits: return "Own exits";
    case PostureBlockEnemyExits: return "Block enemy exits";
    case PostureWholeSide: return "Whole side";
    case PostureObjectives: return "Objectives";
    case PostureRegions: return "Regions";
    // A value outside the enumeration gives an empty text, not a null pointer.
    default: return "";
    }
}

// No order is current yet, so the cursors start at (-1, -1) while every pass is armed.
GameAiMove::GameAiMove() { RestartAiMove(); }

GameAiMove::~GameAiMove() = default;

// ---- Restart and scan helpers ----

int GameAiMove::ResetOrderScan()
{
    if (!currentOrder) {
        orderScan = Pair{-1, -1};
        moveTarget = Pair{-1, -1};
        return -1;
    }
    orderScan = ScanStart(currentOrder->scanCode, currentOrder->area);
    // The target is a copy: later changes to moveTarget leave the order's own objective as it was.
    moveTarget = Pair{currentOrder->objectiveX, currentOrder->objectiveY};
    return currentOrder->objectiveX;
}

void GameAiMove::AdvanceOrderScan()
{
    if (!currentOrder) {
        orderScan = Pair{-1, -1};
        return;
    }
    // Follows the order's own scan code within the order's own area, independent of the whole-map
    // cursor that NextScanHex moves.
    orderScan = ScanNext(orderScan, currentOrder->scanCode, currentOrder->area);
}

void GameAiMove::RestartAiMove()
{
    // Reads currentOrder, so callers set or forget the order before they restart.
    ResetOrderScan();
    reinforcementsPending = true;
    areaActionsPending = true;
    // The task pointer is not owned; taking the head again makes sure it points into the bridge
    // order list as it stands now.
    engineerTask = aiBridgeOrders.Head();
    deceptionPending = true;
}

void GameAiMove::ForgetCurrentOrder()
{
    // The scan cursor and move target keep their old values here; ResetOrderScan or RestartAiMove
    // brings them into line.
    currentOrder = nullptr;
    classPhase = 0;
    orderState = 0;
}

void GameAiMove::StartAtHead()
{
    // Without a side to move, or with an empty list, there is no head and the current order
    // becomes null.
    AiOrderNode* head = IsSide(turnState.sideToMove) ? aiOrders[turnState.sideToMove].Head() : nullptr;
    currentOrder = head ? &head->value : nullptr;
    classPhase = 0;
    orderState = 0;
}

// ---- Chain steps ----

void GameAiMove::ResetAiMove()
{
    // The index describes stacks as they stood before the reset and must not steer searches
    // afterwards.
    stackIndex.Invalidate();
    ResetAiMapsChain();
    ForgetCurrentOrder();
    RestartAiMove();
}

int GameAiMove::ClearAiMoveForSide(int side)
{
    // The progress kept here belongs to the side to move, so the other side needs no clearing. The
    // side is handed back unchanged.
    if (side == turnState.sideToMove) {
        ForgetCurrentOrder();
        RestartAiMove();
    }
    return side;
}

bool GameAiMove::StartAiMoveForNewGame(std::istream& stream, String& report, std::uint32_t rules)
{
    const bool result = StartNewBattleWithMaps(stream, report, rules);
    // These steps run even when the start failed: the order lists may have changed, and
    // currentOrder must not outlive the node it pointed to.
    stackIndex.Invalidate();
    ForgetCurrentOrder();
    RestartAiMove();
    return result;
}

bool GameAiMove::ReadAiMoveState(std::istream& stream, bool upgrade)
{
    const bool result = ReadBattleWithMaps(stream, upgrade);
    stackIndex.Invalidate();
    ForgetCurrentOrder();
    RestartAiMove();
    return result;
}

void GameAiMove::ResumeAiMoveOrders()
{
    // Outside a Movement phase with orders, progress is left exactly as it was.
    if (!IsSide(turnState.sideToMove) || aiOrders[turnState.sideToMove].Empty()) return;
    if (turnState.phase != MovementPhase) return;
    StartAtHead();
    RestartAiMove();
}

String& GameAiMove::StartPhaseAiMove(String& report, PairList& hexes, IntList& reinforced, IntList& released,
                                     IntList& supplied, IntList& restored, IntList& airList, IntList& withdrawn)
{
    // Evaluated anew before and after StartPhaseWithMaps, because that call may change the phase,
    // the side to move or the lists.
    const auto ordersToRun = [this] {
        return turnState.phase == MovementPhase && IsSide(turnState.sideToMove) &&
               !aiOrders[turnState.sideToMove].Empty();
    };
    // The stacks the index names only grow between builds: each phase starts afresh.
    stackIndex.Invalidate();
    if (ordersToRun()) ClearAiUnitMarks();
    StartPhaseWithMaps(report, hexes, reinforced, released, supplied, restored, airList, withdrawn);
    if (ordersToRun()) {
        StartAtHead();
        RestartAiMove();
    } else if (currentOrder && !IsSide(turnState.sideToMove)) {
        ForgetCurrentOrder();
    } else if (currentOrder) {
        // The current order belongs to the side to move's list, or there is none.
        bool owned = false;
        // Compares addresses only and never reads through currentOrder, so the test holds even
        // when the pointer belongs to the other side's list.
        for (AiOrder& order : aiOrders[turnState.sideToMove]) owned = owned || &order == currentOrder;
        if (!owned) StartAtHead();
    }
    return report;
}

void GameAiMove::ClearAiUnitMarks()
{
    // Clears the three marks and leaves the other phase flags of each unit alone.
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            for (Unit& unit : HexStackCell(x, y)) unit.phaseFlags &= ~(PhaseAiMark1 | PhaseAiMark2 | PhaseAiMark3);
}

void GameAiMove::EmptyAiOrderList(int side)
{
    if (!IsSide(side)) return;
    // The pointer is dropped while the nodes still exist; after Clear it would refer to a
    // destroyed order.
    for (AiOrder& order : aiOrders[side])
        if (&order == currentOrder) ForgetCurrentOrder();
    aiOrders[side].Clear();
}

// ---- Order-list hooks ----

int GameAiMove::AiOrderIssued(AiOrder&& order, bool replace)
{
    // Read before the order is moved away, since its formation may no longer be there after
    // InsertAiOrder. Without a formation the side is -1 and nothing is stored.
    const int side = order.formation ? SideOfNation(order.formation->nation) : -1;
    InsertAiOrder(std::move(order), replace);
    // A new order for the side to move starts the work again at the head, where a smaller
    // formation may now stand. The passes for reinforcements, area actions and deception are not
    // armed again; RestartAiMove does that.
    if (side == turnState.sideToMove) {
        StartAtHead();
        ResetOrderScan();
    }
    return side;
}

void GameAiMove::DeleteAiOrder(const OobNode* formation)
{
    RemoveAiOrder(formation);
    // The removed order may have been the current one, so the head is taken again after the
    // removal.
    StartAtHead();
    ResetOrderScan();
}

// ---- Reactions and texts ----

bool GameAiMove::CheckAiActionReactions(const int* positions, int count, Pair hex)
{
    // Both are always asked: each prepares what the shell carries out.
    const bool mines = CanMinesAttack(positions, count, hex.x, hex.y);
    const bool fire = SelectReactionFire(hex.x, hex.y, true);
    return mines || fire;
}

void GameAiMove::AiActionText(const char* label, const int* positions, int count, int x, int y)
{
    // For a hidden hex the same text appears whatever the action, so neither the label nor the
    // units give away what happened.
    if (!IsHexShownToOpponent(x, y)) {
        reportText = String("Moving units at unknown location\nto hex at unknown location");
        return;
    }
    reportText = String(label);
    reportText.AppendString(HexMap::LocationText(x, y));
    reportText.AppendText("\n");
    AppendUnitNames(positions, count, x, y);
}

void GameAiMove::AppendUnitNames(const int* positions, int count, int x, int y)
{
    // Stricter than the text's own test: a side under fog keeps its unit names hidden even when
    // the hex itself may be named.
    if (HasFogOfWar(turnState.sideToMove) || !map.IsOnMap(x, y)) return;
    for (int i = 0; i < count; ++i)
        if (const Unit* unit = StackPosition(x, y, positions[i])) {
            reportText.AppendText("     ");
            reportText.AppendString(UnitDisplayName(*unit, x, y, true));
            reportText.AppendText("\n");
        }
}

// The report methods from here on differ only in their label. Each replaces the previous
// reportText, and p holds n stack positions in hex (x, y).
void GameAiMove::ReportPlacing(const int* p, int n, int x, int y) { AiActionText("Placing reinforcements", p, n, x, y); }
void GameAiMove::ReportDiggingIn(const int* p, int n, int x, int y) { AiActionText("Units toggle Digging-In", p, n, x, y); }
void GameAiMove::ReportRailDamage(const int* p, int n, int x, int y) { AiActionText("Damaging rail line", p, n, x, y); }
void GameAiMove::ReportBridgeOperations(const int* p, int n, int x, int y)
{
    AiActionText("Performing bridge operations", p, n, x, y);
}
void GameAiMove::ReportDamageAttempt(const int* p, int n, int x, int y) { AiActionText("Attempting damage", p, n, x, y); }
void GameAiMove::ReportDeceptionDeploy(const int* p, int n, int x, int y)
{
    AiActionText("Deploying/redeploying Deception Unit", p, n, x, y);
}
void GameAiMove::ReportCombining(const int* p, int n, int x, int y) { AiActionText("Combining units", p, n, x, y); }

// ---- Shared look-ups ----

const FormationTally* GameAiMove::TallyOf(const OobNode* formation, const FormationTallyList& tallies)
{
    // The result points into the given tally list and lasts only as long as its node.
    const FormationTallyNode* node = FindAiOrder(formation, tallies);
    return node ? &node->value : nullptr;
}

AiOrder* GameAiMove::OwnOrderOf(const OobNode* formation)
{
    if (!formation) return nullptr;
    // The list is picked by the formation's nation, not by the side to move, so orders of the side
    // that is waiting are found too.
    const int side = SideOfNation(formation->nation);
    if (!IsSide(side)) return nullptr;
    AiOrderNode* node = FindAiOrder(formation, aiOrders[side]);
    return node ? &node->value : nullptr;
}

const AiOrder* GameAiMove::OwnOrderOf(const OobNode* formation) const
{
    // Casting const away is harmless here, as the other overload only searches and changes
    // nothing.
    return const_cast<GameAiMove*>(this)->OwnOrderOf(formation);
}

const OobOrganization* GameAiMove::OrderFormation() const
{
    // Also null when the order's formation is not an organisation, so callers have to test the
    // result.
    return currentOrder && currentOrder->formation ? currentOrder->formation->AsOrganization() : nullptr;
}
