/*
 * Drives the document side of BaseFrame through a one-line text document: closing, opening,
 * saving, and reads and writes that fail. TextFrame lets a test choose what its stream methods
 * report and records the calls that BaseFrame makes to it. A test that expects a message box or
 * file dialog queues the answer first, because the box is answered while the command runs, and
 * afterwards checks window, flag, path and files on disk. The window is created and made the main
 * window before each test body starts.
 */
#include <fstream>
#include <string>
#include <vector>
#include <filesystem>

#include "shell/BaseFrame.h"
#include "ShellFixture.h"

namespace {

// A document of one line of text.
class TextFrame : public BaseFrame {
public:
    void NewDocument() override { ++newDocuments; }
    bool ReadFromStream(std::istream& in) override
    {
        // Takes the text without its newline, and WriteToStream puts one back, so "loaded\n" on
        // disk is "loaded" in memory. The result is the test's choice and not the state of the
        // stream: with readResult false the text has already been replaced when BaseFrame hears of
        // the failure.
        std::getline(in, text);
        return readResult;
    }
    bool WriteToStream(std::ostream& out) override
    {
        // The bytes go out before the failure is reported, so a false writeResult leaves real
        // output behind that must not end up in the saved file.
        out << text << '\n';
        return writeResult;
    }
    void GetOpenSpec(FileSpec& spec) override { spec = FileSpec(0x1004, "Text Files (*.txt)|*.txt|", "txt", binary); }
    void GetSaveSpec(FileSpec& spec) override
    {
        spec = FileSpec(0x000E, "Text Files (*.txt)|*.txt|", "txt", binary);
        // Has to follow the assignment, which replaces the whole spec.
        spec.SetFileSpecDefaultName("doc.txt");
    }

    std::string text = "state";
    bool readResult = true;
    bool writeResult = true;
    bool binary = false;
    void DiscardDocument() override { ++discarded; }
    // What was on disk when the frame heard the file was written.
    void DocumentWritten(const char* path) override
    {
        // Runs in the middle of a save and looks at the folder as it is at that moment. A leftover
        // temporary file turns the entry "newer" into "newer +tmp", so comparing the entry checks
        // the content and the order of the steps together.
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
        written.push_back(line + (std::filesystem::exists(std::string(path) + ".tmp") ? " +tmp" : ""));
    }
    std::vector<std::string> written;
    int newDocuments = 0;
    int discarded = 0;
};

class BaseFrameTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
        app->SetMainWindow(&frame);
    }
    void TearDown() override
    {
        // A queued answer that nobody asked for fails the test here, so queuing one also proves
        // that its box or dialog appeared.
        EXPECT_EQ(hb().PendingScripts(), 0u);
        frame.DestroyWindow();
        ShellTest::TearDown();
    }
    // Needs at least one recorded box, as back() on an empty list is undefined.
    const ShownMessageBox& LastBox() { return hb().messageBoxes.back(); }

    TextFrame frame;
};

TEST_F(BaseFrameTest, DefaultsOfTheRootLayer)
{
    // Overrides nothing but NewDocument, so the stream and spec calls below reach the inherited
    // versions.
    struct Plain : BaseFrame {
        void NewDocument() override {}
    } plain;
    std::istringstream in("x");
    std::ostringstream out;
    EXPECT_TRUE(plain.ReadFromStream(in));
    EXPECT_TRUE(plain.WriteToStream(out));
    // Values that no default would produce by chance: the inherited spec methods must leave them
    // as they are.
    FileSpec spec(7, "F|*.f|", "f", true);
    plain.GetOpenSpec(spec);
    plain.GetSaveSpec(spec);
    EXPECT_EQ(spec.OpenFlags, 7u);
    EXPECT_STREQ(spec.Filter.Text(), "F|*.f|");
    EXPECT_TRUE(spec.BinaryFile);
    EXPECT_FALSE(plain.ModifiedFlag);
    EXPECT_TRUE(plain.DocumentPath.Empty());
    EXPECT_TRUE(plain.CanExit());
    BaseFrame* withPath = new Plain;
    withPath->SetDocumentPath("a/b.btl");
    EXPECT_STREQ(withPath->GetDocumentPath().Text(), "a/b.btl");
    // Deleting through the base pointer needs a virtual destructor in BaseFrame.
    delete withPath;
}

