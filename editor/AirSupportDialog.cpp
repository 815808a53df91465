/*
 * Lets the user edit a battle's air units and their dated availability changes through three
 * nested modal dialogs. The two list dialogs work on copies taken in their constructors, and each
 * list line carries as item data an index into the copies. A deletion removes just the line, so
 * the other indexes stay valid, and on closing the game's list is rebuilt from the lines that are
 * left. The types of the units selected in the first dialog go to the second, which asks the third
 * for a date and a flag and makes a new change from them.
 */
#include "editor/AirSupportDialog.h"

#include "editor/DateCombos.h"
#include "model/GameBase.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "editor/DialogItems.h"
#include "platform/core/Resources.h"
#include "shell/UnitListDialog.h"

namespace {


// Extended selection lets one button act on several units. The list has no LBS_SORT, so a line
// that ChangeStrength inserts again keeps its position.
const DialogTemplate kAirSupportDialog{
    "AirSupportDialog", "Air Support Dialog", 0, 0, 320, 170, kEditorDialogStyle,
    {
        {ControlKind::ListBox, 101, "", 7, 7, 250, 156,
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL},
        EditorButton(103, "Increase", 263, 7), EditorButton(104, "Decrease", 263, 25), EditorButton(102, "Delete", 263, 43),
        EditorButton(105, "Availability", 263, 61), EditorButton(IDOK, "OK", 263, 131), EditorButton(IDHELP, "Help", 263, 149),
    },
};

const DialogTemplate kAirAvailDialog{
    // A line names the side, the date and the units, so the list is wide.
    "AirAvailDialog", "Air Availability Dialog", 0, 0, 420, 150, kEditorDialogStyle,
    {
        {ControlKind::ListBox, 1006, "", 7, 7, 350, 136,
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT},
        EditorButton(1005, "Add", 363, 7), EditorButton(1004, "Delete", 363, 25), EditorButton(IDOK, "OK", 363, 111),
        EditorButton(IDHELP, "Help", 363, 129),
    },
};

const DialogTemplate kAddAvailDialog{
    "AddAvailDialog", "Add Availability Dialog", 0, 0, 250, 80, kEditorDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Year", 7, 6, 50, 8, SS_LEFT},
        {ControlKind::ComboBox, 1009, "", 7, 16, 50, 120, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Month", 62, 6, 70, 8, SS_LEFT},
        {ControlKind::ComboBox, 1010, "", 62, 16, 70, 120, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Day", 137, 6, 40, 8, SS_LEFT},
        {ControlKind::ComboBox, 1011, "", 137, 16, 40, 120, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Hour", 182, 6, 50, 8, SS_LEFT},
        {ControlKind::ComboBox, 1012, "", 182, 16, 50, 120, kEditorCombo},
        {ControlKind::CheckBox, 1008, "Becomes Available", 7, 36, 100, 10, WS_TABSTOP | BS_AUTO},
        EditorButton(IDOK, "OK", 40, 58), EditorButton(IDCANCEL, "Cancel", 100, 58), EditorButton(IDHELP, "Help", 160, 58),
    },
};

const ResourceRegistration kAirResources([] {
    RegisterDialogTemplate(&kAirSupportDialog);
    RegisterDialogTemplate(&kAirAvailDialog);
    RegisterDialogTemplate(&kAddAvailDialog);
});

}  // namespace

// Gives "Nation: Name (12 Type NIGHT, Other)" for a unit of strength 12 with flag 0x100 and one
// attached type. A unit without a type gives "?", since all the other text comes from the type.
std::string AirUnitLine(const Unit& unit)
{
    const OobUnit* type = unit.type;
    if (!type) return "?";
    std::string line = NationNameOrUnknown(type->nation);
    line += ": ";
    line += type->name.Std();
    line += " (" + std::to_string(unit.strength) + " " + type->typeText.Std();
    if (type->unitClass == ClassRA) line += " RECON";
    if (type->unitClass == ClassHBO) line += " CARPET";
    // The flags are separate bits, so a value of 0x120 adds both SINGLE USE and NIGHT.
    if (type->flags & 0x20) line += " SINGLE USE";
    if (type->flags & 0x100) line += " NIGHT";
    for (std::intptr_t value : unit.attached) {
        if (const OobUnit* attached = Unit::AttachedType(value)) line += ", " + attached->name.Std();
    }
    line += ")";
    return line;
}

// A change can cover many units, but the line names just the first one and its parent. A negative
// side leaves the side name empty.
std::string AirAvailLine(const AirAvailabilityChange& change)
{
    const int side = AirAvailabilitySide(change);
    std::string line = side >= 0 ? SideName(side) : "";
    line += " " + change.date.DateTimeText().Std() + " " + (change.available ? "AVAIL" : "NOAVAIL") + " ";
    if (const IntList::Node* first = change.units.Head()) {
        if (const OobUnit* unit = change.UnitAt(first)) {
            line += unit->name.Std();
            if (unit->parent) line += ", " + unit->parent->name.Std();
        }
        // Depends on a second node being there, not on whether the first unit was found.
        if (first->next) line += ", ...";
    }
    return line;
}

// ---- AirSupportDialog ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(AirSupportDialog, Dialog)
    ON_BN_CLICKED(103, IncreaseAirStrength)
    ON_BN_CLICKED(104, DecreaseAirStrength)
    ON_BN_CLICKED(102, DeleteAirUnits)
    ON_BN_CLICKED(105, ShowAirAvailability)
END_MESSAGE_MAP()

AirSupportDialog::AirSupportDialog(Window* parent, GameBase* game) : Dialog("AirSupportDialog", parent), game(game)
{
    for (const Unit& unit : game->airUnits) units.push_back(unit);
}

bool AirSupportDialog::OnInitDialog()
{
    SubclassDlgItem(101, &list);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const int line = list.AddString(AirUnitLine(units[i]).c_str());
        list.SetItemData(line, i);
    }
    CenterWindow();
    return true;
}

// Moves each selected unit by one step. Since the list box holds plain text, a changed line is
// deleted and inserted again at the same index, which keeps the remaining selected indexes right.
void AirSupportDialog::ChangeStrength(int step)
{
    for (int line : list.GetSelItems()) {
        Unit& unit = units[list.GetItemData(line)];
        // Strength stays between 1 and full: with a full strength of 12, a unit at 11 rises to 12
        // and is then skipped. A unit at its limit does not hold back the others in the selection.
        if (step > 0 ? unit.strength >= unit.UnitFullStrength() : unit.strength <= 1) continue;
        unit.strength += step;
        // Must be read before DeleteString, because the item data goes with the line.
        const std::uintptr_t data = list.GetItemData(line);
        list.DeleteString(line);
        list.InsertString(line, AirUnitLine(unit).c_str());
        list.SetItemData(line, data);
        list.SetSel(line, true);
        changed = true;
    }
}

void AirSupportDialog::IncreaseAirStrength() { ChangeStrength(1); }
void AirSupportDialog::DecreaseAirStrength() { ChangeStrength(-1); }

void AirSupportDialog::DeleteAirUnits()
{
    const std::vector<int> selected = list.GetSelItems();
    if (selected.empty()) return;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) list.DeleteString(*it);
    int next = selected.front();
    // Selects the line that moved into the first gap, or the last line if the gap was at the end.
    // An emptied list gives -1 and selects nothing.
    if (next >= list.GetCount()) next = list.GetCount() - 1;
    if (next >= 0) list.SetSel(next, true);
    changed = true;
}

