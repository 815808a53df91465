#pragma once
// Layer 20 of the battle object: the computer opponent's close assaults. One
// assault per call: a sweep of the scan order finds an enemy hex worth
// assaulting and commits units from neighbouring own hexes; a second call
// resolves it through the assault rules, as a player's assault would be.

#include "ai/GameAiMaps.h"
#include "model/Lists.h"
#include "model/String.h"

class GameAiAssault : public GameAiMaps {
public:
    GameAiAssault() = default;
    ~GameAiAssault() override;

    // The action text of the next assault of the side to move (the defending
    // hex and the committed units), or "" when a whole sweep found none.
    String& AiChooseAssault(String& text, Pair& hex);
    // Resolves the prepared assault; "Assault cancelled" when its odds no
    // longer pass.
    String& AiRunAssault(String& report, Pair& hex);

    bool PrepareAiAssault(int x, int y);
    void CommitFromHex(int x, int y);
    bool IsGoodAssaultSource(int x, int y, int targetX, int targetY) const;
    bool IsAssaultWorthIt();
    // The odds test alone: ratio is the attacker's over the defender's mean loss.
    static bool AssaultOddsPass(double odds, double ratio, bool beach);
    double AssaultLossRatio() const;
    bool HasBeachNeighbour(int x, int y) const;

    // ---- Members, in order ----
    Pair assaultTarget{-1, -1};
    String assaultText;
};
