/*
 * Moves the frame between its play modes (network host and caller, e-mail play, hot seat,
 * recording, none) and decides whether the local side may act. PlayMode, localSide and completed
 * carry the state that the title, the exit question and the menu checks read. Starting a mode
 * opens its log or stream first and sets PlayMode afterwards; LeaveMode asks the user before
 * CloseModeResources takes anything down. Key and timer messages drive a running replay and the
 * multi-player clock.
 */
#include "shell/ModeFrame.h"

#include <sstream>

#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "multiplayer/ActionRecord.h"
#include "multiplayer/DPlaySession.h"
#include "multiplayer/RecordCodec.h"
#include "platform/core/Application.h"
#include "platform/core/Cursor.h"
#include "platform/core/FileDialog.h"
#include "shell/CommDialog.h"
#include "shell/MenuIds.h"
#include "shell/MultiDialog.h"

BEGIN_MESSAGE_MAP(ModeFrame, SettingsFrame)
    ON_WM_CREATE(ModeFrameOnCreate)
    ON_WM_KEYDOWN(ModeFrameOnKeyDown)
    ON_WM_TIMER(ModeFrameOnTimer)
    ON_MESSAGE(WM_USER, OnNetworkMessage)
    ON_COMMAND(ID_MODE_HOST, StartHostSession)
    ON_COMMAND(ID_MODE_CALLER, StartCallerSession)
    ON_COMMAND(ID_MODE_PBEM, TogglePbemMode)
    ON_COMMAND(ID_MODE_HOT_SEAT, StartHotSeatMode)
    ON_COMMAND(ID_MODE_RECORD, ToggleRecordMode)
    ON_COMMAND(ID_MODE_NEW_ENCRYPTION_KEY, OnNewEncryptionKey)
    ON_COMMAND(ID_MODE_RESYNC, OnResyncWithRemote)
    ON_COMMAND(ID_MODE_RESTART_REPLAY, OnRestartReplay)
    ON_COMMAND(ID_MODE_COMM_DIALOG, ShowCommDialog)
    ON_COMMAND(ID_MODE_MULTI_PLAYER_TIMER, OnSetMultiPlayerTimer)
    ON_COMMAND(ID_MODE_MULTI_DIALOG, ShowMultiDialog)
    ON_COMMAND(ID_MODE_SCROLL_TO_ENEMY, ToggleScrollToEnemyAction)
    ON_UPDATE_COMMAND_UI_RANGE(ID_MODE_HOST, ID_MODE_SCROLL_TO_ENEMY, UpdateModeMenu)
END_MESSAGE_MAP()

namespace {

constexpr const char* kReplayError = "Replay Error";

}  // namespace

// Without an Application there is no profile to read a key from, so the default key is used.
ModeFrame::ModeFrame()
    : envelope(std::make_unique<PbemEnvelope>(Application::Get() ? PbemBuiltInKey(Application::Get()->GetProfile())
                                                                 : String(kDefaultPbemKey)))
{
    CreatePlayerDialogs();
}

ModeFrame::~ModeFrame()
{
    // The session is closed while its key still exists; only then are the keys cleared.
    CloseSession();
    envelope->ClearSideKeys();
    WipeString(sessionKey);
}

// ---- Frame operations ----

bool ModeFrame::CanExit()
{
    // A caller is never asked, in keeping with SetModified, which ignores changes in that mode.
    if (PlayMode == ModeCaller) return true;
    // While saving is allowed, a replay may be left without a question; otherwise the base class
    // decides. The lines below handle only games that cannot be saved, where the choice is to lose
    // the changes or stay.
    if (!IsFileSaveDisabled()) return IsReplaying() || SettingsFrame::CanExit();
    if (!ModifiedFlag) return true;
    return MessageBox("OK to exit without saving?", "PBEM File No Save", MB_OKCANCEL) == IDOK;
}

bool ModeFrame::HasControl()
{
    // During a replay nobody has control, whatever the mode. Otherwise the two-sided modes compare
    // sides: with localSide 0 and side 1 to move, the answer is false. Solo play and recording
    // fall to the default and always have control.
    if (IsReplaying()) return false;
    const int toMove = Game->turnState.sideToMove;
    switch (PlayMode) {
    case ModeHost:
    case ModeCaller:
    case ModeHotSeat: return localSide == toMove;
    case ModePbem: return localSide == toMove && !completed;
    default: return true;
    }
}

String& ModeFrame::GetStatusText(String& text)
{
    SettingsFrame::GetStatusText(text);
    text.AppendText(TitleSuffix().Text());
    return text;
}

