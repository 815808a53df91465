// Stored names to existing files, file search, process start.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "PlatformFixture.h"
#include "platform/core/Files.h"

namespace fs = std::filesystem;

namespace {

// Each test runs with a fresh tree of one-byte files as the current folder, so the relative names
// in the tests resolve inside it. The names mix upper and lower case on purpose.
class FilesTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's tree.
        root = fs::path(::testing::TempDir()) / ("files_" + std::to_string(::getpid()));
        // A run that ended before TearDown may have left files that would change the search
        // results.
        fs::remove_all(root);
        fs::create_directories(root / "Map");
        fs::create_directories(root / "German" / "Units");
        for (const char* f : {"Map/Terrain2D.bmp", "German/Flag.bmp", "German/Units/Tiger.bmp", "Sound1.wav",
                              "Sound2.wav", "sound10.WAV", "Soundtrack.txt", "intro.avi"})
            std::ofstream(root / f) << "x";
        old = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override
    {
        // Leave the tree before deleting it, or the process would be left in a removed current
        // folder.
        fs::current_path(old);
        fs::remove_all(root);
        PlatformTest::TearDown();
    }
    fs::path root;
    fs::path old;
};

}  // namespace

TEST_F(FilesTest, StoredNamesMapToExistingFiles)
{
    struct Case {
        const char* stored;
        const char* expect;
    } cases[] = {
        {"Map\\Terrain2D.bmp", "Map/Terrain2D.bmp"},
        {"MAP\\terrain2d.BMP", "Map/Terrain2D.bmp"},
        {"german/units\\TIGER.bmp", "German/Units/Tiger.bmp"},
        {".\\German\\flag.bmp", "./German/Flag.bmp"},
        {"Map\\\\Terrain2D.bmp", "Map/Terrain2D.bmp"},
        {"German\\Missing.bmp", "German/Missing.bmp"},     // no match: as stored, '/' separators
        {"nowhere\\Flag.bmp", "nowhere/Flag.bmp"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, ResolveFileName(c.stored).Std()) << c.stored;
    EXPECT_EQ((root / "German/Flag.bmp").string(), ResolveFileName((root.string() + "\\GERMAN\\FLAG.BMP").c_str()).Std());
    EXPECT_TRUE(FileExists("german\\flag.bmp"));
    EXPECT_FALSE(FileExists("german\\flag.gif"));
    EXPECT_TRUE(FolderExists("GERMAN"));
    EXPECT_FALSE(FolderExists("Sound1.wav"));
}

TEST_F(FilesTest, PatternsAndFileSearch)
{
    // '?' takes exactly one character, so it fails on "10" and on an empty name, while '*' may
    // take none. For "a*b*c" on "aXbYbc" the second star has to take "Yb"; stopping at the first
    // 'b' would miss the match.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {{"*.wav", "Sound1.WAV", true}, {"Sound?.wav", "Sound10.wav", false}, {"Sound*.wav", "Sound10.wav", true},
                 {"*", "", true},           {"a*b*c", "aXbYbc", true},              {"a*b*c", "aXbYbd", false},
                 {"?", "", false},          {"*.*", "noext", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.match, MatchFilePattern(c.pattern, c.name)) << c.pattern << " " << c.name;

    // The order ignores case but compares digits as characters: "sound10" sorts before "Sound2"
    // because '1' is below '2'. A case-sensitive sort would put it last.
    auto names = FindFiles(".", "sound*.wav");
    ASSERT_EQ(3u, names.size());
    EXPECT_EQ("Sound1.wav", names[0].Std());
    EXPECT_EQ("sound10.WAV", names[1].Std());
    EXPECT_EQ("Sound2.wav", names[2].Std());
    EXPECT_TRUE(FindFiles("nowhere", "*").empty());
    EXPECT_EQ(0u, FindFiles(".", "German").size());  // folders are not files
    // The folder part is matched without regard to case, and the results carry the bare file name.
    auto flags = FindFilesSpec("GERMAN\\*.bmp");
    ASSERT_EQ(1u, flags.size());
    EXPECT_EQ("Flag.bmp", flags[0].Std());

    // The same search with the files' write times.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(50);
    std::filesystem::last_write_time("Sound2.wav", stamp);
    auto timed = FindFilesWithTimes(".", "sound*.wav");
    ASSERT_EQ(3u, timed.size());
    EXPECT_EQ("Sound2.wav", timed[2].name.Std());
    // Write times count in seconds. Sound2.wav was set back 50 hours, so adding 49 still leaves it
    // about an hour older than the freshly written Sound1.wav.
    EXPECT_LT(timed[2].writeTime + 49 * 3600, timed[0].writeTime);
    EXPECT_TRUE(FindFilesWithTimes("nowhere", "*").empty());
}

TEST_F(FilesTest, ProcessStartGoesThroughTheBackendWithoutAShell)
{
    std::ofstream("vb_start.exe") << "x";
    // The program name is resolved like any stored name, which gives "./vb_start.exe". Each
    // argument must arrive as one unsplit string, shell characters included.
    EXPECT_TRUE(StartProcess("VB_START.EXE", {String("a b"), String("; rm -rf /")}));
    ASSERT_EQ(1u, hb().processes.size());
    EXPECT_EQ("./vb_start.exe", hb().processes[0].program);
    ASSERT_EQ(2u, hb().processes[0].args.size());
    EXPECT_EQ("; rm -rf /", hb().processes[0].args[1]);
    EXPECT_FALSE(StartProcess(""));
    // The real spawn: a missing program fails, an existing one starts.
    EXPECT_FALSE(SpawnProcess(String("/nonexistent/program"), {}));
    // A bare name is looked up on the search path, since the test tree holds no such file.
    EXPECT_TRUE(SpawnProcess(String("true"), {}));
}
