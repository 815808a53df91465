#pragma once
// The Mode menu's layer and the play modes. A stand-in that plays mode 0, one
// player at one machine: the local player always has control and commands every
// unit, and the change notifications write nothing.

#include <string>
#include <vector>

#include "shell/SettingsFrame.h"

class ModeFrame : public SettingsFrame {
public:
    ModeFrame() = default;
    ~ModeFrame() override = default;

    bool HasControl() override { return true; }
    virtual void OnSessionKeyReceived() {}

    bool IsSoloMode() const { return true; }
    int LocalSide() const { return 0; }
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
