// The computer opponent's deception units: those still in a stack are put
// on the scenario's deploy hexes near the enemy and away from the own side,
// and at a midnight Movement phase the deployed ones may be moved on.

#include "ai/GameAiMove.h"
#include "model/Random.h"
#include "model/Sides.h"

// Carries out one deployment per call, at the first hex by columns where one succeeds. path
// receives the hex the unit came from and extra the hex it was put on. A full walk without success
// clears deceptionPending, so later calls return at once.
bool GameAiMove::AiDeployDeception(PairList& path, PairList& extra)
{
    const int side = turnState.sideToMove;
    if (!IsSide(side) || parameters.deceptionRange[side] == 0 || !deceptionPending) return false;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (AiDeployDeceptionFromStack(x, y, extra) || AiRedeployDeceptionInHex(x, y, extra)) {
                path.Append(Pair{x, y});
                return true;
            }
    deceptionPending = false;
    return false;
}

bool GameAiMove::AiDeployDeceptionFromStack(int x, int y, PairList& extra)
{
    for (UnitNode* node = HexStackCell(x, y).Head(); node; node = node->next) {
        const Unit& unit = node->value;
        if (!unit.type || unit.UnitSide() != turnState.sideToMove || !unit.type->HasFlag(OobFlagDeception)) continue;
        if (AiDeployDeceptionUnit(node, x, y, extra, false)) return true;
    }
    return false;
}

bool GameAiMove::AiRedeployDeceptionInHex(int x, int y, PairList& extra)
{
    if (!CanRedeployDeception()) return false;
    const int side = turnState.sideToMove;
    const int r = parameters.deceptionRange[side];
    for (UnitNode* node = DeceptionUnitCell(x, y).Head(); node; node = node->next) {
        const Unit& unit = node->value;
        if (!unit.type || unit.UnitSide() != side) continue;
        // A deployed unit stays put while the other side is within its range and its own side is
        // not.
        if (SideHexWithin(x, y, r, OtherSide(side)) && !SideHexWithin(x, y, r, side)) continue;
        if (AiDeployDeceptionUnit(node, x, y, extra, true)) return true;
    }
    return false;
}

bool GameAiMove::AiDeployDeceptionUnit(UnitNode* unit, int x, int y, PairList& extra, bool redeploy)
{
    Pair t = ChooseDeceptionHex(unit->value, x, y, redeploy, 1);
    // The second try accepts hexes closer to the own side, and is made only when the first finds
    // none.
    if (t == Pair{-1, -1}) t = ChooseDeceptionHex(unit->value, x, y, redeploy, 2);
    if (t == Pair{-1, -1}) return false;
    String refusal;
    // An empty text means that the command was carried out; a refusal leaves path and extra
    // untouched.
    if (!DeployDeceptionCommand(refusal, unit, x, y, t.x, t.y, redeploy).Empty()) return false;
    ReportDeceptionDeploy(nullptr, 0, x, y);
    extra.Append(t);
    return true;
}

Pair GameAiMove::ChooseDeceptionHex(const Unit& unit, int x, int y, bool redeploy, int mode)
{
    const int side = turnState.sideToMove;
    const int r = parameters.deceptionRange[side];
    const int o = OtherSide(side);
    RandomPicker picker;
    Pair choice{-1, -1};
    for (const Pair& h : deceptionHexes) {
        if (!map.IsOnMap(h.x, h.y) || HasDeployedDeception(h.x, h.y, side)) continue;
        // mode divides only the distance to be kept from the own side. With a range of 5 it is 5
        // in the first try and 2 in the second, while the other side must be within 5 in both.
        if (!SideHexWithin(h.x, h.y, r, o) || SideHexWithin(h.x, h.y, r / mode, side)) continue;
        if (!CanDeployDeception(unit, x, y, h.x, h.y, redeploy)) continue;
        if (picker.Take()) choice = h;
    }
    return choice;
}
