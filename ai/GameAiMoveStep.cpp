// One action of the computer opponent's Movement phase: arrived groups are
// placed first, then the scenario's engineer tasks, the deception units, and
// last each order of the side's list in turn.

#include <algorithm>

#include "ai/GameAiMove.h"
#include "model/Sides.h"

String GameAiMove::AiMoveStep(PairList& path, std::vector<int>& positions, int& count, PairList& extra,
                              int& groupIndex, Direction& facingOut)
{
    facing = Direction(Direction::None);
    facingOut = facing;
    // One place for the actions of one unit; the placement of a group and a
    // helicopter hop, which list more, make room of their own.
    if (positions.empty()) positions.resize(1);
    stepPositions = &positions;
    struct Forget {
        std::vector<int>*& p;
        ~Forget() { p = nullptr; }
    } forget{stepPositions};
    const auto done = [&] { return reportText; };
    // A pass that gives up may leave hexes behind; each starts on an empty path.
    const auto fresh = [&] {
        path.Clear();
        count = 0;
        return true;
    };
    if (AiPlaceReinforcements(path, positions, count, extra, groupIndex)) return done();
    if (fresh() && AiEngineerTasks(path, positions.data(), count)) {
        facingOut = facing;
        return done();
    }
    if (fresh() && AiDeployDeception(path, extra)) {
        count = 0;
        return done();
    }
    while (currentOrder) {
        if (fresh() && AiOrderStep(path, positions.data(), count)) {
            facingOut = facing;
            return done();
        }
        AiOrderNode* node = nullptr;
        for (AiOrderNode* p = AiOrderListOf(turnState.sideToMove).Head(); p; p = p->next)
            if (&p->value == currentOrder) node = p;
        currentOrder = node && node->next ? &node->next->value : nullptr;
        classPhase = 0;
        orderState = 0;
        lineTooLong = false;
        unitsPerLineHex = 1;
        ResetOrderScan();
    }
    fresh();
    return String();
}

bool GameAiMove::AiOrderStep(PairList& path, int* positions, int& count)
{
    if (!currentOrder || (currentOrder->flags & AiOrderFromScenarioHold)) return false;
    // An order read from a file may aim at no hex of this map.
    if (!map.IsOnMap(currentOrder->objectiveX, currentOrder->objectiveY)) return false;
    if (AiRunOrderClassPhases(path, positions, count)) return true;
    path.Clear();
    count = 0;
    if (AiOrderUnitDecisions(path, positions, count)) return true;
    path.Clear();
    count = 0;
    return AiOrderAreaActions(path, positions, count);
}

bool GameAiMove::AiPlaceReinforcements(PairList& path, std::vector<int>& positions, int& count, PairList& extra,
                                       int& groupIndex)
{
    if (!reinforcementsPending || !IsSide(turnState.sideToMove)) return false;
    int index = 0;
    for (ArrivedGroupList::Node* node = ArrivedGroups(-1).Head(); node;) {
        ArrivedGroupList::Node* next = node->next;
        ++index;
        path.Clear();
        count = 0;
        if (AiPlaceGroup(node->value, index, path, positions, count, extra, groupIndex)) return true;
        node = next;
    }
    reinforcementsPending = false;
    return false;
}

bool GameAiMove::AiPlaceGroup(UnitGroup& group, int index, PairList& path, std::vector<int>& positions, int& count,
                              PairList& extra, int& groupIndex)
{
    const std::uint64_t serial = group.serial;
    Pair hex{-1, -1};
    std::vector<int> placed;
    int n = 0;
    // The group is freed here when its last units are placed.
    if (!PlaceReinforcements(group, placed, n, hex, extra)) return false;
    if (positions.size() < placed.size()) positions.resize(placed.size());
    std::copy(placed.begin(), placed.end(), positions.begin());
    count = n;
    ReportPlacing(positions.data(), count, hex.x, hex.y);
    path.Append(hex);
    CheckAiActionReactions(positions.data(), count, hex);
    if (map.IsOnMap(hex.x, hex.y))
        for (const Unit& unit : HexStackCell(hex.x, hex.y))
            for (AiOrder& order : AiOrderListOf(turnState.sideToMove)) OfferUnitToOrder(unit, hex.x, hex.y, order);
    if (serial != lastPlacedGroup) {
        lastPlacedGroup = serial;
        groupIndex = index;
    }
    return true;
}

void GameAiMove::RearmAiMove()
{
    ClearAiUnitMarks();
    StartAtHead();
    RestartAiMove();
}
