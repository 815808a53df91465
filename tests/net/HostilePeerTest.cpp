// Raw clients that break the rules: the host closes on them (a joined one has
// then left), stays up and still serves a good caller. And a fake host that
// answers a caller wrongly.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "SessionFixture.h"

using namespace std::chrono_literals;
using net::FrameType;

namespace {

// Sends broken or odd byte streams over real sockets and checks how each end of a session reacts.
// In the host tests a RawClient writes hand-made frames to a real host, while a normal caller
// shows that the others are still served and told who joined or left. In the last test the roles
// turn round: FakeHost answers a real Session with whatever the case supplies. Frames are built
// with the net encoders, so a case can be wrong in one chosen place and right elsewhere.
class HostilePeerTest : public SessionFixture {
protected:
    // The frame type is free, so a client can also send kinds that belong to the host, such as a
    // Welcome. Sender and target are 0, as no id has been given out yet.
    std::vector<std::uint8_t> Handshake(FrameType type, net::Guid app, std::uint32_t version, net::Guid instance,
                                        const std::string& name) const
    {
        return net::EncodeFrame(type, 0, 0, net::EncodeHandshake(net::Handshake{app, version, instance, name}));
    }

    // A good caller still joins, and its first news is its own record coming back through the host.
    void ExpectHostServesAGoodCaller()
    {
        SessionMessage none;
        // Checked before the good caller joins, because that join puts a message of its own in the
        // host's queue. A refused peer must leave no joined or left event.
        EXPECT_FALSE(host->Receive(none)) << "the host heard of a refused peer";
        auto good = Caller("Good");
        ASSERT_TRUE(good->IsOpen());
        ExpectEvent(*host, Session::kPlayerJoined, good->LocalPlayerId(), "Good");
        ASSERT_TRUE(SendText(*good, host->LocalPlayerId(), "c hello"));
        ExpectData(*host, good->LocalPlayerId(), host->LocalPlayerId(), "c hello");
    }

    // The first part is taken by value and extended, so the caller's own bytes stay as they were
    // and calls can be nested.
    static std::vector<std::uint8_t> Cat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// Only the four length bytes, lowest first: 0x7FFFFFFF gives FF FF FF 7F. With nothing after them,
// a host must judge the frame by its length alone.
std::vector<std::uint8_t> Length(std::uint32_t n)
{
    return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
            static_cast<std::uint8_t>(n >> 24)};
}

}  // namespace

TEST_F(HostilePeerTest, TheHostClosesOnABadOrMissingHandshake)
{
    StartHost();
    // The host must be running first, since its instance id is needed to make both the right id
    // and a wrong one.
    const net::Guid otherApp = Other(kTestApp), otherInstance = Other(host->Instance());
    const net::Guid app = kTestApp, inst = host->Instance();
    // Cut by 3 bytes in one case below: the length then promises more than arrives, so the host
    // keeps waiting and, as with silence, closes only at the time-out.
    const auto hello = HelloFrame();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"silence", {}},
        {"a truncated hello", std::vector<std::uint8_t>(hello.begin(), hello.end() - 3)},
        {"another game's id", Handshake(FrameType::Hello, otherApp, net::kProtocolVersion, inst, "X")},
        {"another protocol version", Handshake(FrameType::Hello, app, net::kProtocolVersion + 1, inst, "X")},
        {"another session", Handshake(FrameType::Hello, app, net::kProtocolVersion, otherInstance, "X")},
        {"an enquiry of another version", Handshake(FrameType::Enquire, app, 0, {}, "")},
        {"a name of 80 bytes", Handshake(FrameType::Hello, app, net::kProtocolVersion, inst, std::string(80, 'n'))},
        {"a record before the hello", Cat(DataFrame(0, 0, "s0"), hello)},
        {"a host's welcome", Handshake(FrameType::Welcome, app, net::kProtocolVersion, inst, "")},
        {"an oversized length", Cat(Length(net::kMaxFrameLength + 1), std::vector<std::uint8_t>(64, 'x'))},
        {"an unknown type", {9, 0, 0, 0, 0xEE, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"NUL bytes", std::vector<std::uint8_t>(32, 0)},
    };
    for (const Case& c : cases) {
        // A new connection for each case, because the host closes the one before it.
        RawClient raw(port);
        ASSERT_TRUE(raw.Connected());
        // The result is not checked, since the host may close while the bytes are still being
        // written.
        raw.Write(c.bytes);
        // The handshake time-out is a second; a refused handshake closes at once.
        EXPECT_TRUE(raw.ClosedWithin(4s)) << c.what;
    }
    ExpectHostServesAGoodCaller();
}

