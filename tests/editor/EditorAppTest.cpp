/*
 * Checks the editor's start: splitting the command line into a flag and a file name, finding the
 * game program, and starting the launcher. Program and launcher are looked up in the current
 * folder, so those tests first move into the temporary one. Files are then added step by step, and
 * each lookup sees the state left by the steps before it.
 */
#include <gtest/gtest.h>

#include "editor/EditorApp.h"
#include "editor/TitleTable.h"
#include "EditorFixture.h"

namespace {

struct CommandLineCase {
    const char* line;
    bool launcher;
    const char* file;
};

// Each row gives the line, whether the launcher flag ends up set, and the file name left over.
// Words starting with a dash are options, and the name begins at the first word that is not one.
const CommandLineCase kCases[] = {
    {"", false, ""},
    {"-f", true, ""},
    {"-F", false, ""},
    {"-xyz   demo.scn", true, "demo.scn"},        // a file name sets the flag; leading blanks go
    {"-fix", true, ""},                            // any word holding a lower-case f
    {"-a -b", false, ""},
    {"demo.scn  ", true, "demo.scn  "},            // blanks after the name belong to it
    {"\"my file.scn\"", true, "\"my file.scn\""},  // quotes stay
    {"   -F  x.scn", true, "x.scn"},
};

TEST(ParseEditorCommandLine, OptionWordsAndFileName)
{
    for (const CommandLineCase& c : kCases) {
        SCOPED_TRACE(c.line);
        EditorApp app;
        app.ParseEditorCommandLine(c.line);
        EXPECT_EQ(app.LauncherFlag != 0, c.launcher);
        EXPECT_STREQ(app.ScenarioFileName.Text(), c.file);
    }
}

using FindGameProgramTest = EditorTest;

TEST_F(FindGameProgramTest, FirstRowWinsAndNoneEndsWithoutWindow)
{
    std::filesystem::current_path(folder);
    EXPECT_EQ(FindGameProgram(), -1);
    EditorApp none;
    hb().ExpectMessageBox("Configuration Error", IDOK);
    // Without a program, startup fails after one message box. The box has no owner because no
    // frame exists yet.
    EXPECT_FALSE(none.InitInstance());
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(hb().messageBoxes[0].text, "Cannot determine main program in this directory");
    EXPECT_EQ(hb().messageBoxes[0].owner, 0u);
    EXPECT_EQ(none.Frame(), nullptr);

    // A folder of the first row's name is no program.
    std::filesystem::create_directory(folder / "tarvel51");
    WriteAll(Path("TV-RESERVED-03.EXE"), "x");
    // The result is a row number of the title table. Row 3 is found while no earlier row has a
    // file; once row 0 has one, it wins although row 3's file is still there.
    EXPECT_EQ(FindGameProgram(), 3);
    WriteAll(Path("Tarvel51.exe"), "x");
    EXPECT_EQ(FindGameProgram(), 0);
    EXPECT_EQ(GameProfileName(0).Std(), "Tarvel51");
}

TEST_F(FindGameProgramTest, LauncherOnlyFromTheCurrentFolderAndExecutable)
{
    std::filesystem::current_path(folder);
    EXPECT_FALSE(StartFamilyLauncher());
    WriteAll(Path("vb_start.exe"), "#!/bin/sh\n");
    EXPECT_FALSE(StartFamilyLauncher());  // not executable
}

}  // namespace

namespace {

TEST_F(FindGameProgramTest, ExecutableLauncherStartsByItsPath)
{
    std::filesystem::current_path(folder);
    WriteAll(Path("vb_start.exe"), "#!/bin/sh\n");
    // This replaces the permissions with read, write and execute for the owner; the execute bit is
    // what changes the result from the test before.
    std::filesystem::permissions(Path("vb_start.exe"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(StartFamilyLauncher());
    ASSERT_EQ(hb().processes.size(), 1u);
    // The leading "./" names the file in the current folder, so no search path is involved.
    EXPECT_EQ(hb().processes[0].program, "./vb_start.exe");
}

}  // namespace
