/*
 * Checks how mouse input and scroll requests act on the map: which hex becomes the hot spot, which
 * callbacks run and where the view ends up. Mouse messages go through the headless platform, and
 * Send pumps the application until it is idle, so a test can look at the results at once. The
 * recording subclass notes hot-spot and scroll calls and passes them on, so the map's real state
 * can be checked as well. The last tests cover picture loading and the blink timer.
 */
#include "mapview/MapInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "model/HexMap.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "tests/mapview/MapWindowFixture.h"

namespace fs = std::filesystem;

namespace {

// Records what the chain is asked to do.
class RecordingMap : public MapInteraction {
public:
    using MapInteraction::MapInteraction;
    void SetHotSpot(int column, int row) override
    {
        hotSpotCalls.push_back({column, row});
        MapInteraction::SetHotSpot(column, row);
    }
    void ScrollSurfacesX(int pixels) override
    {
        scrolls.push_back({pixels, 0});
        MapInteraction::ScrollSurfacesX(pixels);
    }
    void ScrollSurfacesY(int pixels) override
    {
        scrolls.push_back({0, pixels});
        MapInteraction::ScrollSurfacesY(pixels);
    }
    std::vector<HexCoord> hotSpotCalls;
    std::vector<Point> scrolls;
};

class MapInteractionTest : public MapWindowFixture {
protected:
    void SetUp() override
    {
        OpenFrame(Size(1024, 768), Size(1000, 700));
        // A fatal assertion inside OpenFrame ends just that function, so SetUp has to ask for it
        // before it uses the frame.
        ASSERT_FALSE(HasFatalFailure());
        view = std::make_unique<RecordingMap>(&map);
        ASSERT_TRUE(view->Create("", 0, Rect(0, 0, 400, 300), &frame, 10));
        view->SetLeftPressCallback(NewCallback(&press, &CallCounter::Count));
        view->SetLeftReleaseCallback(NewCallback(&release, &CallCounter::Count));
        view->SetDoubleClickCallback(NewCallback(&dbl, &CallCounter::Count));
        view->SetRightPressCallback(NewCallback(&right, &CallCounter::Count));
    }
    void TearDown() override
    {
        // The map window was created inside the frame, so it goes before the frame is closed.
        view->DestroyWindow();
        view.reset();
        CloseFrame();
    }
    // The client point at a hex centre.
    Point At(int column, int row) const
    {
        return Point(view->HexCenterX(column, row) - view->ScrollOffsetX(),
                     view->HexCenterY(column, row) - view->ScrollOffsetY());
    }
    void Send(unsigned message, Point p)
    {
        Headless().MouseMessage(*view, message, p);
        app.PumpUntilIdle();
    }

