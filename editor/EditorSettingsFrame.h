#pragma once
// The Settings menu: flips the editor's settings, which live in the core
// layer, the map window and the hex information area.

#include "editor/EditorCoreFrame.h"

class EditorSettingsFrame : public EditorCoreFrame {
public:
    void ToggleSetting(unsigned id);
    void SetInitialViewCommand(unsigned id);
    void SetHexInfoSideCommand(unsigned id);
    void UpdateSettingsUI(CommandUI& ui);

    DECLARE_MESSAGE_MAP()
};
