/*
 * Tests how GameAiMove picks a posture for the computer side, issues orders to formations and
 * later changes or withholds them. The fixture builds the order of battle only; each test then
 * decides which units and objectives stand where. RebuildAiMaps comes after the placing wherever a
 * decision reads enemy distances or areas, and the outcome is read from the order list of side 0
 * or from the return value. Several tests run a table of cases on one shared fixture object, so
 * their loops first undo what the previous case left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/GameAiMove.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

// A Russian army of two divisions (side 0, moving) west of an Axis division
// on an open map.
class AiPostureTest : public ModelGlobalsTest {
protected:
    explicit AiPostureTest(int columns = 20, int rows = 20) : f(columns, rows)
    {
        // Clear terrain costs 2 for every mobility class, while water gets a cost for MobilityNAV
        // alone. AiSendTest builds on this when a column of water cuts off a motorized
        // headquarters.
        for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainClear][m] = 2;
        f->parameters.moveCost[TerrainWater][MobilityNAV] = 1;
        f->turnState.sideToMove = 0;
        army = f.Organization(100, FixtureRussian, LevelA, nullptr, "Army");
        div1 = f.Organization(110, FixtureRussian, LevelD, army, "1st");
        hq1 = Type(111, div1, ClassHQ, MobilityMOT);
        inf1 = Type(112, div1, ClassINF, MobilityFT);
        div2 = f.Organization(120, FixtureRussian, LevelD, army, "2nd");
        hq2 = Type(121, div2, ClassHQ, MobilityMOT);
        inf2 = Type(122, div2, ClassINF, MobilityFT);
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Pz");
        gerHq = Type(201, ger, ClassHQ, MobilityMOT);
        gerInf = Type(202, ger, ClassINF, MobilityFT);
    }

    // A headquarters takes the level of its organization, so hq1 is LevelD like its division, and
    // every other unit is LevelC. Speed and morale are the same for all, which leaves class,
    // mobility and strength as the differences between types.
    OobUnit* Type(int id, OobOrganization* org, int unitClass, int mobility, int strength = 10)
    {
        OobUnit* t = f.UnitType(id, org, unitClass, mobility, strength, unitClass == ClassHQ ? org->level : LevelC);
        t->speed = 6;
        t->morale = 2;
        return t;
    }

    // Both Russian divisions (or the first alone) and the Axis division.
    void Deploy(bool second = true)
    {
        f.Place(hq1, 3, 4);
        f.Place(inf1, 5, 4);
        // Without the second division its types still exist in the order of battle but have no
        // unit on the map, which is how a case gets a side with a single division.
        if (second) {
            f.Place(hq2, 3, 14);
            f.Place(inf2, 5, 14);
        }
        f.Place(gerHq, 16, 9);
        f.Place(gerInf, 12, 9);
    }

    // Overwrites the whole cell. In these tests a negative value marks an exit, a positive one an
    // objective worth having, and 0 an objective without worth.
    void Objective(int x, int y, int value, int nation) { f->objectives.At(x, y) = ObjectiveCell{value, nation}; }

    // Null when the formation has no order. The pointer leads into the list of side 0, so it must
    // not be used after EmptyAiOrderList.
    const AiOrder* OrderOf(const OobNode* formation)
    {
        const AiOrderNode* node = FindAiOrder(formation, f->AiOrderListOf(0));
        return node ? &node->value : nullptr;
    }

    // The dot reaches the fixture's helpers such as Place, the arrow the game object under test.
    BattleFixture<GameAiMove> f;
    OobOrganization *army, *div1, *div2, *ger;
    OobUnit *hq1, *inf1, *hq2, *inf2, *gerHq, *gerInf;
};

TEST_F(AiPostureTest, PostureTable)
{
    struct Cell {
        int x, y, value, nation;
    };
    // In the last case the only positive value, 10 at (14, 5), is German and the two Russian cells
    // are worth 0, so the expected posture is PostureObjectives. With the zeros alone it is
    // PostureRegions.
    struct Case {
        const char* name;
        std::vector<Cell> objectives;
        bool second;
        int posture;
    } cases[] = {
        {"own exits only", {{19, 4, -5, FixtureRussian}}, true, PostureOwnExits},
        {"enemy exits only", {{0, 10, -5, FixtureGerman}}, true, PostureBlockEnemyExits},
        {"one division, one own objective", {{6, 6, 10, FixtureRussian}, {14, 9, 10, FixtureGerman}}, false,
         PostureWholeSide},
        {"objectives of value 0 only", {{6, 6, 0, FixtureRussian}, {6, 12, 0, FixtureRussian}}, true, PostureRegions},
        {"the enemy holds every positive objective", {{14, 5, 10, FixtureGerman}, {6, 6, 0, FixtureRussian}, {6, 12, 0, FixtureRussian}},
         true, PostureObjectives},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one-division case follows cases that deployed both, so it relies on this call to
        // drop the earlier units and objectives.
        f.Resize(20, 20);
        Deploy(c.second);
        for (const Cell& o : c.objectives) Objective(o.x, o.y, o.value, o.nation);
        f->RebuildAiMaps();
        EXPECT_EQ(f->ChooseAiPosture(), c.posture);
        // ChooseAiPosture also sets this flag, which is true for exactly two of the postures in
        // the table.
        EXPECT_EQ(f->objectivePosture, c.posture == PostureWholeSide || c.posture == PostureObjectives);
        // Every division on the map has an order.
        EXPECT_NE(OrderOf(div1), nullptr);
        if (c.second) {
            EXPECT_NE(OrderOf(div2), nullptr);
        }
        // Orders left over would let the next case pass its OrderOf checks without a new order
        // being issued.
        f->EmptyAiOrderList(0);
    }
}

TEST_F(AiPostureTest, OwnExitsAndUnseenEnemyExitsAreTheObjective)
{
    Deploy();
    Objective(19, 4, -5, FixtureRussian);
    f->RebuildAiMaps();
    f->ChooseAiPosture();
    // One coordinate is checked for each division; as (19, 4) is the only objective on the map,
    // either one identifies it.
    EXPECT_EQ(OrderOf(div1)->objectiveX, 19);
    EXPECT_EQ(OrderOf(div2)->objectiveY, 4);

    // The Axis under fog, unseen: each formation goes straight for the exit.
    f->EmptyAiOrderList(0);
    // The own exit is wiped so that the German exit is the sole objective when the posture is
    // chosen again.
    f->objectives.At(19, 4) = ObjectiveCell{};
    Objective(0, 10, -5, FixtureGerman);
    // Fog is set before the rebuild, so the maps are made with the Axis units already unseen.
    f->fogOfWar[1] = true;
    f->RebuildAiMaps();
    EXPECT_EQ(f->ChooseAiPosture(), PostureBlockEnemyExits);
    EXPECT_EQ(OrderOf(div1)->objectiveX, 0);
    EXPECT_EQ(OrderOf(div1)->objectiveY, 10);
}

TEST_F(AiPostureTest, PreferringTheObjectivePosture)
{
    // Strength 3 for the guns and 30 for the rifles are chosen so that both sides weigh 60, as the
    // last case names it. The comparison is strict, so equal weight is not stronger.
    OobUnit* guns = Type(113, div1, ClassART, MobilityFT, 3);
    OobUnit* rifles = Type(203, ger, ClassINF, MobilityFT, 30);
    f.Place(guns, 2, 2);
    f.Place(rifles, 15, 15);
    f->RebuildAiMaps();
    // Queues a landing of one unit. The nationality of the copied type decides whose landing it
    // is, since the group itself only carries the amphibious flag.
    const auto amphibious = [&](int nation) {
        Reinforcement r;
        r.group.flags = CarrierAmphibious;
        AppendUnitCopy(r.group.units, Unit::UnitFromType(nation == FixtureRussian ? inf1 : gerInf));
        f->reinforcements.Append(std::move(r));
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> objectives;  // value, nation
        int amphibiousNation;
        bool prefer;
    } cases[] = {
        {"own exit", {{-1, FixtureRussian}, {10, FixtureRussian}}, -1, true},
        {"every positive objective is own", {{10, FixtureRussian}, {0, FixtureGerman}}, -1, false},
        {"no positive objective", {{0, FixtureRussian}}, -1, false},
        {"every positive objective is the enemy's", {{10, FixtureGerman}, {0, FixtureRussian}}, -1, true},
        {"own amphibious landing", {{10, FixtureGerman}, {10, FixtureRussian}}, FixtureRussian, true},
        {"enemy amphibious landing", {{10, FixtureGerman}, {10, FixtureRussian}}, FixtureGerman, false},
        {"60 against 60 is not stronger", {{10, FixtureGerman}, {10, FixtureRussian}}, -1, false},
    };
    for (const Case& c : cases) {
        // The units stay put for all cases, but objectives and reinforcements are cleared, as a
        // leftover landing or exit would change the answer of the next case.
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 20; ++y) f->objectives.At(x, y) = ObjectiveCell{};
        f->reinforcements.Clear();
        int y = 0;
        // Each objective gets its own row in column 8, so none overwrites another.
        for (const auto& [value, nation] : c.objectives) Objective(8, y++, value, nation);
        if (c.amphibiousNation != -1) amphibious(c.amphibiousNation);
        PairList hexes;
        f->CollectObjectiveHexes(hexes);
        EXPECT_EQ(f->PreferObjectivePosture(hexes), c.prefer) << c.name;
    }
    // Ten more strength points on the Russian side break the tie.
    f.Place(inf1, 2, 3);
    EXPECT_TRUE(f->IsStrongerOnMap());
}

// The rows fit a chance of (turn - 1) / 3 for a fortified formation: 0 on turn 1, so even a draw
// of 0.0 fails; one third on turn 2, so 0.3333 passes and 0.3334 fails; certain on turn 4. An open
// formation, or one without a tally, may act on turn 1.
TEST_F(AiPostureTest, OrdersMayChangeOnTurnOneOnlyOutsideFortifications)
{
    AiOrder order(div1, 5, 5, HexRect{}, Unit{}, -1, -1, 0);
    FormationTally open;
    open.formation = div1;
    FormationTally dug = open;
    dug.fortified = true;
    struct Case {
        int turn;
        const FormationTally* tally;
        double draw;
        bool act;
    } cases[] = {
        {1, &open, 0.0, true},   {1, &dug, 0.0, false},  {2, &dug, 0.3333, true},
        {2, &dug, 0.3334, false}, {4, &dug, 0.9999, true}, {1, nullptr, 0.5, true},
    };
    for (const Case& c : cases) {
        f->turnState.turn = c.turn;
        ScriptedRandom draws({c.draw});
        EXPECT_EQ(f->MayActOnTally(&order, c.tally), c.act) << c.turn << " " << c.draw;
    }
    // With an empty script, a missing order has to be refused before any random number is drawn.
    ScriptedRandom none({});
    EXPECT_FALSE(f->MayActOnTally(nullptr, &open));
    FormationTallyList tallies;
    EXPECT_FALSE(f->MayActOnOrder(nullptr, tallies));
}

TEST_F(AiPostureTest, ApproachPointsAndPulls)
{
    // A full column of enemies at x = 0 makes the enemy distance of a hex equal to its column, so
    // the expected numbers below can be read off x.
    for (int y = 0; y < 20; ++y) f.Place(gerInf, 0, y);
    f.Place(inf1, 12, 10);
    f->RebuildAiMaps();
    ASSERT_EQ(f->EnemyDistanceAt(12, 10), 12);
    const Pair p = f->ApproachPoint(12, 10, 10);
    EXPECT_EQ(f->EnemyDistanceAt(p.x, p.y), 10);
    EXPECT_EQ(p.x, 10);
    // A hex already at the wanted distance is returned unchanged.
    EXPECT_EQ(f->ApproachPoint(12, 10, 12), (Pair{12, 10}));

    // A pull makes half the lead in steps, none for a lead of 1.
    EXPECT_EQ(f->PullSteps(Pair{13, 10}, Pair{12, 10}), 0);
    EXPECT_EQ(f->PullSteps(Pair{14, 10}, Pair{12, 10}), 1);
    // The lead is 17 - 12 = 5, and half of it is rounded down to 2.
    EXPECT_EQ(f->PullSteps(Pair{17, 10}, Pair{12, 10}), 2);
    // Here the first hex is 2 nearer the enemy than the second, and a negative lead gives 0 steps,
    // not -1.
    EXPECT_EQ(f->PullSteps(Pair{10, 10}, Pair{12, 10}), 0);
}

TEST_F(AiPostureTest, ThreatenedOwnObjectives)
{
    f.Place(gerInf, 10, 10);
    f->RebuildAiMaps();
    // For a value of 30 the limit lies between 3 and 4 hexes from the enemy at (10, 10). The exit
    // at (18, 18) is much farther away and still counts as threatened.
    struct Case {
        const char* name;
        Pair hex;
        int value;
        bool threatened;
    } cases[] = {
        {"30 with the enemy 4 away", {14, 10}, 30, false},
        {"30 with the enemy 3 away", {13, 10}, 30, true},
        {"an exit", {18, 18}, -1, true},
    };
    for (const Case& c : cases) {
        f->objectives.At(c.hex.x, c.hex.y) = ObjectiveCell{c.value, FixtureRussian};
        EXPECT_EQ(f->IsThreatenedOwnObjective(c.hex), c.threatened) << c.name;
        // Wiped so that each case is judged with a single objective on the board; (14, 10) and
        // (13, 10) are neighbours.
        f->objectives.At(c.hex.x, c.hex.y) = ObjectiveCell{};
    }
    // A neighbouring own objective nearer the enemy takes the threat.
    Objective(13, 10, 30, FixtureRussian);
    // This hex is 2 from the enemy against 3 for (13, 10). Its value of only 1 is enough, so
    // nearness decides and not worth.
    Objective(12, 10, 1, FixtureRussian);
    EXPECT_FALSE(f->IsThreatenedOwnObjective(Pair{13, 10}));
    // An exit that an order already aims at is no longer threatened.
    Objective(18, 18, -1, FixtureRussian);
    f->InsertAiOrder(AiOrder(div1, 18, 18, HexRect{}, Unit{}, -1, -1, 0), true);
    EXPECT_FALSE(f->IsThreatenedOwnObjective(Pair{18, 18}));
    // An objective that no seen enemy reaches is never threatened.
    f->fogOfWar[1] = true;
    f->RebuildAiMaps();
    // The largest 32-bit value would win any comparison by worth, so a false result can only come
    // from there being no seen enemy.
    Objective(2, 2, 2147483647, FixtureRussian);
    EXPECT_FALSE(f->IsThreatenedOwnObjective(Pair{2, 2}));
}

TEST_F(AiPostureTest, AFormationKeepsANearerEnemyObjectiveUntilItIsTaken)
{
    f.Place(gerInf, 8, 4);
    // The order aims 5 hexes from the HQ at (3, 4). A new target at (11, 4) is 8 away and is
    // turned down, while (7, 4) at 4 away may replace it.
    f->InsertAiOrder(AiOrder(div1, 8, 4, HexRect{}, Unit{}, -1, -1, 0), true);
    const Pair hq{3, 4};
    EXPECT_TRUE(f->KeepsNearerObjective(div1, hq, Pair{11, 4}));   // 8 away against 5
    EXPECT_FALSE(f->KeepsNearerObjective(div1, hq, Pair{7, 4}));   // nearer
    EXPECT_FALSE(f->KeepsNearerObjective(div2, hq, Pair{11, 4}));  // no order
    // The German unit leaves first, so the hex never holds both sides.
    f->HexStackCell(8, 4).Clear();
    f.Place(inf1, 8, 4);  // taken by the own side
    EXPECT_FALSE(f->KeepsNearerObjective(div1, hq, Pair{11, 4}));
    // An order with this flag is kept even against a nearer target and although its hex is already
    // taken, the two conditions that released the order above.
    FindAiOrder(div1, f->aiOrders[0])->value.flags = AiOrderFromScenarioHex;
    EXPECT_TRUE(f->KeepsNearerObjective(div1, hq, Pair{7, 4}));
}

TEST_F(AiPostureTest, AnOrderFromASingleLineUnit)
{
    f.Place(gerInf, 15, 5);
    f.Place(inf1, 6, 7);
    f.Place(hq1, 3, 3);
    f->RebuildAiMaps();
    FormationTallyList tallies;
    f->TallyFormations(tallies);
    // Points into tallies, which therefore has to stay unchanged while t is in use.
    const FormationTally* t = &FindAiOrder(div1, tallies)->value;
    f->AiOrderFromDeployment(div1, tallies, t->area);
    const AiOrder* order = OrderOf(div1);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ((Pair{order->objectiveX, order->objectiveY}), (Pair{6, 7}));
    // With one line unit there is no width to the front, so both of its ends and the objective
    // fall on that unit's hex.
    EXPECT_EQ((Pair{order->front1X, order->front1Y}), (Pair{6, 7}));
    EXPECT_EQ((Pair{order->front2X, order->front2Y}), (Pair{6, 7}));
    EXPECT_EQ(order->scanCode, 5);
    EXPECT_EQ(order->hqX, 3);
}

TEST_F(AiPostureTest, ThinRegionsAreFoundAlongTheFrontierAndCentred)
{
    for (int y = 0; y < 20; ++y) f.Place(gerInf, 19, y);
    f.Place(inf1, 16, 10);  // the own area grows far behind one forward unit
    f->RebuildAiMaps();
    PairList centres;
    f->FindThinRegions(centres);
    // An empty list would let the loop over the centres pass without checking anything.
    ASSERT_FALSE(centres.Empty());
    int thin = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) thin += f->IsThinFrontier(x, y);
    // Every centre is itself a thin frontier hex, so there cannot be more centres than thin hexes
    // unless one is listed twice.
    EXPECT_LE(static_cast<int>(centres.Count()), thin);
    for (const Pair& m : centres) EXPECT_TRUE(f->IsThinFrontier(m.x, m.y)) << m.x << "," << m.y;
    // Without orders nothing is pulled, and nothing is drawn.
    FormationTallyList tallies;
    ScriptedRandom none({});
    f->CoverThinRegions(tallies);
    EXPECT_TRUE(f->AiOrderListOf(0).Empty());
}

TEST_F(AiPostureTest, AFormationHoldingItsObjectiveIsPushedOnTowardTheEnemy)
{
    for (int y = 0; y < 20; ++y) f.Place(gerInf, 18, y);
    f.Place(hq1, 4, 8);
    f.Place(inf1, 8, 8);
    f->RebuildAiMaps();
    f->IssueAiOrder(div1, 8, 8, true);  // held, and no objective value: secured
    FormationTallyList tallies;
    f->TallyFormations(tallies);
    f->PushFormationsOn(tallies);
    const AiOrder* order = OrderOf(div1);
    ASSERT_NE(order, nullptr);
    // The enemy column at x = 18 is 10 hexes from (8, 8), and the new objective has to be strictly
    // nearer, not just different.
    EXPECT_LT(f->EnemyDistanceAt(order->objectiveX, order->objectiveY), f->EnemyDistanceAt(8, 8));
    // A scenario hold order stays where it is.
    f->EmptyAiOrderList(0);
    // Issued afresh, because the first order has already been moved on. The flag is set
    // afterwards, directly in the list; the tallies can be reused since no unit has moved.
    f->IssueAiOrder(div1, 8, 8, true);
    FindAiOrder(div1, f->aiOrders[0])->value.flags = AiOrderFromScenarioHold;
    f->PushFormationsOn(tallies);
    EXPECT_EQ(OrderOf(div1)->objectiveX, 8);
}

// A long map: one HQ 40 hexes from the target, one nearer behind a lake.
class AiSendTest : public AiPostureTest {
protected:
    // The width leaves room for a distance of 40, and with 6 rows a column of six water hexes
    // closes the map from edge to edge.
    AiSendTest() : AiPostureTest(50, 6) {}
};

TEST_F(AiSendTest, TheNearestFormationWithARouteIsSent)
{
    f.Place(hq1, 1, 2);   // 40 hexes from (41, 2)
    f.Place(hq2, 45, 2);  // 4 hexes, cut off by water
    for (int y = 0; y < 6; ++y) f.Terrain(43, y, TerrainWater);
    f->RebuildAiMaps();
    FormationTallyList tallies;
    f->TallyFormations(tallies);
    ASSERT_EQ(HexDistance(1, 2, 41, 2), 40);
    // Nobody qualifies: hq1 is exactly 40 away, which is already too far, and hq2 is only 4 away
    // but has no route. One hex closer, at 39, hq1 is sent.
    f->SendNearestFormationTo(tallies, Pair{41, 2});
    EXPECT_TRUE(f->AiOrderListOf(0).Empty());
    // Within 40 the open route wins over the nearer HQ without one.
    f->SendNearestFormationTo(tallies, Pair{40, 2});
    ASSERT_EQ(f->AiOrderListOf(0).Count(), 1u);
    EXPECT_EQ(f->AiOrderListOf(0).Head()->value.formation, div1);
}

}  // namespace
