#pragma once
// The View menu's layer. A stand-in until the layer comes.

#include "shell/AssaultFrame.h"

class ViewFrame : public AssaultFrame {
public:
    ViewFrame() = default;
    ~ViewFrame() override = default;

    DECLARE_MESSAGE_MAP()
};
