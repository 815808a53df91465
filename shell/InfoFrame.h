#pragma once
// The Info menu's layer. A stand-in until the layer comes.

#include "shell/UnitsFrame.h"

class InfoFrame : public UnitsFrame {
public:
    InfoFrame() = default;
    ~InfoFrame() override = default;

    DECLARE_MESSAGE_MAP()
};
