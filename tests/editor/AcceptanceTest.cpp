/*
 * Builds a scenario by driving the editor frame and its dialogs, saves it, checks that loading and
 * saving it again gives the same bytes, then runs an external program on the file. A dialog's
 * handler is queued before the call that opens it, and a nested dialog is queued inside the
 * handler of the outer one. The edits pile up in one game, so several checks compare a count with
 * one taken before the edit. The strategy selection, the hot spot and the highlighted organisation
 * carry over between steps, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "editor/AttachDialogs.h"
#include "editor/EditorIds.h"
#include "editor/EditorUnitsFrame.h"
#include "editor/EventDialogs.h"
#include "editor/StrategyDialogs.h"
#include "mapview/MapView.h"
#include "model/Oob.h"
#include "EditorFrameFixture.h"

namespace {

class AcceptanceTest : public EditorFrameTest {
protected:
    // The base class runs first because folder has to be ready before the copies. copy_file throws
    // when the target already exists, so none of the four names may be there yet.
    void SetUp() override
    {
        EditorFrameTest::SetUp();
        for (const char* f : {"demo.scn", "demo.map", "demo.oob", "demo.pdt"}) {
            std::filesystem::copy_file(std::filesystem::path(TARVEL_BUILD_DATA) / f, folder / f);
        }
    }
    // Hexes holding units, in map order.
    std::vector<Pair> Stacks() const
    {
        std::vector<Pair> hexes;
        const GameState& game = *frame->Game();
        for (int y = 0; y < game.map.rows; ++y) {
            for (int x = 0; x < game.map.columns; ++x) {
                // A hex is listed once however many units it holds, so two different indexes into
                // the result are two different hexes.
                if (game.FirstUnitInHex(x, y)) hexes.push_back({x, y});
            }
        }
        return hexes;
    }
    // The hot spot picks the hex, the selection picks its units, and AddReinforcement opens the
    // dialog for them. Where the entry lands depends on the strategy selection at that moment: the
    // chosen operation's own list, or the game's default list when none is chosen.
    void Reinforce(Pair hex)
    {
        frame->PlaceHotSpot(hex.x, hex.y);
        frame->SelectAllHotSpotUnits();
        hb().ExpectDialog("Reinforce Dialog", [](Dialog& d) {
            d.GetItem<ComboBox>(103)->UserSelect(13);  // the 14th: two days on
            d.UserPress(IDOK);
        });
        frame->AddReinforcement();
    }
    // This only queues the script; the caller must open the dialog with this caption afterwards.
    // The choice is the first child below the tree's root item, not the root itself.
    void PickFirstOrganization(const char* caption)
    {
        hb().ExpectDialog(caption, [](Dialog& d) {
            TreeView* tree = d.GetItem<TreeView>(101);
            tree->UserSelect(tree->GetChildItem(tree->GetRootItem()));
            d.UserPress(IDOK);
        });
    }
};

TEST_F(AcceptanceTest, EditorBuildsAScenarioThatTheGamePlays)
{
    Open();
    ASSERT_TRUE(frame->OpenScenarioFile(Path("demo.scn").c_str()));
    GameState& game = *frame->Game();

    hb().ExpectDialog("Header Dialog", [](Dialog& d) {
        d.SetDlgItemText(101, "Built in the editor");
        d.UserPress(IDOK);
    });
    frame->EditHeader();

    // A strategy of two operations; the first becomes the target of Add Reinforcement.
    hb().ExpectDialog("Strategy Dialog", [this](Dialog& d) {
        hb().ExpectDialog("Add Strategy Dialog", [](Dialog& a) {
            a.SetDlgItemText(1049, "Counterstroke");
            a.GetItem<ComboBox>(1052)->UserSelect(13);
            a.UserPress(IDOK);
        });
        d.UserPress(1045);
        hb().ExpectDialog("View Strategy Dialog", [this](Dialog& v) {
            for (const char* name : {"North", "South"}) {
                // The handler runs during the UserPress below, in the same pass of the loop, so
                // each dialog gets its own name.
                hb().ExpectDialog("Add Operation Dialog", [name](Dialog& a) {
                    a.SetDlgItemText(1059, name);
                    a.UserPress(IDOK);
                });
                v.UserPress(1056);
            }
            ListBox* list = v.GetItem<ListBox>(1055);
            // The row text includes the count, 0 for an operation just added, and must match
            // exactly. Without this click the target would depend on which row the two additions
            // left selected.
            list->UserClick(list->FindStringExact(-1, "North (0 Reinforcements)"));
            v.UserPress(IDOK);
        });
        // The double click opens the view dialog on the current row, so it relies on the new
        // strategy being selected after it was added. The target label checked below confirms
        // that.
        ListBox* strategies = d.GetItem<ListBox>(1047);
        strategies->UserDoubleClick(strategies->GetCurSel());
        d.UserPress(IDOK);
    });
    frame->ShowStrategies();
    ASSERT_NE(frame->PaletteSelectionB, nullptr);
    EXPECT_EQ(frame->ReinforcementTargetLabel().Std(), "Counterstroke:: North");

    const std::vector<Pair> stacks = Stacks();
    // With at least four stacks, back() has index 3 or higher, so it differs from stacks 0, 1 and
    // 2, which serve the first reinforcement and the two orders.
    ASSERT_GE(stacks.size(), 4u);
    Reinforce(stacks[0]);
    ASSERT_EQ(frame->PaletteSelectionB->reinforcements.Count(), 1u);

    // Back to the default list.
    hb().ExpectDialog("Strategy Dialog", [](Dialog& d) {
        // Row 0 stands for the default list, and choosing it sets the strategy selection back to
        // null.
        d.GetItem<ListBox>(1047)->UserClick(0);
        d.UserPress(IDOK);
    });
    frame->ShowStrategies();
    EXPECT_EQ(frame->PaletteSelectionA, nullptr);
    // Taken after North's reinforcement, so the difference measures the second one alone.
    const std::size_t defaults = game.reinforcements.Count();
    Reinforce(stacks.back());
    EXPECT_EQ(game.reinforcements.Count(), defaults + 1);

    PickFirstOrganization("Add Release Dialog");
    frame->AddRelease();
    hb().ExpectDialog("Withdrawal Dialog", [this](Dialog& d) {
        // Queued before the press of 102, which opens the inner dialog.
        PickFirstOrganization("Add Withdrawal Dialog");
        d.UserPress(102);
        d.UserPress(IDOK);
    });
    frame->ShowWithdrawals();
    hb().ExpectDialog("Supply Variation Dialog", [this](Dialog& d) {
        hb().ExpectDialog("Add Supply Variation Dialog", [](Dialog& a) {
            // The box is indexed from FirstYear, so the year becomes a row by subtraction.
            a.GetItem<ComboBox>(1023)->UserSelect(1942 - FirstYear);
            a.GetItem<ComboBox>(1024)->UserSelect(6);
            a.GetItem<ComboBox>(1025)->UserSelect(13);
            a.SetDlgItemText(1021, "50");
            a.SetDlgItemText(1022, "-10");
            a.UserPress(IDOK);
        });
        d.UserPress(102);
        d.UserPress(IDOK);
    });
    frame->ShowSupplyVariations();

    // A corps attachment to a parent other than the organisation's own, where
    // the order of battle offers one (the demo's has one parent a side).
    const std::size_t attachments = game.corpsAttachments.Count();
    bool attachable = false;
    // The count in the condition stops the search once side 0 has gained an attachment, so side 1
    // is tried only if side 0 added none.
    for (int side = 0; side < 2 && game.corpsAttachments.Count() == attachments; ++side) {
        IntList children, parents;
        game.ListAttachmentCandidates(side, children, parents);
        for (std::intptr_t c : children) {
            const OobNode* child = reinterpret_cast<OobNode*>(c);
            const OobNode* target = nullptr;
            for (std::intptr_t p : parents) {
                // Skips the parent the child already has and the child itself, which can appear
                // among the candidates too.
                if (reinterpret_cast<OobNode*>(p) != child->parent && reinterpret_cast<OobNode*>(p) != child) {
                    target = reinterpret_cast<OobNode*>(p);
                    break;
                }
            }
            if (!target) continue;
            attachable = true;
            // Capturing by reference works because both handlers run inside the SendMessage below,
            // while child and target are still in scope.
            hb().ExpectDialog("Corps Attachment Dialog", [&](Dialog& d) {
                hb().ExpectDialog("Add Attachment Dialog", [&](Dialog& a) {
                    ListBox* from = a.GetItem<ListBox>(1014);
                    ListBox* to = a.GetItem<ListBox>(1015);
                    // Rows are found by their text, so the dialog must list candidates exactly as
                    // AttachmentCandidateLine formats them.
                    from->SetCurSel(from->FindStringExact(-1, AttachmentCandidateLine(*child).c_str()));
                    to->SetCurSel(to->FindStringExact(-1, AttachmentCandidateLine(*target).c_str()));
                    a.UserPress(IDOK);
                });
                d.UserPress(102);
                d.UserPress(IDOK);
            });
            frame->SendMessage(WM_COMMAND, side == 0 ? ID_UNITS_CORPS_SIDE0 : ID_UNITS_CORPS_SIDE1, 0);
            break;
        }
    }
    EXPECT_EQ(game.corpsAttachments.Count(), attachments + (attachable ? 1u : 0u));

    // An active and a hold order for two organisations on the map.
    const Pair active = stacks[1];
    const Pair hold = stacks[2];
    // An order goes to the highlighted organisation. The active order also takes the hot spot as
    // its destination, so the first stack's organisation is sent to the hex of the second.
    frame->HighlightOrganization(game.FirstUnitInHex(active.x, active.y)->value.type->parent);
    frame->PlaceHotSpot(hold.x, hold.y);
    frame->AddActiveOrder();
    frame->HighlightOrganization(game.FirstUnitInHex(hold.x, hold.y)->value.type->parent);
    frame->AddHoldOrder();
    frame->HighlightOrganization(nullptr);
    // One is enough: both stacks may have the same parent, and then the second order may take the
    // place of the first.
    EXPECT_GE(game.presetAiOrders.Count(), 1u);

    hb().ExpectDialog("AI Bridge Command Add Dialog", [](Dialog& d) {
        d.SetDlgItemText(1035, "3");
        d.UserPress(IDOK);
    });
    const std::size_t bridges = game.aiBridgeOrders.Count();
    const std::size_t deployHexes = game.deceptionHexes.Count();
    frame->AddBridgeOrder();
    frame->AddDeployHex();
    EXPECT_EQ(game.aiBridgeOrders.Count(), bridges + 1);
    EXPECT_EQ(game.deceptionHexes.Count(), deployHexes + 1);

    const std::string built = Path("built.scn");
    {
        // The inner block closes the stream, so the whole file is on disk before ReadAll opens it.
        std::ofstream out(built, std::ios::binary);
        ASSERT_TRUE(frame->WriteScenarioDocument(out));
    }
    const std::string saved = ReadAll(built);
    EXPECT_NE(saved.find("Built in the editor"), std::string::npos);

    // Read back and saved again: the same bytes.
    ASSERT_TRUE(frame->OpenScenarioFile(built.c_str()));
    EXPECT_EQ(Saved(), saved);

    // Both output streams go to play.txt, so a non-zero exit status can be reported together with
    // what the program printed.
    const std::string command = std::string(TARVEL_SCNCHECK) + " " + built + " --ai both --advance 16 --seed 1 > " +
                                Path("play.txt") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(Path("play.txt"));
}

}  // namespace
