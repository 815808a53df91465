/*
 * Runs a session of players over TCP, with a host that accepts callers and passes their data on.
 * Public methods run on the user-interface thread and hand work to one network thread, which alone
 * touches sockets, timers and the list of peers. Outgoing data is encoded, posted and queued per
 * peer; incoming bytes go from Read through DecodeReceived and Handle to Deliver, which fills an
 * inbox guarded by a mutex that Receive empties. Host or Join may succeed once per session, and
 * Close stops the network thread for good.
 */
#include "platform/net/Session.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include <asio/connect.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/v6_only.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "platform/core/Window.h"

using asio::ip::tcp;
using net::DecodeStatus;
using net::Frame;
using net::FrameType;
using net::Handshake;
using Clock = std::chrono::steady_clock;

namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
using Counter = std::shared_ptr<std::atomic<std::size_t>>;

// Bytes of one peer's messages that wait somewhere; given back when the
// message is taken or written (or thrown away).
class Charge {
public:
    Charge() = default;
    // The test reads the member, not the parameter that has just been moved from. Without a
    // counter the charge is zero and nothing is given back later.
    Charge(Counter c, std::size_t n) : counter(std::move(c)), bytes(counter ? n : 0)
    {
        if (counter)
            *counter += bytes;
    }
    // The source is left with zero bytes, so its destructor does not give the same bytes back a
    // second time.
    Charge(Charge&& o) noexcept : counter(std::move(o.counter)), bytes(std::exchange(o.bytes, 0)) {}
    Charge& operator=(Charge&& o) noexcept
    {
        // What this charge held must go back to its old counter before the new one takes its
        // place.
        Release();
        counter = std::move(o.counter);
        bytes = std::exchange(o.bytes, 0);
        return *this;
    }
    ~Charge() { Release(); }

private:
    void Release()
    {
        if (counter && bytes)
            *counter -= bytes;
        bytes = 0;
    }
    // Must stay declared before bytes, because members are initialised in this order and the
    // constructor looks at counter to set bytes.
    Counter counter;
    std::size_t bytes = 0;
};

// Which end of a connection this machine is.
enum class Role {
    Member,   // the host's end of a caller's connection
    ToHost,   // a caller's connection to its host
    Enquiry,  // a short connection that asks a host for its session
};

// A connection moves only forward through these states. Callbacks that were already under way look
// at the state to learn that the peer has moved on since they were started.
enum class PeerState {
    Handshaking,
    Joined,
    Finishing,  // sends what is queued, then its end of the stream, then reads to the end
    Closed,
};

// AddressUnusable means that the name did not resolve. NoAnswer covers the rest: refused, timed
// out or dropped connections, which EnumerateSessions reports as an empty list and not as an
// error.
enum class EnquiryStatus { AddressUnusable, NoAnswer, Answered };

struct EnquiryResult {
    EnquiryStatus status = EnquiryStatus::NoAnswer;
    SessionInfo info;
};

constexpr std::size_t kReadChunk = 64 * 1024;
// How often a paused connection looks whether its messages have been taken. The inbox is emptied
// on another thread, which sends no signal back.
constexpr auto kPausePoll = std::chrono::milliseconds(20);
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
// The longest that Shutdown lets joined peers take to get their queued frames and close.
constexpr auto kCloseLinger = std::chrono::seconds(1);

// One connection with its timers and buffers, used on the network thread. The asynchronous
// callbacks hold a shared pointer to it, so it outlives Drop until the last of them has run.
struct Peer {
    Peer(asio::io_context& io, Role r) : role(r), socket(io), resolver(io), handshakeTimer(io), keepTimer(io), pauseTimer(io)
    {
    }

    Role role;
    tcp::socket socket;
    tcp::resolver resolver;
    asio::steady_timer handshakeTimer;
    asio::steady_timer keepTimer;
    asio::steady_timer pauseTimer;
    PeerState state = PeerState::Handshaking;
    std::vector<std::uint8_t> received;  // not yet decoded
    // Belongs to the read under way; its bytes are copied to received before the next read starts.
    std::array<std::uint8_t, kReadChunk> chunk;
    struct Out {
        Bytes bytes;
        Charge charge;
    };
    // The front entry is the one being written. It stays here until the write ends, so its charge
    // counts until then.
    std::deque<Out> out;
    // True while a write is under way. Two at once could mix the bytes of their frames on the
    // stream.
    bool writing = false;
    std::uint32_t id = 0;  // the player at the far end
    std::string name;
    Clock::time_point lastHeard = Clock::now();
    // Bytes from this peer that still wait in the inbox or in other peers' queues; Read pauses
    // when they reach options.pendingLimit. Shared and atomic because a charge may outlive the
    // peer and be released on the user-interface thread.
    Counter pending = std::make_shared<std::atomic<std::size_t>>(0);
    // Who waits for this connection's outcome (user-interface thread).
    std::promise<std::string>* joinDone = nullptr;
    // Like joinDone, points at a promise on the waiting caller's stack. It is cleared as soon as
    // the value is set: a second set_value would throw, and the promise may be gone by then.
    std::promise<EnquiryResult>* enquiryDone = nullptr;
};

using PeerPtr = std::shared_ptr<Peer>;

bool IsPlayerId(std::uint32_t id) { return id != Session::kAllPlayers && id != Session::kNobody; }

// Uses the low byte of each of 16 draws. Host makes a new value each time, so a Hello meant for an
// earlier session on the same port is refused by HandleFromMember.
net::Guid RandomGuid()
{
    std::random_device rd;
    net::Guid g;
    for (auto& b : g)
        b = static_cast<std::uint8_t>(rd());
    return g;
}

}  // namespace

