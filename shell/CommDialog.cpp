/*
 * Builds the outgoing chat line and keeps sent and received lines in one history string. OnOK runs
 * BuildChatLine, adds the result to the history here and only then invokes the send callback,
 * which can read OutgoingLine and SideOnly. AddChatMessage just extends the string and posts a
 * message; OnShowHistory fills the edit later, with showPending linking the two.
 */
#include "shell/CommDialog.h"

#include <string>
#include <utility>

#include "platform/core/Resources.h"
#include "shell/DialogPlacement.h"

namespace {

const DialogTemplate kCommDialog{
    "CommDialog",
    "Comm Dialog",
    0,
    0,
    173,
    98,
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    {
        {ControlKind::Edit, CommDialog::kInput, "", 7, 7, 159, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {ControlKind::Edit, CommDialog::kHistory, "", 7, 23, 159, 54,
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
        {ControlKind::CheckBox, CommDialog::kSideOnly, "Send to my side only", 7, 81, 159, 10, WS_TABSTOP | BS_AUTO},
    },
};

const ResourceRegistration kCommResources([] { RegisterDialogTemplate(&kCommDialog); });

constexpr unsigned kFlashMs = 100;

}  // namespace

std::string AppendChatHistory(std::string history, std::string_view line)
{
    constexpr std::size_t kMax = CommDialog::kMaxHistory;
    // A line as long as the history leaves only its own end: nothing before it is copied.
    if (line.size() >= kMax) return std::string(line.substr(line.size() - kMax));
    if (!history.empty()) history += "\r\n";
    history.append(line);
    // Trims from the front: 1020 characters plus the separator and a line of 10 make 1032, so the
    // oldest 9 go.
    if (history.size() > kMax) history.erase(0, history.size() - kMax);
    return history;
}

BEGIN_MESSAGE_MAP(CommDialog, Dialog)
    ON_WM_TIMER(OnFlashTimer)
    ON_MESSAGE(CommDialog::kShowHistoryMessage, OnShowHistory)
END_MESSAGE_MAP()

CommDialog::CommDialog(std::unique_ptr<Callback> send) : Dialog("CommDialog"), send(std::move(send)) {}

void CommDialog::ShowCommDialog(Window* parent)
{
    if (!IsCreated() && !Create(parent)) return;
    ShowWindow(SW_SHOW);
}

bool CommDialog::OnInitDialog()
{
    if (Edit* input = GetItem<Edit>(kInput)) input->SetLimitText(kMaxLine);
    PlaceDialogAtThreeQuarters(*this, nullptr);
    return true;
}

void CommDialog::BuildChatLine()
{
    std::string text = GetDlgItemText(kInput).Std().substr(0, kMaxLine);
    sideOnly = IsDlgButtonChecked(kSideOnly) == BST_CHECKED;
    const std::string name = localName.Std();
    // With the name Ann and the text hi this gives "(Ann): hi" for the own side and "Ann: hi" for
    // everybody.
    outgoing.AssignText((sideOnly ? "(" + name + "): " : name + ": ").append(text).c_str());
    SetDlgItemText(kInput, "");
}

void CommDialog::OnOK()
{
    BuildChatLine();
    AddChatMessage(outgoing.Text());
    if (send) send->Invoke();
}

void CommDialog::OnCancel() { ShowWindow(SW_HIDE); }

void CommDialog::AddChatMessage(const char* text)
{
    if (!IsCreated() && !Create(Owner())) return;
    history = AppendChatHistory(std::move(history), text ? text : "");
    // A posted message still waiting will show this line too, as it reads the whole history.
    if (showPending) return;
    showPending = PostMessage(kShowHistoryMessage);
    if (!showPending) OnShowHistory();
}

void CommDialog::OnShowHistory()
{
    // Cleared before anything else, so that a line added from here on posts a message again.
    showPending = false;
    if (!IsCreated()) return;
    ++historyShown;
    ShowWindow(SW_SHOWNOACTIVATE);
    SetDlgItemText(kHistory, history.c_str());
    if (Edit* edit = GetItem<Edit>(kHistory)) {
        const int end = static_cast<int>(history.size());
        // Selecting everything and then the empty range at the end brings the newest line into
        // view.
        edit->SetSel(0, end);
        edit->ScrollCaret();
        edit->SetSel(end, end);
        edit->ScrollCaret();
    }
    FlashWindow(true);
    SetTimer(kFlashTimer, kFlashMs);
}

void CommDialog::OnFlashTimer(unsigned id)
{
    // Makes the timer fire once per shown history.
    KillTimer(id);
    if (id == kFlashTimer) FlashWindow(true);
}
