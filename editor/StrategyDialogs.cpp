/*
 * Runs a chain of modal list dialogs over the game's strategies: a double click on a strategy
 * opens its operations, and one on an operation opens its reinforcement groups. Additions and
 * deletions go straight into the game's lists, so closing a dialog without OK does not undo them.
 * Each level records an edit in its changed flag, and the level above reads that flag to rebuild
 * its lines and set its own. List lines carry raw pointers into those lists, which is why every
 * structural edit is followed by Rebuild.
 */
#include "editor/StrategyDialogs.h"

#include "ai/GameState.h"
#include "editor/DateCombos.h"
#include "editor/ReinforceDialog.h"
#include "model/GameBase.h"
#include "model/Sides.h"
#include "editor/DialogItems.h"
#include "platform/core/Resources.h"
#include "shell/CounterListDialog.h"

namespace {

constexpr std::uint32_t kList = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
// This line gets no item data. The handlers treat it as a null strategy, which means that none is
// chosen.
constexpr const char* kDefaultLine = "[Default Reinforcments]";

// Builds the common layout of the three list dialogs. An add id of 0 leaves out the Add button, as
// the operation view does, and there is no Cancel button in any of them.
DialogTemplate ListTemplate(const char* name, const char* caption, const char* label, unsigned listId, unsigned add,
                            unsigned del, bool help)
{
    DialogTemplate t{name, caption, 0, 0, 300, 160, kEditorDialogStyle,
                     {
                         {ControlKind::Static, 0xFFFF, label, 7, 6, 280, 8, SS_LEFT},
                         {ControlKind::ListBox, listId, "", 7, 17, 286, 116, kList},
                         EditorButton(del, "Delete", 90, 140), EditorButton(IDOK, "OK", 150, 140),
                     }};
    if (add) t.items.push_back(EditorButton(add, "Add", 30, 140));
    if (help) t.items.push_back(EditorButton(IDHELP, "Help", 210, 140));
    return t;
}

const DialogTemplate kStrategyDialog = ListTemplate("StrategyDialog", "Strategy Dialog",
                                                    "Available strategies (Double-click to view):", 1047, 1045, 1046, true);
const DialogTemplate kViewStrategyDialog = ListTemplate("ViewStrategyDialog", "View Strategy Dialog",
                                                        "Operations (Double-click to view):", 1055, 1056, 1057, true);
const DialogTemplate kViewOperationDialog = ListTemplate("ViewOperationDialog", "View Operation Dialog",
                                                         "Reinforcements (Double-click to view):", 1061, 0, 1064, false);

const DialogTemplate kAddStrategyDialog{
    "AddStrategyDialog", "Add Strategy Dialog", 0, 0, 250, 110, kEditorDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Name", 7, 8, 30, 8, SS_LEFT},
        {ControlKind::Edit, 1049, "", 40, 6, 203, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Side", 7, 26, 30, 8, SS_LEFT},
        {ControlKind::ComboBox, 1054, "", 40, 24, 80, 60, kEditorCombo},
        {ControlKind::GroupBox, 0xFFFF, "Decision Date", 7, 42, 236, 36, 0},
        {ControlKind::ComboBox, 1050, "", 12, 56, 50, 120, kEditorCombo},
        {ControlKind::ComboBox, 1051, "", 67, 56, 70, 120, kEditorCombo},
        {ControlKind::ComboBox, 1052, "", 142, 56, 40, 120, kEditorCombo},
        {ControlKind::ComboBox, 1053, "", 187, 56, 50, 120, kEditorCombo},
        EditorButton(IDOK, "OK", 70, 88), EditorButton(IDCANCEL, "Cancel", 130, 88),
    },
};

const DialogTemplate kAddOperationDialog{
    "AddOperationDialog", "Add Operation Dialog", 0, 0, 220, 60, kEditorDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Name:", 7, 8, 30, 8, SS_LEFT},
        {ControlKind::Edit, 1059, "", 40, 6, 173, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        EditorButton(IDOK, "OK", 50, 36), EditorButton(IDCANCEL, "Cancel", 110, 36),
    },
};

// Objects at namespace scope in one source file are initialised in the order of their definition,
// so this must stay below the templates it registers.
const ResourceRegistration kStrategyResources([] {
    for (const DialogTemplate* t : {&kStrategyDialog, &kViewStrategyDialog, &kViewOperationDialog, &kAddStrategyDialog,
                                    &kAddOperationDialog}) {
        RegisterDialogTemplate(t);
    }
});

// Turns a line's item data back into a pointer; a negative line, meaning no selection, gives null.
// The cast is unchecked, so T must be exactly what that dialog's Rebuild stored: a Strategy, an
// Operation or a ReinforcementList::Node.
template <typename T>
T* ItemOf(const ListBox& list, int line)
{
    return line >= 0 ? reinterpret_cast<T*>(list.GetItemData(line)) : nullptr;
}

}  // namespace

