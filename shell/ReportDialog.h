#pragma once
// The report box of action results: a read-only text with OK (and Cancel in
// "ReportOKCancelDialog"). With auto-close on it closes itself after its
// period, and OK (captioned "Stop" meanwhile) only stops the timer.

#include "model/String.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

inline constexpr int kReportTextLimit = 10240;

// The report text as the box shows it: line ends as CR LF, no final line end,
// '!' dropped, and with autoClose everything from a '!' to its line end.
// At most kReportTextLimit characters; a line end that would not fit whole is left out.
String ConvertReportText(const char* text, bool autoClose);

class ReportDialog : public Dialog {
public:
    static constexpr unsigned kTextId = 101;
    static constexpr unsigned kCloseTimer = 1;

    ReportDialog(const char* templateName, Window* parent, bool modal);
    // The modeless report of received network reports.
    explicit ReportDialog(bool modal);

    void SetReportText(const char* text, const char* caption);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnReportTimer(unsigned id);

    String Caption;
    String ReportText;
    bool ReportModal = true;
    bool ReportAutoClose = false;
    int ReportPeriod = 1500;

    DECLARE_MESSAGE_MAP()

private:
    void ShowText();
    bool timerRunning = false;
    Edit text;
};
