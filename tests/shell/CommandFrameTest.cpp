// The command road, the moves and the map's orders on the small orders battle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrdersFixture.h"
#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Oob.h"
#include "shell/GameStatusBar.h"
#include "shell/MenuIds.h"
#include "shell/FireDialogs.h"
#include "shell/ReportDialog.h"

#include <algorithm>

namespace {

using CommandFrameTest = OrdersTest;

TEST_F(CommandFrameTest, EveryCommandRefusesWithoutControlInItsOwnWords)
{
    RemoteFrame& f = StartOrdersBattle();
    f.control = false;
    // Units are selected so that a refusal can't be put down to an empty selection.
    Select(f, kRoadX, kRoadY, 2);
    const struct {
        unsigned id;
        const char* text;
    } rows[] = {
        {ID_CMD_TO_TOP_OF_STACK, "Cannot change units while under Remote Control"},
        {ID_CMD_TURN_CLOCKWISE, "Cannot move units while under Remote Control"},
        {ID_CMD_CHANGE_TRAVEL_MODE, "Cannot change Travel or Rail Mode while under Remote Control"},
        {ID_CMD_SAVE_MOVEMENT_COSTS, "Cannot buy bullet under Remote Control"},
        {ID_CMD_TOGGLE_DIGGING_IN, "Cannot toggle digging-in while under Remote Control"},
        {ID_CMD_DAMAGE_RAIL, "Cannot damage rail while under Remote Control"},
        {ID_CMD_COMBINE_BREAKDOWN, "Cannot Combine/Breakdown while under Remote Control"},
        {ID_CMD_GO_ON_FOOT, "Cannot change to On-Foot while under Remote Control"},
        {ID_CMD_REMOVE_FROM_MAP, "May not remove units under Remote Control"},
        {ID_ENG_CLEAR_MINES, "Cannot perform minefield or rubble operations while under Remote Control"},
        {ID_STEP_UP_RIGHT, "Cannot move units while under Remote Control"},
        {ID_FORWARD_IN_STACK, "Cannot move units while under Remote Control"},
        {ID_ASSAULT_BEGIN, "Cannot begin assault when under Remote Control"},
        {ID_ASSAULT_CANCEL, "Cannot clear assault when under Remote Control"},
        {ID_ASSAULT_ADD, "Cannot add to assault when under Remote Control"},
        {ID_ASSAULT_RESOLVE, "Cannot resolve assault when under Remote Control"},
    };
    for (const auto& row : rows) {
        // Emptied for each row, since neighbours can share their wording, as ID_STEP_UP_RIGHT and
        // ID_FORWARD_IN_STACK do. Without this a command that says nothing would pass on the text
        // of the row before.
        f.SetStatusText("");
        Command(f, row.id);
        EXPECT_EQ(Pane0(f), row.text) << row.id;
    }
    // Recon Spotting asks for its optional rule before control.
    Command(f, ID_CMD_RECON_SPOTTING);
    EXPECT_EQ(Pane0(f), "Optional Rule Recon Spotting not enabled");
    OrderAt(f, kTownX, kTownY);
    EXPECT_EQ(Pane0(f), "Invalid command while under Remote Control");
    // Checked once for the whole run: none of the refused commands may have sent a record, marked
    // the battle as changed or moved a unit.
    EXPECT_TRUE(f.Notifications().empty());
    EXPECT_FALSE(f.ModifiedFlag);
    EXPECT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 2);
}

TEST_F(CommandFrameTest, EachFollowUpGroupSendsItsRecords)
{
    RemoteFrame& f = StartOrdersBattle();
    // Changes to stack order and digging in are sent as a changed hex, turning and travel mode as
    // a new orientation.
    const struct {
        unsigned id;
        Names records;
    } rows[] = {
        {ID_CMD_TO_BOTTOM_OF_STACK, {"NotifyHexChanged"}},
        {ID_CMD_TOGGLE_DIGGING_IN, {"NotifyHexChanged"}},
        {ID_CMD_TURN_CLOCKWISE, {"NotifyUnitOrientation"}},
        {ID_CMD_CHANGE_TRAVEL_MODE, {"NotifyUnitOrientation"}},
    };
    for (const auto& row : rows) {
        // Selected anew for each row, because the command before may have changed the order of the
        // stack or the selection.
        Select(f, kRoadX, kRoadY, 1);
        f.ClearNotifications();
        // Flag, records and beeps are reset after the selection, so what is found below comes from
        // this command alone.
        f.ModifiedFlag = false;
        hb().beeps.clear();
        Command(f, row.id);
        // A beep marks a refusal, and the status text then tells in the output why.
        EXPECT_TRUE(hb().beeps.empty()) << row.id << ": " << Pane0(f);
        EXPECT_EQ(f.Notifications(), row.records) << row.id;
        EXPECT_TRUE(f.ModifiedFlag) << row.id;
    }
    // The digging-in group keeps the same unit selected at the hot spot.
    Select(f, kRoadX, kRoadY, 1);
    Command(f, ID_CMD_TOGGLE_DIGGING_IN);
    EXPECT_EQ(f.HexInfo->UnitList().GetSelCount(), 1);
    EXPECT_TRUE(f.HexInfo->UnitList().GetSel(0));
}

