/*
 * Checks the placement palette against an open scenario, together with the view settings saved by
 * the frame and the toggling of deception units. The palette fixture opens canonical.scn in a real
 * main frame and keeps the frame's game at hand, so a test can change the game directly or act
 * through the frame and then compare the map stacks with the tree. Units are picked by their ids
 * in the order of battle. The settings test builds its own frame, since it must write the profile
 * before the frame is constructed.
 */
#include <gtest/gtest.h>

#include "ai/GameState.h"
#include "editor/EditorMainFrame.h"
#include "editor/EditorMenuData.h"
#include "editor/PlacementPalette.h"
#include "mapview/MapView.h"
#include "platform/core/Window.h"
#include "EditorFixture.h"

namespace {

class PaletteTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        const std::filesystem::path data(TARVEL_TEST_DATA);
        // The scenario goes to the top of the scratch folder, with its map, order of battle and
        // parameter files in subfolders beside it.
        std::filesystem::copy_file(data / "scn/canonical.scn", folder / "canonical.scn");
        for (const char* f : {"maps/small.map", "oob/full.oob", "pdt/ordinal-v10.pdt"}) {
            std::filesystem::create_directories((folder / f).parent_path());
            std::filesystem::copy_file(data / f, folder / f);
        }
        RegisterEditorResources();
        app->WriteProfileInt("Options", "prompt", 0);
        frame = new EditorMainFrame("");
        ASSERT_TRUE(frame->Create("Varnhold Battles Scenario Editor", WS_OVERLAPPEDWINDOW, Rect(0, 0, 1024, 768), nullptr));
        frame->ShowWindow(SW_SHOW);
        app->PumpUntilIdle();
        ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
        // Fetched after the scenario is open, so that the tests see the loaded game.
        game = frame->Game();
    }
    void TearDown() override
    {
        frame->ModifiedFlag = false;
        frame->DestroyWindow();
        delete frame;
        EditorTest::TearDown();
    }
    // False both for an id that the order of battle does not hold and for a unit without a tree
    // item, so a negative check alone does not prove that the id exists.
    bool Offered(int id) const
    {
        const OobNode* node = game->oob.FindOobById(id);
        return node != nullptr && frame->Palette()->Tree().FindOrgTreeItem(node) != nullptr;
    }
    // Null when the id is unknown or belongs to a node that is not a unit.
    OobUnit* Type(int id) const { return dynamic_cast<OobUnit*>(game->oob.FindOobById(id)); }

    EditorMainFrame* frame = nullptr;
    GameState* game = nullptr;
};

TEST_F(PaletteTest, OffersOnlyUnusedUnits)
{
    for (int x = 0; x < game->map.columns; ++x) {
        for (int y = 0; y < game->map.rows; ++y) {
            for (const UnitNode* u = game->HexStackCell(x, y).Head(); u; u = u->next) {
                // Supply units are skipped because they stay on offer after being placed.
                if (u->value.type->unitClass != ClassSUP) {
                    EXPECT_FALSE(Offered(u->value.type->id)) << u->value.type->id;
                }
            }
        }
    }
    EXPECT_FALSE(Offered(149));  // a scheduled reinforcement
    EXPECT_FALSE(Offered(150));
    EXPECT_TRUE(Offered(121));
    // Loading a scenario without duplicates must not have raised a message box either.
    EXPECT_TRUE(hb().messageBoxes.empty());
}

// Unit 149 is already in a scheduled reinforcement, so putting it on the map as well makes it a
// duplicate. It is placed through the game, and the explicit rebuild is what finds and reports it.
TEST_F(PaletteTest, DuplicateOnMapAndInReinforcementIsReportedWithItsDate)
{
    Unit unit;
    unit.type = Type(149);
    ASSERT_NE(unit.type, nullptr);
    game->PlaceUnitInHex(unit, 0, 0);
    hb().ExpectMessageBox("Scenario Error", IDOK);
    frame->Palette()->RebuildPalette(nullptr, nullptr);
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    const std::string text = hb().messageBoxes[0].text;
    // A match at position 0 means that the text begins with the unit's name; the year further on
    // comes from the reinforcement's date.
    EXPECT_EQ(text.rfind("Duplicate unit in scenario: " + unit.type->name.Std() + " ", 0), 0u) << text;
    EXPECT_NE(text.find("1944"), std::string::npos) << text;
}

