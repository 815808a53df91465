/*
 * Builds a template of 21 check boxes in memory, registers it by name, and runs a dialog that
 * turns a rule mask into checks and back. Bit i of the mask, box i and control kFirstRule + i
 * stand for the same rule throughout. The mask comes in through the constructor, OnInitDialog
 * attaches the boxes and checks them, and RuleMask is rebuilt from the boxes when the window is
 * destroyed. The two profile functions work apart from the dialog and keep a mask as two integers.
 */
#include "shell/RuleDialog.h"

#include "model/GameBase.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"

namespace {

// The order is the bit order of the mask: "Counterbattery Fire" at index 6 is control 107 and bit
// 0x40. A name moved or inserted here changes the meaning of stored masks.
const char* const kRuleNames[] = {
    "Manual Defensive Fire",
    "Automatic Defensive Fire",
    "Indirect Fire And Air Strikes By The Map",
    "Optional Fire Results",
    "Optional Assault Results",
    "Locking Zones-Of-Control",
    "Counterbattery Fire",
    "Higher Fatigue Recovery",
    "Alternative Indirect Fire Resolution",
    "Alternative Air Strike Resolution",
    "Alternative Direct Fire Resolution",
    "Alternative Assault Resolution",
    "Artillery Set Up",
    "Night Fatigue",
    "Recon Spotting",
    "No Low Fuel Effects",
    "Virtual Supply Trucks",
    "Explicit Supply",
    "Optional Surrender",
    "Programmed Weather",
    "Low Visibility Air Effects",
};
constexpr int kTemplateRules = 21;
// Bit 21, the one rule of kRuleCount that has no box in this template.
constexpr std::uint32_t kNuclearBit = 0x200000;

// Two columns of check boxes, then the buttons.
DialogTemplate MakeRuleTemplate()
{
    DialogTemplate t{"RuleDialog", "Optional Rules Dialog", 0, 0, 340, 196,
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {}};
    for (int i = 0; i < kTemplateRules; ++i) {
        // Eleven rules go left and ten right: i = 13 gives column 1, row 2, so x = 174 and y = 36.
        const int column = i < 11 ? 0 : 1;
        const int row = i < 11 ? i : i - 11;
        t.items.push_back({ControlKind::CheckBox, RuleDialog::kFirstRule + static_cast<unsigned>(i), kRuleNames[i],
                           8 + column * 166, 8 + row * 14, 162, 10, WS_TABSTOP | BS_AUTO});
    }
    t.items.push_back({ControlKind::Button, IDOK, "OK", 80, 174, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON});
    t.items.push_back({ControlKind::Button, RuleDialog::kDefault, "Default", 145, 174, 50, 14, WS_TABSTOP});
    t.items.push_back({ControlKind::Button, IDHELP, "Help", 210, 174, 50, 14, WS_TABSTOP});
    return t;
}

const DialogTemplate kRuleDialog = MakeRuleTemplate();
// Must stay below kRuleDialog: objects of one source file are initialised in order of definition,
// so the template is built first.
const ResourceRegistration kRuleResources([] { RegisterDialogTemplate(&kRuleDialog); });

}  // namespace

std::uint32_t LoadOptionalRulesSetting()
{
    const auto high = static_cast<std::uint32_t>(Application::Get()->GetProfileInt("Options", "rules32", 0));
    const auto low = static_cast<std::uint32_t>(Application::Get()->GetProfileInt("Options", "rules", static_cast<int>(DefaultOptionalRules)));
    return (high << 16) | low;
}

void SaveOptionalRulesSetting(std::uint32_t mask)
{
    Application::Get()->WriteProfileInt("Options", "rules", static_cast<int>(mask & ~kNuclearBit));
    // 0x20FFFF takes out the low half and bit 21. A mask of 0x12345 is stored as rules = 0x12345
    // and rules32 = 1, and loading gives 0x12345 again.
    Application::Get()->WriteProfileInt("Options", "rules32", static_cast<int>((mask & ~0x20FFFFu) >> 16));
}

BEGIN_MESSAGE_MAP(RuleDialog, Dialog)
    ON_CONTROL_RANGE(BN_CLICKED, RuleDialog::kFirstRule, RuleDialog::kFirstRule + RuleDialog::kRuleCount - 1,
                     OnRuleClicked)
    ON_COMMAND(RuleDialog::kDefault, OnRuleDefault)
    ON_WM_DESTROY(CollectRuleChecks)
END_MESSAGE_MAP()

RuleDialog::RuleDialog(const char* templateName, Window* parent, std::uint32_t mask, bool locked)
    : Dialog(templateName, parent), RuleMask(mask), RuleDialogLocked(locked)
{
    for (int i = 0; i < kRuleCount; ++i) boxes.push_back(std::make_unique<Button>(ControlKind::CheckBox));
}

bool RuleDialog::OnInitDialog()
{
    for (int i = 0; i < kRuleCount; ++i) {
        // The result is kept because a template may lack a rule's control; the other methods pass
        // over such a box.
        attached[i] = SubclassDlgItem(kFirstRule + static_cast<unsigned>(i), boxes[i].get());
    }
    SetRuleChecks();
    CentreOverOwner();
    return true;
}

void RuleDialog::SetRuleChecks()
{
    for (int i = 0; i < kRuleCount; ++i) {
        if (!attached[i]) continue;
        boxes[i]->SetCheck((RuleMask >> i) & 1u ? BST_CHECKED : BST_UNCHECKED);
        // A plain check box does not change when clicked.
        if (RuleDialogLocked) boxes[i]->ModifyStyle(BS_AUTO, 0);
    }
}

void RuleDialog::ShowLockedMessage()
{
    MessageBox("Optional rules can only be changed at the beginning of a scenario", "Optional Rule Dialog", MB_OK);
}

void RuleDialog::OnRuleClicked(unsigned)
{
    if (RuleDialogLocked) ShowLockedMessage();
}

void RuleDialog::OnRuleDefault(unsigned)
{
    if (RuleDialogLocked) {
        ShowLockedMessage();
        return;
    }
    // The mask is set first, since SetRuleChecks reads it.
    RuleMask = DefaultOptionalRules;
    SetRuleChecks();
}

// Runs on WM_DESTROY, when the child controls still exist and can be asked, however the dialog was
// closed. The mask starts from 0, so a rule without an attached box comes out as off.
void RuleDialog::CollectRuleChecks()
{
    std::uint32_t mask = 0;
    for (int i = 0; i < kRuleCount; ++i) {
        if (attached[i] && boxes[i]->GetCheck() == BST_CHECKED) mask |= 1u << i;
    }
    RuleMask = mask;
    Default();
}
