/*
 * Shows both sides' players in two owner-drawn lists and their organisations in two trees, where a
 * numbered picture cell links an organisation to its player. The player tables, held by reference,
 * are the source for both: line n of a list is entry n of that side's table, and its player number
 * is n + 1. List and tree messages update one shared selection, and the buttons only run their
 * callbacks, so a caller changes the tables first and then calls the matching method here to bring
 * the window into line. The button flags and the selection live in the dialog object, not in the
 * window.
 */
#include "shell/MultiDialog.h"

#include <string>

#include "ai/GameState.h"
#include "model/Sides.h"
#include "platform/core/BitmapResources.h"
#include "platform/core/Resources.h"
#include "platform/gfx/DC.h"
#include "shell/DialogPlacement.h"

namespace {

// LBS_SORT must stay out: AddString then appends, which keeps line n equal to table entry n.
// LBS_HASSTRINGS makes the list store the text that DrawItem reads back with GetText.
constexpr std::uint32_t kListStyle =
    WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
// TVS_SHOWSELALWAYS keeps the chosen organisation visible when the focus moves on to a button or a
// list.
constexpr std::uint32_t kTreeStyle = WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS;

const DialogTemplate kMultiDialog{
    "MultiDialog",
    "Multi-Player Dialog",
    0,
    0,
    286,
    198,
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    {
        {ControlKind::Static, MultiDialog::kPlayersTitle0, "Allied Players", 7, 5, 130, 8, SS_LEFT},
        {ControlKind::ListBox, MultiDialog::kPlayers0, "", 7, 15, 130, 52, kListStyle},
        {ControlKind::Static, MultiDialog::kPlayersTitle1, "Axis Players", 149, 5, 130, 8, SS_LEFT},
        {ControlKind::ListBox, MultiDialog::kPlayers1, "", 149, 15, 130, 52, kListStyle},
        {ControlKind::Static, MultiDialog::kAssignTitle0, "Allied Assignments", 7, 72, 130, 8, SS_LEFT},
        {ControlKind::TreeView, MultiDialog::kTree0, "", 7, 82, 130, 90, kTreeStyle},
        {ControlKind::Static, MultiDialog::kAssignTitle1, "Axis Assignments", 149, 72, 130, 8, SS_LEFT},
        {ControlKind::TreeView, MultiDialog::kTree1, "", 149, 82, 130, 90, kTreeStyle},
        {ControlKind::Button, MultiDialog::kAssign, "Assign", 7, 178, 62, 14, WS_TABSTOP},
        {ControlKind::Button, MultiDialog::kDeassign, "Deassign", 75, 178, 62, 14, WS_TABSTOP},
        {ControlKind::Button, MultiDialog::kPromote, "Promote", 149, 178, 62, 14, WS_TABSTOP},
        {ControlKind::Button, MultiDialog::kSwitch, "Switch", 217, 178, 62, 14, WS_TABSTOP},
    },
};

// The registration hands over the template's address, so the template has static life. Its first
// field must match the name that the MultiDialog constructor passes to Dialog.
const ResourceRegistration kMultiResources([] { RegisterDialogTemplate(&kMultiDialog); });

constexpr Colour kReadyColour = RGB(255, 0, 0);
constexpr Colour kNormalColour = RGB(0, 0, 0);
// White is the transparent colour for both users of the picture, TransparentBlt in the lists and
// the masked image list of the trees.
constexpr Colour kMaskColour = RGB(255, 255, 255);

// The picture as the program's data has it; an empty surface when it is missing.
Surface LoadPlayersPicture()
{
    Surface copy;
    // Each caller gets its own copy of the pixels, so the list boxes and the trees can keep or
    // move theirs independently.
    if (const Surface* picture = LoadBitmapResource("Players")) copy.CopyFrom(*picture);
    return copy;
}

}  // namespace

// Numbers 1 to 16 keep their own cell; 0, negative numbers and 17 upwards give cell 0, so the
// result can index the picture without a further check.
int PlayerCellOf(int number) { return number > 0 && number < kPlayerCellCount ? number : 0; }

// ---- PlayerListBox ----

PlayerListBox::PlayerListBox(int side) : side(side), players(LoadPlayersPicture()) {}

void PlayerListBox::MeasureItem(MeasureItemInfo& info) { info.itemHeight = kLineHeight; }

