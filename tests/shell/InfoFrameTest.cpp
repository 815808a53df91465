// The Info menu's texts and dialogs.

#include <climits>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "platform/core/Resources.h"
#include "shell/InfoDialogs.h"
#include "shell/MenuIds.h"

TEST(InfoTexts, ObjectiveLines)
{
    struct Case {
        const char* nation;
        int x, y;
        std::int32_t value;
        bool fog;
        const char* line;
    } cases[] = {
        {"Russian", 3, 12, 25, false, "Russian\t\t(   3,   12) \tvalue =  25"},
        {"Hungarian", 30, 4, 5, false, "Hungarian\t(  30,    4) \tvalue =   5"},
        {"German", 0, 0, -301, false, "German\t\t(   0,    0) \tvalue =   3 X"},
        {"German", 0, 0, -301, true, "German\t\t(   0,    0) \tvalue = ?? X"},
        {"German", 1, 1, INT32_MIN, false, "German\t\t(   1,    1) \tvalue = 21474836 X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectiveLine(c.nation, c.x, c.y, c.value, c.fog).Std(), c.line) << c.value;
}

TEST(InfoTexts, SourceLines)
{
    EXPECT_EQ(SourceLine("Russian", 2, 7, 40, false).Std(), "Russian\t(   2,    7) \tvalue =  40");
    // Names are cut to eight characters, the blank included, so Allied Forces ends after its F.
    EXPECT_EQ(SourceLine("Allied Forces", 2, 7, 40, false).Std(), "Allied F\t(   2,    7) \tvalue =  40");
    // With the last argument true the value is left out, and a source worth 0 is marked by
    // brackets round its name instead.
    EXPECT_EQ(SourceLine("Axis", 10, 11, 40, true).Std(), "Axis\t(  10,   11)");
    EXPECT_EQ(SourceLine("Axis", 10, 11, 0, true).Std(), "[Axis]\t(  10,   11)");
}

TEST(InfoTexts, OutcomeAtEachBoundary)
{
    // The limits ascend, and each belongs to the outcome farther from a draw: -20 is already a
    // Major Defeat and -19 a Minor one, while 4 is still a Draw and 5 a Minor Victory.
    const std::int32_t levels[4] = {-20, -5, 5, 20};
    struct Case {
        // The total is wider than the levels and must not be narrowed to compare them: INT64_MAX
        // cut to 32 bits would be -1, a Draw.
        std::int64_t total;
        const char* outcome;
    } cases[] = {
        {-21, "Axis Major Defeat"}, {-20, "Axis Major Defeat"}, {-19, "Axis Minor Defeat"}, {-5, "Axis Minor Defeat"},
        {-4, "Draw"},  {4, "Draw"}, {5, "Axis Minor Victory"},  {19, "Axis Minor Victory"}, {20, "Axis Major Victory"},
        {INT64_MAX, "Axis Major Victory"},
    };
    for (const Case& c : cases) EXPECT_EQ(VictoryOutcomeText(c.total, levels, "Axis").Std(), c.outcome) << c.total;
    // A Minor Defeat level of 0 makes a battle without losses a defeat.
    const std::int32_t zero[4] = {-10, 0, 10, 20};
    EXPECT_EQ(VictoryOutcomeText(0, zero, "Russian").Std(), "Russian Minor Defeat");
}

TEST(ListBoxTabStops, DefaultEvery32DialogUnits)
{
    ListBox list;
    EXPECT_EQ(list.TabStopPosition(0), 32);
    EXPECT_EQ(list.TabStopPosition(2), 96);
    // The third stop, 40, lies before the second, 50; position 80 is expected for it, so the
    // positions still rise.
    list.SetTabStops({20, 50, 40});
    EXPECT_EQ(list.TabStopPosition(0), 20);
    EXPECT_EQ(list.TabStopPosition(1), 50);
    EXPECT_EQ(list.TabStopPosition(2), 80);
}

// Adds nothing to FrameTest. The separate name is needed because GoogleTest does not let TEST and
// TEST_F share one suite, and InfoTexts uses plain TEST.
class InfoFrameTest : public FrameTest {};

TEST_F(InfoFrameTest, WeatherWithoutProgrammedWeatherHasNoForecast)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    // Clearing the rule bit fixes the forecast at None, whichever options the demo battle starts
    // with.
    frame->Game->optionalRules &= ~RuleProgrammedWeather;
    const std::string text = WeatherReportText(*frame->Game).Std();
    // rfind from position 0 can match only at the start, so this is a prefix test; the weather
    // itself is left open.
    EXPECT_EQ(text.rfind("Current Weather: ", 0), 0u) << text;
    EXPECT_NE(text.find(" km\nTomorrow's Forecast: None\n"), std::string::npos) << text;
    // The answer is queued first because SendMessage returns only after the command has been
    // handled, box included.
    hb().ExpectMessageBox("Weather Report", IDOK);
    frame->SendMessage(WM_COMMAND, ID_INFO_WEATHER, 0);
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(hb().messageBoxes[0].text, text);
}

TEST_F(InfoFrameTest, ObjectivesListTheHexesAndScrollToTheSelected)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    int objectives = 0;
    Pair last{-1, -1};
    // Columns outside, rows inside: last ends as the hex the dialog must list last, so a change in
    // the dialog's order makes the hot spot checks fail.
    for (int x = 0; x < game.map.columns; ++x)
        for (int y = 0; y < game.map.rows; ++y)
            if (game.objectives.At(x, y).value != 0) {
                ++objectives;
                last = Pair{x, y};
            }
    // Guards the script below, which reads entry 0 and double-clicks entry objectives - 1.
    ASSERT_GT(objectives, 0);
    hb().ExpectDialog("ObjectiveDialog", [&](Dialog& d) {
        auto& list = static_cast<HexListDialog&>(d);
        EXPECT_EQ(list.HexList().GetCount(), objectives);
        EXPECT_NE(list.HexList().GetText(0).Std().find("\tvalue = "), std::string::npos);
        list.HexList().UserDoubleClick(objectives - 1);
    });
    frame->SendMessage(WM_COMMAND, ID_INFO_OBJECTIVES, 0);
    // The checks in the script run only if the dialog opens; a script left pending shows that it
    // did not.
    EXPECT_EQ(hb().PendingScripts(), 0u);
    EXPECT_EQ(frame->Map->HotSpot().column, last.x);
    EXPECT_EQ(frame->Map->HotSpot().row, last.y);
}

