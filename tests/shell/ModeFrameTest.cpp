// The Mode layer: control and titles by play mode, the Mode menu's refusals,
// records written by the change notifications and replayed on the battle,
// and the hot-seat envelope handed from one side to the other.

#include <fstream>
#include <sstream>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "platform/core/Messages.h"
#include "shell/GameStatusBar.h"
#include "shell/MenuIds.h"
#include "shell/ChooseDialogs.h"
#include "multiplayer/KeyDialog.h"
#include "platform/core/Controls.h"
#include "platform/core/Cursor.h"

namespace {

std::string StateText(GameState& game)
{
    std::ostringstream out;
    game.WriteGameState(out);
    return out.str();
}

std::string HexText(GameState& game, Pair hex)
{
    std::ostringstream out;
    game.WriteHexState(out, hex);
    return out.str();
}

// The first hex of the map holding units of that side.
Pair FirstHexOf(GameState& game, int side)
{
    for (int x = 0; x < game.map.columns; ++x)
        for (int y = 0; y < game.map.rows; ++y)
            if (game.HexHolder(x, y) == side) return {x, y};
    return {-1, -1};
}

}  // namespace

class ModeFrameTest : public FrameTest {
protected:
    void Command(unsigned id) { frame->SendMessage(WM_COMMAND, id, 0); }
    std::string StatusPane() { return frame->StatusBar->GetPaneText(0).Std(); }
    // Runs the replay to its end box.
    void RunReplay()
    {
        hb().ExpectMessageBox("Replay Message", IDOK);
        hb().RunFor(60000);
        ASSERT_FALSE(frame->IsReplaying());
    }
    std::string LastBoxText() { return hb().messageBoxes.empty() ? "" : hb().messageBoxes.back().text; }
};

TEST_F(ModeFrameTest, ControlTitleAndSaveRulesFollowThePlayMode)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    ModeFrame& m = *frame;
    const int toMove = m.Game->turnState.sideToMove;
    struct Case {
        int mode;
        bool control;
        const char* suffix;
    };
    // Local side 0 in every special mode.
    const char* own = toMove == 0 ? " (Local Control)" : " (Remote Control)";
    for (const Case& c : {Case{0, true, ""}, Case{4, true, ""}, Case{3, toMove == 0, own}, Case{5, toMove == 0, own}}) {
        SCOPED_TRACE(c.mode);
        if (c.mode == 3) m.StartPbemMode();
        if (c.mode == 4) m.StartRecording(Path("t.btr").c_str());
        if (c.mode == 5) Command(ID_MODE_HOT_SEAT);
        ASSERT_EQ(m.GetPlayMode(), c.mode);
        EXPECT_EQ(m.HasControl(), c.control);
        EXPECT_EQ(m.TitleSuffix().Std(), c.suffix);
        EXPECT_EQ(m.IsSoloMode(), c.mode == 0 || c.mode == 4);
        EXPECT_EQ(m.OwnsGameState(), c.mode != 0);
        EXPECT_FALSE(m.IsPbemEncrypted());
        if (c.mode != 0) {
            EXPECT_TRUE(m.LeaveMode());
        }
    }

    // Encryption and no-save come from the settings in mode 3 only.
    m.PbemEncryption = true;
    m.PbemNoFileSave = true;
    EXPECT_FALSE(m.IsPbemEncrypted());
    ASSERT_TRUE(m.StartPbemMode());
    EXPECT_TRUE(m.IsPbemEncrypted());
    EXPECT_TRUE(m.IsFileSaveDisabled());
    // A no-save game asks its own exit question once modified.
    m.SetModified(true);
    hb().ExpectMessageBox("PBEM File No Save", IDCANCEL);
    EXPECT_FALSE(m.CanExit());
    m.SetModified(false);
    EXPECT_TRUE(m.CanExit());
}

