/*
 * Checks how HexLayout turns hexes into pixels and back in its four views, two flat and two in 3D.
 * A small grid of levels stands in for the map, and the expected pixels are written out as
 * numbers. The tests start with centres, margins and elevation, go on to finding the hex under a
 * pixel and the visible range, and end with outlines, contours, bottom edges and neighbours.
 * Throughout, odd columns lie half a row higher than even ones, and elevation moves a hex only in
 * the 3D views.
 */
#include "mapview/HexLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A map of the given size with every level at 0. Tests raise single hexes with Set before they ask
// the layout about them.
class GridShape : public MapShape {
public:
    GridShape(int c, int r) : columns(c), rows(r), levels(static_cast<size_t>(c * r), 0) {}
    int ShapeColumns() const override { return columns; }
    int ShapeRows() const override { return rows; }
    // Levels are stored column by column: in a 10 by 10 grid hex (2, 3) is entry 2 * 10 + 3 = 23.
    // The index is not checked, so callers must stay on the map.
    int ShapeLevel(int c, int r) const override { return levels[static_cast<size_t>(c * rows + r)]; }
    void Set(int c, int r, int level) { levels[static_cast<size_t>(c * rows + r)] = level; }

private:
    int columns;
    int rows;
    std::vector<int> levels;
};

struct CentreCase {
    int view, column, row;
    Point centre;
};

TEST(HexLayout, CentresInEveryView)
{
    GridShape map(10, 10);
    // Each view has a fixed step. In 2D normal it is 26 across and 30 down, so (2, 3) lies at 3 *
    // 26 = 78 and 45 + 3 * 30 = 135, and column 1 starts 15 higher, at 30. The 3D normal steps are
    // 76 and 43.
    const CentreCase cases[] = {
        {kView3DNormal, 0, 0, {76, 107}},  {kView3DNormal, 1, 0, {152, 85}}, {kView3DNormal, 2, 3, {228, 236}},
        {kView2DNormal, 0, 0, {26, 45}},   {kView2DNormal, 1, 0, {52, 30}},  {kView2DNormal, 2, 3, {78, 135}},
        {kView2DZoomOut, 0, 0, {13, 23}},  {kView2DZoomOut, 1, 0, {26, 16}}, {kView2DZoomOut, 2, 3, {39, 68}},
        {kView3DZoomOut, 0, 0, {38, 52}},  {kView3DZoomOut, 1, 0, {76, 41}}, {kView3DZoomOut, 2, 3, {114, 115}},
    };
    for (const auto& c : cases) {
        HexLayout layout(&map, c.view);
        EXPECT_EQ(layout.HexCenter(c.column, c.row), c.centre) << "view " << c.view << " hex " << c.column << ","
                                                               << c.row;
    }
}

TEST(HexLayout, TopMarginsAndMapSize)
{
    GridShape map(20, 15);
    // Indexed by view mode. The first centre lies one row step below the margin, as in 15 + 30 =
    // 45 for 2D normal.
    const int margins[] = {64, 15, 8, 31};
    for (int v = 0; v < kViewModeCount; ++v) EXPECT_EQ(HexLayout(&map, v).TopMargin(), margins[v]);
    HexLayout layout(&map, kView2DNormal);
    // One column and one row more than the map has, since the centres start a full step in: 26 *
    // 21 = 546 and 30 * 16 + 15 = 495.
    EXPECT_EQ(layout.MapPixelWidth(), 26 * 21);
    EXPECT_EQ(layout.MapPixelHeight(), 30 * 16 + 15);
}

TEST(HexLayout, ElevationLiftsHexesOnlyIn3D)
{
    GridShape map(4, 4);
    map.Set(1, 2, 2);
    // For two levels: 6 pixels each in 3D normal, 3 each in 3D zoomed out, none in the flat views.
    const int lift[] = {12, 0, 0, 6};
    GridShape flat(4, 4);
    for (int v = 0; v < kViewModeCount; ++v) {
        EXPECT_EQ(HexLayout(&flat, v).HexCenterY(1, 2) - HexLayout(&map, v).HexCenterY(1, 2), lift[v]) << v;
    }
}

