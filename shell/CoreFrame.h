#pragma once
// The main window's second layer: it owns the battle object, the map window,
// the hex information area, the phase box, the sound set and player, the tool
// bar and the status bar for the window's whole life; builds the children on
// WM_CREATE, lays them out on WM_SIZE, starts the game on the first WM_PAINT,
// keeps the settings in the profile, and offers the helpers every layer above
// calls (status, hot spot, redraw, move or fire mode, reports, sounds).

#include <memory>
#include <vector>

#include "model/IntQuadList.h"
#include "model/Lists.h"
#include "model/String.h"
#include "platform/core/Geometry.h"
#include "platform/core/Menu.h"
#include "shell/BaseFrame.h"
#include "shell/SoundSet.h"

class BackdropDialog;
class GameState;
class GameStatusBar;
class HexInfoWnd;
class MapView;
class OobNode;
class PhaseDialog;
class SoundWnd;
class Surface;
class ToolBar;
class Unit;
class Window;

// Where the map window and the hex information area go in a client area of
// the given width, between the tool bar's bottom edge (top) and the status bar
// (statusHeight high).
struct FrameLayout {
    Rect map;
    Rect info;
    bool infoShown = false;
};
inline constexpr int kHexInfoWidth = 188;
inline constexpr int kHexInfoHeight = 125;
FrameLayout ComputeFrameLayout(int width, int height, int top, int statusHeight, int infoSide, bool fullScreenMap);

// The tool bar's buttons (0 a separator) for the setting and the screen width,
// and the bitmap resource that holds their pictures.
const std::vector<unsigned>& ToolBarSet(bool complete, int screenWidth, int* bitmapId = nullptr);
// The wrap marks for a row of the given width: the last separator before the
// first button whose right edge plus half its width reaches the width.
void WrapToolBarButtons(ToolBar& bar, int width);

// Report texts: each alternative pair "<first|second>" becomes its first or second text.
String ResolveAlternatives(const char* text, bool first);

class CoreFrame : public BaseFrame {
public:
    CoreFrame();
    ~CoreFrame() override;

    // ---- The frame's own operations, in their order ----
    virtual void PhaseHook() {}
    virtual void AfterGameLoaded();
    virtual bool RefreshAfterTurnChange();
    virtual void CreateDialogs() {}
    virtual void DestroyDialogs() {}
    virtual String& GetStatusText(String& text);
    virtual bool AdvancePhase(bool local) { (void)local; return true; }
    virtual void ToggleUnitIcons();
    virtual bool HasControl() { return true; }
    virtual bool StartUpGame() { return true; }
    virtual bool StartNewPhase() { return true; }

    // ---- Messages and commands ----
    // Keys aimed at the map window or the hex information area are the frame's.
    bool PreTranslateMessage(const Message& m) override;
    LRESULT OnCoreFrameCreate();
    void OnFramePaint();
    void OnFrameSize(unsigned type, int width, int height);
    void OnFrameDestroy();
    void OnFrameKeyDown(unsigned vk, unsigned repeat, unsigned flags);
    void OnFrameKeyUp(unsigned vk, unsigned repeat, unsigned flags);
    LRESULT OnBackgroundSoundDone(WPARAM code, LPARAM);
    void ToggleTestContinuous();
    void EnableTestMode();

    // ---- Settings, bars, menus, media ----
    void LoadSettings();
    void SaveSettings();
    void CreateStatusBar();
    void CreateToolBar();
    void RebuildToolBar();
    void WrapToolBar(int width);
    void ToggleFullScreenMap();
    void LayOutChildren();
    void SetAiMenuLabels();
    void SetTurnMenuLabels();
    void PlayIntroduction();
    void PlayNuclearVideo();
    Menu& MainMenu() { return mainMenu; }

    // ---- Reports and the phase box (CoreFrameReports.cpp) ----
    void ShowReport(const char* text, const char* caption);
    void SetReportOwner(Window* window, bool continuous, int delay);
    void RestoreReportOwner();
    void SetActionDelay(int milliseconds);
    void RestoreActionDelay();
    bool ShowCommandReport(const char* text, int side);
    void ShowLastCommandReport();
    void ScrollToReportHex();

