/*
 * Starts one battle and plans for both sides in it by setting sideToMove to each in turn, then
 * prints the posture and orders found.
 */
#include "tools/scncheck/PlanCheck.h"

#include <istream>
#include <memory>
#include <ostream>

#include "ai/GameState.h"
#include "model/Random.h"
#include "model/Sides.h"

bool PrintPlans(std::istream& scenario, const PlayThroughOptions& options, std::ostream& out, std::ostream& errors)
{
    const SeededRun seeded(options);
    auto battle = std::make_unique<GameState>();
    battle->scenarioFolder = options.folder;
    String report;
    if (!battle->StartAiMoveForNewGame(scenario, report, options.rules)) {
        errors << "does not load: " << battle->scenarioError << '\n';
        return false;
    }
    // The loop overwrites the side to move, so it is kept here and put back at the end.
    const int mover = battle->turnState.sideToMove;
    for (int side = 0; side < 2; ++side) {
        battle->turnState.sideToMove = side;
        // The maps are rebuilt after the side changes and before the posture is chosen, so side 1
        // does not plan on side 0's maps.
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
    return true;
}