TEST(HexLayout, DamagedViewModeFallsBackTo2DNormal)
{
    GridShape map(4, 4);
    // 7 lies past the last view mode and -1 before the first; either must leave a usable view.
    HexLayout layout(&map, 7);
    EXPECT_EQ(layout.ViewMode(), kView2DNormal);
    layout.SetViewMode(-1);
    EXPECT_EQ(layout.ViewMode(), kView2DNormal);
    layout.SetViewMode(kView3DZoomOut);
    EXPECT_EQ(layout.ViewMode(), kView3DZoomOut);
}

TEST(HexLayout, PixelToHexFindsEveryCentreInEveryView)
{
    // On flat ground PixelToHex has to undo HexCenter for each hex, whatever rounding the view's
    // steps bring.
    GridShape map(8, 7);
    for (int v = 0; v < kViewModeCount; ++v) {
        HexLayout layout(&map, v);
        for (int c = 0; c < 8; ++c) {
            for (int r = 0; r < 7; ++r) {
                const Point p = layout.HexCenter(c, r);
                EXPECT_EQ(layout.PixelToHex(p.x, p.y), (HexCoord{c, r})) << "view " << v << " hex " << c << "," << r;
            }
        }
    }
}

struct PixelCase {
    int view, x, y;
    HexCoord hex;
};

TEST(HexLayout, PixelToHexBandsAndClamps)
{
    GridShape map(6, 5);
    // A column's band reaches half a step to each side of its centre: 13 to 38 for column 0 in 2D
    // normal. Row 0 there spans 30 to 59, but in column 1 it ends at 44, so crossing from x = 38
    // to 39 at y = 59 changes the row too.
    const PixelCase cases[] = {
        {kView2DNormal, 26, 45, {0, 0}},
        {kView2DNormal, 0, 0, {0, 0}},
        {kView2DNormal, 38, 59, {0, 0}},     // last pixel of column 0's band, row 0
        {kView2DNormal, 39, 59, {1, 1}},     // next column band; odd column rows start higher
        {kView2DNormal, 26, 60, {0, 1}},
        {kView2DNormal, 5000, 45, {5, 1}},   // right of the map (row band of the unclamped column)
        {kView2DNormal, 26, 5000, {0, 4}},   // below the map
        {kView2DNormal, -500, -500, {0, 0}}, // above and left
        {kView3DNormal, 76, 107, {0, 0}},
        {kView3DNormal, 113, 127, {0, 0}},
        {kView3DNormal, 114, 127, {1, 1}},
        {kView2DZoomOut, 19, 30, {0, 0}},
        {kView2DZoomOut, 20, 30, {1, 1}},
        {kView3DZoomOut, 56, 61, {0, 0}},
        {kView3DZoomOut, 57, 61, {1, 1}},
    };
    for (const auto& c : cases) {
        HexLayout layout(&map, c.view);
        EXPECT_EQ(layout.PixelToHex(c.x, c.y), c.hex) << "view " << c.view << " at " << c.x << "," << c.y;
    }
}

TEST(HexLayout, RaisedHexFurtherDownCoversThePixelIn3D)
{
    GridShape map(4, 4);
    map.Set(0, 1, 5);  // 30 pixels up in the 3D normal view
    // The raised hex's centre moves from 150 to 120, so it covers pixels from 99 down. At 110 it
    // hides part of hex (0, 0), whose own centre is 107; at 98 the upper hex shows again.
    HexLayout layout(&map, kView3DNormal);
    EXPECT_EQ(layout.PixelToHex(76, 110), (HexCoord{0, 1}));
    EXPECT_EQ(layout.PixelToHex(76, 98), (HexCoord{0, 0}));
    // The same raised map in 2D: elevation must not shift the hit there.
    HexLayout flat(&map, kView2DNormal);
    EXPECT_EQ(flat.PixelToHex(26, 50), (HexCoord{0, 0}));
}

