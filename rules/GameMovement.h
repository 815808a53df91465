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

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/SharedServices.h"
#include "model/Sides.h"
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
    // Inline: every step cost asks it first.
    bool CanUnitMove(const Unit& unit)
    {
        if (const char* refusal = MoveRefusal(unit)) return Fail(refusal);
        return true;
    }
    // The text CanUnitMove would store; nullptr when the unit may move.
    const char* MoveRefusal(const Unit& unit) const
    {
        const OobUnit& type = TypeOf(unit);
        if (type.speed == 0) return "Unit is not capable of movement";
        if (type.mobility == MobilityRL && !unit.HasStatus(StatusRailMode)) return "Unit must be in Rail Mode to move";
        if (type.mobility == MobilityHEL && !unit.HasStatus(StatusTravelOrRail) && !IsOnFoot(unit))
            return "Helicopters must be in Travel Mode to move";
        if (!unit.HasStatus(StatusTravelOrRail) && type.IsTowedGun()) return "Unit must be in Travel Mode to move";
        if (unit.HasStatus(StatusFixed)) return "Fixed unit cannot move";
        if (unit.HasStatus(StatusBridgeOps)) return "Units building or maintaining bridge cannot move away from bridge";
        return nullptr;
    }

    // ---- Cost of one step into an adjacent hex; 0: the step is impossible ----
    // n units of summed stacking value stackValue move together (0: none given).
    std::int32_t MoveCost(const Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue);
    std::int32_t StepCost(const Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue);

    // What every step reads of its unit, read once: a search that prices many
    // steps of one unit makes it once, as nothing changes the unit meanwhile.
    struct Mover {
        const Unit& unit;
        const OobUnit& type;
        int side;              // UnitSide
        int mobility;          // MobilityOf
        bool onFoot;           // IsOnFoot
        // May move, has no rail, bridge, broken or on-foot status and is no
        // helicopter or ship: most steps priced are of such units, and their
        // cost skips those tests.
        bool plain;
        const char* refusal;   // MoveRefusal
    };
    static constexpr std::uint32_t kPlainExcludedStatus =
        StatusHasBridge | StatusRailMode | StatusBroken | StatusOnFoot;
    Mover MoverOf(const Unit& unit) const
    {
        const OobUnit& type = TypeOf(unit);
        // IsOnFoot's first answers without the call: a unit that walks anyway
        // is never on foot unless its status says so.
        const bool onFoot = unit.HasStatus(StatusOnFoot) || (type.mobility != MobilityFT && IsOnFoot(unit));
        const int mobility = MobilityOf(unit);
        const char* refusal = MoveRefusal(unit);
        const bool plain = refusal == nullptr && !unit.HasStatus(kPlainExcludedStatus) && mobility != MobilityHEL &&
                           mobility != MobilityNAV && type.mobility != MobilityHEL;
        return Mover{unit, type, unit.UnitSide(), mobility, onFoot, plain, refusal};
    }
    // MoverOf through a memo of the last unit asked: the memo keeps every
    // input MoverOf reads, so a unit, a type or the sides changed since are
    // read afresh. Callers that price one step at a time ask the same unit
    // again and again.
    Mover RecentMoverOf(const Unit& unit) const
    {
        const OobUnit& type = TypeOf(unit);
        MoverMemo& k = moverMemo;
        const std::uint64_t classMobility =
            Paired(static_cast<std::uint32_t>(type.unitClass), static_cast<std::uint32_t>(type.mobility));
        const std::uint64_t speedFlags = Paired(static_cast<std::uint32_t>(type.speed), type.flags);
        if (k.type != &type || k.status != unit.status || k.classMobility != classMobility ||
            k.speedFlags != speedFlags || k.nation != type.nation ||
            k.russianSide != sides_detail::russianNationsSide) {
            const Mover m = MoverOf(unit);
            k = MoverMemo{&type,      unit.status, classMobility, speedFlags, type.nation,
                          sides_detail::russianNationsSide, m.side, m.mobility, m.onFoot, m.plain, m.refusal};
            return m;
        }
        return Mover{unit, type, k.side, k.moverMobility, k.onFoot, k.plain, k.refusal};
    }
    std::int32_t MoveCost(const Mover& mover, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue);
    std::int32_t StepCost(const Mover& mover, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue);
    std::int32_t TerrainCost(const Unit& unit, int x, int y) const;
    bool CanEnterHex(const Unit& unit, int x, int y) const;

    std::int32_t ZocMoveCost(std::int32_t cost, const Unit& unit, int fromX, int fromY, int toX, int toY,
                             std::int32_t stackValue) const;

    // While a search prices its steps nothing in the battle changes, so while
    // one of these is open each hex's spotted enemy zone of control is worked
    // out once a side and kept until it closes. Open one only around work that
    // changes no stack, unit, spot state or map.
    class ZocMemoScope {
    public:
        explicit ZocMemoScope(GameMovement& battle);
        ~ZocMemoScope();
        ZocMemoScope(const ZocMemoScope&) = delete;
        ZocMemoScope& operator=(const ZocMemoScope&) = delete;

    private:
        GameMovement& battle;
    };
    // InSpottedEnemyZoc, through the memo while a scope is open; inline in
    // every step that asks.
    // i: the hex's CellOf.
    [[gnu::always_inline]] bool SpottedEnemyZoc(int x, int y, std::size_t i, int side) const
    {
        if (zocMemoDepth == 0 || (side != 0 && side != 1)) return OnMapSpottedEnemyZoc(x, y, i, side);
        std::uint8_t& cell = zocMemo[i];
        const std::uint8_t known = static_cast<std::uint8_t>(1u << side);
        const std::uint8_t inZoc = static_cast<std::uint8_t>(4u << side);
        if ((cell & known) == 0) {
            if (cell == 0) zocMemoTouched.push_back(i);
            cell = static_cast<std::uint8_t>(cell | known | (OnMapSpottedEnemyZoc(x, y, i, side) ? inZoc : 0u));
        }
        return (cell & inZoc) != 0;
    }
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
    // What one step reads of its unit and its two hexes (both on the map),
    // read once: every part of the step cost asks about them again.
    struct StepInfo {
        const Unit& unit;
        int fromX, fromY, toX, toY;
        Direction dir;
        std::uint32_t fromKinds;  // hexside kinds (bit k) the from-hex has toward the step
        std::uint32_t toKinds;    // and the to-hex toward the from-hex
        int fromTerrain, toTerrain;  // HexTerrain
        int mobility;  // MobilityOf
        bool onFoot;   // IsOnFoot

        // Kept small, so that the step cost holds it in registers: the rest
        // follows from these.
        bool FromHas(int kind) const { return (fromKinds >> kind) & 1u; }
        bool FromWater() const { return fromTerrain == TerrainWater; }
        bool ToWater() const { return toTerrain == TerrainWater; }
        int Column() const { return onFoot ? 0 : mobility; }  // CostColumn
        // A copy made field by field where a part out of line is called, so
        // that the step cost builds none in memory on its common paths.
        [[gnu::always_inline]] StepInfo Passed() const
        {
            return StepInfo{unit, fromX, fromY, toX, toY, dir, fromKinds, toKinds, fromTerrain, toTerrain, mobility,
                            onFoot};
        }
    };
    [[gnu::always_inline]] StepInfo MakeStep(const Mover& m, int fromX, int fromY, int toX, int toY,
                                             Direction dir) const
    {
        return MakeStep(m, fromX, fromY, toX, toY, dir, map.RecordOf(fromX, fromY), map.RecordOf(toX, toY));
    }
    // The same with both hexes' records given.
    [[gnu::always_inline]] StepInfo MakeStep(const Mover& m, int fromX, int fromY, int toX, int toY, Direction dir,
                                             const HexRecord& fromRecord, const HexRecord& toRecord) const
    {
        return MakeStep(m, fromX, fromY, toX, toY, dir, fromRecord, toRecord,
                        HexMap::SeasonalTerrain(toRecord, conditions));
    }
    // And the to-hex's HexTerrain.
    [[gnu::always_inline]] StepInfo MakeStep(const Mover& m, int fromX, int fromY, int toX, int toY, Direction dir,
                                             const HexRecord& fromRecord, const HexRecord& toRecord,
                                             int toTerrain) const
    {
        std::uint32_t fromKinds = 0, toKinds = 0;
        // OppositeDirection as arithmetic for DirectionTo's answers: one of the
        // six bits turns three places round; no direction stays none.
        const std::int32_t d = dir.Value();
        const Direction back = d == Direction::None ? Direction::None : ((d << 3) | (d >> 3)) & 63;
        HexMap::SeasonalKindsOfStep(fromRecord, dir, toRecord, back, conditions, fromKinds, toKinds);
        const int fromTerrain = HexMap::SeasonalTerrain(fromRecord, conditions);
        return StepInfo{m.unit, fromX, fromY, toX, toY, dir, fromKinds, toKinds, fromTerrain, toTerrain, m.mobility,
                        m.onFoot};
    }
    StepInfo MakeStep(const Unit& unit, int fromX, int fromY, int toX, int toY) const
    {
        return MakeStep(MoverOf(unit), fromX, fromY, toX, toY, DirectionTo(fromX, fromY, toX, toY));
    }
    // toRecord and toTerrain: the to-hex's record and HexTerrain; fromCell and
    // toCell: both hexes' CellOf. plain: m.plain, and travel: 1 or 0 whether a plain mover is in travel
    // mode, -1 not known; given as constants, so that the inline copies for
    // plain movers drop the tests that cannot hold for them.
    std::int32_t OnMapStepCost(const Mover& m, int fromX, int fromY, int toX, int toY, int n,
                               std::int32_t stackValue, int toHolder, const HexRecord& toRecord, int toTerrain,
                               std::size_t fromCell, std::size_t toCell, bool plain, int travel);
    // The same for a mover that is not plain, out of line.
    std::int32_t OtherStepCost(const Mover& m, int fromX, int fromY, int toX, int toY, int n,
                               std::int32_t stackValue, int toHolder, const HexRecord& toRecord, int toTerrain);
    // MoveCost (with the stacking test) and StepCost (without) by Mover.
    std::int32_t PricedStep(const Mover& m, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue,
                            bool stacking);
    std::int32_t ZocMoveCost(std::int32_t cost, const Unit& unit, int side, int fromX, int fromY, int toX, int toY,
                             std::size_t fromCell, std::size_t toCell, std::int32_t stackValue, int toHolder,
                             bool plain = false) const;
    // The step cost passes these a copy made at the call (StepInfo::Passed),
    // so that it keeps its own in registers rather than built in memory.
    bool RoadStepAllowed(StepInfo s, int n, std::int32_t stackValue) const;
    bool RoadJoins(const StepInfo& s) const;
    bool PontoonEitherWay(const StepInfo& s) const;
    bool EngineerBridge(const StepInfo& s) const;
    std::int32_t RoadStepCost(StepInfo s) const;
    // toFlags: the to-hex's HexFlags; fromCell: the from-hex's CellOf.
    std::int32_t CrossCountryStepCost(const StepInfo& s, std::uint32_t toFlags, std::size_t fromCell, bool plain,
                                      int travel);
    // TerrainCost with the unit's mobility and IsOnFoot given; inline, as every
    // cross-country step asks it twice.
    std::int32_t TerrainCost(const Unit& unit, int mobility, bool onFoot, int x, int y) const
    {
        return TerrainCost(unit, mobility, onFoot, HexTerrain(x, y), x, y);
    }
    // The same with the hex's HexTerrain given; plain: the unit is of a plain Mover.
    [[gnu::always_inline]] std::int32_t TerrainCost(const Unit& unit, int mobility, bool onFoot, int terrain, int x,
                                                    int y, bool plain = false) const
    {
        return TerrainCost(unit, mobility, onFoot, terrain, HexFlags(x, y), x, y, plain);
    }
    // The same with the hex's HexFlags given.
    [[gnu::always_inline]] std::int32_t TerrainCost(const Unit& unit, int mobility, bool onFoot, int terrain,
                                                    std::uint32_t flags, int x, int y, bool plain = false) const
    {
        if (!plain && mobility == MobilityHEL) return terrain == TerrainWater ? 0 : 4;
        if (terrain < 0 || terrain >= ParameterData::TerrainTypes) return 0;
        std::int32_t c = parameters.moveCost[terrain][mobility];
        if ((c != 0 && onFoot) || (!plain && unit.HasStatus(StatusOnFoot))) c = parameters.moveCost[terrain][0];
        // Terrain the unit cannot enter stays closed: rubble and hazards only add to a cost.
        if (c == 0) return 0;
        if ((flags & (HexRubble | HexChemicals | HexObstacles)) == 0) return c;
        std::int64_t t = c;
        if (flags & HexRubble) t *= 3;
        if ((flags & (HexChemicals | HexObstacles)) == 0)
            return ClampToInt32(t);
        return HazardTerrainCost(unit, t, flags, x, y);
    }
    // The rest of TerrainCost in a hex with chemicals or obstacles.
    std::int32_t HazardTerrainCost(const Unit& unit, std::int64_t t, std::uint32_t flags, int x, int y) const;
    std::int32_t MovementModifier(const StepInfo& s) const
    {
        return parameters.moveModifier[ConditionsIndex()][s.Column()];
    }
    std::int32_t HexsideMoveCost(const StepInfo& s, int kind) const
    {
        const std::int32_t v = parameters.hexsideMoveCost[kind][s.mobility];
        if (v >= 1 && s.onFoot) return parameters.hexsideMoveCost[kind][0];
        return v;
    }
    // Inline for the first test: most steps are of units that use no bridge.
    [[gnu::always_inline]] bool CanUseBridge(const StepInfo& s) const
    {
        return s.unit.HasStatus(StatusTravelOrRail) && UsesBridge(s.Passed());
    }
    // The same with travel 1 or 0 when the unit's travel mode is known and it
    // is not in rail mode; -1: not known.
    [[gnu::always_inline]] bool CanUseBridge(const StepInfo& s, int travel) const
    {
        if (travel < 0) return CanUseBridge(s);
        return travel != 0 && UsesBridge(s.Passed());
    }
    bool UsesBridge(StepInfo s) const;
    bool CanCrossRiverWithAllowance(StepInfo s) const;

    // The last Mover that RecentMoverOf made and what it was made from; no
    // type is known at first, so the first ask reads the unit.
    struct MoverMemo {
        const OobUnit* type = nullptr;
        std::uint32_t status = 0;
        // Two type fields each (Paired): the type keeps both of a pair side
        // by side, so each pair is read and compared at once.
        std::uint64_t classMobility = 0, speedFlags = 0;
        std::int32_t nation = 0;
        int russianSide = 0;
        int side = 0, moverMobility = 0;
        bool onFoot = false;
        bool plain = false;
        const char* refusal = nullptr;
    };
    mutable MoverMemo moverMemo;
    static constexpr std::uint64_t Paired(std::uint32_t low, std::uint32_t high)
    {
        return std::uint64_t{low} | (std::uint64_t{high} << 32);
    }

    // Per hex: bit 0 / 1 the answer for side 0 / 1 is known, bit 2 / 3 the answer.
    mutable std::vector<std::uint8_t> zocMemo;
    mutable std::vector<std::size_t> zocMemoTouched;
    int zocMemoDepth = 0;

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
    static int MobilityOf(const Unit& unit)
    {
        if (!unit.type) return 0;
        const int m = unit.type->mobility;
        return (m >= 0 && m < ParameterData::Mobilities) ? m : 0;
    }
    // The mobility column of the cost tables: Foot when the unit is on foot.
    int CostColumn(const Unit& unit) const { return IsOnFoot(unit) ? 0 : MobilityOf(unit); }
    int ConditionsIndex() const { return (conditions >= 0 && conditions < ParameterData::Conditions) ? conditions : 0; }
    bool IsWaterHex(int x, int y) const { return HexTerrain(x, y) == TerrainWater; }
    bool PhasedPlay() const { return RuleIsOn(RuleManualDefensiveFire); }
    // The selected units, resolved before anything changes.
    int ResolveSelection(int x, int y, const int* positions, int n, Unit** units) const;

    // ==== Mode and stack commands (GameMovementModes.cpp) ====
