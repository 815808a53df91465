/*
 * Checks the parts AI orders are made of: the hex rectangle, the eight sweeps over it, the order
 * record and its lists, the formation tally and the settings words. Many tests go through text,
 * either writing and reading back or feeding in damaged input, and compare exact strings, counts
 * and results. Records name formations and units by id, which the reader looks up in the order of
 * battle, so those tests share the small one built by AiOrderTextTest. The settings tests also
 * read real files and depend on the current folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ai/AiOrders.h"
#include "model/GameBase.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

TEST(HexRectTest, ExtendSetAndTextForm)
{
    HexRect r;
    EXPECT_TRUE(r.IsEmpty());
    // The first Extend turns an empty rectangle into a single hex. The fields stand as min x, max
    // x, min y, max y.
    r.Extend(4, 7);
    EXPECT_EQ(r, (HexRect{4, 4, 7, 7}));
    // Hex (2, 9) stretches both axes, to columns 2..4 and rows 7..9. Hex (6, 8) then moves only
    // the right edge, since row 8 is already inside.
    r.Extend(2, 9);
    r.Extend(6, 8);
    EXPECT_EQ(r, (HexRect{2, 6, 7, 9}));

    HexRect s;
    s.SetHexRect(1, 2, 3, 4);  // corners: (minX, minY), (maxX, maxY)
    EXPECT_EQ(s, (HexRect{1, 3, 2, 4}));

    std::ostringstream out;
    s.WriteHexRect(out);
    EXPECT_EQ(out.str(), "1 3 2 4");
    HexRect back;
    std::istringstream in(out.str());
    ASSERT_TRUE(back.ReadHexRect(in));
    EXPECT_EQ(back, s);
}

// Every hex of the sweep in order, and its agreement with IsAtOrBeforeInScan.
std::string Sweep(int code, const HexRect& r)
{
    std::string s;
    Pair prev{-1, -1};
    // The guard ends a sweep that never reaches (-1, -1). The largest rectangle swept here has six
    // hexes, so 100 is far out of reach for a working scan.
    int guard = 0;
    for (Pair h = ScanStart(code, r); !(h.x == -1 && h.y == -1) && guard < 100; h = ScanNext(h, code, r), ++guard) {
        if (prev.x != -1) {
            // Checking both directions makes the order strict: the earlier hex comes before the
            // later one and not the other way round. A hex compared with itself counts as reached.
            EXPECT_TRUE(IsAtOrBeforeInScan(prev.x, prev.y, h.x, h.y, code)) << code;
            EXPECT_FALSE(IsAtOrBeforeInScan(h.x, h.y, prev.x, prev.y, code)) << code;
        }
        EXPECT_TRUE(IsAtOrBeforeInScan(h.x, h.y, h.x, h.y, code));
        // Column and row are joined without a separator, so "15" is column 1, row 5. This is
        // unambiguous only for coordinates below 10.
        s += std::to_string(h.x) + std::to_string(h.y) + ' ';
        prev = h;
    }
    return s;
}

TEST(ScanTest, EightSweepsOverARectangle)
{
    const HexRect r{1, 3, 5, 6};  // columns 1..3, rows 5..6
    // The codes act like three bits. Adding 1 runs the columns from right to left, adding 2 runs
    // the rows from bottom to top, and adding 4 finishes a column before moving to the next
    // instead of a row. Code 6 is 4 + 2: columns left to right, each from row 6 up to row 5.
    EXPECT_EQ(Sweep(0, r), "15 25 35 16 26 36 ");
    EXPECT_EQ(Sweep(1, r), "35 25 15 36 26 16 ");
    EXPECT_EQ(Sweep(2, r), "16 26 36 15 25 35 ");
    EXPECT_EQ(Sweep(3, r), "36 26 16 35 25 15 ");
    EXPECT_EQ(Sweep(4, r), "15 16 25 26 35 36 ");
    EXPECT_EQ(Sweep(5, r), "35 36 25 26 15 16 ");
    EXPECT_EQ(Sweep(6, r), "16 15 26 25 36 35 ");
    EXPECT_EQ(Sweep(7, r), "36 35 26 25 16 15 ");
}

TEST(ScanTest, EndsAndOddCodes)
{
    const HexRect r{1, 3, 5, 6};
    EXPECT_EQ(ScanNext(Pair{1, 5}, 3, r), (Pair{-1, -1}));  // the last hex of sweep 3
    EXPECT_EQ(ScanNext(Pair{2, 5}, 9, r), (Pair{2, 5}));    // unknown code: unchanged
    EXPECT_TRUE(IsAtOrBeforeInScan(9, 9, 0, 0, -1));
    // A finished scan, or a hex outside the rectangle, does not lead off it.
    EXPECT_EQ(ScanNext(Pair{-1, -1}, 0, r), (Pair{-1, -1}));
    // One step right of (0, 5) would be (1, 5), a hex of the rectangle, yet a scan standing
    // outside still ends instead of entering it.
    EXPECT_EQ(ScanNext(Pair{0, 5}, 0, r), (Pair{-1, -1}));
    EXPECT_EQ(ScanStart(0, HexRect{}), (Pair{-1, -1}));
    EXPECT_EQ(ScanStart(0, HexRect{0, -1, 0, -1}), (Pair{-1, -1}));  // a map without hexes
    EXPECT_EQ(Sweep(5, HexRect{2, 2, 4, 4}), "24 ");
}

TEST(AiOrderTest, OctantRule)
{
    // The code follows from the offset to the target: 1 if it lies to the right, 2 if it lies
    // below, 4 if the vertical distance is the larger. From (5, 5) to (6, 9) the offset is (1, 4),
    // giving 1 + 2 + 4 = 7. To (9, 5) it is (4, 0), giving 1. No offset at all gives 0.
    struct Case {
        int x1, y1, code;
    } cases[] = {
        {5, 5, 0}, {4, 1, 4}, {1, 4, 0}, {4, 9, 6}, {1, 6, 2},
        {6, 1, 5}, {9, 4, 1}, {9, 5, 1}, {6, 9, 7}, {9, 6, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(OctantScanCode(5, 5, c.x1, c.y1), c.code) << c.x1 << ',' << c.y1;
}

TEST(AiOrderTest, ObjectiveAndFrontEndsSetTheScanCode)
{
    // The area covers columns 2..4 and rows 4..6, so its centre is (3, 5). The objective (9, 3) is
    // 6 to the right and 2 up, which makes code 1.
    AiOrder order(nullptr, 9, 3, HexRect{2, 4, 4, 6}, Unit{}, -1, -1, 0);
    EXPECT_EQ(order.AreaCentre(), (Pair{3, 5}));
    EXPECT_EQ(order.scanCode, 1);  // right and a little up
    // A new objective recomputes the code: (3, 0) is straight up from the centre, so only the 4
    // remains.
    order.SetAiObjective(3, 0);
    EXPECT_EQ(order.scanCode, 4);
    // Front ends replace the code that came from the objective. Moving just the second end from
    // (5, 4) to (3, 4) changes it from 5 to 0.
    order.SetFrontEnds(1, 1, 5, 4);
    EXPECT_EQ(order.scanCode, 5);
    order.SetFrontEnds(1, 1, 3, 4);
    EXPECT_EQ(order.scanCode, 0);
    // The centre of an area far off the map does not overflow.
    AiOrder wide(nullptr, 0, 0, HexRect{2147483000, 2147483600, -2147483000, -2147483600}, Unit{}, -1, -1, 0);
    // The two x bounds add up to 4294966600, more than a 32-bit int holds, while half of that,
    // 2147483300, fits again.
    EXPECT_EQ(wide.AreaCentre(), (Pair{2147483300, -2147483300}));
}

// The ids given here, 100 for the division, 101 for its HQ and 102 for the infantry, are the ones
// that appear in the record strings of the tests.
class AiOrderTextTest : public ModelGlobalsTest {
protected:
    AiOrderTextTest() : f(4, 4)
    {
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "Div");
        hq = f.UnitType(101, div, ClassHQ, MobilityMOT, 5);
        inf = f.UnitType(102, div, ClassINF, MobilityFT, 10);
    }
    BattleFixture<GameBase> f;
    OobOrganization* div = nullptr;
    OobUnit* hq = nullptr;
    OobUnit* inf = nullptr;
};

TEST_F(AiOrderTextTest, WriteReadRoundTrip)
{
    Unit u = Unit::UnitFromType(hq);
    u.status = StatusCombined;
    u.AttachUnit(inf);
    AiOrder order(div, 3, 2, HexRect{0, 1, 1, 3}, u, 1, 2, AiOrderFromScenarioHold);
    order.SetFrontEnds(0, 2, 3, 2);

    std::ostringstream out;
    order.WriteAiOrder(out);
    // In order: formation, objective, area, the HQ unit from 101 on, its attached unit 102 with a
    // closing -1, scan code 5, HQ hex (1, 2), flags 2 and the two front ends. A record without an
    // HQ has no attached list, so it is two numbers shorter.
    EXPECT_EQ(out.str(), "100 3 2 0 1 1 3 101 1 1 5 0 0 16777216 102 -1 5 1 2 2 0 2 3 2");

    AiOrder back;
    std::istringstream in(out.str());
    ASSERT_TRUE(back.ReadAiOrder(in, f->oob));
    EXPECT_EQ(back.formation, div);
    EXPECT_EQ(back.hq.type, hq);
    EXPECT_EQ(back.hq.attached.Count(), 1u);
    std::ostringstream again;
    back.WriteAiOrder(again);
    EXPECT_EQ(again.str(), out.str());

    // The HQ copy owns its own attached list.
    u.ClearAttachedUnits();
    EXPECT_EQ(order.hq.attached.Count(), 1u);
}

TEST_F(AiOrderTextTest, ListReaderStopsAtDamage)
{
    // With no HQ a record has 22 numbers. The 15th is the scan code and the 18th the flags, which
    // are the fields the damaged cases change.
    const std::string good = "100 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 2 -1 -1 -1 -1\n";
    // The reader treats damage in two ways. A record that can be read in full but holds a bad scan
    // code or too large flags is skipped, and the result stays true. A missing number or an HQ id
    // that is not a unit gives false, and orders read before it stay in the list. An unknown
    // formation is no damage: the order is kept.
    struct Case {
        const char* name;
        std::string text;
        size_t orders;
        bool result;
    } cases[] = {
        {"two records", "2\n" + good + good, 2, true},
        {"zero", "0\n", 0, true},
        {"negative count", "-5\n", 0, true},
        {"no count", "x", 0, false},
        {"unknown formation", "1\n999 4 4 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 2 -1 -1 -1 -1\n", 1, true},
        {"huge count, end of file", "2000000000\n" + good, 1, false},
        {"cut record", "2\n" + good + "100 -1 -1", 1, false},
        {"scan code 9 dropped alone", "2\n100 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 9 -1 -1 2 -1 -1 -1 -1\n" + good, 1, true},
        {"flags beyond 32 bits dropped alone",
         "2\n100 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 4294967296 -1 -1 -1 -1\n" + good, 1, true},
        {"negative flags", "1\n100 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 -3 -1 -1 -1 -1\n", 1, true},
        {"HQ naming an organisation", "1\n100 -1 -1 -1 -1 -1 -1 100 1 1 0 0 0 0 0 -1 -1 2 -1 -1 -1 -1\n", 0, false},
    };
    for (const Case& c : cases) {
        AiOrderList list;
        std::istringstream in(c.text);
        EXPECT_EQ(ReadAiOrderRecords(in, list, f->oob), c.result) << c.name;
        EXPECT_EQ(list.Count(), c.orders) << c.name;
    }

    AiOrderList list;
    std::istringstream in("1\n999 4 4 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 2 -1 -1 -1 -1\n");
    ASSERT_TRUE(ReadAiOrderRecords(in, list, f->oob));
    // The order survives with a null formation, so code walking a loaded list has to expect one.
    EXPECT_EQ(list.Head()->value.formation, nullptr);
    EXPECT_EQ(list.Head()->value.objectiveX, 4);

    AiOrderList negative;
    std::istringstream flags("1\n100 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 -3 -1 -1 -1 -1\n");
    ASSERT_TRUE(ReadAiOrderRecords(flags, negative, f->oob));
    // Negative flags wrap into 32 bits: 4294967296 - 3 is 0xFFFFFFFD.
    EXPECT_EQ(negative.Head()->value.flags, 0xFFFFFFFDu);
}

TEST_F(AiOrderTextTest, ListWriterCountsTheOrders)
{
    AiOrderList list;
    std::ostringstream empty;
    WriteAiOrderRecords(empty, list);
    EXPECT_EQ(empty.str(), "0\n");
    AddAiOrderRecord(list, AiOrder(div, 1, 1, HexRect{}, Unit{}, -1, -1, 1));
    AddAiOrderRecord(list, AiOrder());
    std::ostringstream out;
    WriteAiOrderRecords(out, list);
    // The 3 in the first record was computed, not passed in: from the empty area's centre (-1,
    // -1), the objective (1, 1) lies right and below by equal distances, and a tie does not add
    // the 4.
    EXPECT_EQ(out.str(),
              "2\n100 1 1 -1 -1 -1 -1 -1 1 1 0 0 0 0 3 -1 -1 1 -1 -1 -1 -1\n"
              "-1 -1 -1 -1 -1 -1 -1 -1 1 1 0 0 0 0 0 -1 -1 0 -1 -1 -1 -1\n");
    EXPECT_EQ(FindAiOrder(div, list), list.Head());
    EXPECT_EQ(FindAiOrder(inf, list), nullptr);
}

TEST_F(AiOrderTextTest, TallyCountsUnitsAndFindsTheHq)
{
    FormationTally t;
    t.formation = div;
    Unit i = Unit::UnitFromType(inf);
    i.status = StatusFixed;
    AddUnitToTally(t, i, 1, 5, false, true);
    Unit h = Unit::UnitFromType(hq);
    AddUnitToTally(t, h, 2, 5, true, false);
    AddUnitToTally(t, i, 2, 6, false, false);
    // The mean is cut to whole numbers: x is (1 + 2 + 2) / 3 = 1 and y is (5 + 5 + 6) / 3 = 5.
    EXPECT_EQ(TallyCentroid(t), (Pair{1, 5}));
    EXPECT_EQ(t.area, (HexRect{1, 2, 5, 6}));
    EXPECT_EQ(t.count, 3);
    // Each of the two bool arguments was true in one call out of three. That is enough for
    // fortified but not for arrived, and allFixed fails on the HQ, which was never given
    // StatusFixed.
    EXPECT_FALSE(t.arrived);
    EXPECT_FALSE(t.allFixed);
    EXPECT_TRUE(t.fortified);
    EXPECT_EQ(t.hq.type, hq);
    EXPECT_EQ(t.hqX, 2);

    FormationTally none;
    // A tally without units has no mean, so it gives the no-hex pair.
    EXPECT_EQ(TallyCentroid(none), (Pair{-1, -1}));

    FormationTallyList tallies;
    EXPECT_FALSE(IsFormationOnMap(div, tallies));
    tallies.Append(t);
    EXPECT_TRUE(IsFormationOnMap(div, tallies));
    EXPECT_FALSE(IsFormationOnMap(nullptr, tallies));
    // This formation is in the list with a unit counted, but no HQ was found for it, and that
    // alone keeps it from being on the map.
    auto* noHq = f.Organization(300, FixtureRussian, LevelR, div);
    FormationTally t2;
    t2.formation = noHq;
    AddUnitToTally(t2, i, 1, 1, false, false);
    tallies.Append(t2);
    EXPECT_FALSE(IsFormationOnMap(noHq, tallies));
}

TEST_F(AiOrderTextTest, AnOrderThroughAUnitSteersItsDivision)
{
    auto* corps = f.Organization(200, FixtureRussian, LevelK, nullptr, "Corps");
    auto* division = f.Organization(210, FixtureRussian, LevelD, corps, "Div");
    auto* regiment = f.Organization(220, FixtureRussian, LevelR, division, "Reg");
    auto* rifles = f.UnitType(221, regiment, ClassINF, MobilityFT, 10);
    auto* corpsGuns = f.UnitType(201, corps, ClassART, MobilityFT, 10);
    // The search climbs past the regiment to the first formation of division level or above. Guns
    // directly under the corps therefore give the corps.
    EXPECT_EQ(AiOrderFormationOf(rifles), division);
    EXPECT_EQ(AiOrderFormationOf(corpsGuns), corps);
    EXPECT_EQ(AiOrderFormationOf(corps), nullptr);
    EXPECT_TRUE(IsDivisionOrAbove(LevelD) && IsDivisionOrBelow(LevelD));
    EXPECT_FALSE(IsDivisionOrAbove(LevelR) || IsDivisionOrBelow(LevelK));
}

TEST(AiSettingsTest, WordsFromTheFile)
{
    // Words are checked one at a time. A number out of range leaves that word at its default and
    // reading goes on, so "-1 6 6" gives 3, 6, 6. Text that is no number, or one too big to read,
    // ends the reading, so "2 x 4" keeps only the 2. The result is true only if all three words
    // were taken, and a fourth number is not stored.
    struct Case {
        const char* text;
        std::int32_t w0, w1, w2;
        bool result;
    } cases[] = {
        {"5 6", 5, 6, 10, false},
        {"4 7 12 99", 4, 7, 12, true},
        {"", 3, 8, 10, false},
        {"2 x 4", 2, 8, 10, false},
        {"-1 6 6", 3, 6, 6, false},
        {"5 2000000 6", 5, 8, 6, false},
        {"99999999999999999999 1 1", 3, 8, 10, false},
    };
    for (const Case& c : cases) {
        AiSettings s{AiSettings::DefaultsOnly{}};
        std::istringstream in(c.text);
        EXPECT_EQ(s.ReadAiSettings(in), c.result) << c.text;
        EXPECT_EQ(s.words[0], c.w0) << c.text;
        EXPECT_EQ(s.words[1], c.w1) << c.text;
        EXPECT_EQ(s.words[2], c.w2) << c.text;
        for (int w = 3; w < AiSettings::WordCount; ++w) EXPECT_EQ(s.words[w], AiSettings::Defaults[w]);
    }
}

TEST(AiSettingsTest, DemoSettingsFileLoads)
{
    AiSettings s{AiSettings::DefaultsOnly{}};
    ASSERT_TRUE(s.LoadAiSettings(TARVEL_BUILD_DATA "/main.ai"));
    EXPECT_EQ(s.Value(AiSettings::StandOff), 3);
    EXPECT_EQ(s.Value(AiSettings::EngagementReach), 8);
    EXPECT_EQ(s.Value(AiSettings::ObjectiveRadius), 8);
    EXPECT_EQ(s.Value(AiSettings::DigInBandHigh), 20);

    AiSettings missing{AiSettings::DefaultsOnly{}};
    EXPECT_FALSE(missing.LoadAiSettings(TARVEL_BUILD_DATA "/no-such-main.ai"));
    EXPECT_EQ(missing.words[2], 10);
    // A folder in place of the file is no settings file either.
    EXPECT_FALSE(missing.LoadAiSettings(TARVEL_BUILD_DATA));
    EXPECT_EQ(missing.words[0], 3);
}

// The battle object reads "main.ai" from the current folder when it is built.
TEST(AiSettingsTest, ConstructorReadsTheCurrentFolder)
{
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(TARVEL_BUILD_DATA), 0);
    AiSettings fromFile;
    // The current folder belongs to the whole process, so it is put back before the values are
    // checked.
    ASSERT_EQ(chdir(here), 0);
    // Word 2 is 8 in the demo file and 10 by default, so it shows which source was used.
    EXPECT_EQ(fromFile.words[2], 8);

    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("tarvel_ai_no_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    ASSERT_EQ(chdir(empty.c_str()), 0);
    AiSettings defaults;
    // This must be looked up before the folder is removed. It shows that building the settings
    // does not write a missing file.
    const bool created = std::filesystem::exists(empty / "main.ai");
    ASSERT_EQ(chdir(here), 0);
    std::filesystem::remove_all(empty);
    EXPECT_EQ(defaults.words[2], 10);
    EXPECT_FALSE(created);
}

}  // namespace
