/*
 * Tests how reinforcements enter the map by parachute, glider, helicopter, boat or with no
 * carrier, and what the landing costs them. Group queues units on side 0's arrival list and Place
 * runs the placement command, which answers with a text, empty on success, and fills positions,
 * count, hex and hexes for the test to read. Landing losses come from the global random generator,
 * so a test seeds it, replays the same draws on a local copy with Replay, and compares the two.
 * The replay must take its draws in the command's order; equal generator states at the end show
 * that none was missed or added.
 */
#include <algorithm>
#include <vector>

#include "tests/rules/MovementCommandFixture.h"
#include "tests/rules/ScriptedRandom.h"

namespace {

// Expected losses are worked out from this seed instead of being written down, so the global
// generator and the local copy must both start from it.
constexpr std::uint32_t kSeed = 20261218;

class ArrivalsTest : public MovementCommandTest {
public:
    ArrivalsTest()
    {
        para = Type(ClassPAR, MobilityFT, 2);
        inf = Type(ClassINF, MobilityFT, 2);
        // The strength of 10 is the default, spelled out here because the enemy argument comes
        // after it.
        foe = Type(ClassINF, MobilityFT, 2, 10, enemy);
    }

    UnitGroup& Group(int x, int y, std::uint32_t carriers, std::initializer_list<OobUnit*> types, int scatter = 0,
                     int protection = 0)
    {
        UnitGroup g;
        g.column = x;
        g.row = y;
        g.flags = carriers;
        g.scatter = scatter;
        g.protection = protection;
        for (OobUnit* t : types) AppendUnitCopy(g.units, Unit::UnitFromType(t));
        // The reference is to the value in the list's node, not to the local g, which dies here.
        // It must not be read once the group has landed its last unit and left the list.
        return AppendArrivedGroup(f->arrivedGroups[0], g)->value;
    }

    String Place(UnitGroup& group)
    {
        return f->PlaceReinforcementsCommand(r, group, positions, count, hex, hexes);
    }

    // The landing of one unit (of full strength 10 unless said) on open ground,
    // replayed on a copy of the global generator: losses, then the fatigue draw.
    struct Landing {
        int losses;
        int fatigue;
    };
    static Landing Replay(Random& g, double risk, int strength = 10)
    {
        const double u = g.RandomNext();
        // Truncation decides the result: a draw of 0.75 at risk 0.2 and strength 10 gives 1.5, so
        // one man is lost. A second draw of 0.5 then gives 0.5 x 7 = 3.5, a fatigue of 3. Without
        // losses the fatigue is 0, but its draw is still taken, which keeps later units in step.
        const int losses = static_cast<int>(u * (100 * risk * 0.01) * strength);
        const double r = g.RandomNext();
        return Landing{losses, static_cast<int>(r * (6 * losses + 1))};
    }