public:
    // Entries put "" in the result on success, else the refusal text, and
    // return the result.
    String& ChangeTravelModeCommand(String& result, int x, int y, const int* positions, int n);
    bool ChangeTravelMode(int x, int y, const int* positions, int n);
    bool CanChangeTravelMode(int x, int y, const int* positions, int n);
    bool TravelModeChangeCosts(const Unit& unit) const;
    void ChargeTravelModeChange(int x, int y, const int* positions, int n);
    // Also used by the editor to set up units.
    void ToggleTravelMode(int x, int y, const int* positions, int n);
    String& ChangeRailModeCommand(String& result, int x, int y, const int* positions, int n);
    bool ChangeRailMode(int x, int y, const int* positions, int n);
    bool CanChangeRailMode(int x, int y, const int* positions, int n);
    void ToggleRailMode(int x, int y, const int* positions, int n);
    void ChargeRailModeChange(int x, int y, const int* positions, int n);
    String& SaveMovementCostsCommand(String& result, const int* positions, int n, int x, int y);
    void ToggleSaveMovementCosts(int x, int y, const int* positions, int n);
    void ToggleUnitSaveMovementCosts(Unit& unit);
    String& GoOnFootCommand(String& result, int x, int y, const int* positions, int n);
    void GoOnFoot(int x, int y, const int* positions, int n);
    String& TurnClockwiseCommand(String& result, int x, int y, const int* positions, int n);
    String& TurnCounterclockwiseCommand(String& result, int x, int y, const int* positions, int n);
    bool TurnClockwise(int x, int y, const int* positions, int n);
    bool TurnCounterclockwise(int x, int y, const int* positions, int n);
    bool CanChangeFacing(int x, int y, const int* positions, int n);
    String& ToTopOfStackCommand(String& result, int x, int y, const int* positions, int n);
    String& ToBottomOfStackCommand(String& result, int x, int y, const int* positions, int n);
    String& MoveForwardInStackCommand(String& result, int x, int y, const int* positions, int n);
    String& MoveBackwardInStackCommand(String& result, int x, int y, const int* positions, int n);
    String& RemoveFromMapCommand(String& result, int x, int y, const int* positions, int n);
    bool RemoveFromMap(int x, int y, const int* positions, int n);

    // ==== Engineer commands (GameMovementEngineer.cpp) ====
    String& DamageRailCommand(String& result, int x, int y, const int* positions, int n);
    bool DamageRail(int x, int y, const int* positions, int n);
    bool CanDamageRail(int x, int y, const int* positions, int n);
    bool CanUnitDamageRail(const Unit& unit) const;
    void ApplyRailDamage(int x, int y, const int* positions, int n);
    // direction: one of the six, or none (64) to leave facings unchanged.
    String& BridgeOperationsCommand(String& result, int x, int y, const int* positions, int n, Direction direction);
    bool BridgeOperations(int x, int y, const int* positions, int n, Direction direction);
    bool CanDoBridgeOperations(int x, int y, const int* positions, int n);
    void ApplyBridgeOperations(int x, int y, const int* positions, int n, Direction direction);
    DirectionSet ValidBridgeDirections(int x, int y, const int* positions, int n);
    DirectionSet FindBridgeDirections(int x, int y, const int* positions, int n);
    String& ClearMinesCommand(String& result, int x, int y, const int* positions, int n);
    void ToggleClearing(int x, int y, const int* positions, int n);
    bool CanClearHere(const Unit& unit, int x, int y) const;
    String& LayMinesCommand(String& result, int x, int y, const int* positions, int n);
    bool LayMines(int x, int y, const int* positions, int n);
    bool CanLayMines(int x, int y, const int* positions, int n);

    // ==== Placing arrived groups (GameMovementArrivals.cpp) ====
    // Each call places what it can of the group at or near its hex: positions
    // (1-based) and count name the placed units in the hex given back. A group
    // left without units is unlinked from its arrived list and freed here, so
    // the caller must not use it afterwards (IsArrivedGroup tells).
    String& PlaceReinforcementsCommand(String& result, UnitGroup& group, std::vector<int>& positions, int& count,
                                       Pair& hex, PairList& hexes);
    bool PlaceReinforcements(UnitGroup& group, std::vector<int>& positions, int& count, Pair& hex,
                             PairList& hexes);
    bool IsArrivedGroup(const UnitGroup* group) const;
    void ClearLandingZone(int x, int y, int radius, PairList& hexes);
    void PlaceGroupUnits(UnitGroup& group, std::vector<int>& positions, int& count, Pair& hex);
    int ScatterLanding(Pair& hex, int steps);
    // Whether a unit that does not land from the air may be put on the hex.
    bool CanComeAshore(const Unit& unit, int x, int y) const;
    bool LandUnit(Unit& unit, Pair& hex, int drift, bool glider, bool heli);
    bool IsRoughLandingTerrain(int x, int y, bool glider) const;
    bool DivertFromEnemyHex(Unit& unit, Pair& hex, bool heli);
    void ChargePlacement(const UnitGroup& group, const std::vector<int>& positions, int count, const Pair& hex);

    // ==== Digging in, combining units and recon spotting (GameMovementDigIn.cpp) ====
    String& ToggleDiggingInCommand(String& result, int x, int y, const int* positions, int n);
    bool ToggleDiggingIn(int x, int y, const int* positions, int n);
    bool CanToggleDiggingIn(int x, int y, const int* positions, int n);
    // allInHex: the Alt key was held.
    String& CombineBreakdownCommand(String& result, int x, int y, const int* positions, int n, bool allInHex);
    String& CombineOrBreakdown(String& result, int x, int y, const int* positions, int n, bool allInHex);
    bool CombineUnits(int x, int y, const int* positions, int n);
    void CombineAllInHex(int x, int y);
    void CombineWithMatches(int x, int y, int position);
    String& ReconSpottingCommand(String& result, int x, int y, const int* positions, int n, PairList& hexes);
    bool ReconSpotting(int x, int y, const int* positions, int n, PairList& hexes);
    bool CanReconSpot(int x, int y, const int* positions, int n);
    void ReconSpotFromUnit(Unit& unit, int x, int y, PairList& hexes);
    int ReconSpotChance(const Unit& unit, int fromX, int fromY, int x, int y);

protected:
    // The selected units, resolved before anything changes; positions that
    // name no unit are left out.
    std::vector<Unit*> CommandUnits(int x, int y, const int* positions, int n) const;
    // The entry's answer: "" when ok, else the text its operation stored
    // (counted from `before`, the failure count when the call began).
    static String& CommandAnswer(String& result, bool ok, std::uint64_t before);
    bool HeldBySideToMove(int x, int y) const { return HexHolder(x, y) == turnState.sideToMove; }
    bool OutsideMovementPhase() const
    {
        return RuleIsOn(RuleManualDefensiveFire) && turnState.phase != MovementPhase;
    }
};