// A side other than 0 or 1 gets no name, so its line starts with ": ".
std::string StrategyLine(const Strategy& s)
{
    return std::string(s.side >= 0 && s.side <= 1 ? SideName(s.side) : "") + ": " + s.name.Std() + " " +
           s.date.DateTimeText().Std() + " (" + std::to_string(s.operations.Count()) + " Operations)";
}

std::string OperationLine(const Operation& o)
{
    return o.name.Std() + " (" + std::to_string(o.reinforcements.Count()) + " Reinforcements)";
}

// ---- StrategyDialog ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(StrategyDialog, Dialog)
    ON_LBN_SELCHANGE(1047, OnSelectLine)
    ON_LBN_DBLCLK(1047, OnDoubleClick)
    ON_BN_CLICKED(1045, OnAdd)
    ON_BN_CLICKED(1046, OnDelete)
END_MESSAGE_MAP()

StrategyDialog::StrategyDialog(Window* parent, GameState* game, Strategy* strategy, Operation* operation)
    : Dialog("StrategyDialog", parent), chosenStrategy(strategy), chosenOperation(operation), game(game)
{
}

// Refills the list and finds the selected line again by comparing addresses, since line numbers
// shift after an edit. chosenStrategy must therefore be null or point into the current list before
// this is called.
void StrategyDialog::Rebuild()
{
    list.ResetContent();
    list.AddString(kDefaultLine);
    if (!chosenStrategy) list.SetCurSel(0);
    for (StrategyList::Node* n = game->strategies.Head(); n; n = n->next) {
        const int line = list.AddString(StrategyLine(n->value).c_str());
        // The address is that of the value inside the list node, so it holds only as long as the
        // node does.
        list.SetItemData(line, reinterpret_cast<std::uintptr_t>(&n->value));
        if (&n->value == chosenStrategy) list.SetCurSel(line);
    }
}

bool StrategyDialog::OnInitDialog()
{
    SubclassDlgItem(1047, &list);
    Rebuild();
    CenterWindow();
    return true;
}

void StrategyDialog::OnSelectLine()
{
    Strategy* s = ItemOf<Strategy>(list, list.GetCurSel());
    // An operation belongs to one strategy, so moving to another line drops it. Selecting the same
    // strategy again keeps it.
    if (s != chosenStrategy) chosenOperation = nullptr;
    chosenStrategy = s;
}

// The new strategy becomes the chosen one, without an operation. The date boxes start from the
// current turn's date.
void StrategyDialog::OnAdd()
{
    AddStrategyDialog dialog(this, game->turnState.date);
    if (dialog.DoModal() != IDOK) return;
    // Takes the address of the element stored in the list, which outlives the temporary returned
    // by MakeStrategy.
    chosenStrategy = &game->strategies.Append(GameBase::MakeStrategy(dialog.name, dialog.side, dialog.date))->value;
    chosenOperation = nullptr;
    changed = true;
    Rebuild();
}