    OobUnit* para = nullptr;
    OobUnit* inf = nullptr;
    OobUnit* foe = nullptr;
    std::vector<int> positions;
    // Starts at a value the tests do not expect, so that a count of 0 can only come from the
    // command itself.
    int count = -1;
    Pair hex;
    PairList hexes;
};

TEST_F(ArrivalsTest, ParatroopsWithoutScatterLandTogether)
{
    UnitGroup& group = Group(3, 3, CarrierParatroop, {para, para});
    SetRandomSeed(kSeed);
    Random g = Random::RandomFromSeed(kSeed);
    // The units land in group order and take two draws apiece, so the first unit must be replayed
    // in full before the second.
    const Landing first = Replay(g, 0.2);
    const Landing second = Replay(g, 0.2);

    EXPECT_EQ(Text(Place(group)), "");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(positions, (std::vector<int>{1, 2}));
    EXPECT_EQ(hex, (Pair{3, 3}));
    EXPECT_EQ(GlobalRandom().State(), g.State());
    const Unit& a = At(3, 3, 1);
    const Unit& b = At(3, 3, 2);
    EXPECT_EQ(a.strength, 10 - first.losses);
    EXPECT_EQ(a.fatigue, first.fatigue);
    EXPECT_EQ(b.strength, 10 - second.losses);
    EXPECT_EQ(b.fatigue, second.fatigue);
    // Paratroops land disrupted and pay twice the action cost.
    EXPECT_EQ(a.status, StatusDisrupted | StatusActive);
    EXPECT_EQ(a.usedMovement, 2 * f->ActionCost(a));
    // The emptied group has left its list.
    EXPECT_TRUE(f->arrivedGroups[0].Empty());
}

TEST_F(ArrivalsTest, RoughGroundAndMinesRaiseTheLandingRisk)
{
    struct Case {
        std::uint32_t carriers;
        int terrain;
        std::uint32_t mines;
        double risk;
        bool disrupted;
        int costs;  // action costs paid
    };
    // The base risk is 0.2 and rough ground makes it 0.6. Mines of level 1 add 0.02 and of level 2
    // add 0.04; with the flags for levels 1 and 3 both set, level 1 alone counts.
    const Case cases[] = {
        {CarrierParatroop, TerrainMarsh, 0, 0.6, true, 2},   // rough for every landing
        {CarrierGlider, TerrainForest, 0, 0.6, true, 1},     // rough for gliders only
        {CarrierParatroop, TerrainForest, 0, 0.2, true, 2},  // paratroops land disrupted anyway
        {CarrierGlider, TerrainClear, 0, 0.2, false, 1},
        {CarrierParatroop, TerrainClear, HexMines2, 0.24, true, 2},
        {CarrierGlider, TerrainClear, HexMines1 | HexMines3, 0.22, false, 1},  // the first level found
    };
    // A thousand men, so that every step of the risk shows in the losses.
    OobUnit* battalion = Type(ClassPAR, MobilityFT, 2, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carriers << " " << c.terrain << " " << c.mines);
        // The battalion and flags of the previous case are still on the hex. The penetrated flag
        // above all has to go, or the check for it would fail in a later case without mines.
        f->HexStackCell(3, 3).Clear();
        f->ClearHexFlags(3, 3, ~0u);
        f.Terrain(3, 3, c.terrain);
        f->SetHexFlags(3, 3, c.mines);
        UnitGroup& group = Group(3, 3, c.carriers, {battalion});
        SetRandomSeed(kSeed);
        Random g = Random::RandomFromSeed(kSeed);
        const Landing l = Replay(g, c.risk, 1000);
        ASSERT_EQ(Text(Place(group)), "");
        ASSERT_EQ(count, 1);
        const Unit& u = At(3, 3, 1);
        EXPECT_EQ(u.strength, 1000 - l.losses);
        // Fatigue stops at 300. With a thousand men this matters: 100 losses already allow a draw
        // of up to 600.
        EXPECT_EQ(u.fatigue, std::min(l.fatigue, 300));
        EXPECT_EQ(u.HasStatus(StatusDisrupted), c.disrupted);
        EXPECT_EQ(u.usedMovement, c.costs * f->ActionCost(u));
        EXPECT_EQ(f->TestHexFlag(3, 3, HexPenetrated), c.mines != 0);
        EXPECT_EQ(GlobalRandom().State(), g.State());
    }
}

TEST_F(ArrivalsTest, ScatteredUnitsLandOneByOneAtTheirOwnHexes)
{
    UnitGroup* group = &Group(4, 4, CarrierParatroop, {para, para}, 2);
    SetRandomSeed(kSeed);
    Random g = Random::RandomFromSeed(kSeed);
    for (int call = 0; call < 2; ++call) {
        Pair at{4, 4};
        for (int step = 0; step < 2; ++step) {
            // A scatter of 2 means two steps, each with one draw cut into seven parts: 0 to 5 are
            // directions and 6 stays put. A step off the map also stays put but has used its draw.
            const int i = static_cast<int>(g.RandomNext() * 7);
            Pair next;
            if (i != 6 && f->map.NeighborHex(DirectionFromIndex(i), at.x, at.y, next)) at = next;
        }
        const int drift = HexDistance(4, 4, at.x, at.y);
        // Risk grows with the final distance from the aim point, not with the steps taken: two
        // steps outward give 0.4, while two that cancel out give 0.2. The scatter draws come
        // before the landing draws.
        const Landing l = Replay(g, 0.2 + drift * 0.1);

        const std::size_t before = f->HexStackCell(at.x, at.y).Count();
        ASSERT_EQ(Text(Place(*group)), "") << call;
        EXPECT_EQ(hex, at) << call;
        EXPECT_EQ(count, 1) << call;
        // Positions count from 1 and a newcomer goes to the end of the stack, so if both units
        // drift to the same hex the second one is at position 2.
        EXPECT_EQ(positions, std::vector<int>{static_cast<int>(before) + 1}) << call;
        EXPECT_EQ(At(at.x, at.y, positions[0]).strength, 10 - l.losses) << call;
        EXPECT_EQ(GlobalRandom().State(), g.State()) << call;
        // One call lands one unit. The group stays listed after the first call and is gone after
        // the second, when the pointer is just looked up and no longer read.
        EXPECT_EQ(f->IsArrivedGroup(group), call == 0) << call;
    }
}

