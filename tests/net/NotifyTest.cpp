// The network thread wakes the user-interface thread with WM_USER, and the
// window's handler takes the messages.

#include <chrono>
#include <thread>

#include "SessionFixture.h"
#include "platform/core/MessageMap.h"
#include "platform/core/Window.h"
#include "platform/headless/HeadlessTest.h"

using namespace std::chrono_literals;

namespace {

class NetworkWnd : public Window {
public:
    LRESULT OnNetwork()
    {
        ++posts;
        SessionMessage m;
        int taken = 0;
        while (session && session->Receive(m)) {
            ++taken;
            received.push_back(m);
        }
        // A message that comes while the handler drains is taken at once, and
        // its own post then finds the inbox empty.
        if (taken == 0)
            ++emptyPosts;
        return 0;
    }
    Session* session = nullptr;
    int posts = 0;
    int emptyPosts = 0;
    std::vector<SessionMessage> received;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NetworkWnd, Window)
    ON_MESSAGE(WM_USER, OnNetwork)
END_MESSAGE_MAP()

class NotifyTest : public HeadlessTest {};

}  // namespace

TEST_F(NotifyTest, TheMainWindowIsPostedWmUserAndTakesEveryMessage)
{
    NetworkWnd w;
    ASSERT_TRUE(w.Create("main", WS_OVERLAPPEDWINDOW, Rect(0, 0, 100, 100), nullptr));
    Session host(kTestApp, w.GetHandle(), FastOptions());
    w.session = &host;
    ASSERT_TRUE(host.Host(0, "Tarvel '51", "Host"));
    Session caller(kTestApp, 0, FastOptions());
    ASSERT_TRUE(caller.Join("127.0.0.1", host.LocalPort(), host.Instance(), "Caller"));
    for (const char* text : {"c one", "c two", "c three"})
        ASSERT_TRUE(caller.Send(0, net::AsBytes(text)));

    const auto end = std::chrono::steady_clock::now() + 5s;
    while (w.received.size() < 4 && std::chrono::steady_clock::now() < end) {
        app->PumpUntilIdle();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(4u, w.received.size());
    EXPECT_EQ(Session::kPlayerJoined, w.received[0].systemType);
    EXPECT_EQ("c three", std::string(w.received[3].data.begin(), w.received[3].data.end()));
    app->PumpUntilIdle();
    // The thread posts only when the inbox turns non-empty: never more posts
    // than messages, and the first post always finds one.
    EXPECT_GE(w.posts, 1);
    EXPECT_LE(w.posts, static_cast<int>(w.received.size()));
    EXPECT_LT(w.emptyPosts, w.posts);
    host.Close();
    w.DestroyWindow();
}
