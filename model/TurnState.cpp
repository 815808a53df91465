/*
 * Loads, saves, describes and advances the battle's clock. ReadTurnState and WriteTurnState must
 * keep the same field order, and NextPhase moves side, phase, turn and date together so that they
 * stay consistent.
 */
#include "model/TurnState.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "model/Sides.h"

const char* PhaseName(std::int32_t phase)
{
    switch (phase) {
    case MovementPhase: return "Movement Phase";
    case DefensiveFirePhase: return "Defensive Fire Phase";
    case OffensiveFirePhase: return "Offensive Fire Phase";
    case AssaultPhase: return "Assault Phase";
    default: return "";
    }
}

void TurnState::ResetTurnState()
{
    *this = TurnState();
}

std::istream& TurnState::ReadTurnState(std::istream& stream)
{
    date.ReadFourInts(stream);
    std::int32_t side = sideToMove;
    std::int32_t newPhase = phase;
    std::int32_t newTurn = turn;
    std::int32_t newLast = lastTurn;
    stream >> side >> newPhase >> newTurn >> newLast;
    // The turn numbers are stored even when the read fails; side and phase wait in locals until
    // both have passed the range check.
    turn = newTurn < 0 ? 0 : newTurn;
    lastTurn = newLast;
    if (!stream) return stream;
    // A side or phase the rest of the battle cannot index is a damaged file.
    if (side < 0 || side > 1 || newPhase < MovementPhase || newPhase > AssaultPhase) {
        stream.setstate(std::ios::failbit);
        return stream;
    }
    sideToMove = side;
    phase = newPhase;
    return stream;
}

std::ostream& TurnState::WriteTurnState(std::ostream& stream) const
{
    date.WriteDateTime(stream);
    stream << ' ' << sideToMove << ' ' << phase << ' ' << turn << ' ' << lastTurn;
    return stream;
}

String TurnState::TurnHeaderText(bool withPhase) const
{
    std::ostringstream text;
    text << date.DateTimeText() << ' ' << SideName(sideToMove) << ' '
         << (withPhase ? PhaseName(phase) : "Turn") << ", Turn " << turn << " of " << lastTurn;
    return String(text.str());
}

// With side 0 first, a phased turn runs through sides 0, 1, 0, 0 for the four phases, then 1, 0,
// 1, 1, and only then do the turn number and the date advance. Unphased play gives each side one
// step per turn and always lands on the movement phase.
bool TurnState::NextPhase(std::int32_t firstSide, std::int32_t hours, bool phased)
{
    const std::int32_t second = OtherSide(firstSide);
    if (phased) {
        // Tested before anything is changed, so a finished battle keeps its final record.
        if (phase == AssaultPhase && sideToMove == second && turn == lastTurn) return false;
        // During defensive fire sideToMove names the opponent of the moving side; this hands it
        // back before the offensive fire phase.
        if (phase == DefensiveFirePhase) sideToMove = OtherSide(sideToMove);
        phase += 1;
        if (phase > AssaultPhase) {
            phase = MovementPhase;
            if (sideToMove != firstSide) {
                turn += 1;
                sideToMove = firstSide;
                date.AddHours(hours);
            } else {
                sideToMove = OtherSide(sideToMove);
            }
        }
        if (phase == DefensiveFirePhase) sideToMove = OtherSide(sideToMove);
        return true;
    }
    if (sideToMove == second && turn == lastTurn) return false;
    phase = MovementPhase;
    sideToMove = OtherSide(sideToMove);
    if (sideToMove == firstSide) {
        turn += 1;
        date.AddHours(hours);
    }
    return true;
}
