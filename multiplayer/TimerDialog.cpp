/*
 * Asks for a timeout in minutes. The static registration object hands the template to the resource
 * code during static initialisation, before a dialog can look it up by name. OnInitDialog shows
 * the stored minutes as text, and OnOK parses the edit back into them before it ends the dialog,
 * so Minutes() changes only through OnOK.
 */
#include "multiplayer/TimerDialog.h"

#include <cctype>
#include <string>

#include "multiplayer/PlayerRecords.h"
#include "platform/core/Resources.h"

namespace {

const DialogTemplate kTimerDialog{
    "TimerDialog",
    "Timer Dialog",
    0,
    0,
    186,
    54,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, 0, "Enter timeout value in minutes", 7, 9, 110, 8, SS_LEFT},
        {ControlKind::Edit, TimerDialog::kMinutesEdit, "", 122, 7, 57, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Button, IDOK, "OK", 35, 32, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 101, 32, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kTimerResources([] { RegisterDialogTemplate(&kTimerDialog); });

// The edit is read with a buffer of this size.
constexpr std::size_t kReadLength = 255;

}  // namespace

int TimerMinutesFromText(const char* text)
{
    const std::string s = std::string(text ? text : "").substr(0, kReadLength);
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    long value = 0;
    // Stopping once the limit is passed keeps a long run of digits from overflowing value. Text
    // after the number is ignored, so " 12abc" reads as 12, and with no digits value stays 0.
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > kMaxTimerMinutes) break;
    }
    // A minus sign gives 0 whatever digits follow.
    if (negative) return 0;
    return value > kMaxTimerMinutes ? kMaxTimerMinutes : static_cast<int>(value);
}

TimerDialog::TimerDialog(const char* templateName, Window* parent, int minutes)
    : Dialog(templateName, parent), minutes(minutes)
{
}

bool TimerDialog::OnInitDialog()
{
    SetDlgItemText(kMinutesEdit, std::to_string(minutes).c_str());
    return true;
}

void TimerDialog::OnOK()
{
    minutes = TimerMinutesFromText(GetDlgItemText(kMinutesEdit).Text());
    EndDialog(IDOK);
}
