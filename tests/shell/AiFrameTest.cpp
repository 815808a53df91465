// The A/I layer and its dialogs: the action window's text and pacing, the
// control items, and a computer phase played through the frame drawing the
// same numbers as the step driver run alone.

#include <sstream>
#include <string>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "model/Oob.h"
#include "model/Random.h"
#include "multiplayer/RecordCodec.h"
#include "shell/AiDialogs.h"
#include "shell/GameStatusBar.h"
#include "shell/MenuIds.h"

namespace {

class CountingCallback : public Callback {
public:
    explicit CountingCallback(int& n) : n(n) {}
    void Invoke() override { ++n; }

private:
    int& n;
};

class CountingFrame : public MainFrame {
public:
    CountingFrame() : MainFrame("", 0, false) {}
    bool AdvancePhase(bool local) override
    {
        (void)local;
        ++advances;
        return true;
    }
    int advances = 0;
    // A play mode as its start would leave it, without its files or session.
    void SetPlayMode(int mode) { PlayMode = mode; }
    // Fire records replayed: those at ground targets and those of them with a direction.
    bool ApplyFire(const FireFields& f) override
    {
        if (!f.targetFlag) {
            ++groundFires;
            if (f.direction.IsValidDirection()) ++groundFiresWithDirection;
        }
        return MainFrame::ApplyFire(f);
    }
    int groundFires = 0;
    int groundFiresWithDirection = 0;
};

std::string Saved(const GameState& game)
{
    std::ostringstream out;
    EXPECT_TRUE(game.WriteGameState(out));
    return out.str();
}

// The battle without who plays it: a replay hands no side to the computer, and
// the computer's own orders are its plans, not the battle.
std::string Battle(const GameState& game)
{
    std::ostringstream out;
    EXPECT_TRUE(game.WriteScenario(out));
    return out.str();
}

}  // namespace

