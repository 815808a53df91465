/*
 * Builds a small order of battle and checks a unit's text form, side, facing, used movement and
 * strength against it, then the linked lists that hold units. The fixture creates the order of
 * battle anew before a test runs; a line of text names its type by id, so reading needs that order
 * of battle, while writing needs the unit alone. Most checks go through the text: a line is read,
 * fields are compared, and the unit may be written out again. The last test stands outside the
 * fixture and records which changes to a list are reported to a watch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/Lists.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "model/Unit.h"

namespace {

// A German division (id 100) with four companies; a Russian company (300)
// and an empty Russian regiment (200).
class UnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The side of the Russian nations is a global setting, not part of oob, so it is set again
        // for each test. The sides expected below, 0 for Russians and 1 for Germans, rest on it.
        SetRussianNationsSide(0);
        auto* division = new OobOrganization(0, LevelD, nullptr);
        division->id = 100;
        oob.AppendEntry(division);
        // Ids 4107 to 4110 take these strengths in order. The values differ so that a sum tells
        // which units were counted: 4107 with 4108 gives 13, and with 4109 as well 15.
        const std::int32_t strengths[] = {10, 3, 2, 40};
        for (int i = 0; i < 4; ++i) {
            auto* u = new OobUnit(0, LevelC, division);
            u->id = 4107 + i;
            u->strength = strengths[i];
            // The companies hang below the division and are not appended to oob themselves, so
            // finding 4107 by id depends on the search going down into children.
            division->AppendChild(u);
        }
        auto* regiment = new OobOrganization(5, LevelR, nullptr);
        regiment->id = 200;
        oob.AppendEntry(regiment);
        auto* russian = new OobUnit(5, LevelC, nullptr);
        russian->id = 300;
        russian->strength = 8;
        oob.AppendEntry(russian);
    }

    // The result of the lookup is used without a check, so pass just the ids of units built in
    // SetUp().
    OobUnit* Type(std::int32_t id) { return oob.FindOobById(id)->AsUnit(); }

    // The stream lives for one call, so text left over after the unit is lost. To read several
    // units in a row, call ReadUnit() on a shared stream instead.
    bool Read(Unit& u, const std::string& text)
    {
        std::istringstream in(text);
        return u.ReadUnit(in, oob);
    }

    static std::string Written(const Unit& u)
    {
        std::ostringstream out;
        EXPECT_TRUE(u.WriteUnit(out));
        return out.str();
    }

    // The list holds integers wide enough for a pointer, and AttachedType() turns each one back
    // into its entry in the order of battle. The ids come out in list order, so comparisons also
    // check the order.
    static std::vector<std::int32_t> AttachedIds(const Unit& u)
    {
        std::vector<std::int32_t> ids;
        for (std::intptr_t v : u.attached) ids.push_back(Unit::AttachedType(v)->id);
        return ids;
    }

    OrderOfBattle oob;
};

}  // namespace

// The written fields are type id, facing, position, strength, fatigue, used movement and status. A
// unit without a type writes -1 as its id and belongs to side -1; one made from a type starts at
// that type's strength.
TEST_F(UnitTest, DefaultAndFromType)
{
    Unit u;
    EXPECT_EQ(u.type, nullptr);
    EXPECT_EQ(u.facing, Direction(Direction::Up));
    EXPECT_EQ(u.position, Direction(Direction::Up));
    EXPECT_EQ(Written(u), "-1 1 1 0 0 0 0");
    EXPECT_EQ(u.UnitSide(), -1);

    Unit t = Unit::UnitFromType(Type(4107));
    EXPECT_EQ(t.type, Type(4107));
    EXPECT_EQ(t.strength, 10);
    EXPECT_EQ(Written(t), "4107 1 1 10 0 0 0");
}

TEST_F(UnitTest, CombinedUnitRoundTrips)
{
    // Status 16777216 is 0x1000000, the bit that makes the reader go on to a list of attached ids
    // ended by -1. Strength 12 is kept because the three types together allow 10 + 3 + 2 = 15.
    const std::string line = "4107 2 2 12 30 0 16777216 4108 4109 -1";
    Unit u;
    // The flags are not in the text. They are set beforehand to show that a read clears them and
    // does not leave the old values standing.
    u.phaseFlags = PhaseAttacking | PhaseFlyingHop;
    ASSERT_TRUE(Read(u, line));
    EXPECT_EQ(u.type, Type(4107));
    EXPECT_EQ(u.facing, Direction(Direction::UpRight));
    EXPECT_EQ(u.strength, 12);
    EXPECT_EQ(u.fatigue, 30);
    EXPECT_EQ(u.phaseFlags, 0u);
    EXPECT_EQ(AttachedIds(u), (std::vector<std::int32_t>{4108, 4109}));
    EXPECT_EQ(u.UnitFullStrength(), 15);
    EXPECT_EQ(Written(u), line);

    // Read again into the same unit: the old attached list is gone.
    ASSERT_TRUE(Read(u, "4110 1 1 5 0 0 0"));
    EXPECT_TRUE(u.attached.Empty());
    // With nothing attached, full strength is that of type 4110 alone.
    EXPECT_EQ(u.UnitFullStrength(), 40);
}

// A strength above the full strength is lowered to it: 20 becomes 15 with 4108 and 4109 attached,
// 13 with 4108 alone and 10 when the combined bit is absent. An unknown main type leaves 5 as
// read, but an unknown attached id fails the read. Status may be written signed or unsigned:
// -2147483648 and 2147483648 both give 0x80000000, while one step below the signed minimum or
// above the unsigned maximum fails.
TEST_F(UnitTest, ReadTable)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t id;  // -1: no type
        std::int32_t strength;
        std::uint32_t status;
        std::vector<std::int32_t> attached;
    } cases[] = {
        {"100 1 1 5 0 0 0", false, 0, 0, 0, {}},                      // an organisation
        {"999 1 1 5 0 0 0", true, -1, 5, 0, {}},                      // names nothing
        {"4107 1 1 20 0 0 16777216 4108 4109 -1", true, 4107, 15, 0x1000000, {4108, 4109}},
        {"4107 1 1 20 0 0 16777216 4108", true, 4107, 13, 0x1000000, {4108}},  // ends with the stream
        {"4107 1 1 20 0 0 16777216 4108 End", true, 4107, 13, 0x1000000, {4108}},
        {"4107 1 1 20 0 0 16777216 200 -1", false, 0, 0, 0, {}},      // attached organisation
        {"4107 1 1 20 0 0 16777216 998 -1", false, 0, 0, 0, {}},      // attached nothing
        {"4107 1 1 20 0 0 0 4108 -1", true, 4107, 10, 0, {}},         // not combined: ids not read
        {"4107 1 1 9 0 0 2147483648", true, 4107, 9, 0x80000000u, {}},
        {"4107 1 1 9 0 0 4294967295", true, 4107, 9, 0xFFFFFFFFu, {}},
        {"4107 1 1 9 0 0 -2147483648", true, 4107, 9, 0x80000000u, {}},
        {"4107 1 1 9 0 0 4294967296", false, 0, 0, 0, {}},
        {"4107 1 1 9 0 0 -2147483649", false, 0, 0, 0, {}},
        {"4107 64 32 9 0 0 0", true, 4107, 9, 0, {}},
        {"4107 3 1 9 0 0 0", false, 0, 0, 0, {}},                     // no direction value
        {"4107 1 0 9 0 0 0", false, 0, 0, 0, {}},
        {"4107 1 1 9 0 0", false, 0, 0, 0, {}},                       // cut before the status
        {"4107 1 1 x 0 0 0", false, 0, 0, 0, {}},
        {"", false, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Unit u;
        ASSERT_EQ(Read(u, c.text), c.ok) << c.text;
        // For a failed read the remaining columns are fillers; what the unit holds afterwards is
        // not checked.
        if (!c.ok) continue;
        EXPECT_EQ(u.type ? u.type->id : -1, c.id) << c.text;
        EXPECT_EQ(u.strength, c.strength) << c.text;
        EXPECT_EQ(u.status, c.status) << c.text;
        EXPECT_EQ(AttachedIds(u), c.attached) << c.text;
    }
}

TEST_F(UnitTest, ReadsUnitAfterUnitWithCrLf)
{
    // The first read must stop right after its -1, and the second must skip the line end before
    // 4109. Status 2147483649 is 0x80000001, with just the highest and lowest bits set, which the
    // two HasStatus() checks look for. It lacks the combined bit, so no ids follow.
    std::istringstream in("4107 1 1 5 0 0 16777216 4108 -1\r\n4109 8 16 2 300 4 2147483649\r\n");
    Unit a, b;
    ASSERT_TRUE(a.ReadUnit(in, oob));
    ASSERT_TRUE(b.ReadUnit(in, oob));
    EXPECT_EQ(AttachedIds(a), std::vector<std::int32_t>{4108});
    EXPECT_EQ(b.type, Type(4109));
    EXPECT_EQ(b.position, Direction(Direction::DownLeft));
    EXPECT_EQ(b.fatigue, 300);
    EXPECT_EQ(b.usedMovement, 4);
    EXPECT_TRUE(b.HasStatus(StatusOnFoot));
    EXPECT_TRUE(b.HasStatus(StatusMoved));
    EXPECT_EQ(Written(b), "4109 8 16 2 300 4 2147483649");
}

TEST_F(UnitTest, SideFollowsNationAndCapture)
{
    Unit german = Unit::UnitFromType(Type(4107));
    Unit russian = Unit::UnitFromType(Type(300));
    EXPECT_EQ(german.UnitSide(), 1);
    EXPECT_EQ(russian.UnitSide(), 0);
    // Capture moves the unit to the opposing side, here from 1 to 0, while its type stays the
    // same.
    german.SetStatus(StatusCaptured);
    EXPECT_EQ(german.UnitSide(), 0);
    // The unit made earlier answers with the new side, so the side is worked out at each call and
    // not stored when the unit is created.
    SetRussianNationsSide(1);
    EXPECT_EQ(russian.UnitSide(), 1);
    // The setting outlives this test, so it is put back for tests that do not set it themselves.
    SetRussianNationsSide(0);
}

// The turns cross Up in both directions, from UpRight to UpLeft and back, to show that the circle
// closes there. Used movement adds up, 7 + 5 = 12, and is not replaced by the later call.
TEST_F(UnitTest, FacingTurnsAndMovement)
{
    Unit u;
    u.TurnUnitFacingRight();
    EXPECT_EQ(u.facing, Direction(Direction::UpRight));
    u.TurnUnitFacingLeft();
    u.TurnUnitFacingLeft();
    EXPECT_EQ(u.facing, Direction(Direction::UpLeft));
    u.TurnUnitFacingRight();
    EXPECT_EQ(u.facing, Direction(Direction::Up));
    u.AddUsedMovement(7);
    u.AddUsedMovement(5);
    EXPECT_EQ(u.usedMovement, 12);
}

TEST_F(UnitTest, ListsCopyUnitsWithTheirAttachedUnits)
{
    Unit combined = Unit::UnitFromType(Type(4107));
    combined.SetStatus(StatusCombined);
    combined.AttachUnit(Type(4108));

    UnitList list;
    UnitNode* a = AppendUnitCopy(list, combined);
    UnitNode* b = AppendUnitCopy(list, Unit::UnitFromType(Type(4109)));
    UnitNode* top = PrependUnitCopy(list, Unit::UnitFromType(Type(4110)));
    // The copy goes in after the given node, and a null node means the front of the list. Together
    // with the append and prepend calls this gives the order first, top, a, mid, b, last.
    UnitNode* mid = InsertUnitCopy(list, a, Unit::UnitFromType(Type(300)));
    UnitNode* last = InsertUnitCopy(list, b, Unit());
    UnitNode* first = InsertUnitCopy(list, nullptr, Unit());
    std::vector<UnitNode*> order;
    for (UnitNode* n = list.Head(); n; n = NextUnit(n)) order.push_back(n);
    EXPECT_EQ(order, (std::vector<UnitNode*>{first, top, a, mid, b, last}));
    // The head's back pointer leads to the tail, so the end is reached without a walk; insertion
    // behind the last node has to keep it up to date.
    EXPECT_EQ(list.Head()->back, last);

    // Copies own their attached lists.
    combined.attached.Clear();
    EXPECT_EQ(AttachedIds(a->value), std::vector<std::int32_t>{4108});

    UnitList copy;
    // One unit is put in first to show that CopyUnitList() adds to the target and does not replace
    // it: 1 + 6 = 7.
    AppendUnitCopy(copy, Unit());
    CopyUnitList(list, copy);
    EXPECT_EQ(copy.Count(), 7u);
    a->value.ClearAttachedUnits();
    // Node a is third in the source, so its copy is fourth here, behind the unit that was already
    // present.
    EXPECT_EQ(AttachedIds(copy.Head()->next->next->next->value), std::vector<std::int32_t>{4108});

    // A loop that ran until the source's end would never finish here, because the source grows
    // with each copy. Seven units must become fourteen.
    CopyUnitList(copy, copy);  // onto itself: doubles, then stops
    EXPECT_EQ(copy.Count(), 14u);

    FreeUnitList(list);
    EXPECT_TRUE(list.Empty());
    // Disposing of a list that is already empty is allowed.
    DisposeUnitList(list);
    EXPECT_TRUE(list.Empty());
}

// Indexes of the stacks rely on hearing of every way a unit list can gain units.
TEST(UnitListWatchTest, HearsEveryGainOfAUnitListOnly)
{
    std::vector<const UnitList*> heard;
    // The lambda captures nothing and receives its vector through the context pointer, so one
    // function can serve both watches below.
    const auto hear = [](void* context, const UnitList* list) {
        static_cast<std::vector<const UnitList*>*>(context)->push_back(list);
    };
    UnitList source;
    AppendUnitCopy(source, Unit());
    UnitList target;
    // Watching starts here, after the unit was put into source, so that append is not recorded.
    UnitListWatch watch(hear, &heard);
    const struct {
        const char* name;
        void (*change)(UnitList& target, UnitList& source);
        bool gains;
    } cases[] = {
        {"append", [](UnitList& t, UnitList&) { AppendUnitCopy(t, Unit()); }, true},
        {"prepend", [](UnitList& t, UnitList&) { PrependUnitCopy(t, Unit()); }, true},
        {"insert inside", [](UnitList& t, UnitList&) { InsertUnitCopy(t, t.Head(), Unit()); }, true},
        {"link a node", [](UnitList& t, UnitList& s) { t.LinkAtTail(s.Unlink(s.Head())); }, true},
        {"append a list", [](UnitList& t, UnitList& s) { CopyUnitList(s, t); }, true},
        {"copy onto", [](UnitList& t, UnitList& s) { t = s; }, true},
        {"move onto", [](UnitList& t, UnitList& s) { t = UnitList(s); }, true},
        {"swap", [](UnitList& t, UnitList& s) { std::swap(t, s); }, true},
        {"unlink", [](UnitList& t, UnitList&) { delete t.Unlink(t.Head()); }, false},
        {"remove", [](UnitList& t, UnitList&) { t.Remove(t.Head()); }, false},
        {"clear", [](UnitList& t, UnitList&) { t.Clear(); }, false},
    };
    for (const auto& c : cases) {
        // Earlier rows may have emptied either list, and several rows take its head node, so both
        // must hold a unit before the change.
        if (source.Empty()) AppendUnitCopy(source, Unit());
        if (target.Empty()) AppendUnitCopy(target, Unit());
        // Refilling is itself a gain and is heard, so the record is cleared after it and just
        // before the change under test.
        heard.clear();
        c.change(target, source);
        // Whether target was named at least once is what counts. A swap or a copy may report other
        // lists too, or report more than once.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), &target) > 0, c.gains) << c.name;
    }

    // Other lists of the same layout tell nobody.
    heard.clear();
    IntList ids;
    ids.Append(1);
    PairList hexes;
    hexes.Append(Pair{1, 2});
    EXPECT_TRUE(heard.empty());

    // Watches nest; one that is gone hears no more.
    std::vector<const UnitList*> inner;
    {
        UnitListWatch second(hear, &inner);
        heard.clear();
        AppendUnitCopy(target, Unit());
        EXPECT_EQ(heard, std::vector<const UnitList*>{&target});
        EXPECT_EQ(inner, std::vector<const UnitList*>{&target});
    }
    inner.clear();
    AppendUnitCopy(target, Unit());
    EXPECT_TRUE(inner.empty());
    // One append inside the inner block and one after it, both heard by the outer watch.
    EXPECT_EQ(heard.size(), 2u);
}