    HexMap map{60, 50};
    std::unique_ptr<RecordingMap> view;
    CallCounter press, release, dbl, right;
};

TEST_F(MapInteractionTest, PressMovesTheHotSpotOnlyToAnotherHexButAlwaysCallsBack)
{
    Send(WM_LBUTTONDOWN, At(0, 0));
    // The hot spot starts at (0, 0), so a press there moves nothing, yet the callback still runs.
    EXPECT_TRUE(view->hotSpotCalls.empty());
    EXPECT_EQ(press.calls, 1);
    Send(WM_LBUTTONUP, At(0, 0));
    Send(WM_LBUTTONDOWN, At(3, 2));
    ASSERT_EQ(view->hotSpotCalls.size(), 1u);
    EXPECT_EQ(view->hotSpotCalls[0], (HexCoord{3, 2}));
    EXPECT_EQ(view->HotSpot(), (HexCoord{3, 2}));
    EXPECT_EQ(press.calls, 2);
    EXPECT_TRUE(view->ButtonHeld());
}

TEST_F(MapInteractionTest, ReleaseCallsBackOnlyForADragFromTheHotSpot)
{
    // A click on one hex is no drag.
    Send(WM_LBUTTONDOWN, At(2, 2));
    Send(WM_LBUTTONUP, At(2, 2));
    EXPECT_EQ(release.calls, 0);
    EXPECT_EQ(view->LastClickedHex(), (HexCoord{2, 2}));
    EXPECT_FALSE(view->ButtonHeld());
    // A release without a press only stores the hex.
    Send(WM_LBUTTONUP, At(4, 1));
    EXPECT_EQ(release.calls, 0);
    EXPECT_EQ(view->LastClickedHex(), (HexCoord{4, 1}));
    // Press on one hex, release on another.
    Send(WM_LBUTTONDOWN, At(2, 2));
    Send(WM_LBUTTONUP, At(5, 3));
    EXPECT_EQ(release.calls, 1);
    // The release hex is stored while the hot spot stays at the press, so the two give the end and
    // the start of the drag.
    EXPECT_EQ(view->LastClickedHex(), (HexCoord{5, 3}));
    EXPECT_EQ(view->HotSpot(), (HexCoord{2, 2}));
}

TEST_F(MapInteractionTest, DoubleClickAfterAPressRunsBothCallbacksAndRightPressStoresTheHex)
{
    Headless().DoubleClick(*view, At(3, 3));
    app.PumpUntilIdle();
    EXPECT_EQ(press.calls, 1);
    EXPECT_EQ(dbl.calls, 1);
    EXPECT_EQ(release.calls, 0);
    Send(WM_RBUTTONDOWN, At(6, 4));
    EXPECT_EQ(right.calls, 1);
    EXPECT_EQ(view->LastClickedHex(), (HexCoord{6, 4}));
    EXPECT_EQ(view->HotSpot(), (HexCoord{3, 3}));
}

TEST_F(MapInteractionTest, ScrollPosToShowHexKeepsTheCentralHalf)
{
    // Twenty-one column pitches and a few pixels give 20 counted columns, which the numbers below
    // rely on.
    view->MoveWindow(0, 0, 21 * view->ColumnPitch() + 5, 300);
    int vc = 0, vr = 0;
    view->VisibleHexCounts(vc, vr);
    ASSERT_EQ(vc, 20);
    view->SetHScrollPosQuiet(10);
    // At position 10 the columns 10 to 29 show, and 15 to 25 need no scrolling. Outside that range
    // the position moves by the distance to it: column 12 is 3 short of 15 and gives 7, column 27
    // is 2 past 25 and gives 12. Column 2 would give -3 and is held at 0.
    const struct {
        int column, expected;
    } cases[] = {{15, 10}, {20, 10}, {25, 10}, {14, 9}, {12, 7}, {27, 12}, {26, 11}, {2, 0}};
    for (const auto& c : cases) {
        int h = -1, v = -1;
        view->ScrollPosToShowHex(c.column, view->GetVScrollPos(), h, v);
        EXPECT_EQ(h, c.expected) << "column " << c.column;
    }
    int h = 0, v = 0;
    view->ScrollPosToShowHex(59, 0, h, v);
    // Column 59 is 34 past 25, and the result stops at the scroll maximum.
    EXPECT_EQ(h, view->GetHScrollMax());
}

TEST_F(MapInteractionTest, SmoothScrollStepsOneLineAtATimeColumnsFirst)
{
    view->SetHScrollPosQuiet(3);
    view->SetVScrollPosQuiet(4);
    int vc = 0, vr = 0;
    view->VisibleHexCounts(vc, vr);
    view->scrolls.clear();
    // The target that centres (5 + vc / 2, 2 + vr / 2) is scroll position (5, 2).
    view->ScrollToHex(5 + vc / 2, 2 + vr / 2, true);
    EXPECT_EQ(view->GetHScrollPos(), 5);
    EXPECT_EQ(view->GetVScrollPos(), 2);
    const int px = view->ColumnPitch(), py = view->HexHeight();
    // Going from 3 to 5 shifts the picture left twice, and going from 4 to 2 shifts it down twice;
    // the pixel sign is opposite to the change in scroll position.
    const std::vector<Point> expected = {{-px, 0}, {-px, 0}, {0, py}, {0, py}};
    EXPECT_EQ(view->scrolls, expected);

    view->SetSmoothScroll(false);
    view->scrolls.clear();
    view->ScrollToHex(0, 0, true);
    EXPECT_EQ(view->GetHScrollPos(), 0);
    EXPECT_EQ(view->GetVScrollPos(), 0);
    // Without smooth scrolling a jump may use two shifts at most, however far it goes.
    EXPECT_LE(view->scrolls.size(), 2u);
}

TEST_F(MapInteractionTest, ViewChangesKeepTheCentreOrTheHotSpotAndJumpsCentre)
{
    view->ScrollTo(10, 8);
    int vc = 0, vr = 0;
    view->VisibleHexCounts(vc, vr);
    // Worked out with the counts of the old mode. They are read again after the change, because
    // another mode can show a different number of hexes.
    const HexCoord centre{10 + vc / 2, 8 + vr / 2};
    view->ChangeViewMode(2, true);
    EXPECT_EQ(view->GetViewMode(), 2);
    view->VisibleHexCounts(vc, vr);
    EXPECT_EQ(view->GetHScrollPos(), std::clamp(centre.column - vc / 2, 0, view->GetHScrollMax()));
    EXPECT_EQ(view->GetVScrollPos(), std::clamp(centre.row - vr / 2, 0, view->GetVScrollMax()));

    view->SetHotSpot(30, 25);
    // With false the view centres on the hot spot instead of keeping the old centre.
    view->ChangeViewMode(1, false);
    view->VisibleHexCounts(vc, vr);
    EXPECT_EQ(view->GetHScrollPos(), std::clamp(30 - vc / 2, 0, view->GetHScrollMax()));
    EXPECT_EQ(view->GetVScrollPos(), std::clamp(25 - vr / 2, 0, view->GetVScrollMax()));

    // The point is in map pixels, so no scroll offset is taken off as in At.
    view->JumpToMapPoint(Point(view->HexCenterX(40, 30), view->HexCenterY(40, 30)));
    EXPECT_EQ(view->HotSpot(), (HexCoord{40, 30}));
    int h = 0, v = 0;
    view->CenteredScrollPos(40, 30, h, v);
    EXPECT_EQ(view->GetHScrollPos(), h);
    EXPECT_EQ(view->GetVScrollPos(), v);
}

TEST_F(MapInteractionTest, MissingOrShortPicturesGiveNoPictureAndNoMessage)
{
    EXPECT_NE(view->FiringPicture(), nullptr);
    EXPECT_NE(view->ExplosionPicture(), nullptr);
    const fs::path dir = fs::temp_directory_path() / ("tarvel_mapinteraction_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Map");
    // The stream stops at the first zero byte of the literal, so the file holds three bytes, too
    // few for a bitmap header.
    std::ofstream(dir / "Map" / "short.bmp", std::ios::binary) << "BM\x10\0\0\0";
    // Pictures are looked up in Map below the current directory, so moving here hides the real
    // ones.
    fs::current_path(dir);
    EXPECT_EQ(MapTerrain::LoadMapPicture("short.bmp"), nullptr);
    EXPECT_EQ(MapTerrain::LoadMapPicture("absent.bmp"), nullptr);
    EXPECT_EQ(MapTerrain::LoadMapPicture("3DFiring100.bmp"), nullptr);
    EXPECT_TRUE(Headless().messageBoxes.empty());
    // Going back lets the next load succeed and leaves the temporary directory before it is
    // removed.
    fs::current_path(TARVEL_BUILD_DATA);
    EXPECT_NE(MapTerrain::LoadMapPicture("2DSymbolsLg.bmp"), nullptr);
    fs::remove_all(dir);
}

TEST_F(MapInteractionTest, BlinkingOffAtCreationStartsNoTimer)
{
    RecordingMap still(&map);
    // Blinking is switched off before Create, as the timer would be started during creation.
    still.SetBlinkHotSpot(false);
    ASSERT_TRUE(still.Create("", 0, Rect(0, 0, 200, 200), &frame, 11));
    still.RedrawAll();
    app.PumpUntilIdle();
    // Presents of the first drawing are dropped, so the count covers the 2000 ms of idle time
    // alone.
    Headless().presents.clear();
    Headless().RunFor(2000);
    EXPECT_TRUE(still.HotSpotOutlineVisible());
    std::size_t own = 0;
    // The fixture's own map is open too and may present meanwhile, so the count goes by window.
    for (const PresentCall& p : Headless().presents) own += p.window == still.GetHandle() ? 1 : 0;
    EXPECT_EQ(own, 0u);
    still.DestroyWindow();
}

}  // namespace