void PlayerListBox::DrawItem(DrawItemInfo& info)
{
    // An owner-drawn list may ask for a drawing with item -1 when it is empty, and there is no
    // text or data to read then.
    if (info.dc == nullptr || info.itemId < 0) return;
    DC& dc = *info.dc;
    const Rect& item = info.rcItem;
    dc.FillSolidRect(item, dc.GetBkColor());
    dc.SelectObject(info.itemId == 0 ? boldFont : normalFont);

    if (players.IsValid()) {
        DC picture(&players);
        const int cell = PlayerCellOf(info.itemId + 1);
        // The cell is centred in the line: with a height of 14 and a cell of 12 it starts 1 pixel
        // below the top.
        dc.TransparentBlt(item.left, item.top + (item.Height() - kPlayerCellHeight) / 2, kPlayerCellWidth,
                          kPlayerCellHeight, &picture, cell * kPlayerCellWidth, 0, kPlayerCellWidth,
                          kPlayerCellHeight, kMaskColour);
    }

    // The text starts 20 pixels in, 2 beyond the 18-pixel cell. The space stays reserved when
    // there is no picture, so names line up either way.
    const Rect text(item.left + kTextIndent, item.top, item.right, item.bottom);
    dc.SetBkMode(TRANSPARENT);
    // The item data is a copy of the entry's flags, put there by FillPlayerList, AddPlayerLine and
    // RedrawReadyMarks; a flag changed in the table shows only after one of them has run.
    const bool ready = (info.itemData & PlayerEntry::kReady) != 0;
    const Colour old = dc.SetTextColor(ready ? kReadyColour : kNormalColour);
    dc.DrawText(GetText(info.itemId).Text(), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc.SetTextColor(old);
    if (info.itemState & (ODS_SELECTED | ODS_FOCUS)) dc.DrawFocusRect(item);
}

// ---- OrgTreeCtrl ----

BEGIN_MESSAGE_MAP(OrgTreeCtrl, OrgTree)
    ON_MESSAGE(WM_SETFOCUS, OnTreeFocus)
END_MESSAGE_MAP()

OrgTreeCtrl::OrgTreeCtrl(int side, const OobNodeList* topLevel, const PlayerTables& tables)
    : OrgTree("Available Organizations", topLevel), side(side), tables(tables)
{
}

void OrgTreeCtrl::CreatePlayerImageList()
{
    // The tree is detached first, because the next line frees the list it may still point to.
    SetImageList(nullptr);
    playerImages = std::make_unique<ImageList>();
    cells.clear();
    if (!playerImages->Create(kPlayerCellWidth, kPlayerCellHeight, ILC_COLOR24 | ILC_MASK, kPlayerCellCount, 0))
        return;
    Surface picture = LoadPlayersPicture();
    if (!picture.IsValid()) {
        // Every number still has its image, blank in the mask colour.
        picture.Create(kPlayerCellWidth * kPlayerCellCount, kPlayerCellHeight);
        picture.Fill(kMaskColour);
    }
    // AddCell and the loop below work with a pointer to the sheet, so the surface is moved into a
    // member that stays beside the image list.
    cells.push_back(std::make_unique<Surface>(std::move(picture)));
    const Surface* sheet = cells.back().get();
    for (int k = 0; k < kPlayerCellCount; ++k) {
        const Point at(k * kPlayerCellWidth, 0);
        // Cell 16 starts at x = 288 and needs a sheet at least 306 wide. A cell that does not fit
        // is replaced by the one at the origin, so each number keeps its index in the list.
        const bool covered = at.x + kPlayerCellWidth <= sheet->Width() && kPlayerCellHeight <= sheet->Height();
        playerImages->AddCell(sheet, covered ? at : Point(), kMaskColour, true);
    }
    SetImageList(playerImages.get(), TVSIL_NORMAL);
}

// Finds the holder by address: a player's organisations are stored as integers made from node
// pointers. Counting follows table order, as in RenewMarks, so both give a player the same number.
// A holder beyond the picture gives 0, which differs from the -1 for no holder.
int OrgTreeCtrl::OrgItemImage(const OobNode& entry) const
{
    int number = 1;
    for (const PlayerEntry& player : tables[side]) {
        if (player.organisations.Contains(reinterpret_cast<std::intptr_t>(&entry))) return PlayerCellOf(number);
        ++number;
    }
    return -1;
}

LRESULT OrgTreeCtrl::OnTreeFocus()
{
    // Clicking into a tree picks its organisation again.
    NotifyParent(TVN_SELCHANGED);
    return Default();
}

// ---- MultiDialog ----

BEGIN_MESSAGE_MAP(MultiDialog, Dialog)
    ON_LBN_SELCHANGE(MultiDialog::kPlayers0, OnList0Changed)
    ON_LBN_SELCHANGE(MultiDialog::kPlayers1, OnList1Changed)
    ON_TVN_SELCHANGED(MultiDialog::kTree0, OnTree0Changed)
    ON_TVN_SELCHANGED(MultiDialog::kTree1, OnTree1Changed)
    ON_BN_CLICKED(MultiDialog::kAssign, OnAssign)
    ON_BN_CLICKED(MultiDialog::kDeassign, OnDeassign)
    ON_BN_CLICKED(MultiDialog::kPromote, OnPromote)
    ON_BN_CLICKED(MultiDialog::kSwitch, OnSwitch)
END_MESSAGE_MAP()

MultiDialog::MultiDialog(GameState& game, const PlayerTables& tables, std::unique_ptr<Callback> select,
                         std::unique_ptr<Callback> assign, std::unique_ptr<Callback> deassign,
                         std::unique_ptr<Callback> promote, std::unique_ptr<Callback> switchSide)
    : Dialog("MultiDialog"),
      game(game),
      tables(tables),
      tree0(0, &game.oob.entries, tables),
      tree1(1, &game.oob.entries, tables),
      select(std::move(select)),
      assign(std::move(assign)),
      deassign(std::move(deassign)),
      promote(std::move(promote)),
      switchSide(std::move(switchSide))
{
}

void MultiDialog::ShowMultiDialog(Window* parent)
{
    // The window is created on the first call and again after OnCancel has destroyed it; the
    // dialog object serves for all of them.
    if (!IsCreated() && !Create(parent)) return;
    ShowWindow(SW_SHOW);
}

bool MultiDialog::OnInitDialog()
{
    // The controls must be attached before anything below uses List or Tree, since those return
    // the wrapper objects.
    SubclassDlgItem(kPlayers0, &list0);
    SubclassDlgItem(kPlayers1, &list1);
    SubclassDlgItem(kTree0, &tree0);
    SubclassDlgItem(kTree1, &tree1);
    for (int side = 0; side < 2; ++side) {
        // A Win32 list with fixed item height asks for its measure while it is being created,
        // which for a template control is before SubclassDlgItem, so the height is set directly as
        // well.
        List(side).SetItemHeight(0, PlayerListBox::kLineHeight);
        Tree(side).CreatePlayerImageList();
    }
    // This comes after the image lists exist, since it puts cell numbers on the items.
    RefreshTrees();
    FillPlayerLists();
    const std::string names[2] = {SideName(0), SideName(1)};
    // The side names of the running game replace the Allied and Axis texts of the template.
    SetDlgItemText(kPlayersTitle0, (names[0] + " Players").c_str());
    SetDlgItemText(kPlayersTitle1, (names[1] + " Players").c_str());
    SetDlgItemText(kAssignTitle0, (names[0] + " Assignments").c_str());
    SetDlgItemText(kAssignTitle1, (names[1] + " Assignments").c_str());
    UpdateButtons();
    PlaceDialogAtThreeQuarters(*this, nullptr);
    return true;
}

void MultiDialog::OnCancel()
{
    // The selection is cleared before the callback runs, so a callback that asks for
    // SelectedOrganisation gets null. The window goes last and still exists during the call.
    selectedOrganisation = nullptr;
    Run(select);
    DestroyWindow();
}

void MultiDialog::UpdateButtons()
{
    // The flags are stored even without a window; OnInitDialog calls this again and applies them
    // to the new buttons.
    if (!IsCreated()) return;
    for (unsigned id : {kAssign, kDeassign})
        if (Control* c = GetControl(id)) c->EnableWindow(commanderButtons);
    for (unsigned id : {kPromote, kSwitch})
        if (Control* c = GetControl(id)) c->EnableWindow(hostButtons);
}

void MultiDialog::EnableHostButtons(bool on)
{
    hostButtons = on;
    UpdateButtons();
}

void MultiDialog::EnableCommanderButtons(bool on)
{
    commanderButtons = on;
    UpdateButtons();
}

void MultiDialog::FillPlayerList(int side)
{
    PlayerListBox& list = List(side);
    list.ResetContent();
    for (const PlayerEntry& entry : tables[side]) {
        const int line = list.AddString(entry.name.Text());
        list.SetItemData(line, entry.flags);
    }
}

void MultiDialog::FillPlayerLists()
{
    if (!IsCreated()) return;
    FillPlayerList(0);
    FillPlayerList(1);
}

void MultiDialog::AddPlayerLine(const PlayerEntry& entry, int side)
{
    if (!IsCreated()) return;
    PlayerListBox& list = List(side);
    const int line = list.AddString(entry.name.Text());
    list.SetItemData(line, entry.flags);
    selectedPlayer = line;
    selectedSide = side;
    list.SetCurSel(line);
    MarkOrganisations(entry, tables[side].Length(), side);
}

// The entry must already be out of the table, since RenewMarks numbers the players who are left;
// that is why it is passed separately, for its organisations to be unmarked.
void MultiDialog::RemovePlayerLine(int line, const PlayerEntry& removed, int side)
{
    if (!IsCreated()) return;
    PlayerListBox& list = List(side);
    list.DeleteString(line);
    UnmarkOrganisations(removed, side);
    RenewMarks(side);
    // Removing the last of three lines while it is selected leaves selectedPlayer at 2 with a
    // count of 2. The list's own selection replaces it then, or -1 for both members when there is
    // none.
    if (selectedSide == side && selectedPlayer >= list.GetCount()) {
        const int current = list.GetCurSel();
        selectedPlayer = current >= 0 ? current : -1;
        if (selectedPlayer < 0) selectedSide = -1;
    }
}

void MultiDialog::SetItemImage(const OobNode* organisation, int image, int side)
{
    OrgTreeCtrl& tree = Tree(side);
    // An organisation without an item, such as one hidden by fog of war, is passed over. The same
    // image serves the normal and the selected state.
    if (TreeItem item = tree.FindOrgTreeItem(organisation)) tree.SetItemImage(item, image, image);
}

void MultiDialog::MarkOrganisations(const PlayerEntry& entry, int number, int side)
{
    if (!IsCreated()) return;
    for (std::intptr_t value : entry.organisations)
        SetItemImage(reinterpret_cast<const OobNode*>(value), PlayerCellOf(number), side);
}

void MultiDialog::UnmarkOrganisations(const PlayerEntry& entry, int side)
{
    if (!IsCreated()) return;
    for (std::intptr_t value : entry.organisations) SetItemImage(reinterpret_cast<const OobNode*>(value), 0, side);
}

// Clears first and marks afterwards, so organisations that lost their player fall back to cell 0.
// The root is left out because RefreshTrees gives it its own image.
void MultiDialog::RenewMarks(int side)
{
    if (!IsCreated()) return;
    OrgTreeCtrl& tree = Tree(side);
    const TreeItem root = tree.GetRootItem();
    for (TreeItem item : tree.AllItems())
        if (item != root) tree.SetItemImage(item, 0, 0);
    int number = 1;
    for (const PlayerEntry& entry : tables[side]) MarkOrganisations(entry, number++, side);
}

void MultiDialog::RedrawReadyMarks()
{
    if (!IsCreated()) return;
    for (int side = 0; side < 2; ++side) {
        PlayerListBox& list = List(side);
        int line = 0;
        // Only the item data is rewritten, so texts and selection stay. This relies on the list
        // having one line per table entry, in the same order.
        for (const PlayerEntry& entry : tables[side]) list.SetItemData(line++, entry.flags);
        // Changing item data does not repaint a list in Win32.
        list.Invalidate();
    }
}

void MultiDialog::RefreshTrees()
{
    if (!IsCreated()) return;
    for (int side = 0; side < 2; ++side) {
        OrgTreeCtrl& tree = Tree(side);
        // Each tree hides the other side entirely, and its own side too when that side plays with
        // fog of war. The flags are read during the rebuild, so they are set before it.
        tree.HiddenSides[1 - side] = true;
        tree.HiddenSides[side] = game.HasFogOfWar(side);
        tree.RebuildOrgTree();
        // The rebuild makes the root with image 0; cell 1 is the number of the first player in the
        // table.
        if (TreeItem root = tree.GetRootItem()) tree.SetItemImage(root, 1, 1);
        // The rebuild sets item images only with a list from CreateOrgImageList, which these trees
        // do not use, so the marks are put on here.
        RenewMarks(side);
    }
}

void MultiDialog::TakeListSelection(int side)
{
    // Both lists share this one selection, so a choice in one replaces a choice made in the other.
    // No selection gives -1 for line and side alike.
    selectedPlayer = List(side).GetCurSel();
    selectedSide = selectedPlayer >= 0 ? side : -1;
}

void MultiDialog::TakeTreeSelection(int side)
{
    const OobNode* organisation = Tree(side).GetSelectedOrganization();
    // OnTreeFocus repeats the notification whenever a tree gets the focus; this test keeps the
    // callback to real changes.
    if (organisation == selectedOrganisation) return;
    selectedOrganisation = organisation;
    Run(select);
}
