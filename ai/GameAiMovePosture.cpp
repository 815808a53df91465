// The posture choice of the computer opponent and the three postures that
// treat the whole side alike.

#include "ai/GameAiMove.h"
#include "ai/NearestChoice.h"
#include "model/Random.h"
#include "model/Sides.h"

// Chooses one of five postures for the side to move and gives its formations orders to match.
// ChooseAiPosture first gathers the formation tallies and the objective hexes, then tests the
// cases in a fixed order and runs the plan of the first that fits. The plans that treat the whole
// side alike walk the order of battle from parent to child and send each formation on the map to a
// target found by a search over all hexes. The other two postures start from orders drawn from the
// deployment. The searches answer (-1, -1) when nothing fits, except CentralObjective, which falls
// back on the middle of the map.
int GameAiMove::ObjectiveSide(int x, int y) const { return SideOfNation(objectives.At(x, y).nation); }

// An empty objective list fails both exit tests, so a map without owned objectives goes on to
// IsSmallBattle. Only the plan for the whole side sets objectivePosture again in the functions
// below, hence the reset at the start.
int GameAiMove::ChooseAiPosture()
{
    const int s = turnState.sideToMove;
    objectivePosture = false;
    FormationTallyList tallies;
    PairList objectiveHexes;
    TallyFormations(tallies);
    CollectObjectiveHexes(objectiveHexes);
    int posture;
    if (OnlyExitObjectivesOf(objectiveHexes, s)) {
        posture = PostureOwnExits;
        AiPlanOwnExits(tallies);
    } else if (OnlyExitObjectivesOf(objectiveHexes, OtherSide(s))) {
        posture = PostureBlockEnemyExits;
        AiPlanBlockEnemyExits(tallies);
    } else if (IsSmallBattle(tallies, objectiveHexes)) {
        posture = PostureWholeSide;
        AiPlanWholeSide(tallies);
    } else {
        ChooseRegionalOrObjectivePosture(tallies, objectiveHexes, posture);
    }
    return posture;
}

// The value is not looked at, so an owned hex of value 0 is listed too and the users of the list
// must test values themselves.
void GameAiMove::CollectObjectiveHexes(PairList& objectiveHexes) const
{
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (IsSide(ObjectiveSide(x, y))) objectiveHexes.Append(Pair{x, y});
}

// One objective of another owner, or with a value of 0 or more, is enough to fail. The flag
// remembered makes an empty list fail as well, which the loop alone would let through.
bool GameAiMove::OnlyExitObjectivesOf(const PairList& objectiveHexes, int side) const
{
    bool remembered = false;
    for (const Pair& h : objectiveHexes) {
        const int owner = ObjectiveSide(h.x, h.y);
        if (!IsSide(owner)) continue;
        if (owner != side) return false;
        if (objectives.At(h.x, h.y).value >= 0) return false;
        remembered = true;
    }
    return remembered;
}

// Formations whose tally has no HQ hex are not counted, while own objectives count whatever their
// value.
bool GameAiMove::IsSmallBattle(const FormationTallyList& tallies, const PairList& objectiveHexes) const
{
    int divisions = 0;
    for (const FormationTally& t : tallies)
        if (t.formation && t.formation->level == LevelD && t.hqX != -1 && t.hqY != -1) ++divisions;
    int own = 0;
    for (const Pair& h : objectiveHexes)
        if (ObjectiveSide(h.x, h.y) == turnState.sideToMove) ++own;
    return divisions <= 1 && own <= 1;
}

void GameAiMove::ChooseRegionalOrObjectivePosture(FormationTallyList& tallies, const PairList& objectiveHexes,
                                                  int& posture)
{
    // Must come before the planning, since AiPlanRegions pulls and advances orders that are
    // already in the side's list.
    OrdersFromDeployment(tallies);
    if (PreferObjectivePosture(objectiveHexes)) {
        posture = PostureObjectives;
        AiHoldObjectives(tallies, objectiveHexes);
    } else {
        posture = PostureRegions;
        AiPlanRegions(tallies);
    }
}

