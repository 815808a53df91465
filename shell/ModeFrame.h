#pragma once
// The Mode menu's layer and the play modes. A stand-in that plays mode 0, one
// player at one machine: the local player always has control and commands every
// unit, and the change notifications write nothing.

#include <iosfwd>
#include <string>
#include <vector>

#include "model/Lists.h"
#include "shell/SettingsFrame.h"

class ModeFrame : public SettingsFrame {
public:
    ModeFrame() = default;
    ~ModeFrame() override = default;

    bool HasControl() override { return true; }
    virtual void OnSessionKeyReceived() {}

    bool IsSoloMode() const { return true; }
    bool IsLocalCommander() const { return true; }
    bool AreSelectedUnitsUnderMyCommand(const int* positions, int count, int x, int y) const
    {
        (void)positions, (void)count, (void)x, (void)y;
        return true;
    }
    bool IsUnitUnderMyCommand(const void* unit) const { (void)unit; return true; }
    bool IsReplaying() const { return false; }
    bool OwnsGameState() const { return false; }
    bool IsFileSaveDisabled() const { return false; }
    bool AutoDefensiveFireInPbem() const { return false; }
    int GetPlayMode() const { return 0; }
    void SetModified(bool on) { ModifiedFlag = on; }

    // Sessions and play modes: mode 0 starts none and leaves none.
    void StartPlayModeSession(int mode) { (void)mode; }
    void LeaveMode() {}
    void SetLocalSide(int side) { LocalSide = side; }
    void ResetPbemLog() {}
    void StateSyncRecord() {}
    void RestartMultiPlayerTimer() {}
    void SignalReadyToAdvance() {}
    void SendCommandReport(const char* text) { (void)text; }
    void OpenReplayFile(const char* path) { (void)path; }
    void NotifyPhaseAdvance() { Notified("NotifyPhaseAdvance"); }
    void NotifyHexList(const PairList& hexes) { (void)hexes; Notified("NotifyHexList"); }
    void NotifyIntListI(const IntList& list) { (void)list; Notified("NotifyIntListI"); }
    void NotifyIntListW(const IntList& list) { (void)list; Notified("NotifyIntListW"); }
    void NotifyIntListM(const IntList& list) { (void)list; Notified("NotifyIntListM"); }
    void NotifyIntListF(const IntList& list) { (void)list; Notified("NotifyIntListF"); }
    void NotifyAirUnitList(const IntList& list) { (void)list; Notified("NotifyAirUnitList"); }
    void NotifyIntListL(const IntList& list) { (void)list; Notified("NotifyIntListL"); }
    void NotifyConditions() { Notified("NotifyConditions"); }
    void NotifyStrategyDecision(int index) { (void)index; Notified("NotifyStrategyDecision"); }
    // The mode layer's part of a phase advance and of a turn change made elsewhere.
    bool ModeAdvancePhase() { return true; }
    // The play-by-e-mail, hot-seat and network battle files come with their modes.
    bool ReadPbemFile(std::istream& stream) { (void)stream; return false; }
    bool WritePbemFile(std::ostream& stream) { (void)stream; return false; }
    bool ReadNetworkBattleFile(std::istream& stream) { (void)stream; return false; }
    bool WriteNetworkBattleFile(std::ostream& stream) { (void)stream; return false; }
    bool ModeAfterTurnChange() { return true; }

    // Set when the scenario has ended; cleared by a new or loaded game.
    bool CompletedFlag = false;
    // The loaded file was encrypted.
    bool LoadedFileEncrypted = false;
    int LocalSide = 0;

    // The change notifications write no records in mode 0; a test may record
    // which ones the layers above call.
    void RecordNotifications(bool on) { recordNotifications = on; }
    const std::vector<std::string>& Notifications() const { return notifications; }

    DECLARE_MESSAGE_MAP()

protected:
    void Notified(const char* name)
    {
        if (recordNotifications) notifications.emplace_back(name);
    }

private:
    bool recordNotifications = false;
    std::vector<std::string> notifications;
};
