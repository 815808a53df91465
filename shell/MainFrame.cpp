#include "shell/MainFrame.h"

#include "platform/core/Application.h"
#include "shell/MainMenuData.h"
#include "shell/MenuIds.h"

BEGIN_MESSAGE_MAP(MainFrame, BaseFrame)
    ON_WM_CREATE(OnMainFrameCreate)
    ON_WM_ERASEBKGND(OnFrameEraseBackground)
    ON_WM_ACTIVATEAPP(OnFrameActivateApp)
    ON_WM_DESTROY(OnFrameDestroy)
    ON_COMMAND(ID_FILE_EXIT, OnFileExit)
    ON_COMMAND(ID_HELP_GENERAL, ShowGeneralHelp)
    ON_COMMAND(ID_HELP_USERS_MANUAL, ShowUsersManual)
    ON_COMMAND(ID_HELP_CAMPAIGN_NOTES, ShowCampaignNotes)
END_MESSAGE_MAP()

MainFrame::MainFrame(const char* startFileName, int startPlayMode, bool startWithBattleFile)
    : StartFileName(startFileName ? startFileName : ""),
      StartPlayMode(startPlayMode),
      StartWithBattleFile(startWithBattleFile)
{
    RegisterGameMenuResources();
}

MainFrame::~MainFrame() = default;

// The File layer chooses a scenario here.
void MainFrame::NewDocument() {}

LRESULT MainFrame::OnMainFrameCreate()
{
    if (!mainMenu.LoadMenu("MainMenu")) {
        return -1;
    }
    SetMenu(&mainMenu);
    UpdateMenu();
    LoadAccelTable("ProgramAccel");
    SetIcon("ProgramIcon_lg", true);
    SetIcon("ProgramIcon_sm", false);
    return 0;
}

// The map window and the hex information area cover the whole client area.
LRESULT MainFrame::OnFrameEraseBackground() { return 1; }

void MainFrame::OnFrameActivateApp(bool) { Default(); }

// The application ends its loop when its main window goes.
void MainFrame::OnFrameDestroy() { SetMenu(nullptr); }

void MainFrame::ShowGeneralHelp()
{
    Application* app = Application::Get();
    WinHelp(app != nullptr ? app->GetHelpFilePath().Text() : "vbt.hlp", HELP_FINDER);
}

void MainFrame::ShowUsersManual() { WinHelp("user.hlp", HELP_FINDER); }

void MainFrame::ShowCampaignNotes() { WinHelp("notes.hlp", HELP_CONTENTS); }