// The state behind Session, grouped by the thread that may use it. The methods down to ForwardFrom
// run on the network thread, apart from EnsureThread and the constant helpers; OnNetwork is how
// the user-interface thread gets there and waits.
struct Session::Impl {
    Impl(const net::Guid& app, WindowHandle w, SessionOptions o) : application(app), notify(w), options(std::move(o)) {}

    // options.clock replaces the time used to measure silence. The timers themselves keep running
    // on the steady clock.
    Clock::time_point Now() const { return options.clock ? options.clock() : Clock::now(); }

    // --- set up by the user-interface thread before the network thread uses them
    const net::Guid application;
    const WindowHandle notify;
    const SessionOptions options;
    // Set by the first Host or Join that passes its checks and not cleared again, so a failed
    // attempt uses the session up too.
    bool started = false;
    bool closed = false;  // a session is used once
    std::atomic<bool> hosting{false};
    std::atomic<bool> open{false};
    // Written by Host on the user-interface thread, or by HandleFromHost on the network thread,
    // and read on both, hence atomic.
    std::atomic<std::uint32_t> localId{0};
    std::atomic<std::uint32_t> hostId{0};
    std::atomic<std::uint16_t> port{0};
    std::string playerName;
    std::string sessionName;
    net::Guid instance{};
    std::string lastError;

    // --- the network thread
    asio::io_context io;
    // Keeps io.run() from returning while there is nothing to do. Close gives it up so that the
    // thread can end.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    std::optional<tcp::acceptor> acceptor;
    asio::steady_timer acceptTimer{io};
    // Bounds the wait in Shutdown; Drop cancels it when the last peer goes, so that Close need not
    // sit out the full second.
    asio::steady_timer lingerTimer{io};
    // Drop erases from this list, so a loop that may call Drop has to walk a copy.
    std::vector<PeerPtr> peers;
    std::uint32_t nextId = 1;
    // Read and written on the network thread only, so it needs no lock.
    bool shuttingDown = false;

    // --- shared: the inbox, and the host's members for Send
    mutable std::mutex lock;
    std::condition_variable arrived;
    // Removing the entry destroys the charge with it, which is what lets Read go on with a paused
    // sender.
    struct Waiting {
        SessionMessage message;
        Charge charge;
    };
    std::deque<Waiting> inbox;
    // Sum of the data sizes in inbox. It has to change under the same lock as the inbox itself.
    std::size_t inboxBytes = 0;
    // Ids of the joined members, a copy that the user-interface thread may read under the lock,
    // since it must not look at peers.
    std::set<std::uint32_t> members;
    std::set<std::uint32_t> admitted;  // a forwarding host's members that hear what goes to all

    // Whether the member gets what goes to every player.
    bool HearsAll(std::uint32_t id) const
    {
        if (!options.hostForwards)
            return true;
        // The mutex is not recursive, so this must not be called with the lock held.
        std::lock_guard<std::mutex> g(lock);
        return admitted.count(id) != 0;
    }

    void EnsureThread()
    {
        if (thread.joinable())
            return;
        // Must come before run(), which would return at once if it found no work.
        work.emplace(asio::make_work_guard(io));
        thread = std::thread([this] { io.run(); });
    }

    // Other applications and other protocol versions are turned away by both ends. The instance is
    // compared separately, because an enquirer does not know it yet.
    bool Accepts(const Handshake& h) const
    {
        return h.application == application && h.version == net::kProtocolVersion;
    }

    // The result is shared and constant, so one encoding can wait in many queues without being
    // copied.
    Bytes MakeFrame(FrameType type, std::uint32_t sender, std::uint32_t target,
                    std::span<const std::uint8_t> payload = {}) const
    {
        return std::make_shared<const std::vector<std::uint8_t>>(net::EncodeFrame(type, sender, target, payload));
    }

    // ---------------------------------------------------------------- inbox
    void Deliver(SessionMessage m, Charge charge = {})
    {
        if (shuttingDown)
            return;
        bool wasEmpty;
        {
            std::lock_guard<std::mutex> g(lock);
            wasEmpty = inbox.empty();
            // The size has to be read before the next line moves the message away.
            inboxBytes += m.data.size();
            inbox.push_back(Waiting{std::move(m), std::move(charge)});
        }
        arrived.notify_all();
        // Posted only when the inbox goes from empty to filled: three messages that arrive before
        // the window looks cause one WM_USER. The receiver must therefore call Receive until it
        // returns false, or it gets no further notice.
        if (wasEmpty && notify)
            PostMessage(notify, WM_USER);
    }

    void DeliverEvent(std::uint32_t type, std::uint32_t player, const std::string& name)
    {
        SessionMessage m;
        // A sender of 0 marks an event of the system; the player it is about goes into m.player.
        // Events carry no charge, so they do not slow a peer down.
        m.from = 0;
        m.to = localId;
        m.systemType = type;
        m.player = player;
        m.playerName = name;
        Deliver(std::move(m));
    }

