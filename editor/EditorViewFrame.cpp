/*
 * Handles what the designer sees: view mode, zoom, map overlays, highlighting, shading and the
 * dialogs that find a place or unit. Menu ids are turned into map modes by offset or by small
 * tables, and the matching update handlers reverse the same mapping to set check marks. The map
 * window holds the current modes, so handlers ask it instead of keeping their own. The
 * organisation and location dialogs are created once and reused; their selection callbacks move
 * the highlight or the map while a dialog is open.
 */
#include "editor/EditorViewFrame.h"

#include "ai/GameState.h"
#include "editor/EditorIds.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "shell/DialogPlacement.h"
#include "shell/FindUnitCommand.h"
#include "shell/HexCoorDialog.h"
#include "shell/JumpDialog.h"
#include "shell/LocationDialog.h"
#include "shell/MapModes.h"

namespace {

// The edit ids 1042 and 1043 are passed to HexCoorDialog by GoToHexByCoordinate and must agree
// with it.
const DialogTemplate kEditorHexCoorDialog{
    "HexCoorDialog",
    "Hex Coordinate Dialog",
    0,
    0,
    167,
    82,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, 0xFFFF, "X Coordinate", 14, 12, 60, 8, SS_LEFT},
        {ControlKind::Edit, 1042, "", 80, 10, 60, 13, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Y Coordinate", 14, 32, 60, 8, SS_LEFT},
        {ControlKind::Edit, 1043, "", 80, 30, 60, 13, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Button, IDOK, "OK", 24, 58, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 92, 58, 50, 14, WS_TABSTOP},
    },
};

const DialogTemplate kEditorStrengthDialog{
    // Trees wide enough for a formation's name with its men, guns and vehicles.
    "StrengthDialog", "Strength Dialog", 0, 0, 499, 189, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, {
        {ControlKind::Static, 103, "Allied Strength", 6, 4, 240, 9, SS_LEFT},
        {ControlKind::TreeView, 101, "", 6, 14, 240, 150,
         WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP},
        {ControlKind::Static, 104, "Axis Strength", 253, 4, 240, 9, SS_LEFT},
        {ControlKind::TreeView, 102, "", 253, 14, 240, 150,
         WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP},
        {ControlKind::Button, IDOK, "OK", 191, 170, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 258, 170, 50, 14, WS_TABSTOP},
    }};

// Full Screen is missing on purpose: it is no map overlay, and ToggleViewItem and UpdateViewUI
// treat it separately.
constexpr MapShowsItem kViewToggles[] = {
    {ID_EDITOR_VIEW_UNITS_OFF, MapShows::Units},
    {ID_EDITOR_VIEW_UNIT_BASES_OFF, MapShows::UnitBases},
    {ID_EDITOR_VIEW_OBJECTIVES, MapShows::Objectives},
    {ID_EDITOR_VIEW_SUPPLY_SOURCES, MapShows::SupplySources},
    {ID_EDITOR_VIEW_CONTOURS, MapShows::Contours},
    {ID_EDITOR_VIEW_DIVISIONAL, MapShows::Divisional},
    {ID_EDITOR_VIEW_MARKERS_ON_TOP, MapShows::MarkersOnTop},
    {ID_EDITOR_VIEW_AREA_BOUNDARIES, MapShows::AreaBoundaries},
};

// Views: 0 3D normal, 1 2D normal, 2 2D zoom-out, 3 3D zoom-out.
constexpr int kViewOfItem[] = {2, 1, 0, 3};  // 915-918
// Indexed by the present view. Zooming in goes 2, 1, 3, 0 and stops there, as view 0 maps to
// itself.
constexpr int kZoomIn[] = {0, 3, 1, 0};
// The same chain backwards: 0, 3, 1, 2, with view 2 as the end.
constexpr int kZoomOut[] = {3, 2, 2, 1};

}  // namespace

void RegisterEditorViewTemplates()
{
    RegisterDialogTemplate(&kEditorHexCoorDialog);
    RegisterDialogTemplate(&kEditorStrengthDialog);
}

