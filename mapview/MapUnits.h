#pragma once
// The map window layer that puts the battle's units and hex markers on the
// map in the 2D views: stacks with their bases and symbols, divisional
// markings, fortification, obstacle, mine, chemical, deception, supply-source,
// SAM-site, objective and pontoon markers, the View/Highlight modes and the
// local supply values. It owns the per-nation symbol sheets that the counter
// layer and the hex information area also draw from, and answers the terrain
// passes' questions about damage, ditches, rubble and trenches from the battle.

#include <memory>

#include "mapview/MapInteraction.h"
#include "model/Lists.h"
#include "model/Unit.h"

class GameState;
class OobNode;
class OobOrganization;
class OobUnit;

constexpr int kNationSheetCount = 36;

// The per-nation symbol sheets, in loading order.
enum NationSheetId { kNation2DSmall, kNation2DLarge, kNation3DFull, kNation3DHalf, kNationSheetKinds };
const char* NationSheetFileName(int which);
// A picture of a nation's folder, keyed by its top-left pixel; null when the
// file is missing or damaged, and for a nation outside 0..35.
std::unique_ptr<BitmapSurface> LoadNationPicture(int nation, const char* fileName);

// Cells of the common symbol sheet that the 2D unit layer draws.
enum UnitLayerCell : int {
    kCellUnitsPresent = 0,
    kCellMines1 = 1, kCellMines2 = 2, kCellMines3 = 3,
    kCellUnidentified = 4,
    kCellBunker = 5,
    kCellImproved = 6,
    kCellSupplySource0 = 7,
    kCellObstacles = 9,
    kCellPillbox = 10,
    kCellTrench = 11,
    kCellTravelOrPenetrated = 14,
    kCellBrokenUnit = 22,
    kCellSpotted = 23,
    kCellBridgeUnit0 = 30,
    kCellSamSiteSmall0 = 93, kCellChemicalsSmall = 95, kCellDeceptionSmall0 = 96,
    kCellMarkedThisTurn = 191,
    kCellSamSite0 = 201, kCellChemicals = 203, kCellDeception0 = 204,
};
// Cells of a per-nation 2D sheet's row 0.
enum NationCell : int { kNationBase = 0, kNationBaseHighlighted = 1, kNationBaseAlternative = 2,
                        kNationObjectiveFlag = 3, kNationEmblem = 4 };

// A fixed colour per formation name from a 6 x 6 x 6 cube; dark ones lightened a step.
Colour FormationColor(const OobNode* node);
// The objective's number as the map prints it; "?" for an exit hex the viewer may not see.
String ObjectiveValueText(std::int32_t value, bool sideHidden);
// The exit-hex value (-v - 1) / 100, without overflow.
std::int32_t ExitObjectiveValue(std::int32_t value);

class MapUnits : public MapInteraction {
public:
    explicit MapUnits(GameState* game);
    ~MapUnits() override;

    GameState* Game() const { return game; }

    // --- the map window's virtual operations --------------------------------------
    void PaintRect(const Rect& mapRect, bool withTerrain) override { PaintUnitsRect(mapRect, withTerrain); }
    void ResetView() override { ResetUnitsView(); }
    virtual void DrawHexRange(int firstColumn, int firstRow, int columns, int rows)
    {
        DrawUnitsInRange(firstColumn, firstRow, columns, rows);
    }
    bool HexShowsTrench(int column, int row) const override;
    bool HexRailDamaged(int column, int row) const override;
    bool HexBridgeDamagedToward(int column, int row, Direction d) const override;
    DirectionSet HexAntiTankDitches(int column, int row) const override;
    bool HexBridgeDamaged(int column, int row) const override;
    bool HexHasRubble(int column, int row) const override;

    void PaintUnitsRect(const Rect& mapRect, bool withTerrain);
    void ResetUnitsView();
    void DrawUnitsInRange(int firstColumn, int firstRow, int columns, int rows);
    void DrawUnitsOfRect(const Rect& mapRect);

    // --- sheets ----------------------------------------------------------------------
    // Null for a nation without that file, and for any index outside 0..35.
    const BitmapSurface* NationSheet(int which, int nation) const;
    const BitmapSurface* NationSymbolSheet(int nation) const;

