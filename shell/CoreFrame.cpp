/*
 * Carries the main window from construction to destruction. The constructor makes the battle
 * object and the views that read it, and window creation then gives the views their windows, loads
 * the settings and builds the bars and the menu. Resizing and the full-screen switch share one
 * layout calculation, and the first paint hands over to StartUpGame, which a derived layer can
 * override. Several settings live in the map and the hex information area, so they are pushed
 * there on loading and read back on saving. After a load or a turn change, the refresh functions
 * bring title, bars and map into line with the battle.
 */
#include "shell/CoreFrame.h"
#include "shell/RuleDialog.h"

#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/core/BitmapResources.h"
#include "platform/core/Files.h"
#include "platform/core/Frame.h"
#include "shell/GameStatusBar.h"
#include "mapview/HexInfoWnd.h"
#include "shell/MenuIds.h"
#include "shell/PhaseDialog.h"
#include "shell/PresentationDialogs.h"
#include "shell/SoundWnd.h"
#include "shell/ToolBarStrings.h"
#include "shell/VideoDialog.h"

BEGIN_MESSAGE_MAP(CoreFrame, BaseFrame)
    ON_WM_CREATE(OnCoreFrameCreate)
    ON_WM_PAINT(OnFramePaint)
    ON_WM_SIZE(OnFrameSize)
    ON_WM_DESTROY(OnFrameDestroy)
    ON_WM_KEYDOWN(OnFrameKeyDown)
    ON_WM_KEYUP(OnFrameKeyUp)
    ON_MESSAGE(MM_MCINOTIFY, OnBackgroundSoundDone)
    ON_COMMAND(ID_INFO_LAST_COMMAND_REPORT, ShowLastCommandReport)
    ON_COMMAND(ID_TEST_CONTINUOUS, ToggleTestContinuous)
    ON_COMMAND(ID_ENABLE_TEST_MODE, EnableTestMode)
    ON_COMMAND(ID_MOVE_FIRE_MODE, ToggleMoveMode)
    ON_UPDATE_COMMAND_UI(ID_MOVE_FIRE_MODE, UpdateMoveModeUI)
END_MESSAGE_MAP()

namespace {

// The first WM_PAINT of the process starts the game.
bool firstPaintPending = true;

const std::vector<unsigned> kToolBarSetA = {1814, 0,    101,  102,  103,  0,    201,  0,    305,  307,  308,  314,  315,  310,
                                            0,    504,  602,  1107, 0,    1701, 1702, 811,  801,  802,
                                            803,  901,  905,  807,  806,  810,  1703, 0,    1007, 1001,
                                            1002, 1003, 1010, 1009, 0,    1601};
const std::vector<unsigned> kToolBarSetB = {1814, 0,   201, 0,   305, 308, 314,  315,  0,    504,  602,
                                            1107, 0,   1701, 1702, 811, 801, 802, 803,  901,  905,  807,
                                            806,  810, 1703, 0,   1007, 1001, 1002, 1003, 1010, 1009};
const std::vector<unsigned> kToolBarSetC = {1814, 0,   201, 0,   305, 314, 0,    504,  602,  1107, 0,   811, 801,
                                            803,  901, 905, 806, 810, 1703, 0,   1007, 1001, 1002, 1003, 1010, 1009};

Application& App() { return *Application::Get(); }

// Any non-zero value means on.
bool OptionFlag(const char* key, bool def) { return App().GetProfileInt("Options", key, def ? 1 : 0) != 0; }

// A value outside 0 to last is replaced by the default, not moved to the nearest limit: with
// default 1 and last 3, a stored 7 gives 1.
int OptionNumber(const char* key, int def, int last)
{
    const int value = App().GetProfileInt("Options", key, def);
    // The profile can be edited by hand.
    return value >= 0 && value <= last ? value : def;
}

void WriteOption(const char* key, int value) { App().WriteProfileInt("Options", key, value); }

}  // namespace

