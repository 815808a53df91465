/*
 * Sets the process-wide defaults, then builds the main frame from the start options and shows it
 * maximised.
 */
#include "shell/GameApp.h"

#include "ai/GameState.h"
#include "model/HexMap.h"
#include "model/Sides.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "mapview/HexInfoWnd.h"
#include "shell/MainFrame.h"
#include "shell/MainMenuData.h"

GameApp::GameApp() : Application("Tarvel51") {}

// The application owns the frame, also when Create failed; deleting null is harmless if
// InitInstance never got that far.
GameApp::~GameApp() { delete frame; }

bool GameApp::InitInstance()
{
    SetRegistryKey("Tessaly Softlab");
    AppTitleText.AssignText(kTarvelAppTitle);
    SetAppName(kTarvelAppTitle);
    SetHelpFilePath("vbt.hlp");
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    // Has to come before the frame is built, as its constructor takes the start file, play mode
    // and battle flag.
    ParseCommandLine(CommandLine().Text());

    RegisterGameMenuResources();
    frame = new MainFrame(StartFileName.Text(), StartPlayMode, StartWithBattleFile);
    frame->HexInfo->SetEmblemSideFlag(true);
    frame->Game->ReactionWeight = 1.0;
    SetNightAirRule(false);
    if (!frame->Create(kTarvelAppTitle, WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr)) {
        return false;
    }
    SetMainWindow(frame);
    SetShowCommand(SW_MAXIMIZE);
    frame->ShowWindow(GetShowCommand());
    frame->UpdateWindow();
    return true;
}

int GameApp::ExitInstance() { return Application::ExitInstance(); }