TEST_F(CommandFrameTest, ACommandWithoutSelectionShowsTheBattlesOwnText)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kRoadX, kRoadY, 0);
    hb().beeps.clear();
    Command(f, ID_CMD_TURN_CLOCKWISE);
    // The refusal is recognised by its single beep; the wording itself is not compared here.
    EXPECT_EQ(hb().beeps.size(), 1u);
    EXPECT_TRUE(f.Notifications().empty());
    // Combine without Alt needs units.
    hb().beeps.clear();
    Command(f, ID_CMD_COMBINE_BREAKDOWN);
    EXPECT_EQ(hb().beeps.size(), 1u);
    EXPECT_FALSE(f.ModifiedFlag);
}

TEST_F(CommandFrameTest, MoreThan128SelectedLinesAreCutTo128)
{
    RemoteFrame& f = StartOrdersBattle();
    f.PlaceHotSpot(kRoadX, kRoadY);
    ListBox& list = f.HexInfo->UnitList();
    // Lines without a unit behind them, just to push the count past the limit: 140 of them on top
    // of the stack's own.
    for (int i = 0; i < 140; ++i) list.AddString("extra");
    for (int i = 0; i < list.GetCount(); ++i) list.SetSel(i, true);
    // Room for 20 more than the limit, so the returned count shows the cut and not the size of the
    // array.
    int positions[CommandFrame::kMaxSelected + 20];
    EXPECT_EQ(f.SelectedPositions(positions), CommandFrame::kMaxSelected);
    EXPECT_EQ(positions[0], 1);
}

TEST_F(CommandFrameTest, ARightClickDownTheRoadMovesTheStackThereAndUndoBringsItBack)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kRoadX, kRoadY, 2);
    OrderAt(f, kTownX, kTownY);
    EXPECT_EQ(Pane0(f).find("no direct path"), std::string::npos) << Pane0(f);
    EXPECT_EQ(f.Game->UnitCountInHex(kTownX, kTownY), 2);
    EXPECT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 0);
    // The hot spot travels with the stack, and the unit list and the coordinates in pane 2 follow
    // it.
    EXPECT_EQ(f.Map->HotSpot(), (HexCoord{kTownX, kTownY}));
    EXPECT_EQ(f.HexInfo->ShownHex(), f.Map->HotSpot());
    EXPECT_EQ(f.HexInfo->UnitList().GetSelCount(), 2) << "the moved units stay selected";
    EXPECT_EQ(f.StatusBar->GetPaneText(2).Std(), "(" + std::to_string(kTownX) + ", " + std::to_string(kTownY) + ")");
    // The way from the road hex to the town takes four steps, so four equal records are due.
    EXPECT_EQ(f.Notifications(), Names(4, "NotifyStackMoved")) << "one record a hex";
    EXPECT_TRUE(f.ModifiedFlag);
    EXPECT_TRUE(f.InfoSelectionEnabled);

    // Cleared so that the undo is judged alone: it brings both units back but sends no record and
    // does not set the flag.
    f.ClearNotifications();
    f.ModifiedFlag = false;
    Command(f, ID_CMD_UNDO_LAST_MOVEMENT);
    EXPECT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 2);
    EXPECT_EQ(f.Game->UnitCountInHex(kTownX, kTownY), 0);
    EXPECT_TRUE(f.Notifications().empty());
    EXPECT_FALSE(f.ModifiedFlag);
}

TEST_F(CommandFrameTest, UndoIsRefusedUnderFogOfWar)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kRoadX, kRoadY, 2);
    // Makes a move that could be undone; otherwise a refusal would prove little. The assertion
    // below makes sure that the stack has really left.
    Command(f, ID_STEP_UP_RIGHT);
    ASSERT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 0);
    // Fog of war is kept per side, and setting it for side 0 is enough to block the undo here.
    f.Game->fogOfWar[0] = true;
    Command(f, ID_CMD_UNDO_LAST_MOVEMENT);
    EXPECT_EQ(Pane0(f), "No movement undo when FOW is in effect");
    EXPECT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 0);
}

