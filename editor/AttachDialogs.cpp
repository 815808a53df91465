/*
 * Lets the user edit a game's supply variations and its corps attachments, each with a list dialog
 * and a second dialog that asks for a new entry. Unlike dialogs that work on copies, these change
 * the GameState lists at once, so closing a list dialog in any way keeps what was done. Each list
 * line carries the address of its list node as item data, which ties the sorted text to the
 * record. A corps attachment also acts on the organizations: it is applied before its record is
 * stored and undone before its record is removed.
 */
#include "editor/AttachDialogs.h"

#include "ai/GameState.h"
#include "editor/DateCombos.h"
#include "editor/HexDialogs.h"
#include "model/Sides.h"
#include "editor/DialogItems.h"
#include "platform/core/Resources.h"

namespace {

// With LBS_SORT the position of a new line depends on its text, so item data must be set at the
// index AddString returns.
constexpr std::uint32_t kSortedList = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;

// Both list dialogs share this layout and its control numbers, so their message maps use the same
// 102 and 103 for Add and Delete.
DialogTemplate ListTemplate(const char* name, const char* caption, const char* label)
{
    return {name, caption, 0, 0, 300, 160, kEditorDialogStyle,
            {
                {ControlKind::Static, 0xFFFF, label, 7, 6, 200, 8, SS_LEFT},
                {ControlKind::ListBox, 101, "", 7, 17, 286, 116, kSortedList},
                EditorButton(102, "Add", 30, 140), EditorButton(103, "Delete", 90, 140), EditorButton(IDOK, "OK", 150, 140),
                EditorButton(IDHELP, "Help", 210, 140),
            }};
}

const DialogTemplate kSupplyVarDialog = ListTemplate("SupplyVarDialog", "Supply Variation Dialog", "Supply Variations:");
const DialogTemplate kCorpsAttachDialog = ListTemplate("CorpsAttachDialog", "Corps Attachment Dialog", "Corps Attachments:");

const DialogTemplate kAddVarDialog{
    "AddVarDialog", "Add Supply Variation Dialog", 0, 0, 200, 110, kEditorDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Year", 7, 6, 50, 8, SS_LEFT},
        {ControlKind::ComboBox, 1023, "", 7, 16, 50, 120, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Month", 62, 6, 70, 8, SS_LEFT},
        {ControlKind::ComboBox, 1024, "", 62, 16, 70, 120, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Day", 137, 6, 40, 8, SS_LEFT},
        {ControlKind::ComboBox, 1025, "", 137, 16, 40, 120, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Side", 7, 38, 40, 8, SS_LEFT},
        {ControlKind::ComboBox, 1020, "", 50, 36, 70, 60, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Probability", 7, 56, 40, 8, SS_LEFT},
        {ControlKind::Edit, 1021, "", 50, 54, 30, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Change", 90, 56, 30, 8, SS_LEFT},
        {ControlKind::Edit, 1022, "", 125, 54, 30, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::CheckBox, 1019, "One Time Change", 7, 72, 90, 10, WS_TABSTOP | BS_AUTO},
        EditorButton(IDOK, "OK", 40, 90), EditorButton(IDCANCEL, "Cancel", 100, 90),
    },
};

const DialogTemplate kAddAttachDialog{
    "AddAttachDialog", "Add Attachment Dialog", 0, 0, 330, 160, kEditorDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Attachable Organizations:", 7, 6, 150, 8, SS_LEFT},
        {ControlKind::ListBox, 1014, "", 7, 17, 155, 116, kSortedList},
        {ControlKind::Static, 0xFFFF, "Attachment Organizations:", 168, 6, 150, 8, SS_LEFT},
        {ControlKind::ListBox, 1015, "", 168, 17, 155, 116, kSortedList},
        EditorButton(IDOK, "OK", 110, 140), EditorButton(IDCANCEL, "Cancel", 170, 140),
    },
};

// Stands below the templates because objects in one source file are initialized in the order of
// their definition. The registered addresses stay valid since the templates live as long as the
// program.
const ResourceRegistration kAttachResources([] {
    for (const DialogTemplate* t : {&kSupplyVarDialog, &kCorpsAttachDialog, &kAddVarDialog, &kAddAttachDialog}) {
        RegisterDialogTemplate(t);
    }
});

// Reverses the cast made when the item data was set, so it may be used just on data that holds an
// OobNode address.
OobNode* NodeOf(std::uintptr_t data) { return reinterpret_cast<OobNode*>(data); }

}  // namespace

// For side 0, probability 50, a one-time change of -10 gives the side name and then "50% ONE TIME
// Change = -10%". A side other than 0 or 1 leaves the name empty.
std::string SupplyVariationLine(const GameState& game, const SupplyVariation& v)
{
    std::string line = std::string(v.side >= 0 && v.side <= 1 ? SideName(v.side) : "") + " " +
                       std::to_string(v.probability) + "% " + (v.oneTime ? "ONE TIME " : "") + "Change = " +
                       std::to_string(v.change) + "%";
    // The start date is shown just while it still lies ahead of the game's current date.
    if (DateBefore(game.turnState.date, v.date)) {
        line += " Starting " + std::to_string(v.date.day) + " " + MonthName(v.date.month) + " " +
                std::to_string(v.date.year);
    }
    return line;
}

std::string AttachmentCandidateLine(const OobNode& organization)
{
    std::string line = organization.name.Std();
    if (organization.parent) line += " => " + organization.parent->name.Std();
    return line;
}

// ---- SupplyVarDialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(SupplyVarDialog, Dialog)
    ON_BN_CLICKED(102, OnAdd)
    ON_BN_CLICKED(103, OnDelete)
END_MESSAGE_MAP()

SupplyVarDialog::SupplyVarDialog(Window* parent, GameState* game) : Dialog("SupplyVarDialog", parent), game(game) {}

// The node must stay in the game's list as long as the line exists, because OnDelete turns the
// item data back into this pointer.
void SupplyVarDialog::AddLine(SupplyVariationList::Node* node)
{
    const int line = list.AddString(SupplyVariationLine(*game, node->value).c_str());
    list.SetItemData(line, reinterpret_cast<std::uintptr_t>(node));
}

bool SupplyVarDialog::OnInitDialog()
{
    SubclassDlgItem(101, &list);
    // A side that plays with fog of war does not see its variations listed.
    for (SupplyVariationList::Node* n = game->supplyVariations.Head(); n; n = n->next) {
        // The range check comes first so that HasFogOfWar is asked about side 0 or 1 alone.
        // Variations skipped here stay in the game's list.
        if (n->value.side >= 0 && n->value.side <= 1 && !game->HasFogOfWar(n->value.side)) AddLine(n);
    }
    CenterWindow();
    return true;
}

void SupplyVarDialog::OnAdd()
{
    AddVarDialog dialog(this);
    if (dialog.DoModal() != IDOK) return;
    const SupplyVariation& v = dialog.variation;
    // Append returns the new node, and its address becomes the item data of the new line.
    AddLine(game->supplyVariations.Append(
        GameBase::MakeSupplyVariation(v.date, v.probability, v.oneTime, v.side, v.change)));
    changed = true;
}

void SupplyVarDialog::OnDelete()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    // The item data is read before the line is deleted; afterwards the same index would belong to
    // the next line.
    game->supplyVariations.Remove(reinterpret_cast<SupplyVariationList::Node*>(list.GetItemData(line)));
    list.DeleteString(line);
    changed = true;
}

AddVarDialog::AddVarDialog(Window* parent) : Dialog("AddVarDialog", parent) {}

bool AddVarDialog::OnInitDialog()
{
    SubclassDlgItem(1023, &year);
    SubclassDlgItem(1024, &month);
    SubclassDlgItem(1025, &day);
    SubclassDlgItem(1020, &side);
    ComboBox hour;  // supply variations start at hour 0
    DateTime first;
    first.year = FirstYear;
    first.month = 1;
    first.day = 1;
    first.hour = 0;
    // FillDateCombos takes four combo boxes, but this dialog has no hour control, so a local one
    // that is tied to no control fills the place.
    FillDateCombos(year, month, day, hour, first);
    side.AddString(SideName(0));
    side.AddString(SideName(1));
    side.SetCurSel(0);
    SetDlgItemText(1021, "0");
    SetDlgItemText(1022, "0");
    CenterWindow();
    return true;
}

void AddVarDialog::OnOK()
{
    // Turns list positions into dates, where no selection (-1) counts as position 0. Positions 2,
    // 5 and 0 give FirstYear + 2, month 6, day 1.
    variation.date.year = FirstYear + (year.GetCurSel() < 0 ? 0 : year.GetCurSel());
    variation.date.month = (month.GetCurSel() < 0 ? 0 : month.GetCurSel()) + 1;
    variation.date.day = (day.GetCurSel() < 0 ? 0 : day.GetCurSel()) + 1;
    variation.date.hour = 0;
    variation.side = side.GetCurSel() < 0 ? 0 : side.GetCurSel();
    variation.probability = ReadDialogNumber(GetDlgItemText(1021));
    variation.change = ReadDialogNumber(GetDlgItemText(1022));
    variation.oneTime = IsDlgButtonChecked(1019) != 0;
    Dialog::OnOK();
}

// ---- CorpsAttachDialog ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CorpsAttachDialog, Dialog)
    ON_BN_CLICKED(102, AddCorpsAttachment)
    ON_BN_CLICKED(103, DeleteCorpsAttachment)
END_MESSAGE_MAP()

CorpsAttachDialog::CorpsAttachDialog(Window* parent, GameState* game, int side)
    : Dialog("CorpsAttachDialog", parent), game(game), side(side)
{
}

// Refills the whole list from the game's records. It must run again after a record is removed
// elsewhere than by its own line, or a line would keep the address of a removed node.
void CorpsAttachDialog::Rebuild()
{
    list.ResetContent();
    for (CorpsAttachmentList::Node* n = game->corpsAttachments.Head(); n; n = n->next) {
        const CorpsAttachment& a = n->value;
        // Records with a missing end cannot be named and are left out, as are those of the other
        // side. The side is that of the organization's nation, not of its new parent.
        if (!a.organization || !a.newParent || SideOfNation(a.organization->nation) != side) continue;
        const int line = list.AddString((a.organization->name.Std() + " => " + a.newParent->name.Std()).c_str());
        list.SetItemData(line, reinterpret_cast<std::uintptr_t>(n));
    }
}

bool CorpsAttachDialog::OnInitDialog()
{
    SubclassDlgItem(101, &list);
    Rebuild();
    CenterWindow();
    return true;
}

// Replaces an attachment of the same organization to a different parent before making the new one,
// so the old one is undone first. The new record is stored just if the game accepts it.
void CorpsAttachDialog::AddCorpsAttachment()
{
    AddAttachDialog dialog(this, *game, side);
    if (dialog.DoModal() != IDOK || !dialog.organization || !dialog.target) return;
    OobNode* organization = dialog.organization;
    for (CorpsAttachmentList::Node* n = game->corpsAttachments.Head(); n; n = n->next) {
        if (n->value.organization == organization && n->value.newParent != dialog.target) {
            // The undo needs the record, so it comes before Remove. The break below ends the loop
            // before it would step on from the removed node.
            game->UndoCorpsAttachment(n->value);
            game->corpsAttachments.Remove(n);
            Rebuild();
            // Set here already, because the method may still return below without adding anything,
            // and the old attachment is gone by then.
            changed = true;
            break;
        }
    }
    // Compared after the undo above, so the parent is the one the organization has at this point.
    // Choosing that parent needs no record.
    if (dialog.target == organization->parent) {
        MessageBox("Corps Attachment is the default", "Corps Attachment Message", MB_OK);
        return;
    }
    CorpsAttachment attachment;
    attachment.organization = organization;
    // Taken before the attachment is applied, so that the record holds the parent the organization
    // had until then.
    attachment.oldParent = organization->parent;
    attachment.newParent = dialog.target;
    if (!game->ApplyCorpsAttachment(attachment)) return;
    game->corpsAttachments.Append(attachment);
    Rebuild();
    changed = true;
}

void CorpsAttachDialog::DeleteCorpsAttachment()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    auto* n = reinterpret_cast<CorpsAttachmentList::Node*>(list.GetItemData(line));
    // Undone while the node still exists, since the record to undo is stored inside it.
    game->UndoCorpsAttachment(n->value);
    game->corpsAttachments.Remove(n);
    list.DeleteString(line);
    changed = true;
}

AddAttachDialog::AddAttachDialog(Window* parent, const GameState& game, int side)
    : Dialog("AddAttachDialog", parent), game(game), side(side)
{
}

// The game chooses which organizations may be attached and which may receive them; the two lists
// are filled separately and not narrowed by each other's selection.
bool AddAttachDialog::OnInitDialog()
{
    SubclassDlgItem(1014, &children);
    SubclassDlgItem(1015, &parents);
    IntList childList;
    IntList parentList;
    game.ListAttachmentCandidates(side, childList, parentList);
    for (std::intptr_t v : childList) {
        const int line = children.AddString(AttachmentCandidateLine(*NodeOf(static_cast<std::uintptr_t>(v))).c_str());
        children.SetItemData(line, static_cast<std::uintptr_t>(v));
    }
    for (std::intptr_t v : parentList) {
        const int line = parents.AddString(AttachmentCandidateLine(*NodeOf(static_cast<std::uintptr_t>(v))).c_str());
        parents.SetItemData(line, static_cast<std::uintptr_t>(v));
    }
    CenterWindow();
    return true;
}

// Closes even if a list has no selection and then leaves that pointer as it was. The caller
// therefore checks both pointers as well as IDOK.
void AddAttachDialog::OnOK()
{
    if (children.GetCurSel() >= 0) organization = NodeOf(children.GetItemData(children.GetCurSel()));
    if (parents.GetCurSel() >= 0) target = NodeOf(parents.GetItemData(parents.GetCurSel()));
    Dialog::OnOK();
}
