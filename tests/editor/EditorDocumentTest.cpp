#include <gtest/gtest.h>

#include <sstream>

#include "ai/GameState.h"
#include "editor/DescDialog.h"
#include "editor/EditorMainFrame.h"
#include "editor/EditorMenuData.h"
#include "editor/PlacementPalette.h"
#include "platform/core/Window.h"
#include "EditorFixture.h"

namespace {

class EditorFrameTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        // The scenarios with their data files, beside each other.
        const std::filesystem::path data(TARVEL_TEST_DATA);
        for (const char* f : {"scn/with_trailer.scn", "scn/canonical.scn", "scn/bad_section.scn", "maps/small.map",
                              "oob/full.oob", "pdt/ordinal-v10.pdt"}) {
            const std::filesystem::path target = std::string(f).rfind("scn/", 0) == 0 ? folder / std::filesystem::path(f).filename() : folder / f;
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(data / f, target);
        }
        RegisterEditorResources();
    }
    void TearDown() override
    {
        if (frame) {
            frame->ModifiedFlag = false;
            frame->DestroyWindow();
            delete frame;
        }
        EditorTest::TearDown();
    }
    void Open(const char* startup = "")
    {
        app->WriteProfileInt("Options", "prompt", 0);
        frame = new EditorMainFrame(startup);
        ASSERT_TRUE(frame->Create("Varnhold Battles Scenario Editor", WS_OVERLAPPEDWINDOW, Rect(0, 0, 1024, 768), nullptr));
        frame->ShowWindow(SW_SHOW);
        app->PumpUntilIdle();
    }
    std::string Saved()
    {
        std::ostringstream out;
        EXPECT_TRUE(frame->WriteScenarioDocument(out));
        return out.str();
    }

    EditorMainFrame* frame = nullptr;
};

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
    EXPECT_NE(saved.find("\n0\nA. Designer\nThe first line of the description\nlast line without newline\n"),
              std::string::npos);
    EXPECT_TRUE(frame->Game()->editorStrategyForm);

    // A file that ends after its "0" line has an empty trailer.
    ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
    EXPECT_TRUE(frame->AuthorLine.Empty());
    EXPECT_TRUE(frame->DescriptionLines.empty());
    EXPECT_EQ(frame->Game()->title.Std(), "Canonical fixture: every section");
}

TEST_F(EditorFrameTest, DamagedStartupFileLeavesAnEmptyBattle)
{
    hb().ExpectMessageBox("File Read Error", IDOK);
    Open(Path("bad_section.scn").c_str());
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(hb().messageBoxes[0].text, "Error reading scenario file");
    EXPECT_FALSE(frame->ModifiedFlag);
    EXPECT_TRUE(frame->GetDocumentPath().Empty());
    EXPECT_TRUE(frame->Game()->oob.entries.Empty());
    EXPECT_TRUE(frame->Game()->mapFileName.Empty());

    hb().ExpectMessageBox("File Read Error", IDOK);
    EXPECT_FALSE(frame->OpenScenarioFile(Path("no_such_file.scn").c_str()));
    EXPECT_EQ(hb().messageBoxes.back().text, "Unable to open scenario file");
}

TEST_F(EditorFrameTest, NewScenarioCancelKeepsTheOldDataFiles)
{
    Open();
    ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
    for (int cancelAt = 0; cancelAt < 3; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        for (int step = 0; step < cancelAt; ++step) hb().ExpectFileDialog(Path(step == 0 ? "maps/small.map" : "oob/full.oob"));
        hb().ExpectFileDialog("");
        frame->NewScenario();
        EXPECT_EQ(frame->Game()->mapFileName.Std(), "maps/small.map");
        EXPECT_EQ(frame->Game()->oobFileName.Std(), "oob/full.oob");
        EXPECT_EQ(frame->Game()->parameterFileName.Std(), "pdt/ordinal-v10.pdt");
        EXPECT_EQ(frame->Game()->map.columns > 0, true);
    }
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
    EXPECT_FALSE(frame->ModifiedFlag);
    hb().ExpectDialog("Description Dialog", [](Dialog& d) {
        d.SetDlgItemText(DescDialog::kAuthorEdit, "New author");
        d.SetDlgItemText(DescDialog::kDescriptionEdit, "one two");
        d.UserPress(IDOK);
    });
    frame->EditDescription();
    EXPECT_EQ(frame->AuthorLine.Std(), "New author");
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

TEST(WrapDescriptionText, LinesBreakAtTheFirstBlankAfterSixty)
{
    const std::string a59(59, 'a');
    const std::string a60(60, 'a');
    const std::string long70(70, 'w');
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

TEST_F(EditorFrameTest, FileOpenOfADamagedFileForgetsItsPath)
{
    Open();
    hb().ExpectFileDialog(Path("bad_section.scn"));
    hb().ExpectMessageBox("File Read Error", IDOK);
    frame->OpenDocument();
    ASSERT_FALSE(hb().messageBoxes.empty());
    EXPECT_EQ(hb().messageBoxes.back().text, "Error reading file");
    EXPECT_TRUE(frame->GetDocumentPath().Empty());
    EXPECT_FALSE(frame->ModifiedFlag);
    EXPECT_TRUE(frame->Game()->oob.entries.Empty());
}

}  // namespace
