#pragma once
// The Command and Engineer menus' layer. A stand-in until the unit commands come.

#include "shell/TurnFrame.h"

class CommandFrame : public TurnFrame {
public:
    CommandFrame() = default;
    ~CommandFrame() override = default;

    DECLARE_MESSAGE_MAP()
};
