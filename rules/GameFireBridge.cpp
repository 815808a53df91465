// Engineers blowing a bridge next to their hex.
#include <cstdint>

#include "model/Oob.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "rules/CombatFormulas.h"
#include "rules/GameFire.h"

// An empty text means that the attempt was carried out, not that the bridge was damaged; otherwise
// the text gives the reason it did not go ahead or failed.
String& GameFire::DamageBridgeCommand(String& out, int x, int y, const int* positions, int count, Direction dir,
                                      bool& deceived)
{
    deceived = false;
    if (count <= 0 || !positions) return out.AssignText("No engineers have been selected for damage");
    if (!map.IsOnMap(x, y) || HexHolder(x, y) == OtherSide(turnState.sideToMove))
        return out.AssignText("Cannot attempt damage with units from other side");
    if (RuleIsOn(RuleManualDefensiveFire) && turnState.phase != MovementPhase)
        return out.AssignText("Bridge damage only possible in Movement Phase");
    if (AttemptBridgeDamage(x, y, positions, count, dir, deceived)) return out.AssignText("");
    return out.AssignString(BridgeDamageText);
}

bool GameFire::AttemptBridgeDamage(int x, int y, const int* positions, int count, Direction dir, bool& deceived)
{
    deceived = false;
    // Only a real hexside may go into the saved bridge-damage set.
    if (!dir.IsOneOfSix() || !map.IsOnMap(x, y)) {
        BridgeDamageText.AssignText("No hexside has been selected for damage");
        return false;
    }
    // Only the first free engineer works on the bridge; further ones in the selection add nothing.
    Unit* engineer = nullptr;
    for (int i = 0; i < count && !engineer; ++i) {
        Unit* unit = SelectedUnit(x, y, positions[i]);
        if (unit && IsEngineerFree(*unit)) engineer = unit;
    }
    if (!engineer) {
        BridgeDamageText.AssignText("No valid engineer units have been selected for damage");
        return false;
    }
    const int enemy = OtherSide(engineer->UnitSide());
    // The whole allowance is spent before the deception test, so a foiled attempt costs as much as
    // a real one.
    engineer->usedMovement = MovementAllowance(*engineer);
    if (DeceptionUnitInRange(x, y, enemy)) {
        const double r = NextRandom();
        // The parameter is a percentage: 30 foils the attempt when the draw is below 0.3. No
        // number is drawn unless a deception unit is in range.
        if (parameters.deceptionDamage[enemy] * 0.01 > r) {
            BridgeDamageText.AssignText("*** Bridge damage fails because of Deception Unit ***");
            deceived = true;
            return false;
        }
    }
    // Assault 10 with strength 60 gives 600, or 300 when disrupted; against a bridge strength of
    // 20 that leaves a value of 15.
    std::int64_t v = std::int64_t(engineer->type->assault) * engineer->strength;
    if (engineer->HasStatus(StatusDisrupted)) v /= 2;
    const std::int32_t strength = BridgeStrength(x, y, dir);
    const std::int64_t value = v / (strength > 0 ? strength : 1);
    const std::int32_t loss = DefenderLossPoints(
        parameters, static_cast<std::int32_t>(value > INT32_MAX ? INT32_MAX : value < 0 ? 0 : value), 0, enemy,
        sideAdvantage);
    // A loss of 10 or more always damages the bridge, and a loss of 4 does so with chance 0.4.
    const bool damaged = RandomRound(loss, 10) != 0;
    Pair n;
    // A bridge that fills a hex keeps its state in that hex's flags, not in the hexside set. Its
    // wiring is used up even when the damage fails.
    if (map.NeighborHex(dir, x, y, n) && map.IsBridgeHex(n.x, n.y)) {
        ClearHexFlags(n.x, n.y, HexWiredBridge);
        if (damaged) {
            SetHexFlags(n.x, n.y, HexBridgeDamaged);
            DestroyUnitsInHex(n.x, n.y);
        }
        return true;
    }
    if (damaged) {
        // The new direction is added to a copy of the existing set, so hexsides damaged earlier
        // are kept.
        DirectionSet set = bridgeDamage.At(x, y);
        set.AddDirections(dir);
        SetBridgeDamage(x, y, set);
    }
    return true;
}

// The result serves as a divisor, so 1 stands for a missing or broken bridge. Heavier kinds are
// tested first and win if a hexside carries several.
std::int32_t GameFire::BridgeStrength(int x, int y, Direction dir) const
{
    Pair n;
    if (!map.IsOnMap(x, y) || !map.NeighborHex(dir, x, y, n)) return 1;
    if (map.IsBridgeHex(n.x, n.y)) return parameters.bridgeStrength[2];
    if (!IntactBridgeBetween(x, y, n.x, n.y)) return 1;
    const DirectionSet heavy = HexsideDirections(x, y, HexsideHvyBridge);
    if (heavy.HasDirection(dir)) return parameters.bridgeStrength[2];
    if (HexsideDirections(x, y, HexsideMedBridge).HasDirection(dir)) return parameters.bridgeStrength[1];
    if (HexsideDirections(x, y, HexsideLtBridge).HasDirection(dir)) return parameters.bridgeStrength[0];
    return 1;
}
