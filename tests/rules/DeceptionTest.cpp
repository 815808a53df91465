/*
 * Checks deception units from the moment they leave a hex stack until they are recalled or
 * detected, and then the signals events between headquarters. The fixture gives both sides a
 * deception type and a range of 2. The command tests pass a list node to the deploy command and
 * read back its refusal text, which is empty on success. The event tests fill the deployed lists
 * directly and run the event step with scripted random draws, so they fix both the outcome of a
 * chance and whether one is taken at all.
 */
#include "tests/rules/ScriptedRandom.h"
#include "tests/rules/TurnEventsFixture.h"

namespace {

class DeceptionTest : public TurnEventsTest {
protected:
    DeceptionTest() : TurnEventsTest(12, 12)
    {
        dummy = Type(0, ClassINF, MobilityFT, "Dummy");
        dummy->flags |= OobFlagDeception;
        enemyDummy = Type(1, ClassINF, MobilityFT, "Decoy");
        enemyDummy->flags |= OobFlagDeception;
        f->parameters.deceptionRange[0] = 2;
        f->parameters.deceptionRange[1] = 2;
    }
    UnitNode* Node(int x, int y) { return f->HexStackCell(x, y).Head(); }
    UnitNode* Deployed(int x, int y) { return f->DeceptionUnitCell(x, y).Head(); }
    std::string Deploy(UnitNode* node, int fx, int fy, int tx, int ty, bool redeploy)
    {
        String report;
        return Text(f->DeployDeceptionCommand(report, node, fx, fy, tx, ty, redeploy));
    }
    void Midnight() { f->turnState.date.hour = 0; }
    OobUnit *dummy, *enemyDummy;
    PairList hexes;
};

TEST_F(DeceptionTest, DeployAndRedeployRanges)
{
    Put(dummy, 1, 1);
    // Both hexes are in one column, so the distance is 7 - 1 = 6, exactly the limit for a first
    // deployment at range 2.
    EXPECT_EQ(Deploy(Node(1, 1), 1, 1, 1, 7, false), "");  // 3 x R
    EXPECT_TRUE(f->HexStackCell(1, 1).Empty());
    // Asserted rather than expected, because the next line dereferences the node.
    ASSERT_NE(Deployed(1, 7), nullptr);
    Unit& d = Deployed(1, 7)->value;
    EXPECT_EQ(d.usedMovement, f->MovementAllowance(d));
    // Deployed this turn: no redeployment.
    EXPECT_EQ(Deploy(Deployed(1, 7), 1, 7, 1, 5, true), "Deception Units cannot move and deploy in same turn");
    // Giving the movement back lifts the same-turn refusal, so the later checks can be reached.
    d.usedMovement = 0;
    // A distance of 6 was allowed for the first deployment but is too far for a redeployment. The
    // next target is 4 away, passes the range check and meets the midnight rule, so range is
    // tested before the hour.
    EXPECT_EQ(Deploy(Deployed(1, 7), 1, 7, 1, 1, true), "Distance exceeds valid range for deploying Deception Units");
    EXPECT_EQ(Deploy(Deployed(1, 7), 1, 7, 1, 3, true), "Deception Units can only be redeployed on midnight turn");
    Midnight();
    EXPECT_EQ(Deploy(Deployed(1, 7), 1, 7, 1, 3, true), "");
    EXPECT_EQ(f->DeceptionUnitCell(1, 7).Count(), 0u);
    EXPECT_EQ(f->DeceptionUnitCell(1, 3).Count(), 1u);
}

TEST_F(DeceptionTest, RefusalsInTheirOrder)
{
    Put(Type(0, ClassINF), 1, 1);
    EXPECT_EQ(Deploy(Node(1, 1), 1, 1, 1, 2, false), "Unit is not a Deception Unit");
    Unit& moved = Put(dummy, 2, 2);
    moved.usedMovement = 1;
    EXPECT_EQ(Deploy(f->HexStackCell(2, 2).Head(), 2, 2, 2, 3, false),
              "Deception Units cannot move and deploy in same turn");
    // Movement is restored first, so that the fixed status alone causes the next refusal.
    moved.usedMovement = 0;
    moved.status = StatusFixed;
    EXPECT_EQ(Deploy(f->HexStackCell(2, 2).Head(), 2, 2, 2, 3, false), "Fixed Deception Units cannot deploy");
    EXPECT_EQ(f->HexStackCell(2, 2).Count(), 1u);
    // The reason is program-wide and goes back to its start-up value with the others.
    EXPECT_EQ(DeceptionErrorText.Std(), "Fixed Deception Units cannot deploy");
    ResetModelGlobals();
    EXPECT_EQ(DeceptionErrorText.Std(), "");
}

// Hexes come from the dialog, the computer opponent and network records: a
// hex off the map, or a node that is not in the named list, changes nothing.
TEST_F(DeceptionTest, OffMapHexesAndStrayNodesAreRefused)
{
    Put(dummy, 0, 0);
    EXPECT_EQ(Deploy(Node(0, 0), 0, 0, -1, 0, false), "Deception Units cannot deploy off the map");
    EXPECT_EQ(Deploy(Node(0, 0), 0, 0, 0, 12, false), "Deception Units cannot deploy off the map");
    Midnight();
    // With redeploy set, the node is looked up in the deployed list of the hex. This one is still
    // in the ordinary stack, so it counts as a stray even though the coordinates are right.
    EXPECT_EQ(Deploy(Node(0, 0), 0, 0, 1, 1, true), "Unit is not in the hex");
    EXPECT_EQ(Deploy(Node(0, 0), 3, 3, 1, 1, false), "Unit is not in the hex");
    EXPECT_EQ(Deploy(nullptr, 0, 0, 1, 1, false), "Unit is not a Deception Unit");
    EXPECT_EQ(f->HexStackCell(0, 0).Count(), 1u);
}

TEST_F(DeceptionTest, RecalledUnitMovesBackToTheStackOnce)
{
    // The copies go straight into the deployed list, one for each side, so neither carries the
    // spent movement that the deploy command would leave.
    AppendUnitCopy(f->DeceptionUnitCell(4, 4), Unit::UnitFromType(dummy));
    AppendUnitCopy(f->DeceptionUnitCell(4, 4), Unit::UnitFromType(enemyDummy));
    Put(Type(0, ClassINF, MobilityFT, "Rifles"), 4, 4);
    // The enemy's unit is drawn for (at 0 per cent) before the recall.
    ScriptedRandom draws({0.0});
    EXPECT_EQ(Text(f->DeceptionEvents(hexes)), "Deception Unit recalled at (4, 4)\n");
    EXPECT_EQ(f->HexStackCell(4, 4).Count(), 2u);
    // The recalled unit goes in above the Rifles that were already in the stack.
    EXPECT_EQ(Top(4, 4).type, dummy);
    // Only the enemy's unit is left deployed.
    ASSERT_EQ(f->DeceptionUnitCell(4, 4).Count(), 1u);
    EXPECT_EQ(Deployed(4, 4)->value.type, enemyDummy);
    EXPECT_TRUE(hexes.ContainsPair(4, 4));
}

TEST_F(DeceptionTest, DetectionNeedsAFriendlyHexInTheEnemysRange)
{
    // A unit is found when the draw is below 30 / 100. Below, 0.3 is not under the limit and the
    // first unit survives, while 0.29 is under it and the second is found.
    f->parameters.deceptionDetect[1] = 30;
    AppendUnitCopy(f->DeceptionUnitCell(6, 6), Unit::UnitFromType(enemyDummy));
    AppendUnitCopy(f->DeceptionUnitCell(6, 6), Unit::UnitFromType(enemyDummy));
    {
        ScriptedRandom none({});  // no hex of side 0 within 2
        EXPECT_EQ(Text(f->DeceptionEvents(hexes)), "");
    }
    // Side 0 now holds a hex at distance 2, just inside the range, so the search takes place.
    Put(Type(0, ClassINF), 6, 8);
    {
        // The first unit survives, the second is found; one per hex.
        ScriptedRandom draws({0.3, 0.29});
        EXPECT_EQ(Text(f->DeceptionEvents(hexes)), "Deception Unit detected at (6, 6)\n");
    }
    EXPECT_EQ(f->DeceptionUnitCell(6, 6).Count(), 1u);
    // A hex held by the enemy's real units is never searched.
    Put(Type(1, ClassINF), 6, 6);
    ScriptedRandom none({});
    EXPECT_EQ(Text(f->DeceptionEvents(hexes)), "");
}

TEST_F(DeceptionTest, HasDeceptionUnitsAndTheMidnightLines)
{
    EXPECT_FALSE(f->HasDeceptionUnits());
    Put(dummy, 3, 3);
    EXPECT_TRUE(f->HasDeceptionUnits());
    // The answer depends on the side to move: side 0's unit at (3, 3) does not count for side 1. A
    // unit still in a stack and one already deployed both count for their owner.
    f->turnState.sideToMove = 1;
    EXPECT_FALSE(f->HasDeceptionUnits());
    AppendUnitCopy(f->DeceptionUnitCell(5, 5), Unit::UnitFromType(enemyDummy));
    EXPECT_TRUE(f->HasDeceptionUnits());
    Midnight();
    EXPECT_TRUE(f->CanRedeployDeception());
    // The hour is still midnight here, so the phase alone turns the answer to false.
    f->turnState.phase = OffensiveFirePhase;
    EXPECT_FALSE(f->CanRedeployDeception());
}

class SignalsTest : public DeceptionTest {
protected:
    SignalsTest()
    {
        enemyHq = Type(1, ClassHQ, MobilityMOT, "Korps HQ");
        // With a soft range of 3, SIGINT reaches 2 x 3 = 6 hexes and jamming is tested within 3.
        enemyHq->softRange = 3;
        ownHq = Type(0, ClassHQ, MobilityMOT, "Army HQ");
        ownHq->softRange = 3;
    }
    OobUnit *enemyHq, *ownHq;
};

TEST_F(SignalsTest, NoElectronicWarfareMeansNoDraw)
{
    // The headquarters are 2 hexes apart, near enough for both events, so only the unset
    // electronic warfare values keep them from happening.
    Put(enemyHq, 5, 5);
    Put(ownHq, 5, 7);
    ScriptedRandom none({});
    EXPECT_EQ(Text(f->SignalsEvents(hexes)), "");
}

TEST_F(SignalsTest, SigintFindsUnseenEnemyHqAndJammingCutsCommand)
{
    // At 40 per cent a draw below 0.4 succeeds, so the scripted 0.39 and 0.1 both do.
    f->parameters.electronicWarfare[0] = 40;
    f->parameters.electronicWarfare[1] = 40;
    // The distance is 7 - 2 = 5: inside the SIGINT reach of 6 but outside the jamming range of 3.
    // The jamming therefore needs the infantry at (5, 5).
    Put(enemyHq, 5, 2);    // within 2 x 3 of (5, 7)
    Put(enemyHq, 9, 9);    // seen already: never drawn for
    f->spotState[0].At(9, 9) = 2;
    Put(ownHq, 5, 7);      // enemy within 3: (5, 5)
    Put(Type(1, ClassINF), 5, 5);
    Put(ownHq, 0, 11, StatusOutOfSupply);  // already out of command
    // Columns outer: (0, 11) no draw; (5, 2) SIGINT 0.39; (5, 7) jamming 0.1.
    ScriptedRandom draws({0.39, 0.1});
    EXPECT_EQ(Text(f->SignalsEvents(hexes)),
              "SIGINT detects enemy HQ at (5, 2)\nEnemy jamming affects HQ at (5, 7)\n");
    EXPECT_EQ(f->spotState[0].At(5, 2), 2);
    EXPECT_TRUE(f->TestHexFlag(5, 2, HexReconSpotted));
    EXPECT_TRUE(Top(5, 7).HasStatus(StatusOutOfSupply));
    EXPECT_TRUE(hexes.ContainsPair(5, 2));
    EXPECT_TRUE(hexes.ContainsPair(5, 7));
}

}  // namespace
