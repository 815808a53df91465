/*
 * Shows a game's preset formation orders, AI bridge commands and deception hexes in list dialogs,
 * and lets the user jump to an entry on the map, delete it or, for bridges, edit it. The lists
 * have no model of their own: a row pairs generated text with a pointer to the node inside the
 * GameState list, so selection and deletion go from row to node directly. Such a pointer is good
 * only while its node stays in the list, so removing a node must also drop its row. Bridge edits
 * pass through a modal form, and their result reaches the node only after a map check.
 */
#include "editor/AiOrderDialogs.h"

#include <cstdio>

#include "ai/GameState.h"
#include "editor/EditorCoreFrame.h"
#include "editor/EventDialogs.h"
#include "editor/HexDialogs.h"
#include "model/HexGeometry.h"
#include "model/Sides.h"
#include "editor/DialogItems.h"
#include "platform/core/Resources.h"

namespace {

// LBS_NOTIFY makes the list send the selection messages that the message maps handle. LBS_SORT
// orders rows by their text, so a row number says nothing about a node's place in the game's list.
constexpr std::uint32_t kSortedList = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT;

const DialogTemplate kPreOrderDialog{
    "PreOrderDialog", "A/I Order Dialog", 0, 0, 300, 160, kEditorDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "A/I Orders:", 7, 6, 200, 8, SS_LEFT},
        {ControlKind::ListBox, 101, "", 7, 17, 286, 116, kSortedList},
        EditorButton(102, "Delete", 60, 140), EditorButton(IDOK, "OK", 120, 140), EditorButton(IDHELP, "Help", 180, 140),
    },
};

