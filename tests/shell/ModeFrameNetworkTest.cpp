// The Mode layer's network starts and messages, with a bare session of the
// test as the other machine on 127.0.0.1: the host's state to a joining
// player, the caller's dialogs and key, the system messages, records waiting
// while a modal dialog runs, and the lobby that does not exist here.

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "multiplayer/DPlaySession.h"
#include "multiplayer/RecordCodec.h"
#include "multiplayer/SessionDialogs.h"
#include "platform/net/Session.h"
#include "shell/CommDialog.h"
#include "shell/GameStatusBar.h"
#include "shell/MenuIds.h"

using namespace std::chrono_literals;

namespace {

std::string StateText(GameState& game)
{
    std::ostringstream out;
    game.WriteGameState(out);
    return out.str();
}

std::string Text(const SessionMessage& m) { return std::string(m.data.begin(), m.data.end()); }

}  // namespace

class ModeFrameNetworkTest : public FrameTest {
protected:
    void Command(unsigned id) { frame->SendMessage(WM_COMMAND, id, 0); }
    std::string StatusPane() { return frame->StatusBar->GetPaneText(0).Std(); }

    // The frame's loop, its clock following the real one, until done() or a few seconds.
    template <class Done>
    bool PumpUntil(Done done, std::chrono::milliseconds limit = 5000ms)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            app->PumpUntilIdle();
            std::this_thread::sleep_for(2ms);
            hb().AdvanceClock(20);
        }
        return true;
    }
    // The next message the peer receives while the frame runs.
    bool Next(Session& peer, SessionMessage& m, std::chrono::milliseconds limit = 5000ms)
    {
        return PumpUntil([&] { return peer.Receive(m); }, limit);
    }
    // The next event of the system, records before it skipped.
    bool NextEvent(Session& peer, SessionMessage& m)
    {
        while (Next(peer, m))
            if (m.from == 0) return true;
        return false;
    }
    // The next record with that letter, others skipped.
    bool NextRecord(Session& peer, char letter, SessionMessage& m, std::chrono::milliseconds limit = 5000ms)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !Next(peer, m, left)) return false;
            if (m.from != 0 && !m.data.empty() && m.data[0] == static_cast<std::uint8_t>(letter)) return true;
        }
    }
    // A bare caller says who it is, as the game's caller does (record 'e').
    static void Announce(Session& peer, int side, const std::string& name)
    {
        const std::string e = "e" + std::to_string(peer.LocalPlayerId()) + " " + std::to_string(side) + " " + name;
        EXPECT_TRUE(peer.Send(0, net::AsBytes(e)));
    }
    int BoxesWithCaption(const std::string& caption)
    {
        int n = 0;
        for (const ShownMessageBox& b : hb().messageBoxes) n += b.caption == caption ? 1 : 0;
        return n;
    }

    void StartHost()
    {
        app->WriteProfileInt("Options", ModeFrame::kNetPortKey, 0);
        hb().ExpectDialog("PlayerDialog", [](Dialog& d) { d.UserPress(IDOK); });
        hb().ExpectDialog("ConnectionDialog", [](Dialog& d) { d.UserPress(IDOK); });
        Command(ID_MODE_HOST);
        ASSERT_EQ(ModeFrame::ModeHost, frame->GetPlayMode());
        port = frame->NetSession()->LocalPort();
    }
    // A bare caller that has joined the frame's session.
    std::unique_ptr<Session> Join(const std::string& name)
    {
        auto peer = std::make_unique<Session>(DPlaySession::kApplicationGuid, 0);
        std::vector<SessionInfo> found;
        EXPECT_TRUE(peer->EnumerateSessions("127.0.0.1", port, found));
        EXPECT_EQ(1u, found.size());
        if (found.empty()) return peer;
        EXPECT_EQ("Tarvel '51", found[0].name);
        EXPECT_TRUE(peer->Join("127.0.0.1", port, found[0].instance, name)) << peer->LastError();
        return peer;
    }
    // The frame hosting the demo battle, and a bare caller of the other side
    // that has its state and has said who it is.
    std::unique_ptr<Session> HostTheDemoWithAPlayer()
    {
        MakeFrame();
        EXPECT_TRUE(StartDemoBattle());
        StartHost();
        auto peer = Join("Tester");
        Announce(*peer, 1, "Tester");
        SessionMessage m;
        // The whole battle: a busy machine may take a while.
        EXPECT_TRUE(NextRecord(*peer, 's', m, 20000ms));
        return peer;
    }
    // The frame as a caller of the bare host, through its dialogs.
    void StartCaller(const std::string& address)
    {
        hb().ExpectDialog("PlayerDialog", [](Dialog& d) { d.UserPress(IDOK); });
        hb().ExpectDialog("ConnectionDialog", [](Dialog& d) { d.UserPress(IDOK); });
        hb().ExpectDialog("AddressDialog", [address](Dialog& d) {
            d.SetDlgItemText(AddressDialog::kAddressEdit, address.c_str());
            d.UserPress(IDOK);
        });
        hb().ExpectDialog("SessionDialog", [this](Dialog& d) {
            sessionLines = d.GetItem<ListBox>(ChoiceListDialog::kList)->GetCount();
            d.UserPress(IDOK);
        });
        Command(ID_MODE_CALLER);
    }

    std::uint16_t port = 0;
    int sessionLines = 0;
};