TEST_F(ArrivalsTest, ParatroopsOnAnEnemyHexAreDiverted)
{
    Put(foe, 3, 3);
    UnitGroup& group = Group(3, 3, CarrierParatroop, {para, para});
    SetRandomSeed(kSeed);
    // The picker draws from a generator seeded by the (fixed) clock.
    Random picker = Random::RandomFromSeed(ClockSeed(RandomClockSeconds()));
    Pair chosen;
    // The k-th neighbour replaces the choice with chance 1/k, which makes the six equally likely:
    // the third, for example, is taken with 1/3 and then kept with 3/4 x 4/5 x 5/6, which is 1/6.
    int k = 1;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection(), ++k) {
        Pair n;
        ASSERT_TRUE(f->map.NeighborHex(d, 3, 3, n));
        if (picker.RandomNext() < 1.0 / k) chosen = n;
    }
    Random g = Random::RandomFromSeed(kSeed);
    // The global generator gives the fatigue draw of the diversion before any landing draw. The
    // choice of hex does not touch it, since the picker has its own generator.
    const double divertFatigue = g.RandomNext();
    // Of ten men two are left to land. The draw times 0.2 x 2 stays below 1, so they lose nobody
    // more, yet both landing draws are still used up.
    const Landing first = Replay(g, 0.2, 2);
    const Landing second = Replay(g, 0.2);

    ASSERT_EQ(Text(Place(group)), "");
    EXPECT_EQ(hex, chosen);
    EXPECT_EQ(count, 2);
    const Unit& a = At(chosen.x, chosen.y, 1);
    // 80 per cent lost in the diversion, then the landing itself.
    EXPECT_EQ(a.strength, 2 - first.losses);
    EXPECT_EQ(a.fatigue, static_cast<int>(divertFatigue * (6 * 8 + 1)) + first.fatigue);
    // The second unit follows to the same hex without a diversion.
    EXPECT_EQ(At(chosen.x, chosen.y, 2).strength, 10 - second.losses);
    EXPECT_EQ(f->pointsLost[TargetMen][0], 8 + first.losses + second.losses);
    EXPECT_EQ(f->HexStackCell(3, 3).Count(), 1u);
}

TEST_F(ArrivalsTest, ParatroopsWithNowhereToGoAreLost)
{
    // A corner hex whose neighbours are all enemy-held.
    Put(foe, 0, 0);
    Pair n;
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (f->map.NeighborHex(d, 0, 0, n)) Put(foe, n.x, n.y);
    UnitGroup& group = Group(0, 0, CarrierGlider, {para});
    // Losing the whole group is a success with a count of 0, not a refusal: the text is empty, the
    // group leaves the list and its ten men go to the losses.
    EXPECT_EQ(Text(Place(group)), "");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(f->pointsLost[TargetMen][0], 10);
    EXPECT_TRUE(f->arrivedGroups[0].Empty());

    // Every free neighbour is water: the diverted unit drowns.
    f.Resize(8, 8);
    Put(foe, 3, 3);
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (f->map.NeighborHex(d, 3, 3, n)) f.Terrain(n.x, n.y, TerrainWater);
    UnitGroup& wet = Group(3, 3, CarrierParatroop, {para});
    EXPECT_EQ(Text(Place(wet)), "");
    EXPECT_EQ(count, 0);
    // The tally carries on over the resize: ten men from the corner and ten who drowned.
    EXPECT_EQ(f->pointsLost[TargetMen][0], 20);
}