TEST_F(PaletteTest, PlacingTakesTheUnitOutAndSelectsTheNext)
{
    OrgTree& tree = frame->Palette()->Tree();
    TreeItem item = tree.FindOrgTreeItem(Type(121));
    ASSERT_NE(item, nullptr);
    tree.SelectItem(item);
    std::vector<Pair> empty;
    for (int cx = 0; cx < game->map.columns; ++cx) {
        for (int cy = 0; cy < game->map.rows; ++cy) {
            // Edge hexes are left out here because they follow their own stacking rule, which is
            // used further down.
            if (game->HexStackCell(cx, cy).Empty() && !game->IsEdgeHex(cx, cy)) empty.push_back(Pair{cx, cy});
        }
    }
    ASSERT_FALSE(empty.empty());
    const int x = empty[0].x, y = empty[0].y;
    frame->PlaceSelection(x, y);
    EXPECT_EQ(game->HexStackCell(x, y).Count(), 1u);
    EXPECT_FALSE(Offered(121));
    // The selection has moved to another unit, so the user can go on placing without picking
    // again.
    EXPECT_NE(frame->Palette()->SelectedUnit(), nullptr);
    EXPECT_TRUE(frame->ModifiedFlag);

    // A supply unit stays in the palette however often it is placed.
    TreeItem supply = tree.FindOrgTreeItem(Type(147));
    ASSERT_NE(supply, nullptr);
    tree.SelectItem(supply);
    // Edge hexes take any stack.
    Pair edge{-1, -1};
    // Looks down column 0 and stops at the first empty edge hex; edge.x stays -1 if there is none.
    for (int cy = 0; cy < game->map.rows && edge.x < 0; ++cy) {
        if (game->IsEdgeHex(0, cy) && game->HexStackCell(0, cy).Empty()) edge = Pair{0, cy};
    }
    ASSERT_GE(edge.x, 0);
    // Nothing is selected again between the two rounds, so the second placement works only if the
    // supply unit is still the selection.
    for (int i : {1, 2}) {
        frame->PlaceSelection(edge.x, edge.y);
        EXPECT_EQ(game->HexStackCell(edge.x, edge.y).Count(), static_cast<size_t>(i));
    }
    EXPECT_TRUE(Offered(147));

    // Nothing placeable selected: a refusal on the status bar.
    tree.SelectItem(tree.GetRootItem());
    frame->PlaceSelection(x, y);
    EXPECT_EQ(frame->StatusBarWindow()->GetPaneText(0).Std(), "Selection may not be placed on map");
    EXPECT_EQ(game->HexStackCell(x, y).Count(), 1u);
}

// Removing the last leaf of a branch takes the emptied branch with it, but the top item must
// survive even without children.
TEST_F(PaletteTest, EmptiedBranchGoesButNeverTheTop)
{
    OrgTree& tree = frame->Palette()->Tree();
    TreeItem root = tree.GetRootItem();
    // Delete leaves until the tree holds only its top item.
    int guard = 0;
    // The guard ends the loop after 1000 deletions, so a deletion that removes nothing fails the
    // check below instead of hanging the test.
    while (tree.GetChildItem(root) != nullptr && guard++ < 1000) {
        TreeItem leaf = root;
        while (TreeItem child = tree.GetChildItem(leaf)) leaf = child;
        PlacementPalette::DeleteTreeItemSelectNext(tree, leaf);
    }
    EXPECT_EQ(tree.GetChildItem(root), nullptr);
    EXPECT_EQ(tree.GetRootItem(), root);
}

}  // namespace