TEST_F(BaseFrameTest, CleanDocumentClosesWithoutAsking)
{
    frame.SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame.IsCreated());
    EXPECT_TRUE(hb().messageBoxes.empty());
}

TEST_F(BaseFrameTest, ChangedDocumentAsksAndCancelKeepsTheWindow)
{
    frame.ModifiedFlag = true;
    hb().ExpectMessageBox("File Has Changed", IDCANCEL);
    frame.SendMessage(WM_CLOSE);
    EXPECT_TRUE(frame.IsCreated());
    EXPECT_EQ(LastBox().text, "Do you want to save the current file?");
    EXPECT_EQ(LastBox().type, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    // The flag must survive the cancel, or the next close would go through without a question.
    EXPECT_TRUE(frame.ModifiedFlag);
}

TEST_F(BaseFrameTest, FileExitGoesThroughTheSameQuestion)
{
    frame.ModifiedFlag = true;
    hb().ExpectMessageBox("File Has Changed", IDNO);
    frame.OnFileExit();
    EXPECT_TRUE(frame.IsCreated());  // only posted so far
    // Delivers the posted close; the question is asked and answered in here. No drops the changes,
    // so the flag is clear afterwards.
    app->PumpUntilIdle();
    EXPECT_FALSE(frame.IsCreated());
    EXPECT_FALSE(frame.ModifiedFlag);
}

TEST_F(BaseFrameTest, YesWithoutPathOpensSaveAsAndItsCancelKeepsTheWindow)
{
    frame.ModifiedFlag = true;
    // Yes without a path leads on to Save As. If that is cancelled nothing has been saved, so the
    // close has to be given up as well.
    hb().ExpectMessageBox("File Has Changed", IDYES);
    hb().ExpectFileDialog("");
    frame.SendMessage(WM_CLOSE);
    EXPECT_TRUE(frame.IsCreated());
    ASSERT_EQ(hb().fileDialogs.size(), 1u);
    const ShownFileDialog& d = hb().fileDialogs[0];
    EXPECT_FALSE(d.open);
    EXPECT_EQ(d.filter, "Text Files (*.txt)|*.txt|");
    EXPECT_EQ(d.defaultExtension, "txt");
    EXPECT_EQ(d.initialName, "doc.txt");
    EXPECT_EQ(d.initialFolder, ".");
    // The flags from GetSaveSpec; an open dialog would show 0x1004.
    EXPECT_EQ(d.flags, 0x000Eu);
    EXPECT_TRUE(frame.ModifiedFlag);
}

TEST_F(BaseFrameTest, YesSavesThenCloses)
{
    frame.ModifiedFlag = true;
    // With a path known, Yes saves straight to it and no file dialog is needed.
    frame.SetDocumentPath(Path("game.txt").c_str());
    hb().ExpectMessageBox("File Has Changed", IDYES);
    frame.SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame.IsCreated());
    EXPECT_EQ(ReadAll(Path("game.txt")), "state\n");
}

TEST_F(BaseFrameTest, OpenReadsTheChosenFile)
{
    { std::ofstream(Path("in.txt")) << "loaded\n"; }
    hb().ExpectFileDialog(Path("in.txt"));
    frame.ModifiedFlag = false;
    frame.OpenDocument();
    ASSERT_EQ(hb().fileDialogs.size(), 1u);
    EXPECT_TRUE(hb().fileDialogs[0].open);
    EXPECT_EQ(hb().fileDialogs[0].flags, 0x1004u);
    EXPECT_EQ(frame.text, "loaded");
    EXPECT_STREQ(frame.DocumentPath.Text(), Path("in.txt").c_str());
    EXPECT_TRUE(hb().messageBoxes.empty());
}

