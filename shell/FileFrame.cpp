/*
 * Runs the File menu and the opening of a battle from a start file, a menu choice or a session
 * key. The play mode decides nearly everything: the file kind offered, how the sides are chosen,
 * and which reader or writer handles the stream. Scenarios go through StartScenario and saved
 * battles through ReadBattleFile. Both put a failed load back to an empty frame with DropBattle,
 * except that a refused password leaves the battle alone. WaitingForCaller holds opening back in
 * mode 1 until OnSessionKeyReceived clears it.
 */
#include "shell/FileFrame.h"

#include <fstream>
#include <string>

#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/MapView.h"
#include "model/DataFilePath.h"
#include "model/HexMap.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "shell/ChooseDialogs.h"
#include "shell/FileDialogs.h"
#include "shell/FileSelDialog.h"
#include "shell/MenuIds.h"
#include "shell/RuleDialog.h"

namespace {

constexpr std::uint32_t kOpenFlags = 0x100C;
constexpr std::uint32_t kSaveFlags = 0x000E;

// Modes 3 and 5 both go through ReadPbemFile and WritePbemFile, and only their reads can end in a
// password refusal.
bool IsFileMode(int mode) { return mode == 3 || mode == 5; }
bool IsNetworkPlayMode(int mode) { return mode == 1 || mode == 2 || mode == 6; }

}  // namespace

// Modes without a branch of their own, such as 0 and 4, keep the plain .btl kind. Saving in mode
// 5, for instance, gives kSaveFlags, extension btt, text format and the default name battle.btt.
FileSpec BattleFileSpec(int playMode, bool save)
{
    const char* filter = "Battle Files (*.btl)|*.btl|";
    const char* extension = "btl";
    const char* name = "battle.btl";
    bool binary = false;
    if (playMode == 3) {
        filter = "PBEM Battle Files (*.bte)|*.bte|";
        extension = "bte";
        name = "battle.bte";
    } else if (playMode == 5) {
        filter = "Hot Seat Battle Files (*.btt)|*.btt|";
        extension = "btt";
        name = "battle.btt";
    } else if (IsNetworkPlayMode(playMode)) {
        filter = "Encrypted Battle Files (*.btx)|*.btx|";
        extension = "btx";
        name = "battle.btx";
        binary = true;
    }
    FileSpec spec(save ? kSaveFlags : kOpenFlags, filter, extension, binary);
    // An open dialog gets no default name, so DefaultFileName stays empty there.
    if (save) spec.SetFileSpecDefaultName(name);
    return spec;
}

BEGIN_MESSAGE_MAP(FileFrame, ViewFrame)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_SELECTION, OnFileSelection)
    ON_COMMAND(ID_FILE_SNAPSHOT, OnFileSnapshot)
    ON_COMMAND(ID_FILE_REPLAY, OnFileReplay)
    ON_COMMAND(ID_FILE_EXIT, OnFileExit)
END_MESSAGE_MAP()

FileFrame::FileFrame(const char* startFileName, int startPlayMode, bool startWithBattleFile)
    : StartFileName(startFileName ? startFileName : ""),
      StartPlayMode(startPlayMode),
      StartWithBattleFile(startWithBattleFile)
{
    // Mode 1 has no key yet. While this is set, MayOpenBattle turns down File/New and File/Open.
    WaitingForCaller = startPlayMode == 1;
}

// ---- Start-up ----

bool FileFrame::StartUpGame()
{
    if (!CoreFrame::StartUpGame()) return false;
    // Paints the frame now, because the selection dialog may hold this method up for as long as
    // the user likes.
    UpdateWindow();
    // Asks only when nothing was preset. Cancel leaves the three start fields as constructed, so
    // the frame then starts in mode 0 with no scenario.
    if (PromptForScenario && StartPlayMode == 0 && StartFileName.Empty()) ShowFileSelection();
    StartPlayModeSession(StartPlayMode);
    // A session's game opens when its key arrives.
    if (StartPlayMode == 1 || StartPlayMode == 2) return true;
    OpenStartFile(false);
    return true;
}

// With no name, a battle start asks for a file, while a scenario start does nothing and leaves the
// frame empty.
void FileFrame::OpenStartFile(bool clearPathFirst)
{
    if (StartWithBattleFile) {
        if (StartFileName.Empty()) {
            OnFileOpen();
        } else {
            ReadBattleFile(StartFileName.Text());
        }
        return;
    }
    if (StartFileName.Empty()) return;
    // When a scenario is chosen in a running frame, the old battle's path must not stay as the
    // name under which the new one is saved.
    if (clearPathFirst) SetDocumentPath("");
    StartScenario(StartFileName.Text());
}

