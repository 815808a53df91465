// Two or three game processes on 127.0.0.1, each the main window without a
// display (netplay_driver), and raw peers that break the rules: a caller
// joins the host's battle, both play it, and both end with the same state.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../net/RawClient.h"
#include "multiplayer/DPlaySession.h"

using namespace std::chrono_literals;
using net::FrameType;

namespace {

// Plays whole games against each other as separate processes and compares the states they end
// with. Driver forks one game, writes text commands to its standard input and reads answer lines
// until "ok" or "fail". The fixture's StartHost must run before callers join, as it stores the
// port they use; a test then lets the processes settle, has them write their states to files and
// compares the text. Raw peers speak the frame protocol from the test process itself, to send what
// a proper game would not.
const bool kNoSigPipe = [] {
    ::signal(SIGPIPE, SIG_IGN);
    // The value just gives the initialiser something to return, so that it runs at start-up. With
    // SIGPIPE ignored, writing to a driver that has ended returns an error, which Write reports as
    // false, where the signal would kill the whole test run.
    return true;
}();

// A file that cannot be opened gives "", so two missing states would compare equal;
// ExpectSameState checks for an empty one first.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One game process and its command pipe.
class Driver {
public:
    Driver(const std::filesystem::path& folder, const std::string& name) : name(name)
    {
        // Each process gets its own configuration folder, so games running side by side do not
        // share settings. Names must therefore differ within a test.
        const std::filesystem::path config = folder / ("config_" + name);
        std::filesystem::create_directories(config);
        int in[2], out[2];
        // On failure pid and both descriptors stay -1; Write then returns false and each command
        // fails without touching a pipe.
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid = ::fork();
        // The child takes the pipes as standard input and output and closes the originals; if it
        // kept in[1], it would itself hold its input open. When execl fails, _exit ends the child
        // without running the test program's exit handlers or flushing its copied output buffers.
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            ::execl(NETPLAY_DRIVER, NETPLAY_DRIVER, TARVEL_BUILD_DATA, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // The parent has closed its copy of the child's output end, so a read returns 0 once the
        // child has gone, and ReadLine does not wait out its time.
        to = in[1];
        from = out[0];
    }
    ~Driver()
    {
        if (pid > 0) {
            Write("quit\n");
            // Allows up to 5 s (100 times 50 ms) for a proper exit. waitpid gives 0 while the
            // child runs; once it has been reaped here or in Running, the next call gives -1, so
            // the kill below is skipped.
            for (int i = 0; i < 100 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
            if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
        if (to >= 0) ::close(to);
        if (from >= 0) ::close(from);
    }
    // A copy would send "quit" and close the same descriptors a second time.
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs one command; its answer lines before "ok" go to `lines`. False on
    // "fail", an ended process or no answer within the time.
    bool Do(const std::string& command, std::vector<std::string>* lines = nullptr, int limitMs = 60000)
    {
        if (!Write(command + "\n")) return false;
        // One deadline covers the whole answer, so a stream of lines cannot extend it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            std::string line;
            if (!ReadLine(line, end)) {
                // Marks the test as failed at once, so a failure counts even where the caller
                // ignores the returned value, as History does.
                ADD_FAILURE() << name << ": no answer to '" << command << "'";
                return false;
            }
            if (line == "ok") return true;
            // Matches "fail" as a prefix, so the reason behind it on the line goes into the
            // report.
            if (line.rfind("fail", 0) == 0) {
                ADD_FAILURE() << name << ": " << line;
                return false;
            }
            if (lines) lines->push_back(line);
        }
    }
    // The word after `key` in the command's answer, or "".
    std::string Value(const std::string& command, const std::string& key)
    {
        std::vector<std::string> lines;
        if (!Do(command, &lines)) return "";
        for (const std::string& l : lines) {
            std::istringstream in(l);
            std::string word;
            // Scans word by word: in a line "turn 3 tomove 1", the key "tomove" gives "1". The
            // first match wins, and a key at the end of a line, with no word after it, gives
            // nothing.
            while (in >> word)
                if (word == key && in >> word) return word;
        }
        return "";
    }
    // An absent key or a word that is no number gives 0, the same as a real 0.
    int Number(const std::string& command, const std::string& key) { return std::atoi(Value(command, key).c_str()); }
    // Asking also reaps a process that has ended; waitpid then returns its pid, and -1 on later
    // calls, so the answer stays false.
    bool Running() const { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

private:
    bool Write(const std::string& text)
    {
        // A write that takes just part of the text counts as a failure; the rest is not sent.
        return to >= 0 && ::write(to, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    bool ReadLine(std::string& line, std::chrono::steady_clock::time_point end)
    {
        for (;;) {
            // Serves buffered text first. One read may bring "port 5000\nok\n": this call returns
            // "port 5000", the next one "ok" without touching the pipe, and an unfinished line
            // stays until its end arrives.
            const std::size_t nl = buffer.find('\n');
            if (nl != std::string::npos) {
                line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{from, POLLIN, 0};
            // The time left is tested before poll, because a negative time-out would make poll
            // wait without limit.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char chunk[4096];
            const ssize_t n = ::read(from, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    std::string name;
    pid_t pid = -1;
    int to = -1;
    int from = -1;
    std::string buffer;
};

class NetPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep parallel runs apart. Whatever an earlier process with the
        // same id left there is removed before the test begins.
        folder = std::filesystem::temp_directory_path() /
                 ("netplay_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // A failed test keeps its states to compare.
    void TearDown() override
    {
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }

    // The host with the orders battle at a free port.
    std::unique_ptr<Driver> StartHost()
    {
        auto host = std::make_unique<Driver>(folder, "host");
        EXPECT_TRUE(host->Do(std::string("scenario ") + TARVEL_TEST_DATA "/scn/orders.scn"));
        // Number gives 0 when no port was answered, so the check below also catches a host that
        // failed to start.
        port = static_cast<std::uint16_t>(host->Number("host", "port"));
        EXPECT_NE(0, port);
        return host;
    }
    // A caller of the other side that has joined and holds the host's battle.
    std::unique_ptr<Driver> JoinCaller(const std::string& name)
    {
        auto caller = std::make_unique<Driver>(folder, name);
        EXPECT_TRUE(caller->Do("call " + std::to_string(port) + " " + name + " 0"));
        EXPECT_TRUE(caller->Do("wait-title 10000"));
        return caller;
    }
    // A caller of that side that has joined and holds the host's battle.
    std::unique_ptr<Driver> JoinCallerOfSide(const std::string& name, int side)
    {
        auto caller = std::make_unique<Driver>(folder, name);
        // The last word works the other way round from `side`: 1 puts the caller on side 0 and 0
        // puts it on side 1, as in JoinCaller.
        EXPECT_TRUE(caller->Do("call " + std::to_string(port) + " " + name + (side == 0 ? " 1" : " 0")));
        EXPECT_TRUE(caller->Do("wait-title 10000"));
        return caller;
    }
    // The Comm Dialog's lines.
    static std::vector<std::string> History(Driver& d)
    {
        std::vector<std::string> lines, out;
        d.Do("history", &lines);
        // Only lines marked with "| " are history text; the mark is cut off, so Holds can compare
        // whole lines.
        for (const std::string& l : lines)
            if (l.rfind("| ", 0) == 0) out.push_back(l.substr(2));
        return out;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string State(Driver& d, const std::string& file)
    {
        const std::filesystem::path path = folder / file;
        // The driver answers "ok" before the file is read here. The files stay in the test's
        // folder, so each state to be kept needs its own name.
        EXPECT_TRUE(d.Do("state " + path.string()));
        return ReadAll(path);
    }
    // Each side plays its phases until the turn changes; the Axis stack on
    // the road marches to Ostrel in the Axis movement phase.
    void PlayAFullTurn(Driver& host, Driver& caller)
    {
        const int firstTurn = host.Number("status", "turn");
        bool moved = false;
        // Sixteen steps bound the loop in case the turn never changes; the last check below then
        // reports it.
        for (int step = 0; step < 16 && host.Number("status", "turn") == firstTurn; ++step) {
            const int side = host.Number("status", "tomove");
            Driver& mover = side == 0 ? host : caller;
            Driver& other = side == 0 ? caller : host;
            // Exactly one machine may have control in each step, so both are asked.
            ASSERT_EQ(1, mover.Number("status", "control")) << "step " << step;
            ASSERT_EQ(0, other.Number("status", "control")) << "step " << step;
            // The march is ordered once, at side 1's first phase 0; `moved` keeps later steps from
            // repeating it.
            if (side == 1 && !moved && mover.Number("status", "phase") == 0) {
                ASSERT_TRUE(mover.Do("move 3 14 7 14 2"));
                moved = true;
            }
            ASSERT_TRUE(mover.Do("next"));
            // Joins the mover's new clock into one argument list: turn 3, side 1, phase 0 become
            // "wait-turn 3 1 0 10000". Without this wait the next step could question a machine
            // that is still behind.
            const std::string clock = mover.Value("status", "turn") + " " + mover.Value("status", "tomove") + " " +
                                      mover.Value("status", "phase");
            ASSERT_TRUE(other.Do("wait-turn " + clock + " 10000")) << "the other machine did not follow to " << clock;
        }
        // Without a march, equal states would say little about whether moves are carried across.
        EXPECT_TRUE(moved);
        EXPECT_NE(firstTurn, host.Number("status", "turn"));
    }
    void ExpectSameState(Driver& host, Driver& caller)
    {
        // Both must come to rest first, or a record still under way would make the states differ
        // by timing alone.
        EXPECT_TRUE(host.Do("settle 300"));
        EXPECT_TRUE(caller.Do("settle 300"));
        const std::string a = State(host, "host.txt"), b = State(caller, "caller.txt");
        EXPECT_FALSE(a.empty());
        // Comparing inside EXPECT_TRUE keeps two whole states out of the log; on failure the files
        // remain in the folder.
        EXPECT_TRUE(a == b) << "the host's and the caller's states differ";
    }

    std::filesystem::path folder;
    std::uint16_t port = 0;
};

// ---- A raw peer ----

std::vector<std::uint8_t> HandshakeFrame(FrameType type, const net::Guid& instance, const std::string& name)
{
    // Serves for enquiry and hello alike: both carry the same handshake and differ in the frame
    // type.
    net::Handshake h{DPlaySession::kApplicationGuid, net::kProtocolVersion, instance, name};
    return net::EncodeFrame(type, 0, 0, net::EncodeHandshake(h));
}

std::vector<std::uint8_t> DataFrame(std::uint32_t sender, std::uint32_t target, const std::string& text)
{
    return net::EncodeFrame(FrameType::Data, sender, target, net::AsBytes(text));
}

// The host's session instance, from an enquiry.
net::Guid HostInstance(std::uint16_t port)
{
    // Uses a connection of its own that closes on return, so the later join starts on a fresh one.
    // `none` fills the enquiry, which cannot know the instance yet, and is also the result on
    // failure.
    RawClient raw(port);
    net::Guid none{};
    if (!raw.Write(HandshakeFrame(FrameType::Enquire, none, ""))) return none;
    const auto answer = raw.ReadFrame();
    if (!answer || answer->type != FrameType::SessionInfo) return none;
    const auto h = net::ParseHandshake(answer->payload);
    return h ? h->instance : none;
}

// Joins the raw client; its id (0 on failure).
std::uint32_t RawJoin(RawClient& raw, const net::Guid& instance, const std::string& name)
{
    if (!raw.Write(HandshakeFrame(FrameType::Hello, instance, name))) return 0;
    const auto w = raw.ReadFrame();
    // The host assigns the id and sends it as the target of its welcome.
    return w && w->type == FrameType::Welcome ? w->target : 0;
}

}  // namespace

TEST_F(NetPlayTest, TheCallerJoinsTheHostsBattleAndBothHoldTheSameState)
{
    auto host = StartHost();
    auto caller = JoinCaller("Caller");
    // The two ends report different modes: 2 for the machine that called, 1 for the one that
    // hosts.
    EXPECT_EQ("2", caller->Value("status", "mode"));
    EXPECT_EQ("1", caller->Value("status", "local")) << "the caller plays the other side";
    EXPECT_EQ("1", host->Value("status", "mode"));
    ExpectSameState(*host, *caller);
}

TEST_F(NetPlayTest, EachSidePlaysItsPhasesAndBothEndTheTurnAlike)
{
    auto host = StartHost();
    auto caller = JoinCaller("Caller");
    PlayAFullTurn(*host, *caller);
    ExpectSameState(*host, *caller);
}

TEST_F(NetPlayTest, MalformedFramesAndAFloodLeaveTheHostUpAndItsBattleUntouched)
{
    auto host = StartHost();
    const std::string before = State(*host, "before.txt");
    const net::Guid instance = HostInstance(port);

    // The first three are written byte by byte, since EncodeFrame is for proper frames. The last
    // is well formed and wrong only because no handshake went before it.
    const std::vector<std::vector<std::uint8_t>> closing = {
        {3, 0, 0, 0, 5, 1, 2},                                   // shorter than any frame
        {0xFF, 0xFF, 0xFF, 0x7F, 5, 0, 0, 0, 0, 0, 0, 0, 0},     // far past the length cap
        {20, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0},               // an unknown type
        DataFrame(0, 0, "p"),                                    // a record before any handshake
    };
    for (const auto& bytes : closing) {
        RawClient raw(port);
        ASSERT_TRUE(raw.Connected());
        // The result is ignored on purpose, as the host may close while bytes are still being
        // written. The check is ClosedWithin, which counts a reset as closed too.
        raw.Write(bytes);
        EXPECT_TRUE(raw.ClosedWithin(3000ms)) << "the host kept a peer that sent " << bytes.size() << " bad bytes";
    }
    {
        // Half a handshake, then the peer goes.
        RawClient raw(port);
        // Needs a name of its own, because the span below only points into it. The destructor
        // closes the socket at the end of the block, leaving the host with half a frame.
        const auto hello = HandshakeFrame(FrameType::Hello, instance, "Half");
        raw.Write(std::span(hello).first(hello.size() / 2));
    }
    {
        // A joined peer whose record holds a NUL is dropped before anything of it is applied.
        RawClient raw(port);
        ASSERT_NE(0u, RawJoin(raw, instance, "Nul"));
        std::vector<std::uint8_t> payload = {'p', 0, 'p'};
        // Unlike the record in the list above, this one comes from a joined peer, so its content
        // is what gets the connection closed.
        raw.Write(net::EncodeFrame(FrameType::Data, 0, 0, payload));
        EXPECT_TRUE(raw.ClosedWithin(3000ms));
    }
    {
        // A flood of records no row applies, as fast as the host takes them.
        RawClient raw(port);
        ASSERT_NE(0u, RawJoin(raw, instance, "Flood"));
        const std::string big(64 * 1024, 'O');
        // 400 records of 64 KiB come to 25 MiB. The socket blocks when its buffers are full, so
        // getting through the loop means that the host keeps reading and does not drop the peer.
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(raw.Write(DataFrame(0, 0, big)));
        raw.Write(DataFrame(0, 0, "O end"));
    }
    // Lets the host work through what has arrived; comparing earlier could find the battle
    // unchanged only because the records were still waiting.
    ASSERT_TRUE(host->Do("settle 500"));
    ASSERT_TRUE(host->Running());
    EXPECT_EQ("1", host->Value("status", "mode"));
    EXPECT_TRUE(before == State(*host, "after.txt")) << "the host's battle changed";

    // Being up is not enough: the host must still accept a proper caller and play a full turn with
    // it.
    auto caller = JoinCaller("Good");
    PlayAFullTurn(*host, *caller);
    ExpectSameState(*host, *caller);
}

TEST_F(NetPlayTest, RecordsOfPeersThatMayNotSendThemAreDropped)
{
    auto host = StartHost();
    const std::string before = State(*host, "before.txt");
    const net::Guid instance = HostInstance(port);
    RawClient raw(port);
    const std::uint32_t id = RawJoin(raw, instance, "Mallory");
    ASSERT_NE(0u, id);
    // Before announcing itself: a phase advance and a state.
    raw.Write(DataFrame(0, 0, "p"));
    raw.Write(DataFrame(0, 0, "s1\n" + before));
    // An announcement under another player's id, then its own, on the side not to move.
    const std::string side = std::to_string(1 - host->Number("status", "tomove"));
    // The id in the record is not the one the welcome gave this connection. `side` is the one not
    // to move: with "tomove" 1 it is 0.
    raw.Write(DataFrame(0, 0, "e" + std::to_string(id + 100) + " " + side + " Eve"));
    // This announcement names the peer's real id, so the records after it come from an announced
    // player who is on the wrong side for them.
    raw.Write(DataFrame(0, 0, "e" + std::to_string(id) + " " + side + " Mallory"));
    // Letters only the host may send, and battle records while its side is not to move.
    for (const char* r : {"A5", "d1 7 Mallory", "q", "u0 7 Mallory", "y1 1", "p", "z"}) raw.Write(DataFrame(0, 0, r));
    ASSERT_TRUE(host->Do("settle 500"));
    EXPECT_TRUE(before == State(*host, "after.txt")) << "the host's battle changed";
    ASSERT_TRUE(host->Running());

    // The raw client is still in scope with its socket open, so its presence must not disturb the
    // game that follows.
    auto caller = JoinCaller("Good");
    PlayAFullTurn(*host, *caller);
    ExpectSameState(*host, *caller);
}

TEST_F(NetPlayTest, ASideOnlyChatLineReachesOnlyThatSide)
{
    auto host = StartHost();
    // If the host kept no history, the check that it lacks the secret line would pass for nothing.
    ASSERT_EQ("1", host->Value("history", "comm")) << "the host shows no Comm Dialog";
    auto ally = JoinCallerOfSide("Ally", 0);
    auto axisA = JoinCallerOfSide("AxisA", 1);
    auto axisB = JoinCallerOfSide("AxisB", 1);
    // The number after "chat" picks the audience: 1 for the sender's own side, 0 for everybody.
    ASSERT_TRUE(axisA->Do("chat 1 attack at dawn"));
    ASSERT_TRUE(ally->Do("chat 0 good luck"));
    // All four must settle, since a line that is merely late would look like one that was held
    // back.
    for (Driver* d : {host.get(), ally.get(), axisA.get(), axisB.get()}) ASSERT_TRUE(d->Do("settle 500"));

    // A side-only line shows its sender in brackets, an open one does not. Holds compares whole
    // lines, so the form counts as well as the words.
    const std::string secret = "(AxisA): attack at dawn", open = "Ally: good luck";
    EXPECT_TRUE(Holds(History(*axisA), secret)) << "the sender sees its own line";
    EXPECT_TRUE(Holds(History(*axisB), secret));
    // The host is the machine the callers connect to, yet it plays side 0 and must not show the
    // line.
    EXPECT_FALSE(Holds(History(*host), secret)) << "a side-only line reached the other side";
    EXPECT_FALSE(Holds(History(*ally), secret)) << "a side-only line reached the other side";
    // The open line reaching all four shows that their links work, so the secret is not absent for
    // lack of a connection.
    for (Driver* d : {host.get(), ally.get(), axisA.get(), axisB.get()})
        EXPECT_TRUE(Holds(History(*d), open)) << "a line for all did not reach everybody";
}

TEST_F(NetPlayTest, APeerCannotRewriteAnEnemyHexItNeverFiredAt)
{
    // The host plays the Russians of the demo; the Axis is to move.
    auto host = std::make_unique<Driver>(folder, "host");
    // Loads another battle than StartHost does, so the host is set up by hand and `port` is filled
    // in here.
    ASSERT_TRUE(host->Do("scenario demo.scn"));
    port = static_cast<std::uint16_t>(host->Number("host", "port"));
    ASSERT_NE(0, port);
    // The case depends on this: the peer announces itself on side 1, so its record cannot be
    // turned down merely for coming from the side not to move.
    ASSERT_EQ(1, host->Number("status", "tomove"));
    const std::string before = State(*host, "before.txt");

    RawClient raw(port);
    const std::uint32_t id = RawJoin(raw, HostInstance(port), "Mallory");
    ASSERT_NE(0u, id);
    // Announced on the side to move, it takes the Russian army HQ off its hex.
    raw.Write(DataFrame(0, 0, "e" + std::to_string(id) + " 1 Mallory"));
    raw.Write(DataFrame(0, 0, "g36 15 0 0 0 -1 0 0 0 0 0 0 0 0 0"));
    // A chat line sent last on the same connection serves as a marker: once it shows in the host's
    // history, the records before it have been handled, and an unchanged battle means that they
    // had no effect.
    raw.Write(DataFrame(0, 0, "c00Mallory: done"));
    ASSERT_TRUE(host->Do("settle 500"));
    EXPECT_TRUE(Holds(History(*host), "Mallory: done")) << "the raw peer's records were not all handled";
    EXPECT_TRUE(before == State(*host, "after.txt")) << "the host's battle changed";
}