// Gives the map whatever the information area leaves over. For a client area of 1024 by 768 with
// top 30, status bar 20 and side 0, h is 718, the information area covers x 0 to 188 and the map x
// 188 to 1024, both from y 30 to 748.
FrameLayout ComputeFrameLayout(int width, int height, int top, int statusHeight, int infoSide, bool fullScreenMap)
{
    const int h = height - top - statusHeight;
    FrameLayout l;
    l.map = Rect(0, top, width, top + h);
    l.infoShown = !fullScreenMap;
    // The information rectangle stays at its default here, so callers must look at infoShown
    // before showing it.
    if (fullScreenMap) return l;
    switch (infoSide) {
    case 1:
        l.map.right = width - kHexInfoWidth;
        l.info = Rect(width - kHexInfoWidth, top, width, top + h);
        break;
    case 2:
        l.map.top = top + kHexInfoHeight;
        l.info = Rect(0, top, width, top + kHexInfoHeight);
        break;
    case 3:
        l.map.bottom = top + h - kHexInfoHeight;
        l.info = Rect(0, top + h - kHexInfoHeight, width, top + h);
        break;
    default:
        l.map.left = kHexInfoWidth;
        l.info = Rect(0, top, kHexInfoWidth, top + h);
        break;
    }
    return l;
}

// The complete setting forces the full set on a screen of any width. Otherwise 1024 and up gets
// set A, 800 to 1023 set B and less than 800 set C. The reference stays valid because the sets are
// constants of this file.
const std::vector<unsigned>& ToolBarSet(bool complete, int screenWidth, int* bitmapId)
{
    const std::vector<unsigned>* set = &kToolBarSetB;
    int bitmap = 2;
    if (complete || screenWidth >= 1024) {
        set = &kToolBarSetA;
        bitmap = 1;
    } else if (screenWidth < 800) {
        set = &kToolBarSetC;
        bitmap = 3;
    }
    if (bitmapId != nullptr) *bitmapId = bitmap;
    return *set;
}

void WrapToolBarButtons(ToolBar& bar, int width)
{
    int lastSeparator = -1;
    bool wrapped = false;
    // Old marks are cleared first, or a break made for an earlier width would remain after the
    // window has grown.
    for (int i = 0; i < bar.GetCount(); ++i) bar.SetWrapped(i, false);
    for (int i = 0; i < bar.GetCount() && !wrapped; ++i) {
        if (bar.GetButton(i).id == 0) {
            lastSeparator = i;
            continue;
        }
        const Rect r = bar.GetItemRect(i);
        // The half width is a margin at the right edge. A button 27 wide that ends at 727 gives
        // 727 + 13 = 740, so it causes a wrap at any width up to 740.
        if (r.right + r.Width() / 2 >= width) {
            // Without an earlier separator there is no place to break, and the row stays whole.
            // The search ends either way, so at most one break is set.
            if (lastSeparator >= 0) bar.SetWrapped(lastSeparator, true);
            wrapped = true;
        }
    }
}

// The order of construction matters: the sound set needs the folders, and both views take a raw
// pointer to the battle object, so it must exist before them. The views have no windows until
// OnCoreFrameCreate.
CoreFrame::CoreFrame() : BaseFrame(nullptr)
{
    SoundsFolder = App().GetProfileString("Install", "sounds", "Media");
    BackgroundFolder = App().GetProfileString("Install", "background", "Media");
    VideosFolder = App().GetProfileString("Install", "videos", "Media");
    Sounds = std::make_unique<SoundSet>(SoundsFolder.Text(), BackgroundFolder.Text());
    SoundPlayer = std::make_unique<SoundWnd>(4, 1);
    Game = std::make_unique<GameState>();
    Game->SetOptionalRules(LoadOptionalRulesSetting());
    Map = std::make_unique<MapView>(Game.get());
    HexInfo = std::make_unique<HexInfoWnd>(Game.get(), Map.get());
    HexInfo->SetChangeCallback(NewCallback(this, &CoreFrame::OnInfoSelectionChanged));
    PhaseBox = std::make_unique<PhaseDialog>("PhaseDialog", this, *Game);
    PhaseBox->SetLineChosenCallback(NewCallback(this, &CoreFrame::ScrollToReportHex));
    ReportOwner = SavedReportOwner = this;
}

