/*
 * Handles the View menu: what the map shows, its view and zoom, highlighting, shading, and the
 * ways of getting to a hex or unit. The map window holds the state, and the update handlers read
 * it back from there to set the check marks, so no copy is kept here. Menu ids are turned into
 * modes by table or by subtraction, which ties the code to the order of the ids. The organisation
 * and location dialogs are kept for reuse and move or highlight the map through callbacks while
 * they are open.
 */
#include "shell/ViewFrame.h"

#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "shell/FindUnitCommand.h"
#include "shell/HexCoorDialog.h"
#include "shell/JumpDialog.h"
#include "shell/LocationDialog.h"
#include "shell/MapModes.h"
#include "shell/MenuIds.h"
#include "shell/OrgDialog.h"

namespace {

// The game's own template; the editor's has other edit ids.
const DialogTemplate kHexCoorDialog{
    "HexCoorDialog",
    "Hex Coordinate Dialog",
    0,
    0,
    167,
    82,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, 0xFFFF, "X Coordinate", 14, 12, 60, 8, SS_LEFT},
        {ControlKind::Edit, HexCoorDialog::kColumnEdit, "", 80, 10, 60, 13, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Y Coordinate", 14, 32, 60, 8, SS_LEFT},
        {ControlKind::Edit, HexCoorDialog::kRowEdit, "", 80, 30, 60, 13, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Button, IDOK, "OK", 24, 58, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 92, 58, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kViewResources([] { RegisterDialogTemplate(&kHexCoorDialog); });

// OnViewToggle and UpdateViewToggleUI both search this table. A new item needs a line here and
// both its entries in the message map; an id that is not found does nothing.
constexpr MapShowsItem kViewToggles[] = {
    {ID_VIEW_UNITS_OFF, MapShows::Units},
    {ID_VIEW_UNIT_BASES_OFF, MapShows::UnitBases},
    {ID_VIEW_OBJECTIVES, MapShows::Objectives},
    {ID_VIEW_SUPPLY_SOURCES, MapShows::SupplySources},
    {ID_VIEW_MAP_CONTOURS, MapShows::Contours},
    {ID_VIEW_DIVISIONAL_MARKINGS, MapShows::Divisional},
    {ID_VIEW_SPECIAL_MARKERS_ON_TOP, MapShows::MarkersOnTop},
    {ID_VIEW_AI_ORDERS, MapShows::AiOrders},
    {ID_VIEW_LOCAL_SUPPLY_VALUES, MapShows::LocalSupplyValues},
    {ID_VIEW_AREA_BOUNDARIES, MapShows::AreaBoundaries},
};

// The view each View menu item sets, from 817 on.
constexpr int kViewOfCommand[] = {kView2DZoomOut, kView2DNormal, kView3DNormal, kView3DZoomOut};

}  // namespace

int ZoomInView(int mode)
{
    // From far to near the views run 2D zoomed out, 2D normal, 3D zoomed out, 3D normal. The
    // nearest returns itself, which tells OnZoomIn that there is no further step.
    switch (mode) {
    case kView2DZoomOut: return kView2DNormal;
    case kView2DNormal: return kView3DZoomOut;
    case kView3DZoomOut: return kView3DNormal;
    default: return mode;
    }
}

int ZoomOutView(int mode)
{
    // The same ladder downwards; 2D zoomed out returns itself.
    switch (mode) {
    case kView3DNormal: return kView3DZoomOut;
    case kView3DZoomOut: return kView2DNormal;
    case kView2DNormal: return kView2DZoomOut;
    default: return mode;
    }
}

BEGIN_MESSAGE_MAP(ViewFrame, AssaultFrame)
    ON_WM_CREATE(OnViewFrameCreate)
    ON_COMMAND(ID_VIEW_UNITS_OFF, OnViewToggle)
    ON_COMMAND(ID_VIEW_UNIT_BASES_OFF, OnViewToggle)
    ON_COMMAND(ID_VIEW_OBJECTIVES, OnViewToggle)
    ON_COMMAND(ID_VIEW_SUPPLY_SOURCES, OnViewToggle)
    ON_COMMAND(ID_VIEW_MAP_CONTOURS, OnViewToggle)
    ON_COMMAND(ID_VIEW_DIVISIONAL_MARKINGS, OnViewToggle)
    ON_COMMAND(ID_VIEW_SPECIAL_MARKERS_ON_TOP, OnViewToggle)
    ON_COMMAND(ID_VIEW_AI_ORDERS, OnViewToggle)
    ON_COMMAND(ID_VIEW_LOCAL_SUPPLY_VALUES, OnViewToggle)
    ON_COMMAND(ID_VIEW_AREA_BOUNDARIES, OnViewToggle)
    ON_UPDATE_COMMAND_UI(ID_VIEW_UNITS_OFF, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_UNIT_BASES_OFF, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OBJECTIVES, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SUPPLY_SOURCES, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MAP_CONTOURS, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DIVISIONAL_MARKINGS, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SPECIAL_MARKERS_ON_TOP, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_AI_ORDERS, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_LOCAL_SUPPLY_VALUES, UpdateViewToggleUI)
    ON_UPDATE_COMMAND_UI(ID_VIEW_AREA_BOUNDARIES, UpdateViewToggleUI)
    ON_COMMAND(ID_VIEW_FULL_SCREEN_MAP, OnToggleFullScreenMap)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FULL_SCREEN_MAP, UpdateFullScreenMapUI)
    ON_COMMAND_RANGE(ID_VIEW_2D_ZOOM_OUT, ID_VIEW_3D_ZOOM_OUT, OnViewMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_2D_ZOOM_OUT, ID_VIEW_3D_ZOOM_OUT, UpdateViewModeUI)
    ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_COMMAND_RANGE(ID_HIGHLIGHT_FIRST, ID_HIGHLIGHT_LAST, OnHighlight)
    ON_UPDATE_COMMAND_UI_RANGE(ID_HIGHLIGHT_FIRST, ID_HIGHLIGHT_LAST, UpdateHighlightUI)
    ON_COMMAND_RANGE(ID_SHADE_FIRST, ID_SHADE_LAST, OnShade)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SHADE_FIRST, ID_SHADE_LAST, UpdateShadeUI)
    ON_COMMAND(ID_VIEW_LOCATIONS, OnLocations)
    ON_COMMAND(ID_VIEW_SHOW_ORGANIZATION, OnShowOrganization)
    ON_COMMAND(ID_VIEW_FIND_UNIT, OnFindUnit)
    ON_COMMAND(ID_VIEW_JUMP_DIALOG, OnJumpDialog)
    ON_COMMAND(ID_VIEW_HEX_BY_COORDINATE, OnHexByCoordinate)
    ON_COMMAND(ID_NEXT_STACK, OnNextStack)
