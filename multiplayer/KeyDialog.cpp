/*
 * Shows a masked edit for a key and keeps the typed text in as few places as it can. OK copies the
 * text into the key member and blanks the edit, TakeKey hands that copy over once, and the strings
 * used in between are overwritten. AskKeyWithDialog runs the whole sequence for a caller.
 */
#include "multiplayer/KeyDialog.h"

#include <string>

#include "model/Sides.h"
#include "multiplayer/PbemEnvelope.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kKeyDialog{
    "KeyDialog",
    "Key Dialog",
    0,
    0,
    160,
    60,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, KeyDialog::kKeyLabel, "Encryption key:", 7, 7, 146, 8, SS_LEFT},
        {ControlKind::Edit, KeyDialog::kKeyEdit, "", 7, 18, 146, 12,
         WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD},
        {ControlKind::Button, IDOK, "OK", 27, 39, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 83, 39, 50, 14, WS_TABSTOP},
    },
};

// Stands below the template because objects of one file are initialised from top to bottom.
const ResourceRegistration kKeyResources([] { RegisterDialogTemplate(&kKeyDialog); });

}  // namespace

KeyDialog::KeyDialog(const char* templateName, Window* parent, int side) : Dialog(templateName, parent), side(side) {}

KeyDialog::~KeyDialog() { WipeString(key); }

bool KeyDialog::OnInitDialog()
{
    WipeString(key);
    if (side == 0 || side == 1) {
        const std::string label = std::string(SideName(side)) + " encryption key:";
        SetDlgItemText(kKeyLabel, label.c_str());
    } else {
        SetDlgItemText(kKeyLabel, "Encryption key:");
    }
    if (Edit* edit = GetItem<Edit>(kKeyEdit)) edit->SetLimitText(kMaxKeyLength);
    CentreOverOwner();
    return true;
}

void KeyDialog::OnOK()
{
    String typed = GetDlgItemText(kKeyEdit);
    // Cuts again whatever the edit's own limit let through: of 35 characters the first 29 stay.
    std::string cut(typed.View().substr(0, kMaxKeyLength));
    key.AssignText(cut.c_str());
    WipeText(cut);
    WipeString(typed);
    ClearKeyEdit();
    EndDialog(IDOK);
}

void KeyDialog::OnCancel()
{
    ClearKeyEdit();
    EndDialog(IDCANCEL);
}

void KeyDialog::ClearKeyEdit() { SetDlgItemText(kKeyEdit, ""); }

String KeyDialog::TakeKey()
{
    // A second call returns an empty string, as the first one wiped the key.
    String out = key;
    WipeString(key);
    return out;
}

bool AskKeyWithDialog(Window* parent, int side, String& typed)
{
    KeyDialog dialog("KeyDialog", parent, side);
    // On Cancel the caller's typed keeps its old value.
    if (dialog.DoModal() != IDOK) return false;
    typed = dialog.TakeKey();
    return true;
}
