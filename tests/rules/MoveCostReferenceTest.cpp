// The step cost against a plain reading of its rules, over a generated battle
// with every kind of hexside, hex flag and unit state sprinkled in: every hex,
// every direction, many unit kinds and battle settings. The battle's own
// MoveCost reads each hex once and skips work it can prove needless; the
// answer, the stored text and whether a text was stored must stay the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/Sides.h"
#include "rules/GameMovement.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

// Sums and products here are formed in 64 bits and pinned to the 32-bit range at the end, so
// 3000000000 becomes 2147483647 instead of wrapping to a negative cost that would read as a
// refusal.
std::int32_t RefClamp32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Takes p percent of v and drops the fraction: 3 at 50 percent is 1, and 1 at 40 percent is 0. A
// small cost can therefore vanish, which turns the step into a refusal without a text.
std::int32_t RefScaled(std::int32_t v, std::int32_t p) { return RefClamp32(std::int64_t{v} * p / 100); }

// A cost of 0 means the step is refused. Some refusals also return 0 without coming through here,
// so the tests compare the number of stored texts as well as the cost.
std::int32_t RefFailCost(const char* text)
{
    SetMoveError(text);
    return 0;
}

// The battle with the step cost written out one query at a time.
class ReferenceBattle : public GameMovement {
public:
    // Looks at the record of one hex only. The neighbour may mark the shared side differently, so
    // it matters which of the two hexes a rule asks.
    bool RefHexside(int x, int y, int kind, Direction d) const { return HexsideDirections(x, y, kind).HasDirection(d); }