END_MESSAGE_MAP()

ViewFrame::ViewFrame() = default;

// The destructor belongs here, where the dialog types held by the header's pointers are complete.
ViewFrame::~ViewFrame() = default;

void ViewFrame::CreateDialogs()
{
    AssaultFrame::CreateDialogs();
    // Game is dereferenced, so it must exist before the dialogs are made.
    orgDialog = std::make_unique<OrgDialog>("OrgDialog", this, *Game);
    orgDialog->SetSelectionCallback(NewCallback(this, &ViewFrame::OnOrgDialogSelect));
    locationDialog = std::make_unique<LocationDialog>("LocationDialog", this, Game->map);
    locationDialog->SetSelectionCallback(NewCallback(this, &ViewFrame::OnLocationSelect));
}

void ViewFrame::DestroyDialogs()
{
    locationDialog.reset();
    orgDialog.reset();
    AssaultFrame::DestroyDialogs();
}

LRESULT ViewFrame::OnViewFrameCreate()
{
    // The core frame's creation comes first, as Map is used right after it; -1 stops the window
    // from being created.
    if (OnCoreFrameCreate() == -1) return -1;
    // A stored view outside the known modes falls back to the normal 2D view.
    Map->ChangeViewMode(InitialView >= 0 && InitialView < kViewModeCount ? InitialView : kView2DNormal, false);
    return 0;
}

void ViewFrame::SetView(int mode)
{
    // Pending painting is done before the view changes.
    UpdateWindow();
    Map->ChangeViewMode(mode, AltHeld());
}

void ViewFrame::OnViewToggle(unsigned id)
{
    for (const MapShowsItem& item : kViewToggles)
        if (item.id == id) ToggleMapShows(*Map, item.what);
}

