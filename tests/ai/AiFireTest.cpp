/*
 * Checks how the computer opponent picks a firing unit and a target, and then lets both sides fire
 * through the demo battle. On the small map, tests place units, mark enemies as spotted and call
 * one step of the choice: candidate, target, chemicals or the whole AiChooseFire. Two sources of
 * chance are kept apart: the share of nearest-target choices comes from scripted draws, while the
 * pick among several targets uses a generator seeded from the tests' fixed clock. An empty script
 * therefore states that a search takes no scripted draw.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/GameAiMove.h"
#include "tests/ai/AiDemoBattle.h"
#include "model/HexMap.h"
#include "model/Random.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

// The Russians (side 0) fire at the Axis on a flat, open 10 x 10 map.
class AiFireTest : public ModelGlobalsTest {
protected:
    AiFireTest() : f(10, 10)
    {
        for (int t = 0; t < ParameterData::TerrainTypes; ++t)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[t][m] = 1;
        for (int c = 0; c < ParameterData::Conditions; ++c)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveModifier[c][m] = 100;
        f->turnState.date.hour = 12;
        f->turnState.sideToMove = 0;
        ru = f.Organization(100, FixtureRussian, LevelD, nullptr, "1st Division");
        de = f.Organization(200, FixtureGerman, LevelD, nullptr, "7th Division");
        rifles = Type(ru, ClassINF, 3);
        guns = Type(ru, ClassART, 6);
        // The flag, together with a range of 6 against the rifles' 3, is what separates the guns
        // from the direct-fire units in these tests.
        guns->flags |= OobFlagIndirectFire;
        enemy = Type(de, ClassINF, 3);
    }

    OobUnit* Type(OobOrganization* org, int unitClass, int range)
    {
        // Ids count up from 1000, so that types added inside a test never collide with each other
        // or with the two organisations.
        OobUnit* t = f.UnitType(nextId++, org, unitClass, MobilityFT, 10, LevelC, "Coy");
        t->softAttack = 5;
        t->softRange = range;
        t->hardRange = 1;
        t->morale = 4;
        t->speed = 4;
        t->defence = 4;
        return t;
    }

    // An enemy unit that side 0 has spotted.
    void Enemy(int x, int y)
    {
        f.Place(enemy, x, y);
        f->spotState[0].At(x, y) = 1;
    }

    // Whether the second of two candidates wins a fresh picker under the tests' clock.
    static bool SecondCandidateWins()
    {
        // The first candidate uses up one draw whose value does not matter, and the second
        // replaces it on a draw below 0.5, which gives both an even chance. The clock is fixed in
        // the tests, so the answer is the same on each run.
        Random r = Random::RandomFromSeed(ClockSeed(RandomClockSeconds()));
        r.RandomNext();
        return r.RandomNext() < 0.5;
    }

    BattleFixture<GameAiMove> f;
    OobOrganization *ru, *de;
    OobUnit *rifles, *guns, *enemy;
    int nextId = 1000;
};

TEST_F(AiFireTest, CandidatesByMode)
{
    OobUnit* sappers = Type(ru, ClassENG, 1);
    sappers->flags |= OobFlagMineClear;
    // Mode 2 takes the most units and mode 0 the fewest. Direct fire is out of mode 0, and out of
    // mode 1 as well once it has moved; indirect fire may move and still pass all three, but drops
    // out of mode 0 after firing. A mine clearer standing in a minefield is kept from firing in
    // each mode.
    struct Case {
        const char* name;
        OobUnit* type;
        std::uint32_t status;
        std::int32_t used;
        bool mined;
        bool mode[3];
    } cases[] = {
        {"direct fire", rifles, 0, 0, false, {false, true, true}},
        {"direct fire that moved", rifles, 0, 2, false, {false, false, true}},
        {"indirect fire", guns, 0, 0, false, {true, true, true}},
        {"indirect fire that moved", guns, 0, 2, false, {true, true, true}},
        {"indirect fire that fired", guns, StatusFired, 0, false, {false, true, true}},
        {"mine clearer in a minefield", sappers, 0, 0, true, {false, false, false}},
        {"mine clearer in the open", sappers, 0, 0, false, {false, true, true}},
    };
    for (const Case& c : cases) {
        BattleFixture<GameAiMove>& b = f;
        // All cases share hex (2, 2), so the last case's unit and mines are removed first.
        // Otherwise the mined case would carry over to the same sappers in the open.
        b->HexStackCell(2, 2).Clear();
        b->ClearHexFlags(2, 2, HexMinesOrObstacles);
        if (c.mined) b->SetHexFlags(2, 2, HexMines1);
        Unit& u = b.Place(c.type, 2, 2);
        u.status = c.status;
        u.usedMovement = c.used;
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ(b->IsAiFireCandidate(u, 2, 2, mode), c.mode[mode]) << c.name << ", mode " << mode;
    }
}

TEST_F(AiFireTest, DirectFireTakesTheNearestTargetOnThreeDrawsInFour)
{
    const Unit& u = f.Place(rifles, 2, 5);
    Enemy(3, 5);
    Enemy(5, 5);
    // The targets are 1 and 3 hexes away, both within the rifles' range. (3, 5) is met first and
    // (5, 5) second in the random pick.
    const Pair random = SecondCandidateWins() ? Pair{5, 5} : Pair{3, 5};
    struct Case {
        double draw;
        Pair target;
    } cases[] = {{0.0, {3, 5}}, {0.7499, {3, 5}}, {0.75, random}, {0.99, random}};
    // The share of three in four is a comparison with 0.75: 0.7499 still gives the nearest target,
    // while exactly 0.75 already goes to the random pick.
    for (const Case& c : cases) {
        ScriptedRandom draws({c.draw});
        ASSERT_TRUE(f->FindTargetFor(u, 2, 5)) << c.draw;
        EXPECT_EQ(f->fireTarget, c.target) << c.draw;
    }
}

TEST_F(AiFireTest, ArtilleryInAZoneOfControlFiresAtTheNearestOnFourDrawsInFive)
{
    f->SetOptionalRules(0);  // counterbattery off
    const Unit& u = f.Place(guns, 2, 5);
    Enemy(2, 4);  // next to the guns
    Enemy(6, 5);
    // Both enemies are within the guns' range of 6, at 1 and 4 hexes. The one in column 2 comes
    // first in the search and the one in column 6 second.
    const Pair random = SecondCandidateWins() ? Pair{6, 5} : Pair{2, 4};
    // The boundary is 0.8 and belongs to the random side: 0.7999 takes the nearest enemy, 0.8 does
    // not.
    for (const auto& [draw, target] : {std::pair{0.7999, Pair{2, 4}}, std::pair{0.8, random}}) {
        ScriptedRandom draws({draw});
        ASSERT_TRUE(f->FindTargetFor(u, 2, 5)) << draw;
        EXPECT_EQ(f->fireTarget, target) << draw;
    }
    // Outside a zone of control nothing is drawn before the searches.
    f->HexStackCell(2, 4).Clear();
    ScriptedRandom none({});
    ASSERT_TRUE(f->FindTargetFor(u, 2, 5));
    EXPECT_EQ(f->fireTarget, (Pair{6, 5}));
}

TEST_F(AiFireTest, CounterbatteryOffFallsThroughToTheOrdersCrossing)
{
    f->SetOptionalRules(0);
    // The guns are in the corner at (1, 1) with a range of 6. That puts both the recon-spotted hex
    // (7, 1) and the enemy at (5, 5) exactly at the limit of their range.
    const Unit& u = f.Place(guns, 1, 1);
    // A recon-spotted battery that only counterbattery fire would take.
    f.Place(enemy, 7, 1);
    f->SetHexFlags(7, 1, HexReconSpotted);
    // The division's objective is a river crossing with an enemy beside it.
    f.Hexside(5, 6, Direction::Down, HexsideRiver);
    Enemy(5, 5);
    f->InsertAiOrder(AiOrder(ru, 5, 6, HexRect{}, Unit{}, -1, -1, 0), true);
    f.Place(rifles, 6, 3);  // spots for the guns
    // A second target in range, which the last random search would take.
    const Pair decoy = SecondCandidateWins() ? Pair{6, 2} : Pair{3, 2};
    // The decoy's column is chosen so that the random pick would prefer it to (5, 5): column 6
    // comes after column 5 when the second candidate wins, and column 3 before it when the first
    // does. It also has to lie more than 2 from the objective, or the search round the crossing
    // could take it too.
    ASSERT_GT(HexDistance(decoy.x, decoy.y, 5, 6), 2);
    Enemy(decoy.x, decoy.y);
    ASSERT_TRUE(f->IsFireTarget(u, 1, 1, decoy.x, decoy.y, false));
    ScriptedRandom none({});
    ASSERT_TRUE(f->FindTargetFor(u, 1, 1));
    EXPECT_EQ(f->fireTarget, (Pair{5, 5}));
    // Without the order the last search decides.
    f->RemoveAiOrder(ru);
    // With the order gone, the same guns now choose the decoy, which proves that the order caused
    // the earlier choice of (5, 5).
    ASSERT_TRUE(f->FindTargetFor(u, 1, 1));
    EXPECT_EQ(f->fireTarget, decoy);

    // With counterbattery on, the recon-spotted battery comes first.
    f->SetOptionalRules(RuleCounterbatteryFire);
    ASSERT_TRUE(f->FindTargetFor(u, 1, 1));
    EXPECT_EQ(f->fireTarget, (Pair{7, 1}));
}

TEST_F(AiFireTest, ContactOnlyHexesAreTargetsOfCounterbatteryAlone)
{
    const Unit& u = f.Place(guns, 1, 1);
    f.Place(enemy, 4, 1);
    f->spotState[0].At(4, 1) = 2;  // contact
    EXPECT_FALSE(f->IsFireTarget(u, 1, 1, 4, 1, false));
    f->SetHexFlags(4, 1, HexReconSpotted);
    // The last argument asks about counterbattery fire. The recon flag changes the answer for that
    // question alone; for ordinary fire a mere contact stays out of bounds.
    EXPECT_FALSE(f->IsFireTarget(u, 1, 1, 4, 1, false));
    EXPECT_TRUE(f->IsFireTarget(u, 1, 1, 4, 1, true));
    // Broken units are not worth a barrage.
    f->HexStackCell(4, 1).Head()->value.SetStatus(StatusBroken);
    EXPECT_FALSE(f->IsFireTarget(u, 1, 1, 4, 1, true));
}

TEST_F(AiFireTest, ChemicalsOnlyInTheLastTurnsWithinTheLimit)
{
    guns->flags |= OobFlagChemical;
    f.Place(guns, 1, 1);
    // UseChemicals takes no arguments and works on the firing unit kept in the battle, so the hex
    // and the position in its stack are set by hand here.
    f->firingHex = Pair{1, 1};
    f->firingPosition = 1;
    f->turnState.lastTurn = 10;
    // With the last turn at 10, turns 8, 9 and 10 qualify and turn 7 does not. A limit of 0 or
    // less rules chemicals out even on the last turn.
    struct Case {
        std::int32_t limit;
        std::int32_t turn;
        bool drawn;
    } cases[] = {
        {4, 10, true}, {4, 9, true}, {4, 8, true}, {4, 7, false}, {0, 10, false}, {-4, 10, false},
    };
    for (const Case& c : cases) {
        f->chemicalLimit[0] = c.limit;
        f->turnState.turn = c.turn;
        // Where the turn or the limit already forbids chemicals the script is empty, as the answer
        // must come before any draw. Otherwise one draw decides, below 0.5 meaning yes.
        ScriptedRandom yes(c.drawn ? std::vector<double>{0.4999} : std::vector<double>{});
        EXPECT_EQ(f->UseChemicals(), c.drawn) << c.limit << " at turn " << c.turn;
        if (!c.drawn) continue;
        yes.ExpectAllDrawn();
        ScriptedRandom no({0.5});
        EXPECT_FALSE(f->UseChemicals());
    }
}

TEST_F(AiFireTest, FireTextHidesTheFiringHexUnderFog)
{
    f.Place(rifles, 2, 5);
    Enemy(3, 5);
    // A fixed scan code and start hex make the search for a firing unit independent of the clock.
    f->scanCode = 0;
    f->scanX = 0;
    f->scanY = 0;
    const std::string name = f->DualViewUnitName(f->HexStackCell(2, 5).Head()->value, 2, 5).Std();
    String text;
    Pair firing, target;
    int position = 0;
    bool flying = true;
    {
        ScriptedRandom draws({0.0});
        f->AiChooseFire(text, firing, target, position, flying, 2);
    }
    EXPECT_EQ(text.Std(), "Firing unit at (2, 5)\n    " + name + "\nTarget unit at (3, 5)\n");
    EXPECT_EQ(firing, (Pair{2, 5}));
    EXPECT_EQ(target, (Pair{3, 5}));
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(flying);
    EXPECT_EQ(f->ScanCursor(), (Pair{2, 5}));  // looked at first next time

    f->fogOfWar[0] = true;  // the Axis has not spotted the firing hex
    // The name is asked for again because it can read differently under fog. The unit is still
    // available for the second call, since AiChooseFire chose the fire without carrying it out.
    const std::string hidden = f->DualViewUnitName(f->HexStackCell(2, 5).Head()->value, 2, 5).Std();
    {
        ScriptedRandom draws({0.0});
        f->AiChooseFire(text, firing, target, position, flying, 2);
    }
    EXPECT_EQ(text.Std(), "Firing unit\n    " + hidden + "\nTarget unit at (3, 5)\n");
}

using AiFireDemoTest = AiDemoBattleTest;

// Both sides sweep the demo battle firing until the step has nothing more.
TEST_F(AiFireDemoTest, FireSweepsOfBothSidesEnd)
{
    // The battle is not started afresh between the sides, so side 1 fires with what side 0's sweep
    // has left.
    for (int side = 0; side < 2; ++side) {
        battle.turnState.sideToMove = side;
        int fires = 0;
        // An empty text means that no fire was found and ends the sweep. The count of 1000 is a
        // stop for a sweep that would not end by itself, and reaching it fails the test below.
        for (; fires < 1000; ++fires) {
            String text;
            Pair firing, target;
            int position = 0;
            bool flying = false;
            if (battle.AiChooseFire(text, firing, target, position, flying, 2).Empty()) break;
            EXPECT_EQ(battle.HexHolder(firing.x, firing.y), side);
            // The fire has to be carried out, because choosing alone leaves the unit ready and the
            // same fire could be chosen again without end.
            battle.AiRunFire(firing, target);
        }
        EXPECT_LT(fires, 1000) << "side " << side;
        EXPECT_GT(fires, 0) << "side " << side;
    }
}

}  // namespace
