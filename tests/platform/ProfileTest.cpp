// The settings profile: round trip, defaults, damaged files, atomic writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Profile.h"

namespace fs = std::filesystem;

namespace {

// Points XDG_CONFIG_HOME at an empty folder for each test, so that profiles neither read nor
// change the user's own settings, and puts the variable back afterwards.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::path(::testing::TempDir()) / ("profile_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadXdg = old != nullptr;
        // The text is copied before setenv below, which may invalidate the pointer getenv
        // returned.
        if (old)
            oldXdg = old;
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was unset must be removed again, since an empty value is not the same as
        // none.
        if (hadXdg)
            setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root);
    }
    // Gives an empty string when the file cannot be opened.
    std::string FileText(const fs::path& p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path root;
    bool hadXdg = false;
    std::string oldXdg;
};

}  // namespace

TEST_F(ProfileTest, LivesUnderTheMakerAndProgramNames)
{
    Profile p("Tessaly Softlab", "Tarvel51");
    EXPECT_EQ((root / "Tessaly Softlab" / "Tarvel51.ini").string(), p.Path());
    // Slashes and a leading dot become underscores, so a name can neither climb out of the folder
    // nor hide the file: "../x/y" turns into "_._x_y", where the second dot stays.
    Profile odd("../x/y", ".hidden");
    EXPECT_EQ((root / "_._x_y" / "_hidden.ini").string(), odd.Path());
    // Without the variable the folder falls back to .config under HOME. TearDown restores the
    // variable whatever is done to it here.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(std::string(std::getenv("HOME")) + "/.config", Profile::ConfigFolder());
}

TEST_F(ProfileTest, RoundTripWithDefaultsAndAnyLetterCase)
{
    Profile p("Tessaly Softlab", "Tarvel51");
    // Nothing has been written yet, so both reads must cope with a missing file.
    EXPECT_EQ(1, p.GetInt("Options", "intro", 1));
    EXPECT_EQ("Media", p.GetString("Install", "sounds", "Media").Std());
    ASSERT_TRUE(p.WriteInt("Options", "intro", 0));
    ASSERT_TRUE(p.WriteInt("Options", "rules", -123456));
    ASSERT_TRUE(p.WriteString("Install", "videos", "Clips\\Intro"));
    ASSERT_TRUE(p.WriteInt("OPTIONS", "INTRO", 7));  // the same key
    // A second object on the same file (the editor beside the game) sees it all.
    Profile q("Tessaly Softlab", "Tarvel51");
    EXPECT_EQ(7, q.GetInt("options", "Intro", 1));
    EXPECT_EQ(-123456, q.GetInt("Options", "rules", 0));
    EXPECT_EQ("Clips\\Intro", q.GetString("install", "VIDEOS").Std());
    std::string text = FileText(p.Path());
    // Counting brackets shows that writing to "OPTIONS" reused the existing section instead of
    // adding one that differs only in case.
    EXPECT_EQ(2, std::count(text.begin(), text.end(), '['));  // "[Options]" and "[Install]" once each
    // Removing a key; texts stay on one line.
    ASSERT_TRUE(p.WriteString("Options", "rules", nullptr));
    EXPECT_EQ(5, p.GetInt("Options", "rules", 5));
    // The line break becomes a space; left in, it would split the entry over two lines of the
    // file.
    ASSERT_TRUE(p.WriteString("Install", "sounds", "two\nlines"));
    EXPECT_EQ("two lines", p.GetString("Install", "sounds").Std());
}

TEST_F(ProfileTest, DamagedFilesGiveDefaults)
{
    Profile p("Maker", "Prog");
    // No write has created the maker's folder yet, so it is made by hand for the damaged file.
    fs::create_directories(fs::path(p.Path()).parent_path());
    std::ofstream(p.Path()) << "garbage line\nkey=before any section\n[Options\n[Options]\n"
                               "intro=abc\nbeep = 12 \nhuge=99999999999999\n=novalue\n\x01\x02\n";
    // Text that is no number gives the default, spaces around a number are ignored, and a number
    // too big for an int gives the default rather than a clamped value.
    EXPECT_EQ(3, p.GetInt("Options", "intro", 3));
    EXPECT_EQ(12, p.GetInt("Options", "beep", 3));
    EXPECT_EQ(3, p.GetInt("Options", "huge", 3));
    EXPECT_EQ(3, p.GetInt("None", "key", 3));
    // Writing keeps the good entries and drops the rubbish.
    ASSERT_TRUE(p.WriteInt("Options", "sound", 1));
    EXPECT_EQ(12, p.GetInt("Options", "beep", 3));
    EXPECT_EQ(1, p.GetInt("Options", "sound", 0));
}

TEST_F(ProfileTest, WritesAreAtomic)
{
    Profile p("Maker", "Prog");
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(p.WriteInt("Options", ("k" + std::to_string(i)).c_str(), i));
    // Only the profile itself is left in the folder: every temporary was renamed over it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(fs::path(p.Path()).parent_path())) {
        ++files;
        EXPECT_EQ("Prog.ini", e.path().filename().string());
    }
    EXPECT_EQ(1, files);
    // A write that cannot happen leaves the old file whole and no temporary behind.
    Profile blocked("Maker", "Blocked");
    // A file cannot be renamed over a folder, so the write fails at its last step. The folder sits
    // beside Prog.ini, where the loop below looks for leftovers.
    fs::create_directories(blocked.Path());  // a folder where the file should be
    EXPECT_FALSE(blocked.WriteInt("Options", "x", 1));
    for (const auto& e : fs::directory_iterator(fs::path(p.Path()).parent_path()))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp"));
    EXPECT_EQ(19, p.GetInt("Options", "k19", 0));
}

#include "platform/headless/HeadlessTest.h"

class AppProfileTest : public HeadlessTest {};

TEST_F(AppProfileTest, TheApplicationsProfileLivesUnderItsRegistryKey)
{
    app->SetRegistryKey("Tessaly Softlab");
    EXPECT_EQ(1, app->GetProfileInt("Options", "prompt", 1));
    ASSERT_TRUE(app->WriteProfileInt("Options", "prompt", 0));
    ASSERT_TRUE(app->WriteProfileString("Install", "sounds", "Media"));
    EXPECT_TRUE(fs::exists(configHome / "Tessaly Softlab" / "TestProgram.ini"));
    // The default passed is 1, so getting 0 proves that the value came from the file.
    EXPECT_EQ(0, app->GetProfileInt("Options", "prompt", 1));
    EXPECT_EQ("Media", app->GetProfileString("Install", "sounds", "").Std());
}