TEST_F(ModeFrameTest, ModeMenuRefusesWhatThisMachineCannotDo)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    hb().ExpectDialog("PlayerDialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
    Command(ID_MODE_HOST);
    EXPECT_EQ(frame->GetPlayMode(), 0);
    EXPECT_FALSE(frame->HasSession());

    for (auto [id, text] : {std::pair{ID_MODE_RESTART_REPLAY, "No replay file is currently open"},
                            std::pair{ID_MODE_RESYNC, "Resync only applies when using modem"},
                            std::pair{ID_MODE_COMM_DIALOG, "Comm dialog only available when modem is being used"},
                            std::pair{ID_MODE_MULTI_DIALOG, "Multi-Player dialog only available under network play"},
                            std::pair{ID_MODE_NEW_ENCRYPTION_KEY, "Encryption keys are only used with modem callers"}}) {
        Command(id);
        EXPECT_EQ(StatusPane(), text);
    }

    ASSERT_TRUE(frame->StartPbemMode());
    hb().ExpectMessageBox("Modem State Error", IDOK);
    Command(ID_MODE_RECORD);
    EXPECT_EQ(LastBoxText(), "Must toggle special modes off before starting Record");
    EXPECT_EQ(frame->GetPlayMode(), 3);
    CommandUI ui(ID_MODE_PBEM);
    frame->UpdateModeMenu(ui);
    EXPECT_EQ(ui.check, 1);

    // Leaving a modified e-mail game asks first; Cancel keeps the mode.
    frame->SetModified(true);
    hb().ExpectMessageBox("", IDCANCEL);
    Command(ID_MODE_PBEM);
    EXPECT_EQ(frame->GetPlayMode(), 3);
}

TEST_F(ModeFrameTest, NotificationsWriteNothingInModeZero)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    const Pair hex = FirstHexOf(*frame->Game, 0);
    frame->NotifyHexChanged(hex);
    frame->StateSyncRecord();
    // Recording starts with the state record; mode 0's notifications went nowhere.
    ASSERT_TRUE(frame->StartRecording(Path("a.btr").c_str()));
    ASSERT_TRUE(frame->LeaveMode());
    const std::string file = ReadAll(Path("a.btr"));
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file[0], 's');
    EXPECT_EQ(file.find("|\n"), file.size() - 2);
}

TEST_F(ModeFrameTest, RecordedChangesReplayOntoTheBattle)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    const std::string start = StateText(game);
    ASSERT_TRUE(frame->StartRecording(Path("b.btr").c_str()));

    // A stack moves one hex, a hex is marked, the conditions change, a report is shown.
    const Pair from = FirstHexOf(game, 0);
    Pair to{-1, -1};
    for (Direction d = Direction::Up; d.IsOneOfSix(); d.NextDirection()) {
        Pair n;
        if (game.map.NeighborHex(d, from.x, from.y, n) && game.HexStackCell(n.x, n.y).Empty()) {
            to = n;
            break;
        }
    }
    ASSERT_NE(to.x, -1);
    UnitList& source = game.HexStackCell(from.x, from.y);
    AppendUnitCopy(game.HexStackCell(to.x, to.y), source.Head()->value);
    source.Remove(source.Head());
    game.UpdateHexSpotting(to.x, to.y);
    frame->NotifyStackMoved(from, to);
    game.SetHexFlags(to.x, to.y, HexRailDamage);
    frame->NotifyRailDamage(to);
    game.conditions = 2;
    game.visibility = 3;
    frame->NotifyConditions();
    frame->NotifyReport("A report");
    const std::string end = StateText(game);
    const std::string fromText = HexText(game, from);
    const std::string toText = HexText(game, to);
    ASSERT_TRUE(frame->LeaveMode());
    ASSERT_NE(start, end);

    // Back to the battle's start, then the replay repeats every change.
    std::istringstream in(start);
    ASSERT_TRUE(game.ReadGameState(in, true));
    ASSERT_TRUE(frame->OpenReplayFile(Path("b.btr").c_str()));
    EXPECT_FALSE(frame->HasControl());
    hb().ExpectDialog("Report", [](Dialog& d) { d.UserPress(IDOK); });
    RunReplay();
    EXPECT_EQ(LastBoxText(), "End of Battle Replay");
    EXPECT_EQ(HexText(game, from), fromText);
    EXPECT_EQ(HexText(game, to), toText);
    EXPECT_EQ(game.conditions, 2);
    EXPECT_EQ(game.visibility, 3);
    EXPECT_TRUE(frame->HasControl());
}

