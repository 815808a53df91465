#pragma once
// The main window's most derived layer: the Help menu, the accelerators and the
// window icons. Until the layers between arrive it stands directly on BaseFrame
// and also loads the menu and serves File/Exit.

#include "model/String.h"
#include "platform/core/Menu.h"
#include "shell/BaseFrame.h"

class MainFrame : public BaseFrame {
public:
    MainFrame(const char* startFileName, int startPlayMode, bool startWithBattleFile);
    ~MainFrame() override;

    void NewDocument() override;

    LRESULT OnMainFrameCreate();
    LRESULT OnFrameEraseBackground();
    void OnFrameActivateApp(bool active);
    void OnFrameDestroy();

    void ShowGeneralHelp();
    void ShowUsersManual();
    void ShowCampaignNotes();

    // The menu bar's data; the window shows it but does not own it.
    Menu& MainMenu() { return mainMenu; }

    // Start values for the File layer.
    String StartFileName;
    int StartPlayMode = 0;
    bool StartWithBattleFile = false;

private:
    Menu mainMenu;

    DECLARE_MESSAGE_MAP()
};
