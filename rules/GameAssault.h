#pragma once
// Layer 12 of the battle object: close assaults. One side picks an enemy hex
// as the defending hex, commits units from the hexes around it, may look at
// the odds and resolves the assault (GameAssaultResolve.cpp): losses on both
// sides, then retreat or capture of a beaten defender and the attackers'
// advance. There is at most one assault under way.
//
// The record below is rebuilt from the map by RecomputeAssault whenever it is
// needed; only the defending hex and the units' committed flags (per-phase
// flag PhaseAttacking) are state.

#include <cstdint>
#include <iosfwd>

#include "model/Lists.h"
#include "model/Oob.h"
#include "model/String.h"
#include "model/Unit.h"
#include "rules/AirAssaultTexts.h"
#include "rules/GameAirSupport.h"

class GameAssault : public GameAirSupport {
public:
    GameAssault();
    ~GameAssault() override;

    void ResetAssault();
    bool HasDefendingHex() const { return DefendingHex.x != -1 || DefendingHex.y != -1; }

    // ---- Commands ----
    bool CheckAssaultHex(int x, int y);
    String& AssaultHexCommand(String& result, int x, int y);
    bool AddAssaultUnits(int x, int y, const int* positions, int n);
    String& AddAssaultUnitsCommand(String& result, int x, int y, const int* positions, int n);
    bool CommitAssaultUnit(int x, int y, Unit& unit);
    bool CanUnitAssault(const Unit& unit);
    bool CheckAssaultStacking(const Unit& unit) const;

    // ---- Odds ----
    String& CheckAssaultReady(String& result);
    double AssaultOdds();
    String& AssaultOddsText(String& result);

    // ---- Resolution (GameAssaultResolve.cpp) ----
    String& ResolveAssault(String& result);

    // ---- Tallies ----
    void RecomputeAssault();
    void TallyAttackerDefence();
    void TallyDefenders();
    void TallyAttackers();
    bool IsAssaultParticipant(const Unit& unit) const;
    // v := v * num / den truncated, but a non-zero v never drops below 1.
    static std::int32_t ScaleValue(std::int32_t v, std::int32_t num, std::int32_t den);
    bool FacingCoversAttack(const Unit& unit) const;
    std::int32_t CommittedInfantryStrength(int x, int y) const;
    std::int32_t CommittedVehicleStrength(int x, int y) const;
    std::int32_t DefendingInfantryStrength() const;
    std::int32_t HexCombinedArmsPenalty(int x, int y) const;
    // The neighbour of the defending hex in direction order 0..5; false off the map.
    bool AssaultNeighbour(int i, Pair& hex) const;
    // The odds' two sides: A for the attacker, D for the defender.
    void AssaultStrengths(std::int64_t& A, std::int64_t& D) const;
    bool IsOverrun() const { return DefenderStacking == 0 && AttackerStacking != 0; }

    // ---- Resolution steps ----
    void ChargeAssaultMovement();
    void AssaultLossPoints(std::int32_t& attackerLoss, std::int32_t& defenderLoss);
    void DistributeDefenderLosses(std::int32_t L, std::int32_t tally[TargetKindCount]);
    void DistributeAttackerLosses(std::int32_t L, std::int32_t tally[TargetKindCount]);
    // One unit's share of L; true when the unit is gone.
    bool TakeAssaultLoss(Unit& unit, bool attacker, std::int32_t L, int n, int& i, std::int32_t& D,
                         std::int32_t tally[TargetKindCount]);
    static void WriteLossTally(std::ostream& stream, const std::int32_t counts[TargetKindCount]);
    bool DefenderBeaten() const;
    bool AttackersBeaten() const;
    void RetreatDefenders();
    bool CanRetreatTo(int fx, int fy, int tx, int ty, const int* positions, int n);
    // The capture line, or "".
    String CaptureDefenders();
    void AdvanceAttackers();

    // ---- The assault record ----
    Pair DefendingHex{-1, -1};
    std::int32_t DefenderCount = 0;
    std::int32_t DefenderAssaultTotal = 0;
    std::int32_t DefenderDefenceTotal = 0;
    std::int32_t DefenderHardDefence = 0;
    std::int32_t DefenderStacking = 0;
    std::int32_t DefenderModifier = -100;
    std::int32_t AttackerCount = 0;
    std::int32_t AttackerStackingValue = 0;
    std::int32_t AttackerAssaultTotal = 0;
    std::int32_t AttackerDefenceTotal = 0;
    std::int32_t AttackerArmouredDefence = 0;
    std::int32_t AttackerStacking = 0;
    std::int32_t TerrainModifier = 0;
    std::int32_t HexsideModifier = 0;
    std::int32_t AttackerModifier = 100;
    std::int32_t CombinedArmsPenalty = 0;
    bool CombinedOrganizationPenalty = false;
    OobOrganization* AttackingFormation = nullptr;

protected:
    static bool AssaultFail(const char* text)
    {
        AssaultErrorText = text;
        return false;
    }
    // The adjusted assault value of a type against a side whose defence total
    // is T, H of it hard (armoured).
    std::int32_t AdjustedAssault(const Unit& unit, std::int32_t T, std::int32_t H) const;
};
