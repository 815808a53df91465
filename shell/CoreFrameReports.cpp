// The frame's report windows: action reports, the command report in the phase
// box, and the report owner and pacing that the computer opponent borrows.

#include <string>

#include "ai/GameState.h"
#include "model/Sides.h"
#include "shell/CoreFrame.h"
#include "mapview/HexInfoWnd.h"
#include "shell/PhaseDialog.h"
#include "shell/ReportDialog.h"

String ResolveAlternatives(const char* text, bool first)
{
    std::string s(text ? text : "");
    size_t from = 0;
    while (true) {
        const size_t open = s.find('<', from);
        if (open == std::string::npos) break;
        const size_t bar = s.find('|', open + 1);
        const size_t close = bar == std::string::npos ? std::string::npos : s.find('>', bar + 1);
        if (close == std::string::npos) break;
        const std::string chosen = first ? s.substr(open + 1, bar - open - 1) : s.substr(bar + 1, close - bar - 1);
        s.replace(open, close - open + 1, chosen);
        from = open + chosen.size();
    }
    return String(s);
}

void CoreFrame::ShowReport(const char* text, const char* caption)
{
    ReportDialog report("ReportOKDialog", ReportOwner, true);
    report.ReportAutoClose = ContinuousAction;
    report.ReportPeriod = ActionDelay;
    report.SetReportText(text, caption);
    // With no delay nothing stops to show.
    if (ActionDelay != 0) report.DoModal();
}

void CoreFrame::SetReportOwner(Window* window, bool continuous, int delay)
{
    SavedReportOwner = ReportOwner;
    SavedContinuousAction = ContinuousAction;
    ReportOwner = window;
    ContinuousAction = ContinuousAction || continuous;
    SetActionDelay(delay);
}

void CoreFrame::RestoreReportOwner()
{
    ReportOwner = SavedReportOwner;
    ContinuousAction = SavedContinuousAction;
    RestoreActionDelay();
}

void CoreFrame::SetActionDelay(int milliseconds)
{
    SavedActionDelay = ActionDelay;
    ActionDelay = milliseconds;
}

void CoreFrame::RestoreActionDelay() { ActionDelay = SavedActionDelay; }

bool CoreFrame::ShowCommandReport(const char* text, int side)
{
    if (TestContinuous || Game->HasFogOfWar(side)) return true;
    const String caption = ConcatStringText(String(SideName(side)), " Command Report");
    if (PhaseBox->IsCreated()) {
        // A new report closes the open one as read; the run that opened it shows the new one.
        PhaseBox->EndDialog(IDOK);
        PhaseBox->SetReport(text, caption.Text());
        phaseReportPending = true;
        return true;
    }
    PhaseBox->SetReport(text, caption.Text());
    bool result = false;
    if (!Minimised) {
        result = PhaseBox->DoModal() == IDOK;
        while (phaseReportPending) {
            phaseReportPending = false;
            PhaseBox->DoModal();
        }
    }
    HexInfo->RefreshHexInfo();
    return result;
}

void CoreFrame::ShowLastCommandReport() { PhaseBox->DoModal(); }

void CoreFrame::ScrollToReportHex()
{
    const HexCoord hex = PhaseBox->ChosenReportHex;
    if (hex.column != -1 && hex.row != -1) GoToHex(hex.column, hex.row, false);
}