    // Six neighbours through the geometry's own walk.
    bool RefInZoc(int x, int y, int side, bool spottedOnly) const
    {
        const int enemy = OtherSide(side);
        Pair n;
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
            // Hexes at the edge have fewer neighbours; those off the map are passed over.
            if (!NeighborHexIn(d, x, y, map.columns, map.rows, n)) continue;
            if (HexHolder(n.x, n.y) != enemy) continue;
            // Only spot state 1 counts as spotted; any other value leaves that neighbour out.
            if (spottedOnly && HexSpotState(n.x, n.y) != 1) continue;
            // The zone has to reach from the neighbour back to (x, y), hence the opposite
            // direction. One such neighbour is enough.
            if (StackExertsZoc(n.x, n.y, d.OppositeDirection())) return true;
        }
        return false;
    }

    // The status bit settles it at once. Otherwise this is for men whose type has some other
    // mobility and who are out of travel and rail mode. Plain foot infantry without the bit
    // answers false and is priced by its own column.
    bool RefIsOnFoot(const Unit& unit) const
    {
        if (unit.HasStatus(StatusOnFoot)) return true;
        const OobUnit& type = TypeOf(unit);
        return type.TargetCategory() == TargetMen && type.mobility != MobilityFT && !unit.HasStatus(StatusTravelOrRail);
    }

    // The first check that fails decides the text, so the order of the checks is part of the
    // answer: a fixed unit with speed 0 is reported as not capable of movement.
    bool RefCanUnitMove(const Unit& unit)
    {
        const OobUnit& type = TypeOf(unit);
        // The cost returned for a failure is 0, so the comparison gives false: the text is stored
        // and the refusal returned in one expression.
        auto fail = [](const char* text) { return RefFailCost(text) != 0; };
        if (type.speed == 0) return fail("Unit is not capable of movement");
        if (type.mobility == MobilityRL && !unit.HasStatus(StatusRailMode)) return fail("Unit must be in Rail Mode to move");
        // Helicopter units that count as on foot pass this check and are priced like walkers where
        // the on-foot rule applies.
        if (type.mobility == MobilityHEL && !unit.HasStatus(StatusTravelOrRail) && !RefIsOnFoot(unit))
            return fail("Helicopters must be in Travel Mode to move");
        if (type.IsTowedGun() && !unit.HasStatus(StatusTravelOrRail)) return fail("Unit must be in Travel Mode to move");
        if (unit.HasStatus(StatusFixed)) return fail("Fixed unit cannot move");
        if (unit.HasStatus(StatusBridgeOps))
            return fail("Units building or maintaining bridge cannot move away from bridge");
        return true;
    }

    // The full price: the stacking limit first, then the step itself. A hex off the map gives 0
    // without storing a text.
    std::int32_t RefMoveCost(const Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue)
    {
        if (!map.IsOnMap(fromX, fromY) || !map.IsOnMap(toX, toY)) return 0;
        const int side = unit.UnitSide();
        // Stacking is checked for a target held by the unit's own side and for any water hex. An
        // empty land hex skips the check here, however large the moving group is. A negative side
        // is not compared with the holder at all.
        if ((side >= 0 && HexHolder(toX, toY) == side) || HexTerrain(toX, toY) == TerrainWater) {
            if (StackingExceeded(n, stackValue, toX, toY, TypeOf(unit).mobility == MobilityNAV))
                return RefFailCost("Movement exceeds maximum stacking limitation");
        }
        return RefStepCost(unit, fromX, fromY, toX, toY, n, stackValue);
    }

    // The special ways of moving come first and return a flat price: rail, travelling helicopters,
    // rivers. The rest pay a road or cross-country cost, then the climb, then mine clearing, and
    // last the zones of control. Moving one of these blocks changes prices or the text of a
    // refusal.
    std::int32_t RefStepCost(const Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue)
    {
        if (!map.IsOnMap(fromX, fromY) || !map.IsOnMap(toX, toY)) return 0;
        if (TestHexFlag(toX, toY, HexImpassable)) return RefFailCost("Cannot move into Impassible hex");
        if (!RefCanUnitMove(unit)) return 0;
        const Direction dir = DirectionTo(fromX, fromY, toX, toY);
        // A unit holding a bridge may step in the direction it faces. The one exception is backing
        // straight out of a water hex.
        if (unit.HasStatus(StatusHasBridge) && dir.DirectionsDiffer(unit.facing)) {
            const bool backOffWater = HexTerrain(fromX, fromY) == TerrainWater && dir == unit.facing.OppositeDirection();
            if (!backOffWater) return RefFailCost("Units building or maintaining bridge cannot move away from bridge");
        }
        if (unit.HasStatus(StatusRailMode)) {
            // A rail step costs 1 whatever the terrain. When it is not allowed, the reason is
            // found by elimination: no line, then a damaged line, and what remains must be the
            // stacking limit.
            if (RailStepAllowed(fromX, fromY, toX, toY, n, stackValue)) return 1;
            if (!RailBetween(fromX, fromY, toX, toY))
                return RefFailCost("Valid rail line does not exist in selected direction");
            if (TestHexFlag(toX, toY, HexRailDamage) || bridgeDamage.At(fromX, fromY).HasDirection(dir))
                return RefFailCost("Rail line has been damaged");
            return RefFailCost("Stacking in destination hex exceeds rail capacity");
        }
        // This returns before rivers, terrain, climb and zones are looked at, so none of them
        // changes the price of a travelling helicopter.
        if (TypeOf(unit).mobility == MobilityHEL && unit.HasStatus(StatusTravelMode)) return 4;
        if (IsRiverHexside(fromX, fromY, toX, toY) && !RefCanUseBridge(unit, fromX, fromY, toX, toY)) {
            const std::int32_t a = MovementAllowance(unit);
            // Crossing takes the whole allowance. An allowance of 0 would read as a refusal
            // without a reason, so that case goes on to the texts below.
            if (RefCanCrossRiver(unit, fromX, fromY, toX, toY) && a != 0) return a;
            // The text depends on what would have helped: nothing if the side cannot be crossed at
            // all, a stronger bridge for a travelling unit, travel mode for the others.
            if (!CanCrossHexside(fromX, fromY, toX, toY)) return RefFailCost("Unit cannot cross river hexside");
            if (unit.HasStatus(StatusTravelMode)) return RefFailCost("Bridge cannot support unit");
            return RefFailCost("Unit must be in Travel Mode to use bridge");
        }
        // Compares the distances to the nearest spotted enemy from both hexes. A broken unit may
        // keep the same distance or increase it.
        if (unit.HasStatus(StatusBroken) &&
            NearestSpottedEnemyDistance(toX, toY) < NearestSpottedEnemyDistance(fromX, fromY))
            return RefFailCost("Broken units cannot move closer to enemy units");
        std::int32_t cost = RefRoadStepAllowed(unit, fromX, fromY, toX, toY, n, stackValue)
                                ? RefRoadStepCost(unit, fromX, fromY, toX, toY)
                                : RefCrossCountry(unit, fromX, fromY, toX, toY);
        // Cross-country movement may have stored its text already. A road step can also end here
        // without one, for instance when a table entry of -1 at 150 percent gives -1.
        if (cost <= 0) return 0;
        const std::int64_t climb = std::int64_t{map.ElevationOf(toX, toY)} - map.ElevationOf(fromX, fromY);
        // Going downhill is free and gives nothing back. With an elevation cost of 10, a climb of
        // 50 adds 10 x 50 / 100, or 5.
        if (climb > 0) cost = RefClamp32(cost + std::int64_t{parameters.elevationMoveCost} * climb / 100);
        // Units that clear mines pay for the action on top of the step, but only where the hex is
        // revealed.
        if (TestHexFlag(toX, toY, HexAnyMines) && unit.type && unit.type->HasFlag(OobFlagMineClear) &&
            IsHexRevealed(toX, toY))
            cost = RefClamp32(std::int64_t{cost} + ActionCost(unit));
        // Zones come last because they multiply or replace the whole sum. A step of 3 with a climb
        // of 1 and a multiplier of 2 costs 8, not 7.
        if (unit.UnitSide() != -1) cost = RefZoc(cost, unit, fromX, fromY, toX, toY, stackValue);
        return cost;
    }

    // Adjusts a finished price for a step that starts and ends in spotted enemy zones. The result
    // is the price unchanged, multiplied, the whole allowance, or 0 for a refusal; none of these
    // refusals stores a text.
    std::int32_t RefZoc(std::int32_t cost, const Unit& unit, int fromX, int fromY, int toX, int toY,
                        std::int32_t stackValue) const
    {
        // A stack value of 0 means that no group was given, and the zones are then left out.
        if (stackValue == 0) return cost;
        const int s = unit.UnitSide();
        const int toHolder = HexHolder(toX, toY);
        if (toHolder == OtherSide(s)) return cost;
        // Both hexes must lie in a zone. Entering one from open ground, or leaving one, keeps the
        // plain price.
        if (!RefInZoc(toX, toY, s, true) || !RefInZoc(fromX, fromY, s, true)) return cost;
        const bool flying = TypeOf(unit).mobility == MobilityHEL && unit.HasStatus(StatusTravelMode);
        if (!flying && RuleIsOn(RuleLockingZonesOfControl)) return 0;
        // A multiplier of 0 does not make the step free. It selects the rule below, where an empty
        // hex is refused and one held by the unit's own side costs the whole allowance. With 3, a
        // step of 4 costs 12.
        if (parameters.zocMovementMultiplier != 0)
            return RefClamp32(std::int64_t{cost} * parameters.zocMovementMultiplier);
        if (toHolder != s && !flying) return 0;
        return MovementAllowance(unit);
    }

    // When this answers false the step is not refused; it falls back to the cross-country price.
    bool RefRoadStepAllowed(const Unit& unit, int fromX, int fromY, int toX, int toY, int n,
                            std::int32_t stackValue) const
    {
        if (!unit.HasStatus(StatusTravelMode)) return false;
        // A pontoon marked in either hex is enough, so both directions are asked. A road needs a
        // single query.
        if (!PontoonBetween(fromX, fromY, toX, toY) && !PontoonBetween(toX, toY, fromX, fromY) &&
            !RoadConnects(fromX, fromY, toX, toY))
            return false;
        if (TestHexFlag(toX, toY, HexBridgeDamaged)) return false;
        const Direction dir = DirectionTo(fromX, fromY, toX, toY);
        // A stream with a crossing counts as a road only if the unit can use that crossing. A
        // stream without one does not stop the road step here; its cost is added later.
        if (RefHexside(fromX, fromY, HexsideStream, dir) && CanCrossHexside(fromX, fromY, toX, toY) &&
            !RefCanUseBridge(unit, fromX, fromY, toX, toY))
            return false;
        std::int64_t s = HexStackingValue(toX, toY, false);
        // Enemy units in the target do not take up room on the road.
        if (HexHolder(toX, toY) == OtherSide(unit.UnitSide()) && unit.UnitSide() >= 0) s = 0;
        // A single unit entering an empty hex is let through however large it is. With a limit of
        // 50, a unit of 25 joining 30 is refused, while a lone unit of 60 into an empty hex is
        // not.
        if ((n > 1 || s != 0) && stackValue != 0 && s + stackValue > parameters.roadStacking) return false;
        if (HexTerrain(toX, toY) == TerrainImpassible || TestHexFlag(toX, toY, HexImpassable)) return false;
        return true;
    }

    // The first kind found sets the price, in the order trail, secondary, primary, rail, bridge. A
    // side with both a trail and a primary road is thus priced as a trail. If none is found the
    // cost stays 0.
    std::int32_t RefRoadStepCost(const Unit& unit, int fromX, int fromY, int toX, int toY) const
    {
        // Men on foot use column 0 for the costs and also for the modifier.
        const int m = RefIsOnFoot(unit) ? 0 : MobilityOf(unit);
        const std::int32_t p = parameters.moveModifier[ConditionsIndex()][m];
        const Direction dir = DirectionTo(fromX, fromY, toX, toY);
        const auto& table = parameters.hexsideMoveCost;
        std::int32_t cost = 0;
        if (RefHexside(fromX, fromY, HexsideTrail, dir))
            cost = RefScaled(table[HexsideTrail][m], p);
        else if (RefHexside(fromX, fromY, HexsideSecondary, dir))
            cost = RefScaled(table[HexsideSecondary][m], p);
        else if (RefHexside(fromX, fromY, HexsidePrimary, dir))
            cost = table[HexsidePrimary][m];
        else if (RefHexside(fromX, fromY, HexsideRail, dir))
            cost = RefScaled(table[HexsideRail][m], p);
        else if (EngineerBridgeBetween(fromX, fromY, toX, toY) || PontoonBetween(fromX, fromY, toX, toY) ||
                 PontoonBetween(toX, toY, fromX, fromY))
            cost = table[HexsidePrimary][m];
        // The stream is added on top of the road at its table value, without the modifier, when no
        // bridge or ford serves the unit.
        if (RefHexside(fromX, fromY, HexsideStream, dir) && !RefCanUseBridge(unit, fromX, fromY, toX, toY))
            cost = RefClamp32(std::int64_t{cost} + table[HexsideStream][m]);
        return cost;
    }

    // Men on foot get the price of column 0 only where their own column has a positive one. If
    // their own column says 3 and column 0 says 1, they pay 1; a 0 or a blocking -1 in their own
    // column stays.
    std::int32_t RefHexsideCost(const Unit& unit, int kind) const
    {
        const std::int32_t v = parameters.hexsideMoveCost[kind][MobilityOf(unit)];
        if (v >= 1 && RefIsOnFoot(unit)) return parameters.hexsideMoveCost[kind][0];
        return v;
    }

    // Only the terrain of the target is paid for. The terrain of the from-hex is priced too, but
    // merely to tell whether the unit can leave it.
    std::int32_t RefCrossCountry(const Unit& unit, int fromX, int fromY, int toX, int toY)
    {
        if (TypeOf(unit).mobility == MobilityNAV && IsCoastalWater(toX, toY))
            return RefFailCost("Naval units cannot move adjacent to ground hexes");
        const bool fromWater = HexTerrain(fromX, fromY) == TerrainWater;
        const bool toWater = HexTerrain(toX, toY) == TerrainWater;
        const std::int32_t fromCost = RefTerrainCost(unit, fromX, fromY);
        // Landing and embarking come before the two terrain refusals, since a unit at the water's
        // edge would otherwise be stopped by a terrain cost of 0. Either one takes the whole
        // allowance.
        if (fromWater && !toWater && !HasRoadExit(fromX, fromY) && fromCost == 0) return MovementAllowance(unit);
        if (!fromWater && toWater && !HasRoadExit(toX, toY) && CanEmbark(unit, fromX, fromY, toX, toY))
            return MovementAllowance(unit);
        if (fromCost == 0) return RefFailCost("Unit cannot move from terrain");
        const std::int32_t toCost = RefTerrainCost(unit, toX, toY);
        if (toCost == 0) return RefFailCost("Unit is blocked by terrain");
        const std::int32_t p = parameters.moveModifier[ConditionsIndex()][RefIsOnFoot(unit) ? 0 : MobilityOf(unit)];
        std::int32_t cost = RefScaled(toCost, p);
        // A usable bridge or ford leaves just the terrain to pay: the ditch and all hexsides below
        // are skipped.
        if (RefCanUseBridge(unit, fromX, fromY, toX, toY)) return cost;
        const Direction dir = DirectionTo(fromX, fromY, toX, toY);
        if (antiTankDitches.At(fromX, fromY).HasDirection(dir)) {
            // A ditch is priced as a canal, or as a gully where the bridge damage set holds the
            // same direction.
            const int kind = bridgeDamage.At(fromX, fromY).HasDirection(dir) ? HexsideGully : HexsideCanal;
            const std::int32_t h = RefHexsideCost(unit, kind);
            // The -1 has to be caught before scaling, since -1 at 40 percent would become 0 and
            // open the side.
            if (h == -1) return RefFailCost("Unit cannot cross Anti-Tank Ditch");
            cost = RefClamp32(std::int64_t{cost} + RefScaled(h, p));
        }
        const Direction back = dir.OppositeDirection();
        for (int kind = HexsideStream; kind < ParameterData::HexsideKinds; ++kind) {
            // Here a mark in either hex counts, unlike on roads. A kind marked in both hexes is
            // still added once, while different kinds on the same side add up.
            if (!RefHexside(fromX, fromY, kind, dir) && !RefHexside(toX, toY, kind, back)) continue;
            std::int32_t h = RefHexsideCost(unit, kind);
            if (h == -1) {
                if (TypeOf(unit).unitClass != ClassCOM) return RefFailCost("Unit is blocked by hexside");
                // For this class a blocked side costs the allowance instead of stopping the unit.
                // The modifier applies to that as well: an allowance of 12 at 50 percent adds 6.
                h = MovementAllowance(unit);
            }
            cost = RefClamp32(std::int64_t{cost} + RefScaled(h, p));
        }
        return cost;
    }

    // The result of 0 means closed terrain. The order of the steps matters: closed terrain is
    // settled before hazards are added, so chemicals cannot turn it into a passable hex.
    std::int32_t RefTerrainCost(const Unit& unit, int x, int y) const
    {
        const int mobility = MobilityOf(unit);
        const int terrain = HexTerrain(x, y);
        // Helicopters leave here with a flat 4, whatever their status, and 0 over water.
        if (mobility == MobilityHEL) return terrain == TerrainWater ? 0 : 4;
        if (terrain < 0 || terrain >= ParameterData::TerrainTypes) return 0;
        std::int64_t t = parameters.moveCost[terrain][mobility];
        // Units that merely count as on foot change to column 0 if their own cost is not 0. The
        // status bit changes the column in any case, so it can open terrain that is closed to the
        // vehicle, or close it.
        if ((t != 0 && RefIsOnFoot(unit)) || unit.HasStatus(StatusOnFoot)) t = parameters.moveCost[terrain][0];
        if (TestHexFlag(x, y, HexRubble)) t *= 3;
        if (t == 0) return 0;
        if (!TestHexFlag(x, y, HexChemicals | HexObstacles)) return RefClamp32(t);
        const std::int64_t a = MovementAllowance(unit);
        // Hazards count once they are seen. With an allowance of 12 and terrain of 3, chemicals
        // give 9, and penetrated obstacles add another 3 for a unit out of travel mode.
        if (SeenChemicalsInHex(x, y)) t += a / 2;
        if (SeenObstaclesInHex(x, y)) {
            // Obstacles not yet penetrated cost exactly the allowance. The terrain and chemicals
            // summed so far are dropped.
            if (!TestHexFlag(x, y, HexPenetrated)) return RefClamp32(a);
            if (!unit.HasStatus(StatusTravelMode)) t += a / 4;
        }
        return RefClamp32(t);
    }

    // The bridge marks are tried from light to heavy and the first one found decides, so a side
    // marked both light and heavy carries what the light bridge carries. Only the from-hex is
    // asked.
    bool RefCanUseBridge(const Unit& unit, int fromX, int fromY, int toX, int toY) const
    {
        if (!unit.HasStatus(StatusTravelOrRail)) return false;
        // Asked before the damage, so an engineer bridge serves even where the permanent bridge is
        // damaged.
        if (EngineerBridgeBetween(fromX, fromY, toX, toY)) return true;
        const Direction dir = DirectionTo(fromX, fromY, toX, toY);
        if (bridgeDamage.At(fromX, fromY).HasDirection(dir)) return false;
        // A unit without a type passes the light and medium bridges; its mobility is not judged.
        const bool untyped = unit.type == nullptr;
        const int m = MobilityOf(unit);
        const bool onFootBit = unit.HasStatus(StatusOnFoot);
        if (RefHexside(fromX, fromY, HexsideLtBridge, dir)) return untyped || m <= MobilityBI || onFootBit;
        // The medium bridge turns away the mobilities from MobilityPM up to MobilityTRK, both
        // included, unless the unit has the on-foot status. This relies on the numeric order of
        // those constants.
        if (RefHexside(fromX, fromY, HexsideMedBridge, dir))
            return untyped || m < MobilityPM || m > MobilityTRK || onFootBit;
        if (RefHexside(fromX, fromY, HexsideHvyBridge, dir)) return true;
        return RefHexside(fromX, fromY, HexsideFord, dir);
    }

    // Crossing without a bridge. Amphibious types need nothing but open terrain on the far side.
    // Others must be soft or on foot, unmoved, in good order and travelling, and must either be
    // engineers themselves or have idle engineers of their side on one of the banks.
    bool RefCanCrossRiver(const Unit& unit, int fromX, int fromY, int toX, int toY) const
    {
        if (RefTerrainCost(unit, toX, toY) == 0) return false;
        const OobUnit& type = TypeOf(unit);
        if (type.HasFlag(OobFlagAmphibious)) return true;
        if (!type.IsSoftTargetType() && !unit.HasStatus(StatusOnFoot)) return false;
        if (unit.usedMovement != 0) return false;
        if (unit.HasStatus(StatusBroken | StatusDisrupted)) return false;
        if (!unit.HasStatus(StatusTravelMode)) return false;
        // Engineers with bridging trucks do not carry themselves over; like the rest they need an
        // idle engineer unit in one of the two hexes.
        if (type.unitClass == ClassENG && !type.IsBridgingTruck()) return true;
        const int side = unit.UnitSide();
        return HexHasIdleEngineer(fromX, fromY, side) || HexHasIdleEngineer(toX, toY, side);
    }
};