void StrategyDialog::OnDelete()
{
    Strategy* s = ItemOf<Strategy>(list, list.GetCurSel());
    // The default line has no strategy behind it and so cannot be deleted.
    if (!s) return;
    if (MessageBox("OK to delete selected strategy?", "Strategy Dialog", MB_OKCANCEL) != IDOK) return;
    // Item data holds the value's address, but Remove needs the node, so the list is searched for
    // it.
    for (StrategyList::Node* n = game->strategies.Head(); n; n = n->next) {
        if (&n->value == s) {
            // The operations are cleared while the node still exists; after Remove, n->value may
            // no longer be used.
            GameBase::ClearOperations(n->value);
            game->strategies.Remove(n);
            // Leaving the loop here keeps it from reading n->next of a removed node.
            break;
        }
    }
    // Both pointers are reset before Rebuild, which then selects the default line.
    chosenStrategy = nullptr;
    chosenOperation = nullptr;
    changed = true;
    Rebuild();
}

void StrategyDialog::OnDoubleClick()
{
    Strategy* s = ItemOf<Strategy>(list, list.GetCurSel());
    if (!s) return;
    // The chosen operation is passed on only when its own strategy is opened; for another strategy
    // the view starts with none.
    ViewStrategyDialog dialog(this, game, s, s == chosenStrategy ? chosenOperation : nullptr);
    if (dialog.DoModal() == IDOK) {
        chosenStrategy = s;
        chosenOperation = dialog.chosenOperation;
        // After OK the pair is either complete or empty: accepting without an operation also
        // clears the strategy, so the default applies.
        if (!chosenOperation) chosenStrategy = nullptr;
    } else if (dialog.Changed() && s == chosenStrategy) {
        // The chosen operation may be gone.
        chosenOperation = nullptr;
    }
    // The line shows the number of operations, so an edit one level down makes it out of date.
    if (dialog.Changed()) {
        changed = true;
        Rebuild();
    }
}

// ---- AddStrategyDialog ------------------------------------------------------------------------

AddStrategyDialog::AddStrategyDialog(Window* parent, const DateTime& date) : Dialog("AddStrategyDialog", parent), date(date)
{
}

bool AddStrategyDialog::OnInitDialog()
{
    SubclassDlgItem(1054, &sides);
    SubclassDlgItem(1050, &year);
    SubclassDlgItem(1051, &month);
    SubclassDlgItem(1052, &day);
    SubclassDlgItem(1053, &hour);
    // The order matters: OnOK uses the position in this list directly as the side number.
    sides.AddString(SideName(0));
    sides.AddString(SideName(1));
    sides.SetCurSel(0);
    FillDateCombos(year, month, day, hour, date);
    CenterWindow();
    return true;
}

// Copies the controls into the public members before the base class ends the dialog, so that the
// caller can read them once DoModal returns. If no side is selected, side 0 is taken.
void AddStrategyDialog::OnOK()
{
    name = GetDlgItemText(1049);
    side = sides.GetCurSel() < 0 ? 0 : sides.GetCurSel();
    date = ReadDateCombos(year, month, day, hour, date);
    Dialog::OnOK();
}

// ---- ViewStrategyDialog -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ViewStrategyDialog, Dialog)
    ON_LBN_SELCHANGE(1055, OnSelectLine)
    ON_LBN_DBLCLK(1055, OnDoubleClick)
    ON_BN_CLICKED(1056, OnAdd)
    ON_BN_CLICKED(1057, OnDelete)
END_MESSAGE_MAP()

ViewStrategyDialog::ViewStrategyDialog(Window* parent, GameState* game, Strategy* strategy, Operation* operation)
    : Dialog("ViewStrategyDialog", parent), chosenOperation(operation), game(game), strategy(strategy)
{
}

// Same scheme as in StrategyDialog, but without a default line: when chosenOperation is null,
// nothing is selected.
void ViewStrategyDialog::Rebuild()
{
    list.ResetContent();
    for (OperationList::Node* n = strategy->operations.Head(); n; n = n->next) {
        const int line = list.AddString(OperationLine(n->value).c_str());
        list.SetItemData(line, reinterpret_cast<std::uintptr_t>(&n->value));
        if (&n->value == chosenOperation) list.SetCurSel(line);
    }
}

bool ViewStrategyDialog::OnInitDialog()
{
    SubclassDlgItem(1055, &list);
    Rebuild();
    CenterWindow();
    return true;
}

