/*
 * Tests reading map text, cutting section maps from a master file, and writing a map out again. A
 * full map states its version, size, checksum, level table, terrain and elevation rows, hexsides
 * and labels; a file that starts with 0 instead names a master and the rectangle to cut from it.
 * The application text counts in the checksum, so the fixture sets it for the stored maps, and
 * tests with hand-made checksums clear it first. Refused input must give false and, where checked,
 * a map of 1 x 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/HexMap.h"
#include "model/MapFile.h"
#include "tests/FileText.h"

namespace fs = std::filesystem;

namespace {

const fs::path kMaps = fs::path(TARVEL_TEST_DATA) / "maps";

bool ReadFrom(HexMap& map, const std::string& text)
{
    std::istringstream in(text);
    return map.ReadMap(in);
}

std::vector<std::string> LabelTexts(const HexMap& map)
{
    std::vector<std::string> texts;
    for (const MapLabel& l : map.labels) texts.push_back(l.text.Std());
    return texts;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // Only the first match is replaced. A missing pattern is reported, because an unchanged text
    // would not test the damage a case names. EXPECT is used since ASSERT cannot leave a function
    // that returns a value.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Runs a test body inside a folder, as section files name their masters
// relative to the current folder.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : saved(fs::current_path()) { fs::current_path(folder); }
    // Runs also when an ASSERT leaves the test early, so later tests find the folder they expect.
    ~InFolder() { fs::current_path(saved); }

private:
    fs::path saved;
};

class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override { AppTitleText = String("Tarvel '51"); }
    void TearDown() override { AppTitleText = String(); }
};

// The smallest full map: version 1, 2 x 1, Clear at level 0.
const char kTiny[] = "1\n2 1\n3\n0 -1\n0 0\n  \n00\nx\n";

}  // namespace

TEST_F(MapFileTest, TinyMapAndItsChecksum)
{
    AppTitleText = String();
    HexMap map(4, 4);
    // The text gives version 1, size 2 1, checksum 3, levels ended by -1, two extra numbers, a row
    // of two blanks for Clear, a row of elevation digits and an x, which names no hexside kind.
    ASSERT_TRUE(ReadFrom(map, kTiny));
    EXPECT_EQ(map.version, 1);
    EXPECT_EQ(map.columns, 2);
    EXPECT_EQ(map.rows, 1);
    // 2 columns and 1 row make the 3; Clear hexes add 0.
    EXPECT_EQ(map.MapChecksum(), 3);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(map.TerrainOf(x, 0), TerrainClear);
        EXPECT_EQ(map.ElevationIndexOf(x, 0), 0);
    }
    EXPECT_TRUE(map.labels.Empty());

    // The sum is still 3, so a stated 4 is refused, and the map drops to 1 x 1 rather than staying
    // 2 x 1.
    EXPECT_FALSE(ReadFrom(map, Replace(kTiny, "\n3\n", "\n4\n")));
    EXPECT_EQ(map.columns, 1);
    EXPECT_EQ(map.rows, 1);

    // The application text is part of the checksum: 'A' adds 65.
    AppTitleText = String("A");
    EXPECT_FALSE(ReadFrom(map, kTiny));
    EXPECT_TRUE(ReadFrom(map, Replace(kTiny, "\n3\n", "\n68\n")));
}

TEST_F(MapFileTest, GridCodesAndElevationTable)
{
    AppTitleText = String();
    // 'z' is Impassible (19); checksum 3 + 19.
    HexMap map;
    ASSERT_TRUE(ReadFrom(map, "1\n2 1\n22\n0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 -1\n0 0\n z\n0c\nx\n"));
    EXPECT_EQ(map.TerrainOf(1, 0), TerrainImpassible);
    EXPECT_EQ(map.ElevationIndexOf(1, 0), 12);
    EXPECT_EQ(map.ElevationOf(1, 0), 12);
    EXPECT_EQ(map.levels[13], 13);  // the fifteenth value is dropped
    // Reading into the same map shows that the level table is reset: levels[1] was 1 after the
    // previous read and is 50 now.
    ASSERT_TRUE(ReadFrom(map, "1\n2 1\n3\n7 -1\n0 0\n  \n00\nx\n"));
    EXPECT_EQ(map.levels[0], 7);
    EXPECT_EQ(map.levels[1], 50);  // not given: default

    for (char c = 'a'; c <= 'r'; ++c) EXPECT_EQ(ReadTerrainCode(c), c - 'a' + 1);
    EXPECT_EQ(ReadTerrainCode(' '), TerrainClear);
    EXPECT_EQ(ReadTerrainCode('#'), TerrainImpassible);
    EXPECT_EQ(ReadTerrainCode('\xe9'), TerrainImpassible);
    EXPECT_EQ(ReadHexDigit('9'), 9);
    EXPECT_EQ(ReadHexDigit('d'), 13);
    // The accepted digits are 0 to 9 and a to d: / comes just before 0, e just after d, and the
    // capital A is refused as well.
    for (char c : {'e', ' ', 'A', '\xff', '/'}) EXPECT_EQ(ReadHexDigit(c), -1) << c;
    EXPECT_EQ(HexsideKindOfLetter('t'), 0);
    EXPECT_EQ(HexsideKindOfLetter('i'), 16);
    EXPECT_EQ(HexsideKindOfLetter('q'), -1);
    EXPECT_EQ(HexsideKindOfLetter('x'), -1);
    EXPECT_EQ(HexsideKindOfLetter(0), -1);
}

TEST_F(MapFileTest, LabelsReadToTheEndOfTheLine)
{
    std::istringstream in("3.5 2 1 0 0 two words\r\n1 1 0 0 0\n2 2 0 0 0 next\n4 4 x\n5 5 0 0 0 lost\n");
    HexMap map;
    // A line that does not parse ends the list without an error: "4 4 x" stops it, so the label
    // "lost" is not read. The carriage return of the first line is dropped, and five numbers
    // without text make an empty label.
    ASSERT_TRUE(map.ReadMapLabels(in));
    ASSERT_EQ(LabelTexts(map), (std::vector<std::string>{"two words", "", "next"}));
    const MapLabel& l = map.labels.Head()->value;
    EXPECT_EQ(l.x, 3.5);
    EXPECT_EQ(l.y, 2.0);
    EXPECT_EQ(l.size, 1);
    EXPECT_EQ(l.alignment, 0);
    EXPECT_EQ(l.colourKind, 0);

    std::istringstream last("1 2 3 0 0 end");
    MapLabel end;
    ASSERT_TRUE(ReadMapLabel(last, end));
    EXPECT_TRUE(end.text == "end");
}

TEST_F(MapFileTest, FixtureMapLoads)
{
    std::ifstream in(kMaps / "small.map", std::ios::binary);
    HexMap map;
    ASSERT_TRUE(map.ReadMap(in));
    EXPECT_EQ(map.version, 2);
    EXPECT_EQ(map.columns, 6);
    EXPECT_EQ(map.rows, 4);
    EXPECT_EQ(map.extra1, 3);
    EXPECT_EQ(map.levels[13], 260);
    // Every terrain type, row by row.
    std::vector<int> terrain;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) terrain.push_back(map.TerrainOf(x, y));
    EXPECT_EQ(terrain, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 16, 16}));
    EXPECT_EQ(map.ElevationIndexOf(5, 2), 13);
    EXPECT_EQ(map.ElevationOf(5, 2), 260);
    // A two-sided kind lies in both hexes; the one-sided cliff in one only.
    EXPECT_EQ(map.HexsideSetOf(2, 1, HexsideRiver).Mask(), unsigned(Direction::UpRight | Direction::DownRight));
    EXPECT_EQ(map.HexsideSetOf(3, 1, HexsideRiver).Mask(), unsigned(Direction::DownLeft | Direction::UpLeft));
    // This is one shared side named from both hexes: UpRight of (2, 1) is DownLeft of (3, 1).
    EXPECT_EQ(map.HexsideSetOf(2, 1, HexsideMedBridge).Mask(), unsigned(Direction::UpRight));
    EXPECT_EQ(map.HexsideSetOf(3, 1, HexsideMedBridge).Mask(), unsigned(Direction::DownLeft));
    EXPECT_TRUE(map.RoadThrough(2, 1, Direction::UpRight));
    EXPECT_EQ(map.HexsideSetOf(4, 2, HexsideCliff).Mask(), unsigned(Direction::Up | Direction::Down));
    EXPECT_TRUE(map.HexsideSetOf(4, 1, HexsideCliff).DirectionSetEmpty());
    EXPECT_EQ(map.LetterOf(0, 0), 0);
    EXPECT_EQ(map.LetterOf(5, 3), 3);
    EXPECT_EQ(map.LetterOf(2, 2), -1);
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"Alpha", "Two Words", "Off map"}));
    EXPECT_EQ(map.labels.Tail()->value.colourKind, 2);

    // The same file with CR LF line ends is the same map.
    std::string text = ReadText(kMaps / "small.map");
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    HexMap again;
    ASSERT_TRUE(ReadFrom(again, crlf));
    EXPECT_EQ(again.MapChecksum(), map.MapChecksum());
    EXPECT_EQ(LabelTexts(again), LabelTexts(map));
    EXPECT_EQ(again.LetterOf(5, 3), 3);
}

TEST_F(MapFileTest, DamagedFilesFail)
{
    for (const char* name : {"bad_checksum.map", "bad_block.map", "truncated.map"}) {
        std::ifstream in(kMaps / name, std::ios::binary);
        HexMap map;
        EXPECT_FALSE(map.ReadMap(in)) << name;
    }
    HexMap map;
    std::ifstream in(kMaps / "bad_checksum.map", std::ios::binary);
    EXPECT_FALSE(map.ReadMap(in));
    EXPECT_EQ(map.columns, 1);
    EXPECT_EQ(map.rows, 1);

    const std::string good = ReadText(kMaps / "small.map");
    // The undamaged text must read first; otherwise the cases below could fail for a reason other
    // than their own.
    ASSERT_TRUE(ReadFrom(map, good));
    struct Case { const char* what; std::string text; };
    // Row 2 of the terrain is lmnopq, types 12 to 17; without its q it has 5 characters for 6
    // columns. The elevation digit e is one past the last level, d = 13.
    const Case cases[] = {
        {"version 3", Replace(good, "2\n6 4", "3\n6 4")},
        {"version -1", Replace(good, "2\n6 4", "-1\n6 4")},
        {"no size", "2\n"},
        {"size 0", Replace(good, "6 4\n", "0 4\n")},
        {"size 1001", Replace(good, "6 4\n", "6 1001\n")},
        {"size negative", Replace(good, "6 4\n", "-6 4\n")},
        {"size too big for int", Replace(good, "6 4\n", "6 99999999999\n")},
        {"level table cut", "2\n6 4\n0\n0 20 40"},
        {"elevation past d", Replace(good, "9aabcd", "9aabce")},
        {"elevation blank", Replace(good, "9aabcd", "9aab d")},
        {"short terrain row", Replace(good, "lmnopq\n", "lmnop\n")},
        {"short hexside row", Replace(good, "  &0  \n", "  &0\n")},
        {"terrain cut", good.substr(0, good.find("lmnopq"))},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        HexMap m;
        EXPECT_FALSE(ReadFrom(m, c.text)) << c.what;
    }
}

TEST_F(MapFileTest, OddColumnCountReadsRoundedRows)
{
    // A file that states 3 columns holds rows of 4 characters: the map's size.
    AppTitleText = String();
    HexMap map;
    // 3 columns are rounded up to 4, and the checksum uses the rounded size: 4 + 1, and 1 for the
    // water, make 6. The last text states 5, the sum for 3 columns, but its rows have one
    // character too few.
    ASSERT_TRUE(ReadFrom(map, "1\n3 1\n6\n0 -1\n0 0\n  a \n0000\nx\n"));
    EXPECT_EQ(map.columns, 4);
    EXPECT_EQ(map.TerrainOf(2, 0), TerrainWater);
    EXPECT_EQ(map.TerrainOf(3, 0), TerrainClear);
    // Rows of only the stated 3 characters end early.
    EXPECT_FALSE(ReadFrom(map, "1\n3 1\n5\n0 -1\n0 0\n  a\n000\nx\n"));
}

TEST_F(MapFileTest, SectionFileCutsFromItsMaster)
{
    InFolder folder(kMaps);
    std::ifstream in("small_section.map", std::ios::binary);
    HexMap map;
    ASSERT_TRUE(map.ReadMap(in));
    EXPECT_EQ(map.version, 2);
    EXPECT_EQ(map.columns, 4);
    EXPECT_EQ(map.rows, 3);
    // The cut starts at master column 2, row 1, so hex (x, y) is master (x + 2, y + 1). Terrain,
    // hexsides and letters must move together: the letter at (3, 0) belongs to master (5, 1).
    EXPECT_EQ(map.TerrainOf(0, 0), TerrainSwamp);   // master (2, 1)
    EXPECT_EQ(map.TerrainOf(3, 2), TerrainTown);    // master (5, 3)
    EXPECT_EQ(map.HexsideSetOf(0, 0, HexsideMedBridge).Mask(), unsigned(Direction::UpRight));
    EXPECT_EQ(map.LetterOf(0, 1), -1);
    EXPECT_EQ(map.LetterOf(3, 0), 1);
    // Master labels inside the cut keep their order; the section's own are
    // placed by text.
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"Beta", "Section Mark", "Two Words"}));
    EXPECT_EQ(map.labels.Tail()->value.x, 1.5);

    // An odd x0 is rounded away from zero: the cut starts one column later.
    std::istringstream odd("0\nsmall.map\n3 0 2 4\n");
    ASSERT_TRUE(map.ReadMap(odd));
    EXPECT_EQ(map.columns, 2);
    EXPECT_EQ(map.TerrainOf(0, 0), TerrainVineyard);  // master (4, 0)
    EXPECT_EQ(map.TerrainOf(1, 0), TerrainOrchard);

    std::istringstream crlf("0\r\nsmall.map\r\n2 1 4 3\r\n0 0 0 0 0 Mark\r\n");
    // The master is found only if the carriage return is taken off its name. "Mark" sorts before
    // "Two Words", so it leads the list.
    ASSERT_TRUE(map.ReadMap(crlf));
    EXPECT_EQ(LabelTexts(map).front(), "Mark");
}

TEST_F(MapFileTest, BadSectionFilesFail)
{
    InFolder folder(kMaps);
    {
        std::ifstream in("self_section.map", std::ios::binary);
        HexMap map;
        EXPECT_FALSE(map.ReadMap(in));
    }
    // After the 0 and the master's name come x0, y0, columns and rows. small.map exists in this
    // folder, so the texts naming it fail by their cut line: a size of 0, a size of 1001, or two
    // numbers where four are needed. /dev/zero would deliver bytes without end.
    const char* const texts[] = {
        "0\nno_such_file.map\n0 0 2 2\n",
        "0\n.\n0 0 2 2\n",                 // a folder
        "0\n/dev/zero\n0 0 2 2\n",         // not a regular file
        "0\nsmall.map\n0 0 0 2\n",
        "0\nsmall.map\n0 0 2 1001\n",
        "0\nsmall.map\n0 0\n",
        "0\n",
    };
    for (const char* text : texts) {
        HexMap map;
        EXPECT_FALSE(ReadFrom(map, text)) << text;
    }
    // A shift as far as an int goes empties the cut but does not fail.
    HexMap map;
    // Row 1 plus 2147483647 no longer fits an int, so master positions cannot be formed in plain
    // int. The hex checked here falls outside the master and stays Clear.
    EXPECT_TRUE(ReadFrom(map, "0\nsmall.map\n-2147483648 2147483647 2 2\n"));
    EXPECT_EQ(map.TerrainOf(1, 1), TerrainClear);
}

TEST_F(MapFileTest, SectionChainsStopAtEightFiles)
{
    const fs::path dir = fs::temp_directory_path() / ("tarvel_sections_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(kMaps / "small.map", dir / "small.map", fs::copy_options::overwrite_existing);
    InFolder folder(dir);
    // Writes c0.map to c(n-1).map; each names the next and the last names small.map. With n = 8,
    // eight section files lead to the master; n = 9 is one too many, and that call rewrites c7.map
    // to point at c8.map. Each output stream closes at the end of its turn, so the files are
    // complete when c0.map is opened.
    auto chain = [](int n) {
        for (int i = 0; i < n; ++i) {
            std::ofstream out("c" + std::to_string(i) + ".map");
            out << "0\n" << (i + 1 < n ? "c" + std::to_string(i + 1) + ".map" : std::string("small.map")) << "\n0 0 4 4\n";
        }
        std::ifstream in("c0.map");
        HexMap map;
        return map.ReadMap(in);
    };
    EXPECT_TRUE(chain(8));
    EXPECT_FALSE(chain(9));
    {
        // The braces close both streams, so the texts are written out before a.map is read. The
        // two files name each other, and reading must end in failure instead of going round.
        std::ofstream a("a.map"), b("b.map");
        a << "0\nb.map\n0 0 2 2\n";
        b << "0\na.map\n0 0 2 2\n";
    }
    std::ifstream in("a.map");
    HexMap map;
    EXPECT_FALSE(map.ReadMap(in));
    // The test steps out of the folder before deleting it, as some systems refuse to remove the
    // current folder. InFolder then returns to the starting folder when the test ends.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
}

TEST_F(MapFileTest, WrittenMapsReadBack)
{
    HexMap map(4, 3);
    map.version = 2;
    map.RecordOf(1, 1).terrain = TerrainCity;
    map.RecordOf(1, 1).elevation = 11;
    map.RecordOf(2, 2).hexsides[HexsideEscarp].AddDirections(Direction::DownLeft);
    map.letters.At(3, 2) = 25;
    // A negative level is allowed inside the table, although -1 marks the table's end.
    map.levels[4] = -20;
    map.extra2 = 9;
    MapLabel l;
    // Neither 0.1 nor 2/3 has an exact binary form, so they come back equal only if written with
    // enough digits; 17 are enough for a double.
    l.x = 0.1;
    l.y = 2.0 / 3.0;
    l.text = String("  leading blanks");
    map.AddMapLabel(l);
    // The variable is reused, so the first label in the map must keep its own text. The empty text
    // stays second, which shows that AddMapLabel does not sort by text.
    l.text = String();
    map.AddMapLabel(l);
    std::ostringstream out;
    ASSERT_TRUE(WriteMapFile(map, out));
    HexMap back;
    ASSERT_TRUE(ReadFrom(back, out.str()));
    EXPECT_EQ(back.MapChecksum(), map.MapChecksum());
    EXPECT_EQ(back.ElevationIndexOf(1, 1), 11);
    EXPECT_EQ(back.levels[4], -20);
    EXPECT_EQ(back.extra2, 9);
    EXPECT_EQ(back.LetterOf(3, 2), 25);
    EXPECT_EQ(back.LetterOf(0, 0), -1);
    EXPECT_EQ(back.HexsideSetOf(2, 2, HexsideEscarp).Mask(), unsigned(Direction::DownLeft));
    ASSERT_EQ(LabelTexts(back), (std::vector<std::string>{"  leading blanks", ""}));
    EXPECT_EQ(back.labels.Head()->value.y, 2.0 / 3.0);  // exact

    // Values with no character in the format are refused.
    map.RecordOf(0, 0).elevation = 14;
    // Elevation digits end at d = 13, so 14 must be refused rather than written as a wrong
    // character.
    std::ostringstream bad;
    EXPECT_FALSE(WriteMapFile(map, bad));
}
