// Placing arrived reinforcement groups on their arrival hex: landing-zone
// protection, random scatter, diversion from enemy hexes, losses on landing
// and the movement points an arrival costs.

#include <cstdint>
#include <vector>

#include "model/HexGeometry.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "rules/GameMovement.h"
#include "rules/RuleTexts.h"

namespace {

// Any one of the three flags is enough. PlaceGroupUnits uses the answer to choose between the
// landing checks of LandUnit and the simpler CanComeAshore test.
bool IsAirborne(const UnitGroup& group)
{
    return (group.flags & (CarrierParatroop | CarrierGlider | CarrierHelicopter)) != 0;
}

}  // namespace

String& GameMovement::PlaceReinforcementsCommand(String& result, UnitGroup& group, std::vector<int>& positions,
                                                 int& count, Pair& hex, PairList& hexes)
{
    // Read into a local first, because the placement in the next statement may raise errors and
    // argument evaluation order is not fixed.
    const std::uint64_t before = MoveErrorCount;
    return CommandAnswer(result, PlaceReinforcements(group, positions, count, hex, hexes), before);
}

bool GameMovement::PlaceReinforcements(UnitGroup& group, std::vector<int>& positions, int& count, Pair& hex,
                                       PairList& hexes)
{
    // The outputs are reset ahead of the first check, so a refused call still leaves count at 0,
    // positions empty and hex on the group's own hex.
    count = 0;
    positions.clear();
    hex = Pair{group.column, group.row};
    if (!CheckHexOnMap(group.column, group.row)) return false;

    // The checks run before the landing zone is cleared, on the hex as the
    // clearing would leave it, so that a refused placement changes nothing.
    const bool enemyHeld = HexHolder(group.column, group.row) == OtherSide(turnState.sideToMove);
    const bool clearsHex = group.protection != 0 && enemyHeld;
    // Paratroops and gliders may target an enemy hex because LandUnit diverts them. Helicopters
    // are absent from this mask, so without protection they are refused here and meet the
    // diversion only after drifting.
    if (enemyHeld && !clearsHex && (group.flags & (CarrierParatroop | CarrierGlider)) == 0)
        return Fail("Cannot place unit with enemy units");
    if ((group.flags & CarrierAmphibious) != 0) {
        bool exceeds = ExceedsAmphibiousStacking(group);
        // The enemy stack will be gone by the time the group lands, so the group's own stacking
        // alone is measured. With maxStacking 1000 a sum of 2000 passes and 2001 is refused.
        if (clearsHex) {
            std::int64_t sum = 0;
            for (const Unit& unit : group.units) sum += StackingValue(unit);
            exceeds = sum > 2 * std::int64_t{parameters.maxStacking};
        }
        if (exceeds) return Fail("Placement exceeds maximum stack limitation");
    }
    if (group.protection != 0) ClearLandingZone(group.column, group.row, group.protection, hexes);

    PlaceGroupUnits(group, positions, count, hex);
    ChargePlacement(group, positions, count, hex);

    // Taken after the placement because push_back can move the vector's storage. The pointer may
    // be null when nothing landed, hence the count tests below.
    const int* placed = positions.data();
    if (count > 0 && !AllSelectedBroken(hex.x, hex.y, placed, count))
        MarkAdjacentEnemyHexes(hex.x, hex.y, -1);
    if (count > 0 && TestHexFlag(hex.x, hex.y, HexMinesOrObstacles) &&
        !AllSelectedFlying(hex.x, hex.y, placed, count))
        SetHexFlags(hex.x, hex.y, HexPenetrated);

    // The group's last unit is placed or lost: the group goes with it.
    if (group.units.Empty()) {
        for (ArrivedGroupList& list : arrivedGroups) {
            for (ArrivedGroupList::Node* node = list.Head(); node; node = node->next) {
                if (&node->value == &group) {
                    // The group reference points into this node, so neither it nor the node may be
                    // touched after the removal; returning at once ensures that.
                    list.Remove(node);
                    return true;
                }
            }
        }
    }
    return true;
}

// Compares addresses and does not read through the pointer, so it can be asked about a group that
// PlaceReinforcements may already have removed.
bool GameMovement::IsArrivedGroup(const UnitGroup* group) const
{
    for (const ArrivedGroupList& list : arrivedGroups)
        for (const ArrivedGroupList::Node* node = list.Head(); node; node = node->next)
            if (&node->value == group) return true;
    return false;
}

