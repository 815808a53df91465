#include <string>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "model/ScheduledEvents.h"
#include "shell/PresentationDialogs.h"
#include "shell/ScheduleDialogs.h"

namespace {

class TurnFrameTest : public FrameTest {
protected:
    MainFrame& StartDemo()
    {
        MainFrame& f = MakeFrame();
        EXPECT_TRUE(StartDemoBattle());
        f.AutoSave = false;
        return f;
    }
    // A strategy of the side to move, due now, with the given operations.
    void AddDueStrategy(MainFrame& f, const char* name, int operations)
    {
        Strategy strategy;
        strategy.name.AssignText(name);
        strategy.side = f.Game->turnState.sideToMove;
        strategy.date = f.Game->turnState.date;
        for (int i = 0; i < operations; ++i) {
            Operation operation;
            operation.name.AssignText("Operation");
            strategy.operations.Append(operation);
        }
        AppendStrategy(f.Game->strategies, strategy);
    }
    // Side to move and phase: without Manual Defensive Fire each side has one phase a turn.
    int Phase() const { return frame->Game->turnState.sideToMove * 4 + frame->Game->turnState.phase; }
};

TEST_F(TurnFrameTest, ConfirmAdvanceAsksTwiceAndCancelOnEitherKeepsThePhase)
{
    MainFrame& f = StartDemo();
    f.AskBeforeAdvancing = true;
    UnitNode* unit = nullptr;
    for (int x = 0; x < f.Game->map.columns && unit == nullptr; ++x)
        for (int y = 0; y < f.Game->map.rows && unit == nullptr; ++y) unit = f.Game->FirstUnitInHex(x, y);
    ASSERT_NE(unit, nullptr);
    unit->value.type->flags |= OobFlagSingleUse;
    const int phase = Phase();

    hb().ExpectMessageBox("Single Use Unit Warning", IDCANCEL);
    f.SendMessage(WM_COMMAND, 202);
    EXPECT_EQ(Phase(), phase);

    hb().ExpectMessageBox("Single Use Unit Warning", IDOK);
    hb().ExpectMessageBox("Ask Before Advancing", IDCANCEL);
    f.SendMessage(WM_COMMAND, 202);
    EXPECT_EQ(Phase(), phase);
    EXPECT_EQ(hb().messageBoxes.back().text, "OK to advance to next turn/phase?");
    EXPECT_EQ(hb().messageBoxes.back().type, unsigned(MB_OKCANCEL | MB_ICONQUESTION));

    hb().ExpectMessageBox("Single Use Unit Warning", IDOK);
    hb().ExpectMessageBox("Ask Before Advancing", IDOK);
    hb().ExpectDialog("PhaseDialog", [](Dialog& d) { d.UserPress(IDOK); });
    EXPECT_TRUE(f.ConfirmAdvance() && f.AdvancePhase(true));
    EXPECT_NE(Phase(), phase);
}

TEST_F(TurnFrameTest, AutoSaveBeforeTheAdvanceOnlyForAPlayersSide)
{
    MainFrame& f = StartDemo();
    f.TestContinuous = true;  // no command reports
    f.AutoSave = true;
    hb().ExpectFileDialog(Path("battle.btl"));
    f.SendMessage(WM_COMMAND, 202);
    ASSERT_EQ(hb().fileDialogs.size(), 1u);
    EXPECT_FALSE(hb().fileDialogs[0].open);
    EXPECT_EQ(hb().fileDialogs[0].initialName, "battle.btl");
    EXPECT_FALSE(ReadAll(Path("battle.btl")).empty());

    // With a file the next advance saves over it without asking.
    f.SendMessage(WM_COMMAND, 202);
    EXPECT_EQ(hb().fileDialogs.size(), 1u);

    // Neither with Auto Save off nor for the computer's side.
    f.SetDocumentPath("");
    f.AutoSave = false;
    f.BeforePhaseAdvance();
    f.AutoSave = true;
    f.Game->aiControl[f.Game->turnState.sideToMove] = 1;
    f.BeforePhaseAdvance();
    EXPECT_EQ(hb().fileDialogs.size(), 1u);
}

TEST_F(TurnFrameTest, TheVictoryScoreAtAndBesideBothThresholds)
{
    struct Row {
        long long score;
        int firstSide;
        int winner;
    };
    // Thresholds -10 and 20.
    const Row rows[] = {{-11, 0, 1}, {-10, 0, 1}, {-9, 0, -1}, {19, 0, -1}, {20, 0, 0}, {21, 0, 0},
                        {-10, 1, 0}, {20, 1, 1},  {0, 1, -1}};
    for (const Row& row : rows) {
        EXPECT_EQ(VictoryWinner(row.score, -10, 20, row.firstSide), row.winner) << row.score << " " << row.firstSide;
    }
}

TEST_F(TurnFrameTest, StrategyDecisions)
{
    MainFrame& f = StartDemo();
    // The player's side: one question however many are due; none chosen applies none.
    AddDueStrategy(f, "First", 2);
    AddDueStrategy(f, "Second", 0);
    hb().ExpectMessageBox("Strategy Decision Point", IDOK);
    // Each due strategy opens its View Strategy dialog; the line selected at close is the choice.
    hb().ExpectDialog("ViewStrategyDialog", [](Dialog& d) {
        ListBox* list = d.GetItem<ListBox>(ViewStrategyDialog::kListId);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetCurSel(), 0);
        EXPECT_EQ(list->GetText(1).Std(), "Operation (0 Reinforcements)");
        list->UserClick(1);
        d.UserPress(IDOK);
    });
    hb().ExpectDialog("ViewStrategyDialog", [](Dialog& d) { d.UserPress(IDOK); });
    f.HandleStrategyDecisions();
    EXPECT_EQ(hb().PendingScripts(), 0u);
    EXPECT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(hb().messageBoxes[0].text, "Strategy decision time reached");
    EXPECT_EQ(f.Game->DueStrategyDecision(), nullptr);

