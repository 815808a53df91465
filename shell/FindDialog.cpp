/*
 * Searches the order of battle by text and leaves the unit found in a field for the caller. The
 * edit field carries the result: picking a line copies its name there, and when the window is
 * destroyed that text is searched once more and its first match becomes the answer. The nodes
 * belong to the order of battle, which must outlive the dialog and the pointer taken from it.
 */
#include "shell/FindDialog.h"

#include <string>

#include "model/Lists.h"
#include "model/Oob.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kFindDialog{
    "FindDialog",
    "Find Unit Dialog",
    0,
    0,
    221,
    157,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, 0xFFFF, "Enter search string:", 7, 7, 120, 8, SS_LEFT},
        {ControlKind::Edit, FindDialog::kSearchEdit, "", 7, 18, 150, 13, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Button, FindDialog::kSearchButton, "Search", 164, 17, 50, 14, WS_TABSTOP},
        {ControlKind::Static, 0xFFFF, "Search results", 7, 37, 120, 8, SS_LEFT},
        {ControlKind::ListBox, FindDialog::kResultList, "", 7, 48, 207, 80,
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "OK", 27, 136, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 85, 136, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 143, 136, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kFindResources([] { RegisterDialogTemplate(&kFindDialog); });

}  // namespace

BEGIN_MESSAGE_MAP(FindDialog, Dialog)
    ON_BN_CLICKED(FindDialog::kSearchButton, OnSearch)
    ON_LBN_SELCHANGE(FindDialog::kResultList, OnResultSelected)
    ON_LBN_DBLCLK(FindDialog::kResultList, OnResultDoubleClick)
    ON_WM_DESTROY(OnFindDestroy)
END_MESSAGE_MAP()

FindDialog::FindDialog(const char* templateName, Window* parent, const OrderOfBattle& oob)
    : Dialog(templateName, parent), oob(oob)
{
}

bool FindDialog::OnInitDialog()
{
    found = nullptr;
    // Ties the two members to their controls; the calls on results in the handlers work only after
    // this.
    SubclassDlgItem(kResultList, &results);
    SubclassDlgItem(kSearchEdit, &search);
    return true;
}

// Keeps only the first line and at most kMaxText characters: "Guard\r\nCorps" becomes "Guard".
String FindDialog::SearchText() const
{
    std::string text = GetDlgItemText(kSearchEdit).Std();
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    if (text.size() > static_cast<std::size_t>(kMaxText)) text.resize(kMaxText);
    String out;
    out.AssignText(text.c_str());
    return out;
}

const OobNode* FindDialog::FirstMatch(const char* text) const
{
    if (text == nullptr || *text == '\0') return nullptr;
    IntList matches;
    oob.FindOobByText(text, matches);
    // The list holds node addresses as integers, so the value is cast back to the type it was
    // stored from.
    return matches.Empty() ? nullptr : reinterpret_cast<const OobNode*>(matches.Head()->value);
}

void FindDialog::OnSearch()
{
    const String text = SearchText();
    if (text.Empty()) return;
    IntList matches;
    oob.FindOobByText(text.Text(), matches);
    results.ResetContent();
    for (std::intptr_t entry : matches) results.AddString(reinterpret_cast<const OobNode*>(entry)->name.Text());
    // Without a match the list stays empty and the typed text is kept for another try.
    if (results.GetCount() == 0) return;
    results.SetCurSel(0);
    // Selecting a line from code sends no LBN_SELCHANGE, so the name is copied to the edit field
    // by this call.
    OnResultSelected();
}

void FindDialog::OnResultSelected()
{
    const int line = results.GetCurSel();
    if (line < 0) return;
    SetDlgItemText(kSearchEdit, results.GetText(line).Text());
}

void FindDialog::OnResultDoubleClick() { OnOK(); }

LRESULT FindDialog::OnFindDestroy()
{
    // The controls still exist while WM_DESTROY is handled, so this is the last point at which the
    // text can be read. Empty text gives null.
    found = FirstMatch(SearchText().Text());
    return Default();
}
