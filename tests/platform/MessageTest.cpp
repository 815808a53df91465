// Message maps, Send/Post ordering, cross-thread posting, timers, paint order.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PlatformFixture.h"
#include "platform/core/Menu.h"
#include "platform/core/Window.h"

namespace {

// Every handler in this file appends here, so the order of lines is the order in which handlers
// ran. Create itself sends a size message that lands in it, which is why most tests clear it again
// once their window exists.
std::vector<std::string> journal;

class BaseWnd : public Window {
public:
    // The returned 1 lets a caller tell which layers ran: DerivedWnd::OnUser adds one more to it.
    LRESULT OnUser(WPARAM w, LPARAM) { journal.push_back("base user " + std::to_string(w)); return 1; }
    void OnBaseOnly() { journal.push_back("base only"); }
    void OnCmd() { journal.push_back("base cmd"); }
    void OnTimer(unsigned id) { journal.push_back("timer " + std::to_string(id)); }
    void OnSize(unsigned type, int cx, int cy)
    {
        journal.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, Window)
    ON_MESSAGE(WM_USER, OnUser)
    ON_MESSAGE(WM_USER + 1, OnBaseOnly)
    ON_COMMAND(100, OnCmd)
    ON_WM_TIMER(OnTimer)
    ON_WM_SIZE(OnSize)
END_MESSAGE_MAP()

class MiddleWnd : public BaseWnd {
public:
    DECLARE_MESSAGE_MAP()
};
// The empty map is deliberate: a lookup that finds nothing here has to carry on to BaseWnd's map.
BEGIN_MESSAGE_MAP(MiddleWnd, BaseWnd)
END_MESSAGE_MAP()

class DerivedWnd : public MiddleWnd {
public:
    LRESULT OnUser(WPARAM w, LPARAM l)
    {
        journal.push_back("derived user " + std::to_string(w));
        // A layer reaches the one below it by calling its handler.
        return BaseWnd::OnUser(w, l) + 1;
    }
    // Takes the id because one handler serves the whole range 100 to 105, and 100 is also mapped
    // to OnCmd in BaseWnd.
    void OnCmdRange(unsigned id) { journal.push_back("derived cmd " + std::to_string(id)); }
    // Returning -1 makes Create fail, so failCreate has to be set before Create is called.
    int OnCreate() { journal.push_back("create"); return failCreate ? -1 : 0; }
    bool failCreate = false;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DerivedWnd, MiddleWnd)
    ON_WM_CREATE(OnCreate)
    ON_MESSAGE(WM_USER, OnUser)
    ON_COMMAND_RANGE(100, 105, OnCmdRange)
END_MESSAGE_MAP()

class MessageTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        journal.clear();
    }
};

}  // namespace

TEST_F(MessageTest, MostDerivedHandlerWinsAndMapsFallBack)
{
    DerivedWnd w;
    ASSERT_TRUE(w.Create("w", WS_OVERLAPPEDWINDOW, Rect(0, 0, 300, 200), nullptr));
    // Creation runs OnCreate before the first OnSize, and the size is that of the full rectangle
    // even with WS_OVERLAPPEDWINDOW.
    EXPECT_EQ((std::vector<std::string>{"create", "size 0 300x200"}), journal);
    journal.clear();

    // 2 is the 1 from BaseWnd::OnUser plus the 1 that DerivedWnd adds, so both layers ran, the
    // derived one first.
    EXPECT_EQ(2, w.SendMessage(WM_USER, 7));
    w.SendMessage(WM_USER + 1);             // only the base maps it
    w.SendMessage(WM_COMMAND, 100);         // menu command: the derived range wins
    // The low word holds the command id, 106, and the high word 1 marks an accelerator. The
    // journal below has no line for it.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(106, 1));  // accelerator outside the range: nothing maps it
    EXPECT_EQ((std::vector<std::string>{"derived user 7", "base user 7", "base only", "derived cmd 100"}), journal);

    EXPECT_TRUE(w.HasCommandHandler(103));
    EXPECT_FALSE(w.HasCommandHandler(106));
}