class AiFrameTest : public FrameTest {
protected:
    CountingFrame& MakeCountingFrame()
    {
        app->WriteProfileInt("Options", "intro", 0);
        AppTitleText.AssignText("Tarvel '51");
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        auto made = std::make_unique<CountingFrame>();
        CountingFrame* counting = made.get();
        frame = std::move(made);
        EXPECT_TRUE(frame->Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
        app->SetMainWindow(frame.get());
        return *counting;
    }
    AIDialog& Dlg() { return *frame->AiDialog(); }
    // Step callbacks counted instead of the frame's.
    int CountSteps()
    {
        Dlg().SetStepCallback(std::make_unique<CountingCallback>(steps));
        return steps;
    }
    int steps = 0;
};

TEST(AiMessageText, LinesAndExclamationMarks)
{
    struct Case {
        const char* in;
        bool running;
        const char* out;
    } cases[] = {
        {"", false, ""},
        {"Fire\nat hex", false, "Fire\r\nat hex"},
        {"Fire!\nat hex", false, "Fire\r\nat hex"},
        {"Fire! odds 3\nat hex", true, "Fireat hex"},
        {"last!", true, "last"},
        {"a\n\nb", false, "a\r\n\r\nb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIDialog::AiMessageText(String(c.in), c.running).Std(), c.out) << c.in << " " << c.running;
    const String longText(std::string(20000, 'x').c_str());
    EXPECT_EQ(AIDialog::AiMessageText(longText, false).Std().size(), static_cast<size_t>(AIDialog::kTextLimit));
}

TEST_F(AiFrameTest, SpeedKeysChangeTheDelayAndStartRunning)
{
    MakeFrame();
    AIDialog& d = Dlg();
    CountSteps();
    // Before the first message the keys only change the delay.
    d.AiSpeedSlower();
    EXPECT_EQ(d.StepDelay(), 2000u);
    EXPECT_FALSE(d.IsRunning());
    d.AiSpeedSlower();
    d.AiSpeedSlower();
    EXPECT_EQ(d.StepDelay(), 8000u);
    d.AiSpeedSlower();
    EXPECT_EQ(d.StepDelay(), 16000u);
    d.AiSpeedSlower();
    EXPECT_EQ(d.StepDelay(), 16000u);
    EXPECT_EQ(steps, 0);

    d.ShowAiMessage("Fire at hex", true);
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_FALSE(frame->IsWindowEnabled());
    // Paused: F5 starts running with one step at once.
    d.AiSpeedSlower();
    EXPECT_TRUE(d.IsRunning());
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(d.IsWindowVisible());
    EXPECT_TRUE(frame->IsWindowEnabled());
    // Running: F6 from above 1000 steps, F5 does not.
    d.AiSpeedNormal();
    EXPECT_EQ(d.StepDelay(), 1000u);
    EXPECT_EQ(steps, 2);
    d.AiSpeedNormal();
    EXPECT_EQ(steps, 2);
    d.AiSpeedFastest();
    EXPECT_EQ(d.StepDelay(), 0u);
    EXPECT_EQ(steps, 3);
    // From 0 only F6 brings the delay back.
    d.AiSpeedFaster();
    d.AiSpeedSlower();
    EXPECT_EQ(d.StepDelay(), 0u);
    d.AiSpeedNormal();
    EXPECT_EQ(d.StepDelay(), 1000u);
}

TEST_F(AiFrameTest, RunningStepsByTheTimer)
{
    MakeFrame();
    AIDialog& d = Dlg();
    CountSteps();
    d.ShowAiMessage("Move", true);
    d.ToggleRun();
    EXPECT_EQ(steps, 1);
    d.ShowAiMessage("Fire! odds\nat hex", true);
    EXPECT_EQ(d.GetDlgItemText(AIDialog::kTextId).Std(), "Fireat hex");
    hb().RunFor(900);
    EXPECT_EQ(steps, 1);
    hb().RunFor(200);
    EXPECT_EQ(steps, 2);
    // A move nobody sees steps at the shortest timer and the dialog stays hidden.
    d.ShowAiMessage(AIDialog::kUnknownMove, true);
    EXPECT_FALSE(d.IsWindowVisible());
    hb().RunFor(10);
    EXPECT_EQ(steps, 3);
    // Pause stops the timer.
    d.ShowAiMessage("Fire", true);
    d.ToggleRun();
    hb().RunFor(5000);
    EXPECT_EQ(steps, 3);
}

TEST_F(AiFrameTest, FastestBeforeTheFirstMessageStepsItByItself)
{
    MakeFrame();
    AIDialog& d = Dlg();
    CountSteps();
    d.AiSpeedFastest();
    EXPECT_TRUE(d.IsRunning());
    EXPECT_EQ(steps, 0);
    d.ShowAiMessage("Fire", true);
    EXPECT_FALSE(d.IsWindowVisible());
    hb().RunFor(10);
    EXPECT_EQ(steps, 1);
}

TEST_F(AiFrameTest, ControlItemsCheckAndHandOver)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    const int other = 1 - game.turnState.sideToMove;
    auto checked = [&](unsigned id) {
        CommandUI ui(id);
        frame->OnUpdateAiControlItems(ui);
        return ui.check;
    };
    // The side not to move: nothing starts running.
    const unsigned base = other == 0 ? ID_AI_SIDE0_MANUAL : ID_AI_SIDE1_MANUAL;
    EXPECT_EQ(checked(base), 1);
    frame->OnAiControl(base + 2);
    EXPECT_EQ(checked(base), 0);
    EXPECT_EQ(checked(base + 2), 1);
    EXPECT_EQ(game.aiControl[other], 1);
    frame->OnAiControl(base + 1);
    EXPECT_EQ(checked(base + 1), 1);
    EXPECT_EQ(checked(base + 2), 0);
    EXPECT_FALSE(Dlg().IsUsed());
    frame->OnAiControl(base);
    EXPECT_EQ(game.aiControl[other], 0);
    EXPECT_EQ(checked(base), 1);
}

// Outside solo play only the local side's Manual and Automatic items change
// anything; the fog-of-war items never do. Recording is solo play.
TEST_F(AiFrameTest, ControlItemsInTheSpecialModes)
{
    CountingFrame& f = MakeCountingFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *f.Game;
    const std::string refused = "No A/I changes when special modes are being used";
    struct Case {
        unsigned id;
        bool allowed;  // with local side 0, in modes 1, 2, 3 and 5
    };
    const Case cases[] = {{ID_AI_SIDE0_AUTOMATIC, true},     {ID_AI_SIDE0_MANUAL, true},
                          {ID_AI_SIDE0_AUTOMATIC_FOW, false}, {ID_AI_SIDE1_MANUAL, false},
                          {ID_AI_SIDE1_AUTOMATIC, false},     {ID_AI_SIDE1_AUTOMATIC_FOW, false}};
    for (int mode : {1, 2, 3, 4, 5}) {
        f.SetPlayMode(mode);
        f.SetLocalSide(0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(c.id));
            // The side to move (the Axis) stays manual: nothing starts running.
            if (mode == 4 && (c.id == ID_AI_SIDE1_AUTOMATIC || c.id == ID_AI_SIDE1_AUTOMATIC_FOW)) continue;
            game.ClearAiControl(0);
            game.ClearAiControl(1);
            // A Manual item has an automatic side to hand back.
            if (c.id == ID_AI_SIDE0_MANUAL) game.SetAiControl(0, false);
            if (c.id == ID_AI_SIDE1_MANUAL) game.SetAiControl(1, false);
            const std::string before = Saved(game);
            f.StatusBar->SetPaneText(0, "");
            f.OnAiControl(c.id);
            const bool allowed = c.allowed || mode == 4;
            EXPECT_EQ(f.StatusBar->GetPaneText(0).Std() == refused, !allowed);
            EXPECT_EQ(Saved(game) == before, !allowed);
            // The check marks show the control words whatever the mode.
            CommandUI ui(c.id);
            f.OnUpdateAiControlItems(ui);
            EXPECT_EQ(ui.check, allowed ? 1 : 0);
        }
        game.ClearAiControl(0);
        hb().ExpectDialog("AdvantageDialog", [](Dialog& d) {
            static_cast<AdvantageDialog&>(d).Slider().UserSetPos(60);
            d.UserPress(IDOK);
        });
        const int advantage = game.sideAdvantage;
        f.OnSetAdvantage();
        EXPECT_EQ(game.sideAdvantage, mode == 4 ? 40 : advantage);
        if (mode != 4) {
            EXPECT_EQ(f.StatusBar->GetPaneText(0).Std(), "Advantage value cannot be changed during Special modes");
        }
        game.sideAdvantage = advantage;
    }
    f.SetPlayMode(0);
}

TEST_F(AiFrameTest, AutomaticOutsideTestModeReturnsTheOtherSide)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    const int other = 1 - game.turnState.sideToMove;
    game.SetAiControl(game.turnState.sideToMove, false);
    frame->OnAiControl(other == 0 ? ID_AI_SIDE0_AUTOMATIC : ID_AI_SIDE1_AUTOMATIC);
    EXPECT_EQ(game.aiControl[other], 1);
    EXPECT_EQ(game.aiControl[game.turnState.sideToMove], 0);
    frame->TestMode = true;
    game.SetAiControl(game.turnState.sideToMove, false);
    frame->OnAiControl(other == 0 ? ID_AI_SIDE0_AUTOMATIC : ID_AI_SIDE1_AUTOMATIC);
    EXPECT_EQ(game.aiControl[0], 1);
    EXPECT_EQ(game.aiControl[1], 1);
}