    // ---- Sound effects, animated fire, background sounds (CoreFrameSounds.cpp) ----
    void PlayEffect(const char* name);
    void PlayWeaponSound(int unitClass, bool weapon);
    void PlayAssaultSound();
    void PlayMineSound();
    void PlayBombSound(bool carpet);
    void PlayInterceptionSound(bool interception);
    void PlayAircraftSound(const Unit& airUnit);
    void PlayArrivalSound(unsigned carrierFlags);
    void PlayAssaultEffect(int x, int y);
    void PlayMineEffect(int x, int y, int hexsideDirection);
    void PlayAirStrikeEffect(int x, int y, bool carpet);
    void AnimateFire(const Unit& unit, int x, int y, int tx, int ty);
    void AnimateFireAt(int x, int y, int position, int tx, int ty);
    void AnimateFireAtHelicopter(const Unit& unit, int x, int y, int tx, int ty);
    void PlayRandomBackground();
    void PlayBackgroundFile(const char* name);
    void StopBackground();

    // ---- Helpers for every layer (CoreFrameHelpers.cpp) ----
    void SetStatusText(const char* text);
    void ShowStatusError(const char* text);
    void UpdateStatusBar();
    void RefreshStatus();
    void ClearMoveUndo();
    void RedrawHexAndInfo(int x, int y);
    void RedrawHotSpot();
    void FollowHotSpotInHexInfo();
    void SelectAllHotSpotUnits();
    void MoveHotSpot(int x, int y);
    void PlaceHotSpot(int x, int y);
    void ShowHexWithSelection(int x, int y, const int* positions, int count);
    void GoToHex(int x, int y, bool centre);
    void ShowEventHex(int x, int y, bool centre);
    void ShowEventHexWithSelection(int x, int y, const int* positions, int count, bool centre);
    void CancelPendingAssault();
    void ClearFireDisplay(int fx, int fy, int tx, int ty);
    void MarkChangedAt(int x, int y);
    bool IsMoveMode() const;
    void SetMoveMode(bool on);
    void RestoreMoveMode();
    void ToggleMoveMode();
    void UpdateMoveModeUI(CommandUI& ui);
    void HighlightOrganization(const OobNode* organization);
    void OnInfoSelectionChanged();
    bool RouteFromReachableList(PairList& route, int x0, int y0, int x1, int y1);
    static void ToOneBased(int* positions, int count);
    static void ToZeroBased(int* positions, int count);
    // The selected 1-based stack positions of the hex information area, at most 128.
    int SelectedPositions(int* positions);
    void HighlightSelectedOrganization();
    // What the shade mode on needs of the selection: a range or the reachable hexes.
    void ShowShadeDataOfSelection();
    // Status-bar pane 2 := the hot spot.
    void ShowHotSpotCoordinates();
    void ShowCommandRangeOfSelection();
    void ShowRangeOfSelection();
    void ShowReachableOfSelection();
    void ShowRangeOfSelectedUnit(bool headquartersOnly);

    // ---- Members ----
    std::unique_ptr<BackdropDialog> Backdrop;
    std::unique_ptr<SoundSet> Sounds;
    int BackgroundSoundId = 0;
    std::unique_ptr<PhaseDialog> PhaseBox;
    bool MoveMode = true;
    bool SavedMoveMode = true;
    IntQuadList ReachableHexes;
    std::unique_ptr<GameState> Game;
    String SoundsFolder;
    String BackgroundFolder;
    String VideosFolder;
    std::unique_ptr<MapView> Map;
    std::unique_ptr<ToolBar> Tools;
    std::unique_ptr<SoundWnd> SoundPlayer;
    bool SoundEffects = true;
    bool Introduction = true;
    bool AutoSave = true;
    bool PromptForScenario = true;
    bool BackgroundSound = true;
    bool LastView = false;
    bool FullScreenMap = false;
    bool CompleteToolbar = false;
    bool PbemEncryption = false;
    bool PbemNoFileSave = false;
    bool TestContinuous = false;
    bool AskBeforeAdvancing = false;
    bool UseAlternateFire = false;
    Window* ReportOwner = nullptr;
    Window* SavedReportOwner = nullptr;
    bool ContinuousAction = false;
    bool SavedContinuousAction = false;
    int ActionDelay = 1500;
    int SavedActionDelay = 1500;
    int InitialView = 1;
    std::unique_ptr<HexInfoWnd> HexInfo;
    std::unique_ptr<GameStatusBar> StatusBar;
    bool Minimised = false;
    bool InfoSelectionEnabled = true;
    bool TestMode = false;

    DECLARE_MESSAGE_MAP()

private:
    Menu mainMenu;
    bool phaseReportPending = false;
};
