/*
 * Formats scheduled events as single lines and shows them in list box dialogs. EventListDialog
 * drives the opening: it empties the list, lets the derived class fill it, then places the window.
 * Where a row has to lead back to its event, the filling either keeps a container in step with the
 * rows or lists everything, so that row i is the i-th element. These containers hold pointers into
 * the game state's own lists, which must not change while a dialog is open. Strategies open
 * operations, and operations open unit counters, each as a nested modal dialog, with one scroll
 * callback handed down.
 */
#include "shell/ScheduleDialogs.h"

#include <string>

#include "ai/GameState.h"
#include "model/HexMap.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/core/Resources.h"
#include "shell/CounterListDialog.h"
#include "shell/DialogPlacement.h"
#include "shell/UnitListDialog.h"
#include "shell/UnitsDialogs.h"

namespace {

constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// LBS_SORT is left out on purpose of the row numbers: lines must stay in the order they were
// added, because handlers use the row as an index. LBS_NOTIFY is needed for the selection and
// double-click messages.
constexpr std::uint32_t kListStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

// A heading (or none), one list filling the dialog and a row of buttons at its foot.
DialogTemplate ListTemplate(const char* name, const char* caption, int cx, int cy, unsigned listId,
                            const char* heading, std::initializer_list<std::pair<unsigned, const char*>> buttons)
{
    DialogTemplate t{name, caption, 0, 0, cx, cy, kDialogStyle, {}};
    int top = 6;
    // Without a heading the list moves up from 14 to 6.
    if (heading) {
        t.items.push_back({ControlKind::Static, 0, heading, 6, 4, cx - 12, 9, SS_LEFT});
        top = 14;
    }
    const int buttonTop = cy - 20;
    // The list ends 4 units above the buttons: with cy = 130 and a heading, buttonTop is 110 and
    // the height is 110 - 4 - 14 = 92.
    t.items.push_back({ControlKind::ListBox, listId, "", 6, top, cx - 12, buttonTop - 4 - top, kListStyle});
    const int n = static_cast<int>(buttons.size());
    // Equal gaps before, between and after the buttons, each 50 wide. For cx = 350 and two buttons
    // the gap is (350 - 100) / 3 = 83, so they start at 83 and 216; the rounding remainder falls
    // to the right edge.
    const int step = (cx - n * 50) / (n + 1);
    int x = step;
    for (const auto& [id, text] : buttons) {
        t.items.push_back({ControlKind::Button, id, text, x, buttonTop, 50, 14,
                           WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : 0u)});
        x += 50 + step;
    }
    return t;
}

const DialogTemplate kScheduleTemplate =
    ListTemplate("ScheduleDialog", "Scheduled Dialog", 350, 130, ScheduleDialog::kListId,
                 "Scheduled Reinforcements (Select to scroll, double-click to view):", {{IDOK, "OK"}, {IDHELP, "Help"}});
// The 101 here and in the next template has to equal ScheduledEntryDialog::kListId, the id its
// constructor attaches the list to.
const DialogTemplate kReleaseTemplate = ListTemplate("ReleaseDialog", "Release Dialog", 300, 84, 101, nullptr,
                                                     {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}});
const DialogTemplate kWithdrawTemplate = ListTemplate("WithdrawDialog", "Withdrawal Dialog", 300, 84, 101, nullptr,
                                                      {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}});
const DialogTemplate kViewOperationTemplate =
    ListTemplate("ViewOperationDialog", "View Operation Dialog", 350, 133, ViewOperationDialog::kListId,
                 "Reinforcements (Select to scroll, double-click to view):", {{IDOK, "OK"}});
const DialogTemplate kViewStrategyTemplate =
    ListTemplate("ViewStrategyDialog", "View Strategy Dialog", 246, 116, ViewStrategyDialog::kListId,
                 "Operations (Double-click to view):", {{IDOK, "OK"}, {IDHELP, "Help"}});
const DialogTemplate kStrategyTemplate =
    ListTemplate("StrategyDialog", "Strategy Dialog", 255, 135, StrategyDialog::kListId,
                 "Available strategies (Double-click to view):", {{IDOK, "OK"}, {IDHELP, "Help"}});