// Returns false on Cancel, with the start fields and WaitingForCaller untouched. On OK it only
// records the choice; the caller starts the session and opens the file.
bool FileFrame::ShowFileSelection()
{
    FileSelDialog dialog("FileSelDialog", this);
    if (dialog.DoModal() != IDOK) return false;
    StartWithBattleFile = !dialog.FileSelStatusNew;
    StartPlayMode = dialog.FileSelMode;
    StartFileName = dialog.SelectedFileName;
    WaitingForCaller = StartPlayMode == 1;
    return true;
}

// The first key opens the battle that was put off at the start. Later keys leave the battle alone
// and, in mode 1, only show a notice.
void FileFrame::OnSessionKeyReceived()
{
    if (!WaitingForCaller) {
        if (GetPlayMode() == 1) MessageBox("New encryption key has been received", "Modem Message", MB_OK);
        return;
    }
    // Must be cleared before anything is opened: OnFileNew and OnFileOpen pass through
    // MayOpenBattle, which refuses while it is set.
    WaitingForCaller = false;
    if (!StartWithBattleFile && StartFileName.Empty()) {
        // OpenStartFile does nothing for a scenario without a name, so the user is asked for one
        // here.
        OnFileNew();
    } else {
        OpenStartFile(false);
    }
}

// ---- New battles ----

void FileFrame::ChooseScenario()
{
    OpenFileDialog dialog("scn", "", kOpenFlags, "Scenario Files (*.scn)|*.scn|", this);
    if (dialog.DoModal() != IDOK) return;
    StartScenario(dialog.GetPathName().Text());
}

// Fills all four results by mode: modes 0 and 4 use the full choice, mode 5 asks only for rules,
// and the rest ask for the local side. A control value of 0 leaves that side to a player. The
// rules start from the stored setting and are stored again at the end.
void FileFrame::ChooseSides(std::int32_t control[2], bool fog[2], int& advantage, std::uint32_t& rules)
{
    const int mode = GetPlayMode();
    rules = LoadOptionalRulesSetting();
    if (mode == 0 || mode == 4) {
        ChooseDialog dialog("ChooseDialog", this, rules);
        dialog.DoModal();
        for (int side = 0; side < 2; ++side) {
            control[side] = dialog.Control[side];
            fog[side] = dialog.Fog[side];
        }
        advantage = dialog.Advantage;
        rules = dialog.Rules;
        // The local player takes the side that is not under fog: fog {true, false} gives side 1,
        // and no fog at all gives side 0.
        SetLocalSide(fog[0] ? 1 : 0);
    } else if (mode == 5) {
        RuleDialog dialog("RuleDialog", this, rules, false);
        // Cancel keeps the rules loaded from the setting.
        if (dialog.DoModal() == IDOK) rules = dialog.RuleMask;
        control[0] = control[1] = 0;
        // Both sides start hidden. StartScenario lifts the fog from the side to move once its
        // player has answered the ready box.
        fog[0] = fog[1] = true;
        SetLocalSide(Game->firstSide);
        advantage = 0;
    } else {
        NewModemDialog dialog("NewModemDialog", this, rules);
        dialog.DoModal();
        const int local = dialog.LocalSide;
        SetLocalSide(local);
        control[0] = control[1] = 0;
        // The player's own side is never fogged; the dialog's fog choice applies to the opponent
        // alone.
        fog[local] = false;
        fog[1 - local] = dialog.Fog;
        advantage = dialog.Advantage;
        rules = dialog.Rules;
    }
    SaveOptionalRulesSetting(rules);
}

bool FileFrame::StartScenario(const char* path)
{
    // Opened before any question is asked or any state changed, so a missing file leaves the
    // current battle as it is.
    std::ifstream stream(path);
    if (!stream.is_open()) {
        MessageBox("Unable to open scenario file", "File Read Error", MB_ICONEXCLAMATION);
        return false;
    }
    // The last e-mail file's enciphering and no-save rule are not the new battle's.
    Envelope().ClearFileFlags();
    std::int32_t control[2] = {0, 0};
    bool fog[2] = {false, false};
    int advantage = 0;
    std::uint32_t rules = 0;
    ChooseSides(control, fog, advantage, rules);
    String report;
    bool result;
    {
        WaitCursor wait;
        Game->scenarioFolder = FolderOfPath(String(path));
        result = Game->StartAiForNewGame(stream, control, fog, report, rules);
    }
    if (!result) {
        MessageBox(FileReadErrorText("Error reading scenario file", path, ReadFailureDetail()).c_str(), "File Read Error",
                   MB_ICONEXCLAMATION);
        // Nothing of a half-read scenario stays to be played or saved.
        DropBattle();
        return false;
    }
    Game->sideAdvantage = advantage;
    // Known only after the scenario has been read, which is why the hot-seat handover comes here
    // and not in ChooseSides.
    const int toMove = Game->turnState.sideToMove;
    if (GetPlayMode() == 5) {
        if (Map->BeepOnError()) MessageBeep(0);
        // The map is marked for repainting while both sides are still fogged, so the box comes up
        // over a map that gives neither side away. The fog is lifted only after the box is closed.
        Map->InvalidateRect(nullptr);
        const std::string text = std::string("Ready for ") + SideName(toMove) + " player";
        MessageBox(text.c_str(), "Hot-Seat Play", MB_OK);
        SetLocalSide(toMove);
        Game->SetFogOfWar(toMove, false);
        Game->SetFogOfWar(1 - toMove, true);
    }
    stream.close();
    if (OwnsGameState()) {
        ResetPbemLog();
        StateSyncRecord();
    }
    SetCompleted(false);
    // The new battle exists only in memory, so it counts as unsaved from the start.
    SetModified(true);
    RefreshAfterTurnChange();
    // The report belongs to the side to move, so it is held back when that side is hidden from the
    // local player.
    if (!Game->HasFogOfWar(toMove)) ShowCommandReport(report.Text(), toMove);
    StartAiIfControlled();
    return result;
}