CoreFrame::~CoreFrame()
{
    // Children first, then the objects they read.
    Map.reset();
    HexInfo.reset();
    Tools.reset();
    StatusBar.reset();
    PhaseBox.reset();
    // The videos only post a close message to the backdrop, so its window may still exist here and
    // must go before its object.
    if (Backdrop && Backdrop->IsCreated()) Backdrop->DestroyWindow();
    Backdrop.reset();
    Game.reset();
    Sounds.reset();
    SoundPlayer.reset();
    mainMenu.DestroyMenu();
}

// A result of -1 makes the creation of the whole window fail. That is the answer when the map, the
// information area or the menu cannot be made; a missing tool bar is tolerated.
LRESULT CoreFrame::OnCoreFrameCreate()
{
    if (Default() == -1) return -1;
    const BitmapFailureGroup pictures;
    if (!Map->Create("", WS_CHILD, Rect(), this, 0)) return -1;
    // Must come before CreateToolBar, which reads CompleteToolbar, and before the test of
    // Introduction below. The information area needs no window yet, as only its side is set.
    LoadSettings();
    CreateStatusBar();
    CreateToolBar();
    if (!HexInfo->Create("", WS_CHILD, Rect(), this, 0)) return -1;
    if (!mainMenu.LoadMenu("MainMenu")) return -1;
    SetMenu(&mainMenu);
    SetAiMenuLabels();
    CreateDialogs();
    if (Introduction) PlayIntroduction();
    SoundPlayer->CreatePlayer(this);
    return 0;
}

// Sends keys aimed at either child on to the frame, so that scrolling and the label key work
// whichever of the windows has the focus. Returning true keeps the child from handling the same
// key as well.
bool CoreFrame::PreTranslateMessage(const Message& m)
{
    if (BaseFrame::PreTranslateMessage(m)) return true;
    const bool key = m.message == WM_KEYDOWN || m.message == WM_KEYUP;
    const bool child = (Map && m.window == Map->GetHandle()) || (HexInfo && m.window == HexInfo->GetHandle());
    if (!key || !child || !Map->IsCreated()) return false;
    SendMessage(m.message, m.wParam, m.lParam);
    return true;
}

void CoreFrame::OnFramePaint()
{
    Default();
    if (firstPaintPending) {
        // Cleared before the start-up call, because dialogs opened there run their own message
        // loops and can bring further paint messages, which would start the game a second time.
        firstPaintPending = false;
        SoundPlayer->ReportMissingDevice();
        StartUpGame();
    }
}

void CoreFrame::OnFrameSize(unsigned type, int width, int height)
{
    // The children keep their places while minimised. The flag remembers that the background sound
    // was stopped, so that it resumes on the next real size.
    if (type == SIZE_MINIMIZED) {
        Minimised = true;
        StopBackground();
        return;
    }
    // Wrapping comes first because the tool bar's bottom edge, read below, becomes the top of the
    // map area.
    WrapToolBar(width);
    FrameWindow::OnSize(type, width, height);
    // A bar that is absent or has no window counts as zero height, so the layout also works while
    // the frame is still being built.
    const int top = Tools && Tools->IsCreated() ? Tools->GetWindowRectInParent().bottom : 0;
    const int bar = StatusBar && StatusBar->IsCreated() ? StatusBar->BarHeight() : 0;
    const FrameLayout l = ComputeFrameLayout(width, height, top, bar, HexInfo->HexInfoSide(), FullScreenMap);
    if (Map->IsCreated()) {
        Map->MoveWindow(l.map);
        Map->ShowWindow(SW_SHOW);
    }
    if (HexInfo->IsCreated()) {
        HexInfo->MoveWindow(l.info);
        HexInfo->ShowWindow(l.infoShown ? SW_SHOW : SW_HIDE);
    }
    // The background sound restarts only on the way back from minimised; an ordinary resize leaves
    // the current piece playing.
    if (Minimised) {
        Minimised = false;
        PlayRandomBackground();
    }
}

// Runs the normal size handling with the current client size, for changes that move the children
// without a WM_SIZE from the system.
void CoreFrame::LayOutChildren()
{
    const Size s = GetClientSize();
    OnFrameSize(SIZE_RESTORED, s.cx, s.cy);
}