TEST(HexLayout, NoMapGivesHexZero)
{
    // A layout without a map must answer with defaults and not read through the null pointer.
    HexLayout layout(nullptr, kView3DNormal);
    EXPECT_EQ(layout.PixelToHex(300, 300), (HexCoord{0, 0}));
    EXPECT_EQ(layout.VisibleHexRange(0, 0, 100, 100), (HexRange{0, 0, 0, 0}));
}

TEST(HexLayout, VisibleHexRanges)
{
    GridShape big(20, 15);
    HexLayout layout(&big, kView2DNormal);
    // The arguments are left, top, width and height in pixels; the result is the first column and
    // row followed by counts.
    EXPECT_EQ(layout.VisibleHexRange(0, 0, 200, 150), (HexRange{0, 0, 9, 6}));
    EXPECT_EQ(layout.VisibleHexRange(260, 90, 200, 150), (HexRange{8, 1, 11, 8}));

    GridShape small(12, 6);
    HexLayout cut(&small, kView2DNormal);
    // The counts are cut at the map's edge: from column 8 of 12 only 4 remain, and from row 1 of 6
    // only 5.
    EXPECT_EQ(cut.VisibleHexRange(260, 90, 200, 150), (HexRange{8, 1, 4, 5}));
    EXPECT_EQ(cut.VisibleHexRange(0, 0, 10000, 10000), (HexRange{0, 0, 12, 6}));
}

TEST(HexLayout, LabelPoints)
{
    GridShape map(6, 6);
    map.Set(1, 1, 2);
    HexLayout layout(&map, kView2DNormal);
    // Label positions are fractions of a hex: whole numbers give its left and top, and adding 0.5
    // gives the centre, (26, 45) for hex (0, 0).
    EXPECT_EQ(layout.LabelPointX(0.0, 0.0), 13);
    EXPECT_EQ(layout.LabelPointY(0.0, 0.0), 30);
    EXPECT_EQ(layout.LabelPointX(0.5, 0.5), 26);
    EXPECT_EQ(layout.LabelPointY(0.5, 0.5), 45);
    EXPECT_EQ(layout.LabelPointY(1.5, 1.5), 15 + 45);
    HexLayout raised(&map, kView3DNormal);
    // The unraised centre of (1, 1) is 128, and its two levels lift the label by 12 to 116.
    EXPECT_EQ(raised.LabelPointY(1.5, 1.5), 64 + 64 - 12);
    // Labels may lie off the map; they read no elevation there.
    EXPECT_EQ(raised.LabelPointY(-1.0, -1.0), 64 - 43);
    EXPECT_EQ(raised.LabelPointY(100.0, 100.0), 64 + 21 + 4300);
}

TEST(HexLayout, Outlines)
{
    GridShape map(6, 6);
    HexLayout flat(&map, kView2DNormal);
    // The first point is repeated at the end to close the line. The corners lie 18 and 8 pixels to
    // either side of the centre and 15 above and below it.
    EXPECT_EQ(flat.HexOutlinePoints(0, 0),
              (HexOutline{Point(18, 30), Point(34, 30), Point(44, 45), Point(34, 60), Point(18, 60), Point(8, 45),
                          Point(18, 30)}));

    HexLayout solid(&map, kView3DNormal);
    // The solid tile has nine points instead of seven, because its side corners appear twice, at
    // 107 and 119, for the 12 pixels of thickness.
    EXPECT_EQ(solid.HexTilePoints(0, 0),
              (HexTile{Point(50, 86), Point(102, 86), Point(126, 107), Point(126, 119), Point(102, 140),
                       Point(50, 140), Point(26, 119), Point(26, 107), Point(50, 86)}));

    HexOutline frame;
    // Returns how many points it filled. The flat view uses a box of 5, so only that part of the
    // array is compared; 3D uses all 7 points of the hex outline.
    ASSERT_EQ(flat.HexFramePoints(frame, 0, 0), 5);
    EXPECT_EQ(std::vector<Point>(frame.begin(), frame.begin() + 5),
              (std::vector<Point>{{13, 32}, {39, 32}, {39, 58}, {13, 58}, {13, 32}}));
    // The inner frame runs one pixel inside the outer one, making a second line next to it.
    ASSERT_EQ(flat.HexFrameInnerPoints(frame, 0, 0), 5);
    EXPECT_EQ(std::vector<Point>(frame.begin(), frame.begin() + 5),
              (std::vector<Point>{{14, 33}, {38, 33}, {38, 57}, {14, 57}, {14, 33}}));

    ASSERT_EQ(solid.HexFramePoints(frame, 0, 0), 7);
    EXPECT_EQ(frame, solid.HexOutlinePoints(0, 0));
    ASSERT_EQ(solid.HexFrameInnerPoints(frame, 0, 0), 7);
    EXPECT_EQ(frame, (HexOutline{Point(51, 87), Point(101, 87), Point(125, 107), Point(101, 128), Point(51, 128),
                                 Point(27, 107), Point(51, 87)}));
}

