/*
 * Checks how supply spreads over the hex map from sources or map edges, and which units end up
 * isolated. The tests set up terrain, units and flags, build the mask of traceable hexes for a
 * side, propagate values and then read the grid. The mask must be computed before the propagation,
 * which works from it. Two tests use random maps: one compares the grid with a slow reference
 * propagation written here, the other compares the layer's two propagation methods with each
 * other. The remaining tests pin single rules with hand-placed units and exact numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/Random.h"
#include "rules/GameLocalSupply.h"
#include "tests/rules/SupplyFixture.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

using LocalSupplyTest = SupplyBattleTest<GameLocalSupply>;

// The propagation as plainly as it can be said: every round re-evaluates the
// whole frontier, sets the hexes of the best value and lets their neighbours
// in. Uses only the layer's trace test, mask and step cost.
std::vector<std::int32_t> OracleValues(GameLocalSupply& b, int side)
{
    const int columns = b.map.columns, rows = b.map.rows;
    // Cells run column by column, x * rows + y, because the result is compared element by element
    // with the layer's own cell array. With 5 rows, hex (2, 3) is cell 13. Zero means not yet set.
    std::vector<std::int32_t> value(columns * rows, 0);
    auto at = [&](int x, int y) -> std::int32_t& { return value[x * rows + y]; };
    // A source of value 0 still counts. A side that owns one gets no edge seeds, even though the
    // source itself offers nothing.
    bool anySource = false;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) anySource = anySource || b.supplySources.At(x, y).side == side;
    // Step costs apply only when the side owns a source. A side living off the map edges pays
    // nothing per step, even with the rule on.
    const bool trucks = anySource && b.RuleIsOn(RuleVirtualSupplyTrucks);

    // Sources enter without a look at the mask, so one in an enemy-held hex still gets its own
    // value. Edge hexes have to be traceable.
    std::vector<Pair> frontier;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (anySource ? b.supplySources.At(x, y).side == side : b.IsEdgeHex(x, y) && b.IsTraceable(x, y))
                frontier.push_back({x, y});

    // The best value a frontier hex could take now: its own source, or the side's level at an
    // edge, or what a neighbour already set can pass on. A source on the edge offers its own
    // value, not the level. The trace is asked from the receiving hex towards the supplier, and
    // the supplier must be traceable itself.
    auto candidate = [&](const Pair& h) {
        std::int32_t c = 0;
        if (b.supplySources.At(h.x, h.y).side == side)
            c = b.supplySources.At(h.x, h.y).value * 100;
        else if (!trucks && b.IsEdgeHex(h.x, h.y) && b.IsTraceable(h.x, h.y))
            c = b.supplyLevel[side] * 100;
        Pair n;
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
            if (!b.map.NeighborHex(d, h.x, h.y, n)) continue;
            if (!b.CanTraceSupply(h.x, h.y, n.x, n.y) || !b.IsTraceable(n.x, n.y)) continue;
            std::int32_t w = at(n.x, n.y);
            // An unset neighbour has to be skipped before the floor of 1 below, or with trucks it
            // would hand out a value of 1 from nothing.
            if (w <= 0) continue;
            if (trucks) w = std::max(1, w - b.SupplyStepCost(h.x, h.y, n.x, n.y));
            c = std::max(c, w);
        }
        return c;
    };

    while (!frontier.empty()) {
        std::vector<std::int32_t> c;
        std::int32_t best = 0;
        for (const Pair& h : frontier) {
            c.push_back(candidate(h));
            best = std::max(best, c.back());
        }
        // Nothing left in the frontier can be supplied, for example sources of value 0 with no
        // supplied neighbour. Otherwise each round takes at least one hex out for good, so the
        // loop ends.
        if (best == 0) break;
        std::vector<Pair> chosen, rest;
        // Hexes below the best stay in the frontier and are evaluated again next round, when a
        // newly set neighbour may offer them more.
        for (std::size_t i = 0; i < frontier.size(); ++i) (c[i] == best ? chosen : rest).push_back(frontier[i]);
        frontier = rest;
        // The chosen hexes leave the frontier one by one, each letting its
        // neighbours in; those chosen later are still in it until then.
        for (const Pair& h : chosen) at(h.x, h.y) = best;
        for (const Pair& h : chosen) {
            Pair n;
            for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                if (!b.map.NeighborHex(d, h.x, h.y, n)) continue;
                // Here the trace runs outwards from the supplied hex, the opposite way to the one
                // in candidate. Where passage differs by direction, a hex can enter the frontier
                // and still find no value. Set hexes are not let in again, so a value is final
                // once given.
                if (!b.CanTraceSupply(h.x, h.y, n.x, n.y) || !b.IsTraceable(n.x, n.y) || at(n.x, n.y) != 0) continue;
                if (std::find(frontier.begin(), frontier.end(), n) != frontier.end()) continue;
                frontier.push_back(n);
            }
        }
    }
    return value;
}

// Returns a copy, so a later propagation on the same battle does not change values already taken.
std::vector<std::int32_t> LayerValues(GameLocalSupply& b)
{
    return std::vector<std::int32_t>(b.SupplyValues.cells.begin(), b.SupplyValues.cells.end());
}

}  // namespace

// Each round draws a small map, checks the mask against a direct formula and then the propagation
// against the oracle. The oracle reads the same mask, so the mask has to be proved first.
TEST_F(LocalSupplyTest, PropagationMatchesTheBruteForceOracle)
{
    OobUnit* inf[2] = {Type(0, ClassINF, MobilityFT), Type(1, ClassINF, MobilityFT)};
    OobUnit* eng = Type(0, ClassENG, MobilityFT);
    eng->flags |= OobFlagMineClear;
    // The seed is fixed and all draws share one sequence, so adding, removing or reordering a roll
    // changes the maps that follow.
    Random draw = Random::RandomFromSeed(20261218);
    auto roll = [&](int n) { return static_cast<int>(draw.RandomNext() * n); };
    int supplied = 0, cutOff = 0;
    for (int round = 0; round < 160; ++round) {
        const int columns = 4 + roll(6), rows = 4 + roll(6);
        f.Resize(columns, rows);
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) {
                const int t = roll(20);
                // Out of 20 outcomes, 3 give water, 2 forest, 1 impassible terrain and 14 clear
                // ground.
                f.Terrain(x, y, t < 3 ? TerrainWater : t < 5 ? TerrainForest : t < 6 ? TerrainImpassible : TerrainClear);
                for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                    const int k = roll(30);
                    if (k == 0) f.Hexside(x, y, d, HexsideRiver);
                    if (k == 1) f.Hexside(x, y, d, HexsidePrimary);
                    if (k == 2) f.Hexside(x, y, d, HexsideFord);
                }
                if (roll(12) == 0) f->SetHexFlags(x, y, HexMines1 << roll(3));
                if (roll(20) == 0) f->SetHexFlags(x, y, roll(2) ? HexImpassable : HexPenetrated);
                if (roll(20) == 0) f->SetHexFlags(x, y, HexBridgeDamaged);
                const int u = roll(10);
                if (u < 2) Put(inf[u], x, y);
                if (u == 2) Put(eng, x, y);
                // About a third of the sources have value 0, to cover sources that count as
                // present but supply nothing.
                if (roll(9) == 0) Source(x, y, roll(2), roll(3) == 0 ? 0 : 1 + roll(120));
            }
        f->supplyLevel[0] = roll(4) == 0 ? 60 : 100;
        f->SetOptionalRules(roll(2) ? std::uint32_t(RuleVirtualSupplyTrucks) : 0u);
        for (int side = 0; side < 2; ++side) {
            f->turnState.sideToMove = side;
            f->ComputeTraceableMask(side);
            // The mask as plainly as it can be said.
            for (int x = 0; x < columns; ++x)
                for (int y = 0; y < rows; ++y) {
                    const int holder = f->HexHolder(x, y);
                    // Mines block unless an engineer stands in the hex or a way through has been
                    // made. The holder does not matter.
                    const bool mined = f->TestHexFlag(x, y, HexAnyMines) && !f->HexHasMineEngineer(x, y) &&
                                       !f->TestHexFlag(x, y, HexPenetrated);
                    // Holding a hex overrides the enemy's zone but not mines. A hex the side does
                    // not hold must be free of both enemy units and their zone.
                    const bool traceable =
                        !mined && (holder == side || (!f->InEnemyZoc(x, y, side) && holder != 1 - side));
                    ASSERT_EQ(f->IsTraceable(x, y), traceable) << "round " << round << " (" << x << ", " << y << ")";
                }
            f->PropagateSupply(side);
            const std::vector<std::int32_t> expected = OracleValues(f.B(), side);
            ASSERT_EQ(LayerValues(f.B()), expected) << "round " << round << " side " << side;
            for (std::int32_t v : expected) (v ? supplied : cutOff)++;
        }
    }
    // The random maps reach both outcomes often.
    EXPECT_GT(supplied, 1000);
    EXPECT_GT(cutOff, 1000);
}

TEST_F(LocalSupplyTest, SourcesSpreadTheirValueAndTrucksPayForEachStep)
{
    // Worked through without trucks: (0, 3) is set first, at 80 * 100 = 8000, and stays there. Its
    // neighbours on the edge then enter and offer 10000, which spreads across the map. The source
    // at (7, 3) offers only 5000, so it is still waiting when the 10000 arrives.
    Source(0, 3, 0, 80);
    Source(7, 3, 0, 50);
    f->ComputeTraceableMask(0);
    f->PropagateSupply(0);
    // Without trucks a map edge, once reached, offers the side's level.
    EXPECT_EQ(f->SupplyValues.At(0, 3), 8000);
    EXPECT_EQ(f->SupplyValues.At(7, 3), 10000);  // a weaker source takes the better supply next to it
    EXPECT_EQ(f->SupplyValues.At(3, 3), 10000);
    EXPECT_EQ(f->SupplyLevel(3, 3), 100);

    f->SetOptionalRules(RuleVirtualSupplyTrucks);
    f->PropagateSupply(0);
    const std::int32_t step = f->SupplyStepCost(1, 3, 0, 3);
    EXPECT_EQ(step, 4);  // the probe's Clear cost 2, doubled
    EXPECT_EQ(f->SupplyValues.At(0, 3), 8000);
    EXPECT_EQ(f->SupplyValues.At(1, 3), 8000 - step);
    // Six steps of 4 leave 8000 - 24 = 7976, against 5000 - 4 = 4996 from the source next door.
    EXPECT_EQ(f->SupplyValues.At(6, 3), 8000 - 6 * step);  // more than the nearer source's 5000 - step

    // Values never fall below 1 along a traceable path.
    FillGrid(f->supplySources, SideValueCell{});
    Source(4, 4, 0, 1);
    // Steps this dear exhaust the value quickly. From 100, one step of at least 50 leaves 50 or
    // less, and the next reaches the floor of 1. The mask needs no recomputing, since it depends
    // on units, zones and mines, not on sources or move costs.
    for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainClear][m] = 30;
    f->PropagateSupply(0);
    const std::int32_t dear = f->SupplyStepCost(4, 3, 4, 4);
    ASSERT_GE(dear, 50);
    EXPECT_EQ(f->SupplyValues.At(4, 4), 100);
    EXPECT_EQ(f->SupplyValues.At(4, 3), std::max(1, 100 - dear));
    EXPECT_EQ(f->SupplyValues.At(0, 0), 1);
    // A value of 1 is a hundredth of a level but still reads as level 1, so a hex that is barely
    // reached differs from one that is cut off.
    EXPECT_EQ(f->SupplyLevel(0, 0), 1);
}

TEST_F(LocalSupplyTest, ASideWithoutSourcesDrawsOnTheMapEdgesWithoutTrucks)
{
    // Sources count per side, so side 0 still has none and falls back on the edges. The truck rule
    // is on, yet (4, 4) keeps the full 70 * 100.
    Source(3, 3, 1, 90);  // the enemy's only
    f->supplyLevel[0] = 70;
    f->SetOptionalRules(RuleVirtualSupplyTrucks);
    f->ComputeTraceableMask(0);
    f->PropagateSupply(0);
    EXPECT_EQ(f->SupplyValues.At(0, 0), 7000);
    EXPECT_EQ(f->SupplyValues.At(4, 4), 7000);
}

TEST_F(LocalSupplyTest, EnemiesZonesAndMinesBlockTheTrace)
{
    OobUnit* own = Type(0, ClassINF, MobilityFT);
    OobUnit* enemy = Type(1, ClassINF, MobilityFT);
    Put(enemy, 4, 4);
    Put(own, 4, 5);
    f->SetHexFlags(2, 2, HexMines2);
    Put(own, 2, 2);
    f->SetHexFlags(6, 6, HexMines1 | HexPenetrated);
    f->ComputeTraceableMask(0);
    EXPECT_FALSE(f->IsTraceable(4, 4));  // enemy-held
    EXPECT_FALSE(f->IsTraceable(4, 3));  // empty, in the enemy's zone
    EXPECT_TRUE(f->IsTraceable(4, 5));   // own-held, in the enemy's zone
    EXPECT_FALSE(f->IsTraceable(2, 2));  // mines, even own-held
    EXPECT_TRUE(f->IsTraceable(6, 6));   // a way through the mines
    EXPECT_TRUE(f->IsTraceable(0, 0));
}

TEST_F(LocalSupplyTest, WaterAndRiversPassSupplyOnlyWhereTheyCanBeCrossed)
{
    f.Terrain(3, 3, TerrainWater);
    EXPECT_FALSE(f->CanTraceSupply(3, 2, 3, 3));
    f.Hexside(3, 3, Direction::Up, HexsidePrimary);
    f.Hexside(3, 3, Direction::Down, HexsidePrimary);
    EXPECT_TRUE(f->CanTraceSupply(3, 2, 3, 3));   // along the road through the water
    EXPECT_TRUE(f->CanTraceSupply(3, 3, 3, 4));   // and out of it
    EXPECT_FALSE(f->CanTraceSupply(2, 3, 3, 3));  // across it
    f->SetHexFlags(3, 3, HexBridgeDamaged);
    EXPECT_FALSE(f->CanTraceSupply(3, 2, 3, 3));

    f.Hexside(5, 5, Direction::Up, HexsideRiver);
    EXPECT_FALSE(f->CanTraceSupply(5, 5, 5, 4));
    f.Hexside(5, 5, Direction::Up, HexsideFord);
    EXPECT_TRUE(f->CanTraceSupply(5, 5, 5, 4));

    f.Terrain(6, 1, TerrainImpassible);
    EXPECT_FALSE(f->CanTraceSupply(6, 2, 6, 1));
    f->SetHexFlags(1, 6, HexImpassable);
    EXPECT_FALSE(f->CanTraceSupply(1, 5, 1, 6));
    // Only the hex being entered is tested for the flag, so the same pair of hexes can pass supply
    // one way and not the other. The order of the arguments matters to callers.
    EXPECT_TRUE(f->CanTraceSupply(1, 6, 1, 5));  // out of an impassable hex
    EXPECT_FALSE(f->CanTraceSupply(0, 0, 2, 0)); // not adjacent
}

TEST_F(LocalSupplyTest, IsolationReportFlagsCutOffUnits)
{
    OobUnit* inf = Type(0, ClassINF, MobilityFT, 10, "1st Battalion");
    OobUnit* ship = Type(0, ClassDES, MobilityNAV, 5, "Gunboat");
    OobUnit* heli = Type(0, ClassINF, MobilityHEL, 5, "Air Cavalry");
    OobUnit* enemy = Type(1, ClassINF, MobilityFT, 10, "Grenadiers");
    f.Resize(8, 3);
    // An enemy wall of zones cuts column 7 off from the source at (0, 1).
    for (int y = 0; y < 3; ++y) Put(enemy, 5, y);
    // Column 7 lies on the map edge, but with a source in play edges do not start supply
    // themselves. They help only once reached, so the wall really isolates it.
    Source(0, 1, 0, 100);
    Put(inf, 7, 0);
    // Some units start out isolated, so that the call has a flag to set at (7, 0), one to keep at
    // (7, 1) and others to clear at (1, 1) and (1, 2).
    Put(inf, 7, 1).SetStatus(StatusIsolated);
    Put(ship, 7, 1);
    Put(heli, 7, 2, StatusTravelMode);
    Put(inf, 1, 1, StatusIsolated);
    Put(ship, 1, 2, StatusIsolated);
    PairList hexes;
    String report;
    f->ComputeLocalSupply(report, hexes);
    EXPECT_EQ(report.Std(),
              "*** The following units are isolated ***\n"
              "    1st Battalion at (7, 0)\n"
              "    1st Battalion at (7, 1)\n");
    EXPECT_TRUE(f->HexStackCell(7, 0).Head()->value.HasStatus(StatusIsolated));
    EXPECT_FALSE(f->HexStackCell(7, 1).Tail()->value.HasStatus(StatusIsolated));  // naval
    EXPECT_FALSE(f->HexStackCell(7, 2).Head()->value.HasStatus(StatusIsolated));  // flying
    EXPECT_FALSE(f->HexStackCell(1, 1).Head()->value.HasStatus(StatusIsolated));
    EXPECT_FALSE(f->HexStackCell(1, 2).Head()->value.HasStatus(StatusIsolated));  // cleared when supplied
    std::vector<Pair> changed;
    for (const Pair& p : hexes) changed.push_back(p);
    // The list holds hexes where a flag changed, not hexes with isolated units. (7, 1) is in the
    // report but not here, because its unit was isolated before the call.
    EXPECT_EQ(changed, (std::vector<Pair>{{1, 1}, {1, 2}, {7, 0}}));
    // Only the side's own hexes keep a value.
    EXPECT_NE(f->SupplyValues.At(1, 1), 0);
    EXPECT_EQ(f->SupplyValues.At(2, 1), 0);

    // Nothing isolated: no report, nothing changed.
    f->HexStackCell(7, 0).Clear();
    f->HexStackCell(7, 1).Clear();
    PairList none;
    // The same report string is passed again to show that the old text is replaced. The helicopter
    // at (7, 2) is still cut off but is not reported.
    f->ComputeLocalSupply(report, none);
    EXPECT_EQ(report.Std(), "");
    EXPECT_TRUE(none.Empty());
}

TEST_F(LocalSupplyTest, ReloadRefitsTheGridsZeroed)
{
    Source(1, 1, 0, 10);
    f->ComputeTraceableMask(0);
    f->PropagateSupply(0);
    ASSERT_NE(f->SupplyValues.At(1, 1), 0);
    // The earlier check for a nonzero value gives the zeros below their meaning. The new shape has
    // 6 * 12 = 72 cells.
    f.Resize(6, 12);
    EXPECT_EQ(f->SupplyValues.columns, 6);
    EXPECT_EQ(f->SupplyValues.rows, 12);
    EXPECT_EQ(f->TraceableMask.cells.size(), 72u);
    for (std::int32_t v : f->SupplyValues.cells) EXPECT_EQ(v, 0);
}

TEST_F(LocalSupplyTest, AnEnemyHeldSourceStillSeedsItsOwnHex)
{
    OobUnit* enemy = Type(1, ClassINF, MobilityFT);
    f.Resize(8, 8);
    Put(enemy, 3, 3);
    Source(3, 3, 0, 40);
    Source(0, 0, 0, 20);
    f->SetOptionalRules(RuleVirtualSupplyTrucks);
    f->ComputeTraceableMask(0);
    f->PropagateSupply(0);
    EXPECT_EQ(f->SupplyValues.At(3, 3), 4000);
    // Supply does not pass through the enemy: its neighbours draw on the other source.
    EXPECT_LT(f->SupplyValues.At(3, 5), 2000);
}

// The flood used when the edges are the only sources, against the general
// rounds, on generated battles with one-sided rivers and canals, roads through
// water, broken bridges, impassable hexes, mines, broken units and facings
// scattered over them. The mask is checked against its plain form there too.
TEST_F(LocalSupplyTest, EdgeFloodMatchesTheRoundsOnGeneratedBattles)
{
    const GeneratedBattleOptions sizes[] = {{16, 12, 40, 1}, {40, 30, 200, 2}, {90, 60, 800, 3}, {31, 47, 300, 4}};
    Random draw = Random::RandomFromSeed(20261219);
    auto roll = [&](int n) { return static_cast<int>(draw.RandomNext() * n); };
    int supplied = 0, cutOff = 0;
    for (const GeneratedBattleOptions& options : sizes)
        for (int variant = 0; variant < 3; ++variant) {
            GameLocalSupply b;
            GenerateBattle(b, options);
            // The generator's sources are removed so that the edges are the only supply, the case
            // the flood handles.
            FillGrid(b.supplySources, SideValueCell{});
            // Gives 4, 10 and 16, so each terrain change below hits one hex in 16, 40 or 64.
            const int sparse = 4 + 6 * variant;  // later variants leave more of the map open
            for (int x = 0; x < b.map.columns; ++x)
                for (int y = 0; y < b.map.rows; ++y) {
                    HexRecord& r = b.map.RecordOf(x, y);
                    const int t = roll(sparse * 4);
                    if (t == 0) r.terrain = TerrainWater;
                    if (t == 1) r.terrain = TerrainImpassible;
                    if (t == 2) {
                        r.terrain = TerrainWater;
                        r.hexsides[HexsidePrimary] = DirectionSet(Direction::Up | Direction::Down);
                    }
                    // One of the six directions, set on this hex alone. The neighbour's record of
                    // the shared side is left as it is, which makes the barrier one-sided.
                    const std::uint32_t side = 1u << roll(6);
                    const int k = roll(sparse);
                    if (k == 0) r.hexsides[HexsideRiver].AddDirections(DirectionSet(side));
                    if (k == 1) r.hexsides[HexsideCanal].AddDirections(DirectionSet(side));
                    if (k == 2) r.hexsides[HexsideFord].AddDirections(DirectionSet(side));
                    const int g = roll(sparse * 6);
                    if (g == 0) b.SetHexFlags(x, y, HexImpassable);
                    if (g == 1) b.SetHexFlags(x, y, HexBridgeDamaged);
                    if (g == 2) b.SetHexFlags(x, y, HexMines1 << roll(3));
                    if (g == 3) b.SetHexFlags(x, y, HexMines1 | HexPenetrated);
                    // Broken units and units facing one way exert fewer zones.
                    for (Unit& unit : b.HexStackCell(x, y)) {
                        const int z = roll(6);
                        if (z == 0) unit.SetStatus(StatusBroken);
                        if (z == 1 || z == 2) {
                            unit.SetStatus(StatusHasFacing);
                            unit.facing = Direction(1 << roll(6));
                        }
                    }
                }
            for (int side = 0; side < 2; ++side) {
                // One case gives the side a level of 0, where even the edges offer nothing. The
                // others range from 40 to 119.
                b.supplyLevel[side] = variant == 1 && side == 1 ? 0 : 40 + roll(80);
                b.SetOptionalRules(roll(2) ? std::uint32_t(RuleVirtualSupplyTrucks) : 0u);
                b.turnState.sideToMove = side;
                b.ComputeTraceableMask(side);
                for (int x = 0; x < b.map.columns; ++x)
                    for (int y = 0; y < b.map.rows; ++y) {
                        const int holder = b.HexHolder(x, y);
                        const bool mined = b.TestHexFlag(x, y, HexAnyMines) && !b.HexHasMineEngineer(x, y) &&
                                           !b.TestHexFlag(x, y, HexPenetrated);
                        const bool traceable =
                            !mined && (holder == side || (!b.InEnemyZoc(x, y, side) && holder != 1 - side));
                        ASSERT_EQ(b.IsTraceable(x, y), traceable) << options.seed << " (" << x << ", " << y << ")";
                    }
                b.PropagateSupply(side);
                // Both methods write the same grid, so the first result has to be copied before
                // the second runs. They share the mask computed above.
                const std::vector<std::int32_t> flood = LayerValues(b);
                b.PropagateSupplyByRounds(side);
                ASSERT_EQ(flood, LayerValues(b)) << "seed " << options.seed << " variant " << variant << " side " << side;
                for (std::int32_t v : flood) (v ? supplied : cutOff)++;
            }
        }
    // Both outcomes are common, so the two walks are compared where they could differ.
    EXPECT_GT(supplied, 5000);
    EXPECT_GT(cutOff, 2000);
}