TEST_F(MessageTest, CreateFailureDestroysTheWindow)
{
    DerivedWnd w;
    w.failCreate = true;
    EXPECT_FALSE(w.Create("w", WS_OVERLAPPEDWINDOW, Rect(0, 0, 10, 10), nullptr));
    EXPECT_FALSE(w.IsCreated());
    // Either OnUser would return a non-zero value, so 0 shows that no handler ran.
    EXPECT_EQ(0, w.SendMessage(WM_USER, 1));
}

TEST_F(MessageTest, SendIsImmediatePostIsQueuedInOrder)
{
    BaseWnd w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    journal.clear();
    w.PostMessage(WM_USER, 1);
    w.PostMessage(WM_USER, 2);
    // The sent message overtakes the two already queued because its handler runs before
    // SendMessage returns.
    w.SendMessage(WM_USER, 3);
    EXPECT_EQ((std::vector<std::string>{"base user 3"}), journal);
    // The result counts messages taken from the queue: the two posts, not the one that was sent.
    EXPECT_EQ(2, app->PumpUntilIdle());
    EXPECT_EQ((std::vector<std::string>{"base user 3", "base user 1", "base user 2"}), journal);
}

TEST_F(MessageTest, PostToAGoneWindowIsDropped)
{
    auto w = std::make_unique<BaseWnd>();
    ASSERT_TRUE(w->Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    // The handle is copied out because the window object is destroyed while its message is still
    // queued.
    WindowHandle h = w->GetHandle();
    journal.clear();
    EXPECT_TRUE(PostMessage(h, WM_USER, 1));
    w.reset();
    BaseWnd other;
    ASSERT_TRUE(other.Create("o", 0, Rect(0, 0, 10, 10), nullptr));
    EXPECT_NE(h, other.GetHandle());  // handles are never reused
    // Drops the size line from creating the second window, so that only a wrongly delivered post
    // could leave anything in the journal.
    journal.clear();
    app->PumpUntilIdle();
    EXPECT_TRUE(journal.empty());
}

TEST_F(MessageTest, PostsFromOtherThreadsAllArriveInEachThreadsOrder)
{
    BaseWnd w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    journal.clear();
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it while the threads
        // run. Each post carries thread and index in one number: post 5 of thread 2 is 2005, which
        // stays unambiguous as long as kEach is at most 1000.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                w.PostMessage(WM_USER, static_cast<WPARAM>(t * 1000 + i));
        });
    }
    // The loop waits (really) for the posts, then the last thread ends it.
    std::thread quitter([&] {
        // Joining here rather than in the test body leaves the main thread free to run the loop.
        // The quit is posted only when all 800 messages are queued, and Run hands back its code,
        // 3.
        for (auto& th : threads)
            th.join();
        PostQuitMessage(3);
    });
    EXPECT_EQ(3, app->Run());
    quitter.join();
    ASSERT_EQ(static_cast<size_t>(kThreads * kEach), journal.size());
    // Starting at -1 makes 0 the first index expected from each thread.
    std::vector<int> last(kThreads, -1);
    for (const std::string& line : journal) {
        int v = std::stoi(line.substr(std::string("base user ").size()));
        int t = v / 1000;
        // Requiring exactly the next index catches lost, doubled and swapped posts within a
        // thread; how the threads interleave is left open. For 2005, last[2] must be 4.
        EXPECT_EQ(last[static_cast<size_t>(t)] + 1, v % 1000);
        last[static_cast<size_t>(t)] = v % 1000;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(MessageTest, TimersFollowTheSettableClockWithoutPilingUp)
{
    BaseWnd w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    journal.clear();
    w.SetTimer(1, 50);
    w.SetTimer(2, 120);
    app->PumpUntilIdle();
    EXPECT_TRUE(journal.empty());
    hb().AdvanceClock(49);
    app->PumpUntilIdle();
    EXPECT_TRUE(journal.empty());
    // The clock now stands at 50, exactly the due time, and that is enough to fire.
    hb().AdvanceClock(1);
    app->PumpUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"timer 1"}), journal);
    // Far late: each timer fires once, earliest due first.
    journal.clear();
    // The clock goes from 50 to 1050. Timer 1 was next due at 100 and timer 2 at 120, which gives
    // the order below; the 20 due times timer 1 has passed by then collapse into one call.
    hb().AdvanceClock(1000);
    app->PumpUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"timer 1", "timer 2"}), journal);
    // Restarting with the same id replaces the timer; killing stops it.
    journal.clear();
    w.SetTimer(1, 500);
    EXPECT_TRUE(w.KillTimer(2));
    EXPECT_FALSE(w.KillTimer(2));
    // The new period counts from the restart at 1050, so timer 1 is due at 1550. The old 50 ms
    // period would have fired well before 1549.
    hb().AdvanceClock(499);
    app->PumpUntilIdle();
    EXPECT_TRUE(journal.empty());
    hb().AdvanceClock(1);
    app->PumpUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"timer 1"}), journal);
    // A destroyed window's timers go with it.
    w.DestroyWindow();
    EXPECT_FALSE(app->HasTimer(w.GetHandle(), 1));
    // -1 means that no timer is left at all, for any window.
    EXPECT_EQ(-1, app->MsUntilNextTimer());
}

