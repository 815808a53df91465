/*
 * Lets a side move organisations from one parent to another and pick a deception unit for a
 * destination hex. Each dialog fills its list boxes in OnInitDialog and ties every line to its
 * object through the item data: an OobNode pointer, an attachment node pointer, or a one-based
 * index into items. CorpsAttachDialog runs AddAttachDialog to get an organisation and a parent,
 * then applies the pair to the battle at once. DeceptionDialog changes nothing in the battle; it
 * records the unit, its hex and the redeploy flag for the caller to read.
 */
#include "shell/AttachDialogs.h"

#include <string>

#include "ai/GameState.h"
#include "model/HexMap.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/core/Resources.h"

namespace {

constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// LBS_NOTIFY makes a list box report selection changes and double clicks, which DeceptionDialog's
// message map depends on.
constexpr std::uint32_t kListStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

const DialogTemplate kAddAttachTemplate{
    "AddAttachDialog", "Add Attachment Dialog", 0, 0, 370, 178, kDialogStyle, {
        {ControlKind::Static, 0, "Attachable Organizations:", 6, 4, 176, 9, SS_LEFT},
        {ControlKind::ListBox, AddAttachDialog::kChildList, "", 6, 14, 176, 138, kListStyle},
        {ControlKind::Static, 0, "Attachment Organizations:", 188, 4, 176, 9, SS_LEFT},
        {ControlKind::ListBox, AddAttachDialog::kParentList, "", 188, 14, 176, 138, kListStyle},
        {ControlKind::Button, IDOK, "OK", 70, 158, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, IDCANCEL, "Cancel", 160, 158, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 250, 158, 50, 14, WS_TABSTOP},
    }};

const DialogTemplate kCorpsAttachTemplate{
    "CorpsAttachDialog", "Corps Attachment Dialog", 0, 0, 331, 135, kDialogStyle, {
        {ControlKind::Static, 0, "Corps Attachments:", 6, 4, 319, 9, SS_LEFT},
        {ControlKind::ListBox, CorpsAttachDialog::kList, "", 6, 14, 319, 96, kListStyle},
        {ControlKind::Button, IDOK, "OK", 26, 115, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, CorpsAttachDialog::kAdd, "Add", 101, 115, 50, 14, WS_TABSTOP},
        {ControlKind::Button, CorpsAttachDialog::kDelete, "Delete", 177, 115, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 253, 115, 50, 14, WS_TABSTOP},
    }};

const DialogTemplate kDeceptionTemplate{
    "DeceptionDialog", "Deception Unit Dialog", 0, 0, 273, 189, kDialogStyle, {
        {ControlKind::Static, 0, "Available Deception Units:", 6, 4, 261, 9, SS_LEFT},
        {ControlKind::ListBox, DeceptionDialog::kAvailableList, "", 6, 14, 261, 64, kListStyle},
        {ControlKind::Static, 0, "Deployed Deception Units:", 6, 82, 261, 9, SS_LEFT},
        {ControlKind::ListBox, DeceptionDialog::kDeployedList, "", 6, 92, 261, 64, kListStyle},
        {ControlKind::Button, DeceptionDialog::kDeploy, "Deploy", 36, 166, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, IDCANCEL, "Cancel", 111, 166, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 186, 166, 50, 14, WS_TABSTOP},
    }};

// Built during static initialisation, after the three templates because objects in one source file
// are initialised from top to bottom. The dialog constructors refer to templates by name, so a new
// template needs its registration here too.
const ResourceRegistration kAttachResources([] {
    RegisterDialogTemplate(&kAddAttachTemplate);
    RegisterDialogTemplate(&kCorpsAttachTemplate);
    RegisterDialogTemplate(&kDeceptionTemplate);
});

OobNode* NodeOf(std::intptr_t value) { return reinterpret_cast<OobNode*>(value); }

}  // namespace

String AttachmentLine(const CorpsAttachment& attachment)
{
    return String(OobNodeName(attachment.organization).Std() + " => " + OobNodeName(attachment.newParent).Std());
}

String AttachableLine(const OobNode& organization)
{
    std::string line = organization.name.Std();
    if (organization.parent) line += " => " + organization.parent->name.Std();
    return String(line);
}

String DeceptionLine(const GameState& battle, const Unit& unit, int x, int y)
{
    // Any nonzero usedMovement gives the mark: a unit with 3 used starts with "X ", one with 0
    // starts with its name.
    std::string line = unit.usedMovement != 0 ? "X " : "";
    line += battle.CombinedUnitName(unit).Std();
    if (unit.type && unit.type->parent) line += ", " + unit.type->parent->name.Std();
    line += HexMap::LocationText(x, y).Std();
    return String(line);
}

