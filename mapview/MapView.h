#pragma once
// The map window as the frames hold it: the top layer of the map window's
// chain. It adds what follows the current command and selection rather than
// the map: the shade modes of View/Shade with the selected unit they use, the
// reachable hexes and SAM sites, the markers of the last assault and fire (with
// the fire line), the move-undo marks and the computer opponent's order arrows.

#include <vector>

#include "mapview/MapAnimation.h"
#include "model/IntQuadList.h"

class AiOrder;

class MapView : public MapAnimation {
public:
    // The shade modes of View/Shade.
    enum ShadeModeId : int {
        kShadeNone = 0, kShadeVisibleHexes, kShadeCommandRange, kShadeTargetHexes, kShadeMaximumRange,
        kShadeReachableHexes, kShadeSamCoverage, kShadeAirStrikeLimits, kShadeProtectedHexes,
    };
    // Cells of the symbol sheets the markers use.
    static constexpr int kCellAssault2D = 13, kCellAssault3D = 5, kCellLosBlock2D = 29, kCellLosBlock3D = 9,
                         kCellFireTarget2D = 13;

    explicit MapView(GameState* game);
    ~MapView() override;

    // --- the map window's virtual operations --------------------------------------
    void PaintRect(const Rect& mapRect, bool withTerrain) override { PaintGameRect(mapRect, withTerrain); }
    void ResetView() override { ResetGameView(); }
    void SetHotSpot(int column, int row) override { SetHotSpotForView(column, row); }
    void PaintGameRect(const Rect& mapRect, bool withTerrain);
    void ResetGameView();
    void SetHotSpotForView(int column, int row);

    // --- setters ----------------------------------------------------------------------
    void SetShadeMode(int mode);
    int ShadeMode() const { return shadeMode; }
    void SetSelectedUnitInfo(const Unit& unit, int column, int row);
    const Unit& SelectedUnit() const { return selectedUnit; }
    HexCoord SelectedHex() const { return selectedHex; }
    void SetReachableHexes(const PairList& hexes);
    const PairList& ReachableHexes() const { return reachableHexes; }
    void SetHotSpotWithSelection(int column, int row, const int* positions, int count);
    void SetAssaultMarkerShown(bool on) { assaultMarkerShown = on ? 1 : 0; }
    bool AssaultMarkerShown() const { return assaultMarkerShown != 0; }
    void RedrawLineArea(int column1, int row1, int column2, int row2);
    void RedrawMarkers2D();

    // --- shading ------------------------------------------------------------------------
    void ShadePass(const Rect& mapRect);
    bool HexLitForShadeMode(int column, int row);
    void BuildSamList();
    const IntQuadList& SamSites() const { return samList; }

    // --- markers and arrows ----------------------------------------------------------------
    void DrawMarkers();
    void DrawAssaultMarker(int column, int row);
    void DrawLosBlockMarker(int column, int row);
    void DrawFireTargetMarker(int column, int row);
    void DrawFireLine(int column, int row, int targetColumn, int targetRow);
    Point FireLineStart(int column, int row) const;
    Point FireLineEnd(int column, int row) const;
    void DrawUndoMarkers();
    void DrawAiOrders();
    bool AiOrderShown(const AiOrder& order) const;
    void DrawAiOrder(DC& dc, const AiOrder& order);
    // An order arrow from hex to hex, as wide as the organisation is large;
    // nothing without an organisation or with a coordinate of -1.
    void DrawAiOrderArrow(DC& dc, const Pen& pen, const OobNode* organization, int fromColumn, int fromRow,
                          int toColumn, int toRow);

private:
    void PaintAndPresent(Rect mapRect);

    int shadeMode = kShadeNone;
    Unit selectedUnit;
    HexCoord selectedHex{-1, -1};
    Pen fireLinePen;
    unsigned char assaultMarkerShown = 1;
    Pen orderPens[2][2];  // [wide][side]
    PairList reachableHexes;
    IntQuadList samList;
    // The shade pass's, kept to spare their allocation.
    std::vector<unsigned char> shadedHexes;
    std::vector<HexCoord> shadeRunHexes;
    std::vector<int> shadeRunLengths;
};
