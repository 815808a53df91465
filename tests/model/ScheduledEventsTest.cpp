/*
 * Checks the text forms of the scheduled event records and the lists that hold them. A test parses
 * a short text into a record, with ids looked up in a small order of battle built before each
 * test, then compares fields or the text written back. The kind of an id matters: 12 is an
 * organisation and 13 a unit type, so a unit entry naming 12 must fail. Readers differ in
 * strictness: an attachment keeps an unknown id as a null pointer, while a release with an unknown
 * id fails.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/ScheduledEvents.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

// An order of battle with two organisations and three unit types:
// 10 corps (K) { 11 HQ unit, 12 division (D) { 13 INF, 14 FI } }.
class EventRecordTest : public ModelGlobalsTest {
public:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        // The fixture must exist before the organisations, and each parent before its children,
        // because a child is created with a pointer to its parent.
        f = std::make_unique<BattleFixture<>>(4, 4);
        corps = f->Organization(10, FixtureRussian, LevelK, nullptr, "Corps");
        hq = f->UnitType(11, corps, ClassHQ, MobilityMOT, 5);
        division = f->Organization(12, FixtureRussian, LevelD, corps, "Division");
        infantry = f->UnitType(13, division, ClassINF, MobilityFT, 10);
        fighter = f->UnitType(14, division, ClassFI, MobilityAIR, 4);
    }
    const OrderOfBattle& Oob() { return f->B().oob; }

    // Record has to be named by the caller, as no argument reveals it; Read is deduced from the
    // lambda. The record is written out even when the read failed, so a broken case shows both a
    // false result and the text that was left.
    template <typename Record, typename Read>
    std::string RoundTrip(const std::string& text, Read read, bool* ok)
    {
        Record record;
        std::istringstream in(text);
        *ok = read(record, in);
        std::ostringstream out;
        Write(record, out);
        return out.str();
    }

    std::unique_ptr<BattleFixture<>> f;
    // These are set in SetUp from what the fixture returns. Tests compare them by address to show
    // that a reader resolved an id to the very object in the order of battle.
    OobOrganization* corps = nullptr;
    OobOrganization* division = nullptr;
    OobUnit* hq = nullptr;
    OobUnit* infantry = nullptr;
    OobUnit* fighter = nullptr;

    // The record types name their write methods differently. These overloads give RoundTrip one
    // call for all of them, chosen by the record's type.
    static void Write(const UnitGroup& r, std::ostream& s) { r.WriteUnitGroup(s); }
    static void Write(const Reinforcement& r, std::ostream& s) { r.WriteReinforcement(s); }
    static void Write(const Release& r, std::ostream& s) { r.WriteRelease(s); }
    static void Write(const Withdrawal& r, std::ostream& s) { r.WriteWithdrawal(s); }
    static void Write(const AirAvailabilityChange& r, std::ostream& s) { r.WriteAirAvailabilityChange(s); }
    static void Write(const CorpsAttachment& r, std::ostream& s) { r.WriteCorpsAttachment(s); }
    static void Write(const SupplyVariation& r, std::ostream& s) { r.WriteSupplyVariation(s); }
    static void Write(const PresetAiOrder& r, std::ostream& s) { r.WritePresetAiOrder(s); }
    static void Write(const AiBridgeOrder& r, std::ostream& s) { r.WriteAiBridgeOrder(s); }
    static void Write(const Strategy& r, std::ostream& s) { r.WriteStrategy(s); }
};

}  // namespace

TEST_F(EventRecordTest, RecordsReadAndWriteBackTheirTextForms)
{
    const OrderOfBattle& oob = Oob();
    struct Case {
        const char* name;
        std::string text;
        // A plain function pointer takes only lambdas without captures. That is why the fixture is
        // handed in as an argument instead of being captured.
        std::string (*roundTrip)(EventRecordTest&, const std::string&, bool*);
    };
    // The inner lambda may capture by reference because RoundTrip calls it before this one
    // returns.
    auto group = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<UnitGroup>(s, [&](UnitGroup& r, std::istream& in) { return r.ReadUnitGroup(in, t.Oob()); }, ok);
    };
    auto reinforcement = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<Reinforcement>(
            s, [&](Reinforcement& r, std::istream& in) { return r.ReadReinforcement(in, t.Oob()); }, ok);
    };
    auto release = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<Release>(s, [&](Release& r, std::istream& in) { return r.ReadRelease(in, t.Oob()); }, ok);
    };
    auto withdrawal = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<Withdrawal>(
            s, [&](Withdrawal& r, std::istream& in) { return r.ReadWithdrawal(in, t.Oob()); }, ok);
    };
    auto air = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<AirAvailabilityChange>(
            s, [&](AirAvailabilityChange& r, std::istream& in) { return r.ReadAirAvailabilityChange(in, t.Oob()); },
            ok);
    };
    auto corpsAttachment = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<CorpsAttachment>(
            s, [&](CorpsAttachment& r, std::istream& in) { return r.ReadCorpsAttachment(in, t.Oob()); }, ok);
    };
    auto supply = [](EventRecordTest& t, const std::string& s, bool* ok) {
        // Version 12 texts carry a date in front of the probability. The layout without a date is
        // covered by a separate test.
        return t.RoundTrip<SupplyVariation>(
            s, [&](SupplyVariation& r, std::istream& in) { return r.ReadSupplyVariation(in, 12); }, ok);
    };
    auto preset = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<PresetAiOrder>(
            s, [&](PresetAiOrder& r, std::istream& in) { return r.ReadPresetAiOrder(in, t.Oob()); }, ok);
    };
    auto bridge = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<AiBridgeOrder>(s, [&](AiBridgeOrder& r, std::istream& in) { return r.ReadAiBridgeOrder(in); },
                                          ok);
    };
    auto strategy = [](EventRecordTest& t, const std::string& s, bool* ok) {
        return t.RoundTrip<Strategy>(s, [&](Strategy& r, std::istream& in) { return r.ReadStrategy(in, t.Oob()); }, ok);
    };
    (void)oob;
    // Each text must be exactly what the writer produces, including line breaks and the four-blank
    // indent before a unit. Only the release form ends in a newline. In a group, five numbers come
    // before the unit count, and a unit's strength is its fourth number. Strengths stay within the
    // full values of 10 for unit 13 and 5 for unit 11, since the reader would lower a larger one
    // and the text would no longer match.
    const Case cases[] = {
        {"empty group", "0 0 0 -1 -1 0", group},
        {"group of two", "2 1 5 3 2 2\n    13 1 1 10 0 0 0\n    11 2 4 5 30 0 64", group},
        {"reinforcement", "1941 6 22 6 50 0 0 0 1 1 1\n    13 1 1 7 0 0 0", reinforcement},
        {"release", "1941 6 23 8 100 12\n", release},
        {"triggered release", "1941 6 23 8 -25 12\n", release},
        {"withdrawal", "1941 7 1 12 75 12", withdrawal},
        {"air change", "2 13 14 1941 6 22 6 0", air},
        {"empty air change", "0 1939 1 1 12 1", air},
        {"corps attachment", "12 10 10", corpsAttachment},
        {"supply variation", "1941 6 25 12 30 1 0 -20", supply},
        {"preset order", "12 3 1", preset},
        {"hold order", "12 -1 -1", preset},
        {"bridge order", "1 2 3 16 2 5", bridge},
        {"strategy", "Push east\n1 1941 6 22 6\n    2\nNorth\n    0\nSouth\n    1\n1941 6 23 6 100 0 0 0 -1 -1 1\n    13 1 1 10 0 0 0",
         strategy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out false, so a read that was not carried out cannot pass for a success.
        bool ok = false;
        EXPECT_EQ(c.roundTrip(*this, c.text, &ok), c.text);
        EXPECT_TRUE(ok);
    }
}

TEST_F(EventRecordTest, RecordReadFailures)
{
    struct Case {
        const char* name;
        const char* text;
        bool (*read)(const OrderOfBattle&, std::istream&);
    };
    // The failures fall into three kinds: an id that is unknown or of the wrong kind, a text that
    // ends too early, and a number that is missing or out of range. "group cut short" announces
    // two units but holds one, and the group must not be accepted with fewer units than it
    // promised.
    const Case cases[] = {
        {"group unit names an organisation", "0 0 0 -1 -1 1 12 1 1 10 0 0 0",
         [](const OrderOfBattle& o, std::istream& in) { return UnitGroup().ReadUnitGroup(in, o); }},
        {"group unit names nothing", "0 0 0 -1 -1 1 99 1 1 10 0 0 0",
         [](const OrderOfBattle& o, std::istream& in) { return UnitGroup().ReadUnitGroup(in, o); }},
        {"group cut short", "0 0 0 -1 -1 2 13 1 1 10 0 0 0",
         [](const OrderOfBattle& o, std::istream& in) { return UnitGroup().ReadUnitGroup(in, o); }},
        {"group negative count", "0 0 0 -1 -1 -1",
         [](const OrderOfBattle& o, std::istream& in) { return UnitGroup().ReadUnitGroup(in, o); }},
        {"reinforcement without probability", "1941 6 22",
         [](const OrderOfBattle& o, std::istream& in) { return Reinforcement().ReadReinforcement(in, o); }},
        {"release of nothing", "1941 6 22 6 100 99",
         [](const OrderOfBattle& o, std::istream& in) { return Release().ReadRelease(in, o); }},
        {"withdrawal of nothing", "1941 6 22 6 100 99",
         [](const OrderOfBattle& o, std::istream& in) { return Withdrawal().ReadWithdrawal(in, o); }},
        {"air change of an organisation", "1 12 1941 6 22 6 1",
         [](const OrderOfBattle& o, std::istream& in) { return AirAvailabilityChange().ReadAirAvailabilityChange(in, o); }},
        {"air change cut short", "1 14 1941 6",
         [](const OrderOfBattle& o, std::istream& in) { return AirAvailabilityChange().ReadAirAvailabilityChange(in, o); }},
        {"attachment cut short", "12 10",
         [](const OrderOfBattle& o, std::istream& in) { return CorpsAttachment().ReadCorpsAttachment(in, o); }},
        {"preset order without id", "x",
         [](const OrderOfBattle& o, std::istream& in) { return PresetAiOrder().ReadPresetAiOrder(in, o); }},
        {"bridge order cut short", "1 2 3 16",
         [](const OrderOfBattle&, std::istream& in) { return AiBridgeOrder().ReadAiBridgeOrder(in); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        // Only the result counts. The lambdas read into temporary records, so what a failed read
        // leaves in them is not checked here.
        EXPECT_FALSE(c.read(Oob(), in));
    }
}

TEST_F(EventRecordTest, ReleaseProbabilitySign)
{
    Release r;
    r.probability = 25;
    r.triggered = true;
    r.organization = division;
    std::ostringstream out;
    r.WriteRelease(out);
    // The text has no separate field for the flag: 25 with triggered set is written as -25, and
    // the reader takes the sign off again. The date is the default one, 1939 1 1 12.
    EXPECT_EQ(out.str(), "1939 1 1 12 -25 12\n");

    struct Case {
        const char* text;
        int probability;
        bool triggered;
    };
    // The sign keeps the flag; an untriggered release of probability 0 comes back triggered.
    const Case cases[] = {{"1939 1 1 12 -25 12", 25, true}, {"1939 1 1 12 40 12", 40, false}, {"1939 1 1 12 0 12", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Release back;
        std::istringstream in(c.text);
        ASSERT_TRUE(back.ReadRelease(in, Oob()));
        EXPECT_EQ(back.probability, c.probability);
        EXPECT_EQ(back.triggered, c.triggered);
        EXPECT_EQ(back.organization, division);
    }
}

TEST_F(EventRecordTest, ReadersResolveIdsAndKeepWhatTheyMay)
{
    // An attachment naming nothing keeps a null pointer; the scenario reader decides.
    CorpsAttachment a;
    // The three ids are the organisation, its old parent and its new parent. Here 77 is the one
    // that names nothing.
    std::istringstream in("12 77 10");
    ASSERT_TRUE(a.ReadCorpsAttachment(in, Oob()));
    EXPECT_EQ(a.organization, division);
    EXPECT_EQ(a.oldParent, nullptr);
    EXPECT_EQ(a.newParent, corps);

    // A cut attachment leaves the record unchanged.
    CorpsAttachment b = a;
    std::istringstream cut("10 12");
    EXPECT_FALSE(b.ReadCorpsAttachment(cut, Oob()));
    EXPECT_EQ(b.organization, division);

    // Files before version 3 have no date in a supply variation: the default date stays.
    SupplyVariation v;
    std::istringstream old("30 1 1 -10");
    // The version decides the layout. Read as version 3 or later, the same four numbers would be
    // taken for the start of a date.
    ASSERT_TRUE(v.ReadSupplyVariation(old, 2));
    EXPECT_TRUE(v.date == DateTime());
    EXPECT_EQ(v.probability, 30);
    EXPECT_TRUE(v.oneTime);
    EXPECT_EQ(v.side, 1);
    EXPECT_EQ(v.change, -10);

    AirAvailabilityChange air;
    std::istringstream airText("2 14 13 1941 6 22 6 0");
    ASSERT_TRUE(air.ReadAirAvailabilityChange(airText, Oob()));
    // Unit 14 comes first in the text and must come first in the list, so the order given is kept.
    EXPECT_EQ(air.UnitAt(air.units.Head()), fighter);
    EXPECT_FALSE(air.available);
    EXPECT_EQ(AirAvailabilitySide(air), 0);
    // With no units there is nobody to take a side from, and -1 says so. Callers must not use the
    // result as an index without checking for it.
    EXPECT_EQ(AirAvailabilitySide(AirAvailabilityChange()), -1);

    UnitGroup g;
    std::istringstream groupText("0 0 0 -1 -1 1 13 1 1 99 0 0 0");
    ASSERT_TRUE(g.ReadUnitGroup(groupText, Oob()));
    EXPECT_EQ(g.units.Head()->value.strength, 10);  // limited to full strength
    EXPECT_EQ(UnitGroupSide(g), 0);
    EXPECT_EQ(UnitGroupSide(UnitGroup()), -1);
}

TEST_F(EventRecordTest, StrategyTexts)
{
    Strategy s;
    s.name.AssignText("Choice");
    s.side = 0;
    Operation a;
    a.name.AssignText("Hold");
    Operation b;
    b.name.AssignText("Attack");
    AppendOperation(s.operations, a);
    AppendOperation(s.operations, b);
    std::ostringstream out;
    ASSERT_TRUE(s.WriteStrategy(out));
    // Each operation is its name on one line and then the count of its reinforcements, here 0 for
    // both.
    EXPECT_EQ(out.str(), "Choice\n0 1939 1 1 12\n    2\nHold\n    0\nAttack\n    0");

    // Cut inside the second operation: what was read stays, the stream state is reported.
    Strategy cut;
    // The text stops after the name "Attack", before its reinforcement count. The second operation
    // is still in the list, so a caller that gets false may be holding a half-read strategy.
    std::istringstream in("Choice\n0 1939 1 1 12\n    2\nHold\n    0\nAttack\n");
    EXPECT_FALSE(cut.ReadStrategy(in, Oob()));
    ASSERT_EQ(cut.operations.Count(), 2u);
    EXPECT_EQ(cut.operations.Head()->value.name.Std(), "Hold");

    // A count far beyond the text ends with the stream, not after the count.
    Strategy huge;
    // The text announces two billion operations and holds one. The reader must look at the stream
    // on each round; one extra, empty operation is tolerated, as it may be added before the end is
    // noticed.
    std::istringstream big("Big\n0 1939 1 1 12\n    2000000000\nOnly\n    0\n");
    EXPECT_FALSE(huge.ReadStrategy(big, Oob()));
    EXPECT_LE(huge.operations.Count(), 2u);

    // An operation whose reinforcement names an organisation fails the strategy.
    Strategy bad;
    // The unit entry names 12, an organisation. The failure has to travel up from the group
    // through the reinforcement and the operation to the strategy.
    std::istringstream damaged("Bad\n0 1939 1 1 12\n    1\nOp\n    1\n1941 6 23 6 100 0 0 0 -1 -1 1\n    12 1 1 10 0 0 0\n");
    EXPECT_FALSE(bad.ReadStrategy(damaged, Oob()));

    // An empty name reads back empty and leaves the side and date in place.
    Strategy unnamed;
    unnamed.side = 1;
    std::ostringstream unnamedOut;
    // The blank puts white space ahead of the empty name. A reader that skipped all white space,
    // line end included, would take the side and date line for the name; the checks on name and
    // side rule that out.
    unnamedOut << ' ';
    ASSERT_TRUE(unnamed.WriteStrategy(unnamedOut));
    std::istringstream unnamedIn(unnamedOut.str());
    Strategy back;
    EXPECT_TRUE(back.ReadStrategy(unnamedIn, Oob()));
    EXPECT_TRUE(back.name.Empty());
    EXPECT_EQ(back.side, 1);
}

TEST_F(EventRecordTest, ListsCopyDeeplyAndFree)
{
    // There are now two reinforcements, the local one and the one in the battle's list. The list
    // copied from the battle makes a third.
    Reinforcement r = f->AddReinforcement(DateTime(), {infantry, hq});
    ReinforcementList copy;
    AppendReinforcementList(copy, f->B().reinforcements);
    ASSERT_EQ(copy.Count(), 1u);
    // Both other reinforcements are changed, each to its own value. If the copy shared its unit
    // nodes with either, its strength would read 1 or 2 instead of 10.
    r.group.units.Head()->value.strength = 1;
    f->B().reinforcements.Head()->value.group.units.Head()->value.strength = 2;
    EXPECT_EQ(copy.Head()->value.group.units.Head()->value.strength, 10);
    EXPECT_EQ(copy.Head()->value.group.units.Count(), 2u);
    // Comparing addresses shows that the function hands out the value inside the node, not a copy
    // of it.
    EXPECT_EQ(&ListNodeValue(copy.Head()), &copy.Head()->value);
    FreeReinforcementList(copy);
    EXPECT_TRUE(copy.Empty());

    StrategyList strategies;
    Strategy s;
    Operation op;
    AppendReinforcement(op.reinforcements, r);
    AppendOperation(s.operations, op);
    AppendStrategy(strategies, s);
    // The same strategy is appended twice on purpose. Each list entry needs its own operations and
    // reinforcements, or freeing the list would release the shared nodes twice.
    AppendStrategy(strategies, s);
    EXPECT_EQ(strategies.Tail()->value.operations.Head()->value.reinforcements.Count(), 1u);
    FreeStrategyList(strategies);
    EXPECT_TRUE(strategies.Empty());
}
