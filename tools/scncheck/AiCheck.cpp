/*
 * Starts a battle with the chosen sides automatic and drives one AiStepMachine through their
 * phases. AiPlayThrough runs phase 0, the one the battle opens in, by itself and leaves the rest
 * to AdvancePhases, whose two callbacks first start a phase and then let the computer play it. The
 * machine and both callbacks share one GameState.
 */
#include "tools/scncheck/AiCheck.h"

#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "ai/AiStepMachine.h"
#include "ai/AiStrategy.h"
#include "ai/GameState.h"

namespace {

class PrintingListener : public AiStepListener {
public:
    explicit PrintingListener(std::ostream& out) : out(out) {}
    void AiMessage(const String& text) override { out << "A/I: " << text << (EndsInLine(text) ? "" : "\n"); }
    void AiReport(const char* caption, const String& text) override
    {
        out << "[" << caption << "]\n" << text << (EndsInLine(text) ? "" : "\n");
    }

private:
    // Lets the callers add a newline only where the text lacks one, so no blank lines appear.
    // Empty text counts as not ended, which also keeps back() off an empty string.
    static bool EndsInLine(const String& text)
    {
        const std::string s = text.Std();
        return !s.empty() && s.back() == '\n';
    }
    std::ostream& out;
};

// False when a step went over its limit.
bool RunComputerPhase(GameState& battle, AiStepMachine& machine, std::ostream& errors, int phase)
{
    const int side = battle.turnState.sideToMove;
    // The range test comes first so that only 0 or 1 ever indexes aiControl. A phase that is not
    // the computer's counts as played.
    if ((side != 0 && side != 1) || battle.aiControl[side] == 0) return true;
    if (machine.RunAiPhase() != AiChoice::OverLimit) return true;
    errors << "scncheck: phase " << phase << ": A/I step " << machine.Step() << " gave more than "
           << machine.ActionLimit() << " actions\n";
    return false;
}

}  // namespace

bool ParseAiSides(const char* word, AiCheckOptions& ai)
{
    // Flags are only switched on, so "russian" followed by "axis" in a second call gives the same
    // as "both". An unknown word leaves them as they were.
    if (std::strcmp(word, "both") == 0) {
        ai.computer[0] = ai.computer[1] = true;
    } else if (std::strcmp(word, "russian") == 0) {
        ai.computer[0] = true;
    } else if (std::strcmp(word, "axis") == 0) {
        ai.computer[1] = true;
    } else {
        return false;
    }
    return true;
}

int AiPlayThrough(std::istream& scenario, const PlayThroughOptions& options, const AiCheckOptions& ai,
                  std::ostream& out, std::ostream& errors)
{
    // Declared before the battle, so the clock is fixed while the battle is built and released
    // only after it is destroyed.
    const SeededRun seeded(options);
    auto battle = std::make_unique<GameState>();
    battle->scenarioFolder = options.folder;
    const std::int32_t controls[2] = {ai.computer[0] ? 1 : 0, ai.computer[1] ? 1 : 0};
    const bool fogs[2] = {ai.fog && ai.computer[0], ai.fog && ai.computer[1]};
    String report;
    if (!battle->StartAiForNewGame(scenario, controls, fogs, report, options.rules)) {
        errors << "scncheck: does not load: " << battle->scenarioError << '\n';
        return 1;
    }
    PrintingListener listener(out);
    AiStepMachine machine(*battle, &listener);
    WriteReport(out, "Start of battle", *battle, report);
    TakeUnplayedStrategyDecisions(*battle);
    if (!RunComputerPhase(*battle, machine, errors, 0)) return 1;
    const bool finished = AdvancePhases(
        *battle, options.phases, out,
        [&battle] {
            PairList hexes;
            IntList reinforced, released, supplied, restored, air, withdrawn;
            const String text =
                battle->StartPhaseWithAi(hexes, reinforced, released, supplied, restored, air, withdrawn);
            TakeUnplayedStrategyDecisions(*battle);
            return text;
        },
        [&](int phase) { return RunComputerPhase(*battle, machine, errors, phase); });
    if (!finished) return 1;
    return 0;
}
