// Network players at the main window: the host's own session on this
// machine, players entered by hand or by records, the command checks, the
// multi-player timer, the Multi-Player Dialog's marks and the chat.

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "model/Oob.h"
#include "multiplayer/DPlaySession.h"
#include "multiplayer/RecordCodec.h"
#include "multiplayer/RecordDispatch.h"
#include "multiplayer/TimerDialog.h"
#include "platform/core/Controls.h"
#include "platform/gfx/DC.h"
#include "shell/CommDialog.h"
#include "shell/GameStatusBar.h"
#include "shell/MultiDialog.h"

namespace {

// The main window with what a started host session leaves behind.
class HostFrame : public MainFrame {
public:
    HostFrame() : MainFrame("", 0, false) {}

    bool HostOnThisMachine()
    {
        session = std::make_unique<DPlaySession>(GetHandle());
        std::vector<DPConnection> connections;
        if (!session->CreateDPlaySession(false) || !session->EnumerateConnections(connections) ||
            !session->HostSession("Tarvel '51", "Host", connections.front(), 0))
            return false;
        PlayMode = ModeHost;
        // The host plays the side to move.
        localSide = Game->turnState.sideToMove;
        hostSide = true;
        ResetPlayers();
        return true;
    }
    void SetHostSide(bool on) { hostSide = on; }
    using ModeFrame::StatusBar;
};

const OobOrganization* TopOfSide(const GameState& game, int side)
{
    for (const OobNode* entry : game.oob.entries)
        if (entry && entry->AsOrganization() && SideOfNation(entry->nation) == side) return entry->AsOrganization();
    return nullptr;
}

const OobOrganization* FirstChildOrganisation(const OobOrganization* parent)
{
    for (const OobNode* child : parent->children)
        if (child && child->AsOrganization()) return child->AsOrganization();
    return nullptr;
}

// A hex holding a unit of the organisation.
Pair HexOfUnitWithin(const GameState& game, const OobOrganization* organisation)
{
    for (int x = 0; x < game.map.columns; ++x)
        for (int y = 0; y < game.map.rows; ++y)
            for (const Unit& u : game.HexStackCell(x, y))
                if (u.type && IsWithin(organisation, u.type)) return {x, y};
    return {-1, -1};
}

int TreeImage(OrgTreeCtrl& tree, const OobNode* organisation)
{
    int image = -1;
    int selected = -1;
    tree.GetItemImage(tree.FindOrgTreeItem(organisation), image, selected);
    return image;
}

// Dark pixels of a list line's text, right of the player picture.
int TextInk(PlayerListBox& list, int line)
{
    Surface s;
    s.Create(200, PlayerListBox::kLineHeight);
    s.Fill(RGB(255, 255, 255));
    DC dc(&s);
    dc.SetBkColor(RGB(255, 255, 255));
    DrawItemInfo info;
    info.itemId = line;
    info.rcItem = Rect(0, 0, 200, PlayerListBox::kLineHeight);
    info.dc = &dc;
    list.DrawItem(info);
    int ink = 0;
    for (int x = PlayerListBox::kTextIndent; x < 200; ++x)
        for (int y = 0; y < PlayerListBox::kLineHeight; ++y)
            if ((dc.GetPixel(x, y) & 0xFF) < 128) ++ink;
    return ink;
}

}  // namespace

class PlayersFrameTest : public FrameTest {
protected:
    HostFrame& MakeHost()
    {
        app->WriteProfileInt("Options", "intro", 0);
        app->WriteProfileInt("Options", "prompt", 0);
        AppTitleText.AssignText("Tarvel '51");
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        host = new HostFrame;
        frame.reset(host);
        EXPECT_TRUE(frame->Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
        app->SetMainWindow(frame.get());
        EXPECT_TRUE(StartDemoBattle());
        EXPECT_TRUE(host->HostOnThisMachine());
        return *host;
    }
    void Apply(const std::string& record) { DispatchRecord(record, *host); }
    int Indicator() { return host->StatusBar->GetControlIndicator(); }

    HostFrame* host = nullptr;
};

TEST_F(PlayersFrameTest, CommandChecksFollowTheAssignmentsOnlyInASession)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    const OobOrganization* top = TopOfSide(*frame->Game, 0);
    ASSERT_NE(top, nullptr);
    const Pair hex = HexOfUnitWithin(*frame->Game, top);
    int last = 0;
    // Without a session every check answers true.
    EXPECT_TRUE(frame->IsUnitUnderMyCommand(top));
    EXPECT_TRUE(frame->IsHexUnderMyCommand(hex.x, hex.y));
    EXPECT_TRUE(frame->AreSelectedUnitsUnderMyCommand(&last, 1, hex.x, hex.y));
    frame.reset();