void ViewFrame::UpdateViewToggleUI(CommandUI& ui)
{
    for (const MapShowsItem& item : kViewToggles)
        if (item.id == ui.id) ui.SetCheck(MapShowsChecked(*Map, item.what) ? 1 : 0);
}

void ViewFrame::UpdateFullScreenMapUI(CommandUI& ui) { ui.SetCheck(FullScreenMap ? 1 : 0); }

// The message map lets through only ids from the first to the last view command. Their order must
// match the table: the second id gives index 1, the normal 2D view.
void ViewFrame::OnViewMode(unsigned id) { SetView(kViewOfCommand[id - ID_VIEW_2D_ZOOM_OUT]); }

void ViewFrame::UpdateViewModeUI(CommandUI& ui)
{
    ui.SetCheck(Map->GetViewMode() == kViewOfCommand[ui.id - ID_VIEW_2D_ZOOM_OUT] ? 1 : 0);
}

void ViewFrame::OnZoomIn()
{
    const int mode = Map->GetViewMode();
    // At the end of the ladder the view is not set again, which spares a needless change.
    if (ZoomInView(mode) != mode) SetView(ZoomInView(mode));
}

void ViewFrame::OnZoomOut()
{
    const int mode = Map->GetViewMode();
    if (ZoomOutView(mode) != mode) SetView(ZoomOutView(mode));
}

void ViewFrame::OnHighlight(unsigned id)
{
    const int mode = static_cast<int>(id - ID_HIGHLIGHT_FIRST);
    // These two modes need an organisation to work on, so they take their own path. Choosing the
    // mode that is already on with something highlighted lands in the inner branch.
    if (mode == kHighlightOrganization || mode == kHighlightSpotters) {
        const OobNode* highlighted = Map->HighlightedOrganization();
        if (highlighted != nullptr && Map->HighlightMode() == mode) {
            // Alt walks up the tree; without it the highlight ends.
            HighlightOrganization(AltHeld() ? highlighted->parent : nullptr);
            return;
        }
        Map->SetHighlightMode(mode);
        // Choosing the mode that was on turned it off: nothing to highlight then.
        if (Map->HighlightMode() == mode) HighlightSelectedOrganization();
        return;
    }
    if (mode == kHighlightCommandedUnits) {
        // This item works as a switch: RefreshMyUnits turns the mode on, and -1 turns highlighting
        // off.
        if (Map->HighlightMode() != kHighlightCommandedUnits) {
            RefreshMyUnits();
        } else {
            Map->SetHighlightMode(-1);
        }
        return;
    }
    // The remaining modes do not use an organisation, so one left over from before is cleared
    // first.
    if (Map->HighlightedOrganization() != nullptr) HighlightOrganization(nullptr);
    Map->SetHighlightMode(mode);
}

void ViewFrame::UpdateHighlightUI(CommandUI& ui)
{
    // With highlighting off the mode is -1, which no item's difference can equal, so no item is
    // checked.
    ui.SetCheck(Map->HighlightMode() == static_cast<int>(ui.id - ID_HIGHLIGHT_FIRST) ? 1 : 0);
}

void ViewFrame::OnShade(unsigned id)
{
    // Shade modes count from 1, unlike highlight modes: the first item gives 1, the third 3.
    // UpdateShadeUI uses the same offset.
    Map->SetShadeMode(static_cast<int>(id - (ID_SHADE_FIRST - 1)));
    ShowShadeDataOfSelection();
}

void ViewFrame::UpdateShadeUI(CommandUI& ui)
{
    ui.SetCheck(Map->ShadeMode() == static_cast<int>(ui.id - (ID_SHADE_FIRST - 1)) ? 1 : 0);
}

void ViewFrame::OnLocations()
{
    // The labels are shown only while the modal dialog is up.
    Map->SetLabelsShown(true);
    if (locationDialog) locationDialog->DoModal();
    Map->SetLabelsShown(false);
}

