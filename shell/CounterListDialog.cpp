#include "shell/CounterListDialog.h"

#include <string>

#include "model/Oob.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kCounterListTemplate{
    "CounterListDialog", "Unit List Dialog", 0, 0, 361, 119, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {
        {ControlKind::ListBox, CounterListDialog::kListId, "", 6, 6, 349, 88,
         WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
             LBS_NOINTEGRALHEIGHT},
        {ControlKind::Button, IDOK, "OK", 155, 99, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    }};

const ResourceRegistration kCounterListResources([] { RegisterDialogTemplate(&kCounterListTemplate); });

}  // namespace

String CounterLine(const Unit& unit)
{
    std::string line = unit.type ? unit.type->name.Std() : std::string();
    if (unit.type && unit.type->parent) line += ", " + unit.type->parent->name.Std();
    if (unit.HasStatus(StatusTravelMode)) {
        line += " (T)";
    } else if (unit.HasStatus(StatusRailMode)) {
        line += " (R)";
    }
    return String(line);
}

CounterListBox::CounterListBox(const UnitList& group) { CopyUnitList(group, units); }

const Unit* CounterListBox::UnitOfItem(int line) const
{
    if (line == -1) return units.Empty() ? nullptr : &units.Tail()->value;
    int i = 0;
    for (const Unit& unit : units)
        if (i++ == line) return &unit;
    return nullptr;
}

void CounterListBox::FillCounterList()
{
    ResetContent();
    for (const Unit& unit : units) AddString(CounterLine(unit).Text());
}

CounterListDialog::CounterListDialog(Window* parent, const UnitList& group, int style)
    : Dialog("CounterListDialog", parent), list(group), style(style)
{
    SubclassDlgItem(kListId, &list);
}

bool CounterListDialog::OnInitDialog()
{
    list.FillCounterList();
    list.SetUnitListBoxStyle(style);
    CentreOverOwner();
    return true;
}