TEST_F(InfoFrameTest, VictoryShowsTheTally)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    const VictoryTally tally = TallyVictory(game);
    hb().ExpectDialog("VictoryDialog", [&](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(101).Std(), SideName(game.firstSide));
        EXPECT_EQ(d.GetDlgItemText(126).Std(), std::to_string(tally.total));
        EXPECT_EQ(d.GetDlgItemText(127).Std(),
                  VictoryOutcomeText(tally.total, game.victoryLevels, SideName(game.firstSide)).Std());
        EXPECT_EQ(d.GetDlgItemText(103).Std(), "Russian Losses");
        EXPECT_EQ(d.GetDlgItemText(104).Std(), "0");
        d.UserPress(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_INFO_VICTORY, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
}

// Each text row of the Victory Dialog lies inside one frame, clear of its
// caption and its edges, and clear of every other row.
TEST(InfoTexts, VictoryRowsStayClearOfTheFramesAndOfEachOther)
{
    const DialogTemplate* t = FindDialogTemplate("VictoryDialog");
    ASSERT_NE(t, nullptr);
    std::vector<const DialogItem*> rows, frames;
    for (const DialogItem& item : t->items) {
        if (item.kind == ControlKind::Static) rows.push_back(&item);
        if (item.kind == ControlKind::GroupBox) frames.push_back(&item);
    }
    ASSERT_EQ(frames.size(), 3u);
    const auto box = [](const DialogItem& i) { return Rect(i.x, i.y, i.x + i.cx, i.y + i.cy); };
    for (const DialogItem* row : rows) {
        SCOPED_TRACE(row->text);
        const Rect r = box(*row);
        EXPECT_LE(r.bottom, t->cy);
        for (const DialogItem* frame : frames) {
            const Rect f = box(*frame);
            Rect common;
            // A frame the row does not touch sets no limits for it. For one it does touch, 9 units
            // at the top are kept for the caption and 3 at the other edges: a frame from 10 to 50
            // allows rows from 19 to 47.
            if (!common.IntersectRect(r, f)) continue;
            EXPECT_GE(r.top, f.top + 9) << "on the caption of " << frame->text;
            EXPECT_LE(r.bottom, f.bottom - 3) << "on the bottom edge of " << frame->text;
            EXPECT_GE(r.left, f.left + 3);
            EXPECT_LE(r.right, f.right - 3);
        }
        // An overlapping pair is met twice, once from either row, so both traces report it.
        for (const DialogItem* other : rows) {
            Rect common;
            if (other != row && common.IntersectRect(r, box(*other))) ADD_FAILURE() << "overlaps " << other->text;
        }
    }
}

TEST(InfoTexts, StrengthItems)
{
    const std::int32_t none[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(StrengthItemText("3rd Army", none).Std(), "3rd Army *** Not Present ***");
    // No element is 5, yet the text must hold one: the last two, 2 and 3, are added into a single
    // count.
    const std::int32_t some[6] = {160, 0, 1, 0, 2, 3};
    const std::string text = StrengthItemText("12th Division", some).Std();
    EXPECT_EQ(text.rfind("12th Division (160 ", 0), 0u) << text;
    EXPECT_NE(text.find(", 1 "), std::string::npos) << text;
    EXPECT_NE(text.find(", 5 "), std::string::npos) << text;
    EXPECT_EQ(text.back(), ')');
}

TEST_F(InfoFrameTest, StrengthTreesHoldBothSides)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    hb().ExpectDialog("StrengthDialog", [](Dialog& d) {
        auto& s = static_cast<StrengthDialog&>(d);
        EXPECT_GT(s.SideTree(0).GetCount(), 0u);
        EXPECT_GT(s.SideTree(1).GetCount(), 0u);
        EXPECT_EQ(d.GetDlgItemText(104).Std(), "Axis Strength");
        d.UserPress(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_INFO_STRENGTH, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
}