TEST_F(BaseFrameTest, AFileThatCannotBeOpenedKeepsThePathAndOneThatCannotBeReadDropsTheDocument)
{
    // The two failures differ in how far the read gets. A missing file leaves the document alone,
    // so the flag stays set. A damaged one has already gone through ReadFromStream and may have
    // replaced part of the state, so the document is discarded and its path emptied.
    frame.ModifiedFlag = true;
    frame.SetDocumentPath(Path("missing.txt").c_str());
    hb().ExpectMessageBox("File Read Error", IDOK);
    frame.ReadDocument();
    EXPECT_EQ(LastBox().text, "Unable to open file");
    EXPECT_EQ(LastBox().type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(frame.ModifiedFlag);

    { std::ofstream(Path("bad.txt")) << "broken\n"; }
    frame.SetDocumentPath(Path("bad.txt").c_str());
    frame.readResult = false;
    hb().ExpectMessageBox("File Read Error", IDOK);
    frame.ReadDocument();
    EXPECT_EQ(LastBox().text, "Error reading file\n" + Path("bad.txt"));
    // No path is left behind, so the next Save asks for a name and the damaged file stays as it was.
    EXPECT_FALSE(frame.ModifiedFlag);
    EXPECT_TRUE(frame.DocumentPath.Empty());
    EXPECT_EQ(frame.discarded, 1);
    EXPECT_EQ(ReadAll(Path("bad.txt")), "broken\n");
}

TEST_F(BaseFrameTest, FailedWriteKeepsTheFileThatWasThere)
{
    { std::ofstream(Path("save.txt")) << "the saved battle\n"; }
    frame.SetDocumentPath(Path("save.txt").c_str());
    frame.ModifiedFlag = true;
    frame.writeResult = false;
    hb().ExpectMessageBox("File Write Error", IDOK);
    frame.SaveDocument();
    EXPECT_EQ(LastBox().text, "Error writing file");
    EXPECT_TRUE(frame.written.empty());
    EXPECT_TRUE(frame.ModifiedFlag);
    // The old content must outlive the failed save, and the temporary file must be gone.
    EXPECT_EQ(ReadAll(Path("save.txt")), "the saved battle\n");
    EXPECT_FALSE(std::filesystem::exists(Path("save.txt.tmp")));

    // The same frame saves again, which shows that the failure left nothing in the way.
    frame.writeResult = true;
    frame.text = "newer";
    frame.SaveDocument();
    EXPECT_FALSE(frame.ModifiedFlag);
    EXPECT_EQ(ReadAll(Path("save.txt")), "newer\n");
    EXPECT_FALSE(std::filesystem::exists(Path("save.txt.tmp")));
    // Told only once the new file stands under its own name.
    EXPECT_EQ(frame.written, std::vector<std::string>{"newer"});
}

TEST_F(BaseFrameTest, WriteErrorsOpeningAndClosing)
{
    frame.ModifiedFlag = true;
    frame.SetDocumentPath(Path("no/such/folder/x.txt").c_str());
    hb().ExpectMessageBox("File Write Error", IDOK);
    frame.WriteDocument();
    EXPECT_EQ(LastBox().text, "Unable to open file");
    EXPECT_TRUE(frame.ModifiedFlag);

    // The device exists on some systems only. The six bytes of "state\n" fit in the stream's
    // buffer, so writing seems to succeed and the error shows up on closing.
    if (std::filesystem::exists("/dev/full")) {
        // The disk is full only when the last bytes are flushed.
        frame.SetDocumentPath("/dev/full");
        hb().ExpectMessageBox("File Write Error", IDOK);
        frame.WriteDocument();
        EXPECT_EQ(LastBox().text, "Error closing file");
        EXPECT_TRUE(frame.ModifiedFlag);
    }
}

TEST_F(BaseFrameTest, SaveAsWritesTheChosenFileAndNewClearsThePath)
{
    frame.binary = true;
    hb().ExpectFileDialog(Path("chosen"));
    frame.ModifiedFlag = true;
    frame.SaveDocumentAs();
    // The binary setting travels from the save spec into the frame.
    EXPECT_TRUE(frame.BinaryFile);
    EXPECT_STREQ(frame.DocumentPath.Text(), Path("chosen.txt").c_str());  // the default extension
    EXPECT_EQ(ReadAll(Path("chosen.txt")), "state\n");
    EXPECT_FALSE(frame.ModifiedFlag);

    frame.NewDocumentCommand();
    EXPECT_TRUE(frame.DocumentPath.Empty());
    EXPECT_EQ(frame.newDocuments, 1);
}

}  // namespace
