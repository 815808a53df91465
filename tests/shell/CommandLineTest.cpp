/*
 * Feeds ParseCommandLine a table of lines, each on a fresh GameApp, and compares play mode, battle
 * flag and file name.
 */
#include <gtest/gtest.h>

#include "shell/GameApp.h"

namespace {

struct CommandLineCase {
    const char* line;
    int mode;
    bool battle;
    const char* file;
};

// The last mode letter wins, so "-hc" gives 2 and "-l -t" gives 5. The first word without a dash
// starts the file name, which runs to the end of the line, blanks and dashes included.
const CommandLineCase kCases[] = {
    {"", 0, false, ""},
    {"-h -o battle.btl", 1, true, "battle.btl"},
    {"-ho battle.btl", 1, true, "battle.btl"},
    {"-H", 0, false, ""},
    {"-hc", 2, false, ""},
    {"-c -h -e", 3, false, ""},
    {"-l -t", 5, false, ""},
    {"-tl", 6, false, ""},
    {"-f", 0, false, ""},
    {"-o", 0, true, ""},
    {"-xyz -e", 3, false, ""},
    {"   -e    game.bte", 3, false, "game.bte"},
    {"My Battle File.btl", 0, false, "My Battle File.btl"},
    {"-o My Battle.btl  -h", 0, true, "My Battle.btl  -h"},
    {"\"quoted name.scn\"", 0, false, "\"quoted name.scn\""},
    {"\t-h", 0, false, "\t-h"},  // only spaces count as blanks
    {"- scenario.scn", 0, false, "scenario.scn"},
    {"-h\tx y", 1, false, "y"},  // a tab belongs to the switch word
};

TEST(ParseCommandLine, SwitchesAndFileName)
{
    for (const CommandLineCase& c : kCases) {
        SCOPED_TRACE(c.line);
        GameApp app;
        app.ParseCommandLine(c.line);
        EXPECT_EQ(app.StartPlayMode, c.mode);
        EXPECT_EQ(app.StartWithBattleFile, c.battle);
        EXPECT_STREQ(app.StartFileName.Text(), c.file);
    }
}

TEST(ParseCommandLine, LongFileNameIsCutAt1023Characters)
{
    // Far beyond the limit, yet the switch in front must still count.
    std::string line = "-e " + std::string(1500, 'n');
    GameApp app;
    app.ParseCommandLine(line.c_str());
    EXPECT_EQ(app.StartPlayMode, 3);
    EXPECT_EQ(app.StartFileName.StringLength(), 1023u);
}

}  // namespace
