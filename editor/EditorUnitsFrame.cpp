/*
 * Runs the commands that schedule units and events and set up preset A/I orders. The usual path is
 * to open a modal dialog, let it edit the game's lists or return values, and set ModifiedFlag if
 * something changed. Reinforcement lists are kept sorted: a new group and a re-sort both find
 * their place through ReinforcementInsertPoint. PaletteSelectionA and PaletteSelectionB count only
 * as a pair and decide which list a new group enters. ScheduleDialog holds pointers to nodes of
 * the default list, so that list is re-sorted only after the dialog has closed.
 */
#include "editor/EditorUnitsFrame.h"

#include "ai/GameState.h"
#include "editor/AiOrderDialogs.h"
#include "editor/AttachDialogs.h"
#include "editor/EditorIds.h"
#include "editor/EventDialogs.h"
#include "editor/StrategyDialogs.h"
#include "editor/PlacementPalette.h"
#include "mapview/MapView.h"
#include "model/GameBase.h"
#include "platform/core/Resources.h"
#include "shell/CounterListDialog.h"

namespace {

// The control ids 101, 102 and 103 are the ones ScheduleDialog's message map and OnInitDialog use,
// so they must change together.
const DialogTemplate kScheduleDialog{
    "ScheduleDialog", "Scheduled Dialog", 0, 0, 330, 160, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, 0xFFFF, "Scheduled reinforcements (Select to scroll, double-click to view):", 7, 6, 316, 8,
         SS_LEFT},
        {ControlKind::ListBox, 101, "", 7, 17, 316, 116, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {ControlKind::Button, 103, "Modify", 40, 140, 50, 14, WS_TABSTOP},
        {ControlKind::Button, 102, "Delete", 100, 140, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDOK, "OK", 160, 140, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDHELP, "Help", 220, 140, 50, 14, WS_TABSTOP},
    },
};

// Must stay below kScheduleDialog: objects in one source file are initialised in order, so the
// template is complete before its address is registered.
const ResourceRegistration kUnitsResources([] { RegisterDialogTemplate(&kScheduleDialog); });

// Gathers the editable values, which lie partly in the reinforcement and partly in its group, into
// the flat form ReinforceDialog takes. ModifyReinforcement writes the same seven back; the units
// are not among them.
ReinforcementValues ValuesOf(const Reinforcement& r)
{
    ReinforcementValues v;
    v.date = r.date;
    v.protection = r.group.protection;
    v.scatter = r.group.scatter;
    v.probability = r.probability;
    v.flags = r.group.flags;
    v.column = r.group.column;
    v.row = r.group.row;
    return v;
}

}  // namespace

// Scans for the first node the group must precede. With firstSide 0 and a list holding side 0 and
// side 1 on day 5, a new side 0 group for day 5 goes between them, and a new side 1 group goes
// after both. Groups equal in date and side therefore keep the order in which they were added.
ReinforcementList::Node* ReinforcementInsertPoint(const ReinforcementList& list, const Reinforcement& group,
                                                  int firstSide)
{
    const int side = UnitGroupSide(group.group);
    for (ReinforcementList::Node* n = list.Head(); n; n = n->next) {
        // A strictly later date ends the search whatever the sides are.
        if (DateBefore(group.date, n->value.date)) return n;
        if (n->value.date == group.date && UnitGroupSide(n->value.group) != side && side == firstSide) return n;
    }
    return nullptr;
}

BEGIN_MESSAGE_MAP(EditorUnitsFrame, EditorSettingsFrame)
    ON_COMMAND(601, ShowScheduled)
    ON_COMMAND(602, AddReinforcement)
    ON_COMMAND(603, AddRelease)
    ON_COMMAND(604, ShowReleases)
    ON_COMMAND(605, ShowSupplyVariations)
    ON_COMMAND(606, ShowWithdrawals)
    ON_COMMAND_RANGE(ID_UNITS_CORPS_SIDE0, ID_UNITS_CORPS_SIDE1, EditCorpsAttachments)
    ON_COMMAND(609, ShowStrategies)
    ON_COMMAND(701, AddActiveOrder)
    ON_COMMAND(702, AddHoldOrder)
    ON_COMMAND(703, ShowAiOrders)
    ON_COMMAND(704, AddBridgeOrder)
    ON_COMMAND(705, ShowBridgeOrders)
    ON_COMMAND(706, AddDeployHex)
    ON_COMMAND(707, ShowDeployHexes)
