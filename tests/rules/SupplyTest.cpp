#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/GameSupply.h"
#include "tests/model/SeededDraws.h"
#include "tests/rules/SupplyFixture.h"

namespace {

// Army (A) { HQ, corps (K) { HQ, division (D) { HQ, INF }, division 2 (D) { INF } } },
// side 0; a German division with its HQ on side 1.
class SupplyTest : public SupplyBattleTest<GameSupply> {
protected:
    SupplyTest() : SupplyBattleTest(12, 8)
    {
        army = f.Organization(1, FixtureRussian, LevelA, nullptr, "Army");
        armyHq = Hq(army, 10);
        corps = f.Organization(2, FixtureRussian, LevelK, army, "Corps");
        corpsHq = Hq(corps, 6);
        division = f.Organization(3, FixtureRussian, LevelD, corps, "Division");
        divisionHq = Hq(division, 4);
        inf = Type(0, ClassINF, MobilityFT, 10, "Rifles", division);
        division2 = f.Organization(4, FixtureRussian, LevelD, corps, "Division 2");
        inf2 = Type(0, ClassINF, MobilityFT, 10, "Rifles 2", division2);
        supply = Type(0, ClassSUP, MobilityTRK, 5, "Supply Column", division);
        supply->softRange = 3;
    }
    OobUnit* Hq(OobOrganization* org, int range)
    {
        OobUnit* t = Type(0, ClassHQ, MobilityMOT, 5, "HQ", org);
        t->softRange = range;
        t->morale = 4;  // no morale adjustment
        return t;
    }
    // The hex of the headquarters that commands the organisation; -1, -1 when none.
    Pair CommandingHex(OobNode* org)
    {
        const HqEntry* h = f->FindCommandingHq(org);
        return h ? Pair{h->column, h->row} : Pair{-1, -1};
    }

    OobOrganization *army, *corps, *division, *division2;
    OobUnit *armyHq, *corpsHq, *divisionHq, *inf, *inf2, *supply;
};

}  // namespace

TEST_F(SupplyTest, CommandFollowsTheOrganisationTree)
{
    Put(armyHq, 0, 0);
    Put(corpsHq, 1, 0);
    Put(divisionHq, 2, 0);
    f->CollectHqs();
    ASSERT_EQ(f->HqList.size(), 3u);
    EXPECT_EQ(CommandingHex(division), (Pair{2, 0}));
    EXPECT_EQ(CommandingHex(inf), (Pair{2, 0}));
    EXPECT_EQ(CommandingHex(division2), (Pair{1, 0}));  // no HQ of its own: the corps'
    EXPECT_EQ(CommandingHex(corps), (Pair{1, 0}));
    EXPECT_EQ(CommandingHex(ger), (Pair{-1, -1}));
    // A headquarters answers to the one above its own organisation.
    Put(divisionHq, 9, 7);
    f->CollectHqs();
    EXPECT_EQ(CommandingHex(division), (Pair{9, 7}));  // of two with the same organisation, the last
    Unit dhq = Unit::UnitFromType(divisionHq);
    Put(inf, 2, 1);
    EXPECT_TRUE(f->InCommandRange(dhq, 1, 1));  // the corps HQ at (1, 0), range 6
    // The enemy's hexes give no headquarters.
    OobUnit* gerHq = Type(1, ClassHQ, MobilityMOT, 5, "HQ", ger);
    Put(gerHq, 6, 6);
    f->CollectHqs();
    EXPECT_EQ(f->HqList.size(), 4u);
}

TEST_F(SupplyTest, CommandRangeFollowsMoraleAndState)
{
    struct Case {
        int range, morale;
        std::uint32_t status;
        int base, effective;
    };
    const Case cases[] = {
        {8, 4, 0, 8, 8},
        {8, 1, 0, 5, 5},
        {8, 6, 0, 10, 10},
        {2, 1, 0, 0, 0},  // never below 0
        {8, 0, 0, 8, 8},
        {8, 4, StatusDisrupted, 8, 4},
        {8, 4, StatusDisrupted | StatusTravelMode, 8, 3},
        {8, 4, StatusTravelMode, 8, 6},
        {8, 4, StatusBroken, 8, 0},
    };
    for (const Case& c : cases) {
        armyHq->softRange = c.range;
        armyHq->morale = c.morale;
        Unit u = Unit::UnitFromType(armyHq);
        u.status = c.status;
        EXPECT_EQ(f->BaseCommandRange(u), c.base) << c.range << " " << c.morale;
        EXPECT_EQ(f->CommandRange(u), c.effective) << c.range << " " << c.morale << " " << c.status;
    }
}

