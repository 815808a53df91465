/*
 * Wraps one owned network session and answers false, zero or an empty string while there is none,
 * that is before CreateDPlaySession and after CloseDPlaySession. The usual path is to create, then
 * either host, or enumerate at an address and join an entry found there; records then go out and
 * come in through the session. The constructor only stores the window, application id and options,
 * which the create step hands on.
 */
#include "multiplayer/DPlaySession.h"

#include <span>
#include <utility>

#include "platform/core/Application.h"

// Any fixed id will do, as long as every copy of the game has the same.
const net::Guid DPlaySession::kApplicationGuid = {0x54, 0x61, 0x72, 0x76, 0x65, 0x6c, 0x35, 0x31,
                                                  0x9b, 0x2e, 0x4c, 0x7a, 0x81, 0x03, 0xd6, 0x5f};

// The session made later gets the caller's options with hostForwards forced on, whatever the
// caller had set.
DPlaySession::DPlaySession(WindowHandle notifyWindow, const net::Guid& app, SessionOptions opts)
    : notify(notifyWindow), application(app), options(std::move(opts))
{
    // The host checks who sent a record before anybody else sees it.
    options.hostForwards = true;
}

DPlaySession::~DPlaySession() { CloseDPlaySession(); }

bool DPlaySession::CreateDPlaySession(bool lobbied)
{
    // Reports success with session still null, so hosting, joining and sending go on answering
    // false.
    if (lobbied) return true;
    session = std::make_unique<Session>(application, notify, options);
    return true;
}

void DPlaySession::CloseDPlaySession()
{
    // A second call finds null and does nothing, so the destructor may follow an explicit close.
    if (session) session->Close();
    session.reset();
}

bool DPlaySession::EnumerateConnections(std::vector<DPConnection>& connections)
{
    if (!session) return false;
    connections.push_back(DPConnection{String("TCP/IP network")});
    return true;
}

bool DPlaySession::EnumerateSessions(const DPConnection& connection, std::string_view address, std::uint16_t port,
                                     std::vector<SessionEntry>& sessions)
{
    (void)connection;
    if (!session) return false;
    // The replaced port also goes into the entries below, so JoinSession gets 45151 and not 0.
    if (port == 0) port = kDefaultPort;
    std::vector<SessionInfo> found;
    if (!session->EnumerateSessions(address, port, found)) return false;
    // Entries are appended; what the caller's vector already holds stays.
    for (const SessionInfo& info : found)
        sessions.push_back(SessionEntry{info.instance, String(info.name.c_str()), std::string(address), port});
    return true;
}

bool DPlaySession::HostSession(std::string_view sessionName, std::string_view playerName,
                               const DPConnection& connection, std::uint16_t port)
{
    (void)connection;
    // Set before the attempt: IsHost tells the role last asked for, not that hosting succeeded.
    host = true;
    return session && session->Host(port, sessionName, playerName);
}

bool DPlaySession::JoinSession(std::string_view playerName, const SessionEntry& entry)
{
    host = false;
    return session && session->Join(entry.address, entry.port, entry.instance, playerName);
}

bool DPlaySession::LobbyConnect()
{
    ::MessageBox(nullptr, "Application not lobbied", "Direct Play Message");
    return false;
}

std::string DPlaySession::LastError() const { return session ? session->LastError() : std::string(); }

bool DPlaySession::SessionSend(std::uint32_t to, std::string_view bytes)
{
    if (!session) return false;
    // The length travels with the bytes, so a record may contain NUL.
    return session->Send(to, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool DPlaySession::SessionReceive(SessionMessage& out) { return session && session->Receive(out); }

bool DPlaySession::SessionReceive(SessionMessage& out, std::span<const std::uint32_t> passOver)
{
    return session && session->Receive(out, passOver);
}

bool DPlaySession::ForwardToPlayers(const SessionMessage& message) { return session && session->Forward(message); }

bool DPlaySession::AdmitPlayer(std::uint32_t id) { return session && session->AdmitPlayer(id); }

bool DPlaySession::MessagesWaiting() const { return session && session->WaitingMessages() > 0; }

String DPlaySession::GetLocalPlayerName() const
{
    return session ? String(session->LocalPlayerName().c_str()) : String();
}

std::uint32_t DPlaySession::LocalPlayerId() const { return session ? session->LocalPlayerId() : 0; }

std::uint16_t DPlaySession::LocalPort() const { return session ? session->LocalPort() : 0; }