// One battle setting the steps are priced under.
struct Setting {
    int conditions;
    std::uint32_t rules;
    int sideToMove;
    bool allHexesSeen;
    // 0 is a rule of its own, not a free step; see RefZoc.
    std::int32_t zocMultiplier;
};

// Builds one battle for each test and then roughens it, so that rare combinations of marks, flags
// and units come up. Both seeds are fixed, which lets a failure be repeated.
class MoveCostReferenceTest : public ModelGlobalsTest {
protected:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        GeneratedBattleOptions options;
        options.columns = 24;
        options.rows = 16;
        options.unitsPerSide = 70;
        options.seed = 7;
        GenerateBattle(b, options);
        // Needs the finished map, since it walks all its hexes and stacks.
        Sprinkle();
    }

    // Gives 0 to n - 1, and n must be above 0. All random choices share one sequence, so an added
    // roll changes everything drawn after it.
    int Roll(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // Each unit gets a type of its own, so a test may alter one type without touching other units.
    // The divisions must exist before the first call.
    OobUnit* NewType(int side, int unitClass, int mobility, int speed, int strength, std::uint32_t flags = 0)
    {
        OobOrganization* division = side == 0 ? russian : german;
        auto* type = new OobUnit(scengen::kSideNation[side], LevelC, division);
        type->id = nextId++;
        type->unitClass = unitClass;
        type->mobility = mobility;
        type->speed = speed;
        type->strength = strength;
        type->flags = flags;
        type->morale = 1 + Roll(6);
        division->AppendChild(type);
        types.push_back(type);
        return type;
    }

    // Features, flags, hazards, special units and spot states everywhere, at random.
    void Sprinkle()
    {
        // One new division for each side, made first because every new type below is hung under
        // one of them.
        for (int side = 0; side < 2; ++side) {
            auto* division = new OobOrganization(scengen::kSideNation[side], LevelD, nullptr);
            division->id = nextId++;
            b.oob.AppendEntry(division);
            (side == 0 ? russian : german) = division;
        }
        const int terrains[] = {TerrainWater, TerrainField, TerrainMarsh, TerrainSwamp, TerrainForest, TerrainImpassible, TerrainCity};
        const std::uint32_t flags[] = {HexRubble, HexRubbleCleared, HexMines1, HexMines3, HexObstacles, HexPenetrated,
                                       HexChemicals, HexRailDamage, HexBridgeDamaged, HexImpassable};
        for (int x = 0; x < b.map.columns; ++x)
            for (int y = 0; y < b.map.rows; ++y) {
                HexRecord& r = b.map.RecordOf(x, y);
                if (Roll(6) == 0) r.terrain = terrains[Roll(7)];
                // Sides of one hex on their own, so that the two hexes of a step often disagree.
                for (int k = 0; k < kHexsideKinds; ++k)
                    if (Roll(5) == 0) r.hexsides[k].AddDirections(static_cast<std::uint32_t>(1 << Roll(6)));
                // A map character beyond the six sides: a step to a hex that is no
                // neighbour has no direction, and such a set holds "no direction".
                if (Roll(40) == 0) r.hexsides[Roll(kHexsideKinds)].AddDirections(static_cast<std::uint32_t>(Direction::None));
                // Each flag is drawn by itself, so a hex can carry several at once, such as
                // chemicals with penetrated obstacles.
                for (const std::uint32_t f : flags)
                    if (Roll(14) == 0) b.SetHexFlags(x, y, f);
                // The values 0 to 63 cover all sets of the six sides, the empty one included.
                if (Roll(8) == 0) b.bridgeDamage.At(x, y) = DirectionSet(static_cast<std::uint32_t>(Roll(64)));
                if (Roll(8) == 0) b.antiTankDitches.At(x, y) = DirectionSet(static_cast<std::uint32_t>(Roll(64)));
                // State 2 is drawn as well as 0 and 1, to show that it is not taken for spotted.
                for (int s = 0; s < 2; ++s) b.spotState[s].At(x, y) = Roll(3);
            }
        // Units that matter to the step: bridge holders, engineers with and without
        // boats, broken, facing, HQ, helicopters; on land and on water.
        struct Special {
            int unitClass, mobility;
            std::uint32_t status, flags;
        };
        const Special specials[] = {
            {ClassENG, MobilityTRK, StatusHasBridge, OobFlagBridgeEngineer},
            {ClassENG, MobilityFT, 0, 0},
            {ClassENG, MobilityFT, StatusBoatsOrSetUp, 0},
            {ClassINF, MobilityFT, StatusBroken, 0},
            {ClassINF, MobilityFT, StatusHasFacing, 0},
            {ClassHQ, MobilityMOT, 0, 0},
            {ClassARM, MobilityHEL, StatusTravelMode, 0},
            {ClassDES, MobilityNAV, 0, 0},
        };
        for (int i = 0; i < 120; ++i) {
            // The hex is drawn without regard to terrain or holder, so units also land in water
            // and on top of the other side's stacks.
            const int x = Roll(b.map.columns), y = Roll(b.map.rows);
            const Special& s = specials[Roll(8)];
            const int side = Roll(2);
            Unit unit = Unit::UnitFromType(NewType(side, s.unitClass, s.mobility, 4 + Roll(6), 3 + Roll(40), s.flags));
            unit.status = s.status;
            unit.facing = DirectionFromIndex(Roll(6));
            if (Roll(4) == 0) unit.usedMovement = 1;
            // The unit goes to one end of the stack or the other, so special units are met both at
            // the head and behind others.
            if (Roll(2)) AppendUnitCopy(b.HexStackCell(x, y), unit);
            else PrependUnitCopy(b.HexStackCell(x, y), unit);
        }
        // A unit without a type heads a few stacks.
        for (int i = 0; i < 4; ++i) PrependUnitCopy(b.HexStackCell(Roll(b.map.columns), Roll(b.map.rows)), Unit());
    }

    // The units whose steps are priced; none of them is on the map.
    std::vector<Unit> Movers()
    {
        struct Kind {
            int unitClass, mobility;
            std::uint32_t status, flags;
        };
        // The tests pick movers by index: each kind gives two in a row, side 0 and then side 1.
        // movers[0] and movers[1] are foot infantry and movers[2] is motorised infantry
        // travelling, so new kinds belong after the first two rows.
        const Kind kinds[] = {
            {ClassINF, MobilityFT, 0, 0},
            {ClassINF, MobilityMOT, StatusTravelMode, 0},
            {ClassINF, MobilityMOT, 0, 0},
            {ClassARM, MobilityTRK, StatusTravelMode, 0},
            {ClassARM, MobilityHT, StatusTravelMode, 0},
            {ClassREC, MobilityAC, StatusTravelMode | StatusLowFuel, 0},
            {ClassINF, MobilityBI, StatusTravelMode, 0},
            {ClassINF, MobilitySKI, StatusTravelMode | StatusOnFoot, 0},
            {ClassART, MobilityMOT, StatusTravelMode, OobFlagIndirectFire},
            {ClassART, MobilityMOT, 0, OobFlagIndirectFire},
            {ClassARM, MobilityHEL, StatusTravelMode, 0},
            {ClassARM, MobilityHEL, 0, 0},
            {ClassINF, MobilityRL, StatusRailMode, 0},
            {ClassDES, MobilityNAV, 0, 0},
            {ClassCOM, MobilityFT, 0, 0},
            {ClassCOM, MobilityFT, StatusTravelMode, 0},
            {ClassENG, MobilityFT, StatusTravelMode, OobFlagMineClear},
            {ClassENG, MobilityTRK, StatusTravelMode, OobFlagBridgeEngineer},
            {ClassENG, MobilityFT, StatusTravelMode | StatusBoatsOrSetUp, 0},
            {ClassINF, MobilityPM, StatusTravelMode, OobFlagAmphibious},
            {ClassINF, MobilityFT, StatusBroken, 0},
            {ClassINF, MobilityFT, StatusTravelMode | StatusDisrupted, 0},
            {ClassINF, MobilityFT, StatusFixed, 0},
            {ClassENG, MobilityTRK, StatusHasBridge | StatusTravelMode, OobFlagBridgeEngineer},
            {ClassINF, MobilityMNT, StatusTravelMode | StatusCaptured, 0},
            {ClassSUP, MobilityMOT, StatusTravelMode, 0},
            // Either side of the line between the lean and the full step: on foot
            // out of a vehicle, statuses the step never reads, broken on a road.
            {ClassINF, MobilityMOT, StatusOnFoot, 0},
            {ClassINF, MobilityFT, StatusHasFacing | StatusDisrupted | StatusLowFuel, 0},
            {ClassARM, MobilityTRK, StatusTravelMode | StatusBroken, 0},
            {ClassENG, MobilityMOT, StatusRailMode, 0},
        };
        std::vector<Unit> movers;
        // Each kind on both sides, once fresh and once having moved.
        for (const Kind& k : kinds)
            for (int side = 0; side < 2; ++side) {
                Unit unit = Unit::UnitFromType(NewType(side, k.unitClass, k.mobility, 3 + Roll(8), 2 + Roll(30), k.flags));
                unit.status = k.status;
                unit.facing = DirectionFromIndex(Roll(6));
                // Side 0 stays fresh and side 1 has moved, which closes the river crossing that
                // needs an unmoved unit.
                if (side == 1) unit.usedMovement = 2;
                movers.push_back(unit);
            }
        movers.push_back(Unit());  // no type
        return movers;
    }

    // Sets the multiplier for zones of control, which RandomParameters leaves alone, so the two
    // can be called in either order.
    void Apply(const Setting& s)
    {
        b.conditions = s.conditions;
        b.SetOptionalRules(s.rules);
        b.turnState.sideToMove = s.sideToMove;
        b.allHexesSeen = s.allHexesSeen;
        b.parameters.zocMovementMultiplier = s.zocMultiplier;
    }

    // A random table of costs with closed terrain, blocked hexsides and modifiers.
    void RandomParameters()
    {
        ParameterData& p = b.parameters;
        // One cost in four is 0, closed terrain; the others are 1 to 6.
        for (auto& row : p.moveCost)
            for (auto& v : row) v = Roll(4) == 0 ? 0 : 1 + Roll(6);
        // One side in four is -1, blocked. The rest are 0 to 4, so sides that cost nothing come up
        // too.
        for (auto& row : p.hexsideMoveCost)
            for (auto& v : row) v = Roll(4) == 0 ? -1 : Roll(5);
        // 100, the usual modifier, often: a cost it leaves as it is.
        for (auto& row : p.moveModifier)
            for (auto& v : row) v = Roll(3) == 0 ? 100 : 40 + Roll(120);
        p.elevationMoveCost = Roll(20);
        p.roadStacking = 20 + Roll(60);
        p.maxStacking = 40 + Roll(200);
    }

    ReferenceBattle b;
    // The standard fixes the numbers this generator gives for a seed, so the choices do not hang
    // on the clock or the machine.
    std::mt19937 random{20261218};
    std::vector<OobUnit*> types;
    OobOrganization* russian = nullptr;
    OobOrganization* german = nullptr;
    std::int32_t nextId = 100000;
};