    // ---------------------------------------------------------------- hosting
    std::string Listen(std::uint16_t wanted)
    {
        // The method returns an empty string on success. If both families fail, the text describes
        // the IPv4 attempt, which came last.
        asio::error_code ec;
        // Every interface of both families where the system has IPv6, else IPv4 alone.
        for (const tcp& family : {tcp::v6(), tcp::v4()}) {
            tcp::acceptor a(io);
            a.open(family, ec);
            if (ec)
                continue;
            if (family == tcp::v6())
                a.set_option(asio::ip::v6_only(false), ec);
            a.set_option(tcp::acceptor::reuse_address(true), ec);
            // Overwrites ec, so an option that could not be set does not stop the host from
            // listening.
            a.bind(tcp::endpoint(family, wanted), ec);
            if (!ec)
                a.listen(asio::socket_base::max_listen_connections, ec);
            if (!ec) {
                // Asked of the socket because a wanted port of 0 lets the system choose one.
                port = a.local_endpoint(ec).port();
                acceptor.emplace(std::move(a));
                Accept();
                return {};
            }
        }
        return "Cannot listen on port " + std::to_string(wanted) + ": " + ec.message();
    }

    void Accept()
    {
        // The peer is made ahead of its caller and enters peers only when a connection has
        // arrived. One accept is outstanding at a time, and its callback starts the next.
        auto peer = std::make_shared<Peer>(io, Role::Member);
        acceptor->async_accept(peer->socket, [this, peer](const asio::error_code& ec) {
            if (shuttingDown || ec == asio::error::operation_aborted)
                return;
            if (ec) {
                // Out of descriptors and the like: try again shortly, without spinning.
                acceptTimer.expires_after(kAcceptRetry);
                acceptTimer.async_wait([this](const asio::error_code& e) {
                    if (!e && !shuttingDown)
                        Accept();
                });
                return;
            }
            peers.push_back(peer);
            // A caller that connects and then says nothing is dropped when this runs out.
            StartHandshakeTimer(peer, options.handshakeTimeout);
            StartPeer(peer);
            Accept();
        });
    }

    // Hands out rising ids. The host took 1 for itself in Session::Host, so members count on from
    // 2. An id is used again only after the 32-bit counter has wrapped, and the checks then pass
    // over reserved ids and those still in use.
    std::uint32_t NewPlayerId()
    {
        for (;;) {
            std::uint32_t id = nextId++;
            if (!IsPlayerId(id) || id == localId)
                continue;
            if (std::none_of(peers.begin(), peers.end(), [id](const PeerPtr& p) { return p->id == id; }))
                return id;
        }
    }

    void Admit(const PeerPtr& peer, std::string name)
    {
        peer->handshakeTimer.cancel();
        peer->id = NewPlayerId();
        peer->name = std::move(name);
        peer->state = PeerState::Joined;
        Handshake welcome{application, net::kProtocolVersion, instance, sessionName};
        // Has to be the first frame in the new member's queue, because HandleFromHost refuses
        // anything else during the handshake. The id and the Joined state are set in the same
        // callback, so no other frame can slip in before it.
        Queue(peer, MakeFrame(FrameType::Welcome, localId, peer->id, net::EncodeHandshake(welcome)));
        const Bytes joined = MakeFrame(FrameType::Joined, peer->id, 0, net::AsBytes(peer->name));
        for (const PeerPtr& other : peers) {
            if (other != peer && other->state == PeerState::Joined)
                Queue(other, joined);
        }
        {
            std::lock_guard<std::mutex> g(lock);
            members.insert(peer->id);
        }
        // Comes after the id is in members, so that a Send made in answer to this event finds the
        // player.
        DeliverEvent(kPlayerJoined, peer->id, peer->name);
        KeepAlive(peer);
    }

    // Gives null for an id that is unknown, still shaking hands or already gone.
    PeerPtr Member(std::uint32_t id) const
    {
        for (const PeerPtr& p : peers) {
            if (p->role == Role::Member && p->state == PeerState::Joined && p->id == id)
                return p;
        }
        return nullptr;
    }

    // The host passes a member's data on, always under the member's own id.
    void Relay(const PeerPtr& from, std::uint32_t target, std::vector<std::uint8_t> data)
    {
        // Dropped without an answer; the connection stays open.
        if (target == from->id || target == kNobody)
            return;
        // Moves the data out, so it may run once at most and only after the frame for the other
        // members has been encoded.
        auto deliverHere = [&] {
            SessionMessage m;
            m.from = from->id;
            m.to = target;
            m.data = std::move(data);
            // Taken before the call, since the order in which the two arguments below are
            // evaluated is not fixed.
            const std::size_t size = m.data.size();
            Deliver(std::move(m), Charge(from->pending, size));
        };
        if (options.hostForwards) {
            // Everything waits for the user-interface thread, which forwards what it accepts.
            if (target == kAllPlayers || target == localId || Member(target))
                deliverHere();
            return;
        }
        const Bytes frame = MakeFrame(FrameType::Data, from->id, target, data);
        if (target == kAllPlayers) {
            for (const PeerPtr& p : peers) {
                // The sender is charged once for each queue. With 100 bytes of data and three
                // other members that is 3 * 113 for the frames, plus 100 for the host's own inbox,
                // 439 in all, so one slow receiver in the end slows the sender.
                if (p != from && p->role == Role::Member && p->state == PeerState::Joined)
                    Queue(p, frame, Charge(from->pending, frame->size()));
            }
        } else if (target != localId) {
            // A target that has left is no error: the sender may not have heard of it yet.
            if (PeerPtr to = Member(target))
                Queue(to, frame, Charge(from->pending, frame->size()));
            return;
        }
        deliverHere();
    }