// A mode outside 0 to 3 comes back unchanged, which ZoomIn takes to mean that there is nothing to
// do.
int EditorZoomInView(int mode) { return mode >= 0 && mode <= 3 ? kZoomIn[mode] : mode; }
int EditorZoomOutView(int mode) { return mode >= 0 && mode <= 3 ? kZoomOut[mode] : mode; }

bool EditorOrgDialog::OnInitDialog()
{
    // The tree must be attached to its control before the image list and the items are set up.
    SubclassDlgItem(kTree, &Tree());
    Tree().CreateOrgImageList(18, 12, "Star", "Orgs", Colour(0xFFFFFF));
    // Sides under fog of war are hidden. This and the grouping are set before RebuildOrgTree,
    // which builds the tree from them.
    for (int side = 0; side < 2; ++side) Tree().HiddenSides[side] = battle.HasFogOfWar(side);
    Tree().GroupByNation = false;
    Tree().RebuildOrgTree();
    PlaceDialogAtTwoThirds(*this, Owner());
    return true;
}

BEGIN_MESSAGE_MAP(EditorViewFrame, EditorCommandFrame)
    ON_COMMAND_RANGE(ID_EDITOR_VIEW_UNITS_OFF, ID_EDITOR_VIEW_SUPPLY_SOURCES, ToggleViewItem)
    ON_COMMAND_RANGE(ID_EDITOR_VIEW_FULL_SCREEN, ID_EDITOR_VIEW_CONTOURS, ToggleViewItem)
    ON_COMMAND_RANGE(ID_EDITOR_VIEW_DIVISIONAL, ID_EDITOR_VIEW_AREA_BOUNDARIES, ToggleViewItem)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDITOR_VIEW_UNITS_OFF, ID_EDITOR_VIEW_SUPPLY_SOURCES, UpdateViewUI)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDITOR_VIEW_FULL_SCREEN, ID_EDITOR_VIEW_CONTOURS, UpdateViewUI)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDITOR_VIEW_DIVISIONAL, ID_EDITOR_VIEW_AREA_BOUNDARIES, UpdateViewUI)
    ON_COMMAND_RANGE(ID_EDITOR_VIEW_2D_ZOOM_OUT, ID_EDITOR_VIEW_3D_ZOOM_OUT, SelectViewMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDITOR_VIEW_2D_ZOOM_OUT, ID_EDITOR_VIEW_3D_ZOOM_OUT, UpdateViewModeUI)
    ON_COMMAND(ID_EDITOR_ZOOM_IN, ZoomIn)
    ON_COMMAND(ID_EDITOR_ZOOM_OUT, ZoomOut)
    ON_COMMAND_RANGE(ID_EDITOR_HIGHLIGHT_FIRST, ID_EDITOR_HIGHLIGHT_LAST, SelectHighlightMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDITOR_HIGHLIGHT_FIRST, ID_EDITOR_HIGHLIGHT_LAST, UpdateHighlightUI)
    ON_COMMAND_RANGE(ID_EDITOR_SHADE_FIRST, ID_EDITOR_SHADE_LAST, SelectShadeMode)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EDITOR_SHADE_FIRST, ID_EDITOR_SHADE_LAST, UpdateShadeUI)
    ON_COMMAND(ID_EDITOR_VIEW_LOCATIONS, ShowLocations)
    ON_COMMAND(ID_EDITOR_VIEW_ORGANIZATION, ShowOrgDialog)
    ON_COMMAND(ID_EDITOR_VIEW_FIND_UNIT, FindUnit)
    ON_COMMAND(ID_EDITOR_VIEW_JUMP, ShowJumpMap)
    ON_COMMAND(ID_EDITOR_VIEW_HEX_BY_COORDINATE, GoToHexByCoordinate)
END_MESSAGE_MAP()

EditorViewFrame::EditorViewFrame() = default;

// The dialogs held by smart pointers are destroyed here, where their classes are complete.
EditorViewFrame::~EditorViewFrame() = default;

