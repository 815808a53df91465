#pragma once
// The Info menu's layer. A stand-in until the layer comes.

#include "shell/UnitsFrame.h"

class InfoFrame : public UnitsFrame {
public:
    InfoFrame() = default;
    ~InfoFrame() override = default;

    // Info/Victory: the game ends without the dialog.
    void ShowVictoryDialog() {}

    DECLARE_MESSAGE_MAP()
};
