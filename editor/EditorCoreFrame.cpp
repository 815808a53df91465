/*
 * Builds the editor's window around one GameState, with map view, hex info, placement palette,
 * tool bar and status bar. The constructor makes the objects that share the game,
 * EditorCoreFrameOnCreate makes their windows, and LayoutEditorWindow divides the client area.
 * Clicks on the map lead to moving, feature removal or placing, and a changed unit selection comes
 * back through OnInfoSelectionChanged. Map and hex info follow the same hot spot, so PlaceHotSpot
 * and ShowHexWithSelection update both. The first paint calls StartupOpen, and destruction saves
 * the settings.
 */
#include "editor/EditorCoreFrame.h"

#include <algorithm>

#include "ai/GameState.h"
#include "editor/EditorIds.h"
#include "editor/PlacementPalette.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/core/Cursor.h"

bool EditorStatusBar::CreateEditorStatusBar(FrameWindow* frame)
{
    if (!CreateBar(frame, CBRS_BOTTOM | CBRS_BORDER_TOP, IDW_STATUS_BAR)) return false;
    const unsigned indicators[2] = {0, kStatusCoordinatePane};
    if (!SetIndicators(indicators, 2)) return false;
    SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    SetPaneInfo(1, kStatusCoordinatePane, SBPS_NORMAL, 50);
    return true;
}

void EditorStatusBar::SetHexCoordinatePane(int column, int row)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", column, row);
    SetPaneText(1, text);
}

// Splits the area between the bars, c high from top down, with the hex info at the left, right,
// top or bottom for side 0 to 3. With w 1000, top 30, c 600 and side 1 the map spans x 0 to 812
// and the info 812 to 1000; with side 3 the map ends at y 505 and the info runs from there to 630.
EditorLayout EditorBandLayout(int w, int top, int c, int side, bool fullScreen)
{
    constexpr int kSideWidth = 188;
    constexpr int kBandHeight = 125;
    EditorLayout layout;
    if (fullScreen) {
        layout.map = Rect(0, top, w, top + c);
        layout.hexInfoShown = false;
        return layout;
    }
    switch (side) {
    case 0:
        layout.map = Rect(kSideWidth, top, w, top + c);
        layout.hexInfo = Rect(0, top, kSideWidth, top + c);
        break;
    case 1:
        layout.map = Rect(0, top, w - kSideWidth, top + c);
        layout.hexInfo = Rect(w - kSideWidth, top, w, top + c);
        break;
    case 2:
        layout.map = Rect(0, top + kBandHeight, w, top + c);
        layout.hexInfo = Rect(0, top, w, top + kBandHeight);
        break;
    case 3:
        layout.map = Rect(0, top, w, top + c - kBandHeight);
        layout.hexInfo = Rect(0, top + c - kBandHeight, w, top + c);
        break;
    default:
        layout.map = Rect(0, top, w, top + c);
        break;
    }
    return layout;
}

BEGIN_MESSAGE_MAP(EditorCoreFrame, BaseFrame)
    ON_WM_PAINT(OnEditorFramePaint)
    ON_WM_DESTROY(OnEditorFrameDestroy)
    ON_WM_SIZE(OnEditorFrameSize)
    ON_WM_KEYDOWN(OnEditorKeyDown)
    ON_WM_KEYUP(OnEditorKeyUp)
    ON_COMMAND(ID_EDITOR_PLACE_MODE, TogglePlaceMode)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_PLACE_MODE, UpdatePlaceModeUI)
END_MESSAGE_MAP()

EditorCoreFrame::EditorCoreFrame() : game(std::make_unique<GameState>())
{
    // The editor's saves use its own strategy form.
    game->editorStrategyForm = true;
    // The map comes first because the hex info is given a pointer to it.
    map = std::make_unique<MapView>(game.get());
    hexInfo = std::make_unique<HexInfoWnd>(game.get(), map.get());
    hexInfo->SetChangeCallback(NewCallback(this, &EditorCoreFrame::OnInfoSelectionChanged));
    palette = std::make_unique<PlacementPalette>(game.get(), this);
}

