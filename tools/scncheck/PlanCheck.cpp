#include "tools/scncheck/PlanCheck.h"

#include <istream>
#include <memory>
#include <ostream>

#include "ai/GameState.h"
#include "model/Random.h"
#include "model/Sides.h"

namespace {

std::int32_t fixedClock = 0;

std::int32_t FixedClock() { return fixedClock; }

}  // namespace

bool PrintPlans(std::istream& scenario, const PlayThroughOptions& options, std::ostream& out, std::ostream& errors)
{
    if (options.seeded) {
        SetRandomSeed(options.seed);
        fixedClock = static_cast<std::int32_t>(options.seed);
        SetRandomClock(FixedClock);
    }
    auto battle = std::make_unique<GameState>();
    battle->scenarioFolder = options.folder;
    String report;
    if (!battle->StartAiMoveForNewGame(scenario, report, options.rules)) {
        errors << "does not load: " << battle->scenarioError << '\n';
        SetRandomClock(nullptr);
        return false;
    }
    const int mover = battle->turnState.sideToMove;
    for (int side = 0; side < 2; ++side) {
        battle->turnState.sideToMove = side;
        battle->RebuildAiMaps();
        const int posture = battle->ChooseAiPosture();
        out << SideName(side) << ": " << AiPostureName(posture) << '\n';
        for (const AiOrder& order : battle->AiOrderListOf(side)) {
            out << "  " << OobNodeName(order.formation) << ": ";
            order.WriteAiOrder(out);
            out << '\n';
        }
    }
    battle->turnState.sideToMove = mover;
    SetRandomClock(nullptr);
    return true;
}
