/*
 * Tests the frame around the map: layout, tool bar, menu labels, stored options, sound, keyboard
 * and mouse. The first tests call the layout functions with plain numbers, while the later ones
 * build a frame through the fixture and some start the demo battle in it. Options have to be
 * stored before MakeFrame, as the frame takes them over while it is built and writes them back
 * when its window is destroyed. Key presses, clicks and switches of the active application take
 * effect in PumpUntilIdle, so the state is checked after it.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "shell/CoreFrame.h"
#include "shell/GameStatusBar.h"
#include "mapview/HexInfoWnd.h"
#include "shell/MenuIds.h"
#include "shell/PresentationDialogs.h"
#include "shell/SoundWnd.h"
#include "FrameFixture.h"

namespace {

struct LayoutRow {
    const char* what;
    int side;
    bool fullScreen;
    Rect map;
    Rect info;
};

// A client area of 1000 x 700 with a tool bar to y 30 and a status bar of 20.
TEST(FrameLayoutTest, MapAndHexInfoWndBySide)
{
    // The usable height runs from 30 to 700 - 20 = 680. At the left or right the info window takes
    // 188 of the width, so on the right it starts at 1000 - 188 = 812. At the top or bottom it
    // takes 125 of the height, which gives 30 + 125 = 155 and 680 - 125 = 555.
    const LayoutRow rows[] = {
        {"left", 0, false, Rect(188, 30, 1000, 680), Rect(0, 30, 188, 680)},
        {"right", 1, false, Rect(0, 30, 812, 680), Rect(812, 30, 1000, 680)},
        {"top", 2, false, Rect(0, 155, 1000, 680), Rect(0, 30, 1000, 155)},
        {"bottom", 3, false, Rect(0, 30, 1000, 555), Rect(0, 555, 1000, 680)},
        {"full screen map", 2, true, Rect(0, 30, 1000, 680), Rect()},
    };
    for (const LayoutRow& r : rows) {
        const FrameLayout l = ComputeFrameLayout(1000, 700, 30, 20, r.side, r.fullScreen);
        EXPECT_EQ(l.map, r.map) << r.what;
        EXPECT_EQ(l.infoShown, !r.fullScreen) << r.what;
        // A hidden info window has no rectangle worth comparing.
        if (!r.fullScreen) {
            EXPECT_EQ(l.info, r.info) << r.what;
        }
    }
}

TEST(FrameLayoutTest, ToolBarSetByScreenWidth)
{
    struct Row {
        bool complete;
        int width;
        size_t buttons;
        int bitmap;
    };
    // Widths on both sides of the limits 800 and 1024. A complete set ignores the width, so 640
    // still gets all 40 buttons.
    for (const Row& r : {Row{false, 799, 26, 3}, Row{false, 800, 32, 2}, Row{false, 1023, 32, 2},
                         Row{false, 1024, 40, 1}, Row{true, 640, 40, 1}}) {
        int bitmap = 0;
        EXPECT_EQ(ToolBarSet(r.complete, r.width, &bitmap).size(), r.buttons) << r.width;
        EXPECT_EQ(bitmap, r.bitmap) << r.width;
    }
    EXPECT_EQ(ToolBarSet(false, 640)[2], 201u);
    EXPECT_EQ(ToolBarSet(false, 640).back(), 1009u);
}

using CoreFrameTest = FrameTest;

TEST_F(CoreFrameTest, ToolBarWrapsAtTheLastSeparatorBeforeTheEdge)
{
    MainFrame& f = MakeFrame();
    ToolBar& bar = *f.Tools;
    ASSERT_EQ(bar.GetCount(), 40);  // the headless screen is 1024 wide
    // Buttons are 27 wide from x = 3, separators 8: button 8 (id 305) spans 162..189, and 189 + 13 reaches 202.
    WrapToolBarButtons(bar, 202);
    std::vector<int> wrapped;
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetButton(i).wrapped) wrapped.push_back(i);
    }
    // Just reaching the edge counts as not fitting: 189 + 13 is 202, not less than it. The mark
    // sits on the separator at index 7, ahead of the button that has to move down.
    EXPECT_EQ(wrapped, std::vector<int>{7});
    // 310 (297..324) fits in 338; 504 (332..359) is the first that does not.
    WrapToolBarButtons(bar, 338);
    // With the 13 added, button 310 ends at 337 and stays inside 338, while 504 would end at 372.
    // The break moves to the separator between them, index 14, and the old mark at 7 must go, or
    // the bar would break twice.
    EXPECT_FALSE(bar.GetButton(7).wrapped);
    EXPECT_TRUE(bar.GetButton(14).wrapped);
    EXPECT_EQ(bar.RowCount(), 2);
    WrapToolBarButtons(bar, 5000);
    EXPECT_EQ(bar.RowCount(), 1);
}

TEST_F(CoreFrameTest, MenuRelabelsForThePhaseRule)
{
    MainFrame& f = MakeFrame();
    Menu& menu = f.MainMenu();
    EXPECT_EQ(menu.FindItem(ID_CMD_USE_ALTERNATE_FIRE), nullptr);
    EXPECT_EQ(menu.FindItem(ID_SHADE_SAM_COVERAGE), nullptr);

    // The labels don't follow the rules by themselves, so SetTurnMenuLabels is called after each
    // change. It swaps the command id as well as the text, in the menu and on tool bar button 6,
    // so only one of the two commands can be found at a time.
    f.Game->SetOptionalRules(1);
    f.SetTurnMenuLabels();
    EXPECT_STREQ(menu.GetMenuString(1).Text(), "Phase");
    EXPECT_NE(menu.FindItem(ID_TURN_NEXT_PHASE), nullptr);
    EXPECT_EQ(menu.FindItem(ID_TURN_NEXT_TURN), nullptr);
    EXPECT_EQ(f.Tools->GetItemID(6), unsigned(ID_TURN_NEXT_PHASE));

    f.Game->SetOptionalRules(0);
    f.SetTurnMenuLabels();
    EXPECT_STREQ(menu.GetMenuString(1).Text(), "Turn");
    EXPECT_NE(menu.FindItem(ID_TURN_NEXT_TURN), nullptr);
    EXPECT_EQ(f.Tools->GetItemID(6), unsigned(ID_TURN_NEXT_TURN));
    // Tip and prompt are looked up by id alone: the phase texts are there although the rules are
    // back at turns.
    EXPECT_STREQ(ToolBar::TipText(ID_TURN_NEXT_PHASE).Text(), "Next Phase");
    EXPECT_STREQ(ToolBar::PromptText(ID_TURN_NEXT_PHASE).Text(), "Advance to next phase");
}

TEST_F(CoreFrameTest, SettingsDefaultsAreWrittenBack)
{
    MakeFrame("", true);  // with "intro" = 0 stored
    // Destroying the window writes the options. The fallback -99 is none of the expected values,
    // so a key that was not written shows up as a mismatch.
    frame->DestroyWindow();
    EXPECT_EQ(app->GetProfileInt("Options", "intro", -99), 0);
    const std::vector<std::pair<const char*, int>> defaults = {
        {"prompt", 1},     {"beep", 1},     {"blink", 1},      {"smooth", 0},   {"icons", 0},
        {"outlines", 1},  {"sound", 1},      {"background", 1}, {"save", 1},     {"last", 0},     {"initial", 1},
        {"auto", 0},      {"complete", 0},   {"highlight", 0}, {"encrypt", 0},   {"nosave", 0},   {"info", 0},
        {"ask", 0},       {"continuous", 0}, {"divisional", 0}, {"altlabels", 0}, {"counters", 1}};
    for (const auto& [key, value] : defaults) {
        EXPECT_EQ(app->GetProfileInt("Options", key, -99), value) << key;
    }
}

TEST_F(CoreFrameTest, LastViewWritesTheViewAndBadNumbersFallBack)
{
    app->WriteProfileInt("Options", "last", 1);
    // 7 is no side, since they run from 0 to 3, and -2 is no view. Both must fall back to their
    // defaults, 0 and 1, instead of reaching the layout.
    app->WriteProfileInt("Options", "info", 7);
    app->WriteProfileInt("Options", "initial", -2);
    app->WriteProfileInt("Options", "auto", 0);
    MainFrame& f = MakeFrame();
    EXPECT_EQ(f.HexInfo->HexInfoSide(), 0);
    EXPECT_EQ(f.InitialView, 1);
    EXPECT_FALSE(f.Map->IsAutoScroll()) << "\"auto\" = 0 leaves the map's own setting";
    // With "last" set the view in use at the end becomes the next initial view, so 3 replaces the
    // number stored before.
    f.Map->StoreViewMode(kView3DZoomOut);
    f.DestroyWindow();
    EXPECT_EQ(app->GetProfileInt("Options", "initial", -1), 3);

    // The same change of view with "last" off: the stored 2 has to stay.
    app->WriteProfileInt("Options", "last", 0);
    app->WriteProfileInt("Options", "initial", 2);
    app->WriteProfileInt("Options", "info", 2);
    // The old frame object goes before the next one is built from the new settings.
    frame.reset();
    MainFrame& g = MakeFrame();
    EXPECT_EQ(g.HexInfo->HexInfoSide(), 2);
    g.Map->StoreViewMode(kView3DZoomOut);
    g.DestroyWindow();
    EXPECT_EQ(app->GetProfileInt("Options", "initial", -1), 2);
}

TEST_F(CoreFrameTest, TheHexInfoWndFollowsItsSideAndFullScreenHidesIt)
{
    // Side 2 puts the info window on top, as a strip 125 high right under the tool bar. Full
    // screen hides it, and the map moves up to the tool bar's lower edge.
    app->WriteProfileInt("Options", "info", 2);
    MainFrame& f = MakeFrame();
    f.MoveWindow(Rect(0, 0, 900, 700));
    const int top = f.Tools->GetWindowRectInParent().bottom;
    EXPECT_EQ(f.HexInfo->GetWindowRectInParent(), Rect(0, top, 900, top + 125));
    EXPECT_EQ(f.Map->GetWindowRectInParent().top, top + 125);
    f.ToggleFullScreenMap();
    EXPECT_FALSE(f.HexInfo->IsWindowVisible());
    EXPECT_EQ(f.Map->GetWindowRectInParent().top, top);
}

TEST_F(CoreFrameTest, MinimisingStopsTheBackgroundAndRestoringStartsAnother)
{
    MainFrame& f = MakeFrame();
    f.PlayRandomBackground();
    // Kept for the comparison after restoring; an id of 0 means that nothing is playing.
    const int first = f.BackgroundSoundId;
    ASSERT_NE(first, 0);
    f.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(f.BackgroundSoundId, 0);
    EXPECT_TRUE(f.Minimised);
    EXPECT_EQ(f.SoundPlayer->StreamCount(), 0);
    // Restoring must start a sound again, and a different one from before.
    f.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));
    EXPECT_FALSE(f.Minimised);
    EXPECT_NE(f.BackgroundSoundId, 0);
    EXPECT_NE(f.BackgroundSoundId, first);

    // With the option off even a direct request to play is ignored.
    f.BackgroundSound = false;
    f.StopBackground();
    f.PlayRandomBackground();
    EXPECT_EQ(f.BackgroundSoundId, 0);
}

TEST_F(CoreFrameTest, FireWithSoundOffIn2DWaitsTheActionDelay)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    f.StopBackground();  // the battle's start plays one
    f.SoundEffects = false;
    // Any unit will do as the one that fires, so the search stops at the first it meets, column by
    // column.
    const UnitNode* unit = nullptr;
    for (int x = 0; x < f.Game->map.columns && unit == nullptr; ++x)
        for (int y = 0; y < f.Game->map.rows && unit == nullptr; ++y) unit = f.Game->FirstUnitInHex(x, y);
    ASSERT_NE(unit, nullptr);
    const std::uint64_t before = hb().Clock();
    f.AnimateFire(unit->value, 1, 1, 2, 2);
    // Without sound to wait for, the shot is held for the action delay, 1500 by default.
    EXPECT_EQ(hb().Clock() - before, 1500u);
    f.ActionDelay = 0;
    f.AnimateFire(unit->value, 1, 1, 2, 2);
    // Measured from the same start, so an unchanged 1500 means that the second shot took no time
    // at all.
    EXPECT_EQ(hb().Clock() - before, 1500u);
    EXPECT_EQ(f.SoundPlayer->StreamCount(), 0);
}

TEST_F(CoreFrameTest, TheNuclearVideoPlaysAfterItsMessageOnAFreshBackdrop)
{
    MainFrame& f = MakeFrame();
    // Gives the video a running background sound to stop.
    f.PlayRandomBackground();
    hb().ExpectMessageBox("Nuclear War", IDOK);
    hb().ExpectDialog("VideoDialog", [](Dialog&) {});
    f.PlayNuclearVideo();
    EXPECT_EQ(f.BackgroundSoundId, 0);
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(hb().messageBoxes[0].text, "Nuclear Scenario Termination Option invoked");
    EXPECT_EQ(hb().PendingScripts(), 0u);
    ASSERT_NE(f.Backdrop, nullptr);
    // The backdrop still exists after the video and is hidden only when the waiting messages are
    // handled.
    app->PumpUntilIdle();
    EXPECT_FALSE(f.Backdrop->IsWindowVisible());
}

TEST_F(CoreFrameTest, AnInactiveApplicationPausesTheEdgeScrolling)
{
    MainFrame& f = MakeFrame();
    hb().ActivateApp(false);
    app->PumpUntilIdle();
    EXPECT_TRUE(f.Map->IsAutoScrollPaused());
    hb().ActivateApp(true);
    app->PumpUntilIdle();
    EXPECT_FALSE(f.Map->IsAutoScrollPaused());
}

TEST_F(CoreFrameTest, StatusErrorsBeepOnlyWithBeepOnError)
{
    MainFrame& f = MakeFrame();
    f.ShowStatusError("Units are not under your command");
    EXPECT_EQ(f.StatusBar->GetPaneText(0), String("Units are not under your command"));
    EXPECT_EQ(hb().beeps.size(), 1u);
    // The setting silences the beep only; one beep in total means that the second error added
    // none.
    f.Map->SetBeepOnError(false);
    f.ShowStatusError("Cannot select units while under Remote Control");
    EXPECT_EQ(hb().beeps.size(), 1u);
}

TEST_F(CoreFrameTest, CtrlTurnsMoveModeAndTheCursorFollows)
{
    MainFrame& f = MakeFrame();
    // The check mark stands for fire mode, so it is the opposite of IsMoveMode, and the map's
    // cursor changes along with it.
    CommandUI ui(ID_MOVE_FIRE_MODE);
    f.UpdateMoveModeUI(ui);
    EXPECT_TRUE(f.IsMoveMode());
    EXPECT_EQ(ui.check, 0);
    EXPECT_EQ(f.Map->GetCursorIndex(), 0);

    // Ctrl turns the mode round while it is held and leaves the stored mode alone.
    app->SetKeyState(VK_CONTROL, true);
    f.UpdateMoveModeUI(ui);
    EXPECT_FALSE(f.IsMoveMode());
    EXPECT_EQ(ui.check, 1);
    EXPECT_EQ(f.Map->GetCursorIndex(), 1);

    // The command switches the stored mode to fire, which the held Ctrl turns back into a move.
    // Once Ctrl is up the stored fire mode shows.
    f.SendMessage(WM_COMMAND, ID_MOVE_FIRE_MODE);
    EXPECT_TRUE(f.IsMoveMode()) << "fire mode with Ctrl held is a move";
    app->SetKeyState(VK_CONTROL, false);
    EXPECT_FALSE(f.IsMoveMode());
}

TEST_F(CoreFrameTest, ContinuousModeNeedsTheTestModeFirst)
{
    MainFrame& f = MakeFrame();
    // Without test mode the command is ignored silently, with neither a change nor a box.
    f.SendMessage(WM_COMMAND, ID_TEST_CONTINUOUS);
    EXPECT_FALSE(f.TestContinuous);
    EXPECT_TRUE(hb().messageBoxes.empty());

    hb().ExpectMessageBox("Continuous Mode", IDOK);
    // Ctrl+Alt+T switches test mode on. Both keys are let go before C, which has to arrive as a
    // plain key.
    hb().KeyDown(VK_CONTROL);
    hb().KeyDown(VK_MENU);
    hb().PressKey('T');
    hb().KeyUp(VK_MENU);
    hb().KeyUp(VK_CONTROL);
    hb().PressKey('C');
    app->PumpUntilIdle();
    EXPECT_TRUE(f.TestMode);
    EXPECT_TRUE(f.TestContinuous);
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(hb().messageBoxes[0].text, "Continuous mode on");
}

TEST_F(CoreFrameTest, ShiftShowsLabelsAndArrowsScrollTheMap)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    // A known origin, so the scroll positions below are simply the number of steps taken.
    f.Map->ScrollTo(0, 0);
    hb().KeyDown(VK_SHIFT);
    app->PumpUntilIdle();
    EXPECT_TRUE(f.Map->LabelsShown());
    hb().KeyUp(VK_SHIFT);
    hb().PressKey(VK_RIGHT);
    hb().PressKey(VK_DOWN);
    app->PumpUntilIdle();
    EXPECT_FALSE(f.Map->LabelsShown());
    EXPECT_EQ(f.Map->GetHScrollPos(), 1);
    EXPECT_EQ(f.Map->GetVScrollPos(), 1);

    // With the map window holding the focus the keys still reach the frame.
    f.Map->SetFocus();
    hb().PressKey(VK_RIGHT);
    app->PumpUntilIdle();
    EXPECT_EQ(f.Map->GetHScrollPos(), 2);
    f.HexInfo->SetFocus();
    // One step back from 2, this time with the focus in the info window.
    hb().PressKey(VK_LEFT);
    app->PumpUntilIdle();
    EXPECT_EQ(f.Map->GetHScrollPos(), 1);
}

TEST_F(CoreFrameTest, CommandRangeSkipsAFirstUnitThatIsNoHeadquarters)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    // A stack with an HQ, the HQ moved to the bottom under another unit.
    HexCoord hex{-1, -1};
    int hqPosition = 0;
    for (int x = 0; x < f.Game->map.columns && hex.column < 0; ++x) {
        for (int y = 0; y < f.Game->map.rows && hex.column < 0; ++y) {
            int p = 0;
            // Position of the first HQ in the stack, counted from 1, with 0 for none found.
            int hq = 0;
            for (const UnitNode* n = f.Game->FirstUnitInHex(x, y); n != nullptr; n = n->next) {
                ++p;
                if (hq == 0 && n->value.type->IsHqClass()) hq = p;
            }
            // In a stack of one the HQ would still be first after the move.
            if (hq == 0 || p < 2) continue;
            // Puts the HQ below the others, so its position becomes p, the size of the stack.
            // Setting hex then ends both loops.
            f.Game->UnitsToBottomOfStack(x, y, &hq, 1);
            hex = {x, y};
            hqPosition = p;
        }
    }
    ASSERT_GE(hex.column, 0) << "the demo battle has a stack with an HQ and another unit";
    // Guards the set-up: a second HQ in the stack could have come up to the first place.
    ASSERT_FALSE(f.Game->FirstUnitInHex(hex.column, hex.row)->value.type->IsHqClass());
    f.PlaceHotSpot(hex.column, hex.row);
    f.Map->SetShadeMode(2);
    f.HexInfo->UnitList().SetSel(0, true);
    // List lines count from 0, so the unit at position p is on line p - 1. The first unit is
    // selected too, and the method has to pass over it to find the HQ.
    f.HexInfo->UnitList().SetSel(hqPosition - 1, true);
    f.ShowCommandRangeOfSelection();
    EXPECT_EQ(f.Map->SelectedHex(), hex);
    EXPECT_EQ(f.Map->ShadeMode(), 2);

    // The HQ's side under fog of war turns the shading off.
    f.Game->fogOfWar[f.Game->FirstUnitInHex(hex.column, hex.row)->value.UnitSide()] = true;
    f.ShowCommandRangeOfSelection();
    EXPECT_EQ(f.Map->ShadeMode(), 0);
}

TEST_F(CoreFrameTest, ReachableHexesUnderFogOfWarAreNone)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    HexCoord hex{-1, -1};
    for (int x = 0; x < f.Game->map.columns && hex.column < 0; ++x)
        for (int y = 0; y < f.Game->map.rows && hex.column < 0; ++y)
            if (f.Game->FirstUnitInHex(x, y) != nullptr) hex = {x, y};
    f.PlaceHotSpot(hex.column, hex.row);
    f.HexInfo->UnitList().SetSel(0, true);
    f.ShowReachableOfSelection();
    // Makes sure that there is something to hide, or the empty result under fog would prove
    // nothing.
    EXPECT_FALSE(f.ReachableHexes.Empty());
    // Fog is set for the side that holds the hex, the one whose reach would be shown.
    f.Game->fogOfWar[f.Game->HexHolder(hex.column, hex.row)] = true;
    f.ShowReachableOfSelection();
    EXPECT_TRUE(f.ReachableHexes.Empty());
}

TEST_F(CoreFrameTest, TheStartedBattleShowsItsTitleStatusAndStartHex)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    EXPECT_STREQ(f.GetWindowText().Text(), f.Game->title.Text());
    EXPECT_EQ(f.StatusBar->GetPaneText(0), f.Game->StatusText());
    const Pair start = f.Game->StartViewHex();
    EXPECT_EQ(f.Map->HotSpot(), (HexCoord{start.x, start.y}));
    EXPECT_EQ(f.HexInfo->ShownHex(), f.Map->HotSpot());
    EXPECT_FALSE(f.Game->HexHasUnits(start.x, start.y));
    // A battle just started has never been saved, so it counts as changed.
    EXPECT_TRUE(f.ModifiedFlag);
}

TEST_F(CoreFrameTest, AClickMovesTheHotSpotIntoTheAreaAndADoubleClickSelectsItsUnits)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    f.Map->ScrollTo(0, 0);
    // The first hex from the top-left corner with a stack of two or more.
    HexCoord hex{-1, -1};
    int units = 0;
    for (int x = 0; x < f.Game->map.columns && hex.column < 0; ++x) {
        for (int y = 0; y < f.Game->map.rows && hex.column < 0; ++y) {
            int n = 0;
            for (const UnitNode* u = f.Game->FirstUnitInHex(x, y); u != nullptr; u = u->next) ++n;
            // Only a hex whose centre lies inside the map window can be clicked. This depends on
            // the scroll position, which is why the map goes to its origin first.
            if (n >= 2 && f.Map->HexCenterX(x, y) < f.Map->GetClientSize().cx &&
                f.Map->HexCenterY(x, y) < f.Map->GetClientSize().cy) {
                hex = {x, y};
                units = n;
            }
        }
    }
    ASSERT_GE(hex.column, 0);
    const Point centre(f.Map->HexCenterX(hex.column, hex.row), f.Map->HexCenterY(hex.column, hex.row));
    hb().Click(*f.Map, centre);
    app->PumpUntilIdle();
    EXPECT_EQ(f.Map->HotSpot(), hex);
    EXPECT_EQ(f.HexInfo->ShownHex(), hex);
    EXPECT_EQ(f.HexInfo->UnitList().GetCount(), units);
    // One click shows the stack but selects nothing; the double click below selects every unit in
    // it.
    EXPECT_EQ(f.HexInfo->UnitList().GetSelCount(), 0);
    char coordinates[32];
    std::snprintf(coordinates, sizeof coordinates, "(%d, %d)", hex.column, hex.row);
    EXPECT_EQ(f.StatusBar->GetPaneText(2), String(coordinates));

    hb().DoubleClick(*f.Map, centre);
    app->PumpUntilIdle();
    EXPECT_EQ(f.HexInfo->UnitList().GetSelCount(), units);
}

TEST_F(CoreFrameTest, AMissingScenarioSaysSo)
{
    MainFrame& f = MakeFrame();
    // Has to be queued first, since the box is answered inside StartScenario.
    hb().ExpectMessageBox("File Read Error", IDOK);
    EXPECT_FALSE(f.StartScenario("no such.scn"));
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(hb().messageBoxes[0].text, "Unable to open scenario file");
}

}  // namespace
