/*
 * Keeps one document in step with its file: opening, saving, starting afresh and asking before
 * unsaved changes are lost. Closing, Open and New pass through CanExit first, and derived frames
 * supply the contents through ReadFromStream and WriteToStream. The save calls return nothing, so
 * ModifiedFlag carries their outcome: WriteDocument clears it only once the whole write has
 * succeeded. BinaryFile must be set from the FileSpec before a stream is opened, which the Open
 * and Save commands do.
 */
#include "shell/BaseFrame.h"

#include <filesystem>
#include <fstream>

#include "shell/FileDialogs.h"

BEGIN_MESSAGE_MAP(BaseFrame, FrameWindow)
    ON_WM_CLOSE(OnBaseFrameClose)
END_MESSAGE_MAP()

BaseFrame::BaseFrame(const char* initialPath) : DocumentPath(initialPath ? initialPath : "") {}

BaseFrame::~BaseFrame() = default;

bool BaseFrame::CanExit()
{
    if (!ModifiedFlag) {
        return true;
    }
    int answer = MessageBox("Do you want to save the current file?", "File Has Changed", MB_YESNOCANCEL | MB_ICONQUESTION);
    UpdateWindow();
    if (answer == IDCANCEL) {
        return false;
    }
    if (answer == IDYES) {
        SaveDocument();
        // A cancelled Save As or a failed write leaves the flag set, and the exit is then refused
        // so that the changes survive.
        return !ModifiedFlag;
    }
    ModifiedFlag = false;
    return true;
}

void BaseFrame::SaveDocument()
{
    if (DocumentPath.Empty()) {
        SaveDocumentAs();
        return;
    }
    FileSpec spec;
    GetSaveSpec(spec);
    BinaryFile = spec.BinaryFile;
    WriteDocument();
}

void BaseFrame::SaveDocumentAs()
{
    FileSpec spec;
    GetSaveSpec(spec);
    BinaryFile = spec.BinaryFile;
    SaveFileDialog dialog(spec.DefaultExtension.Text(), spec.DefaultFileName.Text(), spec.OpenFlags, spec.Filter.Text(), this);
    UpdateWindow();
    if (dialog.DoModal() != IDOK) {
        return;
    }
    UpdateWindow();
    DocumentPath = dialog.GetPathName();
    WriteDocument();
}

void BaseFrame::OpenDocument()
{
    if (!CanExit()) {
        return;
    }
    FileSpec spec;
    GetOpenSpec(spec);
    BinaryFile = spec.BinaryFile;
    OpenFileDialog dialog(spec.DefaultExtension.Text(), spec.DefaultFileName.Text(), spec.OpenFlags, spec.Filter.Text(), this);
    UpdateWindow();
    if (dialog.DoModal() != IDOK) {
        return;
    }
    UpdateWindow();
    const String previous = DocumentPath;
    DocumentPath = dialog.GetPathName();
    const ReadResult result = ReadDocument();
    // In these two cases the document in memory is unchanged, so it gets its old path back. After
    // NotRead the path stays empty, as ReadDocument left it.
    if (result == ReadResult::NotOpened || result == ReadResult::Refused) DocumentPath = previous;
}

void BaseFrame::NewDocumentCommand()
{
    if (!CanExit()) {
        return;
    }
    DocumentPath.AssignText("");
    ModifiedFlag = false;
    NewDocument();
}

std::string FileReadErrorText(const char* what, const char* path, const std::string& why)
{
    std::string text = std::string(what) + "\n" + path;
    if (!why.empty()) text += "\n" + why;
    return text;
}

BaseFrame::ReadResult BaseFrame::ReadDocument()
{
    std::ifstream stream(DocumentPath.Text(), BinaryFile ? std::ios::in | std::ios::binary : std::ios::in);
    if (!stream.is_open()) {
        MessageBox("Unable to open file", "File Read Error", MB_ICONEXCLAMATION);
        return ReadResult::NotOpened;
    }
    const String path = DocumentPath;  // the reader may forget it
    if (ReadFromStream(stream)) {
        stream.close();
        ModifiedFlag = false;
        return ReadResult::Read;
    }
    stream.close();
    if (const char* refusal = ReadRefusal()) {
        MessageBox(refusal, "File Read Error", MB_ICONEXCLAMATION);
        return ReadResult::Refused;
    }
    // Dropped before the box: nothing half read is shown behind it.
    const std::string text = FileReadErrorText("Error reading file", path.Text(), ReadFailureDetail());
    // With an empty path the next Save goes through Save As instead of straight onto the file that
    // failed to read.
    DocumentPath.AssignText("");
    ModifiedFlag = false;
    DiscardDocument();
    MessageBox(text.c_str(), "File Read Error", MB_ICONEXCLAMATION);
    return ReadResult::NotRead;
}

namespace {

// A regular file (or a new one) is written beside itself and renamed over the
// old one only when the whole write succeeded, so a failed save never costs the
// file that was there. Anything else (a device, a pipe) is written in place.
bool WriteBesideTarget(const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(target, error);
    // A missing file and one whose status cannot be determined both count as not existing, and
    // take the temporary-file route.
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

}  // namespace

void BaseFrame::WriteDocument()
{
    const std::filesystem::path target(DocumentPath.Text());
    const bool beside = WriteBesideTarget(target);
    std::filesystem::path written = target;
    if (beside) {
        // The suffix is added to the full name, so game.dat is written as game.dat.tmp in the same
        // directory, where the rename need not cross volumes.
        written += ".tmp";
    }
    std::ios::openmode mode = std::ios::out | std::ios::trunc;
    if (BinaryFile) {
        mode |= std::ios::binary;
    }
    std::ofstream stream(written, mode);
    if (!stream.is_open()) {
        MessageBox("Unable to open file", "File Write Error", MB_ICONEXCLAMATION);
        return;
    }
    // For a target written in place this does nothing, because written is then the target itself.
    auto discard = [&] {
        if (beside) {
            std::error_code ignored;
            std::filesystem::remove(written, ignored);
        }
    };
    if (!WriteToStream(stream)) {
        stream.close();
        discard();
        MessageBox("Error writing file", "File Write Error", MB_ICONEXCLAMATION);
        return;
    }
    stream.close();
    // Buffered data may reach the disk only at close, so a full disk can show up here after
    // WriteToStream has succeeded.
    if (stream.fail()) {
        discard();
        MessageBox("Error closing file", "File Write Error", MB_ICONEXCLAMATION);
        return;
    }
    if (beside) {
        std::error_code error;
        std::filesystem::rename(written, target, error);
        if (error) {
            discard();
            MessageBox("Error closing file", "File Write Error", MB_ICONEXCLAMATION);
            return;
        }
    }
    ModifiedFlag = false;
    DocumentWritten(target.string().c_str());
}

void BaseFrame::OnBaseFrameClose()
{
    // Default lets WM_CLOSE take its normal course; without that call the message ends here and
    // the window stays open.
    if (CanExit()) {
        Default();
    }
}

// Posting WM_CLOSE sends this exit through the same save question as closing the window.
void BaseFrame::OnFileExit() { PostMessage(WM_CLOSE); }

bool BaseFrame::ReadFromStream(std::istream&) { return true; }
bool BaseFrame::WriteToStream(std::ostream&) { return true; }
void BaseFrame::GetOpenSpec(FileSpec&) {}
void BaseFrame::GetSaveSpec(FileSpec&) {}
