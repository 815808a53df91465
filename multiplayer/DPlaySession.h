#pragma once
// The Mode layer's network session while modes 1 and 2 last: the
// connections this machine offers, the sessions a host holds, hosting and
// joining, the local player, and records sent to one player or to all. It
// wraps the platform's Session, whose network thread posts WM_USER to the
// notify window; every call here belongs to the user-interface thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/String.h"
#include "platform/net/Session.h"

// One way to reach other players. This build offers one, "TCP/IP network";
// the caller then names the host's address.
struct DPConnection {
    String name;
};

// A session a host holds: its instance and its name.
struct SessionEntry {
    net::Guid instance{};
    String name;
    // Where it was found (the address asked).
    std::string address;
    std::uint16_t port = 0;
};

class DPlaySession {
public:
    // The id all copies of the game share.
    static const net::Guid kApplicationGuid;
    static constexpr std::uint16_t kDefaultPort = 45151;

    DPlaySession(WindowHandle notify, const net::Guid& application = kApplicationGuid,
                 SessionOptions options = {});
    ~DPlaySession();
    DPlaySession(const DPlaySession&) = delete;
    DPlaySession& operator=(const DPlaySession&) = delete;

    // lobbied: the lobby gives the transport (LobbyConnect), so nothing is
    // made here yet.
    bool CreateDPlaySession(bool lobbied);
    void CloseDPlaySession();

    bool EnumerateConnections(std::vector<DPConnection>& connections);
    // Asks the host at address:port (port 0: the default) for its session.
    bool EnumerateSessions(const DPConnection& connection, std::string_view address, std::uint16_t port,
                           std::vector<SessionEntry>& sessions);
    // port 0 takes a free port (see LocalPort).
    bool HostSession(std::string_view sessionName, std::string_view playerName, const DPConnection& connection,
                     std::uint16_t port);
    bool JoinSession(std::string_view playerName, const SessionEntry& session);
    // No lobby service exists here: the game was never lobbied, which it says
    // in a message box, and the answer is false.
    bool LobbyConnect();

    // to: a player id, or 0 for every other player.
    bool SessionSend(std::uint32_t to, std::string_view bytes);
    bool SessionReceive(SessionMessage& out);
    // Passes over the messages of the listed players (see Session::Receive).
    bool SessionReceive(SessionMessage& out, std::span<const std::uint32_t> passOver);
    // The host passes on a caller's record once it has accepted it.
    bool ForwardToPlayers(const SessionMessage& message);
    // The host's records to all players reach a caller only once it is admitted.
    bool AdmitPlayer(std::uint32_t id);
    bool MessagesWaiting() const;

    String GetLocalPlayerName() const;
    std::uint32_t LocalPlayerId() const;
    bool IsHost() const { return host; }
    // Why the last start step failed (for the log, never shown as a reason).
    std::string LastError() const;
    std::uint16_t LocalPort() const;
    Session* Transport() { return session.get(); }

private:
    WindowHandle notify;
    net::Guid application;
    SessionOptions options;
    std::unique_ptr<Session> session;
    bool host = false;
};
