#pragma once
// The Assault menu's layer. A stand-in until the layer comes.

#include "shell/CommandFrame.h"

class AssaultFrame : public CommandFrame {
public:
    AssaultFrame() = default;
    ~AssaultFrame() override = default;

    DECLARE_MESSAGE_MAP()
};
