// The demo played to its end with the Axis in the computer's hands through the
// main window (the A/I Action dialog running at once, reports closing by
// themselves, the Russian phases advanced with Turn/Next) leaves after every
// phase the battle that the step driver alone leaves, as scncheck --ai axis
// plays it with the same seed, clock and rules.

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "ai/AiStepMachine.h"
#include "ai/AiStrategy.h"
#include "ai/GameState.h"
#include "model/Random.h"
#include "platform/core/Controls.h"
#include "shell/AiDialogs.h"
#include "shell/ChooseDialogs.h"
#include "shell/MenuIds.h"
#include "shell/ScheduleDialogs.h"

namespace {

constexpr std::int32_t kSeed = 1;

std::string Saved(const GameState& game)
{
    std::ostringstream out;
    EXPECT_TRUE(game.WriteGameState(out));
    return out.str();
}

// The battle as each phase leaves it, before the next one begins.
class PhaseRecordingFrame : public MainFrame {
public:
    PhaseRecordingFrame() : MainFrame("", 0, false) {}
    bool AdvancePhase(bool local) override
    {
        states.push_back(Saved(*Game));
        return MainFrame::AdvancePhase(local);
    }
    std::vector<std::string> states;
};

// What scncheck --ai axis does: the computer's phases by the step driver, the
// others only begun.
std::vector<std::string> StepDriverStates(std::uint32_t rules)
{
    std::vector<std::string> states;
    GameState battle;
    battle.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    std::ifstream scenario(std::string(TARVEL_BUILD_DATA) + "/demo.scn");
    const std::int32_t controls[2] = {0, 1};
    const bool fogs[2] = {false, false};
    String report;
    SetRandomSeed(kSeed);
    EXPECT_TRUE(battle.StartAiForNewGame(scenario, controls, fogs, report, rules));
    AiStepMachine machine(battle);
    TakeUnplayedStrategyDecisions(battle);
    for (int phase = 0; phase < 1000; ++phase) {
        const int side = battle.turnState.sideToMove;
        if ((side == 0 || side == 1) && battle.aiControl[side] != 0) {
            EXPECT_EQ(machine.RunAiPhase(), AiChoice::Done);
        }
        states.push_back(Saved(battle));
        if (!battle.AdvanceGamePhase()) break;
        PairList hexes;
        IntList reinforced, released, supplied, restored, air, withdrawn;
        battle.StartPhaseWithAi(hexes, reinforced, released, supplied, restored, air, withdrawn);
        TakeUnplayedStrategyDecisions(battle);
    }
    return states;
}

}  // namespace

class AiDemoFrameTest : public FrameTest {};

TEST_F(AiDemoFrameTest, EveryPhaseLeavesTheBattleTheStepDriverLeaves)
{
    app->WriteProfileInt("Options", "intro", 0);
    app->WriteProfileInt("Options", "prompt", 0);
    AppTitleText.AssignText("Tarvel '51");
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    auto made = std::make_unique<PhaseRecordingFrame>();
    PhaseRecordingFrame& f = *made;
    frame = std::move(made);
    ASSERT_TRUE(frame->Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
    app->SetMainWindow(frame.get());
    f.AutoSave = false;
    f.TestMode = true;
    f.TestContinuous = true;
    f.AiDialog()->AiSpeedFastest();
    hb().AcceptUnscriptedMessageBoxes(true);

    SetRandomSeed(kSeed);
    SetRandomClock([]() -> std::int32_t { return kSeed; });
    hb().ExpectDialog("ChooseDialog", [](Dialog& d) {
        d.GetItem<Button>(ChooseDialog::kSide1Auto)->UserClick();
        d.UserPress(IDOK);
    });
    ASSERT_TRUE(f.StartScenario("demo.scn"));
    ASSERT_EQ(f.Game->aiControl[1], 1);
    const std::uint32_t rules = f.Game->optionalRules;
    hb().ExpectDialog("VictoryDialog", [](Dialog& d) { d.UserPress(IDOK); });
    // The Russian player takes no operation at a decision point, as the step
    // driver does for a side nobody plays.
    std::function<void(Dialog&)> decline = [&](Dialog& d) {
        d.GetItem<ListBox>(ViewStrategyDialog::kListId)->SetCurSel(-1);
        d.UserPress(IDOK);
        hb().ExpectDialog("ViewStrategyDialog", decline);
    };
    hb().ExpectDialog("ViewStrategyDialog", decline);
    for (int i = 0; i < 2000 && !f.IsCompleted(); ++i) {
        hb().RunFor(10);
        const int side = f.Game->turnState.sideToMove;
        if (f.IsCompleted() || side != 0 || f.AiDialog()->IsWindowVisible()) continue;
        // Arrived Russians stay waiting.
        if (f.Game->HasArrivedGroupsToPlace())
            hb().ExpectDialog("ArrivedDialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
        f.SendMessage(WM_COMMAND, ID_TURN_NEXT_PHASE, 0);
    }
    SetRandomClock(nullptr);
    ASSERT_TRUE(f.IsCompleted());
    const std::vector<std::string> byFrame = f.states;

    SetRandomClock([]() -> std::int32_t { return kSeed; });
    const std::vector<std::string> alone = StepDriverStates(rules);
    SetRandomClock(nullptr);
    ASSERT_EQ(byFrame.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE("phase " + std::to_string(i));
        ASSERT_EQ(byFrame[i], alone[i]);
    }
}