// Clears the path and the modified flag along with the game, so that no later save can write the
// emptied state over the old file.
void FileFrame::DropBattle()
{
    Game->ResetScenario();
    Game->ResetAiControl();
    Game->SetOptionalRules(LoadOptionalRulesSetting());
    SetDocumentPath("");
    ModifiedFlag = false;
    SetCompleted(false);
    RefreshStatus();
    PhaseHook();
    Map->RedrawAll();
    SetWindowText(AppTitleText.Text());
}

void FileFrame::DiscardDocument() { DropBattle(); }

// Gives an empty text when there is no game to ask.
std::string FileFrame::ReadFailureDetail() { return Game ? Game->ReadFailureText() : ""; }

// ---- Battle files ----

void FileFrame::ReadBattleFile(const char* path)
{
    SetCompleted(false);
    // Copied first: the path may be the document path itself, which the next
    // line replaces.
    const String target(path ? path : "");
    // Kept for the two outcomes that leave the current battle in place: a file that does not open
    // and a refused password.
    const String previous = GetDocumentPath();
    SetDocumentPath(target.Text());
    const bool binary = StartPlayMode == 1;
    std::ifstream stream(target.Text(), binary ? std::ios::in | std::ios::binary : std::ios::in);
    if (!stream.is_open()) {
        MessageBox("Unable to open battle file", "File Open Error", MB_ICONEXCLAMATION);
        SetDocumentPath(previous.Text());
        return;
    }
    if (!ReadFromStream(stream)) {
        if (const char* refusal = ReadRefusal()) {
            // Nothing of the file was taken: the battle stays as it was, under
            // its own name, completed for this player.
            SetDocumentPath(previous.Text());
            MessageBox(refusal, "File Read Error", MB_ICONEXCLAMATION);
            return;
        }
        // Dropped before the box: nothing half read, and nothing the fog of
        // war hides, is shown behind it.
        const std::string text = FileReadErrorText("Error reading battle file", target.Text(), ReadFailureDetail());
        DropBattle();
        MessageBox(text.c_str(), "File Read Error", MB_ICONEXCLAMATION);
        return;
    }
    // What is in memory now matches the file, so there is nothing to save.
    ModifiedFlag = false;
}

// Returns null for an ordinary failure, which makes ReadBattleFile drop the battle. Other modes
// never ran the PBEM reader in this load, so its last refusal says nothing about them.
const char* FileFrame::ReadRefusal()
{
    if (!IsFileMode(GetPlayMode())) return nullptr;
    switch (LastPbemRefusal()) {
    case PbemRefusal::Wrong: return "Error reading battle file\nThe password was wrong";
    case PbemRefusal::Cancelled: return "Error reading battle file\nNo password was given";
    default: return nullptr;
    }
}

bool FileFrame::ReadBattleByMode(std::istream& stream)
{
    // What an earlier read left must not explain this one's failure.
    if (Game) {
        Game->scenarioError.AssignText("");
        Game->unreadDataFile = -1;
    }
    PhaseHook();
    // Brings the window up to date before a read that may take a while.
    UpdateWindow();
    const int mode = GetPlayMode();
    bool result;
    {
        WaitCursor wait;
        if (IsFileMode(mode)) {
            result = ReadPbemFile(stream);
        } else if (IsNetworkPlayMode(mode)) {
            result = ReadNetworkBattleFile(stream);
        } else {
            result = Game->ReadGameState(stream, true);
        }
    }
    if (!result) return false;
    // The two sides are never both the computer's after a load.
    if (!TestMode && Game->aiControl[0] != 0) Game->ClearAiControl(1);
    if (OwnsGameState() && !IsFileMode(mode)) StateSyncRecord();
    if (!IsFileMode(mode)) RefreshAfterTurnChange();
    return result;
}