    bool HandleFromMember(const PeerPtr& peer, Frame& f)
    {
        // Returning false from here or below makes Read drop the connection. Until the handshake
        // is done, only Hello and Enquire are accepted.
        if (peer->state == PeerState::Handshaking) {
            const std::optional<Handshake> h = net::ParseHandshake(f.payload);
            if (!h || !Accepts(*h))
                return false;
            if (f.type == FrameType::Hello) {
                // The caller must name the very session that runs here, as it learned it from an
                // enquiry or by other means.
                if (h->instance != instance)
                    return false;
                Admit(peer, h->name);
                return true;
            }
            if (f.type == FrameType::Enquire) {
                Handshake answer{application, net::kProtocolVersion, instance, sessionName};
                Queue(peer, MakeFrame(FrameType::SessionInfo, localId, 0, net::EncodeHandshake(answer)));
                // The handshake timer is left running, so an enquirer that does not close its end
                // is dropped when it expires.
                Finish(peer);
                return true;
            }
            return false;
        }
        switch (f.type) {
        case FrameType::Ping:
            return true;
        case FrameType::Data:
            // f.sender is ignored; Relay puts in the id that the host gave this connection.
            Relay(peer, f.target, std::move(f.payload));
            return true;
        default:
            return false;
        }
    }

    // ---------------------------------------------------------------- calling
    void Connect(const PeerPtr& peer, std::string address, std::uint16_t toPort, std::function<void()> connected)
    {
        // Runs connected only after both the name lookup and the connection have succeeded. Each
        // step first checks for Closed, because the handshake timer or Shutdown may have dropped
        // the peer meanwhile.
        auto onEndpoints = [this, peer, connected](const asio::error_code& ec, tcp::resolver::results_type results) {
            if (peer->state == PeerState::Closed)
                return;
            if (ec || results.empty()) {
                if (peer->enquiryDone) {
                    // Must be set before Drop, which would otherwise report NoAnswer.
                    peer->enquiryDone->set_value(EnquiryResult{EnquiryStatus::AddressUnusable, {}});
                    peer->enquiryDone = nullptr;
                }
                Drop(peer, "Cannot find the host: " + ec.message());
                return;
            }
            // Tries the resolved endpoints one after the other until one accepts.
            asio::async_connect(peer->socket, results,
                                [this, peer, connected](const asio::error_code& e, const tcp::endpoint&) {
                                    if (peer->state == PeerState::Closed)
                                        return;
                                    if (e) {
                                        Drop(peer, "Cannot connect to the host: " + e.message());
                                        return;
                                    }
                                    connected();
                                });
        };
        peer->resolver.async_resolve(address, std::to_string(toPort), tcp::resolver::numeric_service, onEndpoints);
    }

    void StartJoin(std::promise<std::string>* done, std::string address, std::uint16_t toPort, net::Guid wanted)
    {
        auto peer = std::make_shared<Peer>(io, Role::ToHost);
        peer->joinDone = done;
        peers.push_back(peer);
        // Started before the lookup, so the one limit covers resolving, connecting and waiting for
        // Welcome together.
        StartHandshakeTimer(peer, options.handshakeTimeout);
        Connect(peer, std::move(address), toPort, [this, peer, wanted] {
            Handshake hello{application, net::kProtocolVersion, wanted, playerName};
            Queue(peer, MakeFrame(FrameType::Hello, 0, 0, net::EncodeHandshake(hello)));
            StartPeer(peer);
        });
    }

    bool HandleFromHost(const PeerPtr& peer, Frame& f)
    {
        if (peer->state == PeerState::Handshaking) {
            const std::optional<Handshake> h = net::ParseHandshake(f.payload);
            // The instance must be the one asked for, and the two ids must be real and different,
            // since they become the host's id and this player's own.
            if (f.type != FrameType::Welcome || !h || !Accepts(*h) || h->instance != instance ||
                !IsPlayerId(f.sender) || !IsPlayerId(f.target) || f.sender == f.target)
                return false;
            peer->handshakeTimer.cancel();
            peer->state = PeerState::Joined;
            peer->id = f.sender;
            hostId = f.sender;
            localId = f.target;
            sessionName = h->name;
            open = true;
            KeepAlive(peer);
            if (peer->joinDone) {
                // Wakes Join on the other thread, so the ids, the session name and open must all
                // be set by now.
                peer->joinDone->set_value({});
                peer->joinDone = nullptr;
            }
            return true;
        }
        // Id 0 would pass for the system itself.
        if (f.type != FrameType::Ping && !IsPlayerId(f.sender))
            return false;
        switch (f.type) {
        case FrameType::Ping:
            return true;
        case FrameType::Data: {
            SessionMessage m;
            m.from = f.sender;
            m.to = f.target;
            m.data = std::move(f.payload);
            const std::size_t size = m.data.size();
            Deliver(std::move(m), Charge(peer->pending, size));
            return true;
        }
        case FrameType::Joined:
        case FrameType::Left:
            // The host speaks for the other players here: f.sender is the one who came or went,
            // not the host.
            DeliverEvent(f.type == FrameType::Joined ? kPlayerJoined : kPlayerLeft, f.sender,
                         std::string(f.payload.begin(), f.payload.end()));
            return true;
        default:
            return false;
        }
    }

    void StartEnquiry(std::promise<EnquiryResult>* done, std::string address, std::uint16_t toPort)
    {
        auto peer = std::make_shared<Peer>(io, Role::Enquiry);
        peer->enquiryDone = done;
        peers.push_back(peer);
        StartHandshakeTimer(peer, options.enumerateTimeout);
        Connect(peer, std::move(address), toPort, [this, peer] {
            // Asks without an instance, as that is what the answer will tell; the host does not
            // compare it for Enquire.
            Handshake ask{application, net::kProtocolVersion, {}, {}};
            Queue(peer, MakeFrame(FrameType::Enquire, 0, 0, net::EncodeHandshake(ask)));
            StartPeer(peer);
        });
    }