END_MESSAGE_MAP()

void EditorUnitsFrame::ResetReinforcementDefaults()
{
    // Clears all the values first, then starts the date at the scenario's current turn.
    ReinforcementDefaults = ReinforcementValues();
    ReinforcementDefaults.date = game->turnState.date;
    // The class name is needed: an unqualified call would reach this class's override, which calls
    // this method again without end.
    EditorCoreFrame::RefreshFromData();
}

String EditorUnitsFrame::ReinforcementTargetLabel() const
{
    // The label must use the same test as InsertReinforcement, so that the dialog names the list
    // the group will really enter.
    if (PaletteSelectionA && PaletteSelectionB) {
        return String((PaletteSelectionA->name.Std() + ":: " + PaletteSelectionB->name.Std()).c_str());
    }
    return String("[Default Reinforcments]");
}

void EditorUnitsFrame::InsertReinforcement(const Reinforcement& group)
{
    // The selection is a pointer to const, but the operation's list is about to be changed, hence
    // the cast.
    ReinforcementList& list = PaletteSelectionA && PaletteSelectionB
                                  ? const_cast<Operation*>(PaletteSelectionB)->reinforcements
                                  : game->reinforcements;
    // The insert point is a node of this very list, so both arguments must name the same one.
    GameBase::InsertReinforcementBefore(list, ReinforcementInsertPoint(list, group, game->firstSide), group);
}

// Rebuilds the default list by inserting its groups one at a time, which restores the order after
// dates were edited in place. Groups that tie keep their relative order. The lists of operations
// are not touched.
void EditorUnitsFrame::ResortReinforcements()
{
    ReinforcementList old = std::move(game->reinforcements);
    // A fresh list is assigned so that the rebuild starts from an empty one, whatever the move
    // left behind.
    game->reinforcements = ReinforcementList();
    for (const Reinforcement& r : old) {
        GameBase::InsertReinforcementBefore(game->reinforcements,
                                            ReinforcementInsertPoint(game->reinforcements, r, game->firstSide), r);
    }
}

void EditorUnitsFrame::AddReinforcement()
{
    RefreshStatus();
    std::vector<int> positions = SelectedPositions();
    // One group takes at most 128 units. With 130 positions, the last two are neither copied nor
    // removed and stay in the hex.
    if (positions.size() > 128) positions.resize(128);
    if (positions.empty()) {
        ShowStatusError("No units have been selected to make reinforcements");
        return;
    }
    const int x = HotSpotX();
    const int y = HotSpotY();
    // The remembered defaults supply everything but the hex, which is the hot spot each time.
    ReinforcementValues offered = ReinforcementDefaults;
    offered.column = x;
    offered.row = y;
    ReinforceDialog dialog(this, offered, ReinforcementTargetLabel());
    if (dialog.DoModal() != IDOK) return;
    const ReinforcementValues& v = dialog.Values();
    // Kept even when refused, so the designer can mend them at the next Add.
    ReinforcementDefaults.date = v.date;
    // Column and row are left out here, because the next Add replaces them with its own hot spot.
    ReinforcementDefaults.protection = v.protection;
    ReinforcementDefaults.scatter = v.scatter;
    ReinforcementDefaults.probability = v.probability;
    ReinforcementDefaults.flags = v.flags;
    // The units are copied while the positions still point at them; after the removal below the
    // same positions would name other units or none.
    UnitList units;
    for (int p : positions) {
        if (const UnitNode* node = game->UnitAtStackPosition(x, y, p)) AppendUnitCopy(units, node->value);
    }
    // The check comes before the removal, so refused values leave the units on the map.
    if (const char* error = ReinforcementValuesError(*game, v)) {
        ShowStatusError(error);
        return;
    }
    // Uses the hex the units stand in, which may differ from the arrival hex entered in the
    // dialog.
    game->RemoveUnitsFromHex(x, y, positions.data(), static_cast<int>(positions.size()));
    InsertReinforcement(GameBase::MakeReinforcement(units, v.date.year, v.date.month, v.date.day, v.date.hour,
                                                    v.probability, v.protection, v.scatter, v.flags, v.column,
                                                    v.row));
    ModifiedFlag = true;
    RedrawHotSpot();
}