TEST(HexLayout, CounterTops)
{
    GridShape map(6, 6);
    // The lowest point is the hex's centre, so the counter's top stands on it: 12 pixels high in
    // 3D normal and 6 in 2D normal.
    EXPECT_EQ(HexLayout(&map, kView3DNormal).CounterTopPoints(0, 0),
              (CounterTop{Point(76, 95), Point(88, 98), Point(88, 104), Point(76, 107), Point(64, 104),
                          Point(64, 98)}));
    EXPECT_EQ(HexLayout(&map, kView2DNormal).CounterTopPoints(0, 0),
              (CounterTop{Point(26, 39), Point(32, 41), Point(32, 43), Point(26, 45), Point(20, 43),
                          Point(20, 41)}));
}

// Trims the fixed arrays to the points in use, so tests can compare whole vectors. The flags come
// back through the last parameter, overwriting the previous call's.
std::vector<Point> Contour(const HexLayout& layout, int c, int r, std::vector<bool>& flags)
{
    ContourLine points;
    ContourFlags f;
    const int n = layout.ContourPoints(points, f, c, r);
    flags.assign(f.begin(), f.begin() + n);
    return std::vector<Point>(points.begin(), points.begin() + n);
}

TEST(HexLayout, ContoursOnFlatGround2D)
{
    GridShape map(6, 6);
    HexLayout layout(&map, kView2DNormal);
    std::vector<bool> flags;
    // Hex (2, 2): centre (78, 105).
    EXPECT_EQ(Contour(layout, 2, 2, flags), (std::vector<Point>{{60, 105}, {70, 90}, {86, 90}, {96, 105}}));
    EXPECT_EQ(flags, (std::vector<bool>{false, false, false, false}));
    // Left edge: the lower-left corner comes first.
    EXPECT_EQ(Contour(layout, 0, 2, flags), (std::vector<Point>{{18, 120}, {8, 105}, {18, 90}, {34, 90}, {44, 105}}));
    // Right edge: the lower-right corner closes the line.
    EXPECT_EQ(Contour(layout, 5, 2, flags).size(), 5u);
    // Bottom-left corner of the map: both.
    EXPECT_EQ(Contour(layout, 0, 5, flags).size(), 6u);
}

TEST(HexLayout, ContourFlags2DMarkEveryLevelChangeAbove)
{
    GridShape map(6, 6);
    map.Set(2, 2, 1);
    HexLayout layout(&map, kView2DNormal);
    std::vector<bool> flags;
    Contour(layout, 2, 2, flags);
    // A flag belongs to the side that starts at its point, so the last one is false: no side
    // follows it.
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true, false}));
    // The hex below the raised one sees a change upward: still a contour in 2D.
    Contour(layout, 2, 3, flags);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, false}));
    HexLayout solid(&map, kView3DNormal);
    // In 3D the rise above this hex makes no contour here; the raised hex draws its own lower
    // sides.
    Contour(solid, 2, 3, flags);
    EXPECT_EQ(flags, (std::vector<bool>{false, false, false, false}));
}