bool GameAiMove::PreferObjectivePosture(const PairList& objectiveHexes) const
{
    const int s = turnState.sideToMove;
    const int o = OtherSide(s);
    for (const Pair& h : objectiveHexes)
        if (objectives.At(h.x, h.y).value < 0 && ObjectiveSide(h.x, h.y) == s) return true;
    // Objectives below 1 are passed over, so without a positive one allOwn stays true and the
    // regional posture is chosen.
    bool allOwn = true;
    bool allOther = true;
    for (const Pair& h : objectiveHexes) {
        if (objectives.At(h.x, h.y).value < 1) continue;
        const int owner = ObjectiveSide(h.x, h.y);
        if (owner != s) allOwn = false;
        if (owner != o) allOther = false;
    }
    if (allOwn) return false;
    if (allOther) return true;
    const auto amphibious = [this](int side) {
        for (const Reinforcement& r : reinforcements)
            if (UnitGroupSide(r.group) == side && (r.group.flags & CarrierAmphibious) != 0) return true;
        return false;
    };
    // The own side is asked first, so when both sides expect amphibious groups the objective
    // posture wins.
    if (amphibious(s)) return true;
    if (amphibious(o)) return false;
    return IsStrongerOnMap();
}

// Adds up points times strength, own units positive and the others negative. A unit of 5 points
// and strength 40 weighs 200, or 2000 if its target category is not 0. An even balance counts as
// not stronger.
bool GameAiMove::IsStrongerOnMap() const
{
    const int s = turnState.sideToMove;
    std::int64_t sum = 0;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            for (const Unit& unit : HexStackCell(x, y)) {
                if (!unit.type) continue;
                std::int64_t w = static_cast<std::int64_t>(unit.type->UnitPointValue()) * unit.strength;
                if (unit.type->TargetCategory() != 0) w *= 10;
                sum += unit.UnitSide() == s ? w : -w;
            }
    return sum > 0;
}

template <typename Step>
void GameAiMove::WalkFormationTree(const FormationTallyList& tallies, Step step)
{
    const int s = turnState.sideToMove;
    // An explicit stack: an order of battle read from a file may be deep.
    std::vector<OobNode*> pending;
    // The list is circular, so the walk must stop at its head. Pushing from the tail makes the
    // first entry the first to be popped.
    for (auto it = oob.entries.Tail(); it; it = it == oob.entries.Head() ? nullptr : it->back)
        if (!it->value->IsUnit() && SideOfNation(it->value->nation) == s) pending.push_back(it->value);
    while (!pending.empty()) {
        OobNode* f = pending.back();
        pending.pop_back();
        // A formation that is not on the map gets no step, but its children are still visited.
        if (IsFormationOnMap(f, tallies)) step(f);
        const OobOrganization* org = f->AsOrganization();
        if (!org) continue;
        for (auto it = org->children.Tail(); it; it = it == org->children.Head() ? nullptr : it->back)
            if (!it->value->IsUnit()) pending.push_back(it->value);
    }
}

// The walk runs from parent to child as in WalkFormationTree, but a top formation without a tally
// is left out together with its whole branch.
void GameAiMove::OrdersFromDeployment(FormationTallyList& tallies)
{
    const int s = turnState.sideToMove;
    std::vector<OobNode*> pending;
    for (auto it = oob.entries.Tail(); it; it = it == oob.entries.Head() ? nullptr : it->back)
        if (!it->value->IsUnit() && SideOfNation(it->value->nation) == s && TallyOf(it->value, tallies))
            pending.push_back(it->value);
    while (!pending.empty()) {
        OobNode* f = pending.back();
        pending.pop_back();
        const FormationTally* tally = TallyOf(f, tallies);
        if (IsFormationOnMap(f, tallies) && tally) AiOrderFromDeployment(f, tallies, tally->area);
        const OobOrganization* org = f->AsOrganization();
        if (!org) continue;
        // Children without a tally are skipped with everything below them.
        for (auto it = org->children.Tail(); it; it = it == org->children.Head() ? nullptr : it->back)
            if (!it->value->IsUnit() && TallyOf(it->value, tallies)) pending.push_back(it->value);
    }
}

void GameAiMove::PlanWholeSideStep(OobNode* f, FormationTallyList& tallies, bool exits)
{
    // A formation without an order gets a new one. An existing order is replaced only if its
    // objective is an engineer bridge and it is not a hold order; toward then asks for the route
    // search that heads toward the new target.
    const AiOrder* order = OwnOrderOf(f);
    bool toward = false;
    if (order) {
        // Kept, unless it aims at an engineer bridge.
        if (order->IsHoldObjective()) return;
        if (!map.IsOnMap(order->objectiveX, order->objectiveY) ||
            !HexHasEngineerBridge(order->objectiveX, order->objectiveY))
            return;
        toward = true;
    }
    Pair target = exits ? RandomOwnExitHex() : CentralObjective();
    AdjustTargetByRoute(TallyOf(f, tallies), target, toward);
    IssueAiOrder(f, target.x, target.y, true);
}