String ModeFrame::TitleSuffix() const
{
    // Completion is tested first, so a finished game no longer shows who has control.
    if (completed) return String(" (Completed)");
    if (IsSoloMode()) return String("");
    return String(localSide == Game->turnState.sideToMove ? " (Local Control)" : " (Remote Control)");
}

bool ModeFrame::RefreshAfterTurnChange()
{
    ResetSideAssignments(0);
    ResetSideAssignments(1);
    multiDialog->RefreshTrees();
    RestartMultiPlayerTimer();
    return SettingsFrame::RefreshAfterTurnChange();
}

bool ModeFrame::AdvancePhase(bool local)
{
    (void)local;
    ClearReadyFlags();
    return true;
}

bool ModeFrame::IsPbemEncrypted() const
{
    // Either the user's setting or the mark of the current file is enough, so turning the setting
    // off does not make an encrypted file count as plain.
    return PlayMode == ModePbem && (PbemEncryption || envelope->FileEncrypted());
}

bool ModeFrame::IsFileSaveDisabled() const
{
    // The no-save options count only in an encrypted e-mail game; in all other modes they have no
    // effect.
    return IsPbemEncrypted() && (PbemNoFileSave || envelope->FileNoSave());
}

bool ModeFrame::AutoDefensiveFireInPbem()
{
    // True only on the side that does not have control, during the defensive fire phase and with
    // the rule on. The replay test is needed because HasControl is also false during a replay.
    return PlayMode == ModePbem && Game->RuleIsOn(RuleAutomaticDefensiveFire) &&
           Game->turnState.phase == DefensiveFirePhase && !HasControl() && !IsReplaying();
}

void ModeFrame::SetModified(bool on)
{
    if (PlayMode != ModeCaller) ModifiedFlag = on;
}

// ---- Mode starts ----


void ModeFrame::StartPlayModeSession(int mode)
{
    switch (mode) {
    case ModeHost: StartHostSession(); break;
    case ModeCaller: StartCallerSession(); break;
    case ModePbem: StartPbemMode(); break;
    case ModeHotSeat: StartHotSeatMode(); break;
    case 6: StartLobbySession(); break;
    default: break;
    }
}

bool ModeFrame::OpenPbemLog()
{
    if (envelope->Log().OpenLog(false)) return true;
    MessageBox("Error opening log file: pbemail.yyy", "Modem Error");
    return false;
}

void ModeFrame::TogglePbemMode()
{
    // Choosing the active mode again switches it off.
    if (PlayMode == ModePbem) {
        LeaveMode();
        return;
    }
    // LeaveMode returns false when the user declines, and the current mode then goes on unchanged.
    if (LeaveMode()) StartPbemMode();
}

bool ModeFrame::StartPbemMode()
{
    // The log is opened before any state changes, so a failure leaves PlayMode and the sides as
    // they were.
    if (!OpenPbemLog()) return false;
    PlayMode = ModePbem;
    localSide = 0;
    hostSide = false;
    AfterGameLoaded();
    return true;
}

void ModeFrame::StartHotSeatMode()
{
    if (PlayMode == ModeHotSeat) {
        LeaveMode();
        return;
    }
    // The order matters: the old mode closes its log before the new one is opened. If opening then
    // fails, the old mode has already been left.
    if (!LeaveMode() || !OpenPbemLog()) return;
    PlayMode = ModeHotSeat;
    localSide = 0;
    hostSide = false;
    AfterGameLoaded();
}

void ModeFrame::ToggleRecordMode()
{
    if (PlayMode == ModeRecord) {
        LeaveMode();
        return;
    }
    // Unlike the e-mail and hot-seat commands, recording does not leave another mode by itself;
    // the user has to do that first.
    if (PlayMode != ModeNone) {
        MessageBox("Must toggle special modes off before starting Record", "Modem State Error");
        return;
    }
    FileDialog dialog(false, "btr", "battle.btr", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "Replay Files (*.btr)|*.btr|", this);
    if (dialog.DoModal() != IDOK) return;
    StartRecording(dialog.GetPathName().Text());
}

bool ModeFrame::StartRecording(const char* path)
{
    recordStream.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!recordStream.is_open()) {
        // Drops the error state of the failed open so that it does not linger in the stream, which
        // is a member and gets reused.
        recordStream.clear();
        MessageBox("Error opening replay file", kReplayError);
        return false;
    }
    PlayMode = ModeRecord;
    // Picks side 1 when side 0 has fog of war, otherwise side 0.
    localSide = Game->HasFogOfWar(0) ? 1 : 0;
    hostSide = false;
    // Comes last, when the stream is open and PlayMode already says that a recording is running.
    StateSyncRecord();
    return true;
}