void EditorViewFrame::CreateModelessDialogs()
{
    // The base class goes first here and last in DestroyModelessDialogs, so these dialogs exist
    // only while the base's do.
    EditorCommandFrame::CreateModelessDialogs();
    orgDialog = std::make_unique<EditorOrgDialog>("OrgDialog", this, *game);
    orgDialog->SetSelectionCallback(NewCallback(this, &EditorViewFrame::OnOrgDialogSelect));
    locationDialog = std::make_unique<LocationDialog>("LocationDialog", this, game->map);
    locationDialog->SetSelectionCallback(NewCallback(this, &EditorViewFrame::OnLocationSelect));
}

void EditorViewFrame::DestroyModelessDialogs()
{
    locationDialog.reset();
    orgDialog.reset();
    EditorCommandFrame::DestroyModelessDialogs();
}

void EditorViewFrame::SetEditorViewMode(int mode)
{
    // Pending painting is finished before the view changes.
    UpdateWindow();
    map->ChangeViewMode(mode, AltHeld());
}

LRESULT EditorViewFrame::EditorViewFrameOnCreate()
{
    // A result of -1 tells Windows that creation failed, so the view is not set up then.
    if (EditorCoreFrameOnCreate() == -1) return -1;
    // A stored view outside 0 to 3, such as 7, falls back to 1, the normal 2D view.
    SetEditorViewMode(InitialView >= 0 && InitialView <= 3 ? InitialView : 1);
    return 0;
}

void EditorViewFrame::ToggleViewItem(unsigned id)
{
    // No return is needed: the full screen id matches no table entry, so the loop does nothing for
    // it.
    if (id == ID_EDITOR_VIEW_FULL_SCREEN) ToggleFullScreenMap();
    for (const MapShowsItem& item : kViewToggles)
        if (item.id == id) ToggleMapShows(*map, item.what);
}

void EditorViewFrame::UpdateViewUI(CommandUI& ui)
{
    if (ui.id == ID_EDITOR_VIEW_FULL_SCREEN) ui.SetCheck(FullScreenMap != 0 ? 1 : 0);
    for (const MapShowsItem& item : kViewToggles)
        if (item.id == ui.id) ui.SetCheck(MapShowsChecked(*map, item.what) ? 1 : 0);
}

// The ids must stay consecutive and in table order: 915 selects view 2 and 917 selects view 0.
void EditorViewFrame::SelectViewMode(unsigned id) { SetEditorViewMode(kViewOfItem[id - ID_EDITOR_VIEW_2D_ZOOM_OUT]); }

void EditorViewFrame::UpdateViewModeUI(CommandUI& ui)
{
    ui.SetCheck(map->GetViewMode() == kViewOfItem[ui.id - ID_EDITOR_VIEW_2D_ZOOM_OUT] ? 1 : 0);
}

void EditorViewFrame::ZoomIn()
{
    const int mode = map->GetViewMode();
    // At the end of the chain the view maps to itself, and the map is left alone.
    if (EditorZoomInView(mode) != mode) SetEditorViewMode(EditorZoomInView(mode));
}

void EditorViewFrame::ZoomOut()
{
    const int mode = map->GetViewMode();
    if (EditorZoomOutView(mode) != mode) SetEditorViewMode(EditorZoomOutView(mode));
}

void EditorViewFrame::SelectHighlightMode(unsigned id)
{
    const int mode = static_cast<int>(id - ID_EDITOR_HIGHLIGHT_FIRST);
    // These two modes need an organisation and can be switched off by choosing them again; the
    // others are simply set.
    if (mode == kHighlightOrganization || mode == kHighlightSpotters) {
        ToggleOrgHighlight(mode);
        return;
    }
    // The map drops its organisation; the hex information area keeps showing it.
    map->SetHighlightMode(mode);
}

void EditorViewFrame::UpdateHighlightUI(CommandUI& ui)
{
    ui.SetCheck(map->HighlightMode() + static_cast<int>(ID_EDITOR_HIGHLIGHT_FIRST) == static_cast<int>(ui.id) ? 1 : 0);
}