TEST_F(MoveCostReferenceTest, EveryStepMatchesThePlainRules)
{
    const Setting settings[] = {
        {ConditionsNormal, 0, 0, true, 0},
        {ConditionsMud, RuleLockingZonesOfControl, 1, true, 2},
        {ConditionsSnow, RuleManualDefensiveFire, 0, false, 0},
        {ConditionsFrozen, RuleLockingZonesOfControl | RuleManualDefensiveFire, 1, false, 3},
        {ConditionsFrozen, 0, 0, true, 0},
    };
    const std::vector<Unit> movers = Movers();
    long long steps = 0, priced = 0;
    std::vector<const char*> texts;
    for (const Setting& setting : settings) {
        // Each setting gets new tables, while the map and the movers stay the same.
        RandomParameters();
        Apply(setting);
        // Every other setting prices its steps with the zones of control kept
        // for the search, as the route searches do; they must not change a cost.
        const bool memo = (&setting - settings) % 2 == 1;
        for (const Unit& unit : movers) {
            // An optional, so that the scope can be opened on a condition and still closes at the
            // end of this mover's turn.
            std::optional<GameMovement::ZocMemoScope> scope;
            if (memo) scope.emplace(b);
            const std::int32_t stackValue = b.StackingValue(unit);
            // Read once for all the steps, as a route search does.
            const GameMovement::Mover mover = b.MoverOf(unit);
            for (int x = 0; x < b.map.columns; ++x)
                for (int y = 0; y < b.map.rows; ++y)
                    for (int i = 0; i < 8; ++i) {
                        // The six steps, then two hexes that are not neighbours.
                        Pair to;
                        if (i < 6) {
                            if (!NeighborHexIn(DirectionFromIndex(i), x, y, b.map.columns, b.map.rows, to)) continue;
                        } else {
                            // Two rows down, or two columns right and one row up. Near the edges
                            // these leave the map, which tests the 0 without a text.
                            to = i == 6 ? Pair{x, y + 2} : Pair{x + 2, y - 1};
                        }
                        // One unit, several, or none given: in turn.
                        const int pick = (x + y + i) % 3;
                        // At (0, 0), direction 1 is priced for three units, direction 2 with a
                        // stack value of 0 and direction 3 for one unit with its own value. The
                        // pattern shifts from hex to hex.
                        const int n = pick == 1 ? 3 : 1;
                        const std::int32_t value = pick == 2 ? 0 : stackValue;
                        // A known text goes in before each pricing, so one left over from the last
                        // call cannot pass for an answer.
                        SetMoveError("none");
                        const std::uint64_t before = MoveErrorCount;
                        const std::int32_t want = b.RefMoveCost(unit, x, y, to.x, to.y, n, value);
                        const std::uint64_t wantStored = MoveErrorCount - before;
                        // Keeps the pointer and not a copy across the later calls, which relies on
                        // stored texts being literals that stay in place.
                        const char* wantText = MoveErrorText;
                        SetMoveError("none");
                        const std::uint64_t start = MoveErrorCount;
                        const std::int32_t got = b.MoveCost(unit, x, y, to.x, to.y, n, value);
                        // The count is compared besides the text, since storing the same text
                        // twice would otherwise go unnoticed.
                        bool same = got == want && MoveErrorCount - start == wantStored &&
                                    std::strcmp(MoveErrorText, wantText) == 0;
                        SetMoveError("none");
                        const std::uint64_t again = MoveErrorCount;
                        // The same step again through the mover read in advance; both ways in must
                        // agree with the plain rules.
                        same = same && b.MoveCost(mover, x, y, to.x, to.y, n, value) == want &&
                               MoveErrorCount - again == wantStored && std::strcmp(MoveErrorText, wantText) == 0;
                        if (!same) {
                            ADD_FAILURE() << "from (" << x << ", " << y << ") to (" << to.x << ", " << to.y << "), n "
                                          << n << ", value " << value << ", mobility "
                                          << (unit.type ? unit.type->mobility : -1) << ", status " << unit.status
                                          << ", conditions " << setting.conditions << ": " << got << " \""
                                          << MoveErrorText << "\" for " << want << " \"" << wantText << "\"";
                            // Stops at the first difference, as one wrong rule would otherwise
                            // report thousands of steps.
                            return;
                        }
                        ++steps;
                        if (got > 0) ++priced;
                        // Collects different texts by content, as equal literals may have
                        // different addresses.
                        if (wantStored && std::find_if(texts.begin(), texts.end(), [&](const char* t) {
                                              return std::strcmp(t, wantText) == 0;
                                          }) == texts.end())
                            texts.push_back(wantText);
                    }
        }
    }
    // The sprinkled battle reaches priced steps and most refusals.
    EXPECT_GT(priced, steps / 10);
    EXPECT_LT(priced, steps);
    EXPECT_GE(texts.size(), 12u);
}

