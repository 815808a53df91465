/*
 * Plays out the side effects of a unit action as fixed sequences of battle operations and hook
 * calls. The battle object picks each fire and leaves it in its own fields, from which a shot is
 * copied, reported through the hooks, and followed by the next selection. Mines, interdiction and
 * deception disruption are a single check or roll, then a report. State that a hook needs from
 * before an event is read ahead of the report call, since that call resolves the event.
 */
#include "ai/CombatEvents.h"

#include "ai/GameState.h"

namespace {

// A loop of fires stops here at the latest: each fire marks its firers.
constexpr int MaxChainedFires = 10000;

EventShot ChosenShot(const GameState& game)
{
    EventShot shot;
    shot.fx = game.ReactingHex.x;
    shot.fy = game.ReactingHex.y;
    shot.tx = game.ReactionTargetHex.x;
    shot.ty = game.ReactionTargetHex.y;
    shot.position = game.ReactingPosition;
    return shot;
}

// From a chosen fire on, until the battle object chooses no further fire at the target.
void ReactionShots(GameState& game, CombatEventHooks& hooks, bool flag)
{
    for (int i = 0; i < MaxChainedFires; ++i) {
        // The shot is copied out first, because the selection at the end of the pass chooses
        // another fire.
        EventShot shot = ChosenShot(game);
        shot.direction = game.fireDisplayTargetPosition;
        shot.atHelicopter = game.TargetIsFlyingHelicopter();
        hooks.BeforeReactionShot(shot);
        // Rubble is sampled on both sides of the report call, so newRubble is true only when it
        // appeared during this fire; an off-map target gives false.
        const bool rubble = game.map.IsOnMap(shot.tx, shot.ty) && game.TestHexFlag(shot.tx, shot.ty, HexRubble);
        const String report = game.ReactionFireReport();
        const bool newRubble =
            !rubble && game.map.IsOnMap(shot.tx, shot.ty) && game.TestHexFlag(shot.tx, shot.ty, HexRubble);
        hooks.AfterReactionShot(shot, report, newRubble);
        if (!game.SelectReactionFire(shot.tx, shot.ty, flag)) break;
    }
}

}  // namespace

bool RunReactionFire(GameState& game, CombatEventHooks& hooks, int x, int y, bool flag)
{
    const bool happened = game.SelectReactionFire(x, y, flag);
    if (happened) ReactionShots(game, hooks, flag);
    // The flags are cleared even when no fire was chosen.
    game.ClearFiredAtFlags(x, y);
    return happened;
}

bool RunChosenReactionFire(GameState& game, CombatEventHooks& hooks, int x, int y, bool flag)
{
    // No selection is made here, as it would replace the fire already chosen.
    const bool happened = game.HasFiringHex();
    if (happened) ReactionShots(game, hooks, flag);
    game.ClearFiredAtFlags(x, y);
    return happened;
}

bool RunAntiAircraftFire(GameState& game, CombatEventHooks& hooks, Unit& airUnit, int x, int y)
{
    hooks.AircraftArriving(airUnit);
    const bool heavy = airUnit.type != nullptr && airUnit.type->IsHeavyAircraftClass();
    // When no fire is chosen, the arrival hook has run but AntiAircraftDone is not called.
    if (!game.SelectAntiAircraftFire(x, y, heavy)) return false;
    String report;
    EventShot shot;
    for (int i = 0; i < MaxChainedFires; ++i) {
        shot = ChosenShot(game);
        shot.atHelicopter = true;
        hooks.BeforeAntiAircraftShot(shot);
        report.AppendString(game.AntiAircraftReport(airUnit));
        hooks.AfterAntiAircraftShot(shot);
        // An aircraft at strength 0 ends the loop before another fire is selected; otherwise the
        // next selection is made at the last shot's target hex.
        if (airUnit.strength == 0 || !game.SelectAntiAircraftFire(shot.tx, shot.ty, heavy)) break;
    }
    game.ResetAntiAircraftFlags(shot.tx, shot.ty);
    hooks.AntiAircraftDone(report);
    return true;
}

bool RunMineAttack(GameState& game, CombatEventHooks& hooks, int* positions, int& count, int x, int y)
{
    if (!game.map.IsOnMap(x, y) || !game.CanMinesAttack(positions, count, x, y)) return false;
    const bool spotted = game.HexSpotState(x, y) == 1;
    hooks.BeforeMineAttack(x, y);
    String report;
    game.MineAttackReport(report, positions, count, x, y);
    hooks.AfterMineAttack(x, y, positions, count, spotted, report);
    return true;
}

bool RunInterdiction(GameState& game, CombatEventHooks& hooks, int x, int y)
{
    if (!game.RollInterdiction(x, y)) return false;
    ReportInterdiction(game, hooks, x, y);
    return true;
}

void ReportInterdiction(GameState& game, CombatEventHooks& hooks, int x, int y)
{
    hooks.BeforeInterdiction(x, y);
    String report;
    game.InterdictionReport(report, x, y);
    hooks.AfterInterdiction(x, y, report);
}

bool RunDeceptionDisruption(GameState& game, CombatEventHooks& hooks, const int* positions, int count, int x, int y)
{
    // The map test comes first, so an off-map hex costs no roll.
    if (!game.map.IsOnMap(x, y) || !game.RollDeceptionDisruption(positions, count, x, y)) return false;
    ReportDeceptionDisruption(game, hooks, positions, count, x, y);
    return true;
}

void ReportDeceptionDisruption(GameState& game, CombatEventHooks& hooks, const int* positions, int count, int x,
                               int y)
{
    String report;
    game.ApplyDeceptionDisruption(report, positions, count, x, y);
    hooks.AfterDeceptionDisruption(x, y, report);
}
