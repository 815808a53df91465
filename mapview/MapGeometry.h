/*
 * Answers geometry questions for the map window by forwarding them to one layout object, which
 * sees the battle's map through a small adapter that reports its size and elevation levels. The
 * adapter reads the map on each call, so nothing about the map is cached in it. The window itself
 * contributes the scroll bar positions, which are turned into pixel offsets here. Conversions take
 * map pixels, so a caller holding a client point adds the scroll offsets first.
 */
#pragma once
// The map window layer that knows the map and the current view and turns hexes
// into pixels and pixels into hexes (map pixels: client pixels plus the scroll
// offset). The arithmetic itself is HexLayout's; this layer binds it to the
// battle's map and to the window's scroll position.

#include "mapview/DirectDrawWnd.h"
#include "mapview/HexLayout.h"

class HexMap;

// The battle's map as the geometry reads it.
class HexMapShape : public MapShape {
public:
    explicit HexMapShape(const HexMap* m = nullptr) : map(m) {}
    void SetMap(const HexMap* m) { map = m; }
    const HexMap* Map() const { return map; }
    int ShapeColumns() const override;
    int ShapeRows() const override;
    // Bounds are checked against the record grid, not the map size: with 40 map columns but 30
    // record columns, column 35 gives level 0 although ShapeColumns returns 40. Negative
    // coordinates and a null map also give 0.
    int ShapeLevel(int column, int row) const override;

private:
    // Not owned and may be null, in which case the size is 0 by 0; a map set here must outlive its
    // use or be replaced through SetMap.
    const HexMap* map;
};

class MapGeometry : public DirectDrawWnd {
public:
    static constexpr int kMapCursor = 1;
    static constexpr int kAltCursor = 2;

    explicit MapGeometry(const HexMap* map);

    // Swaps the pointer inside the adapter only; the layout keeps its view mode, and no redraw or
    // scroll adjustment happens here.
    void SetMap(const HexMap* map) { shape.SetMap(map); }
    const HexMap* Map() const { return shape.Map(); }
    int GetViewMode() const { return layout.ViewMode(); }
    // Stores the view mode only; the view layer redraws around it.
    void StoreViewMode(int mode) { layout.SetViewMode(mode); }
    const HexLayout& Layout() const { return layout; }
    bool Is3DView() const { return layout.Is3D(); }
    bool IsZoomOutView() const { return HexLayout::IsZoomOutView(layout.ViewMode()); }

    int HexHeight() const { return layout.HexHeight(); }
    int HalfHexHeight() const { return layout.HalfHexHeight(); }
    int ColumnPitch() const { return layout.ColumnPitch(); }
    int HalfColumnPitch() const { return layout.HalfColumnPitch(); }
    int HexInset() const { return layout.HexInset(); }
    int ElevationStep() const { return layout.ElevationStep(); }
    int ElevationShiftX() const { return layout.ElevationShiftX(); }
    int ElevationShiftY() const { return layout.ElevationShiftY(); }
    int TopMargin() const { return layout.TopMargin(); }

    int HexCenterX(int column, int row) const { return layout.HexCenterX(column, row); }
    int HexCenterY(int column, int row) const { return layout.HexCenterY(column, row); }
    int MapPixelWidth() const { return layout.MapPixelWidth(); }
    int MapPixelHeight() const { return layout.MapPixelHeight(); }
    // Scroll positions count whole columns and rows, so at position 3 a pitch of 40 would give an
    // offset of 120 pixels.
    int ScrollOffsetX() const { return ColumnPitch() * GetHScrollPos(); }
    int ScrollOffsetY() const { return HexHeight() * GetVScrollPos(); }

    HexCoord PixelToHex(int x, int y) const { return layout.PixelToHex(x, y); }
    void PixelToHex(int x, int y, int& column, int& row) const
    {
        const HexCoord h = layout.PixelToHex(x, y);
        column = h.column;
        row = h.row;
    }
    HexRange VisibleHexRange(int x, int y, int width, int height) const
    {
        return layout.VisibleHexRange(x, y, width, height);
    }
    int LabelPointX(double column, double row) const { return layout.LabelPointX(column, row); }
    int LabelPointY(double column, double row) const { return layout.LabelPointY(column, row); }

    HexOutline HexOutlinePoints(int column, int row) const { return layout.HexOutlinePoints(column, row); }
    HexTile HexTilePoints(int column, int row) const { return layout.HexTilePoints(column, row); }
    int HexFramePoints(HexOutline& out, int column, int row) const { return layout.HexFramePoints(out, column, row); }
    int HexFrameInnerPoints(HexOutline& out, int column, int row) const
    {
        return layout.HexFrameInnerPoints(out, column, row);
    }
    CounterTop CounterTopPoints(int column, int row) const { return layout.CounterTopPoints(column, row); }
    int ContourPoints(ContourLine& points, ContourFlags& flags, int column, int row) const
    {
        return layout.ContourPoints(points, flags, column, row);
    }
    bool BottomEdgePoints(std::array<Point, 2>& points, bool& drop, int column, int row) const
    {
        return layout.BottomEdgePoints(points, drop, column, row);
    }

private:
    // Must stay declared before layout, because members are constructed in declaration order and
    // the constructor hands this object's address to the layout.
    HexMapShape shape;
    HexLayout layout;
};
