#pragma once
// Layer 11 of the battle object: air support and the hazards of entering a
// hex. Air strikes and air reconnaissance against a hex, anti-aircraft fire of
// one ground unit at an air unit, and the random events that follow a move or
// precede an air mission: interdiction, interception, deception disruption,
// mine and chemical attacks (GameAirEvents.cpp).
//
// Air units live in the battle's air-unit list, not on the map; operations
// name one by its 1-based place in that list, 0 meaning the last one.

#include <cstdint>
#include <vector>

#include "model/Lists.h"
#include "model/String.h"
#include "model/Unit.h"
#include "rules/AirAssaultTexts.h"
#include "rules/GameFire.h"

// Per-phase flag: the unit fired at aircraft this phase.
constexpr std::uint32_t PhaseFiredAtAircraft = 0x8;

class GameAirSupport : public GameFire {
public:
    GameAirSupport() = default;
    ~GameAirSupport() override;

    // ---- Whether a mission may be flown now ----
    bool CheckAirSupport(bool singleUseOnly);
    String& AirMissionCommand(String& result);
    bool IsAirUnitReady(const Unit& unit) const;
    bool CanFlyNow(const OobUnit& type) const;
    // The air unit with that 1-based number (0: the last one); null when none.
    Unit* AirUnitNumbered(int n);

    // ---- Air strike ----
    bool CheckAirTarget(const Unit& air, int x, int y);
    // The hex may drift (carpet bombers).
    bool CheckAirStrike(int n, int& x, int& y);
    String& AirStrikeCommand(String& result, int n, int& x, int& y);
    void DriftAirTarget(int& x, int& y, int steps);
    String& ExecuteAirStrike(String& result, int n, int x, int y, int targetPosition);
    String AirAttackOnUnit(Unit& target, int x, int y, const Unit& air, bool interdiction);
    // The draws of one air attack; the text from the modifier line to the line end.
    String ResolveAirAttack(const Unit& air, const Unit& target, int x, int y, bool interdiction,
                            std::int32_t& loss, bool& effect, std::int32_t& fatigue);

    // ---- Air reconnaissance ----
    // Hexes whose spot state changed are appended to the list.
    void PerformAirRecon(int n, int x0, int y0, PairList& hexes);
    int ReconSpotResult(const Unit& air, int x0, int y0, int x, int y);

    // ---- Anti-aircraft fire of the unit at a position of (fx, fy) ----
    String& AntiAircraftFireOnAirUnit(String& result, int fx, int fy, int tx, int ty, int position, Unit& air);

    // ---- Random events (GameAirEvents.cpp) ----
    bool RollInterdiction(int x, int y);
    // The 1-based number of an air unit of the side that may interdict; 0 when none.
    int PickInterdictionAirUnit(int side);
    String& InterdictionReport(String& result, int x, int y);
    bool RollAirInterception(bool& byAir, int x, int y, bool jet);
    bool SamCoversHex(int x, int y, int side) const;
    bool RollDeceptionDisruption(const int* positions, int n, int x, int y);
    String& ApplyDeceptionDisruption(String& result, const int* positions, int n, int x, int y);
    bool IsMineVulnerable(const Unit& unit, int x, int y) const;
    bool CanMinesAttack(const int* positions, int n, int x, int y) const;
    // The selection loses the units that left the hex; the count follows.
    String& MineAttackReport(String& result, int* positions, int& n, int x, int y);
    String MineAttack(int* positions, int& n, int x, int y, int level);
    String ChemicalAttack(int* positions, int& n, int x, int y);
    String MineAttackOnUnit(Unit& unit, int x, int y, int level);

    // ---- Fields ----
    bool InterdictionPending = false;
    bool DeceptionDisruptionPending = false;

protected:
    static bool AirFail(const char* text)
    {
        AirErrorText = text;
        return false;
    }
    bool HexOnMap(int x, int y) const { return x >= 0 && y >= 0 && x < map.columns && y < map.rows; }
    // The terrain combat modifier of the hex's terrain; 0 for a terrain the table does not know.
    std::int32_t TerrainCombatAt(int x, int y) const;
    // The unit at a stack position counted from the top; 0 names the bottom unit.
    Unit* StackPosition(int x, int y, int position) { return const_cast<Unit*>(StackUnitAt(x, y, position)); }
    bool StackHolds(int x, int y, const Unit* unit) const;
    // The 1-based place of the unit in the stack; 0 when it is not there.
    int StackPositionOf(int x, int y, const Unit* unit) const;
    // Resolves the selection to units; false when a position names no unit.
    bool ResolveSelection(int x, int y, const int* positions, int n, std::vector<Unit*>& units) const;
    // Rewrites the selection as the current places of the listed units still
    // in the hex (present[i] tells whether units[i] is).
    void KeepSurvivors(int x, int y, const std::vector<Unit*>& units, const std::vector<bool>& present,
                       int* positions, int& n) const;
};
