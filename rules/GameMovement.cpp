/*
 * Prices one step of a unit between neighbouring hexes and carries out the move command built on
 * those prices. PricedStep deals with the map's edge and stacking; OnMapStepCost then takes the
 * road or the cross-country price and adds climb, mine clearing and zones of control. A price of 0
 * or less means that the step cannot be made. MoveUnits tests the whole selection before it
 * changes any unit, then snapshots the hexes, charges the units and moves them, in that order.
 * From the transfer on, the positions are read against the stack of the destination hex.
 */
#include "rules/GameMovement.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

#include "model/Random.h"
#include "model/Sides.h"
#include "model/SharedServices.h"

namespace {

// v x p / 100, truncated.
[[gnu::always_inline]] inline std::int32_t Scaled(std::int32_t v, std::int32_t p)
{
    // The usual modifier leaves a cost as it is.
    if (p == 100) return v;
    // The product is formed in 64 bits because two 32-bit factors can overflow, and clamped on the
    // way back. A cost of 7 at 50 gives 350 / 100 = 3.
    return ClampToInt32(DividedBy100(std::int64_t{v} * p));
}

// Price of a whole two-hex hop, taken instead of two calls of MoveCost and independent of the
// terrain.
constexpr std::int32_t kHopCost = 12;
// Shared by the ordinary step and the hop, so that both leave the same marks on a unit.
constexpr std::uint32_t kMovedMarks = StatusMoved | StatusActive | StatusDust;

}  // namespace

GameMovement::~GameMovement() = default;

// ---------------------------------------------------------------- entries

String& GameMovement::MoveUnitsCommand(String& result, int fromX, int fromY, int toX, int toY, int* positions,
                                       int n)
{
    // Read in a statement of its own: as an argument beside MoveUnits it could be evaluated after
    // the move had already run.
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, MoveUnits(fromX, fromY, toX, toY, positions, n), before);
}

// ---------------------------------------------------------------- selections

bool GameMovement::CheckHexOnMap(int x, int y)
{
    if (map.IsOnMap(x, y)) return true;
    return Fail("Hex is not on the map");
}

// Position 0 names the last unit of the stack, 1 the first, 2 the one below it and so on. A
// negative position or one past the end gives a null entry rather than a shorter result, so units
// must have room for n entries and callers must test each one.
int GameMovement::ResolveSelection(int x, int y, const int* positions, int n, Unit** units) const
{
    int count = 0;
    const UnitList& stack = HexStackCell(x, y);
    for (int i = 0; i < n; ++i) {
        const int p = positions[i];
        UnitNode* node = nullptr;
        if (p == 0) {
            node = stack.Tail();
        } else if (p > 0) {
            node = stack.Head();
            for (int k = 1; node && k < p; ++k) node = node->next;
        }
        units[count++] = node ? &node->value : nullptr;
    }
    return count;
}

// An empty selection passes here; CheckMove and MoveUnitsByHop refuse it with a message of their
// own. For n above zero, success means that each position names a different existing unit, which
// lets later steps use the resolved pointers without another test.
bool GameMovement::CheckSelection(int x, int y, const int* positions, int n)
{
    if (!CheckHexOnMap(x, y)) return false;
    if (n == 0) return true;
    if (n < 0 || !positions) return Fail("Invalid unit selection");
    // n distinct units need a stack of at least n.
    if (static_cast<std::size_t>(n) > HexStackCell(x, y).Count()) return Fail("Invalid unit selection");
    // The count test above has bounded n by the stack's size, so this allocation cannot grow with
    // an arbitrary number from the caller.
    std::vector<Unit*> units(static_cast<std::size_t>(n));
    ResolveSelection(x, y, positions, n, units.data());
    for (int i = 0; i < n; ++i) {
        if (!units[i]) return Fail("Invalid unit selection");
        // Units are compared, not positions, because two positions can name the same unit: in a
        // stack of three, 0 and 3 both give the last one. A unit listed twice would be charged
        // twice.
        for (int k = 0; k < i; ++k)
            if (units[k] == units[i]) return Fail("Invalid unit selection");
    }
    return true;
}

// ---------------------------------------------------------------- step cost

namespace {

// The kind serves as a bit number, so it must stay below 32 and match the layout of the fromKinds
// and toKinds masks.
constexpr std::uint32_t KindBit(int kind) { return 1u << kind; }
constexpr std::uint32_t kRoadKindBits =
    KindBit(HexsideTrail) | KindBit(HexsideSecondary) | KindBit(HexsidePrimary) | KindBit(HexsideRail);
// The kinds a cross-country step pays for: all but the roads.
constexpr std::uint32_t kCrossedKindBits = ((1u << ParameterData::HexsideKinds) - 1u) & ~kRoadKindBits;

}  // namespace

// The parts of every step, inline in the step cost: they are its most
// common paths.