// ---- AddAttachDialog ----

AddAttachDialog::AddAttachDialog(Window* parent, GameState* battle, int side)
    : Dialog("AddAttachDialog", parent), battle(battle), side(side)
{
    SubclassDlgItem(kChildList, &children);
    SubclassDlgItem(kParentList, &parents);
}

bool AddAttachDialog::OnInitDialog()
{
    // Both lists come from one call and hold pointers cast to integers. Without a battle they stay
    // empty and there is nothing to select.
    IntList candidates, targets;
    if (battle) battle->ListAttachmentCandidates(side, candidates, targets);
    for (const auto value : candidates) {
        const int line = children.AddString(AttachableLine(*NodeOf(value)).Text());
        children.SetItemData(line, static_cast<std::uintptr_t>(value));
    }
    for (const auto value : targets) {
        const int line = parents.AddString(NodeOf(value)->name.Text());
        parents.SetItemData(line, static_cast<std::uintptr_t>(value));
    }
    CentreOverOwner();
    return true;
}

void AddAttachDialog::OnOK()
{
    const int child = children.GetCurSel();
    const int target = parents.GetCurSel();
    // A selection missing from either list leaves both results null, yet the call still goes on to
    // Dialog::OnOK. OnAdd therefore tests the two pointers as well as IDOK.
    if (child >= 0 && target >= 0) {
        organization = NodeOf(static_cast<std::intptr_t>(children.GetItemData(child)));
        newParent = NodeOf(static_cast<std::intptr_t>(parents.GetItemData(target)));
    }
    Dialog::OnOK();
}

// ---- CorpsAttachDialog ----

BEGIN_MESSAGE_MAP(CorpsAttachDialog, Dialog)
    ON_BN_CLICKED(CorpsAttachDialog::kAdd, OnAdd)
    ON_BN_CLICKED(CorpsAttachDialog::kDelete, OnDelete)
END_MESSAGE_MAP()

CorpsAttachDialog::CorpsAttachDialog(Window* parent, GameState* battle, int side)
    : Dialog("CorpsAttachDialog", parent), battle(battle), side(side)
{
    SubclassDlgItem(kList, &list);
}

bool CorpsAttachDialog::OnInitDialog()
{
    FillAttachmentList();
    CentreOverOwner();
    return true;
}

void CorpsAttachDialog::FillAttachmentList()
{
    list.ResetContent();
    if (!battle) return;
    for (CorpsAttachmentList::Node* p = battle->corpsAttachments.Head(); p; p = p->next) {
        const OobNode* organization = p->value.organization;
        if (!organization || SideOfNation(organization->nation) != side) continue;
        const int line = list.AddString(AttachmentLine(p->value).Text());
        // The line keeps the address of the node itself, so it is good only until that node is
        // freed; whoever calls RemoveAttachment must drop the line or refill the list.
        list.SetItemData(line, reinterpret_cast<std::uintptr_t>(p));
    }
}

void CorpsAttachDialog::OnAdd()
{
    AddAttachDialog add(this, battle, side);
    if (add.DoModal() != IDOK || !add.ChosenOrganization() || !add.ChosenParent()) return;
    AddAttachment(add.ChosenOrganization(), add.ChosenParent());
}

// Takes back an attachment of this organisation to a different parent before recording the new
// one. If it was attached to B and is now sent to C, the B entry is undone first, and the new
// entry's oldParent is the parent found after that undo. If that parent is already C, a message is
// shown and no entry is added.
void CorpsAttachDialog::AddAttachment(OobNode* organization, OobNode* target)
{
    for (CorpsAttachmentList::Node* p = battle->corpsAttachments.Head(); p; p = p->next) {
        if (p->value.organization != organization || p->value.newParent == target) continue;
        RemoveAttachment(p);
        // The refill is needed because a line still points at the freed node, and the loop must
        // stop because p->next can no longer be read.
        FillAttachmentList();
        break;
    }
    if (organization->parent == target) {
        MessageBox("Corps Attachment is the default", "Corps Attachment Message", MB_OK);
        return;
    }
    CorpsAttachment attachment;
    attachment.organization = organization;
    // oldParent has to be noted before ApplyCorpsAttachment is called with the record.
    attachment.oldParent = organization->parent;
    attachment.newParent = target;
    battle->ApplyCorpsAttachment(attachment);
    CorpsAttachmentList::Node* node = AppendTripleNode(battle->corpsAttachments, attachment);
    const int line = list.AddString(AttachmentLine(attachment).Text());
    list.SetItemData(line, reinterpret_cast<std::uintptr_t>(node));
    changed = true;
}

