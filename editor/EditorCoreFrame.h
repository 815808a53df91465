#pragma once
// The editor's core frame layer: owns the battle object, the map window, the
// hex information area and the placement palette; keeps the editor's
// settings, lays out the window, and carries the hot-spot helpers and the map
// callbacks that the menu layers use.

#include <memory>
#include <vector>

#include "model/String.h"
#include "platform/core/Frame.h"
#include "platform/core/Menu.h"
#include "editor/EditorToolBarIds.h"
#include "shell/BaseFrame.h"

class GameState;
class HexInfoWnd;
class MapView;
struct Operation;
class PlacementPalette;
struct Strategy;

class EditorStatusBar : public StatusBar {
public:
    bool CreateEditorStatusBar(FrameWindow* frame);
    void SetHexCoordinatePane(int column, int row);
};


struct EditorLayout {
    Rect map;
    Rect hexInfo;  // empty when hidden
    bool hexInfoShown = true;
};
// Map and hex information area in the band below the tool bar.
EditorLayout EditorBandLayout(int width, int top, int bandHeight, int side, bool fullScreen);

// The main window's caption while the scenario has no title.
inline constexpr const char* kEditorCaption = "Varnhold Battles Scenario Editor";

class EditorCoreFrame : public BaseFrame {
public:
    EditorCoreFrame();
    ~EditorCoreFrame() override;

    // The caption is the scenario's title, or the editor's name without one.
    void ShowScenarioTitle();

    // The frame's own operations after BaseFrame's.
    virtual void AfterRefreshHook() {}
    virtual void RefreshFromData();
    virtual void CreateModelessDialogs() {}
    virtual void DestroyModelessDialogs() {}
    virtual String GetStatusText();
    virtual void SetGraphicalIcons(bool flag);
    virtual bool StartupOpen() { return true; }

    GameState* Game() const { return game.get(); }
    MapView* Map() const { return map.get(); }
    HexInfoWnd* HexInfo() const { return hexInfo.get(); }
    PlacementPalette* Palette() const { return palette.get(); }
    EditorStatusBar* StatusBarWindow() const { return statusBar.get(); }
    ToolBar* ToolBarWindow() const { return toolBar.get(); }

    // Settings from and to the profile's "Options" section.
    void LoadEditorSettings();
    void SaveEditorSettings();
    bool CreateEditorToolBar();
    void RebuildEditorToolBar();
    void WrapToolBar(int width);
    void LayoutEditorWindow(int width, int height);
    void ToggleFullScreenMap();
    void AdjustEditorMenu();
    void SetHexInfoTitleByte(unsigned char byte);

    // --- helpers of the menu layers ------------------------------------------------------
    void SetStatusText(const char* text);
    void UpdateStatusText();
    void ShowStatusError(const char* text);
    void RefreshStatus();
    void RedrawHexAndInfo(int x, int y);
    void FollowHotSpotInHexInfo();
    void RedrawHotSpot();
    void SelectAllHotSpotUnits();
    void MoveHotSpot(int x, int y);
    void PlaceHotSpot(int x, int y);
    void ShowHexWithSelection(int x, int y, const int* positions, int count);
    void GoToHex(int x, int y, bool centre);
    void HighlightOrganization(const class OobNode* organization);
    bool IsPlaceMode() const;
    // The hex information area's selected units as 1-based stack positions (at most 128).
    std::vector<int> SelectedPositions() const;
    int HotSpotX() const;
    int HotSpotY() const;

    // --- map and hex information callbacks ------------------------------------------------
    void EditorHotSpotChanged();
    void EditorMapDoubleClick();
    void EditorMapClick();
    void OnInfoSelectionChanged();
    void HighlightSelectedOrganization();
    void ShowRangeOfSelection(bool headquartersOnly);

    // Layers above supply these map actions.
    virtual void AddHexFeatureAtHotSpot() {}
    virtual bool RemoveHexFeatureAt(int, int) { return false; }
    virtual void PlaceSelection(int, int) {}
    virtual void MoveSelectedUnitsTo(int, int) {}

    // --- messages -----------------------------------------------------------------------
    LRESULT EditorCoreFrameOnCreate();
    void OnEditorFramePaint();
    void OnEditorFrameDestroy();
    void OnEditorFrameSize(unsigned type, int width, int height);
    void OnEditorKeyDown(unsigned key, unsigned repeat, unsigned flags);
    void OnEditorKeyUp(unsigned key, unsigned repeat, unsigned flags);
    void TogglePlaceMode();
    void UpdatePlaceModeUI(CommandUI& ui);

    Menu mainMenu;
    unsigned char PlaceMode = 1;
    unsigned char PromptForScenario = 1;
    unsigned char StartWithLastView = 0;
    unsigned char FullScreenMap = 0;
    unsigned char CompleteToolBar = 0;
    unsigned char ConfirmRemovals = 1;
    int InitialView = 3;
    const Strategy* PaletteSelectionA = nullptr;
    const Operation* PaletteSelectionB = nullptr;

protected:
    std::unique_ptr<EditorStatusBar> statusBar;
    std::unique_ptr<ToolBar> toolBar;
    std::unique_ptr<GameState> game;
    std::unique_ptr<PlacementPalette> palette;
    std::unique_ptr<MapView> map;
    std::unique_ptr<HexInfoWnd> hexInfo;
    bool firstPaint = true;

    DECLARE_MESSAGE_MAP()
};
