/*
 * Checks the engineering jobs of a turn: digging in, laying and clearing mines, and bridge work.
 * The tests put units with a job status on the map, script the random draws, run one event and
 * compare the report text, the hex flags and the status bits left on the unit. A draw succeeds
 * when it lies below the chance, so many scripts sit just under or exactly on it. An empty script
 * stands for an event that is expected to draw nothing. A finished job clears its status, so tests
 * that go on must set it again.
 */
#include "tests/rules/ScriptedRandom.h"
#include "tests/rules/TurnEventsFixture.h"

namespace {

class EngineeringTest : public TurnEventsTest {
protected:
    EngineeringTest()
    {
        inf = Type(0, ClassINF, MobilityFT, "Rifles");
        eng = Type(0, ClassENG, MobilityFT, "Sappers", 100);
        eng->flags |= OobFlagMineClear;
        // Base of the digging chances in percent: 10 gives 0.10 for an existing position and four
        // times that, 0.40, for open ground.
        f->parameters.diggingIn = 10;
    }
    std::uint32_t Flags(int x, int y) { return f->HexFlags(x, y); }
    OobUnit *inf, *eng;
    PairList hexes;
};

// Runs the three jobs in the same frost with an empty script. Clearing still works and takes no
// draw for mines, while digging and laying report nothing.
TEST_F(EngineeringTest, FrozenGroundStopsDiggingAndMineLayingOnly)
{
    Put(inf, 2, 2, StatusDiggingIn);
    Put(eng, 3, 3, StatusLayingMines);
    // One level, so a single clearing step leaves no mine bit set.
    f->SetHexFlags(4, 4, HexMines1);
    Put(eng, 4, 4, StatusClearing);
    f->conditions = ConditionsFrozen;
    ScriptedRandom none({});
    EXPECT_EQ(Text(f->ImprovedPositions(hexes)), "");
    EXPECT_EQ(Text(f->MineLaying(hexes)), "");
    EXPECT_EQ(Text(f->MineClearing(hexes)), "Unit clearing mines, obstacles,\n    or rubble at (4, 4)\n");
    EXPECT_EQ(Flags(4, 4) & HexAnyMines, 0u);
}

TEST_F(EngineeringTest, PositionsGrowFromVacatedToImprovedToTrench)
{
    Put(inf, 2, 2, StatusDiggingIn);
    // No position yet: 4 x 10%.
    {
        ScriptedRandom draws({0.39});
        EXPECT_EQ(Text(f->ImprovedPositions(hexes)), "1 improved position(s)\n    Rifles at (2, 2)\n");
    }
    EXPECT_EQ(Flags(2, 2) & (HexImproved | HexTrench), HexImproved);
    // Success ends the order, which is why the status is set again before the later steps.
    EXPECT_FALSE(Top(2, 2).HasStatus(StatusDiggingIn));
    EXPECT_TRUE(hexes.ContainsPair(2, 2));

    // A vacated improved position is first restored, and only then deepened.
    f->SetHexFlags(2, 2, HexVacated);
    Top(2, 2).SetStatus(StatusDiggingIn);
    {
        ScriptedRandom draws({0.09});
        EXPECT_FALSE(f->ImprovePosition(2, 2).Empty());
    }
    EXPECT_EQ(Flags(2, 2) & (HexImproved | HexTrench | HexVacated), HexImproved);
    Top(2, 2).SetStatus(StatusDiggingIn);
    {
        // Just under 0.10: the fourfold bonus of open ground no longer applies once a position
        // exists.
        ScriptedRandom draws({0.099});
        EXPECT_FALSE(f->ImprovePosition(2, 2).Empty());
    }
    // The mask covers both bits, so this also proves that the trench replaces the improved
    // position.
    EXPECT_EQ(Flags(2, 2) & (HexImproved | HexTrench), HexTrench);
    // A draw at the chance fails.
    Top(2, 2).SetStatus(StatusDiggingIn);
    f->SetHexFlags(2, 2, HexImproved);
    ScriptedRandom draws({0.1});
    EXPECT_TRUE(f->ImprovePosition(2, 2).Empty());
}

TEST_F(EngineeringTest, EngineersAheadOfTheDiggerMultiplyItsChance)
{
    // The engineers must come before the digger in the stack. The two together bring a further
    // factor of 4 on top of the 4 for open ground.
    Put(eng, 2, 2);
    Put(eng, 2, 2);
    Put(inf, 2, 2, StatusDiggingIn);
    // 16 x 10% without a position: the draw 0.99 still succeeds; no draw for idle units.
    ScriptedRandom draws({0.99});
    EXPECT_EQ(Text(f->ImprovePosition(2, 2)), "    Rifles at (2, 2)\n");
}

TEST_F(EngineeringTest, TwoPositionsAreCountedThenListed)
{
    Put(inf, 1, 1, StatusDiggingIn);
    Put(inf, 1, 2, StatusDiggingIn);
    Put(Type(1, ClassINF), 5, 5, StatusDiggingIn);  // not the side to move
    // Two draws for three diggers: the unit of side 1 is passed over without one.
    ScriptedRandom draws({0.0, 0.0});
    EXPECT_EQ(Text(f->ImprovedPositions(hexes)),
              "2 improved position(s)\n    Rifles at (1, 1)\n    Rifles at (1, 2)\n");
}

TEST_F(EngineeringTest, BridgeCountdownAgainstWaterThenDraws)
{
    f.Terrain(3, 2, TerrainWater);
    Unit& u = Put(eng, 3, 3, StatusBridgeOps);
    // The facing picks the hex to be bridged: Up from (3, 3) is the water hex (3, 2).
    u.facing = Direction::Up;
    f->SetBridgeCountdown(3, 2, 0, 3);
    {
        ScriptedRandom none({});
        // The countdown goes 3, 2, 1, 0. The call that reaches 0 does not yet draw for completion.
        for (int turn = 0; turn < 3; ++turn) EXPECT_EQ(Text(f->BridgeWorks(hexes)), "");
    }
    EXPECT_EQ(f->BridgeCountdown(3, 2, 0), 0);
    {
        // Bridge value 90 x morale factor 1 (rating 4).
        ScriptedRandom draws({0.9});
        EXPECT_EQ(Text(f->BridgeWorks(hexes)), "");
    }
    ScriptedRandom draws({0.89});
    EXPECT_EQ(Text(f->BridgeWorks(hexes)), "Bridge operations completed at (3, 3)\n");
    EXPECT_TRUE(u.HasStatus(StatusHasBridge));
    EXPECT_FALSE(u.HasStatus(StatusBridgeOps));
    EXPECT_TRUE(hexes.ContainsPair(3, 3));
    // Both ends of the bridge are listed as changed, the unit's hex and the one it faces.
    EXPECT_TRUE(hexes.ContainsPair(3, 2));
}

// Draws on either side of the chance pin it down: 90% x 0.25 is 0.225, between 0.224 and 0.226,
// and 50 x 90% x 1% is 0.45. At rating 6 it is 1.08, so even 0.99 succeeds.
TEST_F(EngineeringTest, BridgeChanceScalesWithStrengthAndMorale)
{
    struct Case {
        int morale;
        int strength;
        double draw;
        bool done;
    } cases[] = {
        {0, 100, 0.899, true},  // rating 0: unscaled 90%
        {1, 100, 0.224, true},  // 90% x 0.25
        {1, 100, 0.226, false},
        {6, 100, 0.99, true},   // 90% x 1.2
        {4, 50, 0.449, true},   // men below full: strength 50 x 90% x 1%
        {4, 50, 0.451, false},
    };
    for (const Case& c : cases) {
        f.Resize(8, 8);
        // Morale belongs to the shared type and strength to the unit, so both are set anew for
        // each case.
        eng->morale = c.morale;
        Unit& u = Put(eng, 2, 2, StatusBridgeOps);
        u.strength = c.strength;
        u.facing = Direction::Up;
        ScriptedRandom draws({c.draw});
        EXPECT_EQ(f->HexBridgeWork(2, 2, hexes), c.done) << c.morale << " " << c.strength;
    }
}

TEST_F(EngineeringTest, BridgeWorkOnABridgeHexTogglesTheWiring)
{
    f.Terrain(2, 2, TerrainWater);
    f.Hexside(2, 2, Direction::Up, HexsidePrimary);
    f.Hexside(2, 2, Direction::Down, HexsidePrimary);
    // The rest depends on this: on a bridge hex the same order wires or unwires instead of
    // building.
    ASSERT_TRUE(f->map.IsBridgeHex(2, 2));
    Unit& u = Put(eng, 2, 2, StatusBridgeOps);
    {
        ScriptedRandom draws({0.0});
        EXPECT_TRUE(f->HexBridgeWork(2, 2, hexes));
    }
    EXPECT_TRUE(f->TestHexFlag(2, 2, HexWiredBridge));
    u.SetStatus(StatusBridgeOps);
    ScriptedRandom draws({0.0});
    EXPECT_TRUE(f->HexBridgeWork(2, 2, hexes));
    EXPECT_FALSE(f->TestHexFlag(2, 2, HexWiredBridge));
}

TEST_F(EngineeringTest, DisruptedOrBrokenEngineersDoNoBridgeWork)
{
    Put(eng, 2, 2, StatusBridgeOps | StatusDisrupted);
    Put(eng, 2, 2, StatusBridgeOps | StatusBroken);
    ScriptedRandom none({});
    EXPECT_FALSE(f->HexBridgeWork(2, 2, hexes));
}

TEST_F(EngineeringTest, ClearingTakesOneLevelPerTurnAndRubbleNeedsTheDraw)
{
    f->SetHexFlags(2, 2, HexMines3 | HexPenetrated);
    Unit& sapper = Put(eng, 2, 2, StatusClearing);
    ScriptedRandom none({});
    f->MineClearing(hexes);
    EXPECT_EQ(Flags(2, 2) & HexAnyMines, HexMines2);
    f->MineClearing(hexes);
    EXPECT_EQ(Flags(2, 2) & HexAnyMines, HexMines1);
    // The order survives while mines remain, so a deep field is cleared without ordering it again.
    EXPECT_TRUE(sapper.HasStatus(StatusClearing));
    f->MineClearing(hexes);
    EXPECT_EQ(Flags(2, 2) & (HexAnyMines | HexPenetrated), 0u);
    // Nothing left of mask 0xf0: the work stops.
    EXPECT_FALSE(sapper.HasStatus(StatusClearing));

    // Obstacles go first, then the rubble; the work stops with the obstacles.
    f->SetHexFlags(3, 3, HexObstacles | HexRubble);
    Unit& other = Put(eng, 3, 3, StatusClearing);
    f->MineClearing(hexes);
    EXPECT_EQ(Flags(3, 3) & (HexObstacles | HexRubble), HexRubble);
    EXPECT_FALSE(other.HasStatus(StatusClearing));
    other.SetStatus(StatusClearing);
    {
        ScriptedRandom draws({0.05});  // 10% x 0.5 is not above 0.05
        EXPECT_EQ(Text(f->MineClearing(hexes)), "");
    }
    ScriptedRandom draws({0.049});
    EXPECT_EQ(Text(f->MineClearing(hexes)), "Unit clearing mines, obstacles,\n    or rubble at (3, 3)\n");
    // Cleared rubble keeps its flag and gains a second one, unlike mines and obstacles, whose
    // flags are removed.
    EXPECT_EQ(Flags(3, 3) & (HexRubble | HexRubbleCleared), HexRubble | HexRubbleCleared);
    EXPECT_FALSE(other.HasStatus(StatusClearing));
}

TEST_F(EngineeringTest, MineLayingLaysOneLevel)
{
    f->SetHexFlags(2, 2, HexPenetrated);
    Unit& layer = Put(eng, 2, 2, StatusLayingMines);
    // A tenth of full strength makes the chance 10 x 0.005 x 0.1 = 0.005, between the two draws
    // below.
    layer.strength = 10;
    {
        // 10 x 0.5% x strength 10%
        ScriptedRandom draws({0.0051});
        EXPECT_EQ(Text(f->MineLaying(hexes)), "");
    }
    ScriptedRandom draws({0.0049});
    EXPECT_EQ(Text(f->MineLaying(hexes)), "Unit laying mine field at (2, 2)\n");
    // New mines drop the penetrated mark, so a path through the hex does not outlast the laying.
    EXPECT_EQ(Flags(2, 2) & (HexAnyMines | HexPenetrated), HexMines1);
    EXPECT_FALSE(layer.HasStatus(StatusLayingMines));
}

}  // namespace
