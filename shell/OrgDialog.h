#pragma once
// View/Show Organization: the order of battle's organisations by nation, the
// sides that play with fog of war left out; choosing one tells the owner
// through the selection callback. Kept for the main window's life.

#include <memory>

#include "mapview/Callback.h"
#include "platform/core/Dialog.h"
#include "shell/OrgTree.h"

class GameState;

class OrgDialog : public Dialog {
public:
    static constexpr unsigned kTree = 101;

    OrgDialog(const char* templateName, Window* parent, GameState& game);

    void SetSelectionCallback(std::unique_ptr<Callback> c) { selectionCallback = std::move(c); }
    bool OnInitDialog() override;
    const OobNode* SelectedOrganization() const { return selected; }
    OrgTree& Tree() { return tree; }

protected:
    void OnTreeSelectionChanged();
    LRESULT OnOrgDestroy();

    DECLARE_MESSAGE_MAP()

private:
    GameState& game;
    OrgTree tree;
    const OobNode* selected = nullptr;
    std::unique_ptr<Callback> selectionCallback;
};
