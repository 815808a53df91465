#pragma once
// Root layer of the main window (and of the editor's): the current file, the
// modified flag, Open/Save/Save As through streams and close protection.

#include <iosfwd>
#include <string>

#include "model/String.h"
#include "platform/core/Frame.h"
#include "shell/FileSpec.h"

// A read error's box text: what failed, the file, then why when known.
std::string FileReadErrorText(const char* what, const char* path, const std::string& why);

class BaseFrame : public FrameWindow {
public:
    explicit BaseFrame(const char* initialPath = nullptr);
    ~BaseFrame() override;

    // The frame's own operations, in their order; the layers above replace them.
    virtual bool CanExit();
    virtual void SaveDocument();
    virtual void SaveDocumentAs();
    virtual void NewDocument() = 0;
    virtual bool ReadFromStream(std::istream& stream);
    virtual bool WriteToStream(std::ostream& stream);
    virtual void GetOpenSpec(FileSpec& spec);
    virtual void GetSaveSpec(FileSpec& spec);
    // After a file that opened could not be read: the frame drops what it
    // half read, so that nothing is saved over that file.
    virtual void DiscardDocument() {}
    // After a read that failed: the text of a refusal that took nothing of
    // the file (the document stays as it was), or null.
    virtual const char* ReadRefusal() { return nullptr; }
    // The written file is in place under its name (after the rename).
    virtual void DocumentWritten(const char*) {}
    // Why the last read failed (the data file it could not read, say).
    virtual std::string ReadFailureDetail() { return ""; }

    void OpenDocument();
    void NewDocumentCommand();
    enum class ReadResult { Read, NotOpened, NotRead, Refused };
    ReadResult ReadDocument();
    void WriteDocument();
    void SetDocumentPath(const char* text) { DocumentPath.AssignText(text); }
    const String& GetDocumentPath() const { return DocumentPath; }

    void OnBaseFrameClose();
    void OnFileExit();

    bool ModifiedFlag = false;
    String DocumentPath;
    bool BinaryFile = false;

    DECLARE_MESSAGE_MAP()
};
