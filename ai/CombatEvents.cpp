#include "ai/CombatEvents.h"

#include "ai/GameState.h"

namespace {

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

}  // namespace

bool RunReactionFire(GameState& game, CombatEventHooks& hooks, int x, int y, bool flag)
{
    bool happened = false;
    if (game.SelectReactionFire(x, y, flag)) {
        happened = true;
        do {
            EventShot shot = ChosenShot(game);
            shot.atHelicopter = game.TargetIsFlyingHelicopter();
            hooks.BeforeReactionShot(shot);
            const bool rubble = game.TestHexFlag(shot.tx, shot.ty, HexRubble);
            const String report = game.ReactionFireReport();
            const bool newRubble = !rubble && game.TestHexFlag(shot.tx, shot.ty, HexRubble);
            hooks.AfterReactionShot(shot, report, newRubble);
        } while (game.SelectReactionFire(x, y, flag));
    }
    game.ClearFiredAtFlags(x, y);
    return happened;
}

bool RunAntiAircraftFire(GameState& game, CombatEventHooks& hooks, Unit& airUnit, int x, int y)
{
    const bool heavy = airUnit.type != nullptr && airUnit.type->IsHeavyAircraftClass();
    if (!game.SelectAntiAircraftFire(x, y, heavy)) return false;
    String report;
    EventShot shot;
    do {
        shot = ChosenShot(game);
        shot.atHelicopter = true;
        hooks.BeforeAntiAircraftShot(shot);
        report.AppendString(game.AntiAircraftReport(airUnit));
        hooks.AfterAntiAircraftShot(shot);
    } while (airUnit.strength != 0 && game.SelectAntiAircraftFire(shot.tx, shot.ty, heavy));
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
    hooks.BeforeInterdiction(x, y);
    String report;
    game.InterdictionReport(report, x, y);
    hooks.AfterInterdiction(x, y, report);
    return true;
}

bool RunDeceptionDisruption(GameState& game, CombatEventHooks& hooks, const int* positions, int count, int x, int y)
{
    if (!game.map.IsOnMap(x, y) || !game.RollDeceptionDisruption(positions, count, x, y)) return false;
    String report;
    game.ApplyDeceptionDisruption(report, positions, count, x, y);
    hooks.AfterDeceptionDisruption(x, y, report);
    return true;
}