[[gnu::always_inline]] inline std::int32_t GameMovement::CrossCountryStepCost(const StepInfo& s,
                                                                              std::uint32_t toFlags,
                                                                              std::size_t fromCell, bool plain,
                                                                              int travel)
{
    // The from-hex only decides whether the unit can leave; the to-hex gives the base price, and
    // ditch and hexsides are added to it. Each part is scaled on its own, so truncation happens
    // per part: at a modifier of 50, terrain 7 and hexside 5 give 3 + 2 = 5, not 6.
    const Unit& unit = s.unit;
    // MobilityOf keeps every mobility of the table, Naval among them.
    static_assert(MobilityNAV > 0 && MobilityNAV < ParameterData::Mobilities);
    if (!plain && s.mobility == MobilityNAV && IsCoastalWater(s.toX, s.toY))
        return FailCost("Naval units cannot move adjacent to ground hexes");
    const std::int32_t fromCost = TerrainCost(unit, s.mobility, s.onFoot, s.fromTerrain,
                                              hexFlags.cells[fromCell], s.fromX, s.fromY, plain);
    // Going ashore and going aboard cost the whole allowance. Both cases must be settled before
    // the zero tests below, because a unit carried over water has a terrain cost of 0 there and
    // would be refused. A road exit at the water hex rules out both cases.
    if (s.FromWater() && !s.ToWater() && fromCost == 0 && !HasRoadExit(s.fromX, s.fromY)) return MovementAllowance(unit);
    if (!s.FromWater() && s.ToWater() && !HasRoadExit(s.toX, s.toY) && CanEmbark(unit, s.fromX, s.fromY, s.toX, s.toY))
        return MovementAllowance(unit);

    if (fromCost == 0) return FailCost("Unit cannot move from terrain");
    const std::int32_t toCost = TerrainCost(unit, s.mobility, s.onFoot, s.toTerrain, toFlags, s.toX, s.toY, plain);
    if (toCost == 0) return FailCost("Unit is blocked by terrain");
    const std::int32_t p = MovementModifier(s);
    std::int32_t cost = Scaled(toCost, p);

    // With a usable bridge the step ends at the terrain price: neither the ditch nor the hexsides
    // below are charged.
    if (CanUseBridge(s, travel)) return cost;

    // The ditch is looked up on the from-hex's side only. A bridge damage mark on that side
    // selects the gully price instead of the canal price. A -1 refuses every class here, while in
    // the loop below ClassCOM gets through.
    if (antiTankDitches.cells[fromCell].HasDirection(s.dir)) {
        const int kind = bridgeDamage.At(s.fromX, s.fromY).HasDirection(s.dir) ? HexsideGully : HexsideCanal;
        const std::int32_t h = HexsideMoveCost(s, kind);
        if (h == -1) return FailCost("Unit cannot cross Anti-Tank Ditch");
        cost = ClampToInt32(std::int64_t{cost} + Scaled(h, p));
    }

    // Each kind that either hex has on the shared side, in kind order.
    for (std::uint32_t kinds = (s.fromKinds | s.toKinds) & kCrossedKindBits; kinds != 0; kinds &= kinds - 1) {
        // The lowest set bit is the kind, and the loop's last part clears that bit: a mask of
        // binary 10100 yields kind 2, then kind 4. Because the masks of both hexes are joined
        // first, a kind recorded on both sides is charged once.
        const int kind = std::countr_zero(kinds);
        std::int32_t h = HexsideMoveCost(s, kind);
        if (h == -1) {
            // For ClassCOM a hexside that cannot be crossed is priced at the unit's allowance
            // instead of ending the step.
            if (TypeOf(unit).unitClass != ClassCOM) return FailCost("Unit is blocked by hexside");
            h = MovementAllowance(unit);
        }
        cost = ClampToInt32(std::int64_t{cost} + Scaled(h, p));
    }
    return cost;
}

// Changes the price of a step that starts and ends in a spotted enemy zone of control; otherwise
// the cost comes back as it was. The locking rule is asked before the multiplier and refuses every
// unit that is not flying by returning 0. A multiplier other than zero comes next: a cost of 4 at
// 3 becomes 12. With a multiplier of zero, a ground unit may enter only a hex its own side holds,
// and it pays its whole allowance, as a flying unit does for any hex that gets this far.
[[gnu::always_inline]] inline std::int32_t GameMovement::ZocMoveCost(std::int32_t cost, const Unit& unit, int s,
                                                                     int fromX, int fromY, int toX, int toY,
                                                                     std::size_t fromCell, std::size_t toCell,
                                                                     std::int32_t stackValue, int toHolder,
                                                                     bool plain) const
{
    // The cheap conditions first; all four must hold.
    if (stackValue == 0) return cost;
    if (toHolder == OtherSide(s)) return cost;
    // The from-hex first: a search prices the steps out of one hex in a row,
    // so its answer repeats, and both answers are pure.
    if (!SpottedEnemyZoc(fromX, fromY, fromCell, s) || !SpottedEnemyZoc(toX, toY, toCell, s)) return cost;
    const bool flying = !plain && IsFlyingHelicopter(unit);
    if (!flying && RuleIsOn(RuleLockingZonesOfControl)) return 0;
    if (parameters.zocMovementMultiplier != 0) return ClampToInt32(std::int64_t{cost} * parameters.zocMovementMultiplier);
    if (toHolder != s && !flying) return 0;
    return MovementAllowance(unit);
}