    HostFrame& h = MakeHost();
    const int side = h.LocalSide();
    const OobOrganization* army = TopOfSide(*h.Game, side);
    const Pair at = HexOfUnitWithin(*h.Game, army);
    EXPECT_EQ(h.PlayerOfUnit(army), h.LocalPlayerId()) << "the host entered itself as its side's Commander";
    EXPECT_TRUE(h.IsHexUnderMyCommand(at.x, at.y));

    // A second player of the side takes the army: the host commands none of it.
    h.AddPlayer(String("Second"), side, 77);
    IntList armyOnly;
    armyOnly.ListAppend(reinterpret_cast<std::intptr_t>(army));
    h.ReplacePlayerOrganisations(77, side, armyOnly);
    hb().ExpectMessageBox("Multi-Player Message", IDOK);
    h.ReplacePlayerOrganisations(h.LocalPlayerId(), side, IntList());
    EXPECT_EQ(hb().messageBoxes.back().text, "Your org assignments have been changed");
    EXPECT_EQ(h.PlayerOfUnit(army), 77u);
    EXPECT_FALSE(h.IsUnitUnderMyCommand(army));
    EXPECT_FALSE(h.IsHexUnderMyCommand(at.x, at.y));
    EXPECT_FALSE(h.AreSelectedUnitsUnderMyCommand(&last, 1, at.x, at.y));

    // Each new battle gives the side back to its Commander.
    h.RefreshAfterTurnChange();
    EXPECT_EQ(h.PlayerOfUnit(army), h.LocalPlayerId());
}

TEST_F(PlayersFrameTest, AOneMinuteTimerStartsItsLastMinuteAtOnceAndTheSecondExpiryAdvances)
{
    HostFrame& h = MakeHost();
    h.AutoSave = false;
    ASSERT_TRUE(h.HasControl()) << "the host plays the side to move";
    EXPECT_EQ(Indicator(), 1);
    auto moment = [&h] { return std::pair{h.Game->turnState.sideToMove, h.Game->turnState.phase}; };
    const auto phase = moment();

    // Typed beyond the day the dialog keeps 1440; here the host types 1.
    hb().ExpectDialog("TimerDialog", [](Dialog& d) {
        d.GetItem<Edit>(TimerDialog::kMinutesEdit)->UserType("1");
        d.UserPress(IDOK);
    });
    h.OnSetMultiPlayerTimer();
    EXPECT_EQ(h.TimerMinutes(), 1);
    hb().RunFor(10);
    EXPECT_EQ(Indicator(), 2) << "the last minute began at once";
    EXPECT_EQ(moment(), phase);

    h.MultiPlayerTimerTick();
    EXPECT_NE(moment(), phase) << "the second expiry advanced";

    // A received timer outside 0..1440 is dropped; 0 cancels.
    Apply("A1441");
    EXPECT_EQ(h.TimerMinutes(), 1);
    hb().ExpectMessageBox("Timer Message", IDOK);
    Apply("A0");
    EXPECT_EQ(h.TimerMinutes(), 0);
    EXPECT_EQ(hb().messageBoxes.back().text, "Timer has been canceled");

    for (const auto& [typed, minutes] : {std::pair{"5", 5}, {"12abc", 12}, {"abc", 0}, {"-3", 0}, {"99999", 1440}}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(TimerMinutesFromText(typed), minutes);
    }
}

