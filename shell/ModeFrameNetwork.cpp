// The Mode layer's network session: starting a host or a caller, the
// messages of the session's network thread and the records sent to players.
#include "shell/ModeFrame.h"

#include "multiplayer/DPlaySession.h"

namespace {

constexpr const char* kDirectPlayError = "Direct Play Error";

}  // namespace

void ModeFrame::StartHostSession()
{
    if (PlayMode == ModeHost) {
        LeaveMode();
        return;
    }
    // No network service exists on this machine yet.
    MessageBox("Error initializing Direct Play", kDirectPlayError);
}

void ModeFrame::StartCallerSession()
{
    if (PlayMode == ModeCaller) {
        LeaveMode();
        return;
    }
    MessageBox("Error initializing Direct Play", kDirectPlayError);
}

void ModeFrame::StartLobbySession() { MessageBox("Error initializing Direct Play", kDirectPlayError); }

void ModeFrame::OnNewEncryptionKey()
{
    if (PlayMode != ModeCaller) ShowStatusError("Encryption keys are only used with modem callers");
}

std::uint32_t ModeFrame::LocalPlayerId() const { return session ? session->LocalPlayerId() : 0; }

String ModeFrame::GetLocalPlayerName() const { return session ? session->GetLocalPlayerName() : String(); }

void ModeFrame::SendRecordToPlayer(std::uint32_t to, const std::string& text)
{
    if (session) session->SessionSend(to, text);
}

LRESULT ModeFrame::OnNetworkMessage() { return 0; }

void ModeFrame::OnSystemMessage(const SessionMessage& message) { (void)message; }

void ModeFrame::SendStateToPlayer(std::uint32_t player) { (void)player; }

void ModeFrame::CloseSession() { session.reset(); }