    bool HandleEnquiryAnswer(const PeerPtr& peer, Frame& f)
    {
        const std::optional<Handshake> h = net::ParseHandshake(f.payload);
        if (f.type != FrameType::SessionInfo || !h || !Accepts(*h))
            return false;
        if (peer->enquiryDone) {
            // Set before Drop, which gives NoAnswer to an enquiry that is still waiting.
            peer->enquiryDone->set_value(EnquiryResult{EnquiryStatus::Answered, SessionInfo{h->instance, h->name}});
            peer->enquiryDone = nullptr;
        }
        Drop(peer, {});
        return true;
    }

    // ---------------------------------------------------------------- every connection
    void StartPeer(const PeerPtr& peer)
    {
        asio::error_code ec;
        // Sends small frames at once instead of holding them back to be joined with later ones. A
        // failure to set it is ignored.
        peer->socket.set_option(tcp::no_delay(true), ec);
        // The peer may have been made long before its caller arrived, so its first time stamp
        // would count as silence. This also moves lastHeard onto the clock that KeepAlive compares
        // it with.
        peer->lastHeard = Now();
        Read(peer);
    }

    void StartHandshakeTimer(const PeerPtr& peer, std::chrono::milliseconds limit)
    {
        peer->handshakeTimer.expires_after(limit);
        peer->handshakeTimer.async_wait([this, peer](const asio::error_code& ec) {
            // cancel() cannot recall a callback that is already due, so the state is checked as
            // well and a peer that has just joined is kept.
            if (!ec && peer->state != PeerState::Joined)
                Drop(peer, "The other machine did not answer in time");
        });
    }

    void KeepAlive(const PeerPtr& peer)
    {
        // Each run sends one Ping and sets the timer again. Silence is looked at only on these
        // ticks: with a ping interval of 5 s and a silence limit of 12 s, a peer that falls quiet
        // just after a tick is dropped at the third one, after 15 s.
        peer->keepTimer.expires_after(options.pingInterval);
        peer->keepTimer.async_wait([this, peer](const asio::error_code& ec) {
            if (ec || shuttingDown || peer->state != PeerState::Joined)
                return;
            if (Now() - peer->lastHeard > options.silenceTimeout) {
                Drop(peer, "The other machine stopped answering");
                return;
            }
            Queue(peer, MakeFrame(FrameType::Ping, localId, peer->id));
            KeepAlive(peer);
        });
    }

    void Read(const PeerPtr& peer)
    {
        if (peer->state == PeerState::Closed)
            return;
        // Holds a sender back by not reading: its bytes stay in the system's buffers until TCP
        // slows the far end. The limit is checked between reads, so pending may go past it by what
        // one read completes. A finishing peer is exempt, since its data is thrown away.
        if (peer->state != PeerState::Finishing && *peer->pending >= options.pendingLimit) {
            // Its messages wait on this machine: the peer is alive, it is we who do not read.
            peer->lastHeard = Now();
            peer->pauseTimer.expires_after(kPausePoll);
            peer->pauseTimer.async_wait([this, peer](const asio::error_code& ec) {
                if (!ec)
                    Read(peer);
            });
            return;
        }
        // May bring any part of the stream, from one byte to a full chunk, so a frame can be split
        // over several reads and one read can hold many.
        peer->socket.async_read_some(asio::buffer(peer->chunk), [this, peer](const asio::error_code& ec, std::size_t n) {
            if (peer->state == PeerState::Closed)
                return;
            if (ec) {
                Drop(peer, ec == asio::error::eof ? "The connection was closed" : "The connection failed: " + ec.message());
                return;
            }
            // Any bytes count as a sign of life, even part of a frame, so a long message in
            // transit does not look like silence.
            peer->lastHeard = Now();
            if (peer->state != PeerState::Finishing && !shuttingDown) {
                peer->received.insert(peer->received.end(), peer->chunk.begin(), peer->chunk.begin() + n);
                if (!DecodeReceived(peer)) {
                    Drop(peer, "The other machine sent a message this game cannot read");
                    return;
                }
            }
            // Does nothing if handling a frame has closed the peer.
            Read(peer);
        });
    }

    // Handles every whole frame received so far; false when one is refused.
    bool DecodeReceived(const PeerPtr& peer)
    {
        // Offset of the first byte not yet handled. The handled part is erased once at the end,
        // because each erase moves all that follows. Of 30 bytes that begin with two pings, 26 are
        // used and 4 stay for the next read.
        std::size_t used = 0;
        bool good = true;
        while (peer->state == PeerState::Handshaking || peer->state == PeerState::Joined) {
            Frame f;
            std::size_t n = 0;
            // Worked out anew for each frame, since Handle may have moved the peer to Joined: a
            // Hello and the first data can arrive in one read.
            const std::uint32_t longest =
                peer->state == PeerState::Handshaking ? net::kMaxHandshakeLength : net::kMaxFrameLength;
            const DecodeStatus status = net::DecodeFrame(std::span(peer->received).subspan(used), f, n, longest);
            if (status == DecodeStatus::Incomplete)
                break;
            if (status == DecodeStatus::Malformed) {
                good = false;
                break;
            }
            used += n;
            if (!Handle(peer, f)) {
                good = false;
                break;
            }
        }
        // Drop has emptied received, so erasing the used bytes would reach past its end. The peer
        // is closed already, hence no refusal to report.
        if (peer->state == PeerState::Closed)
            return true;
        peer->received.erase(peer->received.begin(), peer->received.begin() + used);
        return good;
    }

    bool Handle(const PeerPtr& peer, Frame& f)
    {
        switch (peer->role) {
        case Role::Member:
            return HandleFromMember(peer, f);
        case Role::ToHost:
            return HandleFromHost(peer, f);
        case Role::Enquiry:
            return HandleEnquiryAnswer(peer, f);
        }
        return false;
    }

