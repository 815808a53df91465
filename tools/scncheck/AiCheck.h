#pragma once
// The designer's look at the computer opponent playing: the scenario is
// started as a new battle with the chosen sides automatic, the computer runs
// every phase of its sides, and each action and report is printed in the
// order the game shows them; the run ends like --advance.

#include <iosfwd>

#include "tools/scncheck/PlayThrough.h"

struct AiCheckOptions {
    bool computer[2] = {false, false};
    bool fog = false;  // the computer sides play under fog of war
};

// 0 on success; 1 (with a message on `errors`) when the scenario cannot be
// started or a step gave more actions than its limit.
int AiPlayThrough(std::istream& scenario, const PlayThroughOptions& options, const AiCheckOptions& ai,
                  std::ostream& out, std::ostream& errors);

// "both", "russian" or "axis"; false for any other word.
bool ParseAiSides(const char* word, AiCheckOptions& ai);