TEST_F(HostilePeerTest, AJoinedPeerThatBreaksTheRulesHasLeft)
{
    StartHost();
    // A second, well-behaved player, who must hear of each rogue's leaving just as the host does.
    auto alice = Caller("Alice");
    ExpectEvent(*host, Session::kPlayerJoined, alice->LocalPlayerId(), "Alice");
    const net::Guid app = kTestApp, inst = host->Instance();
    struct Case {
        const char* what;
        // The frame shorter than its header claims length 3 where 9 is the least. The silent peer
        // is dropped because it sends no pings.
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"a record holding a NUL", net::EncodeFrame(FrameType::Data, 0, 0, std::vector<std::uint8_t>{'c', 0})},
        {"a second hello", Handshake(FrameType::Hello, app, net::kProtocolVersion, inst, "Again")},
        {"a host's news", net::EncodeFrame(FrameType::Joined, 77, 0, net::AsBytes("Ghost"))},
        {"an oversized length", Length(0x7FFFFFFF)},
        {"a frame shorter than its header", {3, 0, 0, 0, 5, 0, 0}},
        {"silence", {}},
    };
    for (const Case& c : cases) {
        RawClient raw(port);
        // An id of 0 means that the join failed. The id is kept because the events below must name
        // this rogue and not an earlier one.
        const std::uint32_t id = RawJoinBeside(raw, "Rogue", *alice);
        ASSERT_NE(0u, id) << c.what;
        raw.Write(c.bytes);
        EXPECT_TRUE(raw.ClosedWithin(4s)) << c.what;
        ExpectEvent(*host, Session::kPlayerLeft, id, "Rogue");
        ExpectEvent(*alice, Session::kPlayerLeft, id, "Rogue");
    }
    // Target 0 addresses everyone, so the host gets the record too. It shows that Alice's session
    // outlived all the rogues.
    ASSERT_TRUE(SendText(*alice, 0, "c still here"));
    ExpectData(*host, alice->LocalPlayerId(), 0, "c still here");
}

TEST_F(HostilePeerTest, SplitAndMergedFramesAndAForgedSender)
{
    StartHost();
    auto alice = Caller("Alice");
    const std::uint32_t h = host->LocalPlayerId(), a = alice->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, a, "Alice");

    // The hello and two records in one write, each record claiming the host as its sender.
    RawClient raw(port);
    // The host must keep the bytes that follow the hello and decode them once the join is done,
    // though they came in the same write.
    ASSERT_TRUE(raw.Write(Cat(Cat(HelloFrame("Merged"), DataFrame(h, 0, "one")), DataFrame(h, a, "two"))));
    const auto welcome = raw.ReadFrame();
    ASSERT_TRUE(welcome && welcome->type == FrameType::Welcome);
    // A welcome carries the new player's own id as its target.
    const std::uint32_t r = welcome->target;
    // Then a record one byte at a time.
    const auto three = DataFrame(0, h, "three");
    for (std::uint8_t byte : three) {
        ASSERT_TRUE(raw.Write(std::span(&byte, 1)));
        std::this_thread::sleep_for(1ms);
    }
    ExpectEvent(*host, Session::kPlayerJoined, r, "Merged");
    // The record claimed to come from h but arrives as from r: the host puts in the sender's real
    // id. The host sees "one" and "three" but not "two", which was sent to Alice alone.
    ExpectData(*host, r, 0, "one");
    ExpectData(*host, r, h, "three");
    ExpectEvent(*alice, Session::kPlayerJoined, r, "Merged");
    ExpectData(*alice, r, 0, "one");
    // Alice gets "one", sent to everyone, and "two", sent to her, but not "three", which was for
    // the host.
    ExpectData(*alice, r, a, "two");
}

