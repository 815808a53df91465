#pragma once
// The start-up choice: a new scenario or a saved battle of a play mode, with
// the selected file's title, last turn, designer and description.

#include <string>

#include "model/String.h"
#include "platform/core/Dialog.h"

// What the preview fields show of a file.
struct FilePreview {
    std::string title;
    std::string turns;
    std::string designer;
    std::string description;
};
// Reads the preview of the file at path for a play mode and status (new
// scenario or saved battle); fields stay empty for what the file lacks.
FilePreview PreviewFile(const char* path, int mode, bool statusNew);

class FileSelDialog : public Dialog {
public:
    enum : unsigned {
        kNew = 101,
        kOldByName = 102,
        kOldByDate = 103,
        kNormal = 104,
        kHost = 105,
        kCaller = 106,
        kPbem = 107,
        kHotSeat = 108,
        kFileList = 109,
        kTitle = 110,
        kDesigner = 111,
        kDescription = 112,
        kTurns = 1027,
        kDelete = 1026,
    };

    FileSelDialog(const char* templateName, Window* parent);

    bool OnInitDialog() override;
    void OnStatusClicked(unsigned id);
    void OnModeClicked(unsigned id);
    void FillFileList();
    void PreviewSelectedFile();
    void OnDelete();

    String SelectedFileName;
    bool FileSelStatusNew = true;
    int FileSelMode = 0;

    DECLARE_MESSAGE_MAP()

private:
    ListBox* List() const { return GetItem<ListBox>(kFileList); }
};
