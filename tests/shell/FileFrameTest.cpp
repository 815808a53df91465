/*
 * Drives the main window's file handling through scripted dialogs: previews, the file selection
 * list, the start-up sequence, the choice of sides, and saving and reading battles. A test queues
 * the answers to dialogs and message boxes first and then triggers the action, because the modal
 * calls consume them while they run. Afterwards it checks the frame's state, the recorded boxes
 * and the bytes on disk. The frame starts in the build's data folder, so plain names such as
 * demo.scn resolve there, while files that a test writes go to its own folder.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "shell/ChooseDialogs.h"
#include "shell/FileSelDialog.h"
#include "shell/PhaseDialog.h"

namespace {

namespace fs = std::filesystem;

using FileFrameTest = FrameTest;

std::string Fixture(const char* name) { return std::string(TARVEL_TEST_DATA "/shell/") + name; }

TEST_F(FileFrameTest, PreviewsOfScenariosAndBattleFiles)
{
    struct Row {
        std::string path;
        int mode;
        bool statusNew;
        FilePreview expected;
    };
    // The play mode decides how a file is read, not its extension: preview_plain.bte gives a title
    // in mode 5 and nothing in mode 1. A missing file gives four empty fields and no error.
    const Row rows[] = {
        {Fixture("preview_full.scn"), 0, true,
         {"The Fixture Ford, May 1943", "9", "Jan Novak", "A small battle for a ford, fought over two days."}},
        // Lines ending in CR LF preview the same way.
        {Fixture("preview_crlf.scn"), 0, true, {"Carriage Crossing", "7", "Eva Line", "Two lines of text."}},
        // A saved battle shows no designer or description.
        {Fixture("preview_full.scn"), 0, false, {"The Fixture Ford, May 1943", "9", "", ""}},
        {Fixture("preview_pemy.bte"), 3, false, {"*** Encrypted ***", "", "", ""}},
        {Fixture("preview_plain.bte"), 5, false, {"Open Battle", "9", "", ""}},
        // A network battle file is binary: nothing of it is shown.
        {Fixture("preview_plain.bte"), 1, false, {"", "", "", ""}},
        {Path("missing.scn"), 0, true, {"", "", "", ""}},
    };
    for (const Row& row : rows) {
        const FilePreview p = PreviewFile(row.path.c_str(), row.mode, row.statusNew);
        EXPECT_EQ(p.title, row.expected.title) << row.path << " mode " << row.mode;
        EXPECT_EQ(p.turns, row.expected.turns) << row.path;
        EXPECT_EQ(p.designer, row.expected.designer) << row.path;
        EXPECT_EQ(p.description, row.expected.description) << row.path;
    }

    // A binary file named like a scenario: long lines are cut, nothing breaks.
    {
        std::ofstream out(Path("binary.scn"), std::ios::binary);
        // The formula runs through the byte values 1 to 251, and the one that equals a line feed
        // becomes 0. The 5000 bytes are therefore a single line with embedded zeros, far longer
        // than the 1023 characters allowed for the title below.
        for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 37) % 251 + 1 == '\n' ? 0 : (i * 37) % 251 + 1));
    }
    const FilePreview binary = PreviewFile(Path("binary.scn").c_str(), 0, true);
    EXPECT_LE(binary.title.size(), 1023u);
    EXPECT_TRUE(binary.designer.empty());
}

TEST_F(FileFrameTest, TheListByNameAndByDateAndDeleteWithItsQuestion)
{
    MakeFrame();
    // The frame is made in the data folder first. Moving here afterwards makes the dialog list
    // just the files written below, and TearDown goes back to the earlier folder.
    fs::current_path(folder);
    const auto now = fs::file_time_type::clock::now();
    const char* names[] = {"b.btl", "A.btl", "c.btl"};
    const int ageHours[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        { std::ofstream(names[i]) << "12\nBattle " << names[i] << "\n1943 5 1 6 0 0 1 9\n"; }
        // The inner block above closes the stream before the time is set, as a later flush would
        // stamp the file with the current time. Ages of 3, 1 and 2 hours make the order newest
        // first A, c, b, which differs from the order by name.
        fs::last_write_time(names[i], now - std::chrono::hours(ageHours[i]));
    }
    { std::ofstream("new.scn") << "12\nNew One\n1943 5 1 6 0 0 1 4\n"; }

    // Reads the rows afresh at each call, since switching the kind of file, sorting and deleting
    // all refill the list.
    auto texts = [](Dialog& d) {
        auto* list = d.GetItem<ListBox>(FileSelDialog::kFileList);
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetText(i).Std());
        return out;
    };
    hb().ExpectDialog("FileSelDialog", [&](Dialog& d) {
        EXPECT_EQ(texts(d), std::vector<std::string>{"new.scn"});
        // The dialog opens on new scenarios, and these cannot be deleted from here.
        EXPECT_FALSE(d.GetControl(FileSelDialog::kDelete)->IsWindowEnabled());
        d.GetItem<Button>(FileSelDialog::kOldByName)->UserClick();
        EXPECT_EQ(texts(d), (std::vector<std::string>{"A.btl", "b.btl", "c.btl"}));
        // Filling the list also selects its first row, so the title is already that of A.btl
        // without a click.
        EXPECT_EQ(d.GetDlgItemText(FileSelDialog::kTitle), String("Battle A.btl"));
        EXPECT_FALSE(d.GetControl(FileSelDialog::kDesigner)->IsWindowEnabled());
        d.GetItem<Button>(FileSelDialog::kOldByDate)->UserClick();
        EXPECT_EQ(texts(d), (std::vector<std::string>{"A.btl", "c.btl", "b.btl"}));

        // Delete asks; Cancel keeps the file, OK deletes it and refills the list.
        d.GetItem<ListBox>(FileSelDialog::kFileList)->UserClick(1);
        EXPECT_EQ(d.GetDlgItemText(FileSelDialog::kTitle), String("Battle c.btl"));
        hb().ExpectMessageBox("File Selection Dialog", IDCANCEL);
        d.UserPress(FileSelDialog::kDelete);
        EXPECT_TRUE(fs::exists("c.btl"));
        hb().ExpectMessageBox("File Selection Dialog", IDOK);
        d.UserPress(FileSelDialog::kDelete);
        EXPECT_FALSE(fs::exists("c.btl"));
        EXPECT_EQ(texts(d), (std::vector<std::string>{"A.btl", "b.btl"}));
        EXPECT_EQ(hb().messageBoxes.back().text, "OK to delete selected file?");

        // A caller chooses no file.
        d.GetItem<Button>(FileSelDialog::kCaller)->UserClick();
        EXPECT_TRUE(texts(d).empty());
        EXPECT_FALSE(d.GetControl(FileSelDialog::kNew)->IsWindowEnabled());
        d.UserPress(IDCANCEL);
    });
    // The script above runs inside this call. Its last step is Cancel, so the result is false and
    // no start file is chosen, although rows were selected on the way.
    EXPECT_FALSE(frame->ShowFileSelection());
    EXPECT_TRUE(frame->StartFileName.Empty());
}

TEST_F(FileFrameTest, StartingWithoutAFileShowsFileSelectionThenTheSidesThenThePhaseBox)
{
    // The prompt option is on here, and the current folder stays the data folder so that demo.scn
    // is in the list.
    MakeFrame("", true);
    hb().ExpectDialog("File Selection Dialog", [](Dialog& d) {
        auto* list = d.GetItem<ListBox>(FileSelDialog::kFileList);
        // A start index of -1 makes the search begin at the first row.
        ASSERT_NE(list->FindStringExact(-1, "demo.scn"), LB_ERR);
        list->UserClick(list->FindStringExact(-1, "demo.scn"));
        EXPECT_EQ(d.GetDlgItemText(FileSelDialog::kTitle), String("The Sarna Crossings, July 1942"));
        EXPECT_EQ(d.GetDlgItemText(FileSelDialog::kTurns), String("12"));
        d.UserPress(IDOK);
    });
    hb().ExpectDialog("A/I Selection Dialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectDialog("Axis Command Report", [](Dialog& d) { d.UserPress(IDOK); });
    frame->ShowWindow(SW_SHOW);
    app->PumpUntilIdle();
    // None pending means that all three dialogs really came up; a dialog that never opened would
    // leave its script in the queue.
    EXPECT_EQ(hb().PendingScripts(), 0u);
    EXPECT_EQ(frame->Game->title, String("The Sarna Crossings, July 1942"));
    EXPECT_STREQ(frame->StartFileName.Text(), "demo.scn");
}

TEST_F(FileFrameTest, WithoutPromptTheGameOpensWithNoBattle)
{
    MakeFrame();
    frame->ShowWindow(SW_SHOW);
    app->PumpUntilIdle();
    // With the prompt option off, showing the window and running its messages must not open any
    // dialog, as none is scripted.
    EXPECT_TRUE(hb().modalDialogs.empty());
    EXPECT_TRUE(frame->Game->title.Empty());
}

TEST_F(FileFrameTest, ChooseDialogLetsOneSideAtMostBeTheComputersAndEscIsOK)
{
    MakeFrame();
    ChooseDialog dialog("ChooseDialog", frame.get(), 0x20);
    hb().ExpectDialog("ChooseDialog", [](Dialog& d) {
        d.GetItem<Button>(ChooseDialog::kSide0Auto)->UserClick();
        // Giving side 1 to the computer puts side 0 back to manual, so the earlier click on side 0
        // is undone.
        d.GetItem<Button>(ChooseDialog::kSide1AutoFow)->UserClick();
        EXPECT_EQ(d.IsDlgButtonChecked(ChooseDialog::kSide0Manual), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(ChooseDialog::kSide0Auto), BST_UNCHECKED);
        EXPECT_EQ(d.GetDlgItemText(ChooseDialog::kLeftLabel), String("Russian"));
        EXPECT_EQ(d.GetDlgItemText(ChooseDialog::kRightLabel), String("Axis"));
        auto* slider = d.GetItem<Trackbar>(ChooseDialog::kAdvantage);
        EXPECT_EQ(slider->GetPos(), 100);
        EXPECT_EQ(slider->GetRangeMax(), 200);
        // The advantage is 100 minus the slider's position: the middle, 100, means none, and 130
        // gives the -30 expected below.
        slider->UserSetPos(130);
        d.UserPress(IDCANCEL);
    });
    // The script pressed Cancel, yet the dialog returns IDOK and keeps the choices. The callers
    // thus always get a usable setting.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Control[0], 0);
    EXPECT_EQ(dialog.Control[1], 1);
    EXPECT_FALSE(dialog.Fog[0]);
    EXPECT_TRUE(dialog.Fog[1]);
    EXPECT_EQ(dialog.Advantage, -30);
    // The rules value handed to the constructor comes back unchanged when nothing in the dialog
    // touches it.
    EXPECT_EQ(dialog.Rules, 0x20u);
    for (int position : {0, 100, 200}) EXPECT_EQ(AdvantageOfPosition(position), 100 - position);
}

TEST_F(FileFrameTest, BattleFileKindsByPlayMode)
{
    struct Row {
        int mode;
        const char* filter;
        const char* extension;
        const char* name;
        bool binary;
    };
    // Modes 0 and 4 share the plain battle file, and 1 and 2 share the binary one, the only kind
    // marked as binary.
    const Row rows[] = {
        {0, "Battle Files (*.btl)|*.btl|", "btl", "battle.btl", false},
        {4, "Battle Files (*.btl)|*.btl|", "btl", "battle.btl", false},
        {3, "PBEM Battle Files (*.bte)|*.bte|", "bte", "battle.bte", false},
        {5, "Hot Seat Battle Files (*.btt)|*.btt|", "btt", "battle.btt", false},
        {1, "Encrypted Battle Files (*.btx)|*.btx|", "btx", "battle.btx", true},
        {2, "Encrypted Battle Files (*.btx)|*.btx|", "btx", "battle.btx", true},
    };
    for (const Row& row : rows) {
        const FileSpec save = BattleFileSpec(row.mode, true);
        const FileSpec open = BattleFileSpec(row.mode, false);
        EXPECT_STREQ(save.Filter.Text(), row.filter) << row.mode;
        EXPECT_STREQ(save.DefaultExtension.Text(), row.extension) << row.mode;
        EXPECT_STREQ(save.DefaultFileName.Text(), row.name) << row.mode;
        EXPECT_EQ(save.BinaryFile, row.binary) << row.mode;
        // The flags depend on saving or opening and are the same for each mode listed. Only saving
        // proposes a file name.
        EXPECT_EQ(save.OpenFlags, 0x000Eu);
        EXPECT_EQ(open.OpenFlags, 0x100Cu);
        EXPECT_TRUE(open.DefaultFileName.Empty());
    }
}

class SavedBattleTest : public FileFrameTest {
protected:
    // The demo started and saved as battle.btl in the test folder.
    std::string SaveDemo()
    {
        MakeFrame();
        // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns a string.
        EXPECT_TRUE(StartDemoBattle());
        const std::string path = Path("battle.btl");
        hb().ExpectFileDialog(path);
        frame->SendMessage(WM_COMMAND, 103);  // File/Save with no file yet: Save As
        EXPECT_EQ(hb().fileDialogs.back().initialName, "battle.btl");
        EXPECT_FALSE(frame->ModifiedFlag);
        return path;
    }
};

TEST_F(SavedBattleTest, ASavedBattleReadBackIsWrittenAgainByteForByte)
{
    const std::string path = SaveDemo();
    const std::string first = ReadAll(path);
    ASSERT_FALSE(first.empty());
    frame->ReadBattleFile(path.c_str());
    EXPECT_TRUE(hb().messageBoxes.empty());
    EXPECT_STREQ(frame->GetDocumentPath().Text(), path.c_str());
    // The new path sends the second save to another file, so the first stays as it was for
    // comparison. Since a path is set, SaveDocument needs no file dialog, and none is scripted.
    frame->SetDocumentPath(Path("again.btl").c_str());
    frame->SaveDocument();
    EXPECT_EQ(ReadAll(Path("again.btl")), first);
}

TEST_F(SavedBattleTest, ADamagedBattleLeavesNoBattleAndNoPathAndBothFilesAsTheyWere)
{
    const std::string path = SaveDemo();
    const std::string whole = ReadAll(path);
    const std::string cut = Path("cut.btl");
    { std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2); }

    hb().ExpectFileDialog(cut);
    hb().ExpectMessageBox("File Read Error", IDOK);
    frame->SendMessage(WM_COMMAND, 102);  // File/Open
    // The last line of the message names the section where reading stopped. Half of the file ends
    // within the reinforcements, so a change to the file's layout or to the demo's size can move
    // the cut into another section.
    EXPECT_EQ(hb().messageBoxes.back().text, "Error reading file\n" + cut + "\n(reinforcements: a record does not read)");
    // By the time the damage is found the old battle has been replaced, so the frame ends with an
    // empty game, default rules and no path. Without a path, a later save cannot overwrite either
    // file.
    EXPECT_TRUE(frame->Game->title.Empty());
    EXPECT_TRUE(frame->GetDocumentPath().Empty());
    EXPECT_FALSE(frame->ModifiedFlag);
    EXPECT_EQ(frame->Game->optionalRules, DefaultOptionalRules);
    EXPECT_EQ(ReadAll(path), whole);
    EXPECT_EQ(ReadAll(cut), whole.substr(0, whole.size() / 2));

    // File/Save asks for a name.
    hb().ExpectFileDialog("");
    frame->SendMessage(WM_COMMAND, 103);
    // A false value here shows that the dialog was the one for saving, so File/Save did not fall
    // back on the path of the damaged file.
    EXPECT_FALSE(hb().fileDialogs.back().open);
    EXPECT_EQ(ReadAll(cut), whole.substr(0, whole.size() / 2));

    // The same through the start-up's reader, with its own message.
    hb().ExpectMessageBox("File Read Error", IDOK);
    frame->ReadBattleFile(cut.c_str());
    EXPECT_EQ(hb().messageBoxes.back().text, "Error reading battle file\n" + cut + "\n(reinforcements: a record does not read)");
    EXPECT_TRUE(frame->GetDocumentPath().Empty());

    // A file that cannot be opened leaves the battle shown and its path.
    frame->ReadBattleFile(path.c_str());
    hb().ExpectMessageBox("File Open Error", IDOK);
    frame->ReadBattleFile(Path("gone.btl").c_str());
    EXPECT_EQ(hb().messageBoxes.back().text, "Unable to open battle file");
    EXPECT_STREQ(frame->GetDocumentPath().Text(), path.c_str());
    EXPECT_FALSE(frame->Game->title.Empty());
}

TEST_F(FileFrameTest, ADamagedScenarioLeavesNoBattle)
{
    MakeFrame();
    const std::string whole = ReadAll("demo.scn");
    const std::string cut = Path("cut.scn");
    { std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 3); }
    // The sides are chosen before the scenario's damage is reported, so this dialog needs an
    // answer even though the start fails.
    hb().ExpectDialog("ChooseDialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectMessageBox("File Read Error", IDOK);
    EXPECT_FALSE(frame->StartScenario(cut.c_str()));
    EXPECT_EQ(hb().messageBoxes.back().text, "Error reading scenario file\n" + cut +
                                                 "\n(units on the map: a unit does not read or names no unit entry)");
    EXPECT_TRUE(frame->Game->title.Empty());
    EXPECT_FALSE(frame->ModifiedFlag);
    EXPECT_TRUE(frame->GetDocumentPath().Empty());
    EXPECT_EQ(ReadAll(cut), whole.substr(0, whole.size() / 3));
    EXPECT_EQ(hb().modalDialogs.size(), 1u) << "no command report";

    // A data file that is not there is named by the scenario's own name for it.
    std::string noMap = whole;
    // Both names have the same length, and 10 counts the line feeds on either side. If the demo
    // did not name demo.map on a line of its own, find would return npos and replace would throw.
    noMap.replace(noMap.find("\ndemo.map\n"), 10, "\ngone.map\n");
    { std::ofstream(Path("nomap.scn"), std::ios::binary) << noMap; }
    hb().ExpectDialog("ChooseDialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectMessageBox("File Read Error", IDOK);
    EXPECT_FALSE(frame->StartScenario(Path("nomap.scn").c_str()));
    EXPECT_EQ(hb().messageBoxes.back().text, "Error reading scenario file\n" + Path("nomap.scn") +
                                                 "\nThe map file \"gone.map\" cannot be opened or read.");
}

TEST_F(FileFrameTest, F4ShowsTheParameterReport)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    hb().ExpectDialog("Parameter Data Dialog", [](Dialog& d) {
        const std::string text = d.GetDlgItemText(101).Std();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the report begins with that heading.
        EXPECT_EQ(text.rfind("Time Parameters:\r\n", 0), 0u);
        // The side names in the report are those that MakeFrame set, Russian and Axis; the Axis
        // value follows a tab, as a second column.
        EXPECT_NE(text.find("    Russian Bridge Value: "), std::string::npos);
        EXPECT_NE(text.find("\t    Axis Bridge Value: "), std::string::npos);
        d.UserPress(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 1603);
    EXPECT_EQ(hb().PendingScripts(), 0u);
}

}  // namespace
