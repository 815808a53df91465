/*
 * Checks how the editor frame loads, creates, describes and saves scenario documents, and what it
 * shows and keeps when a step fails or is cancelled. Expected dialogs, file choices and message
 * boxes are queued before the call that triggers them, and PendingScripts shows whether all of
 * them were used. Saved() gives the document as text, so a test can compare the whole state at
 * once. The author and description form a trailer after the scenario data, and a wrapping function
 * splits the description into lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ai/GameState.h"
#include "editor/DescDialog.h"
#include "editor/EditorIds.h"
#include "editor/EditorMainFrame.h"
#include "editor/EditorMenuData.h"
#include "editor/PlacementPalette.h"
#include "platform/core/Window.h"
#include "EditorFrameFixture.h"

namespace {


// Opening a file this way sets the modified flag and leaves the document path empty, so the
// scenario counts as unsaved.
TEST_F(EditorFrameTest, TrailerReadsAndWritesBack)
{
    Open();
    ASSERT_TRUE(frame->OpenScenarioFile(Path("with_trailer.scn").c_str()));
    EXPECT_TRUE(frame->ModifiedFlag);
    EXPECT_TRUE(frame->GetDocumentPath().Empty());
    EXPECT_EQ(frame->AuthorLine.Std(), "A. Designer");
    ASSERT_EQ(frame->DescriptionLines.size(), 2u);
    EXPECT_EQ(frame->DescriptionLines[1].Std(), "last line without newline");
    const std::string saved = Saved();
    // The author follows the "0" line and the description comes after it. The last line gains a
    // newline on writing, though the file it came from had none.
    EXPECT_NE(saved.find("\n0\nA. Designer\nThe first line of the description\nlast line without newline\n"),
              std::string::npos);
    EXPECT_TRUE(frame->Game()->editorStrategyForm);

    // A file that ends after its "0" line has an empty trailer.
    ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
    // The second load must clear the trailer of the first, not merely leave it alone when the file
    // has none.
    EXPECT_TRUE(frame->AuthorLine.Empty());
    EXPECT_TRUE(frame->DescriptionLines.empty());
    EXPECT_EQ(frame->Game()->title.Std(), "Canonical fixture: every section");
}

TEST_F(EditorFrameTest, DamagedStartupFileLeavesAnEmptyBattle)
{
    // Queued before Open, because the file is read during startup and the box appears within that
    // call.
    hb().ExpectMessageBox("File Read Error", IDOK);
    Open(Path("bad_section.scn").c_str());
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(hb().messageBoxes[0].text.rfind("Error reading scenario file\n" + Path("bad_section.scn"), 0), 0u);
    EXPECT_FALSE(frame->ModifiedFlag);
    EXPECT_TRUE(frame->GetDocumentPath().Empty());
    EXPECT_TRUE(frame->Game()->oob.entries.Empty());
    EXPECT_TRUE(frame->Game()->mapFileName.Empty());

    // A file that cannot be opened gives a fixed text without its path, unlike one that opens but
    // does not read.
    hb().ExpectMessageBox("File Read Error", IDOK);
    EXPECT_FALSE(frame->OpenScenarioFile(Path("no_such_file.scn").c_str()));
    EXPECT_EQ(hb().messageBoxes.back().text, "Unable to open scenario file");
}

// Changes the first match only. When the text is absent it comes back unchanged, so a wrong
// assumption about the file shows up later as a failed comparison.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// File/New, No to saving, then a cancel at the map, order-of-battle or
// parameter-data dialog: the battle, its trailer and the modified flag stay;
// only the names move (the defaults, then each one chosen).
TEST_F(EditorFrameTest, NewScenarioCancelledAtEachDialogKeepsTheBattle)
{
    Open();
    // The values 0, 1 and 2 cancel at the map, order-of-battle and parameter-data dialog. The
    // scenario is loaded afresh in each pass, because the pass before has changed the names.
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        ASSERT_TRUE(frame->OpenScenarioFile(Path("with_trailer.scn").c_str()));
        std::string expected = Saved();
        // With cancelAt 1 the map was chosen and becomes small.map, while the other two names
        // become main.oob and main.pdt. The parameter name is always the default, since its dialog
        // is never confirmed here. The newlines make each match a whole line.
        expected = Replaced(expected, "\nmaps/small.map\n", cancelAt > 0 ? "\nsmall.map\n" : "\nmain.map\n");
        expected = Replaced(expected, "\noob/full.oob\n", cancelAt > 1 ? "\nfull.oob\n" : "\nmain.oob\n");
        expected = Replaced(expected, "\npdt/ordinal-v10.pdt\n", "\nmain.pdt\n");
        // The list of boxes keeps growing over the passes, so the check below counts from here.
        const size_t messages = hb().messageBoxes.size();

        hb().ExpectMessageBox("File Has Changed", IDNO);
        if (cancelAt > 0) hb().ExpectFileDialog(Path("maps/small.map"));
        if (cancelAt > 1) hb().ExpectFileDialog(Path("oob/full.oob"));
        // The last dialog queued is the one that gets cancelled; with cancelAt 0 it is the first
        // to open.
        hb().ExpectFileDialog("");
        frame->SendMessage(WM_COMMAND, ID_EDITOR_FILE_NEW, 0);
        EXPECT_EQ(hb().PendingScripts(), 0u);
        EXPECT_EQ(hb().messageBoxes.size(), messages + 1);
        ASSERT_FALSE(hb().fileDialogs.empty());
        const char* const defaults[] = {"main.map", "main.oob", "main.pdt"};
        EXPECT_EQ(hb().fileDialogs.back().initialName, defaults[cancelAt]);

        EXPECT_EQ(Saved(), expected);
        EXPECT_EQ(frame->AuthorLine.Std(), "A. Designer");
        EXPECT_TRUE(frame->ModifiedFlag);
        // Emptied so that the next pass cannot be satisfied by a dialog left from this one.
        hb().fileDialogs.clear();
    }
}

// A load that fails after three OKs keeps the chosen names for the next try.
TEST_F(EditorFrameTest, NewScenarioFailedLoadKeepsTheChosenNames)
{
    Open();
    hb().ExpectFileDialog(Path("maps/small.map"));
    hb().ExpectFileDialog(Path("oob/full.oob"));
    hb().ExpectFileDialog(Path("pdt/ordinal-v10.pdt"));
    hb().ExpectMessageBox("Startup Error", IDOK);
    // The header and description dialogs open even after the failed load, so both need a script.
    hb().ExpectDialog("Header Dialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
    hb().ExpectDialog("Description Dialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
    frame->NewScenario();
    EXPECT_EQ(hb().PendingScripts(), 0u);
    ASSERT_FALSE(hb().messageBoxes.empty());
    // The picked file lies in the maps folder, but only its bare name is kept. The load therefore
    // looks for small.map in a place where it does not exist and fails.
    EXPECT_EQ(hb().messageBoxes.back().text, "Error reading module data\nThe map file \"small.map\" cannot be opened or read.");
    EXPECT_EQ(frame->Game()->mapFileName.Std(), "small.map");
    EXPECT_EQ(frame->Game()->oobFileName.Std(), "full.oob");
    EXPECT_EQ(frame->Game()->parameterFileName.Std(), "ordinal-v10.pdt");
    EXPECT_TRUE(frame->Game()->oob.entries.Empty());
}

TEST_F(EditorFrameTest, DescriptionOkStoresAndCancelKeeps)
{
    Open();
    frame->AuthorLine.AssignText("Old");
    hb().ExpectDialog("Description Dialog", [](Dialog& d) {
        d.SetDlgItemText(DescDialog::kAuthorEdit, "New author");
        d.UserPress(IDCANCEL);
    });
    frame->EditDescription();
    EXPECT_EQ(frame->AuthorLine.Std(), "Old");
    // This holds because Open was called without a scenario; loading one could have set the flag
    // already.
    EXPECT_FALSE(frame->ModifiedFlag);
    hb().ExpectDialog("Description Dialog", [](Dialog& d) {
        d.SetDlgItemText(DescDialog::kAuthorEdit, "New author");
        d.SetDlgItemText(DescDialog::kDescriptionEdit, "one two");
        d.UserPress(IDOK);
    });
    frame->EditDescription();
    EXPECT_EQ(frame->AuthorLine.Std(), "New author");
    // The edit text is far below the wrapping limit, so it stays one line.
    ASSERT_EQ(frame->DescriptionLines.size(), 1u);
    EXPECT_TRUE(frame->ModifiedFlag);
}

TEST_F(EditorFrameTest, FileNamesBox)
{
    Open();
    ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
    hb().ExpectMessageBox("Scenario File Names", IDOK);
    frame->ShowFileNames();
    EXPECT_EQ(hb().messageBoxes.back().text,
              "Map filename: maps/small.map\nOob filename: oob/full.oob\nPdt filename: pdt/ordinal-v10.pdt");
}

struct WrapCase {
    std::string text;
    std::vector<std::string> lines;
};

// A line breaks at a blank only when at least 60 characters stand before it, and that blank is
// dropped. Words are not split, so 70 letters stay together.
TEST(WrapDescriptionText, LinesBreakAtTheFirstBlankAfterSixty)
{
    const std::string a59(59, 'a');
    const std::string a60(60, 'a');
    const std::string long70(70, 'w');
    // With two blanks after 60 letters, the first is used up by the break and the second starts
    // the next line. A single blank at the end leaves no empty last line. A newline in the text
    // does not end a line here.
    const WrapCase cases[] = {
        {"", {}},
        {"short text", {"short text"}},
        {a59 + " more words", {a59 + " more"}, },
        {a60 + " next", {a60, "next"}},
        {long70 + " x", {long70, "x"}},
        {a60 + " ", {a60}},
        {a60 + "  two", {a60, " two"}},
        {"line\nbreak", {"line\nbreak"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        for (const String& s : WrapDescriptionText(c.text)) got.push_back(s.Std());
        // The table row holds just the first line of this case, so the full result is given here.
        // The blank at index 59 is too early; the one at index 64 breaks.
        if (c.text == a59 + " more words") {
            // The blank after 59 characters does not break; the next one does.
            EXPECT_EQ(got, (std::vector<std::string>{a59 + " more", "words"}));
        } else {
            EXPECT_EQ(got, c.lines);
        }
    }
}

}  // namespace

namespace {

// The path must not be kept, or a later save could go to the damaged file. The game is left empty
// and unmodified.
TEST_F(EditorFrameTest, FileOpenOfADamagedFileForgetsItsPath)
{
    Open();
    hb().ExpectFileDialog(Path("bad_section.scn"));
    hb().ExpectMessageBox("File Read Error", IDOK);
    frame->OpenDocument();
    ASSERT_FALSE(hb().messageBoxes.empty());
    EXPECT_EQ(hb().messageBoxes.back().text.rfind("Error reading file\n" + Path("bad_section.scn"), 0), 0u);
    EXPECT_TRUE(frame->GetDocumentPath().Empty());
    EXPECT_FALSE(frame->ModifiedFlag);
    EXPECT_TRUE(frame->Game()->oob.entries.Empty());
}

}  // namespace

namespace {

// A scenario that names a data file which is not there: the box names the
// scenario and the file, and the window keeps a caption.
TEST_F(EditorFrameTest, ReadErrorsNameTheFileThatDidNotRead)
{
    std::string text = ReadAll(Path("canonical.scn"));
    // The counts 14 and 19 are the lengths of the replaced names. If a name were missing from the
    // file, replace would throw and the test would stop here.
    text.replace(text.find("maps/small.map"), 14, "maps/gone.map");
    WriteAll(Path("gone_map.scn"), text);
    // Read again from the original, so each test file has exactly one missing data file.
    text = ReadAll(Path("canonical.scn"));
    text.replace(text.find("pdt/ordinal-v10.pdt"), 19, "pdt/gone.pdt");
    WriteAll(Path("gone_pdt.scn"), text);

    Open();
    hb().ExpectFileDialog(Path("gone_map.scn"));
    hb().ExpectMessageBox("File Read Error", IDOK);
    frame->OpenDocument();
    ASSERT_FALSE(hb().messageBoxes.empty());
    EXPECT_EQ(hb().messageBoxes.back().text, "Error reading file\n" + Path("gone_map.scn") +
                                                 "\nThe map file \"maps/gone.map\" cannot be opened or read.");
    EXPECT_EQ(frame->GetWindowText().Std(), "Varnhold Battles Scenario Editor");

    hb().ExpectMessageBox("File Read Error", IDOK);
    EXPECT_FALSE(frame->OpenScenarioFile(Path("gone_pdt.scn").c_str()));
    EXPECT_EQ(hb().messageBoxes.back().text, "Error reading scenario file\n" + Path("gone_pdt.scn") +
                                                 "\nThe parameter-data file \"pdt/gone.pdt\" cannot be opened or read.");

    // A damaged section says what did not read.
    hb().ExpectMessageBox("File Read Error", IDOK);
    EXPECT_FALSE(frame->OpenScenarioFile(Path("bad_section.scn").c_str()));
    // The prefix ends with an opening bracket, so the check demands a detail after the path
    // without fixing its wording.
    EXPECT_EQ(hb().messageBoxes.back().text.rfind("Error reading scenario file\n" + Path("bad_section.scn") + "\n(", 0), 0u)
        << hb().messageBoxes.back().text;
    EXPECT_EQ(frame->GetWindowText().Std(), "Varnhold Battles Scenario Editor");
    EXPECT_EQ(hb().PendingScripts(), 0u);
}

// Started in a folder without the pictures: one box names what is missing.
TEST_F(EditorFrameTest, AFolderWithoutPicturesGivesOneBox)
{
    std::filesystem::create_directories(folder / "bare");
    // The pictures are looked up from the current folder, so the move has to come before Open.
    std::filesystem::current_path(folder / "bare");
    hb().ExpectMessageBox("Direct Draw Message", IDOK);
    Open();
    EXPECT_EQ(hb().PendingScripts(), 0u);
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    const std::string& text = hb().messageBoxes[0].text;
    EXPECT_EQ(text.rfind("Failure to create bitmap surface: ", 0), 0u) << text;
    EXPECT_NE(text.find("pictures cannot be read."), std::string::npos) << text;
    // Both names must stand in the same text, since a single box reports all the missing pictures.
    EXPECT_NE(text.find("Map"), std::string::npos) << text;
    EXPECT_NE(text.find("Info"), std::string::npos) << text;
}

}  // namespace
