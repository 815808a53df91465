#pragma once
// The map window layer that owns the terrain artwork (sheets from the "Map/"
// folder), the terrain toggles, the hot spot and the paint pipeline. Every
// repaint of the map goes through RedrawView or PaintMapRect: a clip region for
// the rectangle, the chain's PaintRect, the 2D hot-spot outline, the labels.
// The terrain is rendered into work surface 1 only when asked; units and
// markers are composed on work surface 2 over a copy of it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "mapview/DrawingHelpers.h"
#include "mapview/MapGeometry.h"
#include "mapview/Sheet3DCells.h"
#include "model/HexGeometry.h"

class HexMap;
class PolylineStamps;
struct MapLabel;

// One artwork sheet at both scales: "100" for the normal views, "50" for the
// zoomed-out ones (drawn at half scale).
struct SheetPair {
    BitmapSurface full;
    BitmapSurface half;
    void Release()
    {
        full.ReleaseBitmapSurface();
        half.ReleaseBitmapSurface();
    }
};

// The sheet pairs, in loading order.
enum MapSheet {
    kSheet2DGround, kSheet2DFeatures, kSheet2DTrails, kSheet2DPrimary, kSheet2DSecondary, kSheet2DRails,
    kSheet2DDamage, kSheet2DFords, kSheet2DHexSides, kSheet3DGround, kSheet3DWater, kSheet3DFeatures,
    kSheet3DTrees, kSheet3DPrimary, kSheet3DSecondary, kSheet3DTrails, kSheet3DStreams, kSheet3DRivers,
    kSheet3DGullies, kSheet3DSandDunes, kSheet3DCanals, kSheet3DRails, kSheet3DDamage, kSheet3DSmBridges,
    kSheet3DDrops, kSheet3DWalls, kSheet3DLgBridges,
    kMapSheetCount,
};
// A sheet cell as a terrain pass asked for it, at full scale.
struct SheetCellDraw {
    int sheet = -1;  // a MapSheet; -1 for a pair the layer does not own
    Point centre;
    Size size;
    Point source;
    bool toSurface1 = true;
    bool operator==(const SheetCellDraw&) const = default;
};

// The file stem of a sheet pair under a ground condition ("2DNormal", "3DTreesSnow", ...).
const char* MapSheetBaseName(int sheet, int groundCondition);

enum SymbolSheetId { kSymbols2DLarge, kSymbols2DSmall, kSymbols3DFull, kSymbols3DHalf, kSymbolSheetCount };
const char* SymbolSheetFileName(int which);

// The large 2D symbol sheet, for the hex information area; set while a map window lives.
extern const BitmapSurface* TerrainSymbolSheet;
// The same picture drawn transparently, for the status bar, the compass and the jump dialog.
extern MaskedBitmap* MapSymbolPicture;

class MapTerrain : public MapGeometry {
public:
    static constexpr unsigned kBlinkTimer = 0;
    static constexpr unsigned kBlinkMs = 500;

    explicit MapTerrain(const HexMap* map);
    ~MapTerrain() override;

    // --- the map window's own virtual operations --------------------------------
    void ScrollSurfacesX(int pixels) override;
    void ScrollSurfacesY(int pixels) override;
    // A scroll during a reset or a view change shows nothing: the whole view follows.
    void PresentScrolledStripX(int pixels) override;
    void PresentScrolledStripY(int pixels) override;
    void RedrawAll() override { RedrawView(true); }
    virtual void PaintRect(const Rect& mapRect, bool withTerrain) { PaintTerrainRect(mapRect, withTerrain); }
    virtual void DrawPlaceLabels(DC& dc);
    virtual bool HexShowsTrench(int column, int row) const { (void)column, (void)row; return false; }
    virtual bool HexRailDamaged(int column, int row) const { (void)column, (void)row; return false; }
    virtual bool HexBridgeDamagedToward(int column, int row, Direction d) const
    {
        (void)column, (void)row, (void)d;
        return false;
    }
    virtual DirectionSet HexAntiTankDitches(int column, int row) const { (void)column, (void)row; return {}; }
    virtual bool HexBridgeDamaged(int column, int row) const { (void)column, (void)row; return false; }
    virtual bool HexHasRubble(int column, int row) const { (void)column, (void)row; return false; }
    virtual void ResetView() { ResetTerrainView(); }
    virtual void SetHotSpot(int column, int row);
    virtual void DropOverviewCache() {}

