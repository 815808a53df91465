// The Mode layer's network session: starting a host or a caller, the
// messages of the session's network thread and the records sent to players.
#include "shell/ModeFrame.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "model/HexMap.h"
#include "multiplayer/DPlaySession.h"
#include "multiplayer/KeyDialog.h"
#include "multiplayer/NetworkBattleFile.h"
#include "multiplayer/PbemEnvelope.h"
#include "multiplayer/RecordCodec.h"
#include "multiplayer/SessionDialogs.h"
#include "platform/core/Application.h"

namespace {

// Opens, runs and closes the network session of the Mode layer. Each start asks its dialogs in
// turn, drops the session on a failure or a cancel, and ends in StartedNetworkMode once the role
// is settled. From then on OnNetworkMessage fetches what waits in the session, gives system
// messages to OnSystemMessage and hands accepted records to the dispatcher, which calls the Apply
// operations of this same object. In the other direction the battle leaves as a state record for
// one player or as a battle file under the session key.
constexpr const char* kDirectPlayError = "Direct Play Error";
constexpr const char* kMultiPlayerMessage = "Multi-Player Message";
constexpr unsigned kNetworkRetryMs = 100;

// An empty name becomes "Unknown", so a peer without one is reported as "Player 'Unknown' has left
// the game".
std::string PlayerText(const char* before, const SessionMessage& m, const char* after)
{
    return std::string(before) + (m.playerName.empty() ? std::string("Unknown") : m.playerName) + after;
}

}  // namespace

// ---- Starts ----

bool ModeFrame::CreateNetworkSession()
{
    session = std::make_unique<DPlaySession>(GetHandle());
    if (session->CreateDPlaySession(false)) return true;
    // The session goes before the box opens: the box runs a message loop, and HasSession and the
    // message handler take a non-null pointer for a live session.
    session.reset();
    MessageBox("Error initializing Direct Play", kDirectPlayError);
    return false;
}

// On false the session is already gone, so the starts just return without cleaning up.
bool ModeFrame::ChooseConnection(DPConnection& chosen)
{
    std::vector<DPConnection> connections;
    if (!session->EnumerateConnections(connections)) {
        session.reset();
        MessageBox("enumeration error");
        return false;
    }
    ConnectionDialog dialog("ConnectionDialog", this);
    dialog.SetConnections(connections);
    if (dialog.DoModal() != IDOK) {
        session.reset();
        return false;
    }
    chosen = dialog.Selected();
    return true;
}

// The order matters: ResetPlayers enters the host into the tables only if PlayMode is already
// ModeHost, and it uses localSide for that entry. The caller announces itself after the reset, so
// that the answers fill tables that are already empty. With hostSide true this machine plays side
// 0, otherwise side 1.
void ModeFrame::StartedNetworkMode(int mode)
{
    PlayMode = mode;
    localSide = hostSide ? 0 : 1;
    ResetPlayers();
    if (mode == ModeCaller) AnnounceLocalPlayer();
    ShowCommDialog();
    AfterGameLoaded();
}

void ModeFrame::StartHostSession()
{
    // Choosing the command again while hosting works as a switch: it leaves the mode and starts
    // nothing new.
    if (PlayMode == ModeHost) {
        LeaveMode();
        return;
    }
    // A session must not start over another mode's log or session.
    if (PlayMode != ModeNone && !LeaveMode()) return;
    PlayerDialog names("PlayerDialog", this, "Host", true);
    if (names.DoModal() != IDOK) return;
    if (!CreateNetworkSession()) return;
    DPConnection connection;
    if (!ChooseConnection(connection)) return;
    const int port = Application::Get()->GetProfileInt("Options", kNetPortKey, DPlaySession::kDefaultPort);
    const String title(AppTitleText.Empty() ? "Tarvel '51" : AppTitleText.Text());
    // The range is checked before the narrowing cast, since 65536 would turn into 0 and ask for a
    // free port instead of failing.
    if (port < 0 || port > 65535 ||
        !session->HostSession(title.View(), names.playerName.View(), connection, static_cast<std::uint16_t>(port))) {
        session.reset();
        MessageBox("Error establishing system as host", kDirectPlayError);
        return;
    }
    // Set before StartedNetworkMode, which derives the local side from it.
    hostSide = true;
    StartedNetworkMode(ModeHost);
    // A free port was taken: the callers must be told which.
    if (port == 0) SetStatusText(("Hosting on port " + std::to_string(session->LocalPort())).c_str());
}

