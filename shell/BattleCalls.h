#pragma once
// The battle object's calls that the file and turn layers make for a new
// game, a saved battle, the start of a phase and computer control, in one
// place so that the layers read the same whichever battle object they hold.

#include <cstdint>
#include <iosfwd>

#include "ai/GameState.h"
#include "model/Lists.h"
#include "model/String.h"

namespace battle {

inline bool StartNewGame(GameState& game, std::istream& stream, const std::int32_t controls[2], const bool fogs[2],
                         String& report, std::uint32_t rules)
{
    (void)fogs;
    const bool result = game.StartAiMoveForNewGame(stream, report, rules);
    for (int side = 0; side < 2; ++side) game.aiControl[side] = controls[side] != 0 ? 1 : 0;
    return result;
}

inline bool Read(GameState& game, std::istream& stream) { return game.ReadAiMoveState(stream, true); }
inline bool Write(const GameState& game, std::ostream& stream) { return game.WriteScenario(stream); }

inline String StartPhase(GameState& game, PairList& hexes, IntList& reinforced, IntList& released, IntList& supplied,
                         IntList& restored, IntList& airList, IntList& withdrawn)
{
    String report;
    game.StartPhaseWithMaps(report, hexes, reinforced, released, supplied, restored, airList, withdrawn);
    return report;
}

inline bool IsComputerSide(const GameState& game, int side) { return game.aiControl[side & 1] != 0; }
inline void ClearAiControl(GameState& game, int side) { game.aiControl[side & 1] = 0; }
inline void SetFogOfWar(GameState& game, int side, bool fog) { (void)game, (void)side, (void)fog; }

}  // namespace battle