void AirSupportDialog::ShowAirAvailability()
{
    IntList chosen;
    for (int line : list.GetSelItems()) {
        // Passes the address of the unit's type, not of the copy in units, so the availability
        // change does not depend on this dialog's vector.
        chosen.ListAppend(reinterpret_cast<std::intptr_t>(units[list.GetItemData(line)].type));
    }
    AirAvailDialog dialog(this, game, chosen);
    dialog.DoModal();
    // The inner dialog has already stored its changes in the game, so just the flag is passed on.
    if (dialog.Changed()) changed = true;
}

// Walks the lines rather than the units vector, since a deleted unit is still in the vector but no
// longer has a line.
void AirSupportDialog::StoreAirUnits()
{
    UnitList kept;
    for (int line = 0; line < list.GetCount(); ++line) AppendUnitCopy(kept, units[list.GetItemData(line)]);
    game->airUnits = std::move(kept);
}

void AirSupportDialog::OnOK()
{
    StoreAirUnits();
    Dialog::OnOK();
}

// Closing by Cancel, for instance with Escape, keeps the edits just as OK does.
void AirSupportDialog::OnCancel()
{
    StoreAirUnits();
    Dialog::OnCancel();
}

// ---- AirAvailDialog -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(AirAvailDialog, Dialog)
    ON_BN_CLICKED(1005, AddAirAvailability)
    ON_BN_CLICKED(1004, DeleteAirAvailability)
    ON_LBN_DBLCLK(1006, ShowAirAvailabilityUnits)
