// Engineering work set by the engineer commands completes, or goes on, at the
// start of its side's turn: bridge operations, digging in, mine laying and the
// clearing of mines, obstacles and rubble.

#include <string>

#include "model/Random.h"
#include "rules/GameTurnEvents.h"

namespace {

// Bridge work scales with the morale rating of the unit's type.
double BridgeMoraleFactor(int rating)
{
    // Ratings outside 1 to 6 leave the chance unchanged. That covers the 0 passed for a unit
    // without a type.
    switch (rating) {
    case 1: return 0.25;
    case 2: return 0.5;
    case 3: return 0.75;
    case 4: return 1.0;
    case 5: return 1.1;
    case 6: return 1.2;
    default: return 1.0;
    }
}

}  // namespace

// Reports one line per hex, however many of its units finish.
String GameTurnEvents::BridgeWorks(PairList& hexes)
{
    std::string text;
    ForEachHexHeldBy(turnState.sideToMove, runHolders, [&](int x, int y) {
        if (HexBridgeWork(x, y, hexes)) {
            hexes.AppendPairOnce(x, y);
            text += "Bridge operations completed" + Location(x, y) + "\n";
        }
    });
    return String(text);
}

// Every fit unit takes its own step, even after another has succeeded. The status tests come first
// because a step changes the countdown or rolls a die.
bool GameTurnEvents::HexBridgeWork(int x, int y, PairList& hexes)
{
    bool any = false;
    for (Unit& unit : HexStackCell(x, y))
        if (unit.HasStatus(StatusBridgeOps) && !unit.HasStatus(StatusDisrupted | StatusBroken) &&
            BridgeOperationStep(unit, x, y, hexes))
            any = true;
    return any;
}

// Advances one unit's bridge order and returns true when it is finished. Over water the countdown
// has to run out first; after that, each step rolls for completion until it succeeds.
bool GameTurnEvents::BridgeOperationStep(Unit& unit, int x, int y, PairList& hexes)
{
    const int side = unit.UnitSide();
    if (side != 0 && side != 1) return false;
    Pair n;
    const bool hasNeighbour = map.NeighborHex(unit.facing, x, y, n);
    const bool bridgeHex = map.IsBridgeHex(x, y);
    bool reachedNeighbour = false;
    if (!bridgeHex && hasNeighbour && HexTerrain(n.x, n.y) == TerrainWater) {
        // The countdown belongs to the water hex and side, not to the unit, so engineers facing
        // the same hex shorten it together. From 3, two of them bring it to 1 in one pass. A step
        // that counts down does not roll.
        const std::int32_t c = BridgeCountdown(n.x, n.y, side);
        if (c > 0) {
            SetBridgeCountdown(n.x, n.y, side, c - 1);
            return false;
        }
        reachedNeighbour = true;
    }
    // Understrength men work in proportion to their strength. A value of 60, strength 50 and
    // morale 2 give 0.6, then 0.3, then a chance of 0.15.
    double p = parameters.bridgeValue[side] * 0.01;
    if (unit.strength < 100 && unit.type && unit.type->TargetCategory() == TargetMen) p = unit.strength * p * 0.01;
    p *= BridgeMoraleFactor(unit.type ? unit.type->morale : 0);
    if (NextRandom() >= p) return false;

    unit.ClearStatus(StatusBridgeOps);
    // Success on a bridge hex switches the wiring on or off. Elsewhere it takes up the unit's own
    // bridge if it has one, or else lays one towards the hex it faces, unless an engineer bridge
    // already joins the two.
    if (bridgeHex) {
        if (TestHexFlag(x, y, HexWiredBridge))
            ClearHexFlags(x, y, HexWiredBridge);
        else
            SetHexFlags(x, y, HexWiredBridge);
    } else if (unit.HasStatus(StatusHasBridge)) {
        unit.ClearStatus(StatusHasBridge);
    } else if (hasNeighbour && !EngineerBridgeBetween(x, y, n.x, n.y)) {
        unit.SetStatus(StatusHasBridge);
    }
    hexes.AppendPairOnce(x, y);
    // The water hex is listed as well, so that the caller knows of both ends.
    if (reachedNeighbour) hexes.AppendPairOnce(n.x, n.y);
    return true;
}

// Collects the lines of all improved hexes and puts their number in front, which is why the
// heading is built last. Frozen conditions stop all digging.
String GameTurnEvents::ImprovedPositions(PairList& hexes)
{
    if (conditions == ConditionsFrozen) return String();
    std::string text;
    int count = 0;
    ForEachHexHeldBy(turnState.sideToMove, runHolders, [&](int x, int y) {
        const String line = ImprovePosition(x, y);
        if (line.Empty()) return;
        ++count;
        hexes.AppendPairOnce(x, y);
        text += line.Std();
    });
    if (count == 0) return String();
    return String(std::to_string(count) + " improved position(s)\n" + text);
}

