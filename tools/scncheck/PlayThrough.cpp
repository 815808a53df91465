/*
 * Advances a battle phase by phase and prints a report after each, then the result. AdvancePhases
 * holds the loop and knows nothing of how a phase starts: the caller's start callback does that
 * and returns the report, and the optional begun callback acts after it is printed. SeededRun
 * fixes the random seed and clock for as long as it lives.
 */
#include "tools/scncheck/PlayThrough.h"

#include <istream>
#include <string>
#include <memory>
#include <ostream>

#include "model/Random.h"
#include "model/Sides.h"
#include "rules/GameRoute.h"

// Static because the clock lambda captures nothing and can only read a value that belongs to no
// object. All seeded runs share it, so keep one alive at a time.
std::int32_t SeededRun::fixedClock = 0;

void WriteReport(std::ostream& out, const char* heading, GameTurnEvents& battle, const String& report)
{
    out << "=== " << heading << ": " << battle.StatusText() << '\n' << report;
}

void WriteResult(std::ostream& out, GameTurnEvents& battle, bool ended, int phases)
{
    if (ended)
        out << "=== End of battle after " << phases << " phase(s): " << battle.StatusText() << '\n';
    else
        out << "=== Battle goes on after " << phases << " phase(s): " << battle.StatusText() << '\n';
    if (battle.NuclearTerminationCheck()) out << "Nuclear scenario termination\n";
    std::int32_t losses[TargetCategoryCount][2], points[TargetCategoryCount][2];
    battle.CategoryLosses(losses, points);
    // Any value other than 1 is taken as side 0, which keeps the name lookup within the two sides.
    const int first = battle.firstSide == 1 ? 1 : 0;
    for (int side = 0; side < 2; ++side) {
        out << SideName(side) << " losses (points / victory points):";
        for (int c = 0; c < TargetCategoryCount; ++c) out << ' ' << losses[c][side] << '/' << points[c][side];
        out << '\n';
    }
    const std::int64_t total = battle.VictoryPoints();
    out << "Objective points: " << battle.ObjectivePoints() << '\n';
    out << "Victory points: " << total << '\n';
    out << "Result: " << VictoryOutcome(total, battle.victoryLevels) << " for " << SideName(first) << '\n';
}

bool PlayThrough(std::istream& scenario, const PlayThroughOptions& options, std::ostream& out, std::ostream& errors)
{
    if (options.seeded) SetRandomSeed(options.seed);
    auto battle = std::make_unique<GameRoute>();
    battle->scenarioFolder = options.folder;
    String report;
    if (!battle->StartNewBattle(scenario, report, options.rules)) {
        errors << "does not load: " << battle->scenarioError << '\n';
        return false;
    }
    WriteReport(out, "Start of battle", *battle, report);
    AdvancePhases(*battle, options.phases, out, [&battle] {
        String text;
        PairList hexes;
        IntList reinforced, released, supplied, restored, air, withdrawn;
        battle->StartPhase(text, hexes, reinforced, released, supplied, restored, air, withdrawn);
        return text;
    });
    return true;
}

bool AdvancePhases(GameTurnEvents& battle, int phases, std::ostream& out, const std::function<String()>& start,
                   const std::function<bool(int)>& begun)
{
    int played = 0;
    bool ended = false;
    while (played < phases) {
        // A refusal means the battle is over, and that attempt is not counted. With phases at 0
        // the loop is skipped and the result says the battle goes on after 0 phases.
        if (!battle.AdvanceGamePhase()) {
            ended = true;
            break;
        }
        ++played;
        const String report = start();
        const std::string heading = "Phase " + std::to_string(played);
        WriteReport(out, heading.c_str(), battle, report);
        // The default callback is empty, and calling an empty std::function throws, hence the test
        // first.
        if (begun && !begun(played)) return false;
    }
    WriteResult(out, battle, ended, played);
    return true;
}

SeededRun::SeededRun(const PlayThroughOptions& options)
{
    if (!options.seeded) return;
    SetRandomSeed(options.seed);
    // Seeds above 0x7fffffff turn negative here: 0xffffffff becomes -1. The clock still stands
    // still, which is what matters.
    fixedClock = static_cast<std::int32_t>(options.seed);
    SetRandomClock([]() -> std::int32_t { return fixedClock; });
}

SeededRun::~SeededRun() { SetRandomClock(nullptr); }
