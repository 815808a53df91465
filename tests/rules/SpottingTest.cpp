#include <vector>

#include "model/Random.h"
#include "tests/rules/RulesFixture.h"

namespace {

// Side 0 (Russian) moves; side 1 (German) is the side not to move.
class SpottingTest : public RulesTest {
protected:
    SpottingTest() : RulesTest(16, 12)
    {
        own = Type(0, ClassINF, MobilityFT);
        gun = Type(1, ClassART, MobilityFT, 5, 40);
        enemy = Type(1, ClassINF, MobilityFT);
        f->visibility = 5;
        f->parameters.dustSpotting[0] = 100;
    }
    std::int32_t Spot(int side, int x, int y) { return f->spotState[side].At(x, y); }

    OobUnit *own, *gun, *enemy;
};

TEST_F(SpottingTest, BothSidesSeeWhatIsInRangeAndInSight)
{
    Put(own, 2, 2);
    Put(enemy, 2, 5);   // 3 hexes away
    Put(enemy, 12, 2);  // out of range
    f->spotState[0].At(12, 2) = 1;  // every recompute starts from nothing
    f->ComputeSpotting();
    EXPECT_EQ(Spot(0, 2, 2), 1);
    EXPECT_EQ(Spot(0, 2, 5), 1);
    EXPECT_EQ(Spot(1, 2, 2), 1);
    EXPECT_EQ(Spot(0, 12, 2), 0);
    EXPECT_EQ(Spot(1, 12, 2), 1);  // a side not to move sees its own hexes
    EXPECT_EQ(Spot(1, 2, 5), 1);

    // A forest between them blocks both ways.
    f.Terrain(2, 3, TerrainForest);
    f->ComputeSpotting();
    EXPECT_EQ(Spot(0, 2, 5), 0);
    EXPECT_EQ(Spot(1, 2, 2), 0);
}

// Spotting reads the holders from the list of occupied hexes, which keeps a
// hex emptied since it was made: such a hex must spot as the empty hex it is.
TEST_F(SpottingTest, HexesEmptiedSinceTheyWereListedSpotAsEmpty)
{
    Put(own, 2, 2);
    Put(enemy, 2, 5);
    Put(own, 8, 8);
    Put(enemy, 8, 10);
    f->ComputeSpotting();
    ASSERT_EQ(Spot(0, 2, 5), 1);
    ASSERT_EQ(Spot(0, 8, 10), 1);
    FreeUnitList(f->HexStackCell(2, 2));
    FreeUnitList(f->HexStackCell(8, 10));
    f->ComputeSpotting();
    EXPECT_EQ(Spot(0, 2, 5), 0);  // its observer has gone
    EXPECT_EQ(Spot(1, 2, 2), 0);
    EXPECT_EQ(Spot(0, 8, 10), 0);  // nothing left to see
    EXPECT_EQ(Spot(1, 8, 10), 0);
    EXPECT_EQ(Spot(1, 8, 8), 0);
    EXPECT_EQ(Spot(0, 8, 8), 1);
}

TEST_F(SpottingTest, BrokenObserversOnlyMakeContact)
{
    Put(own, 2, 2, StatusBroken);
    Put(enemy, 2, 5);
    f->ComputeSpotting();
    EXPECT_EQ(Spot(0, 2, 5), 2);
    EXPECT_EQ(Spot(1, 2, 2), 1);
}

TEST_F(SpottingTest, EmptyFeatureHexesAreSeenByAnyUnitInSight)
{
    Put(own, 2, 2, StatusBroken);
    Put(enemy, 4, 6);
    f->SetHexFlags(3, 4, HexMines1);
    f->SetHexFlags(14, 10, HexObstacles);
    f->ComputeSpotting();
    EXPECT_EQ(Spot(0, 3, 4), 1);
    EXPECT_EQ(Spot(1, 3, 4), 1);
    EXPECT_EQ(Spot(0, 14, 10), 0);
}

TEST_F(SpottingTest, CounterBatteryDrawsOncePerHexInWalkOrder)
{
    Put(own, 2, 2);
    // Two firing guns in (2, 3): p = 10 x 40 / 400 x 1 / 1 x 100% = 1, so the
    // first is spotted and the second draws nothing.
    Put(gun, 2, 3, StatusCounterBattery);
    Put(gun, 2, 3, StatusCounterBattery);
    // A gun of strength 12 at distance 1 in (3, 2): p = 0.3.
    Put(gun, 3, 2, StatusCounterBattery).strength = 12;
    // Beyond 10 hexes: no draw.
    Put(gun, 14, 11, StatusCounterBattery);
    // Moved enemy units: dust spotting, after the counter-battery pass of their hex.
    Put(enemy, 3, 2, StatusDust).strength = 12;

    EXPECT_DOUBLE_EQ(f->CounterBatteryChance(Top(3, 2), 1), 0.3);
    SetRandomSeed(12345);
    Random expect = Random::RandomFromSeed(12345);
    const double first = expect.RandomNext();   // (2, 3), first gun
    const double second = expect.RandomNext();  // (3, 2), counter-battery
    const double third = expect.RandomNext();   // (3, 2), dust, unless already marked
    (void)first;

    f->ComputeSpotting();
    EXPECT_TRUE(f->TestHexFlag(2, 3, HexReconSpotted));
    const bool cb = 0.3 > second;
    EXPECT_EQ(f->TestHexFlag(3, 2, HexReconSpotted), cb || (!cb && 0.3 > third));
    Random after = Random::RandomFromSeed(12345);
    for (int i = 0; i < (cb ? 2 : 3); ++i) after.RandomNext();
    EXPECT_EQ(GlobalRandom().State(), after.State());
    // Every mark is cleared, whatever came of it.
    for (int x : {2, 3, 14})
        for (const Unit& u : f->HexStackCell(x, x == 2 ? 3 : (x == 3 ? 2 : 11)))
            EXPECT_FALSE(u.HasStatus(StatusCounterBattery | StatusDust));
    EXPECT_FALSE(f->TestHexFlag(14, 11, HexReconSpotted));
}

TEST_F(SpottingTest, CounterBatteryOnlyMarksContactWhereNothingIsSeen)
{
    Put(own, 2, 2);
    Put(gun, 2, 10, StatusCounterBattery);  // 8 hexes: unseen, within 10
    Put(gun, 2, 10).strength = 1000;        // p stays at or above 1 after the distance
    Top(2, 10).strength = 1000;
    SetRandomSeed(1);
    f->ComputeSpotting();
    EXPECT_EQ(Spot(0, 2, 10), 2);
    EXPECT_TRUE(f->TestHexFlag(2, 10, HexReconSpotted));
}

TEST_F(SpottingTest, DustNeedsDaylightNormalGroundAndRange)
{
    Put(own, 2, 2);
    struct Row {
        int hour, conditions, y;
        bool draws;
    } rows[] = {{12, ConditionsNormal, 8, true}, {22, ConditionsNormal, 4, false}, {12, ConditionsMud, 4, false},
                {12, ConditionsNormal, 11, true}, {4, ConditionsNormal, 7, false}, {4, ConditionsNormal, 6, true}};
    for (const Row& r : rows) {
        f->HexStackCell(2, r.y).Clear();
        Put(enemy, 2, r.y, StatusDust);
        f->turnState.date.hour = r.hour;
        f->conditions = r.conditions;
        const std::uint32_t state = GlobalRandom().State();
        f->ComputeSpotting();
        EXPECT_EQ(GlobalRandom().State() != state, r.draws) << r.hour << " " << r.conditions << " " << r.y;
        EXPECT_FALSE(Top(2, r.y).HasStatus(StatusDust));
        f->HexStackCell(2, r.y).Clear();
    }
    // The moving side's own marks stay for its opponent's recompute.
    Put(own, 4, 4, StatusDust);
    f->ComputeSpotting();
    EXPECT_TRUE(Top(4, 4).HasStatus(StatusDust));
}

TEST_F(SpottingTest, RecomputeListsEachChangedHexOnce)
{
    Put(own, 2, 2);
    Put(enemy, 2, 5);
    PairList changed;
    f->RecomputeSpotting(changed);
    std::vector<Pair> first(changed.begin(), changed.end());
    EXPECT_EQ(first, (std::vector<Pair>{{2, 2}, {2, 5}}));

    // Unchanged states list nothing, unless a hex is marked by reconnaissance.
    changed.Clear();
    f->RecomputeSpotting(changed);
    EXPECT_TRUE(changed.Empty());
    Put(gun, 2, 5, StatusCounterBattery).strength = 120;  // p = 3 x 1 / 3: certain
    changed.AppendPair(2, 5);
    f->RecomputeSpotting(changed);
    EXPECT_EQ(changed.Count(), 1u);
    EXPECT_TRUE(f->TestHexFlag(2, 5, HexReconSpotted));

    // A hex re-tested between recomputes is listed by the next one.
    changed.Clear();
    f->RecomputeSpotting(changed);
    EXPECT_TRUE(changed.Empty());  // the mark went away with the states unchanged
    Put(enemy, 3, 2);
    f->UpdateHexSpotting(3, 2);
    EXPECT_EQ(Spot(0, 3, 2), 1);
    changed.Clear();
    f->RecomputeSpotting(changed);  // 1 before and after: listed for the re-test alone
    EXPECT_TRUE(changed.ContainsPair(3, 2));
    changed.Clear();
    f->RecomputeSpotting(changed);
    EXPECT_FALSE(changed.ContainsPair(3, 2));
}

TEST_F(SpottingTest, SightQuestions)
{
    Put(own, 2, 2);
    Put(enemy, 2, 5);
    EXPECT_TRUE(f->CanSideSeeHex(2, 5, 0));
    EXPECT_FALSE(f->CanSideSeeHex(2, 9, 0));
    EXPECT_TRUE(f->IsHexSpottedBy(2, 5, -1));
    EXPECT_FALSE(f->IsHexSpottedBy(2, 8, -1));  // an empty hex is spotted by nobody
    EXPECT_FALSE(f->IsHexSpottedBy(2, 8, 7));
    f->spotState[1].At(9, 9) = 1;
    EXPECT_TRUE(f->IsHexSpottedBy(9, 9, 1));

    // Only a fit unit of the firing unit's own command counts.
    Unit firer = Unit::UnitFromType(own);
    EXPECT_TRUE(f->CanCommandSeeHex(firer, 2, 5));
    OobOrganization* other = f.Organization(500, FixtureRussian, LevelD);
    OobUnit* stranger = f.UnitType(501, other, ClassINF, MobilityFT, 10);
    Unit outsider = Unit::UnitFromType(stranger);
    EXPECT_TRUE(f->HexHasFitUnitOf(2, 2, nullptr));
    EXPECT_FALSE(f->HexHasFitUnitOf(2, 2, other));
    ASSERT_EQ(f->CommandingOrganization(outsider, false), other);
    EXPECT_FALSE(f->CanCommandSeeHex(outsider, 2, 5));
    Top(2, 2).status |= StatusBroken;
    EXPECT_FALSE(f->CanCommandSeeHex(firer, 2, 5));
    f->SetHexFlags(2, 5, HexReconSpotted);
    EXPECT_TRUE(f->CanCommandSeeHex(firer, 2, 5));
}

}  // namespace
