// The objective posture of the computer opponent and the orders that
// describe where each formation stands.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/GameAiMove.h"
#include "model/Sides.h"

namespace {

// A coordinate of -1 marks a position that is not set, such as an HQ without a hex. This does not
// test the map bounds.
bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

}  // namespace

// The order of the steps matters: orders issued for objectives come first, and PushFormationsOn
// then looks up each formation's current order to decide whether it may move on.
void GameAiMove::AiHoldObjectives(FormationTallyList& tallies, const PairList& objectiveHexes)
{
    objectivePosture = true;
    DefendOrTakeObjectives(tallies, objectiveHexes);
    GuardSupplySources(tallies);
    PushFormationsOn(tallies);
}

void GameAiMove::AiOrderFromDeployment(OobNode* formation, const FormationTallyList& tallies, const HexRect& area)
{
    const AiOrder* old = OwnOrderOf(formation);
    // A real objective is never overwritten from the deployment; a formation with no order or a
    // hold order gets one.
    if (old && !old->IsHoldObjective()) return;
    const FormationTally* tally = TallyOf(formation, tallies);
    if (!tally || area.IsEmpty()) return;
    Pair end1, end2, centre;
    DeploymentShape(formation, area, end1, end2, centre);
    // The middle of a curved line can fall on water, so the HQ hex, when known, takes its place.
    if (map.IsOnMap(centre.x, centre.y) && HexTerrain(centre.x, centre.y) == TerrainWater && IsHex(Pair{tally->hqX, tally->hqY}))
        centre = Pair{tally->hqX, tally->hqY};
    AiOrder order(formation, centre.x, centre.y, area, tally->hq, tally->hqX, tally->hqY, 0);
    order.SetFrontEnds(end1.x, end1.y, end2.x, end2.y);
    AiOrderIssued(std::move(order), true);
}

// Finds the two ends of the formation's infantry line and a hex midway between them. The farthest
// hex from the first entry is one end, and the farthest from that end is the other. For hexes at
// 0, 2, 5 and 9 along a straight row, the ends are 9 and 0, and 5 is the centre, its distances of
// 4 and 5 differing by 1. Without line infantry all three results are the middle of the area.
void GameAiMove::DeploymentShape(const OobNode* formation, const HexRect& area, Pair& end1, Pair& end2,
                                 Pair& centre) const
{
    const OobOrganization* f = formation ? formation->AsOrganization() : nullptr;
    std::vector<Pair> line;
    if (f && area.minX <= area.maxX && area.minY <= area.maxY)
        for (int x = area.minX; x <= area.maxX; ++x)
            for (int y = area.minY; y <= area.maxY; ++y) {
                if (!map.IsOnMap(x, y)) continue;
                for (const Unit& unit : HexStackCell(x, y))
                    if (unit.type && unit.type->IsLineInfantry() && IsWithin(f, unit.type)) line.push_back(Pair{x, y});
            }
    const auto ed = [this](Pair h) { return EnemyDistanceAt(h.x, h.y); };
    const Pair s0 = line.empty() ? Pair{static_cast<std::int32_t>((static_cast<std::int64_t>(area.minX) + area.maxX) / 2),
                                        static_cast<std::int32_t>((static_cast<std::int64_t>(area.minY) + area.maxY) / 2)}
                                 : line.front();
    const auto farthest = [&](Pair a) {
        Pair choice = a;
        int best = 0;
        for (const Pair& h : line) {
            const int d = HexDistance(h.x, h.y, a.x, a.y);
            // Equal distances go to the hex nearer the enemy. The map test guards the lookup,
            // since the starting hex may come from the area's middle and not from a unit.
            if (d > best || (d == best && map.IsOnMap(choice.x, choice.y) && ed(h) < ed(choice))) {
                best = d;
                choice = h;
            }
        }
        return choice;
    };
    end1 = farthest(s0);
    end2 = farthest(end1);
    const auto imbalance = [&](Pair h) {
        return std::abs(HexDistance(h.x, h.y, end1.x, end1.y) - HexDistance(h.x, h.y, end2.x, end2.y));
    };
    centre = end1;
    int best = HexDistance(end1.x, end1.y, end2.x, end2.y);
    for (const Pair& h : line) {
        const int m = imbalance(h);
        if (m < best || (m == best && map.IsOnMap(centre.x, centre.y) && ed(h) < ed(centre))) {
            best = m;
            centre = h;
        }
    }
    // One hex off the middle, when that hex lies nearer the enemy.
    for (const Pair& h : line)
        if (imbalance(h) == best + 1 && map.IsOnMap(centre.x, centre.y) && ed(h) < ed(centre)) {
            centre = h;
            break;
        }
}

// Hexes are handled in list order, and orders issued here replace earlier ones, so a formation can
// be redirected to a later hex that is no farther from its HQ. If the nearest formation keeps its
// present objective, no other is tried for that hex.
void GameAiMove::DefendOrTakeObjectives(const FormationTallyList& tallies, const PairList& objectiveHexes)
{
    for (const Pair& h : objectiveHexes) {
        if (IsThreatenedOwnObjective(h)) {
            SendNearestFormationTo(tallies, h);
        } else if (IsOpenEnemyObjective(h)) {
            const FormationTally* t = NearestReachingTally(tallies, h);
            if (t && t->formation && !KeepsNearerObjective(t->formation, Pair{t->hqX, t->hqY}, h))
                IssueAiOrder(t->formation, h.x, h.y, true);
        }
    }
}

