// Hosts and callers on 127.0.0.1: enumeration, ids, who receives what and
// under which sender, joins and leaves, a lost host, keep-alive and closing.

#include <chrono>
#include <set>
#include <thread>

#include "SessionFixture.h"

using namespace std::chrono_literals;

namespace {

// Runs real Session objects against each other over loopback TCP inside one process. A host starts
// first, because callers take the port and the instance from it; callers then join, and each inbox
// is read in order. Next() takes whatever is at the front, so an event left unread is what the
// following check on that inbox would get. Raw clients take the part of peers that a Session would
// not play: one that never reads, one that stays silent, one that sends records Session::Send
// refuses.
class SessionTest : public SessionFixture {};

}  // namespace

TEST_F(SessionTest, EnumerationAsksOneHostForItsSession)
{
    StartHost();
    Session caller(kTestApp, 0, FastOptions());
    std::vector<SessionInfo> found;
    ASSERT_TRUE(caller.EnumerateSessions("127.0.0.1", port, found));
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("Tarvel '51", found[0].name);
    EXPECT_EQ(host->Instance(), found[0].instance);

    // Another game is not answered; an empty port ends the list at once.
    Session stranger(Other(kTestApp), 0, FastOptions());
    // No answer is not an error: the call succeeds with an empty list. `found` still holds the
    // entry of the first enquiry, so this also shows that old results are cleared.
    EXPECT_TRUE(stranger.EnumerateSessions("127.0.0.1", port, found));
    EXPECT_TRUE(found.empty());
    // `port` keeps its number after the close, so the next enquiry goes to a port where the host
    // no longer listens.
    host->Close();
    EXPECT_TRUE(caller.EnumerateSessions("127.0.0.1", port, found));
    EXPECT_TRUE(found.empty());
}

TEST_F(SessionTest, JoinsGetUniqueIdsAndOnlyTheMembersAlreadyInHearOfThem)
{
    StartHost();
    const std::uint32_t hostId = host->LocalPlayerId();
    auto alice = Caller("Alice");
    auto bob = Caller("Bob");
    ASSERT_TRUE(alice->IsOpen() && bob->IsOpen());
    EXPECT_FALSE(alice->IsHost());
    EXPECT_EQ("Tarvel '51", alice->SessionName());
    // A set drops duplicates, so a size of 3 proves the three ids differ.
    const std::set<std::uint32_t> ids = {hostId, alice->LocalPlayerId(), bob->LocalPlayerId()};
    EXPECT_EQ(3u, ids.size());
    EXPECT_FALSE(ids.count(Session::kAllPlayers) || ids.count(Session::kNobody));

    // Alice's Join has returned before Bob's begins, which fixes the order of these two events.
    ExpectEvent(*host, Session::kPlayerJoined, alice->LocalPlayerId(), "Alice");
    ExpectEvent(*host, Session::kPlayerJoined, bob->LocalPlayerId(), "Bob");
    ExpectEvent(*alice, Session::kPlayerJoined, bob->LocalPlayerId(), "Bob");
    // Bob hears neither of himself nor of those before him: the host's record comes first.
    ASSERT_TRUE(SendText(*host, bob->LocalPlayerId(), "s0"));
    // ExpectData takes the next message and wants systemType 0, so a join event queued ahead of
    // "s0" would fail here.
    ExpectData(*bob, hostId, bob->LocalPlayerId(), "s0");
}

