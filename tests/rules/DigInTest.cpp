/*
 * Tests four commands given to units in a hex: digging in, combining and breaking down, combining
 * the whole hex at once, and recon spotting. The table tests run a command once per row on a
 * prepared hex and compare its refusal text, while the other tests look at status, strength,
 * movement and undo snapshots afterwards. For spotting, a second generator started from the same
 * seed predicts each result, which also shows how many numbers the rules have drawn.
 */
#include <climits>
#include <functional>
#include <vector>

#include "tests/rules/MovementCommandFixture.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

constexpr std::uint32_t kSeed = 4242;

// The members are public because the set-up lambdas in the case tables receive the fixture as t
// and reach them from outside the class.
class DigInTest : public MovementCaseTest<DigInTest> {
public:
    DigInTest()
    {
        inf = Type(ClassINF, MobilityFT, 2);
        foe = Type(ClassINF, MobilityFT, 2, 10, enemy);
        recon = Type(ClassREC, MobilityFT, 2);
    }

    OobUnit* inf = nullptr;
    OobUnit* foe = nullptr;
    OobUnit* recon = nullptr;
};

TEST_F(DigInTest, DiggingInChecksInOrder)
{
    // These two types are local to the test, so the rows that use them capture the pointers by
    // value.
    OobUnit* ship = Type(ClassDES, MobilityNAV, 2);
    OobUnit* supply = Type(ClassSUP, MobilityFT, 2);
    // A row gives its name, the set-up, how many units are selected and the expected text, where
    // an empty text means success. The rows on vacated trenches and on stopping in frost mark the
    // limits of the refusals above them: a vacated trench is no fortification, and frost forbids
    // starting but not stopping.
    RunCases(
        {
            {"phase", [](auto& t) { t.Put(t.inf, 2, 2); t.Phased(DefensiveFirePhase); }, 1,
             "Unit can only change Digging-In in Movement Phase"},
            {"none", [](auto& t) { t.Put(t.inf, 2, 2); }, 0, "No units have been selected to change Digging-In"},
            {"enemy", [](auto& t) { t.Put(t.foe, 2, 2); }, 1, "Cannot change Digging-In of units from other side"},
            {"bunker", [](auto& t) { t.Put(t.inf, 2, 2); t.f->SetHexFlags(2, 2, HexBunker); }, 1,
             "Cannot initiate Digging-In in hex with fortifications"},
            {"trench", [](auto& t) { t.Put(t.inf, 2, 2); t.f->SetHexFlags(2, 2, HexTrench); }, 1,
             "Cannot initiate Digging-In in hex with fortifications"},
            {"vacated trench",
             [](auto& t) { t.Put(t.inf, 2, 2); t.f->SetHexFlags(2, 2, HexTrench | HexVacated); }, 1, ""},
            {"frozen", [](auto& t) { t.Put(t.inf, 2, 2); t.f->conditions = ConditionsFrozen; }, 1,
             "Cannot initiate Digging-In under Frozen Conditions"},
            {"ship", [=](auto& t) { t.Put(ship, 2, 2); }, 1, "Ships cannot initiate Digging-In"},
            {"supply", [=](auto& t) { t.Put(supply, 2, 2); }, 1, "Supply Units cannot initiate Digging-In"},
            {"bridge", [](auto& t) { t.Put(t.inf, 2, 2, StatusBridgeOps); }, 1,
             "Units making bridge cannot initiate Digging-In"},
            {"rail", [](auto& t) { t.Put(t.inf, 2, 2, StatusRailMode); }, 1,
             "Units in Travel or Rail Mode cannot initiate Digging-In"},
            {"broken", [](auto& t) { t.Put(t.inf, 2, 2, StatusBroken); }, 1,
             "Units which are Disrupted or Broken cannot initiate Digging-In"},
            {"moved", [](auto& t) { t.Put(t.inf, 2, 2).usedMovement = 1; }, 1,
             "Units which have moved or fired cannot initiate Digging-In"},
            {"stopping in frost",
             [](auto& t) { t.Put(t.inf, 2, 2, StatusDiggingIn); t.f->conditions = ConditionsFrozen; },
             1, ""},
        },
        [this](const int* p, int n) { return f->ToggleDiggingInCommand(r, 2, 2, p, n); });
}