// MoveCost and StepCost of a unit go through a memo of the last unit asked.
// Each change below alters one input of that memo (or of the battle) between
// two warm pricings; a memo that missed it prices some step as before.
TEST_F(MoveCostReferenceTest, MemoOfTheLastUnitFollowsEveryChange)
{
    RandomParameters();
    Apply({ConditionsNormal, 0, 0, true, 0});
    const std::vector<Unit> movers = Movers();
    Unit u = movers[2];  // motorised infantry in travel mode
    // Stays bound to this type even while the unit is given another one, which lets a later change
    // put it back.
    OobUnit& type = *u.type;
    // A second unit of the same type and status at another address, priced
    // step by step in turn with the first: only its used movement differs.
    Unit twin = u;
    twin.usedMovement = 4;
    auto priceAll = [&](const char* change) {
        // The twin follows type and status but keeps its own strength and used movement. Prices
        // that ask for an unmoved unit or a movement allowance can then differ between the two.
        twin.type = u.type;
        twin.status = u.status;
        for (int x = 0; x < b.map.columns; ++x)
            for (int y = 0; y < b.map.rows; ++y)
                for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                    Pair to;
                    if (!b.map.NeighborHex(d, x, y, to)) continue;
                    // Alternating the two units on every step makes the memo change its unit each
                    // time. A memo that judged by type and status alone would mix them up.
                    for (const Unit* unit : {&u, &twin}) {
                        const std::int32_t value = b.StackingValue(*unit);
                        SetMoveError("none");
                        const std::uint64_t before = MoveErrorCount;
                        const std::int32_t want = b.RefMoveCost(*unit, x, y, to.x, to.y, 1, value);
                        const std::uint64_t wantStored = MoveErrorCount - before;
                        const std::string wantText = MoveErrorText;
                        // The answer, whether a text was stored, and the text.
                        auto price = [&](auto&& call) {
                            SetMoveError("none");
                            const std::uint64_t start = MoveErrorCount;
                            const std::int32_t cost = call();
                            return std::make_tuple(cost, MoveErrorCount - start, std::string(MoveErrorText));
                        };
                        const auto [got, gotStored, gotText] =
                            price([&] { return b.MoveCost(*unit, x, y, to.x, to.y, 1, value); });
                        // The step is asked through the remembered unit and then through a mover
                        // built afresh; cost, stores and text must be equal.
                        const auto stepped = price([&] { return b.StepCost(*unit, x, y, to.x, to.y, 1, value); });
                        const auto plainStepped =
                            price([&] { return b.StepCost(b.MoverOf(*unit), x, y, to.x, to.y, 1, value); });
                        const std::int32_t step = std::get<0>(stepped), plainStep = std::get<0>(plainStepped);
                        if (got != want || gotStored != wantStored || gotText != wantText || stepped != plainStepped) {
                            ADD_FAILURE() << change << ": from (" << x << ", " << y << ") to (" << to.x << ", "
                                          << to.y << "), used " << unit->usedMovement << ": " << got << " for "
                                          << want << " \"" << wantText << "\", step " << step << " for " << plainStep;
                            return;
                        }
                    }
                }
    };
    // Fills the memo before the first change; without it that change would meet nothing stale.
    priceAll("first pricing");
    // The changes add up: each starts from the state the one before left. The speed of 0, for
    // instance, is set back to 6 by the next entry, so the order cannot be shuffled freely.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"out of travel mode", [&] { u.status = 0; }},
        {"on foot", [&] { u.status |= StatusOnFoot; }},
        {"captured", [&] { u.status = StatusTravelMode | StatusCaptured; }},
        {"broken", [&] { u.status = StatusTravelMode | StatusBroken; }},
        {"holding a bridge", [&] { u.status = StatusTravelMode | StatusHasBridge; }},
        {"travelling again", [&] { u.status = StatusTravelMode; }},
        {"strength and used movement", [&] { u.strength = 1, u.usedMovement = 3; }},
        {"fixed", [&] { u.status = StatusFixed; }},
        {"type's mobility to rail", [&] { u.status = 0, type.mobility = MobilityRL; }},
        {"type's mobility to helicopter", [&] { type.mobility = MobilityHEL; }},
        {"type's mobility to ship", [&] { type.mobility = MobilityNAV; }},
        {"type's class to towed guns", [&] { type.mobility = MobilityMOT, type.unitClass = ClassART; }},
        {"type's speed", [&] { type.speed = 0; }},
        {"type to engineer trucks", [&] { type.speed = 6, type.unitClass = ClassENG, type.mobility = MobilityTRK; }},
        {"type's flags", [&] { type.flags |= OobFlagBridgeEngineer; }},
        {"type's nation", [&] { type.flags = 0, type.nation = scengen::kSideNation[1]; }},
        {"type's nation back", [&] { type.nation = scengen::kSideNation[0]; }},
        {"side of the Russian nations", [] { SetRussianNationsSide(1); }},
        {"another type", [&] { u.type = movers[0].type; }},
        {"no type", [&] { u.type = nullptr; }},
        {"a type again, travelling", [&] { u.type = &type, u.status = StatusTravelMode; }},
        {"ground frozen", [&] { b.conditions = ConditionsFrozen; }},
        {"hex records", [&] {
             // Every third column gets one changed hex, on a diagonal that starts again at the top
             // when it runs out of rows: with 16 rows, column 18 uses row 2. 63 marks a river on
             // all six sides.
             for (int x = 0; x < b.map.columns; x += 3) {
                 HexRecord& r = b.map.RecordOf(x, x % b.map.rows);
                 r.terrain = TerrainForest;
                 r.hexsides[HexsideRiver].AddDirections(63);
             }
         }},
    };
    for (const auto& [change, apply] : changes) {
        apply();
        priceAll(change);
        // Later changes build on this state, so going on after a failure would just repeat it.
        if (HasFailure()) return;
    }
}