// Both hexes must be on the map and the two cells must belong to them. With plain set, the tests
// for a refusal, a bridge, rail mode, flying and broken units are skipped, so it may be passed
// only for a mover to which none of them applies. A travel of 1 or 0 states whether the unit is in
// travel mode; -1 has the unit's status asked.
[[gnu::always_inline]] inline std::int32_t GameMovement::OnMapStepCost(const Mover& m, int fromX, int fromY, int toX,
                                                                       int toY, int n, std::int32_t stackValue,
                                                                       int toHolder, const HexRecord& toRecord,
                                                                       int toTerrain, std::size_t fromCell,
                                                                       std::size_t toCell, bool plain, int travel)
{
    const Unit& unit = m.unit;
    // Each hex's record and the to-hex's flags read once: nothing here changes them.
    const std::uint32_t toFlags = hexFlags.cells[toCell];
    if (toFlags & HexImpassable) return FailCost("Cannot move into Impassible hex");
    if (!plain && m.refusal) return FailCost(m.refusal);
    const Direction dir = DirectionOnMap(fromX, fromY, toX, toY);

    // A unit tied to a bridge may leave a water hex straight backwards, opposite to its facing.
    // Other steps that differ from its facing are refused.
    if (!plain && unit.HasStatus(StatusHasBridge) && dir.DirectionsDiffer(unit.facing)) {
        const bool backOffWater = IsWaterHex(fromX, fromY) && dir == unit.facing.OppositeDirection();
        if (!backOffWater) return FailCost("Units building or maintaining bridge cannot move away from bridge");
    }

    if (!plain && unit.HasStatus(StatusRailMode)) {
        // A rail step costs a flat 1 and skips terrain, climb and zones of control. When it is
        // refused, the tests that follow merely find out which condition failed, and the stacking
        // message is what remains once the others are excluded.
        if (RailStepAllowed(fromX, fromY, toX, toY, n, stackValue)) return 1;
        if (!RailBetween(fromX, fromY, toX, toY)) return FailCost("Valid rail line does not exist in selected direction");
        if (TestHexFlag(toX, toY, HexRailDamage) || bridgeDamage.At(fromX, fromY).HasDirection(dir))
            return FailCost("Rail line has been damaged");
        return FailCost("Stacking in destination hex exceeds rail capacity");
    }

    // Returns ahead of the river, broken and zone of control rules, so none of them touches a
    // flying helicopter's flat price.
    if (!plain && m.type.mobility == MobilityHEL && unit.HasStatus(StatusTravelMode)) return 4;  // IsFlyingHelicopter

    const HexRecord& fromRecord = map.records.cells[fromCell];
    const StepInfo s = MakeStep(m, fromX, fromY, toX, toY, dir, fromRecord, toRecord, toTerrain);
    // Without a usable bridge a canal or river on the from-hex's side either costs the full
    // allowance or stops the unit; the ordinary prices below are not reached. An allowance of 0
    // also goes on to the refusals, since returning it would mean "no step" without a reason.
    const bool river = (s.fromKinds & (KindBit(HexsideCanal) | KindBit(HexsideRiver))) != 0;
    if (river && !CanUseBridge(s, travel)) {
        const std::int32_t a = MovementAllowance(unit);
        if (CanCrossRiverWithAllowance(s.Passed()) && a != 0) return a;
        if (!CanCrossHexside(fromX, fromY, toX, toY)) return FailCost("Unit cannot cross river hexside");
        if (unit.HasStatus(StatusTravelMode)) return FailCost("Bridge cannot support unit");
        return FailCost("Unit must be in Travel Mode to use bridge");
    }

    // Only a strictly shorter distance is refused, so a broken unit may still move sideways at the
    // same distance from the enemy.
    if (!plain && unit.HasStatus(StatusBroken) &&
        NearestSpottedEnemyDistance(toX, toY) < NearestSpottedEnemyDistance(fromX, fromY))
        return FailCost("Broken units cannot move closer to enemy units");

    // RoadStepAllowed's first test, asked here without the call.
    const bool road = (travel < 0 ? unit.HasStatus(StatusTravelMode) : travel != 0) &&
                      RoadStepAllowed(s.Passed(), n, stackValue);
    // The road price replaces terrain and hexside costs instead of adding to them. If
    // RoadStepAllowed says no, the step is still possible at the cross-country price.
    std::int32_t cost = road ? RoadStepCost(s.Passed()) : CrossCountryStepCost(s, toFlags, fromCell, plain, travel);
    // A negative sum (a "cannot cross" value added as a cost) is no step either.
    if (cost <= 0) return 0;

    // Only uphill steps cost extra, in proportion to the climb. With an elevationMoveCost of 20, a
    // climb of 30 adds 600 / 100 = 6, while a climb of 4 adds nothing after truncation. The
    // difference is taken in 64 bits so that extreme elevations cannot overflow.
    const std::int64_t climb = std::int64_t{map.ElevationOf(toRecord)} - map.ElevationOf(fromRecord);
    if (climb > 0) cost = ClampToInt32(cost + DividedBy100(std::int64_t{parameters.elevationMoveCost} * climb));

    // The clearing cost applies to mines in a revealed hex. It is added before the zone of control
    // step, so that a multiplier covers the whole sum: a price of 4 plus a climb of 2 at a
    // multiplier of 3 gives 18.
    if ((toFlags & HexAnyMines) && unit.type && unit.type->HasFlag(OobFlagMineClear) &&
        IsHexRevealed(toX, toY))
        cost = ClampToInt32(std::int64_t{cost} + ActionCost(unit));

    // ZocMoveCost's first two answers, asked here without the call.
    if (m.side != -1 && stackValue != 0 && toHolder != OtherSide(m.side))
        cost = ZocMoveCost(cost, unit, m.side, fromX, fromY, toX, toY, fromCell, toCell, stackValue, toHolder, plain);
    return cost;
}

// Out of line, so that the inline copies for plain movers stay small.
[[gnu::noinline]] std::int32_t GameMovement::OtherStepCost(const Mover& m, int fromX, int fromY, int toX, int toY,
                                                           int n, std::int32_t stackValue, int toHolder,
                                                           const HexRecord& toRecord, int toTerrain)
{
    // Passing -1 for travel makes the shared body read the unit's own status, which the copies for
    // plain movers settle beforehand.
    return OnMapStepCost(m, fromX, fromY, toX, toY, n, stackValue, toHolder, toRecord, toTerrain, CellOf(fromX, fromY),
                         CellOf(toX, toY), false, -1);
}

// Both entries by unit and both by Mover price through this one inline body,
// so that no call passes a plain Mover in memory. A plain mover's step is
// priced by one of two inline copies, one for each travel mode.
[[gnu::always_inline]] inline std::int32_t GameMovement::PricedStep(const Mover& m, int fromX, int fromY, int toX,
                                                                    int toY, int n, std::int32_t stackValue,
                                                                    bool stacking)
{
    // Route searches and orders from peers may name any hex.
    if (!map.BothOnMap(fromX, fromY, toX, toY)) return 0;
    const std::size_t fromCell = CellOf(fromX, fromY), toCell = CellOf(toX, toY);
    const int toHolder = StackHolder(unitStacks.cells[toCell]);
    // The to-hex's record and terrain read once, for the stacking test and the step.
    const HexRecord& toRecord = map.records.cells[toCell];
    const int toTerrain = HexMap::SeasonalTerrain(toRecord, conditions);
    // The stacking limit is tested for a hex the mover's own side holds and for water; other land
    // hexes go untested here. The check of m.side keeps a mover with side -1 from matching a
    // holder of -1.
    if (stacking && ((m.side >= 0 && toHolder == m.side) || toTerrain == TerrainWater)) {
        if (StackingExceeded(n, stackValue, toX, toY, m.type.mobility == MobilityNAV))
            return FailCost("Movement exceeds maximum stacking limitation");
    }
    if (m.plain) [[likely]] {
        if (m.unit.HasStatus(StatusTravelMode))
            return OnMapStepCost(m, fromX, fromY, toX, toY, n, stackValue, toHolder, toRecord, toTerrain, fromCell,
                                 toCell, true, 1);
        return OnMapStepCost(m, fromX, fromY, toX, toY, n, stackValue, toHolder, toRecord, toTerrain, fromCell, toCell,
                             true, 0);
    }
    // A copy for the call, so that m itself never needs a place in memory.
    const Mover other{m.unit, m.type, m.side, m.mobility, m.onFoot, m.plain, m.refusal};
    return OtherStepCost(other, fromX, fromY, toX, toY, n, stackValue, toHolder, toRecord, toTerrain);
}

