#pragma once
// Corps attachments and deception units: the dialogs the side to move uses to
// change which corps commands an organisation and where its deception units stand.

#include <vector>

#include "model/Lists.h"
#include "model/ScheduledEvents.h"
#include "model/String.h"
#include "platform/core/Dialog.h"

class GameState;
class OobNode;
class Unit;

// "<organisation> => <new parent>".
String AttachmentLine(const CorpsAttachment& attachment);
// "<name>[ => <parent>]".
String AttachableLine(const OobNode& organization);
// "[X ]<unit name>[, <parent>] at (x, y)"; X: the unit has used movement points.
String DeceptionLine(const GameState& battle, const Unit& unit, int x, int y);

// The side's attachable organisations and the parents they may go under.
class AddAttachDialog : public Dialog {
public:
    static constexpr unsigned kChildList = 101;
    static constexpr unsigned kParentList = 102;
    AddAttachDialog(Window* parent, GameState* battle, int side);

    // Both none unless the dialog closed with a line of each list selected.
    OobNode* ChosenOrganization() const { return organization; }
    OobNode* ChosenParent() const { return newParent; }
    ListBox& ChildList() { return children; }
    ListBox& ParentList() { return parents; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    GameState* battle;
    int side;
    ListBox children;
    ListBox parents;
    OobNode* organization = nullptr;
    OobNode* newParent = nullptr;
};

// The side's corps attachments; Add and Delete change them at once.
class CorpsAttachDialog : public Dialog {
public:
    static constexpr unsigned kList = 1016;
    static constexpr unsigned kAdd = 1014;
    static constexpr unsigned kDelete = 1015;
    CorpsAttachDialog(Window* parent, GameState* battle, int side);

    bool Changed() const { return changed; }
    ListBox& AttachmentList() { return list; }
    // The attachment of the organisation to that parent, undoing one it had to another.
    void AddAttachment(OobNode* organization, OobNode* target);

    bool OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

protected:
    void OnAdd();
    void OnDelete();

private:
    void FillAttachmentList();
    // Undone, unlinked and freed.
    void RemoveAttachment(CorpsAttachmentList::Node* node);

    GameState* battle;
    int side;
    ListBox list;
    bool changed = false;
};

// The side's deception units, on the map and deployed; the one chosen goes to the destination.
class DeceptionDialog : public Dialog {
public:
    static constexpr unsigned kDeploy = 101;
    static constexpr unsigned kDeployedList = 1035;
    static constexpr unsigned kAvailableList = 1036;
    DeceptionDialog(Window* parent, GameState* battle, Pair destination);

    UnitNode* ChosenUnit() const { return chosen; }
    Pair ChosenHex() const { return chosenHex; }
    bool Redeploy() const { return redeploy; }
    ListBox& AvailableList() { return available; }
    ListBox& DeployedList() { return deployed; }

    bool OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

protected:
    void OnAvailableSelected() { Choose(available, false); }
    void OnDeployedSelected() { Choose(deployed, true); }
    void OnDoubleClick() { OnOK(); }
    void OnDeploy() { OnOK(); }

private:
    struct Item {
        int column;
        int row;
        UnitNode* unit;
    };
    void Choose(ListBox& from, bool redeployed);
    void AddItem(ListBox& to, int x, int y, UnitNode* unit);

    GameState* battle;
    Pair destination;
    ListBox available;
    ListBox deployed;
    std::vector<Item> items;
    UnitNode* chosen = nullptr;
    Pair chosenHex{-1, -1};
    bool redeploy = false;
};