void GameMovement::ClearLandingZone(int x, int y, int radius, PairList& hexes)
{
    const int enemy = OtherSide(turnState.sideToMove);
    for (int cx = 0; cx < map.columns; ++cx) {
        for (int cy = 0; cy < map.rows; ++cy) {
            // A negative enemy means there is no opposing side, and then no hex is cleared.
            if (enemy < 0 || HexHolder(cx, cy) != enemy) continue;
            UnitList& stack = HexStackCell(cx, cy);
            if (cx == x && cy == y) {
                // Deleted outright: nothing is tallied.
                FreeUnitList(stack);
            } else if (HexDistance(x, y, cx, cy) < radius) {
                for (Unit& unit : stack) unit.status = (unit.status | StatusBroken) & ~StatusDisrupted;
                hexes.AppendPairOnce(cx, cy);
            }
        }
    }
}

// Takes units from the head of the group and removes each one whether it lands or is lost. Without
// scatter one call empties the group; with scatter one call handles a single unit. The hex is
// shared by the loop, so a diversion or a return to the group's hex also applies to the units that
// follow.
void GameMovement::PlaceGroupUnits(UnitGroup& group, std::vector<int>& positions, int& count, Pair& hex)
{
    const bool airborne = IsAirborne(group);
    const int scatter = group.scatter;
    hex = Pair{group.column, group.row};
    const int drift = scatter != 0 ? ScatterLanding(hex, scatter) : 0;
    count = 0;
    positions.clear();
    const bool glider = (group.flags & CarrierGlider) != 0;
    const bool heli = (group.flags & CarrierHelicopter) != 0;
    while (UnitNode* node = group.units.Head()) {
        // A copy, so landing losses and status changes are made on it before it goes to the map,
        // and it outlives the node removed below.
        Unit unit = node->value;
        // Units that do not land from the air pass no landing checks: one that
        // drifted onto a hex it could not hold or enter comes ashore at the
        // group's own hex.
        if (!airborne && !CanComeAshore(unit, hex.x, hex.y)) hex = Pair{group.column, group.row};
        const bool arrives = !airborne || LandUnit(unit, hex, drift, glider, heli);
        if (arrives) {
            PlaceUnitInHex(unit, hex.x, hex.y);
            // The stack size after placing serves as the position, counted from 1: a unit joining
            // three others gets 4.
            positions.push_back(static_cast<int>(HexStackCell(hex.x, hex.y).Count()));
            ++count;
        }
        group.units.Remove(node);
        // Each drifting unit lands at its own hex; the caller calls again.
        if (scatter != 0) break;
    }
    UpdateObjectiveHolder(hex.x, hex.y);
}

bool GameMovement::CanComeAshore(const Unit& unit, int x, int y) const
{
    const int enemy = OtherSide(unit.UnitSide());
    if (enemy >= 0 && HexHolder(x, y) == enemy) return false;
    if (HexTerrain(x, y) == TerrainImpassible || TestHexFlag(x, y, HexImpassable)) return false;
    // A cost of 0 means the unit cannot enter, not that entry is free.
    return TerrainCost(unit, x, y) != 0;
}

int GameMovement::ScatterLanding(Pair& hex, int steps)
{
    const Pair start = hex;
    for (int i = 0; i < steps; ++i) {
        const int index = static_cast<int>(NextRandom() * 7);
        if (index == 6) continue;
        Pair next;
        if (map.NeighborHex(DirectionFromIndex(index), hex.x, hex.y, next)) hex = next;
    }
    return HexDistance(start.x, start.y, hex.x, hex.y);
}