// Rolls for the digging units from the top of the stack down and raises the hex by one step at the
// first success. An empty result means no progress.
String GameTurnEvents::ImprovePosition(int x, int y)
{
    double p = parameters.diggingIn * 0.01;
    // The first improvement is four times as likely as later work. With a parameter of 10 the
    // chance is 0.4, or 0.8 with one engineer unit at or above the digger.
    if (!TestHexFlag(x, y, HexImproved)) p *= 4;
    for (Unit& unit : HexStackCell(x, y)) {
        // Engineers double the chance for themselves and every unit below them.
        if (unit.type && unit.type->unitClass == ClassENG && !unit.type->IsBridgingTruck()) p *= 2;
        if (!unit.HasStatus(StatusDiggingIn) || !(NextRandom() < p)) continue;
        // A vacated position is reoccupied before anything better is built; after that, an
        // improved position becomes a trench.
        if (TestHexFlag(x, y, HexVacated)) {
            ClearHexFlags(x, y, HexVacated);
        } else if (TestHexFlag(x, y, HexImproved)) {
            ClearHexFlags(x, y, HexImproved);
            SetHexFlags(x, y, HexTrench);
        } else {
            SetHexFlags(x, y, HexImproved);
        }
        // The order ends for the whole stack, so one hex gains one step and further work needs a
        // new order.
        StopDiggingIn(x, y);
        return String(UnitLine(unit, x, y));
    }
    return String();
}

void GameTurnEvents::StopDiggingIn(int x, int y)
{
    for (Unit& unit : HexStackCell(x, y)) unit.ClearStatus(StatusDiggingIn);
}

// A success lays one level of mines and closes any gap by clearing HexPenetrated. Mine work then
// stops for all units there. Frozen ground rules it out.
String GameTurnEvents::MineLaying(PairList& hexes)
{
    if (conditions == ConditionsFrozen) return String();
    std::string text;
    ForEachHexHeldBy(turnState.sideToMove, runHolders, [&](int x, int y) {
        if (!MineLayingSucceeds(x, y)) return;
        SetHexFlags(x, y, HexMines1);
        ClearHexFlags(x, y, HexPenetrated);
        StopMineWork(x, y);
        hexes.AppendPairOnce(x, y);
        text += "Unit laying mine field" + Location(x, y) + "\n";
    });
    return String(text);
}

// Each ready unit rolls on its own at half the digging percentage, scaled down below strength 100.
// With a parameter of 40, a unit of strength 50 has 0.2 * 0.5 = 0.1.
bool GameTurnEvents::MineLayingSucceeds(int x, int y)
{
    for (const Unit& unit : HexStackCell(x, y)) {
        double p = parameters.diggingIn * 0.005;
        if (unit.strength < 100) p = unit.strength * p * 0.01;
        if (IsLayingMinesReady(unit) && NextRandom() < p) return true;
    }
    return false;
}

// Laying and clearing end together, so finishing either one cancels the other for the whole stack.
void GameTurnEvents::StopMineWork(int x, int y)
{
    for (Unit& unit : HexStackCell(x, y)) unit.ClearStatus(StatusLayingMines | StatusClearing);
}

String GameTurnEvents::MineClearing(PairList& hexes)
{
    std::string text;
    ForEachHexHeldBy(turnState.sideToMove, runHolders, [&](int x, int y) {
        // ClearOneLevel stands last because it changes the map, and so runs only where there is
        // something to clear and a unit to do it.
        if (!TestHexFlag(x, y, HexMinesOrObstacles | HexRubble) || !HexHasClearingUnit(x, y) || !ClearOneLevel(x, y))
            return;
        // Work goes on while mines or obstacles remain. It stops once they are gone, even if
        // rubble is left.
        if (!TestHexFlag(x, y, HexMinesOrObstacles) || TestHexFlag(x, y, HexRubbleCleared)) StopMineWork(x, y);
        hexes.AppendPairOnce(x, y);
        text += "Unit clearing mines, obstacles,\n    or rubble" + Location(x, y) + "\n";
    });
    return String(text);
}

// Takes away one step in a fixed order: mines, then obstacles, then rubble. A level 3 field needs
// three calls. False means only that the rubble roll failed.
bool GameTurnEvents::ClearOneLevel(int x, int y)
{
    if (TestHexFlag(x, y, HexMines3)) {
        ClearHexFlags(x, y, HexMines3);
        SetHexFlags(x, y, HexMines2);
    } else if (TestHexFlag(x, y, HexMines2)) {
        ClearHexFlags(x, y, HexMines2);
        SetHexFlags(x, y, HexMines1);
    } else if (TestHexFlag(x, y, HexMines1)) {
        // The penetrated mark goes with the last mines, since it describes a gap in them.
        ClearHexFlags(x, y, HexMines1 | HexPenetrated);
    } else if (TestHexFlag(x, y, HexObstacles)) {
        ClearHexFlags(x, y, HexObstacles | HexPenetrated);
    } else if (TestHexFlag(x, y, HexRubble)) {
        // Only rubble depends on luck: a parameter of 40 gives 0.2 per call. HexRubble itself
        // stays set, and HexRubbleCleared is added beside it.
        const double p = parameters.diggingIn * 0.005;
        if (!(p > NextRandom())) return false;
        SetHexFlags(x, y, HexRubbleCleared);
    }
    return true;
}
