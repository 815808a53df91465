/*
 * Shows a modal list with one text line for each unit entry it was given; the lines are built when
 * the dialog opens, by walking from each unit up through its parents.
 */
#include "shell/UnitListDialog.h"

#include <string>

#include "model/Oob.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kUnitListTemplate{
    "UnitListDialog", "Unit List Dialog", 0, 0, 361, 119, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {
        {ControlKind::ListBox, UnitListDialog::kListId, "", 6, 6, 349, 88,
         WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
        {ControlKind::Button, IDOK, "OK", 155, 99, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    }};

const ResourceRegistration kUnitListResources([] { RegisterDialogTemplate(&kUnitListTemplate); });

}  // namespace

String UnitEntryLine(const OobUnit& unit)
{
    std::string line = unit.name.Std();
    // A unit A under B, which is under C, gives "A, B, C"; a unit without a parent gives just its
    // name.
    for (const OobNode* up = unit.parent; up != nullptr; up = up->parent) line += ", " + up->name.Std();
    return String(line);
}

UnitListDialog::UnitListDialog(Window* parent, const IntList& units) : Dialog("UnitListDialog", parent), units(units)
{
    SubclassDlgItem(kListId, &list);
}

bool UnitListDialog::OnInitDialog()
{
    list.ResetContent();
    for (const auto& value : units) {
        // The list stores the pointers as integers, so the entries must still exist when the
        // dialog opens.
        const auto* unit = reinterpret_cast<const OobUnit*>(value);
        if (unit != nullptr) list.AddString(UnitEntryLine(*unit).Text());
    }
    CentreOverOwner();
    return true;
}
