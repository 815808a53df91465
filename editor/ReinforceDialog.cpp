/*
 * Edits the arrival values of one reinforcement group and writes the line that describes it.
 * ReinforceDialog fills its controls from a copy of the values and reads them back when it closes,
 * by OK or by Cancel. It does not judge them: ReinforcementValuesError does that separately, using
 * the locationRead mark left by the reading. The four arrival flags are bits 0 to 3 of the flags,
 * and the check boxes, the reading and ReinforcementLine all depend on the same order.
 */
#include "editor/ReinforceDialog.h"

#include <cstdio>

#include "ai/GameState.h"
#include "editor/DateCombos.h"
#include "editor/HexDialogs.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "editor/DialogItems.h"
#include "platform/core/Resources.h"

namespace {

constexpr std::uint32_t kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

// The index is the bit number in the flags: box 111 has index 2 and so stands for the value 4.
const unsigned kFlagBoxes[4] = {109, 110, 111, 112};

DialogTemplate ReinforceTemplate(const char* name, bool helicopter)
{
    DialogTemplate t{name, "Reinforce Dialog", 0, 0, 250, 140, kEditorDialogStyle,
                     {
                         {ControlKind::Static, 0xFFFF, "Probability", 7, 38, 50, 8, SS_LEFT},
                         {ControlKind::Edit, 105, "", 60, 36, 40, 12, kEdit},
                         {ControlKind::Static, 0xFFFF, "Location", 110, 38, 40, 8, SS_LEFT},
                         {ControlKind::Edit, 107, "", 155, 36, 50, 12, kEdit},
                         {ControlKind::Static, 0xFFFF, "Scatter", 7, 56, 50, 8, SS_LEFT},
                         {ControlKind::Edit, 108, "", 60, 54, 40, 12, kEdit},
                         {ControlKind::Static, 0xFFFF, "Protection", 110, 56, 40, 8, SS_LEFT},
                         {ControlKind::Edit, 106, "", 155, 54, 50, 12, kEdit},
                         {ControlKind::CheckBox, 109, "Paratroop", 7, 74, 55, 10, WS_TABSTOP | BS_AUTO},
                         {ControlKind::CheckBox, 110, "Glider", 65, 74, 55, 10, WS_TABSTOP | BS_AUTO},
                         {ControlKind::CheckBox, 111, "Amphibious", 123, 74, 55, 10, WS_TABSTOP | BS_AUTO},
                         {ControlKind::Static, 0xFFFF, "Add to:", 7, 94, 30, 8, SS_LEFT},
                         {ControlKind::Edit, 1062, "", 40, 92, 203, 12, WS_BORDER | ES_READONLY | ES_AUTOHSCROLL},
                         {ControlKind::Button, IDOK, "OK", 40, 118, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
                         {ControlKind::Button, IDCANCEL, "Cancel", 100, 118, 50, 14, WS_TABSTOP},
                         {ControlKind::Button, IDHELP, "Help", 160, 118, 50, 14, WS_TABSTOP},
                     }};
    AddDateItems(t.items, 101, 7, 6);
    // Only the alternative template has box 112, so code that goes through kFlagBoxes asks
    // GetDlgItem before it touches a box.
    if (helicopter) t.items.push_back({ControlKind::CheckBox, 112, "Helicopter", 181, 74, 55, 10, WS_TABSTOP | BS_AUTO});
    return t;
}

const DialogTemplate kReinforceDialog = ReinforceTemplate("ReinforceDialog", false);
const DialogTemplate kReinforceDialogAlt = ReinforceTemplate("ReinforceDialogAlt", true);

const ResourceRegistration kReinforceResources([] {
    RegisterDialogTemplate(&kReinforceDialog);
    RegisterDialogTemplate(&kReinforceDialogAlt);
});

// "%d" of the text; a text that is not a number keeps the value.
void ReadNumber(const String& text, std::int32_t& value)
{
    // Reading into a local leaves the caller's value alone when no number is found. An empty box
    // thus keeps the old number, unlike ReadDialogNumber, which gives 0.
    int read = 0;
    if (std::sscanf(text.Text(), "%d", &read) == 1) value = read;
}

}  // namespace

// Answers the first fault found, or null if the values can be taken. A probability of 0 or 100 is
// accepted.
const char* ReinforcementValuesError(const GameState& game, const ReinforcementValues& v)
{
    if (v.probability < 0 || v.probability > 100) return "Reinforcement probability is invalid";
    // A group may arrive without a fixed hex, as the scenario reader allows.
    const bool noHex = v.column == -1 && v.row == -1;
    // An unread location is refused even though column and row still hold their earlier values.
    // The pair -1 -1 passes as no fixed hex; a single -1 gets no such exemption and goes to the
    // map test.
    if (!v.locationRead || (!noHex && !game.map.IsOnMap(v.column, v.row))) return "Reinforcement arrival hex is invalid";
    return nullptr;
}

BEGIN_MESSAGE_MAP(ReinforceDialog, Dialog)
    ON_COMMAND_RANGE(109, 112, ExclusiveArrivalFlag)
END_MESSAGE_MAP()

ReinforceDialog::ReinforceDialog(Window* parent, const ReinforcementValues& values, const String& label)
    : Dialog(GetNightAirRule() ? "ReinforceDialogAlt" : "ReinforceDialog", parent), values(values), label(label)
{
}

bool ReinforceDialog::OnInitDialog()
{
    SubclassDlgItem(101, &year);
    SubclassDlgItem(102, &month);
    SubclassDlgItem(103, &day);
    SubclassDlgItem(104, &hour);
    // The combo boxes must be attached to their controls before they can be filled.
    FillDateCombos(year, month, day, hour, values.date);
    SetDlgItemText(105, std::to_string(values.probability).c_str());
    // Written as column, space, row, the form that ReadReinforceDialog expects back. A group
    // without a fixed hex shows "-1 -1".
    SetDlgItemText(107, (std::to_string(values.column) + " " + std::to_string(values.row)).c_str());
    SetDlgItemText(108, std::to_string(values.scatter).c_str());
    SetDlgItemText(106, std::to_string(values.protection).c_str());
    for (int i = 0; i < 4; ++i) {
        if (GetDlgItem(kFlagBoxes[i])) CheckDlgButton(kFlagBoxes[i], (values.flags & (1u << i)) != 0);
    }
    SetDlgItemText(1062, label.Text());
    CenterWindow();
    return true;
}

void ReinforceDialog::ExclusiveArrivalFlag(unsigned id)
{
    // Only checking a box clears the others. Unchecking one does nothing more, so a group may have
    // no arrival flag at all.
    if (!IsDlgButtonChecked(id)) return;
    for (unsigned box : kFlagBoxes) {
        if (box != id && GetDlgItem(box)) CheckDlgButton(box, 0);
    }
}

void ReinforceDialog::ReadReinforceDialog()
{
    values.date = ReadDateCombos(year, month, day, hour, values.date);
    ReadNumber(GetDlgItemText(105), values.probability);
    ReadNumber(GetDlgItemText(108), values.scatter);
    ReadNumber(GetDlgItemText(106), values.protection);
    int column = 0;
    int row = 0;
    // Both numbers are needed: "12 7" gives column 12 and row 7, while "12" alone marks the
    // location as unread and keeps the old column and row.
    values.locationRead = std::sscanf(GetDlgItemText(107).Text(), "%d %d", &column, &row) == 2;
    if (values.locationRead) {
        values.column = column;
        values.row = row;
    }
    // Starts from 0 so that boxes the user has cleared lose their bits.
    values.flags = 0;
    for (int i = 0; i < 4; ++i) {
        if (GetDlgItem(kFlagBoxes[i]) && IsDlgButtonChecked(kFlagBoxes[i])) values.flags |= 1u << i;
    }
}

void ReinforceDialog::OnOK()
{
    ReadReinforceDialog();
    Dialog::OnOK();
}

// Cancel reads the controls too, so the values hold what was typed either way. A caller has to go
// by the dialog's result to tell whether they were accepted.
void ReinforceDialog::OnCancel()
{
    ReadReinforceDialog();
    Dialog::OnCancel();
}

std::string ReinforcementLine(const GameState& game, const Reinforcement& r, bool marks)
{
    std::string line;
    if (marks) {
        // At most one mark is given, and "+" comes first: an amphibious group (flag 4) that
        // exceeds travel stacking gets "+ " even if its date is also past. "* " marks a date
        // before the current turn's.
        if ((r.group.flags & 4) && game.ExceedsTravelStacking(r.group)) {
            line = "+ ";
        } else if (DateBefore(r.date, game.turnState.date)) {
            line = "* ";
        }
    }
    line += r.date.DateTimeText().Std() + " (" + std::to_string(r.probability) + "%)";
    line += HexMap::LocationText(r.group.column, r.group.row).Std() + " ";
    const char* kinds[4] = {"(Para)", "(Glider)", "(Amphib)", "(Heli)"};
    for (int i = 0; i < 4; ++i) {
        // Only the lowest set flag is named, so flags of 5 give "(Para)" and not "(Amphib)".
        if (r.group.flags & (1u << i)) {
            line += std::string(kinds[i]) + " ";
            break;
        }
    }
    // The first unit stands for the group, and ", ..." tells that more follow. A unit without a
    // type leaves side and name blank, and a group without units ends the line before this part.
    if (const UnitNode* first = r.group.units.Head()) {
        const int side = first->value.type ? SideOfNation(first->value.type->nation) : -1;
        line += std::string(side >= 0 ? SideName(side) : "") + " ";
        if (first->value.type) line += first->value.type->name.Std() + ", " + FormationName(first->value.type).Std();
        if (first->next) line += ", ...";
    }
    return line;
}
