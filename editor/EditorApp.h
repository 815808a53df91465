#pragma once
// The editor's application object: which title it serves, the command line,
// the main window shown maximised, and the family launcher at exit.

#include "model/String.h"
#include "platform/core/Application.h"

class EditorMainFrame;

class EditorApp : public Application {
public:
    EditorApp();
    ~EditorApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    void ApplyTitleSettings(int row);
    // The command line without the program name.
    void ParseEditorCommandLine(const char* text);

    EditorMainFrame* Frame() const { return frame; }

    String ScenarioFileName;
    unsigned char LauncherFlag = 0;

private:
    EditorMainFrame* frame = nullptr;
};

// Starts "./vb_start.exe" when it is an executable file in the current
// folder; never through a search or a shell.
bool StartFamilyLauncher();
