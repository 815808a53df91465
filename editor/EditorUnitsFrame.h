#pragma once
// The Units menu: reinforcement groups that arrive later, and the values the
// next Add Reinforcement offers.

#include <vector>

#include "editor/EditorSettingsFrame.h"
#include "editor/ReinforceDialog.h"
#include "model/ScheduledEvents.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class EditorUnitsFrame : public EditorSettingsFrame {
public:
    void RefreshFromData() override { ResetReinforcementDefaults(); }
    void ResetReinforcementDefaults();

    void AddReinforcement();
    void ShowScheduled();
    void AddRelease();
    void ShowReleases();
    void ShowWithdrawals();
    void ShowSupplyVariations();
    void EditCorpsAttachments(unsigned id);
    void ShowStrategies();
    void AddActiveOrder() { AddAiOrder(HotSpotX(), HotSpotY()); }
    void AddHoldOrder() { AddAiOrder(-1, -1); }
    // An organisation has at most one preset order; (-1, -1) holds.
    void AddAiOrder(int x, int y);
    void ShowAiOrders();
    void AddBridgeOrder();
    void ShowBridgeOrders();
    void AddDeployHex();
    void ShowDeployHexes();
    // Into operation B when one is chosen, else into the default list; in date
    // order, the first side's groups first on one date.
    void InsertReinforcement(const Reinforcement& group);
    void ResortReinforcements();
    String ReinforcementTargetLabel() const;

    ReinforcementValues ReinforcementDefaults;

    DECLARE_MESSAGE_MAP()
};

// Where the group goes in the list: before the returned node, or at the end (null).
ReinforcementList::Node* ReinforcementInsertPoint(const ReinforcementList& list, const Reinforcement& group,
                                                  int firstSide);

class ScheduleDialog : public Dialog {
public:
    ScheduleDialog(EditorUnitsFrame* frame);
    bool OnInitDialog() override;
    bool Changed() const { return changed; }

    void OnSelectLine();
    void ModifyReinforcement();
    void DeleteReinforcement();
    void ShowReinforcementUnits();

    DECLARE_MESSAGE_MAP()

private:
    ReinforcementList::Node* NodeAt(int line) const;
    EditorUnitsFrame* frame;
    ListBox list;
    std::vector<ReinforcementList::Node*> groups;  // parallel to the lines
    bool changed = false;
};