// Applies the stacking limit of the destination as well as the price, which makes it the form used
// to check and charge real moves. A result of 0 or less means that the step is not possible.
std::int32_t GameMovement::MoveCost(const Unit& unit, int fromX, int fromY, int toX, int toY, int n,
                                    std::int32_t stackValue)
{
    return PricedStep(RecentMoverOf(unit), fromX, fromY, toX, toY, n, stackValue, true);
}

// Leaves out the stacking test that MoveCost makes first. The capacity limits of road and rail
// still count, so n and stackValue matter here too.
std::int32_t GameMovement::StepCost(const Unit& unit, int fromX, int fromY, int toX, int toY, int n,
                                    std::int32_t stackValue)
{
    return PricedStep(RecentMoverOf(unit), fromX, fromY, toX, toY, n, stackValue, false);
}

// Spares the lookup of the mover for callers that already hold one. Its side, mobility and refusal
// are taken as given, so they must still match the unit.
std::int32_t GameMovement::MoveCost(const Mover& m, int fromX, int fromY, int toX, int toY, int n,
                                    std::int32_t stackValue)
{
    return PricedStep(m, fromX, fromY, toX, toY, n, stackValue, true);
}

std::int32_t GameMovement::StepCost(const Mover& m, int fromX, int fromY, int toX, int toY, int n,
                                    std::int32_t stackValue)
{
    return PricedStep(m, fromX, fromY, toX, toY, n, stackValue, false);
}

std::int32_t GameMovement::ZocMoveCost(std::int32_t cost, const Unit& unit, int fromX, int fromY, int toX, int toY,
                                       std::int32_t stackValue) const
{
    // Settled before the cells and the holder are looked up. There is no map test in this
    // overload, so both hexes must be on the map.
    if (stackValue == 0) return cost;
    return ZocMoveCost(cost, unit, unit.UnitSide(), fromX, fromY, toX, toY, CellOf(fromX, fromY), CellOf(toX, toY),
                       stackValue, HexHolderAt(toX, toY));
}

GameMovement::ZocMemoScope::ZocMemoScope(GameMovement& b) : battle(b)
{
    // Scopes may nest; only the outermost prepares the table. If the number of hexes is unchanged
    // the table is reused without being filled, which is right because it was left all zero when
    // the previous outermost scope closed.
    if (battle.zocMemoDepth++ > 0) return;
    const std::size_t hexes = static_cast<std::size_t>(battle.map.columns) * battle.map.rows;
    if (battle.zocMemo.size() != hexes) battle.zocMemo.assign(hexes, 0);
}

GameMovement::ZocMemoScope::~ZocMemoScope()
{
    if (--battle.zocMemoDepth > 0) return;
    // Only the entries noted as touched are reset, which keeps the cost of a short search
    // independent of the map's size. Code that writes to zocMemo must therefore also add the index
    // to zocMemoTouched, or an old answer lives on into the next scope.
    for (const std::size_t i : battle.zocMemoTouched) battle.zocMemo[i] = 0;
    battle.zocMemoTouched.clear();
}

bool GameMovement::RailStepAllowed(int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue) const
{
    if (!RailBetween(fromX, fromY, toX, toY)) return false;
    if (TestHexFlag(toX, toY, HexRailDamage)) return false;
    if (bridgeDamage.At(fromX, fromY).HasDirection(DirectionTo(fromX, fromY, toX, toY))) return false;
    const std::int64_t s = HexStackingValue(toX, toY, true);
    // A single unit entering an empty hex is not held to the limit, however large it is, and a
    // stackValue of 0 passes too. Otherwise the sum may reach the limit but not exceed it: with a
    // roadStacking of 10, 6 already there and 4 arriving fit, but 5 arriving do not.
    if ((n > 1 || s != 0) && stackValue != 0 && s + stackValue > parameters.roadStacking) return false;
    return true;
}

// The helpers by hexes answer "no" for a hex off the map.

bool GameMovement::RoadStepAllowed(const Unit& unit, int fromX, int fromY, int toX, int toY, int n,
                                   std::int32_t stackValue) const
{
    if (!map.BothOnMap(fromX, fromY, toX, toY)) return false;
    return RoadStepAllowed(MakeStep(unit, fromX, fromY, toX, toY), n, stackValue);
}

bool GameMovement::RoadStepAllowed(StepInfo s, int n, std::int32_t stackValue) const
{
    if (!s.unit.HasStatus(StatusTravelMode)) return false;
    if (!PontoonEitherWay(s) && !RoadJoins(s)) return false;
    if (TestHexFlag(s.toX, s.toY, HexBridgeDamaged)) return false;
    // Where the unit can ford the stream but has no usable bridge, the road is given up, and
    // OnMapStepCost prices the step cross-country, with the stream as a hexside.
    if (s.FromHas(HexsideStream) && CanCrossHexside(s.fromX, s.fromY, s.toX, s.toY) && !CanUseBridge(s))
        return false;
    std::int64_t st = HexStackingValue(s.toX, s.toY, false);
    const int side = s.unit.UnitSide();
    // Units of the other side do not use up road capacity in this price; CheckMove refuses entry
    // into their hex separately.
    if (HexHolderAt(s.toX, s.toY) == OtherSide(side) && side >= 0) st = 0;
    if ((n > 1 || st != 0) && stackValue != 0 && st + stackValue > parameters.roadStacking) return false;
    if (s.toTerrain == TerrainImpassible || TestHexFlag(s.toX, s.toY, HexImpassable)) return false;
    return true;
}

