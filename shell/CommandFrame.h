#pragma once
// The Command and Engineer menus' layer: every unit command goes one road (the
// control gate, the hot spot's selected units, the command check, one battle
// operation that applies the change or says why not, then fixed follow-ups),
// and the moves, routes, A/I orders and fire orders that the map's orders call.

#include "model/HexGeometry.h"
#include "model/String.h"
#include "shell/TurnFrame.h"

class CommandFrame : public TurnFrame {
public:
    CommandFrame() = default;
    ~CommandFrame() override = default;

    static constexpr int kMaxSelected = 128;

    // ---- The table's commands ----
    void OnUnitCommand(unsigned id);
    void OnStepMove(unsigned id);
    void OnCombineBreakdown();
    void OnReconSpotting();
    void OnRemoveFromMap();
    void OnUseAlternateFire() { UseAlternateFire = !UseAlternateFire; }
    void OnUpdateUseAlternateFire(CommandUI& ui) { ui.SetCheck(UseAlternateFire ? 1 : 0); }
    void OnUpdateSaveMovementCosts(CommandUI& ui);
    void OnUndoLastMovement();
    void OnBridgeOperations();
    void OnDamageBridge();
    void OnSelectionDialog();

    // ---- The map's orders ----
    void MoveToAdjacentHex(int tx, int ty);
    void MoveToHex(int tx, int ty);
    bool MoveSelectedUnits(int tx, int ty);
    void MoveAlongRoute(int tx, int ty);
    void IssueAiOrderToHex(int tx, int ty);

    // ---- Fire ----
    void FireFromHotSpot();
    void ExecuteFire(const int* positions, int n, int x, int y, int tx, int ty);
    bool ChooseFireType(const int* positions, int n, int x, int y);
    int ChooseFireTarget(const int* positions, int n, int x, int y, int tx, int ty);
    void RepeatFire(const int* positions, int n, int x, int y, int p, int tx, int ty);
    void CarryOutFire(const int* positions, int n, int x, int y, int p, int tx, int ty);
    int FirstNonHqFirer(const int* positions, int n, int x, int y);

    // The target position a dialog would ask for; a test may answer in its place.
    virtual int AskFireTarget(const int* positions, int n, int x, int y, int tx, int ty);

    int FireType = 0;

    DECLARE_MESSAGE_MAP()

protected:
    // Steps 2-5 of the road: status, hot spot, selection (1-based) and the command
    // check. False (with the refusal shown) when the units are not the player's.
    bool TakeSelection(int& x, int& y, int* positions, int& n);
    static bool AltHeld();
};
