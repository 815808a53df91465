// Deception units deployed apart from the stacks, their detection and recall
// at the start of a turn, and the signals events: SIGINT finding enemy
// headquarters and enemy jamming cutting headquarters off from command.

#include <string>

#include "model/Random.h"
#include "model/Sides.h"
#include "rules/GameTurnEvents.h"

namespace {

// Guards the per-side parameter arrays, which are indexed with 0 or 1 in this code.
bool IsRealSide(int side)
{
    return side == 0 || side == 1;
}

// Stores the reason for DeployDeceptionCommand to report, and returns false so a check can fail in
// one statement.
bool FailDeploy(const char* text)
{
    DeceptionErrorText.AssignText(text);
    return false;
}

// Compares node addresses, not unit contents, so an identical unit elsewhere does not count.
bool ListHolds(const UnitList& list, const UnitNode* node)
{
    for (const UnitNode* p = list.Head(); p; p = p->next)
        if (p == node) return true;
    return false;
}

// The range of a headquarters is its soft-attack range.
int HqRange(const Unit& unit)
{
    return unit.type ? unit.type->softRange : 0;
}

}  // namespace

// Redeployment needs both a midnight turn and the movement phase.
bool GameTurnEvents::CanRedeployDeception() const
{
    return IsMidnightTurn() && turnState.phase == MovementPhase;
}

// Looks for the moving side's deception units both deployed and still in the stacks, stopping at
// the first.
bool GameTurnEvents::HasDeceptionUnits() const
{
    const int side = turnState.sideToMove;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            if (HasDeployedDeception(x, y, side)) return true;
            for (const Unit& unit : HexStackCell(x, y))
                if (unit.type && unit.type->HasFlag(OobFlagDeception) && unit.UnitSide() == side) return true;
        }
    return false;
}

// The tests run in order and the first failure sets the message. Nothing but the error text is
// changed, so the check can be made without deploying.
bool GameTurnEvents::CanDeployDeception(const Unit& unit, int fromX, int fromY, int toX, int toY, bool redeploy)
{
    // Network records and the computer opponent name the hexes; a hex off the
    // map has no deception list to hold the unit.
    if (!map.IsOnMap(fromX, fromY) || !map.IsOnMap(toX, toY))
        return FailDeploy("Deception Units cannot deploy off the map");
    const int side = unit.UnitSide();
    // A unit of neither side gets range 0 and can only be placed in its own hex.
    const int range = IsRealSide(side) ? parameters.deceptionRange[side] : 0;
    const int d = HexDistance(fromX, fromY, toX, toY);
    if (!unit.type || !unit.type->HasFlag(OobFlagDeception)) return FailDeploy("Unit is not a Deception Unit");
    // A first deployment reaches three times the range, a redeployment twice. With a range of 5
    // that is 15 and 10 hexes.
    if (redeploy ? d > 2 * range : d > 3 * range)
        return FailDeploy("Distance exceeds valid range for deploying Deception Units");
    if (unit.usedMovement != 0) return FailDeploy("Deception Units cannot move and deploy in same turn");
    if (unit.HasStatus(StatusFixed)) return FailDeploy("Fixed Deception Units cannot deploy");
    if (redeploy && !CanRedeployDeception()) return FailDeploy("Deception Units can only be redeployed on midnight turn");
    return true;
}

// Moves the node itself from its current list to the deception list of the target hex. A
// redeployed unit comes from a deception list, any other from the stack. On failure both lists are
// untouched and DeceptionErrorText holds the reason.
bool GameTurnEvents::DeployDeception(UnitNode* node, int fromX, int fromY, int toX, int toY, bool redeploy)
{
    if (!node) return FailDeploy("Unit is not a Deception Unit");
    if (!CanDeployDeception(node->value, fromX, fromY, toX, toY, redeploy)) return false;
    UnitList& from = redeploy ? DeceptionUnitCell(fromX, fromY) : HexStackCell(fromX, fromY);
    // The node must be where the caller says, or unlinking it would break another list.
    if (!ListHolds(from, node)) return FailDeploy("Unit is not in the hex");
    from.Unlink(node);
    Unit& unit = node->value;
    // Spending the full allowance ends the unit's movement for the turn. CanDeployDeception also
    // refuses a unit with used movement, so it cannot be deployed again straight away.
    unit.usedMovement = MovementAllowance(unit);
    unit.ClearStatus(StatusTravelMode | StatusDisrupted);
    DeceptionUnitCell(toX, toY).LinkAtTail(node);
    return true;
}

// An empty report means success.
String& GameTurnEvents::DeployDeceptionCommand(String& report, UnitNode* unit, int fromX, int fromY, int toX, int toY,
                                               bool redeploy)
{
    if (DeployDeception(unit, fromX, fromY, toX, toY, redeploy))
        report.AssignText("");
    else
        report.AssignString(DeceptionErrorText);
    return report;
}