TEST_F(SupplyTest, RandomCommandIsSurerTheNearer)
{
    Put(divisionHq, 5, 4);  // range 4
    f->CollectHqs();
    Unit u = Unit::UnitFromType(inf);
    // At distance 0 the chance is 4 / 4: every draw passes.
    SetRandomSeed(SeedForDraws({{0.999, 1.0}}));
    EXPECT_TRUE(f->InCommand(u, 5, 4, false));
    // At distance 4 (= the range) it is 4 / 8.
    SetRandomSeed(SeedForDraws({{0.0, 0.5}}));
    EXPECT_TRUE(f->InCommand(u, 9, 4, false));
    SetRandomSeed(SeedForDraws({{0.5, 1.0}}));
    EXPECT_FALSE(f->InCommand(u, 9, 4, false));
    EXPECT_TRUE(f->InCommand(u, 9, 4, true));
    EXPECT_FALSE(f->InCommand(u, 10, 4, true));
    // An out-of-command or broken headquarters commands nobody.
    f->HexStackCell(5, 4).Head()->value.SetStatus(StatusOutOfSupply);
    EXPECT_FALSE(f->InCommand(u, 5, 4, true));
    EXPECT_TRUE(f->InCommandRange(u, 5, 4));
    f->HexStackCell(5, 4).Head()->value.status = StatusBroken;
    EXPECT_FALSE(f->InCommand(u, 5, 4, true));
    EXPECT_TRUE(f->InCommandRange(u, 5, 4));  // range 0 still reaches its own hex
    EXPECT_FALSE(f->InCommandRange(u, 5, 5));
}

TEST_F(SupplyTest, CommandTestsSurviveFreedAndMovedHeadquarters)
{
    Put(divisionHq, 5, 4);
    Put(corpsHq, 1, 1);
    f->CollectHqs();
    Unit u = Unit::UnitFromType(inf);
    EXPECT_EQ(CommandingHex(inf), (Pair{5, 4}));
    // Moved (the unit is copied, the old one freed): found again by its type,
    // still measured from where the pass saw it.
    int top[] = {1};
    f->MoveUnitsBetweenHexes(5, 4, 6, 4, top, 1);
    EXPECT_EQ(CommandingHex(inf), (Pair{5, 4}));
    f->HexStackCell(6, 4).Head()->value.SetStatus(StatusOutOfSupply);
    EXPECT_FALSE(f->InCommand(u, 5, 4, true));
    f->HexStackCell(6, 4).Head()->value.ClearStatus(StatusOutOfSupply);
    EXPECT_TRUE(f->InCommand(u, 9, 4, true));
    // Freed: the pass's entry no longer counts; the corps HQ takes over.
    f->HexStackCell(6, 4).Clear();
    EXPECT_EQ(CommandingHex(inf), (Pair{1, 1}));
    EXPECT_FALSE(f->InCommand(u, 9, 4, true));
    f->HexStackCell(1, 1).Clear();
    EXPECT_EQ(CommandingHex(inf), (Pair{-1, -1}));
    EXPECT_FALSE(f->InCommandRange(u, 1, 1));
}

TEST_F(SupplyTest, SupplyChanceTakesTheFirstMatchingRule)
{
    f->SupplyValues.At(3, 3) = 6000;
    OobUnit* ship = Type(0, ClassDES, MobilityNAV, 5);
    struct Case {
        OobUnit* type;
        std::uint32_t status;
        std::uint32_t rules;
        int chance;
    };
    f->supplyLevel[0] = 90;
    const Case cases[] = {
        {ship, StatusStockpiled, 0, 45},
        {inf, StatusStockpiled, 0, 67},
        {armyHq, 0, RuleExplicitSupply, 90},
        {inf, 0, RuleExplicitSupply, 80},
        {inf, 0, 0, 60},
    };
    for (const Case& c : cases) {
        Unit u = Unit::UnitFromType(c.type);
        u.status = c.status;
        f->SetOptionalRules(c.rules);
        EXPECT_EQ(f->SupplyChance(u, 3, 3), c.chance);
    }
    // At level 100 a headquarters always passes; a ship half the time.
    f->supplyLevel[0] = 100;
    f->SetOptionalRules(0);
    SetRandomSeed(SeedForDraws({{0.9999, 1.0}}));
    EXPECT_TRUE(f->RollSupplyChance(Unit::UnitFromType(armyHq), 0, 0));
    SetRandomSeed(SeedForDraws({{0.5, 1.0}}));
    EXPECT_FALSE(f->RollSupplyChance(Unit::UnitFromType(ship), 0, 0));
    EXPECT_EQ(f->SupplyLevel(3, 3), 60);
}

