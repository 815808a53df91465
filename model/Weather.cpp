/*
 * Moves the battle's conditions and visibility on by chance, within the scenario's bounds.
 * ChangeWeather prefers the dated table when its rule is on and falls back to a random step when
 * the table cannot be opened. A table entry also replaces the visibility range, within which
 * ChangeVisibility then drifts.
 */
#include <fstream>
#include <istream>
#include <sstream>

#include "model/DataFilePath.h"
#include "model/GameBase.h"
#include "model/Random.h"

namespace {

constexpr const char* WeatherFileName = "Weather.dat";

// One line of the table: day month year, five percentages, visibility range.
struct WeatherLine {
    std::int32_t day = 0, month = 0, year = 0;
    std::int32_t percentages[5] = {};
    std::int32_t visMin = 0, visMax = 0;
};

bool ParseWeatherLine(const String& text, WeatherLine& line)
{
    // A failed extraction makes the later ones fail too, so one test at the end covers all ten
    // numbers. Text after them is ignored.
    std::istringstream in(text.Std());
    in >> line.day >> line.month >> line.year;
    for (std::int32_t& p : line.percentages) in >> p;
    in >> line.visMin >> line.visMax;
    return !in.fail();
}

}  // namespace

void GameBase::ChangeWeather()
{
    if (RuleIsOn(RuleProgrammedWeather) && ApplyWeatherTable()) return;
    // With draws spread evenly from 0 to 1, conditions stay put four times in five; steps of +1,
    // +2, -1 and -2 share the rest at 5 percent each.
    if (NextRandom() >= 0.2) return;
    int step;
    if (NextRandom() < 0.5)
        step = NextRandom() < 0.5 ? 1 : 2;
    else
        step = NextRandom() < 0.5 ? -1 : -2;
    std::int64_t c = std::int64_t(conditions) + step;
    if (c < bestConditions) c = bestConditions;
    if (c > worstConditions) c = worstConditions;
    conditions = static_cast<std::int32_t>(c);
}

bool GameBase::ApplyWeatherTable()
{
    std::int32_t percentages[5];
    std::int32_t visMin = 0, visMax = 0;
    const int found = ReadWeatherTable(turnState.date, percentages, visMin, visMax);
    if (found < 0) return false;
    // A table with no entry for this date yet still counts as applied, which leaves conditions
    // unchanged and suppresses the random step.
    if (found == 0) return true;
    PickConditions(percentages);
    // The ChangeVisibility that follows brings the current value into range.
    minVisibility = visMin;
    maxVisibility = visMax;
    return true;
}

int GameBase::ReadWeatherTable(const DateTime& date, std::int32_t percentages[5], std::int32_t& visMin,
                               std::int32_t& visMax) const
{
    String path;
    if (!ResolveDataFilePath(String(WeatherFileName), String(), path)) return -1;
    std::ifstream file(path.Text(), std::ios::in | std::ios::binary);
    if (!file) return -1;
    return ReadWeatherTableStream(file, date, percentages, visMin, visMax);
}

int GameBase::ReadWeatherTableStream(std::istream& stream, const DateTime& date, std::int32_t percentages[5],
                                     std::int32_t& visMin, std::int32_t& visMax)
{
    int result = 0;
    String text;
    while (text.ReadLine(stream)) {
        WeatherLine line;
        // Blank lines, headings and other text that does not parse are passed over without ending
        // the scan.
        if (!ParseWeatherLine(text, line)) continue;
        DateTime at;
        at.year = line.year;
        at.month = line.month;
        at.day = line.day;
        at.hour = 0;
        // The last entry not after the date wins, so entries must stand in ascending order: with 1
        // May, 1 June and 1 July, 15 June uses 1 June.
        if (!DateNotAfter(at, date)) break;
        for (int i = 0; i < 5; ++i) percentages[i] = line.percentages[i];
        // A visibility below one hex, or a minimum above the maximum, would
        // leave ChangeVisibility no sound value.
        visMax = line.visMax < 1 ? 1 : line.visMax;
        visMin = line.visMin < 1 ? 1 : line.visMin;
        // The maximum prevails: 8 to 5 becomes 5 to 5.
        if (visMin > visMax) visMin = visMax;
        result = 1;
    }
    return result;
}

void GameBase::PickConditions(const std::int32_t percentages[5])
{
    const int k = static_cast<int>(NextRandom() * 100.0);
    std::int64_t sum = 0;
    for (int i = 0; i < 5; ++i) {
        sum += percentages[i];
        // The running sum turns the percentages into bands. With 10, 20, 30, 20, 20 and k = 35 the
        // sums 10, 30, 60 select index 2. If the total does not exceed k, conditions stay as they
        // are.
        if (sum > k) {
            // The table speaks for the season; the scenario bounds the ground.
            std::int32_t c = i;
            if (c < bestConditions) c = bestConditions;
            if (c > worstConditions) c = worstConditions;
            conditions = c;
            return;
        }
    }
}

void GameBase::ChangeVisibility()
{
    if (visibilityTrend != 0) {
        // A running trend ends with even odds; a new one starts one time in ten, equally likely up
        // or down.
        if (NextRandom() < 0.5) visibilityTrend = 0;
    } else if (NextRandom() < 0.1) {
        visibilityTrend = NextRandom() < 0.5 ? 1 : -1;
    }
    std::int64_t v = std::int64_t(visibility) + visibilityTrend;
    if (v < minVisibility)
        v = minVisibility;
    else if (v > maxVisibility)
        v = maxVisibility;
    // The trend is taken from the movement that really happened: at a maximum of 5 a rising trend
    // becomes 0, while a maximum lowered below the current value leaves a falling one.
    visibilityTrend = v < visibility ? -1 : v > visibility ? 1 : 0;
    visibility = static_cast<std::int32_t>(v);
}