    // --- toggles -----------------------------------------------------------------------
    void SetUnitsShown(bool on);
    void SetObjectivesShown(bool on);
    void SetSupplySourcesShown(bool on);
    void SetDivisionalMarkings(bool on);
    void SetSpecialMarkersOnTop(bool on);
    void SetAiOrdersShown(bool on);
    void SetLocalSupplyValuesShown(bool on);
    void SetGraphicalUnitIcons(bool on);
    void SetAlternativeHighlighting(bool on);
    bool UnitsShown() const { return unitsShown != 0; }
    bool ObjectivesShown() const { return objectivesShown != 0; }
    bool SupplySourcesShown() const { return supplySourcesShown != 0; }
    bool DivisionalMarkings() const { return divisionalMarkings != 0; }
    bool SpecialMarkersOnTop() const { return specialMarkersOnTop != 0; }
    bool AiOrdersShown() const { return aiOrdersShown != 0; }
    bool LocalSupplyValuesShown() const { return localSupplyValuesShown != 0; }
    bool GraphicalUnitIcons() const { return graphicalUnitIcons != 0; }
    bool AlternativeHighlighting() const { return alternativeHighlighting != 0; }

    // --- highlight modes ------------------------------------------------------------------
    int HighlightMode() const { return highlightMode; }
    const OobNode* HighlightedOrganization() const { return highlightedOrganization; }
    void SetHighlightMode(int mode);
    void SetOrganizationHighlight(const OobNode* organization);
    void ShowArtilleryRange(const Unit& unit, int column, int row);
    void ShowCommandedUnits(const IntList& own, const IntList& other);
    // The artillery range and the commanded units point into the order of
    // battle: a newly loaded battle ends them and drops their records.
    void EndOrderOfBattleHighlights();
    bool IsUnitHighlighted(const Unit& unit, int column, int row) const;
    bool IsHexInArtilleryRange(int column, int row) const;
    bool IsCommandedUnit(const OobUnit* unit) const;
    const Unit& ArtilleryRangeUnit() const { return rangeUnit; }
    HexCoord ArtilleryRangeHex() const { return rangeHex; }

    // --- what a hex shows ----------------------------------------------------------------------
    bool SideHidden(int side) const;
    bool UnitSideHidden(const Unit& unit) const;
    bool HexNeedsUnitDrawing(int column, int row) const;
    bool ObjectiveShownAt(int column, int row) const;
    bool HasSpecialMarker(int column, int row) const;
    bool SupplySourceShownAt(int column, int row) const;
    bool HasSamSite(int column, int row) const;
    // The marker cell of a revealed hex's fortifications and obstacles; -1 for none.
    int SpecialMarkerCell(int column, int row) const;
    int UnitSymbolFor(const Unit& unit) const;

    // --- drawing ----------------------------------------------------------------------------------
    void DrawHexContents(int column, int row);
    void DrawStackAndMarkers(int column, int row);
    void DrawPontoons(int column, int row);
    void DrawSpecialMarker(int column, int row);
    bool DrawDeceptionMarkers(int column, int row);
    void DrawUnitStack(int column, int row);
    void DrawUnitBase(const Unit& unit, int column, int row, const Rect& r);
    void DrawUnitSymbol(const Unit& unit, int column, int row, const Rect& r, const BitmapSurface* sheet);
    void DrawDivisionalMarking(const Unit& unit, int column, int row, const Rect& r);
    // The formation whose colour marks the unit; null when no marking shows.
    const OobNode* DivisionalFormation(const Unit& unit, int column, int row) const;
    void DrawContactMarker(int column, int row);
    void DrawBridgeUnitMarks(int column, int row);
    void DrawSamSiteMarker(int column, int row);
    void DrawSupplySourceMarker(int column, int row);
    void DrawMarkedThisTurn(int column, int row);
    void DrawObjectiveMarker(int column, int row);
    void DrawUnitsPresentMarker(int column, int row);
    void DrawLocalSupplyValues(DC& dc, const Rect& mapRect);
    // The 32 x 32 rectangle centred on the hex (map pixels).
    Rect HexCellRect(int column, int row) const;
    // A cell of a 2D sheet into a rectangle of work surface 2; nothing without a sheet.
    virtual void DrawCell(const BitmapSurface* sheet, int cell, const Rect& r);

protected:
    LRESULT OnCreate();

private:
    void LoadNationSheet(int which, int nation, const char* fileName);
    void RepaintIn2D();

    std::unique_ptr<BitmapSurface> nationSheets[kNationSheetKinds][kNationSheetCount];
    unsigned char objectivesShown = 1;
    unsigned char supplySourcesShown = 1;
    unsigned char graphicalUnitIcons = 1;
    int highlightMode = -1;
    IntList ownOrganizations;
    IntList otherOrganizations;
    Unit rangeUnit;
    HexCoord rangeHex{-1, -1};
    Font labelFont;
    unsigned char specialMarkersOnTop = 0;
    GameState* game;
    unsigned char unitsShown = 1;
    unsigned char alternativeHighlighting = 0;
    const OobNode* highlightedOrganization = nullptr;
    unsigned char aiOrdersShown = 0;
    unsigned char localSupplyValuesShown = 0;
    unsigned char divisionalMarkings = 0;

    DECLARE_MESSAGE_MAP()
};
