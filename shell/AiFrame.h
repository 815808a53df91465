#pragma once
// The A/I menu's layer and the computer opponent's steps. A stand-in for the
// menu: both sides are played by hand until the layer comes. It already shows
// the events a unit action may set off (reaction and anti-aircraft fire, mines,
// interdiction, deception disruption) for every layer above.

#include "shell/ModeFrame.h"

class Unit;

class AiFrame : public ModeFrame {
public:
    AiFrame() = default;
    ~AiFrame() override = default;

    // The computer opponent's entry points: a side set to Automatic waits.
    void StartAiIfControlled() {}
    void RunAiSteps() {}
    void OnActivateAi() {}
    void OnActivateAiMovement() {}
    // Each returns true when the event happened and was shown. Positions are 1-based.
    bool CheckReactionFire(int x, int y, bool flag);
    bool CheckAntiAircraftFire(Unit& airUnit, int x, int y);
    bool CheckMineAttack(int* positions, int& count, int x, int y);
    bool CheckInterdiction(int x, int y);
    bool CheckDeceptionDisruption(const int* positions, int count, int x, int y);

    DECLARE_MESSAGE_MAP()
};