TEST_F(SessionTest, MessagesReachTheirTargetsUnderTheSendersOwnId)
{
    StartHost();
    auto alice = Caller("Alice");
    auto bob = Caller("Bob");
    const std::uint32_t h = host->LocalPlayerId(), a = alice->LocalPlayerId(), b = bob->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, a, "Alice");
    ExpectEvent(*host, Session::kPlayerJoined, b, "Bob");
    ExpectEvent(*alice, Session::kPlayerJoined, b, "Bob");

    // Target 0 means all players but the sender; the other targets name one player.
    ASSERT_TRUE(SendText(*alice, 0, "c all"));
    ASSERT_TRUE(SendText(*alice, b, "c to bob"));
    ASSERT_TRUE(SendText(*bob, h, "j to host"));
    ASSERT_TRUE(SendText(*host, 0, "A from host"));
    ASSERT_TRUE(SendText(*host, a, "d to alice"));

    using R = Record;
    // Two senders may arrive in either order, so the records are compared as a multiset. If "c to
    // bob" also came up at the host, a record would be left over and the host's next ExpectEvent
    // would fail.
    EXPECT_EQ((std::multiset<R>{R{a, 0, "c all"}, R{b, h, "j to host"}}), Collect(*host, 2));
    EXPECT_EQ((std::multiset<R>{R{a, 0, "c all"}, R{a, b, "c to bob"}, R{h, 0, "A from host"}}), Collect(*bob, 3));
    // Alice's own broadcast never comes back to her.
    ExpectData(*alice, h, 0, "A from host");
    // Both of these come from the host, so their order is fixed and they can be checked one by
    // one.
    ExpectData(*alice, h, a, "d to alice");

    // Nobody sends to itself, to nobody, to a stranger, or what peers refuse.
    const std::uint8_t nul[] = {'c', 0, 'x'};
    // Send itself reports these refusals, so no receiver needs to be watched.
    EXPECT_FALSE(SendText(*alice, a, "x"));
    EXPECT_FALSE(SendText(*alice, Session::kNobody, "x"));
    EXPECT_FALSE(SendText(*host, h, "x"));
    EXPECT_FALSE(SendText(*host, 12345, "x"));
    EXPECT_FALSE(host->Send(0, nul));
    EXPECT_FALSE(alice->Send(0, nul));

    // A record that only goes to the sender reaches nobody.
    RawClient raw(port);
    const std::uint32_t r = RawJoin(raw);
    ASSERT_NE(0u, r);
    ExpectEvent(*host, Session::kPlayerJoined, r, "Raw");
    // Written as raw frames because Session::Send refuses such targets. "after" follows on the
    // same connection, so once the host has it, the two before it have been dealt with.
    ASSERT_TRUE(raw.Write(DataFrame(r, r, "to itself")));
    ASSERT_TRUE(raw.Write(DataFrame(r, Session::kNobody, "to nobody")));
    ASSERT_TRUE(raw.Write(DataFrame(r, h, "after")));
    ExpectData(*host, r, h, "after");
    // ReadFrame skips pings. Silence for 300 ms passes, and so does a frame of another type; just
    // a data frame would mean that a record came back.
    const auto back = raw.ReadFrame(300ms);
    EXPECT_TRUE(!back || back->type != net::FrameType::Data);
}

TEST_F(SessionTest, AClosingCallerIsALeaveForTheOthersAfterItsLastRecord)
{
    StartHost();
    auto alice = Caller("Alice");
    auto bob = Caller("Bob");
    const std::uint32_t a = alice->LocalPlayerId(), b = bob->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, a, "Alice");
    ExpectEvent(*host, Session::kPlayerJoined, b, "Bob");
    ExpectEvent(*alice, Session::kPlayerJoined, b, "Bob");

    ASSERT_TRUE(SendText(*bob, 0, "c bye"));
    // Closing right after Send puts the order to the test: the last record must still go out, and
    // both remaining members must see it before the leave.
    bob->Close();
    EXPECT_FALSE(bob->IsOpen());
    EXPECT_FALSE(SendText(*bob, 0, "late"));
    ExpectData(*host, b, 0, "c bye");
    ExpectEvent(*host, Session::kPlayerLeft, b, "Bob");
    ExpectData(*alice, b, 0, "c bye");
    ExpectEvent(*alice, Session::kPlayerLeft, b, "Bob");
    // Once the leave has been reported, Bob's id is as unknown to the host as a stranger's.
    EXPECT_FALSE(SendText(*host, b, "gone"));
}

TEST_F(SessionTest, CallersLoseTheSessionWithTheHostAndCloseJoinsTheThread)
{
    SessionOptions patient = FastOptions();
    // The deaf peer sends nothing after its hello. Under the usual limit of 1 s the host could
    // drop it before the close, and there would be no unsent data left to hold the close up.
    patient.silenceTimeout = 60s;
    StartHost(patient);
    auto alice = Caller("Alice");
    auto bob = Caller("Bob");
    ExpectEvent(*alice, Session::kPlayerJoined, bob->LocalPlayerId(), "Bob");

    // A peer that never reads does not hold the close up.
    RawClient deaf(port);
    const std::uint32_t d = RawJoin(deaf);
    ASSERT_NE(0u, d);
    // Eight sends of 4 MiB make 32 MiB that nobody reads, so that data is still waiting for the
    // deaf peer when the host closes.
    const std::string big(4 * 1024 * 1024, 'x');
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(SendText(*host, d, big));

    const auto start = std::chrono::steady_clock::now();
    host->Close();
    // The bound of 3 s lies far below the silence limit of 60 s, so a close that waited for that
    // limit would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_FALSE(host->IsOpen());
    SessionMessage none;
    // The host's join events were never read, so this shows that a closed session hands out
    // nothing, even if messages had been waiting.
    EXPECT_FALSE(host->Receive(none));

    for (Session* s : {alice.get(), bob.get()}) {
        SessionMessage m;
        // The deaf peer's join may be queued here as well. If nothing comes, Next gives up after 5
        // s and the assertion ends the test, so the loop cannot spin.
        do {
            const auto next = Next(*s);
            ASSERT_TRUE(next);
            m = *next;
        } while (m.systemType != Session::kSessionLost);  // Bob's join and leave may come first
        EXPECT_EQ(0u, m.from);
        EXPECT_FALSE(s->IsOpen());
        EXPECT_FALSE(SendText(*s, 0, "x"));
    }
    // A session is used once.
    EXPECT_FALSE(host->Host(0, "again", "Host"));
}