    void Queue(const PeerPtr& peer, Bytes bytes, Charge charge = {})
    {
        // The frame is discarded, and its charge goes back to the sender when the parameter is
        // destroyed.
        if (peer->state == PeerState::Closed)
            return;
        peer->out.push_back(Peer::Out{std::move(bytes), std::move(charge)});
        if (!peer->writing)
            WriteNext(peer);
    }

    // Writes the front of the queue and calls itself from the callback until the queue is empty.
    // Queue starts it only when writing is false, which keeps frames whole and in order.
    void WriteNext(const PeerPtr& peer)
    {
        if (peer->out.empty()) {
            peer->writing = false;
            if (peer->state == PeerState::Finishing) {
                asio::error_code ec;
                // Ends only the sending half, after the last queued byte, so the far end can still
                // read all that was sent.
                peer->socket.shutdown(tcp::socket::shutdown_send, ec);
            }
            return;
        }
        peer->writing = true;
        // The callback keeps its own reference, because Drop may clear the queue while the system
        // still reads from this buffer.
        Bytes bytes = peer->out.front().bytes;
        asio::async_write(peer->socket, asio::buffer(*bytes), [this, peer, bytes](const asio::error_code& ec, std::size_t) {
            // Drop has cleared the queue, so there may be no front entry left to pop.
            if (peer->state == PeerState::Closed)
                return;
            if (ec) {
                Drop(peer, "The connection failed: " + ec.message());
                return;
            }
            // Gives the charge back only now that the whole frame has been handed to the system.
            peer->out.pop_front();
            WriteNext(peer);
        });
    }

    // Sends what is queued and the end of the stream, then waits for the far
    // end to close, so that nothing it was sent is lost to a reset.
    void Finish(const PeerPtr& peer)
    {
        if (peer->state == PeerState::Closed || peer->state == PeerState::Finishing)
            return;
        peer->state = PeerState::Finishing;
        peer->keepTimer.cancel();
        peer->pauseTimer.cancel();
        // If a write is under way, its callback reaches the empty queue and ends the stream by
        // itself. Otherwise nothing would call WriteNext, so it is done here.
        if (!peer->writing)
            WriteNext(peer);
    }

    // The one way in which a connection ends; a second call does nothing. It frees the peer's
    // resources, answers whoever waits for it and, for a joined peer, tells the other players and
    // the inbox. The reference must not point into peers, as the erase below would change or
    // destroy what it refers to.
    void Drop(const PeerPtr& peer, const std::string& why)
    {
        if (peer->state == PeerState::Closed)
            return;
        const PeerState was = peer->state;
        // Set before anything is cancelled, so that the callbacks which now end with an error, and
        // calls to Queue, find the peer closed.
        peer->state = PeerState::Closed;
        asio::error_code ec;
        peer->resolver.cancel();
        peer->socket.close(ec);
        peer->handshakeTimer.cancel();
        peer->keepTimer.cancel();
        peer->pauseTimer.cancel();
        // Also gives back the charges of the senders whose frames were waiting for this peer.
        peer->out.clear();
        peer->received = {};
        std::erase(peers, peer);
        if (peer->joinDone) {
            // Join takes an empty text for success, so an empty reason must be replaced here.
            peer->joinDone->set_value(why.empty() ? std::string("The connection was closed") : why);
            peer->joinDone = nullptr;
        }
        if (peer->enquiryDone) {
            peer->enquiryDone->set_value(EnquiryResult{EnquiryStatus::NoAnswer, {}});
            peer->enquiryDone = nullptr;
        }
        // No events and no Left frames while closing: the whole session ends, not just one player.
        if (shuttingDown) {
            if (peers.empty())
                lingerTimer.cancel();
            return;
        }
        // A peer that had not joined was not announced, so nobody needs to hear that it went.
        if (was != PeerState::Joined)
            return;
        if (peer->role == Role::Member) {
            {
                std::lock_guard<std::mutex> g(lock);
                members.erase(peer->id);
                // Goes together with members, so that admitted holds only ids that are also in
                // members.
                admitted.erase(peer->id);
            }
            const Bytes left = MakeFrame(FrameType::Left, peer->id, 0, net::AsBytes(peer->name));
            // The list may be walked directly here, because Queue does not drop peers: write
            // errors come later, in a callback.
            for (const PeerPtr& p : peers) {
                if (p->role == Role::Member && p->state == PeerState::Joined)
                    Queue(p, left);
            }
            DeliverEvent(kPlayerLeft, peer->id, peer->name);
        } else if (peer->role == Role::ToHost) {
            // Send refuses from now on. Messages that had already arrived stay in the inbox ahead
            // of the kSessionLost event.
            open = false;
            DeliverEvent(kSessionLost, peer->id, {});
        }
    }

    void Shutdown()
    {
        // Set first: Drop then skips its announcements, and the accept and keep-alive callbacks do
        // not start again.
        shuttingDown = true;
        asio::error_code ec;
        if (acceptor)
            acceptor->close(ec);
        acceptTimer.cancel();
        // Joined peers get the frames already queued for them; the others are cut off at once.
        for (const PeerPtr& p : std::vector<PeerPtr>(peers)) {
            if (p->state == PeerState::Joined)
                Finish(p);
            else
                Drop(p, {});
        }
        if (peers.empty())
            return;
        lingerTimer.expires_after(kCloseLinger);
        lingerTimer.async_wait([this](const asio::error_code& e) {
            // An error here means that Drop cancelled the timer because no peer was left.
            if (e)
                return;
            for (const PeerPtr& p : std::vector<PeerPtr>(peers))
                Drop(p, {});
        });
    }

