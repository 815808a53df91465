/*
 * Checks the text report built from a set of game parameters and the dialog that shows it. The
 * fixture reads the demo's parameters and a stored golden report before each test, and the tests
 * compare the built text and the dialog's edit text with that golden, either whole or with its
 * head exchanged. Side names live outside the fixture, so they are set before each test and put
 * back after it.
 */
#include "shell/ParameterDataDialog.h"

#include <fstream>
#include <string>

#include "model/ParameterData.h"
#include "model/Sides.h"
#include "tests/FileText.h"
#include "tests/shell/ShellFixture.h"

namespace {

class ParameterDataDialogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSideNames("Russian", "Axis");
        std::ifstream in(TARVEL_BUILD_DATA "/demo.pdt");
        ASSERT_TRUE(demo.ReadParameterData(in));
        golden = ReadText(TARVEL_TEST_DATA "/shell/demo_parameter_report.txt");
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so the side names
        // are restored even then.
        ASSERT_FALSE(golden.empty());
    }
    void TearDown() override
    {
        SetSideNames("Allied", "Axis");
        ShellTest::TearDown();
    }
    ParameterData demo;
    std::string golden;
};

TEST_F(ParameterDataDialogTest, TheDemosReport)
{
    EXPECT_EQ(ParameterReportText(demo), golden);
}

TEST_F(ParameterDataDialogTest, WithoutDawnAndDuskTheHoursAreDayAndNight)
{
    demo.hasDawnDusk = false;
    const std::string head = "Time Parameters:\r\n"
                             "    Day: 5:00\t    Night: 20:00\r\n"
                             "    Day turn: 2 hours\t    Night turn: 4 hours\r\n"
                             "    Has Dawn and Dusk Turns: No\r\n";
    const std::string goldenHead = "Time Parameters:\r\n"
                                   "    Dawn: 5:00\t    Dusk: 20:00\r\n"
                                   "    Day turn: 2 hours\t    Night turn: 4 hours\r\n"
                                   "    Has Dawn and Dusk Turns: Yes\r\n";
    // Once the golden is known to start with goldenHead, cutting that many characters leaves the
    // part the flag must not change.
    ASSERT_EQ(golden.compare(0, goldenHead.size(), goldenHead), 0);
    EXPECT_EQ(ParameterReportText(demo), head + golden.substr(goldenHead.size()));
}

TEST_F(ParameterDataDialogTest, TheDialogShowsTheReportWithOneTabStop)
{
    Window owner;
    ASSERT_TRUE(owner.Create("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 1000, 700), nullptr));
    ParameterDataDialog dialog("ParameterDataDialog", &owner, demo);
    std::string shown;
    std::vector<int> stops;
    Rect rect;
    // The script runs inside DoModal, so it copies what it sees into locals that are compared
    // after the dialog has closed.
    hb().ExpectDialog("Parameter Data Dialog", [&](Dialog& d) {
        auto* edit = d.GetItem<Edit>(ParameterDataDialog::kReportEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->IsMultiLine());
        EXPECT_FALSE(edit->IsReadOnly());
        shown = edit->GetWindowText().Std();
        stops = edit->GetTabStops();
        rect = d.GetWindowRect();
        d.UserPress(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, golden);
    EXPECT_EQ(stops, std::vector<int>{96});
    EXPECT_EQ(rect.CenterPoint(), owner.GetWindowRect().CenterPoint());
}

}  // namespace
