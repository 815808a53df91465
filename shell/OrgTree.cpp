/*
 * Builds a tree control from the linked order of battle, leaving out hidden sides and, unless
 * asked for, units. An item that can be picked carries the address of its node as item data, which
 * is how selection and search lead back to the model. The optional map from node to item is a
 * shortcut for that search and has to follow each rebuild, reset and removal. Images are fixed
 * indexes into one list: the star, then the levels, then the nations' flags. Filters, grouping and
 * images must be set before RebuildOrgTree, which reads them as it inserts.
 */
#include "shell/OrgTree.h"

#include <string>

#include "model/Sides.h"
#include "platform/core/Dialog.h"
#include "platform/core/Files.h"
#include "platform/gfx/Bmp.h"

namespace {

// A picture of the data folder, named with or without ".bmp"; false when it
// is missing or unreadable.
bool LoadPicture(const std::string& name, Surface& out)
{
    // The name is tried as given and then with the extension. A file that exists but cannot be
    // read does not end the search.
    for (const std::string& candidate : {name, name + ".bmp"}) {
        if (!FileExists(candidate.c_str())) continue;
        if (LoadBmpFile(ResolveFileName(candidate.c_str()).Std(), out)) return true;
    }
    return false;
}

bool Covers(const Surface& picture, Point origin, Size cell)
{
    return picture.IsValid() && origin.x + cell.cx <= picture.Width() && origin.y + cell.cy <= picture.Height();
}

}  // namespace

OrgTree::OrgTree(const char* rootText, const OobNodeList* topLevel) : rootText(rootText), topLevel(topLevel) {}

// The control holds a plain pointer to the image list, so it lets go before the members are freed.
OrgTree::~OrgTree() { SetImageList(nullptr); }

void OrgTree::OnControlCreated()
{
    TreeView::OnControlCreated();
    // A tree of a dialog template waits for its owner to set the flags.
    if (dynamic_cast<Dialog*>(GetParent()) == nullptr) RebuildOrgTree();
}

void OrgTree::ResetState()
{
    TreeView::ResetState();
    // The items are gone at this point, so their handles must not stay in the map. The map itself
    // is kept, as its existence is what turns the fast search on.
    if (itemMap) itemMap->clear();
}

void OrgTree::CreateOrgImageList(int cellWidth, int cellHeight, const char* firstBitmap, const char* secondBitmap,
                                 Colour mask)
{
    // Detached before the reset, for the control would otherwise point to a freed list. If Create
    // fails below, the tree stays without images and InsertOrgItem sets none.
    SetImageList(nullptr);
    images.reset();
    pictures.clear();
    auto list = std::make_unique<ImageList>();
    if (!list->Create(cellWidth, cellHeight, ILC_COLOR24 | ILC_MASK, 49, 0)) return;
    const Size cell(cellWidth, cellHeight);
    // Each surface has its own allocation, so pointers such as star stay valid while the vector
    // grows.
    auto keep = [this](Surface&& s) {
        pictures.push_back(std::make_unique<Surface>(std::move(s)));
        return pictures.back().get();
    };

    // Every image exists, so the indexes never shift: a missing picture
    // gives its cells the star, a missing star a blank cell in the mask colour.
    Surface loaded;
    const Surface* star = nullptr;
    if (LoadPicture(firstBitmap ? firstBitmap : "", loaded) && Covers(loaded, Point(), cell)) {
        star = keep(std::move(loaded));
    } else {
        Surface blank(cellWidth, cellHeight);
        blank.Fill(mask);
        star = keep(std::move(blank));
    }
    list->AddCell(star, Point(), mask, true);

    Surface levels;
    const Surface* orgs = LoadPicture(secondBitmap ? secondBitmap : "", levels) ? keep(std::move(levels)) : nullptr;
    // Level n becomes image n + 1, because the star has taken index 0. The flags follow at 1 +
    // OobLevelCount, the value kNationImageBase must have.
    for (int level = 0; level < OobLevelCount; ++level) {
        const Point at(level * cellWidth, 0);
        if (orgs && Covers(*orgs, at, cell)) {
            list->AddCell(orgs, at, mask, true);
        } else {
            list->AddCell(star, Point(), mask, true);
        }
    }

    for (int nation = 0; nation < NationCount; ++nation) {
        Surface flag;
        if (LoadPicture(std::string(NationName(nation)) + "/Flag.bmp", flag) && Covers(flag, Point(), cell)) {
            list->AddCell(keep(std::move(flag)), Point(), mask, true);
        } else {
            list->AddCell(star, Point(), mask, true);
        }
    }
    images = std::move(list);
    SetImageList(images.get(), TVSIL_NORMAL);
}

void OrgTree::CreateOrgItemMap() { itemMap = std::make_unique<std::unordered_map<const OobNode*, TreeItem>>(); }

