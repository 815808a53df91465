#pragma once
// The Units menu's lists of scheduled events: reinforcements, releases,
// withdrawals, supply variations, air availability changes, and the
// strategies with their operations. Events of a side under fog of war are not
// listed; the other side's fog hides an event's probability.

#include <memory>
#include <vector>

#include "mapview/Callback.h"
#include "model/Lists.h"
#include "model/ScheduledEvents.h"
#include "model/String.h"
#include "platform/core/Dialog.h"

class GameState;

// ---- Line texts ----
// "[* ]<date> (<p>%|??) at (x, y) [carrier ]<group label>".
String ReinforcementLine(const Reinforcement& event, bool overdue, bool otherFogged);
// "[* ]<date> (<p>%[T]|??) <side> <entry>".
String ReleaseLine(const DateTime& date, int probability, bool triggered, bool overdue, bool otherFogged,
                   const char* side, const char* entry);
// "<side> <p>% [ONE TIME ]Change = <c>%[ Starting <day> <month> <year>]".
String SupplyVariationLine(const SupplyVariation& variation, const DateTime& today);
// "<side> <date> AVAIL|NOAVAIL <first unit>[, <parent>][, ...]".
String AirAvailabilityLine(const AirAvailabilityChange& change);
// "<side>: <name> <date> (<n> Operations)".
String StrategyLine(const Strategy& strategy);
// "<name> (<n> Reinforcements)".
String OperationLine(const Operation& operation);

// A list of one battle's events over a single list box.
class EventListDialog : public Dialog {
public:
    EventListDialog(const char* templateName, Window* parent, GameState* battle, unsigned listId);
    ~EventListDialog() override;

    void SetBattle(GameState* b) { battle = b; }
    void SetSelectCallback(std::unique_ptr<Callback> callback) { onSelect = std::move(callback); }
    ListBox& EventList() { return list; }

    bool OnInitDialog() override;

protected:
    virtual void FillEventList() = 0;
    virtual void PlaceEventDialog();
    void CallSelect()
    {
        if (onSelect) onSelect->Invoke();
    }

    GameState* battle;
    ListBox list;

private:
    std::unique_ptr<Callback> onSelect;
};

// Scheduled reinforcements: a selected line scrolls to its hex, a double click
// shows its units.
class ScheduleDialog : public EventListDialog {
public:
    static constexpr unsigned kListId = 101;
    ScheduleDialog(const char* templateName, Window* parent, GameState* battle);

    void SetSymbolStyle(int style) { symbolStyle = style; }
    // The selected line's hex, (-1, -1) without a selection.
    Pair SelectedHex() const;
    const PairList& Hexes() const { return hexes; }

    DECLARE_MESSAGE_MAP()

protected:
    void FillEventList() override;
    void OnSelChange() { CallSelect(); }
    void OnDoubleClick();

private:
    PairList hexes;
    std::vector<const Reinforcement*> listed;
    int symbolStyle = 1;
};

// Releases and withdrawals: a selected line highlights its organisation.
class ScheduledEntryDialog : public EventListDialog {
public:
    static constexpr unsigned kListId = 101;
    ScheduledEntryDialog(const char* templateName, Window* parent, GameState* battle);

    // The selected event's order-of-battle entry, none without a selection.
    const OobNode* SelectedEntry() const { return selectedEntry; }

    DECLARE_MESSAGE_MAP()

protected:
    void OnSelChange();
    void OnDoubleClick() { OnOK(); }
    // One event's line, unless its side is under fog of war.
    void AddEntryLine(const DateTime& date, int probability, bool triggered, const OobNode* entry);

    std::vector<const OobNode*> entries;

private:
    const OobNode* selectedEntry = nullptr;
};

class ReleaseDialog : public ScheduledEntryDialog {
public:
    using ScheduledEntryDialog::ScheduledEntryDialog;

protected:
    void FillEventList() override;
};

class WithdrawDialog : public ScheduledEntryDialog {
public:
    using ScheduledEntryDialog::ScheduledEntryDialog;

protected:
    void FillEventList() override;
};

class SupplyVarDialog : public EventListDialog {
public:
    static constexpr unsigned kListId = 1018;
    SupplyVarDialog(Window* parent, GameState* battle);

protected:
    void FillEventList() override;
    void PlaceEventDialog() override { CentreOverOwner(); }
};

// A double click lists the change's units.
class AirAvailDialog : public EventListDialog {
public:
    static constexpr unsigned kListId = 1012;
    AirAvailDialog(Window* parent, GameState* battle);

    DECLARE_MESSAGE_MAP()

protected:
    void FillEventList() override;
    void PlaceEventDialog() override { CentreOverOwner(); }
    void OnDoubleClick();

private:
    std::vector<const AirAvailabilityChange*> listed;
};

// One operation's reinforcements; a selected line scrolls there, a double
// click shows its units. While open it is the current operation dialog.
class ViewOperationDialog : public EventListDialog {
public:
    static constexpr unsigned kListId = 101;
    ViewOperationDialog(Window* parent, const Operation& operation, Callback* scroll);
    ~ViewOperationDialog() override;

    Pair SelectedHex() const { return selected; }
    static ViewOperationDialog* Current() { return current; }

    DECLARE_MESSAGE_MAP()

protected:
    void FillEventList() override;
    void PlaceEventDialog() override;
    void OnSelChange();
    void OnDoubleClick();

private:
    const Operation& operation;
    Callback* scroll;
    Pair selected{-1, -1};
    static ViewOperationDialog* current;
};

// A strategy's operations; the one selected at close is the chosen one.
class ViewStrategyDialog : public EventListDialog {
public:
    static constexpr unsigned kListId = 101;
    ViewStrategyDialog(Window* parent, const Strategy& strategy, Callback* scroll);

    const Operation* ChosenOperation() const { return chosen; }

    DECLARE_MESSAGE_MAP()

protected:
    void FillEventList() override;
    void PlaceEventDialog() override;
    void OnDoubleClick();
    const Operation* SelectedOperation() const;
    LRESULT OnStrategyDestroy();

private:
    const Strategy& strategy;
    Callback* scroll;
    const Operation* chosen = nullptr;
};

// The strategies of the unfogged sides; a double click views one.
class StrategyDialog : public EventListDialog {
public:
    static constexpr unsigned kListId = 101;
    StrategyDialog(Window* parent, GameState* battle, Callback* scroll);

    DECLARE_MESSAGE_MAP()

protected:
    void FillEventList() override;
    void PlaceEventDialog() override;
    void OnDoubleClick();

private:
    std::vector<const Strategy*> listed;
    Callback* scroll;
};