// The computer plays the side to move through the frame, every message stepped
// at once, and leaves the battle as the step driver alone does.
TEST_F(AiFrameTest, PhaseThroughTheFrameMatchesTheStepDriver)
{
    CountingFrame& f = MakeCountingFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *f.Game;
    const int side = game.turnState.sideToMove;
    const std::string before = Saved(game);

    SetRandomSeed(11);
    SetRandomClock([]() -> std::int32_t { return 11; });
    Dlg().AiSpeedFastest();
    f.OnAiControl(side == 0 ? ID_AI_SIDE0_AUTOMATIC : ID_AI_SIDE1_AUTOMATIC);
    for (int i = 0; i < 5000 && f.advances == 0; ++i) hb().RunFor(10);
    EXPECT_EQ(f.advances, 1);
    EXPECT_EQ(f.AiRunState, 2);
    const std::string byFrame = Saved(game);

    GameState alone;
    alone.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    std::istringstream in(before);
    ASSERT_TRUE(alone.ReadGameState(in, false));
    SetRandomSeed(11);
    alone.SetAiControl(side, false);
    AiStepMachine machine(alone);
    EXPECT_EQ(machine.RunAiPhase(), AiChoice::Done);
    SetRandomClock(nullptr);
    EXPECT_EQ(byFrame, Saved(alone));
    EXPECT_NE(byFrame, before);
}

