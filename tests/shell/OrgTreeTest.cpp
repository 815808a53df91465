/*
 * Checks how a tree control is filled from an order of battle, which picture each item gets, and
 * how items are found, selected and removed. The fixture builds one small order of battle and an
 * owner window, and each test puts its own tree over the same entries. Grouping, hidden sides and
 * the listing of units are plain fields on the tree, so the tests set them, call RebuildOrgTree
 * and read the items back. The picture tests load from relative paths and therefore switch the
 * current folder around CreateOrgImageList.
 */
#include "shell/OrgTree.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/gfx/Bmp.h"
#include "tests/shell/ShellFixture.h"

namespace {

// A nation's number is also its offset from kNationImageBase in the image list. Two nations share
// side 1, so hiding that side has to affect both.
constexpr int kGerman = 0;     // side 1
constexpr int kItalian = 1;    // side 1
constexpr int kNorwegian = 7;  // side 0

class OrgTreeTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(owner.Create("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 400, 300), nullptr));
        // A German army holding an Italian division and a unit; a Norwegian brigade.
        army = Organization(kGerman, LevelA, "4th Army", nullptr);
        // An Italian division under a German army: the one entry whose nation differs from its
        // parent's, which the flag and grouping tests depend on.
        italian = Organization(kItalian, LevelD, "Pasubio", army);
        gunner = new OobUnit(kGerman, LevelC, army);
        gunner->name.AssignText("Flak Battery");
        army->AppendChild(gunner);
        brigade = Organization(kNorwegian, LevelB, "Norwegian Brigade", nullptr);
    }
    // Without a parent the entry goes to the top level of the order of battle. With one, both
    // links are needed: the constructor gets the parent, and AppendChild makes the parent list the
    // child. SetUp does the same by hand for the gunner.
    OobOrganization* Organization(int nation, int level, const char* name, OobOrganization* parent)
    {
        auto* o = new OobOrganization(nation, level, parent);
        o->name.AssignText(name);
        if (parent) {
            parent->AppendChild(o);
        } else {
            oob.AppendEntry(o);
        }
        return o;
    }
    // Texts in tree order, root first and each parent ahead of its children, so one comparison
    // checks both content and nesting order.
    std::vector<std::string> Texts(const OrgTree& tree) const
    {
        std::vector<std::string> out;
        for (TreeItem item : tree.AllItems()) out.push_back(tree.GetItemText(item).Std());
        return out;
    }
    // Only the normal image is returned; the selected one is fetched because the call demands it.
    static int ImageOf(const OrgTree& tree, TreeItem item)
    {
        int image = -1, selected = -1;
        tree.GetItemImage(item, image, selected);
        return image;
    }
    // A failed ASSERT leaves this helper only; the calling test would carry on.
    void Create(OrgTree& tree) { ASSERT_TRUE(tree.CreateControl("", WS_VISIBLE, Rect(0, 0, 200, 200), &owner, 101)); }

    Window owner;
    OrderOfBattle oob;
    OobOrganization* army = nullptr;
    OobOrganization* italian = nullptr;
    OobOrganization* brigade = nullptr;
    OobUnit* gunner = nullptr;
};

// Headings come from the top entries alone. Pasubio is Italian but sits under the German army, so
// no "Italian" heading appears, and the gunner is absent because units are not listed by default.
TEST_F(OrgTreeTest, GroupingByNationLeavesOutNationsWithoutEntries)
{
    OrgTree tree("Organizations", &oob.entries);
    Create(tree);
    tree.GroupByNation = true;
    tree.RebuildOrgTree();
    EXPECT_EQ(Texts(tree), (std::vector<std::string>{"Organizations", "German", "4th Army", "Pasubio", "Norwegian",
                                                     "Norwegian Brigade"}));
    TreeItem root = tree.GetRootItem();
    EXPECT_TRUE(tree.IsExpanded(root));
    TreeItem german = tree.GetChildItem(root);
    EXPECT_TRUE(tree.IsExpanded(german));
    EXPECT_EQ(tree.GetItemData(german), 0u);
    TreeItem armyItem = tree.FindOrgTreeItem(army);
    ASSERT_NE(armyItem, nullptr);
    EXPECT_EQ(tree.GetParentItem(armyItem), german);
    EXPECT_EQ(tree.GetParentItem(tree.FindOrgTreeItem(brigade)), tree.FindItem("Norwegian"));
}

TEST_F(OrgTreeTest, ImagesFollowLevelsAndFlagsWhereTheNationChanges)
{
    OrgTree tree("Organizations", &oob.entries);
    Create(tree);
    // Only image numbers are compared in this test, so it does not matter which pictures are found
    // in the current folder.
    tree.CreateOrgImageList(18, 12, "Star", "Orgs", RGB(255, 255, 255));
    struct Case {
        bool grouped;
        const OobNode* entry;
        int image;
        const char* what;
    } cases[] = {
        {true, army, LevelA + 1, "grouped: a top entry shows its level"},
        {false, army, OrgTree::kNationImageBase + kGerman, "ungrouped: a top entry shows its flag"},
        {true, italian, OrgTree::kNationImageBase + kItalian, "another nation than its parent: its flag"},
        {false, italian, OrgTree::kNationImageBase + kItalian, "another nation than its parent, ungrouped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The item is looked up again after each rebuild, because a handle from the previous case
        // belongs to items that have been replaced.
        tree.GroupByNation = c.grouped;
        tree.RebuildOrgTree();
        EXPECT_EQ(ImageOf(tree, tree.FindOrgTreeItem(c.entry)), c.image);
    }
    EXPECT_EQ(ImageOf(tree, tree.GetRootItem()), 0);
}

TEST_F(OrgTreeTest, HiddenSidesLoseTheirWholeBranches)
{
    OrgTree tree("Organizations", &oob.entries);
    Create(tree);
    tree.GroupByNation = true;
    // The array is indexed by side, not by nation. Hiding side 1 takes the German army together
    // with the division below it; hiding side 0 as well leaves the bare root.
    tree.HiddenSides[SideOfNation(kGerman)] = true;
    tree.RebuildOrgTree();
    EXPECT_EQ(Texts(tree), (std::vector<std::string>{"Organizations", "Norwegian", "Norwegian Brigade"}));
    tree.HiddenSides[SideOfNation(kNorwegian)] = true;
    tree.RebuildOrgTree();
    EXPECT_EQ(Texts(tree), (std::vector<std::string>{"Organizations"}));
}

TEST_F(OrgTreeTest, UnitsAreListedOnlyWhenAskedAndThenOnlyThemCarryTheirEntry)
{
    OrgTree tree("Organizations", &oob.entries);
    Create(tree);
    tree.RebuildOrgTree();
    EXPECT_EQ(tree.FindItem("Flak Battery"), nullptr);

    tree.ListUnits = true;
    tree.RebuildOrgTree();
    TreeItem unitItem = tree.FindItem("Flak Battery");
    ASSERT_NE(unitItem, nullptr);
    // The tree keeps the entry as an OobNode pointer. The static_cast must come first, since
    // reinterpret_cast alone would not adjust the address if the base lies elsewhere in the
    // object.
    EXPECT_EQ(tree.GetItemData(unitItem), reinterpret_cast<std::uintptr_t>(static_cast<OobNode*>(gunner)));
    EXPECT_EQ(tree.GetItemData(tree.FindItem("4th Army")), 0u);

    // The first flag is switched off to show that the second lists units by itself, and that
    // organizations then carry their entry too.
    tree.ListUnits = false;
    tree.ListUnitsAndOrganizations = true;
    tree.RebuildOrgTree();
    EXPECT_NE(tree.GetItemData(tree.FindItem("Flak Battery")), 0u);
    EXPECT_NE(tree.GetItemData(tree.FindItem("4th Army")), 0u);
}

// Lookups must give the same results whether they go through the map or walk the items. The map is
// made before the rebuild, so the rebuild can fill it.
TEST_F(OrgTreeTest, FindSelectAndRemoveWithAndWithoutTheMap)
{
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "with the map" : "walking the tree");
        OrgTree tree("Organizations", &oob.entries);
        Create(tree);
        if (mapped) tree.CreateOrgItemMap();
        tree.RebuildOrgTree();
        TreeItem armyItem = tree.FindOrgTreeItem(army);
        ASSERT_NE(armyItem, nullptr);
        EXPECT_EQ(tree.GetItemText(armyItem).Std(), "4th Army");
        EXPECT_EQ(tree.GetSelectedOrganization(), nullptr);
        tree.SelectItem(tree.FindOrgTreeItem(italian));
        EXPECT_EQ(tree.GetSelectedOrganization(), italian);
        // Removing the army takes its division with it.
        tree.RemoveOrgTreeItem(armyItem);
        EXPECT_EQ(tree.FindOrgTreeItem(army), nullptr);
        // Needs the map to forget the whole branch: an entry kept for the division would hand out
        // an item that no longer exists.
        EXPECT_EQ(tree.FindOrgTreeItem(italian), nullptr);
        EXPECT_EQ(tree.GetSelectedOrganization(), nullptr);
        EXPECT_NE(tree.FindOrgTreeItem(brigade), nullptr);
        tree.DestroyWindow();
    }
}

