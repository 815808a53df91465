/*
 * Declares three nested list dialogs and two small entry dialogs that supply a new strategy's or
 * operation's values. The list dialogs edit the game's lists through the pointers they are given,
 * and the entry dialogs only collect input for their caller to append. Results are left in public
 * members, to be read after DoModal.
 */
#pragma once
// Units/Strategies: strategies of the battle, their operations and the
// operations' reinforcement groups, and the chosen pair (strategy, operation)
// that Add Reinforcement and the palette follow.

#include <string>

#include "model/ScheduledEvents.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class GameState;

std::string StrategyLine(const Strategy& strategy);
std::string OperationLine(const Operation& operation);

class StrategyDialog : public Dialog {
public:
    // Strategy and operation give the initial choice; a null strategy selects the default line.
    // Non-null ones must be elements of the game's own lists, because they are matched by address.
    StrategyDialog(Window* parent, GameState* game, Strategy* strategy, Operation* operation);
    bool OnInitDialog() override;
    // True once anything was added or deleted here or in a dialog opened from here, even if the
    // dialog was not closed with OK.
    bool Changed() const { return changed; }
    void OnSelectLine();
    void OnAdd();
    void OnDelete();
    void OnDoubleClick();

    // Follows the selection while the dialog runs, so it can differ from the initial choice
    // without an OK.
    Strategy* chosenStrategy;
    Operation* chosenOperation;

    DECLARE_MESSAGE_MAP()

private:
    void Rebuild();
    GameState* game;
    ListBox list;
    bool changed = false;
};

class AddStrategyDialog : public Dialog {
public:
    AddStrategyDialog(Window* parent, const DateTime& date);
    bool OnInitDialog() override;
    void OnOK() override;
    // The three results count only after IDOK; until then date holds the starting value.
    String name;
    std::int32_t side = 0;
    DateTime date;

private:
    ComboBox sides, year, month, day, hour;
};

class ViewStrategyDialog : public Dialog {
public:
    ViewStrategyDialog(Window* parent, GameState* game, Strategy* strategy, Operation* operation);
    bool OnInitDialog() override;
    bool Changed() const { return changed; }
    void OnSelectLine();
    void OnAdd();
    void OnDelete();
    void OnDoubleClick();

    Operation* chosenOperation;

    DECLARE_MESSAGE_MAP()

private:
    void Rebuild();
    GameState* game;
    // Not owned; it must stay in the game's list while this dialog is open.
    Strategy* strategy;
    ListBox list;
    bool changed = false;
};

class AddOperationDialog : public Dialog {
public:
    explicit AddOperationDialog(Window* parent);
    void OnOK() override;
    String name;
};

class ViewOperationDialog : public Dialog {
public:
    ViewOperationDialog(Window* parent, GameState* game, Operation* operation);
    bool OnInitDialog() override;
    bool Changed() const { return changed; }
    void OnDelete();
    void ShowReinforcementUnits();

    DECLARE_MESSAGE_MAP()

private:
    void Rebuild();
    GameState* game;
    Operation* operation;
    ListBox list;
    bool changed = false;
};