// RoadConnects for the step's two hexes.
bool GameMovement::RoadJoins(const StepInfo& s) const
{
    // The road is read from the from-hex's side alone, as is the ditch at the end. Obstacles seen
    // in either hex, or rubble not yet cleared in either, break the connection.
    if ((s.fromKinds & kRoadKindBits) == 0) return false;
    if (SeenObstaclesInHex(s.fromX, s.fromY) || SeenObstaclesInHex(s.toX, s.toY)) return false;
    for (const Pair& h : {Pair{s.fromX, s.fromY}, Pair{s.toX, s.toY}})
        if (TestHexFlag(h.x, h.y, HexRubble) && !TestHexFlag(h.x, h.y, HexRubbleCleared)) return false;
    return !antiTankDitches.At(s.fromX, s.fromY).HasDirection(s.dir);
}

// A pontoon leads only from land to Water.
bool GameMovement::PontoonEitherWay(const StepInfo& s) const
{
    // Exactly one of the two hexes must be water. PontoonBetween depends on the order of its
    // hexes, so both orders are asked, and the step back ashore is covered too.
    if (s.FromWater() == s.ToWater()) return false;
    return PontoonBetween(s.fromX, s.fromY, s.toX, s.toY) || PontoonBetween(s.toX, s.toY, s.fromX, s.fromY);
}

// A bridge unit stands in one of the two hexes.
bool GameMovement::EngineerBridge(const StepInfo& s) const
{
    if (HexStackCell(s.fromX, s.fromY).Empty() && HexStackCell(s.toX, s.toY).Empty()) return false;
    return EngineerBridgeBetween(s.fromX, s.fromY, s.toX, s.toY);
}

std::int32_t GameMovement::RoadStepCost(const Unit& unit, int fromX, int fromY, int toX, int toY) const
{
    if (!map.BothOnMap(fromX, fromY, toX, toY)) return 0;
    return RoadStepCost(MakeStep(unit, fromX, fromY, toX, toY));
}

std::int32_t GameMovement::RoadStepCost(StepInfo s) const
{
    // The first kind found in the order trail, secondary, primary, rail sets the price when a
    // hexside carries several. Primary roads, and bridges or pontoons priced like them, are not
    // scaled: at a modifier of 150 a table value of 2 stays 2 on a primary road but becomes 3 on a
    // secondary one. With no such link the base stays 0.
    const int m = s.Column();
    const std::int32_t p = MovementModifier(s);
    const auto& table = parameters.hexsideMoveCost;
    std::int32_t cost = 0;
    if (s.FromHas(HexsideTrail))
        cost = Scaled(table[HexsideTrail][m], p);
    else if (s.FromHas(HexsideSecondary))
        cost = Scaled(table[HexsideSecondary][m], p);
    else if (s.FromHas(HexsidePrimary))
        cost = table[HexsidePrimary][m];
    else if (s.FromHas(HexsideRail))
        cost = Scaled(table[HexsideRail][m], p);
    else if (EngineerBridge(s) || PontoonEitherWay(s))
        cost = table[HexsidePrimary][m];
    if (s.FromHas(HexsideStream) && !CanUseBridge(s)) cost = ClampToInt32(std::int64_t{cost} + table[HexsideStream][m]);
    return cost;
}

std::int32_t GameMovement::CrossCountryStepCost(const Unit& unit, int fromX, int fromY, int toX, int toY)
{
    if (!map.BothOnMap(fromX, fromY, toX, toY)) return 0;
    return CrossCountryStepCost(MakeStep(unit, fromX, fromY, toX, toY), HexFlags(toX, toY), CellOf(fromX, fromY), false,
                                -1);
}

std::int32_t GameMovement::TerrainCost(const Unit& unit, int x, int y) const
{
    return TerrainCost(unit, MobilityOf(unit), IsOnFoot(unit), x, y);
}

// Adds what chemicals and obstacles do to the terrain cost t. With an allowance of 16 and a t of
// 3, chemicals give 3 + 8 = 11, and penetrated obstacles outside travel mode raise that to 15.
// Obstacles not yet penetrated replace the sum with the allowance, 16, whatever was added before.
std::int32_t GameMovement::HazardTerrainCost(const Unit& unit, std::int64_t t, std::uint32_t flags, int x,
                                             int y) const
{
    const std::int64_t a = MovementAllowance(unit);
    if (SeenChemicalsInHex(x, y)) t += a / 2;
    if (SeenObstaclesInHex(x, y)) {
        if ((flags & HexPenetrated) == 0) return ClampToInt32(a);
        if (!unit.HasStatus(StatusTravelMode)) t += a / 4;
    }
    return ClampToInt32(t);
}

std::int32_t GameMovement::MovementModifier(const Unit& unit) const
{
    return parameters.moveModifier[ConditionsIndex()][CostColumn(unit)];
}

std::int32_t GameMovement::HexsideMoveCost(const Unit& unit, int kind) const
{
    if (kind < 0 || kind >= ParameterData::HexsideKinds) return -1;
    const std::int32_t v = parameters.hexsideMoveCost[kind][MobilityOf(unit)];
    // Only a positive cost is exchanged for that of column 0, so a 0 or a "cannot cross" -1 in the
    // unit's own column also holds when it is on foot.
    if (v >= 1 && IsOnFoot(unit)) return parameters.hexsideMoveCost[kind][0];
    return v;
}

bool GameMovement::CanUseBridge(const Unit& unit, int fromX, int fromY, int toX, int toY) const
{
    if (!unit.HasStatus(StatusTravelOrRail)) return false;
    if (!map.BothOnMap(fromX, fromY, toX, toY)) return false;
    return CanUseBridge(MakeStep(unit, fromX, fromY, toX, toY));
}

