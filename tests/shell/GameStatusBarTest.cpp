#include <string>

#include "mapview/MapTerrain.h"
#include "platform/gfx/DC.h"
#include "shell/GameStatusBar.h"
#include "FrameFixture.h"

namespace {

constexpr Colour kDay = RGB(250, 250, 200);
constexpr Colour kNight = RGB(0, 0, 90);
constexpr Colour kTwilight = RGB(200, 100, 0);
constexpr Colour kFrame = RGB(255, 64, 0);

// The bar's colour in each pixel column of row y ('D', 'N', 'T', 'F' frame, '?').
std::string Columns(const Surface& s, int y)
{
    std::string out;
    for (int x = 0; x < kDayBarWidth; ++x) {
        const Colour c = s.GetPixel(x, y);
        out += c == kDay ? 'D' : c == kNight ? 'N' : c == kTwilight ? 'T' : c == kFrame ? 'F' : '?';
    }
    return out;
}

struct DayBarScene {
    Surface day{kDayBarWidth, 16}, night{kDayBarWidth, 16}, twilight{kDayBarWidth, 16}, bar{kDayBarWidth, 16};
    DayBarScene()
    {
        day.Fill(kDay);
        night.Fill(kNight);
        twilight.Fill(kTwilight);
    }
    void Paint(int hour, int length, int dawn, int dusk, int band)
    {
        DC dc(&bar);
        PaintDayBar(dc, 0, 0, 16, &day, &night, &twilight, hour, length, dawn, dusk, band);
    }
};

TEST(DayBarTest, WithoutDawnAndDuskOnlyDayAndNight)
{
    DayBarScene s;
    s.Paint(12, 0, 6, 18, 0);
    // 6 h and 18 h are 20 and 60 pixels of 80.
    EXPECT_EQ(Columns(s.bar, 8), std::string(20, 'N') + std::string(40, 'D') + std::string(20, 'N'));
}

TEST(DayBarTest, DawnAndDuskBands)
{
    DayBarScene s;
    s.Paint(12, 0, 6, 18, 2);
    // Bands of 2 h (6 pixels) after dawn and after dusk.
    EXPECT_EQ(Columns(s.bar, 8), std::string(20, 'N') + std::string(6, 'T') + std::string(34, 'D') +
                                     std::string(6, 'T') + std::string(14, 'N'));
}

TEST(DayBarTest, ANightTurnPastMidnightHasTwoFrames)
{
    DayBarScene s;
    s.Paint(22, 4, 6, 18, 0);
    const std::string row = Columns(s.bar, 8);
    // 22 h is x 73; the turn runs to 26 h: 73..80 and, past midnight, 1..6.
    EXPECT_EQ(row.find('F'), 0u);
    EXPECT_NE(row.find_first_of('F', 5), std::string::npos);
    EXPECT_EQ(row.substr(10, 60).find('F'), std::string::npos) << row;
    EXPECT_EQ(row[72], 'F') << row;
    // The top edge of the frame lies one pixel below the pane's top.
    EXPECT_EQ(Columns(s.bar, 1).substr(74, 4), "FFFF");
}

TEST(DayBarTest, ATurnAtMidnightStartsOnePixelIn)
{
    DayBarScene s;
    s.Paint(0, 2, 6, 18, 0);
    const std::string row = Columns(s.bar, 8);
    // 0 h to 2 h is 0..6; the frame starts at x 1 so that its left edge shows.
    EXPECT_EQ(row.find('F'), 0u) << row;
    EXPECT_EQ(Columns(s.bar, 1).substr(0, 8).find('F'), 0u);
    EXPECT_EQ(row.substr(9).find('F'), std::string::npos) << row;
}

using GameStatusBarTest = FrameTest;

TEST_F(GameStatusBarTest, PanesAndTheControlIndicator)
{
    MainFrame& f = MakeFrame();
    GameStatusBar& bar = *f.StatusBar;
    ASSERT_EQ(bar.GetCount(), 3);
    // The widths asked for are the panes' texts'; border and inset come on top.
    EXPECT_EQ(bar.GetItemRect(1).Width(), 80 + 8);
    EXPECT_EQ(bar.GetItemRect(2).Width(), 50 + 8);
    bar.SetHexCoordinates(12, 7);
    EXPECT_EQ(bar.GetPaneText(2), String("(12, 7)"));

    f.ShowWindow(SW_SHOW);
    app->PumpUntilIdle();
    {
        // The widest coordinates show whole: their last column stays clear of
        // the text area's edge, where a cut text would end.
        bar.SetHexCoordinates(88, 88);
        app->PumpUntilIdle();
        const Rect coords = bar.GetItemRect(2);
        int last = -1;
        for (int x = coords.left; x < coords.right; ++x)
            for (int y = coords.top + 3; y < coords.bottom - 3; ++y)
                if (hb().ScreenPixel(bar, x, y) == kButtonText) last = x;
        EXPECT_GT(last, coords.left + 20) << "the coordinates are drawn";
        EXPECT_LT(last, coords.right - 5) << "the coordinates are cut at the pane's edge";
    }
    const Rect pane = bar.GetItemRect(0);
    const int top = (pane.top + pane.bottom) / 2 - 16;
    // What the indicator cell shows: the symbol picture's cell drawn over the bar's face.
    auto expected = [](int cell) {
        Surface s(32, 32);
        s.Fill(kButtonFace);
        if (cell >= 0 && MapSymbolPicture != nullptr) {
            DC dc(&s);
            MapSymbolPicture->DrawMasked(dc, Rect(0, 0, 32, 32), Point(cell % 12 * 32, cell / 12 * 32));
        }
        return s;
    };
    auto matches = [&](const Surface& want) {
        for (int y = 2; y < 30; ++y)
            for (int x = 0; x < 32; ++x)
                if (top + y >= 0 && top + y < bar.GetClientSize().cy &&
                    hb().ScreenPixel(bar, pane.right - 32 + x, top + y) != want.GetPixel(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(matches(expected(-1)));
    bar.SetControlIndicator(4);
    Region rest(bar.GetClientRect());
    rest.Subtract(bar.GetUpdateRegion());
    EXPECT_TRUE(rest.IsEmpty()) << "the whole bar repaints";
    app->PumpUntilIdle();
    EXPECT_TRUE(matches(expected(27))) << "value 4 is cell 27";
    bar.SetControlIndicator(2);
    app->PumpUntilIdle();
    EXPECT_TRUE(matches(expected(26))) << "value 2 is cell 26";
    bar.SetControlIndicator(0);
    app->PumpUntilIdle();
    EXPECT_TRUE(matches(expected(-1)));
}

}  // namespace