TEST_F(ArrivalsTest, HelicoptersLandWithoutLossOrDisruption)
{
    UnitGroup& group = Group(3, 3, CarrierHelicopter, {para, para});
    ASSERT_EQ(Text(Place(group)), "");
    ASSERT_EQ(count, 2);
    for (int p : positions) {
        EXPECT_EQ(At(3, 3, p).strength, 10);
        EXPECT_EQ(At(3, 3, p).status, StatusActive);
        EXPECT_EQ(At(3, 3, p).usedMovement, 0);
    }
}

TEST_F(ArrivalsTest, EnemyHexAndStackingRefusals)
{
    Put(foe, 3, 3);
    UnitGroup& heli = Group(3, 3, CarrierHelicopter, {para});
    EXPECT_EQ(Text(Place(heli)), "Cannot place unit with enemy units");
    UnitGroup& plain = Group(3, 3, 0, {inf});
    EXPECT_EQ(Text(Place(plain)), "Cannot place unit with enemy units");
    // A refusal leaves the group waiting in the list, so it can be placed later; here both groups
    // are still there.
    EXPECT_EQ(f->arrivedGroups[0].Count(), 2u);

    // Amphibious groups count what already stands in the hex.
    f->parameters.maxStacking = 10;
    // These ten men already fill the limit of 10, so there is no room for the boats.
    Put(inf, 5, 5);
    UnitGroup& boats = Group(5, 5, CarrierAmphibious, {inf, inf});
    EXPECT_EQ(Text(Place(boats)), "Placement exceeds maximum stack limitation");
    EXPECT_EQ(f->HexStackCell(5, 5).Count(), 1u);

    // A refused placement leaves the enemy around the landing zone alone.
    Put(foe, 5, 6, StatusDisrupted);
    // Protection 2 reaches the neighbouring hexes and would turn the disrupted enemy into a broken
    // one, so the stacking check has to come before the protection takes effect.
    UnitGroup& guarded = Group(5, 5, CarrierAmphibious, {inf, inf}, 0, 2);
    EXPECT_EQ(Text(Place(guarded)), "Placement exceeds maximum stack limitation");
    EXPECT_EQ(At(5, 6, 1).status, StatusDisrupted);
    EXPECT_TRUE(hexes.Empty());
    // On an enemy hex that the protection clears, only the group counts.
    Put(foe, 1, 1);
    Put(foe, 1, 1);
    UnitGroup& beach = Group(1, 1, CarrierAmphibious, {inf, inf}, 0, 1);
    EXPECT_EQ(Text(Place(beach)), "");
    EXPECT_EQ(f->HexHolder(1, 1), 0);

    UnitGroup& nowhere = Group(-1, -1, 0, {inf});
    EXPECT_NE(Text(Place(nowhere)), "");
}

TEST_F(ArrivalsTest, LandingZoneProtectionDeletesAndBreaksEnemies)
{
    Put(foe, 3, 3);
    Put(foe, 3, 3);
    Put(foe, 3, 4, StatusDisrupted);
    Put(foe, 3, 4, StatusBroken | StatusActive);
    Put(foe, 3, 4);
    Put(foe, 3, 6, StatusDisrupted);  // beyond the radius
    // With protection 2 the enemies in the landing hex are removed, which opens it to the
    // helicopter, and those one hex away are broken. The list in hexes gets the neighbour but not
    // the landing hex.
    UnitGroup& group = Group(3, 3, CarrierHelicopter, {para}, 0, 2);
    ASSERT_EQ(Text(Place(group)), "");
    EXPECT_EQ(hex, (Pair{3, 3}));
    EXPECT_EQ(f->HexStackCell(3, 3).Count(), 1u);
    EXPECT_EQ(f->HexHolder(3, 3), 0);
    // Broken takes the place of disrupted instead of being added to it, while the active flag of
    // the next unit survives.
    EXPECT_EQ(At(3, 4, 1).status, StatusBroken);
    EXPECT_EQ(At(3, 4, 2).status, StatusBroken | StatusActive);
    EXPECT_EQ(At(3, 4, 3).status, StatusBroken);
    EXPECT_EQ(At(3, 6, 1).status, StatusDisrupted);
    ASSERT_EQ(hexes.Count(), 1u);
    EXPECT_EQ(hexes.Head()->value, (Pair{3, 4}));
    // Deleted, not tallied; the broken neighbour is now seen.
    EXPECT_EQ(f->pointsLost[TargetMen][1], 0);
    EXPECT_EQ(f->spotState[0].At(3, 4), 1);
}

