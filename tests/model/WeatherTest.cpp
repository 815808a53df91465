/*
 * Checks how weather conditions and visibility change from turn to turn, by random steps or by a
 * table of dated lines. Random outcomes are made repeatable by finding a seed whose first draws
 * fall into wanted ranges, running one change and, in several tests, counting the draws it used.
 * Table tests either hand a text stream to the parser or write a file into the current folder,
 * switch the programmed weather rule on and let ChangeWeather() find it. The fixture therefore
 * moves the process into an empty folder of its own and must restore the old one afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "model/GameBase.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/model/SeededDraws.h"

namespace fs = std::filesystem;

namespace {

// Runs in a fresh folder, where the weather table is looked for.
class WeatherTest : public ModelGlobalsTest {
protected:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        old = fs::current_path();
        // Process id and test name keep runs at the same time from sharing a folder and finding
        // each other's table.
        folder = fs::temp_directory_path() / ("tarvel_weather_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off could have left a table behind under the same name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        b.turnState.date = DateTime{1942, 7, 13, 0};
    }
    void TearDown() override
    {
        // Leave the folder before it is deleted; otherwise the process would be left with a
        // current folder that no longer exists.
        fs::current_path(old);
        fs::remove_all(folder);
        ModelGlobalsTest::TearDown();
    }
    void WriteTable(const char* name, const std::string& text)
    {
        // Binary mode keeps CR LF in the text exactly as given on any platform.
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
    }
    // Seeds the generator for the draws and returns the seed.
    std::uint32_t Seed(std::initializer_list<DrawRange> ranges)
    {
        const std::uint32_t seed = SeedForDraws(ranges);
        // A seed of 0 stands for a failed search, so a case with unreachable ranges shows up here
        // and not as a puzzling result later.
        EXPECT_NE(seed, 0u);
        SetRandomSeed(seed);
        return seed;
    }

    fs::path old;
    fs::path folder;
    GameBase b;
};

}  // namespace

TEST_F(WeatherTest, RandomStepStaysWithinTheScenarioBounds)
{
    struct Case {
        std::int32_t current, best, worst;
        std::initializer_list<DrawRange> draws;
        std::int32_t expected;
        int drawCount;
    };
    const Case cases[] = {
        {1, 0, 4, {{0.2, 1.0}}, 1, 1},                          // no change: one draw only
        {1, 0, 4, {{0.0, 0.2}, {0.0, 0.5}, {0.0, 0.5}}, 2, 3},  // +1
        {1, 0, 4, {{0.0, 0.2}, {0.0, 0.5}, {0.5, 1.0}}, 3, 3},  // +2
        {1, 0, 4, {{0.0, 0.2}, {0.5, 1.0}, {0.0, 0.5}}, 0, 3},  // -1
        {3, 0, 4, {{0.0, 0.2}, {0.5, 1.0}, {0.5, 1.0}}, 1, 3},  // -2
        {1, 0, 2, {{0.0, 0.2}, {0.0, 0.5}, {0.5, 1.0}}, 2, 3},  // +2 lowered to the worst
        {2, 1, 4, {{0.0, 0.2}, {0.5, 1.0}, {0.5, 1.0}}, 1, 3},  // -2 raised to the best
    };
    for (const Case& c : cases) {
        b.conditions = c.current;
        b.bestConditions = c.best;
        b.worstConditions = c.worst;
        const std::uint32_t seed = Seed(c.draws);
        b.ChangeWeather();
        EXPECT_EQ(b.conditions, c.expected) << "from " << c.current;
        // The count matters as well as the result: one draw too many or too few would shift all
        // later random results from the same seed.
        EXPECT_EQ(DrawsSince(seed), c.drawCount);
    }
}

// A steady trend starts on a first draw below 0.1, and a second draw picks its direction. A
// running trend uses one draw: from 0.5 up it goes on by one step, below that it ends and
// visibility stays. Trying to pass a bound also ends it. A value outside the range is pulled to
// the nearer bound, and the trend then points the way it moved: 8 in 2..5 becomes 5 with trend -1.
TEST_F(WeatherTest, VisibilityTrendStartsStopsAndHitsBounds)
{
    struct Case {
        std::int32_t current, min, max, trend;
        std::initializer_list<DrawRange> draws;
        std::int32_t visibility, newTrend;
    };
    const Case cases[] = {
        {3, 1, 5, 0, {{0.1, 1.0}}, 3, 0},              // steady stays steady
        {3, 1, 5, 0, {{0.0, 0.1}, {0.0, 0.5}}, 4, 1},  // starts improving
        {3, 1, 5, 0, {{0.0, 0.1}, {0.5, 1.0}}, 2, -1}, // starts worsening
        {3, 1, 5, 1, {{0.5, 1.0}}, 4, 1},              // keeps improving
        {3, 1, 5, 1, {{0.0, 0.5}}, 3, 0},              // the trend ends
        {5, 1, 5, 1, {{0.5, 1.0}}, 5, 0},              // improving at the maximum stops
        {1, 1, 5, -1, {{0.5, 1.0}}, 1, 0},             // worsening at the minimum stops
        {8, 2, 5, 0, {{0.1, 1.0}}, 5, -1},             // above a new range: lowered
        {1, 2, 5, 0, {{0.1, 1.0}}, 2, 1},              // below a new range: raised
    };
    for (const Case& c : cases) {
        b.visibility = c.current;
        b.minVisibility = c.min;
        b.maxVisibility = c.max;
        b.visibilityTrend = c.trend;
        Seed(c.draws);
        b.ChangeVisibility();
        EXPECT_EQ(b.visibility, c.visibility) << "from " << c.current << " trend " << c.trend;
        EXPECT_EQ(b.visibilityTrend, c.newTrend) << "from " << c.current << " trend " << c.trend;
    }
}

TEST_F(WeatherTest, PickConditionsFollowsTheRunningSumWithinTheScenarioBounds)
{
    // The running sums are 50, 70, 80 and 90, so a draw of 0.75 passes 50 and 70 and picks
    // condition 2. The total is 90, not 100, which leaves draws from 0.9 up without a row.
    const std::int32_t p[5] = {50, 20, 10, 10, 0};
    struct Case {
        DrawRange draw;
        std::int32_t best, worst, expected;
    };
    const Case cases[] = {
        {{0.0, 0.5}, 0, 4, 0},
        {{0.5, 0.7}, 0, 4, 1},
        {{0.7, 0.8}, 0, 4, 2},
        {{0.8, 0.9}, 0, 4, 3},
        {{0.9, 1.0}, 0, 4, 4 /* no row picked: unchanged */},
        {{0.7, 0.8}, 0, 1, 1},  // Mud lowered to the worst
        {{0.0, 0.5}, 1, 4, 1},  // Normal raised to the best
        {{0.8, 0.9}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No row can pick 4, since its percentage is 0, so a 4 at the end means that the old value
        // was left alone.
        b.conditions = 4;
        b.bestConditions = c.best;
        b.worstConditions = c.worst;
        const std::uint32_t seed = Seed({c.draw});
        b.PickConditions(p);
        EXPECT_EQ(b.conditions, c.expected) << c.best << ".." << c.worst;
        EXPECT_EQ(DrawsSince(seed), 1);
    }
}

