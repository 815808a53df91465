/*
 * Checks how the jump dialog sizes itself, redraws and turns a click into a map point. The size
 * depends on the map's columns and rows alone and is checked from a table; the rest needs the
 * fixture's frame, its 40 by 30 battle and a MapView built on both. DoModal returns only when the
 * dialog has ended, so a script queued beforehand does the clicking and stores what it sees for
 * the checks afterwards.
 */
#include "shell/JumpDialog.h"

#include <filesystem>
#include <memory>

#include "mapview/MapView.h"
#include "ai/GameState.h"
#include "model/HexMap.h"
#include "tests/shell/ShellFixture.h"

namespace {

TEST(JumpDialogSize, TheWindowFollowsTheMapsShape)
{
    // Fractions are dropped: 533 / 2 = 266.5 gives 266, and 533 * 3 / 4 = 399.75 gives 399.
    struct Case {
        int columns, rows;
        Size size;
        const char* what;
    } cases[] = {
        {40, 30, Size(266, 240), "tall for its width and small: 533 x 480 halved"},
        {200, 100, Size(640, 384), "wide: 640 across"},
        {80, 60, Size(399, 360), "middling: 533 x 480 at three quarters"},
        {64, 48, Size(399, 360), "just not small: three quarters"},
        {96, 72, Size(533, 480), "just not middling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JumpDialog::JumpWindowSize(c.columns, c.rows), c.size);
    }
}

class JumpDialogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        saved = std::filesystem::current_path();
        // The working directory belongs to the whole process, so TearDown puts the saved one back.
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        hb().SetScreenSize(Size(1280, 1024));
        ASSERT_TRUE(frame.Create("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(100, 100, 900, 700), nullptr));
        battle.map = HexMap(40, 30);
        battle.ResizeGrids();
        view = std::make_unique<MapView>(&battle);
        ASSERT_TRUE(view->Create("", WS_CHILD | WS_VISIBLE, Rect(0, 0, 600, 400), &frame, 10));
    }
    void TearDown() override
    {
        view->DestroyWindow();
        view.reset();
        frame.DestroyWindow();
        std::filesystem::current_path(saved);
        ShellTest::TearDown();
    }

    std::filesystem::path saved;
    Window frame;
    // Declared before view, which is given its address, so that it is destroyed after it.
    GameState battle;
    std::unique_ptr<MapView> view;
};

TEST_F(JumpDialogTest, OpensSizedAndCentredRedrawsEverySecondAndAClickPicksThePoint)
{
    JumpDialog dialog("JumpDialog", &frame, view.get());
    Rect rect;
    size_t presentsAtOpen = 0;
    size_t presentsLater = 0;
    hb().ExpectDialog("Jump Dialog", [&](Dialog& d) {
        rect = d.GetWindowRect();
        hb().RunFor(10);
        presentsAtOpen = hb().presents.size();
        hb().RunFor(3000);
        presentsLater = hb().presents.size();
        hb().Click(d, Point(133, 60));
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(rect.Width(), 266);
    EXPECT_EQ(rect.Height(), 240);
    EXPECT_EQ(rect.CenterPoint(), frame.GetWindowRect().CenterPoint());
    EXPECT_GT(presentsAtOpen, 0u);
    EXPECT_GE(presentsLater, presentsAtOpen + 3);
    // Multiplying comes before dividing: 133 / 266 alone would be 0 in integers, while the click
    // has to land halfway across the map and a quarter down.
    EXPECT_EQ(dialog.ChosenMapPoint(),
              Point(133 * view->MapPixelWidth() / 266, 60 * view->MapPixelHeight() / 240));
}

TEST_F(JumpDialogTest, WithoutAMapItEndsAtOnce)
{
    GameState none;
    none.map.DestroyHexMap();  // a battle with no map
    none.map.columns = none.map.rows = 0;
    MapView empty(&none);
    JumpDialog dialog("JumpDialog", &frame, &empty);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