TEST_F(ModeFrameNetworkTest, AHostListensAtAFreePortAndSendsAJoiningPlayerTheBattle)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    std::vector<std::string> connections;
    app->WriteProfileInt("Options", ModeFrame::kNetPortKey, 0);
    hb().ExpectDialog("PlayerDialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectDialog("ConnectionDialog", [&](Dialog& d) {
        auto* list = d.GetItem<ListBox>(ChoiceListDialog::kList);
        for (int i = 0; i < list->GetCount(); ++i) connections.push_back(list->GetText(i).Std());
        d.UserPress(IDOK);
    });
    Command(ID_MODE_HOST);
    ASSERT_EQ(ModeFrame::ModeHost, frame->GetPlayMode());
    EXPECT_EQ(0, frame->LocalSide());
    EXPECT_EQ(std::vector<std::string>{"TCP/IP network"}, connections);
    port = frame->NetSession()->LocalPort();
    ASSERT_NE(0, port);
    EXPECT_EQ("Hosting on port " + std::to_string(port), StatusPane());
    EXPECT_EQ("Host", frame->GetLocalPlayerName().Std());

    // A stranger that never says who it is, then a player that does.
    auto stranger = Join("Stranger");
    auto peer = Join("Tester");
    Announce(*peer, 1, "Tester");
    SessionMessage m;
    ASSERT_TRUE(NextRecord(*peer, 's', m));
    EXPECT_EQ(frame->LocalPlayerId(), m.from);
    EXPECT_EQ("s0\n" + StateText(*frame->Game), Text(m)) << "the announced player gets the whole battle";
    EXPECT_EQ("Player 'Tester' has joined the game", StatusPane());
    // A record to the stranger alone is the first it gets: no state, and
    // none of what went to every player, came before it.
    frame->SendRecordToPlayer(stranger->LocalPlayerId(), "c00Host: who are you?");
    do
        ASSERT_TRUE(Next(*stranger, m));
    while (m.from == 0);
    EXPECT_EQ("c00Host: who are you?", Text(m)) << "a peer that never announced itself heard the battle";

    // Strangers that come and go raise no box; a player who leaves does.
    const std::size_t boxes = hb().messageBoxes.size();
    for (int i = 0; i < 3; ++i) Join("Passer")->Close();
    stranger->Close();
    hb().ExpectMessageBox("Multi-Player Message", IDOK);
    peer->Close();
    ASSERT_TRUE(PumpUntil([&] { return BoxesWithCaption("Multi-Player Message") == 1; }));
    EXPECT_EQ(boxes + 1, hb().messageBoxes.size());
    EXPECT_EQ("Player 'Tester' has left the game", hb().messageBoxes.back().text);
    peer = Join("Tester");

    // A host still waiting for its first caller's key sends no state.
    frame->WaitingForCaller = true;
    auto early = Join("Early");
    Announce(*early, 1, "Early");
    ASSERT_TRUE(NextEvent(*peer, m));
    EXPECT_EQ(Session::kPlayerJoined, m.systemType);
    EXPECT_FALSE(NextRecord(*early, 's', m, 500ms)) << "a state went to a player before the game was chosen";

    // Host again leaves the mode (the entered players changed the battle file); the callers lose the session.
    hb().ExpectMessageBox("File Has Changed", IDNO);
    Command(ID_MODE_HOST);
    EXPECT_EQ(ModeFrame::ModeNone, frame->GetPlayMode());
    EXPECT_FALSE(frame->HasSession());
    ASSERT_TRUE(NextEvent(*peer, m));
    EXPECT_EQ(Session::kSessionLost, m.systemType);
}