const DialogTemplate kSupplyVarTemplate =
    ListTemplate("SupplyVarDialog", "Supply Variation Dialog", 330, 137, SupplyVarDialog::kListId,
                 "Supply Variations:", {{IDOK, "OK"}, {IDHELP, "Help"}});
const DialogTemplate kAirAvailTemplate =
    ListTemplate("AirAvailDialog", "Air Availability Dialog", 393, 141, AirAvailDialog::kListId,
                 "Air Availability Changes", {{IDOK, "OK"}, {IDHELP, "Help"}});

const ResourceRegistration kScheduleResources([] {
    for (const DialogTemplate* t : {&kScheduleTemplate, &kReleaseTemplate, &kWithdrawTemplate, &kViewOperationTemplate,
                                    &kViewStrategyTemplate, &kStrategyTemplate, &kSupplyVarTemplate, &kAirAvailTemplate})
        RegisterDialogTemplate(t);
});

// Without a battle no side counts as fogged.
bool Fogged(const GameState* battle, int side) { return battle && battle->HasFogOfWar(side); }

// -1 stands for a missing entry.
int EntrySide(const OobNode* entry) { return entry ? SideOfNation(entry->nation) : -1; }

}  // namespace

// ---- Line texts ----

String ReinforcementLine(const Reinforcement& event, bool overdue, bool otherFogged)
{
    std::string line = overdue ? "* " : "";
    line += event.date.DateTimeText().Std() + " (";
    line += otherFogged ? "??" : std::to_string(event.probability) + "%";
    line += ")";
    line += HexMap::LocationText(event.group.column, event.group.row).Std();
    line += " ";
    line += CarrierText(event.group.flags);
    line += GroupLabel(event.group).Std();
    return String(line);
}

String ReleaseLine(const DateTime& date, int probability, bool triggered, bool overdue, bool otherFogged,
                   const char* side, const char* entry)
{
    std::string line = overdue ? "* " : "";
    line += date.DateTimeText().Std() + " (";
    if (otherFogged) {
        line += "??";
    } else {
        line += std::to_string(probability) + "%";
        if (triggered) line += "T";
    }
    line += ") ";
    line += side;
    line += " ";
    line += entry;
    return String(line);
}

String SupplyVariationLine(const SupplyVariation& variation, const DateTime& today)
{
    std::string line = SideName(variation.side);
    line += " " + std::to_string(variation.probability) + "% ";
    if (variation.oneTime) line += "ONE TIME ";
    line += "Change = " + std::to_string(variation.change) + "%";
    // A start date is added only while it still lies ahead; a variation already in force is shown
    // without one.
    if (DateBefore(today, variation.date)) {
        line += " Starting " + std::to_string(variation.date.day) + " " + MonthName(variation.date.month) + " " +
                std::to_string(variation.date.year);
    }
    return String(line);
}

String AirAvailabilityLine(const AirAvailabilityChange& change)
{
    std::string line = SideName(AirAvailabilitySide(change));
    line += " " + change.date.DateTimeText().Std() + (change.available ? " AVAIL " : " NOAVAIL ");
    // Only the first unit is named. With an empty list the line ends after the availability word,
    // and if the first unit can't be resolved its name is left out but ", ..." still tells that
    // more follow.
    if (const IntList::Node* first = change.units.Head()) {
        if (const OobUnit* unit = change.UnitAt(first)) {
            line += unit->name.Std();
            if (unit->parent) line += ", " + unit->parent->name.Std();
        }
        if (first->next) line += ", ...";
    }
    return String(line);
}

String StrategyLine(const Strategy& strategy)
{
    return String(std::string(SideName(strategy.side)) + ": " + strategy.name.Std() + " " +
                  strategy.date.DateTimeText().Std() + " (" + std::to_string(strategy.operations.Count()) +
                  " Operations)");
}

String OperationLine(const Operation& operation)
{
    return String(operation.name.Std() + " (" + std::to_string(operation.reinforcements.Count()) + " Reinforcements)");
}

