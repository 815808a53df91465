#pragma once
// The map window layer that draws the battle in the two 3D views: per hex its
// fortification sprites, markers and units, the units either as 3D counters
// stacked on the hex (values printed on the shown one) or as small figures at
// six places around the centre. In the 2D views the unit layer draws. It also
// keeps the stack selection of the hex information area, steps through a 3D
// counter stack on clicks, adds the units to the overview map and writes the
// map snapshot.

#include <array>
#include <memory>

#include "mapview/MapUnits.h"

class OobOrganization;

// Cells of the common 3D symbol sheet that the counter layer draws.
enum CounterLayerCell : int {
    kCell3DPlainBase = 0,
    kCell3DHighlightRing = 1,
    kCell3DMines3 = 2, kCell3DMines2 = 3, kCell3DMines1 = 4,
    kCell3DUnidentified0 = 10,
    kCell3DUndoBase = 11,  // plus the undo value 1..6
    kCell3DChemicals = 18,
    kCell3DSupplySource0 = 19,
    kCell3DSamSite0 = 21,
    kCell3DBridgeUnit0 = 24,
    kCell3DMarkedThisTurn = 35,
};
// Cells of row 0 of a nation's 3D symbol sheet.
enum NationCell3D : int { kNation3DSelectedBase = 0, kNation3DSelectedHighlighted = 1, kNation3DBase = 2,
                          kNation3DHighlightedBase = 3, kNation3DObjectiveFlag = 4 };

constexpr int kStackSelectionSize = 8;

// The four values printed on a 3D counter: strength, morale letter, movement
// points left (with "R" in rail mode, "T" in travel mode) and fatigue.
std::array<String, 4> CounterValueTexts(const Unit& unit, int movementLeft, int morale);

class MapCounters : public MapUnits {
public:
    explicit MapCounters(GameState* game);
    ~MapCounters() override;

    // --- the map window's virtual operations --------------------------------------
    void SetHotSpot(int column, int row) override { SetHotSpotClearingSelection(column, row); }
    void DrawOverview(DC& dc, int width, int height) override { DrawOverviewWithUnits(dc, width, height); }
    void DrawHexRange(int firstColumn, int firstRow, int columns, int rows) override
    {
        DrawCountersInRange(firstColumn, firstRow, columns, rows);
    }
    void SetHotSpotClearingSelection(int column, int row);
    void DrawOverviewWithUnits(DC& dc, int width, int height);
    void DrawCountersInRange(int firstColumn, int firstRow, int columns, int rows);

    // --- sheets ---------------------------------------------------------------------
    // Null for a nation without the file, and for any index outside 0..35.
    const BitmapSurface* NationCounterSheet(int nation) const;
    const BitmapSurface& CommonCounterPicture() const;

    // --- toggles ----------------------------------------------------------------------
    void SetCounters3D(bool on);
    void SetUnitBasesShown(bool on);
    bool Counters3D() const { return counters3D != 0; }
    bool UnitBasesShown() const { return unitBasesShown != 0; }

    // --- stack selection (0-based positions in the hot-spot stack) ----------------------
    void ClearStackSelection();
    void MarkStackSelection(const int* positions, int count);
    void SetStackSelection(const int* positions, int count);
    void SetHotSpotSelecting(int column, int row, const int* positions, int count);
    bool IsStackPositionSelected(int position) const;

    // --- stack browsing ------------------------------------------------------------------
    void OnStackClick(unsigned flags, Point p);
    void OnStackDoubleClick(unsigned flags, Point p);
    void StepShownStackPosition(Point p);
    int ShownStackPosition() const { return shownStackPosition; }

    // --- other operations ------------------------------------------------------------------
    void DrawUndoCounter(int column, int row);
    bool SaveMapSnapshot(const char* path);

    // --- one hex in 3D ----------------------------------------------------------------------
    void DrawHexOverlays3D(int column, int row);
    void DrawHexMarker3D(int column, int row, int cell);
    void DrawPlainBase3D(int column, int row);
    void DrawPontoons3D(int column, int row);
    void DrawContactMarker3D(int column, int row);
    void DrawStack3D(int column, int row);
    void DrawUnitAtPosition(const Unit& unit, int stackPosition, int column, int row, int slot);
    void DrawDivisionalEllipse(const Unit& unit, int column, int row, const Rect& r);
    void DrawBridgeUnitMarks3D(int column, int row);
    void DrawCounterStack(int column, int row);
    void DrawCounterValues(const Unit& unit, const Rect& counter);
    void DrawMarkedThisTurn3D(int column, int row);
    void DrawObjectiveMarker3D(int column, int row);
    void DrawSupplySourceMarker3D(int column, int row);
    void DrawSamSiteMarker3D(int column, int row);
    void DrawDeceptionMarkers3D(int column, int row);
    bool HasHigherFrontNeighbour(int column, int row) const;
    // The marker cell rectangle centred on a point (map pixels).
    Rect MarkerRect(Point centre) const;
    // A cell of the view's symbol sheet centred on the hex.
    void DrawCentredCell(int cell, int column, int row);
    // A counter picture's part into a rectangle of work surface 2 (map pixels).
    virtual void DrawCounterPicture(const BitmapSurface* picture, Point source, const Rect& r);

protected:
    LRESULT LoadCounterSheets();

private:
    void DrawOverviewMarkedHexes(DC& dc, int width, int height);
    void DrawOverviewObjectives(DC& dc, int width, int height);
    void DrawOverviewOrganizationEllipse(DC& dc, int width, int height, int minColumn, int minRow, int maxColumn,
                                         int maxRow);
    Point OverviewPoint(int column, int row, int width, int height) const;

    std::unique_ptr<BitmapSurface> counterSheets100[kNationSheetCount];
    std::unique_ptr<BitmapSurface> counterSheets50[kNationSheetCount];
    BitmapSurface commonCounters100;
    BitmapSurface commonCounters50;
    std::unique_ptr<unsigned char[]> stackSelection;
    unsigned char unitBasesShown = 1;
    Font objectiveFont;
    Font objectiveSmallFont;
    Font counterFont;
    unsigned char counters3D = 1;
    int shownStackPosition = 0;

    DECLARE_MESSAGE_MAP()
};
