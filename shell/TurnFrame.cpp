/*
 * Carries the game from one phase to the next and closes the scenario when no phase is left. The
 * turn command checks who may advance and what is still open; AdvancePhase then saves, clears up,
 * moves the game on and hands over to StartNewPhase or EndScenario. StartNewPhase does the
 * phase-start work only for the local commander or automatic defensive fire and sends out the
 * results. AfterPhaseReports follows with the report, the strategy decisions and the computer
 * player.
 */
#include "shell/TurnFrame.h"

#include "ai/AiStrategy.h"
#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/MapView.h"
#include "model/DataFilePath.h"
#include "model/Random.h"
#include "shell/MenuIds.h"
#include "shell/PresentationDialogs.h"
#include "shell/SoundSet.h"

namespace {

constexpr int kVictoryPictureMs = 2000;

}  // namespace

// Both bounds count as reached: with bounds -100 and 100 and first side 0, a score of -100 gives
// side 1, 100 gives side 0, and 0 gives -1 for neither. A firstSide other than 1 is taken as 0.
int VictoryWinner(std::int64_t score, std::int32_t lower, std::int32_t upper, int firstSide)
{
    const int first = firstSide == 1 ? 1 : 0;
    if (score <= lower) return 1 - first;
    if (score >= upper) return first;
    return -1;
}

BEGIN_MESSAGE_MAP(TurnFrame, InfoFrame)
    ON_COMMAND(ID_TURN_NEXT_PHASE, OnTurnNext)
    ON_COMMAND(ID_TURN_NEXT_TURN, OnTurnNext)
END_MESSAGE_MAP()

TurnFrame::TurnFrame() = default;

TurnFrame::~TurnFrame()
{
    if (VictoryPicture && VictoryPicture->IsCreated()) VictoryPicture->DestroyWindow();
}

// Serves both the next-phase and the next-turn command. The order of the tests matters: computer
// control is handled before any dialog, and an unfinished order is carried on instead of
// advancing.
void TurnFrame::OnTurnNext()
{
    if (!HasControl() && !AutoDefensiveFireInPbem()) {
        ShowStatusError("Cannot advance turn/phase while under Remote Control");
        return;
    }
    const int side = Game->turnState.sideToMove;
    if (Game->aiControl[side] != 0 || AutoDefensiveFireInPbem()) {
        RunAiSteps();
        return;
    }
    if (Game->HasArrivedGroupsToPlace() && ShowArrivedDialog()) return;
    if (Game->currentOrder != nullptr) {
        OnActivateAiMovement();
        return;
    }
    if (IsLocalCommander()) {
        if (ConfirmAdvance()) AdvancePhase(true);
    } else {
        SignalReadyToAdvance();
    }
}

bool TurnFrame::ConfirmAdvance()
{
    // Asked even when AskBeforeAdvancing is off, because advancing removes units.
    if (Game->HasSingleUseUnits() &&
        MessageBox("Single Use units will be removed", "Single Use Unit Warning", MB_OKCANCEL) != IDOK) {
        return false;
    }
    if (AskBeforeAdvancing) {
        return MessageBox("OK to advance to next turn/phase?", "Ask Before Advancing", MB_OKCANCEL | MB_ICONQUESTION) ==
               IDOK;
    }
    return true;
}

bool TurnFrame::AdvancePhase(bool local)
{
    // The base class can refuse the advance; nothing has been saved, cleared or announced by then.
    if (!ModeFrame::AdvancePhase(local)) return false;
    BeforePhaseAdvance();
    if (local) NotifyPhaseAdvance();
    if (Game->AdvanceGamePhase()) return StartNewPhase();
    EndScenario();
    return false;
}

void TurnFrame::BeforePhaseAdvance()
{
    // Read before AdvanceGamePhase runs, so this is the side whose phase is ending.
    const int side = Game->turnState.sideToMove;
    if (AutoSave && Game->aiControl[side] == 0 && GetPlayMode() != 2 && !IsReplaying() &&
        !IsFileSaveDisabled()) {
        SaveDocument();
    }
    RefreshStatus();
    ClearMoveUndo();
    CancelPendingAssault();
    PhaseHook();
}

bool TurnFrame::StartNewPhase()
{
    RestartMultiPlayerTimer();
    UpdateStatusBar();
    RedrawHotSpot();
    SetModified(true);
    // Without local command the phase-start work below is skipped and the report is empty.
    if (!IsLocalCommander() && !AutoDefensiveFireInPbem()) return AfterPhaseReports("");
    UpdateWindow();
    PairList hexes;
    IntList reinforced, released, supplied, restored, airList, withdrawn;
    String report;
    {
        // Scoped so that the wait cursor ends before any dialog can appear.
        WaitCursor wait;
        report = Game->StartPhaseWithAi(hexes, reinforced, released, supplied, restored, airList, withdrawn);
    }
    // A movement phase's air recovery and grounding may change any air unit,
    // not only those that regained strength: every one is sent.
    if (Game->turnState.phase == MovementPhase) {
        airList.Clear();
        // Air units are numbered from 1, so the last number equals the count.
        for (std::intptr_t i = 1; i <= static_cast<std::intptr_t>(Game->airUnits.Count()); ++i) airList.ListAppend(i);
    }
    ClearMoveUndo();
    if (Map->GetGroundCondition() != Game->conditions) {
        Map->SetGroundCondition(Game->conditions, false);
        UpdateStatusBar();
    }
    Map->RedrawAll();
    RedrawHotSpot();
    NotifyHexList(hexes);
    NotifyIntListI(reinforced);
    NotifyIntListW(released);
    // 'M' makes a withdrawal certain, 'L' applies a supply variation.
    NotifyIntListM(withdrawn);
    NotifyIntListF(restored);
    NotifyAirUnitList(airList);
    NotifyIntListL(supplied);
    NotifyConditions();
    SendCommandReport(report.Text(), Game->turnState.sideToMove);
    if (AutoDefensiveFireInPbem() && Game->aiControl[Game->turnState.sideToMove] == 0) OnActivateAi();
    return AfterPhaseReports(report.Text());
}