void CoreFrame::OnFrameDestroy()
{
    // Saving comes first, while the map and the information area can still be asked for their
    // settings.
    SaveSettings();
    DestroyDialogs();
    // Detached so that Windows does not destroy the menu along with the window; the destructor
    // destroys it through mainMenu.
    SetMenu(nullptr);
    Default();
}

void CoreFrame::OnFrameKeyDown(unsigned vk, unsigned, unsigned flags)
{
    Default();
    // This bit of the key message tells that the key was already down. Holding Shift therefore
    // switches the labels on once, while the arrow keys go on scrolling with each repeat.
    const bool repeat = (flags & 0x4000) != 0;
    switch (vk) {
    case VK_SHIFT:
        if (!repeat) Map->SetLabelsShown(true);
        break;
    case VK_LEFT: Map->ScrollLineLeft(); break;
    case VK_UP: Map->ScrollLineUp(); break;
    case VK_RIGHT: Map->ScrollLineRight(); break;
    case VK_DOWN: Map->ScrollLineDown(); break;
    default: break;
    }
}

void CoreFrame::OnFrameKeyUp(unsigned vk, unsigned, unsigned)
{
    Default();
    if (vk == VK_SHIFT) Map->SetLabelsShown(false);
}

LRESULT CoreFrame::OnBackgroundSoundDone(WPARAM code, LPARAM)
{
    // Only a piece that played to its end starts another. A stopped or replaced one reports a
    // different code, so stopping the sound does not set off the next piece.
    if (code == MCI_NOTIFY_SUCCESSFUL) PlayRandomBackground();
    return 0;
}

void CoreFrame::ToggleTestContinuous()
{
    // The command has no effect until EnableTestMode has run.
    if (!TestMode) return;
    TestContinuous = !TestContinuous;
    MessageBox(TestContinuous ? "Continuous mode on" : "Continuous mode off", "Continuous Mode", MB_OK);
}

void CoreFrame::EnableTestMode() { TestMode = true; }

// ---- Settings ----

void CoreFrame::LoadSettings()
{
    // Each key and its meaning must match SaveSettings. The defaults apply when the profile has no
    // entry, as on a first start.
    Introduction = OptionFlag("intro", true);
    PromptForScenario = OptionFlag("prompt", true);
    Map->SetBeepOnError(OptionFlag("beep", true));
    Map->SetBlinkHotSpot(OptionFlag("blink", true));
    Map->SetSmoothScroll(OptionFlag("smooth", false));
    Map->SetGraphicalUnitIcons(OptionFlag("icons", false));
    Map->SetHexOutlines(OptionFlag("outlines", true));
    SoundEffects = OptionFlag("sound", true);
    BackgroundSound = OptionFlag("background", true);
    AutoSave = OptionFlag("save", true);
    LastView = OptionFlag("last", false);
    InitialView = OptionNumber("initial", 1, 3);
    // Called only to switch scrolling on; otherwise the map keeps the state it already has.
    if (OptionFlag("auto", false)) Map->SetAutoScroll(true);
    CompleteToolbar = OptionFlag("complete", false);
    Map->SetAlternativeHighlighting(OptionFlag("highlight", false));
    PbemEncryption = OptionFlag("encrypt", false);
    PbemNoFileSave = OptionFlag("nosave", false);
    HexInfo->SetHexInfoSide(OptionNumber("info", 0, 3));
    AskBeforeAdvancing = OptionFlag("ask", false);
    ContinuousAction = OptionFlag("continuous", false);
    Map->SetDivisionalMarkings(OptionFlag("divisional", false));
    Map->SetAltLabelStyle(OptionFlag("altlabels", false));
    Map->SetCounters3D(OptionFlag("counters", true));
}