TEST_F(MessageTest, RunForFiresEachTimerAtItsTime)
{
    BaseWnd w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    journal.clear();
    w.SetTimer(1, 300);
    w.SetTimer(2, 1000);
    // Unlike one big AdvanceClock, this stops at each due time on the way: 300, 600, 900 and 1000.
    hb().RunFor(1000);
    EXPECT_EQ((std::vector<std::string>{"timer 1", "timer 1", "timer 1", "timer 2"}), journal);
    EXPECT_EQ(1000u, hb().Clock());
    // Ends at 1199, one short of timer 1's next due time of 1200.
    hb().RunFor(199);
    EXPECT_EQ(4u, journal.size());
    hb().RunFor(1);
    EXPECT_EQ(5u, journal.size());
}

TEST_F(MessageTest, AWaitingLoopJumpsTheClockToTheNextTimer)
{
    BaseWnd w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    journal.clear();
    w.SetTimer(9, 1000);
    // Five seconds of virtual time pass without real waiting.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(app->PumpMessage(true));
    EXPECT_EQ(5u, journal.size());
    EXPECT_EQ(5000u, hb().Clock());
}

TEST_F(MessageTest, ALoopOnTimersAloneEndsAtItsBudget)
{
    BaseWnd w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    w.SetTimer(1, 1000);
    hb().SetLoopTimeBudget(60 * 1000);
    // Nobody posts a quit and the timer repeats for ever, so only the budget can end the loop; -1
    // takes the place of a quit code.
    EXPECT_EQ(-1, app->Run());
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, failures[0].find("timers only"));
    // Leaves room for one timer period beyond the budget: 60000 + 1000.
    EXPECT_LE(hb().Clock(), 61u * 1000);
    failures.clear();  // the expected one
}

namespace {
class Echo : public Window {
public:
    // Each message handled puts a new one in the queue, so the pump never finds it empty.
    void OnUser() { PostMessage(WM_USER); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Echo, Window)
    ON_MESSAGE(WM_USER, OnUser)
END_MESSAGE_MAP()
}  // namespace

TEST_F(MessageTest, AHandlerThatAlwaysPostsAgainEndsPumpingWithAFailure)
{
    Echo w;
    ASSERT_TRUE(w.Create("w", 0, Rect(0, 0, 10, 10), nullptr));
    w.PostMessage(WM_USER);
    // The pump gives up after this many messages and records a failure.
    EXPECT_EQ(200000, app->PumpUntilIdle());
    ASSERT_EQ(1u, failures.size());
    failures.clear();  // the expected one
}

TEST_F(MessageTest, AnIdleLoopWithNothingToComeFailsInsteadOfHanging)
{
    // There is no window, timer or queued message, so nothing could ever wake the loop.
    EXPECT_EQ(-1, app->Run());
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, failures[0].find("waits for input"));
    failures.clear();  // the expected ones
}
