/*
 * Converts between hex coordinates and map pixels for the four view modes, and builds the point
 * lists for outlines, tiles, frames, counters and contours. The current mode picks one row of a
 * constant table, and the map's size and levels come through the MapShape pointer. The hex centre
 * is the shared anchor: the polygon methods place their corners around it, and it already contains
 * the lift of a raised hex in 3D. PixelToHex goes the opposite way, and VisibleHexRange builds on
 * it. Results are not cached, so a new mode or level takes effect at the next call.
 */
#include "mapview/HexLayout.h"

#include <algorithm>
#include <cmath>

#include "model/HexGeometry.h"

namespace {

struct ViewConstants {
    int hexHeight;
    int halfHexHeight;
    int columnPitch;
    int halfColumnPitch;
    int hexInset;
    int elevationStep;
    int elevationShiftX;
    int elevationShiftY;
};

// Rows are indexed by view mode, so their order must match the kView constants. The halves are
// stored instead of computed because their rounding varies: 15 goes with 8, but 43 goes with 21.
constexpr ViewConstants kViews[kViewModeCount] = {
    {43, 21, 76, 38, 26, 6, 5, 4},  // 3D normal
    {30, 15, 26, 13, 8, 0, 0, 0},   // 2D normal
    {15, 8, 13, 7, 4, 0, 0, 0},     // 2D zoom-out
    {21, 10, 38, 19, 13, 3, 2, 2},  // 3D zoom-out
};

constexpr int kUp = Direction::Up;
constexpr int kUpRight = Direction::UpRight;
constexpr int kDownRight = Direction::DownRight;
constexpr int kDown = Direction::Down;
constexpr int kDownLeft = Direction::DownLeft;
constexpr int kUpLeft = Direction::UpLeft;

const ViewConstants& Constants(int mode) { return kViews[mode]; }

}  // namespace

HexLayout::HexLayout(const MapShape* s, int mode) : shape(s), viewMode(kView2DNormal) { SetViewMode(mode); }

// Keeps viewMode a valid index into kViews, which Constants() reads without a check of its own.
void HexLayout::SetViewMode(int mode) { viewMode = (mode >= 0 && mode < kViewModeCount) ? mode : kView2DNormal; }

int HexLayout::HexHeight() const { return Constants(viewMode).hexHeight; }
int HexLayout::HalfHexHeight() const { return Constants(viewMode).halfHexHeight; }
int HexLayout::ColumnPitch() const { return Constants(viewMode).columnPitch; }
int HexLayout::HalfColumnPitch() const { return Constants(viewMode).halfColumnPitch; }
int HexLayout::HexInset() const { return Constants(viewMode).hexInset; }
int HexLayout::ElevationStep() const { return Constants(viewMode).elevationStep; }
int HexLayout::ElevationShiftX() const { return Constants(viewMode).elevationShiftX; }
int HexLayout::ElevationShiftY() const { return Constants(viewMode).elevationShiftY; }
// In 3D one more hex height is left free at the top for raised hexes: 21 + 43 = 64 pixels in the
// normal view.
int HexLayout::TopMargin() const { return HalfHexHeight() + (Is3D() ? HexHeight() : 0); }

int HexLayout::Columns() const { return shape ? shape->ShapeColumns() : 0; }
int HexLayout::Rows() const { return shape ? shape->ShapeRows() : 0; }

// Without a shape Columns() and Rows() are 0, so no hex is on the map. ElevationIndexOf relies on
// this to avoid using a null shape.
bool HexLayout::IsOnMap(int column, int row) const
{
    return column >= 0 && row >= 0 && column < Columns() && row < Rows();
}

int HexLayout::ElevationIndexOf(int column, int row) const
{
    return IsOnMap(column, row) ? shape->ShapeLevel(column, row) : 0;
}

// The outputs are written only on success; off the map they keep the caller's values.
bool HexLayout::NeighborHex(int direction, int x, int y, int& outColumn, int& outRow) const
{
    Pair hex;
    if (!NeighborHexIn(Direction(direction), x, y, Columns(), Rows(), hex)) return false;
    outColumn = hex.x;
    outRow = hex.y;
    return true;
}