// ---- EventListDialog ----

EventListDialog::EventListDialog(const char* templateName, Window* parent, GameState* battle, unsigned listId)
    : Dialog(templateName, parent), battle(battle)
{
    SubclassDlgItem(listId, &list);
}

EventListDialog::~EventListDialog() = default;

// Derived dialogs override the filling and placing steps, not this order. Emptying the list first
// makes the new rows start at 0, as the containers filled alongside them do.
bool EventListDialog::OnInitDialog()
{
    list.ResetContent();
    FillEventList();
    PlaceEventDialog();
    return true;
}

void EventListDialog::PlaceEventDialog() { PlaceDialogAtThreeQuarters(*this, Owner()); }

// ---- ScheduleDialog ----

BEGIN_MESSAGE_MAP(ScheduleDialog, EventListDialog)
    ON_LBN_SELCHANGE(ScheduleDialog::kListId, OnSelChange)
    ON_LBN_DBLCLK(ScheduleDialog::kListId, OnDoubleClick)
END_MESSAGE_MAP()

ScheduleDialog::ScheduleDialog(const char* templateName, Window* parent, GameState* battle)
    : EventListDialog(templateName, parent, battle, kListId)
{
}

void ScheduleDialog::FillEventList()
{
    // Row i, the i-th hex and listed[i] must describe the same event. Both containers are
    // therefore cleared together, and a fogged event is skipped before anything is added to any of
    // the three.
    hexes.Clear();
    listed.clear();
    if (!battle) return;
    for (const Reinforcement& event : battle->reinforcements) {
        const int side = UnitGroupSide(event.group);
        if (Fogged(battle, side)) continue;
        // Overdue means dated before the current turn, which puts "* " in front of the line.
        const bool overdue = DateBefore(event.date, battle->turnState.date);
        // With sides numbered 0 and 1, 1 - side is the other one; its fog hides the probability
        // but not the event.
        list.AddString(ReinforcementLine(event, overdue, Fogged(battle, 1 - side)).Text());
        hexes.Append(Pair{event.group.column, event.group.row});
        listed.push_back(&event);
    }
}

Pair ScheduleDialog::SelectedHex() const
{
    int i = list.GetCurSel();
    // GetCurSel gives a negative value when nothing is selected. Otherwise i counts down along the
    // hexes: for row 2 the tests see 2, 1, 0 and the third hex is returned.
    if (i < 0) return Pair{-1, -1};
    for (const Pair& hex : hexes)
        if (i-- == 0) return hex;
    return Pair{-1, -1};
}

void ScheduleDialog::OnDoubleClick()
{
    const int i = list.GetCurSel();
    // Covers both a double click without a selection and a row beyond the recorded events.
    if (i < 0 || i >= static_cast<int>(listed.size())) return;
    CounterListDialog counters(this, listed[static_cast<size_t>(i)]->group.units, symbolStyle);
    counters.DoModal();
}

// ---- Releases and withdrawals ----

BEGIN_MESSAGE_MAP(ScheduledEntryDialog, EventListDialog)
    ON_LBN_SELCHANGE(ScheduledEntryDialog::kListId, OnSelChange)
    ON_LBN_DBLCLK(ScheduledEntryDialog::kListId, OnDoubleClick)
END_MESSAGE_MAP()

ScheduledEntryDialog::ScheduledEntryDialog(const char* templateName, Window* parent, GameState* battle)
    : EventListDialog(templateName, parent, battle, kListId)
{
}

void ScheduledEntryDialog::OnSelChange()
{
    const int i = list.GetCurSel();
    // Set before the callback runs, so that a callback asking SelectedEntry() gets the new entry.
    // Without a valid row the entry becomes null, and the callback is still called.
    selectedEntry = i >= 0 && i < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(i)] : nullptr;
    CallSelect();
}