void ViewFrame::OnShowOrganization()
{
    // Any earlier highlight mode ends before the dialog opens, so what is seen meanwhile comes
    // from OnOrgDialogSelect.
    Map->SetHighlightMode(-1);
    if (!orgDialog) return;
    if (orgDialog->DoModal() == IDOK) {
        HighlightOrganization(orgDialog->SelectedOrganization());
    } else {
        // Cancel drops the highlight that browsing left behind.
        HighlightOrganization(nullptr);
    }
}

void ViewFrame::OnFindUnit()
{
    RunFindUnit(*this, *Game, *Map, *HexInfo, [this](const OobNode* entry) { HighlightOrganization(entry); });
}

void ViewFrame::OnJumpDialog()
{
    // Without a battle there is no map to scale the overview to.
    if (Game->map.columns <= 0 || Game->map.rows <= 0) return;
    JumpDialog dialog("JumpDialog", this, Map.get());
    if (dialog.DoModal() != IDOK) return;
    // The area the dialog covered is repainted before the map jumps.
    UpdateWindow();
    Map->JumpToMapPoint(dialog.ChosenMapPoint());
    FollowHotSpotInHexInfo();
}

void ViewFrame::OnHexByCoordinate()
{
    const HexCoord hot = Map->HotSpot();
    HexCoorDialog dialog("HexCoorDialog", this, hot.column, hot.row);
    if (dialog.DoModal() != IDOK) return;
    // The typed numbers are checked against the map before use; a hex outside it gives only the
    // status message.
    if (Game->map.IsOnMap(dialog.Column(), dialog.Row())) {
        GoToHex(dialog.Column(), dialog.Row(), true);
    } else {
        ShowStatusError("Invalid hex coordinate");
    }
}

void ViewFrame::OnNextStack()
{
    if (!HasControl()) {
        ShowStatusError("Cannot advance to next stack under Remote Control");
        return;
    }
    // Stepping through the stacks would show the player hexes of a side that fog hides.
    if (Game->HasFogOfWar(Game->turnState.sideToMove)) {
        ShowStatusError("Next Stack may not be used when FOW is in effect");
        return;
    }
    const bool nextUnit = AltHeld();
    RefreshStatus();
    ClearMoveUndo();
    // The search may change DefendingHex, so the old value is kept to redraw that hex afterwards.
    const Pair assault = Game->DefendingHex;
    Pair hex{-1, -1};
    // The display takes list lines from 0, the command test stack positions from 1.
    int line = 0;
    int count = 0;
    {
        // The block ends with the loop, so the normal cursor is back before the message box
        // appears.
        WaitCursor wait;
        // Each call gives the next candidate, and those the local player does not command are
        // passed over. The loop ends at the first one under command or when the search returns -1.
        for (;;) {
            if (nextUnit) {
                hex = Game->NextUnitToAct(IsMoveMode(), &line, &count);
            } else {
                hex = Game->NextUnitToAct(IsMoveMode());
            }
            if (hex.x == -1 || hex.y == -1) break;
            if (nextUnit) {
                int position = line + 1;
                if (AreSelectedUnitsUnderMyCommand(&position, count, hex.x, hex.y)) break;
            } else if (IsHexUnderMyCommand(hex.x, hex.y)) {
                break;
            }
        }
    }
    // Redraw only if there was an assault hex and the search has changed it.
    if ((assault.x != -1 || assault.y != -1) && !(Game->DefendingHex == assault)) {
        Map->RedrawAroundHex(assault.x, assault.y);
    }
    // Reached when the search ran out, even if it passed units that others command.
    if (hex.x == -1 || hex.y == -1) {
        MessageBox("All units have been considered", "Next Stack Dialog", MB_OK);
        return;
    }
    // With Alt held the found unit is selected as well; otherwise the view only goes to its hex.
    if (nextUnit) {
        ShowEventHexWithSelection(hex.x, hex.y, &line, count, false);
    } else {
        GoToHex(hex.x, hex.y, false);
    }
}

void ViewFrame::OnOrgDialogSelect()
{
    // Called on each selection in the open dialog, so the map shows the choice before OK.
    if (orgDialog) HighlightOrganization(orgDialog->SelectedOrganization());
}

void ViewFrame::OnLocationSelect()
{
    if (!locationDialog) return;
    // The map moves behind the open dialog, with the labels that OnLocations turned on.
    const Pair hex = locationDialog->SelectedHex();
    GoToHex(hex.x, hex.y, false);
}
