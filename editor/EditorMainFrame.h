#pragma once
// The editor's main window, the most derived layer: creation, icons,
// accelerators, the Help menu and activation.

#include "editor/EditorFileFrame.h"

class EditorMainFrame : public EditorFileFrame {
public:
    explicit EditorMainFrame(const char* startupFileName);

    LRESULT EditorMainFrameOnCreate();
    LRESULT OnEditorEraseBackground() { return 1; }
    void OnEditorActivateApp(bool active);
    void ShowGeneralHelp();
    void ShowAboutBox();

    DECLARE_MESSAGE_MAP()
};