    // The computer's side picks without asking, also from a strategy without operations.
    f.Game->aiControl[f.Game->turnState.sideToMove] = 1;
    AddDueStrategy(f, "Third", 3);
    AddDueStrategy(f, "Fourth", 0);
    f.RecordNotifications(true);
    f.HandleStrategyDecisions();
    EXPECT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(f.Game->DueStrategyDecision(), nullptr);
    const std::vector<std::string> expected = {"NotifyStrategyDecision", "NotifyIntListI", "NotifyStrategyDecision",
                                               "NotifyIntListI"};
    EXPECT_EQ(f.Notifications(), expected);
}

TEST_F(TurnFrameTest, NextToTheEndOfTheScenario)
{
    MainFrame& f = StartDemo();
    f.TestContinuous = true;
    f.SoundEffects = false;
    f.BackgroundSound = false;
    hb().AcceptUnscriptedMessageBoxes(true);
    // The end shows the tally.
    hb().ExpectDialog("VictoryDialog", [](Dialog& d) { d.UserPress(IDOK); });
    // Each strategy decision point asks once; its first operation is taken.
    for (std::size_t i = 0; i < f.Game->strategies.Count(); ++i)
        hb().ExpectDialog("ViewStrategyDialog", [](Dialog& d) { d.UserPress(IDOK); });
    int advances = 0;
    while (!f.IsCompleted() && advances < 200) {
        // Arrived groups are left waiting: Turn/Next then goes on.
        if (f.Game->HasArrivedGroupsToPlace())
            hb().ExpectDialog("ArrivedDialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
        f.SendMessage(WM_COMMAND, 202);
        ++advances;
    }
    ASSERT_TRUE(f.IsCompleted());
    EXPECT_EQ(hb().PendingScripts(), 0u);
    // Without Manual Defensive Fire each side has one phase a turn.
    EXPECT_EQ(advances, f.Game->turnState.lastTurn * 2);
    EXPECT_EQ(hb().messageBoxes.back().text, "Time limit reached in scenario");
    EXPECT_EQ(hb().messageBoxes.back().caption, "Command Report");
    EXPECT_EQ(f.Game->aiControl[0] + f.Game->aiControl[1], 0);
    ASSERT_NE(f.VictoryPicture, nullptr);
    EXPECT_TRUE(f.VictoryPicture->IsCreated());
    EXPECT_EQ(f.VictoryPicture->SoundId(), 0) << "both sound settings off";
}

}  // namespace
