#pragma once
// Layer 21 of the battle object: the computer opponent's air missions. One
// mission per call: a ready air unit of the side to move and a target hex are
// drawn, and a second call flies the mission through the air-support rules,
// as for a player (the caller marks the air unit as flown).

#include "ai/GameAiAssault.h"
#include "model/Lists.h"
#include "model/String.h"

class GameAiAir : public GameAiAssault {
public:
    GameAiAir() = default;
    ~GameAiAir() override;

    // "Air mission" and the target's location, with the target hex and the
    // air unit's 1-based place; "" (outs unchanged) when no mission is flown.
    String& AiChooseAirMission(String& text, Pair& hex, int& airUnitPlace);
    // Flies the chosen mission; the hexes to redraw are appended to the list.
    String& AiRunAirMission(String& report, Pair& hex, PairList& hexes);

    // Picks the air unit (0: none this time); true for a recon aircraft.
    bool ChooseAiAirUnit();
    String AirMissionText(bool recon);
    // A carpet bomber's target may drift; the hex is then the drifted one.
    bool IsAirTargetHex(int& x, int& y, bool recon);
    String AiRunAirRecon(PairList& hexes);
    String AiRunAirStrike();
    int RandomTargetPosition() const;

    // ---- Members, in order ----
    Pair airTarget{-1, -1};
    int airUnit = 0;  // 1-based place in the air-unit list; 0 = no mission
};
