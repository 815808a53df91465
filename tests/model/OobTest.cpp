/*
 * Checks the rules of single units and of the tree they hang in, on objects built in memory and
 * without reading a file. MakeType gives a loose unit for rules that depend on class, mobility and
 * flags. AddOrg and AddUnit build linked trees for tests of command, searches, tallies and the id
 * table. Many expectations depend on tree order, which is the order in which the helpers were
 * called under each parent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/Oob.h"

namespace {

// The unit has no parent, and whatever is not set here keeps its default, such as morale 3 and
// ranges of 1. Tests that compute sums have to allow for these.
OobUnit MakeType(std::int32_t unitClass, std::int32_t mobility, std::uint32_t flags = 0)
{
    OobUnit u(0, LevelC, nullptr);
    u.unitClass = unitClass;
    u.mobility = mobility;
    u.flags = flags;
    return u;
}

// Builds entries under an organisation, giving each an id and a name.
OobOrganization* AddOrg(OobOrganization* parent, std::int32_t level, std::int32_t id, const char* name)
{
    // Passing the parent to the constructor sets only the link upwards; AppendChild below adds the
    // link downwards. Both are needed, since command rules look up from a unit and searches go
    // down from the entries. Without a parent the nation is 0, and the caller must hand the result
    // to AppendEntry to make it part of a tree.
    auto* org = new OobOrganization(parent ? parent->nation : 0, level, parent);
    org->id = id;
    org->name.AssignText(name);
    if (parent) parent->AppendChild(org);
    return org;
}

// Unlike AddOrg, this needs a parent, because the nation is read from it without a check. Strength
// is 10 until a test changes it, which matters to tallies.
OobUnit* AddUnit(OobOrganization* parent, std::int32_t level, std::int32_t id, const char* name,
                 std::int32_t unitClass, std::int32_t mobility = MobilityFT)
{
    auto* unit = new OobUnit(parent->nation, level, parent);
    unit->id = id;
    unit->name.AssignText(name);
    unit->unitClass = unitClass;
    unit->mobility = mobility;
    unit->strength = 10;
    parent->AppendChild(unit);
    return unit;
}

// The list holds node pointers stored as integers. They are cast back to OobNode and not to a
// derived type, as the hits may be organisations or units.
std::vector<OobNode*> Nodes(const IntList& list)
{
    std::vector<OobNode*> result;
    for (std::intptr_t v : list) result.push_back(reinterpret_cast<OobNode*>(v));
    return result;
}

}  // namespace

// Class and mobility start at -1, so the target category is -1 until both are set. The ranges
// start at 1 and not 0, which is why the point value test clears them before it expects an empty
// sum.
TEST(OobUnitType, Defaults)
{
    OobUnit u(5, LevelC, nullptr);
    EXPECT_EQ(u.id, -1);
    EXPECT_EQ(u.unitClass, -1);
    EXPECT_EQ(u.mobility, -1);
    EXPECT_EQ(u.morale, 3);
    EXPECT_EQ(u.hardRange, 1);
    EXPECT_EQ(u.softRange, 1);
    EXPECT_EQ(u.aaRange, 1);
    EXPECT_EQ(u.TargetCategory(), -1);
    EXPECT_TRUE(u.IsUnit());
    EXPECT_FALSE(u.IsFormation());
}

TEST(OobUnitType, TargetCategoryTable)
{
    // Class and mobility decide together, and neither wins outright. Naval units are ships, except
    // destroyers and battery units, which are turrets, and a battery stays a turret on foot. A
    // helicopter makes artillery and anti-aircraft units vehicles. On motor mobility AA is a
    // vehicle but GM is still a gun. Tracked engineers are men unless the bridge flag makes them
    // vehicles. A class number outside the table gives -1.
    struct Case {
        std::int32_t unitClass, mobility;
        std::uint32_t flags;
        std::int32_t category;
    } cases[] = {
        {ClassMOR, MobilityTRK, 0, TargetVehicles}, {ClassMOR, MobilityFT, 0, TargetGuns},
        {ClassDES, MobilityNAV, 0, TargetTurrets},  {ClassBAT, MobilityNAV, 0, TargetTurrets},
        {ClassSUP, MobilityNAV, 0, TargetShips},    {ClassINF, MobilityNAV, 0, TargetShips},
        {ClassHQ, MobilityMOT, 0, TargetMen},       {ClassMG, MobilityFT, 0, TargetMen},
        {ClassARM, MobilityTRK, 0, TargetVehicles}, {ClassSUP, MobilityMOT, 0, TargetVehicles},
        {ClassART, MobilityHEL, 0, TargetVehicles}, {ClassGM, MobilityMOT, 0, TargetGuns},
        {ClassENG, MobilityTRK, OobFlagBridgeEngineer, TargetVehicles},
        {ClassENG, MobilityTRK, 0, TargetMen},      {ClassREC, MobilityPM, 0, TargetVehicles},
        {ClassREC, MobilityMC, 0, TargetMen},       {ClassHVY, MobilityHT, 0, TargetVehicles},
        {ClassAA, MobilityMOT, 0, TargetVehicles},  {ClassAA, MobilityHEL, 0, TargetVehicles},
        {ClassAA, MobilityFT, 0, TargetGuns},       {ClassFI, MobilityAIR, 0, TargetPlanes},
        {ClassRA, MobilityAIR, 0, TargetPlanes},    {ClassBAT, MobilityFT, 0, TargetTurrets},
        {24, MobilityFT, 0, -1},
    };
    for (const Case& c : cases) {
        OobUnit u = MakeType(c.unitClass, c.mobility, c.flags);
        EXPECT_EQ(u.TargetCategory(), c.category) << "class " << c.unitClass << " mobility " << c.mobility;
    }
}

TEST(OobUnitType, PointValue)
{
    // With all terms at 0 the sum is 0, and the result is raised to the lowest value of 1.
    OobUnit zero = MakeType(ClassINF, MobilityFT);
    zero.morale = 0;
    zero.hardRange = zero.softRange = zero.aaRange = 0;
    EXPECT_EQ(zero.UnitPointValue(), 1);
    zero.speed = 9;  // 9/5 = 1, 1/6 = 0, so 0 becomes 1
    EXPECT_EQ(zero.UnitPointValue(), 1);

    OobUnit u = MakeType(ClassHQ, MobilityMOT, OobFlagIndirectFire | OobFlagBridgeEngineer);
    u.speed = 10;       // 2
    u.softRange = 5;    // 2
    u.hardRange = 3;    // 1
    u.assault = 3;
    u.defence = 5;
    u.aaRange = 1;
    u.aaAttack = 2;
    u.softAttack = 6;
    u.hardAttack = 4;   // sum 26, / 6 = 4
    u.morale = 3;
    // The base is 26 / 6 = 4, cut down by integer division, and morale 3 is added whole. The two
    // flags and the HQ class add 2, 6 and 10, for 25 in total. The bridge flag is the 6, as the
    // boat below shows.
    EXPECT_EQ(u.UnitPointValue(), 4 + 3 + 2 + 6 + 10);

    struct { std::int32_t mobility; std::uint32_t flags; std::int32_t extra; } bonuses[] = {
        {MobilityMOT, OobFlagMineClear, 2}, {MobilityMOT, OobFlagAmphibious, 2}, {MobilityMOT, OobFlagBit3, 4},
        {MobilityMOT, OobFlagThermalSight, 10}, {MobilityHEL, 0, 10}, {MobilityMOT, OobFlagJet, 0},
    };
    // Without the HQ class and the flags only 4 + 3 = 7 is left, which is the base for the table
    // above. The jet row adds nothing and so also shows that motor mobility brings no bonus of its
    // own.
    OobUnit plain = u;
    plain.unitClass = ClassINF;
    plain.flags = 0;
    for (auto b : bonuses) {
        // A new copy for each row keeps the bonuses from adding up. With helicopter mobility and
        // no flags the value is 7 + 10 = 17.
        OobUnit v = plain;
        v.mobility = b.mobility;
        v.flags = b.flags;
        EXPECT_EQ(v.UnitPointValue(), 7 + b.extra) << b.flags << " " << b.mobility;
    }

    // A naval single-use unit is worth a tenth of the sum, at least 1.
    OobUnit boat = plain;
    boat.mobility = MobilityNAV;
    boat.flags = OobFlagSingleUse | OobFlagBridgeEngineer;  // 7 + 6 = 13
    EXPECT_EQ(boat.UnitPointValue(), 1);
    // 13 / 10 is already 1, so the check before this cannot tell division from the lower limit.
    // Here 70 / 10 = 7 shows the division, and the last check, where 4 / 10 is 0, shows the limit.
    boat.morale = 60;  // 4 + 60 + 6 = 70
    EXPECT_EQ(boat.UnitPointValue(), 7);
    boat.flags = OobFlagSingleUse;
    boat.morale = 0;  // 4 / 10 = 0
    EXPECT_EQ(boat.UnitPointValue(), 1);
}

TEST(OobUnitType, Predicates)
{
    // A gun counts as towed on foot or motor mobility but not on tracks, and mortars do not count
    // even on foot.
    EXPECT_TRUE(MakeType(ClassART, MobilityFT).IsTowedGun());
    EXPECT_TRUE(MakeType(ClassAT, MobilityMOT).IsTowedGun());
    EXPECT_FALSE(MakeType(ClassART, MobilityTRK).IsTowedGun());
    EXPECT_FALSE(MakeType(ClassMOR, MobilityFT).IsTowedGun());

    // The name is narrower than the rule: artillery without the indirect fire flag counts as line
    // infantry, even on tracks, and loses that once the flag is set.
    EXPECT_TRUE(MakeType(ClassART, MobilityTRK).IsLineInfantry());
    EXPECT_FALSE(MakeType(ClassART, MobilityTRK, OobFlagIndirectFire).IsLineInfantry());
    EXPECT_FALSE(MakeType(ClassHVY, MobilityFT).IsLineInfantry());
    EXPECT_TRUE(MakeType(ClassCOM, MobilityFT).IsLineInfantry());

    EXPECT_TRUE(MakeType(ClassENG, MobilityFT).IsInfantryType());
    EXPECT_FALSE(MakeType(ClassENG, MobilityTRK, OobFlagBridgeEngineer).IsInfantryType());
    // Despite the name, the unit must be tracked: the same engineers with the bridge flag on motor
    // mobility are no bridging truck.
    EXPECT_TRUE(MakeType(ClassENG, MobilityTRK, OobFlagBridgeEngineer).IsBridgingTruck());
    EXPECT_FALSE(MakeType(ClassENG, MobilityMOT, OobFlagBridgeEngineer).IsBridgingTruck());
    EXPECT_FALSE(MakeType(ClassREC, MobilityPM).IsInfantryType());

    // Both mobility and class can rule this out. Infantry loses it on foot-like, mounted, rail or
    // naval mobility, while HQ and supply units do not have it even when motorised.
    EXPECT_TRUE(MakeType(ClassINF, MobilityMOT).CanCarrySupply());
    EXPECT_TRUE(MakeType(ClassARM, MobilityAIR).CanCarrySupply());
    for (std::int32_t m : {MobilityFT, MobilitySKI, MobilityBI, MobilityMNT, MobilityRL, MobilityNAV})
        EXPECT_FALSE(MakeType(ClassINF, m).CanCarrySupply()) << m;
    EXPECT_FALSE(MakeType(ClassHQ, MobilityMOT).CanCarrySupply());
    EXPECT_FALSE(MakeType(ClassSUP, MobilityMOT).CanCarrySupply());

    EXPECT_TRUE(MakeType(ClassART, MobilityFT).IsSoftTargetType());   // foot is soft whatever the class
    EXPECT_TRUE(MakeType(ClassINF, MobilityMNT).IsSoftTargetType());
    EXPECT_FALSE(MakeType(ClassART, MobilityMNT).IsSoftTargetType());  // guns
    EXPECT_FALSE(MakeType(ClassINF, MobilityMOT).IsSoftTargetType());

    EXPECT_TRUE(MakeType(ClassINF, MobilityMOT).IsMechanisedWithMen());
    EXPECT_FALSE(MakeType(ClassINF, MobilityFT).IsMechanisedWithMen());
    EXPECT_FALSE(MakeType(ClassHQ, MobilityMOT).IsMechanisedWithMen());

    // Goes through each mobility because these rules are ranges over the order of the constants,
    // so inserting or moving one changes the answers. Hard and not tracked are no opposites: naval
    // mobility is both. Helicopters lie outside the motorised range and are added to it by hand.
    for (std::int32_t m = 0; m < MobilityCount; ++m) {
        OobUnit u = MakeType(ClassINF, m);
        EXPECT_EQ(u.IsHardMobility(), (m >= MobilityPM && m <= MobilityTRK) || m == MobilityNAV) << m;
        EXPECT_EQ(u.IsNotTrackedMobility(), m < MobilityPM || m > MobilityTRK) << m;
        EXPECT_EQ(u.IsMotorisedMobility(), (m >= MobilityMOT && m <= MobilityTRK) || m == MobilityHEL) << m;
        EXPECT_EQ(u.IsFootMobility(), m <= MobilityBI) << m;
    }
    // Aircraft are the range from FI to RA, so this too depends on the order of the constants. The
    // armour group takes in AT, HAA and GM besides ARM, and leaves HVY out.
    for (std::int32_t c = 0; c < UnitClassCount; ++c) {
        OobUnit u = MakeType(c, MobilityFT);
        EXPECT_EQ(u.IsAircraftClass(), c >= ClassFI && c <= ClassRA) << c;
        EXPECT_EQ(u.IsHeavyAircraftClass(), c == ClassHBO || c == ClassRA) << c;
        EXPECT_EQ(u.IsArmourClass(), c == ClassARM || c == ClassAT || c == ClassHAA || c == ClassGM) << c;
        EXPECT_EQ(u.IsHqClass(), c == ClassHQ) << c;
    }

    // The longest range wins, here 7 over 2 and the default anti-air range of 1. Ranges do not
    // make an attack value: it stays false until one of the attacks is above 0, and anti-air alone
    // is enough.
    OobUnit gun = MakeType(ClassART, MobilityFT);
    gun.hardRange = 2;
    gun.softRange = 7;
    EXPECT_EQ(gun.MaxFireRange(), 7);
    EXPECT_FALSE(gun.HasAttackValue());
    gun.aaAttack = 1;
    EXPECT_TRUE(gun.HasAttackValue());
}

TEST(OobTree, FormationsAndCommand)
{
    OrderOfBattle oob;
    // The corps holds the division, which holds a second division and the battalion; the battalion
    // holds the company and the ad hoc group. There is no HQ unit at first, and the checks below
    // are repeated as HQ units are added, so their order matters.
    OobOrganization* corps = AddOrg(nullptr, LevelK, 1, "XI Corps");
    oob.AppendEntry(corps);
    OobOrganization* division = AddOrg(corps, LevelD, 2, "7th Division");
    OobOrganization* subDivision = AddOrg(division, LevelD, 3, "7th Division Group");
    OobOrganization* battalion = AddOrg(division, LevelB, 4, "I Battalion");
    OobUnit* company = AddUnit(battalion, LevelC, 5, "1st Company", ClassINF);
    OobOrganization* group = AddOrg(battalion, LevelKG, 6, "Kampfgruppe Nord");

    EXPECT_TRUE(corps->IsFormation());        // no parent
    EXPECT_TRUE(division->IsFormation());     // under a corps
    EXPECT_FALSE(subDivision->IsFormation()); // under a division
    EXPECT_FALSE(battalion->IsFormation());
    EXPECT_TRUE(group->IsFormation());        // ad hoc groups always are

    // The search goes upwards from the second argument and starts with that node itself, so a node
    // is within itself. A null node is within nothing.
    EXPECT_TRUE(IsWithin(division, company));
    EXPECT_TRUE(IsWithin(battalion, battalion));
    EXPECT_FALSE(IsWithin(subDivision, company));
    EXPECT_FALSE(IsWithin(division, nullptr));

    // No HQ anywhere: the company is independent, but commanded from above.
    EXPECT_EQ(ParentFormation(company), nullptr);
    EXPECT_TRUE(FormationName(company) == "Independent Unit");
    EXPECT_TRUE(IsUnderCommandOf(division, company));
    EXPECT_TRUE(IsUnderCommandOf(corps, company));
    EXPECT_FALSE(IsUnderCommandOf(subDivision, company));

    // The battalion's own HQ cuts the division's command; the division's HQ
    // makes it the company's formation.
    AddUnit(battalion, LevelC, 7, "Battalion HQ", ClassHQ);
    EXPECT_TRUE(battalion->HasHqUnit());
    EXPECT_FALSE(IsUnderCommandOf(division, company));
    EXPECT_TRUE(IsUnderCommandOf(battalion, company));
    EXPECT_EQ(ParentFormation(company), nullptr);  // the battalion is no formation
    // An HQ is known by its class and not its level, so a battalion-level unit serves here.
    // ParentFormation now passes the battalion, which has an HQ but is no formation, and stops at
    // the division, which is both.
    AddUnit(division, LevelB, 8, "Division HQ", ClassHQ);
    EXPECT_EQ(ParentFormation(company), division);
    EXPECT_TRUE(FormationName(company) == "7th Division");
    EXPECT_FALSE(corps->HasHqUnit());  // only direct children count

    EXPECT_TRUE(IsCompanyLevel(company));
    EXPECT_FALSE(IsCompanyLevel(battalion));
    EXPECT_EQ(oob.MaxOobId(), 8);
}

TEST(OobTree, SearchesInTreeOrder)
{
    // In tree order the ids are 10, 11, 10, 12, 20, 21: a parent comes before its children, and a
    // whole entry before the next one. The repeated 10 therefore finds the army and not the
    // company below it.
    OrderOfBattle oob;
    OobOrganization* army = AddOrg(nullptr, LevelA, 10, "Red Army");
    oob.AppendEntry(army);
    OobOrganization* regiment = AddOrg(army, LevelR, 11, "Red Regiment");
    AddUnit(regiment, LevelC, 10, "Red Guard Company", ClassINF);  // repeats the army's id
    OobUnit* blue = AddUnit(regiment, LevelC, 12, "Blue Company", ClassINF);
    OobOrganization* second = AddOrg(nullptr, LevelD, 20, "Reserve");
    oob.AppendEntry(second);
    OobUnit* reserveUnit = AddUnit(second, LevelC, 21, "Red Reserve", ClassARM, MobilityTRK);

    EXPECT_EQ(oob.FindOobById(10), army);
    EXPECT_EQ(oob.FindOobById(12), blue);
    EXPECT_EQ(oob.FindOobById(21), reserveUnit);
    EXPECT_EQ(oob.FindOobById(99), nullptr);

    IntList found;
    // If the search did not empty the list, this 0 would be a null first hit and the count would
    // be 5.
    found.ListAppend(0);  // the search empties the list first
    oob.FindOobByText("Red", found);
    std::vector<OobNode*> hits = Nodes(found);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0], army);
    EXPECT_EQ(hits[1], regiment);
    EXPECT_TRUE(hits[2]->name == "Red Guard Company");
    EXPECT_EQ(hits[3], reserveUnit);
    oob.FindOobByText("red", found);  // byte-exact
    EXPECT_TRUE(found.Empty());

    // The nation is passed down through all levels: the blue company is two steps below the army.
    // The other top-level entry keeps its 0.
    army->SetNation(20);
    EXPECT_EQ(blue->nation, 20);
    EXPECT_EQ(second->nation, 0);
    EXPECT_TRUE(OobNodeName(blue) == "Blue Company");

    oob.ClearOrderOfBattle();
    EXPECT_TRUE(oob.entries.Empty());
    EXPECT_EQ(oob.FindOobById(10), nullptr);
}

TEST(OobTree, TallyAndCombine)
{
    OobOrganization division(0, LevelD, nullptr);
    OobUnit* men = AddUnit(&division, LevelC, 1, "A", ClassINF);
    OobUnit* guns = AddUnit(&division, LevelC, 2, "B", ClassART);
    OobUnit* ship = AddUnit(&division, LevelC, 3, "C", ClassDES, MobilityNAV);
    OobUnit* planes = AddUnit(&division, LevelC, 4, "D", ClassFI, MobilityAIR);
    men->strength = 120;
    guns->strength = 4;
    ship->strength = 3;
    planes->strength = 9;

    std::int32_t counts[TargetKindCount] = {};
    std::int32_t unitCount = 0;
    // Runs before more units are added to this division further down. Their strength of 10 each
    // would raise the men from 120 to 150 and the unit count from 3 to 6.
    division.TallyStrength(counts, unitCount);
    EXPECT_EQ(counts[TargetMen], 120);
    EXPECT_EQ(counts[TargetGuns], 4);
    EXPECT_EQ(counts[TargetTurrets], 1);  // one per turret unit, whatever its strength
    EXPECT_EQ(counts[TargetPlanes], 9);
    EXPECT_EQ(unitCount, 3);              // turret units are not counted

    OobOrganization other(0, LevelD, nullptr);
    // The four differ from a usable pair in one respect each. A company and a platoon both pass as
    // company level and may combine although their names and ids differ; c has another parent, and
    // d is a battalion.
    OobUnit* a = AddUnit(&division, LevelC, 5, "1st", ClassINF);
    OobUnit* b = AddUnit(&division, LevelP, 6, "2nd", ClassINF);
    OobUnit* c = AddUnit(&other, LevelC, 7, "3rd", ClassINF);
    OobUnit* d = AddUnit(&division, LevelB, 8, "4th", ClassINF);
    for (OobUnit* u : {a, b, c, d}) u->typeText.AssignText("Rifle Company");
    EXPECT_TRUE(a->CanCombineWith(*b));
    EXPECT_TRUE(b->CanCombineWith(*a));
    EXPECT_FALSE(a->CanCombineWith(*c));  // another parent
    EXPECT_FALSE(d->CanCombineWith(*a));  // not company level
    b->morale = 4;
    EXPECT_FALSE(a->CanCombineWith(*b));
    // Restores equal morale so that the type text alone decides the next check. One letter in
    // another case is enough to refuse it.
    b->morale = a->morale;
    b->typeText.AssignText("Rifle company");
    EXPECT_FALSE(a->CanCombineWith(*b));
}

namespace {

TEST(OrderOfBattleIdIndex, AnswersAsTheTreeWalkDoes)
{
    OrderOfBattle oob;
    OobOrganization* corps = AddOrg(nullptr, LevelK, 1, "Corps");
    oob.AppendEntry(corps);
    OobOrganization* division = AddOrg(corps, LevelD, 2, "Division");
    OobUnit* first = AddUnit(division, LevelC, 7, "First seven", ClassINF);
    AddUnit(division, LevelC, 8, "Eight", ClassINF);
    OobOrganization* other = AddOrg(nullptr, LevelD, 3, "Other");
    oob.AppendEntry(other);
    AddUnit(other, LevelC, 7, "Second seven", ClassINF);  // a damaged file may repeat an id

    // Holds each id in the tree, with the repeated 7 at index 3, and two that are missing. For 9
    // and -1 the table must give null just as the walk does.
    const std::vector<std::int32_t> ids = {1, 2, 3, 7, 8, 9, -1};
    auto walk = [&] {
        std::vector<OobNode*> found;
        for (std::int32_t id : ids) found.push_back(oob.FindOobById(id));
        return found;
    };
    const std::vector<OobNode*> walked = walk();
    EXPECT_EQ(walked[3], first);
    oob.IndexOobIds();
    EXPECT_EQ(walk(), walked);
    // An entry moved while the table is in use (an attachment): the answers
    // stay those of the walk, a repeated id's included.
    corps->children.Clear();
    // The parent pointer and both child lists have to change together, or walks up and down the
    // tree would disagree. The table is not rebuilt after the move. In tree order the second seven
    // now stands before the division and its first seven, so a table that kept its old choice for
    // 7 would answer wrongly.
    division->parent = other;
    other->children.Append(division);
    const std::vector<OobNode*> indexed = walk();
    // The answers above were taken with the table in place. Dropping it makes the next walk go
    // through the tree itself, so the comparison is between two separate ways of finding an entry.
    oob.DropOobIdIndex();
    EXPECT_EQ(indexed, walk());
    EXPECT_NE(indexed[3], first);  // the second seven now comes first
    // Built again so that clearing has a table to drop. One left behind would still lead to the
    // removed unit 8 where null is expected.
    oob.IndexOobIds();
    oob.ClearOrderOfBattle();  // drops the table with the entries
    EXPECT_EQ(oob.FindOobById(8), nullptr);
}

}  // namespace
