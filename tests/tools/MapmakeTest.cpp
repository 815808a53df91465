/*
 * Tests the text form of a map against the map file form, in both directions. Sources are parsed
 * into a HexMap, whose hexsides, labels and written output are then compared with expected values
 * or with the committed fixture files. Faulty sources must fail with an exact message. The last
 * test leaves the parser aside and loads the built demo map to see that it has the features a demo
 * needs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/HexMap.h"
#include "model/MapFile.h"
#include "tests/FileText.h"
#include "tools/mapmake/MapSource.h"

namespace fs = std::filesystem;

namespace {

const fs::path kMaps = fs::path(TARVEL_TEST_DATA) / "maps";

class MapmakeTest : public ::testing::Test {
protected:
    void SetUp() override { AppTitleText = String(kTarvelAppTitle); }
    void TearDown() override { AppTitleText = String(); }
};

// Lets a test pass the source as a string; on failure the parser's message is left in error.
bool Parse(const std::string& source, HexMap& map, std::string& error)
{
    std::istringstream in(source);
    return ParseMapSource(in, map, error);
}

}  // namespace

TEST_F(MapmakeTest, FixtureRoundTrips)
{
    // source -> map file: the committed fixture map, byte for byte.
    HexMap map;
    std::string error;
    ASSERT_TRUE(Parse(ReadText(kMaps / "small.hexmap"), map, error)) << error;
    std::ostringstream file;
    ASSERT_TRUE(WriteMapFile(map, file));
    EXPECT_EQ(file.str(), ReadText(kMaps / "small.map"));

    // map file -> source: the committed source again.
    std::istringstream in(file.str());
    // Reads into a second, new map from the text just written, so nothing the parser left in the
    // first can hide a loss in the file.
    HexMap read;
    ASSERT_TRUE(read.ReadMap(in));
    std::ostringstream source;
    ASSERT_TRUE(WriteMapSource(read, source, error)) << error;
    EXPECT_EQ(source.str(), ReadText(kMaps / "small.hexmap"));
}

// The parser must store a two-sided feature on both hexes that share the side, each with its own
// direction. Here 3,1 and 4,1 share a side: it is DownRight seen from 3,1 and UpLeft seen from
// 4,1.
TEST_F(MapmakeTest, LinkAndSideSetBothHexesOfTwoSidedKinds)
{
    HexMap map;
    std::string error;
    ASSERT_TRUE(Parse("size 6 6\r\n"
                      "# a road, a river with a bridge, a cliff\n"
                      "link primary 0,1 1,1 2,0\n"
                      "side river 3,0-2 DR\n"
                      "side hvybridge 3,1 DR\n"
                      "side ford 3,1 DR\n"
                      "side cliff 4,4 U UL\n"
                      "label 1.5 2.25 2 1 0 A  Town\n",
                      map, error))
        << error;
    EXPECT_EQ(map.HexsideSetOf(0, 1, HexsidePrimary).Mask(), unsigned(Direction::UpRight));
    // The middle hex of the chain 0,1 1,1 2,0 belongs to two links, so it holds DownLeft back to
    // 0,1 and UpRight on to 2,0.
    EXPECT_EQ(map.HexsideSetOf(1, 1, HexsidePrimary).Mask(), unsigned(Direction::DownLeft | Direction::UpRight));
    EXPECT_EQ(map.HexsideSetOf(2, 0, HexsidePrimary).Mask(), unsigned(Direction::DownLeft));
    // The source names the area 3,0-2, which is column 3 with rows 0 to 2, so 3,1 is covered by
    // the range.
    EXPECT_EQ(map.HexsideSetOf(3, 1, HexsideRiver).Mask(), unsigned(Direction::DownRight));
    EXPECT_EQ(map.HexsideSetOf(4, 1, HexsideRiver).Mask(), unsigned(Direction::UpLeft));
    // One crossing per side: the ford replaced the bridge.
    EXPECT_TRUE(map.HexsideSetOf(3, 1, HexsideHvyBridge).DirectionSetEmpty());
    EXPECT_TRUE(map.HexsideSetOf(4, 1, HexsideHvyBridge).DirectionSetEmpty());
    EXPECT_EQ(map.HexsideSetOf(4, 1, HexsideFord).Mask(), unsigned(Direction::UpLeft));
    EXPECT_EQ(map.HexsideSetOf(4, 4, HexsideCliff).Mask(), unsigned(Direction::Up | Direction::UpLeft));
    // A cliff is one-sided: 4,4 has it on its Up side, yet 4,3 just above gets nothing.
    EXPECT_TRUE(map.HexsideSetOf(4, 3, HexsideCliff).DirectionSetEmpty());
    ASSERT_FALSE(map.labels.Empty());
    // The text runs to the end of the line and keeps both inner spaces.
    EXPECT_TRUE(map.labels.Head()->value.text == "A  Town");
    EXPECT_EQ(map.labels.Head()->value.y, 2.25);
    // The source has no letters grid, and a hex without a letter holds -1.
    EXPECT_EQ(map.letters.At(0, 0), -1);
}

TEST_F(MapmakeTest, SourceErrorsNameTheirLine)
{
    struct Case { const char* source; const char* error; };
    const Case cases[] = {
        {"version 2\n", "line 1: no size given"},
        {"size 5 4\n", "line 1: columns must be 1 or even"},
        {"size 2 1001\n", "line 1: size needs columns and rows in 1..1000"},
        {"size 2 1\nterrain\n|..|\n|..|\n", "line 4: unknown statement '|..|'"},
        {"size 2 2\nterrain\n|..|\n", "line 3: terrain grid ends after 1 rows"},
        {"size 2 1\nterrain\n|.|\n", "line 3: terrain row must be '|' + 2 characters + '|'"},
        {"size 2 1\nterrain\n|.z|\n", "line 3: unknown terrain 'z' at column 1"},
        {"size 2 1\nelevation\n|0e|\n", "line 3: elevation 'e' is not 0..9 or a..d at column 1"},
        {"size 4 4\nlink rail 0,0 2,0\n", "line 2: 0,0 and 2,0 are not neighbours"},
        {"size 4 4\nlink cliff 0,0 1,0\n", "line 2: cliff is one-sided: use side"},
        {"size 4 4\nside river 0,0-9 U\n", "line 2: area 0,0-9 is not X,Y on the map (ranges as A-B)"},
        {"size 4 4\nside river 0,0 N\n", "line 2: direction N is not U UR DR D DL UL"},
        {"size 4 4\nhexside bridge\n", "line 2: hexside needs one kind name"},
        {"version 1\nsize 2 1\nletters\n|AB|\n", "line 4: letters need version 2"},
        {"levels 0 -1\n", "line 1: level -1 is not an integer other than -1"},
        {"label 1 2 0 0\n", "line 1: label needs X Y SIZE ALIGN COLOUR and a text"},
    };
    for (const Case& c : cases) {
        // A new map for each case, so that no size or version carries over from the one before.
        HexMap map;
        std::string error;
        EXPECT_FALSE(Parse(c.source, map, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST_F(MapmakeTest, DemoMapIsBuiltAndLoads)
{
    const fs::path demo = fs::path(TARVEL_BUILD_DATA) / "demo.map";
    std::ifstream in(demo, std::ios::binary);
    ASSERT_TRUE(in) << demo;
    HexMap map;
    ASSERT_TRUE(map.ReadMap(in));
    // Lower bounds only, so the demo map may grow without a change here.
    EXPECT_GE(map.columns, 30);
    EXPECT_GE(map.rows, 20);
    bool river = false, bridge = false, ford = false, rail = false, town = false;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            // Each flag stays true once a single hex has the feature; a heavy or a medium bridge
            // will do for the bridge.
            river = river || !map.HexsideSetOf(x, y, HexsideRiver).DirectionSetEmpty();
            bridge = bridge || !map.HexsideSetOf(x, y, HexsideHvyBridge).DirectionSetEmpty() ||
                     !map.HexsideSetOf(x, y, HexsideMedBridge).DirectionSetEmpty();
            ford = ford || !map.HexsideSetOf(x, y, HexsideFord).DirectionSetEmpty();
            rail = rail || !map.HexsideSetOf(x, y, HexsideRail).DirectionSetEmpty();
            town = town || map.IsBuiltUpHex(x, y);
        }
    EXPECT_TRUE(river && bridge && ford && rail && town);
    EXPECT_FALSE(map.labels.Empty());
}
