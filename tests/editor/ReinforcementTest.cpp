/*
 * Checks how the editor schedules reinforcements, releases, withdrawals, supply variations and
 * corps attachments. A test opens canonical.scn, registers handlers for the dialogs and message
 * boxes to come, then calls the frame's command, which runs those handlers before it returns.
 * Handlers for nested dialogs are registered inside the outer handler, just before the button that
 * opens them is pressed. Afterwards the lists of the game, the frame's remembered defaults and its
 * ModifiedFlag show what the command did.
 */
#include <gtest/gtest.h>

#include "editor/AttachDialogs.h"
#include "editor/EditorIds.h"
#include "editor/EditorUnitsFrame.h"
#include "editor/EventDialogs.h"
#include "model/Oob.h"
#include "EditorFrameFixture.h"

namespace {

class ReinforcementTest : public EditorFrameTest {
protected:
    // Clears ModifiedFlag after loading, so that a flag set later comes from the command under
    // test.
    void OpenCanonical()
    {
        Open();
        ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
        frame->ModifiedFlag = false;
    }
    // The first hex holding units, with all of them selected.
    Pair SelectFirstStack()
    {
        // Searches row by row and selects through the hot spot, as the frame's commands work on
        // that selection. Returns {-1, -1} when the map holds no units, which callers must check
        // before using the hex.
        GameState& game = *frame->Game();
        for (int y = 0; y < game.map.rows; ++y) {
            for (int x = 0; x < game.map.columns; ++x) {
                if (game.FirstUnitInHex(x, y)) {
                    frame->PlaceHotSpot(x, y);
                    frame->SelectAllHotSpotUnits();
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }
    static std::size_t StackSize(const GameState& game, Pair hex) { return game.unitStacks.At(hex.x, hex.y).Count(); }
};

// Groups are ordered by date; on the same date a group of the side that moves first goes before
// one of the other side, and otherwise new groups follow the existing ones.
TEST_F(ReinforcementTest, SameDateFirstSideGoesFirst)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    OobUnit side0(0, 0, nullptr);
    // Nations of one side can have several indexes, so this searches for the first nation
    // belonging to the other side.
    int otherNation = 0;
    while (otherNation < NationCount && SideOfNation(otherNation) == SideOfNation(0)) ++otherNation;
    OobUnit side1(otherNation, 0, nullptr);
    auto group = [&](OobUnit* type, int day) {
        UnitList units;
        AppendUnitCopy(units, Unit::UnitFromType(type));
        return GameBase::MakeReinforcement(units, 1944, 6, day, 6, 100, 0, 0, 0, 1, 1);
    };
    struct Case {
        int firstSide;
        OobUnit* existing;
        OobUnit* added;
        int addedDay;
        bool before;
    };
    // Sides are 0 and 1, which makes 1 - s0 the other side.
    const int s0 = SideOfNation(0);
    const Case cases[] = {
        {s0, &side1, &side0, 10, true},        // the first side, added second, is listed first
        {1 - s0, &side1, &side0, 10, false},   // not the first side: after
        {s0, &side0, &side0, 10, false},       // same side: after
        {s0, &side1, &side1, 9, true},         // earlier date
        {s0, &side1, &side0, 11, false},       // later date
    };
    // The list holds a single group dated the 10th, so an insert point equal to its head means
    // "before" and anything else means "after". For example, side 0 added on the 10th with s0
    // first gives the head, but on the 11th it does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addedDay);
        ReinforcementList list;
        GameBase::InsertReinforcementBefore(list, nullptr, group(c.existing, 10));
        EXPECT_EQ(ReinforcementInsertPoint(list, group(c.added, c.addedDay), c.firstSide) == list.Head(), c.before);
    }
    (void)game;
}

// What was typed is remembered even when the group is refused: after "-1" the default probability
// is -1, though no group was added. The limits 0 and 100 are themselves accepted, and so is the
// location "-1 -1".
TEST_F(ReinforcementTest, AddRefusesBadValuesButKeepsThemAsDefaults)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    const std::size_t groups = game.reinforcements.Count();
    struct Case {
        const char* probability;
        const char* location;
        bool accepted;
    };
    const Case cases[] = {{"-1", nullptr, false}, {"101", nullptr, false}, {"50", "999 999", false},
                          {"50", "x", false},     {"0", nullptr, true},    {"100", "-1 -1", true}};
    std::size_t expectedGroups = groups;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        // Selected afresh in each round, because an accepted group takes its units off the map and
        // the first stack may then be elsewhere.
        const Pair hex = SelectFirstStack();
        ASSERT_NE(hex.x, -1);
        const std::size_t before = StackSize(game, hex);
        hb().ExpectDialog("Reinforce Dialog", [&c](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(1062).Std(), "[Default Reinforcments]");
            d.SetDlgItemText(105, c.probability);
            // Without a location in the table the field keeps what the dialog put there.
            if (c.location) d.SetDlgItemText(107, c.location);
            d.SetDlgItemText(108, "3");
            d.CheckDlgButton(110, 1);
            d.UserPress(IDOK);
        });
        frame->AddReinforcement();
        EXPECT_EQ(frame->ReinforcementDefaults.scatter, 3);
        // Box 110 is stored as flag value 2.
        EXPECT_EQ(frame->ReinforcementDefaults.flags, 2u);
        EXPECT_EQ(std::to_string(frame->ReinforcementDefaults.probability), c.probability);
        if (c.accepted) ++expectedGroups;
        EXPECT_EQ(game.reinforcements.Count(), expectedGroups);
        // The stack must be unchanged exactly when the group was refused; an accepted one has to
        // shrink or empty it.
        EXPECT_EQ(StackSize(game, hex) == before, !c.accepted);
    }
}

