#pragma once
// Layer 8 of the battle object: the unit commands of the movement phase and
// the cost of one hex step.
//
// Every command has an entry for the user interface (named ...Command) that
// answers "" on success or the text of the check that refused it, over a bool
// operation that runs its checks in a fixed order and only then changes the
// battle. The computer opponent calls the bool operations directly and reads
// MoveErrorText (rules/RuleTexts.h) when it needs the reason.
//
// A selection is a hex and an array of stack positions: p >= 1 is the p-th
// unit from the top, 0 the bottom unit.

#include <cstdint>

#include "model/String.h"
#include "model/Unit.h"
#include "rules/GameSpotting.h"
#include "rules/RuleTexts.h"

// The answer of an entry whose operation failed without naming a reason.
inline constexpr const char* kMoveNotAllowedText = "Move not allowed";

class GameMovement : public GameSpotting {
public:
    GameMovement() = default;
    ~GameMovement() override;

    // ---- The command entries ----
    String& MoveUnitsCommand(String& result, int fromX, int fromY, int toX, int toY, int* positions, int n);

    // ---- Selections ----
    // The hex is on the map, n >= 0, and every position names a unit of the
    // stack, no unit twice. Refusals store their text. Network records and
    // files reach the commands, so every operation checks this first.
    bool CheckSelection(int x, int y, const int* positions, int n);
    bool CheckHexOnMap(int x, int y);

    // ---- Whether a unit may move at all ----
    bool CanUnitMove(const Unit& unit);

    // ---- Cost of one step into an adjacent hex; 0: the step is impossible ----
    // n units of summed stacking value stackValue move together (0: none given).
    std::int32_t MoveCost(const Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue);
    std::int32_t StepCost(const Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue);
    std::int32_t TerrainCost(const Unit& unit, int x, int y) const;
    bool CanEnterHex(const Unit& unit, int x, int y) const;

    std::int32_t ZocMoveCost(std::int32_t cost, const Unit& unit, int fromX, int fromY, int toX, int toY,
                             std::int32_t stackValue) const;
    bool RailStepAllowed(int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue) const;
    bool RoadStepAllowed(const Unit& unit, int fromX, int fromY, int toX, int toY, int n,
                         std::int32_t stackValue) const;
    std::int32_t RoadStepCost(const Unit& unit, int fromX, int fromY, int toX, int toY) const;
    std::int32_t CrossCountryStepCost(const Unit& unit, int fromX, int fromY, int toX, int toY);
    std::int32_t MovementModifier(const Unit& unit) const;
    std::int32_t HexsideMoveCost(const Unit& unit, int kind) const;
    bool CanUseBridge(const Unit& unit, int fromX, int fromY, int toX, int toY) const;
    bool CanCrossRiverWithAllowance(const Unit& unit, int fromX, int fromY, int toX, int toY) const;
    bool CanEmbark(const Unit& unit, int fromX, int fromY, int toX, int toY) const;

    // ---- The move command ----
    bool MoveUnits(int fromX, int fromY, int toX, int toY, int* positions, int n);
    bool CheckMove(int fromX, int fromY, int toX, int toY, const int* positions, int n);
    bool CheckUnitMove(const Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue);
    void ApplyMove(int fromX, int fromY, int toX, int toY, const int* positions, int n);
    void ApplyUnitMove(Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue);
    bool FindFlyingHop(int fromX, int fromY, Pair& hex, int toX, int toY, const int* positions, int n) const;
    bool MoveUnitsByHop(int fromX, int fromY, int midX, int midY, int toX, int toY, int* positions, int n);
    void EndMovementInZoc(int x, int y, const int* positions, int n);
    void ClearFiredAtFlags(int x, int y);
    // The random breakdown of vehicles on a move of that cost.
    void MovementAttrition(Unit& unit, std::int32_t cost);
    double BreakdownChance(const Unit& unit, std::int32_t cost) const;

protected:
    static bool Fail(const char* text)
    {
        SetMoveError(text);
        return false;
    }
    static std::int32_t FailCost(const char* text)
    {
        SetMoveError(text);
        return 0;
    }
    // The unit's mobility as a table column; 0 (Foot) without a type.
    static int MobilityOf(const Unit& unit);
    // The mobility column of the cost tables: Foot when the unit is on foot.
    int CostColumn(const Unit& unit) const { return IsOnFoot(unit) ? 0 : MobilityOf(unit); }
    int ConditionsIndex() const { return (conditions >= 0 && conditions < ParameterData::Conditions) ? conditions : 0; }
    bool IsWaterHex(int x, int y) const { return HexTerrain(x, y) == TerrainWater; }
    bool HexsideToward(int x, int y, int kind, Direction d) const { return HexsideDirections(x, y, kind).HasDirection(d); }
    bool PhasedPlay() const { return RuleIsOn(RuleManualDefensiveFire); }
    // The selected units, resolved before anything changes.
    int ResolveSelection(int x, int y, const int* positions, int n, Unit** units) const;
};
