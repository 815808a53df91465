#pragma once
// The A/I menu's layer and the computer opponent's steps. A stand-in: both sides are played by hand until the layer comes.

#include "shell/ModeFrame.h"

class AiFrame : public ModeFrame {
public:
    AiFrame() = default;
    ~AiFrame() override = default;

    // The computer opponent's entry points: a side set to Automatic waits.
    void StartAiIfControlled() {}
    void RunAiSteps() {}
    void OnActivateAi() {}
    void OnActivateAiMovement() {}

    DECLARE_MESSAGE_MAP()
};
