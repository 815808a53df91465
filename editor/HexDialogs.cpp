/*
 * Builds the templates of the small hex dialogs, registers them by address and runs the dialogs on
 * top of them. Each record dialog works on its own copy: OnInitDialog puts the copy into the
 * controls, and OnOK writes the controls back into it before passing on to the base class. The
 * caller picks up the result through the accessor once the dialog has ended with IDOK, so a
 * cancelled dialog changes no game data. Controls are found by number alone, so the ids in a
 * template and in the class that uses it must change together.
 */
#include "editor/HexDialogs.h"

#include <cstdio>
#include <string>

#include "model/Sides.h"
#include "platform/core/Files.h"
#include "platform/core/Resources.h"

namespace {

constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

DialogItem OkButton(int x, int y) { return {ControlKind::Button, IDOK, "OK", x, y, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}; }
DialogItem CancelButton(int x, int y) { return {ControlKind::Button, IDCANCEL, "Cancel", x, y, 50, 14, WS_TABSTOP}; }
DialogItem HelpButton(int x, int y) { return {ControlKind::Button, IDHELP, "Help", x, y, 50, 14, WS_TABSTOP}; }

const DialogTemplate kSetObjDialog{
    "SetObjDialog", "Set Objective Dialog", 0, 0, 180, 80, kDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Nation", 7, 8, 40, 8, SS_LEFT},
        {ControlKind::ComboBox, 101, "", 50, 6, 120, 120, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {ControlKind::Static, 0xFFFF, "Value", 7, 28, 40, 8, SS_LEFT},
        {ControlKind::Edit, 102, "", 50, 26, 50, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        OkButton(7, 58), CancelButton(65, 58), HelpButton(123, 58),
    },
};

// Both side templates share these ids, which lets SetSourceDialog serve either one. The three
// radio buttons must stay consecutive, because the class gets a button's id by adding 102 to a
// side of -1, 0 or 1. The "Side 0" and "Side 1" captions are replaced by the side names when the
// dialog opens.
DialogTemplate SideDialog(const char* name, const char* caption, const char* valueLabel)
{
    return {name, caption, 0, 0, 180, 90, kDialogStyle,
            {
                {ControlKind::RadioButton, 101, "None", 7, 6, 80, 10, WS_TABSTOP | BS_AUTO},
                {ControlKind::RadioButton, 102, "Side 0", 7, 18, 80, 10, BS_AUTO},
                {ControlKind::RadioButton, 103, "Side 1", 7, 30, 80, 10, BS_AUTO},
                {ControlKind::Static, 0xFFFF, valueLabel, 7, 48, 40, 8, SS_LEFT},
                {ControlKind::Edit, 104, "", 50, 46, 50, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
                OkButton(7, 68), CancelButton(65, 68), HelpButton(123, 68),
            }};
}

const DialogTemplate kSetSourceDialog = SideDialog("SetSourceDialog", "Set Supply Source Dialog", "Value");
const DialogTemplate kSetSiteDialog = SideDialog("SetSiteDialog", "Set SAM Site Dialog", "Range");

// Box 101 + i stands for direction bit i, so the order of the names must follow the order of the
// bits. The boxes fill two columns of three: i = 4 gives x = 7 + 85 = 92 and y = 6 + 14 = 20.
DialogTemplate HexsideTemplate(const char* name, const char* caption)
{
    const char* names[6] = {"Up", "Up Right", "Down Right", "Down", "Down Left", "Up Left"};
    DialogTemplate t{name, caption, 0, 0, 180, 100, kDialogStyle, {}};
    for (int i = 0; i < 6; ++i) {
        t.items.push_back({ControlKind::CheckBox, static_cast<unsigned>(101 + i), names[i], 7 + (i / 3) * 85,
                           6 + (i % 3) * 14, 80, 10, WS_TABSTOP | BS_AUTO});
    }
    t.items.push_back(OkButton(7, 78));
    t.items.push_back(CancelButton(65, 78));
    t.items.push_back(HelpButton(123, 78));
    return t;
}

const DialogTemplate kBridgeDamageDialog = HexsideTemplate("BridgeDamageDialog", "Bridge Damage Dialog");
const DialogTemplate kTankDitchDialog = HexsideTemplate("TankDitchDialog", "Anti-Tank Ditch Dialog");

const DialogTemplate kShiftDialog{
    "ShiftDialog", "Shift Dialog", 0, 0, 180, 70, kDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "X Shift", 7, 8, 40, 8, SS_LEFT},
        {ControlKind::Edit, 101, "", 50, 6, 50, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Y Shift", 7, 26, 40, 8, SS_LEFT},
        {ControlKind::Edit, 102, "", 50, 24, 50, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        OkButton(7, 48), CancelButton(65, 48), HelpButton(123, 48),
    },
};

// Must stay below the templates: objects in one source file are initialised in the order of their
// definitions, so all six are complete when this one is constructed.
const ResourceRegistration kHexDialogResources([] {
    for (const DialogTemplate* t : {&kSetObjDialog, &kSetSourceDialog, &kSetSiteDialog, &kBridgeDamageDialog,
                                    &kTankDitchDialog, &kShiftDialog}) {
        RegisterDialogTemplate(t);
    }
});

}  // namespace

int ReadDialogNumber(const String& text, int maxCharacters)
{
    std::string s = text.Std();
    // Cutting the text first keeps the number in range: with a limit of 9, "1234567890" is read as
    // 123456789, which fits a 32-bit int. A limit of 0 leaves the text whole.
    if (maxCharacters > 0 && static_cast<int>(s.size()) > maxCharacters) s.resize(static_cast<size_t>(maxCharacters));
    int value = 0;
    return std::sscanf(s.c_str(), "%d", &value) == 1 ? value : 0;
}

SetObjDialog::SetObjDialog(Window* parent, const ObjectiveCell& record)
    : Dialog("SetObjDialog", parent), record(record)
{
}

bool SetObjDialog::OnInitDialog()
{
    SubclassDlgItem(101, &nations);
    int index = nations.AddString("-- None --");
    // The item data is unsigned, so -1 is stored as its cast, and OnOK casts back through intptr_t
    // to recover the sign.
    nations.SetItemData(index, static_cast<std::uintptr_t>(-1));
    if (record.nation == -1) nations.SetCurSel(index);
    for (int n = 0; n < NationCount; ++n) {
        // Nations without a folder are left out, so a list index is not a nation number. That is
        // why each entry carries its nation as item data.
        if (!FolderExists(NationName(n))) continue;
        index = nations.AddString(NationNameOrUnknown(n));
        nations.SetItemData(index, static_cast<std::uintptr_t>(n));
        if (record.nation == n) nations.SetCurSel(index);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", record.value);
    SetDlgItemText(102, text);
    return true;
}

void SetObjDialog::OnOK()
{
    const int selected = nations.GetCurSel();
    record.nation = selected >= 0 ? static_cast<std::int32_t>(static_cast<std::intptr_t>(nations.GetItemData(selected))) : -1;
    record.value = ReadDialogNumber(GetDlgItemText(102), 9);
    // These two steps keep the record either fully set or fully empty: no nation forces the value
    // to 0, and a value of 0 forces the nation to -1. Nation 3 with an empty value box is
    // therefore stored as -1 and 0.
    if (record.nation == -1) record.value = 0;
    if (record.value == 0) record.nation = -1;
    Dialog::OnOK();
}

SetSourceDialog::SetSourceDialog(Window* parent, const SideValueCell& record, const char* templateName)
    : Dialog(templateName, parent), record(record)
{
}

bool SetSourceDialog::OnInitDialog()
{
    SetDlgItemText(102, SideName(0));
    SetDlgItemText(103, SideName(1));
    // Anything but 0 or 1 counts as no side; -1 then selects button 102 - 1 = 101, "None".
    const int side = record.side == 0 || record.side == 1 ? record.side : -1;
    CheckRadioButton(101, 103, static_cast<unsigned>(102 + side));
    char text[16];
    std::snprintf(text, sizeof text, "%d", record.value);
    SetDlgItemText(104, text);
    return true;
}

void SetSourceDialog::OnOK()
{
    const unsigned checked = GetCheckedRadioButton(101, 103);
    record.side = checked == 102 ? 0 : checked == 103 ? 1 : -1;
    // With "None" chosen the typed number is dropped, so a record without a side has the value 0.
    record.value = record.side == -1 ? 0 : ReadDialogNumber(GetDlgItemText(104));
    Dialog::OnOK();
}

HexsideDialog::HexsideDialog(Window* parent, const char* templateName, DirectionSet set)
    : Dialog(templateName, parent), set(set)
{
}

bool HexsideDialog::OnInitDialog()
{
    for (int i = 0; i < 6; ++i) CheckDlgButton(static_cast<unsigned>(101 + i), set.HasDirection(1u << i) ? 1 : 0);
    return true;
}

void HexsideDialog::OnOK()
{
    // The set is rebuilt from nothing, so a cleared box removes its direction. Boxes 101 and 103
    // checked give 1 | 4 = 5.
    std::uint32_t mask = 0;
    for (int i = 0; i < 6; ++i) {
        if (IsDlgButtonChecked(static_cast<unsigned>(101 + i))) mask |= 1u << i;
    }
    set = DirectionSet(mask);
    Dialog::OnOK();
}

ShiftDialog::ShiftDialog(Window* parent) : Dialog("ShiftDialog", parent) {}

bool ShiftDialog::OnInitDialog()
{
    SetDlgItemText(101, "0");
    SetDlgItemText(102, "0");
    return true;
}

void ShiftDialog::OnOK()
{
    // Shifts may be negative, and a box without a number counts as 0, no shift along that axis.
    dx = ReadDialogNumber(GetDlgItemText(101));
    dy = ReadDialogNumber(GetDlgItemText(102));
    Dialog::OnOK();
}