void TurnFrame::SetMoveModeByPhase()
{
    const int phase = Game->turnState.phase;
    // Phases 0 and 3 switch move mode on and the others off, whatever was set before.
    SetMoveMode(phase == 0 || phase == 3);
}

bool TurnFrame::AfterPhaseReports(const char* report)
{
    SetMoveModeByPhase();
    // In play mode 3 a side without control stops here: no report, no strategy decisions and no
    // computer player.
    if (!HasControl() && GetPlayMode() == 3 && !AutoDefensiveFireInPbem()) return true;
    if (HasControl() && !ShowCommandReport(report, Game->turnState.sideToMove)) return false;
    HandleStrategyDecisions();
    StartAiIfControlled();
    return true;
}

bool TurnFrame::OnTurnPhaseChanged()
{
    if (!InfoFrame::RefreshAfterTurnChange()) return false;
    SetMoveModeByPhase();
    PlayRandomBackground();
    HandleStrategyDecisions();
    return true;
}

void TurnFrame::HandleStrategyDecisions()
{
    // A strategy is announced by its place in the list, counted from 1: the third node gives 3,
    // one that is not in the list 0.
    const auto indexOf = [this](const StrategyList::Node* strategy) {
        int index = 1;
        for (const StrategyList::Node* p = Game->strategies.Head(); p; p = p->next, ++index) {
            if (p == strategy) return index;
        }
        return 0;
    };
    const auto taken = [this](int index, int operation, const IntList& events) {
        NotifyStrategyDecision(index, operation);
        NotifyIntListI(events);
    };
    // The computer player gets the first chance; only when it answers false is the local commander
    // asked.
    if (AiTakeStrategyDecisions(*Game, taken)) return;
    if (!IsLocalCommander()) return;
    bool first = true;
    // The loop ends only when nothing is due, so ApplyStrategyDecision must leave the strategy no
    // longer due, or the same question would come back.
    while (StrategyList::Node* strategy = Game->DueStrategyDecision()) {
        if (first) {
            MessageBox("Strategy decision time reached", "Strategy Decision Point", MB_OK);
            first = false;
        }
        // The index, like the place below, is worked out before ApplyStrategyDecision, which is
        // free to change the strategy.
        const int index = indexOf(strategy);
        const Operation* chosen = ViewStrategyDecision(strategy);
        UpdateWindow();
        IntList events;
        const int place = OperationPlace(strategy->value, chosen);
        Game->ApplyStrategyDecision(chosen, strategy, events);
        if (events.Count() > 0) MessageBox("Reinforcements have arrived", "Strategy Decision Point", MB_OK);
        NotifyStrategyDecision(index, place);
        NotifyIntListI(events);
    }
}

// Returns false in every case. The completed mark and the end of computer control for both sides
// come before the first message box.
bool TurnFrame::EndScenario()
{
    SetCompleted(true);
    Game->ClearAiControl(0);
    Game->ClearAiControl(1);
    Map->RedrawAll();
    RedrawHotSpot();
    if (Game->NuclearTerminationCheck()) {
        PlayNuclearVideo();
    } else {
        MessageBox("Time limit reached in scenario", "Command Report", MB_OK);
        ShowVictoryScreen();
    }
    ShowVictoryDialog();
    EndPbemLocalControl();
    return false;
}

void TurnFrame::EndPbemLocalControl()
{
    // Goes on only in play mode 3, once control has passed on, and not during a replay or
    // automatic defensive fire.
    if (HasControl() || GetPlayMode() != 3 || IsReplaying() || AutoDefensiveFireInPbem()) return;
    MessageBox("End of Play-By-E-Mail local control", "Play by E-Mail", MB_OK);
    SaveDocument();
}

void TurnFrame::ShowVictoryScreen()
{
    const int winner = VictoryWinner(Game->VictoryPoints(), Game->victoryLevels[1], Game->victoryLevels[2], Game->firstSide);
    const char* picture = winner == 0 ? "avictory.bmp" : winner == 1 ? "xvictory.bmp" : "nvictory.bmp";
    const char* wave = winner == 0 ? "avictory.wav" : winner == 1 ? "xvictory.wav" : "nvictory.wav";
    String sound;
    JoinFolderPath(sound, SoundsFolder.Text(), wave);
    // Silences the background before the victory sound can start.
    StopBackground();
    if (VictoryPicture) {
        // The window must go before the object behind it is deleted.
        if (VictoryPicture->IsCreated()) VictoryPicture->DestroyWindow();
        VictoryPicture.reset();
    }
    // Either sound setting is enough for the victory sound; only with both off is null passed
    // instead of the path.
    const bool silent = !SoundEffects && !BackgroundSound;
    VictoryPicture = std::make_unique<VictoryPictureDialog>(silent ? nullptr : sound.Text(), picture, SoundPlayer.get(),
                                                            kVictoryPictureMs);
    VictoryPicture->Create(this);
}
