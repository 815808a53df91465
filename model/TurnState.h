#pragma once
// The battle's clock: date and hour of the current turn, the side to move, the
// phase, the turn number and the scenario's last turn. One line of the scenario
// header; stepped through the phase sequence by NextPhase.

#include <cstdint>
#include <iosfwd>

#include "model/DateTime.h"
#include "model/String.h"

enum GamePhase : std::int32_t {
    MovementPhase = 0,
    DefensiveFirePhase = 1,
    OffensiveFirePhase = 2,
    AssaultPhase = 3,
};

// "Movement Phase" ... "Assault Phase"; any other value gives "".
const char* PhaseName(std::int32_t phase);

class TurnState {
public:
    DateTime date;
    std::int32_t sideToMove = 0;
    std::int32_t phase = MovementPhase;
    std::int32_t turn = 1;
    std::int32_t lastTurn = 1;

    void ResetTurnState();
    // A record at turn 1 of 1, as the editor's header starts one.
    void InitTurnState(const DateTime& start, std::int32_t side, std::int32_t firstPhase)
    {
        *this = TurnState();
        date = start;
        sideToMove = side;
        phase = firstPhase;
    }
    void CopyTurnState(const TurnState& source) { *this = source; }

    // year month day hour side phase turn lastTurn. A negative turn is kept as 0.
    // Side and phase are kept only when all eight numbers were read and both lie
    // in range (side 0..1, phase 0..3); otherwise they stay unchanged and the
    // stream's failbit is set.
    std::istream& ReadTurnState(std::istream& stream);
    // The same eight numbers, each after the date preceded by a blank; no line end.
    std::ostream& WriteTurnState(std::ostream& stream) const;

    // "06:00 21 June 1941 Russian Movement Phase, Turn 3 of 12"; with the flag
    // clear the word "Turn" stands where the phase name would be.
    String TurnHeaderText(bool withPhase) const;

    // Steps to the next (side, phase). Returns false, leaving the record
    // unchanged, once the last phase of the last turn has been played.
    bool NextPhase(std::int32_t firstSide, std::int32_t hours, bool phased);
};