TEST_F(OrgTreeTest, ATreeMadeAsAWindowFillsItselfAndShowsEachRebuildOnce)
{
    OrgTree tree("Organizations", &oob.entries);
    Create(tree);
    EXPECT_NE(tree.FindOrgTreeItem(brigade), nullptr);
    // A rebuild reaches the window once, not once an item.
    const int before = hb().ChangeCount(tree, WindowChange::State);
    tree.RebuildOrgTree();
    EXPECT_EQ(hb().ChangeCount(tree, WindowChange::State), before + 1);
}

TEST_F(OrgTreeTest, AMissingOrUnreadableFlagGivesTheStar)
{
    const auto saved = std::filesystem::current_path();
    // The pictures are found by relative path, so the test's own folder becomes the current one
    // until the image list is loaded.
    std::filesystem::current_path(folder);
    auto picture = [](const char* path, int width, Colour c) {
        Surface s(width, 12);
        s.Fill(c);
        ASSERT_TRUE(SaveBmpFile(path, s));
    };
    picture("Star.bmp", 18, RGB(200, 200, 0));
    picture("Orgs.bmp", 18 * 12, RGB(0, 0, 200));
    std::filesystem::create_directories("German");
    std::filesystem::create_directories("Italian");
    std::filesystem::create_directories("Norwegian");
    picture("German/Flag.bmp", 18, RGB(0, 0, 0));
    // Three kinds of flag are tried: a good one for German, a file that is no bitmap for Italian,
    // and one 10 pixels wide for an 18 pixel cell for Norwegian. The last two must fall back to
    // the star.
    std::ofstream("Italian/Flag.bmp") << "not a picture";
    picture("Norwegian/Flag.bmp", 10, RGB(0, 150, 0));  // smaller than a cell

    OrgTree tree("Organizations", &oob.entries);
    Create(tree);
    tree.CreateOrgImageList(18, 12, "Star", "Orgs", RGB(255, 255, 255));
    std::filesystem::current_path(saved);

    const ImageList* images = tree.GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    // One star, twelve cells from Orgs and 36 flags: 1 + 12 + 36 = 49.
    ASSERT_EQ(images->GetImageCount(), 49);
    auto colour = [&](int index) {
        const ImageList::Image* image = images->GetImage(index);
        return image->surface->GetPixel(image->origin.x, image->origin.y) & kColourMask;
    };
    EXPECT_EQ(colour(0), RGB(200, 200, 0));
    EXPECT_EQ(colour(12), RGB(0, 0, 200));
    // Images 1 to 12 are cells of one strip, so image 12 is the twelfth cell and starts at x = 11
    // * 18 = 198.
    EXPECT_EQ(images->GetImage(12)->origin, Point(11 * 18, 0));
    EXPECT_EQ(colour(OrgTree::kNationImageBase + kGerman), RGB(0, 0, 0));
    EXPECT_EQ(colour(OrgTree::kNationImageBase + kItalian), RGB(200, 200, 0));
    EXPECT_EQ(colour(OrgTree::kNationImageBase + kNorwegian), RGB(200, 200, 0));
    // No folder was made for this nation, which covers the missing file.
    EXPECT_EQ(colour(OrgTree::kNationImageBase + 35), RGB(200, 200, 0));
    for (int i = 0; i < 49; ++i) EXPECT_TRUE(images->GetImage(i)->masked) << i;

    // The tree still shows with its pictures.
    tree.GroupByNation = true;
    tree.RebuildOrgTree();
    // The fallback replaces the picture, not the number: the item still asks for the Italian image
    // and gets the star's pixels there.
    EXPECT_EQ(ImageOf(tree, tree.FindOrgTreeItem(italian)), OrgTree::kNationImageBase + kItalian);
}

TEST_F(OrgTreeTest, TheBuildsPicturesFillEveryImage)
{
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(TARVEL_BUILD_DATA);
    OrgTree tree("Organizations", &oob.entries);
    Create(tree);
    tree.CreateOrgImageList(18, 12, "Star", "Orgs", RGB(255, 255, 255));
    std::filesystem::current_path(saved);
    const ImageList* images = tree.GetImageList(TVSIL_NORMAL);
    ASSERT_EQ(images->GetImageCount(), 49);
    const Surface* star = images->GetImage(0)->surface;
    // A missing or bad flag would share the star's surface, so a differing surface for each image
    // proves that every picture was loaded.
    for (int i = 1; i < 49; ++i) EXPECT_NE(images->GetImage(i)->surface, star) << i;
    // The level images share the one Orgs surface and differ only in their origin.
    EXPECT_EQ(images->GetImage(1)->surface, images->GetImage(12)->surface);
}

}  // namespace