void CoreFrame::SaveSettings()
{
    WriteOption("intro", Introduction);
    WriteOption("prompt", PromptForScenario);
    WriteOption("beep", Map->BeepOnError());
    WriteOption("blink", Map->BlinkHotSpot());
    WriteOption("smooth", Map->SmoothScroll());
    WriteOption("icons", Map->GraphicalUnitIcons());
    WriteOption("outlines", Map->HexOutlinesShown());
    WriteOption("sound", SoundEffects);
    WriteOption("background", BackgroundSound);
    WriteOption("save", AutoSave);
    WriteOption("last", LastView);
    // With LastView on, the view mode in use at closing is stored as the initial one, so the next
    // start loads it into InitialView. Otherwise the chosen initial view is kept.
    WriteOption("initial", LastView ? Map->GetViewMode() : InitialView);
    WriteOption("auto", Map->IsAutoScroll());
    WriteOption("complete", CompleteToolbar);
    WriteOption("highlight", Map->AlternativeHighlighting());
    WriteOption("encrypt", PbemEncryption);
    WriteOption("nosave", PbemNoFileSave);
    WriteOption("info", HexInfo->HexInfoSide());
    WriteOption("ask", AskBeforeAdvancing);
    WriteOption("continuous", ContinuousAction);
    WriteOption("divisional", Map->DivisionalMarkings());
    WriteOption("altlabels", Map->AltLabelStyle());
    WriteOption("counters", Map->Counters3D());
}

// ---- Bars and menus ----

void CoreFrame::CreateStatusBar()
{
    StatusBar = std::make_unique<GameStatusBar>();
    StatusBar->CreateGameStatusBar(this);
}

void CoreFrame::CreateToolBar()
{
    RegisterToolBarStrings();
    Tools = std::make_unique<ToolBar>();
    // On failure Tools still holds an object, but one without a window, which is why the layout
    // and wrapping code asks IsCreated as well as the pointer.
    if (!Tools->CreateBar(this, CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED)) return;
    Tools->SetSizes(Size(27, 26), Size(20, 20));
    int bitmap = 1;
    // The width of the screen decides, not that of the window, so resizing the window does not
    // change the set of buttons.
    const std::vector<unsigned>& set = ToolBarSet(CompleteToolbar, GetSystemMetrics(SM_CXSCREEN), &bitmap);
    Tools->SetButtons(set);
    Tools->SetBitmapName(BitmapResourceName(bitmap).Text());
}

// The set is chosen only when the bar is created, so a changed CompleteToolbar needs a new bar.
// The new bar starts from its plain list, so the turn or phase command must be put in again, and
// its height may differ, so the children are laid out afresh.
void CoreFrame::RebuildToolBar()
{
    if (Tools) Tools->DestroyWindow();
    Tools.reset();
    CreateToolBar();
    SetTurnMenuLabels();
    LayOutChildren();
}

void CoreFrame::WrapToolBar(int width)
{
    if (Tools && Tools->IsCreated()) WrapToolBarButtons(*Tools, width);
}

void CoreFrame::ToggleFullScreenMap()
{
    FullScreenMap = !FullScreenMap;
    LayOutChildren();
}

void CoreFrame::SetAiMenuLabels()
{
    static const char* const kControls[] = {" (Manual)", " (Automatic)", " (Automatic with Fog-of-War)"};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            // The menu ids run in steps of three per side: side 1 with control 2 is
            // ID_AI_SIDE0_MANUAL + 5. New control kinds would need this numbering changed too.
            const String label = ConcatStringText(String(SideName(side)), kControls[i]);
            mainMenu.SetItemText(static_cast<unsigned>(ID_AI_SIDE0_MANUAL + 3 * side + i), label.Text());
        }
    }
    mainMenu.RemoveMenu(ID_CMD_USE_ALTERNATE_FIRE);
    mainMenu.RemoveMenu(ID_SHADE_SAM_COVERAGE);
    DrawMenuBar();
}

// Makes the "Next" entry and its button carry the phase command when rule 1 is on and the turn
// command when it is off. It can be called again after any rule change, as it works in both
// directions.
void CoreFrame::SetTurnMenuLabels()
{
    const bool phased = Game->RuleIsOn(1);
    const unsigned from = phased ? ID_TURN_NEXT_TURN : ID_TURN_NEXT_PHASE;
    const unsigned to = phased ? ID_TURN_NEXT_PHASE : ID_TURN_NEXT_TURN;
    mainMenu.SetMenuString(1, phased ? "Phase" : "Turn");
    mainMenu.ModifyMenu(from, to, "Next");
    if (Tools) {
        const int index = Tools->CommandToIndex(from);
        // A negative index means the bar has no button with the old id, for instance because it
        // was already switched. The button's picture is kept and only its command changes.
        if (index >= 0) Tools->SetButtonInfo(index, to, TBBS_BUTTON, Tools->GetButton(index).image);
    }
    DrawMenuBar();
}