TEST_F(CommandFrameTest, AStepOffTheMapEdgeDoesNothing)
{
    RemoteFrame& f = StartOrdersBattle();
    // Row 0 is the top edge, so a step up would leave the map. It is ignored without a beep and
    // the hot spot stays where it was.
    f.PlaceHotSpot(kRoadX, 0);
    hb().beeps.clear();
    Command(f, ID_STEP_UP);
    EXPECT_TRUE(hb().beeps.empty());
    EXPECT_FALSE(f.ModifiedFlag);
    EXPECT_EQ(f.Map->HotSpot(), (HexCoord{kRoadX, 0}));
}

TEST_F(CommandFrameTest, AnAltOrderGoesToTheDivisionAndItsHeadquartersFormations)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kRoadX, kRoadY, 1);
    // Alt turns the right click from a move into an order to the formation. It is released
    // straight afterwards so that it doesn't colour the calls that follow.
    app->SetKeyState(VK_MENU, true);
    OrderAt(f, kTownX, kTownY);
    app->SetKeyState(VK_MENU, false);
    EXPECT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 2) << "an order, no move";
    // Two parents up from the unit's own entry stands the division that the order is meant for.
    const OobNode* division = f.Game->FirstUnitInHex(kRoadX, kRoadY)->value.type->parent->parent;
    ASSERT_NE(division, nullptr);
    EXPECT_EQ(division->id, 1200);
    EXPECT_EQ(f.Map->HighlightedOrganization(), division);
    EXPECT_TRUE(f.Map->AiOrdersShown());
    ASSERT_FALSE(f.Notifications().empty());
    // Only the first record is compared, as more may follow for other formations.
    EXPECT_EQ(f.Notifications().front(), "NotifyAiOrderIssued");
    EXPECT_TRUE(f.ModifiedFlag);

    // Nothing selected: refused in its own words; the other side's hex too.
    Select(f, kRoadX, kRoadY, 0);
    // Called directly, without mouse or Alt, so the answer comes from the method's own checks.
    f.IssueAiOrderToHex(kTownX, kTownY);
    EXPECT_EQ(Pane0(f), "No units have been selected to issue A/I Orders");
    Select(f, kEnemyX, kEnemyY, 1);
    f.IssueAiOrderToHex(kTownX, kTownY);
    EXPECT_EQ(Pane0(f), "Cannot issue A/I orders for units from other side");
}

TEST_F(CommandFrameTest, ACtrlRightClickOnTwoUnitsAsksForTheTargetThenReports)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kInfantryX, kInfantryY, 2);
    Names lines;
    // Starts at -2 because a list box reports -1 for no selection; a -2 at the end means that the
    // dialog never came up.
    int selected = -2;
    hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
        auto* list = d.GetItem<ListBox>(TargetDialog::kList);
        for (int i = 0; i < list->GetCount(); ++i) lines.push_back(list->GetText(i).Std());
        selected = list->GetCurSel();
        // Picks the second target although the first is preselected, so the choice is made by the
        // user and not by the default.
        list->UserClick(1);
        d.UserPress(IDOK);
    });
    // The enemy may answer with fire reports of its own.
    Names captions;
    for (int i = 0; i < 4; ++i)
        hb().ExpectDialog("ReportOKDialog", [&](Dialog& d) {
            captions.push_back(d.GetWindowText().Std());
            d.UserPress(IDOK);
        });
    // Ctrl makes the right click a shot instead of a move. The dialogs run inside OrderAt, so
    // their answers had to be queued before it.
    app->SetKeyState(VK_CONTROL, true);
    OrderAt(f, kEnemyX, kEnemyY);
    app->SetKeyState(VK_CONTROL, false);
    ASSERT_EQ(lines.size(), 2u) << Pane0(f);
    // Searching backwards from position 0 can match only there, so this tests that the line starts
    // with "[160 ".
    EXPECT_EQ(lines[0].rfind("[160 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("] "), std::string::npos);
    EXPECT_EQ(selected, 0);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Fire Report");
    ASSERT_FALSE(f.Notifications().empty());
    EXPECT_EQ(f.Notifications().front(), "NotifyFireResolved");
    EXPECT_TRUE(f.ModifiedFlag);
}

TEST_F(CommandFrameTest, CancellingTheTargetDialogFiresNothing)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kInfantryX, kInfantryY, 2);
    hb().ExpectDialog("Target Dialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
    // Fire mode by the frame's own setting, so no Ctrl is needed.
    f.MoveMode = false;
    OrderAt(f, kEnemyX, kEnemyY);
    EXPECT_TRUE(f.Notifications().empty());
    // Nothing left in the queue means that the dialog was shown and cancelled, not skipped.
    EXPECT_EQ(hb().PendingScripts(), 0u);
}