// Needs a battle, as it reads the turn date from it; both callers return early without one. Line
// and entry are added together or not at all, which keeps entries[i] matched to row i for
// OnSelChange.
void ScheduledEntryDialog::AddEntryLine(const DateTime& date, int probability, bool triggered, const OobNode* entry)
{
    const int side = EntrySide(entry);
    if (Fogged(battle, side)) return;
    list.AddString(ReleaseLine(date, probability, triggered, DateBefore(date, battle->turnState.date),
                               Fogged(battle, 1 - side), SideName(side), OobNodeName(entry).Text())
                       .Text());
    entries.push_back(entry);
}

void ReleaseDialog::FillEventList()
{
    // Cleared before the test for a battle, so no pointers from an earlier filling remain.
    entries.clear();
    if (!battle) return;
    for (const Release& event : battle->releases)
        AddEntryLine(event.date, event.probability, event.triggered, event.organization);
}

void WithdrawDialog::FillEventList()
{
    entries.clear();
    if (!battle) return;
    // Withdrawals pass false for the trigger, so their lines never carry the "T".
    for (const Withdrawal& event : battle->withdrawals)
        AddEntryLine(event.date, event.probability, false, event.organization);
}

// ---- Supply variations and air availability ----

SupplyVarDialog::SupplyVarDialog(Window* parent, GameState* battle)
    : EventListDialog("SupplyVarDialog", parent, battle, kListId)
{
}

void SupplyVarDialog::FillEventList()
{
    // No container is kept alongside these rows, since this dialog handles no selection or double
    // click.
    if (!battle) return;
    for (const SupplyVariation& variation : battle->supplyVariations)
        if (!Fogged(battle, variation.side))
            list.AddString(SupplyVariationLine(variation, battle->turnState.date).Text());
}

BEGIN_MESSAGE_MAP(AirAvailDialog, EventListDialog)
    ON_LBN_DBLCLK(AirAvailDialog::kListId, OnDoubleClick)
END_MESSAGE_MAP()

AirAvailDialog::AirAvailDialog(Window* parent, GameState* battle)
    : EventListDialog("AirAvailDialog", parent, battle, kListId)
{
}

void AirAvailDialog::FillEventList()
{
    listed.clear();
    if (!battle) return;
    for (const AirAvailabilityChange& change : battle->airChanges) {
        const int side = AirAvailabilitySide(change);
        // A change whose side comes back as -1 is left out before fog is asked about, and gets no
        // place in listed either.
        if (side == -1 || Fogged(battle, side)) continue;
        list.AddString(AirAvailabilityLine(change).Text());
        listed.push_back(&change);
    }
}

void AirAvailDialog::OnDoubleClick()
{
    const int i = list.GetCurSel();
    if (i < 0 || i >= static_cast<int>(listed.size())) return;
    UnitListDialog units(this, listed[static_cast<size_t>(i)]->units);
    units.DoModal();
}

// ---- Operations and strategies ----

ViewOperationDialog* ViewOperationDialog::current = nullptr;

// This dialog has no battle: the constructor hands a null one to the base and works from the
// operation alone.
BEGIN_MESSAGE_MAP(ViewOperationDialog, EventListDialog)
    ON_LBN_SELCHANGE(ViewOperationDialog::kListId, OnSelChange)
    ON_LBN_DBLCLK(ViewOperationDialog::kListId, OnDoubleClick)
END_MESSAGE_MAP()

ViewOperationDialog::ViewOperationDialog(Window* parent, const Operation& operation, Callback* scroll)
    : EventListDialog("ViewOperationDialog", parent, nullptr, kListId), operation(operation), scroll(scroll)
{
}

ViewOperationDialog::~ViewOperationDialog()
{
    // Clears the pointer only if it still means this dialog, so destroying one does not take away
    // another that was filled later.
    if (current == this) current = nullptr;
}

void ViewOperationDialog::FillEventList()
{
    // The dialog becomes current when its list is filled, not when it is constructed.
    current = this;
    // With no battle there is no date or fog to compare with, so no line is starred and each
    // probability is shown. Nothing is skipped, so the row number is also the position in
    // operation.reinforcements, which the handlers below rely on.
    for (const Reinforcement& event : operation.reinforcements)
        list.AddString(ReinforcementLine(event, false, false).Text());
}

void ViewOperationDialog::PlaceEventDialog() { PlaceDialogAtThreeQuarters(*this, nullptr); }

