#pragma once
// Hex-to-pixel arithmetic of the four map views. All coordinates are map
// pixels: client pixels plus the scroll offset.

#include <array>

#include "platform/core/Geometry.h"

// The view modes of the map window.
constexpr int kView3DNormal = 0;
constexpr int kView2DNormal = 1;   // the initial view
constexpr int kView2DZoomOut = 2;
constexpr int kView3DZoomOut = 3;
constexpr int kViewModeCount = 4;

// What the geometry reads of the map: its size and each hex's elevation level.
class MapShape {
public:
    virtual ~MapShape() = default;
    virtual int ShapeColumns() const = 0;
    virtual int ShapeRows() const = 0;
    // Elevation level index of an on-map hex.
    virtual int ShapeLevel(int column, int row) const = 0;
};

struct HexCoord {
    int column = 0;
    int row = 0;
    constexpr bool operator==(const HexCoord&) const = default;
};

struct HexRange {
    int firstColumn = 0;
    int firstRow = 0;
    int columnCount = 0;
    int rowCount = 0;
    constexpr bool operator==(const HexRange&) const = default;
};

using HexOutline = std::array<Point, 7>;
using HexTile = std::array<Point, 9>;
using CounterTop = std::array<Point, 6>;
using ContourLine = std::array<Point, 6>;
using ContourFlags = std::array<bool, 6>;

class HexLayout {
public:
    explicit HexLayout(const MapShape* shape = nullptr, int viewMode = kView2DNormal);

    const MapShape* Shape() const { return shape; }
    // A mode outside 0..3 (a damaged setting) falls back to the 2D normal view.
    void SetViewMode(int mode);
    int ViewMode() const { return viewMode; }

    static bool Is3DView(int mode) { return mode == kView3DNormal || mode == kView3DZoomOut; }
    static bool IsZoomOutView(int mode) { return mode == kView2DZoomOut || mode == kView3DZoomOut; }
    bool Is3D() const { return Is3DView(viewMode); }

    // Per-view constants.
    int HexHeight() const;
    int HalfHexHeight() const;
    int ColumnPitch() const;
    int HalfColumnPitch() const;
    int HexInset() const;
    int ElevationStep() const;
    int ElevationShiftX() const;
    int ElevationShiftY() const;
    int TopMargin() const;

    int Columns() const;
    int Rows() const;
    bool IsOnMap(int column, int row) const;
    // Elevation level of a hex; 0 off the map (labels and neighbours may lie there).
    int ElevationIndexOf(int column, int row) const;
    bool NeighborHex(int direction, int column, int row, int& outColumn, int& outRow) const;

    int HexCenterX(int column, int row) const;
    int HexCenterY(int column, int row) const;
    Point HexCenter(int column, int row) const { return {HexCenterX(column, row), HexCenterY(column, row)}; }
    int MapPixelWidth() const;
    int MapPixelHeight() const;

    // Always a hex on the map (0, 0 when there is no map).
    HexCoord PixelToHex(int x, int y) const;
    HexRange VisibleHexRange(int x, int y, int width, int height) const;

    int LabelPointX(double column, double row) const;
    int LabelPointY(double column, double row) const;

    HexOutline HexOutlinePoints(int column, int row) const;
    HexTile HexTilePoints(int column, int row) const;
    // Fills 5 points (a square, 2D views) or 7 (the hex outline, 3D views); returns the count.
    int HexFramePoints(HexOutline& out, int column, int row) const;
    int HexFrameInnerPoints(HexOutline& out, int column, int row) const;
    // Corners of a counter's top face, indexed by direction index (0 up, clockwise).
    CounterTop CounterTopPoints(int column, int row) const;

    // The left, upper and right edges of a hex as one polyline; flag k tells
    // whether the segment from point k to k + 1 is a contour. Returns the count.
    int ContourPoints(ContourLine& points, ContourFlags& flags, int column, int row) const;
    // The bottom edge (BL, BR); true when it should be drawn as a border.
    bool BottomEdgePoints(std::array<Point, 2>& points, bool& drop, int column, int row) const;

private:
    const MapShape* shape;
    int viewMode;
};
