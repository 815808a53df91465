/*
 * Shows a report in a read-only edit, either modal or as a modeless window that is refilled in
 * place. SetReportText converts the text and, when modeless, creates and shows the window; when
 * modal it only stores, and OnInitDialog fills the edit once the dialog is run. ReportAutoClose
 * steers both the conversion and the closing timer, so it must be set before SetReportText.
 */
#include "shell/ReportDialog.h"

#include "platform/core/Application.h"
#include "platform/core/Resources.h"

namespace {

DialogTemplate MakeReportTemplate(const char* name, bool withCancel)
{
    DialogTemplate t{name, "Report Dialog", 0, 0, 260, 160, DS_CENTER, {}};
    t.items.push_back({ControlKind::Edit, ReportDialog::kTextId, "", 6, 6, 248, 126,
                       WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL});
    if (withCancel) {
        t.items.push_back({ControlKind::Button, IDOK, "OK", 76, 140, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP});
        t.items.push_back({ControlKind::Button, IDCANCEL, "Cancel", 134, 140, 50, 14, WS_TABSTOP});
    } else {
        // Centred in the width of 260: 105 + 50 / 2 = 130, which is also the middle of the pair
        // above (76 to 184).
        t.items.push_back({ControlKind::Button, IDOK, "OK", 105, 140, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP});
    }
    return t;
}

const DialogTemplate kReportOKTemplate = MakeReportTemplate("ReportOKDialog", false);
const DialogTemplate kReportOKCancelTemplate = MakeReportTemplate("ReportOKCancelDialog", true);

ResourceRegistration registerReportTemplates([] {
    RegisterDialogTemplate(&kReportOKTemplate);
    RegisterDialogTemplate(&kReportOKCancelTemplate);
});

}  // namespace

String ConvertReportText(const char* text, bool autoClose)
{
    std::string out;
    const std::string_view in(text ? text : "");
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        // The mark itself is never shown. "!Hold\nMove\n" becomes "Hold", CR LF, "Move", or just
        // "Move" with autoClose.
        if (c == '!') {
            if (autoClose) {
                // The rest of a '!' line is for a player who reads at his own pace.
                const size_t end = in.find('\n', i);
                if (end == std::string_view::npos) break;
                i = end;
            }
            continue;
        }
        if (c == '\n') {
            // A newline at the very end is dropped, so the edit shows no empty last line.
            if (i + 1 == in.size()) break;
            // Added only if both characters fit, so the limit cannot split the pair.
            if (out.size() + 2 <= static_cast<size_t>(kReportTextLimit)) out += "\r\n";
            continue;
        }
        if (out.size() >= static_cast<size_t>(kReportTextLimit)) break;
        out += c;
    }
    return String(out);
}

BEGIN_MESSAGE_MAP(ReportDialog, Dialog)
    ON_WM_TIMER(OnReportTimer)
END_MESSAGE_MAP()

ReportDialog::ReportDialog(const char* templateName, Window* parent, bool modal)
    : Dialog(templateName, parent), ReportModal(modal)
{
    SubclassDlgItem(kTextId, &text);
}

ReportDialog::ReportDialog(bool modal) : ReportDialog("ReportOKDialog", nullptr, modal) {}

void ReportDialog::SetReportText(const char* report, const char* caption)
{
    Caption.AssignText(caption ? caption : "");
    ReportText = ConvertReportText(report, ReportAutoClose);
    if (ReportModal) return;
    // An open window is reused, and ShowText below is what brings it the new report.
    if (!IsCreated() && !Create(Owner())) return;
    ShowText();
    ShowWindow(SW_SHOWNOACTIVATE);
}

void ReportDialog::ShowText()
{
    // An empty caption keeps the title the window already has.
    if (!Caption.Empty()) SetWindowText(Caption.Text());
    text.SetWindowText(ReportText.Text());
}

bool ReportDialog::OnInitDialog()
{
    ShowText();
    if (ReportModal) {
        CentreOverOwner();
    } else {
        // Out of the way of the map's centre, in the lower left quarter.
        const Rect r = GetWindowRect();
        // The window's centre: (256, 576) on a 1024 x 768 screen.
        const int cx = GetSystemMetrics(SM_CXSCREEN) / 4, cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
        MoveWindow(Rect(cx - r.Width() / 2, cy - r.Height() / 2, cx - r.Width() / 2 + r.Width(),
                        cy - r.Height() / 2 + r.Height()),
                   false);
    }
    timerRunning = false;
    if (ReportAutoClose) {
        SetTimer(kCloseTimer, static_cast<unsigned>(ReportPeriod));
        timerRunning = true;
        SetDlgItemText(IDOK, "Stop");
    }
    return true;
}

void ReportDialog::OnOK()
{
    // During the countdown the button reads "Stop", and pressing it keeps the window open. It also
    // turns ReportAutoClose off, which lasts for later reports until it is set again. The next
    // press closes.
    if (timerRunning) {
        KillTimer(kCloseTimer);
        timerRunning = false;
        ReportAutoClose = false;
        SetDlgItemText(IDOK, "OK");
        return;
    }
    if (ReportModal) {
        EndDialog(IDOK);
    } else {
        DestroyWindow();
    }
}

void ReportDialog::OnReportTimer(unsigned id)
{
    if (id != kCloseTimer) return;
    KillTimer(kCloseTimer);
    // Must be cleared before OnOK, which would otherwise take the call for a press of "Stop" and
    // leave the window open.
    timerRunning = false;
    OnOK();
}