void ModeFrame::StartCallerSession()
{
    if (PlayMode == ModeCaller) {
        LeaveMode();
        return;
    }
    if (PlayMode != ModeNone && !LeaveMode()) return;
    PlayerDialog names("PlayerDialog", this, "Caller", false);
    if (names.DoModal() != IDOK) return;
    if (!CreateNetworkSession()) return;
    DPConnection connection;
    if (!ChooseConnection(connection)) return;
    Application* app = Application::Get();
    AddressDialog where("AddressDialog", this, app->GetProfileString("Options", kNetAddressKey).Text());
    if (where.DoModal() != IDOK) {
        session.reset();
        return;
    }
    // Stored before the search, so the next attempt offers this address even if no session answers
    // now.
    app->WriteProfileString("Options", kNetAddressKey, where.address.Text());
    std::vector<SessionEntry> sessions;
    bool asked = false;
    {
        WaitCursor wait;
        asked = session->EnumerateSessions(connection, where.host, where.port, sessions);
    }
    // Two outcomes share this exit: the search itself failed, or it worked and found nothing.
    // `asked` picks the message.
    if (!asked || sessions.empty()) {
        session.reset();
        MessageBox(asked ? "No valid sessions exist on specified connection" : "Error establishing system as caller",
                   kDirectPlayError);
        return;
    }
    SessionDialog chooser("SessionDialog", this);
    chooser.SetSessions(sessions);
    if (chooser.DoModal() != IDOK) {
        session.reset();
        return;
    }
    bool joined = false;
    {
        WaitCursor wait;
        joined = session->JoinSession(names.playerName.View(), chooser.Selected());
    }
    if (!joined) {
        session.reset();
        MessageBox("join session error");
        return;
    }
    // A caller on the host's side gets hostSide true and so plays side 0 with it; otherwise it
    // plays side 1.
    hostSide = names.sameSide;
    StartedNetworkMode(ModeCaller);
}

void ModeFrame::StartLobbySession()
{
    session = std::make_unique<DPlaySession>(GetHandle());
    if (!session->CreateDPlaySession(true) || !session->LobbyConnect()) {
        session.reset();
        MessageBox("Error initializing Direct Play", kDirectPlayError);
        return;
    }
    PlayerDialog names("PlayerDialog", this, GetLocalPlayerName().Text(), session->IsHost());
    if (names.DoModal() != IDOK) {
        session.reset();
        return;
    }
    hostSide = names.sameSide;
    // The session decides between host and caller here; the dialog contributes only the side.
    StartedNetworkMode(session->IsHost() ? ModeHost : ModeCaller);
}

void ModeFrame::OnNewEncryptionKey()
{
    if (PlayMode != ModeCaller) {
        ShowStatusError("Encryption keys are only used with modem callers");
        return;
    }
    String key;
    if (!AskKeyWithDialog(this, -1, key)) return;
    // The key now exists twice, as typed and inside the record. Each copy is wiped after its last
    // use, the record only once SendRecord has read it.
    std::string record = SessionKeyRecordText(key.View());
    WipeString(key);
    SendRecord(record);
    WipeText(record);
}

// ---- The session ----

std::uint32_t ModeFrame::LocalPlayerId() const { return session ? session->LocalPlayerId() : 0; }

String ModeFrame::GetLocalPlayerName() const { return session ? session->GetLocalPlayerName() : String(); }

void ModeFrame::SendRecordToPlayer(std::uint32_t to, const std::string& text)
{
    if (session) session->SessionSend(to, text);
}

void ModeFrame::DeferNetworkMessages()
{
    // The timer belongs to the window, so nothing is set before the window exists.
    if (IsCreated()) SetTimer(kNetworkRetryTimer, kNetworkRetryMs);
}