// Deleting a scheduled group is the reverse of adding one: its units return to the hex it was due
// at, and its values become the defaults for the next group.
TEST_F(ReinforcementTest, ScheduledDeletePutsUnitsBackAndRefillsDefaults)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    ASSERT_FALSE(game.reinforcements.Empty());
    // Copied, since the entry is gone from the list by the time its values are compared.
    const Reinforcement first = game.reinforcements.Head()->value;
    const Pair hex{first.group.column, first.group.row};
    ASSERT_TRUE(game.map.IsOnMap(hex.x, hex.y));
    const std::size_t before = StackSize(game, hex);
    const std::size_t groups = game.reinforcements.Count();
    hb().ExpectDialog("Scheduled Dialog", [this](Dialog& d) {
        ListBox* list = d.GetItem<ListBox>(101);
        list->SetCurSel(0);
        // Modify refuses a bad probability with a message box and keeps the group.
        hb().ExpectDialog("Reinforce Dialog", [](Dialog& r) {
            r.SetDlgItemText(105, "101");
            r.UserPress(IDOK);
        });
        hb().ExpectMessageBox("Reinforcement Modification Error", IDOK);
        // Button 103 modifies and 102 deletes. The refused change leaves the group in the list, so
        // the later count drops by one through the deletion alone.
        d.UserPress(103);
        EXPECT_EQ(hb().messageBoxes.back().text, "Reinforcement probability is invalid");
        hb().ExpectMessageBox("Delete Reinforcement", IDOK);
        d.UserPress(102);
        d.UserPress(IDOK);
    });
    frame->ShowScheduled();
    EXPECT_EQ(game.reinforcements.Count(), groups - 1);
    EXPECT_EQ(StackSize(game, hex), before + first.group.units.Count());
    EXPECT_EQ(frame->ReinforcementDefaults.probability, first.probability);
    EXPECT_EQ(frame->ReinforcementDefaults.date, first.date);
    EXPECT_TRUE(frame->ModifiedFlag);
}

}  // namespace

namespace {

TEST_F(ReinforcementTest, ReleaseGoesBeforeItsDateAndWithdrawalIsAppended)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    // Emptied so that the counts and the head and tail checks below depend on entries made here.
    game.releases.Clear();
    game.withdrawals.Clear();
    OobNode* org = game.oob.entries.Head()->value;
    // Has the same date as the release about to be added, so finding the new one at the head shows
    // that it goes before an equal date. The 50 percent and the missing trigger tell the two
    // apart.
    game.releases.Append(GameBase::MakeRelease(game.turnState.date, 50, org, false));
    hb().ExpectDialog("Add Release Dialog", [](Dialog& d) {
        TreeView* tree = d.GetItem<TreeView>(101);
        tree->UserSelect(tree->GetChildItem(tree->GetRootItem()));
        d.CheckDlgButton(1001, 1);
        d.UserPress(IDOK);
    });
    frame->AddRelease();
    ASSERT_EQ(game.releases.Count(), 2u);
    const Release& added = game.releases.Head()->value;
    EXPECT_TRUE(added.triggered);
    EXPECT_EQ(added.probability, 100);
    // The T after the percentage marks a triggered release.
    EXPECT_EQ(ReleaseLine(game, added), game.turnState.date.DateTimeText().Std() + " (100%T) " +
                                            SideName(SideOfNation(added.organization->nation)) + " " +
                                            added.organization->name.Std());

    // Dated 2000 so that sorting by date would put the new withdrawal first; it must still end up
    // at the tail.
    game.withdrawals.Append(GameBase::MakeWithdrawal(DateTime{2000, 1, 1, 0}, 10, org));
    hb().ExpectDialog("Withdrawal Dialog", [this](Dialog& d) {
        hb().ExpectDialog("Add Withdrawal Dialog", [](Dialog& a) {
            TreeView* tree = a.GetItem<TreeView>(101);
            tree->UserSelect(tree->GetChildItem(tree->GetRootItem()));
            a.UserPress(IDOK);
        });
        d.UserPress(102);
        // The list is refreshed while the dialog is still open.
        EXPECT_EQ(d.GetItem<ListBox>(101)->GetCount(), 2);
        d.UserPress(IDOK);
    });
    frame->ShowWithdrawals();
    ASSERT_EQ(game.withdrawals.Count(), 2u);
    EXPECT_EQ(game.withdrawals.Tail()->value.date, game.turnState.date);  // no date order
    EXPECT_TRUE(frame->ModifiedFlag);