TEST_F(AiFrameTest, StepAfterActivatedMovementKeepsThePhase)
{
    CountingFrame& f = MakeCountingFrame();
    ASSERT_TRUE(StartDemoBattle());
    Dlg().AiSpeedFastest();
    f.OnActivateAiMovement();
    for (int i = 0; i < 5000 && f.AiRunState != 2; ++i) hb().RunFor(10);
    EXPECT_EQ(f.AiRunState, 2);
    EXPECT_EQ(f.AiSteps().Step(), 7);
    hb().RunFor(10);
    EXPECT_EQ(f.advances, 0);
}

TEST_F(AiFrameTest, CancelKeepsTheStateAndStepResumes)
{
    CountingFrame& f = MakeCountingFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *f.Game;
    game.SetAiControl(game.turnState.sideToMove, false);
    f.StartAiIfControlled();
    ASSERT_TRUE(Dlg().IsWindowVisible());
    const int state = f.AiRunState;
    const int step = f.AiSteps().Step();
    ASSERT_NE(game.fireDisplayFiringX, -1) << "the first action shown is a fire";
    Dlg().UserPress(IDCANCEL);
    EXPECT_FALSE(Dlg().IsWindowVisible());
    EXPECT_TRUE(f.IsWindowEnabled());
    EXPECT_EQ(f.AiRunState, state);
    EXPECT_EQ(f.AiSteps().Step(), step);
    EXPECT_EQ(game.firingHex.x, -1);
    EXPECT_EQ(game.fireDisplayFiringX, -1) << "no fire line stays on the map";
    EXPECT_EQ(game.fireDisplayTargetX, -1);
    // Turn/Next for a computer side goes on from there.
    f.RunAiSteps();
    EXPECT_TRUE(Dlg().IsWindowVisible());
    EXPECT_EQ(f.advances, 0);
}

TEST_F(AiFrameTest, AdvantageSliderRunsFromPlusToMinus)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    frame->Game->sideAdvantage = 30;
    hb().ExpectDialog("AdvantageDialog", [](Dialog& d) {
        auto& a = static_cast<AdvantageDialog&>(d);
        EXPECT_EQ(a.Slider().GetPos(), 70);
        EXPECT_EQ(a.GetDlgItemText(102).Std(), "Russian");
        EXPECT_EQ(a.GetDlgItemText(103).Std(), "Axis");
        a.Slider().UserSetPos(150);
        a.UserPress(IDOK);
    });
    frame->OnSetAdvantage();
    EXPECT_EQ(frame->Game->sideAdvantage, -50);
    EXPECT_TRUE(frame->ModifiedFlag);
    hb().ExpectDialog("AdvantageDialog", [](Dialog& d) {
        static_cast<AdvantageDialog&>(d).Slider().UserSetPos(0);
        d.UserPress(IDCANCEL);
    });
    frame->OnSetAdvantage();
    EXPECT_EQ(frame->Game->sideAdvantage, -50);
}

