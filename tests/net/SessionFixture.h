#pragma once
// A host on 127.0.0.1 with short time-outs, callers that join it, and helpers
// that read what a session received.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "RawClient.h"
#include "platform/net/Session.h"

inline const net::Guid kTestApp = {0x54, 0x61, 0x72, 0x76, 0x65, 0x6C, 0x20, 0x35,
                                   0x31, 0x2D, 0x74, 0x65, 0x73, 0x74, 0x00, 0x01};

// Another id than `g`, for another game or session.
inline net::Guid Other(net::Guid g)
{
    g[0] ^= 0x80;
    return g;
}

inline SessionOptions FastOptions()
{
    SessionOptions o;
    o.handshakeTimeout = std::chrono::milliseconds(1000);
    o.pingInterval = std::chrono::milliseconds(50);
    o.silenceTimeout = std::chrono::milliseconds(1000);
    o.enumerateTimeout = std::chrono::milliseconds(2000);
    return o;
}

class SessionFixture : public ::testing::Test {
protected:
    // Fast options whose silence limit follows hostClock, which a test moves
    // on instead of waiting.
    SessionOptions TestClockOptions()
    {
        SessionOptions o = FastOptions();
        // Long enough that a busy machine never reaches it by itself.
        o.silenceTimeout = std::chrono::seconds(20);
        o.clock = [this] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(hostClock.load()); };
        return o;
    }

    void StartHost(SessionOptions o = FastOptions())
    {
        host = std::make_unique<Session>(kTestApp, 0, o);
        ASSERT_TRUE(host->Host(0, "Tarvel '51", "Host")) << host->LastError();
        port = host->LocalPort();
        ASSERT_NE(0, port);
    }

    std::unique_ptr<Session> Caller(const std::string& name, SessionOptions o = FastOptions())
    {
        auto s = std::make_unique<Session>(kTestApp, 0, o);
        EXPECT_TRUE(s->Join("127.0.0.1", port, host->Instance(), name)) << s->LastError();
        return s;
    }

    // The next message within a few seconds.
    static std::optional<SessionMessage> Next(Session& s)
    {
        SessionMessage m;
        if (s.WaitForMessage(std::chrono::seconds(5)) && s.Receive(m))
            return m;
        return std::nullopt;
    }

    static void ExpectData(Session& s, std::uint32_t from, std::uint32_t to, const std::string& text)
    {
        const auto m = Next(s);
        ASSERT_TRUE(m) << "no message '" << text << "'";
        EXPECT_EQ(0u, m->systemType) << text;
        EXPECT_EQ(from, m->from) << text;
        EXPECT_EQ(to, m->to) << text;
        EXPECT_EQ(text, std::string(m->data.begin(), m->data.end()));
    }

    static void ExpectEvent(Session& s, std::uint32_t type, std::uint32_t player, const std::string& name)
    {
        const auto m = Next(s);
        ASSERT_TRUE(m) << "no event " << type;
        EXPECT_EQ(0u, m->from);
        EXPECT_EQ(type, m->systemType);
        EXPECT_EQ(player, m->player);
        EXPECT_EQ(name, m->playerName);
        EXPECT_TRUE(m->data.empty());
    }

    // The next n records as {from, to, text}, when their senders differ and
    // so their order does not matter.
    using Record = std::tuple<std::uint32_t, std::uint32_t, std::string>;
    static std::multiset<Record> Collect(Session& s, int n)
    {
        std::multiset<Record> got;
        for (int i = 0; i < n; ++i) {
            const auto m = Next(s);
            if (!m)
                break;
            got.insert(Record{m->from, m->to, std::string(m->data.begin(), m->data.end())});
        }
        return got;
    }

    static bool SendText(Session& s, std::uint32_t to, const std::string& text)
    {
        return s.Send(to, net::AsBytes(text));
    }

    // A hello as a good caller writes it.
    std::vector<std::uint8_t> HelloFrame(const std::string& name = "Raw") const
    {
        net::Handshake h{kTestApp, net::kProtocolVersion, host->Instance(), name};
        return net::EncodeFrame(net::FrameType::Hello, 0, 0, net::EncodeHandshake(h));
    }

    static std::vector<std::uint8_t> DataFrame(std::uint32_t sender, std::uint32_t target, const std::string& text)
    {
        return net::EncodeFrame(net::FrameType::Data, sender, target, net::AsBytes(text));
    }

    // Joins a raw client; its id from the host's welcome (0 on failure).
    std::uint32_t RawJoin(RawClient& raw, const std::string& name = "Raw")
    {
        if (!raw.Write(HelloFrame(name)))
            return 0;
        const auto w = raw.ReadFrame();
        if (!w || w->type != net::FrameType::Welcome)
            return 0;
        return w->target;
    }

    // Joins a raw client while `member` is in; both it and the host hear of it.
    std::uint32_t RawJoinBeside(RawClient& raw, const std::string& name, Session& member)
    {
        const std::uint32_t id = RawJoin(raw, name);
        EXPECT_NE(0u, id) << name;
        ExpectEvent(*host, Session::kPlayerJoined, id, name);
        ExpectEvent(member, Session::kPlayerJoined, id, name);
        return id;
    }

    void MoveHostClock(std::chrono::milliseconds by) { hostClock += by.count(); }

    // Before the host, which reads it until it has closed.
    std::atomic<std::int64_t> hostClock{0};  // ms ahead of the steady clock
    std::unique_ptr<Session> host;
    std::uint16_t port = 0;
};
