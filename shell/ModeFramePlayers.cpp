// The players of network play: who commands which organisations, the
// Commander of each side, readiness to advance and the multi-player timer.
#include "shell/ModeFrame.h"

bool ModeFrame::IsLocalCommander() { return HasControl(); }

bool ModeFrame::AreSelectedUnitsUnderMyCommand(const int* positions, int count, int x, int y) const
{
    (void)positions, (void)count, (void)x, (void)y;
    return true;
}

bool ModeFrame::IsUnitUnderMyCommand(const void* unit) const
{
    (void)unit;
    return true;
}

bool ModeFrame::IsHexUnderMyCommand(int x, int y) const
{
    (void)x, (void)y;
    return true;
}

void ModeFrame::RestartMultiPlayerTimer() {}

void ModeFrame::SignalReadyToAdvance()
{
    // Only network players wait for each other.
    Notified("SignalReadyToAdvance");
}

void ModeFrame::ResetPlayers() {}

void ModeFrame::AddPlayer(const String& name, int side, std::uint32_t player) { (void)name, (void)side, (void)player; }

void ModeFrame::RemovePlayer(std::uint32_t player) { (void)player; }

void ModeFrame::SendPlayerTables(std::uint32_t player) { (void)player; }

bool ModeFrame::IsFirstPlayerOfSide(int side) const
{
    (void)side;
    return false;
}

bool ModeFrame::IsRecordSenderAllowed(std::string_view record, std::uint32_t sender) const
{
    (void)record, (void)sender;
    return true;
}

void ModeFrame::AnnounceLocalPlayer() {}

void ModeFrame::EnableMultiDialogHostButtons(bool on) { (void)on; }

void ModeFrame::EnableMultiDialogCommanderButtons(bool on) { (void)on; }

void ModeFrame::ShowCommDialog() { ShowStatusError("Comm dialog only available when modem is being used"); }

void ModeFrame::OnSetMultiPlayerTimer()
{
    ShowStatusError("Multi-Player timer only available under network play");
}

void ModeFrame::ShowMultiDialog() { ShowStatusError("Multi-Player dialog only available under network play"); }
