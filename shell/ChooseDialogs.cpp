/*
 * Asks how a new game is to be set up: which side is automatic, or which side is local, together
 * with fog of war, an advantage and the rules. The caller hands in a rule mask, and the answers
 * are left in the dialog's fields. Side choices and advantage are copied from the controls only in
 * OnOK, whereas Rules changes as soon as the nested rules dialog is accepted. Both dialogs share
 * the slider and rules helpers, so they start and convert the advantage alike.
 */
#include "shell/ChooseDialogs.h"

#include "model/Sides.h"
#include "platform/core/Resources.h"
#include "shell/RuleDialog.h"

namespace {

constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr std::uint32_t kRadio = BS_AUTO;

// WS_GROUP on a side's first radio button opens a group, and on the next control after its last
// one closes it. This keeps the arrow keys within one side's three choices.
const DialogTemplate kChooseDialog{
    "ChooseDialog",
    "A/I Selection Dialog",
    0,
    0,
    250,
    150,
    kDialogStyle,
    {
        {ControlKind::GroupBox, ChooseDialog::kSide0Group, "", 7, 6, 114, 58, 0},
        {ControlKind::RadioButton, ChooseDialog::kSide0Manual, "Manual", 14, 18, 100, 10, WS_GROUP | WS_TABSTOP | kRadio},
        {ControlKind::RadioButton, ChooseDialog::kSide0Auto, "Automatic", 14, 31, 100, 10, kRadio},
        {ControlKind::RadioButton, ChooseDialog::kSide0AutoFow, "Automatic with FOW", 14, 44, 100, 10, kRadio},
        {ControlKind::GroupBox, ChooseDialog::kSide1Group, "", 129, 6, 114, 58, WS_GROUP},
        {ControlKind::RadioButton, ChooseDialog::kSide1Manual, "Manual", 136, 18, 100, 10, WS_GROUP | WS_TABSTOP | kRadio},
        {ControlKind::RadioButton, ChooseDialog::kSide1Auto, "Automatic", 136, 31, 100, 10, kRadio},
        {ControlKind::RadioButton, ChooseDialog::kSide1AutoFow, "Automatic with FOW", 136, 44, 100, 10, kRadio},
        {ControlKind::Static, 0xFFFF, "Advantage", 7, 72, 236, 8, WS_GROUP | SS_CENTER},
        {ControlKind::Trackbar, ChooseDialog::kAdvantage, "", 7, 84, 236, 18, WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS},
        {ControlKind::Static, ChooseDialog::kLeftLabel, "", 7, 104, 100, 8, SS_LEFT},
        {ControlKind::Static, ChooseDialog::kRightLabel, "", 143, 104, 100, 8, SS_RIGHT},
        {ControlKind::Button, IDOK, "OK", 22, 128, 50, 14, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, ChooseDialog::kRules, "Rules...", 100, 128, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 178, 128, 50, 14, WS_TABSTOP},
    },
};

const DialogTemplate kNewModemDialog{
    "NewModemDialog",
    "New Scenario Dialog",
    0,
    0,
    250,
    136,
    kDialogStyle,
    {
        {ControlKind::GroupBox, 0xFFFF, "Local Side", 7, 6, 114, 44, 0},
        {ControlKind::RadioButton, NewModemDialog::kSide0, "", 14, 18, 100, 10, WS_GROUP | WS_TABSTOP | kRadio},
        {ControlKind::RadioButton, NewModemDialog::kSide1, "", 14, 32, 100, 10, kRadio},
        {ControlKind::CheckBox, NewModemDialog::kFog, "Fog-of-War", 136, 24, 100, 10, WS_GROUP | WS_TABSTOP | BS_AUTO},
        {ControlKind::Static, 0xFFFF, "Advantage", 7, 58, 236, 8, SS_CENTER},
        {ControlKind::Trackbar, NewModemDialog::kAdvantage, "", 7, 70, 236, 18, WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS},
        {ControlKind::Static, NewModemDialog::kLeftLabel, "", 7, 90, 100, 8, SS_LEFT},
        {ControlKind::Static, NewModemDialog::kRightLabel, "", 143, 90, 100, 8, SS_RIGHT},
        {ControlKind::Button, IDOK, "OK", 22, 114, 50, 14, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, NewModemDialog::kRules, "Rules...", 100, 114, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 178, 114, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kChooseResources([] {
    RegisterDialogTemplate(&kChooseDialog);
    RegisterDialogTemplate(&kNewModemDialog);
});

// The range 0 to 200 with a tick every 10 gives 21 ticks, and the start at 100 is the exact
// middle. The labels are set here because the templates leave them blank.
void SetUpSlider(Dialog& dialog, unsigned slider, unsigned left, unsigned right)
{
    if (auto* bar = dialog.GetItem<Trackbar>(slider)) {
        bar->SetRange(0, 200);
        bar->SetPageSize(10);
        bar->SetTicFreq(10);
        bar->SetPos(100);
    }
    dialog.SetDlgItemText(left, SideName(0));
    dialog.SetDlgItemText(right, SideName(1));
}

int SliderAdvantage(const Dialog& dialog, unsigned slider)
{
    const auto* bar = dialog.GetItem<Trackbar>(slider);
    // A missing slider counts as position 100, the same place SetUpSlider starts it.
    return AdvantageOfPosition(bar ? bar->GetPos() : 100);
}

// The rules dialog, unlocked, over the caller's rules; kept on OK.
void EditRules(Window* parent, std::uint32_t& rules)
{
    RuleDialog dialog("RuleDialog", parent, rules, false);
    // rules refers to the calling dialog's own mask, so opening the rules again starts from the
    // last accepted choice. Any other way out leaves the mask alone.
    if (dialog.DoModal() == IDOK) rules = dialog.RuleMask;
}

}  // namespace

// One handler gets the clicks for each id from kSide0Manual to kSide1AutoFow, so the six radio
// button ids must stay within that range and other buttons' ids outside it.
BEGIN_MESSAGE_MAP(ChooseDialog, Dialog)
    ON_CONTROL_RANGE(BN_CLICKED, ChooseDialog::kSide0Manual, ChooseDialog::kSide1AutoFow, OnSideClicked)
    ON_COMMAND(ChooseDialog::kRules, OnRules)
END_MESSAGE_MAP()

ChooseDialog::ChooseDialog(const char* templateName, Window* parent, std::uint32_t rules)
    : Dialog(templateName, parent), Rules(rules)
{
}

bool ChooseDialog::OnInitDialog()
{
    SetDlgItemText(kSide0Group, SideName(0));
    SetDlgItemText(kSide1Group, SideName(1));
    CheckRadioButton(kSide0Manual, kSide0AutoFow, kSide0Manual);
    CheckRadioButton(kSide1Manual, kSide1AutoFow, kSide1Manual);
    SetUpSlider(*this, kAdvantage, kLeftLabel, kRightLabel);
    CentreOverOwner();
    return true;
}

// A click never leaves both sides automatic. With side 0 on Automatic, choosing Automatic with FOW
// for side 1 puts side 0 back to Manual. A click on Manual leaves the other side as it is, so both
// may be manual.
void ChooseDialog::OnSideClicked(unsigned id)
{
    if (id == kSide0Auto || id == kSide0AutoFow) CheckRadioButton(kSide1Manual, kSide1AutoFow, kSide1Manual);
    if (id == kSide1Auto || id == kSide1AutoFow) CheckRadioButton(kSide0Manual, kSide0AutoFow, kSide0Manual);
}

void ChooseDialog::OnOK()
{
    const unsigned manual[2] = {kSide0Manual, kSide1Manual};
    const unsigned fow[2] = {kSide0AutoFow, kSide1AutoFow};
    for (int side = 0; side < 2; ++side) {
        // Either automatic choice gives 1, but only the FOW one sets Fog. Side 0 manual against
        // side 1 automatic with FOW gives Control {0, 1} and Fog {false, true}.
        Control[side] = IsDlgButtonChecked(manual[side]) == BST_CHECKED ? 0 : 1;
        Fog[side] = IsDlgButtonChecked(fow[side]) == BST_CHECKED;
    }
    Advantage = SliderAdvantage(*this, kAdvantage);
    EndDialog(IDOK);
}

void ChooseDialog::OnRules() { EditRules(this, Rules); }

BEGIN_MESSAGE_MAP(NewModemDialog, Dialog)
    ON_COMMAND(NewModemDialog::kRules, OnRules)
END_MESSAGE_MAP()

NewModemDialog::NewModemDialog(const char* templateName, Window* parent, std::uint32_t rules)
    : Dialog(templateName, parent), Rules(rules)
{
}

bool NewModemDialog::OnInitDialog()
{
    SetDlgItemText(kSide0, SideName(0));
    SetDlgItemText(kSide1, SideName(1));
    // Checking side 0 at the start gives OnOK a definite choice to read, since it takes anything
    // other than side 0 as side 1.
    CheckRadioButton(kSide0, kSide1, kSide0);
    SetUpSlider(*this, kAdvantage, kLeftLabel, kRightLabel);
    CentreOverOwner();
    return true;
}

void NewModemDialog::OnOK()
{
    LocalSide = IsDlgButtonChecked(kSide0) == BST_CHECKED ? 0 : 1;
    Fog = IsDlgButtonChecked(kFog) == BST_CHECKED;
    Advantage = SliderAdvantage(*this, kAdvantage);
    EndDialog(IDOK);
}

void NewModemDialog::OnRules() { EditRules(this, Rules); }