// The map, hex info and palette were given pointers to the game, so it is released last, whatever
// the order of the members.
EditorCoreFrame::~EditorCoreFrame()
{
    map.reset();
    hexInfo.reset();
    toolBar.reset();
    statusBar.reset();
    palette.reset();
    game.reset();
}

void EditorCoreFrame::SetHexInfoTitleByte(unsigned char byte) { hexInfo->SetEmblemSideFlag(byte != 0); }

namespace {

bool Flag(const char* key, int def) { return AfxGetApp()->GetProfileInt("Options", key, def) != 0; }

}  // namespace

// Has to run before CreateEditorToolBar, which reads CompleteToolBar. The keys match those in
// SaveEditorSettings; a key not yet stored gives the default passed here.
void EditorCoreFrame::LoadEditorSettings()
{
    PromptForScenario = Flag("prompt", 1);
    map->SetBeepOnError(Flag("beep", 1));
    map->SetBlinkHotSpot(Flag("blink", 1));
    map->SetSmoothScroll(Flag("smooth", 0));
    map->SetGraphicalUnitIcons(Flag("icons", 0));
    map->SetHexOutlines(Flag("outlines", 1));
    InitialView = AfxGetApp()->GetProfileInt("Options", "initial", 1);
    StartWithLastView = Flag("last", 0);
    map->SetAutoScroll(Flag("auto", 0));
    ConfirmRemovals = Flag("confirm", 1);
    CompleteToolBar = Flag("complete", 0);
    map->SetAlternativeHighlighting(Flag("highlight", 0));
    hexInfo->SetHexInfoSide(AfxGetApp()->GetProfileInt("Options", "info", 0));
    map->SetDivisionalMarkings(Flag("divisional", 0));
    map->SetAltLabelStyle(Flag("altlabels", 0));
    map->SetCounters3D(Flag("counters", 0));
}

void EditorCoreFrame::SaveEditorSettings()
{
    Application* app = AfxGetApp();
    app->WriteProfileInt("Options", "prompt", PromptForScenario);
    app->WriteProfileInt("Options", "beep", map->BeepOnError());
    app->WriteProfileInt("Options", "blink", map->BlinkHotSpot());
    app->WriteProfileInt("Options", "smooth", map->SmoothScroll());
    app->WriteProfileInt("Options", "icons", map->GraphicalUnitIcons());
    app->WriteProfileInt("Options", "outlines", map->HexOutlinesShown());
    // With StartWithLastView on, the current view is stored, so the next LoadEditorSettings reads
    // it as InitialView; otherwise the chosen view is kept.
    app->WriteProfileInt("Options", "initial", StartWithLastView ? map->GetViewMode() : InitialView);
    app->WriteProfileInt("Options", "last", StartWithLastView);
    app->WriteProfileInt("Options", "auto", map->IsAutoScroll());
    app->WriteProfileInt("Options", "confirm", ConfirmRemovals);
    app->WriteProfileInt("Options", "complete", CompleteToolBar);
    app->WriteProfileInt("Options", "highlight", map->AlternativeHighlighting());
    app->WriteProfileInt("Options", "info", hexInfo->HexInfoSide());
    app->WriteProfileInt("Options", "divisional", map->DivisionalMarkings());
    app->WriteProfileInt("Options", "altlabels", map->AltLabelStyle());
    app->WriteProfileInt("Options", "counters", map->Counters3D());
}

bool EditorCoreFrame::CreateEditorToolBar()
{
    toolBar = std::make_unique<ToolBar>();
    if (!toolBar->CreateBar(this, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY)) return false;
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    // The picture is chosen below by the same two values, which keeps its cells in step with the
    // ids.
    const std::vector<unsigned>& ids = EditorToolBarIds(screen, CompleteToolBar != 0);
    toolBar->SetSizes(Size(27, 26), Size(20, 20));
    if (!toolBar->SetButtons(ids)) return false;
    // Every entry has its own cell in the picture, separators too.
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        // For ids 5, 0, 9 the last button takes cell 2, not cell 1.
        if (ids[static_cast<size_t>(i)] != 0) toolBar->SetButtonInfo(i, ids[static_cast<size_t>(i)], TBBS_BUTTON, i);
    }
    toolBar->SetBitmapName(EditorToolBarBitmap(screen, CompleteToolBar != 0));
    return true;
}

