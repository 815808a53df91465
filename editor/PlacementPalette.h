#pragma once
// The placement palette: a modeless window with a tree of the order-of-battle
// units not used anywhere in the scenario yet.

#include <memory>

#include "platform/core/Dialog.h"
#include "shell/OrgTree.h"

class GameState;
class OobNode;
class OobUnit;
class Window;
struct Operation;
struct Strategy;

class PlacementPalette : public Dialog {
public:
    static constexpr unsigned kTreeId = 101;

    PlacementPalette(GameState* game, Window* owner);
    ~PlacementPalette() override;

    bool OnInitDialog() override;
    void RebuildPalette(const Strategy* a, const Operation* b);
    // The selected unit entry; none for nothing selected or an organisation.
    const OobUnit* SelectedUnit() const;
    void DeletePaletteSelection();
    void PlacePaletteWindow();
    OrgTree& Tree() { return tree; }

    // Deletes the item (null: the selected one) and any branch it leaves empty
    // (never the top item); answers the item to select next, or none.
    static TreeItem DeleteTreeItemSelectNext(OrgTree& tree, TreeItem item);
    static void SelectDeepestFirstChild(OrgTree& tree, TreeItem item);

private:
    void RemoveUnitFromPalette(const OobUnit* unit, const char* place, bool report);

    GameState* game;
    Window* owner;
    OrgTree tree;
    const Strategy* selectionA = nullptr;
    const Operation* selectionB = nullptr;
};