TEST_F(DigInTest, DiggingInToggles)
{
    // The unit starts with two other tasks, to show that digging in replaces them. The exact
    // comparison of the status below would fail if either flag remained.
    Unit& u = Put(inf, 2, 2, StatusLayingMines | StatusClearing);
    u.phaseFlags = PhaseAttacking;
    const int top[] = {1};
    ASSERT_TRUE(f->ToggleDiggingIn(2, 2, top, 1));
    EXPECT_EQ(u.status, StatusDiggingIn | StatusActive);
    EXPECT_EQ(u.phaseFlags, 0u);
    // A successful toggle takes one snapshot for undoing.
    EXPECT_EQ(f->snapshots.Count(), 1u);
    // Once a bunker stands in the hex the unit cannot stop either.
    f->SetHexFlags(2, 2, HexBunker);
    EXPECT_FALSE(f->ToggleDiggingIn(2, 2, top, 1));
    f->ClearHexFlags(2, 2, HexBunker);
    ASSERT_TRUE(f->ToggleDiggingIn(2, 2, top, 1));
    EXPECT_EQ(u.status, StatusActive);
}

TEST_F(DigInTest, CombineThenBreakDownRestoresTheUnits)
{
    OobUnit* coy = Type(ClassINF, MobilityFT, 2, 6);
    OobUnit* other = Type(ClassINF, MobilityFT, 2, 8);
    Unit& a = Put(coy, 2, 2);
    // The fatigue values differ so that the result shows the rule: the combined unit takes the
    // higher value, 50, and not an average weighted by strength, which would be (6 x 10 + 8 x 50)
    // / 14, about 33.
    a.fatigue = 10;
    Unit& b = Put(other, 2, 2);
    b.fatigue = 50;
    Put(foe, 4, 4);
    const int both[] = {1, 2};
    const int top[] = {1};
    // The array is valid but the count is 0, and it is the count that decides whether anything is
    // selected.
    EXPECT_EQ(Text(f->CombineBreakdownCommand(r, 2, 2, both, 0, false)),
              "No units have been selected to Combine/Breakdown");
    EXPECT_EQ(Text(f->CombineBreakdownCommand(r, 4, 4, both, 1, false)),
              "Cannot Combine/Breakdown units from other side");

    Phased(AssaultPhase);  // no phase check
    ASSERT_EQ(Text(f->CombineBreakdownCommand(r, 2, 2, both, 2, false)), "");
    ASSERT_EQ(f->HexStackCell(2, 2).Count(), 1u);
    // The strengths add up, 6 + 8 = 14. The unit is read by position, since a and b refer to the
    // units as they were before combining.
    EXPECT_EQ(At(2, 2, 1).strength, 14);
    EXPECT_EQ(At(2, 2, 1).fatigue, 50);
    EXPECT_TRUE(At(2, 2, 1).HasStatus(StatusCombined));

    // Only combined units selected: they break down, each giving back its strength.
    ASSERT_EQ(Text(f->CombineBreakdownCommand(r, 2, 2, top, 1, false)), "");
    ASSERT_EQ(f->HexStackCell(2, 2).Count(), 2u);
    // Breaking down restores the original types in their original order, each with its own
    // strength.
    EXPECT_EQ(At(2, 2, 1).type, coy);
    EXPECT_EQ(At(2, 2, 1).strength, 6);
    EXPECT_FALSE(At(2, 2, 1).HasStatus(StatusCombined));
    EXPECT_EQ(At(2, 2, 2).type, other);
    EXPECT_EQ(At(2, 2, 2).strength, 8);
    EXPECT_EQ(At(2, 2, 2).fatigue, 50);
    // Neither combining nor breaking down leaves a snapshot, so these commands add nothing to
    // undo.
    EXPECT_TRUE(f->snapshots.Empty());
}

