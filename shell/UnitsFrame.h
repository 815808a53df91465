#pragma once
// The Units menu's layer. A stand-in until the layer comes.

#include "model/GameBase.h"
#include "shell/AiFrame.h"

class UnitsFrame : public AiFrame {
public:
    UnitsFrame() = default;
    ~UnitsFrame() override = default;

    // Arrived groups wait: true would mean the player places them first.
    bool ShowArrivedDialog() { return false; }
    // The strategy decision dialog: no operation chosen.
    const Operation* ViewStrategyDecision(StrategyList::Node* strategy) { (void)strategy; return nullptr; }

    DECLARE_MESSAGE_MAP()
};