TEST_F(SupplyTest, ResupplyNeedsCommandUnlessIsolatedOrFlying)
{
    Put(divisionHq, 5, 4);
    f->CollectHqs();
    Unit u = Unit::UnitFromType(inf);
    EXPECT_TRUE(f->CanResupply(u, 6, 4, true));
    u.SetStatus(StatusIsolated);
    EXPECT_FALSE(f->CanResupply(u, 6, 4, true));
    OobUnit* heli = Type(0, ClassINF, MobilityHEL, 5, "Air Cavalry", division);
    Unit h = Unit::UnitFromType(heli);
    EXPECT_TRUE(f->CanResupply(h, 6, 4, true));
    h.SetStatus(StatusTravelMode);
    EXPECT_FALSE(f->CanResupply(h, 6, 4, true));
}

TEST_F(SupplyTest, ExplicitSupplyPathsStopAtTheEnemy)
{
    f.Resize(12, 8);
    OobUnit* enemy = Type(1, ClassINF, MobilityFT);
    Put(inf, 2, 2);
    EXPECT_TRUE(f->SupplyPathWithin(0, 2, 2, 2, 2));
    EXPECT_FALSE(f->SupplyPathWithin(0, 2, 2, 2, 3));
    EXPECT_TRUE(f->SupplyPathWithin(1, 2, 2, 2, 3));
    EXPECT_TRUE(f->SupplyPathWithin(3, 2, 2, 2, 5));
    EXPECT_FALSE(f->SupplyPathWithin(2, 2, 2, 2, 5));
    // A wall of empty hexes next to the enemy in row 4: no way through.
    for (int x = 0; x < 12; x += 2) Put(enemy, x, 5);
    EXPECT_FALSE(f->SupplyPathWithin(8, 2, 2, 2, 6));
    EXPECT_FALSE(f->SupplyPathWithin(8, 2, 2, 2, 4));
    EXPECT_TRUE(f->SupplyPathWithin(8, 2, 2, 5, 2));
    // Ranges beyond a byte still search.
    f.Resize(300, 2);
    EXPECT_TRUE(f->SupplyPathWithin(299, 0, 0, 299, 0));
    EXPECT_TRUE(f->SupplyPathWithin(1000000, 0, 0, 299, 1));
    EXPECT_FALSE(f->SupplyPathWithin(298, 0, 0, 299, 0));
    EXPECT_EQ(f->PathSteps.At(298, 0), 298);
}

TEST_F(SupplyTest, ExplicitSupplyDrawsOnASupplyUnitInRange)
{
    f->SetOptionalRules(RuleExplicitSupply);
    OobUnit* big = Type(0, ClassINF, MobilityFT, 250, "Battalion", division);
    Unit& truck = Put(supply, 3, 3);
    Put(supply, 9, 7).strength = 100;  // out of range
    Put(big, 4, 3);
    // 250 men: 2 points, and a third with the chance of the 50 left over.
    struct Case {
        DrawRange remainder;
        int cost;
    };
    for (const Case& c : {Case{{0.0, 0.5}, 3}, Case{{0.5, 1.0}, 2}}) {
        truck.strength = 5;
        SetRandomSeed(SeedForDraws({c.remainder}));
        f->SupplyDrawHexes.ClearPairList();
        EXPECT_TRUE(f->CanResupply(f->HexStackCell(4, 3).Head()->value, 4, 3, false));
        EXPECT_EQ(truck.strength, 5 - c.cost);
        ASSERT_EQ(f->SupplyDrawHexes.Count(), 1u);
        EXPECT_EQ(f->SupplyDrawHexes.Head()->value, (Pair{3, 3}));
    }
    // A travelling or disrupted-short supply unit does not reach.
    truck.SetStatus(StatusTravelMode);
    EXPECT_FALSE(f->ExplicitResupply(f->HexStackCell(4, 3).Head()->value, 4, 3));
    truck.status = 0;
    // The last point: the supply unit leaves the map.
    truck.strength = 1;
    EXPECT_TRUE(f->ExplicitResupply(f->HexStackCell(4, 3).Head()->value, 4, 3));
    EXPECT_TRUE(f->HexStackCell(3, 3).Empty());
    EXPECT_TRUE(f->removedUnits.Empty());
}

TEST_F(SupplyTest, ASupplyUnitNeverSuppliesItself)
{
    f->SetOptionalRules(RuleExplicitSupply);
    Unit& truck = Put(supply, 3, 3);
    EXPECT_FALSE(f->CanResupply(truck, 3, 3, true));
    EXPECT_EQ(truck.strength, 5);
    Unit& other = Put(supply, 3, 3);
    SetRandomSeed(SeedForDraws({{0.0, 0.05}}));
    EXPECT_TRUE(f->CanResupply(truck, 3, 3, true));
    EXPECT_EQ(other.strength, 4);  // 5 vehicles: none whole, one by the remainder's chance
}