TEST_F(ModeFrameTest, RemovedUnitsReplayOntoTheRemovedList)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    const std::string start = StateText(game);
    auto removedText = [&game] {
        std::ostringstream out;
        for (const Unit& u : game.removedUnits) {
            u.WriteUnit(out);
            out << '\n';
        }
        return out.str();
    };
    ASSERT_TRUE(frame->StartRecording(Path("r.btr").c_str()));
    // Two hexes leave the map, the way the commands tell of it: the hex, then the removal.
    for (int side : {0, 1}) {
        const Pair hex = FirstHexOf(game, side);
        ASSERT_NE(hex.x, -1);
        const int count = static_cast<int>(game.HexStackCell(hex.x, hex.y).Count());
        std::vector<int> positions;
        for (int p = 1; p <= count; ++p) positions.push_back(p);
        const std::size_t before = game.removedUnits.Count();
        game.RemoveUnitsFromMap(hex.x, hex.y, positions.data(), count);
        ASSERT_GT(game.removedUnits.Count(), before);
        frame->NotifyHexChanged(hex);
        frame->NotifyUnitRemoved(hex, before);
    }
    const std::string removed = removedText();
    const std::string end = StateText(game);
    ASSERT_TRUE(frame->LeaveMode());

    std::istringstream in(start);
    ASSERT_TRUE(game.ReadGameState(in, true));
    ASSERT_TRUE(game.removedUnits.Empty());
    ASSERT_TRUE(frame->OpenReplayFile(Path("r.btr").c_str()));
    RunReplay();
    EXPECT_EQ(LastBoxText(), "End of Battle Replay");
    EXPECT_EQ(removedText(), removed);
    EXPECT_EQ(StateText(game), end);
}

TEST_F(ModeFrameTest, DamagedReplaysEndWithAnErrorAndKeepTheBattle)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    const std::string before = StateText(game);
    struct Case {
        const char* name;
        std::string text;
        bool error;
    };
    const std::string longState = "s0\n" + std::string(15000, 'x') + "|\n";
    for (const Case& c : {Case{"unknown letters", "O1 2|\n[|\nz|\n", false},
                          Case{"arrived group past the end", "r9|\n", true},
                          Case{"stack move off the map", "x-5 -5 0\n900 900 0|\n", true},
                          Case{"reinforcement past the end", "i7|\n", false},
                          Case{"removed unit of no type", "b2 3 0 1 -1 1 1 5 0 0 0|\n", true},
                          Case{"empty record ends the replay", "|\nr9|\n", false},
                          Case{"last record without its bar", "r9", false},
                          Case{"a damaged state", longState, true}}) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(Path("c.btr"), std::ios::binary);
            out << c.text;
        }
        hb().messageBoxes.clear();
        if (c.error) hb().ExpectMessageBox("Replay Error", IDOK);
        ASSERT_TRUE(frame->OpenReplayFile(Path("c.btr").c_str()));
        RunReplay();
        bool sawError = false;
        for (const ShownMessageBox& box : hb().messageBoxes) sawError |= box.text == "Error reading from replay file";
        EXPECT_EQ(sawError, c.error);
        EXPECT_EQ(LastBoxText(), "End of Battle Replay");
    }
    EXPECT_EQ(StateText(game), before);

    // What follows the bar on its line is skipped.
    {
        std::ofstream out(Path("d.btr"), std::ios::binary);
        out << "D1 2 0| trailing junk\nD3 4 0|\n";
    }
    ASSERT_TRUE(frame->OpenReplayFile(Path("d.btr").c_str()));
    RunReplay();
    EXPECT_EQ(game.conditions, 3);
    EXPECT_EQ(game.visibility, 4);
}

