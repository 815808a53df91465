/*
 * Lists the arrived groups of the side to move and remembers which one the player picked.
 * FillGroupList writes the lines and, in step with them, the group numbers; SelectedGroup turns
 * the stored selection into such a number. The selection is copied from the list box on a click, a
 * double click and OK, so it can still be read once the dialog has closed.
 */
#include "shell/UnitsDialogs.h"

#include <string>

#include "ai/GameState.h"
#include "model/HexMap.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/core/Resources.h"
#include "shell/DialogPlacement.h"

namespace {

const DialogTemplate kArrivedTemplate{
    "ArrivedDialog", "Arrived Dialog", 0, 0, 300, 98, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {
        {ControlKind::Static, 0, "Arrived Units (Double-click to place)", 6, 4, 288, 9, SS_LEFT},
        {ControlKind::ListBox, ArrivedDialog::kListId, "", 6, 14, 288, 60,
         WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
        {ControlKind::Button, IDOK, "OK", 52, 78, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, IDCANCEL, "Cancel", 125, 78, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 198, 78, 50, 14, WS_TABSTOP},
    }};

const ResourceRegistration kUnitsResources([] { RegisterDialogTemplate(&kArrivedTemplate); });

}  // namespace

String GroupLabel(const UnitGroup& group)
{
    const UnitNode* first = group.units.Head();
    // Only the first unit names the group; without a unit or its type there is nothing to name.
    if (!first || !first->value.type) return String();
    const Unit& unit = first->value;
    std::string label = SideName(SideOfNation(unit.type->nation));
    label += " ";
    label += unit.type->name.Text();
    label += ", ";
    label += FormationName(ParentFormation(unit.type)).Text();
    if (group.units.Count() > 1) label += ", ...";
    return String(label);
}

const char* CarrierText(unsigned flags)
{
    // The lowest set bit wins: flags 6 gives "(Glider) ", not "(Amphib) ".
    if (flags & 1) return "(Para) ";
    if (flags & 2) return "(Glider) ";
    if (flags & 4) return "(Amphib) ";
    if (flags & 8) return "(Heli) ";
    return "";
}

BEGIN_MESSAGE_MAP(ArrivedDialog, Dialog)
    ON_LBN_SELCHANGE(ArrivedDialog::kListId, OnSelChange)
    ON_LBN_DBLCLK(ArrivedDialog::kListId, OnDoubleClick)
END_MESSAGE_MAP()

ArrivedDialog::ArrivedDialog(const char* templateName, Window* parent, GameState* battle)
    : Dialog(templateName, parent), battle(battle)
{
    SubclassDlgItem(kListId, &list);
}

ArrivedDialog::~ArrivedDialog() = default;

void ArrivedDialog::FillGroupList()
{
    list.ResetContent();
    numbers.Clear();
    // The old selection must go with the old lines, or it would point at another group after a
    // refill.
    selection = -1;
    const int side = battle ? battle->turnState.sideToMove : -1;
    // Without a battle the side is -1 and the list stays empty, as arrivedGroups is indexed by
    // side.
    if (side != 0 && side != 1) return;
    int n = 0;
    for (const UnitGroup& group : battle->arrivedGroups[side]) {
        ++n;
        list.AddString((GroupLabel(group).Std() + HexMap::LocationText(group.column, group.row).Std()).c_str());
        numbers.ListAppend(n);
    }
}

bool ArrivedDialog::OnInitDialog()
{
    FillGroupList();
    PlaceDialogAtThreeQuarters(*this, Owner());
    return true;
}

int ArrivedDialog::SelectedGroup() const
{
    int i = 0;
    for (const auto& number : numbers) {
        // Selection 2 over the numbers 1, 2, 3 gives group 3; selection -1 matches no index and
        // falls through to 0.
        if (i == selection) return static_cast<int>(number);
        ++i;
    }
    return 0;
}

void ArrivedDialog::OnOK()
{
    // Read before the base class closes the dialog.
    selection = list.GetCurSel();
    Dialog::OnOK();
}

void ArrivedDialog::OnDoubleClick()
{
    // The callback asks SelectedGroup what to place, so the selection has to be current before it
    // runs.
    selection = list.GetCurSel();
    if (onPlace) onPlace->Invoke();
    // Placing the last group closes the dialog.
    if (!IsEnded()) {
        // A placed group may have left the battle's list, which shifts the numbers of those after
        // it.
        FillGroupList();
    }
}