// A search's zones of control are kept only while its scope is open: the next
// search, after a stack moved, units died or spotting changed, must price from
// the battle as it is then. Each pricing fills the memo for both sides at
// every hex, so a memo left over from the scope before prices some step as
// it was.
TEST_F(MoveCostReferenceTest, ZoneMemoEndsWithItsScope)
{
    RandomParameters();
    Apply({ConditionsNormal, 0, 0, true, 0});
    const std::vector<Unit> movers = Movers();
    // Foot infantry of each side.
    const Unit* const units[] = {&movers[0], &movers[1]};
    long long zoneSteps = 0;
    auto priceAll = [&](const char* change) {
        // Opened anew for each pricing and closed at its end, so the changes between pricings are
        // made with no scope open.
        const GameMovement::ZocMemoScope scope(b);
        // A scope opened and closed inside another leaves the outer one's memo in use.
        { const GameMovement::ZocMemoScope inner(b); }
        for (const Unit* unit : units) {
            const std::int32_t value = b.StackingValue(*unit);
            const GameMovement::Mover mover = b.MoverOf(*unit);
            for (int x = 0; x < b.map.columns; ++x)
                for (int y = 0; y < b.map.rows; ++y)
                    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                        Pair to;
                        if (!b.map.NeighborHex(d, x, y, to)) continue;
                        SetMoveError("none");
                        const std::int32_t want = b.RefMoveCost(*unit, x, y, to.x, to.y, 1, value);
                        const std::string wantText = MoveErrorText;
                        SetMoveError("none");
                        const std::int32_t got = b.MoveCost(mover, x, y, to.x, to.y, 1, value);
                        if (got != want || wantText != MoveErrorText) {
                            ADD_FAILURE() << change << ": from (" << x << ", " << y << ") to (" << to.x << ", "
                                          << to.y << "), side " << mover.side << ": " << got << " \""
                                          << MoveErrorText << "\" for " << want << " \"" << wantText << "\"";
                            return;
                        }
                        // Counts the steps whose two ends both lie in spotted zones, the ones
                        // whose price the zones can change.
                        if (b.InSpottedEnemyZoc(x, y, mover.side) && b.InSpottedEnemyZoc(to.x, to.y, mover.side))
                            ++zoneSteps;
                    }
        }
    };
    auto wholeStack = [&](int x, int y) {
        std::vector<int> positions(b.HexStackCell(x, y).Count());
        // Positions count from 1, so a stack of three gives 1, 2, 3.
        for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int>(i) + 1;
        return positions;
    };
    priceAll("first pricing");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"stacks moved", [&] {
             // Every third held hex's stack to an empty hex elsewhere.
             int moved = 0;
             for (int x = 0; x < b.map.columns; ++x)
                 for (int y = 0; y < b.map.rows; ++y) {
                     // The target is the hex mirrored through the middle of the map: with 24 by 16
                     // hexes, (2, 3) goes to (21, 12).
                     const int tx = b.map.columns - 1 - x, ty = b.map.rows - 1 - y;
                     // The counter rises only for a held hex whose mirror is empty, because the
                     // tests before it end the condition early. Of those, every third stack moves.
                     if (b.HexStackCell(x, y).Empty() || !b.HexStackCell(tx, ty).Empty() || ++moved % 3 != 0)
                         continue;
                     std::vector<int> positions = wholeStack(x, y);
                     b.MoveUnitsBetweenHexes(x, y, tx, ty, positions.data(), static_cast<int>(positions.size()));
                 }
         }},
        {"units died", [&] {
             for (int x = 1; x < b.map.columns; x += 2)
                 for (int y = x % 3; y < b.map.rows; y += 3) {
                     if (b.HexStackCell(x, y).Empty()) continue;
                     // The list is built before the removal, while the stack still has its full
                     // count.
                     const std::vector<int> positions = wholeStack(x, y);
                     b.RemoveUnitsFromMap(x, y, positions.data(), static_cast<int>(positions.size()));
                 }
         }},
        {"spotting changed", [&] {
             for (int side = 0; side < 2; ++side)
                 for (int x = 0; x < b.map.columns; ++x)
                     for (int y = 0; y < b.map.rows; ++y) {
                         std::int32_t& spot = b.spotState[side].At(x, y);
                         // Turns 1 into 0 and both 0 and 2 into 1, so each hex changes between
                         // spotted and not spotted for both sides.
                         spot = spot == 1 ? 0 : 1;
                     }
         }},
    };
    for (const auto& [change, apply] : changes) {
        const long long before = zoneSteps;
        apply();
        priceAll(change);
        if (HasFailure()) return;
        // Each pricing meets zones of control, so a stale memo shows.
        EXPECT_GT(zoneSteps, before) << change;
    }
}