TEST_F(DigInTest, OnlyMatchingCompaniesCombine)
{
    OobUnit* coy = Type(ClassINF, MobilityFT, 2, 6);
    OobUnit* battalion = Type(ClassINF, MobilityFT, 2, 6, nullptr, LevelB);
    // A second division on the same side, so that the third row differs from the first in its
    // parent organization alone.
    OobOrganization* otherDiv = f.Organization(300, FixtureRussian, LevelD, nullptr, "Guards");
    OobUnit* stranger = Type(ClassINF, MobilityFT, 2, 6, otherDiv);
    const int both[] = {1, 2};
    struct Row {
        OobUnit* first;
        OobUnit* second;
        bool combines;
    };
    for (const Row row : {Row{coy, coy, true}, Row{battalion, battalion, false}, Row{coy, stranger, false}}) {
        // Resizing empties the map, so a row does not find the units of the one before.
        f.Resize(8, 8);
        Put(row.first, 2, 2);
        Put(row.second, 2, 2);
        EXPECT_EQ(f->CombineUnits(2, 2, both, 2), row.combines);
        EXPECT_EQ(f->HexStackCell(2, 2).Count(), row.combines ? 1u : 2u);
        if (!row.combines) {
            EXPECT_STREQ(MoveErrorText, "Units cannot be combined");
        }
    }

    // A mix of combined and plain units is combined.
    f.Resize(8, 8);
    Put(coy, 2, 2);
    Put(coy, 2, 2);
    Put(coy, 2, 2);
    // The second and third units are combined first. The next call then joins the plain first unit
    // with that combined one.
    const int last[] = {2, 3};
    ASSERT_TRUE(f->CombineUnits(2, 2, last, 2));
    ASSERT_TRUE(f->CombineUnits(2, 2, both, 2));
    ASSERT_EQ(f->HexStackCell(2, 2).Count(), 1u);
    EXPECT_EQ(At(2, 2, 1).strength, 18);
    // Three companies make 3 x 6 = 18, with one as the carrier and two attached. The earlier pair
    // is thus taken apart into a flat list and not nested as a single attachment.
    EXPECT_EQ(At(2, 2, 1).attached.Count(), 2u);
}

TEST_F(DigInTest, AltCombinesEverySetInTheHex)
{
    OobUnit* coy = Type(ClassINF, MobilityFT, 2, 6);
    OobUnit* tanks = Type(ClassARM, MobilityTRK, 2, 4);
    OobUnit* loner = Type(ClassAT, MobilityFT, 2, 3);
    // Types combine by parent, type text and morale.
    tanks->typeText.AssignText("Pz IV");
    loner->typeText.AssignText("Pak");
    // The sets are interleaved on purpose. Each set ends up at the place of its first member:
    // companies first with 3 x 6 = 18, tanks second with 2 x 4 = 8, and the unit without a partner
    // last and unchanged.
    Put(coy, 2, 2);
    Put(tanks, 2, 2);
    Put(loner, 2, 2);
    Put(coy, 2, 2);
    Put(tanks, 2, 2);
    Put(coy, 2, 2);
    // With the last argument true the whole hex is considered, so a null selection with a count of
    // 0 is accepted here.
    EXPECT_EQ(Text(f->CombineBreakdownCommand(r, 2, 2, nullptr, 0, true)), "");
    ASSERT_EQ(f->HexStackCell(2, 2).Count(), 3u);
    EXPECT_EQ(At(2, 2, 1).type, coy);
    EXPECT_EQ(At(2, 2, 1).strength, 18);
    EXPECT_EQ(At(2, 2, 2).type, tanks);
    EXPECT_EQ(At(2, 2, 2).strength, 8);
    EXPECT_EQ(At(2, 2, 3).type, loner);
    EXPECT_FALSE(At(2, 2, 3).HasStatus(StatusCombined));
}

TEST_F(DigInTest, ReconSpottingChecksInOrder)
{
    // The "not recon" row puts a valid scout first and selects both units, so one unsuitable unit
    // is enough to refuse the command.
    RunCases(
        {
            {"phase", [](auto& t) { t.Put(t.recon, 2, 2); t.Phased(OffensiveFirePhase); }, 1,
             "Can only perform Recon Spotting in Movement Phase"},
            {"none", [](auto& t) { t.Put(t.recon, 2, 2); }, 0, "No units have been selected to perform Recon Spotting"},
            {"enemy",
             [](auto& t) { t.Put(t.foe, 2, 2); }, 1, "Cannot perform Recon Spotting using units from other side"},
            {"not recon",
             [](auto& t) { t.Put(t.recon, 2, 2); t.Put(t.inf, 2, 2); }, 2, "Selected unit is not a Recon unit"},
            {"no points", [](auto& t) { t.Put(t.recon, 2, 2).usedMovement = 9; }, 1,
             "Unit does not have enough Movement Points to perform Recon Spotting"},
            {"spots", [](auto& t) { t.Put(t.recon, 2, 2); }, 1, ""},
        },
        [this](const int* p, int n) {
            // The list of changed hexes is new for each call and is thrown away, since only the
            // returned text matters here.
            PairList hexes;
            return f->ReconSpottingCommand(r, 2, 2, p, n, hexes);
        });
}