TEST_F(ModeFrameTest, HotSeatHandsOverWithTheReplayOfTheMoves)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    frame->TestContinuous = true;  // the new turn's command report is not the point here
    GameState& game = *frame->Game;
    frame->SetModified(false);
    Command(ID_MODE_HOT_SEAT);
    ASSERT_EQ(frame->GetPlayMode(), 5);
    frame->StateSyncRecord();
    game.conditions = 3;
    frame->NotifyConditions();
    // Control passes to the other side: the file hands the battle over.
    game.turnState.sideToMove = 1;
    ASSERT_FALSE(frame->HasControl());
    std::ostringstream file;
    ASSERT_TRUE(frame->WritePbemFile(file));
    const std::string written = file.str();
    EXPECT_EQ(written.rfind("----- PEM Header -----\n1 1\n", 0), 0u);

    game.conditions = 0;
    hb().ExpectMessageBox("Hot-Seat Play", IDOK);
    hb().ExpectMessageBox("Replay Message", IDYES);
    std::istringstream in(written);
    ASSERT_TRUE(frame->ReadPbemFile(in));
    EXPECT_EQ(hb().messageBoxes[hb().messageBoxes.size() - 2].text, "Ready for Axis player");
    EXPECT_EQ(LastBoxText(), "Do you want to see the Russian battle replay?");
    ASSERT_TRUE(frame->IsReplaying());
    RunReplay();
    // The moves were shown, then the sent state became this side's turn.
    EXPECT_EQ(game.conditions, 3);
    EXPECT_EQ(frame->LocalSide(), 1);
    EXPECT_TRUE(frame->HasControl());
    EXPECT_EQ(frame->TitleSuffix().Std(), " (Local Control)");
    // The new move log starts with the state record of this turn.
    std::string log;
    frame->Envelope().Log().Stream().flush();
    ASSERT_TRUE(frame->Envelope().Log().ReadLogLines(log));
    EXPECT_EQ(log.rfind("s1\n", 0), 0u);
}

TEST_F(ModeFrameTest, EmailTurnAsksThePasswordOfTheSideToPlay)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    frame->TestContinuous = true;  // the new turn's command report is not the point here
    GameState& game = *frame->Game;
    frame->PbemEncryption = true;
    ASSERT_TRUE(frame->StartPbemMode());
    frame->Envelope().SetSideKey(1, "axis");
    // The local side has no password yet: it is asked for once.
    hb().ExpectDialog("Key Dialog", [](Dialog& d) {
        d.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType("russ");
        d.UserPress(IDOK);
    });
    game.turnState.sideToMove = 1;
    std::ostringstream file;
    const std::size_t boxes = hb().messageBoxes.size();
    ASSERT_TRUE(frame->WritePbemFile(file));
    // The player is told once the file stands under its name, and which file it is.
    EXPECT_EQ(hb().messageBoxes.size(), boxes);
    hb().ExpectMessageBox("PBEM Message", IDOK);
    frame->DocumentWritten("/games/turn.bte");
    EXPECT_EQ(LastBoxText(), "Battle file is ready to be E-Mailed to your opponent\n/games/turn.bte");
    const std::string written = "From: someone\r\n\r\n" + file.str();
    EXPECT_EQ(written.find("russ"), std::string::npos);

    struct Case {
        const char* typed;  // null: Cancel
        bool ok;
    };
    for (const Case& c : {Case{"wrong", false}, Case{nullptr, false}, Case{"axis", true}}) {
        SCOPED_TRACE(c.typed ? c.typed : "cancel");
        const std::string before = StateText(game);
        hb().ExpectDialog("Key Dialog", [&](Dialog& d) {
            if (!c.typed) return d.UserPress(IDCANCEL);
            d.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType(c.typed);
            d.UserPress(IDOK);
        });
        if (c.ok) hb().ExpectMessageBox("Replay Message", IDNO);
        std::istringstream in(written);
        EXPECT_EQ(frame->ReadPbemFile(in), c.ok);
        EXPECT_EQ(frame->LocalSide(), 1);
        if (!c.ok) {
            EXPECT_EQ(frame->TitleSuffix().Std(), " (Completed)");
            EXPECT_FALSE(frame->HasControl());
            EXPECT_EQ(StateText(game), before);
        }
    }
    EXPECT_TRUE(frame->HasControl());
    EXPECT_EQ(frame->TitleSuffix().Std(), " (Local Control)");
    const std::string declined = StateText(game);

    // Watching the replay first ends in the same battle; Cancel plays none.
    const auto readWith = [&](int answer) {
        hb().ExpectDialog("Key Dialog", [](Dialog& d) {
            d.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType("axis");
            d.UserPress(IDOK);
        });
        hb().ExpectMessageBox("Replay Message", answer);
        std::istringstream in(written);
        return frame->ReadPbemFile(in);
    };
    ASSERT_TRUE(readWith(IDYES));
    RunReplay();
    EXPECT_EQ(StateText(game), declined);
    ASSERT_TRUE(readWith(IDCANCEL));
    EXPECT_EQ(frame->TitleSuffix().Std(), " (Completed)");
    EXPECT_FALSE(frame->HasControl());
}

