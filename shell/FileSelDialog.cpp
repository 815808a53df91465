/*
 * Lets the user pick a play mode and either a scenario or a saved battle, and previews the
 * selected file. Status and mode together give the file pattern; FillFileList lists the matches in
 * the current folder and ends in PreviewSelectedFile, which sets SelectedFileName and the preview
 * fields. The caller reads SelectedFileName, FileSelStatusNew and FileSelMode after OK, so each
 * handler that changes a choice must keep them in step with the controls.
 */
#include "shell/FileSelDialog.h"

#include <cstdio>
#include <fstream>
#include <strings.h>
#include <vector>

#include "platform/core/Files.h"
#include "platform/core/Resources.h"

namespace {

constexpr const char* kCaption = "File Selection Dialog";

// WS_GROUP on the first button of each radio set keeps the two sets apart, so that checking a mode
// does not uncheck a status. The list box has no sorting style, because FillFileList places the
// lines itself.
const DialogTemplate kFileSelDialog{
    "FileSelDialog",
    kCaption,
    0,
    0,
    320,
    226,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::GroupBox, 0xFFFF, "Status", 7, 4, 96, 52, 0},
        {ControlKind::RadioButton, FileSelDialog::kNew, "New", 14, 15, 80, 10, WS_GROUP | WS_TABSTOP | BS_AUTO},
        {ControlKind::RadioButton, FileSelDialog::kOldByName, "Old (by Name)", 14, 27, 80, 10, BS_AUTO},
        {ControlKind::RadioButton, FileSelDialog::kOldByDate, "Old (by Date)", 14, 39, 80, 10, BS_AUTO},
        {ControlKind::GroupBox, 0xFFFF, "Mode", 7, 60, 96, 76, WS_GROUP},
        {ControlKind::RadioButton, FileSelDialog::kNormal, "Normal", 14, 71, 84, 10, WS_GROUP | WS_TABSTOP | BS_AUTO},
        {ControlKind::RadioButton, FileSelDialog::kHost, "Direct-Play Host", 14, 83, 84, 10, BS_AUTO},
        {ControlKind::RadioButton, FileSelDialog::kCaller, "Direct-Play Caller", 14, 95, 84, 10, BS_AUTO},
        {ControlKind::RadioButton, FileSelDialog::kPbem, "Play-By-E-Mail", 14, 107, 84, 10, BS_AUTO},
        {ControlKind::RadioButton, FileSelDialog::kHotSeat, "Two-Player Hot-Seat", 14, 119, 84, 10, BS_AUTO},
        {ControlKind::ListBox, FileSelDialog::kFileList, "", 110, 8, 203, 128,
         WS_GROUP | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY},
        {ControlKind::Static, 0xFFFF, "Title:", 7, 143, 40, 8, SS_LEFT},
        {ControlKind::Edit, FileSelDialog::kTitle, "", 50, 141, 196, 12, WS_BORDER | ES_READONLY | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Turns:", 252, 143, 24, 8, SS_LEFT},
        {ControlKind::Edit, FileSelDialog::kTurns, "", 278, 141, 35, 12, WS_BORDER | ES_READONLY},
        {ControlKind::Static, 0xFFFF, "Designer:", 7, 159, 40, 8, SS_LEFT},
        {ControlKind::Edit, FileSelDialog::kDesigner, "", 50, 157, 263, 12, WS_BORDER | ES_READONLY | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Description:", 7, 175, 42, 8, SS_LEFT},
        {ControlKind::Edit, FileSelDialog::kDescription, "", 50, 173, 263, 28,
         WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL},
        {ControlKind::Button, IDOK, "OK", 22, 207, 50, 14, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 94, 207, 50, 14, WS_TABSTOP},
        {ControlKind::Button, FileSelDialog::kDelete, "Delete", 166, 207, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 238, 207, 50, 14, WS_TABSTOP},
    },
};

// Registers the template during static initialisation, under the name that ShowFileSelection
// passes to the dialog. It must stay below kFileSelDialog, since statics in one source are built
// in order.
const ResourceRegistration kFileSelResources([] { RegisterDialogTemplate(&kFileSelDialog); });

// One line of at most 1023 characters, without its line end (LF, or CR LF);
// false at the end of the stream.
bool ReadPreviewLine(std::istream& in, std::string& line)
{
    // Cleared first, so a failed read never leaves the previous line behind for the caller.
    line.clear();
    if (!in.good()) return false;
    std::getline(in, line);
    // The stream has already consumed the whole line, so the cut part is dropped and does not turn
    // up as the next line.
    if (line.size() > 1023) line.resize(1023);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A last line without a line end still counts as read; only the call after it returns false.
    return !in.fail();
}

// The extensions must match those of BattleFileSpec, or saved battles would not be listed. Mode 2
// falls to the default, but FillFileList lists nothing in that mode.
const char* PatternFor(bool statusNew, int mode)
{
    if (statusNew) return "*.scn";
    switch (mode) {
    case 1: return "*.btx";
    case 3: return "*.bte";
    case 5: return "*.btt";
    default: return "*.btl";
    }
}

}  // namespace

