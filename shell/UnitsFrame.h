#pragma once
// The Units menu's layer: the scheduled events with their lists, the arrived
// groups the side to move places, corps attachments, deception units and the
// strategies with their operations.

#include <memory>

#include "model/GameBase.h"
#include "shell/AiFrame.h"

class ArrivedDialog;
class ScheduleDialog;
class ScheduledEntryDialog;

class UnitsFrame : public AiFrame {
public:
    UnitsFrame();
    ~UnitsFrame() override;

    void CreateDialogs() override;
    void DestroyDialogs() override;

    // Whether a group was placed; Turn/Next calls it while groups wait.
    bool ShowArrivedDialog();
    void PlaceArrivedGroup();
    void OnUnitsArrived() { ShowArrivedDialog(); }

    void OnUnitsScheduled();
    void OnUnitsReleases();
    void OnUnitsWithdrawals();
    void OnUnitsAirAvailability();
    void OnUnitsSupplyVariations();
    void OnUnitsCorpsAttachments();
    void OnUnitsDeception();
    // Command 609: every unfogged strategy; the game's menu has no item for it.
    void OnUnitsStrategies();

    // The strategy decision: the operation chosen in the View Strategy dialog, or none.
    const Operation* ViewStrategyDecision(StrategyList::Node* strategy);

    DECLARE_MESSAGE_MAP()

private:
    void RefreshHexInfoArea();
    void OnScheduleSelected();
    void OnReleaseSelected();
    void OnWithdrawalSelected();
    void ShowEntryDialog(ScheduledEntryDialog& dialog, const char* refusal);
    void ScrollToEntry(const OobNode* entry);
    void OnOperationScroll();
    // The status bar's refusal when the local player may not act for the side, in this order.
    bool RefusedForSide(int side, const char* remote, const char* fogged, const char* notCommander);

    std::unique_ptr<ScheduleDialog> scheduleDialog;
    std::unique_ptr<ArrivedDialog> arrivedDialog;
    std::unique_ptr<ScheduledEntryDialog> releaseDialog;
    std::unique_ptr<ScheduledEntryDialog> withdrawDialog;
};