TEST_F(ModeFrameTest, EscPausesAShownActionAndRestartResumes)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    const Pair hex = FirstHexOf(*frame->Game, 0);
    {
        std::ofstream out(Path("e.btr"), std::ios::binary);
        out << "E" << hex.x << " " << hex.y << "|\nD2 1 0|\n";
    }
    SetCursor(LoadStandardCursor(StandardCursor::Cross));
    ASSERT_TRUE(frame->OpenReplayFile(Path("e.btr").c_str()));
    hb().RunFor(100);
    // The interdiction waits 500 ms under the wait cursor.
    ASSERT_NE(GetCursor(), nullptr);
    EXPECT_EQ(GetCursor()->Shape(), StandardCursor::Wait);
    frame->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_NE(GetCursor(), nullptr);
    EXPECT_EQ(GetCursor()->Shape(), StandardCursor::Cross);
    hb().RunFor(5000);
    EXPECT_TRUE(frame->IsReplaying());
    EXPECT_NE(frame->Game->conditions, 2);

    Command(ID_MODE_RESTART_REPLAY);
    RunReplay();
    EXPECT_EQ(frame->Game->conditions, 2);
}

// Phases advanced by hand, with their start-of-phase work, replay to the same
// battle: the replayed advances run none of that work themselves.
TEST_F(ModeFrameTest, PhasesAdvancedByHandReplayToTheSameBattle)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    frame->TestContinuous = true;  // no command report boxes
    frame->AutoSave = false;
    hb().AcceptUnscriptedMessageBoxes(true);
    GameState& game = *frame->Game;
    // Air units that flew: their side's next phase brings them forward.
    ASSERT_FALSE(game.airUnits.Empty());
    for (Unit& air : game.airUnits) air.SetStatus(StatusActive | StatusFlown);
    // A withdrawal due now: made certain at its side's phase.
    ASSERT_FALSE(game.withdrawals.Empty());
    game.withdrawals.Head()->value.date = game.turnState.date;
    game.withdrawals.Head()->value.probability = 100;
    // A turn value the next movement phase clears, and a unit lost before the recording.
    const Pair fired = FirstHexOf(game, 0);
    game.firedStrength.At(fired.x, fired.y) = 5;
    const Pair lost = FirstHexOf(game, 1);
    game.EliminateUnit(lost.x, lost.y, &game.HexStackCell(lost.x, lost.y).Head()->value);
    ASSERT_TRUE(frame->StartRecording(Path("f.btr").c_str()));
    frame->NotifyStrikeResolved(lost);  // its 'G' run finds the loss already in the state
    for (int i = 0; i < 4; ++i) {
        if (game.HasArrivedGroupsToPlace()) hb().ExpectDialog("ArrivedDialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
        Command(ID_TURN_NEXT_TURN);
    }
    ASSERT_EQ(game.turnState.turn, 3);
    ASSERT_TRUE(frame->LeaveMode());
    const std::string played = StateText(game);

    frame->SetCompleted(false);
    ASSERT_TRUE(frame->OpenReplayFile(Path("f.btr").c_str()));
    hb().messageBoxes.clear();
    RunReplay();
    for (const ShownMessageBox& box : hb().messageBoxes) EXPECT_NE(box.caption, "Replay Error") << box.text;
    EXPECT_EQ(StateText(game), played);
}