TEST_F(CommandFrameTest, FireAtAnUnspottedHexDrawsItsTargetAndHidesTheReport)
{
    RemoteFrame& f = StartOrdersBattle();
    // Takes the enemy hex out of sight of the side to move; the units in it stay. The assertion
    // that follows confirms that the hex no longer counts as spotted.
    f.Game->spotState[f.Game->turnState.sideToMove].At(kEnemyX, kEnemyY) = 0;
    ASSERT_NE(f.Game->HexSpotState(kEnemyX, kEnemyY), 1);
    Select(f, kInfantryX, kInfantryY, 2);
    std::string shown;
    // Queued before the other reports of the same name, so that the text kept is that of the first
    // one shown.
    hb().ExpectDialog("Fire Report", [&](Dialog& d) {
        shown = d.GetDlgItemText(ReportDialog::kTextId).Std();
        d.UserPress(IDOK);
    });
    for (int i = 0; i < 4; ++i) hb().ExpectDialog("Fire Report", [](Dialog& d) { d.UserPress(IDOK); });
    f.MoveMode = false;
    OrderAt(f, kEnemyX, kEnemyY);
    // A list of targets would give away that the hex holds units.
    EXPECT_EQ(std::count(hb().modalDialogs.begin(), hb().modalDialogs.end(), "Target Dialog"), 0);
    EXPECT_EQ(shown, "Fire on empty or unspotted hex") << Pane0(f);
    EXPECT_FALSE(f.LastReportRecord().empty());
    EXPECT_EQ(f.LastReportRecord().find('<'), std::string::npos) << "the record carries the second texts";
}

TEST_F(CommandFrameTest, AnOrderOnAnAdjacentEnemyShowsTheAssaultStatusAndResolves)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kInfantryX, kInfantryY, 2);
    // Committing the units may draw reaction fire on their hex.
    for (int i = 0; i < 4; ++i) hb().ExpectDialog("Fire Report", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectMessageBox("Assault Status", IDOK);
    OrderAt(f, kEnemyX, kEnemyY);
    ASSERT_FALSE(hb().messageBoxes.empty());
    // Copied, so that it stays valid if more boxes are recorded later.
    const ShownMessageBox box = hb().messageBoxes.back();
    EXPECT_EQ(box.caption, "Assault Status");
    // The order itself has named the defending hex, without a separate command to begin the
    // assault.
    EXPECT_EQ(f.Game->DefendingHex, (Pair{kEnemyX, kEnemyY})) << box.text;
    EXPECT_TRUE(f.Map->AssaultMarkerShown());

    std::string caption;
    hb().ExpectDialog("Assault Results", [&](Dialog& d) {
        caption = d.GetWindowText().Std();
        d.UserPress(IDOK);
    });
    // Drops the records of committing the units, so the resolution must account for exactly the
    // two compared below, in that order.
    f.ClearNotifications();
    Command(f, ID_ASSAULT_RESOLVE);
    EXPECT_EQ(caption, "Assault Results") << Pane0(f);
    EXPECT_FALSE(f.Map->AssaultMarkerShown());
    EXPECT_EQ(f.Notifications(), (Names{"NotifyStrikeResolved", "NotifyReport"}));
}

TEST_F(CommandFrameTest, ShowOddsWithoutAnAssaultSaysSo)
{
    RemoteFrame& f = StartOrdersBattle();
    hb().ExpectMessageBox("Assault Odds", IDOK);
    Command(f, ID_ASSAULT_SHOW_ODDS);
    ASSERT_FALSE(hb().messageBoxes.empty());
    EXPECT_EQ(hb().messageBoxes.back().text, "No defending hex has been specified");
}

TEST_F(CommandFrameTest, AMapOrderNobodyCanCommitClearsTheDefendingHexAgain)
{
    RemoteFrame& f = StartOrdersBattle();
    // The road stack is nowhere near the enemy: none of it can be committed.
    Select(f, kRoadX, kRoadY, 2);
    // AssaultAdjacentHex takes its target from the last clicked hex, which is set by hand as there
    // is no mouse click here.
    f.Map->SetLastClickedHex(kEnemyX, kEnemyY);
    hb().ExpectMessageBox("Assault Status", IDOK);
    f.AssaultAdjacentHex();
    // The pair -1, -1 stands for no defending hex. If the target stayed named with nobody
    // committed to it, an assault without attackers would be left standing.
    EXPECT_EQ(f.Game->DefendingHex, (Pair{-1, -1}));
    // Fails only if a defending hex and its marker are both still there.
    EXPECT_FALSE(f.Game->HasDefendingHex() && f.Map->AssaultMarkerShown()) << "no assault marker on the map";
    EXPECT_FALSE(hb().messageBoxes.back().text.empty());
}

}  // namespace