// Diversion comes first because it may change hex, and the terrain, mines and risk must be those
// of the final hex. False means the unit is lost and must not be placed.
bool GameMovement::LandUnit(Unit& unit, Pair& hex, int drift, bool glider, bool heli)
{
    const int side = unit.UnitSide();
    const int enemy = OtherSide(side);
    if (enemy >= 0 && HexHolder(hex.x, hex.y) == enemy && !DivertFromEnemyHex(unit, hex, heli)) return false;
    const int terrain = HexTerrain(hex.x, hex.y);
    if (terrain == TerrainWater || terrain == TerrainImpassible || TestHexFlag(hex.x, hex.y, HexImpassable)) {
        ApplyLosses(unit, unit.strength);
        return false;
    }
    bool rough = false;
    double risk = 0.0;
    // Helicopters start from zero risk, so only drift and mines can cost them strength here.
    if (!heli) {
        rough = IsRoughLandingTerrain(hex.x, hex.y, glider);
        risk = rough ? 0.6 : 0.2;
    }
    risk += drift * 0.1;
    if (TestHexFlag(hex.x, hex.y, HexMines1))
        risk += 0.02;
    else if (TestHexFlag(hex.x, hex.y, HexMines2))
        risk += 0.04;
    else if (TestHexFlag(hex.x, hex.y, HexMines3))
        risk += 0.06;
    const double u = NextRandom();
    const std::int32_t loss = side == 0 || side == 1 ? parameters.landingLoss[side] : 0;
    // For example, a paratroop unit drifting 2 hexes into a marsh with HexMines1 has risk 0.6 +
    // 0.2 + 0.02 = 0.82. With landingLoss 50, strength 1010 and a draw of 0.5 it loses 207, the
    // fraction being dropped.
    std::int32_t losses = static_cast<std::int32_t>(u * (loss * risk * 0.01) * unit.strength);
    if (losses > unit.strength) losses = unit.strength;
    if (ApplyLosses(unit, losses)) return false;
    AddFatigue(unit, FatigueFromLosses(unit, losses));
    // Paratroops always land disrupted.
    if ((rough && !heli) || (!glider && !heli)) unit.SetStatus(StatusDisrupted);
    unit.SetStatus(StatusActive);
    return true;
}

// Marsh and swamp are rough for paratroops and gliders alike; the built-up, wooded and broken
// terrains count for gliders only.
bool GameMovement::IsRoughLandingTerrain(int x, int y, bool glider) const
{
    switch (HexTerrain(x, y)) {
    case TerrainMarsh:
    case TerrainSwamp:
        return true;
    case TerrainOrchard:
    case TerrainForest:
    case TerrainJungle:
    case TerrainRough:
    case TerrainBocage:
    case TerrainVillage:
    case TerrainTown:
    case TerrainCity:
    case TerrainIndustrial:
        return glider;
    default:
        return false;
    }
}

// Picks a random neighbour the enemy does not hold; if there is none, the unit is lost whole.
// Terrain is not considered here, so LandUnit's later check can still destroy a unit diverted into
// water.
bool GameMovement::DivertFromEnemyHex(Unit& unit, Pair& hex, bool heli)
{
    const int enemy = OtherSide(unit.UnitSide());
    RandomPicker picker;
    Pair choice;
    bool found = false;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
        Pair next;
        if (!map.NeighborHex(d, hex.x, hex.y, next)) continue;
        if (enemy >= 0 && HexHolder(next.x, next.y) == enemy) continue;
        if (picker.Take()) {
            choice = next;
            found = true;
        }
    }
    if (!found) {
        ApplyLosses(unit, unit.strength);
        return false;
    }
    // Set before the losses are applied, so the landing hex moves even if this unit does not
    // survive.
    hex = choice;
    // Helicopters lose 40 percent and others 80 percent, rounded down: strength 101 loses 40 or
    // 80.
    const std::int32_t losses = static_cast<std::int32_t>(unit.strength * (heli ? 0.4 : 0.8));
    if (ApplyLosses(unit, losses)) return false;
    AddFatigue(unit, FatigueFromLosses(unit, losses));
    return true;
}

void GameMovement::ChargePlacement(const UnitGroup& group, const std::vector<int>& positions, int count,
                                   const Pair& hex)
{
    for (Unit* unit : CommandUnits(hex.x, hex.y, positions.data(), count)) {
        // Amphibious is tested first and wins if several flags are set. With an ActionCost of 10,
        // amphibious and glider units pay 10 and paratroops 20; groups with none of these flags,
        // helicopters included, pay nothing.
        std::int32_t cost = 0;
        if (group.flags & CarrierAmphibious)
            cost = ActionCost(*unit);
        else if (group.flags & CarrierParatroop)
            cost = 2 * ActionCost(*unit);
        else if (group.flags & CarrierGlider)
            cost = ActionCost(*unit);
        unit->AddUsedMovement(cost);
        unit->SetStatus(StatusActive);
        if (TestHexFlag(hex.x, hex.y, HexMinesOrObstacles) && TypeOf(*unit).HasFlag(OobFlagMineClear))
            unit->SetStatus(StatusClearing);
        unit->ClearStatus(StatusLayingMines);
        const int side = unit->UnitSide();
        // A side value of 100 exempts its artillery from the set-up status. The side is
        // range-checked before it indexes the parameter.
        if (IsArtilleryUnit(*unit) && TypeOf(*unit).mobility != MobilityNAV && RuleIsOn(RuleArtillerySetUp) &&
            (side == 0 || side == 1) && parameters.artillerySetUp[side] != 100)
            unit->SetStatus(StatusBoatsOrSetUp);
    }
}