    // Reset because the earlier commands have set it; the check at the end must prove that
    // deleting sets it too.
    frame->ModifiedFlag = false;
    hb().ExpectDialog("Release Dialog", [](Dialog& d) {
        d.GetItem<ListBox>(101)->SetCurSel(0);
        d.UserPress(102);
        d.UserPress(IDOK);
    });
    frame->ShowReleases();
    EXPECT_EQ(game.releases.Count(), 1u);
    EXPECT_FALSE(game.releases.Head()->value.triggered);
    EXPECT_TRUE(frame->ModifiedFlag);
}

}  // namespace

namespace {

TEST_F(ReinforcementTest, SupplyVariationsOfFoggedSidesAreNotListed)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    game.supplyVariations.Clear();
    SupplyVariation later = GameBase::MakeSupplyVariation(DateTime{1944, 7, 2, 0}, 50, true, 1, -20);
    // The change is printed with its sign only when negative, and "ONE TIME" follows the flag. The
    // start in July 1944 is shown, the one in 1940 is left out.
    EXPECT_EQ(SupplyVariationLine(game, later), "Axis 50% ONE TIME Change = -20% Starting 2 July 1944");
    SupplyVariation earlier = GameBase::MakeSupplyVariation(DateTime{1940, 1, 1, 0}, 100, false, 0, 10);
    EXPECT_EQ(SupplyVariationLine(game, earlier), "Russian 100% Change = 10%");
    game.supplyVariations.Append(later);
    game.supplyVariations.Append(earlier);
    // Hides the Axis entry, so the dialog lists one of the two variations. After the addition it
    // lists two while the game holds three.
    game.fogOfWar[1] = true;
    hb().ExpectDialog("Supply Variation Dialog", [this](Dialog& d) {
        ListBox* list = d.GetItem<ListBox>(101);
        EXPECT_EQ(list->GetCount(), 1);
        hb().ExpectDialog("Add Supply Variation Dialog", [](Dialog& a) {
            a.SetDlgItemText(1021, "30");
            a.SetDlgItemText(1022, "5");
            a.UserPress(IDOK);
        });
        d.UserPress(102);
        EXPECT_EQ(list->GetCount(), 2);
        d.UserPress(IDOK);
    });
    frame->ShowSupplyVariations();
    ASSERT_EQ(game.supplyVariations.Count(), 3u);
    const SupplyVariation& added = game.supplyVariations.Tail()->value;
    // The handler left date and side alone, so these are the dialog's initial values: 1 January of
    // FirstYear and side 0.
    EXPECT_EQ(added.date, (DateTime{FirstYear, 1, 1, 0}));
    EXPECT_EQ(added.side, 0);
    EXPECT_EQ(added.probability, 30);
    EXPECT_TRUE(frame->ModifiedFlag);
}

// Attaching an organisation to the parent it already has would change nothing, so the editor
// answers with a message and adds no entry.
TEST_F(ReinforcementTest, AttachingToTheOwnParentIsTheDefault)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    const std::size_t before = game.corpsAttachments.Count();
    // Takes the first side that offers a candidate with a parent, and returns after that one
    // check.
    for (int side = 0; side < 2; ++side) {
        IntList children, parents;
        game.ListAttachmentCandidates(side, children, parents);
        if (children.Empty()) continue;
        // The candidate list stores node pointers as integers, so they are cast back.
        const OobNode* child = reinterpret_cast<OobNode*>(children.Head()->value);
        if (!child->parent) continue;
        const std::string parentLine = AttachmentCandidateLine(*child->parent);
        hb().ExpectDialog("Corps Attachment Dialog", [&](Dialog& d) {
            hb().ExpectDialog("Add Attachment Dialog", [&](Dialog& a) {
                ListBox* from = a.GetItem<ListBox>(1014);
                ListBox* to = a.GetItem<ListBox>(1015);
                from->SetCurSel(from->FindStringExact(-1, AttachmentCandidateLine(*child).c_str()));
                to->SetCurSel(to->FindStringExact(-1, parentLine.c_str()));
                // The search gives a negative index when the parent is not offered, and the test
                // could not go on without it.
                ASSERT_GE(to->GetCurSel(), 0);
                a.UserPress(IDOK);
            });
            hb().ExpectMessageBox("Corps Attachment Message", IDOK);
            d.UserPress(102);
            EXPECT_EQ(hb().messageBoxes.back().text, "Corps Attachment is the default");
            d.UserPress(IDOK);
        });
        // SendMessage returns after the command is done, so the handlers may capture the loop's
        // locals by reference.
        frame->SendMessage(WM_COMMAND, side == 0 ? ID_UNITS_CORPS_SIDE0 : ID_UNITS_CORPS_SIDE1, 0);
        EXPECT_EQ(game.corpsAttachments.Count(), before);
        return;
    }
    // The fixture's order of battle has an organisation of each side to attach.
    FAIL() << "no attachable organisation in the fixture";
}

}  // namespace