void EditorCoreFrame::RebuildEditorToolBar()
{
    if (toolBar) toolBar->DestroyWindow();
    toolBar.reset();
    CreateEditorToolBar();
    const Rect client = GetClientRect();
    // The new bar can differ in height, so the windows are laid out again.
    LayoutEditorWindow(client.Width(), client.Height());
}

// Breaks the bar into rows at separators. Old breaks are cleared first so that a wider window can
// join rows again. A button whose right edge plus half its width reaches the width breaks the row
// at the last separator before it: a 27 wide button ending at 787 gives 787 + 13 = 800 and wraps
// at width 800.
void EditorCoreFrame::WrapToolBar(int width)
{
    if (!toolBar) return;
    int lastSeparator = -1;
    for (int i = 0; i < toolBar->GetCount(); ++i) {
        toolBar->SetWrapped(i, false);
    }
    for (int i = 0; i < toolBar->GetCount(); ++i) {
        if (toolBar->GetItemID(i) == 0) {
            lastSeparator = i;
            continue;
        }
        const Rect r = toolBar->GetItemRect(i);
        if (r.right + r.Width() / 2 >= width && lastSeparator >= 0) {
            toolBar->SetWrapped(lastSeparator, true);
        }
    }
}

void EditorCoreFrame::LayoutEditorWindow(int w, int h)
{
    // Wrapping comes first because the number of rows affects the BarHeight read below.
    WrapToolBar(w);
    FrameWindow::OnSize(SIZE_RESTORED, w, h);
    const int top = toolBar ? toolBar->BarHeight() : 0;
    const int statusHeight = statusBar ? statusBar->BarHeight() : 0;
    const int c = h - top - statusHeight;
    const EditorLayout layout = EditorBandLayout(w, top, c, hexInfo->HexInfoSide(), FullScreenMap != 0);
    // A size message can arrive before the child windows exist, so each is moved only when it has
    // a handle.
    if (map->GetHandle()) map->MoveWindow(layout.map);
    if (hexInfo->GetHandle()) {
        if (layout.hexInfoShown) {
            hexInfo->MoveWindow(layout.hexInfo);
            hexInfo->ShowWindow(SW_SHOW);
        } else {
            hexInfo->ShowWindow(SW_HIDE);
        }
    }
}

void EditorCoreFrame::OnEditorFrameSize(unsigned type, int width, int height)
{
    // A minimised window has no useful size; the last layout is kept.
    if (type == SIZE_MINIMIZED) return;
    LayoutEditorWindow(width, height);
}

void EditorCoreFrame::ToggleFullScreenMap()
{
    FullScreenMap = !FullScreenMap;
    const Rect client = GetClientRect();
    LayoutEditorWindow(client.Width(), client.Height());
}

// Puts the side names on two items under their old ids, so SetSideNames must have run before this.
// The menu is set again once its items have changed.
void EditorCoreFrame::AdjustEditorMenu()
{
    mainMenu.ModifyMenu(ID_UNITS_CORPS_SIDE0, ID_UNITS_CORPS_SIDE0, SideName(0));
    mainMenu.ModifyMenu(ID_UNITS_CORPS_SIDE1, ID_UNITS_CORPS_SIDE1, SideName(1));
    mainMenu.RemoveMenu(ID_HEXES_CHEMICALS);
    mainMenu.RemoveMenu(ID_HEXES_SAM_SITES);
    SetMenu(&mainMenu);
}

