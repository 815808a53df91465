// scncheck: reads a scenario with its data files and prints a short summary;
// with --write FILE it also writes the scenario back. With --advance N it
// instead starts the scenario as a new battle and advances N phases (or to the
// end of the battle) with no orders given, printing every command report and
// the end-of-battle result; --seed S fixes the random generator and
// --rules MASK the optional rules (default: the game's default choice).
// With --units the summary is followed by one line per hex holding units.
// --rules MASK the optional rules (default: the game's default choice). With
// --plan it starts the battle and prints the computer opponent's posture and
// orders for each side (PlanCheck.h). With --ai SIDES and --advance N the
// computer plays those sides (AiCheck.h); --fog puts them under fog of war.
// Exit status 1 when the scenario does not load or cannot be written.
//
//   scncheck data/demo.scn
//   scncheck data/demo.scn --write /tmp/demo.scn
//   scncheck data/demo.scn --units
//   scncheck data/demo.scn --advance 1000 --seed 1
//   scncheck data/demo.scn --plan --seed 1

#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "model/DataFilePath.h"
#include "model/GameBase.h"
#include "model/HexMap.h"
#include "model/Sides.h"
#include "tools/scncheck/AiCheck.h"
#include "tools/scncheck/HexUnits.h"
#include "tools/scncheck/PlanCheck.h"
#include "tools/scncheck/PlayThrough.h"
#include "tools/scncheck/ScenarioSummary.h"

#if __has_include("model/GameParameters.h")
#include "model/GameParameters.h"
using CheckedBattle = GameParameters;
#else
using CheckedBattle = GameBase;
#endif

namespace {

int Usage()
{
    std::cerr << "usage: scncheck SCENARIO [--write FILE] [--units]\n"
                 "       scncheck SCENARIO --advance N [--seed S] [--rules MASK]\n"
                 "       scncheck SCENARIO --plan [--seed S] [--rules MASK]\n"
                 "       scncheck SCENARIO --ai both|russian|axis --advance N [--seed S] [--rules MASK] [--fog]\n";
    return 2;
}

// A whole decimal (or 0x hexadecimal) number that fits.
bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long& value)
{
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    std::size_t used = 0;
    try {
        value = std::stoull(text, &used, 0);
    } catch (...) {
        return false;
    }
    return used == text.size() && value <= limit;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string input;
    std::string output;
    bool advance = false;
    bool plan = false;
    bool units = false;
    bool aiPlay = false;
    AiCheckOptions ai;
    PlayThroughOptions play;
    play.rules = DefaultOptionalRules;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        unsigned long long n = 0;
        if (arg == "--write") {
            if (++i >= argc) return Usage();
            output = argv[i];
        } else if (arg == "--units") {
            units = true;
        } else if (arg == "--advance") {
            if (++i >= argc || !ParseNumber(argv[i], 1000000, n)) return Usage();
            advance = true;
            play.phases = static_cast<int>(n);
        } else if (arg == "--ai") {
            if (++i >= argc || !ParseAiSides(argv[i], ai)) return Usage();
            aiPlay = true;
        } else if (arg == "--fog") {
            ai.fog = true;
        } else if (arg == "--plan") {
            plan = true;
        } else if (arg == "--seed") {
            if (++i >= argc || !ParseNumber(argv[i], 0xffffffffULL, n)) return Usage();
            play.seeded = true;
            play.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--rules") {
            if (++i >= argc || !ParseNumber(argv[i], 0xffffffffULL, n)) return Usage();
            play.rules = static_cast<std::uint32_t>(n);
        } else if (input.empty() && !arg.empty() && arg[0] != '-') {
            input = arg;
        } else {
            return Usage();
        }
    }
    if (input.empty() || (advance && (!output.empty() || units)) || (plan && (advance || units || !output.empty())))
        return Usage();
    if ((aiPlay && !advance) || (ai.fog && !aiPlay)) return Usage();

    SetSideNames("Russian", "Axis");
    AppTitleText = String(kTarvelAppTitle);
    std::ifstream file(input, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "scncheck: " << input << ": cannot be opened\n";
        return 1;
    }
    if (advance || plan) {
        play.folder = FolderOfPath(String(input));
        if (aiPlay) return AiPlayThrough(file, play, ai, std::cout, std::cerr);
        const bool started = plan ? PrintPlans(file, play, std::cout, std::cerr)
                                  : PlayThrough(file, play, std::cout, std::cerr);
        if (!started) {
            std::cerr << "scncheck: " << input << ": cannot be started as a battle\n";
            return 1;
        }
        return 0;
    }
    auto battle = std::make_unique<CheckedBattle>();
    battle->scenarioFolder = FolderOfPath(String(input));
    if (!battle->ReadScenario(file, false)) {
        std::cerr << "scncheck: " << input << ": does not load: " << battle->scenarioError << '\n';
        return 1;
    }
    WriteScenarioSummary(std::cout, *battle);
    if (units) WriteHexUnits(std::cout, *battle);

    if (!output.empty()) {
        std::ofstream out(output, std::ios::out | std::ios::binary | std::ios::trunc);
        if (!out.is_open() || !battle->WriteScenario(out) || !out.flush()) {
            std::cerr << "scncheck: " << output << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