// CanUseBridge for a unit in travel or rail mode.
bool GameMovement::UsesBridge(StepInfo s) const
{
    const Unit& unit = s.unit;
    // Asked before the damage test, so an engineer bridge carries units across a side whose
    // permanent bridge is damaged. It also has no limit by mobility.
    if (EngineerBridge(s)) return true;
    if (bridgeDamage.At(s.fromX, s.fromY).HasDirection(s.dir)) return false;
    const bool untyped = unit.type == nullptr;
    const int m = s.mobility;
    const bool onFootBit = unit.HasStatus(StatusOnFoot);
    // The lightest bridge recorded on the side decides, and a heavier one beside it is not
    // considered. The light bridge takes mobilities up to MobilityBI, the medium one everything
    // outside the range MobilityPM to MobilityTRK. Units without a type or with the on-foot status
    // pass both. These comparisons depend on the order of the mobility constants.
    if (s.FromHas(HexsideLtBridge)) return untyped || m <= MobilityBI || onFootBit;
    if (s.FromHas(HexsideMedBridge)) return untyped || m < MobilityPM || m > MobilityTRK || onFootBit;
    if (s.FromHas(HexsideHvyBridge)) return true;
    return s.FromHas(HexsideFord);
}

bool GameMovement::CanCrossRiverWithAllowance(const Unit& unit, int fromX, int fromY, int toX, int toY) const
{
    if (!map.BothOnMap(fromX, fromY, toX, toY)) return false;
    return CanCrossRiverWithAllowance(MakeStep(unit, fromX, fromY, toX, toY));
}

bool GameMovement::CanCrossRiverWithAllowance(StepInfo s) const
{
    const Unit& unit = s.unit;
    // The far bank must be enterable even for amphibious units, which skip all the conditions
    // after that.
    if (TerrainCost(unit, s.mobility, s.onFoot, s.toTerrain, s.toX, s.toY) == 0) return false;
    const OobUnit& type = TypeOf(unit);
    if (type.HasFlag(OobFlagAmphibious)) return true;
    // Others must be soft targets or on foot, not have moved yet, be neither broken nor disrupted,
    // and be in travel mode. Then they need an engineer: the unit itself, unless it is a bridging
    // truck, or an idle one of its side in either hex.
    if (!type.IsSoftTargetType() && !unit.HasStatus(StatusOnFoot)) return false;
    if (unit.usedMovement != 0) return false;
    if (unit.HasStatus(StatusBroken | StatusDisrupted)) return false;
    if (!unit.HasStatus(StatusTravelMode)) return false;
    if (type.unitClass == ClassENG && !type.IsBridgingTruck()) return true;
    const int side = unit.UnitSide();
    return HexHasIdleEngineer(s.fromX, s.fromY, side) || HexHasIdleEngineer(s.toX, s.toY, side);
}

bool GameMovement::CanEmbark(const Unit& unit, int fromX, int fromY, int toX, int toY) const
{
    (void)fromX;
    (void)fromY;
    const OobUnit& type = TypeOf(unit);
    if (!type.IsSoftTargetType() && !unit.HasStatus(StatusOnFoot)) return false;
    // Boarding is for units that cannot move on water by themselves; a mobility with a water cost
    // of its own is priced as ordinary terrain.
    if (parameters.moveCost[TerrainWater][MobilityOf(unit)] != 0) return false;
    if (unit.usedMovement != 0) return false;
    if (unit.HasStatus(StatusBroken | StatusDisrupted)) return false;
    if (!unit.HasStatus(StatusTravelMode)) return false;
    // The class has to be tested along with the status, because ApplyUnitMove sets the same bit on
    // artillery for its set-up.
    if (type.unitClass == ClassENG && unit.HasStatus(StatusBoatsOrSetUp)) return true;
    return EngineerWithBoatsNear(toX, toY, unit.UnitSide());
}

bool GameMovement::CanEnterHex(const Unit& unit, int x, int y) const
{
    if (unit.HasStatus(StatusDeploying | StatusRailMode)) return false;
    const int m = MobilityOf(unit);
    if (unit.HasStatus(StatusTravelMode) && m != MobilityHEL) return false;
    // MobilityRL and MobilityHEL are let in even where the terrain cost is 0. For the others, 0
    // means that the hex is closed.
    return TerrainCost(unit, x, y) != 0 || m == MobilityRL || m == MobilityHEL;
}

// ---------------------------------------------------------------- the move

bool GameMovement::MoveUnits(int fromX, int fromY, int toX, int toY, int* positions, int n)
{
    if (!CheckSelection(fromX, fromY, positions, n) || !CheckHexOnMap(toX, toY)) return false;

    Pair mid;
    // The hop has to be looked for first, since its target is not a neighbour and CheckMove would
    // refuse it.
    if (FindFlyingHop(fromX, fromY, mid, toX, toY, positions, n))
        return MoveUnitsByHop(fromX, fromY, mid.x, mid.y, toX, toY, positions, n);

    if (!CheckMove(fromX, fromY, toX, toY, positions, n)) {
        // The moving side learns what stopped it.
        const int holder = HexHolder(fromX, fromY);
        // A refused move can still change the game: whatever the reason for the refusal, obstacles
        // or chemicals in the target hex make it spotted for the side that tried. The holder is
        // limited to 0 and 1 because it indexes spotState.
        if (TestHexFlag(toX, toY, HexObstacles | HexChemicals) && (holder == 0 || holder == 1))
            spotState[holder].At(toX, toY) = 1;
        return false;
    }

    const int side = turnState.sideToMove;
    // The snapshot must precede ApplyMove; otherwise an undo would bring back units with the
    // movement already charged and their status changed.
    RecordDeparture(fromX, fromY, toX, toY);
    ApplyMove(fromX, fromY, toX, toY, positions, n);
    // Must follow ApplyMove, which finds the units by their positions in the from-hex and prices
    // the step against the destination as it stood before they arrived. The calls after this one
    // use the positions on the new stack.
    MoveUnitsBetweenHexes(fromX, fromY, toX, toY, positions, n);
    if (side == 0 || side == 1) spotState[side].At(toX, toY) = 1;
    if (!AllSelectedBroken(toX, toY, positions, n)) MarkAdjacentEnemyHexes(toX, toY, -1);
    if (InEnemyZoc(toX, toY, side) && PhasedPlay()) EndMovementInZoc(toX, toY, positions, n);
    return true;
}