const DialogTemplate kAIBridgeAddDialog{
    "AIBridgeAddDialog", "AI Bridge Command Add Dialog", 0, 0, 200, 120, kEditorDialogStyle,
    {
        {ControlKind::Static, 0xFFFF, "Side", 7, 8, 40, 8, SS_LEFT},
        {ControlKind::ComboBox, 1032, "", 60, 6, 80, 60, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Hex", 7, 26, 40, 8, SS_LEFT},
        {ControlKind::Edit, 1033, "", 60, 24, 50, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Direction", 7, 44, 40, 8, SS_LEFT},
        {ControlKind::ComboBox, 1040, "", 60, 42, 80, 100, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Command", 7, 62, 40, 8, SS_LEFT},
        {ControlKind::ComboBox, 1034, "", 60, 60, 80, 60, kEditorCombo},
        {ControlKind::Static, 0xFFFF, "Turn", 7, 80, 40, 8, SS_LEFT},
        {ControlKind::Edit, 1035, "", 60, 78, 30, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        EditorButton(IDOK, "OK", 20, 100), EditorButton(IDCANCEL, "Cancel", 75, 100), EditorButton(IDHELP, "Help", 130, 100),
    },
};

// Both hex lists use the same control ids, which lets AiHexListDialog serve either template with
// one message map. Only the bridge form gets the Modify button.
DialogTemplate HexListTemplate(const char* name, const char* caption, const char* label, bool modify)
{
    DialogTemplate t{name, caption, 0, 0, 300, 160, kEditorDialogStyle,
                     {
                         {ControlKind::Static, 0xFFFF, label, 7, 6, 200, 8, SS_LEFT},
                         {ControlKind::ListBox, 1038, "", 7, 17, 286, 116, kSortedList},
                         EditorButton(1036, "Delete", 90, 140), EditorButton(IDOK, "OK", 150, 140), EditorButton(IDHELP, "Help", 210, 140),
                     }};
    if (modify) t.items.push_back(EditorButton(1041, "Modify", 30, 140));
    return t;
}

const DialogTemplate kAIBridgeViewDialog =
    HexListTemplate("AIBridgeViewDialog", "AI Bridge Command View Dialog", "AI Bridge Commands:", true);
const DialogTemplate kAIDeployHexDialog =
    HexListTemplate("AIDeployHexDialog", "AI Deception Deploy Hex Dialog", "Deception Unit Deploy Hexes", false);

// Objects in one source file are initialized in the order they are defined, so this must stay
// below the four templates it points to.
const ResourceRegistration kAiOrderResources([] {
    for (const DialogTemplate* t : {&kPreOrderDialog, &kAIBridgeAddDialog, &kAIBridgeViewDialog, &kAIDeployHexDialog}) {
        RegisterDialogTemplate(t);
    }
});

// The position here is the value kept in AiBridgeOrder::command: it serves as lookup index and as
// combo row. Reordering the names would change the meaning of existing orders.
const char* const kCommands[3] = {"Build", "Unbuild", "Damage"};

}  // namespace

// Gives "name, parent => (12, 7)" for a target at column 12, row 7. A -1 in either coordinate
// gives HOLD instead, and an order without a formation starts at the arrow.
std::string AiOrderLine(const PresetAiOrder& order)
{
    std::string line = order.formation ? order.formation->name.Std() : "";
    if (order.formation && order.formation->parent) line += ", " + order.formation->parent->name.Std();
    line += " => ";
    if (order.column == -1 || order.row == -1) {
        line += "HOLD";
    } else {
        line += "(" + std::to_string(order.column) + ", " + std::to_string(order.row) + ")";
    }
    return line;
}

// A side or command outside its table yields empty text instead of an out-of-range lookup, so a
// damaged order can still be listed and deleted.
std::string BridgeOrderLine(const AiBridgeOrder& order)
{
    char turn[16];
    // Padding to three places keeps the sorted rows of a side in turn order: turn 5 becomes "  5"
    // and comes before " 12", while unpadded "12" would come before "5".
    std::snprintf(turn, sizeof turn, "%3d", order.turn);
    std::string line = std::string(order.side >= 0 && order.side <= 1 ? SideName(order.side) : "") + ": Turn" + turn +
                       ", " + (order.command >= 0 && order.command < 3 ? kCommands[order.command] : "") + ", " +
                       order.hexside.DirectionName().Std();
    return line + HexMap::LocationText(order.column, order.row).Std();
}

// The numbers are not padded, so the sorted list compares them as text: (10, 3) comes before (9,
// 3).
std::string DeployHexLine(const Pair& hex) { return "(" + std::to_string(hex.x) + ", " + std::to_string(hex.y) + ")"; }

// ---- PreOrderDialog ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(PreOrderDialog, Dialog)
    ON_LBN_SELCHANGE(101, OnSelectLine)
    ON_LBN_DBLCLK(101, OnDoubleClick)
    ON_BN_CLICKED(102, OnDelete)
END_MESSAGE_MAP()

PreOrderDialog::PreOrderDialog(EditorCoreFrame* frame) : Dialog("PreOrderDialog", frame), frame(frame) {}

bool PreOrderDialog::OnInitDialog()
{
    SubclassDlgItem(101, &list);
    for (PresetAiOrderList::Node* n = frame->Game()->presetAiOrders.Head(); n; n = n->next) {
        const int line = list.AddString(AiOrderLine(n->value).c_str());
        // The row index has to be the one AddString returned, since sorting may insert the line
        // anywhere.
        list.SetItemData(line, reinterpret_cast<std::uintptr_t>(n));
    }
    CenterWindow();
    return true;
}

void PreOrderDialog::OnSelectLine()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    const PresetAiOrder& order = reinterpret_cast<PresetAiOrderList::Node*>(list.GetItemData(line))->value;
    // A hold order has no hex to show, so the view goes to the formation itself; otherwise the
    // formation is highlighted and the map moves to the target hex.
    if (order.IsHoldOrder() || order.column == -1 || order.row == -1) {
        ShowOrganization(*frame, order.formation);
    } else {
        frame->HighlightOrganization(order.formation);
        frame->GoToHex(order.column, order.row, false);
    }
}

void PreOrderDialog::OnDelete()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    // The node pointer is read from the row, so this has to come before DeleteString. Afterwards
    // OnSelectLine follows whatever row is then selected, if there is one.
    frame->Game()->presetAiOrders.Remove(reinterpret_cast<PresetAiOrderList::Node*>(list.GetItemData(line)));
    list.DeleteString(line);
    changed = true;
    OnSelectLine();
}

void PreOrderDialog::OnCancel()
{
    // Clears the highlight that selecting a line may have left on the map.
    frame->HighlightOrganization(nullptr);
    Dialog::OnCancel();
}

// ---- AIBridgeAddDialog ------------------------------------------------------------------------

AIBridgeAddDialog::AIBridgeAddDialog(Window* parent, const AiBridgeOrder& order)
    : Dialog("AIBridgeAddDialog", parent), order(order)
{
}

bool AIBridgeAddDialog::OnInitDialog()
{
    SubclassDlgItem(1032, &side);
    SubclassDlgItem(1040, &direction);
    SubclassDlgItem(1034, &command);
    side.AddString(SideName(0));
    side.AddString(SideName(1));
    side.SetCurSel(order.side);
    SetDlgItemText(1033, (std::to_string(order.column) + " " + std::to_string(order.row)).c_str());
    // Rows are added in index order 0 to 5, so the row number can be turned back into a direction
    // by DirectionFromIndex in OnOK.
    for (int i = 0; i < 6; ++i) direction.AddString(DirectionFromIndex(i).DirectionName().Text());
    direction.SetCurSel(DirectionIndex(order.hexside));
    for (const char* c : kCommands) command.AddString(c);
    command.SetCurSel(order.command);
    SetDlgItemText(1035, std::to_string(order.turn).c_str());
    CenterWindow();
    return true;
}

// A combo without a selection reports a negative row, which is stored as 0, the first entry.
// Nothing here checks the hex against the map; OnModify does that once the dialog has closed.
void AIBridgeAddDialog::OnOK()
{
    order.side = side.GetCurSel() < 0 ? 0 : side.GetCurSel();
    int column = 0;
    int row = 0;
    // Both numbers must parse or the earlier hex stays. "12 7" gives column 12, row 7; "12,7"
    // stops at the comma after one number and changes nothing.
    if (std::sscanf(GetDlgItemText(1033).Text(), "%d %d", &column, &row) == 2) {
        order.column = column;
        order.row = row;
    }
    order.hexside = DirectionFromIndex(direction.GetCurSel() < 0 ? 0 : direction.GetCurSel());
    order.command = command.GetCurSel() < 0 ? 0 : command.GetCurSel();
    order.turn = ReadDialogNumber(GetDlgItemText(1035));
    Dialog::OnOK();
}

// ---- AiHexListDialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(AiHexListDialog, Dialog)
    ON_LBN_SELCHANGE(1038, OnSelectLine)
    ON_BN_CLICKED(1041, OnModify)
    ON_BN_CLICKED(1036, OnDelete)
END_MESSAGE_MAP()

AiHexListDialog::AiHexListDialog(EditorCoreFrame* frame, bool bridges)
    : Dialog(bridges ? "AIBridgeViewDialog" : "AIDeployHexDialog", frame), frame(frame), bridges(bridges)
{
}

// Refills the list from the game's data, so the text and node pointers of all rows are current
// again after an edit or removal.
void AiHexListDialog::Rebuild()
{
    list.ResetContent();
    GameState& game = *frame->Game();
    if (bridges) {
        for (AiBridgeOrderList::Node* n = game.aiBridgeOrders.Head(); n; n = n->next) {
            list.SetItemData(list.AddString(BridgeOrderLine(n->value).c_str()), reinterpret_cast<std::uintptr_t>(n));
        }
    } else {
        for (PairList::Node* n = game.deceptionHexes.Head(); n; n = n->next) {
            list.SetItemData(list.AddString(DeployHexLine(n->value).c_str()), reinterpret_cast<std::uintptr_t>(n));
        }
    }
}

bool AiHexListDialog::OnInitDialog()
{
    SubclassDlgItem(1038, &list);
    Rebuild();
    CenterWindow();
    return true;
}

void AiHexListDialog::OnSelectLine()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    Pair hex;
    if (bridges) {
        const AiBridgeOrder& order = reinterpret_cast<AiBridgeOrderList::Node*>(list.GetItemData(line))->value;
        hex = {order.column, order.row};
    } else {
        hex = reinterpret_cast<PairList::Node*>(list.GetItemData(line))->value;
    }
    // An entry may name a hex off the map; selecting it then leaves the view where it is.
    if (frame->Game()->map.IsOnMap(hex.x, hex.y)) frame->GoToHex(hex.x, hex.y, false);
}