LRESULT ModeFrame::OnNetworkMessage()
{
    if (!session) return 0;
    // A record applied inside a dialog's or a box's loop, or inside another
    // record, would change the battle under it: they wait.
    if (applyingNetwork || Application::Get()->InModalLoop()) {
        DeferNetworkMessages();
        return 0;
    }
    // This run does the work the retry timer was waiting for. A window timer repeats, so without
    // this it would go on firing every 100 ms.
    KillTimer(kNetworkRetryTimer);
    // While this is set, a call that arrives through a box opened by an applier turns back at the
    // test above and tries again later.
    applyingNetwork = true;
    std::map<std::uint32_t, int> handled;
    std::vector<std::uint32_t> spent;  // peers whose share of this turn is used
    SessionMessage message;
    // The session is tested in each round because applying a record or showing a box can end in
    // CloseSession, which resets the pointer.
    while (session && session->SessionReceive(message, spent)) {
        // Sender 0 marks a message of the session itself; it is not a record and does not count
        // against a peer's share.
        if (message.from == 0) {
            OnSystemMessage(message);
            continue;
        }
        ++networkRecordsHandled;
        // Counted before the sender check, so refused records use up the share too. If a peer has
        // 40 records waiting, its 32nd puts it on the spent list and the other 8 wait for the next
        // turn.
        if (++handled[message.from] >= kRecordsPerPeerPerTurn) spent.push_back(message.from);
        // This view points into message.data and is good only until the next SessionReceive fills
        // the message again.
        const std::string_view record(reinterpret_cast<const char*>(message.data.data()), message.data.size());
        if (record.empty() || !IsRecordSenderAllowed(record, message.from)) continue;
        // The host passes on what it accepts, before applying it as DirectPlay's peers would.
        if (PlayMode == ModeHost && message.to != LocalPlayerId()) session->ForwardToPlayers(message);
        // On the host a record meant for another player is passed on above but not applied here; 0
        // addresses everyone.
        if (message.to == 0 || message.to == LocalPlayerId()) DispatchRecord(record, *this);
    }
    applyingNetwork = false;
    // The rest in the next turn of the loop, after what else waits there.
    if (session && session->MessagesWaiting()) PostMessage(WM_USER);
    return 0;
}

void ModeFrame::OnSystemMessage(const SessionMessage& message)
{
    switch (message.systemType) {
    case Session::kPlayerJoined:
        // The battle and the tables follow the caller's announcement.
        ShowStatusError(PlayerText("Player '", message, "' has joined the game").c_str());
        break;
    case Session::kPlayerLeft: {
        // A peer that never announced itself was never a player here.
        if (!players.Contains(message.player)) break;
        const std::string text = PlayerText("Player '", message, "' has left the game");
        // Must be read before RemovePlayer. If the table holds the Commander and then this player,
        // the removal moves this player to the head, and only the change from false to true shows
        // the promotion.
        const bool wasCommander = IsFirstPlayerOfSide(localSide);
        RemovePlayer(message.player);
        MessageBox(text.c_str(), kMultiPlayerMessage);
        if (!wasCommander && IsFirstPlayerOfSide(localSide)) {
            MessageBox("You are the Commander for your side");
            // The multi-player timer runs only where IsLocalCommander holds, so the new
            // Commander's machine has to start it.
            RestartMultiPlayerTimer();
            EnableMultiDialogCommanderButtons(true);
        }
        break;
    }
    case Session::kSessionLost: MessageBox("Connection to other players has been lost", kMultiPlayerMessage); break;
    default: break;
    }
}

void ModeFrame::SendStateToPlayer(std::uint32_t player)
{
    WaitCursor wait;
    std::ostringstream state;
    Game->WriteGameState(state);
    SendRecordToPlayer(player, StateRecordText(localSide, state.str()));
}

bool ModeFrame::WriteNetworkBattleFile(std::ostream& out)
{
    // The leading :: selects the free function; without it the name would find this member.
    return ::WriteNetworkBattleFile(
        out, localSide, [this](std::ostream& s) { return Game->WriteGameState(s); }, sessionKey.View());
}

bool ModeFrame::ReadNetworkBattleFile(std::istream& in)
{
    int side = localSide;
    bool decoded = false;
    const bool read = ::ReadNetworkBattleFile(in, sessionKey.View(), side, [&](std::istream& s) {
        decoded = true;
        // The file's writer played the other side: the tables follow the sides.
        if (side != localSide) SwapPlayerTables();
        // Assigned directly, because SetLocalSide would swap the tables a second time and send a
        // sides-exchanged record. It precedes the state read, so that the read already runs with
        // the new side.
        localSide = side;
        return Game->ReadGameState(s, true);
    });
    // `decoded` tells whether the callback ran at all, which the result alone does not: a state
    // read that fails also returns false.
    if (!decoded) AfterGameLoaded();
    return read;
}

// May be called without a session, and from inside a record: the loop in OnNetworkMessage then
// ends at its session test.
void ModeFrame::CloseSession()
{
    if (IsCreated()) KillTimer(kNetworkRetryTimer);
    if (session) session->CloseDPlaySession();
    session.reset();
    applyingNetwork = false;
}
