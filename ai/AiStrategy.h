#pragma once
// Strategy decisions of the side the computer plays: at a decision point it
// takes one of the strategy's operations at random. The main window's turn
// layer and the headless play-through take them alike, so both draw the same
// numbers.

#include <functional>

#include "model/Lists.h"

class GameState;
struct Operation;
struct Strategy;

// One draw; none for a strategy without operations.
const Operation* AiChooseOperation(const Strategy& strategy);

// The 1-based place of an operation in its strategy, 0 for none; and back.
int OperationPlace(const Strategy& strategy, const Operation* operation);
const Operation* OperationAt(const Strategy& strategy, int place);

// Every due decision of the side to move when the computer plays it; `taken`
// hears of each with the strategy's 1-based place in the list (counted before
// it was removed), the chosen operation's place (OperationPlace) and the
// reinforcement groups that arrived. False when the side to move is not the
// computer's (nothing is taken).
using StrategyTaken = std::function<void(int strategy, int operation, const IntList& arrived)>;
bool AiTakeStrategyDecisions(GameState& battle, const StrategyTaken& taken);

// A play-through without players (the headless checks): the computer's side
// as above; another side takes no operation at its due decisions.
void TakeUnplayedStrategyDecisions(GameState& battle);
