/*
 * Shows an author line and a description for editing, and turns the description from lines into
 * one text and back. LoadDescDialog must run before the dialog opens, because OnInitDialog fills
 * the boxes from the two members. On closing, ReadBack stores the boxes in the same members, where
 * the caller finds them.
 */
#include "editor/DescDialog.h"

#include <string>

#include "platform/core/Resources.h"

namespace {

const DialogTemplate kDescDialog{
    "DescDialog",
    "Description Dialog",
    0,
    0,
    260,
    170,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, 0xFFFF, "Author", 7, 6, 80, 8, SS_LEFT},
        {ControlKind::Edit, DescDialog::kAuthorEdit, "", 7, 16, 246, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Static, 0xFFFF, "Scenario Description", 7, 34, 120, 8, SS_LEFT},
        {ControlKind::Edit, DescDialog::kDescriptionEdit, "", 7, 44, 246, 100,
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL},
        {ControlKind::Button, IDOK, "OK", 47, 150, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 105, 150, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 163, 150, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kDescResources([] { RegisterDialogTemplate(&kDescDialog); });

}  // namespace

// Blanks before the 60th character are kept, and a word that crosses it stays whole: with the next
// blank after 65 characters the line is 65 long. A text without such a blank gives one line, and
// an empty text gives none.
std::vector<String> WrapDescriptionText(const std::string& text)
{
    std::vector<String> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string line;
        bool droppedBlank = false;
        while (i < text.size()) {
            const char c = text[i++];
            if (c == ' ' && line.size() >= 60) {
                droppedBlank = true;
                break;
            }
            line += c;
        }
        lines.emplace_back(String(line.c_str()));
        if (droppedBlank && i >= text.size()) break;
    }
    return lines;
}

DescDialog::DescDialog(Window* parent) : Dialog("DescDialog", parent) {}

void DescDialog::LoadDescDialog(const String& author, const std::vector<String>& lines)
{
    AuthorLine = author;
    DescriptionLines = lines;
}

bool DescDialog::OnInitDialog()
{
    SetDlgItemText(kAuthorEdit, AuthorLine.Text());
    std::string joined;
    for (const String& line : DescriptionLines) {
        // Puts back the one blank that the wrapping dropped, so lines cut by WrapDescriptionText
        // come out the same when cut again.
        if (!joined.empty()) joined += ' ';
        joined += line.Text();
    }
    SetDlgItemText(kDescriptionEdit, joined.c_str());
    CenterWindow();
    return true;
}

// Both OK and Cancel read the boxes back; only OK makes the document take them.
void DescDialog::ReadBack()
{
    AuthorLine = GetDlgItemText(kAuthorEdit);
    DescriptionLines = WrapDescriptionText(GetDlgItemText(kDescriptionEdit).Std());
}

void DescDialog::OnOK()
{
    // The boxes are read before the base handler ends the dialog.
    ReadBack();
    Dialog::OnOK();
}

void DescDialog::OnCancel()
{
    ReadBack();
    Dialog::OnCancel();
}
