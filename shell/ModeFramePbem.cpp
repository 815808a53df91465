// The Mode layer's battle files of play by e-mail and hot-seat play.

#include <iterator>

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "multiplayer/KeyDialog.h"
#include "shell/ModeFrame.h"

namespace {

// Writes and reads the battle files that pass between the players in e-mail and hot-seat play. The
// envelope handles the file itself and calls back for the game state and for the password. Writing
// only notes which message is due, and DocumentWritten shows it later. Reading takes over side and
// random seed, then loads the staged state at once or after a replay of the log; LoadPbemState
// makes that state the current battle and opens the next log.
constexpr const char* kPbemMessage = "PBEM Message";

}  // namespace

bool ModeFrame::WritePbemFile(std::ostream& out)
{
    PbemWriteOptions options;
    options.enciphered = IsPbemEncrypted();
    options.saveDisabled = IsFileSaveDisabled();
    // The file counts as a hand-over when this side has no control and defensive fire is not
    // automatic; only then can the "ready" message follow.
    options.handOver = !HasControl() && !AutoDefensiveFireInPbem();
    options.localSide = localSide;
    const bool ok = envelope->WritePbemFile(
        out, options, [this](std::ostream& o) { return Game->WriteGameState(o); },
        [this](int side, String& typed) { return AskKeyWithDialog(this, side, typed); });
    // Told once the file is in place under its name (DocumentWritten).
    pendingPbemMessage = PendingPbemMessage::None;
    if (PlayMode == ModePbem && completed && localSide != Game->turnState.sideToMove)
        pendingPbemMessage = PendingPbemMessage::GameOver;
    else if (PlayMode == ModePbem && ok && options.handOver)
        pendingPbemMessage = PendingPbemMessage::Ready;
    UpdateWindow();
    return ok;
}

void ModeFrame::DocumentWritten(const char* path)
{
    // Taken and cleared before a box opens, so one written file shows its message once.
    const PendingPbemMessage message = pendingPbemMessage;
    pendingPbemMessage = PendingPbemMessage::None;
    if (message == PendingPbemMessage::GameOver) {
        MessageBox("End of Play-by-Email game", kPbemMessage);
    } else if (message == PendingPbemMessage::Ready) {
        String text("Battle file is ready to be E-Mailed to your opponent\n");
        text.AppendText(path);
        MessageBox(text.Text(), kPbemMessage);
    }
    UpdateWindow();
}

bool ModeFrame::ReadPbemFile(std::istream& in)
{
    const PbemReadResult read =
        envelope->ReadPbemFile(in, [this](int side, String& typed) { return AskKeyWithDialog(this, side, typed); });
    // The side is taken over even from a read that fails later, for instance at the password.
    if (read.sideRead) localSide = read.side;
    pbemReadRefusal = read.passwordRefused ? (read.passwordCancelled ? PbemRefusal::Cancelled : PbemRefusal::Wrong)
                                           : PbemRefusal::None;
    if (!read.ok) {
        // No after-load refresh here: it lifts the fog of war of the battle
        // still shown, and the file layer drops or keeps that battle itself.
        if (read.passwordRefused) completed = true;
        RefreshStatus();
        return false;
    }
    SetRandomSeed(read.seed);
    if (PlayMode == ModeHotSeat) {
        String text("Ready for ");
        text.AppendText(SideName(localSide));
        text.AppendText(" player");
        MessageBox(text.Text(), "Hot-Seat Play");
        UpdateWindow();
    }
    // Only flag 1 means a new turn with a replay to offer. Other values load with newTurn false,
    // which leaves the fog settings alone and starts no phase.
    if (read.flag != 1) return LoadPbemState(false, false);
    String question("Do you want to see the ");
    question.AppendText(SideName(1 - localSide));
    question.AppendText(" battle replay?");
    switch (MessageBox(question.Text(), "Replay Message", MB_YESNOCANCEL)) {
    case IDYES:
        // The state is loaded when the replay ends or is stopped.
        if (!OpenReplayFile(envelope->Log().Path().c_str())) return LoadPbemState(true, true);
        return true;
    case IDNO:
        PlayRandomBackground();
        return LoadPbemState(true, true);
    default:
        // In hot-seat play Cancel loads the turn just as No does.
        if (PlayMode == ModeHotSeat) return LoadPbemState(true, true);
        // The turn stays unplayed here until a file is read again.
        envelope->DropStagedState();
        completed = true;
        return true;
    }
}

bool ModeFrame::LoadPbemState(bool newTurn, bool refreshView)
{
    const auto read = [this](std::istream& i) {
        return ReadStateKeepingBattle(std::string(std::istreambuf_iterator<char>(i), {}), true);
    };
    if (!envelope->LoadStagedState(read)) return false;
    if (!newTurn) {
        envelope->Log().OpenLog(true);
        return RefreshAfterTurnChange();
    }
    envelope->Log().OpenLog(false);
    // Side 0's setting is kept aside because the next line overwrites it: fog (true, false)
    // becomes (false, true).
    const bool fog0 = Game->HasFogOfWar(0);
    Game->SetFogOfWar(0, Game->HasFogOfWar(1));
    Game->SetFogOfWar(1, fog0);
    completed = false;
    StateSyncRecord();
    if (refreshView) {
        Map->SetGroundCondition(Game->conditions, false);
        Map->ResetTerrainView();
        HexInfo->ReloadUnitPictures();
        const Pair start = Game->StartViewHex();
        GoToHex(start.x, start.y, true);
    } else {
        Map->RedrawAll();
    }
    SetWindowText(Game->title.Text());
    StartNewPhase();
    // Set again after the reset above if the loaded e-mail turn belongs to the other side;
    // hot-seat play is left out.
    if (PlayMode == ModePbem && localSide != Game->turnState.sideToMove) completed = true;
    if (Game->NuclearTerminationCheck()) PlayNuclearVideo();
    return true;
}

void ModeFrame::ResetPbemLog()
{
    completed = false;
    envelope->ResetPbemLog(IsFilePlayMode());
}
