/*
 * Checks how report text is prepared and how the report boxes behave. The first suites call plain
 * functions: line end and mark conversion, choice between alternatives, splitting into lines and
 * reading a hex out of a line. The frame tests then run the main frame under the headless harness.
 * There a dialog runs inside the call that opens it, so its handler must be queued with
 * ExpectDialog before that call, and the results are read after it returns. The harness also
 * supplies the clock and the log of modal dialogs that several tests count.
 */
#include <string>
#include <vector>

#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "platform/core/BitmapResources.h"
#include "shell/CoreFrame.h"
#include "mapview/HexInfoWnd.h"
#include "shell/PhaseDialog.h"
#include "shell/ReportDialog.h"
#include "FrameFixture.h"

namespace {

TEST(ReportTextTest, LineEndsMarksAndTheCut)
{
    struct Row {
        const char* what;
        std::string text;
        bool autoClose;
        std::string shown;
    };
    // The two rows about the cut are built round this limit. The full text plus "yz" loses both
    // extra characters. With one place left, a line end would need two characters, so it is
    // dropped whole and the z after it takes the last place.
    const std::string full(kReportTextLimit, 'x');
    const Row rows[] = {
        {"line ends become CR LF", "one\ntwo", false, "one\r\ntwo"},
        {"a final line end is dropped", "one\n", false, "one"},
        {"'!' lines show at the reader's pace", "one\n!two\nthree", false, "one\r\ntwo\r\nthree"},
        {"'!' lines go when the box closes by itself", "one\n!two\nthree", true, "one\r\nthree"},
        {"a '!' inside a line", "hit! now", false, "hit now"},
        {"a '!' on the last line with auto-close", "one\ntwo !three", true, "one\r\ntwo "},
        {"the cut at the buffer", full + "yz", false, full},
        {"a line end that does not fit whole", std::string(kReportTextLimit - 1, 'x') + "\nz", false,
         std::string(kReportTextLimit - 1, 'x') + "z"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ConvertReportText(r.text.c_str(), r.autoClose).Std(), r.shown) << r.what;
    }
}

// The flag makes one choice for the whole text: false turns "<a|b> and <c|d>" into "b and d".
// Marks that do not form a complete group stay as they are. A result is not resolved again, so
// "<<a|b>|c>" ends as "<a|c>" although that looks like a group itself.
TEST(ReportTextTest, Alternatives)
{
    struct Row {
        const char* text;
        bool first;
        const char* resolved;
    };
    const Row rows[] = {
        {"Fire <hit|missed>.", true, "Fire hit."},
        {"Fire <hit|missed>.", false, "Fire missed."},
        {"<a|b> and <c|d>", false, "b and d"},
        {"<a|b> then <c without marks", true, "a then <c without marks"},
        {"<a then | b", true, "<a then | b"},
        {"<<a|b>|c>", true, "<a|c>"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ResolveAlternatives(r.text, r.first).Std(), r.resolved) << r.text;
    }
}

// Empty text still gives one line, so the list is not left blank. An empty line in the middle is
// kept, while a line end at the very end adds none.
TEST(PhaseBoxTest, ReportLines)
{
    // Six characters over the 1024 that a line may hold. The line is cut there and the split ends
    // with it: "more" on the next line does not appear in the result.
    const std::string longLine(1030, 'x');
    EXPECT_EQ(SplitReportLines(""), std::vector<String>{String("*** No changes in command ***")});
    EXPECT_EQ(SplitReportLines("a\n\nb\n"), (std::vector<String>{String("a"), String(""), String("b")}));
    EXPECT_EQ(SplitReportLines((longLine + "\nmore").c_str()), std::vector<String>{String(std::string(1024, 'x'))});
}

TEST(PhaseBoxTest, CoordinatesOfALine)
{
    struct Row {
        const char* line;
        bool found;
        HexCoord hex;
    };
    // A place counts when "at (" is followed by two values with a comma between them. Blanks round
    // the numbers are accepted, but "at(" without its blank is not, nor is a missing comma. A
    // value that is no number reads as 0 and the line still counts as found, so "(x, 4)" gives 0,
    // 4.
    const Row rows[] = {
        {"Reinforcements arrive at (12, 7)", true, {12, 7}},
        {"Bridge at ( -3,  4) damaged", true, {-3, 4}},
        {"Strike at (x, 4)", true, {0, 4}},
        {"No place named", false, {}},
        {"Arrival at (5 7)", false, {}},
        {"Arrival at(5, 7)", false, {}},
    };
    for (const Row& r : rows) {
        // No row expects -9, so a call that reports success without writing the hex fails the
        // comparison below.
        HexCoord hex{-9, -9};
        EXPECT_EQ(ParseReportHex(r.line, hex), r.found) << r.line;
        if (r.found) {
            EXPECT_EQ(hex, r.hex) << r.line;
        }
    }
}

using ReportsTest = FrameTest;

TEST_F(ReportsTest, ThePhasePictureIsTheStripCellWithTheTurnNumbers)
{
    BitmapImage strip("phasebox.bmp");
    ASSERT_TRUE(strip.IsLoaded());
    Surface picture;
    ASSERT_TRUE(ComposePhasePicture(strip.Bitmap(), 3, 1, 1, 12, picture));
    EXPECT_EQ(picture.GetSize(), Size(93, 133));
    // Cells are 93 pixels wide and the strip has one extra pixel at its left. Cell 3 therefore
    // starts at x = 280, and picture pixel 10 comes from strip pixel 290.
    EXPECT_EQ(picture.GetPixel(10, 20), strip.Bitmap().GetPixel(93 * 3 + 1 + 10, 20));
    Surface bottom;
    ASSERT_TRUE(ComposePhasePicture(strip.Bitmap(), 0, 0, 1, 12, bottom));
    // With 0 as the third argument the cell comes from the lower row, which starts 133 pixels
    // down: picture pixel (10, 20) is strip pixel (11, 153).
    EXPECT_EQ(bottom.GetPixel(10, 20), strip.Bitmap().GetPixel(1 + 10, 133 + 20));
    // The numbers are found by their colour in the band where they are drawn. Only a minimum is
    // asked for, so the test does not depend on exact glyph shapes.
    int yellow = 0;
    for (int y = 114; y < 130; ++y)
        for (int x = 30; x < 90; ++x) yellow += picture.GetPixel(x, y) == RGB(255, 204, 0);
    EXPECT_GT(yellow, 10);
}

TEST_F(ReportsTest, AutoCloseAndStop)
{
    MainFrame& f = MakeFrame();
    f.ContinuousAction = true;
    const std::uint64_t start = hb().Clock();
    // The handler presses nothing, so the box has to close by itself. It is awaited here as
    // ReportOKDialog and further down by its title, which is also what the log keeps.
    hb().ExpectDialog("ReportOKDialog", [](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(IDOK), String("Stop")); });
    f.ShowReport("Fire resolved", "Fire Report");
    // The time is the harness's clock, so the whole ActionDelay of 1500 passes exactly.
    EXPECT_EQ(hb().Clock() - start, 1500u);
    EXPECT_EQ(hb().modalDialogs, std::vector<std::string>{"Fire Report"});

