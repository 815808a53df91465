#pragma once
// The Settings menu's layer: each item flips one setting (kept in the profile
// at exit) or chooses the initial view or the side of the hex information
// area; the check marks follow the settings. Optional Rules... shows the
// running game's rules, locked.

#include "platform/core/Menu.h"
#include "shell/CoreFrame.h"

class SettingsFrame : public CoreFrame {
public:
    SettingsFrame() = default;
    ~SettingsFrame() override = default;

    void OnSettingsItem(unsigned id);
    void OnInitialView(unsigned id);
    void OnHexInfoSide(unsigned id);
    void UpdateSettingsMenu(CommandUI& ui);
    void ShowOptionalRules();

    DECLARE_MESSAGE_MAP()
};