// Choosing the active mode again moves the highlight to the parent, or ends it. Any other case
// switches the mode and highlights the selection's organisation.
void EditorViewFrame::ToggleOrgHighlight(int mode)
{
    const bool alt = AltHeld();
    const OobNode* highlighted = map->HighlightedOrganization();
    if (highlighted != nullptr && map->HighlightMode() == mode) {
        // Alt walks up the tree; without it the highlight ends.
        HighlightOrganization(alt ? highlighted->parent : nullptr);
        return;
    }
    // The mode is set first because setting it drops the map's organisation; the other way round
    // the new highlight would be lost.
    map->SetHighlightMode(mode);
    HighlightSelectedOrganization();
}

void EditorViewFrame::SelectShadeMode(unsigned id)
{
    // Shade ids are 1000 plus the mode, so 1003 means mode 3. UpdateShadeUI uses the same offset.
    map->SetShadeMode(static_cast<int>(id) - 1000);
    // Asks the map for its mode after the change. The range modes also need the selected units'
    // range worked out; the rest need nothing more.
    switch (map->ShadeMode()) {
    case kShadeCommandRange: ShowRangeOfSelection(true); break;
    case kShadeTargetHexes:
    case kShadeMaximumRange: ShowRangeOfSelection(false); break;
    default: break;
    }
}

void EditorViewFrame::UpdateShadeUI(CommandUI& ui)
{
    ui.SetCheck(map->ShadeMode() + 1000 == static_cast<int>(ui.id) ? 1 : 0);
}

void EditorViewFrame::ShowLocations()
{
    // Labels are shown just while the modal dialog runs and are turned off afterwards, whichever
    // way it closes.
    map->SetLabelsShown(true);
    if (locationDialog) locationDialog->DoModal();
    map->SetLabelsShown(false);
}

void EditorViewFrame::ShowOrgDialog()
{
    // Clears the highlight mode before the dialog opens. While it is open OnOrgDialogSelect
    // highlights each choice; OK keeps the last one and Cancel removes it.
    map->SetHighlightMode(-1);
    if (!orgDialog) return;
    if (orgDialog->DoModal() == IDOK) {
        HighlightOrganization(orgDialog->SelectedOrganization());
    } else {
        HighlightOrganization(nullptr);
    }
}

void EditorViewFrame::FindUnit()
{
    // The search itself is shared shell code; the lambda lets it highlight an organisation through
    // this frame.
    RunFindUnit(*this, *game, *map, *hexInfo, [this](const OobNode* entry) { HighlightOrganization(entry); });
}

void EditorViewFrame::ShowJumpMap()
{
    // An empty scenario has no map to scale the overview to.
    if (game->map.columns <= 0 || game->map.rows <= 0) return;
    JumpDialog dialog("JumpDialog", map.get(), map.get());
    if (dialog.DoModal() != IDOK) return;
    // Repaints what the closed dialog covered before the map jumps.
    UpdateWindow();
    map->JumpToMapPoint(dialog.ChosenMapPoint());
    // The jump is made on the map directly, so the hex information area has to be brought up to
    // date here.
    FollowHotSpotInHexInfo();
}

void EditorViewFrame::GoToHexByCoordinate()
{
    HexCoorDialog dialog("HexCoorDialog", this, HotSpotX(), HotSpotY(), 1042, 1043);
    if (dialog.DoModal() != IDOK) return;
    // Typed coordinates may lie off the map, so they are checked before the move.
    if (game->map.IsOnMap(dialog.Column(), dialog.Row())) {
        GoToHex(dialog.Column(), dialog.Row(), true);
    } else {
        ShowStatusError("Invalid hex coordinate");
    }
}

// Called by the dialog at each selection, so the map follows before OK is pressed.
void EditorViewFrame::OnOrgDialogSelect()
{
    if (orgDialog) HighlightOrganization(orgDialog->SelectedOrganization());
}

void EditorViewFrame::OnLocationSelect()
{
    if (!locationDialog) return;
    // The hex is taken from the dialog's current selection, and the map moves there while the
    // dialog stays open.
    const Pair hex = locationDialog->SelectedHex();
    GoToHex(hex.x, hex.y, false);
}