    hb().ExpectDialog("Fire Report", [&](Dialog& d) {
        // The first press does not close the box: it stops the countdown and turns Stop into OK.
        // Only the second press ends it.
        d.UserPress(IDOK);
        EXPECT_EQ(d.GetDlgItemText(IDOK), String("OK"));
        EXPECT_FALSE(d.IsEnded());
        // Well past the 1500 delay, so a countdown that was still running would have closed the
        // box here.
        hb().AdvanceClock(5000);
        app->PumpUntilIdle();
        EXPECT_FALSE(d.IsEnded()) << "stopped: it waits for OK";
        d.UserPress(IDOK);
    });
    f.ShowReport("Fire resolved", "Fire Report");
    EXPECT_EQ(hb().modalDialogs.size(), 2u);

    // No dialog is queued for this call, because a delay of 0 makes ShowReport return without
    // opening one. The log therefore stays at two entries.
    f.SetActionDelay(0);
    f.ShowReport("Fire resolved", "Fire Report");
    EXPECT_EQ(hb().modalDialogs.size(), 2u) << "with no delay nothing shows";
    f.RestoreActionDelay();
    EXPECT_EQ(f.ActionDelay, 1500);
}

TEST_F(ReportsTest, CommandReportLinesGoToTheirHex)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    hb().ExpectDialog("Axis Command Report", [](Dialog& d) {
        auto* list = d.GetItem<ListBox>(PhaseDialog::kListId);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 2);
        list->UserClick(1);
        list->UserClick(0);
        d.UserPress(IDOK);
    });
    EXPECT_TRUE(f.ShowCommandReport("Reinforcements arrive at (12, 7)\nNo place here", 1));
    EXPECT_EQ(f.Map->HotSpot(), (HexCoord{12, 7}));
    EXPECT_EQ(f.HexInfo->ShownHex(), (HexCoord{12, 7}));
}

