/*
 * Feeds scenario texts to a battle object and checks what it accepts, refuses and writes back. The
 * texts come from one canonical fixture, loaded anew for each test: whole, with a piece swapped,
 * cut short, or reduced to its header plus hand-written sections. A text goes through a string
 * stream into ReadScenario, fields are checked, and WriteScenario turns the battle back into text
 * for comparison. Some tests read several texts into one battle, so a read must replace what the
 * earlier one left. The last test checks only how data file names become paths.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "model/DataFilePath.h"
#include "model/GameBase.h"
#include "tests/FileText.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

const std::string kScenarios = TARVEL_TEST_DATA "/scn/";

class ScenarioFileTest : public ModelGlobalsTest {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on an empty canonical
    // text. The base set-up runs first because the battle objects made later rely on the model
    // globals.
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        canonical = ReadText(kScenarios + "canonical.scn");
        ASSERT_FALSE(canonical.empty());
    }

    // A battle object that looks for data files below the test data folder.
    static std::unique_ptr<GameBase> NewBattle()
    {
        auto b = std::make_unique<GameBase>();
        b->scenarioFolder.AssignText(TARVEL_TEST_DATA);
        return b;
    }

    // The stream is gone when this returns, so a test that cares about unread text must call
    // ReadScenario itself. With upgrade set, a version 5 text leaves fileVersion at 12 instead of
    // 5.
    static bool Read(GameBase& b, const std::string& text, bool upgrade = false)
    {
        std::istringstream in(text);
        return b.ReadScenario(in, upgrade);
    }

    static std::string Write(const GameBase& b)
    {
        // The check is non-fatal because gtest's ASSERT macros cannot be used in a function that
        // returns a value. After a failed write the caller still gets whatever text was produced.
        std::ostringstream out;
        EXPECT_TRUE(b.WriteScenario(out));
        return out.str();
    }

    // The canonical text with one piece replaced.
    std::string With(const std::string& from, const std::string& to) const
    {
        // Only the first match is replaced, so the piece must be long enough to hit the right
        // place: "12\nCanonical" picks the version line where a bare "12" might match elsewhere. A
        // piece that is not found fails the test and returns the text unchanged.
        std::string text = canonical;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    // The canonical header and the given sections.
    std::string HeaderWith(const std::string& sections) const
    {
        // The data file name and its line end are 20 characters, so the header is kept up to and
        // including that newline and the sections start on a line of their own.
        const std::size_t end = canonical.find("pdt/ordinal-v10.pdt\n") + 20;
        return canonical.substr(0, end) + sections;
    }

    std::string canonical;
};

TEST_F(ScenarioFileTest, CanonicalFixtureWritesBackByteForByte)
{
    // Equality with the input is the strictest check here: a field that is read but not written,
    // or written in another order or spacing, shows up as a text difference.
    auto b = NewBattle();
    ASSERT_TRUE(Read(*b, canonical)) << b->scenarioError;
    EXPECT_EQ(Write(*b), canonical);

    // What was read, in a few places.
    EXPECT_EQ(b->map.columns, 6);
    EXPECT_EQ(b->HexStackCell(1, 1).Count(), 2u);
    EXPECT_EQ(b->HexStackCell(2, 2).Head()->value.attached.Count(), 1u);
    EXPECT_EQ(b->reinforcements.Count(), 2u);
    EXPECT_EQ(b->arrivedGroups[1].Count(), 1u);
    // Objective values may be negative and must keep their sign.
    EXPECT_EQ(b->objectives.At(4, 3).value, -5);
    EXPECT_EQ(b->hexFlags.At(3, 3), 0x810u);
    EXPECT_EQ(b->strategies.Head()->value.operations.Count(), 2u);
    // The record "15 130 110 100" moves 130 from parent 110 to 100 during the read. The record
    // itself must outlive that step, or the text written above would lack its line.
    EXPECT_EQ(b->oob.FindOobById(130)->parent, b->oob.FindOobById(100));  // attachment applied
    EXPECT_EQ(b->BridgeCountdown(2, 1, 1), 2);
    EXPECT_EQ(b->pointValueLost[5][1], 10);
    EXPECT_EQ(b->conditions, 1);

    // A second battle object reads the written text to the same text again.
    auto again = NewBattle();
    ASSERT_TRUE(Read(*again, Write(*b))) << again->scenarioError;
    EXPECT_EQ(Write(*again), canonical);
}

TEST_F(ScenarioFileTest, EndOfTheText)
{
    auto b = NewBattle();
    // Without the end marker, after the header or after a complete record.
    EXPECT_TRUE(Read(*b, HeaderWith(""))) << b->scenarioError;
    // The last record has no line end behind it. Reaching the end of the text right after its last
    // field still counts as a complete record.
    EXPECT_TRUE(Read(*b, HeaderWith("5 2 3 7\n6 0 0 10 X")));
    EXPECT_EQ(b->objectives.At(0, 0).value, 10);

    // What follows the end marker stays in the stream.
    std::istringstream in(HeaderWith("5 2 3 7\n0\nAuthor line\n"));
    // Called directly, not through Read, because the stream is needed afterwards to see where the
    // reader stopped.
    ASSERT_TRUE(b->ReadScenario(in, false));
    std::string rest;
    // Skipping blanks first means the test holds whether or not the reader consumed the newline
    // after the end marker.
    std::getline(in >> std::ws, rest);
    EXPECT_EQ(rest, "Author line");
}

TEST_F(ScenarioFileTest, DamagedTextFailsTheRead)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case differs from an accepted text in one respect, so a failure points at one check in
    // the reader. The cut at "1 5 4 -1" keeps four more characters, leaving "1 5 " and a half-read
    // line. The map has 6 columns counted from 0, so a unit at column 6 is just past the edge. Id
    // 110 exists but is an organisation, which a unit record must refuse just like the unknown id
    // 999.
    const Case cases[] = {
        {"version 0", With("12\nCanonical", "0\nCanonical")},
        {"version 13", With("12\nCanonical", "13\nCanonical")},
        {"turn line", With("1944 6 21 6 0 0 1 20", "1944 6 21 6 3 0 1 20")},
        {"cut in the visibility line", canonical.substr(0, canonical.find("1 5 4 -1") + 4)},
        {"cut before the names", canonical.substr(0, canonical.find("maps/small.map"))},
        {"cut in the tallies", canonical.substr(0, canonical.find("6 5 4 3 2 1"))},
        {"ground conditions", With("0 2 1\n", "0 9 1\n")},
        {"missing map file", With("maps/small.map", "maps/none.map")},
        {"absolute data-file path", With("oob/full.oob", "/etc/passwd")},
        {"climbing data-file path", With("oob/full.oob", "../data/oob/full.oob")},
        {"text instead of a section", HeaderWith("5 2 3 7\nrubbish\n")},
        {"text after a record", With("21 1 1 12\n", "21 1 1 12\n#22\n")},
        {"section 28", HeaderWith("28 1 1\n")},
        {"negative section", HeaderWith("-1 1 1\n")},
        {"unit off the map", HeaderWith("1 6 1 122 2 4 12 30 5 1\n")},
        {"unit names nothing", HeaderWith("1 1 1 999 2 4 12 30 5 1\n")},
        {"unit names an organisation", HeaderWith("1 1 1 110 2 4 12 30 5 1\n")},
        {"unit cut short", HeaderWith("1 1 1 122 2 4")},
        {"reinforcement off the map", With("2 1944 6 21 10 80 1 0 0 4 0 2", "2 1944 6 21 10 80 1 0 0 4 7 2")},
        {"arrived group of side 2", With("4 1 2 1 4 3 2 1", "4 2 2 1 4 3 2 1")},
        {"arrived group of side -1", With("4 1 2 1 4 3 2 1", "4 -1 2 1 4 3 2 1")},
        {"objective nation", With("6 1 1 20 German", "6 1 1 20 Martian")},
        {"removed unit names nothing", With("8 133 1 1", "8 998 1 1")},
        {"air unit names nothing", With("11 162 1 1", "11 997 1 1")},
        {"release names nothing", With("3 1944 6 22 8 100 210", "3 1944 6 22 8 100 996")},
        {"attachment names nothing", With("15 130 110 100", "15 995 110 100")},
        {"attachment old parent names nothing", With("15 130 110 100", "15 130 994 100")},
        {"preset order names nothing", With("18 110 3 2", "18 993 3 2")},
        {"bridge order off the map", With("23 1 2 1 4 0 3", "23 1 2 9 4 0 3")},
        {"supply source cut short", HeaderWith("12 0 0 1")},
        {"SAM site off the map", HeaderWith("20 4 4 1 3\n")},
        {"strategy reinforcement off the map", With("1944 6 22 10 100 0 0 0 4 0 1", "1944 6 22 10 100 0 0 0 4 9 1")},
        {"strategy cut short", canonical.substr(0, canonical.find("Hold\n"))},
    };
    for (const Case& c : cases) {
        // A fresh battle per case ensures that the error text checked below comes from this read
        // and is not left over from the case before.
        auto b = NewBattle();
        EXPECT_FALSE(Read(*b, c.text)) << c.what;
        EXPECT_FALSE(b->scenarioError.Empty()) << c.what;
    }
}

TEST_F(ScenarioFileTest, RecordsTheRulesDropAndChange)
{
    auto b = NewBattle();
    // These records are well formed but break a rule, and the read still succeeds. That sets them
    // apart from damaged text: an order off the map is dropped here, while a unit off the map
    // fails the whole read.
    ASSERT_TRUE(Read(*b, HeaderWith("18 110 6 0\n"                       // off-map preset order: dropped
                                    "18 110 -1 -1\n"                     // hold order: kept
                                    "2 1944 6 21 10 80 1 0 0 4 0 0\n"    // reinforcement without units
                                    "15 130 110 120\n"                   // new parent takes no attachments
                                    "10 1 1 145\n"                       // improved + mines + obstacles
                                    "7 1 2 5 1\n"                        // any side but 0 writes side 1
                                    "0\n")))
        << b->scenarioError;
    EXPECT_EQ(b->presetAiOrders.Count(), 1u);
    EXPECT_TRUE(b->reinforcements.Empty());
    EXPECT_TRUE(b->corpsAttachments.Empty());
    // A refused attachment must leave the tree as it was, so 130 stays under 110.
    EXPECT_EQ(b->oob.FindOobById(130)->parent, b->oob.FindOobById(110));
    // 145 is 128 + 16 + 1. The two higher bits are cleared and only the lowest is kept.
    EXPECT_EQ(b->hexFlags.At(1, 1), 0x1u);
    // The record gives side 5, which lands in the slot of side 1.
    EXPECT_EQ(b->spotState[1].At(1, 2), 1);
}

TEST_F(ScenarioFileTest, TitleBarsReadAsBlanks)
{
    auto b = NewBattle();
    ASSERT_TRUE(Read(*b, With("Canonical fixture: every section", "A|B||C")));
    // Each bar becomes one blank and neighbours are not merged, so the double bar gives two
    // blanks.
    EXPECT_EQ(b->title.Std(), "A B  C");
}

TEST_F(ScenarioFileTest, OlderVersions)
{
    auto b = NewBattle();
    const std::string v1 = ReadText(kScenarios + "version1.scn");
    ASSERT_TRUE(Read(*b, v1)) << b->scenarioError;
    // Without the upgrade flag the battle keeps the number found in the text, even though a later
    // write uses the version 12 layout.
    EXPECT_EQ(b->fileVersion, 1);
    EXPECT_EQ(b->pointsLost[4][0], 5);
    EXPECT_EQ(b->pointsLost[5][0], 0);
    EXPECT_EQ(b->pointValueLost[4][1], 50);
    EXPECT_EQ(b->guidedMissileExperience[0], 0);
    ASSERT_EQ(b->supplyVariations.Count(), 1u);
    EXPECT_EQ(b->supplyVariations.Head()->value.change, -20);  // no date in version 1
    EXPECT_EQ(b->supplyVariations.Head()->value.date, DateTime());

    // Written back, the text carries version 12, which is its layout, and reads again.
    const std::string written = Write(*b);
    EXPECT_EQ(written.substr(0, 3), "12\n");
    auto again = NewBattle();
    ASSERT_TRUE(Read(*again, written)) << again->scenarioError;
    // The old text cannot be compared with the new one, as the layouts differ. Instead the second
    // write must equal the first, which shows that nothing more is lost or changed once the text
    // is in the current layout.
    EXPECT_EQ(Write(*again), written);
    EXPECT_EQ(again->supplyVariations.Head()->value.change, -20);

    const std::string v5 = ReadText(kScenarios + "version5.scn");
    // The battle still holds the version 1 data at this point. Day 23 at the head of the
    // variations shows that the undated entry from the first read is not left in front.
    ASSERT_TRUE(Read(*b, v5)) << b->scenarioError;
    EXPECT_EQ(b->guidedMissileExperience[1], 7);
    EXPECT_EQ(b->chemicalLimit[0], 0);
    EXPECT_EQ(b->supplyVariations.Head()->value.date.day, 23);
    EXPECT_EQ(b->fileVersion, 5);
    ASSERT_TRUE(Read(*b, v5, true));
    EXPECT_EQ(b->fileVersion, 12);
}

TEST_F(ScenarioFileTest, DamagedFixtures)
{
    for (const char* name : {"cut_header.scn", "bad_section.scn", "bad_unit.scn"}) {
        auto b = NewBattle();
        EXPECT_FALSE(Read(*b, ReadText(kScenarios + name))) << name;
    }
}

TEST_F(ScenarioFileTest, LoadForPlayAppliesThePlayersRules)
{
    // The canonical fixture holds a low-fuel unit at (2, 2) and rules without
    // "No Low Fuel Effects".
    {
        auto b = NewBattle();
        std::istringstream in(canonical);
        // The rules passed in replace those in the scenario text, and the unit's low-fuel status
        // is cleared because the player chose to play without its effects.
        ASSERT_TRUE(b->LoadScenarioForPlay(in, RuleNoLowFuelEffects));
        EXPECT_FALSE(b->HexStackCell(2, 2).Head()->value.HasStatus(StatusLowFuel));
        EXPECT_EQ(b->optionalRules, RuleNoLowFuelEffects);
        // The canonical text does contain a removed unit, "8 133 1 1", so an empty list shows that
        // loading for play discards it.
        EXPECT_TRUE(b->removedUnits.Empty());
        EXPECT_TRUE(b->eliminatedUnits.Empty());
        EXPECT_EQ(b->fileVersion, 12);
    }
    {
        // The scenario's own rule does not decide for the player.
        auto b = NewBattle();
        // 40992 is 8224 + 32768, so the scenario text gains one rule bit. The player passes 0, and
        // the low-fuel status therefore stays.
        std::istringstream in(With("0 8224 100 90", "0 40992 100 90"));
        ASSERT_TRUE(b->LoadScenarioForPlay(in, 0));
        EXPECT_TRUE(b->HexStackCell(2, 2).Head()->value.HasStatus(StatusLowFuel));
        EXPECT_EQ(b->optionalRules, 0u);
    }
    {
        // Explicit supply with no supply unit anywhere is turned off again.
        auto b = NewBattle();
        std::istringstream in(canonical);
        ASSERT_TRUE(b->LoadScenarioForPlay(in, RuleExplicitSupply | RuleLockingZonesOfControl));
        // Only the explicit supply bit is taken away; the other chosen rule must survive.
        EXPECT_EQ(b->optionalRules, static_cast<std::uint32_t>(RuleLockingZonesOfControl));
    }
    {
        // Air changes that are due apply at once: 164 becomes available.
        auto b = NewBattle();
        // Moving the date from the 22nd to the 21st makes the change due at the scenario's start,
        // 1944 6 21 6.
        std::istringstream in(With("14 1 164 1944 6 22 6 1", "14 1 164 1944 6 21 6 1"));
        ASSERT_TRUE(b->LoadScenarioForPlay(in, 0));
        EXPECT_FALSE(b->airUnits.Tail()->value.HasStatus(StatusFixed));
        EXPECT_EQ(b->airChanges.Count(), 1u);
    }
}

TEST_F(ScenarioFileTest, WindowsLineEndsReadTheSame)
{
    std::string crlf;
    for (char c : canonical) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    auto b = NewBattle();
    ASSERT_TRUE(Read(*b, crlf)) << b->scenarioError;
    // Comparing with the plain canonical text also proves that no carriage return slipped into a
    // title or name, since those would be written back.
    EXPECT_EQ(Write(*b), canonical);
}

// Every unit a read leaves behind has a type, whatever the read's result.
void ExpectNoUntypedUnits(const GameBase& b, const std::string& what)
{
    // The checks are non-fatal, so one call reports each untyped unit in the stacks, the three
    // lists and the reinforcement groups, together with the position of the damage.
    for (const UnitList& stack : b.unitStacks.cells)
        for (const Unit& u : stack) EXPECT_NE(u.type, nullptr) << what;
    for (const UnitList* list : {&b.removedUnits, &b.eliminatedUnits, &b.airUnits})
        for (const Unit& u : *list) EXPECT_NE(u.type, nullptr) << what;
    for (const Reinforcement& r : b.reinforcements)
        for (const Unit& u : r.group.units) EXPECT_NE(u.type, nullptr) << what;
}

TEST_F(ScenarioFileTest, CutAndGarbledTextsNeverCrash)
{
    const std::size_t header = canonical.find("pdt/ordinal-v10.pdt\n") + 20;
    // One battle takes all the reads, so each starts from what the previous one left, including
    // reads that stopped halfway.
    auto b = NewBattle();
    // The cuts start behind the header, so the data files load and the damage falls in the
    // sections. A cut between records or inside a number can still be valid text; the read may
    // then succeed, and the battle must be writable.
    for (std::size_t n = header; n <= canonical.size(); n += 3) {
        const std::string cut = canonical.substr(0, n);
        if (Read(*b, cut)) {
            std::ostringstream out;
            EXPECT_TRUE(b->WriteScenario(out));
        }
        ExpectNoUntypedUnits(*b, "cut at " + std::to_string(n));
    }
    for (std::size_t at = header; at < canonical.size(); at += 5) {
        std::string garbled = canonical;
        // A 9 becomes 0, any other digit becomes 9, and anything else becomes a minus sign: "12"
        // may turn into "92", and a lost newline joins two lines. The cast is needed because
        // isdigit is undefined for negative char values.
        garbled[at] = garbled[at] == '9' ? '0' : (std::isdigit(static_cast<unsigned char>(garbled[at])) ? '9' : '-');
        // The result is ignored, since a changed digit can still give a legal value. Only the
        // state left behind is checked.
        Read(*b, garbled);
        ExpectNoUntypedUnits(*b, "garbled at " + std::to_string(at));
    }
}

TEST_F(ScenarioFileTest, DataFileNamesFromOtherSystems)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("scn_names_" + std::to_string(::getpid()));
    fs::create_directories(root / "Maps");
    // The temporary stream closes at the end of the statement, so the file is on disk before any
    // name is resolved.
    std::ofstream(root / "Maps" / "Small.MAP") << "x";
    std::ofstream(root / "demo.oob") << "x";

    String path;
    const String folder(root.string());
    // Backslashes count as separators, and letter case is ignored for folder and file alike. The
    // path returned has the spelling found on disk.
    ASSERT_TRUE(ResolveDataFilePath(String("maps\\small.map"), folder, path));
    EXPECT_EQ(path.Std(), (root / "Maps" / "Small.MAP").string());
    ASSERT_TRUE(ResolveDataFilePath(String("DEMO.OOB"), folder, path));
    EXPECT_EQ(path.Std(), (root / "demo.oob").string());
    ASSERT_TRUE(ResolveDataFilePath(String("maps\\none.map"), folder, path));
    EXPECT_EQ(path.Std(), "maps/none.map");  // not found: opening it fails
    // Paths that climb, name a drive or start at the root are refused outright, unlike a missing
    // file, which still resolves to a relative path.
    EXPECT_FALSE(ResolveDataFilePath(String("..\\secret.map"), folder, path));
    EXPECT_FALSE(ResolveDataFilePath(String("C:\\GAMES\\x.map"), folder, path));
    EXPECT_FALSE(ResolveDataFilePath(String("/etc/passwd"), folder, path));
    {
        // A pipe in the current folder: opening it would wait for a writer.
        const fs::path saved = fs::current_path();
        fs::current_path(root);
        ASSERT_EQ(mkfifo("pipe.map", 0600), 0);
        EXPECT_FALSE(ResolveDataFilePath(String("pipe.map"), folder, path));
        EXPECT_FALSE(ResolveDataFilePath(String("Maps"), folder, path));  // a folder
        // The old folder is restored before the temporary one is deleted, so that the process does
        // not stay in a folder that no longer exists.
        fs::current_path(saved);
    }
    EXPECT_EQ(FolderOfPath(String("a/b/c.scn")).Std(), "a/b");
    EXPECT_EQ(FolderOfPath(String("c.scn")).Std(), "");
    fs::remove_all(root);
}

}  // namespace