// Tests every selected unit before ApplyMove touches the first, so one refusal leaves the whole
// group where it was. It expects the selection and both hexes to have been checked already.
bool GameMovement::CheckMove(int fromX, int fromY, int toX, int toY, const int* positions, int n)
{
    const int side = turnState.sideToMove;
    if (n == 0) return Fail("No units have been selected to move");
    const int holder = HexHolder(fromX, fromY);
    if (holder != side) return Fail("Cannot move units from other side");
    const int toHolder = HexHolder(toX, toY);
    if (toHolder >= 0 && toHolder == OtherSide(holder)) return Fail("Cannot move into hex containing enemy units");
    if (!DirectionTo(fromX, fromY, toX, toY).IsOneOfSix()) return Fail("Cannot move units to non-adjacent hex");
    // The exemption needs the entire selection to be flying; a single ground unit holds the group.
    // The rule is tested here as well as in the price because ZocMoveCost refuses with a bare 0
    // and sets no message.
    if (InEnemyZoc(fromX, fromY, side) && InEnemyZoc(toX, toY, side) &&
        !AllSelectedFlying(fromX, fromY, positions, n)) {
        if (RuleIsOn(RuleLockingZonesOfControl) || (parameters.zocMovementMultiplier == 0 && toHolder != side))
            return Fail("Cannot move units from enemy ZOC to enemy ZOC");
    }
    // The value of the whole group goes into each unit's price, so that stacking and road limits
    // are judged for all of them arriving together.
    const std::int32_t stackValue = SelectedStackingValue(fromX, fromY, positions, n);
    std::vector<Unit*> units(static_cast<std::size_t>(n));
    ResolveSelection(fromX, fromY, positions, n, units.data());
    for (Unit* unit : units)
        if (!unit || !CheckUnitMove(*unit, fromX, fromY, toX, toY, n, stackValue)) return false;
    return true;
}

bool GameMovement::CheckUnitMove(const Unit& unit, int fromX, int fromY, int toX, int toY, int n,
                                 std::int32_t stackValue)
{
    if (PhasedPlay() && turnState.phase != MovementPhase) return Fail("Cannot move units unless in Movement Phase");
    std::int64_t cost = MoveCost(unit, fromX, fromY, toX, toY, n, stackValue);
    // No new message here: where the pricing gave a reason, it stands.
    if (cost <= 0) return false;
    // A unit saving its fire cost must keep FireCost in reserve and gets no free first step. With
    // an allowance of 12, an unmoved unit may make a step of 15, but with the saving status and a
    // FireCost of 4 it is refused, as 19 exceeds 12. A unit that has used 6 can still pay 6,
    // because the limit itself is allowed.
    if (unit.HasStatus(StatusSaveMoveCosts))
        cost += FireCost(unit);
    else if (unit.usedMovement == 0 && TypeOf(unit).speed != 0)
        return true;  // a fresh unit may always make one step it is able to make
    if (unit.usedMovement + cost <= MovementAllowance(unit)) return true;
    return Fail("Movement allowance exceeded");
}

void GameMovement::ApplyMove(int fromX, int fromY, int toX, int toY, const int* positions, int n)
{
    const std::int32_t stackValue = SelectedStackingValue(fromX, fromY, positions, n);
    std::vector<Unit*> units(static_cast<std::size_t>(n));
    ResolveSelection(fromX, fromY, positions, n, units.data());
    for (Unit* unit : units)
        if (unit) ApplyUnitMove(*unit, fromX, fromY, toX, toY, n, stackValue);
}

void GameMovement::ApplyUnitMove(Unit& unit, int fromX, int fromY, int toX, int toY, int n, std::int32_t stackValue)
{
    // Priced before the status changes below, as several prices depend on the unit's status and
    // used movement.
    const std::int32_t cost = MoveCost(unit, fromX, fromY, toX, toY, n, stackValue);
    unit.AddUsedMovement(cost);
    unit.phaseFlags &= ~PhaseAttacking;
    unit.ClearStatus(StatusDiggingIn | StatusStockpiled | StatusHasFacing);
    unit.SetStatus(kMovedMarks);
    MovementAttrition(unit, cost);
    // Set anew on each step, so a clearing unit that leaves the mines or obstacles for an open hex
    // stops clearing.
    if (TestHexFlag(toX, toY, HexMinesOrObstacles) && unit.type && unit.type->HasFlag(OobFlagMineClear))
        unit.SetStatus(StatusClearing);
    else
        unit.ClearStatus(StatusClearing);
    unit.ClearStatus(StatusLayingMines);
    const int side = unit.UnitSide();
    // A setting of 100 for the side turns the set-up mark off. The side is confined to 0 and 1
    // before it indexes the table.
    if (IsArtilleryUnit(unit) && TypeOf(unit).mobility != MobilityNAV && RuleIsOn(RuleArtillerySetUp) &&
        (side == 0 || side == 1) && parameters.artillerySetUp[side] != 100)
        unit.SetStatus(StatusBoatsOrSetUp);
}

bool GameMovement::FindFlyingHop(int fromX, int fromY, Pair& hex, int toX, int toY, const int* positions,
                                 int n) const
{
    if (!map.BothOnMap(fromX, fromY, toX, toY)) return false;
    if (DirectionTo(fromX, fromY, toX, toY).IsOneOfSix()) return false;
    if (!AllSelectedFlying(fromX, fromY, positions, n)) return false;
    const int enemy = OtherSide(turnState.sideToMove);
    if (HexHolder(toX, toY) == enemy) return false;
    Pair mid;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        if (!map.NeighborHex(d, fromX, fromY, mid)) continue;
        if (HexHolder(mid.x, mid.y) != enemy) continue;
        // Accepts a target exactly two hexes away in a straight line with an enemy-held hex
        // between: the step out of the middle must have the same direction as the step into it.
        // The caller's hex is written only on success.
        if (DirectionTo(mid.x, mid.y, toX, toY) == d) {
            hex = mid;
            return true;
        }
    }
    return false;
}