TEST_F(PlayersFrameTest, RemovingTheFirstPlayerRenumbersTheMarksAndBoldensTheNewFirstLine)
{
    HostFrame& h = MakeHost();
    const int other = 1 - h.LocalSide();
    h.Game->SetFogOfWar(other, false);
    h.ShowMultiDialog();
    MultiDialog& m = h.Multi();
    ASSERT_TRUE(m.HasWindow());
    const OobOrganization* axis = TopOfSide(*h.Game, other);
    const OobOrganization* part = FirstChildOrganisation(axis);
    ASSERT_NE(part, nullptr);

    h.AddPlayer(String("Fifty"), other, 50);
    h.AddPlayer(String("Fifty-one"), other, 51);
    IntList partOnly;
    partOnly.ListAppend(reinterpret_cast<std::intptr_t>(part));
    h.ReplacePlayerOrganisations(51, other, partOnly);
    EXPECT_EQ(TreeImage(m.Tree(other), axis), 1);
    EXPECT_EQ(TreeImage(m.Tree(other), part), 2);
    const int plainInk = TextInk(m.List(other), 1);

    h.RemovePlayer(50);
    EXPECT_EQ(m.List(other).GetCount(), 1);
    EXPECT_EQ(TreeImage(m.Tree(other), axis), 0) << "nobody holds it now";
    EXPECT_EQ(TreeImage(m.Tree(other), part), 1);
    EXPECT_GT(TextInk(m.List(other), 0), plainInk) << "Fifty-one is now drawn bold";

    // Ready marks: red text once 51 says it is ready.
    Apply("j51");
    EXPECT_EQ(m.List(other).GetItemData(0) & PlayerEntry::kReady, PlayerEntry::kReady);
    EXPECT_EQ(PlayerCellOf(17), 0) << "numbers past the picture show no number";
}

TEST_F(PlayersFrameTest, ChatKeepsTheLastCharactersAndSideOnlyLinesStayOnTheirSide)
{
    // The history keeps its last 1023 characters.
    const std::string long1(1000, 'a');
    const std::string cut = AppendChatHistory(long1, std::string(40, 'b'));
    EXPECT_EQ(cut.size(), 1023u);
    EXPECT_EQ(cut.substr(cut.size() - 40), std::string(40, 'b'));
    EXPECT_EQ(cut.substr(0, 2), "aa");
    EXPECT_EQ(AppendChatHistory("", "first"), "first");
    EXPECT_EQ(AppendChatHistory("first", "second"), "first\r\nsecond");

    HostFrame& h = MakeHost();
    h.ShowCommDialog();
    CommDialog& c = h.Comm();
    ASSERT_TRUE(c.IsCreated());
    Apply("c10(Bob): for the other side");
    app->PumpUntilIdle();
    EXPECT_EQ(c.GetDlgItemText(CommDialog::kHistory).Std(), "");
    const std::size_t flashes = hb().flashes.size();
    Apply("c11(Ann): for us");
    app->PumpUntilIdle();
    Apply("c00Carl: for all");
    app->PumpUntilIdle();
    EXPECT_EQ(c.GetDlgItemText(CommDialog::kHistory).Std(), "(Ann): for us\r\nCarl: for all");
    EXPECT_EQ(hb().flashes.size(), flashes + 2);
    EXPECT_EQ(c.GetItem<Edit>(CommDialog::kHistory)->ScrolledTo(), 28);

    // A flood between two turns of the loop: the window shows the history
    // once, and each line cost only the last characters.
    const int shown = c.HistoryShown();
    for (int i = 0; i < 5000; ++i) Apply("c00Flood: " + std::to_string(i));
    EXPECT_EQ(c.HistoryShown(), shown);
    app->PumpUntilIdle();
    EXPECT_EQ(c.HistoryShown(), shown + 1);
    EXPECT_EQ(c.History().size(), 1023u);
    EXPECT_TRUE(c.History().ends_with("\r\nFlood: 4999"));
    EXPECT_EQ(c.GetDlgItemText(CommDialog::kHistory).Std(), c.History());
    // A line as long as the history leaves only its own end.
    const std::string huge = std::string(5000, 'h') + "end";
    EXPECT_EQ(AppendChatHistory(c.History(), huge), huge.substr(huge.size() - 1023));

    // The host's own line: shown here, the input emptied.
    c.GetItem<Edit>(CommDialog::kInput)->UserType("hello");
    c.GetItem<Button>(CommDialog::kSideOnly)->UserClick();
    c.UserPress(IDOK);
    EXPECT_EQ(c.OutgoingLine().Std(), "(Host): hello");
    EXPECT_TRUE(c.SideOnly());
    EXPECT_EQ(c.GetDlgItemText(CommDialog::kInput).Std(), "");
}

