/*
 * Tests the assault from the choice of the defending hex to the final report. A test places units,
 * names the hex with CheckAssaultHex, commits neighbouring attackers with AddAssaultUnits and then
 * reads the odds or calls ResolveAssault; the hex must be chosen first, since units cannot be
 * committed without one. The assault compares two strengths, A for the attack on the defender and
 * D for the reply, and takes the losses as shares of them. ScriptedRandom feeds the resolution a
 * fixed list of draws, so the order and number of draws are part of what these tests pin down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "model/Oob.h"
#include "rules/GameFireCommand.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/ScriptedRandom.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

// The Russians (side 0) assault Axis hexes; every type can move over Clear.
class AssaultTest : public ModelGlobalsTest {
public:
    AssaultTest() : f(6, 6)
    {
        for (int m = 0; m < ParameterData::Mobilities; ++m) {
            f->parameters.moveCost[TerrainClear][m] = 2;
            f->parameters.moveCost[TerrainForest][m] = 3;
        }
        ru = f.Organization(100, FixtureRussian, LevelD, nullptr, "Rifle Division");
        de = f.Organization(200, FixtureGerman, LevelD, nullptr, "Infantry Division");
        rifle = Type(101, ru, ClassINF, MobilityFT, 10);
        enemyRifle = Type(201, de, ClassINF, MobilityFT, 10);
        f->turnState.sideToMove = 0;
    }

    OobUnit* Type(int id, OobOrganization* org, int unitClass, int mobility, int strength)
    {
        OobUnit* t = f.UnitType(id, org, unitClass, mobility, strength, LevelB);
        // The shared values keep the modifiers out of the way: a morale of 4 gives a modifier of
        // 0, while 3 gives -20. Tests that need something else change the type afterwards.
        t->assault = 6;
        t->speed = 10;
        t->morale = 4;
        return t;
    }

    std::string Odds()
    {
        String text;
        return f->AssaultOddsText(text).Std();
    }

    BattleFixture<GameFireCommand> f;
    OobOrganization* ru = nullptr;
    OobOrganization* de = nullptr;
    OobUnit* rifle = nullptr;
    OobUnit* enemyRifle = nullptr;
};

TEST_F(AssaultTest, ChoosingTheDefendingHex)
{
    struct Case {
        const char* name;
        std::function<void(AssaultTest&)> setup;
        const char* text;
    };
    const Case cases[] = {
        {"enemy hex", [](AssaultTest& t) { t.f.Place(t.enemyRifle, 2, 2); }, ""},
        {"empty hex", [](AssaultTest&) {}, "No units in target hex"},
        {"empty hex marked this turn", [](AssaultTest& t) { t.f->SetHexFlags(2, 2, HexFireMarked); }, ""},
        {"own hex", [](AssaultTest& t) { t.f.Place(t.rifle, 2, 2); }, "Cannot assault against own units"},
        {"off the map", [](AssaultTest&) {}, "No units in target hex"},
        {"phased, movement phase",
         [](AssaultTest& t) {
             t.f.Place(t.enemyRifle, 2, 2);
             t.f->SetOptionalRules(RuleManualDefensiveFire);
         },
         "Can only initiate assault in Assault Phase"},
        {"phased, assault phase",
         [](AssaultTest& t) {
             t.f.Place(t.enemyRifle, 2, 2);
             t.f->SetOptionalRules(RuleManualDefensiveFire);
             t.f->turnState.phase = AssaultPhase;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one battle, so the units, flag, rules, phase and chosen hex of the last
        // case are undone before the setup runs.
        f->HexStackCell(2, 2).Clear();
        f->ClearHexFlags(2, 2, HexFireMarked);
        f->SetOptionalRules(0);
        f->turnState.phase = MovementPhase;
        f->ResetAssault();
        c.setup(*this);
        // The map is six columns wide, 0 to 5, so column 6 is the first one outside. The case is
        // picked by its name, so renaming it would silently move the test back to column 2.
        const int x = std::string(c.name) == "off the map" ? 6 : 2;
        String result;
        EXPECT_EQ(f->AssaultHexCommand(result, x, 2).Std(), c.text);
        // An empty text and a chosen hex go together: after a refusal no defending hex may be left
        // set.
        EXPECT_EQ(f->HasDefendingHex(), c.text[0] == '\0');
    }
}

TEST_F(AssaultTest, UnitChecks)
{
    OobUnit* hq = Type(102, ru, ClassHQ, MobilityFT, 10);
    OobUnit* supply = Type(103, ru, ClassSUP, MobilityTRK, 10);
    OobUnit* heli = Type(104, ru, ClassINF, MobilityHEL, 10);
    OobUnit* unarmed = Type(105, ru, ClassINF, MobilityFT, 10);
    unarmed->assault = 0;
    OobUnit* gun = Type(106, ru, ClassART, MobilityFT, 4);
    struct Case {
        OobUnit* type;
        std::uint32_t status;
        int fatigue;
        int used;
        const char* text;
    };
    // A null text means that the unit may assault. The last two rows sit on either side of the
    // fatigue limit: 300 is refused and 299 passes.
    const Case cases[] = {
        {rifle, 0, 0, 0, nullptr},
        {hq, 0, 0, 0, "HQ units cannot assault"},
        {supply, 0, 0, 0, "Supply units cannot assault"},
        {heli, StatusTravelMode, 0, 0, "Flying helicopters cannot assault"},
        {unarmed, 0, 0, 0, "Unit is not capable of assaulting"},
        {rifle, StatusRailMode, 0, 0, "Units in Rail Mode cannot assault"},
        {gun, 0, 0, 0, "Unit is not capable of assaulting"},
        {rifle, StatusFixed, 0, 0, "Fixed unit cannot assault"},
        {rifle, StatusDisrupted, 0, 0, "Cannot assault with Disrupted units"},
        {rifle, StatusBroken, 0, 0, "Cannot assault with Broken units"},
        {rifle, StatusDiggingIn, 0, 0, "Unit Digging-In cannot assault"},
        {rifle, 0, 0, 1000, "Unit does not have enough Movement Points to assault"},
        {rifle, StatusHasBridge, 0, 0, "Units building or maintaining bridge cannot assault"},
        {rifle, StatusClearing, 0, 0, "Units clearing or laying mines cannot assault"},
        {rifle, StatusDeploying, 0, 0, "Units deploying from Travel Mode cannot assault"},
        {rifle, 0, 300, 0, "Units at Maximum Fatigue cannot assault"},
        {rifle, 0, 299, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "allowed");
        Unit u = Unit::UnitFromType(c.type);
        u.status = c.status;
        u.fatigue = c.fatigue;
        u.usedMovement = c.used;
        // The text is a global that outlives the call. Clearing it keeps the message of an earlier
        // case from passing for this one.
        AssaultErrorText = nullptr;
        EXPECT_EQ(f->CanUnitAssault(u), c.text == nullptr);
        if (c.text) {
            EXPECT_STREQ(AssaultErrorText, c.text);
        }
    }
}

TEST_F(AssaultTest, CommittingUnits)
{
    f.Place(enemyRifle, 2, 2);
    f.Place(rifle, 2, 3);
    f.Place(rifle, 2, 3);
    f.Place(rifle, 4, 4);
    int one[] = {1};
    int both[] = {1, 2};
    String result;
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, one, 1).Std(), "No defending hex has been specified");
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 2, one, 1).Std(), "Cannot assault using units from other side");
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, one, 0).Std(), "No attacking units have been selected");
    // The hex holds two units, so position 3 matches none and the call ends like one with an empty
    // list.
    int missing[] = {3};
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, missing, 1).Std(), "No attacking units have been selected");
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 4, 4, one, 1).Std(), "Cannot assault from non-adjacent hex");

    // Two units of 10 men under a limit of 15: the first is committed, the second refused.
    f->parameters.maxStacking = 15;
    // Units are taken one at a time: the first brings the total to 10, the second would make it
    // 20. The refusal does not undo the first, so a caller may get an error text and still have
    // units committed.
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, both, 2).Std(),
              "Total attacking force exceeds stacking limitations");
    Unit& first = f->HexStackCell(2, 3).Head()->value;
    Unit& second = f->HexStackCell(2, 3).Head()->next->value;
    EXPECT_TRUE(first.phaseFlags & PhaseAttacking);
    EXPECT_FALSE(second.phaseFlags & PhaseAttacking);
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, one, 1).Std(), "Unit is already commited to assault");

    // Choosing another hex cancels the assault under way.
    f.Place(enemyRifle, 3, 3);
    ASSERT_TRUE(f->CheckAssaultHex(3, 3));
    EXPECT_FALSE(first.phaseFlags & PhaseAttacking);

    // The wide limit takes stacking out of the picture, so that the next refusals come from the
    // rule under test.
    f->parameters.maxStacking = 1600;
    f->SetHexFlags(3, 3, HexImpassable);
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, one, 1).Std(), "Units cannot make move into defending hex");
    f->ClearHexFlags(3, 3, HexImpassable);

    f->SetOptionalRules(RuleManualDefensiveFire);
    f->turnState.phase = AssaultPhase;
    // The refusal needs both movement and fire. Once the movement is set back to 0 below, the unit
    // may assault although it is still marked as having fired.
    first.usedMovement = 2;
    first.SetStatus(StatusFired);
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, one, 1).Std(),
              "Units cannot move, fire, and assault in one turn");
    first.usedMovement = 0;
    first.SetStatus(StatusAssaulted);
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, one, 1).Std(),
              "Cannot assault with units that have already assaulted");
    first.ClearStatus(StatusAssaulted);
    EXPECT_EQ(f->AddAssaultUnitsCommand(result, 2, 3, one, 1).Std(), "");
    // A reset has to release the units as well as the hex; a unit left marked as attacking would
    // be refused later as already committed.
    f->ResetAssault();
    EXPECT_FALSE(first.phaseFlags & PhaseAttacking);
    EXPECT_FALSE(f->HasDefendingHex());
}

TEST_F(AssaultTest, OddsAndOddsText)
{
    int one[] = {1};
    String result;
    EXPECT_EQ(Odds(), "No defending hex has been specified");
    EXPECT_EQ(f->AssaultOdds(), 0.0);
    EXPECT_EQ(f->CheckAssaultReady(result).Std(), "No defending hex has been specified");

    Unit& defender = f.Place(enemyRifle, 2, 2);
    Unit& attacker = f.Place(rifle, 2, 3);
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    EXPECT_EQ(f->CheckAssaultReady(result).Std(), "No attacking units have been selected");
    ASSERT_TRUE(f->AddAssaultUnits(2, 3, one, 1));
    EXPECT_EQ(f->CheckAssaultReady(result).Std(), "");

    // One rifle against one rifle on Clear: A = a x s / (m x s), D = s x a / (d x s).
    const std::int64_t sa = f->SupportStackingValue(attacker);
    const std::int64_t sd = f->SupportStackingValue(defender);
    const std::int64_t m = f->TargetDefenceDivisor(defender, 2, 2);
    // The floor of 1 keeps the division below from dividing by zero when the attacker's defence is
    // 0.
    const std::int64_t d = std::max<std::int64_t>(f->BaseDefence(attacker) * sa, 1);
    // Multiplying before dividing keeps the fraction until the end. With both stacking values at
    // 10 and a divisor of 4, for example, this is 600 / 40 = 15.
    const std::int64_t A = sa * 6 * sd / (m * sd);
    const std::int64_t D = sa * (sd * 6) / d;
    EXPECT_EQ(Odds(), "Attacking at " + std::to_string(A) + " to " + std::to_string(D));
    EXPECT_DOUBLE_EQ(f->AssaultOdds(), double(A) * 100 / (double(D) * 100));

    // Modifiers: the attacker's worst, the defender's best.
    rifle->morale = 3;  // -20
    EXPECT_EQ(Odds(), "Attacking at " + std::to_string(A) + " to " + std::to_string(D) +
                          "\nAttack modifier of -20\nDefend modiifer of 0");
    // The factors are 100 plus the modifier, so -20 leaves 80 per cent of A while D keeps its full
    // 100. The text still shows A and D unmodified.
    EXPECT_DOUBLE_EQ(f->AssaultOdds(), double(A) * 80 / (double(D) * 100));
    rifle->morale = 4;

    // A defender facing away from every attacker adds nothing.
    defender.SetStatus(StatusHasFacing);
    // The attacker stands below the defender, so Up turns the defender's back on it and D falls to
    // 0.
    defender.facing = Direction::Up;
    EXPECT_EQ(Odds(), "Attacking at " + std::to_string(A) + " to 0");
    EXPECT_EQ(f->AssaultOdds(), -1.0);  // a dividend over a zero divisor
    defender.facing = Direction::DownRight;  // Down is one step clockwise
    EXPECT_EQ(Odds(), "Attacking at " + std::to_string(A) + " to " + std::to_string(D));
    defender.ClearStatus(StatusHasFacing);

    // Supply units alone do not defend.
    OobUnit* supply = Type(202, de, ClassSUP, MobilityTRK, 10);
    // This destroys the unit that defender refers to, so the reference must not be used from here
    // on. The attacker stays committed and the hex stays chosen.
    f->HexStackCell(2, 2).Clear();
    f.Place(supply, 2, 2);
    // With nobody to fight, the text gives no ratio, and the odds take the same -1 that stands for
    // a zero divisor above.
    EXPECT_EQ(Odds(), "Assault Overrun");
    EXPECT_EQ(f->AssaultOdds(), -1.0);
}

TEST_F(AssaultTest, OrganizationPenaltyShowsInTheTextOnly)
{
    OobOrganization* other = f.Organization(110, FixtureRussian, LevelD, nullptr, "Tank Corps");
    // Neither HQ is placed on the map; they just give both organizations an HQ in the order of
    // battle.
    Type(111, ru, ClassHQ, MobilityFT, 1);
    Type(112, other, ClassHQ, MobilityFT, 1);
    OobUnit* otherRifle = Type(113, other, ClassINF, MobilityFT, 10);
    f.Place(enemyRifle, 2, 2);
    f.Place(rifle, 2, 3);
    f.Place(otherRifle, 2, 1);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    ASSERT_TRUE(f->AddAssaultUnits(2, 3, one, 1));
    ASSERT_TRUE(f->AddAssaultUnits(2, 1, one, 1));
    f->RecomputeAssault();
    EXPECT_TRUE(f->CombinedOrganizationPenalty);
    std::int64_t A, D;
    f->AssaultStrengths(A, D);
    EXPECT_EQ(Odds(), "Attacking at " + std::to_string(A) + " to " + std::to_string(D) +
                          "\nCombined Organization Penalty applies\nAttack modifier of -20\nDefend modiifer of 0");
    // With the penalty counted in, this would be 0.8 x A / D, as in the morale case of the test
    // before.
    EXPECT_DOUBLE_EQ(f->AssaultOdds(), double(A) / double(D));  // no -20 here
}

TEST_F(AssaultTest, CombinedArmsPenalty)
{
    // Tanks alone against 30 men in Forest: A = 30, B = 30 vehicle points:
    // a penalty of 3 vehicles.
    OobUnit* tank = Type(120, ru, ClassARM, MobilityAC, 3);
    Unit& defender = f.Place(enemyRifle, 2, 2);
    // Changes this one unit and leaves the type at 10 men. It is done before the tanks are
    // committed, so the penalty is worked out against 30.
    defender.strength = 30;
    f.Terrain(2, 2, TerrainForest);
    f.Place(tank, 2, 3);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    ASSERT_TRUE(f->AddAssaultUnits(2, 3, one, 1));
    // Checks just the end of the text, so the test does not depend on the strengths in its first
    // line.
    EXPECT_THAT(Odds(), EndsWith("\nCombined Arms Penalty for 3 vehicles"));
    EXPECT_EQ(f->CombinedArmsPenalty, 3);
    // On Clear the penalty does not apply.
    f.Terrain(2, 2, TerrainClear);
    EXPECT_THAT(Odds(), ::testing::Not(HasSubstr("Combined Arms")));
}

TEST_F(AssaultTest, LargeStacksDoNotOverflowTheOdds)
{
    // Raised so that 20000 men can be committed at all. The strengths are set on the types before
    // the units are placed.
    f->parameters.maxStacking = 100000;
    rifle->strength = 20000;
    rifle->assault = 200;
    enemyRifle->strength = 20000;
    f.Place(enemyRifle, 2, 2);
    f.Place(rifle, 2, 3);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    ASSERT_TRUE(f->AddAssaultUnits(2, 3, one, 1));
    f->RecomputeAssault();
    // Makes sure that the case is large enough to mean something: the product must exceed
    // 2147483647. An attack total of 4000000 times a stacking of 20000, for example, is
    // 80000000000, though both factors fit in 32 bits.
    ASSERT_GT(std::int64_t(f->AttackerAssaultTotal) * f->DefenderStacking, std::int64_t(INT32_MAX));
    const std::int64_t A = std::int64_t(f->AttackerAssaultTotal) * f->DefenderStacking / f->DefenderDefenceTotal;
    const std::int64_t D = std::int64_t(f->AttackerStacking) * f->DefenderAssaultTotal / f->AttackerDefenceTotal;
    EXPECT_GT(A, 0);
    EXPECT_THAT(Odds(), ::testing::StartsWith("Attacking at " + std::to_string(A) + " to " + std::to_string(D)));
}

TEST_F(AssaultTest, FullAssaultWithRetreatCaptureAndAdvance)
{
    // The defending hex is the corner (0, 0), attacked from Down (0, 1); with
    // mines on (1, 1) the rifle can only retreat to (1, 0).
    OobUnit* gunType = Type(210, de, ClassAT, MobilityFT, 4);
    Unit& enemy = f.Place(enemyRifle, 0, 0);
    f.Place(gunType, 0, 0);
    Unit& attacker = f.Place(rifle, 0, 1);
    f->SetHexFlags(1, 1, HexMines1);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(0, 0));
    ASSERT_TRUE(f->AddAssaultUnits(0, 1, one, 1));
    f->RecomputeAssault();
    std::int64_t A, D;
    f->AssaultStrengths(A, D);
    // The draw 6.5 / A has to be below 1; with A at 7 it is about 0.93.
    ASSERT_GE(A, 7);
    ASSERT_EQ(f->DefenderCount, 2);
    // No attacker losses; the defender's range 0..1000 per mille of A with
    // the first draw at 6.5 / A gives 6 loss points.
    f->parameters.attackerLossLow = 0;
    f->parameters.attackerLossHigh = 0;
    f->parameters.defenderLossLow = 0;
    f->parameters.defenderLossHigh = 1000;
    (void)enemy;
    String report;
    {
        // The first four draws settle the loss points, a pair for each side; then the defending
        // units take theirs in stack order and the attackers follow. A unit uses a share, a
        // fatigue, an effect and a strength draw, with a morale draw before the last if the effect
        // test passes. That is why a unit takes four draws or five, and one draw too many or too
        // few would shift all later ones.
        ScriptedRandom draws({
            0.5, 0.5, 6.5 / double(A), 0.999,  // attacker, defender loss points
            // rifle: share trunc(0.5 x 7) = 3, fatigue 0, effect, morale fails, keeps its 7
            0.5, 0.0, 0.0, ScriptedRandom::Die(6), 0.0,
            // gun (last): the rest, 3, fatigue 0, effect, morale fails, 3 / 10 rounds to 1
            0.0, 0.0, 0.0, ScriptedRandom::Die(6), 0.2,
            // attacker: share 0, fatigue 0, no effect, men keep their strength
            0.5, 0.0, 0.5, 0.0,
        });
        f->ResolveAssault(report);
    }
    EXPECT_EQ(report.Std(),
              "Loss of 3 men, 1 gun to defender\n    and 0 to attacker\n"
              "Defenders have 3 guns captured\nDefender defeated\n");
    // Units change stacks during the resolution, so the test finds them again through their hexes
    // and does not read the references taken before.
    ASSERT_EQ(f->HexStackCell(1, 0).Count(), 1u);
    const Unit& retreated = f->HexStackCell(1, 0).Head()->value;
    EXPECT_EQ(retreated.strength, 7);
    EXPECT_TRUE(retreated.HasStatus(StatusDisrupted));
    ASSERT_EQ(f->HexStackCell(0, 0).Count(), 1u);  // the attacker advanced
    const Unit& advanced = f->HexStackCell(0, 0).Head()->value;
    EXPECT_EQ(advanced.type, rifle);
    EXPECT_FALSE(advanced.phaseFlags & PhaseAttacking);
    EXPECT_TRUE(advanced.HasStatus(StatusMoved | StatusActive | StatusAmmoSpent));
    EXPECT_GT(advanced.usedMovement, 0);  // charged for the assault
    EXPECT_TRUE(f->HexStackCell(0, 1).Empty());
    EXPECT_EQ(f->eliminatedUnits.Count(), 1u);  // the captured gun
    // All four guns count as lost, the one destroyed in the fight and the three captured. The
    // rifles add just their three dead, because the other seven got away.
    EXPECT_EQ(f->pointsLost[TargetGuns][1], 4);
    EXPECT_EQ(f->pointsLost[TargetMen][1], 3);
    EXPECT_FALSE(f->HasDefendingHex());
    (void)attacker;
}

TEST_F(AssaultTest, AnAttackerThatLosesEverythingIsDiscarded)
{
    // With a strength of 1, the smallest loss is enough to wipe the unit out, and loss points
    // beyond its one man add nothing.
    OobUnit* squad = Type(130, ru, ClassINF, MobilityFT, 1);
    f.Place(enemyRifle, 2, 2);
    f.Place(squad, 2, 3);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    ASSERT_TRUE(f->AddAssaultUnits(2, 3, one, 1));
    f->RecomputeAssault();
    std::int64_t A, D;
    f->AssaultStrengths(A, D);
    ASSERT_GE(D, 1);
    // The attacker loses D points, the defender nothing.
    f->parameters.attackerLossLow = 1000;
    f->parameters.attackerLossHigh = 1000;
    f->parameters.defenderLossLow = 0;
    f->parameters.defenderLossHigh = 0;
    String report;
    {
        ScriptedRandom draws({
            0.5, 0.0, 0.5, 0.0,       // loss points
            0.5, 0.0, 0.999999, 0.0,  // defender: share 0, fatigue, no effect, keeps its men
            0.5, 0.0, 0.999999, 0.0,  // attacker: all of D, fatigue, no effect, loses its one man
        });
        f->ResolveAssault(report);
    }
    EXPECT_EQ(report.Std(), "Loss of 0 to defender\n    and 1 man to attacker\nAttacker fails to take hex\n");
    EXPECT_TRUE(f->HexStackCell(2, 3).Empty());
    // The lost man is tallied below, but the unit is not listed as eliminated. A defender wiped
    // out by its losses is listed.
    EXPECT_TRUE(f->eliminatedUnits.Empty());
    EXPECT_EQ(f->pointsLost[TargetMen][0], 1);
}

TEST_F(AssaultTest, ResolvingWithoutCommittedUnitsChangesNothing)
{
    f.Place(enemyRifle, 2, 2);
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    // The script is empty because a refused resolution should not get as far as drawing a number.
    // The chosen hex stays, so units can still be committed.
    ScriptedRandom draws({});
    String report;
    EXPECT_EQ(f->ResolveAssault(report).Std(), "No attacking units have been selected");
    EXPECT_TRUE(f->HasDefendingHex());
}

TEST_F(AssaultTest, AnEmptyMarkedHexIsTakenWithoutAFight)
{
    // The mark is what makes an empty hex a legal target; without it the choice is refused. Taking
    // the hex removes the mark again, as the last check shows.
    f->SetHexFlags(2, 2, HexFireMarked);
    f.Place(rifle, 2, 3);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    ASSERT_TRUE(f->AddAssaultUnits(2, 3, one, 1));
    EXPECT_EQ(Odds(), "Assault Overrun");
    String report;
    {
        // Loss points of values 0 (4 draws), then the attacker's share (4).
        ScriptedRandom draws({0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.0});
        f->ResolveAssault(report);
    }
    EXPECT_EQ(report.Std(), "Loss of 0 to defender\n    and 0 to attacker\nDefender defeated\n");
    ASSERT_EQ(f->HexStackCell(2, 2).Count(), 1u);
    EXPECT_TRUE(f->HexStackCell(2, 3).Empty());
    EXPECT_FALSE(f->TestHexFlag(2, 2, HexFireMarked));
}

TEST_F(AssaultTest, DefendersWithNowhereToGoAreHalfCaptured)
{
    // Every neighbour of the corner is closed: the attackers' hex and two mined hexes.
    Unit& enemy = f.Place(enemyRifle, 0, 0);
    f.Place(rifle, 0, 1);
    // Mines close these two hexes to the retreat, and the attackers' own hex is the last neighbour
    // left.
    f->SetHexFlags(1, 0, HexMines1);
    f->SetHexFlags(1, 1, HexMines1);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(0, 0));
    ASSERT_TRUE(f->AddAssaultUnits(0, 1, one, 1));
    f->parameters.attackerLossLow = 0;
    f->parameters.attackerLossHigh = 0;
    f->parameters.defenderLossLow = 0;
    f->parameters.defenderLossHigh = 0;
    // The fight costs the defender nothing and has no effect on it, so the disruption it already
    // has is what makes it give way.
    enemy.SetStatus(StatusDisrupted);
    String report;
    {
        ScriptedRandom draws({0.5, 0.5, 0.5, 0.5,    // loss points
                              0.5, 0.0, 0.5, 0.0,    // defender: no loss, no effect
                              0.5, 0.0, 0.5, 0.0});  // attacker: the same
        f->ResolveAssault(report);
    }
    EXPECT_EQ(report.Std(),
              "Loss of 0 to defender\n    and 0 to attacker\nDefenders have 5 men captured\nDefender defeated\n");
    ASSERT_EQ(f->HexStackCell(0, 0).Count(), 1u);
    // Half of the ten men are captured and five remain. As they still hold the hex, the attacker
    // has to stay where it was.
    EXPECT_EQ(f->HexStackCell(0, 0).Head()->value.strength, 5);  // still there: no advance
    EXPECT_EQ(f->HexStackCell(0, 1).Count(), 1u);
}

TEST_F(AssaultTest, SupplyUnitsAreTakenOver)
{
    OobUnit* supply = Type(220, de, ClassSUP, MobilityTRK, 9);
    f.Place(supply, 2, 2);
    f.Place(rifle, 2, 3);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    ASSERT_TRUE(f->AddAssaultUnits(2, 3, one, 1));
    // Setting the attacker's range is enough: the defender's loss is a share of A, which is 0
    // here, so its range has no influence.
    f->parameters.attackerLossLow = 0;
    f->parameters.attackerLossHigh = 0;
    String report;
    {
        // Loss points (4 draws, D and A are 0), then the attacker's share.
        ScriptedRandom draws({0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.0});
        f->ResolveAssault(report);
    }
    EXPECT_EQ(report.Std(), "Loss of 0 to defender\n    and 0 to attacker\nDefender defeated\n");
    ASSERT_EQ(f->HexStackCell(2, 2).Count(), 2u);
    const Unit& top = f->HexStackCell(2, 2).Head()->value;
    const Unit& taken = f->HexStackCell(2, 2).Head()->next->value;
    EXPECT_EQ(top.type, rifle);
    EXPECT_EQ(taken.type, supply);
    // The unit changes sides while its type stays the German one, so ownership has to be read from
    // the unit and not from its type.
    EXPECT_EQ(taken.UnitSide(), 0);
    // Half of 9 is cut down to 4.
    EXPECT_EQ(taken.strength, 4);
}

}  // namespace

namespace {

// Commits one rifle at (2, 3) against the hex (2, 2) and gives back the
// assault's two values.
void Commit(AssaultTest& t, std::int64_t& A, std::int64_t& D)
{
    // The checks in here end this function and not the calling test, so callers must test
    // HasFatalFailure before they use A and D, which would otherwise hold no value. The function
    // returns nothing because these checks do not compile in one that returns a value.
    int one[] = {1};
    ASSERT_TRUE(t.f->CheckAssaultHex(2, 2));
    ASSERT_TRUE(t.f->AddAssaultUnits(2, 3, one, 1));
    // The totals are worked out anew before the strengths are read from them, in the same order as
    // in the tests above.
    t.f->RecomputeAssault();
    t.f->AssaultStrengths(A, D);
}

// The per-mille loss ranges of attacker and defender.
void LossRanges(AssaultTest& t, std::int32_t attackerLow, std::int32_t attackerHigh, std::int32_t defenderLow,
                std::int32_t defenderHigh)
{
    // A limit of 1000 stands for the whole opposing strength: the attacker loses a share of D, the
    // defender a share of A. Equal low and high values fix the loss, so 10 and 10 give D / 100.
    t.f->parameters.attackerLossLow = attackerLow;
    t.f->parameters.attackerLossHigh = attackerHigh;
    t.f->parameters.defenderLossLow = defenderLow;
    t.f->parameters.defenderLossHigh = defenderHigh;
}

}  // namespace

TEST_F(AssaultTest, ADefenderWipedOutByItsLossesLeavesTheHexToTheAttacker)
{
    f.Place(enemyRifle, 2, 2);
    f.Place(rifle, 2, 3);
    std::int64_t A, D;
    Commit(*this, A, D);
    if (HasFatalFailure()) return;
    ASSERT_GE(A, 10);  // enough to take all ten men
    LossRanges(*this, 0, 0, 1000, 1000);
    String report;
    {
        ScriptedRandom draws({
            0.5, 0.0, 0.5, 0.0,       // loss points: 0 and A
            0.5, 0.0, 0.999999, 0.0,  // defender: all of A, fatigue, no effect, loses its ten men
            0.5, 0.0, 0.999999, 0.0,  // attacker: share 0, fatigue, no effect, keeps its men
        });
        f->ResolveAssault(report);
    }
    EXPECT_EQ(report.Std(), "Loss of 10 men to defender\n    and 0 to attacker\nDefender defeated\n");
    // Unlike an attacker that loses everything, the defender is kept in the list of eliminated
    // units.
    EXPECT_EQ(f->eliminatedUnits.Count(), 1u);
    EXPECT_EQ(f->pointsLost[TargetMen][1], 10);
    ASSERT_EQ(f->HexStackCell(2, 2).Count(), 1u);  // the attacker moved in
    EXPECT_EQ(f->HexStackCell(2, 2).Head()->value.type, rifle);
    EXPECT_TRUE(f->HexStackCell(2, 3).Empty());
}

TEST_F(AssaultTest, AnAttackerThatFailsItsMoraleIsDisruptedNeverBroken)
{
    OobUnit* company = Type(131, ru, ClassINF, MobilityFT, 100);
    f.Place(enemyRifle, 2, 2);
    Unit& attacker = f.Place(company, 2, 3);
    std::int64_t A, D;
    Commit(*this, A, D);
    if (HasFatalFailure()) return;
    // Disrupted at full fatigue once committed: a defender would break.
    attacker.SetStatus(StatusDisrupted);
    attacker.fatigue = 300;
    // The status and fatigue have changed since Commit read the strengths, so D is read again
    // before the expected loss is taken from it.
    f->RecomputeAssault();
    f->AssaultStrengths(A, D);
    // Ten per mille of D, a whole number of men that leaves some standing.
    const std::int64_t L = D / 100;
    // A multiple of 100 leaves no fraction to round, and at most 90 losses leave ten men or more,
    // so the unit is still there to be checked. A D of 500, for example, costs five men.
    ASSERT_TRUE(D % 100 == 0 && L >= 1 && L <= 90) << D;
    LossRanges(*this, 10, 10, 0, 0);
    String report;
    {
        ScriptedRandom draws({
            0.5, 0.0, 0.5, 0.0,       // loss points: L and 0
            0.5, 0.0, 0.999999, 0.0,  // defender: share 0, fatigue, no effect, keeps its men
            // attacker: all of L, fatigue, the effect test passes, morale 0 fails, keeps the rest
            0.5, 0.0, 0.0, ScriptedRandom::Die(1), 0.999,
        });
        f->ResolveAssault(report);
    }
    EXPECT_EQ(report.Std(),
              "Loss of 0 to defender\n    and " + std::to_string(L) + " men to attacker\nAttacker fails to take hex\n");
    // The reference can still be used because the assault failed and the unit did not leave its
    // hex.
    EXPECT_EQ(attacker.strength, 100 - L);
    EXPECT_TRUE(attacker.HasStatus(StatusDisrupted));
    EXPECT_FALSE(attacker.HasStatus(StatusBroken));
}

TEST_F(AssaultTest, OptionalAssaultResultsTakeTheMeanOfTwoDraws)
{
    f.Place(enemyRifle, 2, 2);
    f.Place(rifle, 2, 3);
    std::int64_t A, D;
    Commit(*this, A, D);
    if (HasFatalFailure()) return;
    // The draws 5.5 / A and 4.5 / D below must stay under 1, which takes an A of 6 and a D of 5 at
    // least.
    ASSERT_GE(A, 6);
    ASSERT_GE(D, 5);
    LossRanges(*this, 0, 1000, 0, 1000);
    f->SetOptionalRules(RuleOptionalAssaultResults);
    std::int32_t attackerLoss = -1, defenderLoss = -1;
    {
        // Attacker 1, defender 2, then attacker 4, defender 5: means 2 and 3.
        ScriptedRandom draws({1.5 / D, 0.999, 2.5 / A, 0.999, 4.5 / D, 0.999, 5.5 / A, 0.999});
        f->AssaultLossPoints(attackerLoss, defenderLoss);
    }
    // The means are cut down, not rounded: (1 + 4) / 2 gives 2 and (2 + 5) / 2 gives 3.
    EXPECT_EQ(attackerLoss, 2);
    EXPECT_EQ(defenderLoss, 3);
    // Without the rule one draw each.
    f->SetOptionalRules(0);
    {
        ScriptedRandom draws({1.5 / D, 0.999, 2.5 / A, 0.999});
        f->AssaultLossPoints(attackerLoss, defenderLoss);
    }
    EXPECT_EQ(attackerLoss, 1);
    EXPECT_EQ(defenderLoss, 2);
}

namespace {

// A battle in which the Axis plays under fog of war.
class FoggedBattle : public GameFireCommand {
public:
    // Side 1 is the defender in the test below; the attacking side 0 plays without fog.
    bool HasFogOfWar(int side) const override { return side == 1; }
};

}  // namespace

using AssaultFogTest = ModelGlobalsTest;

TEST_F(AssaultFogTest, OddsAgainstAFoggedDefenderAreHidden)
{
    // The battle is built here because the fixture used above is tied to the plain
    // GameFireCommand, where the override would have no place.
    BattleFixture<FoggedBattle> f(6, 6);
    for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[TerrainClear][m] = 2;
    OobOrganization* ru = f.Organization(100, FixtureRussian, LevelD);
    OobOrganization* de = f.Organization(200, FixtureGerman, LevelD);
    OobUnit* rifle = f.UnitType(101, ru, ClassINF, MobilityFT, 10, LevelB);
    OobUnit* enemy = f.UnitType(201, de, ClassINF, MobilityFT, 10, LevelB);
    rifle->assault = enemy->assault = 6;
    rifle->speed = 10;
    f->turnState.sideToMove = 0;
    f.Place(enemy, 2, 2);
    f.Place(rifle, 2, 3);
    int one[] = {1};
    ASSERT_TRUE(f->CheckAssaultHex(2, 2));
    ASSERT_TRUE(f->AddAssaultUnits(2, 3, one, 1));
    String text;
    // The hex is chosen and a unit is committed, so the other tests would get a ratio at this
    // point. The fog replaces the whole text, and neither strength shows through.
    EXPECT_EQ(f->AssaultOddsText(text).Std(), "Unknown assault odds (Fog Of War)");
}