void CorpsAttachDialog::OnDelete()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    auto* node = reinterpret_cast<CorpsAttachmentList::Node*>(list.GetItemData(line));
    if (!node) return;
    RemoveAttachment(node);
    list.DeleteString(line);
}

void CorpsAttachDialog::RemoveAttachment(CorpsAttachmentList::Node* node)
{
    // The undo reads the attachment out of the node, so it comes before the node is unlinked and
    // deleted. Callers must not touch the node afterwards.
    battle->UndoCorpsAttachment(node->value);
    delete battle->corpsAttachments.Unlink(node);
    changed = true;
}

// ---- DeceptionDialog ----

BEGIN_MESSAGE_MAP(DeceptionDialog, Dialog)
    ON_LBN_SELCHANGE(DeceptionDialog::kAvailableList, OnAvailableSelected)
    ON_LBN_SELCHANGE(DeceptionDialog::kDeployedList, OnDeployedSelected)
    ON_LBN_DBLCLK(DeceptionDialog::kAvailableList, OnDoubleClick)
    ON_LBN_DBLCLK(DeceptionDialog::kDeployedList, OnDoubleClick)
    ON_BN_CLICKED(DeceptionDialog::kDeploy, OnDeploy)
END_MESSAGE_MAP()

DeceptionDialog::DeceptionDialog(Window* parent, GameState* battle, Pair destination)
    : Dialog("DeceptionDialog", parent), battle(battle), destination(destination)
{
    SubclassDlgItem(kAvailableList, &available);
    SubclassDlgItem(kDeployedList, &deployed);
}

// Both lists share items, and the item data is the size after the push: the first unit gets 1 and
// is found at items[0]. Zero is thus free to mean no unit in Choose.
void DeceptionDialog::AddItem(ListBox& to, int x, int y, UnitNode* unit)
{
    items.push_back(Item{x, y, unit});
    const int line = to.AddString(DeceptionLine(*battle, unit->value, x, y).Text());
    to.SetItemData(line, items.size());
}

bool DeceptionDialog::OnInitDialog()
{
    items.clear();
    const int side = battle ? battle->turnState.sideToMove : -1;
    if (battle) {
        for (int x = 0; x < battle->map.columns; ++x) {
            for (int y = 0; y < battle->map.rows; ++y) {
                for (UnitNode* p = battle->HexStackCell(x, y).Head(); p; p = p->next) {
                    const Unit& unit = p->value;
                    // A unit on the map qualifies only if it belongs to the side to move, its type
                    // carries OobFlagDeception and it is not broken. The deception cells below are
                    // filtered by side alone.
                    if (unit.UnitSide() == side && unit.type && unit.type->HasFlag(OobFlagDeception) &&
                        !unit.HasStatus(StatusBroken))
                        AddItem(available, x, y, p);
                }
                for (UnitNode* p = battle->DeceptionUnitCell(x, y).Head(); p; p = p->next)
                    if (p->value.UnitSide() == side) AddItem(deployed, x, y, p);
            }
        }
    }
    if (!battle || !battle->CanRedeployDeception()) deployed.EnableWindow(false);
    // Nothing is chosen yet, so Deploy starts disabled; Choose sets it again at each valid
    // selection.
    if (Control* deploy = GetControl(kDeploy)) deploy->EnableWindow(false);
    CentreOverOwner();
    return true;
}

void DeceptionDialog::Choose(ListBox& from, bool redeployed)
{
    const int line = from.GetCurSel();
    const std::size_t n = line >= 0 ? from.GetItemData(line) : 0;
    // No selection gives 0 and numbers past the end are turned away; with five items, item data 3
    // reads items[2]. Without a battle items is empty, so battle is present whenever this line is
    // passed.
    if (n == 0 || n > items.size()) return;
    const Item& item = items[n - 1];
    chosen = item.unit;
    chosenHex = Pair{item.column, item.row};
    redeploy = redeployed;
    // The move is tested from the unit's own hex to the destination, and redeploy tells which of
    // the two lists it came from.
    const bool can = battle->CanDeployDeception(chosen->value, item.column, item.row, destination.x, destination.y,
                                                redeploy);
    if (Control* deploy = GetControl(kDeploy)) deploy->EnableWindow(can);
}