// Walks the file line by line in a fixed order, so each read matters even when its text is not
// shown. A file that cannot be opened or ends early gives the fields filled so far.
FilePreview PreviewFile(const char* path, int mode, bool statusNew)
{
    FilePreview preview;
    std::ifstream in(path);
    if (!in.is_open()) return preview;
    std::string line;
    bool encrypted = false;
    // Saved battles of modes 3 and 5 begin with two extra lines. The first tells whether the rest
    // is enciphered; the second is only passed over.
    if ((mode == 3 || mode == 5) && !statusNew) {
        ReadPreviewLine(in, line);
        encrypted = line == "----- PEMX Header -----" || line == "----- PEMY Header -----";
        ReadPreviewLine(in, line);
    }
    ReadPreviewLine(in, line);  // the format version
    // For a saved battle of mode 1 the title and turns stay empty, though their lines are still
    // read.
    const bool shown = !(mode == 1 && !statusNew);
    if (ReadPreviewLine(in, line) && shown) preview.title = encrypted ? "*** Encrypted ***" : line;
    if (ReadPreviewLine(in, line) && shown && !encrypted) {
        // Only the last word of the line is shown: "3 1 12" gives "12", and a line without a blank
        // is shown whole.
        const std::size_t blank = line.find_last_of(' ');
        preview.turns = blank == std::string::npos ? line : line.substr(blank + 1);
    }
    // Designer and description are looked for in scenarios only.
    if (!statusNew) return preview;
    // Twelve lines are skipped by count, then the loop goes on to a line that is exactly "0". The
    // designer is the line after it.
    for (int i = 0; i < 12; ++i) ReadPreviewLine(in, line);
    bool found = false;
    while (ReadPreviewLine(in, line)) {
        if (line == "0") {
            found = true;
            break;
        }
    }
    if (!found || !ReadPreviewLine(in, line)) return preview;
    preview.designer = line;
    // All remaining lines form the description, joined by single blanks: "Night" and "attack"
    // become "Night attack".
    while (ReadPreviewLine(in, line)) {
        if (!preview.description.empty()) preview.description += ' ';
        preview.description += line;
    }
    return preview;
}

BEGIN_MESSAGE_MAP(FileSelDialog, Dialog)
    ON_CONTROL_RANGE(BN_CLICKED, FileSelDialog::kNew, FileSelDialog::kOldByDate, OnStatusClicked)
    ON_CONTROL_RANGE(BN_CLICKED, FileSelDialog::kNormal, FileSelDialog::kHotSeat, OnModeClicked)
    ON_LBN_SELCHANGE(FileSelDialog::kFileList, PreviewSelectedFile)
    ON_COMMAND(FileSelDialog::kDelete, OnDelete)
END_MESSAGE_MAP()

FileSelDialog::FileSelDialog(const char* templateName, Window* parent) : Dialog(templateName, parent) {}

bool FileSelDialog::OnInitDialog()
{
    // The buttons are set before the list is filled, because FillFileList reads the date button to
    // choose its order.
    CheckRadioButton(kNew, kOldByDate, kNew);
    CheckRadioButton(kNormal, kHotSeat, kNormal);
    FileSelStatusNew = true;
    FileSelMode = 0;
    FillFileList();
    CentreOverOwner();
    return true;
}