void EditorUnitsFrame::ShowScheduled()
{
    ScheduleDialog dialog(this);
    dialog.DoModal();
    if (!dialog.Changed()) return;
    // Modify edits dates without moving nodes, so the order is restored here, once the dialog no
    // longer needs its node pointers.
    ResortReinforcements();
    ModifiedFlag = true;
}

void EditorUnitsFrame::AddRelease()
{
    EventAddDialog dialog(this, true);
    if (dialog.DoModal() == IDOK && dialog.organization) {
        const Release release = GameBase::MakeRelease(dialog.date, dialog.probability, dialog.organization,
                                                      dialog.triggered);
        // Stops at the first release that is not earlier. With releases on days 3, 5 and 8, a new
        // one for day 5 goes before the existing day 5, unlike reinforcements, where the newcomer
        // follows its equals.
        ReleaseList::Node* n = game->releases.Head();
        while (n && DateBefore(n->value.date, release.date)) n = n->next;
        GameBase::InsertReleaseBefore(game->releases, n, release);
        ModifiedFlag = true;
    }
    // Runs after Cancel as well, so no organisation stays highlighted once the dialog is gone.
    UpdateWindow();
    HighlightOrganization(nullptr);
}

void EditorUnitsFrame::ShowReleases()
{
    EventListDialog dialog(this, true);
    dialog.DoModal();
    // The result of DoModal is ignored: edits made in the list count however the dialog was
    // closed.
    if (dialog.Changed()) ModifiedFlag = true;
}

void EditorUnitsFrame::ShowWithdrawals()
{
    // The same dialog class as for releases; the false argument selects withdrawals.
    EventListDialog dialog(this, false);
    dialog.DoModal();
    if (dialog.Changed()) ModifiedFlag = true;
}

void EditorUnitsFrame::ShowSupplyVariations()
{
    SupplyVarDialog dialog(this, game.get());
    dialog.DoModal();
    if (dialog.Changed()) ModifiedFlag = true;
}

void EditorUnitsFrame::EditCorpsAttachments(unsigned id)
{
    CorpsAttachDialog dialog(this, game.get(), id == ID_UNITS_CORPS_SIDE0 ? 0 : 1);
    dialog.DoModal();
    if (!dialog.Changed()) return;
    UpdateWindow();
    // Map and palette are both refreshed after a change of attachments. The false asks for a
    // repaint without erasing the background first.
    map->InvalidateRect(nullptr, false);
    palette->RebuildPalette(PaletteSelectionA, PaletteSelectionB);
    ModifiedFlag = true;
}

void EditorUnitsFrame::ShowStrategies()
{
    StrategyDialog dialog(this, game.get(), const_cast<Strategy*>(PaletteSelectionA),
                          const_cast<Operation*>(PaletteSelectionB));
    if (dialog.DoModal() == IDOK) {
        PaletteSelectionA = dialog.chosenStrategy;
        PaletteSelectionB = dialog.chosenOperation;
        // Half a pair is dropped entirely, so other code may rely on having both pointers or
        // neither.
        if (!PaletteSelectionA || !PaletteSelectionB) {
            PaletteSelectionA = nullptr;
            PaletteSelectionB = nullptr;
        }
        UpdateWindow();
        palette->RebuildPalette(PaletteSelectionA, PaletteSelectionB);
    } else if (dialog.Changed()) {
        // The chosen pair may have been deleted.
        PaletteSelectionA = nullptr;
        // Without this reset a cancelled dialog could leave pointers to a deleted strategy or
        // operation, which the next Add Reinforcement would follow.
        PaletteSelectionB = nullptr;
        palette->RebuildPalette(nullptr, nullptr);
    }
    // Choosing another pair does not alter the scenario by itself; only edits made in the dialog
    // set the flag.
    if (dialog.Changed()) ModifiedFlag = true;
}