// Returns -1 to stop the creation when a part cannot be made. The settings precede the tool bar,
// whose buttons depend on them.
LRESULT EditorCoreFrame::EditorCoreFrameOnCreate()
{
    const BitmapFailureGroup pictures;
    if (!map->Create("", WS_CHILD | WS_VISIBLE, Rect(), this, 0)) return -1;
    LoadEditorSettings();
    statusBar = std::make_unique<EditorStatusBar>();
    if (!statusBar->CreateEditorStatusBar(this)) return -1;
    if (!CreateEditorToolBar()) return -1;
    if (!hexInfo->Create("", WS_CHILD | WS_VISIBLE, Rect(), this, 0)) return -1;
    if (!palette->Create(this)) return -1;
    if (!mainMenu.LoadMenu("MainMenu")) return -1;
    SetMenu(&mainMenu);
    AdjustEditorMenu();
    // Slot 0 is the placing cursor and slot 1 the moving one, as UpdatePlaceModeUI expects.
    map->SetCursorEntry(0, Cursor::LoadResource(kEditorPlaceCursor));
    map->SetCursorEntry(1, Cursor::LoadResource(kEditorMoveCursor));
    map->SetCursorIndex(0);
    CreateModelessDialogs();
    return 0;
}

void EditorCoreFrame::OnEditorFramePaint()
{
    Default();
    if (firstPaint) {
        // Cleared before StartupOpen, so a paint during that call does not start it again.
        firstPaint = false;
        // The palette was made before the main window showed over it.
        if (palette->IsWindowVisible()) palette->BringWindowToTop();
        StartupOpen();
    }
}

void EditorCoreFrame::OnEditorFrameDestroy()
{
    // Saved first, while map and hex info can still be asked for their options.
    SaveEditorSettings();
    DestroyModelessDialogs();
    // Windows destroys a menu together with the window it is attached to, so mainMenu is detached
    // first.
    SetMenu(nullptr);
    Default();
}

void EditorCoreFrame::OnEditorKeyDown(unsigned key, unsigned repeat, unsigned flags)
{
    (void)repeat;
    Default();
    switch (key) {
    case VK_SHIFT:
        // Bit 14: the key was already down (auto-repeat).
        if ((flags & 0x4000) == 0) map->SetLabelsShown(true);
        break;
    case VK_LEFT: map->ScrollLineLeft(); break;
    case VK_RIGHT: map->ScrollLineRight(); break;
    case VK_UP: map->ScrollLineUp(); break;
    case VK_DOWN: map->ScrollLineDown(); break;
    default: break;
    }
}

void EditorCoreFrame::OnEditorKeyUp(unsigned key, unsigned, unsigned)
{
    Default();
    if (key == VK_SHIFT) map->SetLabelsShown(false);
}

void EditorCoreFrame::TogglePlaceMode() { PlaceMode = !PlaceMode; }

// Besides the check mark this sets the map's cursor, so that it follows the Ctrl key as well as
// the mode each time the command is updated.
void EditorCoreFrame::UpdatePlaceModeUI(CommandUI& ui)
{
    const bool place = IsPlaceMode();
    ui.SetCheck(place ? 1 : 0);
    if (map->GetHandle()) map->SetCursorIndex(place ? 0 : 1);
}

// Ctrl reverses the mode while it is held: with PlaceMode on, Ctrl means moving.
bool EditorCoreFrame::IsPlaceMode() const
{
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    return ctrl ? PlaceMode == 0 : PlaceMode != 0;
}

void EditorCoreFrame::SetStatusText(const char* text)
{
    if (statusBar) statusBar->SetPaneText(0, text);
}

String EditorCoreFrame::GetStatusText() { return game->StatusText(); }

void EditorCoreFrame::UpdateStatusText() { SetStatusText(GetStatusText().Text()); }

void EditorCoreFrame::ShowStatusError(const char* text)
{
    SetStatusText(text);
    if (map->BeepOnError()) MessageBeep(static_cast<unsigned>(-1));
}

