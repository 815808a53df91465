/*
 * Forms the outermost layer of the main window: it connects map clicks to the frame, finishes
 * window creation and opens the help files and parameter data. Commands without an entry in its
 * message map go on to FileFrame. A left press on the map refreshes the status and hex
 * information, and a double click selects units there.
 */
#include "shell/MainFrame.h"

#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "mapview/HexInfoWnd.h"
#include "ai/GameState.h"
#include "shell/MainMenuData.h"
#include "shell/ParameterDataDialog.h"
#include "shell/MenuIds.h"

BEGIN_MESSAGE_MAP(MainFrame, FileFrame)
    ON_WM_CREATE(OnMainFrameCreate)
    ON_WM_ERASEBKGND(OnFrameEraseBackground)
    ON_WM_ACTIVATEAPP(OnFrameActivateApp)
    ON_COMMAND(ID_HELP_GENERAL, ShowGeneralHelp)
    ON_COMMAND(ID_HELP_USERS_MANUAL, ShowUsersManual)
    ON_COMMAND(ID_HELP_CAMPAIGN_NOTES, ShowCampaignNotes)
    ON_COMMAND(ID_HELP_PARAMETER_DATA, ShowParameterData)
END_MESSAGE_MAP()

MainFrame::MainFrame(const char* startFileName, int startPlayMode, bool startWithBattleFile)
    : FileFrame(startFileName, startPlayMode, startWithBattleFile)
{
    RegisterGameMenuResources();
    // Needs the map view to exist already, so the base constructor must have made it.
    Map->SetLeftPressCallback(NewCallback(this, &MainFrame::RefreshAfterHotSpotChange));
    Map->SetDoubleClickCallback(NewCallback(this, &MainFrame::OnMapSelectUnits));
}

MainFrame::~MainFrame() = default;

LRESULT MainFrame::OnMainFrameCreate()
{
    // The base part comes first; returning -1 from window creation makes it fail, so no
    // accelerators or icons are loaded then.
    if (OnCoreFrameCreate() == -1) return -1;
    LoadAccelTable("ProgramAccel");
    SetIcon("ProgramIcon_lg", true);
    SetIcon("ProgramIcon_sm", false);
    return 0;
}

// The map window and the hex information area cover the whole client area.
LRESULT MainFrame::OnFrameEraseBackground() { return 1; }

// Scrolling at the map's edge pauses while another application is active and resumes on return.
void MainFrame::OnFrameActivateApp(bool active)
{
    Default();
    Map->PauseAutoScroll(!active);
}

void MainFrame::ShowGeneralHelp()
{
    Application* app = Application::Get();
    // Without an application object there is no path to ask for, so a fixed file name is used.
    WinHelp(app != nullptr ? app->GetHelpFilePath().Text() : "vbt.hlp", HELP_FINDER);
}

void MainFrame::ShowUsersManual() { WinHelp("user.hlp", HELP_FINDER); }

void MainFrame::ShowCampaignNotes() { WinHelp("notes.hlp", HELP_CONTENTS); }

void MainFrame::RefreshAfterHotSpotChange()
{
    RefreshStatus();
    ClearMoveUndo();
    FollowHotSpotInHexInfo();
}

void MainFrame::OnMapSelectUnits()
{
    // Under remote control the double click only reports an error and the selection stays as it
    // was.
    if (!HasControl()) {
        ShowStatusError("Cannot select units while under Remote Control");
        return;
    }
    HexInfo->SelectAllHexInfoUnits(true);
}

void MainFrame::ShowParameterData()
{
    ParameterDataDialog dialog("ParameterDataDialog", this, Game->parameters);
    dialog.DoModal();
}
