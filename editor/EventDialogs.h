#pragma once
// Releases and withdrawals of organisations: the adding dialog with its
// organisation tree, and the two list dialogs.

#include <string>

#include "model/DateTime.h"
#include "model/ScheduledEvents.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "shell/OrgTree.h"

class EditorCoreFrame;
class GameBase;

// A hex holding a unit of the organisation, or (-1, -1).
Pair OrganizationHex(const GameBase& game, const OobNode* organization);
// Highlights the organisation and shows its hex when it has one.
void ShowOrganization(EditorCoreFrame& frame, const OobNode* organization);

std::string ReleaseLine(const GameBase& game, const Release& release);
std::string WithdrawalLine(const GameBase& game, const Withdrawal& withdrawal);

// "RelAddDialog", or "WithAddDialog" without the trigger box.
class EventAddDialog : public Dialog {
public:
    EventAddDialog(EditorCoreFrame* frame, bool release);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnSelectOrganization();

    DateTime date;
    std::int32_t probability = 100;
    OobNode* organization = nullptr;
    bool triggered = false;

    DECLARE_MESSAGE_MAP()

private:
    EditorCoreFrame* frame;
    OrgTree tree;
    ComboBox year, month, day, hour;
};

// "ReleaseDialog" or "WithdrawDialog" (which adds as well).
class EventListDialog : public Dialog {
public:
    EventListDialog(EditorCoreFrame* frame, bool releases);
    bool OnInitDialog() override;
    void OnCancel() override;
    bool Changed() const { return changed; }

    void OnSelectLine();
    void OnDoubleClick() { OnOK(); }
    void OnAdd();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    void Rebuild();
    OobNode* OrganizationAt(int line) const;
    EditorCoreFrame* frame;
    bool releases;
    ListBox list;
    bool changed = false;
};