TEST(HexLayout, Contours3DRaisedHexShowsItsLowerSides)
{
    GridShape map(6, 6);
    map.Set(2, 2, 1);
    HexLayout layout(&map, kView3DNormal);
    std::vector<bool> flags;
    // Centre (228, 187).
    EXPECT_EQ(Contour(layout, 2, 2, flags),
              (std::vector<Point>{{202, 208}, {178, 187}, {202, 166}, {254, 166}, {278, 187}, {254, 208}}));
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true, true, true, false}));
}

TEST(HexLayout, Contours3DShiftTowardHigherNeighbours)
{
    GridShape map(6, 6);
    map.Set(1, 3, 2);  // down-left of (2, 2), two levels up
    map.Set(2, 3, 1);  // down
    HexLayout layout(&map, kView3DNormal);
    std::vector<bool> flags;
    // Centre (228, 193); the left corner moves by (5, -4) per level.
    EXPECT_EQ(Contour(layout, 2, 2, flags), (std::vector<Point>{{188, 185}, {202, 172}, {254, 172}, {278, 193}}));

    // A fresh grid, so the levels set above do not mix into the second case.
    GridShape drop(6, 6);
    drop.Set(2, 2, 1);
    drop.Set(2, 3, 3);  // down, two above the hex
    drop.Set(1, 3, 1);  // down-left level with it
    HexLayout other(&drop, kView3DNormal);
    // Centre (228, 187); down-right is lower, so R is a contour and BR moves for the down neighbour.
    EXPECT_EQ(Contour(other, 2, 2, flags), (std::vector<Point>{{178, 187}, {202, 166}, {254, 166}, {278, 187}, {264, 200}}));
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true, true, false}));
}

TEST(HexLayout, BottomEdges)
{
    GridShape map(6, 6);
    map.Set(2, 2, 2);
    std::array<Point, 2> points;
    // Starts as true, so the first check shows that the call really writes it.
    bool drop = true;
    HexLayout flat(&map, kView2DNormal);
    EXPECT_TRUE(flat.BottomEdgePoints(points, drop, 2, 5));  // the map's bottom edge
    EXPECT_FALSE(drop);
    // The result says whether to draw the edge, drop whether the ground falls below it. In 2D the
    // hex below already marks that change, so the edge is not drawn, yet the points are filled in.
    EXPECT_FALSE(flat.BottomEdgePoints(points, drop, 2, 2));
    EXPECT_TRUE(drop);
    EXPECT_EQ(points, (std::array<Point, 2>{Point(70, 120), Point(86, 120)}));
    HexLayout solid(&map, kView3DNormal);
    EXPECT_TRUE(solid.BottomEdgePoints(points, drop, 2, 2));
    EXPECT_TRUE(drop);
    // The hex below is the higher one here, so there is neither an edge nor a drop.
    EXPECT_FALSE(solid.BottomEdgePoints(points, drop, 2, 1));
    EXPECT_FALSE(drop);
}

TEST(HexLayout, Neighbours)
{
    GridShape map(4, 3);
    HexLayout layout(&map, kView2DNormal);
    // Starts off the map, so a result that was never written cannot pass for a hex.
    int c = -9, r = -9;
    // The directions are single bits. In an even column the upper right neighbour has the same row
    // number, in an odd column the lower right one does.
    EXPECT_TRUE(layout.NeighborHex(2, 0, 0, c, r));
    EXPECT_EQ(HexCoord(c, r), (HexCoord{1, 0}));
    EXPECT_FALSE(layout.NeighborHex(32, 1, 0, c, r));  // odd column, top row
    EXPECT_FALSE(layout.NeighborHex(4, 2, 2, c, r));   // even column, last row
    EXPECT_TRUE(layout.NeighborHex(4, 1, 2, c, r));
    EXPECT_EQ(HexCoord(c, r), (HexCoord{2, 2}));
    // 64 is not one of the six directions, so it is refused even in the middle of the map.
    EXPECT_FALSE(layout.NeighborHex(64, 1, 1, c, r));
}

}  // namespace