bool GameAiMove::IsThreatenedOwnObjective(Pair h) const
{
    if (!map.IsOnMap(h.x, h.y)) return false;
    const int s = turnState.sideToMove;
    if (ObjectiveSide(h.x, h.y) != s) return false;
    if (IsObjectiveTakenByOther(h, nullptr)) return false;
    const std::int64_t value = objectives.At(h.x, h.y).value;
    // A negative value makes the objective count as threatened whatever the enemy's distance.
    if (value < 0) return true;
    const std::int64_t here = EnemyDistanceAt(h.x, h.y);
    // The value sets how far off the enemy still matters, at ten points a hex: a value of 50 is
    // threatened at distance 5 but not at 6.
    if (here == Unreached || value < 10 * here) return false;
    // A neighbouring own objective nearer the enemy takes the threat.
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (map.NeighborHex(d, h.x, h.y, n) && ObjectiveSide(n.x, n.y) == s && EnemyDistanceAt(n.x, n.y) < here)
            return false;
    return true;
}

bool GameAiMove::IsOpenEnemyObjective(Pair h) const
{
    if (!map.IsOnMap(h.x, h.y)) return false;
    return ObjectiveSide(h.x, h.y) == OtherSide(turnState.sideToMove) && objectives.At(h.x, h.y).value >= 1 &&
           !IsObjectiveTakenByOther(h, nullptr);
}

const FormationTally* GameAiMove::NearestReachingTally(const FormationTallyList& tallies, Pair h)
{
    const FormationTally* choice = nullptr;
    // Starting at 40 limits the search to HQs at most 39 hexes away, and on equal distance the
    // earlier tally stays.
    int best = 40;
    for (const FormationTally& t : tallies) {
        if (t.hqX == -1 || t.hqY == -1) continue;
        const int d = HexDistance(t.hqX, t.hqY, h.x, h.y);
        // The route is searched only for a nearer candidate.
        if (d < best && IsCompleteRouteFor(t, h)) {
            best = d;
            choice = &t;
        }
    }
    return choice;
}

// An order flagged as coming from a scenario hex is always kept. Otherwise the present objective
// holds only while it is on the map, not yet in the formation's hands and strictly nearer its HQ:
// at 8 hexes it is kept against a new one at 12, but given up for one at 5 or 8.
bool GameAiMove::KeepsNearerObjective(const OobNode* formation, Pair hq, Pair h) const
{
    const AiOrder* order = OwnOrderOf(formation);
    if (!order) return false;
    if ((order->flags & AiOrderFromScenarioHex) != 0) return true;
    const Pair o{order->objectiveX, order->objectiveY};
    if (order->IsHoldObjective() || !map.IsOnMap(o.x, o.y)) return false;
    if (HexHolder(o.x, o.y) == SideOfNation(formation->nation)) return false;
    return HexDistance(hq.x, hq.y, h.x, h.y) > HexDistance(hq.x, hq.y, o.x, o.y);
}

void GameAiMove::PushFormationsOn(const FormationTallyList& tallies)
{
    for (const FormationTally& t : tallies) {
        if (!t.formation || !t.formation->HasHqUnit()) continue;
        const Pair hq{t.hqX, t.hqY};
        const Pair c = TallyCentroid(t);
        const AiOrder* order = OwnOrderOf(t.formation);
        if (!order) {
            // Without an order the HQ hex is the reference, or the centroid when the HQ has none.
            // Being an average, the centroid may land on a blocked hex, hence the extra tests.
            if (IsHex(hq))
                AiMoveFormation(t, hq);
            else if (map.IsOnMap(c.x, c.y) && !IsBlockedForAi(c.x, c.y))
                AiMoveFormation(t, c);
            continue;
        }
        const Pair o{order->objectiveX, order->objectiveY};
        if (order->IsHoldObjective() || (order->flags & AiOrderFromScenarioHold) != 0 || !IsObjectiveSecured(o))
            continue;
        AiMoveFormation(t, o);
        // The order is looked up again because the move may have replaced it, leaving the old
        // pointer stale. If the objective now belongs to another formation, the move is tried once
        // more from the HQ hex.
        order = OwnOrderOf(t.formation);
        if (order && !order->IsHoldObjective() &&
            IsObjectiveTakenByOther(Pair{order->objectiveX, order->objectiveY}, t.formation) && IsHex(hq))
            AiMoveFormation(t, hq);
    }
}

bool GameAiMove::IsObjectiveSecured(Pair h) const
{
    const int s = turnState.sideToMove;
    if (!map.IsOnMap(h.x, h.y) || HexHolder(h.x, h.y) != s) return false;
    // A held hex that is no side's objective counts as secured, so the formation may move on,
    // unless it is a bridge site.
    if (!IsSide(ObjectiveSide(h.x, h.y))) return !IsBridgeSite(h.x, h.y);
    if (!IsThreatenedOwnObjective(h)) return true;
    // A threatened objective counts as secured only when an arrived group with the amphibious flag
    // is on that hex.
    for (const UnitGroup& group : arrivedGroups[s])
        if (group.column == h.x && group.row == h.y && (group.flags & CarrierAmphibious) != 0) return true;
    return false;
}