TEST_F(WeatherTest, TableLinesUpToTheDateApply)
{
    // CR LF line ends, a comment, a short line, trailing text and an overlong line.
    std::string text = "; day month year p0..p4 min max\r\n"
                       "1 7 1942 100 0 0 0 0 2 6\r\n"
                       "12 7 1942 0 100 0 0 0 3 7 trailing words\r\n"
                       "13 7 1942 0 0 100\r\n"
                       "13 7 1942 0 0 0 100 0 4 8\r\n" +
                       std::string(1500, ' ') + "1 1 1950 0 0 0 0 100 1 1\r\n" +
                       "1 7 1942 100 0 0 0 0 2 6\r\n";
    std::istringstream in(text);
    // Values of -1 occur nowhere in the table, so a result that was not filled in would be
    // noticed.
    std::int32_t p[5] = {-1, -1, -1, -1, -1};
    std::int32_t lo = -1, hi = -1;
    // Lines not later than the date apply in turn and the last one wins, so the full line of 13
    // July replaces those of the 1st and 12th. The short line before it is passed over.
    ASSERT_EQ(GameBase::ReadWeatherTableStream(in, DateTime{1942, 7, 13, 0}, p, lo, hi), 1);
    // The overlong line is cut; its tail reads as a line of 1950, which ends the table.
    EXPECT_EQ(p[3], 100);
    // A 2 here would mean that reading had gone on to the final line, dated 1 July, after the
    // later date had ended the table.
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(hi, 8);

    std::istringstream early(text);
    // A result of 0 means that the table was read but holds no line for the date yet; 1 means that
    // a line applied.
    EXPECT_EQ(GameBase::ReadWeatherTableStream(early, DateTime{1942, 6, 30, 23}, p, lo, hi), 0);

    // The hour does not bring the next day's line forward: at 18 hours on the 12th, the line of
    // the 12th still holds.
    std::istringstream midDay(text);
    ASSERT_EQ(GameBase::ReadWeatherTableStream(midDay, DateTime{1942, 7, 12, 18}, p, lo, hi), 1);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(lo, 3);
}

