/*
 * Reads order-of-battle text into OrderOfBattle trees, writes the trees back as text and checks
 * both directions, along with the keyword and name helpers around that format. Text goes in
 * through ReadFrom and comes out through Written, so trees are compared by their written form and
 * not node by node. AllUnits flattens a tree into its units when a test counts or inspects them.
 * Tests that ask for the side of a nation run on the OobFileSides fixture, because that answer
 * depends on global settings; the others need no set-up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/Oob.h"
#include "model/OobFile.h"
#include "model/Sides.h"
#include "tests/FileText.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

std::string FixturePath(const char* name) { return std::string(TARVEL_TEST_DATA) + "/oob/" + name; }

// Callers pass the same tree to several reads, which works because a read first empties it. A
// false result does not mean an empty tree: what was read before the failure stays in it.
bool ReadFrom(OrderOfBattle& oob, const std::string& text)
{
    std::istringstream stream(text);
    return oob.ReadOrderOfBattle(stream);
}

// EXPECT_TRUE is used because ASSERT_TRUE returns without a value and cannot stand in a function
// that returns a string. After a failed write the text produced so far is still returned.
std::string Written(const OrderOfBattle& oob)
{
    std::ostringstream out;
    EXPECT_TRUE(oob.WriteOrderOfBattle(out));
    return out.str();
}

// Walks depth first, so units come out in the order of their lines in the file. AsUnit gives null
// for an organisation, and that null decides the branch; a node that is not a unit is then used as
// an organisation without a further check. The node itself must not be null.
void CollectUnits(OobNode* node, std::vector<OobUnit*>& units)
{
    if (OobUnit* unit = node->AsUnit()) {
        units.push_back(unit);
        return;
    }
    for (OobNode* child : node->AsOrganization()->children) CollectUnits(child, units);
}

// The pointers lead into the tree, so they must not be used once the tree is read again, cleared
// or destroyed.
std::vector<OobUnit*> AllUnits(const OrderOfBattle& oob)
{
    std::vector<OobUnit*> units;
    for (OobNode* entry : oob.entries) CollectUnits(entry, units);
    return units;
}

// Sides of nations follow the start-up settings.
using OobFileSides = ModelGlobalsTest;

// Fifteen numbers in file order: strength 100, morale 4, three triples of attack, range and
// minimum range (hard 0 1 0, soft 5 1 0, anti-air 0 1 0), defence 4, assault 5, speed 4 and flags
// 0. The blanks at both ends let it be spliced between the mobility code and the name.
const char* const unitValues = " 100 4 0 1 0 5 1 0 0 1 0 4 5 4 0 ";

}  // namespace

TEST_F(OobFileSides, FullFixtureLoads)
{
    OrderOfBattle oob;
    ASSERT_TRUE(ReadFrom(oob, ReadText(FixturePath("full.oob"))));
    EXPECT_EQ(oob.version, 2);
    EXPECT_EQ(oob.extra, 7);
    ASSERT_EQ(oob.entries.Count(), 2u);

    // Sets drop repeats, so a size equal to the count constant means the fixture holds that many
    // different classes or mobilities. Adding a class or mobility to the model therefore needs a
    // unit for it in full.oob too.
    std::set<int> classes, mobilities, sides;
    for (OobUnit* unit : AllUnits(oob)) {
        classes.insert(unit->unitClass);
        mobilities.insert(unit->mobility);
        sides.insert(SideOfNation(unit->nation));
    }
    EXPECT_EQ(classes.size(), static_cast<size_t>(UnitClassCount));
    EXPECT_EQ(mobilities.size(), static_cast<size_t>(MobilityCount));
    EXPECT_EQ(sides, (std::set<int>{0, 1}));

    // Every value lands in its field.
    const OobUnit* ordinal = oob.FindOobById(222)->AsUnit();
    ASSERT_NE(ordinal, nullptr);
    // The fourteen numbers all differ, so two fields swapped by the reader show up as a mismatch
    // at their index. The order here is that of the file line; the flags follow as the fifteenth
    // number and are checked apart because they are unsigned.
    const std::int32_t expected[] = {101, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const std::int32_t actual[] = {ordinal->strength,     ordinal->morale,    ordinal->hardAttack,
                                   ordinal->hardRange,    ordinal->hardMinRange, ordinal->softAttack,
                                   ordinal->softRange,    ordinal->softMinRange, ordinal->aaAttack,
                                   ordinal->aaRange,      ordinal->aaMinRange, ordinal->defence,
                                   ordinal->assault,      ordinal->speed};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(actual[i], expected[i]) << "value " << i;
    EXPECT_EQ(ordinal->flags, 15u);
    EXPECT_EQ(ordinal->level, LevelC);
    EXPECT_TRUE(ordinal->name == "Ordinal Company");
    EXPECT_TRUE(ordinal->typeText == "Guards Rifles, 1944 pattern");

    // A nation named on a child line holds for it and its children; the rest inherit.
    EXPECT_EQ(oob.FindOobById(220)->nation, 20);
    EXPECT_EQ(ordinal->nation, 20);
    EXPECT_EQ(oob.FindOobById(223)->nation, 6);
    EXPECT_EQ(oob.FindOobById(213)->nation, 5);
    EXPECT_TRUE(oob.FindOobById(223)->AsUnit()->typeText.Empty());

    // Headquarters chains.
    const OobNode* tank = oob.FindOobById(122);
    auto* division = oob.FindOobById(110)->AsOrganization();
    EXPECT_EQ(ParentFormation(tank), division);
    EXPECT_FALSE(IsUnderCommandOf(division, tank));  // the regiment has its own HQ
    EXPECT_TRUE(IsUnderCommandOf(oob.FindOobById(120)->AsOrganization(), tank));
    // The task force has no HQ: its sappers answer to the army.
    EXPECT_TRUE(FormationName(oob.FindOobById(231)) == "5th Shock Army");
    EXPECT_TRUE(tank->AsUnit()->CanCombineWith(*oob.FindOobById(123)->AsUnit()));
    EXPECT_TRUE(oob.FindOobById(135)->AsUnit()->IsBridgingTruck());
    EXPECT_TRUE(oob.FindOobById(217)->AsUnit()->HasFlag(OobFlagDeception));
    EXPECT_EQ(oob.FindOobById(213)->AsUnit()->TargetCategory(), TargetTurrets);
    EXPECT_EQ(oob.FindOobById(215)->AsUnit()->TargetCategory(), TargetShips);
    EXPECT_EQ(oob.MaxOobId(), 231);
}

// The text of the fixture is not compared with the first write, since writing normalises
// indentation and commas. Instead the written form must reproduce itself when read again. That
// alone would miss a unit dropped by the first write, as both texts would then lack it, so the
// unit counts are compared with the tree read from the fixture.
TEST(OobFile, WriteReadsBackTheSameTree)
{
    OrderOfBattle oob;
    ASSERT_TRUE(ReadFrom(oob, ReadText(FixturePath("full.oob"))));
    std::string first = Written(oob);
    OrderOfBattle again;
    ASSERT_TRUE(ReadFrom(again, first));
    EXPECT_EQ(Written(again), first);
    EXPECT_EQ(AllUnits(again).size(), AllUnits(oob).size());
}

// Pins the exact layout with input that is deliberately unlike it. Blocks are indented by two
// blanks a level, the comma is followed by a blank and is written even when the type text is
// empty, hence "Baker, ". A nation is written only where it differs from the parent's: unit 6
// inherits German and gets no prefix, unit 7 keeps Italian.
TEST(OobFile, WriterForm)
{
    OrderOfBattle oob;
    ASSERT_TRUE(ReadFrom(oob, std::string("3 4\nGerman D 5 Test Division\nBegin\nC. 6 INF FT") + unitValues +
                                  "Able,Rifles\nItalian C. 7 INF FT" + unitValues + "Baker\nEnd\n"));
    EXPECT_EQ(Written(oob), std::string("3 4\n"
                                        "German D 5 Test Division\n"
                                        "  Begin\n"
                                        "  C. 6 INF FT 100 4 0 1 0 5 1 0 0 1 0 4 5 4 0 Able, Rifles\n"
                                        "  Italian C. 7 INF FT 100 4 0 1 0 5 1 0 0 1 0 4 5 4 0 Baker, \n"
                                        "  End\n"));
    std::ostringstream indent;
    WriteIndent(indent, 3);
    EXPECT_EQ(indent.str(), "      ");
}

// Turns each line feed into a carriage return and a line feed and expects the same tree. A
// carriage return left at the end of a name or type text would appear in the written form and make
// the two texts differ.
TEST(OobFile, CarriageReturnLineEndsReadAlike)
{
    std::string text = ReadText(FixturePath("full.oob"));
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    OrderOfBattle plain, windows;
    ASSERT_TRUE(ReadFrom(plain, text));
    ASSERT_TRUE(ReadFrom(windows, crlf));
    EXPECT_EQ(Written(windows), Written(plain));
    // An organisation whose name is empty must not take the next line as its name.
    ASSERT_TRUE(ReadFrom(windows, "1 0\r\nGerman D 5\r\nBegin\r\nEnd\r\n"));
    EXPECT_TRUE(windows.entries.Head()->value->name.Empty());
}

TEST(OobFile, ReadsThatSucceed)
{
    // The unit count matters beside the result: a reader that skipped a line it did not understand
    // could still return true. For example, text that ends inside an open Begin block is accepted,
    // but the one unit read up to there must be in the tree.
    struct Case {
        const char* what;
        std::string text;
        size_t units;
    } cases[] = {
        {"header only", "1 0 anything here\n", 0},
        {"end of file inside the children", std::string("1 0\nGerman D 5 Div\nBegin\nC. 6 INF FT") + unitValues +
                                                "Able\n", 1},
        {"last line without its newline", std::string("1 0\nGerman D 5 Div\nBegin\nC. 6 INF FT") + unitValues +
                                              "Able, Rifles", 1},
        {"a corps under an ad hoc group", std::string("1 0\nGerman KG 5 Group\nBegin\nK 6 Corps\nBegin\nC. 7 INF FT") +
                                              unitValues + "Able\nEnd\nEnd\n", 1},
        {"a company under a division", std::string("1 0\nGerman D 5 Div\nBegin\nC. 6 INF FT") + unitValues +
                                           "Able\nEnd\n", 1},
        {"nation file name on a child line", std::string("1 0\nAmerican D 5 Div\nBegin\nAmerican-AB C. 6 PAR FT") +
                                                 unitValues + "Able\nEnd\n", 1},
    };
    for (const Case& c : cases) {
        OrderOfBattle oob;
        EXPECT_TRUE(ReadFrom(oob, c.text)) << c.what;
        EXPECT_EQ(AllUnits(oob).size(), c.units) << c.what;
    }
    // Index 5 is the row with the American-AB prefix, so a row inserted above it would break this
    // check. The unit must take nation 21 from its own line and not the nation of the American
    // division above it.
    OrderOfBattle oob;
    ASSERT_TRUE(ReadFrom(oob, cases[5].text));
    EXPECT_EQ(oob.FindOobById(6)->nation, 21);
}

TEST(OobFile, ReadsThatFail)
{
    // Leaves the division's block open, so the text appended to it is read as a child line. The
    // rows using it then fail because of that child and not because of the header or the division.
    const std::string head = "1 0\nGerman D 5 Div\nBegin\n";
    // Some rows are close to accepted input. A corps is refused under a division but accepted
    // under an ad hoc group. A strength of 2000000000 fits in 32 bits, so a range check has to
    // refuse it, whereas 99999999999 does not fit at all. Text that stops at the last digit of the
    // flags fails although all fifteen numbers are there, while text that stops after the name
    // succeeds.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"no header numbers", "German D 5 Div\nBegin\nEnd\n"},
        {"top-level entry without nation", "1 0\nD 5 Div\nBegin\nEnd\n"},
        {"nation display name", "1 0\nAmerican-Airborne D 5 Div\nBegin\nEnd\n"},
        {"display name on a child line",
         "1 0\nAmerican D 5 Div\nBegin\nAmerican-Airborne C. 6 PAR FT" + std::string(unitValues) + "Able\nEnd\n"},
        {"keyword in the wrong case", "1 0\nGerman d 5 Div\nBegin\nEnd\n"},
        {"nation and nothing else", "1 0\nGerman\n"},
        {"missing Begin", "1 0\nGerman D 5 Div\nEnd\n"},
        {"missing id", "1 0\nGerman D Div\nBegin\nEnd\n"},
        {"a corps under a division", head + "K 6 Corps\nBegin\nEnd\nEnd\n"},
        {"class code in the wrong case", head + "C. 6 inf FT" + unitValues + "Able\nEnd\n"},
        {"unknown mobility", head + "C. 6 INF WALK" + unitValues + "Able\nEnd\n"},
        {"cut inside the values", head + "C. 6 INF FT 100 4 0 1"},
        {"cut right after the flags", head + "C. 6 INF FT 100 4 0 1 0 5 1 0 0 1 0 4 5 4 0"},
        {"a word among the values", head + "C. 6 INF FT 100 4 x 1 0 5 1 0 0 1 0 4 5 4 0 Able\nEnd\n"},
        {"a value past 32 bits", head + "C. 6 INF FT 100 4 0 1 0 5 1 0 0 1 0 4 5 99999999999 0 Able\nEnd\n"},
        {"zero strength", head + "C. 6 INF FT 0 4 0 1 0 5 1 0 0 1 0 4 5 4 0 Able\nEnd\n"},
        {"negative strength", head + "C. 6 INF FT -5 4 0 1 0 5 1 0 0 1 0 4 5 4 0 Able\nEnd\n"},
        {"huge strength", head + "C. 6 INF FT 2000000000 4 0 1 0 5 1 0 0 1 0 4 5 4 0 Able\nEnd\n"},
        {"morale past the letters", head + "C. 6 INF FT 100 7 0 1 0 5 1 0 0 1 0 4 5 4 0 Able\nEnd\n"},
        {"negative morale", head + "C. 6 INF FT 100 -1 0 1 0 5 1 0 0 1 0 4 5 4 0 Able\nEnd\n"},
    };
    for (const Case& c : cases) {
        OrderOfBattle oob;
        EXPECT_FALSE(ReadFrom(oob, c.text)) << c.what;
    }
}

// A failed read is not rolled back. Entries before the bad line stay, and later ones are not
// reached: here 11 and 12 are found and 13 is not. One tree is reused throughout on purpose, so
// that a leftover from an earlier file would be noticed. Callers have to check the result, as a
// filled tree does not prove success.
TEST(OobFile, BadFixturesFailAndKeepWhatWasRead)
{
    OrderOfBattle oob;
    EXPECT_FALSE(ReadFrom(oob, ReadText(FixturePath("unknown_class.oob"))));
    EXPECT_NE(oob.FindOobById(11), nullptr);
    EXPECT_NE(oob.FindOobById(12), nullptr);  // the entry that failed stays in the tree
    EXPECT_EQ(oob.FindOobById(13), nullptr);

    EXPECT_FALSE(ReadFrom(oob, ReadText(FixturePath("missing_begin.oob"))));
    EXPECT_EQ(oob.FindOobById(11), nullptr);  // the read starts from an empty tree

    EXPECT_FALSE(ReadFrom(oob, ReadText(FixturePath("cut_last_unit.oob"))));
    EXPECT_NE(oob.FindOobById(11), nullptr);

    // A nesting violation leaves the offending child out.
    EXPECT_FALSE(ReadFrom(oob, "1 0\nGerman D 5 Div\nBegin\nK 6 Corps\nBegin\nEnd\nEnd\n"));
    EXPECT_EQ(oob.FindOobById(6), nullptr);
    EXPECT_NE(oob.FindOobById(5), nullptr);
}

// A division may stand under a division, so the level rule lets this text through and the nesting
// limit has to stop it. Neither text has End lines, which is no error, because the end of the file
// closes open blocks.
TEST(OobFile, DeepNestingIsRefused)
{
    std::string text = "1 0\nGerman D 1 Div\nBegin\n";
    for (int i = 0; i < 5000; ++i) text += "D " + std::to_string(i + 2) + " Div\nBegin\n";
    OrderOfBattle oob;
    EXPECT_FALSE(ReadFrom(oob, text));

    std::string fine = "1 0\nGerman D 1 Div\nBegin\n";
    // The top entry counts as the first level, so MaxOobNesting - 1 children inside one another
    // reach exactly the limit. The last pass gives id MaxOobNesting, and finding that as the
    // highest id shows that the deepest entry was really read.
    for (int i = 0; i < MaxOobNesting - 1; ++i) fine += "D " + std::to_string(i + 2) + " Div\nBegin\n";
    EXPECT_TRUE(ReadFrom(oob, fine));
    EXPECT_EQ(oob.MaxOobId(), MaxOobNesting);
}

TEST(OobFile, NameLineSplit)
{
    struct Case {
        const char* line;
        const char* name;
        const char* typeText;
    } cases[] = {
        {"Bravo Company   ,   Rifle Company", "Bravo Company", "Rifle Company"},
        {"Bravo, Rifle, Motorized", "Bravo", "Rifle, Motorized"},
        {"No comma here  ", "No comma here  ", ""},
        {",Only type", "", "Only type"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // SplitTypeText changes both arguments in place. It cuts at the first comma and drops the
        // blanks around it; later commas stay in the type text. Without a comma the name is left
        // alone, trailing blanks included. The type text starts as "old" to show that it is
        // overwritten even when there is nothing to put there.
        String name(c.line), typeText("old");
        SplitTypeText(name, typeText);
        EXPECT_TRUE(name == c.name) << c.line << " -> '" << name.Text() << "'";
        EXPECT_TRUE(typeText == c.typeText) << c.line;
    }
}

TEST(OobFile, EntryKeywords)
{
    OobOrganization parent(3, LevelD, nullptr);
    // The same level must come back from both its organisation code and its unit code, and the
    // code alone decides which kind of node is made. Each level is accepted here under a division,
    // corps included, so CreateOobEntry does not enforce the nesting rule that the reader applies.
    for (int level = 0; level < OobLevelCount; ++level) {
        OobNode* org = CreateOobEntry(3, OrganizationLevelCode(level), &parent);
        OobNode* unit = CreateOobEntry(3, UnitLevelCode(level), &parent);
        ASSERT_NE(org, nullptr);
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(org->IsUnit());
        EXPECT_TRUE(unit->IsUnit());
        EXPECT_EQ(org->level, level);
        EXPECT_EQ(unit->level, level);
        EXPECT_EQ(unit->parent, &parent);
        EXPECT_EQ(unit->nation, 3);
        delete org;
        delete unit;
    }
    // Anything but an exact code gives null: wrong case, a doubled dot, and also "X.", which
    // UnitLevelCode returns for a level out of range.
    for (const char* bad : {"X", "X.", "d", "Begin", "", "AG.."}) EXPECT_EQ(CreateOobEntry(0, bad, nullptr), nullptr);
    EXPECT_EQ(CreateOobEntry(0, nullptr, nullptr), nullptr);
}

TEST(OobFile, NameTables)
{
    for (int i = 0; i < UnitClassCount; ++i) EXPECT_EQ(UnitClassIndex(UnitClassCode(i)), i);
    for (int i = 0; i < MobilityCount; ++i) EXPECT_EQ(MobilityIndex(MobilityCode(i)), i);
    EXPECT_EQ(UnitClassIndex("inf"), -1);
    EXPECT_EQ(MobilityIndex("X"), -1);
    // For the codes, -1 is the unset value of a new unit and gives "X", while other bad indexes
    // give "Unknown". The display names further down make no such difference and give "Unknown"
    // for -1 as well.
    EXPECT_STREQ(UnitClassCode(-1), "X");
    EXPECT_STREQ(MobilityCode(-1), "X");
    for (int bad : {24, -2, 1000}) EXPECT_STREQ(UnitClassCode(bad), "Unknown");
    for (int bad : {14, -2}) EXPECT_STREQ(MobilityCode(bad), "Unknown");
    EXPECT_STREQ(UnitLevelCode(LevelTF), "TF.");
    EXPECT_STREQ(UnitLevelCode(12), "X.");
    EXPECT_STREQ(UnitLevelCode(-1), "X.");

    // The codes do not suggest their display names: AC is the soft halftrack and PM is the armored
    // car. Go by the constant and not by the letters.
    EXPECT_EQ(MobilityIndex("AC"), MobilityAC);
    EXPECT_STREQ(MobilityName(MobilityAC), "Soft Halftrk");
    EXPECT_STREQ(MobilityName(MobilityPM), "Armored Car");
    EXPECT_STREQ(MobilityName(14), "Unknown");
    EXPECT_STREQ(MobilityName(-1), "Unknown");

    // Letters improve as the number grows, from X at 0 through D at 3 to A at 6. Values on either
    // side give "?", and the reader refuses morale 7 and -1 as well.
    EXPECT_STREQ(MoraleLetter(0), "X");
    EXPECT_STREQ(MoraleLetter(3), "D");
    EXPECT_STREQ(MoraleLetter(6), "A");
    EXPECT_STREQ(MoraleLetter(7), "?");
    EXPECT_STREQ(MoraleLetter(-1), "?");

    // The arguments are target category, count and a switch that forces the plural. Only a count
    // of 1 without the switch is singular here, so 0 gives "Vehicles".
    EXPECT_STREQ(StrengthNoun(0, 1, false), "Man");
    EXPECT_STREQ(StrengthNoun(0, 1, true), "Men");
    EXPECT_STREQ(StrengthNoun(2, 0, false), "Vehicles");
    EXPECT_STREQ(StrengthNoun(6, 1, false), "Unknown");
    EXPECT_STREQ(StrengthNounLower(5, 0), "ships");
    EXPECT_STREQ(StrengthNounLower(1, 1), "gun");
    EXPECT_STREQ(StrengthNounLower(-1, 2), "Unknown");
}

TEST_F(OobFileSides, DemoBattleLoads)
{
    std::string path = std::string(TARVEL_TEST_DATA) + "/../../data/demo.oob";
    std::string text = ReadText(path);
    // Stops here with the path in the message when there is no text, which says more than a failed
    // read would.
    ASSERT_FALSE(text.empty()) << path;
    OrderOfBattle oob;
    ASSERT_TRUE(ReadFrom(oob, text));

    // Each side: divisions with headquarters, artillery, engineers, reconnaissance and air.
    for (int side = 0; side < 2; ++side) {
        std::set<int> classes;
        int divisions = 0;
        for (OobNode* entry : oob.entries) {
            if (SideOfNation(entry->nation) != side) continue;
            std::vector<OobUnit*> units;
            CollectUnits(entry, units);
            for (OobUnit* u : units) classes.insert(u->unitClass);
            // Looks only at direct children of a top-level entry, so a division one step deeper is
            // not counted. The comparison is <=, so levels numbered before LevelD count too if
            // they have their own HQ unit. Top-level entries are taken to be organisations.
            for (OobNode* child : entry->AsOrganization()->children)
                if (!child->IsUnit() && child->level <= LevelD && child->AsOrganization()->HasHqUnit()) ++divisions;
        }
        EXPECT_GE(divisions, 2) << "side " << side;
        for (int c : {ClassHQ, ClassART, ClassENG, ClassREC, ClassFI, ClassBO})
            EXPECT_TRUE(classes.count(c)) << "side " << side << " class " << UnitClassCode(c);
    }

    // Ids are unique, and the file writes back as it reads.
    std::set<std::int32_t> ids;
    size_t count = 0;
    for (OobUnit* u : AllUnits(oob)) {
        ids.insert(u->id);
        ++count;
        // The search returns the first match in tree order. This therefore also catches an
        // organisation that stands before the unit and has the same id, which the set of unit ids
        // cannot show.
        EXPECT_EQ(oob.FindOobById(u->id), u) << u->id;
    }
    EXPECT_EQ(ids.size(), count);
    OrderOfBattle again;
    ASSERT_TRUE(ReadFrom(again, Written(oob)));
    EXPECT_EQ(Written(again), Written(oob));
}