TEST(OrderDialogLine, FormationParentAndObjective)
{
    OobOrganization army(0, 1, nullptr);
    army.name.AssignText("3rd Army");
    OobOrganization division(0, 2, &army);
    division.name.AssignText("12th Division");
    EXPECT_EQ(OrderDialog::OrderLine(division, 14, 7).Std(), "12th Division, 3rd Army => (14, 7)");
    EXPECT_EQ(OrderDialog::OrderLine(army, -1, -1).Std(), "3rd Army => (-1, -1)");
}

// Recorded, a phase the computer played replays onto the battle it started
// from and leaves the same battle: its shots, moves and spotting all went to
// the records.
TEST_F(AiFrameTest, RecordedComputerPhaseReplaysToTheSameBattle)
{
    CountingFrame& f = MakeCountingFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *f.Game;
    game.SetAiControl(game.turnState.sideToMove, false);
    const std::string start = Saved(game);
    const std::string startBattle = Battle(game);
    ASSERT_TRUE(f.StartRecording(Path("ai.btr").c_str()));
    SetRandomSeed(5);
    SetRandomClock([]() -> std::int32_t { return 5; });
    Dlg().AiSpeedFastest();
    f.StartAiIfControlled();
    for (int i = 0; i < 5000 && f.advances == 0; ++i) hb().RunFor(10);
    SetRandomClock(nullptr);
    ASSERT_EQ(f.advances, 1);
    const std::string end = Battle(game);
    ASSERT_TRUE(f.LeaveMode());
    ASSERT_NE(startBattle, end);

    std::istringstream in(start);
    ASSERT_TRUE(game.ReadGameState(in, true));
    // The first report stops the pacing; the rest of the replay runs at once.
    hb().ExpectDialog("Report", [](Dialog& d) { d.UserPress(IDCANCEL); });
    hb().ExpectMessageBox("Replay Message", IDOK);
    ASSERT_TRUE(f.OpenReplayFile(Path("ai.btr").c_str()));
    for (int i = 0; i < 1000 && f.IsReplaying(); ++i) hb().RunFor(100);
    ASSERT_FALSE(f.IsReplaying());
    EXPECT_EQ(Battle(game), end);
    // The computer's fire and the reaction fire it met name the target's facing, so the replay shows them.
    EXPECT_GT(f.groundFires, 1);
    EXPECT_EQ(f.groundFiresWithDirection, f.groundFires);
}

// The mine attack shows the hex with 0-based positions, but leaves the
// caller's 1-based: a deception disruption may follow on the same units.
TEST_F(AiFrameTest, MineAttackLeavesTheCallersPositionsOneBased)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    Pair hex{-1, -1};
    for (int x = 0; x < game.map.columns && hex.x < 0; ++x)
        for (int y = 0; y < game.map.rows && hex.x < 0; ++y)
            if (game.HexStackCell(x, y).Count() >= 2 && game.HexHolder(x, y) == game.turnState.sideToMove) hex = {x, y};
    ASSERT_NE(hex.x, -1);
    game.SetHexFlags(hex.x, hex.y, HexMines1);
    int positions[2] = {1, 2};
    int count = 2;
    hb().ExpectDialog("Mine Attack Report", [](Dialog& d) { d.UserPress(IDOK); });
    ASSERT_TRUE(frame->CheckMineAttack(positions, count, hex.x, hex.y));
    for (int i = 0; i < count; ++i) EXPECT_GE(positions[i], 1) << i;
}
