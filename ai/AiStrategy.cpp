/*
 * Settles due strategy decisions one at a time: the battle object hands over the next strategy, an
 * operation is drawn from it, and the choice is applied before the battle is asked again. An
 * operation is a pointer into its strategy's own list, and the place functions turn that into a
 * number and back. The loops end only when the battle object reports nothing more due.
 */
#include "ai/AiStrategy.h"

#include "ai/GameState.h"
#include "model/Random.h"

const Operation* AiChooseOperation(const Strategy& strategy)
{
    const int count = static_cast<int>(strategy.operations.Count());
    if (count <= 0) return nullptr;
    // With 3 operations a draw of 0.5 gives 1, so the second is returned.
    int pick = static_cast<int>(NextRandom() * count);
    for (const Operation& operation : strategy.operations)
        if (pick-- == 0) return &operation;
    return nullptr;
}

int OperationPlace(const Strategy& strategy, const Operation* operation)
{
    int place = 1;
    for (const Operation& candidate : strategy.operations) {
        // Addresses are compared, so a copy of an operation has no place and gives 0.
        if (&candidate == operation) return place;
        ++place;
    }
    return 0;
}

const Operation* OperationAt(const Strategy& strategy, int place)
{
    if (place <= 0) return nullptr;
    for (const Operation& operation : strategy.operations)
        if (--place == 0) return &operation;
    return nullptr;
}

bool AiTakeStrategyDecisions(GameState& battle, const StrategyTaken& taken)
{
    const int side = battle.turnState.sideToMove;
    if ((side != 0 && side != 1) || battle.aiControl[side] == 0) return false;
    while (StrategyList::Node* strategy = battle.DueStrategyDecision()) {
        int index = 1;
        for (const StrategyList::Node* p = battle.strategies.Head(); p && p != strategy; p = p->next) ++index;
        IntList events;
        const Operation* chosen = AiChooseOperation(strategy->value);
        const int place = OperationPlace(strategy->value, chosen);
        battle.ApplyStrategyDecision(chosen, strategy, events);
        if (taken) taken(index, place, events);
    }
    return true;
}

void TakeUnplayedStrategyDecisions(GameState& battle)
{
    if (AiTakeStrategyDecisions(battle, nullptr)) return;
    while (StrategyList::Node* strategy = battle.DueStrategyDecision()) {
        IntList events;
        battle.ApplyStrategyDecision(nullptr, strategy, events);
    }
}