// Replaces any old error text and forgets the hex that GetLosBlockingHex reports. That hex is read
// before it is cleared and redrawn only afterwards, so that it is drawn in its cleared state; -1
// means that there was none.
void EditorCoreFrame::RefreshStatus()
{
    UpdateStatusText();
    int x, y;
    GameState::GetLosBlockingHex(x, y);
    GameState::ClearLosBlockingHex();
    if (x != -1 && y != -1 && map->IsHexOnMap(x, y)) map->RedrawHex(x, y);
}

int EditorCoreFrame::HotSpotX() const { return map->HotSpot().column; }
int EditorCoreFrame::HotSpotY() const { return map->HotSpot().row; }

// The hex at x, y is redrawn, but the info stays with the hot spot, which may be another hex.
void EditorCoreFrame::RedrawHexAndInfo(int x, int y)
{
    if (map->IsHexOnMap(x, y)) map->RedrawHex(x, y);
    hexInfo->ShowHexInfo(HotSpotX(), HotSpotY());
}

void EditorCoreFrame::FollowHotSpotInHexInfo()
{
    const HexCoord shown = hexInfo->ShownHex();
    if (!(shown == map->HotSpot())) hexInfo->ShowHexInfo(HotSpotX(), HotSpotY());
}

void EditorCoreFrame::RedrawHotSpot()
{
    const int x = HotSpotX();
    const int y = HotSpotY();
    if (map->IsHexOnMap(x, y)) map->RedrawHex(x, y);
    hexInfo->ShowHexInfo(x, y);
}

void EditorCoreFrame::SelectAllHotSpotUnits() { hexInfo->SelectAllHexInfoUnits(true); }

// Does nothing for the current hot spot; PlaceHotSpot refreshes even then and is the one to call
// after the hex's units changed.
void EditorCoreFrame::MoveHotSpot(int x, int y)
{
    if (x == HotSpotX() && y == HotSpotY()) return;
    PlaceHotSpot(x, y);
}

void EditorCoreFrame::PlaceHotSpot(int x, int y)
{
    map->SetHotSpot(x, y);
    hexInfo->ShowHexInfo(x, y);
}

void EditorCoreFrame::ShowHexWithSelection(int x, int y, const int* positions, int count)
{
    map->SetHotSpotWithSelection(x, y, positions, count);
    hexInfo->ShowHexInfoWithSelection(x, y, positions, count);
}

void EditorCoreFrame::GoToHex(int x, int y, bool centre)
{
    MoveHotSpot(x, y);
    UpdateWindow();
    map->ScrollToHex(x, y, centre);
}

void EditorCoreFrame::SetGraphicalIcons(bool flag) { map->SetGraphicalUnitIcons(flag); }

void EditorCoreFrame::HighlightOrganization(const OobNode* organization)
{
    map->SetOrganizationHighlight(organization);
    hexInfo->SetHighlightedOrganization(organization);
    // Redrawn only: the selection callback would highlight again, without end.
    hexInfo->DrawHexInfo();
}

std::vector<int> EditorCoreFrame::SelectedPositions() const
{
    std::vector<int> lines = hexInfo->UnitList().GetSelItems();
    if (lines.size() > 128) lines.resize(128);
    for (int& line : lines) ++line;
    return lines;
}

void EditorCoreFrame::RefreshFromData()
{
    // The order of battle was replaced: nothing may point into the old one.
    map->EndOrderOfBattleHighlights();
    map->SetOrganizationHighlight(nullptr);
    hexInfo->SetHighlightedOrganization(nullptr);
    // The tree is emptied before the redrawing below and filled again by RebuildPalette, which
    // starts without the two old selections.
    palette->Tree().DeleteAllItems();
    RefreshStatus();
    map->SetGroundCondition(game->conditions, false);
    map->ResetView();
    hexInfo->ReloadUnitPictures();
    AfterRefreshHook();
    PaletteSelectionA = nullptr;
    PaletteSelectionB = nullptr;
    palette->RebuildPalette(nullptr, nullptr);
    ShowScenarioTitle();
    UpdateStatusText();
    RedrawHotSpot();
    // Comes last, when map and palette show the new data; -1 stands for no start hex and leaves
    // the hot spot where it is.
    const Pair hex = game->StartViewHex();
    if (hex.x != -1 && hex.y != -1 && map->IsHexOnMap(hex.x, hex.y)) GoToHex(hex.x, hex.y, true);
}

