#pragma once
// The Turn menu's layer. A stand-in: phases do not advance until the layer comes.

#include "shell/InfoFrame.h"

class TurnFrame : public InfoFrame {
public:
    TurnFrame() = default;
    ~TurnFrame() override = default;

    DECLARE_MESSAGE_MAP()
};