// Damaged e-mail files read through the main window: a clear error, no battle
// half read and left to save, and the file as it was.
TEST_F(ModeFrameTest, DamagedEmailFilesLeaveNoBattleAndTheirFilesAsTheyWere)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    ASSERT_TRUE(frame->StartPbemMode());
    for (const char* name : {"pem_truncated.bte", "pem_no_middle.bte", "pem_bad_flag_side.bte"}) {
        SCOPED_TRACE(name);
        const std::string original = ReadAll(std::string(TARVEL_TEST_DATA) + "/multiplayer/" + name);
        ASSERT_FALSE(original.empty());
        const std::string copy = Path(name);
        std::ofstream(copy, std::ios::binary) << original;
        frame->SetDocumentPath(Path("earlier.bte").c_str());
        hb().ExpectMessageBox("File Read Error", IDOK);
        frame->ReadBattleFile(copy.c_str());
        EXPECT_EQ(LastBoxText().rfind("Error reading battle file\n" + copy, 0), 0u) << LastBoxText();
        EXPECT_TRUE(frame->Game->title.Empty());
        EXPECT_TRUE(frame->GetDocumentPath().Empty());
        EXPECT_FALSE(frame->IsReplaying());
        EXPECT_EQ(ReadAll(copy), original);
    }
}