void OrgTree::RebuildOrgTree()
{
    // The native tree follows once, not after every item.
    SetRedraw(false);
    // A map in use is replaced by an empty one, since the next line deletes the items it leads to.
    if (itemMap) CreateOrgItemMap();
    DeleteAllItems();
    TreeItem root = InsertItem(rootText ? rootText : "", 0, 0, TVI_ROOT, TVI_LAST);
    TreeItem nationItems[NationCount] = {};
    if (GroupByNation) {
        for (int n = 0; n < NationCount; ++n) {
            const int image = kNationImageBase + n;
            nationItems[n] = InsertItem(NationNameOrUnknown(n), image, image, root, TVI_LAST);
        }
    }
    if (topLevel) {
        for (auto* node = topLevel->Head(); node; node = node->next) {
            if (node->value == nullptr) continue;
            const OobNode& entry = *node->value;
            TreeItem parent = root;
            // A nation outside the table has no item of its own, so its organisations go directly
            // under the root.
            if (GroupByNation && entry.nation >= 0 && entry.nation < NationCount) parent = nationItems[entry.nation];
            InsertOrgItem(entry, parent);
        }
    }
    if (GroupByNation) {
        // Nation items are made up front to keep the nation order; those that received nothing,
        // for example because their side is hidden, are taken out again.
        for (TreeItem item : nationItems) {
            if (ItemHasChildren(item)) {
                Expand(item, TVE_EXPAND);
            } else {
                RemoveOrgTreeItem(item);
            }
        }
    }
    Expand(root, TVE_EXPAND);
    SetRedraw(true);
}

// Only sides 0 and 1 can be hidden; a nation with any other side value is shown.
bool OrgTree::IsHidden(const OobNode& entry) const
{
    const int side = SideOfNation(entry.nation);
    return side >= 0 && side <= 1 && HiddenSides[side];
}

// Adds the entry and then its children below it, recursively. Returning early drops the whole
// branch, so children of a hidden organisation are not looked at, whatever their own nation.
void OrgTree::InsertOrgItem(const OobNode& entry, TreeItem parentItem)
{
    if (IsHidden(entry)) return;
    if (entry.IsUnit() && !ListUnits && !ListUnitsAndOrganizations) return;
    TreeItem item = InsertItem(entry.name.Text(), parentItem, TVI_LAST);
    if (item == nullptr) return;
    // With units listed, only units can be picked: organisations carry no entry.
    if (!ListUnits || entry.IsUnit()) {
        SetItemData(item, reinterpret_cast<std::uintptr_t>(&entry));
        if (itemMap) itemMap->emplace(&entry, item);
    }
    const int image = OrgItemImage(entry);
    // A negative image means the entry keeps the control's default.
    if (images && image >= 0) SetItemImage(item, image, image);
    if (const OobOrganization* organization = entry.AsOrganization()) {
        for (auto* child = organization->children.Head(); child; child = child->next) {
            if (child->value) InsertOrgItem(*child->value, item);
        }
    }
}

// The flag marks where the nation changes: an entry whose parent belongs to another nation, or a
// top-level entry when no nation item above it shows the flag already. Other entries show their
// level, so level 0 gives image 1.
int OrgTree::OrgItemImage(const OobNode& entry) const
{
    const bool flag = entry.parent ? entry.parent->nation != entry.nation : !GroupByNation;
    // Values beyond the pictures get the star.
    if (flag) return entry.nation >= 0 && entry.nation < NationCount ? kNationImageBase + entry.nation : 0;
    return entry.level >= 0 && entry.level < OobLevelCount ? entry.level + 1 : 0;
}

// With a map, an entry that is absent and one cleared by RemoveOrgTreeItem both give null. Without
// one, each item is compared by its data, which takes time in proportion to the size of the tree.
TreeItem OrgTree::FindOrgTreeItem(const OobNode* entry) const
{
    if (entry == nullptr) return nullptr;
    if (itemMap) {
        auto it = itemMap->find(entry);
        return it == itemMap->end() ? nullptr : it->second;
    }
    const auto data = reinterpret_cast<std::uintptr_t>(entry);
    for (TreeItem item : AllItems()) {
        if (GetItemData(item) == data) return item;
    }
    return nullptr;
}

// Null when nothing is selected or the selected item carries no entry.
const OobNode* OrgTree::GetSelectedOrganization() const
{
    TreeItem item = GetSelectedItem();
    return item ? EntryOf(GetItemData(item)) : nullptr;
}

void OrgTree::RemoveOrgTreeItem(TreeItem item)
{
    if (item == nullptr) return;
    if (itemMap) {
        // The whole branch goes, so none of its entries may lead to it any more.
        std::vector<TreeItem> branch{item};
        while (!branch.empty()) {
            TreeItem t = branch.back();
            branch.pop_back();
            if (const OobNode* entry = EntryOf(GetItemData(t))) {
                auto it = itemMap->find(entry);
                // Only a mapping to this very item is cleared, as the map could hold another item
                // for the same entry.
                if (it != itemMap->end() && it->second == t) it->second = nullptr;
            }
            // The children are gathered before DeleteItem, while the branch can still be walked.
            for (const auto& child : t->children) branch.push_back(child.get());
        }
    }
    DeleteItem(item);
}
