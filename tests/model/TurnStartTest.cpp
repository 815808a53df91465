/*
 * Checks what happens to a game when a side's turn begins: weather, visibility, supply changes,
 * reinforcements, releases, withdrawals, single use units and strategy decisions. Each service
 * returns its report as text and appends to the caller's lists the positions of the records it
 * applied or the hexes it touched. Positions count from 1 and are taken at the moment a record
 * fires, so earlier removals shift later ones. Chances draw from the global generator, so a test
 * seeds it right before the call whose draws matter. Probabilities of 0 and 100 make the other
 * outcomes certain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GameBase.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/model/SeededDraws.h"

namespace {

std::vector<std::intptr_t> Values(const IntList& list)
{
    std::vector<std::intptr_t> v;
    for (std::intptr_t x : list) v.push_back(x);
    return v;
}

std::vector<Pair> Pairs(const PairList& list)
{
    std::vector<Pair> v;
    for (const Pair& p : list) v.push_back(p);
    return v;
}

// Side 0: army 10 { division 11 "1st Rifle" { INF 12, INF 13 }, division 14 "2nd Rifle" { INF 15 } };
// side 1: division 20 "7th Panzer" { ARM 21 }. Russian to move on 12 July 1942, 06:00.
class TurnStartTest : public ModelGlobalsTest {
protected:
    // Every date in the tests is measured against 12 July 1942, 06:00, and side 0 both moves and
    // is the first side, so records of side 1 must be passed over unless a test changes the mover.
    TurnStartTest() : f(6, 4)
    {
        army = f.Organization(10, FixtureRussian, LevelA, nullptr, "5th Army");
        first = f.Organization(11, FixtureRussian, LevelD, army, "1st Rifle");
        inf1 = f.UnitType(12, first, ClassINF, MobilityFT, 10, LevelR, "1st Regiment");
        inf2 = f.UnitType(13, first, ClassINF, MobilityFT, 10, LevelR, "2nd Regiment");
        second = f.Organization(14, FixtureRussian, LevelD, army, "2nd Rifle");
        inf3 = f.UnitType(15, second, ClassINF, MobilityFT, 10, LevelR, "3rd Regiment");
        panzer = f.Organization(20, FixtureGerman, LevelD, nullptr, "7th Panzer");
        tank = f.UnitType(21, panzer, ClassARM, MobilityTRK, 12, LevelR, "25th Panzer Regiment");
        f->turnState.date = DateTime{1942, 7, 12, 6};
        f->turnState.sideToMove = 0;
        f->firstSide = 0;
    }

    // Returns the record inside the list, not the local one, so changes made through the reference
    // reach the game.
    Release& AddRelease(OobNode* org, const DateTime& date, int probability, bool triggered = false)
    {
        Release r;
        r.organization = org;
        r.date = date;
        r.probability = probability;
        r.triggered = triggered;
        return AppendRelease(f->releases, r)->value;
    }
    Withdrawal& AddWithdrawal(OobNode* org, const DateTime& date, int probability)
    {
        Withdrawal w;
        w.organization = org;
        w.date = date;
        w.probability = probability;
        return AppendSixWordNode(f->withdrawals, w)->value;
    }
    // The date lies before the current one, so only side and probability decide whether the
    // variation fires.
    SupplyVariation& AddVariation(int side, int change, int probability, bool oneTime)
    {
        SupplyVariation v;
        v.date = DateTime{1942, 7, 1, 0};
        v.side = side;
        v.change = change;
        v.probability = probability;
        v.oneTime = oneTime;
        return AppendSupplyVariation(f->supplyVariations, v)->value;
    }
    Unit& Top(int x, int y) { return f->HexStackCell(x, y).Head()->value; }

    BattleFixture<GameBase> f;
    OobOrganization *army, *first, *second, *panzer;
    OobUnit *inf1, *inf2, *inf3, *tank;
    // Handed to the services as output. They are appended to and not cleared, so a test that calls
    // a service again often passes a new list to see that call's result alone.
    IntList reinforced, released, supplied, withdrawn;
    PairList hexes;
};

}  // namespace

TEST_F(TurnStartTest, OutsideTheMovementPhaseNothingHappens)
{
    // The trend and the overdue reinforcement would both show in another phase, so the empty text
    // and the remaining record prove the early return.
    f->turnState.phase = DefensiveFirePhase;
    f->visibilityTrend = 1;
    f.AddReinforcement(DateTime{1942, 7, 1, 0}, {inf1});
    SetRandomSeed(5);
    EXPECT_EQ(f->NewTurnEvents(true, reinforced, released, supplied, withdrawn, hexes).Std(), "");
    // No draw may be taken either, or the random sequence would shift for everything after it.
    EXPECT_EQ(DrawsSince(5), 0);
    EXPECT_EQ(f->reinforcements.Count(), 1u);
}

TEST_F(TurnStartTest, WeatherAndVisibilityChangeOnlyOnTheFirstSidesTurn)
{
    // The second side's turn: no weather or visibility draws; a lasting trend is still reported.
    f->turnState.sideToMove = 1;
    f->visibilityTrend = -1;
    // Any seed will do, since the test expects no draws at all.
    SetRandomSeed(5);
    EXPECT_EQ(f->NewTurnEvents(true, reinforced, released, supplied, withdrawn, hexes).Std(),
              "*** Visibility is worsening ***\n");
    EXPECT_EQ(DrawsSince(5), 0);

    // The first side's midnight turn: the weather's first draw, then the visibility's.
    f->turnState.sideToMove = 0;
    f->visibility = 3;
    f->visibilityTrend = 0;
    // The first range is the weather's draw, the other two are the visibility's: below 0.1 for a
    // change, then below 0.5 for the better, which lifts visibility from 3 to 4.
    const std::uint32_t seed = SeedForDraws({{0.2, 1.0}, {0.0, 0.1}, {0.0, 0.5}});
    SetRandomSeed(seed);
    EXPECT_EQ(f->NewTurnEvents(true, reinforced, released, supplied, withdrawn, hexes).Std(),
              "*** Visibility is improving ***\n");
    EXPECT_EQ(f->visibility, 4);
    EXPECT_EQ(DrawsSince(seed), 3);

    // Not midnight: only the visibility draws.
    f->visibilityTrend = 0;
    // With the same seed, the first draw of at least 0.2 now goes to the visibility, which does
    // not change on it and so takes no second draw.
    SetRandomSeed(seed);
    f->NewTurnEvents(false, reinforced, released, supplied, withdrawn, hexes);
    EXPECT_EQ(DrawsSince(seed), 1);
}

TEST_F(TurnStartTest, TurnEndCollectsFireMarkedHexesAndZeroesTurnValues)
{
    // Sets three different kinds of leftover: a flag, a strength and a counter. The flagged hex is
    // named first, ahead of the zeroed ones, though (1,1) comes before it on the map.
    f->SetHexFlags(2, 1, HexFireMarked);
    f->firedStrength.At(3, 3) = 12;
    f->hexCounters.At(1, 1) = 4;
    f->NewTurnEvents(false, reinforced, released, supplied, withdrawn, hexes);
    // The zeroed hexes are named too: other machines learn of them by their hexes.
    EXPECT_EQ(Pairs(hexes), (std::vector<Pair>{{2, 1}, {1, 1}, {3, 3}}));
    EXPECT_FALSE(f->TestHexFlag(2, 1, HexFireMarked));
    EXPECT_EQ(f->firedStrength.At(3, 3), 0);
    EXPECT_EQ(f->hexCounters.At(1, 1), 0);
}

TEST_F(TurnStartTest, SupplyVariationsMoveSourcesWithinTheSidesLevel)
{
    // Each source is given as its side and its value.
    f->supplySources.At(1, 1) = {0, 50};
    f->supplySources.At(4, 2) = {0, 90};
    f->supplySources.At(5, 3) = {1, 40};
    AddVariation(0, 30, 100, true);   // fires, removed
    AddVariation(1, 30, 100, false);  // the other side's
    AddVariation(0, -70, 100, false); // fires, stays
    f->NewTurnEvents(true, reinforced, released, supplied, withdrawn, hexes);
    // The one-time variation fires at position 1 and is removed, which moves the third variation
    // up to position 2.
    EXPECT_EQ(Values(supplied), (std::vector<std::intptr_t>{1, 2}));
    EXPECT_EQ(f->supplySources.At(1, 1).value, 10);  // 50 + 30 - 70
    EXPECT_EQ(f->supplySources.At(4, 2).value, 30);  // 90 + 30 lowered to 100, then - 70
    EXPECT_EQ(f->supplySources.At(5, 3).value, 40);
    // The side has sources on the map, so the variations change those and leave its level alone;
    // the level only caps them.
    EXPECT_EQ(f->supplyLevel[0], 100);
    EXPECT_EQ(f->supplyVariations.Count(), 2u);

    // Not on midnight turns; a source never goes below 0.
    IntList again;
    f->NewTurnEvents(false, reinforced, released, again, withdrawn, hexes);
    EXPECT_TRUE(again.Empty());
    // Called directly, the service has no midnight check. The report names the full change of -70
    // although the source at 10 stops at 0.
    EXPECT_EQ(f->ApplySupplyVariations(again).Std(), "*** Supply levels have changed by -70 ***\n");
    EXPECT_EQ(f->supplySources.At(1, 1).value, 0);
}

TEST_F(TurnStartTest, SupplyVariationWithoutSourcesChangesTheSidesLevel)
{
    AddVariation(0, 30, 100, false);
    AddVariation(0, 0, 0, false);  // never fires: no position, no change
    // Without a source of its own on the map, the side's level takes the change instead: 100 + 30
    // = 130.
    EXPECT_EQ(f->ApplySupplyVariations(supplied).Std(), "*** Supply levels have changed by 30 ***\n");
    EXPECT_EQ(f->supplyLevel[0], 130);
    f->supplyVariations.Head()->value.change = -200;
    f->ApplySupplyVariations(supplied);
    // The level, unlike a source, is not held at 0: 130 - 200 = -70.
    EXPECT_EQ(f->supplyLevel[0], -70);
    // One entry from each of the two calls; the variation is not one-time, so it stayed at
    // position 1.
    EXPECT_EQ(Values(supplied), (std::vector<std::intptr_t>{1, 1}));

    IntList none;
    f->supplyVariations.Head()->value.side = 1;
    EXPECT_EQ(f->ApplySupplyVariations(none).Std(), "");
}

TEST_F(TurnStartTest, ReinforcementsArriveIntoTheSidesGroups)
{
    // Due exactly at the current hour, which already counts as arrived. The 2 and 3 are the column
    // and row that the group must carry along.
    f.AddReinforcement(DateTime{1942, 7, 12, 6}, {inf1, inf2}, 2, 3);
    f.AddReinforcement(DateTime{1942, 7, 12, 8}, {inf3});        // later today
    f.AddReinforcement(DateTime{1942, 7, 11, 0}, {tank});        // the other side's
    f.AddReinforcement(DateTime{1942, 7, 11, 0}, {inf3}, -1, -1, 0);  // never
    f.AddReinforcement(DateTime{1942, 7, 11, 0}, {inf3});
    EXPECT_EQ(f->ArriveReinforcements(reinforced).Std(), "*** Reinforcements have arrived ***\n");
    // The first is removed before the last fires, which then stands at 4.
    EXPECT_EQ(Values(reinforced), (std::vector<std::intptr_t>{1, 4}));
    ASSERT_EQ(f->arrivedGroups[0].Count(), 2u);
    const UnitGroup& g = f->arrivedGroups[0].Head()->value;
    EXPECT_EQ(g.units.Count(), 2u);
    EXPECT_EQ(g.column, 2);
    EXPECT_EQ(g.row, 3);
    EXPECT_TRUE(f->arrivedGroups[1].Empty());
    // Left over are the one for 08:00, the other side's and the one with no chance, so a second
    // call reports nothing.
    EXPECT_EQ(f->reinforcements.Count(), 3u);

    IntList none;
    EXPECT_EQ(f->ArriveReinforcements(none).Std(), "");
}

TEST_F(TurnStartTest, TwoArrivalsAtTheHeadAreBothPositionOne)
{
    f.AddReinforcement(DateTime{1942, 7, 1, 0}, {inf1});
    f.AddReinforcement(DateTime{1942, 7, 1, 0}, {inf2});
    f->ArriveReinforcements(reinforced);
    // Each arrival is removed at once, so the second one has moved to the head by the time it
    // fires. Taking off position 1 twice in a row removes both.
    EXPECT_EQ(Values(reinforced), (std::vector<std::intptr_t>{1, 1}));
    EXPECT_TRUE(f->reinforcements.Empty());
}

TEST_F(TurnStartTest, ReleasesFreeTheOrganisationsFixedUnits)
{
    Unit& a = f.Place(inf1, 1, 1);
    Unit& b = f.Place(inf2, 3, 2);
    Unit& c = f.Place(inf3, 4, 2);
    for (Unit* u : {&a, &b, &c}) u->SetStatus(StatusFixed);
    Unit& t = f.Place(tank, 5, 3);
    t.SetStatus(StatusFixed);
    AddRelease(panzer, DateTime{1942, 7, 1, 0}, 100);  // the other side's: stays
    AddRelease(first, DateTime{1942, 7, 12, 6}, 100);
    // A trigger alone does not fire here: with a probability of 0 the record stays on the list,
    // and its unit stays fixed.
    AddRelease(second, DateTime{1942, 7, 12, 6}, 0, true);  // triggered, no chance by date
    AddRelease(inf3, DateTime{1942, 7, 13, 0}, 100);        // tomorrow

    EXPECT_EQ(f->ApplyReleases(released, hexes).Std(), "*** Units that have been released ***\n    1st Rifle\n");
    // The other side's release keeps position 1, so the one that fires stands at 2.
    EXPECT_EQ(Values(released), (std::vector<std::intptr_t>{2}));
    EXPECT_FALSE(a.HasStatus(StatusFixed));
    EXPECT_FALSE(b.HasStatus(StatusFixed));
    EXPECT_TRUE(c.HasStatus(StatusFixed));
    EXPECT_TRUE(t.HasStatus(StatusFixed));
    // Only the hexes of freed units are named, one for each unit of the 1st Rifle.
    EXPECT_EQ(Pairs(hexes), (std::vector<Pair>{{1, 1}, {3, 2}}));
    EXPECT_EQ(f->releases.Count(), 3u);

    IntList none;
    EXPECT_EQ(f->ApplyReleases(none, hexes).Std(), "");
}

TEST_F(TurnStartTest, ReleaseOfOneUnitTypeEndsWithItsFirstUnit)
{
    Unit& a = f.Place(inf1, 1, 1);
    Unit& b = f.Place(inf1, 2, 1);
    a.SetStatus(StatusFixed);
    b.SetStatus(StatusFixed);
    IntList list;
    // The list holds integers, so the node's address is stored as one. The cast to the base class
    // comes first because a base part need not have the same address as the whole object.
    list.ListAppend(reinterpret_cast<std::intptr_t>(static_cast<OobNode*>(inf1)));
    f->ReleaseOrganizations(list, hexes);
    // For a single unit type the search stops at the first unit found, so its second unit on the
    // map stays fixed. The list of organizations is emptied on the way.
    EXPECT_FALSE(a.HasStatus(StatusFixed));
    EXPECT_TRUE(b.HasStatus(StatusFixed));
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(Pairs(hexes), (std::vector<Pair>{{1, 1}}));
}

TEST_F(TurnStartTest, WithdrawalsWarnWaitAndRemove)
{
    f.Place(inf1, 1, 1);
    f.Place(inf2, 1, 1);
    // An isolated unit is passed over, so this one remains while its regiment's other unit leaves.
    f.Place(inf2, 2, 2).SetStatus(StatusIsolated);  // cut off: stays
    f.Place(inf3, 3, 3);
    // From 06:00 on the 12th to 12:00 on the 13th is 30 hours, too early for the warning that the
    // next record gets at exactly 24.
    AddWithdrawal(second, DateTime{1942, 7, 13, 12}, 100);  // in 30 hours: silent
    AddWithdrawal(second, DateTime{1942, 7, 13, 6}, 100);   // in 24 hours
    AddWithdrawal(panzer, DateTime{1942, 7, 1, 0}, 100);    // the other side's
    AddWithdrawal(army, DateTime{1942, 7, 12, 6}, 0);       // due, chance fails
    AddWithdrawal(first, DateTime{1942, 7, 12, 0}, 100);

    EXPECT_EQ(f->ApplyWithdrawals(withdrawn, hexes).Std(),
              "*** Withdrawal in 24 hours for ***\n    2nd Rifle\n"
              "*** Withdrawal is pending for ***\n    5th Army\n"
              "*** Units that have been withdrawn ***\n    1st Rifle\n");
    // Withdrawal records are not removed when they fire, so the position is simply the fifth place
    // in the list.
    EXPECT_EQ(Values(withdrawn), (std::vector<std::intptr_t>{5}));
    EXPECT_TRUE(f->HexStackCell(1, 1).Empty());
    EXPECT_EQ(f->HexStackCell(2, 2).Count(), 1u);
    EXPECT_EQ(f->HexStackCell(3, 3).Count(), 1u);
    // Two units left this hex, yet it is named once.
    EXPECT_EQ(Pairs(hexes), (std::vector<Pair>{{1, 1}}));
    // The record stays, sure to withdraw later arrivals.
    ASSERT_EQ(f->withdrawals.Count(), 5u);
    EXPECT_EQ(f->withdrawals.Tail()->value.probability, 100);

    // Nothing left to withdraw: no line, no position.
    f->withdrawals.Tail()->value.probability = 50;
    f->HexStackCell(2, 2).Head()->value.ClearStatus(StatusIsolated);
    // Hands the remaining records of side 0 to the other side's division, which silences their
    // warnings. The third record already belongs to it.
    f->withdrawals.Head()->value.organization = panzer;
    f->withdrawals.Head()->next->value.organization = panzer;
    f->withdrawals.Head()->next->next->next->value.organization = panzer;
    IntList again;
    const std::uint32_t seed = SeedForDraws({{0.0, 0.5}});
    SetRandomSeed(seed);
    EXPECT_EQ(f->ApplyWithdrawals(again, hexes).Std(), "*** Units that have been withdrawn ***\n    1st Rifle\n");
    EXPECT_TRUE(f->HexStackCell(2, 2).Empty());
    // Firing has raised the chance from 50 back to 100.
    EXPECT_EQ(f->withdrawals.Tail()->value.probability, 100);
    IntList none;
    // The record is still due and certain, but no unit of the division is left on the map, so
    // nothing is reported.
    EXPECT_EQ(f->ApplyWithdrawals(none, hexes).Std(), "");
    EXPECT_TRUE(none.Empty());
}

TEST_F(TurnStartTest, SingleUseUnitsOfBothSidesAreRemoved)
{
    // The flag sits on the unit type, so it covers every unit placed from it, on either side.
    inf2->flags |= OobFlagSingleUse;
    tank->flags |= OobFlagSingleUse;
    f.Place(inf1, 1, 1);
    f.Place(inf2, 1, 1);
    f.Place(inf2, 1, 1);
    f.Place(tank, 4, 0);
    EXPECT_TRUE(f->HasSingleUseUnits());
    // Under this rule the units count only in the assault phase, while the check above, made
    // before it was set, succeeds in the movement phase.
    f->SetOptionalRules(RuleManualDefensiveFire);
    for (int phase : {MovementPhase, DefensiveFirePhase, OffensiveFirePhase}) {
        f->turnState.phase = phase;
        EXPECT_FALSE(f->HasSingleUseUnits()) << phase;
    }
    f->turnState.phase = AssaultPhase;
    EXPECT_TRUE(f->HasSingleUseUnits());

    EXPECT_EQ(f->RemoveSingleUseUnits(hexes).Std(), "*** Single Use units have been removed ***\n");
    // Named once for each removed unit, so (1,1) appears twice; the ordinary unit there remains.
    EXPECT_EQ(Pairs(hexes), (std::vector<Pair>{{1, 1}, {1, 1}, {4, 0}}));
    EXPECT_EQ(f->HexStackCell(1, 1).Count(), 1u);
    EXPECT_FALSE(f->HasSingleUseUnits());
    PairList none;
    EXPECT_EQ(f->RemoveSingleUseUnits(none).Std(), "");
}

TEST_F(TurnStartTest, FixedUnitsSpottedByTheEnemyAreReleasedWithTheirTrigger)
{
    Unit& seen = f.Place(inf1, 1, 1);
    Unit& sibling = f.Place(inf2, 4, 3);
    Unit& contact = f.Place(inf3, 2, 2);
    for (Unit* u : {&seen, &sibling, &contact}) u->SetStatus(StatusFixed);
    // The first index is the side that looks. A state of 1 frees a fixed unit, while 2 does not.
    f->spotState[1].At(1, 1) = 1;
    f->spotState[1].At(2, 2) = 2;
    f->spotState[0].At(4, 3) = 1;  // own side's view does not count
    AddRelease(army, DateTime{1942, 8, 1, 0}, 100);         // not triggered
    // Neither the August date nor the probability of 0 holds this back, because being spotted
    // fires a triggered release by itself.
    AddRelease(first, DateTime{1942, 8, 1, 0}, 0, true);

    EXPECT_EQ(f->ReleaseFixedUnits(released, hexes).Std(), "*** Units that have been released ***\n    1st Rifle\n");
    EXPECT_FALSE(seen.HasStatus(StatusFixed));
    EXPECT_FALSE(sibling.HasStatus(StatusFixed));  // by the triggered release
    EXPECT_TRUE(contact.HasStatus(StatusFixed));
    // The army's untriggered release stays at position 1, so the division's stands at 2 when it
    // fires and is removed.
    EXPECT_EQ(Values(released), (std::vector<std::intptr_t>{2}));
    EXPECT_EQ(Pairs(hexes), (std::vector<Pair>{{1, 1}, {4, 3}}));
    EXPECT_EQ(f->releases.Count(), 1u);

    // A spotted fixed unit without a triggered release is only freed itself.
    contact.status = StatusFixed;
    f->spotState[1].At(2, 2) = 1;
    // The unit belongs to the army, but the army's release is not triggered. The unit is therefore
    // freed with no report line, and the release stays.
    EXPECT_EQ(f->ReleaseFixedUnits(released, hexes).Std(), "");
    EXPECT_FALSE(contact.HasStatus(StatusFixed));
}

TEST_F(TurnStartTest, StrategyDecisionAddsTheChosenOperationsReinforcements)
{
    Strategy s;
    s.name.AssignText("Counter-attack");
    s.side = 0;
    s.date = DateTime{1942, 7, 12, 6};
    Operation op;
    op.name.AssignText("Attack");
    Reinforcement now;
    now.date = DateTime{1942, 7, 12, 0};
    now.probability = 100;
    AppendUnitCopy(now.group.units, Unit::UnitFromType(inf3));
    // Copied before the date changes, so both records bring the same unit. Only the one dated 12
    // July is due.
    Reinforcement later = now;
    later.date = DateTime{1942, 7, 14, 0};
    AppendReinforcement(op.reinforcements, later);
    AppendReinforcement(op.reinforcements, now);
    AppendOperation(s.operations, op);
    Strategy other = s;
    other.side = 1;
    // Put first in the list so that the search for a due decision has to skip the other side's
    // entry.
    AppendStrategy(f->strategies, other);
    AppendStrategy(f->strategies, s);
    f.AddReinforcement(DateTime{1942, 9, 1, 0}, {inf1});

    StrategyList::Node* due = f->DueStrategyDecision();
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->value.side, 0);
    IntList arrived;
    f->ApplyStrategyDecision(&due->value.operations.Head()->value, due, arrived);
    // The list already held one record; the operation adds the later one at 2 and the due one at
    // 3. The due one arrives at once and is removed, which leaves 2.
    EXPECT_EQ(Values(arrived), (std::vector<std::intptr_t>{3}));
    EXPECT_EQ(f->reinforcements.Count(), 2u);
    EXPECT_EQ(f->arrivedGroups[0].Count(), 1u);
    EXPECT_EQ(f->strategies.Count(), 1u);
    EXPECT_EQ(f->DueStrategyDecision(), nullptr);

    // No operation chosen: the decision is only taken off.
    f->turnState.sideToMove = 1;
    due = f->DueStrategyDecision();
    ASSERT_NE(due, nullptr);
    f->ApplyStrategyDecision(nullptr, due, arrived);
    EXPECT_TRUE(f->strategies.Empty());
    EXPECT_EQ(f->reinforcements.Count(), 2u);
}

TEST(TurnLength, ADayOrMoreCarriesDaysMonthsAndYears)
{
    struct Case {
        DateTime from;
        int hours;
        DateTime to;
    };
    // In the third case 45 days pass: 11 to the end of December, 31 for January and 3 more give 3
    // February, and the 5 hours remain. The last case needs February 1942 to have 28 days.
    const Case cases[] = {
        {DateTime{1942, 7, 12, 6}, 24, DateTime{1942, 7, 13, 6}},
        {DateTime{1942, 7, 31, 20}, 48, DateTime{1942, 8, 2, 20}},
        {DateTime{1942, 12, 20, 0}, 24 * 45 + 5, DateTime{1943, 2, 3, 5}},
        {DateTime{1942, 2, 28, 23}, 1, DateTime{1942, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        DateTime d = c.from;
        d.AddHours(c.hours);
        EXPECT_EQ(d, c.to) << c.hours;
    }
}