namespace {

using SettingsTest = EditorTest;

// With "last" set, the frame starts in the "initial" view 2 and, after the change to view 0,
// stores 0 as the new "initial". The other options must come through unchanged.
TEST_F(SettingsTest, LastViewWritesTheCurrentView)
{
    std::filesystem::current_path(TARVEL_BUILD_DATA);
    RegisterEditorResources();
    app->WriteProfileInt("Options", "prompt", 0);
    app->WriteProfileInt("Options", "last", 1);
    app->WriteProfileInt("Options", "initial", 2);
    app->WriteProfileInt("Options", "info", 3);
    {
        EditorMainFrame frame("");
        ASSERT_TRUE(frame.Create("Varnhold Battles Scenario Editor", WS_OVERLAPPEDWINDOW, Rect(0, 0, 1024, 768), nullptr));
        EXPECT_EQ(frame.InitialView, 2);
        EXPECT_EQ(frame.Map()->GetViewMode(), 2);
        frame.Map()->ChangeViewMode(0, false);
        frame.DestroyWindow();
    }
    // The default of -1 tells a missing entry from a stored one. "confirm" was not set above, yet
    // must read 1.
    EXPECT_EQ(app->GetProfileInt("Options", "initial", -1), 0);
    EXPECT_EQ(app->GetProfileInt("Options", "last", -1), 1);
    EXPECT_EQ(app->GetProfileInt("Options", "info", -1), 3);
    EXPECT_EQ(app->GetProfileInt("Options", "confirm", -1), 1);
}

}  // namespace

namespace {

// One command works both ways: it deploys the selected dummy from the stack to the deception cell,
// or recalls the one already there. The ordinary company stays put although it is selected too.
TEST_F(PaletteTest, DeceptionDeploysSelectedAndRecallsWithoutRedeploying)
{
    Pair hex{-1, -1};
    // Starts at 1 to skip the first column and row, and wants a hex free of both ordinary and
    // deception units, so the counts below start from zero. The outer condition ends the search
    // once the inner loop has found one.
    for (int cx = 1; cx < game->map.columns && hex.x < 0; ++cx) {
        for (int cy = 1; cy < game->map.rows; ++cy) {
            if (game->HexStackCell(cx, cy).Empty() && game->DeceptionUnitCell(cx, cy).Empty()) {
                hex = Pair{cx, cy};
                break;
            }
        }
    }
    ASSERT_GE(hex.x, 0);
    Unit dummy, company;
    dummy.type = Type(217);
    company.type = Type(211);
    ASSERT_NE(dummy.type, nullptr);
    ASSERT_NE(company.type, nullptr);
    // The order of placing matters: the company becomes index 0 and the dummy index 1 of the
    // selection.
    game->PlaceUnitInHex(company, hex.x, hex.y);
    game->PlaceUnitInHex(dummy, hex.x, hex.y);
    const int both[2] = {0, 1};
    frame->ShowHexWithSelection(hex.x, hex.y, both, 2);
    frame->ToggleDeception();
    ASSERT_EQ(game->HexStackCell(hex.x, hex.y).Count(), 1u);
    EXPECT_EQ(game->HexStackCell(hex.x, hex.y).Head()->value.type, company.type);
    ASSERT_EQ(game->DeceptionUnitCell(hex.x, hex.y).Count(), 1u);

    // Recall with the whole stack selected: the dummy comes back and stays.
    frame->ShowHexWithSelection(hex.x, hex.y, both, 1);
    frame->ToggleDeception();
    EXPECT_EQ(game->HexStackCell(hex.x, hex.y).Count(), 2u);
    EXPECT_TRUE(game->DeceptionUnitCell(hex.x, hex.y).Empty());
    // The recalled dummy goes to the end of the stack, behind the company.
    EXPECT_EQ(game->HexStackCell(hex.x, hex.y).Tail()->value.type, dummy.type);
}

}  // namespace
