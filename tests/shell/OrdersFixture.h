#pragma once
// The small battle of the order tests: an Axis stack on the road four hexes
// west of Ostrel, an Axis infantry stack next to two spotted Russian units,
// and an Axis artillery battalion in range of them with its regiment's HQ to
// spot for it. Manual Defensive Fire off.

#include <memory>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "shell/GameStatusBar.h"


// A main window whose control a test takes away.
class RemoteFrame : public MainFrame {
public:
    RemoteFrame() : MainFrame("", 0, false) {}
    bool HasControl() override { return control; }
    void PlayIn(int mode) { PlayMode = mode; }
    bool control = true;
};

constexpr int kRoadX = 3, kRoadY = 14;      // the Axis stack on the road
constexpr int kTownX = 7, kTownY = 14;      // Ostrel, empty
constexpr int kInfantryX = 23, kInfantryY = 20;
constexpr int kEnemyX = 24, kEnemyY = 20;   // two Russian units, spotted

class OrdersTest : public FrameTest {
protected:
    RemoteFrame& StartOrdersBattle()
    {
        app->WriteProfileInt("Options", "intro", 0);
        AppTitleText.AssignText("Tarvel '51");
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        auto made = std::make_unique<RemoteFrame>();
        RemoteFrame& f = *made;
        frame = std::move(made);
        EXPECT_TRUE(f.Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
        app->SetMainWindow(&f);
        hb().ExpectDialog("ChooseDialog", [](Dialog& d) { d.UserPress(IDOK); });
        hb().ExpectDialog("PhaseDialog", [](Dialog& d) { d.UserPress(IDOK); });
        EXPECT_TRUE(f.StartScenario(TARVEL_TEST_DATA "/scn/orders.scn"));
        f.RecordNotifications(true);
        f.ModifiedFlag = false;
        return f;
    }
    // The hot spot on the hex with its first `count` lines selected.
    static void Select(MainFrame& f, int x, int y, int count)
    {
        f.PlaceHotSpot(x, y);
        for (int i = 0; i < count; ++i) f.HexInfo->UnitList().SetSel(i, true);
    }
    static void OrderAt(MainFrame& f, int x, int y)
    {
        f.Map->SetLastClickedHex(x, y);
        f.OnMapOrder();
    }
    static std::string Pane0(MainFrame& f) { return f.StatusBar->GetPaneText(0).Std(); }
    static void Command(MainFrame& f, unsigned id) { f.SendMessage(WM_COMMAND, id); }
    using Names = std::vector<std::string>;
};

