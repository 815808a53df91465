/*
 * Checks how land and air units win back fatigue, strength, morale, transport or their place on
 * the map. The tests put units on a small battle, call the rule methods through f, then compare
 * the report text, the unit fields and the positions written to the output lists. Where a rule
 * rolls, a ScriptedRandom supplies the draws, listed in the order in which units are visited and
 * rolls are made. A change to either order therefore upsets the expected numbers even if the
 * formulas stay the same.
 */
#include "tests/rules/ScriptedRandom.h"
#include "tests/rules/TurnEventsFixture.h"

namespace {

class RecoveryTest : public TurnEventsTest {
protected:
    RecoveryTest()
    {
        inf = Type(0, ClassINF, MobilityFT, "Rifles");
        // The fatigue setting of 10 appears as the factor 10 + 1 = 11 in the sums traced in the
        // tests. Changing it means working out those draws again.
        f->parameters.fatigueRecovery = 10;
        f->parameters.unitRecovery[0] = 1;
    }
    OobUnit* inf;
    // Output list of the calls under test. GoogleTest builds a new fixture for each test, so it
    // starts empty.
    PairList hexes;
};

TEST_F(RecoveryTest, RestingUnitRecoversFatigueAndLossesBusyOneDoesNot)
{
    Unit& rested = Put(inf, 2, 2);
    rested.fatigue = 50;
    rested.strength = 5;
    Unit& busy = Put(inf, 3, 3, StatusActive | StatusInCombat);
    busy.fatigue = 50;
    busy.strength = 5;
    // Fatigue: trunc(0.5 x 11 x 2) = 11. Losses: trunc(0.5 x 6 x 1 x 1 x 2) = 6,
    // and RandomRound(6, 100) with 0.05 gives 1. The busy unit draws nothing.
    ScriptedRandom draws({0.5, 0.5, 0.05});
    EXPECT_EQ(Text(f->UnitRecovery(hexes)),
              "1 unit recovered fatigue\n1 unit recovered losses\n    Rifles at (2, 2)\n");
    EXPECT_EQ(rested.fatigue, 39);
    EXPECT_EQ(rested.strength, 6);
    EXPECT_EQ(busy.fatigue, 50);
    EXPECT_EQ(busy.strength, 5);
    // Having been busy costs the unit this recovery, and the same call then takes the activity
    // marks off it.
    EXPECT_FALSE(busy.HasStatus(StatusActive | StatusInCombat));
    EXPECT_TRUE(hexes.ContainsPair(2, 2));
}

TEST_F(RecoveryTest, NightFatigueGainsUpToTheLimit)
{
    f->optionalRules = RuleNightFatigue;
    f->turnState.date.hour = 2;  // before dawn + one day turn
    ASSERT_TRUE(f->IsFatigueNight());
    Unit& worker = Put(inf, 2, 2, StatusDiggingIn);
    worker.fatigue = 295;
    ScriptedRandom draws({0.99});  // trunc(0.99 x 11 x 2) = 21
    EXPECT_EQ(Text(f->UnitRecovery(hexes)), "1 unit gained fatigue\n");
    // 295 + 21 would be 316, so the gain is cut off at 300.
    EXPECT_EQ(worker.fatigue, 300);
}

TEST_F(RecoveryTest, FatigueNightHours)
{
    auto& p = f->parameters;
    p.dawnHour = 4, p.duskHour = 18, p.dayTurnHours = 2, p.nightTurnHours = 4, p.hasDawnDusk = true;
    // Night ends at dawn plus one day turn, 4 + 2 = 6: hour 5 still counts and hour 6 does not.
    // Hour 23 does not count either, although it lies past dusk at 18.
    for (auto [hour, night] : {std::pair{0, true}, {5, true}, {6, false}, {23, false}}) {
        f->turnState.date.hour = hour;
        EXPECT_EQ(f->IsFatigueNight(), night) << hour;
    }
    p.hasDawnDusk = false;
    f->turnState.date.hour = 22;
    EXPECT_TRUE(f->IsFatigueNight());
}

TEST_F(RecoveryTest, MinedHexesAndSupplyUnitsKeepTheirState)
{
    Unit& mined = Put(inf, 2, 2, StatusActive | StatusInCombat);
    mined.fatigue = 40;
    f->SetHexFlags(2, 2, HexMines1);
    Unit& supply = Put(Type(0, ClassSUP), 4, 4);
    supply.strength = 1;
    // An empty script: neither unit is expected to reach a roll.
    ScriptedRandom none({});
    EXPECT_EQ(Text(f->UnitRecovery(hexes)), "");
    EXPECT_TRUE(mined.HasStatus(StatusActive | StatusInCombat));
    EXPECT_EQ(supply.strength, 1);
}

TEST_F(RecoveryTest, FlownAirUnitOnlyLosesItsActiveBit)
{
    OobUnit* fighter = Type(0, ClassFI, MobilityAIR, "Yaks");
    Unit& a = f.AddAirUnit(fighter);
    // The active bit is what holds recovery back here: fatigue stays at 30 and the flown bit
    // survives. The next test has a flown unit without that bit, and it does recover.
    a.status = StatusActive | StatusFlown;
    a.fatigue = 30;
    ScriptedRandom none({});
    f->AirUnitRecovery();
    EXPECT_EQ(a.status, StatusFlown);
    EXPECT_EQ(a.fatigue, 30);
}

TEST_F(RecoveryTest, AirUnitRecoveryRalliesAndReturnsFromItsMission)
{
    OobUnit* fighter = Type(0, ClassFI, MobilityAIR, "Yaks");
    OobUnit* once = Type(0, ClassFI, MobilityAIR, "Rockets");
    once->flags |= OobFlagSingleUse;
    f->parameters.airAvailability[0] = 10;
    Unit& broken = f.AddAirUnit(fighter);
    broken.status = StatusBroken;
    // Added second, so its two draws follow the rally die of the broken unit. That unit has no
    // fatigue set and takes no draw for it.
    Unit& flown = f.AddAirUnit(once);
    flown.status = StatusFlown;
    flown.fatigue = 20;
    // Morale 4 with broken status counts 3: a 3 rallies to disrupted. Then
    // fatigue trunc(0.5 x 22) = 11, and availability 10 > 0.2 x 100 fails.
    ScriptedRandom draws({ScriptedRandom::Die(3), 0.5, 0.2});
    f->AirUnitRecovery();
    EXPECT_EQ(broken.status, StatusDisrupted);
    EXPECT_EQ(flown.fatigue, 9);
    EXPECT_EQ(flown.status, StatusFlown | StatusFixed);
}

TEST_F(RecoveryTest, LowVisibilityGroundsEveryReadyAirUnit)
{
    f->optionalRules = RuleLowVisibilityAirEffects;
    f->visibility = 1;
    f->parameters.airLimit[0] = 0;
    OobUnit* fighter = Type(0, ClassFI, MobilityAIR, "Yaks");
    for (int i = 0; i < 3; ++i) f.AddAirUnit(fighter);
    // The enemy unit starts grounded, so the check below can tell lifting its grounding from
    // leaving it alone.
    f.AddAirUnit(Type(1, ClassFI, MobilityAIR, "Bf 109")).status = StatusOutOfSupply;
    f->LowVisibilityAirLimit();
    EXPECT_EQ(f->ReadyAirUnitCount(), 0);
    for (const Unit& u : f->airUnits)
        EXPECT_EQ(u.HasStatus(StatusOutOfSupply), u.UnitSide() == 0) << "the enemy's grounding is lifted";
    // Half the units may fly at 50 per cent.
    f->parameters.airLimit[0] = 50;
    f->LowVisibilityAirLimit();
    // 50 per cent of side 0's three units is 1.5, cut to 1. Counting the enemy's unit as well
    // would give 2.
    EXPECT_EQ(f->AirSortieLimit(), 1);
    // All three units were grounded by the first call, so the second one must also release a unit,
    // not just ground more.
    EXPECT_EQ(f->ReadyAirUnitCount(), 1);
}

TEST_F(RecoveryTest, AirLossRecoveryReportsPositionsOverTheWholeList)
{
    OobUnit* enemy = Type(1, ClassFI, MobilityAIR, "Bf 109");
    OobUnit* fighter = Type(0, ClassFI, MobilityAIR, "Yaks", 10);
    f->parameters.unitRecovery[0] = 50;
    // The enemy stands first in the list and is below strength too, yet it uses none of the three
    // draws.
    f.AddAirUnit(enemy).strength = 1;
    f.AddAirUnit(fighter).strength = 4;
    f.AddAirUnit(fighter).strength = 4;
    // 50 > 0.3 x 100: RandomRound(50 x 6, 100) = 3; 50 > 0.6 x 100 fails.
    ScriptedRandom draws({0.3, 0.0, 0.6});
    IntList air;
    EXPECT_EQ(Text(f->AirLossRecovery(air)), "1 air unit recovered losses\n");
    ASSERT_EQ(air.Count(), 1u);
    // Positions count from 1 and include the enemy's units: the recovered fighter is first of its
    // side but second in the list.
    EXPECT_EQ(air.Head()->value, 2);
    EXPECT_EQ(f->airUnits.Head()->next->value.strength, 7);
}

class RestoreTest : public RecoveryTest {
protected:
    RestoreTest()
    {
        hq = Type(0, ClassHQ, MobilityMOT, "Div HQ");
        hq->morale = 6;
        // Gives the formation a hex on the map, which is where its restored headquarters appear.
        Put(inf, 5, 5);
    }
    // Returns a reference to the copy held in the list, so a caller can still change the status of
    // the eliminated unit.
    Unit& Eliminate(OobUnit* type) { return AppendUnitCopy(f->eliminatedUnits, Unit::UnitFromType(type))->value; }
    OobUnit* hq;
    IntList restored;
};

TEST_F(RestoreTest, RestoredHeadquartersReportTheirPositionAtTheMoment)
{
    // Being eliminated while broken does not spoil the return: a roll of 6 against morale 6 still
    // succeeds.
    Eliminate(hq).status = StatusBroken | StatusEliminatedSent;
    Eliminate(inf);
    Eliminate(hq);
    ScriptedRandom draws({ScriptedRandom::Die(6, 12), 0.5, ScriptedRandom::Die(1, 12), 0.0});
    EXPECT_EQ(Text(f->RestoreUnits(hexes, restored)), "Restore Div HQ at (5, 5)\nRestore Div HQ at (5, 5)\n");
    std::vector<std::intptr_t> positions(restored.begin(), restored.end());
    // The second headquarters was third in the list, but restoring the first moved it up to
    // position 2. The infantry between them stays eliminated and uses no draw.
    EXPECT_EQ(positions, (std::vector<std::intptr_t>{1, 2}));
    EXPECT_EQ(f->eliminatedUnits.Count(), 1u);
    const Unit& top = Top(5, 5);
    EXPECT_EQ(top.strength, 4);  // 40 per cent
    // No supply source reaches the hex: the restored HQ is isolated.
    EXPECT_EQ(top.status, StatusDisrupted | StatusIsolated);
    // The last unit restored lies on top. Below it is the first one, whose draw of 0.5 gave
    // strength 5 where 0.0 gave 4.
    EXPECT_EQ(f->HexStackCell(5, 5).Head()->next->value.strength, 5);
    EXPECT_TRUE(hexes.ContainsPair(5, 5));
}

TEST_F(RestoreTest, MoraleZeroNeverReturnsAndNoHexMeansNoReturn)
{
    hq->morale = 0;
    Eliminate(hq);
    {
        // Even the lowest roll, 1, is above morale 0. The inner block ends this script before the
        // next one is set up.
        ScriptedRandom draws({ScriptedRandom::Die(1, 12)});
        EXPECT_EQ(Text(f->RestoreUnits(hexes, restored)), "");
    }
    hq->morale = 6;
    // The formation's only hex is water for the HQ's mobility.
    f->parameters.moveCost[TerrainClear][MobilityMOT] = 0;
    // The same roll now passes against morale 6, so only the lack of an enterable hex keeps the
    // headquarters eliminated.
    ScriptedRandom draws({ScriptedRandom::Die(1, 12)});
    EXPECT_EQ(Text(f->RestoreUnits(hexes, restored)), "");
    EXPECT_TRUE(restored.Empty());
    EXPECT_EQ(f->eliminatedUnits.Count(), 1u);
}

TEST_F(RecoveryTest, UnitsOnFootRegainTransportWithTheirHeadquarters)
{
    OobUnit* hq = Type(0, ClassHQ, MobilityMOT, "Div HQ");
    Put(inf, 2, 2, StatusOnFoot);
    Put(inf, 2, 2, StatusOnFoot);
    Put(hq, 2, 2);
    Put(inf, 4, 4, StatusOnFoot);
    // The report counts units, not hexes: both riflemen share (2, 2) with the headquarters. The
    // unit at (4, 4) has none beside it and stays on foot.
    EXPECT_EQ(Text(f->TransportRecovery(hexes)), "2 units regained transportation\n");
    EXPECT_FALSE(Top(2, 2).HasStatus(StatusOnFoot));
    EXPECT_TRUE(Top(4, 4).HasStatus(StatusOnFoot));
    EXPECT_TRUE(hexes.ContainsPair(2, 2));
    EXPECT_FALSE(hexes.ContainsPair(4, 4));
}

}  // namespace
