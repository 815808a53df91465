#pragma once
// The battle object as the map display, the shell and the editor hold it: the
// top layer of the chain. It hands a side to the computer opponent or back to
// its player, keeps the fog of war of each side, starts new games and reads
// and writes saved battles with the computer opponent's section, and prepares
// each phase for the computer opponent.
//
// A saved battle is the scenario text, then one line per side
// "<control> <fog>", then per side the number of its orders and one line per
// order.

#include <cstdint>
#include <iosfwd>

#include "ai/GameAiMove.h"
#include "model/Lists.h"
#include "model/String.h"

class GameState : public GameAiMove {
public:
    GameState() = default;
    ~GameState() override;

    // The status line, with " A/I Control" while the side to move is the computer's.
    String StatusText() const override { return StatusTextWithAi(); }
    String StatusTextWithAi() const;

    // ---- Computer control ----
    void SetAiControl(int side, bool fog);
    void SetAiControlWithFog(int side) { SetAiControl(side, true); }
    void ClearAiControl(int side);
    void SetFogOfWar(int side, bool fog);
    void ResetAiControl();

    // ---- New game and saved battles ----
    bool StartAiForNewGame(std::istream& stream, const std::int32_t controls[2], const bool fogs[2], String& report,
                           std::uint32_t rules);
    bool ReadGameState(std::istream& stream, bool upgrade);
    bool WriteGameState(std::ostream& stream) const;

    // ---- The start of every phase ----
    String StartPhaseWithAi(PairList& hexes, IntList& reinforced, IntList& released, IntList& supplied,
                            IntList& restored, IntList& airList, IntList& withdrawn);

    // ---- The scenario's orders ----
    // Issues the side's preset orders and takes them out of the scenario.
    void IssueScenarioAiOrders(int side);
    void IssuePresetAiOrder(OobNode* formation, int x, int y);

private:
    // Drops read records without a formation, of the other side, or repeated.
    void DropUnfitOrders(int side);
};