int HexLayout::HexCenterX(int column, int) const { return ColumnPitch() * (column + 1); }

// Even columns sit half a hex lower than odd ones. In 2D normal, row 0 has its centre at 15 + 30 =
// 45 in column 0 and at 15 + 15 = 30 in column 1.
int HexLayout::HexCenterY(int column, int row) const
{
    const bool even = column % 2 == 0;
    const int y = TopMargin() + (even ? HexHeight() : HalfHexHeight()) + HexHeight() * row;
    // Flat views raise no hex: the map need not be asked.
    const int step = ElevationStep();
    return step == 0 ? y : y - ElevationIndexOf(column, row) * step;
}

int HexLayout::MapPixelWidth() const { return ColumnPitch() * (Columns() + 1); }
int HexLayout::MapPixelHeight() const { return HexHeight() * (Rows() + 1) + TopMargin(); }

HexCoord HexLayout::PixelToHex(int x, int y) const
{
    const int columns = Columns();
    const int rows = Rows();
    // The pixel is matched to a rectangle one pitch wide and one hex high, so the slanted sides
    // are ignored. In 2D normal, (60, 50) gives column 47 / 26 = 1 and row 35 / 30 = 1.
    int c = (x - HalfColumnPitch()) / ColumnPitch();
    int r = (c % 2 == 0) ? (y - TopMargin() - HalfHexHeight()) / HexHeight() : (y - TopMargin()) / HexHeight();
    // The upper limit is applied before the lower one: on an empty map the index becomes -1 first
    // and then 0.
    if (c >= columns) c = columns - 1;
    if (r >= rows) r = rows - 1;
    if (c < 0) c = 0;
    if (r < 0) r = 0;
    // A raised hex further down the column may cover the pixel.
    if (Is3D()) {
        // The walk ends at the first hex whose top edge lies below the pixel. In 3D normal, column
        // 0 with all hexes at level 5 and y = 170: the flat row is 85 / 43 = 1, row 2 starts at
        // 142 and takes the pixel, row 3 starts at 185 and stops the loop.
        for (int next = r + 1; next < rows; ++next) {
            if (y < HexCenterY(c, next) - HalfHexHeight()) break;
            r = next;
        }
    }
    return {c, r};
}

HexRange HexLayout::VisibleHexRange(int x, int y, int width, int height) const
{
    // In 3D a hex may be lifted by up to 13 levels over the rows above it: the
    // range reaches that many rows further down, and as many further up, since
    // a lifted hex under the first corner moves the first row down for its
    // column only.
    const int liftRows = (13 * ElevationStep() + HexHeight() - 1) / HexHeight();
    HexCoord first = PixelToHex(x, y);
    if (first.column > 0) --first.column;
    first.row = std::max(0, first.row - 1 - liftRows);
    const HexCoord last = PixelToHex(x + width, y + height);
    // The + 2 makes the count inclusive and adds one hex beyond the last. If the corners hit
    // columns 5 and 10, the range starts at 4 and has 10 - 4 + 2 = 8 columns, 4 to 11.
    HexRange range{first.column, first.row, last.column - first.column + 2, last.row - first.row + 2 + liftRows};
    if (range.firstColumn + range.columnCount > Columns()) range.columnCount = Columns() - range.firstColumn;
    if (range.firstRow + range.rowCount > Rows()) range.rowCount = Rows() - range.firstRow;
    // A negative width or height can put the last hex before the first.
    if (range.columnCount < 0) range.columnCount = 0;
    if (range.rowCount < 0) range.rowCount = 0;
    return range;
}

int HexLayout::LabelPointX(double column, double) const
{
    return HalfColumnPitch() + static_cast<int>(std::trunc(ColumnPitch() * column));
}