// Splits the modes exactly as ReadBattleByMode does. The two must change together, or a mode could
// no longer read its own files.
bool FileFrame::WriteBattleByMode(std::ostream& stream)
{
    WaitCursor wait;
    const int mode = GetPlayMode();
    if (IsFileMode(mode)) return WritePbemFile(stream);
    if (IsNetworkPlayMode(mode)) return WriteNetworkBattleFile(stream);
    return Game->WriteGameState(stream);
}

// ---- Frame operations ----

bool FileFrame::FileAdvance(bool local)
{
    if (!ViewFrame::AdvancePhase(local)) return false;
    EndPbemLocalControl();
    // In hot-seat play the turn passes through the file: once the local side loses control, the
    // battle is saved and read back through the PBEM reader for the next player.
    if (GetPlayMode() == 5 && !HasControl() && !IsReplaying()) {
        SaveDocument();
        // Reading back replaces the battle in memory, so it waits for CanExit to agree.
        if (CanExit()) {
            AfterGameLoaded();
            ReadBattleFile(GetDocumentPath().Text());
        }
    }
    return true;
}

bool FileFrame::FileAfterTurnChange()
{
    if (!ViewFrame::RefreshAfterTurnChange()) return false;
    // Covers mode 3 only; the hot-seat handover is done in FileAdvance.
    if (GetPlayMode() == 3 && !HasControl() && !IsReplaying()) EndPbemLocalControl();
    return true;
}

// ---- The File menu ----

bool FileFrame::MayOpenBattle(const char* callerText, const char* remoteText)
{
    const int mode = GetPlayMode();
    // Tested first, because a waiting host is in mode 1 and would otherwise pass the last test.
    if (WaitingForCaller) {
        ShowStatusError("Waiting for connection from Modem Caller");
    } else if (mode == 2) {
        ShowStatusError(callerText);
    } else if (HasControl() || mode == 3 || mode == 1) {
        // Modes 3 and 1 may open a battle even without control of the game.
        return true;
    } else {
        ShowStatusError(remoteText);
    }
    return false;
}

void FileFrame::OnFileNew()
{
    if (MayOpenBattle("Modem host is responsible for starting scenario",
                      "Cannot start new scenario while under Remote Control")) {
        NewDocumentCommand();
    }
}

void FileFrame::OnFileOpen()
{
    if (MayOpenBattle("Modem host is responsible for reading battle file",
                      "Cannot read battle file while under Remote Control")) {
        OpenDocument();
    }
}

// Shared by Save and Save As. It shows the reason itself, so the callers just stop.
bool FileFrame::SaveRefused()
{
    if (GetPlayMode() == 2) {
        ShowStatusError("Modem host is responsible for saving battle file");
        return true;
    }
    if (IsFileSaveDisabled()) {
        ShowStatusError("File Save has been disabled in this game");
        return true;
    }
    return false;
}

void FileFrame::OnFileSave()
{
    if (!SaveRefused()) SaveDocument();
}

void FileFrame::OnFileSaveAs()
{
    if (!SaveRefused()) SaveDocumentAs();
}

void FileFrame::OnFileSelection()
{
    if (!ShowFileSelection()) return;
    // The running mode has to be left before a session of the newly chosen one begins; if that is
    // refused, nothing is opened.
    if (!LeaveMode()) return;
    StartPlayModeSession(StartPlayMode);
    OpenStartFile(true);
}

void FileFrame::OnFileSnapshot()
{
    SaveFileDialog dialog("bmp", "snapshot.bmp", kSaveFlags, "BMP Files (*.bmp)|*.bmp|", this);
    if (dialog.DoModal() != IDOK) return;
    // Repaints what the closed dialog covered before the map is written out.
    UpdateWindow();
    if (!Map->SaveMapSnapshot(dialog.GetPathName().Text())) {
        MessageBox("Error writing snapshot file", "Snapshot Error", MB_OK);
    }
}

void FileFrame::OnFileReplay()
{
    if (GetPlayMode() != 0) {
        MessageBox("Cannot replay while using Special modes", "Replay Error", MB_OK);
        return;
    }
    // Asked before the file dialog, so a refusal comes before the user has picked a replay.
    if (!CanExit()) return;
    OpenFileDialog dialog("btr", "", kOpenFlags, "Replay Files (*.btr)|*.btr|", this);
    if (dialog.DoModal() != IDOK) return;
    OpenReplayFile(dialog.GetPathName().Text());
}
