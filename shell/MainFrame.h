#pragma once
// The main window's most derived layer: the Help menu, the map's mouse
// callbacks, the accelerators and the window icons, and the pause of the map's
// edge scrolling while the application is inactive.

#include "shell/FileFrame.h"

class MainFrame : public FileFrame {
public:
    MainFrame(const char* startFileName, int startPlayMode, bool startWithBattleFile);
    ~MainFrame() override;

    LRESULT OnMainFrameCreate();
    LRESULT OnFrameEraseBackground();
    void OnFrameActivateApp(bool active);

    void ShowGeneralHelp();
    void ShowUsersManual();
    void ShowCampaignNotes();
    void ShowParameterData();

    // The map's hot-spot and select-units callbacks.
    void RefreshAfterHotSpotChange();
    void OnMapSelectUnits();

    DECLARE_MESSAGE_MAP()
};
