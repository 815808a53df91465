#pragma once
// The designer's check that a scenario's schedule plays out: the scenario is
// started as a new battle and advanced phase by phase with no orders given;
// every phase's command report and the end-of-battle result are printed.

#include <cstdint>
#include <functional>
#include <iosfwd>

#include "model/String.h"

struct PlayThroughOptions {
    int phases = 0;          // phases to advance (or fewer, when the battle ends)
    bool seeded = false;     // fix the global generator
    std::uint32_t seed = 0;
    std::uint32_t rules = 0; // the optional rules the battle is played with
    String folder;           // the scenario's folder, where its data files are looked for
};

// False (with a message on `errors`) when the scenario cannot be started.
bool PlayThrough(std::istream& scenario, const PlayThroughOptions& options, std::ostream& out,
                 std::ostream& errors);

class GameTurnEvents;

// "=== heading: status" and the report.
void WriteReport(std::ostream& out, const char* heading, GameTurnEvents& battle, const String& report);
// The closing lines: how the run ended, losses, points and the result.
void WriteResult(std::ostream& out, GameTurnEvents& battle, bool ended, int phases);

// Advances up to `phases` phases, starting each with `start` (which gives
// its report) and printing it, then calling `begun` with the phase's number;
// false from `begun` stops the run (false, no result written). Otherwise the
// result is written and the answer is true.
bool AdvancePhases(GameTurnEvents& battle, int phases, std::ostream& out, const std::function<String()>& start,
                   const std::function<bool(int)>& begun = nullptr);

// While it lives, a seeded run fixes the global generator and the clock of
// fresh generators, so that it repeats exactly.
class SeededRun {
public:
    explicit SeededRun(const PlayThroughOptions& options);
    ~SeededRun();
    SeededRun(const SeededRun&) = delete;
    SeededRun& operator=(const SeededRun&) = delete;

private:
    static std::int32_t fixedClock;
};

