#pragma once
// A peer-to-peer session over TCP: one machine hosts (listens on all
// interfaces), callers connect to it by address and port, and the host relays
// every message between them (or, with hostForwards, its user-interface thread
// passes on what it accepts). Messages are reliable, ordered and framed.
//
// One network thread does all of a session's I/O. What arrives goes into an
// inbox; when the inbox turns non-empty, WM_USER is posted to the notify
// window, and the user-interface thread takes the messages with Receive until
// it gives false. Every other call belongs to the user-interface thread too.
//
// Player ids are given by the host, unique in the session, never kAllPlayers
// (0) or kNobody (0xFFFFFFFF). Messages from the system (from 0) report the
// events kPlayerJoined (to the members already in), kPlayerLeft (close, error,
// time-out) and kSessionLost (a caller that lost the host). The host never
// moves: a caller loses the session with it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/net/Frame.h"

struct SessionOptions {
    // From connecting to a finished handshake, either side.
    std::chrono::milliseconds handshakeTimeout{10000};
    std::chrono::milliseconds pingInterval{5000};
    // A joined peer heard from for this long is dropped.
    std::chrono::milliseconds silenceTimeout{30000};
    std::chrono::milliseconds enumerateTimeout{5000};
    // A peer is not read while this many bytes of its messages wait (in the
    // inbox or queued to other peers).
    std::size_t pendingLimit = 128u * 1024u * 1024u;
    // The host keeps every member's data for its own user-interface thread,
    // which passes on what it accepts with Forward; otherwise the network
    // thread relays it at once. Such a host also sends what goes to every
    // player only to the members it has admitted (AdmitPlayer).
    bool hostForwards = false;
    // The time the silence limit is measured with (empty: the steady clock);
    // tests move it on instead of waiting.
    std::function<std::chrono::steady_clock::time_point()> clock;
};

struct SessionInfo {
    net::Guid instance{};
    std::string name;
};

struct SessionMessage {
    std::uint32_t from = 0;  // 0: an event of the system
    std::uint32_t to = 0;    // 0: every player
    std::vector<std::uint8_t> data;
    // Events: the type, the player it is about and that player's name.
    std::uint32_t systemType = 0;
    std::uint32_t player = 0;
    std::string playerName;
};

class Session {
public:
    static constexpr std::uint32_t kAllPlayers = 0;
    static constexpr std::uint32_t kNobody = 0xFFFFFFFFu;
    static constexpr std::uint32_t kPlayerJoined = 3;
    static constexpr std::uint32_t kPlayerLeft = 5;
    static constexpr std::uint32_t kSessionLost = 0x31;

    // application: the id all copies of the game share; a peer with another
    // id (or protocol version) is refused. notify: the window that gets
    // WM_USER (0: none).
    Session(const net::Guid& application, WindowHandle notify, SessionOptions options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Hosts a new session on `port` of every interface (0: a free port, see
    // LocalPort), with the local player as its first member. A session hosts
    // or joins once.
    bool Host(std::uint16_t port, std::string_view sessionName, std::string_view playerName);
    std::uint16_t LocalPort() const;

    // Asks the host at address:port which session it holds (waits at most the
    // enumerate time-out). `out` gets that session, or stays empty when nobody
    // answers in time. False only when the address cannot be used.
    bool EnumerateSessions(std::string_view address, std::uint16_t port, std::vector<SessionInfo>& out);
    // Joins the session `instance` at address:port; true once the host has
    // given the local player its id (waits at most the handshake time-out).
    bool Join(std::string_view address, std::uint16_t port, const net::Guid& instance,
              std::string_view playerName);

    // Sends a record to one player or to every other (kAllPlayers); never to
    // the local player. False without a session, for a target not in it, or
    // for data the peers would refuse (a NUL, too long).
    bool Send(std::uint32_t to, std::span<const std::uint8_t> data);
    // Takes the oldest waiting message; false when none waits.
    bool Receive(SessionMessage& out);
    // The same, passing over the messages of the listed players (and the
    // events about them, which keep their place after those messages).
    bool Receive(SessionMessage& out, std::span<const std::uint32_t> passOver);
    // On a host that forwards: passes a member's message taken with Receive
    // on to the players it was sent to, under the member's id. False when
    // this is no such host or the member has gone.
    bool Forward(const SessionMessage& message);
    // On a host that forwards: from now on the member gets what goes to
    // every player. False for an id that is no member.
    bool AdmitPlayer(std::uint32_t id);
    // Waits until a message waits or the time passes; for callers without a
    // message loop.
    bool WaitForMessage(std::chrono::milliseconds timeout);
    // Bytes of received messages not yet taken.
    std::size_t WaitingBytes() const;
    std::size_t WaitingMessages() const;

    // Leaves the session: the connections close (after what is already queued,
    // for at most a second), the network thread ends and is joined.
    void Close();

    bool IsHost() const;
    // Hosting, or joined and not lost.
    bool IsOpen() const;
    std::uint32_t LocalPlayerId() const;
    // The host's id once hosting or joined, 0 before.
    std::uint32_t HostPlayerId() const;
    const std::string& LocalPlayerName() const;
    const std::string& SessionName() const;
    const net::Guid& Instance() const;
    const std::string& LastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