    // --- sheets --------------------------------------------------------------------
    // A picture from "Map/"; null, without a message, when the file is missing or damaged.
    static std::unique_ptr<MaskedBitmap> LoadMapPicture(const char* fileName);
    // A sheet from "Map/", keyed by its top-left pixel; no surface when missing.
    static BitmapSurface LoadMapSheet(const char* fileName);
    void LoadSheets();
    void LoadGroundSheets();
    const SheetPair& Sheet(int which) const { return sheets[which]; }
    const BitmapSurface& SymbolSheetAt(int which) const { return symbolSheets[which]; }
    void DrawSheetCell(const SheetPair& pair, int cx, int cy, int width, int height, int sx, int sy,
                       bool toSurface1);
    void DrawSheetCell(int sheet, int cx, int cy, int width, int height, int sx, int sy, bool toSurface1)
    {
        DrawSheetCell(sheets[sheet], cx, cy, width, height, sx, sy, toSurface1);
    }
    // While a trace is set, every sheet cell drawn is also written to it.
    void TraceSheetCells(std::vector<SheetCellDraw>* trace) { cellTrace = trace; }

    // --- paint pipeline ---------------------------------------------------------------
    void RedrawView(bool withTerrain);
    void PaintMapRect(const Rect& mapRect, bool withTerrain);
    void PaintTerrainRect(const Rect& mapRect, bool withTerrain);
    void RedrawHex(int column, int row);
    void RedrawHexArea(int column, int row, bool withTerrain);
    void ResetTerrainView();
    Rect ClientMapRect() const;

    // --- toggles -----------------------------------------------------------------------
    void SetLabelsShown(bool on);
    void SetHexOutlines(bool on);
    void SetMapContours(bool on);
    void SetAltLabelStyle(bool on);
    void SetAreaBoundaries(bool on);
    void SetBlinkHotSpot(bool on);
    bool LabelsShown() const { return labelsShown; }
    bool HexOutlinesShown() const { return hexOutlines; }
    bool MapContoursShown() const { return mapContours; }
    bool AreaBoundariesShown() const { return areaBoundaries; }
    bool AltLabelStyle() const { return altLabelStyle; }
    bool BlinkHotSpot() const { return blinkHotSpot; }
    bool HotSpotOutlineVisible() const { return hotSpotVisible; }
    bool PaintingEnabled() const { return paintingEnabled; }

    // --- hot spot ------------------------------------------------------------------------
    HexCoord HotSpot() const { return hotSpot; }
    void StoreHotSpot(int column, int row);
    HexCoord LastClickedHex() const { return lastClicked; }
    void SetLastClickedHex(int column, int row) { lastClicked = {column, row}; }
    HexCoord CompassHex() const { return compassHex; }
    void DrawHotSpotOutline();
    void PushHotSpotClip() { PushHexFrameClip(hotSpot.column, hotSpot.row); }
    // The hex's outline less its higher front neighbours.
    void PushHexFrameClip(int column, int row);
    void PushHexAreaClip(int column, int row);
    void ExcludeHigherFrontHexes(int column, int row, Region& region) const;
    void ExcludeHexFromRegion(int column, int row, Region& region) const;
    void OnMapTimer(unsigned id);

    // --- sheet cells and queries -----------------------------------------------------------
    Point GroundCell2D(int column, int row) const;
    Point GroundCell3D(int column, int row) const;
    int GroundSheet2D() const { return kSheet2DGround; }
    int GroundSheet3D() const { return kSheet3DGround; }
    int TerrainLift3D() const;
    int ScaleForView(int n) const;
    bool HexsideOfEither(int column, int row, Direction d, int kind, int otherKind) const;
    const BitmapSurface& SymbolSheet() const;
    int SymbolCellWidth() const;
    int SymbolCellHeight() const { return SymbolCellWidth(); }
    Point SymbolCell(int n) const;
    // Terrain and hexsides as the ground condition shows them.
    int HexTerrain(int column, int row) const;
    DirectionSet Hexsides(int column, int row, int kind) const;
    // Bit k set when Hexsides(column, row, k) is not empty, for every kind at once.
    std::uint32_t HexsideKinds(int column, int row) const;
    unsigned RoadMask(int column, int row) const;
    bool IsHexOnMap(int column, int row) const;

    // --- overlays ---------------------------------------------------------------------------
    void DrawHexOutlines(const Rect& mapRect);
    void DrawContours(const Rect& mapRect);
    void DrawBoundaries(const Rect& mapRect);
    void DrawHexOutline(PolylineStamps& stamps, int column, int row);
    void DrawHexContour(DC& dc, int column, int row);
    void DrawHexBoundary(DC& dc, int column, int row);