TEST_F(ArrivalsTest, GroundGroupsDriftOneUnitPerCallButComeAshoreOnlyWhereTheyCan)
{
    Put(foe, 3, 2);                      // Up: enemy-held
    f.Terrain(4, 2, TerrainWater);       // Up Right: water
    UnitGroup* group = &Group(3, 3, CarrierAmphibious, {inf, inf, inf}, 1);
    struct Call {
        double draw;  // one scatter step, no landing draws
        Pair hex;
    };
    // A draw of 3.5 / 7 times seven is 3.5, so direction 3, Down. Aiming at the middle of a part
    // keeps rounding from tipping the draw into its neighbour.
    const Call calls[] = {
        {0.5 / 7, {3, 3}},  // drifts Up onto the enemy: lands at the group's hex
        {3.5 / 7, {3, 4}},  // drifts Down onto open ground
        {1.5 / 7, {3, 3}},  // drifts Up Right into the water: the group's hex
    };
    for (const Call& c : calls) {
        ScriptedRandom draws({c.draw});
        ASSERT_EQ(Text(Place(*group)), "") << c.draw;
        EXPECT_EQ(count, 1) << c.draw;
        EXPECT_EQ(hex, c.hex) << c.draw;
        EXPECT_EQ(At(c.hex.x, c.hex.y, positions[0]).usedMovement, f->ActionCost(At(c.hex.x, c.hex.y, positions[0])));
    }
    EXPECT_EQ(f->HexStackCell(3, 3).Count(), 2u);
    EXPECT_EQ(f->HexStackCell(3, 4).Count(), 1u);
    EXPECT_TRUE(f->arrivedGroups[0].Empty());
}

TEST_F(ArrivalsTest, GroundGroupsWithoutScatterLandWholeAndPayByCarrier)
{
    OobUnit* sapper = Type(ClassENG, MobilityFT, 2);
    sapper->flags = OobFlagMineClear;
    OobUnit* gun = Type(ClassART, MobilityFT, 2);
    gun->flags = OobFlagIndirectFire;
    f->SetOptionalRules(RuleArtillerySetUp);
    f->parameters.artillerySetUp[0] = 50;
    f->SetHexFlags(3, 3, HexMines1);
    Put(foe, 3, 2);

    UnitGroup& group = Group(3, 3, CarrierAmphibious, {sapper, gun, inf});
    // This unit arrives still marked as laying mines. Landing must drop that mark and, as the hex
    // is mined, set the sapper to clearing like the first one.
    AppendUnitCopy(group.units, Unit::UnitFromType(sapper))->value.status = StatusLayingMines;
    SetRandomSeed(kSeed);
    ASSERT_EQ(Text(Place(group)), "");
    EXPECT_EQ(hex, (Pair{3, 3}));
    EXPECT_EQ(count, 4);
    // The state still equals the seed, which proves that not one number was drawn.
    EXPECT_EQ(GlobalRandom().State(), kSeed);  // no landing draws
    const Unit& s = At(3, 3, 1);
    EXPECT_EQ(s.usedMovement, f->ActionCost(s));
    EXPECT_EQ(s.status, StatusActive | StatusClearing);
    EXPECT_EQ(At(3, 3, 2).status, StatusActive | StatusBoatsOrSetUp);
    EXPECT_EQ(At(3, 3, 3).status, StatusActive);
    EXPECT_EQ(At(3, 3, 4).status, StatusActive | StatusClearing);
    EXPECT_TRUE(f->TestHexFlag(3, 3, HexPenetrated));
    EXPECT_EQ(f->spotState[0].At(3, 2), 1);
    EXPECT_TRUE(f->arrivedGroups[0].Empty());
}

}  // namespace