void ViewOperationDialog::OnSelChange()
{
    int i = list.GetCurSel();
    // Reset first, so a missing selection leaves (-1, -1): starting from -1, i only moves further
    // from 0 and never matches.
    selected = Pair{-1, -1};
    for (const Reinforcement& event : operation.reinforcements)
        if (i-- == 0) selected = Pair{event.group.column, event.group.row};
    // Called after the hex is stored, and also when nothing is selected, so the callback has to
    // accept (-1, -1).
    if (scroll) scroll->Invoke();
}

void ViewOperationDialog::OnDoubleClick()
{
    int i = list.GetCurSel();
    for (const Reinforcement& event : operation.reinforcements) {
        // Skips i events and opens the next one. A selection of -1 never reaches 0, so the loop
        // ends without opening anything.
        if (i-- != 0) continue;
        CounterListDialog counters(this, event.group.units);
        counters.DoModal();
        return;
    }
}

BEGIN_MESSAGE_MAP(ViewStrategyDialog, EventListDialog)
    ON_LBN_DBLCLK(ViewStrategyDialog::kListId, OnDoubleClick)
    ON_WM_DESTROY(OnStrategyDestroy)
END_MESSAGE_MAP()

ViewStrategyDialog::ViewStrategyDialog(Window* parent, const Strategy& strategy, Callback* scroll)
    : EventListDialog("ViewStrategyDialog", parent, nullptr, kListId), strategy(strategy), scroll(scroll)
{
}

void ViewStrategyDialog::FillEventList()
{
    for (const Operation& operation : strategy.operations) list.AddString(OperationLine(operation).Text());
    // Preselects the first operation, so closing without a click chooses it. In an empty list
    // nothing becomes selected and the choice is null.
    list.SetCurSel(0);
}

void ViewStrategyDialog::PlaceEventDialog() { CentreOverOwner(); }

const Operation* ViewStrategyDialog::SelectedOperation() const
{
    int i = list.GetCurSel();
    if (i < 0) return nullptr;
    for (const Operation& operation : strategy.operations)
        if (i-- == 0) return &operation;
    return nullptr;
}

void ViewStrategyDialog::OnDoubleClick()
{
    const Operation* operation = SelectedOperation();
    if (!operation) return;
    // The callback is passed on as a plain pointer and is not owned here; it must outlive both
    // dialogs.
    ViewOperationDialog view(this, *operation, scroll);
    view.DoModal();
}

LRESULT ViewStrategyDialog::OnStrategyDestroy()
{
    // The selection is read on WM_DESTROY because the list box still exists then and is gone once
    // the dialog has closed. The same operation is chosen whether the dialog ends by OK or
    // otherwise.
    chosen = SelectedOperation();
    return Default();
}

BEGIN_MESSAGE_MAP(StrategyDialog, EventListDialog)
    ON_LBN_DBLCLK(StrategyDialog::kListId, OnDoubleClick)
END_MESSAGE_MAP()

StrategyDialog::StrategyDialog(Window* parent, GameState* battle, Callback* scroll)
    : EventListDialog("StrategyDialog", parent, battle, kListId), scroll(scroll)
{
}

void StrategyDialog::FillEventList()
{
    listed.clear();
    if (!battle) return;
    for (const Strategy& strategy : battle->strategies) {
        // Fogged strategies are skipped in both the list and listed, so the row can't be used as a
        // position in battle->strategies.
        if (Fogged(battle, strategy.side)) continue;
        list.AddString(StrategyLine(strategy).Text());
        listed.push_back(&strategy);
    }
    list.SetCurSel(0);
}

void StrategyDialog::PlaceEventDialog() { CentreOverOwner(); }

void StrategyDialog::OnDoubleClick()
{
    const int i = list.GetCurSel();
    if (i < 0 || i >= static_cast<int>(listed.size())) return;
    // The view refers to the strategy in the battle and does not copy it; being modal, it ends
    // before this method returns.
    ViewStrategyDialog view(this, *listed[static_cast<size_t>(i)], scroll);
    view.DoModal();
}
