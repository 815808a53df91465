#pragma once
// The A/I menu's layer: who plays each side, the side advantage, the A/I
// orders, and the computer opponent's run through a phase shown one action at
// a time in the A/I Action dialog. The step driver chooses and carries out;
// this layer shows, paces and redraws.
// It also shows the events a unit action may set off (reaction and
// anti-aircraft fire, mines, interdiction, deception disruption).

#include <memory>

#include "ai/AiStepMachine.h"
#include "shell/ModeFrame.h"

class AIDialog;
class Unit;
class OrderDialog;

class AiFrame : public ModeFrame, public AiStepListener {
public:
    AiFrame();
    ~AiFrame() override;

    // ---- Frame operations ----
    void CreateDialogs() override;
    void DestroyDialogs() override;
    void PhaseHook() override;

    // ---- What other layers call ----
    // The side to move is the computer's: a new run from the phase's first step.
    void StartAiIfControlled();
    // Goes on at the current step (a run left by Cancel resumes there).
    void RunAiSteps();
    void OnActivateAi();
    void OnActivateAiFiring();
    void OnActivateAiMovement();
    bool SideToMoveIsAi() const;
    // Each returns true when the event happened and was shown. Positions are 1-based.
    bool CheckReactionFire(int x, int y, bool flag);
    bool CheckAntiAircraftFire(Unit& airUnit, int x, int y);
    bool CheckMineAttack(int* positions, int& count, int x, int y);
    bool CheckInterdiction(int x, int y);
    bool CheckDeceptionDisruption(const int* positions, int count, int x, int y);

    // ---- The A/I Action dialog's callbacks ----
    void OnAiStep();
    void OnAiCancel();

    // ---- Menu ----
    void OnAiControl(unsigned id);
    void OnUpdateAiControlItems(CommandUI& ui);
    void OnSetAdvantage();
    void OnViewAiOrders();
    void OnAiOrderSelected();
    void OnDeleteAiOrder();
    void OnAiSpeed(unsigned id);

    // ---- AiStepListener ----
    void AiMessage(const String& text) override { LastAiMessage = text; }
    void AiReport(const char* caption, const String& text) override;
    void AiAirIntercepted(const AiAction& action, const Unit& airUnit, bool byAir) override;
    void AiAirStrike(const AiAction& action, const Unit& airUnit) override;

    AIDialog* AiDialog() { return aiDialog.get(); }
    AiStepMachine& AiSteps();
    int AiRunState = 0;
    Pair AiActionHex{-1, -1};
    int AiActionIndex = 0;
    String LastAiMessage;

    DECLARE_MESSAGE_MAP()

protected:
    // The step driver's reports go to the report dialogs owned by the A/I dialog.
    void AiReportContextOn();
    void AiReportContextOff();

private:
    void ShowAiAction(const AiAction& action);
    // removedBefore: the removed-units list's length before the action was chosen.
    void ShowAiMovement(AiAction& action, std::size_t removedBefore);
    void PerformAiAction();
    void ShowAiMessage(const char* text, bool cancelEnabled);
    void AfterActionStep();
    void NotifyAiMovePath(const PairList& path, std::size_t removedBefore);
    void RedrawShownPath(const AiAction& moved);
    std::unique_ptr<CombatEventHooks> MakeEventHooks();

    std::unique_ptr<AIDialog> aiDialog;
    std::unique_ptr<AiStepMachine> machine;
    std::unique_ptr<CombatEventHooks> eventHooks;
    // The air mission being carried out was intercepted; by air units or by SAM units.
    bool airIntercepted = false;
    bool interceptedByAir = false;
    // The shown fire's direction (the target unit's facing) for its record.
    Direction shownDirection{Direction::None};
    const GameState* machineGame = nullptr;
    AiAction action;
    OrderDialog* orderDialog = nullptr;
};