TEST_F(HostilePeerTest, AFloodIsReadOnlyAsFastAsItIsTakenAndOthersAreStillServed)
{
    SessionOptions o = FastOptions();
    // 256 KiB is about 16 of the 16 KiB records sent below, so the limit is reached early in the
    // flood.
    o.pendingLimit = 256 * 1024;
    o.silenceTimeout = 20s;  // the raw client sends no pings
    StartHost(o);
    auto alice = Caller("Alice");
    const std::uint32_t h = host->LocalPlayerId(), a = alice->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, a, "Alice");
    RawClient raw(port);
    const std::uint32_t r = RawJoinBeside(raw, "Flood", *alice);
    ASSERT_NE(0u, r);

    constexpr int kRecords = 2048;  // 32 MiB, past what the sockets buffer
    const std::string body(16 * 1024, 'f');
    // Set by the flood thread and read by the test thread while both run, hence atomic.
    std::atomic<bool> written{false};
    std::thread flood([&] {
        bool ok = true;
        // Once the host stops reading and the socket buffers are full, Write blocks, which holds
        // this loop until the host takes records again.
        for (int i = 0; i < kRecords && ok; ++i)
            ok = raw.Write(DataFrame(r, h, std::to_string(i) + " " + body));
        written = ok;
    });

    // Nothing is taken: the host stops reading the flood near the limit...
    for (int i = 0; i < 500 && host->WaitingBytes() < o.pendingLimit; ++i) std::this_thread::sleep_for(10ms);
    // The wait above lasts at most 500 x 10 ms, or 5 seconds. The writer must still be stuck by
    // then, with most of its 32 MiB unsent.
    EXPECT_FALSE(written);
    // The host may overshoot by what it had already read: up to 256 + 128 = 384 KiB is accepted.
    EXPECT_LE(host->WaitingBytes(), o.pendingLimit + 128 * 1024);
    EXPECT_GE(host->WaitingBytes(), o.pendingLimit);
    // ...while the good caller is still served both ways.
    ASSERT_TRUE(SendText(*host, a, "d to alice"));
    ExpectData(*alice, h, a, "d to alice");
    ASSERT_TRUE(SendText(*alice, h, "c from alice"));

    int next = 0;
    bool aliceSeen = false;
    // Alice's record can turn up anywhere among the flood, so the loop ends only when it and all
    // 2048 flood records have been taken.
    while (next < kRecords || !aliceSeen) {
        const auto m = Next(*host);
        ASSERT_TRUE(m) << "record " << next;
        if (m->from == a) {
            aliceSeen = true;
            continue;
        }
        ASSERT_EQ(r, m->from);
        // The number in front of each body must match the count, which rules out lost, repeated or
        // reordered records across the pause.
        ASSERT_EQ(std::to_string(next) + " " + body, std::string(m->data.begin(), m->data.end()));
        ++next;
    }
    // Joined only after the queue was drained. Before that the writer could still be blocked, and
    // the join would not return.
    flood.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(0u, host->WaitingBytes());
}

namespace {

// A fake host: accepts one caller, reads its hello and answers with what the test gives.
class FakeHost {
public:
    // The socket is bound and listening before the thread starts, so the port is known and a
    // caller can connect at once, even if accept has not been reached yet.
    explicit FakeHost(std::function<std::vector<std::uint8_t>(const net::Handshake&)> answer)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname reads it back
        // below.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 1);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // The answer is captured by copy because the constructor's parameter is gone by the time a
        // caller arrives.
        thread = std::thread([this, answer] {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0)
                return;
            std::vector<std::uint8_t> in;
            std::uint8_t buf[4096];
            net::Frame f;
            std::size_t used = 0;
            // The hello may arrive in pieces, so bytes are added until the decoder stops asking
            // for more or the caller closes.
            while (net::DecodeFrame(in, f, used) == net::DecodeStatus::Incomplete) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                in.insert(in.end(), buf, buf + n);
            }
            if (auto hello = net::ParseHandshake(f.payload)) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
                // signal that would end the test program. An empty answer sends nothing and leaves
                // the caller waiting.
                const auto bytes = answer(*hello);
                ::send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            }
            // Stay until the caller goes.
            while (::recv(c, buf, sizeof buf, 0) > 0) {
            }
            ::close(c);
        });
    }
    // The shutdown wakes a thread still waiting in accept. The descriptor is closed only after the
    // join, so its number cannot be reused while the thread may still use it.
    ~FakeHost()
    {
        ::shutdown(fd, SHUT_RDWR);
        thread.join();
        ::close(fd);
    }
    std::uint16_t port = 0;

