#pragma once
// The File menu's layer. A stand-in until the layer comes: the start-up opens
// the scenario named on the command line as a new battle, both sides played by
// hand with the default optional rules, and File/Exit closes the window.

#include "model/String.h"
#include "shell/ViewFrame.h"

class FileFrame : public ViewFrame {
public:
    FileFrame(const char* startFileName, int startPlayMode, bool startWithBattleFile);
    ~FileFrame() override = default;

    void NewDocument() override {}
    bool StartUpGame() override;
    // Reads the scenario at path and starts its battle; false (with a message
    // box) when the file cannot be opened or read.
    bool StartScenario(const char* path);

    String StartFileName;
    int StartPlayMode = 0;
    bool StartWithBattleFile = false;

    DECLARE_MESSAGE_MAP()
};