END_MESSAGE_MAP()

AirAvailDialog::AirAvailDialog(Window* parent, GameBase* game, IntList chosenUnits)
    : Dialog("AirAvailDialog", parent), game(game), chosen(std::move(chosenUnits))
{
    for (const AirAvailabilityChange& change : game->airChanges) changes.push_back(change);
}

// The list is sorted, so the line number that AddString returns can differ from the index in
// changes. The index is therefore attached to the line.
void AirAvailDialog::AddLine(std::size_t index)
{
    const int line = list.AddString(AirAvailLine(changes[index]).c_str());
    list.SetItemData(line, index);
}

bool AirAvailDialog::OnInitDialog()
{
    SubclassDlgItem(1006, &list);
    for (std::size_t i = 0; i < changes.size(); ++i) AddLine(i);
    CenterWindow();
    return true;
}

void AirAvailDialog::AddAirAvailability()
{
    if (chosen.Empty()) {
        MessageBox("No air units have been selected in Air Support dialog", "Add Air Availability", MB_OK);
        return;
    }
    AddAvailDialog dialog(this, game->turnState.date);
    if (dialog.DoModal() != IDOK) return;
    // ReadBack has put the date into LastAvailabilityDate by the time DoModal returns, so it is
    // taken from there and not from the dialog.
    changes.push_back(GameBase::MakeAirAvailabilityChange(chosen, LastAvailabilityDate, dialog.Available()));
    AddLine(changes.size() - 1);
    changed = true;
}

void AirAvailDialog::DeleteAirAvailability()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    list.DeleteString(line);
    list.SetCurSel(line < list.GetCount() ? line : list.GetCount() - 1);
    changed = true;
}

void AirAvailDialog::ShowAirAvailabilityUnits()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    UnitListDialog dialog(this, changes[list.GetItemData(line)].units);
    dialog.DoModal();
}

// Writes the changes in the order of the sorted lines, not in the order they were added.
void AirAvailDialog::StoreAirAvailability()
{
    AirChangeList kept;
    for (int line = 0; line < list.GetCount(); ++line) {
        AppendAirAvailabilityChange(kept, changes[list.GetItemData(line)]);
    }
    game->airChanges = std::move(kept);
}

void AirAvailDialog::OnOK()
{
    StoreAirAvailability();
    Dialog::OnOK();
}

void AirAvailDialog::OnCancel()
{
    StoreAirAvailability();
    Dialog::OnCancel();
}

// ---- AddAvailDialog -------------------------------------------------------------------------

AddAvailDialog::AddAvailDialog(Window* parent, const DateTime& startDate)
    : Dialog("AddAvailDialog", parent), startDate(startDate)
{
}

bool AddAvailDialog::OnInitDialog()
{
    SubclassDlgItem(1009, &year);
    SubclassDlgItem(1010, &month);
    SubclassDlgItem(1011, &day);
    SubclassDlgItem(1012, &hour);
    FillDateCombos(year, month, day, hour, LastAvailabilityDate);
    CheckDlgButton(1008, false);
    return true;
}

// Copies the controls into variables while their windows still exist, because the caller asks for
// the values after the dialog has closed.
void AddAvailDialog::ReadBack()
{
    LastAvailabilityDate = ReadDateCombos(year, month, day, hour, startDate);
    available = IsDlgButtonChecked(1008) != 0;
}

void AddAvailDialog::OnOK()
{
    ReadBack();
    Dialog::OnOK();
}

// The date is remembered for the next opening even on Cancel. No change is made from it, as the
// caller goes on only after IDOK.
void AddAvailDialog::OnCancel()
{
    ReadBack();
    Dialog::OnCancel();
}