private:
    int fd = -1;
    std::thread thread;
};

}  // namespace

TEST(FakeHostTest, ACallerRefusesAWrongAnswerAndLosesAHostThatBreaksTheRules)
{
    // Returns an answer function that holds its values by copy. It repeats the instance from the
    // hello, so a refusal comes from the field the case got wrong and not from the session id.
    const auto welcome = [](net::Guid app, std::uint32_t version, std::uint32_t host, std::uint32_t you) {
        return [=](const net::Handshake& hello) {
            net::Handshake w{app, version, hello.instance, "Tarvel '51"};
            return net::EncodeFrame(FrameType::Welcome, host, you, net::EncodeHandshake(w));
        };
    };
    const net::Guid otherApp = Other(kTestApp);
    const net::Guid inst = {1, 2, 3};
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>(const net::Handshake&)> answer;
    } refused[] = {
        {"no answer", [](const net::Handshake&) { return std::vector<std::uint8_t>{}; }},
        {"another game", welcome(otherApp, net::kProtocolVersion, 1, 2)},
        {"another version", welcome(kTestApp, 7, 1, 2)},
        {"the id 0", welcome(kTestApp, net::kProtocolVersion, 1, 0)},
        {"the id of nobody", welcome(kTestApp, net::kProtocolVersion, 1, Session::kNobody)},
        {"the host's own id", welcome(kTestApp, net::kProtocolVersion, 5, 5)},
        {"a record before the welcome",
         [](const net::Handshake&) { return net::EncodeFrame(FrameType::Data, 1, 0, net::AsBytes("s0")); }},
    };
    for (const Case& c : refused) {
        FakeHost fake(c.answer);
        // Declared after the fake host and so destroyed first. That closes the connection, which
        // ends the fake's last read loop and lets its destructor join the thread.
        Session caller(kTestApp, 0, FastOptions());
        // With no answer the connection stays open, so Join must give up by its own time limit.
        EXPECT_FALSE(caller.Join("127.0.0.1", fake.port, inst, "Caller")) << c.what;
        EXPECT_FALSE(caller.IsOpen()) << c.what;
    }

    // Joined, then a frame a host may not send: the session is lost.
    const std::vector<std::uint8_t> broken[] = {
        net::EncodeFrame(FrameType::Data, 1, 0, std::vector<std::uint8_t>{'s', 0}),
        net::EncodeFrame(FrameType::Data, 0, 2, net::AsBytes("s0")),
        net::EncodeFrame(FrameType::Joined, Session::kNobody, 0, net::AsBytes("Ghost")),
        net::EncodeFrame(FrameType::Hello, 1, 2, std::vector<std::uint8_t>(36, 1)),
    };
    // In order: data holding a NUL, data from sender 0, a player joining under the id of nobody,
    // and a hello sent by the host.
    for (const auto& bad : broken) {
        // Capturing by reference works because the fake's destructor joins its thread before bad
        // and welcome go away.
        FakeHost rogue([&](const net::Handshake& hello) {
            auto bytes = welcome(kTestApp, net::kProtocolVersion, 1, 2)(hello);
            // Sent together with the welcome, so the bad frame may already have arrived when Join
            // returns. Join must still succeed, and the fault is reported afterwards.
            bytes.insert(bytes.end(), bad.begin(), bad.end());
            return bytes;
        });
        Session caller(kTestApp, 0, FastOptions());
        ASSERT_TRUE(caller.Join("127.0.0.1", rogue.port, inst, "Caller"));
        // The id comes from the target of the welcome, which is 2 here.
        EXPECT_EQ(2u, caller.LocalPlayerId());
        SessionMessage m;
        ASSERT_TRUE(caller.WaitForMessage(5s) && caller.Receive(m));
        // The first message is the loss itself, so the bad frame was not passed on as a record or
        // a joined player.
        EXPECT_EQ(Session::kSessionLost, m.systemType);
        EXPECT_FALSE(caller.IsOpen());
    }
}
