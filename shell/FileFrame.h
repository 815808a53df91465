#pragma once
// The File menu's layer: how the game starts (the command line or the File
// Selection dialog), new battles from scenarios with the choice of sides,
// battle files in the format of the play mode, map snapshots and replays.

#include <iosfwd>

#include "model/String.h"
#include "shell/FileSpec.h"
#include "shell/ViewFrame.h"

// The battle file kind of a play mode: its dialog filter, extension, default
// name and whether it is written in binary.
FileSpec BattleFileSpec(int playMode, bool save);

class FileFrame : public ViewFrame {
public:
    FileFrame(const char* startFileName, int startPlayMode, bool startWithBattleFile);
    ~FileFrame() override = default;

    // ---- Frame operations ----
    void NewDocument() override { ChooseScenario(); }
    bool ReadFromStream(std::istream& stream) override { return ReadBattleByMode(stream); }
    bool WriteToStream(std::ostream& stream) override { return WriteBattleByMode(stream); }
    void GetOpenSpec(FileSpec& spec) override { spec = BattleFileSpec(GetPlayMode(), false); }
    void GetSaveSpec(FileSpec& spec) override { spec = BattleFileSpec(GetPlayMode(), true); }
    bool RefreshAfterTurnChange() override { return FileAfterTurnChange(); }
    bool AdvancePhase(bool local) override { return FileAdvance(local); }
    bool StartUpGame() override;
    void OnSessionKeyReceived() override;
    void DiscardDocument() override;
    std::string ReadFailureDetail() override;

    // ---- The layer's own ----
    void ChooseScenario();
    bool ReadBattleByMode(std::istream& stream);
    bool WriteBattleByMode(std::ostream& stream);
    bool FileAdvance(bool local);
    bool FileAfterTurnChange();
    bool StartScenario(const char* path);
    void ReadBattleFile(const char* path);
    const char* ReadRefusal() override;
    bool ShowFileSelection();
    void ChooseSides(std::int32_t control[2], bool fog[2], int& advantage, std::uint32_t& rules);

    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileSelection();
    void OnFileSnapshot();
    void OnFileReplay();

    String StartFileName;
    int StartPlayMode = 0;
    bool StartWithBattleFile = false;

    DECLARE_MESSAGE_MAP()

private:
    // Steps 5 and 6 of the start: the battle or scenario chosen, if any.
    void OpenStartFile(bool clearPathFirst);
    // The frame without a battle: as at a start with no file.
    void DropBattle();
    // File/New and File/Open: false, with the status error, while waiting for
    // the caller, as the caller, or under the other player's control.
    bool MayOpenBattle(const char* callerText, const char* remoteText);
    // In the caller's mode, or with saving disabled: the status error, true.
    bool SaveRefused();
};