void AiHexListDialog::OnModify()
{
    const int line = list.GetCurSel();
    // Deception hexes have no edit form, and their rows hold PairList nodes, so the cast below
    // would be wrong for them.
    if (!bridges || line < 0) return;
    AiBridgeOrder& order = reinterpret_cast<AiBridgeOrderList::Node*>(list.GetItemData(line))->value;
    AIBridgeAddDialog dialog(this, order);
    if (dialog.DoModal() != IDOK) return;
    // A hex off the map would make a scenario that the reader refuses.
    if (!frame->Game()->map.IsOnMap(dialog.order.column, dialog.order.row)) {
        frame->ShowStatusError("Invalid hex coordinate");
        return;
    }
    // The node must be updated before Rebuild, which makes the row text from it. It keeps its
    // place in the game's list, though its row may move in the sorted one.
    order = dialog.order;
    Rebuild();
    changed = true;
}

void AiHexListDialog::OnDelete()
{
    const int line = list.GetCurSel();
    if (line < 0) return;
    GameState& game = *frame->Game();
    // The mode decides the node type behind the item data, so the cast and the list removed from
    // must match what Rebuild stored.
    if (bridges) {
        game.aiBridgeOrders.Remove(reinterpret_cast<AiBridgeOrderList::Node*>(list.GetItemData(line)));
    } else {
        game.deceptionHexes.Remove(reinterpret_cast<PairList::Node*>(list.GetItemData(line)));
    }
    Rebuild();
    changed = true;
}