    // The host's user-interface thread passes on a member's message.
    void ForwardFrom(std::uint32_t fromId, std::uint32_t target, const Bytes& frame)
    {
        // The member may have left between the check in Forward and this call, and its message
        // then goes no further.
        const PeerPtr from = Member(fromId);
        if (!from)
            return;
        for (const PeerPtr& p : peers) {
            if (p == from || p->role != Role::Member || p->state != PeerState::Joined)
                continue;
            // A message to all reaches admitted members only, while one to a single player arrives
            // whether or not that player is admitted. Each copy is charged to the member that
            // wrote it.
            if ((target == kAllPlayers && HearsAll(p->id)) || p->id == target)
                Queue(p, frame, Charge(from->pending, frame->size()));
        }
    }

    // Runs `f` on the network thread and waits for its result.
    template <class F>
    auto OnNetwork(F f) -> decltype(f())
    {
        EnsureThread();
        // Lives on this stack and is posted by reference, so the caller has to wait for the result
        // below. Calling this on the network thread would block it for ever, since it would wait
        // for a task that only it can run.
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        asio::post(io, [&task] { task(); });
        return result.get();
    }
};

// Starts no thread; the first call that needs the network does.
Session::Session(const net::Guid& application, WindowHandle notify, SessionOptions options)
    : impl(std::make_unique<Impl>(application, notify, options))
{
}

// The thread uses Impl, so it must have ended before impl is destroyed.
Session::~Session() { Close(); }

bool Session::Host(std::uint16_t port, std::string_view sessionName, std::string_view playerName)
{
    Impl& s = *impl;
    if (s.started || s.closed || !net::IsValidName(sessionName) || !net::IsValidName(playerName)) {
        s.lastError = s.started || s.closed ? "The session is already in use" : "The name is too long";
        return false;
    }
    s.started = true;
    s.sessionName.assign(sessionName);
    s.playerName.assign(playerName);
    // The instance, the ids and the names are set before Listen, as the first caller may be
    // handled as soon as the port is open.
    s.instance = RandomGuid();
    s.localId = s.nextId++;
    s.hostId = s.localId.load();
    // Waits until the port is bound or has failed, so the result is known on return.
    s.lastError = s.OnNetwork([&s, port] { return s.Listen(port); });
    if (!s.lastError.empty())
        return false;
    s.hosting = true;
    s.open = true;
    return true;
}

// The port really in use, which matters when Host was asked for port 0. It is 0 until listening
// has begun.
std::uint16_t Session::LocalPort() const { return impl->port; }

// Blocks until the host answers, the connection fails or options.enumerateTimeout runs out. It
// does not mark the session as started, so Host or Join may follow on the same object.
bool Session::EnumerateSessions(std::string_view address, std::uint16_t port, std::vector<SessionInfo>& out)
{
    Impl& s = *impl;
    out.clear();
    if (s.closed) {
        s.lastError = "The session is closed";
        return false;
    }
    std::promise<EnquiryResult> done;
    auto answer = done.get_future();
    // Returns as soon as the enquiry has been started; the wait for its outcome is answer.get(),
    // which also keeps done alive until it is set.
    s.OnNetwork([&s, &done, a = std::string(address), port] {
        s.StartEnquiry(&done, a, port);
        return 0;
    });
    const EnquiryResult r = answer.get();
    if (r.status == EnquiryStatus::AddressUnusable) {
        s.lastError = "Cannot find the host " + std::string(address);
        return false;
    }
    // A host that gives no answer is no error: the call succeeds and out stays empty.
    if (r.status == EnquiryStatus::Answered)
        out.push_back(r.info);
    return true;
}

// Blocks until the host has sent Welcome or the attempt has failed, with options.handshakeTimeout
// as the limit. Only one attempt is possible per session.
bool Session::Join(std::string_view address, std::uint16_t port, const net::Guid& instance,
                   std::string_view playerName)
{
    Impl& s = *impl;
    if (s.started || s.closed || !net::IsValidName(playerName)) {
        s.lastError = s.started || s.closed ? "The session is already in use" : "The name is too long";
        return false;
    }
    s.started = true;
    s.playerName.assign(playerName);
    s.instance = instance;
    std::promise<std::string> done;
    auto answer = done.get_future();
    s.OnNetwork([&s, &done, a = std::string(address), port, instance] {
        s.StartJoin(&done, a, port, instance);
        return 0;
    });
    // Drop sends a reason and HandleFromHost an empty string, so an empty text means joined.
    s.lastError = answer.get();
    return s.lastError.empty();
}

bool Session::Send(std::uint32_t to, std::span<const std::uint8_t> data)
{
    Impl& s = *impl;
    // Refuses what the far end would take for a malformed frame and close the connection over: a
    // NUL byte, or more than 67108855 bytes of data, which is kMaxFrameLength less the 9 header
    // bytes that the length counts.
    if (!s.open || !s.thread.joinable() || to == kNobody || to == s.localId ||
        data.size() > net::kMaxFrameLength - (net::kFrameHeaderBytes - 4) ||
        std::find(data.begin(), data.end(), 0) != data.end())
        return false;
    // Only the host knows the members. A caller's message to an unknown id is accepted here and
    // dropped by the host.
    if (s.hosting && to != kAllPlayers) {
        std::lock_guard<std::mutex> g(s.lock);
        if (!s.members.count(to))
            return false;
    }
    // Copies the data, so the caller may reuse its buffer at once. A result of true means queued,
    // not delivered.
    const Bytes frame = s.MakeFrame(FrameType::Data, s.localId, to, data);
    asio::post(s.io, [&s, frame, to] {
        if (s.shuttingDown)
            return;
        for (const PeerPtr& p : std::vector<PeerPtr>(s.peers)) {
            if (p->state != PeerState::Joined)
                continue;
            // A caller sends everything to its host, which passes it on by the target id. The host
            // writes to the members itself.
            if (p->role == Role::ToHost || (to == kAllPlayers && s.HearsAll(p->id)) || p->id == to)
                s.Queue(p, frame);
        }
    });
    return true;
}

