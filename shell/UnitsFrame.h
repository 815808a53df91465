#pragma once
// The Units menu's layer. A stand-in until the layer comes.

#include "shell/AiFrame.h"

class UnitsFrame : public AiFrame {
public:
    UnitsFrame() = default;
    ~UnitsFrame() override = default;

    DECLARE_MESSAGE_MAP()
};