    // --- shade, numbers, fortifications -------------------------------------------------------
    void DrawHexShade(int column, int row, bool toSurface1);
    void DrawHexShade3D(int column, int row, bool toSurface1);
    void DrawHexShade2D(int column, int row, bool toSurface1);
    // Whether the hex shade leaves one colour wherever it draws, so that shades
    // laid in any order make the same picture.
    virtual bool HexShadeIsOneColour() const;
    // Lays the shade of runs of hexes (runs: their lengths, in the order of
    // hexes), each with one blit of its members' union: what hex-by-hex blits
    // leave when the shade is one colour (ask HexShadeIsOneColour first).
    // Runs of one shape are composed once.
    void DrawHexShadeRuns(const std::vector<HexCoord>& hexes, const std::vector<int>& runs);
    static constexpr int kMaxShadeRun = 16;
    void SetupNumberText(DC& dc) const;
    void DrawTrench3D(int column, int row);
    void DrawBunker3D(int column, int row);
    void DrawPillbox3D(int column, int row);
    void DrawImprovedPosition3D(int column, int row);
    void DrawObstacles3D(int column, int row);

    // --- view and scroll ------------------------------------------------------------------------
    void VisibleHexCounts(int& columns, int& rows) const;
    void RecomputeScrollRanges();
    void CenteredScrollPos(int column, int row, int& horizontal, int& vertical) const;
    void SetViewMode(int mode, int column, int row);
    int GetGroundCondition() const { return groundCondition; }
    void SetGroundCondition(int condition, bool redraw);

    // --- overview samples --------------------------------------------------------------------------
    void DrawOverviewGround(BitmapSurface& target, int column, int row, int left, int top, int width, int height);
    void DrawOverviewFeature(BitmapSurface& target, int column, int row, int left, int top, int width, int height,
                             int tallHeight);

    // --- terrain painter ---------------------------------------------------------------------------
    void DrawTerrainRect(const Rect& mapRect);
    void DrawLayers2D(const Rect& mapRect);
    void PaintMapMargins(const Rect& mapRect);
    void DrawTerrainHexes(int firstColumn, int firstRow, int columns, int rows);
    void DrawTerrain2D(int firstColumn, int firstRow, int columns, int rows);
    void DrawTerrain3D(int firstColumn, int firstRow, int columns, int rows);
    void DrawHex3D(int column, int row);
    void DrawGround3D(int column, int row);
    void DrawWaterHex3D(int column, int row);
    void DrawWalls3D(int column, int row, int kind, int sheetRow);
    void DrawDrops3D(int column, int row, int kind);
    void DrawDropSide3D(int column, int row, int kind, Direction d);
    void DrawConnections3D(int column, int row);
    void DrawConnection3D(int column, int row, int kind, int joinedKind, int sheet);
    void DrawWaterway3D(int column, int row, int kind, int joinedKind, int sheet);
    // The waterway pieces a hex draws for a kind (joined kind: what else counts as its course).
    WaterwayPieces WaterwayPieces3D(int column, int row, int kind, int joinedKind) const;
    void DrawTankDitches3D(int column, int row);
    void DrawCrossings3D(int column, int row, int kind, int sheetRow, int sheet);
    void DrawCrossingSide3D(int column, int row, int directionIndex, int sheetRow, int sheet);
    void DrawWaterBridge3D(int column, int row);
    void DrawPontoonSprite3D(int column, int row, Direction d);
    void DrawTerrainFeature3D(int column, int row);
    void DrawPlainFeature3D(int column, int row);
    void DrawRoadFeature3D(int column, int row);
    // The mask a road or rail sprite shows: its own sides, and a greater joined kind's.
    unsigned ConnectionMask(int column, int row, int kind, int joinedKind) const;
    void DrawGround2D(int column, int row);
    void DrawWaterHex2D(int column, int row);
    void DrawHexsideFeatures2D(int column, int row);
    void DrawTwoSidedHexsides2D(int column, int row, int kind, int sheetRow);
    void DrawOneSidedHexsides2D(int column, int row, int kind, int sheetRow);
    static Point HexsideCell2D(int baseRow, int value);
    void DrawRoads2D(int column, int row);
    void DrawConnection2D(int column, int row, int kind, int joinedKind, int sheet);
    void DrawTankDitches2D(int column, int row);
    void DrawWaterBridge2D(int column, int row);
    void DrawDamagedHexsideMarks2D(int column, int row);
    void DrawTerrainFeature2D(int column, int row);
    void DrawPlainFeature2D(int column, int row);
    void DrawRoadFeature2D(int column, int row);
    void DrawBridges2D(int column, int row);
    void DrawCrossings2D(int column, int row, int kind, int sheetRow);
    void DrawCrossingSide2D(int column, int row, int sideIndex, int sheetRow);
    void DrawPontoonSprite2D(int column, int row, Direction d);

