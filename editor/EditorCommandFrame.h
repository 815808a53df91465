/*
 * Adds the unit commands to HexesFrame: two overrides that the core frame calls for clicks on the
 * map, and handlers that the message map binds to command ids. PlacementFacing links them, as
 * turning units also turns the next unit to be placed.
 */
#pragma once
// The Command and Engineer menus: placing units from the palette, moving
// them and editing the placed units.

#include "editor/HexesFrame.h"
#include "model/HexGeometry.h"

class EditorCommandFrame : public HexesFrame {
public:
    void PlaceSelection(int x, int y) override;
    void MoveSelectedUnitsTo(int x, int y) override;

    void UnitsToTop();
    void UnitsToBottom();
    void TurnClockwise();
    void TurnCounterclockwise();
    void ChangeTravelMode();
    void ChangeRailMode();
    void EditSelectedUnits(unsigned id);
    void CombineOrBreakdown();
    void ToggleDeception();
    void RemoveSelectedUnits();
    void ShowPalette();
    void MoveUnitsToNeighbour(unsigned id);
    void MoveForward();
    void MoveBackward();
    void ToggleEngineerBridge();
    void ShowSelectionDialog();

    Direction PlacementFacing = Direction::Up;

    DECLARE_MESSAGE_MAP()

protected:
    static bool AltHeld();

private:
    // positions count from 1, as SelectedPositions returns them.
    void ShowSelection(int x, int y, const std::vector<int>& positions);
};
