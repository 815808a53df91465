/*
 * Lets the user view and edit the game's scheduled releases and withdrawals of organisations.
 * EventListDialog shows one of the two lists as text lines and finds the event behind a line
 * purely by its position, so the list box and the game's list must keep the same order. For
 * withdrawals it can open EventAddDialog, which only collects a date, a probability and an
 * organisation; the list dialog then appends the event. Additions and deletions act on the game at
 * once and set a changed flag. Selecting an organisation in either dialog highlights it and moves
 * the map to one of its units.
 */
#include "editor/EventDialogs.h"

#include <cstdio>

#include "ai/GameState.h"
#include "editor/DateCombos.h"
#include "editor/EditorCoreFrame.h"
#include "editor/HexDialogs.h"
#include "model/Sides.h"
#include "editor/DialogItems.h"
#include "platform/core/Resources.h"

namespace {


DialogTemplate AddTemplate(const char* name, const char* caption, bool trigger)
{
    DialogTemplate t{name, caption, 0, 0, 250, 230, kEditorDialogStyle,
                     {
                         {ControlKind::Static, 0xFFFF, "Organizations", 7, 6, 100, 8, SS_LEFT},
                         {ControlKind::TreeView, 101, "", 7, 16, 236, 130,
                          WS_TABSTOP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
                         {ControlKind::Static, 0xFFFF, "Probability", 7, 184, 50, 8, SS_LEFT},
                         {ControlKind::Edit, 106, "", 60, 182, 40, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
                         EditorButton(IDOK, "OK", 40, 208), EditorButton(IDCANCEL, "Cancel", 100, 208),
                         EditorButton(IDHELP, "Help", 160, 208),
                     }};
    // The date boxes start at id 102; OnInitDialog attaches 102 to 105 as year, month, day and
    // hour.
    AddDateItems(t.items, 102, 7, 152);
    // Only the release form gets box 1001. OnOK looks for the control itself to tell the two forms
    // apart.
    if (trigger) t.items.push_back({ControlKind::CheckBox, 1001, "Is Triggered", 110, 183, 80, 10, WS_TABSTOP | BS_AUTO});
    return t;
}

// Id 102 is Delete in the list that cannot add, but Add in the one that can, where Delete becomes
// 103; OnAdd resolves this at run time. The list box has no LBS_SORT style, so lines stay in
// insertion order, which the lookup by position depends on.
DialogTemplate ListTemplate(const char* name, const char* caption, const char* label, bool add)
{
    DialogTemplate t{name, caption, 0, 0, 300, 160, kEditorDialogStyle,
                     {
                         {ControlKind::Static, 0xFFFF, label, 7, 6, 200, 8, SS_LEFT},
                         {ControlKind::ListBox, 101, "", 7, 17, 286, 116, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
                         EditorButton(add ? 103u : 102u, "Delete", 90, 140), EditorButton(IDOK, "OK", 150, 140),
                         EditorButton(IDHELP, "Help", 210, 140),
                     }};
    if (add) t.items.push_back(EditorButton(102, "Add", 30, 140));
    return t;
}

const DialogTemplate kRelAddDialog = AddTemplate("RelAddDialog", "Add Release Dialog", true);
const DialogTemplate kWithAddDialog = AddTemplate("WithAddDialog", "Add Withdrawal Dialog", false);
const DialogTemplate kReleaseDialog = ListTemplate("ReleaseDialog", "Release Dialog", "Releases:", false);
const DialogTemplate kWithdrawDialog = ListTemplate("WithdrawDialog", "Withdrawal Dialog", "Withdrawals:", true);

// Must stay below the four templates: statics in one source file are initialised in order of
// definition, so the templates are filled in before they are registered.
const ResourceRegistration kEventResources([] {
    for (const DialogTemplate* t : {&kRelAddDialog, &kWithAddDialog, &kReleaseDialog, &kWithdrawDialog}) {
        RegisterDialogTemplate(t);
    }
});

// The walk starts at the node itself, so an organisation counts as its own descendant. A null node
// gives false.
bool Descends(const OobNode* node, const OobNode* organization)
{
    for (; node; node = node->parent) {
        if (node == organization) return true;
    }
    return false;
}

// Side -1 stands for no organisation and yields an empty name, so the line builders need no check
// of their own before calling this.
std::string SideOfOrganization(const OobNode* organization)
{
    const int side = organization ? SideOfNation(organization->nation) : -1;
    return side >= 0 ? SideName(side) : "";
}

}  // namespace

Pair OrganizationHex(const GameBase& game, const OobNode* organization)
{
    if (!organization) return {-1, -1};
    // Scans row by row from the top, each row from x = 0, and stops at the first hex whose unit
    // stack holds a match. An organisation spread over several hexes is therefore represented by
    // its topmost one.
    for (int y = 0; y < game.map.rows; ++y) {
        for (int x = 0; x < game.map.columns; ++x) {
            for (const UnitNode* u = game.FirstUnitInHex(x, y); u; u = u->next) {
                if (Descends(u->value.type, organization)) return {x, y};
            }
        }
    }
    return {-1, -1};
}

void ShowOrganization(EditorCoreFrame& frame, const OobNode* organization)
{
    // The highlight is set even when no unit is on the map; only the move to the hex is skipped
    // then. A null organisation takes the same path, as OrganizationHex returns (-1, -1) for it.
    frame.HighlightOrganization(organization);
    const Pair hex = OrganizationHex(*frame.Game(), organization);
    if (hex.x != -1 && hex.y != -1) frame.GoToHex(hex.x, hex.y, false);
}

std::string ReleaseLine(const GameBase& game, const Release& r)
{
    // A leading star marks an event dated before the game's current date. A triggered release with
    // probability 75 shows "(75%T)" after its date, an untriggered one "(75%)".
    std::string line = DateBefore(r.date, game.turnState.date) ? "* " : "";
    line += r.date.DateTimeText().Std() + " (" + std::to_string(r.probability) + "%" + (r.triggered ? "T" : "") + ")";
    line += " " + SideOfOrganization(r.organization) + " " + (r.organization ? r.organization->name.Std() : "");
    return line;
}

std::string WithdrawalLine(const GameBase& game, const Withdrawal& w)
{
    std::string line = DateBefore(w.date, game.turnState.date) ? "* " : "";
    line += w.date.DateTimeText().Std() + " (" + std::to_string(w.probability) + "%)";
    line += " " + SideOfOrganization(w.organization) + " " + (w.organization ? w.organization->name.Std() : "");
    return line;
}

// ---- EventAddDialog ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(EventAddDialog, Dialog)
    ON_TVN_SELCHANGED(101, OnSelectOrganization)
END_MESSAGE_MAP()

EventAddDialog::EventAddDialog(EditorCoreFrame* frame, bool release)
    : Dialog(release ? "RelAddDialog" : "WithAddDialog", frame), frame(frame),
      tree("Organizations", &frame->Game()->oob.entries)
{
    tree.ListUnitsAndOrganizations = true;
    date = frame->Game()->turnState.date;
}

bool EventAddDialog::OnInitDialog()
{
    // The controls have to be attached before the tree is built and the date boxes are filled,
    // since both work through these members.
    SubclassDlgItem(101, &tree);
    SubclassDlgItem(102, &year);
    SubclassDlgItem(103, &month);
    SubclassDlgItem(104, &day);
    SubclassDlgItem(105, &hour);
    tree.CreateOrgImageList(18, 12, "Star", "Orgs", 0xffffff);
    tree.RebuildOrgTree();
    FillDateCombos(year, month, day, hour, date);
    SetDlgItemText(106, "100");
    const Rect parent = frame->GetWindowRect();
    const Rect own = GetWindowRect();
    // Centres the dialog on the point three quarters across and down the frame. With a 1000 by 800
    // frame at the origin and a 400 by 300 dialog, left is 750 - 200 = 550 and top is 600 - 150 =
    // 450, which leaves the middle of the frame uncovered.
    MoveWindow(parent.left + parent.Width() * 3 / 4 - own.Width() / 2,
               parent.top + parent.Height() * 3 / 4 - own.Height() / 2, own.Width(), own.Height());
    return true;
}

void EventAddDialog::OnSelectOrganization() { ShowOrganization(*frame, tree.GetSelectedOrganization()); }

void EventAddDialog::OnOK()
{
    // The controls are read into the public fields before the base class closes the dialog; the
    // opener takes the results from those fields. With nothing selected in the tree the
    // organisation is null, which OnAdd treats like a cancel.
    date = ReadDateCombos(year, month, day, hour, date);
    probability = ReadDialogNumber(GetDlgItemText(106));
    organization = const_cast<OobNode*>(tree.GetSelectedOrganization());
    triggered = GetDlgItem(1001) && IsDlgButtonChecked(1001);
    Dialog::OnOK();
}

// ---- EventListDialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(EventListDialog, Dialog)
    ON_LBN_SELCHANGE(101, OnSelectLine)
    ON_LBN_DBLCLK(101, OnDoubleClick)
    ON_BN_CLICKED(102, OnAdd)
    ON_BN_CLICKED(103, OnDelete)
END_MESSAGE_MAP()

EventListDialog::EventListDialog(EditorCoreFrame* frame, bool releases)
    : Dialog(releases ? "ReleaseDialog" : "WithdrawDialog", frame), frame(frame), releases(releases)
{
}

void EventListDialog::Rebuild()
{
    list.ResetContent();
    const GameState& game = *frame->Game();
    if (releases) {
        for (const Release& r : game.releases) list.AddString(ReleaseLine(game, r).c_str());
    } else {
        for (const Withdrawal& w : game.withdrawals) list.AddString(WithdrawalLine(game, w).c_str());
    }
}

bool EventListDialog::OnInitDialog()
{
    SubclassDlgItem(101, &list);
    Rebuild();
    CenterWindow();
    return true;
}

// Counts along the same list that Rebuild printed. A line of -1, meaning no selection, never
// matches the counter and gives null.
OobNode* EventListDialog::OrganizationAt(int line) const
{
    int i = 0;
    if (releases) {
        for (const Release& r : frame->Game()->releases) {
            if (i++ == line) return r.organization;
        }
    } else {
        for (const Withdrawal& w : frame->Game()->withdrawals) {
            if (i++ == line) return w.organization;
        }
    }
    return nullptr;
}

void EventListDialog::OnSelectLine()
{
    if (OobNode* organization = OrganizationAt(list.GetCurSel())) ShowOrganization(*frame, organization);
}

void EventListDialog::OnAdd()
{
    // In the release dialog 102 is Delete.
    if (releases) {
        OnDelete();
        return;
    }
    EventAddDialog dialog(frame, false);
    if (dialog.DoModal() != IDOK || !dialog.organization) return;
    GameState& game = *frame->Game();
    game.withdrawals.Append(GameBase::MakeWithdrawal(dialog.date, dialog.probability, dialog.organization));
    // Appending at the tail of both the game's list and the list box keeps line numbers and event
    // positions equal, so no rebuild is needed.
    list.AddString(WithdrawalLine(game, game.withdrawals.Tail()->value).c_str());
    changed = true;
}

void EventListDialog::OnDelete()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    GameState& game = *frame->Game();
    if (releases) {
        auto* n = game.releases.Head();
        for (int i = 0; n && i < line; ++i) n = n->next;
        if (n) game.releases.Remove(n);
    } else {
        auto* n = game.withdrawals.Head();
        for (int i = 0; n && i < line; ++i) n = n->next;
        if (n) game.withdrawals.Remove(n);
    }
    // Removes the same position from the box, so that the later lines still match their events.
    list.DeleteString(line);
    changed = true;
    OnSelectLine();
}

void EventListDialog::OnCancel()
{
    // Drops the highlight that selecting lines left on the map.
    frame->HighlightOrganization(nullptr);
    Dialog::OnCancel();
}
