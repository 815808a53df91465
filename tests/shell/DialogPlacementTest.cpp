/*
 * Checks where PlaceDialogAtThreeQuarters puts a popup over the application's main window, which
 * each case builds, registers, measures against and tears down again on a screen of fixed size.
 */
#include "shell/DialogPlacement.h"

#include "platform/core/Application.h"
#include "platform/core/Window.h"
#include "tests/shell/ShellFixture.h"

namespace {

class DialogPlacementTest : public ShellTest {};

TEST_F(DialogPlacementTest, PlacedDialogsStayInsideTheMainWindowAndTheScreen)
{
    // In the first case the main window is 800 by 600, so three quarters across and down is (700,
    // 550), and a 200 by 100 dialog centred there starts at (600, 500).
    struct Case {
        Rect main;
        Size dialog;
        Point at;
        const char* what;
    } cases[] = {
        {Rect(100, 100, 900, 700), Size(200, 100), Point(600, 500), "fits: centre at three quarters"},
        {Rect(100, 100, 900, 700), Size(500, 400), Point(400, 300), "moved back from the right and bottom edges"},
        {Rect(100, 100, 900, 700), Size(1000, 700), Point(100, 100), "larger than the window: its top-left corner"},
        {Rect(-200, 600, 600, 1200), Size(300, 200), Point(250, 824), "a window partly off the screen"},
    };
    hb().SetScreenSize(Size(1280, 1024));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window main, dialog;
        ASSERT_TRUE(main.Create("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, c.main, nullptr));
        ASSERT_TRUE(dialog.Create("List", WS_POPUP, Rect(Point(0, 0), c.dialog), &main));
        app->SetMainWindow(&main);
        PlaceDialogAtThreeQuarters(dialog, nullptr);
        EXPECT_EQ(dialog.GetWindowRect(), Rect(c.at, c.dialog));
        app->SetMainWindow(nullptr);
        dialog.DestroyWindow();
        main.DestroyWindow();
    }
}

}  // namespace