bool Session::Receive(SessionMessage& out)
{
    Impl& s = *impl;
    std::lock_guard<std::mutex> g(s.lock);
    if (s.inbox.empty())
        return false;
    out = std::move(s.inbox.front().message);
    // Read from out, because the entry in the inbox has been moved from. The pop that follows
    // releases the sender's charge.
    s.inboxBytes -= out.data.size();
    s.inbox.pop_front();
    return true;
}

// Takes the oldest message that is not from a player in passOver. The skipped ones keep their
// place, and while they wait the inbox is not empty, so Deliver posts no new WM_USER and
// WaitForMessage returns at once.
bool Session::Receive(SessionMessage& out, std::span<const std::uint32_t> passOver)
{
    Impl& s = *impl;
    auto passed = [passOver](const SessionMessage& m) {
        // Events have no sender, so they are judged by the player they are about.
        const std::uint32_t who = m.from != 0 ? m.from : m.player;
        return std::find(passOver.begin(), passOver.end(), who) != passOver.end();
    };
    std::lock_guard<std::mutex> g(s.lock);
    auto it = std::find_if(s.inbox.begin(), s.inbox.end(), [&](const Impl::Waiting& w) { return !passed(w.message); });
    if (it == s.inbox.end())
        return false;
    out = std::move(it->message);
    s.inboxBytes -= out.data.size();
    s.inbox.erase(it);
    return true;
}

// For a host with options.hostForwards: sends on a member's message that Receive has handed out,
// under that member's own id. Events, the host's own messages and those meant for the host alone
// are refused.
bool Session::Forward(const SessionMessage& message)
{
    Impl& s = *impl;
    if (!s.hosting || !s.options.hostForwards || !s.thread.joinable() || message.from == 0 ||
        message.from == s.localId || message.to == s.localId || message.to == kNobody)
        return false;
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (!s.members.count(message.from))
            return false;
    }
    const Bytes frame = s.MakeFrame(FrameType::Data, message.from, message.to, message.data);
    // The lock has been released, so the sender may leave before this runs; ForwardFrom looks it
    // up again.
    asio::post(s.io, [&s, frame, from = message.from, to = message.to] {
        if (!s.shuttingDown)
            s.ForwardFrom(from, to, frame);
    });
    return true;
}

// Until this is called, a joined member of a forwarding host can send and gets messages addressed
// to it, but not those that go to all players.
bool Session::AdmitPlayer(std::uint32_t id)
{
    Impl& s = *impl;
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.hosting || !s.options.hostForwards || !s.members.count(id))
        return false;
    s.admitted.insert(id);
    return true;
}

bool Session::WaitForMessage(std::chrono::milliseconds timeout)
{
    Impl& s = *impl;
    std::unique_lock<std::mutex> g(s.lock);
    // The condition is checked before waiting and after each wake-up, so a message that came
    // earlier is not missed and a false wake-up is not reported. The result is false when the time
    // runs out with an empty inbox.
    return s.arrived.wait_for(g, timeout, [&s] { return !s.inbox.empty(); });
}

// Counts the data of the messages only, not names or events.
std::size_t Session::WaitingBytes() const
{
    std::lock_guard<std::mutex> g(impl->lock);
    return impl->inboxBytes;
}

std::size_t Session::WaitingMessages() const
{
    std::lock_guard<std::mutex> g(impl->lock);
    return impl->inbox.size();
}

void Session::Close()
{
    Impl& s = *impl;
    if (s.thread.joinable()) {
        // Posted before the work guard goes, since run() could otherwise return before Shutdown
        // was queued.
        asio::post(s.io, [&s] { s.Shutdown(); });
        s.work.reset();
        // Returns when the last callback is done, which may take until the linger timer has cut
        // off peers that are slow to close.
        s.thread.join();
    }
    // Makes Host, Join and EnumerateSessions refuse, so the thread is not started again. A second
    // Close finds no thread and only clears what is empty already.
    s.closed = true;
    s.open = false;
    s.hosting = false;
    std::lock_guard<std::mutex> g(s.lock);
    // Messages not yet received are lost here, so a caller that wants them must take them before
    // closing.
    s.inbox.clear();
    s.inboxBytes = 0;
    s.members.clear();
    s.admitted.clear();
}

bool Session::IsHost() const { return impl->hosting; }
bool Session::IsOpen() const { return impl->open; }
std::uint32_t Session::LocalPlayerId() const { return impl->localId; }
std::uint32_t Session::HostPlayerId() const { return impl->hostId; }
const std::string& Session::LocalPlayerName() const { return impl->playerName; }
// For a caller this is empty until Welcome brings the host's name for the session.
const std::string& Session::SessionName() const { return impl->sessionName; }
const net::Guid& Session::Instance() const { return impl->instance; }
// Host and Join set this on each call, to an empty text on success. A successful EnumerateSessions
// leaves the earlier text in place, so the return value is what tells success.
const std::string& Session::LastError() const { return impl->lastError; }