TEST_F(DigInTest, ReconSpotChanceFollowsMoraleAndDistance)
{
    // Strength 84 at morale 6 (+20): v = 84 * 120 / 100 = 100, p = 0.5; at distance 1
    // over terrain of modifier 0, q = 0.5 * 1.5 = 0.75.
    OobUnit* elite = Type(ClassREC, MobilityFT, 2, 84);
    elite->morale = 6;
    Unit& scout = Put(elite, 2, 2);
    Put(foe, 2, 3);
    Put(foe, 4, 2);
    SetRandomSeed(kSeed);
    // This generator runs in step with the global one. The comparison holds only if the tested
    // function draws exactly one number per call.
    Random g = Random::RandomFromSeed(kSeed);
    for (int i = 0; i < 20; ++i) {
        const double u = g.RandomNext();
        // One draw decides between three results: below q / 2 = 0.375 the hex is spotted (1),
        // below 0.75 it is a contact (2), and otherwise nothing is seen (0).
        EXPECT_EQ(f->ReconSpotChance(scout, 2, 2, 2, 3), u < 0.375 ? 1 : (u < 0.75 ? 2 : 0)) << i;
    }
    // Distance 2 divides by 1.25.
    const double u = g.RandomNext();
    // This comes to 100 x 0.5 / 1.25 = 40 per cent, times 1.5, so q = 0.6 and the two limits are
    // 0.3 and 0.6.
    const double q = 100 * 0.5 / 1.25 * 0.01 * 1.5;
    EXPECT_EQ(f->ReconSpotChance(scout, 2, 2, 4, 2), u < q * 0.5 ? 1 : (u < q ? 2 : 0));

    // A broken scout never spots, but still draws.
    scout.status = StatusBroken;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(f->ReconSpotChance(scout, 2, 2, 2, 3), 0);

    // A file's terrain modifier at the limit: the hex is surely spotted.
    scout.status = 0;
    f->parameters.terrainCombat[f->HexTerrain(2, 3)] = INT32_MAX;
    // Even a draw of 0.99 must give 1, so the huge modifier may neither overflow into a negative
    // chance nor leave the spotted share at one half.
    ScriptedRandom draws({0.99});
    EXPECT_EQ(f->ReconSpotChance(scout, 2, 2, 2, 3), 1);
}

TEST_F(DigInTest, ReconSpottingRaisesStatesAndPays)
{
    OobUnit* elite = Type(ClassREC, MobilityFT, 2, 84);
    elite->morale = 6;
    Unit& scout = Put(elite, 2, 2);
    Put(foe, 2, 1);  // spotted already: not tested again
    Put(foe, 2, 3);  // in contact: may be raised
    // In these states 1 means spotted and 2 means contact, so raising a state lowers its number.
    f->spotState[0].At(2, 1) = 1;
    f->spotState[0].At(2, 3) = 2;
    // Draw until the contact hex comes out spotted.
    std::uint32_t seed = 1;
    // Looks for the first seed whose opening draw is below 0.375, the limit for a spotted result
    // at distance 1. This keeps the test independent of any particular seed.
    for (;; ++seed) {
        Random g = Random::RandomFromSeed(seed);
        if (g.RandomNext() < 0.375) break;
    }
    SetRandomSeed(seed);
    const int top[] = {1};
    PairList hexes;
    ASSERT_EQ(Text(f->ReconSpottingCommand(r, 2, 2, top, 1, hexes)), "");
    EXPECT_EQ(f->spotState[0].At(2, 3), 1);
    EXPECT_EQ(f->spotState[0].At(2, 1), 1);
    ASSERT_EQ(hexes.Count(), 1u);
    // Only the hex whose state changed is reported.
    EXPECT_EQ(hexes.Head()->value, (Pair{2, 3}));
    Random g = Random::RandomFromSeed(seed);
    g.RandomNext();
    EXPECT_EQ(GlobalRandom().State(), g.State());  // one draw: the spotted hex drew nothing
    EXPECT_EQ(scout.usedMovement, f->ActionCost(scout));

    // Nothing in sight: the scout still pays.
    f.Resize(8, 8);
    Unit& lone = Put(elite, 2, 2);
    hexes.Clear();
    // The call succeeds even though it finds nothing, and the cost is charged for the attempt.
    ASSERT_TRUE(f->ReconSpotting(2, 2, top, 1, hexes));
    EXPECT_TRUE(hexes.Empty());
    EXPECT_EQ(lone.usedMovement, f->ActionCost(lone));
}

}  // namespace
