// scengen: writes a generated battle (map, order of battle and scenario) for
// benchmarks and load tests. The same seed always writes the same files.
//
//   scengen OUTDIR [--seed N] [--size COLUMNS ROWS] [--units PER_SIDE] [--pdt NAME] [--hq]
//
// With --hq the formations get HQ units and both sides objectives and a
// supply source. The files are OUTDIR/gen.map, gen.oob and gen.scn; the scenario names the
// parameter-data file given with --pdt (none by default).

#include <cstdlib>
#include <iostream>
#include <string>

#include "model/Sides.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

int Usage()
{
    std::cerr << "usage: scengen OUTDIR [--seed N] [--size COLUMNS ROWS] [--units PER_SIDE] [--pdt NAME] [--hq]\n";
    return 2;
}

bool Number(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    const std::string folder = argv[1];
    GeneratedBattleOptions options;
    std::string pdt;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        long a = 0, b = 0;
        if (arg == "--seed" && i + 1 < argc && Number(argv[i + 1], 0, 0xffffffffL, a)) {
            options.seed = static_cast<std::uint32_t>(a);
            i += 1;
        } else if (arg == "--size" && i + 2 < argc && Number(argv[i + 1], 1, kMaxMapSize, a) &&
                   Number(argv[i + 2], 1, kMaxMapSize, b)) {
            options.columns = static_cast<int>(a);
            options.rows = static_cast<int>(b);
            i += 2;
        } else if (arg == "--units" && i + 1 < argc && Number(argv[i + 1], 0, 100000, a)) {
            options.unitsPerSide = static_cast<int>(a);
            i += 1;
        } else if (arg == "--hq") {
            options.hq = true;
        } else if (arg == "--pdt" && i + 1 < argc) {
            pdt = argv[++i];
        } else {
            return Usage();
        }
    }

    AppTitleText = String(kTarvelAppTitle);
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);

    if (!WriteGeneratedBattle(folder, options, pdt)) {
        std::cerr << "scengen: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