int HexLayout::LabelPointY(double column, double row) const
{
    const int c = static_cast<int>(std::trunc(column));
    const int r = static_cast<int>(std::trunc(row));
    // Comparing with 0 also catches negative odd columns, whose remainder is -1.
    const bool odd = c % 2 != 0;
    return TopMargin() + (odd ? 0 : HalfHexHeight()) + static_cast<int>(std::trunc(HexHeight() * row)) -
           ElevationIndexOf(c, r) * ElevationStep();
}

HexOutline HexLayout::HexOutlinePoints(int column, int row) const
{
    const int x = HexCenterX(column, row);
    const int y = HexCenterY(column, row);
    const int P = ColumnPitch(), I = HexInset(), h = HalfHexHeight(), H = HexHeight();
    // Clockwise from the upper left corner, with the first point repeated to close the line. The
    // lower edge is y - h + H, not y + h, so that it meets the top edge of the next row when H is
    // odd: with 43 and 21 both lie at y + 22.
    return {Point(x - I, y - h), Point(x + I, y - h), Point(x + P - I, y), Point(x + I, y - h + H),
            Point(x - I, y - h + H), Point(x - P + I, y), Point(x - I, y - h)};
}

HexTile HexLayout::HexTilePoints(int column, int row) const
{
    const int x = HexCenterX(column, row);
    const int y = HexCenterY(column, row);
    // The lower half is pulled down by two elevation steps, 12 pixels in 3D normal, which gives
    // the tile a side face below its top. In flat views the step is 0 and the extra points
    // coincide with the corners.
    const int P = ColumnPitch(), I = HexInset(), h = HalfHexHeight(), s2 = 2 * ElevationStep();
    return {Point(x - I, y - h),      Point(x + I, y - h),      Point(x + P - I, y),
            Point(x + P - I, y + s2), Point(x + I, y + h + s2), Point(x - I, y + h + s2),
            Point(x - P + I, y + s2), Point(x - P + I, y),      Point(x - I, y - h)};
}

int HexLayout::HexFramePoints(HexOutline& out, int column, int row) const
{
    if (Is3D()) {
        out = HexOutlinePoints(column, row);
        return 7;
    }
    const int x = HexCenterX(column, row);
    const int y = HexCenterY(column, row);
    const int half = HalfColumnPitch();
    // The left side is derived from the full pitch so that the square is exactly one pitch wide
    // even when the pitch is odd: 13 gives x - 6 to x + 7.
    const int left = x - ColumnPitch() + half, top = y - half, right = x + half, bottom = y + half;
    out = {Point(left, top), Point(right, top), Point(right, bottom), Point(left, bottom), Point(left, top),
           Point(), Point()};
    return 5;
}

