#pragma once
// The Command and Engineer menus' layer: every unit command goes one road (the
// control gate, the hot spot's selected units, the command check, one battle
// operation that applies the change or says why not, then fixed follow-ups),
// and the moves, routes, A/I orders and fire orders that the map's orders call.

#include <memory>

#include "model/HexGeometry.h"
#include "model/String.h"
#include "shell/TurnFrame.h"

class ArtDialog;

class CommandFrame : public TurnFrame {
public:
    CommandFrame();
    ~CommandFrame() override;

    // ---- Frame operations ----
    void CreateDialogs() override;
    void DestroyDialogs() override;
    void PhaseHook() override;
    void ToggleUnitIcons() override;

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

    int ChooseAirTarget(const Unit& airUnit, int tx, int ty);

    // ---- The artillery dialog ----
    void OnArtilleryDialog();
    void OnArtillerySelected();
    void OnArtilleryFind();
    void FireFromArtilleryDialog(int id, int x, int y, int tx, int ty);

    // ---- Air missions ----
    void OnAirMission();
    void StartAirMission(int x, int y, int n);
    void FlyAirRecon(int x, int y, int n);
    void FlyAirStrike(int x, int y, int n);
    void ReportAirInterception(int n, bool byAir);

    int FireType = 0;
    std::unique_ptr<ArtDialog> ArtilleryDialog;

    DECLARE_MESSAGE_MAP()

protected:
    // The control gate: false, with the refusal on the status bar, while
    // another machine has control.
    bool CheckControl(const char* refusal);
    // Steps 2-5 of the road: status, hot spot, selection (1-based) and the command
    // check. False (with the refusal shown) when the units are not the player's.
    bool TakeSelection(int& x, int& y, int* positions, int& n);
    static bool AltHeld();
    // With Alt held an A/I order, else a step or a route move.
    void MoveOrAiOrder(int tx, int ty, bool route);
    // Marks an air unit as flown (and used up when it flies once only).
    static void MarkFlown(Unit& airUnit);
};