// Replaces the highlighted organisation's preset order by one for the given hex. AddHoldOrder
// passes (-1, -1), so the coordinates are stored without a map check.
void EditorUnitsFrame::AddAiOrder(int x, int y)
{
    const OobNode* organization = map->HighlightedOrganization();
    if (!organization) {
        ShowStatusError("Organization must be highlighted prior to adding A/I Order");
        return;
    }
    for (PresetAiOrderList::Node* n = game->presetAiOrders.Head(); n;) {
        // The next node is read before Remove takes n out of the list.
        PresetAiOrderList::Node* next = n->next;
        if (n->value.formation == organization) game->presetAiOrders.Remove(n);
        n = next;
    }
    game->presetAiOrders.Append(GameBase::MakePresetAiOrder(const_cast<OobNode*>(organization), x, y));
    ModifiedFlag = true;
}

void EditorUnitsFrame::ShowAiOrders()
{
    PreOrderDialog dialog(this);
    dialog.DoModal();
    if (dialog.Changed()) ModifiedFlag = true;
}

void EditorUnitsFrame::AddBridgeOrder()
{
    // The hot spot is only the dialog's first offer; what is checked and stored below is the order
    // as the dialog returns it.
    AiBridgeOrder order;
    order.column = HotSpotX();
    order.row = HotSpotY();
    AIBridgeAddDialog dialog(this, order);
    if (dialog.DoModal() != IDOK) return;
    // A hex off the map would make a scenario that the reader refuses.
    if (!game->map.IsOnMap(dialog.order.column, dialog.order.row)) {
        ShowStatusError("Invalid hex coordinate");
        return;
    }
    game->aiBridgeOrders.Append(dialog.order);
    ModifiedFlag = true;
}

void EditorUnitsFrame::ShowBridgeOrders()
{
    // The flag selects the list: true for bridge orders here, false for deployment hexes in
    // ShowDeployHexes.
    AiHexListDialog dialog(this, true);
    dialog.DoModal();
    if (dialog.Changed()) ModifiedFlag = true;
}

void EditorUnitsFrame::AddDeployHex()
{
    // The hot spot is stored at once, without a dialog.
    game->deceptionHexes.Append(Pair{HotSpotX(), HotSpotY()});
    ModifiedFlag = true;
}

void EditorUnitsFrame::ShowDeployHexes()
{
    AiHexListDialog dialog(this, false);
    dialog.DoModal();
    if (dialog.Changed()) ModifiedFlag = true;
}

// ---- ScheduleDialog ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ScheduleDialog, Dialog)
    ON_LBN_SELCHANGE(101, OnSelectLine)
    ON_BN_CLICKED(103, ModifyReinforcement)
    ON_BN_CLICKED(102, DeleteReinforcement)
    ON_LBN_DBLCLK(101, ShowReinforcementUnits)
END_MESSAGE_MAP()

ScheduleDialog::ScheduleDialog(EditorUnitsFrame* frame) : Dialog("ScheduleDialog", frame), frame(frame) {}

// Fills the list box and groups in step, so that line i always belongs to groups[i]. Only the
// default list is shown, not those of operations.
bool ScheduleDialog::OnInitDialog()
{
    SubclassDlgItem(101, &list);
    const GameState& game = *frame->Game();
    for (ReinforcementList::Node* n = game.reinforcements.Head(); n; n = n->next) {
        list.AddString(ReinforcementLine(game, n->value, true).c_str());
        groups.push_back(n);
    }
    Rect parent = frame->GetWindowRect();
    Rect own = GetWindowRect();
    // Centres the dialog three quarters of the way across and down the frame. For a frame at 0
    // that is 1000 wide, cx is 750, and a dialog 300 wide starts at 600.
    const int cx = parent.left + parent.Width() * 3 / 4;
    const int cy = parent.top + parent.Height() * 3 / 4;
    MoveWindow(cx - own.Width() / 2, cy - own.Height() / 2, own.Width(), own.Height());
    return true;
}