int HexLayout::HexFrameInnerPoints(HexOutline& out, int column, int row) const
{
    // One inward shift per frame point, in the order HexFramePoints emits them; a change of order
    // there must be made here too.
    static constexpr Point kSquare[5] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    static constexpr Point kHexagon[7] = {{1, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {1, -1}, {1, 0}, {1, 1}};
    const int n = HexFramePoints(out, column, row);
    const Point* shift = n == 5 ? kSquare : kHexagon;
    for (int i = 0; i < n; ++i) out[i] += shift[i];
    return n;
}

CounterTop HexLayout::CounterTopPoints(int column, int row) const
{
    const int x = HexCenterX(column, row);
    const int y = HexCenterY(column, row);
    const bool big = viewMode == kView3DNormal;
    // The face lies above the hex centre: its front corner, index 3, is the centre itself, and its
    // back corner is 12 or 6 pixels higher.
    const int a = big ? 12 : 6, b = big ? 9 : 4, d = big ? 3 : 2;
    return {Point(x, y - a), Point(x + a, y - b), Point(x + a, y - d), Point(x, y), Point(x - a, y - d),
            Point(x - a, y - b)};
}

int HexLayout::ContourPoints(ContourLine& points, ContourFlags& flags, int column, int row) const
{
    const int x = HexCenterX(column, row);
    const int y = HexCenterY(column, row);
    const int P = ColumnPitch(), I = HexInset(), h = HalfHexHeight();
    const int sx = ElevationShiftX(), sy = ElevationShiftY();
    const bool threeD = Is3D();
    const int e = ElevationIndexOf(column, row);

    struct Side {
        bool exists = false;
        int level = 0;
    };
    auto side = [&](int direction) {
        Side s;
        int nc = 0, nr = 0;
        if (NeighborHex(direction, column, row, nc, nr)) {
            s.exists = true;
            s.level = ElevationIndexOf(nc, nr);
        }
        return s;
    };
    const Side upLeft = side(kUpLeft), up = side(kUp), upRight = side(kUpRight);
    const Side downLeft = side(kDownLeft), down = side(kDown), downRight = side(kDownRight);

    // In 3D the higher hex owns the contour. In flat views any difference counts, and the hex
    // below the edge draws it, so a shared edge is not drawn twice.
    auto upperContour = [&](const Side& s) { return s.exists && (e > s.level || (!threeD && e != s.level)); };
    // Corners of the lower edge, shifted when the hex below is higher (3D only).
    const int downRise = (threeD && down.exists && down.level > e) ? down.level - e : 0;
    // The shift slides a corner along the slanted side. In 3D normal with the lower neighbour two
    // levels higher, bottomLeft moves 10 pixels left and 8 up.
    const Point bottomLeft(x - I - sx * downRise, y + h - sy * downRise);
    const Point bottomRight(x + I + sx * downRise, y + h - sy * downRise);
    const Point left(x - P + I, y), right(x + P - I, y);

    int n = 0;
    auto add = [&](Point p, bool flag) {
        points[n] = p;
        flags[n] = flag;
        ++n;
    };

    // A higher neighbour hides the lower left side, so the line starts on the upper left side,
    // moved up by the level difference. A lower one exposes that side as a contour. At the map's
    // edge the side is in the line but not flagged.
    if (downLeft.exists && threeD && downLeft.level > e) {
        const int k = downLeft.level - e;
        add(Point(x - P + I + sx * k, y - sy * k), upperContour(upLeft));
    } else if (downLeft.exists && threeD && downLeft.level < e) {
        add(bottomLeft, true);
        add(left, upperContour(upLeft));
    } else if (downLeft.exists) {
        add(left, upperContour(upLeft));
    } else {
        add(bottomLeft, false);
        add(left, upperContour(upLeft));
    }

    add(Point(x - I, y - h), upperContour(up));
    add(Point(x + I, y - h), upperContour(upRight));

    // The right side mirrors the left. The last point's flag is false in each branch, as no
    // segment follows it.
    if (downRight.exists && threeD && downRight.level > e) {
        const int k = downRight.level - e;
        add(Point(x + P - I - sx * k, y - sy * k), false);
    } else if (downRight.exists && threeD && downRight.level < e) {
        add(right, true);
        add(bottomRight, false);
    } else if (downRight.exists) {
        add(right, false);
    } else {
        add(right, false);
        add(bottomRight, false);
    }
    // Four to six points are used; the rest are cleared so that no old values stay in the caller's
    // arrays.
    for (int i = n; i < static_cast<int>(points.size()); ++i) {
        points[i] = Point();
        flags[i] = false;
    }
    return n;
}

bool HexLayout::BottomEdgePoints(std::array<Point, 2>& points, bool& drop, int column, int row) const
{
    const int x = HexCenterX(column, row);
    const int y = HexCenterY(column, row);
    const int I = HexInset(), h = HalfHexHeight();
    points = {Point(x - I, y + h), Point(x + I, y + h)};
    int dc = 0, dr = 0;
    const bool hasDown = NeighborHex(kDown, column, row, dc, dr);
    const int e = ElevationIndexOf(column, row);
    const int below = hasDown ? ElevationIndexOf(dc, dr) : 0;
    drop = hasDown && below < e;
    // The map's lower border is drawn in every view, with drop left false. Inside the map, flat
    // views return false but still report drop.
    if (!hasDown) return true;
    if (!Is3D()) return false;
    return e > below;
}