// Compares both zone tests with the plain walk, all enemies and spotted ones. The sides -1 and 2
// are no real sides, and the two must agree on them too.
TEST_F(MoveCostReferenceTest, ZonesOfControlMatchTheNeighbourWalk)
{
    for (int x = 0; x < b.map.columns; ++x)
        for (int y = 0; y < b.map.rows; ++y)
            for (const int side : {-1, 0, 1, 2}) {
                ASSERT_EQ(b.InEnemyZoc(x, y, side), b.RefInZoc(x, y, side, false)) << x << ", " << y << " side " << side;
                ASSERT_EQ(b.InSpottedEnemyZoc(x, y, side), b.RefInZoc(x, y, side, true)) << x << ", " << y;
            }
}

// The zone test takes the six-stack path only away from the edges; the bounds
// are unsigned compares, so tiny maps and hexes off the map are where they
// could wrap.
TEST_F(MoveCostReferenceTest, InteriorHexesAreThoseAwayFromEveryEdge)
{
    // The test writes the map's size directly and so keeps the true one, to put it back at the
    // end.
    const int columns = b.map.columns, rows = b.map.rows;
    for (const int count : {0, 1, 2, 3, 4, 24})
        for (const int v : {-3, -1, 0, 1, 2, 3, 4, 23, 24, 25}) {
            b.map.columns = count;
            b.map.rows = 5;
            // With 3 columns only column 1 is inside, and with 2 or fewer none is. For a count of
            // 0 the upper bound is -1, the value that would become huge as an unsigned number.
            const bool inside = v > 0 && v < count - 1;
            // The zone test of a step asks OnMapInteriorHex, for hexes on the map only.
            const bool onMap = v >= 0 && v < count;
            EXPECT_EQ(b.InteriorHex(v, 2), inside) << v << " of " << count << " columns";
            if (onMap) {
                EXPECT_EQ(b.OnMapInteriorHex(v, 2), inside) << v << " of " << count << " columns";
            }
            // The same values again with the axes exchanged. The other coordinate stays at 2 of 5,
            // well inside, so the tested one alone decides.
            b.map.columns = 5;
            b.map.rows = count;
            EXPECT_EQ(b.InteriorHex(2, v), inside) << v << " of " << count << " rows";
            if (onMap) {
                EXPECT_EQ(b.OnMapInteriorHex(2, v), inside) << v << " of " << count << " rows";
            }
        }
    b.map.columns = columns;
    b.map.rows = rows;
}