bool ModeFrame::LeaveMode()
{
    switch (PlayMode) {
    // No mode resources are open here, so the only question is whether the current game may be
    // given up.
    case ModeNone: return SettingsFrame::CanExit();
    case ModeHost:
    case ModeCaller:
        if (!CanExit()) return false;
        CloseModeResources();
        return true;
    case ModePbem:
    case ModeHotSeat:
        if (!CanExit()) return false;
        CloseModeResources();
        // Needed here because these modes close through CloseLogFile, which does not call
        // AfterGameLoaded. The network branch of CloseModeResources calls it itself, so the host
        // and caller cases above do not.
        AfterGameLoaded();
        return true;
    default: CloseModeResources(); return true;
    }
}

void ModeFrame::CloseModeResources()
{
    // Tested before PlayMode is reset, as the answer depends on the mode being left.
    if (IsNetworkMode()) {
        CloseSession();
        PlayMode = ModeNone;
        AfterGameLoaded();
        return;
    }
    CloseLogFile();
}

void ModeFrame::CloseLogFile()
{
    bool failed = false;
    if (recordStream.is_open()) {
        recordStream.close();
        // Closing flushes the last data, so a write error may show up only now; it has to be read
        // before clear() erases it.
        failed = recordStream.fail();
        recordStream.clear();
    }
    envelope->Log().CloseLog();
    completed = false;
    PlayMode = ModeNone;
    // Reported after the reset, so the mode has ended even when the close failed.
    if (failed) MessageBox("Error closing replay file", "Modem Error");
}

// ---- The Mode menu's other commands ----

void ModeFrame::OnResyncWithRemote()
{
    if (PlayMode == ModeNone)
        ShowStatusError("Resync only applies when using modem");
    else if (localSide == Game->turnState.sideToMove)
        StateSyncRecord();
    else
        ShowStatusError("Resync can only be performed under local control");
}

void ModeFrame::OnRestartReplay()
{
    if (PlayMode != ModeNone)
        ShowStatusError("Restart cannot be used when special mode is on");
    else if (IsReplaying())
        ScheduleReplayStep(0);
    else
        ShowStatusError("No replay file is currently open");
}


void ModeFrame::UpdateModeMenu(CommandUI& ui)
{
    switch (ui.id) {
    case ID_MODE_HOST: ui.SetCheck(PlayMode == ModeHost); break;
    case ID_MODE_CALLER: ui.SetCheck(PlayMode == ModeCaller); break;
    case ID_MODE_PBEM: ui.SetCheck(PlayMode == ModePbem); break;
    case ID_MODE_HOT_SEAT: ui.SetCheck(PlayMode == ModeHotSeat); break;
    case ID_MODE_RECORD: ui.SetCheck(PlayMode == ModeRecord); break;
    case ID_MODE_SCROLL_TO_ENEMY: ui.SetCheck(scrollToEnemyAction); break;
    // Other commands of the range arrive here too and keep their state.
    default: break;
    }
}

// ---- Window messages ----

LRESULT ModeFrame::ModeFrameOnCreate() { return OnCoreFrameCreate(); }

void ModeFrame::ModeFrameOnKeyDown(unsigned vk, unsigned repeat, unsigned flags)
{
    OnFrameKeyDown(vk, repeat, flags);
    // Bit 0x4000 of the key flags says that the key was already down, so a held Escape acts once
    // and its repeats are ignored.
    if (vk != VK_ESCAPE || (flags & 0x4000) || !IsReplaying()) return;
    RestoreSavedCursor();
    KillTimer(kReplayTimer);
    if (!pacedReplay) RestoreActionDelay();
    // Only a replay in a file play mode goes on to close its stream and load the state; in other
    // modes Escape just stops the timer.
    if (IsFilePlayMode()) {
        EndReplayStream();
        LoadPbemState(true, false);
    }
}

void ModeFrame::ModeFrameOnTimer(unsigned id)
{
    // Window timers repeat, so killing the timer makes each one a single shot. It must happen
    // before the handlers run: one that sets the same timer again, for its next step, would
    // otherwise have it cancelled.
    KillTimer(id);
    if (id == kReplayTimer) ReplayStep();
    if (id == kNetworkRetryTimer) OnNetworkMessage();
    if (id == kMultiPlayerTimer) MultiPlayerTimerTick();
}
