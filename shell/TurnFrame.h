#pragma once
// The Turn menu's layer: whether the local player may advance, the questions
// before it, the end of a phase and the start of the next with its report,
// strategy decision points, and the end of the scenario with its victory
// screen.

#include <cstdint>
#include <memory>

#include "shell/InfoFrame.h"

class VictoryPictureDialog;

// Who won by the score of the first side: 0 or 1 a side, -1 a draw.
// At or below the lower threshold the other side wins, at or above the upper
// one the first side.
int VictoryWinner(std::int64_t score, std::int32_t lower, std::int32_t upper, int firstSide);

class TurnFrame : public InfoFrame {
public:
    TurnFrame();
    ~TurnFrame() override;

    // ---- Frame operations ----
    bool AdvancePhase(bool local) override;
    bool StartNewPhase() override;
    bool RefreshAfterTurnChange() override { return OnTurnPhaseChanged(); }

    void OnTurnNext();
    bool ConfirmAdvance();
    void BeforePhaseAdvance();
    bool AfterPhaseReports(const char* report);
    bool OnTurnPhaseChanged();
    bool EndScenario();
    void EndPbemLocalControl();
    void ShowVictoryScreen();
    void HandleStrategyDecisions();
    // The first side's score: the other side's losses less its own, plus its objective points.

    std::unique_ptr<VictoryPictureDialog> VictoryPicture;

    DECLARE_MESSAGE_MAP()

private:
    void SetMoveModeByPhase();
};