TEST_F(SessionTest, PingsKeepAnIdleCallerWhileASilentOneIsDropped)
{
    StartHost(TestClockOptions());
    auto alice = Caller("Alice");
    const std::uint32_t a = alice->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, a, "Alice");
    RawClient quiet(port);
    const std::uint32_t q = RawJoinBeside(quiet, "Quiet", *alice);
    ASSERT_NE(0u, q);

    // The host's clock moves on past the silence limit in two steps; Alice
    // is heard between them, the quiet peer never.
    const auto limit = TestClockOptions().silenceTimeout;
    // The limit is 20 s, so each step is 12 s. One step stays below it; two make 24 s, which is
    // too long for the quiet peer, while Alice was heard 12 s ago.
    MoveHostClock(limit * 3 / 5);
    ASSERT_TRUE(SendText(*alice, 0, "heard"));
    // The host must have read "heard" before the clock moves again; otherwise Alice's silence
    // could be counted from before the first step too.
    ExpectData(*host, a, 0, "heard");
    MoveHostClock(limit * 3 / 5);
    ExpectEvent(*host, Session::kPlayerLeft, q, "Quiet");
    ExpectEvent(*alice, Session::kPlayerLeft, q, "Quiet");
    // Pings still on their way to the quiet peer are read and dropped until the connection ends.
    EXPECT_TRUE(quiet.ClosedWithin(2s));
    ASSERT_TRUE(SendText(*alice, 0, "still here"));
    ExpectData(*host, a, 0, "still here");
    EXPECT_TRUE(alice->IsOpen());
}

TEST_F(SessionTest, JoinFailsForAnotherGameOrSessionOrNoHost)
{
    StartHost();
    Session wrongGame(Other(kTestApp), 0, FastOptions());
    // Port and instance are right here, so the other application id alone makes the join fail. The
    // next case changes just the instance.
    EXPECT_FALSE(wrongGame.Join("127.0.0.1", port, host->Instance(), "W"));
    Session wrongSession(kTestApp, 0, FastOptions());
    EXPECT_FALSE(wrongSession.Join("127.0.0.1", port, Other(host->Instance()), "W"));
    EXPECT_FALSE(wrongSession.LastError().empty());
    Session tooLong(kTestApp, 0, FastOptions());
    // All ids match; the name of 80 characters is what gets refused.
    EXPECT_FALSE(tooLong.Join("127.0.0.1", port, host->Instance(), std::string(80, 'n')));

    const std::uint16_t empty = port;
    host->Close();
    Session nobody(kTestApp, 0, FastOptions());
    // The host object outlives its Close, so its instance can still be asked for; what is gone is
    // the listener.
    EXPECT_FALSE(nobody.Join("127.0.0.1", empty, host->Instance(), "N"));
}

TEST_F(SessionTest, HostingOnAPortInUseFails)
{
    StartHost();
    Session second(kTestApp, 0, FastOptions());
    // Passes the fixture's port in place of 0, which would let the system pick a free one.
    EXPECT_FALSE(second.Host(port, "Tarvel '51", "Second"));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_NE(std::string::npos, second.LastError().find(std::to_string(port)));
}

