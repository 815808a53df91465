#pragma once
// The Assault menu's layer: names the defending hex, commits attackers from the
// hexes around it, shows the odds, resolves or cancels the assault, and keeps
// the map's assault marker in step. The map's orders start assaults here too.

#include "shell/CommandFrame.h"

class AssaultFrame : public CommandFrame {
public:
    AssaultFrame() = default;
    ~AssaultFrame() override = default;

    void OnBeginAssault();
    void OnCancelAssault();
    void OnAddToAssault();
    void OnResolveAssault();
    void OnShowOdds();

    void BeginAssaultAt(int x, int y);
    void AssaultAdjacentHex();
    String AssaultFromStack(int x, int y, const int* positions, int n, int tx, int ty, bool& committed);

    DECLARE_MESSAGE_MAP()
};