TEST_F(PlayersFrameTest, APlayerChangesOnlyItsOwnUnitsAndOnlyTheCommanderStartsAPhase)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    const GameState& game = *frame->Game;
    const int mover = game.turnState.sideToMove;
    const OobOrganization* part = FirstChildOrganisation(TopOfSide(game, mover));
    ASSERT_NE(part, nullptr);
    const Pair mine = HexOfUnitWithin(game, part);
    Pair theirs{-1, -1}, enemy{-1, -1};
    for (int x = 0; x < game.map.columns; ++x)
        for (int y = 0; y < game.map.rows; ++y)
            for (const Unit& u : game.HexStackCell(x, y)) {
                if (u.UnitSide() == mover && !IsWithin(part, u.type)) theirs = {x, y};
                if (u.UnitSide() == 1 - mover) enemy = {x, y};
            }
    ASSERT_TRUE(game.map.IsOnMap(mine.x, mine.y) && game.map.IsOnMap(theirs.x, theirs.y));
    ASSERT_TRUE(game.map.IsOnMap(enemy.x, enemy.y));

    constexpr std::uint32_t host = 1, commander = 2, player = 3, idle = 4;
    PlayerTables t;
    t.Add(String("Commander"), mover, commander, game.oob);
    t.Add(String("Player"), mover, player, game.oob);
    t.Add(String("Idle"), mover, idle, game.oob);
    t.Assign(mover, 2, part);
    auto emptied = [](char letter, Pair hex) {
        return letter + std::to_string(hex.x) + " " + std::to_string(hex.y) + " 0 0 0 -1 0 0 0 0 0 0 0 0 0";
    };
    struct Row {
        std::string record;
        std::uint32_t sender;
        bool allowed;
    };
    const Row rows[] = {
        // The phase has just started: its Commander's hex list may bring or take any unit...
        {emptied('h', enemy), commander, true},
        {emptied('h', enemy), player, false},
        // ...until it sends anything else.
        {emptied('g', mine), commander, true},
        {emptied('h', enemy), commander, false},
        {emptied('g', enemy), commander, false},
        {emptied('g', enemy), host, true},
        // Units of the side: the player's own, the Commander's all; nothing for one who holds nothing.
        {emptied('g', mine), player, true},
        {emptied('o', mine), idle, false},
        {emptied('g', theirs), player, false},
        {emptied('g', theirs), commander, true},
        {"x" + emptied('g', mine).substr(1) + "\n" + emptied('g', theirs).substr(1), player, false},
        // The lists of a phase's start are the Commander's.
        {"i1", player, false},
        {"D0 1 0", player, false},
        {"i1", commander, true},
        // A side's attachments only for the side to move.
        {"K" + std::to_string(1 - mover) + " 0", commander, false},
        // Units taken off the map go to the removed list only from the side to move.
        {ObjectiveRecordText(mine, 0, {*game.HexStackCell(mine.x, mine.y).begin()}), player, true},
        {ObjectiveRecordText(mine, 0, {*game.HexStackCell(enemy.x, enemy.y).begin()}), player, false},
        {ObjectiveRecordText(mine, 0, {*game.HexStackCell(enemy.x, enemy.y).begin()}), commander, false},
    };
    CommandCheck check;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record.substr(0, 20) + " from " + std::to_string(r.sender));
        EXPECT_EQ(check.Allows(r.record, r.sender, t, host, game), r.allowed);
    }
}
