#pragma once
// The editor's Selection Dialog: the units of the hot-spot hex, top of the
// stack first, to choose which of them the next command works on.

#include <string>
#include <vector>

#include "platform/core/Dialog.h"
#include "shell/UnitListBox.h"

class GameState;

class SelectionDialog : public Dialog {
public:
    static constexpr unsigned kListId = 101;

    // Lines are preselected from the 0-based positions.
    SelectionDialog(Window* parent, GameState* game, int x, int y, std::vector<int> lines, bool counters);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnListDoubleClick(unsigned id);
    // The chosen 0-based lines after OK.
    const std::vector<int>& Lines() const { return lines; }

    // One line of the list.
    static std::string SelectionLine(const GameState& game, const Unit& unit, int x, int y);

    DECLARE_MESSAGE_MAP()

private:
    GameState* game;
    int x, y;
    std::vector<int> lines;
    HexUnitListBox list;
};
