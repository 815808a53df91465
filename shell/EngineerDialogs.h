#pragma once
// The engineer dialogs (which hexside to damage, which to bridge) and the
// dialog that chooses which units of the hot spot are selected.

#include <vector>

#include "model/HexGeometry.h"
#include "platform/core/Dialog.h"
#include "shell/UnitListBox.h"

class GameState;

// Ids 101..106: Up, Up Right, Down Right, Down, Down Left, Up Left.
constexpr unsigned kFirstHexsideButton = 101;

class BridgeDamageDialog : public Dialog {
public:
    BridgeDamageDialog(const char* templateName, Window* parent, GameState* game, int x, int y);
    bool OnInitDialog() override;
    void OnHexside(unsigned id) { chosen = DirectionFromIndex(static_cast<int>(id - kFirstHexsideButton)); }
    Direction Chosen() const { return chosen; }

    DECLARE_MESSAGE_MAP()

private:
    GameState* game;
    int x, y;
    Direction chosen{Direction::Up};
};

class BridgeBuildDialog : public Dialog {
public:
    BridgeBuildDialog(const char* templateName, Window* parent, DirectionSet allowed);
    bool OnInitDialog() override;
    LRESULT OnBuildDestroy();
    Direction Chosen() const { return chosen; }

    DECLARE_MESSAGE_MAP()

private:
    Direction chosen{Direction::Up};
    DirectionSet allowed;
};

class SelectionDialog : public Dialog {
public:
    static constexpr unsigned kList = 101;
    SelectionDialog(const char* templateName, Window* parent, GameState* game);
    void SetInitialSelection(const int* lines, int count, int x, int y);
    bool OnInitDialog() override;
    LRESULT OnSelectionDestroy();
    // Centred on the cursor, kept on screen and inside the parent's right and bottom edges.
    void PlaceNearCursor();
    int GetSelection(int* lines) const;
    HexUnitListBox& List() { return list; }

    DECLARE_MESSAGE_MAP()

private:
    GameState* game;
    HexUnitListBox list;
    int x = -1, y = -1;
    std::vector<int> selection;
};