TEST_F(SessionTest, AHostThatForwardsPassesOnOnlyWhatItsWindowForwards)
{
    SessionOptions o = FastOptions();
    // With this option the host does not pass callers' records on by itself: they wait in its
    // inbox until Forward is called.
    o.hostForwards = true;
    StartHost(o);
    auto alice = Caller("Alice");
    const std::uint32_t h = host->LocalPlayerId(), a = alice->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, a, "Alice");
    auto bob = Caller("Bob");
    const std::uint32_t b = bob->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, b, "Bob");
    ExpectEvent(*alice, Session::kPlayerJoined, b, "Bob");

    // What goes to every player reaches only the admitted members.
    EXPECT_FALSE(host->AdmitPlayer(h));
    ASSERT_TRUE(host->AdmitPlayer(a));
    // Bob has not been admitted, so the broadcast passes him by and his first data is "to bob". A
    // record sent to him by id needs no admission.
    ASSERT_TRUE(SendText(*host, 0, "to all"));
    ASSERT_TRUE(SendText(*host, b, "to bob"));
    ExpectData(*alice, h, 0, "to all");
    ExpectData(*bob, h, b, "to bob");

    // Everything Bob sends waits at the host, also what is meant for Alice alone.
    ASSERT_TRUE(SendText(*bob, 0, "refused"));
    ASSERT_TRUE(SendText(*bob, a, "for alice"));
    ASSERT_TRUE(SendText(*bob, 0, "accepted"));
    // The three variables are initialised from left to right, and Bob's records come over one
    // connection, so each name gets the record it stands for.
    const auto refused = Next(*host), forAlice = Next(*host), accepted = Next(*host);
    ASSERT_TRUE(refused && forAlice && accepted);
    EXPECT_EQ(a, forAlice->to);
    // "refused" is deliberately not forwarded. It was sent first, so had it been passed on by
    // itself, Alice would find it ahead of "for alice".
    EXPECT_TRUE(host->Forward(*forAlice));
    EXPECT_TRUE(host->Forward(*accepted));
    // Alice hears only the forwarded ones, in order, under Bob's id.
    ExpectData(*alice, b, a, "for alice");
    ExpectData(*alice, b, 0, "accepted");
    ASSERT_TRUE(SendText(*host, a, "last"));
    // Finding "last" directly behind the forwarded records shows that nothing else was queued for
    // her.
    ExpectData(*alice, h, a, "last");

    // Nothing is forwarded for the host itself, for nobody, or for a member that has gone.
    SessionMessage own = *accepted;
    own.from = h;
    EXPECT_FALSE(host->Forward(own));
    bob->Close();
    ExpectEvent(*host, Session::kPlayerLeft, b, "Bob");
    // The saved copy still names Bob as its sender, but he is no longer a member.
    EXPECT_FALSE(host->Forward(*accepted));
    Session plain(kTestApp, 0, FastOptions());
    EXPECT_FALSE(plain.Forward(*accepted));
}

TEST_F(SessionTest, ReceivePassesOverAPlayerAndTheEventsAboutIt)
{
    SessionOptions o = FastOptions();
    o.hostForwards = true;
    StartHost(o);
    auto alice = Caller("Alice");
    const std::uint32_t a = alice->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, a, "Alice");
    auto bob = Caller("Bob");
    const std::uint32_t b = bob->LocalPlayerId();
    ExpectEvent(*host, Session::kPlayerJoined, b, "Bob");

    ASSERT_TRUE(SendText(*alice, 0, "a1"));
    ASSERT_TRUE(SendText(*alice, 0, "a2"));
    // Makes sure something of Alice's has reached the host before she closes.
    ASSERT_TRUE(host->WaitForMessage(5s));
    alice->Close();
    ASSERT_TRUE(SendText(*bob, 0, "b1"));
    // Waits up to 5 s (500 times 10 ms) for four messages: a1, a2, Alice's leave and b1. Bob's
    // record may fall anywhere among Alice's, as it comes over another connection.
    for (int i = 0; i < 500 && host->WaitingMessages() < 4; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(4u, host->WaitingMessages());

    const std::vector<std::uint32_t> passAlice{a};
    SessionMessage m;
    // Receive with a pass list looks past messages from or about those players and leaves them in
    // the inbox.
    ASSERT_TRUE(host->Receive(m, passAlice));
    EXPECT_EQ("b1", std::string(m.data.begin(), m.data.end()));
    // Three messages still wait, but all concern Alice, so there is nothing to hand out. False
    // therefore does not mean that the inbox is empty.
    EXPECT_FALSE(host->Receive(m, passAlice)) << "Alice's leaving came before her records";
    // Without the list the messages passed over come out in their old order, records before the
    // leave.
    ExpectData(*host, a, 0, "a1");
    ExpectData(*host, a, 0, "a2");
    ExpectEvent(*host, Session::kPlayerLeft, a, "Alice");
    EXPECT_EQ(0u, host->WaitingMessages());
}