void EditorCoreFrame::ShowScenarioTitle()
{
    SetWindowText(game->title.Empty() ? kEditorCaption : game->title.Text());
}

void EditorCoreFrame::EditorHotSpotChanged()
{
    RefreshStatus();
    // The feature is added before the hex info moves on, so a newly shown hex includes it.
    AddHexFeatureAtHotSpot();
    FollowHotSpotInHexInfo();
}

void EditorCoreFrame::EditorMapDoubleClick() { SelectAllHotSpotUnits(); }

// In move mode the click is the destination of the selected units. In place mode
// RemoveHexFeatureAt is tried first, and only when it returns false is the palette's unit placed.
void EditorCoreFrame::EditorMapClick()
{
    RefreshStatus();
    const HexCoord target = map->LastClickedHex();
    if (!IsPlaceMode()) {
        MoveSelectedUnitsTo(target.column, target.row);
    } else if (!RemoveHexFeatureAt(target.column, target.row)) {
        PlaceSelection(target.column, target.row);
    }
}

// Only the first selected unit counts. Mode 8 highlights its parent organization; mode 16
// highlights its commanding organization if it has OobFlagIndirectFire. Otherwise the earlier
// highlight stays.
void EditorCoreFrame::HighlightSelectedOrganization()
{
    const std::vector<int> positions = SelectedPositions();
    if (positions.empty()) return;
    const UnitNode* node = game->UnitAtStackPosition(HotSpotX(), HotSpotY(), positions.front());
    if (node == nullptr || node->value.type == nullptr) return;
    const OobUnit* entry = node->value.type;
    if (map->HighlightMode() == 8) {
        HighlightOrganization(entry->parent);
    } else if (map->HighlightMode() == 16 && entry->HasFlag(OobFlagIndirectFire)) {
        HighlightOrganization(game->CommandingOrganization(node->value, false));
    }
}

// Passes the first suitable selected unit to the map. With headquartersOnly a unit must be of
// headquarters class and its side without fog of war; one that fails resets the map's unit with
// -1, -1 and the search goes on. If no unit suits, or none is selected, the shade mode is set to
// 0.
void EditorCoreFrame::ShowRangeOfSelection(bool headquartersOnly)
{
    for (int position : SelectedPositions()) {
        const UnitNode* node = game->UnitAtStackPosition(HotSpotX(), HotSpotY(), position);
        if (node == nullptr || node->value.type == nullptr) continue;
        if (headquartersOnly && !(node->value.type->IsHqClass() && !game->HasFogOfWar(node->value.UnitSide()))) {
            map->SetSelectedUnitInfo(Unit(), -1, -1);
            continue;
        }
        map->SetSelectedUnitInfo(node->value, HotSpotX(), HotSpotY());
        return;
    }
    map->SetShadeMode(0);
}

// Called back by the hex info, as set up in the constructor. The map gets lines counted from 0,
// not positions. Shade mode 2 looks for headquarters only, modes 3 and 4 take any unit.
void EditorCoreFrame::OnInfoSelectionChanged()
{
    std::vector<int> lines = hexInfo->UnitList().GetSelItems();
    if (lines.size() > 128) lines.resize(128);
    map->SetStackSelection(lines.data(), static_cast<int>(lines.size()));
    const int mode = map->HighlightMode();
    if (mode == 8 || mode == 16) HighlightSelectedOrganization();
    const int shade = map->ShadeMode();
    if (shade == 2) ShowRangeOfSelection(true);
    else if (shade == 3 || shade == 4) ShowRangeOfSelection(false);
    if (statusBar) statusBar->SetHexCoordinatePane(HotSpotX(), HotSpotY());
}