TEST_F(ReportsTest, ThePhaseBoxOpensWhereItWasLastClosed)
{
    MainFrame& f = MakeFrame();
    // A frame with its corner at the origin and round sizes makes the expected centre easy to
    // check: 3/4 of 1000 is 750 and 3/4 of 800 is 600.
    f.MoveWindow(Rect(0, 0, 1000, 800));
    ASSERT_TRUE(StartDemoBattle());
    Rect first;
    hb().ExpectDialog("PhaseDialog", [&](Dialog& d) {
        first = d.GetWindowRect();
        // The box is moved while open and keeps its size, so the second showing can only get (40,
        // 30) from the remembered position.
        d.MoveWindow(Rect(Point(40, 30), first.GetSize()));
        d.UserPress(IDOK);
    });
    f.ShowLastCommandReport();
    // The first showing had its centre at three quarters of the frame.
    EXPECT_EQ(Point((first.left + first.right) / 2, (first.top + first.bottom) / 2), Point(750, 600));
    Rect second;
    hb().ExpectDialog("PhaseDialog", [&](Dialog& d) {
        second = d.GetWindowRect();
        d.UserPress(IDOK);
    });
    f.ShowLastCommandReport();
    EXPECT_EQ(second.TopLeft(), Point(40, 30));
}

TEST_F(ReportsTest, HiddenReportsAndANewReportOverAnOpenOne)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    // Starting the battle opens dialogs of its own, so the later counts are taken relative to this
    // one.
    const std::size_t started = hb().modalDialogs.size();
    // Fog of war for side 0 hides that side's report, and TestContinuous below hides side 1's as
    // well. In both cases the call still returns true, so true does not mean that a box was shown.
    f.Game->fogOfWar[0] = true;
    EXPECT_TRUE(f.ShowCommandReport("secret", 0));
    f.TestContinuous = true;
    EXPECT_TRUE(f.ShowCommandReport("anything", 1));
    f.TestContinuous = false;
    EXPECT_EQ(hb().modalDialogs.size(), started) << "only the start's dialogs showed";

    // The second report is asked for from inside the first one's handler, so the two queued
    // handlers are used in the order outer, inner. The outer handler presses no button, yet both
    // calls return true and exactly two dialogs are logged.
    hb().ExpectDialog("Axis Command Report", [&](Dialog&) { EXPECT_TRUE(f.ShowCommandReport("", 1)); });
    hb().ExpectDialog("Axis Command Report", [](Dialog& d) {
        auto* list = d.GetItem<ListBox>(PhaseDialog::kListId);
        EXPECT_EQ(list->GetText(0), String("*** No changes in command ***"));
        d.UserPress(IDOK);
    });
    EXPECT_TRUE(f.ShowCommandReport("first", 1));
    EXPECT_EQ(hb().modalDialogs.size(), started + 2);

    hb().ExpectDialog("Axis Command Report", [](Dialog& d) { d.UserPress(IDOK); });
    // The menu command opens the Axis report again without being given any text.
    f.SendMessage(WM_COMMAND, 706);
    EXPECT_EQ(hb().modalDialogs.size(), started + 3);
}

}  // namespace