// Asks the building blocks directly. The full price returns early for many units, so a difference
// in a helper could stay hidden there.
TEST_F(MoveCostReferenceTest, HelpersByHexesMatchThePlainRules)
{
    RandomParameters();
    const std::vector<Unit> movers = Movers();
    for (const int conditions : {ConditionsNormal, ConditionsFrozen}) {
        b.conditions = conditions;
        for (const Unit& unit : movers)
            for (int x = 0; x < b.map.columns; ++x)
                for (int y = 0; y < b.map.rows; ++y) {
                    ASSERT_EQ(b.TerrainCost(unit, x, y), b.RefTerrainCost(unit, x, y));
                    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                        Pair to;
                        if (!b.map.NeighborHex(d, x, y, to)) continue;
                        ASSERT_EQ(b.RoadStepCost(unit, x, y, to.x, to.y), b.RefRoadStepCost(unit, x, y, to.x, to.y));
                        ASSERT_EQ(b.CanUseBridge(unit, x, y, to.x, to.y), b.RefCanUseBridge(unit, x, y, to.x, to.y));
                        // One unit with a stack value of 5, below even the lowest road limit of
                        // 20, so what already stands in the hex decides the limit.
                        ASSERT_EQ(b.RoadStepAllowed(unit, x, y, to.x, to.y, 1, 5),
                                  b.RefRoadStepAllowed(unit, x, y, to.x, to.y, 1, 5));
                        ASSERT_EQ(b.CanCrossRiverWithAllowance(unit, x, y, to.x, to.y),
                                  b.RefCanCrossRiver(unit, x, y, to.x, to.y));
                    }
                }
    }
    // Hexes off the map are no step, no road and no bridge.
    const Unit& truck = movers[2];  // motorised, travelling
    // Each call has one hex on the map and one just outside, at a different edge each time.
    EXPECT_EQ(b.RoadStepCost(truck, -1, 0, 0, 0), 0);
    EXPECT_FALSE(b.CanUseBridge(truck, 0, 0, 0, -1));
    EXPECT_FALSE(b.RoadStepAllowed(truck, b.map.columns, 0, b.map.columns - 1, 0, 1, 5));
    EXPECT_EQ(b.CrossCountryStepCost(truck, 0, b.map.rows, 0, b.map.rows - 1), 0);
}

}  // namespace