// The maximum is at least 1, and the minimum is brought into 1..maximum. So 0 and 0 become 1 and
// 1, and 9 with 4 becomes 4 and 4: the minimum gives way, not the maximum.
TEST_F(WeatherTest, TableVisibilityIsClampedToASoundRange)
{
    struct Case {
        const char* line;
        std::int32_t lo, hi;
    };
    const Case cases[] = {
        {"1 7 1942 100 0 0 0 0 0 0\n", 1, 1},
        {"1 7 1942 100 0 0 0 0 -4 3\n", 1, 3},
        {"1 7 1942 100 0 0 0 0 9 4\n", 4, 4},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.line);
        std::int32_t p[5];
        std::int32_t lo = 0, hi = 0;
        ASSERT_EQ(GameBase::ReadWeatherTableStream(in, DateTime{1942, 7, 13, 0}, p, lo, hi), 1);
        EXPECT_EQ(lo, c.lo) << c.line;
        EXPECT_EQ(hi, c.hi) << c.line;
    }
}

TEST_F(WeatherTest, ProgrammedWeatherReadsTheTableInAnyLetterCase)
{
    // The other tests write the name as Weather.dat; the capitals here matter on file systems that
    // tell letter case apart.
    WriteTable("WEATHER.dat", "1 7 1942 0 0 100 0 0 2 4\r\n");
    b.SetOptionalRules(RuleProgrammedWeather);
    b.conditions = 0;
    b.worstConditions = 4;
    // With 100 percent on condition 2 any draw picks it, so the seed merely serves the count
    // below. One draw shows that no random step follows the pick.
    SetRandomSeed(7);
    b.ChangeWeather();
    EXPECT_EQ(b.conditions, 2);
    EXPECT_EQ(b.minVisibility, 2);
    EXPECT_EQ(b.maxVisibility, 4);
    EXPECT_EQ(DrawsSince(7), 1);
}

// With percentages that are all 0 no draw can pick a row, so the conditions stay at 1, yet the
// line still applies and its range 3..6 is taken over.
TEST_F(WeatherTest, ZeroPercentagesStillSetTheVisibilityRange)
{
    WriteTable("Weather.dat", "1 7 1942 0 0 0 0 0 3 6\n");
    b.SetOptionalRules(RuleProgrammedWeather);
    b.conditions = 1;
    b.ChangeWeather();
    EXPECT_EQ(b.conditions, 1);
    EXPECT_EQ(b.minVisibility, 3);
    EXPECT_EQ(b.maxVisibility, 6);
}

TEST_F(WeatherTest, ATableOfLaterDatesSuppressesTheRandomStep)
{
    WriteTable("Weather.dat", "1 8 1942 0 0 100 0 0 3 6\n");
    b.SetOptionalRules(RuleProgrammedWeather);
    b.conditions = 1;
    b.worstConditions = 4;
    SetRandomSeed(11);
    b.ChangeWeather();
    EXPECT_EQ(b.conditions, 1);
    EXPECT_EQ(b.maxVisibility, DefaultVisibility);
    // The table exists but has no line for 13 July, which differs from having no table: nothing is
    // picked and no random step replaces it, so no draw is made.
    EXPECT_EQ(DrawsSince(11), 0);
}

TEST_F(WeatherTest, WithoutATableTheRandomStepIsTaken)
{
    b.SetOptionalRules(RuleProgrammedWeather);
    std::int32_t p[5];
    std::int32_t lo = 0, hi = 0;
    // A result of -1 means that no table was found, and it is this result, not 0, that lets
    // ChangeWeather() fall back on the random step.
    EXPECT_EQ(b.ReadWeatherTable(b.turnState.date, p, lo, hi), -1);
    b.conditions = 1;
    b.worstConditions = 4;
    Seed({{0.0, 0.2}, {0.0, 0.5}, {0.0, 0.5}});
    b.ChangeWeather();
    EXPECT_EQ(b.conditions, 2);
}

TEST_F(WeatherTest, TheDemoBattlesTableCoversItsDays)
{
    // The fixture has changed the current folder, so the path is built from the test data folder.
    const fs::path table = fs::path(TARVEL_TEST_DATA) / ".." / ".." / "data" / "Weather.dat";
    std::ifstream in(table, std::ios::binary);
    ASSERT_TRUE(in) << table;
    std::int32_t p[5];
    std::int32_t lo = 0, hi = 0;
    ASSERT_EQ(GameBase::ReadWeatherTableStream(in, DateTime{1942, 7, 13, 0}, p, lo, hi), 1);
    // A sum of 100 leaves no draw without a condition.
    EXPECT_EQ(p[0] + p[1] + p[2] + p[3] + p[4], 100);
    EXPECT_LE(lo, hi);
}