// Goes through the hexes that hold deployed units and reports detection of enemy ones, then recall
// of the moving side's own. AppendPairOnce keeps a hex with both events from being listed twice.
String GameTurnEvents::DeceptionEvents(PairList& hexes)
{
    std::string text;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            // Both events are about the hex's deception units.
            if (DeceptionUnitCell(x, y).Empty()) continue;
            if (DeceptionDetected(x, y)) {
                text += "Deception Unit detected" + Location(x, y) + "\n";
                hexes.AppendPairOnce(x, y);
            }
            if (DeceptionRecalled(x, y)) {
                text += "Deception Unit recalled" + Location(x, y) + "\n";
                hexes.AppendPairOnce(x, y);
            }
        }
    return String(text);
}

// Rolls for each enemy deception unit in the hex until one is found and removed, so one call
// removes at most one. The hex must not be held by the enemy, and the moving side must be within
// the enemy's deception range.
bool GameTurnEvents::DeceptionDetected(int x, int y)
{
    const int side = turnState.sideToMove;
    const int enemy = OtherSide(side);
    UnitList& list = DeceptionUnitCell(x, y);
    // Most hexes hold no deception unit: that is asked before the scan around.
    if (list.Empty()) return false;
    // The side test comes first because the enemy's number indexes the parameters.
    if (!IsRealSide(enemy) || HexHolder(x, y) == enemy ||
        !SideHexWithin(x, y, parameters.deceptionRange[enemy], side))
        return false;
    // The parameter is a percentage per unit. At 20, three units give 1 - 0.8 * 0.8 * 0.8, about a
    // 49% chance that one is detected.
    const double p = parameters.deceptionDetect[enemy] * 0.01;
    for (UnitNode* node = list.Head(); node; node = node->next)
        if (node->value.UnitSide() == enemy && NextRandom() < p) {
            list.Remove(node);
            return true;
        }
    return false;
}

// Returns all the moving side's deception units in a hex it now holds to the stack. No die is
// rolled.
bool GameTurnEvents::DeceptionRecalled(int x, int y)
{
    const int side = turnState.sideToMove;
    if (HexHolder(x, y) != side) return false;
    UnitList& list = DeceptionUnitCell(x, y);
    bool any = false;
    UnitNode* next = nullptr;
    for (UnitNode* node = list.Head(); node; node = next) {
        // The successor is saved because the node is removed below. Each copy goes on top, so
        // units listed as A, B end up with B above A.
        next = node->next;
        if (node->value.UnitSide() != side) continue;
        // The unit leaves the deception list for the top of the stack: it is a
        // real unit again, held in one place only.
        PrependUnitCopy(HexStackCell(x, y), node->value);
        list.Remove(node);
        any = true;
    }
    return any;
}

// Tests enemy-held hexes for SIGINT and own hexes for jamming, so one hex can give only one of the
// two. Nothing happens when both sides' electronic warfare values are 0.
String GameTurnEvents::SignalsEvents(PairList& hexes)
{
    if (parameters.electronicWarfare[0] == 0 && parameters.electronicWarfare[1] == 0) return String();
    const int side = turnState.sideToMove;
    const int enemy = OtherSide(side);
    if (!IsRealSide(side)) return String();
    std::string text;
    ForEachOccupiedHex([&](int x, int y) {
        const int holder = HexHolderAt(x, y);
        // Only hexes not yet spotted are tried, so a known headquarters is not reported again.
        if (holder == enemy && HexSpotState(x, y) == 0 && SigintDetects(x, y)) {
            text += "SIGINT detects enemy HQ" + Location(x, y) + "\n";
            hexes.AppendPairOnce(x, y);
        }
        if (holder == side && JammingHits(x, y)) {
            text += "Enemy jamming affects HQ" + Location(x, y) + "\n";
            hexes.AppendPairOnce(x, y);
        }
    });
    return String(text);
}

// Each headquarters in the stack gets a roll against the side's percentage, and the first hit
// spots the hex and ends the search. The moving side must be within twice the headquarters' range.
bool GameTurnEvents::SigintDetects(int x, int y)
{
    const int side = turnState.sideToMove;
    for (const Unit& unit : HexStackCell(x, y)) {
        if (!unit.type || !unit.type->IsHqClass()) continue;
        // The roll comes first, so the scan of the surrounding hexes is made only after a success.
        if (parameters.electronicWarfare[side] > NextRandom() * 100 && SideHexWithin(x, y, 2 * HqRange(unit), side)) {
            spotState[side].At(x, y) = 2;
            SetHexFlags(x, y, HexReconSpotted);
            return true;
        }
    }
    return false;
}

// Here the enemy's percentage counts and its units must be within the single range, half the reach
// of SIGINT. Every headquarters is tried, so one pass can cut off several.
bool GameTurnEvents::JammingHits(int x, int y)
{
    const int enemy = OtherSide(turnState.sideToMove);
    if (!IsRealSide(enemy)) return false;
    bool any = false;
    for (Unit& unit : HexStackCell(x, y)) {
        // Headquarters already out of supply are passed over, so they neither roll nor cause a
        // report.
        if (!unit.type || !unit.type->IsHqClass() || unit.HasStatus(StatusOutOfSupply)) continue;
        if (parameters.electronicWarfare[enemy] > NextRandom() * 100 && SideHexWithin(x, y, HqRange(unit), enemy)) {
            unit.SetStatus(StatusOutOfSupply);
            any = true;
        }
    }
    return any;
}