bool GameMovement::MoveUnitsByHop(int fromX, int fromY, int midX, int midY, int toX, int toY, int* positions,
                                  int n)
{
    // The selection and the hexes are checked again, but that the units fly and that the three
    // hexes lie in line is taken from the caller, as FindFlyingHop establishes it.
    if (!CheckSelection(fromX, fromY, positions, n) || !CheckHexOnMap(midX, midY) || !CheckHexOnMap(toX, toY))
        return false;
    if (n == 0) return Fail("No units have been selected to move");
    if (HexHolder(fromX, fromY) != turnState.sideToMove) return Fail("Cannot move units from other side");
    if (PhasedPlay() && turnState.phase != MovementPhase) return Fail("Cannot move units unless in Movement Phase");

    std::vector<Unit*> units(static_cast<std::size_t>(n));
    ResolveSelection(fromX, fromY, positions, n, units.data());
    // The hop skips terrain, stacking and zones of control, but not whether
    // the units may move at all, nor a hex no one can enter.
    if (TestHexFlag(toX, toY, HexImpassable)) return Fail("Cannot move into Impassible hex");
    for (Unit* unit : units)
        if (!CanUnitMove(*unit)) return false;

    // All prices are worked out and tested before the first unit is charged, so a unit short of
    // movement stops the hop with nothing changed. With an allowance of 15, a unit that has used 3
    // can just pay 12; one that has used 4 cannot. A fresh unit with a speed other than 0 skips
    // this test.
    std::vector<std::int32_t> costs;
    for (Unit* unit : units) {
        std::int32_t cost = kHopCost;
        if (unit->HasStatus(StatusSaveMoveCosts)) cost = ClampToInt32(std::int64_t{cost} + FireCost(*unit));
        const bool freshStep = unit->usedMovement == 0 && TypeOf(*unit).speed != 0;
        if (!freshStep && std::int64_t{unit->usedMovement} + cost > MovementAllowance(*unit))
            return Fail("Movement allowance exceeded");
        costs.push_back(cost);
    }

    // Snapshots first, so that undo gives back the units as they were.
    RecordDeparture(fromX, fromY, midX, midY);
    // The middle hex is named in both calls but snapshotted once, since SaveHexForUndo keeps the
    // first copy. The trail gets a mark on the origin and on the middle hex.
    RecordDeparture(midX, midY, toX, toY);
    for (std::size_t i = 0; i < units.size(); ++i) {
        Unit& unit = *units[i];
        unit.AddUsedMovement(costs[i]);
        unit.SetStatus(kMovedMarks);
        unit.phaseFlags = (unit.phaseFlags & ~PhaseAttacking) | PhaseFlyingHop;
        MovementAttrition(unit, costs[i]);
    }
    // The units go straight to the target; the stack in the middle hex is left alone.
    MoveUnitsBetweenHexes(fromX, fromY, toX, toY, positions, n);
    const int side = turnState.sideToMove;
    if (side == 0 || side == 1) spotState[side].At(toX, toY) = 1;
    if (!AllSelectedBroken(toX, toY, positions, n)) MarkAdjacentEnemyHexes(toX, toY, -1);
    return true;
}

void GameMovement::EndMovementInZoc(int x, int y, const int* positions, int n)
{
    if (!map.IsOnMap(x, y) || n <= 0 || !positions) return;
    std::vector<Unit*> units(static_cast<std::size_t>(n));
    ResolveSelection(x, y, positions, n, units.data());
    // Used movement is raised to the allowance, so nothing remains for a further paid step. The
    // positions must already refer to the stack in (x, y), which is why MoveUnits calls this after
    // the transfer.
    for (Unit* unit : units)
        if (unit) unit->usedMovement = MovementAllowance(*unit);
}

void GameMovement::ClearFiredAtFlags(int x, int y)
{
    if (!map.IsOnMap(x, y)) return;
    // Takes off the mark that MoveUnitsByHop sets, for every unit in the hex.
    for (Unit& unit : HexStackCell(x, y)) unit.phaseFlags &= ~PhaseFlyingHop;
}

double GameMovement::BreakdownChance(const Unit& unit, std::int32_t cost) const
{
    const int side = unit.type ? SideOfNation(unit.type->nation) : -1;
    if (side != 0 && side != 1) return 0.0;
    // The product in integers, the quotient in floating point.
    const std::int64_t top = std::int64_t{parameters.breakdown[side]} * unit.strength * cost;
    // The chance grows in proportion to strength and cost and falls as the morale modifier rises.
    // A breakdown of 10, strength 20, cost 4 and modifier 0 give 800 / 40000 = 0.02. The modifier
    // must stay above -100 to keep the divisor positive.
    const std::int64_t bottom = 400 * (100 + std::int64_t{MoraleModifier(unit)});
    return static_cast<double>(top) / static_cast<double>(bottom);
}

void GameMovement::MovementAttrition(Unit& unit, std::int32_t cost)
{
    if (!unit.type || unit.type->TargetCategory() != TargetVehicles) return;
    // The last strength point is not lost to breakdown, so movement alone cannot wipe out a unit.
    if (unit.strength <= 1) return;
    const int side = SideOfNation(unit.type->nation);
    if (side != 0 && side != 1) return;
    if (parameters.breakdown[side] <= 0) return;
    if (unit.HasStatus(StatusRailMode)) return;
    const double p = BreakdownChance(unit, cost);
    // Drawn only after the tests above have passed, so units that cannot break down use up no
    // random number. Moving the draw or a test would shift the sequence for everything that
    // follows. One step costs at most one strength point.
    const double u = NextRandom();
    if (u < p) unit.strength -= 1;
}