// Turns a list line into its node. With nothing selected the list box reports a negative index,
// which gives null here, so callers need only test the pointer.
ReinforcementList::Node* ScheduleDialog::NodeAt(int line) const
{
    return line >= 0 && line < static_cast<int>(groups.size()) ? groups[static_cast<std::size_t>(line)] : nullptr;
}

void ScheduleDialog::OnSelectLine()
{
    const ReinforcementList::Node* n = NodeAt(list.GetCurSel());
    // A group without a fixed hex has nowhere to show.
    if (n && frame->Game()->map.IsOnMap(n->value.group.column, n->value.group.row)) {
        frame->GoToHex(n->value.group.column, n->value.group.row, false);
    }
}

// Edits the selected group in its node and leaves the node where it is, so groups stays parallel
// to the lines. ShowScheduled puts the list back in order later.
void ScheduleDialog::ModifyReinforcement()
{
    const int line = list.GetCurSel();
    ReinforcementList::Node* n = NodeAt(line);
    if (!n) return;
    ReinforceDialog dialog(this, ValuesOf(n->value), String("[Default Reinforcments]"));
    if (dialog.DoModal() != IDOK) return;
    const ReinforcementValues& v = dialog.Values();
    // Refused values return before the node is touched; the group keeps its old ones.
    if (const char* error = ReinforcementValuesError(*frame->Game(), v)) {
        MessageBox(error, "Reinforcement Modification Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Reinforcement& r = n->value;
    r.date = v.date;
    r.probability = v.probability;
    r.group.protection = v.protection;
    r.group.scatter = v.scatter;
    r.group.flags = v.flags;
    r.group.column = v.column;
    r.group.row = v.row;
    // A list box line cannot be rewritten in place, so it is deleted and inserted again at the
    // same index. That loses the selection, which is then set again.
    list.DeleteString(line);
    list.InsertString(line, ReinforcementLine(*frame->Game(), r, true).c_str());
    list.SetCurSel(line);
    changed = true;
}

void ScheduleDialog::ShowReinforcementUnits()
{
    const ReinforcementList::Node* n = NodeAt(list.GetCurSel());
    if (!n) return;
    CounterListDialog dialog(this, n->value.group.units, frame->Map()->Counters3D() ? 1 : 0);
    dialog.DoModal();
}

// Removes the selected group after a confirmation. Units with a hex on the map are put into that
// hex; the group's values become the defaults that the next Add offers.
void ScheduleDialog::DeleteReinforcement()
{
    const int line = list.GetCurSel();
    ReinforcementList::Node* n = NodeAt(line);
    if (!n) return;
    if (MessageBox("OK to delete selected reinforcement?", "Delete Reinforcement", MB_OKCANCEL) != IDOK) return;
    GameState& game = *frame->Game();
    const Reinforcement& r = n->value;
    const bool onMap = game.map.IsOnMap(r.group.column, r.group.row);
    if (onMap) {
        // The units are copied into the stack while the group still exists, since deleting the
        // node below destroys its own.
        for (const Unit& unit : r.group.units) AppendUnitCopy(game.unitStacks.At(r.group.column, r.group.row), unit);
    }
    // A copy, because r refers into the node that the next line deletes.
    const ReinforcementValues remembered = ValuesOf(r);
    // Unlink only takes the node out and hands it over; from here on n and r must not be used.
    delete game.reinforcements.Unlink(n);
    // The pointer and the line go together, or every later line would lead to the wrong group.
    groups.erase(groups.begin() + line);
    list.DeleteString(line);
    changed = true;
    frame->ReinforcementDefaults.date = remembered.date;
    frame->ReinforcementDefaults.protection = remembered.protection;
    frame->ReinforcementDefaults.scatter = remembered.scatter;
    frame->ReinforcementDefaults.probability = remembered.probability;
    frame->ReinforcementDefaults.flags = remembered.flags;
    // Units of a group without a hex go back to the palette.
    if (!onMap) frame->Palette()->RebuildPalette(frame->PaletteSelectionA, frame->PaletteSelectionB);
    frame->RedrawHotSpot();
    frame->ModifiedFlag = true;
}