void CoreFrame::PlayIntroduction()
{
    Backdrop = std::make_unique<BackdropDialog>();
    Backdrop->Create(nullptr);
    String path;
    JoinFolderPath(path, VideosFolder.Text(), "intro.avi");
    VideoDialog("VideoDialog", Backdrop.get(), path.Text()).DoModal();
    PictureDialog("BlankDialog", Backdrop.get(), SoundEffects ? "Media/cover.wav" : nullptr, "cover.bmp", 2000).DoModal();
    BringWindowToTop();
    // Posted rather than destroyed at once, so the backdrop closes when the message loop gets to
    // it, after the frame has come to the top. The object itself stays in Backdrop.
    Backdrop->PostMessage(WM_CLOSE);
}

void CoreFrame::PlayNuclearVideo()
{
    StopBackground();
    MessageBox("Nuclear Scenario Termination Option invoked", "Nuclear War", MB_OK);
    // The introduction may have left its backdrop object behind, so it is removed before a new one
    // takes its place.
    if (Backdrop) {
        Backdrop->DestroyWindow();
        Backdrop.reset();
    }
    Backdrop = std::make_unique<BackdropDialog>();
    Backdrop->Create(nullptr);
    String path;
    JoinFolderPath(path, "Media", "nuclear.avi");
    // The Media folder is tried first, and the configured videos folder serves when the file is
    // not there.
    if (!FileExists(path.Text())) JoinFolderPath(path, VideosFolder.Text(), "nuclear.avi");
    VideoDialog("VideoDialog", Backdrop.get(), path.Text()).DoModal();
    BringWindowToTop();
    Backdrop->PostMessage(WM_CLOSE);
}

// ---- Frame operations ----

void CoreFrame::AfterGameLoaded()
{
    // Both sides to manual control without fog of war, until the battle
    // object's own reset of the computer control comes (its reset must keep
    // the battle that was just loaded).
    for (int side = 0; side < 2; ++side) {
        Game->aiControl[side] = 0;
        Game->fogOfWar[side] = false;
    }
    ModifiedFlag = false;
    RefreshStatus();
    ClearMoveUndo();
    // An empty virtual call in this layer; derived layers do their own work here, before the map
    // is redrawn.
    PhaseHook();
    Map->SetShadeMode(0);
    Map->RedrawAll();
    // A battle without a title (none loaded yet) keeps the program's name.
    SetWindowText(Game->title.Empty() ? AppTitleText.Text() : Game->title.Text());
    UpdateStatusBar();
    RedrawHotSpot();
}

// Takes the views over to the new turn or phase. The menu labels are set again because the
// battle's rules decide between phase and turn, and the map moves to the battle's start hex last,
// once the views have been refreshed.
bool CoreFrame::RefreshAfterTurnChange()
{
    RefreshStatus();
    SetTurnMenuLabels();
    Map->SetGroundCondition(Game->conditions, false);
    Map->ResetGameView();
    HexInfo->ReloadUnitPictures();
    PhaseHook();
    // A battle without a title (none loaded yet) keeps the program's name.
    SetWindowText(Game->title.Empty() ? AppTitleText.Text() : Game->title.Text());
    UpdateStatusBar();
    RedrawHotSpot();
    const Pair start = Game->StartViewHex();
    GoToHex(start.x, start.y, true);
    return true;
}

String& CoreFrame::GetStatusText(String& text)
{
    // The text goes into the caller's string, and the returned reference is that same string, so
    // it lives only as long as the caller keeps it.
    text = Game->StatusText();
    return text;
}

void CoreFrame::ToggleUnitIcons() { Map->SetGraphicalUnitIcons(!Map->GraphicalUnitIcons()); }