void GameAiMove::AiPlanWholeSide(FormationTallyList& tallies)
{
    objectivePosture = true;
    WalkFormationTree(tallies, [&](OobNode* f) { PlanWholeSideStep(f, tallies, false); });
}

void GameAiMove::AiPlanOwnExits(FormationTallyList& tallies)
{
    WalkFormationTree(tallies, [&](OobNode* f) { PlanWholeSideStep(f, tallies, true); });
}

void GameAiMove::AiPlanBlockEnemyExits(FormationTallyList& tallies)
{
    WalkFormationTree(tallies, [&](OobNode* f) {
        const FormationTally* t = TallyOf(f, tallies);
        if (!t) return;
        Pair from{t->hqX, t->hqY};
        // Without its HQ on the map the formation measures from its middle:
        // from (-1, -1) it would take the exit nearest the map's corner.
        if (from.x == -1 || from.y == -1) from = TallyCentroid(*t);
        const Pair e = NearestEnemyExitHex(from);
        if (e.x == -1 || e.y == -1) return;
        // The exit is the one nearest to the formation, but the enemy is the visible one nearest
        // to that exit. With none in sight the formation goes to the exit itself.
        const Pair b = NearestVisibleEnemyHex(e);
        if (b.x == -1 || b.y == -1) {
            IssueAiOrder(f, e.x, e.y, true);
            return;
        }
        PairList route;
        FindRoute(b.x, b.y, e.x, e.y, nullptr, 0, route, false, false);
        const std::size_t n = route.Count();
        if (n == 0) return;
        // Picks the middle of the enemy's route, counting from 1 at the enemy's end: 7 hexes give
        // the third. A route of one hex would give 0, so its only hex is taken.
        std::size_t wanted = n / 2;
        if (wanted == 0) wanted = n;
        std::size_t i = 1;
        for (const Pair& h : route) {
            if (i++ != wanted) continue;
            IssueAiOrder(f, h.x, h.y, true);
            break;
        }
    });
}

// Hexes at equal distance from the middle go to the first met, column by column. Without an
// objective of nonzero value the middle itself is returned.
Pair GameAiMove::CentralObjective() const
{
    const Pair c{map.columns / 2, map.rows / 2};
    Pair best = c;
    int bestDistance = -1;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            if (objectives.At(x, y).value == 0) continue;
            const int d = HexDistance(c.x, c.y, x, y);
            if (bestDistance == -1 || d < bestDistance) {
                bestDistance = d;
                best = Pair{x, y};
            }
        }
    return best;
}

// The picker decides at each exit whether it replaces the choice so far, so one pass over the map
// is enough and no list is kept.
Pair GameAiMove::RandomOwnExitHex() const
{
    RandomPicker picker;
    Pair choice{-1, -1};
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (objectives.At(x, y).value < 0 && ObjectiveSide(x, y) == turnState.sideToMove && picker.Take())
                choice = Pair{x, y};
    return choice;
}

template <typename Test>
Pair GameAiMove::NearestHexWhere(Pair hex, Test test) const
{
    // The best distance starts at the map's size, so a tie there is drawn.
    NearestChoice nearest(static_cast<std::int64_t>(map.columns) + map.rows);
    Pair choice{-1, -1};
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y)
            if (test(x, y) && nearest.Offer(HexDistance(hex.x, hex.y, x, y))) choice = Pair{x, y};
    return choice;
}

Pair GameAiMove::NearestEnemyExitHex(Pair hex) const
{
    const int o = OtherSide(turnState.sideToMove);
    return NearestHexWhere(hex, [&](int x, int y) { return objectives.At(x, y).value < 0 && ObjectiveSide(x, y) == o; });
}

// Enemy hexes whose units are not visible are left out, so the plan that blocks exits does not
// react to them.
Pair GameAiMove::NearestVisibleEnemyHex(Pair hex) const
{
    const int o = OtherSide(turnState.sideToMove);
    return NearestHexWhere(hex, [&](int x, int y) { return HexHolder(x, y) == o && AreHexUnitsVisibleToOtherSide(x, y); });
}