// Hot-seat from the start: the first side plays its phases by hand, the last
// Turn/Next saves the file and reads it back for the other player, who then
// has the battle under local control.
TEST_F(ModeFrameTest, HotSeatTurnNextHandsTheBattleToTheOtherPlayer)
{
    MakeFrame();
    frame->TestContinuous = true;  // no command report boxes
    frame->AutoSave = false;
    Command(ID_MODE_HOT_SEAT);
    ASSERT_EQ(frame->GetPlayMode(), 5);
    hb().ExpectDialog("RuleDialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectMessageBox("Hot-Seat Play", IDOK);
    ASSERT_TRUE(frame->StartScenario("demo.scn"));
    GameState& game = *frame->Game;
    const int first = game.turnState.sideToMove;
    EXPECT_EQ(LastBoxText(), std::string("Ready for ") + SideName(first) + " player");
    const Pair moved = FirstHexOf(game, first);
    frame->NotifyHexChanged(moved);

    const std::string file = Path("hand.btt");
    hb().ExpectFileDialog(file);
    hb().AcceptUnscriptedMessageBoxes(true);
    hb().ExpectMessageBox("Hot-Seat Play", IDOK);
    hb().ExpectMessageBox("Replay Message", IDNO);
    for (int i = 0; i < 12 && game.turnState.sideToMove == first; ++i) {
        if (game.HasArrivedGroupsToPlace()) hb().ExpectDialog("ArrivedDialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
        Command(ID_TURN_NEXT_PHASE);
    }
    ASSERT_EQ(game.turnState.sideToMove, 1 - first);
    for (const ShownMessageBox& box : hb().messageBoxes) {
        EXPECT_NE(box.caption, "File Open Error") << box.text;
        EXPECT_NE(box.caption, "File Read Error") << box.text;
    }
    EXPECT_EQ(LastBoxText(), std::string("Do you want to see the ") + SideName(first) + " battle replay?");
    EXPECT_EQ(frame->GetDocumentPath().Std(), file);
    EXPECT_EQ(ReadAll(file).rfind("----- PEM Header -----\n1 " + std::to_string(1 - first) + "\n", 0), 0u);
    EXPECT_EQ(frame->LocalSide(), 1 - first);
    EXPECT_TRUE(frame->HasControl());
    EXPECT_EQ(frame->TitleSuffix().Std(), " (Local Control)");
    EXPECT_FALSE(game.title.Empty());
}

// A file that barred saving bars it in its own battle only: File/New starts a
// battle that saves, in the clear when this machine does not encipher.
TEST_F(ModeFrameTest, ANewScenarioAfterANoSaveEmailFileSavesInTheClear)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    frame->TestContinuous = true;
    GameState& game = *frame->Game;
    frame->PbemEncryption = true;
    frame->PbemNoFileSave = true;
    ASSERT_TRUE(frame->StartPbemMode());
    hb().ExpectDialog("Key Dialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
    game.turnState.sideToMove = 1 - frame->LocalSide();
    hb().ExpectMessageBox("PBEM Message", IDOK);
    const std::string sent = Path("nosave.bte");
    {
        std::ofstream out(sent, std::ios::binary);
        ASSERT_TRUE(frame->WritePbemFile(out));
    }
    ASSERT_EQ(ReadAll(sent).rfind("----- PEMY Header -----\n", 0), 0u);

    frame->PbemEncryption = false;
    frame->PbemNoFileSave = false;
    hb().ExpectMessageBox("Replay Message", IDNO);
    frame->ReadBattleFile(sent.c_str());
    ASSERT_TRUE(frame->HasControl());
    ASSERT_TRUE(frame->IsFileSaveDisabled());

    hb().ExpectMessageBox("PBEM File No Save", IDOK);
    hb().ExpectFileDialog(std::string(TARVEL_BUILD_DATA) + "/demo.scn");
    // The side to move plays here, so the new battle does not end this turn at once.
    hb().ExpectDialog("NewModemDialog", [](Dialog& d) {
        d.GetItem<Button>(NewModemDialog::kSide1)->UserClick();
        d.UserPress(IDOK);
    });
    Command(ID_FILE_NEW);
    ASSERT_EQ(game.turnState.sideToMove, 1);
    ASSERT_FALSE(game.title.Empty());
    EXPECT_FALSE(frame->IsPbemEncrypted());
    EXPECT_FALSE(frame->IsFileSaveDisabled());
    const std::string saved = Path("new.bte");
    hb().ExpectFileDialog(saved);
    hb().AcceptUnscriptedMessageBoxes(true);
    Command(ID_FILE_SAVE);
    EXPECT_NE(StatusPane(), "File Save has been disabled in this game");
    EXPECT_EQ(ReadAll(saved).rfind("----- PEM Header -----\n", 0), 0u);
}

// The computer's strategy decision: the chosen operation's reinforcements,
// the one that came at once and the one still to come, and spotting that no
// record of its hex carried, all replay onto the battle.
TEST_F(ModeFrameTest, StrategyOperationsAndSpottingReplayToTheSameBattle)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    frame->TestContinuous = true;
    hb().AcceptUnscriptedMessageBoxes(true);
    GameState& game = *frame->Game;
    ASSERT_FALSE(game.reinforcements.Empty());
    const int side = game.turnState.sideToMove;
    Reinforcement now = game.reinforcements.Head()->value;
    now.date = game.turnState.date;
    now.probability = 100;
    Reinforcement later = now;
    later.date.year += 1;
    Strategy strategy;
    strategy.name.AssignText("Choice");
    strategy.side = side;
    strategy.date = game.turnState.date;
    Operation operation;
    operation.name.AssignText("Only");
    AppendReinforcement(operation.reinforcements, later);
    AppendReinforcement(operation.reinforcements, now);
    strategy.operations.Append(operation);
    AppendStrategy(game.strategies, strategy);
    const std::size_t reinforcements = game.reinforcements.Count();

    ASSERT_TRUE(frame->StartRecording(Path("n.btr").c_str()));
    game.aiControl[side] = 1;
    frame->HandleStrategyDecisions();
    game.aiControl[side] = 0;
    ASSERT_EQ(game.reinforcements.Count(), reinforcements + 1);
    // A hex seen without a record of its own.
    const Pair seen = FirstHexOf(game, 1 - side);
    game.spotState[side].At(seen.x, seen.y) = 1;
    frame->NotifyConditions();
    ASSERT_TRUE(frame->LeaveMode());
    const std::string played = StateText(game);

    frame->SetCompleted(false);
    ASSERT_TRUE(frame->OpenReplayFile(Path("n.btr").c_str()));
    hb().messageBoxes.clear();
    RunReplay();
    for (const ShownMessageBox& box : hb().messageBoxes) EXPECT_NE(box.caption, "Replay Error") << box.text;
    EXPECT_EQ(StateText(game), played);
}

// A refused turn file (wrong password, no password, damaged) costs the player
// nothing: the move log and the player's own battle file stay byte for byte,
// and the fog of war of the battle shown is not lifted.
TEST_F(ModeFrameTest, RefusedEmailTurnsLeaveTheLogTheBattleFileAndTheFog)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    frame->TestContinuous = true;
    GameState& game = *frame->Game;
    frame->PbemEncryption = true;
    ASSERT_TRUE(frame->StartPbemMode());
    frame->Envelope().SetSideKey(0, "russ");
    frame->Envelope().SetSideKey(1, "axis");
    game.turnState.sideToMove = 1;
    const std::string sent = Path("turn.bte");
    {
        std::ofstream out(sent, std::ios::binary);
        ASSERT_TRUE(frame->WritePbemFile(out));
    }
    const std::string whole = ReadAll(sent);
    const std::string damaged = Path("damaged.bte");
    std::ofstream(damaged, std::ios::binary) << whole.substr(0, whole.find("----- PEM Middle -----"));

    // The player's own battle: its saved file, its log, its fog.
    game.turnState.sideToMove = 0;
    game.SetFogOfWar(1, true);
    const std::string mine = Path("mine.bte");
    {
        std::ofstream out(mine, std::ios::binary);
        ASSERT_TRUE(frame->WritePbemFile(out));
    }
    const std::string mineBytes = ReadAll(mine);
    frame->Envelope().Log().Stream() << "C1 2|\n";
    frame->Envelope().Log().Stream().flush();
    const std::string logPath = frame->Envelope().Log().Path();
    const std::string logBytes = ReadAll(logPath);
    const std::string battle = StateText(game);

    struct Case {
        const char* file;
        const char* typed;  // null: Cancel
        const char* box;
        bool keepsBattle;
    };
    const Case cases[] = {
        {"turn.bte", "wrong", "Error reading battle file\nThe password was wrong", true},
        {"turn.bte", nullptr, "Error reading battle file\nNo password was given", true},
        {"damaged.bte", "axis", "Error reading battle file\n", false},  // and the file's path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        frame->SetDocumentPath(mine.c_str());
        hb().ExpectDialog("Key Dialog", [&](Dialog& d) {
            if (!c.typed) return d.UserPress(IDCANCEL);
            d.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType(c.typed);
            d.UserPress(IDOK);
        });
        hb().ExpectMessageBox("File Read Error", IDOK);
        frame->ReadBattleFile(Path(c.file).c_str());
        EXPECT_EQ(LastBoxText(), c.keepsBattle ? std::string(c.box) : c.box + Path(c.file));
        EXPECT_EQ(ReadAll(logPath), logBytes);
        EXPECT_EQ(ReadAll(mine), mineBytes);
        EXPECT_FALSE(frame->IsReplaying());
        if (c.keepsBattle) {
            EXPECT_EQ(StateText(game), battle);
            EXPECT_TRUE(game.HasFogOfWar(1));
            EXPECT_EQ(frame->GetDocumentPath().Std(), mine);
            EXPECT_EQ(frame->TitleSuffix().Std(), " (Completed)");
            EXPECT_FALSE(frame->HasControl());
        } else {
            EXPECT_TRUE(game.title.Empty());
            EXPECT_TRUE(frame->GetDocumentPath().Empty());
        }
    }

    // File/Open refuses the same way (over the battle the damaged file left).
    const std::string restarted = StateText(game);
    frame->SetDocumentPath(mine.c_str());
    frame->SetModified(false);
    hb().ExpectFileDialog(sent);
    hb().ExpectDialog("Key Dialog", [](Dialog& d) {
        d.GetItem<Edit>(KeyDialog::kKeyEdit)->UserType("wrong");
        d.UserPress(IDOK);
    });
    hb().ExpectMessageBox("File Read Error", IDOK);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(LastBoxText(), "Error reading battle file\nThe password was wrong");
    EXPECT_EQ(StateText(game), restarted);
    EXPECT_EQ(frame->GetDocumentPath().Std(), mine);
    EXPECT_EQ(frame->TitleSuffix().Std(), " (Completed)");
}
