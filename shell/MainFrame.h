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

    // The map's callbacks: hot spot, select units, and the two orders.
    void RefreshAfterHotSpotChange();
    void OnMapSelectUnits();
    void OnMapOrder();
    void OnMapOrderSelected();

    DECLARE_MESSAGE_MAP()

private:
    struct MapOrder {
        int tx = -1, ty = -1;
        bool enemy = false;     // units the hot spot's side sees, of the other side
        bool adjacent = false;  // next to the hot spot
    };
    bool ReadMapOrder(MapOrder& order);
};