void ViewStrategyDialog::OnSelectLine() { chosenOperation = ItemOf<Operation>(list, list.GetCurSel()); }

// The added operation becomes the chosen one, so OK directly afterwards hands it to
// StrategyDialog.
void ViewStrategyDialog::OnAdd()
{
    AddOperationDialog dialog(this);
    if (dialog.DoModal() != IDOK) return;
    chosenOperation = &strategy->operations.Append(GameBase::MakeOperation(dialog.name))->value;
    changed = true;
    Rebuild();
}

void ViewStrategyDialog::OnDelete()
{
    Operation* o = ItemOf<Operation>(list, list.GetCurSel());
    if (!o) return;
    if (MessageBox("OK to delete selected operation?", "Operation Dialog", MB_OKCANCEL) != IDOK) return;
    for (OperationList::Node* n = strategy->operations.Head(); n; n = n->next) {
        if (&n->value == o) {
            // The operation's contents are released before its node is removed, because they are
            // reached through n->value.
            GameBase::DestroyOperationBody(n->value);
            strategy->operations.Remove(n);
            break;
        }
    }
    // Cleared before Rebuild compares addresses, since it may point to the operation just removed.
    chosenOperation = nullptr;
    changed = true;
    Rebuild();
}

// Only edits matter here, not how the view was closed: the operation's line shows its
// reinforcement count. Opening an operation does not in itself choose it; chosenOperation is set
// by selecting or adding.
void ViewStrategyDialog::OnDoubleClick()
{
    Operation* o = ItemOf<Operation>(list, list.GetCurSel());
    if (!o) return;
    ViewOperationDialog dialog(this, game, o);
    dialog.DoModal();
    if (dialog.Changed()) {
        changed = true;
        Rebuild();
    }
}

// ---- AddOperationDialog -----------------------------------------------------------------------

AddOperationDialog::AddOperationDialog(Window* parent) : Dialog("AddOperationDialog", parent) {}

void AddOperationDialog::OnOK()
{
    std::string text = GetDlgItemText(1059).Std();
    // Limits the name to 255 bytes; a text of 300 loses its last 45.
    if (text.size() > 255) text.resize(255);
    name.AssignText(text.c_str());
    Dialog::OnOK();
}

// ---- ViewOperationDialog ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ViewOperationDialog, Dialog)
    ON_BN_CLICKED(1064, OnDelete)
    ON_LBN_DBLCLK(1061, ShowReinforcementUnits)
END_MESSAGE_MAP()

ViewOperationDialog::ViewOperationDialog(Window* parent, GameState* game, Operation* operation)
    : Dialog("ViewOperationDialog", parent), game(game), operation(operation)
{
}

void ViewOperationDialog::Rebuild()
{
    list.ResetContent();
    for (ReinforcementList::Node* n = operation->reinforcements.Head(); n; n = n->next) {
        const int line = list.AddString(ReinforcementLine(*game, n->value, false).c_str());
        // Stores the node itself rather than the value's address as the other two lists do, so
        // OnDelete can pass it to Remove without a search.
        list.SetItemData(line, reinterpret_cast<std::uintptr_t>(n));
    }
}

bool ViewOperationDialog::OnInitDialog()
{
    SubclassDlgItem(1061, &list);
    Rebuild();
    CenterWindow();
    return true;
}

void ViewOperationDialog::ShowReinforcementUnits()
{
    const auto* n = ItemOf<ReinforcementList::Node>(list, list.GetCurSel());
    // No line is selected, for example when the operation has no reinforcements.
    if (!n) return;
    CounterListDialog dialog(this, n->value.group.units);
    dialog.DoModal();
}

void ViewOperationDialog::OnDelete()
{
    auto* n = ItemOf<ReinforcementList::Node>(list, list.GetCurSel());
    if (!n) return;
    if (MessageBox("OK to delete selected reinforcement?", "Delete Reinforcement", MB_OKCANCEL) != IDOK) return;
    operation->reinforcements.Remove(n);
    changed = true;
    // The removed node's address is still attached to its line until this call, so nothing may
    // read the item data in between.
    Rebuild();
}
