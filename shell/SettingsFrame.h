#pragma once
// The Settings menu's layer. A stand-in: the Settings menu comes with its own layer.

#include "shell/CoreFrame.h"

class SettingsFrame : public CoreFrame {
public:
    SettingsFrame() = default;
    ~SettingsFrame() override = default;

    DECLARE_MESSAGE_MAP()
};
