/*
 * Checks how the computer player chooses an assault, commits units to it and resolves it. The
 * first tests cover the two decisions on their own, namely whether the odds are good enough and
 * whether a neighbouring stack may join. The next ones run AiChooseAssault, which sweeps the map
 * for a target and marks attackers, followed by AiRunAssault, which works on the target prepared
 * that way. The last test plays the air and assault steps for both sides on a real scenario, to
 * show that the loops end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "ai/GameAiAir.h"
#include "ai/GameAiAssault.h"
#include "model/HexMap.h"
#include "model/Oob.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

// The draw that makes one of the six assault tries pick direction index i.
double Try(int i) { return (i + 0.5) / 6.0; }
// Index 3 leads from the target (2, 2) to the attacker at (2, 3). Try(3) is 3.5 / 6, about 0.583,
// the middle of that direction's range, so rounding cannot tip it into a neighbouring one.
constexpr int DownIndex = 3;

// The Russians (side 0) assault the Axis on a 6 x 6 Clear map.
class AiAssaultTest : public ModelGlobalsTest {
protected:
    // Gives every mobility the same cost on Clear, so movement type plays no part in these tests.
    AiAssaultTest() : f(6, 6)
    {
        for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainClear][m] = 2;
        ru = f.Organization(100, FixtureRussian, LevelD, nullptr, "Rifle Division");
        de = f.Organization(200, FixtureGerman, LevelD, nullptr, "Infantry Division");
        rifle = Type(101, ru, ClassINF, MobilityFT, 10);
        enemySupply = Type(201, de, ClassSUP, MobilityTRK, 9);
        f->turnState.sideToMove = 0;
        f->NewScanOrder();  // a sweep over this map, not the one it was built with
    }

    // All types share assault, speed and morale values; they differ only in side, class, mobility
    // and strength.
    OobUnit* Type(int id, OobOrganization* org, int unitClass, int mobility, int strength)
    {
        OobUnit* t = f.UnitType(id, org, unitClass, mobility, strength, LevelB);
        t->assault = 6;
        t->speed = 10;
        t->morale = 4;
        return t;
    }

    std::string Location(int x, int y) { return HexMap::LocationText(x, y).Std(); }

    BattleFixture<GameAiAssault> f;
    OobOrganization* ru = nullptr;
    OobOrganization* de = nullptr;
    OobUnit* rifle = nullptr;
    OobUnit* enemySupply = nullptr;
};

// Losses are averaged per side and divided, attacker over defender: 120 / 60 = 2.0. That ratio is
// the lowest odds accepted away from a beach.
TEST_F(AiAssaultTest, OddsThatAreWorthAnAssault)
{
    EXPECT_EQ(f->AssaultLossRatio(), 2.0);  // (40 + 200) / 2 over (20 + 100) / 2
    struct Case {
        double odds;
        bool beach;
        bool pass;
    };
    // The limit is inclusive, so 2.0 passes and 1.5 fails. Next to a beach the limit is far lower:
    // 0.5 still passes and 0.49 does not. Negative odds stand for an overrun and pass regardless
    // of the ratio.
    const Case cases[] = {
        {-1.0, false, true},  // overrun
        {2.0, false, true},  {3.5, false, true},  {1.5, false, false}, {1.5, true, true},
        {0.5, true, true},   {0.49, true, false}, {0.0, true, false},  {0.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.odds << (c.beach ? " by a beach" : ""));
        EXPECT_EQ(GameAiAssault::AssaultOddsPass(c.odds, 2.0, c.beach), c.pass);
    }
    // Parameter data without defender losses leaves only the overrun.
    f->parameters.defenderLossLow = 0;
    // In whole numbers (0 + 1) / 2 is 0, which makes the ratio infinite. Even odds of 1000 by a
    // beach then fail, while -1 still passes.
    f->parameters.defenderLossHigh = 1;
    EXPECT_EQ(f->AssaultLossRatio(), std::numeric_limits<double>::infinity());
    EXPECT_FALSE(GameAiAssault::AssaultOddsPass(1000.0, f->AssaultLossRatio(), true));
    EXPECT_TRUE(GameAiAssault::AssaultOddsPass(-1.0, f->AssaultLossRatio(), false));

    EXPECT_FALSE(f->HasBeachNeighbour(2, 2));
    // The beach lies beside (2, 2); asking from the beach hex itself finds no other one around it.
    f.Terrain(3, 2, TerrainBeach);
    EXPECT_TRUE(f->HasBeachNeighbour(2, 2));
    EXPECT_FALSE(f->HasBeachNeighbour(3, 2));  // the beach itself does not count
}

// The stack at (2, 3) is asked to attack (2, 2). The table shows which rule wins: an objective as
// target admits any source; otherwise a source on an objective stays, a fortified source does not
// leave for an open hex, and better cover at the target rules the attack out.
TEST_F(AiAssaultTest, WhichNeighboursJoinAnAssault)
{
    // Cover is compared by these values, so moving from Forest at 30 to Rough at 10 counts as a
    // target in less cover.
    f->parameters.terrainCombat[TerrainForest] = 30;
    f->parameters.terrainCombat[TerrainRough] = 10;
    struct Case {
        const char* name;
        bool targetObjective;
        bool sourceObjective;
        std::uint32_t sourceFlags;
        std::uint32_t targetFlags;
        int sourceTerrain;
        int targetTerrain;
        bool good;
    };
    const Case cases[] = {
        {"same terrain", false, false, 0, 0, TerrainClear, TerrainClear, true},
        {"target in better cover", false, false, 0, 0, TerrainClear, TerrainForest, false},
        {"target in less cover", false, false, 0, 0, TerrainForest, TerrainRough, true},
        {"objective target, any source", true, true, HexBunker, 0, TerrainClear, TerrainForest, true},
        {"source on an objective", false, true, 0, 0, TerrainForest, TerrainClear, false},
        {"fortified source, open target", false, false, HexTrench, 0, TerrainClear, TerrainClear, false},
        {"both fortified", false, false, HexImproved, HexPillbox, TerrainClear, TerrainClear, true},
        {"both fortified, target in better cover", false, false, HexImproved, HexPillbox, TerrainClear,
         TerrainForest, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are written in every case, zero included, because the map is shared by the
        // whole table.
        f->objectives.At(2, 2).value = c.targetObjective ? 10 : 0;
        f->objectives.At(2, 3).value = c.sourceObjective ? 5 : 0;
        // Flags are only added further down, so those of the previous case must be cleared first
        // or a bunker would linger.
        f->ClearHexFlags(2, 3, HexFortifications);
        f->ClearHexFlags(2, 2, HexFortifications);
        f->SetHexFlags(2, 3, c.sourceFlags);
        f->SetHexFlags(2, 2, c.targetFlags);
        f.Terrain(2, 3, c.sourceTerrain);
        f.Terrain(2, 2, c.targetTerrain);
        EXPECT_EQ(f->IsGoodAssaultSource(2, 3, 2, 2), c.good);
    }
}

// Follows one assault from choice to capture. The only enemy is a supply unit and only one rifle
// unit stands next to it, so target, attacker and report text are all fixed.
TEST_F(AiAssaultTest, ChoosesCommitsAndResolves)
{
    f.Place(enemySupply, 2, 2);
    Unit& attacker = f.Place(rifle, 2, 3);
    f.Place(rifle, 4, 4);  // not next to the enemy
    // A loss range of 0 to 0 makes the attacker's reported loss certain.
    f->parameters.attackerLossLow = 0;
    f->parameters.attackerLossHigh = 0;
    AiOrder order(ru, 2, 0, HexRect{}, Unit{}, -1, -1, 0);
    // The order's area begins as the single hex (2, 3), so the growth checked at the end can only
    // come from the captured hex.
    order.area.Extend(2, 3);
    // The order is moved into side 0's list, so later checks must read it from there and not from
    // `order`.
    AddAiOrderRecord(f->AiOrderListOf(0), std::move(order));

    String text;
    Pair hex{-1, -1};
    {
        // Six tries; the repeats of Down find the rifle committed already.
        ScriptedRandom draws({Try(DownIndex), Try(0), Try(DownIndex), Try(1), Try(DownIndex), Try(5)});
        f->AiChooseAssault(text, hex);
    }
    // The name is taken before the assault is resolved, while the unit still stands at (2, 3).
    const std::string name = f->DualViewUnitName(attacker, 2, 3).Std();
    EXPECT_EQ(text.Std(), "Assault" + Location(2, 2) + "\n    " + name);
    EXPECT_EQ(hex, (Pair{2, 2}));
    EXPECT_EQ(f->assaultTarget, (Pair{2, 2}));
    EXPECT_TRUE(attacker.phaseFlags & PhaseAttacking);
    // The value -1 is the overrun mark that AssaultOddsPass accepts, which is why this attack goes
    // ahead whatever the loss ratio.
    EXPECT_EQ(f->AssaultOdds(), -1.0);  // supply units alone do not defend

    // Resolution: the defender's hex changes hands and joins the order's area.
    String report;
    hex = Pair{-1, -1};
    {
        ScriptedRandom draws({0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.0});
        f->AiRunAssault(report, hex);
    }
    EXPECT_EQ(report.Std(), "Loss of 0 to defender\n    and 0 to attacker\nDefender defeated\n");
    EXPECT_EQ(hex, (Pair{2, 2}));
    // The hex now belongs to side 0, although the report gives no losses on either side.
    EXPECT_EQ(f->HexHolder(2, 2), 0);
    const HexRect& area = f->AiOrderListOf(0).Head()->value.area;
    // The area has grown from (2, 3) alone to the corners (2, 2) and (2, 3).
    EXPECT_EQ(area, (HexRect{2, 2, 2, 3}));
}

TEST_F(AiAssaultTest, ASweepWithoutWorthwhileOddsFindsNothing)
{
    f.Place(enemySupply, 2, 2);
    f.Place(rifle, 0, 5);  // far away: nobody can be committed
    String text("old");
    Pair hex{7, 7};
    {
        // One draw for each direction, so every neighbour of the supply unit is tried once and
        // none holds a rifle.
        ScriptedRandom draws({Try(0), Try(1), Try(2), Try(3), Try(4), Try(5)});
        f->AiChooseAssault(text, hex);
    }
    EXPECT_EQ(text.Std(), "");
    // A failed search clears the text but leaves the hex as it was, so callers must go by the
    // text.
    EXPECT_EQ(hex, (Pair{7, 7}));
    EXPECT_FALSE(f->HasDefendingHex());
    EXPECT_NE(f->ScanCursor(), (Pair{-1, -1}));  // a fresh sweep is ready

    // Nothing prepared: the run refuses without a draw.
    String report;
    ScriptedRandom none({});
    EXPECT_EQ(f->AiRunAssault(report, hex).Std(), "Assault cancelled");
    EXPECT_EQ(hex, (Pair{7, 7}));
}

// Runs the same position twice, changing only the target's objective value, to show that this
// alone decides whether the stack leaves its own objective.
TEST_F(AiAssaultTest, AnOwnStackOnAnObjectiveStaysOut)
{
    f.Place(enemySupply, 2, 2);
    Unit& attacker = f.Place(rifle, 2, 3);
    f->objectives.At(2, 3).value = 5;
    String text;
    Pair hex{-1, -1};
    {
        // All six tries point at the one possible attacker, so its absence is due to the refusal
        // and not to an unlucky draw.
        ScriptedRandom draws({Try(DownIndex), Try(DownIndex), Try(DownIndex), Try(DownIndex), Try(DownIndex),
                              Try(DownIndex)});
        f->AiChooseAssault(text, hex);
    }
    EXPECT_EQ(text.Std(), "");
    EXPECT_FALSE(attacker.phaseFlags & PhaseAttacking);

    // For an objective it joins, and the supply dump is overrun.
    f->objectives.At(2, 2).value = 10;
    {
        // The first try commits the rifle; the other five point at a hex without a unit and change
        // nothing.
        ScriptedRandom draws({Try(DownIndex), Try(0), Try(0), Try(0), Try(0), Try(0)});
        f->AiChooseAssault(text, hex);
    }
    EXPECT_EQ(hex, (Pair{2, 2}));
    EXPECT_TRUE(attacker.phaseFlags & PhaseAttacking);
}

}  // namespace

namespace {

// The air and assault steps of both sides on the demo battle: every chosen
// action runs, and each step ends by itself.
TEST(AiAssaultDemoTest, AirAndAssaultStepsEndOnTheDemoBattle)
{
    // This test has no fixture class, so it resets the shared model state itself, here and at the
    // end.
    ResetModelGlobals();
    auto battle = std::make_unique<GameAiAir>();
    battle->scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
    ASSERT_TRUE(file.is_open());
    String report;
    ASSERT_TRUE(battle->StartNewBattleWithMaps(file, report, DefaultOptionalRules)) << battle->scenarioError.Text();
    // Both sides act on the same battle, so side 1 meets the board as side 0 left it. The side to
    // move is set before the AI maps are rebuilt for it.
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        battle->turnState.sideToMove = side;
        battle->RebuildAiMaps();
        int actions = 0;
        for (;;) {
            String text;
            Pair hex{-1, -1};
            int place = 0;
            // An empty text is the signal that no mission is left, and the only regular way out of
            // the loop.
            if (battle->AiChooseAirMission(text, hex, place).Empty()) break;
            ASSERT_TRUE(battle->map.IsOnMap(hex.x, hex.y));
            // As the game shell does: the air unit is marked as flown.
            battle->AirUnitNumbered(place)->SetStatus(StatusFlown | 0x20);
            PairList hexes;
            battle->AiRunAirMission(report, hex, hexes);
            EXPECT_FALSE(report.Empty());
            // The limit turns an endless loop into a failure. The counter runs on into the assault
            // loop, so each side has fewer than 100 actions for both steps together.
            ASSERT_LT(++actions, 100);
        }
        for (;;) {
            String text;
            Pair hex{-1, -1};
            if (battle->AiChooseAssault(text, hex).Empty()) break;
            // Checked before the run, since a won assault changes the holder.
            EXPECT_EQ(battle->HexHolder(hex.x, hex.y), OtherSide(side));
            battle->AiRunAssault(report, hex);
            EXPECT_FALSE(report.Empty());
            ASSERT_LT(++actions, 100);
        }
        // The last, fruitless search must not leave a target prepared.
        EXPECT_FALSE(battle->HasDefendingHex());
    }
    ResetModelGlobals();
}

}  // namespace