    // --- labels ------------------------------------------------------------------------------------
    void DrawLabelsIfShown(DC& dc);
    void DrawCompass(DC& dc, int column, int row);
    void DrawPlaceLabel(DC& dc, const MapLabel& label);

protected:
    LRESULT OnCreate();
    void OnSize(unsigned type, int width, int height);
    const HexMap* TerrainMap() const { return Map(); }

private:
    void LoadPair(int which, const char* base);
    const Pen& OutlinePen() const { return Is3DView() ? blackPen : greyPen; }
    void DrawWallCell3D(int column, int row, int directionIndex, int sourceY);
    // The outline of an on-map hex less its centre: the shape index is found
    // once per map and view, and few shapes recur over the whole map.
    struct OutlineShape {
        ContourLine points{};
        std::array<Point, 2> bottom{};
        int count = 0;
        bool hasBottom = false;
        bool operator==(const OutlineShape&) const = default;
    };
    // Drops the kept shapes when the map, view or size they were made for has
    // changed; CachedOutlineShape then needs no check of its own.
    void KeepOutlineShapesCurrent();
    const OutlineShape* CachedOutlineShape(int column, int row);
    // The sheet, target rectangle (map pixels) and source corner of a sheet cell.
    struct PlacedCell {
        const BitmapSurface* sheet = nullptr;
        Rect dst;
        Point src;
    };
    PlacedCell PlaceSheetCell(const SheetPair& pair, int cx, int cy, int width, int height, int sx, int sy) const;
    PlacedCell PlaceHexShade(int column, int row) const;
    // Whether the shade runs kept were made from the shade cell as it is now.
    bool ShadeRunsCurrent(const PlacedCell& cell);

    Pen hotSpotPen;
    BitmapSurface symbolSheets[kSymbolSheetCount];
    SheetPair sheets[kMapSheetCount];
    Brush marginBrush;
    Pen greyPen;
    Pen blackPen;
    Pen contourPen;
    Pen boundaryPen;
    Font font16;
    Font font18Bold;
    Font font24Bold;
    Font font36Bold;
    unsigned char labelsShown = 0;
    unsigned char hexOutlines = 1;
    unsigned char mapContours = 0;
    unsigned char areaBoundaries = 0;
    unsigned char hotSpotVisible = 1;
    unsigned char blinkHotSpot = 1;
    unsigned char paintingEnabled = 1;
    unsigned char altLabelStyle = 0;
    int lastClientWidth = 0;
    int lastClientHeight = 0;
    HexCoord compassHex{1, 1};
    HexCoord hotSpot{0, 0};
    HexCoord lastClicked{0, 0};
    int groundCondition = 0;
    std::unique_ptr<MaskedBitmap> symbolPicture;
    std::vector<SheetCellDraw>* cellTrace = nullptr;
    std::vector<OutlineShape> outlineShapes;
    std::vector<std::uint16_t> outlineShapeOf;  // per hex; 0 = not found yet
    const HexMap* outlineMap = nullptr;
    int outlineViewMode = -1;
    // Composed shade runs by shape (each member's place and source), and the
    // shade cell they were made from.
    std::map<std::vector<int>, MaskedRows> shadeRuns;
    std::int64_t shadeRunPixels = 0;
    static constexpr std::int64_t kMaxShadeRunPixels = std::int64_t(1) << 21;
    std::vector<Colour> shadeRunCell;
    int shadeRunViewMode = -1;
    // Shade writes waiting to be made together, kept for their storage.
    std::vector<Point> shadeWriteAt;
    std::vector<const MaskedRows*> shadeWriteRows;
    // Hex tiles as regions, by their corner points: the stack clips of a
    // redraw ask for the same tiles as the redraw before.
    mutable std::map<std::vector<int>, Region> tileRegions;
    static constexpr std::size_t kMaxTileRegions = 8192;
    int outlineColumns = 0;
    int outlineRows = 0;

    DECLARE_MESSAGE_MAP()
};

// The cell grid of a sheet at full scale: the half-size sheet has cells of half
// the size (toward zero) at half the full-scale corners.
struct SheetGrid {
    int cellWidth = 0;
    int cellHeight = 0;
    int columns = 0;
    int rows = 0;
    int FullWidth() const { return cellWidth * columns; }
    int FullHeight() const { return cellHeight * rows; }
    int HalfWidth() const { return FullWidth() / 2; }
    int HalfHeight() const { return FullHeight() / 2; }
};
SheetGrid MapSheetGrid(int sheet);
// Symbol sheets are not halved: each has its own cell size.
SheetGrid SymbolSheetGrid(int which);
constexpr int kSymbolSheetRows = 38;
