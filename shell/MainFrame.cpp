#include "shell/MainFrame.h"

#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "mapview/HexInfoWnd.h"
#include "ai/GameState.h"
#include "shell/MainMenuData.h"
#include "shell/ParameterDataDialog.h"
#include "shell/MenuIds.h"
#include "ai/GameState.h"
#include "shell/ArtDialog.h"
#include "model/Sides.h"
#include "model/TurnState.h"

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
    Map->SetLeftPressCallback(NewCallback(this, &MainFrame::RefreshAfterHotSpotChange));
    Map->SetDoubleClickCallback(NewCallback(this, &MainFrame::OnMapSelectUnits));
    Map->SetRightPressCallback(NewCallback(this, &MainFrame::OnMapOrder));
    Map->SetLeftReleaseCallback(NewCallback(this, &MainFrame::OnMapOrderSelected));
}

MainFrame::~MainFrame() = default;

LRESULT MainFrame::OnMainFrameCreate()
{
    if (OnViewFrameCreate() == -1) return -1;
    LoadAccelTable("ProgramAccel");
    SetIcon("ProgramIcon_lg", true);
    SetIcon("ProgramIcon_sm", false);
    return 0;
}

// The map window and the hex information area cover the whole client area.
LRESULT MainFrame::OnFrameEraseBackground() { return 1; }

void MainFrame::OnFrameActivateApp(bool active)
{
    Default();
    Map->PauseAutoScroll(!active);
}

void MainFrame::ShowGeneralHelp()
{
    Application* app = Application::Get();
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

// What both map orders look at first; false (with the refusal shown) without control.
bool MainFrame::ReadMapOrder(MapOrder& order)
{
    const HexCoord hot = Map->HotSpot();
    const HexCoord target = Map->LastClickedHex();
    order.tx = target.column;
    order.ty = target.row;
    if (!Game->map.IsOnMap(order.tx, order.ty)) return false;
    const int holder = Game->HexHolder(hot.column, hot.row);
    order.enemy = Game->HexUnitsVisible(order.tx, order.ty) && Game->HexHolder(order.tx, order.ty) == OtherSide(holder);
    order.adjacent = DirectionTo(hot.column, hot.row, order.tx, order.ty).IsValidDirection();
    if (!HasControl()) {
        ShowStatusError("Invalid command while under Remote Control");
        return false;
    }
    return true;
}

void MainFrame::OnMapOrder()
{
    RefreshStatus();
    const ArtilleryRecord* artillery = ArtilleryDialog ? ArtilleryDialog->GetSelectedArtillery() : nullptr;
    MapOrder order;
    if (!ReadMapOrder(order)) return;
    if (artillery != nullptr) {
        const ArtilleryRecord record = *artillery;
        FireFromArtilleryDialog(record.id, record.x, record.y, order.tx, order.ty);
    } else if (!IsMoveMode()) {
        FireFromHotSpot();
    } else if (Game->turnState.phase == AssaultPhase) {
        BeginAssaultAt(order.tx, order.ty);
    } else if (order.enemy && order.adjacent) {
        AssaultAdjacentHex();
    } else {
        MoveToHex(order.tx, order.ty);
    }
}

void MainFrame::OnMapOrderSelected()
{
    MapOrder order;
    if (!ReadMapOrder(order)) return;
    if (HexInfo->UnitList().GetSelCount() <= 0) {
        PlaceHotSpot(order.tx, order.ty);
        return;
    }
    if (!IsMoveMode()) {
        FireFromHotSpot();
        return;
    }
    if ((order.enemy || Game->TestHexFlag(order.tx, order.ty, HexFireMarked)) && order.adjacent)
        AssaultAdjacentHex();
    else
        MoveToHex(order.tx, order.ty);
}
