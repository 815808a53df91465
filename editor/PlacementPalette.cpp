/*
 * Keeps a tree of the order-of-battle units that the scenario does not use yet. RebuildPalette
 * starts from the full tree and takes out every unit it meets in the operations, on the map, among
 * the reinforcements and in the air, so a unit met again is no longer there and can be reported as
 * a duplicate. DeletePaletteSelection takes out a single unit and moves the selection on. The
 * palette reads the GameState through a plain pointer, so the game must outlive it.
 */
#include "editor/PlacementPalette.h"

#include <string>

#include "ai/GameState.h"
#include "model/HexMap.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kUnitDialog{
    "UnitDialog",
    "Unit Dialog",
    0,
    0,
    160,
    200,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    {
        {ControlKind::TreeView, PlacementPalette::kTreeId, "", 4, 4, 152, 174,
         WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
        {ControlKind::Button, IDHELP, "Help", 55, 182, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kPaletteResources([] { RegisterDialogTemplate(&kUnitDialog); });

}  // namespace

PlacementPalette::PlacementPalette(GameState* game, Window* owner)
    : Dialog(&kUnitDialog, owner), game(game), owner(owner), tree("Order of Battle", &game->oob.entries)
{
    tree.ListUnits = true;
    tree.GroupByNation = false;
}

PlacementPalette::~PlacementPalette() = default;

bool PlacementPalette::OnInitDialog()
{
    // The tree has to be attached to its control before the calls below can fill it.
    SubclassDlgItem(kTreeId, &tree);
    tree.CreateOrgItemMap();
    tree.CreateOrgImageList(18, 12, "Star", "Orgs", 0xffffff);
    tree.ListUnits = true;
    // Uses the strategy and operation of the last rebuild, both null if there was none.
    RebuildPalette(selectionA, selectionB);
    PlacePaletteWindow();
    return true;
}

void PlacementPalette::PlacePaletteWindow()
{
    const Rect r = GetWindowRect();
    // The window is centred on the point three quarters across and down the screen. On 1920 by
    // 1080 that is 1440, 810, so a window 400 wide starts at x = 1240.
    const int cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
    const int cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    MoveWindow(cx - r.Width() / 2, cy - r.Height() / 2, r.Width(), r.Height());
}

const OobUnit* PlacementPalette::SelectedUnit() const
{
    return dynamic_cast<const OobUnit*>(tree.GetSelectedOrganization());
}

TreeItem PlacementPalette::DeleteTreeItemSelectNext(OrgTree& tree, TreeItem item)
{
    if (item == nullptr) item = tree.GetSelectedItem();
    if (item == nullptr) return nullptr;
    // The neighbours are read before the removal, because the item can't be asked for them
    // afterwards.
    TreeItem next = tree.GetNextSiblingItem(item);
    TreeItem parent = tree.GetParentItem(item);
    tree.RemoveOrgTreeItem(item);
    if (next != nullptr) return next;
    TreeItem sibling = nullptr;
    // Climbs while the removal has left a branch empty, and stops at the top item. The first
    // sibling found on the way is the answer: if the only unit of B1 goes and B2 follows B1, B1 is
    // removed and B2 returned. That sibling also ends the climb, since its parent still has a
    // child.
    while (parent != nullptr && !tree.ItemHasChildren(parent) && tree.GetParentItem(parent) != nullptr) {
        TreeItem up = tree.GetParentItem(parent);
        if (sibling == nullptr) sibling = tree.GetNextSiblingItem(parent);
        tree.RemoveOrgTreeItem(parent);
        parent = up;
    }
    // Without a following sibling the answer is the nearest branch that was kept, from which the
    // caller can go down to a unit.
    return sibling != nullptr ? sibling : parent;
}

// Follows first children down to a leaf, so that the selection lands on a unit where the branch
// has one. A null item leaves the selection as it is.
void PlacementPalette::SelectDeepestFirstChild(OrgTree& tree, TreeItem item)
{
    if (item == nullptr) return;
    while (TreeItem child = tree.GetChildItem(item)) item = child;
    tree.SelectItem(item);
}

void PlacementPalette::DeletePaletteSelection()
{
    SelectDeepestFirstChild(tree, DeleteTreeItemSelectNext(tree, nullptr));
}

void PlacementPalette::RemoveUnitFromPalette(const OobUnit* unit, const char* place, bool report)
{
    // Units of ClassSUP are neither removed nor reported, so they stay on offer however often they
    // are used.
    if (unit == nullptr || unit->unitClass == ClassSUP) return;
    if (TreeItem item = tree.FindOrgTreeItem(unit)) {
        DeleteTreeItemSelectNext(tree, item);
        return;
    }
    if (!report) return;
    std::string text = "Duplicate unit in scenario: ";
    text += unit->name.Text();
    if (place != nullptr && place[0] != '\0') {
        text += ' ';
        text += place;
    }
    ::MessageBox(AfxGetApp()->GetMainWindow(), text.c_str(), "Scenario Error", MB_OK);
}

void PlacementPalette::RebuildPalette(const Strategy* a, const Operation* b)
{
    selectionA = a;
    selectionB = b;
    // Must be read before the tree is rebuilt, which replaces the items; the unit pointer is used
    // at the end to find the new item.
    const OobUnit* remembered = SelectedUnit();
    tree.RebuildOrgTree();

    // Attached units are order-of-battle entries too, so they leave the palette together with the
    // unit that carries them.
    auto removeGroup = [this](const UnitGroup& group, const char* place, bool report) {
        for (const UnitNode* u = group.units.Head(); u; u = u->next) {
            RemoveUnitFromPalette(u->value.type, place, report);
            for (const IntListNode* at = u->value.attached.Head(); at; at = at->next) {
                RemoveUnitFromPalette(Unit::AttachedType(at->value), place, report);
            }
        }
    };
    for (const StrategyList::Node* s = game->strategies.Head(); s; s = s->next) {
        for (const OperationList::Node* o = s->value.operations.Head(); o; o = o->next) {
            // Within strategy a, only the units of operation b count as used, so units of its
            // other operations stay on offer. The operations of other strategies all count. None
            // of these removals is reported.
            if (&s->value == a && &o->value != b) continue;
            for (const ReinforcementList::Node* r = o->value.reinforcements.Head(); r; r = r->next) {
                removeGroup(r->value.group, nullptr, false);
            }
        }
    }
    for (int x = 0; x < game->map.columns; ++x) {
        for (int y = 0; y < game->map.rows; ++y) {
            const std::string place = HexMap::LocationText(x, y).Std();
            for (const UnitNode* u = game->HexStackCell(x, y).Head(); u; u = u->next) {
                RemoveUnitFromPalette(u->value.type, place.c_str(), true);
                for (const IntListNode* at = u->value.attached.Head(); at; at = at->next) {
                    RemoveUnitFromPalette(Unit::AttachedType(at->value), place.c_str(), true);
                }
            }
        }
    }
    for (const ReinforcementList::Node* r = game->reinforcements.Head(); r; r = r->next) {
        // A year of 0 means that no date is set; the message then names the arrival hex instead.
        const std::string date = r->value.date.year != 0 ? r->value.date.DateTimeText().Std() : std::string();
        const std::string place = date.empty() ? HexMap::LocationText(r->value.group.column, r->value.group.row).Std() : date;
        removeGroup(r->value.group, place.c_str(), true);
    }
    for (const UnitNode* u = game->airUnits.Head(); u; u = u->next) {
        RemoveUnitFromPalette(u->value.type, nullptr, true);
    }
    // Finds nothing if the remembered unit has since been used in the scenario.
    TreeItem item = remembered != nullptr ? tree.FindOrgTreeItem(remembered) : nullptr;
    if (item != nullptr) {
        tree.SelectItem(item);
        tree.EnsureVisible(item);
    } else if (SelectedUnit() == nullptr) {
        // A fresh palette offers its first unit, ready for a right click.
        SelectDeepestFirstChild(tree, tree.GetRootItem());
    }
}
