// scncheck: reads a scenario with its data files and prints a short summary;
// with --write FILE it also writes the scenario back. Exit status 1 when the
// scenario does not load or cannot be written.
//
//   scncheck data/demo.scn
//   scncheck data/demo.scn --write /tmp/demo.scn

#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "model/DataFilePath.h"
#include "model/GameBase.h"
#include "model/HexMap.h"
#include "model/Sides.h"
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
    std::cerr << "usage: scncheck SCENARIO [--write FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string input;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--write") {
            if (++i >= argc) return Usage();
            output = argv[i];
        } else if (input.empty() && !arg.empty() && arg[0] != '-') {
            input = arg;
        } else {
            return Usage();
        }
    }
    if (input.empty()) return Usage();

    SetSideNames("Russian", "Axis");
    AppTitleText = String(kTarvelAppTitle);
    std::ifstream file(input, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "scncheck: " << input << ": cannot be opened\n";
        return 1;
    }
    auto battle = std::make_unique<CheckedBattle>();
    battle->scenarioFolder = FolderOfPath(String(input));
    if (!battle->ReadScenario(file, false)) {
        std::cerr << "scncheck: " << input << ": does not load: " << battle->scenarioError << '\n';
        return 1;
    }
    WriteScenarioSummary(std::cout, *battle);

    if (!output.empty()) {
        std::ofstream out(output, std::ios::out | std::ios::binary | std::ios::trunc);
        if (!out.is_open() || !battle->WriteScenario(out) || !out.flush()) {
            std::cerr << "scncheck: " << output << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