TEST_F(ModeFrameNetworkTest, ACallerJoinsTheAddressItTypedAndHearsWhoComesAndGoes)
{
    MakeFrame();
    Session host(DPlaySession::kApplicationGuid, 0);
    ASSERT_TRUE(host.Host(0, "Tarvel '51", "Host"));
    port = host.LocalPort();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    StartCaller(address);
    ASSERT_EQ(ModeFrame::ModeCaller, frame->GetPlayMode());
    EXPECT_EQ(1, sessionLines);
    EXPECT_EQ(1, frame->LocalSide()) << "the other side than the host's";
    EXPECT_EQ(address, app->GetProfileString("Options", ModeFrame::kNetAddressKey).Std());
    SessionMessage m;
    ASSERT_TRUE(NextEvent(host, m));
    EXPECT_EQ(Session::kPlayerJoined, m.systemType);
    EXPECT_EQ("Caller", m.playerName);

    // The session key goes to the host as record 'k'.
    hb().ExpectDialog("KeyDialog", [](Dialog& d) {
        d.SetDlgItemText(101, "s3cret");
        d.UserPress(IDOK);
    });
    Command(ID_MODE_NEW_ENCRYPTION_KEY);
    ASSERT_TRUE(NextRecord(host, 'k', m));
    EXPECT_EQ(frame->LocalPlayerId(), m.from);
    EXPECT_EQ("ks3cret", Text(m));

    // A peer the host never entered comes and goes without a box.
    {
        Session stranger(DPlaySession::kApplicationGuid, 0);
        ASSERT_TRUE(stranger.Join("127.0.0.1", port, host.Instance(), "Stranger"));
        ASSERT_TRUE(PumpUntil([&] { return StatusPane() == "Player 'Stranger' has joined the game"; }));
    }
    Session other(DPlaySession::kApplicationGuid, 0);
    ASSERT_TRUE(other.Join("127.0.0.1", port, host.Instance(), "Other"));
    ASSERT_TRUE(PumpUntil([&] { return StatusPane() == "Player 'Other' has joined the game"; }));
    // The host enters it.
    const std::string entry = "d1 " + std::to_string(other.LocalPlayerId()) + " Other";
    ASSERT_TRUE(host.Send(frame->LocalPlayerId(), net::AsBytes(entry)));
    ASSERT_TRUE(PumpUntil([&] { return frame->Players().Contains(other.LocalPlayerId()); }));
    EXPECT_EQ(0, BoxesWithCaption("Multi-Player Message"));
    hb().ExpectMessageBox("Multi-Player Message", IDOK);
    other.Close();
    ASSERT_TRUE(PumpUntil([&] { return BoxesWithCaption("Multi-Player Message") == 1; }));
    EXPECT_EQ("Player 'Other' has left the game", hb().messageBoxes.back().text);
    hb().ExpectMessageBox("Multi-Player Message", IDOK);
    host.Close();
    ASSERT_TRUE(PumpUntil([&] { return BoxesWithCaption("Multi-Player Message") == 2; }));
    EXPECT_EQ("Connection to other players has been lost", hb().messageBoxes.back().text);
    EXPECT_EQ(ModeFrame::ModeCaller, frame->GetPlayMode()) << "a lost session is only announced";

    // Caller again leaves; the next start offers the last address, and
    // nobody answering there is said so.
    Command(ID_MODE_CALLER);
    EXPECT_EQ(ModeFrame::ModeNone, frame->GetPlayMode());
    std::string offered;
    hb().ExpectDialog("PlayerDialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectDialog("ConnectionDialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectDialog("AddressDialog", [&](Dialog& d) {
        offered = d.GetDlgItemText(AddressDialog::kAddressEdit).Std();
        d.UserPress(IDOK);
    });
    hb().ExpectMessageBox("Direct Play Error", IDOK);
    Command(ID_MODE_CALLER);
    EXPECT_EQ(address, offered);
    EXPECT_EQ("No valid sessions exist on specified connection", hb().messageBoxes.back().text);
    EXPECT_EQ(ModeFrame::ModeNone, frame->GetPlayMode());
    EXPECT_FALSE(frame->HasSession());
}

TEST_F(ModeFrameNetworkTest, RecordsWaitWhileAModalDialogRuns)
{
    auto peer = HostTheDemoWithAPlayer();
    SessionMessage m;

    int keyBoxesDuring = -1;
    hb().ExpectDialog("Player Dialog", [&](Dialog& d) {
        EXPECT_TRUE(peer->Send(0, net::AsBytes("kabc")));
        PumpUntil([] { return false; }, 300ms);
        keyBoxesDuring = BoxesWithCaption("Modem Message");
        d.UserPress(IDOK);
    });
    PlayerDialog busy("PlayerDialog", frame.get(), "", false);
    busy.DoModal();
    EXPECT_EQ(0, keyBoxesDuring) << "a record was applied inside the dialog";
    hb().ExpectMessageBox("Modem Message", IDOK);
    EXPECT_TRUE(PumpUntil([&] { return BoxesWithCaption("Modem Message") == 1; })) << "the record never came";
}

TEST_F(ModeFrameNetworkTest, ALobbyStartSaysThereIsNoLobby)
{
    MakeFrame();
    hb().ExpectMessageBox("Direct Play Message", IDOK);
    hb().ExpectMessageBox("Direct Play Error", IDOK);
    frame->StartPlayModeSession(6);
    ASSERT_EQ(2u, hb().messageBoxes.size());
    EXPECT_EQ("Application not lobbied", hb().messageBoxes[0].text);
    EXPECT_EQ("Direct Play Message", hb().messageBoxes[0].caption);
    EXPECT_EQ(0u, hb().messageBoxes[0].owner);
    EXPECT_EQ("Error initializing Direct Play", hb().messageBoxes[1].text);
    EXPECT_EQ("Direct Play Error", hb().messageBoxes[1].caption);
    EXPECT_EQ(ModeFrame::ModeNone, frame->GetPlayMode());
    EXPECT_FALSE(frame->HasSession());
}

TEST_F(ModeFrameNetworkTest, ASessionStartsOnlyOnceTheOtherSpecialModeIsLeft)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    ASSERT_TRUE(frame->StartPbemMode());
    frame->SetModified(true);
    hb().ExpectMessageBox("File Has Changed", IDCANCEL);
    Command(ID_MODE_HOST);
    EXPECT_EQ(ModeFrame::ModePbem, frame->GetPlayMode());
    EXPECT_TRUE(hb().modalDialogs.empty() || hb().modalDialogs.back() != "Player Dialog");

    hb().ExpectMessageBox("File Has Changed", IDNO);
    hb().ExpectDialog("PlayerDialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
    Command(ID_MODE_CALLER);
    EXPECT_EQ(ModeFrame::ModeNone, frame->GetPlayMode());
    EXPECT_EQ("Player Dialog", hb().modalDialogs.back());
}

TEST_F(ModeFrameNetworkTest, TheHostsBattleFileTakesTheCallersKeyAndReadsBack)
{
    auto peer = HostTheDemoWithAPlayer();
    hb().ExpectMessageBox("Modem Message", IDOK);
    ASSERT_TRUE(peer->Send(0, net::AsBytes("knetwork")));
    ASSERT_TRUE(PumpUntil([&] { return BoxesWithCaption("Modem Message") == 1; }));

    const std::string state = StateText(*frame->Game);
    std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(frame->WriteBattleByMode(file));
    EXPECT_EQ(std::string::npos, file.str().find(frame->Game->title.Std())) << "the battle file is not under the key";
    const std::string bytes = file.str();

    std::istringstream back(bytes, std::ios::binary);
    ASSERT_TRUE(frame->ReadBattleByMode(back));
    EXPECT_EQ(state, StateText(*frame->Game));
    EXPECT_EQ(0, frame->LocalSide());

    // Another key does not open it, and the battle stays.
    hb().ExpectMessageBox("Modem Message", IDOK);
    ASSERT_TRUE(peer->Send(0, net::AsBytes("kother")));
    ASSERT_TRUE(PumpUntil([&] { return BoxesWithCaption("Modem Message") == 2; }));
    std::istringstream wrong(bytes, std::ios::binary);
    EXPECT_FALSE(frame->ReadBattleByMode(wrong));
    EXPECT_EQ(state, StateText(*frame->Game));
}

namespace {

// An empty hex with nothing on it, as a hostile peer writes it.
std::string EmptyHexRecord(Pair hex)
{
    return "g" + std::to_string(hex.x) + " " + std::to_string(hex.y) + " 0 0 0 -1 0 0 0 0 0 0 0 0 0";
}

// A hex holding a unit of the side.
Pair HexOfSide(const GameState& game, int side)
{
    for (int x = 0; x < game.map.columns; ++x)
        for (int y = 0; y < game.map.rows; ++y)
            for (const Unit& u : game.HexStackCell(x, y))
                if (u.type && u.UnitSide() == side) return {x, y};
    return {-1, -1};
}

}  // namespace

TEST_F(ModeFrameNetworkTest, RecordsThatChangeUnitsTheSenderDoesNotCommandAreDroppedAndNotPassedOn)
{
    // The host plays the Russians; the Axis, to move, has its Commander.
    auto commander = HostTheDemoWithAPlayer();
    GameState& game = *frame->Game;
    ASSERT_EQ(1, game.turnState.sideToMove);
    const Pair hq{36, 15};
    ASSERT_FALSE(game.HexStackCell(hq.x, hq.y).Empty()) << "the Russian army HQ";
    const Pair own = HexOfSide(game, 1);
    ASSERT_TRUE(game.map.IsOnMap(own.x, own.y));

    // A second Axis player that holds no organisation.
    auto mallory = Join("Mallory");
    Announce(*mallory, 1, "Mallory");
    ASSERT_TRUE(PumpUntil([&] { return frame->Players().Contains(mallory->LocalPlayerId()); }));
    const std::string before = StateText(game);
    for (const std::string& r : {EmptyHexRecord(hq), EmptyHexRecord(own), "s0\n" + before, std::string("i1")})
        ASSERT_TRUE(mallory->Send(0, net::AsBytes(r)));
    // The Axis Commander wipes an enemy hex no fire of its own reached.
    ASSERT_TRUE(commander->Send(0, net::AsBytes(EmptyHexRecord(hq))));
    // Then lines anybody may send, to know the rest has been handled.
    ASSERT_TRUE(mallory->Send(0, net::AsBytes("c00Mallory: done")));
    ASSERT_TRUE(commander->Send(0, net::AsBytes("c00Tester: done")));
    // Of Mallory's records the Commander hears only its announcement and the line.
    SessionMessage m;
    std::string passedOn;
    while (Next(*commander, m)) {
        if (m.from != mallory->LocalPlayerId() || Text(m).starts_with("e")) continue;
        if (Text(m) == "c00Mallory: done") break;
        passedOn += Text(m).substr(0, 12) + "|";
    }
    EXPECT_EQ("c00Mallory: done", Text(m));
    ASSERT_TRUE(PumpUntil([&] {
        const std::string& h = frame->Comm().History();
        return h.find("Tester: done") != std::string::npos && h.find("Mallory: done") != std::string::npos;
    }));
    EXPECT_EQ("", passedOn) << "the host passed refused records on";
    EXPECT_EQ(before, StateText(game)) << "a record of units the sender does not command changed the battle";

    // The Commander's own units are its to change...
    ASSERT_TRUE(commander->Send(0, net::AsBytes(EmptyHexRecord(own))));
    ASSERT_TRUE(PumpUntil([&] { return game.HexStackCell(own.x, own.y).Empty(); }));
    // ...and an enemy hex its fire fell on.
    const Pair firing = HexOfSide(game, 1);
    const Unit& firer = game.HexStackCell(firing.x, firing.y).Head()->value;
    const std::string fire = FireRecordText(firer, firing, firer.facing, hq, false);
    ASSERT_TRUE(commander->Send(0, net::AsBytes(fire)));
    ASSERT_TRUE(commander->Send(0, net::AsBytes(EmptyHexRecord(hq))));
    EXPECT_TRUE(PumpUntil([&] { return game.HexStackCell(hq.x, hq.y).Empty(); }));
}

TEST_F(ModeFrameNetworkTest, AFloodOfOnePeerIsHandledAFewRecordsATurnAndTheOthersGoFirst)
{
    auto tester = HostTheDemoWithAPlayer();
    ASSERT_TRUE(PumpUntil([&] { return frame->Players().Contains(tester->LocalPlayerId()); }));
    auto flood = Join("Flood");
    Session* transport = frame->NetSession()->Transport();
    const std::size_t waiting = transport->WaitingMessages();
    Announce(*flood, 1, "Flood");
    constexpr int kLines = 200;
    for (int i = 0; i < kLines; ++i) ASSERT_TRUE(flood->Send(0, net::AsBytes("c00Flood: " + std::to_string(i))));
    // The network thread takes them all in; the window has not run yet.
    auto arrived = [&](std::size_t n) {
        for (int i = 0; i < 500 && transport->WaitingMessages() < n; ++i) std::this_thread::sleep_for(10ms);
        return transport->WaitingMessages() >= n;
    };
    ASSERT_TRUE(arrived(waiting + 1 + kLines));
    ASSERT_TRUE(tester->Send(0, net::AsBytes("c00Tester: behind the flood")));
    ASSERT_TRUE(arrived(waiting + 2 + kLines));

    // One turn of the loop: a share of the flood, and the other peer's line.
    const int handled = frame->NetworkRecordsHandled();
    frame->SendMessage(WM_USER, 0, 0);
    EXPECT_EQ(ModeFrame::kRecordsPerPeerPerTurn + 1, frame->NetworkRecordsHandled() - handled);
    const std::string& history = frame->Comm().History();
    EXPECT_NE(std::string::npos, history.find("Tester: behind the flood"));
    EXPECT_EQ(std::string::npos, history.find("Flood: " + std::to_string(kLines - 1)));
    // The next turns take the rest.
    ASSERT_TRUE(PumpUntil([&] { return history.ends_with("Flood: " + std::to_string(kLines - 1)); }));
    EXPECT_EQ(kLines + 2, frame->NetworkRecordsHandled() - handled);
}
