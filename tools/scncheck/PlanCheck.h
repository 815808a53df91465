#pragma once
// The designer's look at the computer opponent's plan: the scenario is started
// as a new battle and, for each side as if it were to move, the analysis maps
// are rebuilt and a posture is chosen; its name and the side's orders are
// printed, one line per order (formation name, then the order's saved form).

#include <iosfwd>

#include "tools/scncheck/PlayThrough.h"

// A seeded run also fixes the clock of fresh generators, so it repeats exactly.
// False (with a message on `errors`) when the scenario cannot be started.
bool PrintPlans(std::istream& scenario, const PlayThroughOptions& options, std::ostream& out, std::ostream& errors);