void FileSelDialog::OnStatusClicked(unsigned)
{
    FileSelStatusNew = IsDlgButtonChecked(kNew) == BST_CHECKED;
    // These two fields are filled for scenarios only, so they are disabled for saved battles.
    if (Window* w = GetControl(kDesigner)) w->EnableWindow(FileSelStatusNew);
    if (Window* w = GetControl(kDescription)) w->EnableWindow(FileSelStatusNew);
    FillFileList();
}

void FileSelDialog::OnModeClicked(unsigned id)
{
    // Indexed by the button's distance from kNormal, so the order must follow the ids: kHotSeat is
    // 108, 108 - 104 = 4, which gives mode 5.
    static const int kModes[] = {0, 1, 2, 3, 5};
    const int oldMode = FileSelMode;
    FileSelMode = kModes[id - kNormal];
    // A caller chooses no file.
    for (unsigned status = kNew; status <= kOldByDate; ++status) {
        if (Window* w = GetControl(status)) w->EnableWindow(FileSelMode != 2);
    }
    // Scenarios have the same pattern in every mode, so with New checked the list changes only on
    // entering or leaving the caller's mode.
    if (!FileSelStatusNew || oldMode == 2 || FileSelMode == 2) FillFileList();
}

void FileSelDialog::FillFileList()
{
    ListBox* list = List();
    if (list == nullptr) return;
    list->ResetContent();
    // Delete starts disabled and comes back only for saved battles, so scenarios cannot be deleted
    // here.
    if (Window* w = GetControl(kDelete)) w->EnableWindow(false);
    if (FileSelMode != 2) {
        if (!FileSelStatusNew) {
            if (Window* w = GetControl(kDelete)) w->EnableWindow(true);
        }
        const bool byDate = IsDlgButtonChecked(kOldByDate) == BST_CHECKED;
        // Runs parallel to the list lines: entry i is the time of line i, so both must be inserted
        // at the same place.
        std::vector<long long> times;
        for (const FoundFile& file : FindFilesWithTimes(".", PatternFor(FileSelStatusNew, FileSelMode))) {
            int at = 0;
            const int count = list->GetCount();
            if (byDate) {
                while (at < count && times[static_cast<std::size_t>(at)] >= file.writeTime) ++at;
            } else {
                while (at < count && strcasecmp(list->GetText(at).Text(), file.name.Text()) <= 0) ++at;
            }
            list->InsertString(at, file.name.Text());
            times.insert(times.begin() + at, file.writeTime);
        }
        if (list->GetCount() > 0) list->SetCurSel(0);
    }
    // Called directly, as selecting a line from code sends no selection message. It also clears
    // the preview when the list is empty.
    PreviewSelectedFile();
}

void FileSelDialog::PreviewSelectedFile()
{
    // Emptied before the selection is looked up, so that with no line selected the caller gets an
    // empty name and not the last file's.
    SelectedFileName.AssignText("");
    for (unsigned id : {kTitle, kTurns, kDesigner, kDescription}) SetDlgItemText(id, "");
    ListBox* list = List();
    const int selected = list ? list->GetCurSel() : LB_ERR;
    if (selected == LB_ERR) return;
    SelectedFileName = list->GetText(selected);
    const FilePreview preview = PreviewFile(SelectedFileName.Text(), FileSelMode, FileSelStatusNew);
    SetDlgItemText(kTitle, preview.title.c_str());
    SetDlgItemText(kTurns, preview.turns.c_str());
    SetDlgItemText(kDesigner, preview.designer.c_str());
    SetDlgItemText(kDescription, preview.description.c_str());
}

void FileSelDialog::OnDelete()
{
    ListBox* list = List();
    if (list == nullptr || list->GetCurSel() == LB_ERR) return;
    if (MessageBox("OK to delete selected file?", kCaption, MB_OKCANCEL) != IDOK) return;
    // The name is relative to the current folder, the same one FillFileList searches. The refill
    // then selects the first remaining file.
    std::remove(list->GetText(list->GetCurSel()).Text());
    FillFileList();
}
