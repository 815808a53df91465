/*
 * Draws the map's terrain, road, hexside and symbol sheets from simple shapes and saves them as
 * bitmaps. DrawMapSheet picks a function by sheet number; that function walks the grid of a
 * Canvas, clips to one cell at a time and paints around the cell's anchor, and Finish hands the
 * surface to the caller. Hex shapes come from HexLayout, the map's own layout class. Two scales
 * meet here: offsets passed through Cell::P or Cell::S are full scale and get divided by div,
 * while shapes from Shape2D and Shape3D are already in sheet pixels. WriteAllMapSheets runs
 * through all sheets, grounds and scales.
 */
#include "tools/artgen/MapArt.h"
#include "tools/artgen/CounterArt.h"
#include "tools/artgen/Terrain3DArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "mapview/HexLayout.h"
#include "mapview/MapTerrain.h"
#include "mapview/SheetCells.h"
#include "mapview/UnitSymbols.h"
#include "tools/artgen/SymbolLabels.h"
#include "model/OobFile.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/DC.h"
#include "tools/artgen/UnitArt.h"

namespace {

// One flat hex, so that the layout gives the shape of a tile in each view.
class FlatHex : public MapShape {
public:
    int ShapeColumns() const override { return 1; }
    int ShapeRows() const override { return 1; }
    // Level 0 for whatever cell is asked, so no elevation enters the shapes taken from this map.
    int ShapeLevel(int, int) const override { return 0; }
};

// The corners (outline, relative to the hex centre) of a view's hex.
struct HexShape {
    // Clockwise from the top left. The order matters: side d runs from corner d to corner d + 1,
    // and the hexside drawing relies on it.
    std::array<Point, 6> corners;  // TL, TR, R, BR, BL, L
    std::array<Point, 6> sideMids;  // by direction index: Up, UpRight, DownRight, Down, DownLeft, UpLeft
    // Also relative to the hex centre; Draw3DTile fills it to show the walls below the top face.
    std::array<Point, 8> tile;      // raised tile outline (3D)
};

HexShape ShapeOfView(int view)
{
    static FlatHex flat;
    // The layout of a one-hex map gives all points in the pixels of the requested view.
    // Subtracting the centre c makes them offsets that can be added to the anchor of a cell.
    HexLayout layout(&flat, view);
    const Point c = layout.HexCenter(0, 0);
    HexShape s;
    const HexOutline o = layout.HexOutlinePoints(0, 0);
    for (int i = 0; i < 6; ++i) s.corners[static_cast<std::size_t>(i)] = o[static_cast<std::size_t>(i)] - c;
    // Side d joins corners: Up TL-TR, UpRight TR-R, DownRight R-BR, Down BR-BL, DownLeft BL-L, UpLeft L-TL.
    for (int d = 0; d < 6; ++d) {
        // The remainder closes the ring: side 5 joins corner 5 to corner 0.
        const Point a = s.corners[static_cast<std::size_t>(d)], b = s.corners[static_cast<std::size_t>((d + 1) % 6)];
        s.sideMids[static_cast<std::size_t>(d)] = Point((a.x + b.x) / 2, (a.y + b.y) / 2);
    }
    const HexTile t = layout.HexTilePoints(0, 0);
    for (int i = 0; i < 8; ++i) s.tile[static_cast<std::size_t>(i)] = t[static_cast<std::size_t>(i)] - c;
    return s;
}

// Drawing inside one cell: coordinates relative to an anchor (the hex centre
// as the map window places it), in the sheet's own scale.
struct Cell {
    // Borrowed from the Canvas, so a Cell must not outlive the canvas that made it.
    DC& dc;
    Point anchor;
    int div;
    // Scales a full-size length. The division cuts off, so S(3) is 1 at half scale and S(1) is 0;
    // Disc, Box and PenOf raise such results to a usable minimum.
    int S(int v) const { return v / div; }
    // Turns a full-scale offset from the anchor into a sheet point. Do not pass offsets that are
    // already in sheet pixels, as they would be divided twice.
    Point P(int x, int y) const { return Point(anchor.x + x / div, anchor.y + y / div); }
};

Pen PenOf(Colour c, int width) { return Pen(PS_SOLID, std::max(1, width), c); }

// The pen has the colour of the brush, so the outline becomes part of the filled area.
void FillPolygon(DC& dc, const std::vector<Point>& pts, Colour c)
{
    dc.SelectObject(PenOf(c, 1));
    dc.SelectObject(Brush(c));
    dc.Polygon(pts);
}

// A hex tile filling its cell's hexagon, one pixel larger so that neighbours meet.
std::vector<Point> HexPolygon(const Cell& cell, const HexShape& shape, int grow)
{
    // Pushes each corner away from the centre by grow in x and y separately; a coordinate of 0
    // stays. With grow 1 a corner at (-10, -8) moves to (-11, -9). The shape must be in sheet
    // pixels, as nothing is divided here.
    std::vector<Point> pts;
    for (const Point p : shape.corners) {
        const int gx = p.x > 0 ? grow : p.x < 0 ? -grow : 0;
        const int gy = p.y > 0 ? grow : p.y < 0 ? -grow : 0;
        pts.push_back(Point(cell.anchor.x + p.x + gx, cell.anchor.y + p.y + gy));
    }
    return pts;
}

// Takes sheet points, not offsets: callers pass them through cell.P or add the anchor first. The
// width is in sheet pixels too.
void Line(const Cell& cell, Point a, Point b, Colour c, int width)
{
    cell.dc.SelectObject(PenOf(c, width));
    cell.dc.MoveTo(a);
    cell.dc.LineTo(b);
}

// Takes a sheet point and a radius that is already scaled. The radius is at least 1, so small dots
// survive at half scale, and the + 1 makes the box 2r + 1 wide with p in its middle: r = 3 gives 7
// pixels.
void Disc(const Cell& cell, Point p, int r, Colour c)
{
    r = std::max(1, r);
    cell.dc.SelectObject(PenOf(c, 1));
    cell.dc.SelectObject(Brush(c));
    cell.dc.Ellipse(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
}

// Centres a framed box on the sheet point p. Taking w / 2 once and adding the full w keeps odd
// sizes exact: w = 5 runs from p.x - 2 to p.x + 3. The minimum of 2 stops small boxes from
// vanishing at half scale.
void Box(const Cell& cell, Point p, int w, int h, Colour fill, Colour frame)
{
    w = std::max(2, w);
    h = std::max(2, h);
    cell.dc.SelectObject(PenOf(frame, 1));
    cell.dc.SelectObject(Brush(fill));
    cell.dc.Rectangle(p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h);
}

// Darkens a polygon with a checkerboard: pixels with an even x + y turn dark, the others keep the
// key colour so the ground shows through. The polygon must have at least one point, since the
// bounding box starts from the first.
void Shade(const Cell& cell, const std::vector<Point>& polygon)
{
    const Region inside = Region::FromPolygon(polygon);
    Rect box(polygon[0], Size(0, 0));
    for (const Point p : polygon) {
        box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
    }
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if ((x + y) % 2 == 0 && inside.Contains(Point(x, y))) cell.dc.SetPixel(x, y, RGB(32, 32, 32));
}

// Blends channel by channel from a to b: num 0 gives a, num equal to den gives b. Mixing with
// black at 1/5 takes a channel of 200 to 160.
Colour Mix(Colour a, Colour b, int num, int den)
{
    auto ch = [&](int shift) {
        const int x = static_cast<int>((a >> shift) & 255), y = static_cast<int>((b >> shift) & 255);
        return x + (y - x) * num / den;
    };
    return RGB(ch(16), ch(8), ch(0));
}

// Ground colour by elevation level and ground condition; row 14 (and 17 in 3D) beach and sand.
Colour GroundColour(int level, int ground)
{
    // Conditions 3 and 4 share the snow colours, here as well as in SandColour and Draw3DTrees.
    // WriteAllMapSheets relies on this when it skips condition 4.
    const bool snow = ground == 3 || ground == 4;
    Colour low = RGB(150, 200, 110), mid = RGB(196, 178, 112), high = RGB(236, 226, 206);
    if (ground == 1) low = RGB(128, 176, 96), mid = RGB(176, 158, 100), high = RGB(220, 210, 190);
    if (ground == 2) low = RGB(150, 150, 90), mid = RGB(150, 120, 80), high = RGB(200, 186, 160);
    if (snow) low = RGB(246, 246, 250), mid = RGB(226, 228, 238), high = RGB(196, 202, 222);
    // Two ramps that meet at level 7: levels 0 to 7 run from low to mid, levels 8 to 13 from mid
    // to high. Level 10 is 3/6 of the way from mid to high, and level 13 reaches high exactly.
    if (level <= 7) return Mix(low, mid, level, 7);
    return Mix(mid, high, level - 7, 6);
}

Colour SandColour(int ground) { return (ground == 3 || ground == 4) ? RGB(232, 232, 222) : RGB(232, 214, 150); }

// Points near the six corners, clear of the roads that run from the centre to the sides.
Point Wedge(const HexShape& shape, int i, int num, int den)
{
    // Scales corner i toward the centre by num/den. The remainder lets callers pass i plus a
    // variant number, which must not be negative.
    const Point c = shape.corners[static_cast<std::size_t>(i % 6)];
    return Point(c.x * num / den, c.y * num / den);
}

Point Add(Point a, Point b) { return Point(a.x + b.x, a.y + b.y); }

// Speckles that tell the variants apart.
void Speckle(const Cell& cell, int variant, Colour c)
{
    // Three pixels at places computed from the variant, so each run gives the same sheet. Offsets
    // stay within 10 pixels across and 6 down: variant 1 gives (-3, -1), (8, 6) and (-2, 0).
    for (int k = 0; k < 3; ++k) {
        const int x = ((variant * 7 + k * 11) % 21) - 10, y = ((variant * 5 + k * 7) % 13) - 6;
        cell.dc.SetPixel(cell.anchor.x + x / cell.div, cell.anchor.y + y / cell.div, c);
    }
}

const Colour kTree = RGB(34, 110, 34), kTreeDark = RGB(20, 80, 30), kHouse = RGB(170, 60, 40);
const Colour kWater = RGB(70, 130, 210);

// --- sheet canvas ---------------------------------------------------------------

struct Canvas {
    // The DC draws into this surface from Make until Finish detaches it.
    Surface surface;
    DC dc;
    int div = 1;
    SheetGrid grid;
    // Has to succeed before any cell is drawn. A div of 1 selects the full sheet size and any
    // other value the half size, so callers pass 1 or 2. The key fill makes cells that nothing
    // paints see-through.
    bool Make(const SheetGrid& g, int d)
    {
        grid = g;
        div = d;
        const int w = d == 1 ? g.FullWidth() : g.HalfWidth(), h = d == 1 ? g.FullHeight() : g.HalfHeight();
        if (!surface.Create(w, h)) return false;
        surface.Fill(kArtKey);
        dc.SelectSurface(&surface);
        return true;
    }
    // The cell's top-left corner and size in this sheet.
    Rect CellRect(int column, int row) const
    {
        // Multiplies before dividing so that odd cell sizes do not drift across the sheet: at half
        // scale and width 45, column 3 starts at 67, not at 66.
        const int x = column * grid.cellWidth / div, y = row * grid.cellHeight / div;
        return Rect(x, y, x + grid.cellWidth / div, y + grid.cellHeight / div);
    }
    // A cell whose anchor lies dy (full scale) below its centre.
    Cell At(int column, int row, int dy = 0)
    {
        // The offset dy is divided like other lengths, so -10 becomes -5 at half scale and -1
        // becomes 0.
        const Rect r = CellRect(column, row);
        return Cell{dc, Point(r.left + r.Width() / 2, r.top + r.Height() / 2 + dy / div), div};
    }
    // Shapes may be larger than their cell, such as a hex grown by one pixel, and clipping keeps
    // them out of the neighbours. Each call replaces the former region; the loops end with Unclip
    // so that later drawing is not cut.
    void Clip(int column, int row) { dc.SelectClipRgn(Region(CellRect(column, row))); }
    void Unclip() { dc.SelectClipRgn(nullptr); }
};

// Unlike the full-scale shape that the feature functions also take, this one matches the pixels of
// the sheet at the given div.
HexShape Shape2D(int div) { return ShapeOfView(div == 1 ? kView2DNormal : kView2DZoomOut); }
HexShape Shape3D(int div) { return ShapeOfView(div == 1 ? kView3DNormal : kView3DZoomOut); }

// --- 2D sheets --------------------------------------------------------------------

void Draw2DGround(Canvas& cv, int ground)
{
    const HexShape shape = Shape2D(cv.div);
    for (int row = 0; row < cv.grid.rows; ++row)
        for (int col = 0; col < cv.grid.columns; ++col) {
            cv.Clip(col, row);
            // The map draws this cell one pixel below the hex centre.
            Cell cell = cv.At(col, row, -1);
            // Rows are elevation levels and row 14 is sand. Columns are variants of the same
            // ground that differ just in their speckles, drawn a fifth darker than the ground.
            const Colour c = row == 14 ? SandColour(ground) : GroundColour(row, ground);
            FillPolygon(cv.dc, HexPolygon(cell, shape, 1), c);
            Speckle(cell, col, Mix(c, RGB(0, 0, 0), 1, 5));
        }
    cv.Unclip();
}

// The position is a full-scale offset. The radius of 3 becomes 1 at half scale.
void Tree(const Cell& cell, Point at, Colour c) { Disc(cell, cell.P(at.x, at.y), cell.S(3), c); }

void House(const Cell& cell, Point at, Colour c)
{
    Box(cell, cell.P(at.x, at.y), cell.S(6), cell.S(5), c, RGB(60, 20, 10));
}

// A glyph repeated at some of the corner wedges (the cell's pick of them).
template <typename F>
void InWedges(const HexShape& full, int pick, int count, F&& f)
{
    // Steps two corners at a time and shifts by one after three, so that no corner repeats up to
    // count 6: pick 0 visits corners 0, 2, 4, 1, 3, 5. The points handed to f are full-scale
    // offsets, 11/20 of the way to the corner.
    for (int k = 0; k < count; ++k) f(Wedge(full, (pick + k * 2 + k / 3) % 6, 11, 20));
}

// Paints one feature: the row is the kind, the column the variant, a direction or a damage state,
// depending on the kind. Rows and columns without drawing stay in the key colour.
void Draw2DFeatureCell(Canvas& cv, int col, int row)
{
    // Two shapes on purpose: full feeds points that go through cell.P, while shape is in sheet
    // pixels for HexPolygon. Swapping them would draw half-scale sheets at the wrong size.
    const HexShape full = ShapeOfView(kView2DNormal);
    const HexShape shape = Shape2D(cv.div);
    Cell cell = cv.At(col, row);
    const int v = col;
    switch (row) {
    case kFeatForest:
    case kFeatJungle: {
        const Colour c = row == kFeatForest ? kTree : kTreeDark;
        for (int i = 0; i < 6; ++i) Tree(cell, Wedge(full, i + v, 9, 20), c);
        Tree(cell, Point(0, 0), c);
        if (row == kFeatJungle)
            for (int i = 0; i < 6; ++i) Tree(cell, Add(Wedge(full, i, 5, 20), Point(2, 3)), c);
        break;
    }
    case kFeatOrchard:
        for (int y = -6; y <= 6; y += 6)
            for (int x = -8; x <= 8; x += 8) Disc(cell, cell.P(x + (v % 2), y), cell.S(2), RGB(60, 150, 60));
        break;
    case kFeatRough:
    case kFeatBroken:
        for (int i = 0; i < 5; ++i) {
            // The remainders spread the strokes without random numbers and keep their starts
            // within -11 to 10 across and -8 to 7 down.
            const Point p = cell.P(((v + i) * 7) % 22 - 11, ((v + i * 3) * 5) % 16 - 8);
            Line(cell, p, Point(p.x + cell.S(4), p.y - cell.S(row == kFeatRough ? 4 : 1)), RGB(120, 90, 60), 1);
        }
        break;
    case kFeatMarsh:
    case kFeatSwamp:
        for (int i = 0; i < 5; ++i) {
            const Point p = cell.P((i * 9 + v * 3) % 24 - 12, i * 5 - 10);
            Line(cell, p, Point(p.x + cell.S(6), p.y), RGB(60, 110, 200), 1);
        }
        if (row == kFeatSwamp)
            for (int i = 0; i < 3; ++i) Tree(cell, Wedge(full, i * 2 + v, 10, 20), kTreeDark);
        break;
    case kFeatField:
        // Three furrows 5 pixels apart, the right end 2 pixels higher than the left. The variant
        // moves them all by -1, 0 or 1.
        for (int i = -1; i <= 1; ++i)
            Line(cell, cell.P(-10, i * 5 + (v % 3) - 1), cell.P(10, i * 5 + (v % 3) - 3), RGB(190, 160, 60), 1);
        break;
    case kFeatIndustrial:
        Box(cell, cell.P(-4, 2), cell.S(12), cell.S(8), RGB(110, 110, 110), RGB(40, 40, 40));
        Box(cell, cell.P(6, 0), cell.S(4), cell.S(14), RGB(80, 80, 80), RGB(40, 40, 40));
        break;
    case kFeatCity:
        for (int i = 0; i < 6; ++i) House(cell, Wedge(full, i + v, 9, 20), RGB(140, 60, 50));
        House(cell, Point(0, 0), RGB(140, 60, 50));
        break;
    case kFeatTown:
        for (int i = 0; i < 4; ++i) House(cell, Wedge(full, i + v, 9, 20), kHouse);
        break;
    case kFeatVillage:
        // A step of three corners puts the two houses on opposite sides of the hex.
        for (int i = 0; i < 2; ++i) House(cell, Wedge(full, i * 3 + v, 9, 20), kHouse);
        break;
    case kFeatWater:
        FillPolygon(cv.dc, HexPolygon(cell, shape, 1), kWater);
        Speckle(cell, v, RGB(110, 170, 230));
        break;
    case kFeatForestRoads:
    case kFeatForestRoads + 1:
    case kFeatForestRoads + 2: {
        // Numbers the cells across the three forest rows, six to a row, and takes both the first
        // corner and the number of trees from that. Row 1, column 1 is c = 7: it starts at corner
        // 1 and gets 3 + 3 = 6 trees.
        const int c = (row - kFeatForestRoads) * 6 + col;
        InWedges(full, c, 3 + c % 4, [&](Point p) { Tree(cell, p, kTree); });
        break;
    }
    case kFeatVillageRoads:
        InWedges(full, col, 2 + col % 3, [&](Point p) { House(cell, p, kHouse); });
        break;
    case kFeatOrchardRoads:
        InWedges(full, col, 4, [&](Point p) { Disc(cell, cell.P(p.x, p.y), cell.S(2), RGB(60, 150, 60)); });
        break;
    case kFeatBrushRoads:
        InWedges(full, col, 4, [&](Point p) { Disc(cell, cell.P(p.x, p.y), cell.S(2), RGB(120, 170, 70)); });
        break;
    case kFeatRubble:
        // The first three columns get 5 pieces of rubble, the others 9.
        for (int i = 0; i < (col < 3 ? 5 : 9); ++i)
            Box(cell, cell.P((i * 7 + col * 5) % 22 - 11, (i * 5 + col) % 16 - 8), cell.S(3), cell.S(2),
                RGB(130, 120, 110), RGB(80, 70, 60));
        break;
    case kFeatWaterBridge:
    case kFeatPontoon: {
        // The axis joins side d to the opposite side d + 3. Columns 0 to 2 show the three axes
        // whole, and from column 3 on they repeat with a red cross: column 4 is axis 1, crossed
        // out.
        const int axis = col % 3;
        const Point a = full.sideMids[static_cast<std::size_t>(axis)],
                    b = full.sideMids[static_cast<std::size_t>(axis + 3)];
        const Colour c = row == kFeatWaterBridge ? RGB(150, 110, 60) : RGB(90, 90, 60);
        Line(cell, cell.P(a.x, a.y), cell.P(b.x, b.y), c, cell.S(5));
        if (row == kFeatPontoon)
            for (int k = -1; k <= 1; ++k) Disc(cell, cell.P(a.x * k / 2, a.y * k / 2), cell.S(3), RGB(60, 60, 40));
        if (col >= 3) {
            Line(cell, cell.P(-5, -5), cell.P(5, 5), RGB(220, 30, 30), 2);
            Line(cell, cell.P(-5, 5), cell.P(5, -5), RGB(220, 30, 30), 2);
        }
        break;
    }
    case kFeatImpassible:
        // Column 0 is a solid dark hex with a cross. Columns 1 and 2 hold a shading that lets the
        // ground show through, and further columns stay empty.
        if (col == 0) {
            FillPolygon(cv.dc, HexPolygon(cell, shape, 0), RGB(70, 70, 70));
            Line(cell, cell.P(-8, -8), cell.P(8, 8), RGB(0, 0, 0), 2);
            Line(cell, cell.P(-8, 8), cell.P(8, -8), RGB(0, 0, 0), 2);
        } else if (col <= 2) {
            Shade(cell, HexPolygon(cell, shape, 0));
        }
        break;
    case kFeatBocage:
        for (int i = 0; i < 3; ++i) {
            // Takes alternate corners, so even variants use corners 0, 2 and 4 and odd ones 1, 3
            // and 5. The hedges run from three quarters of the way out to the centre.
            const Point a = full.corners[static_cast<std::size_t>((i * 2 + v) % 6)];
            Line(cell, cell.P(a.x * 3 / 4, a.y * 3 / 4), cell.P(0, 0), RGB(40, 100, 40), 2);
        }
        break;
    case kFeatVineyard:
        // Single pixels every 4 in both directions; odd variants start 2 pixels further right.
        for (int y = -6; y <= 6; y += 4)
            for (int x = -10 + (v % 2) * 2; x <= 10; x += 4) cv.dc.SetPixel(cell.P(x, y).x, cell.P(x, y).y, RGB(120, 40, 120));
        break;
    case kFeatBrush:
        for (int i = 0; i < 6; ++i) Disc(cell, cell.P(Wedge(full, i + v, 8, 20).x, Wedge(full, i + v, 8, 20).y), cell.S(2), RGB(120, 170, 70));
        break;
    default: break;
    }
}

void Draw2DFeatures(Canvas& cv)
{
    for (int row = 0; row < cv.grid.rows; ++row)
        for (int col = 0; col < cv.grid.columns; ++col) {
            cv.Clip(col, row);
            Draw2DFeatureCell(cv, col, row);
        }
    cv.Unclip();
}

struct RoadStyle {
    Colour colour;
    // Full-scale pixels; DrawConnections divides it by the cell's div and keeps at least 1.
    int width;
    bool ties;
    bool damaged;
};

void DrawConnections(Canvas& cv, const HexShape& shape, const RoadStyle& style)
{
    // There are 63 non-empty sets of the six directions, one to a cell. ConnectionMaskAt decides
    // which set cell i shows, so the code that picks cells must use the same order.
    for (int i = 0; i < 63; ++i) {
        const int col = i % kConnectionColumns, row = i / kConnectionColumns;
        cv.Clip(col, row);
        Cell cell = cv.At(col, row);
        const unsigned mask = ConnectionMaskAt(i);
        for (int d = 0; d < 6; ++d) {
            // Bit d stands for direction d, the index of sideMids. Mask 9 has bits 0 and 3 and
            // gives a straight line from the upper side to the lower one.
            if (!(mask & (1u << d))) continue;
            const Point m = Add(cell.anchor, shape.sideMids[static_cast<std::size_t>(d)]);
            Line(cell, cell.anchor, m, style.colour, std::max(1, style.width / cell.div));
            if (style.ties) {
                // Cross ties halfway along.
                const Point h((cell.anchor.x + m.x) / 2, (cell.anchor.y + m.y) / 2);
                // The road's direction turned by a right angle, to lay the tie across it.
                const int dx = m.y - cell.anchor.y, dy = cell.anchor.x - m.x;
                // At least 1, so that a road of no length cannot cause a division by zero.
                const double len = std::max(1.0, std::hypot(dx, dy));
                // Scales the turned vector to 3 full-scale pixels on either side of the road. A
                // road straight up gives a level tie, 6 pixels long at full scale.
                const int tx = static_cast<int>(std::lround(dx * 3 / len / cell.div)),
                          ty = static_cast<int>(std::lround(dy * 3 / len / cell.div));
                Line(cell, Point(h.x - tx, h.y - ty), Point(h.x + tx, h.y + ty), style.colour, 1);
            }
        }
        if (style.damaged) {
            Line(cell, cell.P(-4, -4), cell.P(4, 4), RGB(220, 30, 30), 2);
            Line(cell, cell.P(-4, 4), cell.P(4, -4), RGB(220, 30, 30), 2);
        }
    }
    cv.Unclip();
}

// The 2D and 3D sheets of a kind share a style. The damage sheets take the default: the rail style
// with a red cross on top.
RoadStyle RoadStyleOf(int sheet)
{
    switch (sheet) {
    case kSheet2DTrails: case kSheet3DTrails: return {RGB(150, 110, 70), 1, false, false};
    case kSheet2DSecondary: case kSheet3DSecondary: return {RGB(206, 148, 90), 2, false, false};
    case kSheet2DPrimary: case kSheet3DPrimary: return {RGB(96, 96, 96), 4, false, false};
    case kSheet2DRails: case kSheet3DRails: return {RGB(30, 30, 30), 1, true, false};
    default: return {RGB(30, 30, 30), 1, true, true};
    }
}

struct SideStyle {
    Colour colour;
    // Full-scale pixels; DrawSide and DrawCrossing divide it by div.
    int width;
    bool ticks;
};

SideStyle SideStyleOf(int row)
{
    // Rows of the hexside sheets are the kinds. kSideHvyBridge has no case of its own and takes
    // the default, the widest style.
    switch (row) {
    case kSideStream: return {RGB(80, 150, 220), 2, false};
    case kSideRiver: return {RGB(40, 90, 200), 4, false};
    case kSideGully: return {RGB(120, 80, 40), 2, false};
    case kSideCanal: return {RGB(40, 110, 180), 3, false};
    case kSideDune: return {RGB(210, 190, 120), 3, false};
    case kSideTankDitch: return {RGB(80, 50, 20), 2, true};
    case kSideEmbank: return {RGB(100, 100, 60), 2, true};
    case kSideEscarp: return {RGB(140, 90, 40), 2, true};
    case kSideCliff: return {RGB(60, 40, 20), 3, true};
    case kSideDike: return {RGB(90, 70, 50), 3, false};
    case kSideFord: return {RGB(120, 180, 230), 4, false};
    case kSideLtBridge: return {RGB(160, 120, 60), 3, false};
    case kSideMedBridge: return {RGB(120, 120, 120), 4, false};
    default: return {RGB(60, 60, 60), 5, false};
    }
}

void DrawSide(const Cell& cell, const HexShape& shape, int d, const SideStyle& st)
{
    const Point a = Add(cell.anchor, shape.corners[static_cast<std::size_t>(d)]);
    const Point b = Add(cell.anchor, shape.corners[static_cast<std::size_t>((d + 1) % 6)]);
    Line(cell, a, b, st.colour, std::max(1, st.width / cell.div));
    if (st.ticks) {
        // Ticks toward the hex's inside mark the side the feature belongs to.
        const Point m((a.x + b.x) / 2, (a.y + b.y) / 2);
        // A quarter of the way from the middle of the side toward the centre.
        Line(cell, m, Point(m.x + (cell.anchor.x - m.x) / 4, m.y + (cell.anchor.y - m.y) / 4), st.colour, 1);
    }
}

void DrawCrossing(const Cell& cell, const HexShape& shape, int d, const SideStyle& st)
{
    // The middle of the side is already in sheet pixels, so it is multiplied by div before cell.P
    // divides again. At div 2 an x of 9 becomes 9 * 2 * 2 / 3 = 12, which P turns into 6, two
    // thirds of 9. The bar runs from there to 6/5 of the distance, so it crosses the side.
    const Point m = shape.sideMids[static_cast<std::size_t>(d)];
    const Point a = cell.P(m.x * 2 * cell.div / 3, m.y * 2 * cell.div / 3);
    const Point b = cell.P(m.x * 6 * cell.div / 5, m.y * 6 * cell.div / 5);
    Line(cell, a, b, st.colour, std::max(1, st.width / cell.div));
}

void Draw2DHexSides(Canvas& cv)
{
    const HexShape shape = Shape2D(cv.div);
    for (int row = 0; row < cv.grid.rows; ++row) {
        const SideStyle st = SideStyleOf(row);
        for (int col = 0; col < cv.grid.columns; ++col) {
            cv.Clip(col, row);
            Cell cell = cv.At(col, row);
            switch (row) {
            // One-sided kinds: the column is the side itself, 0 to 5, because it matters which of
            // the two hexes owns the feature.
            case kSideEmbank: case kSideEscarp: case kSideCliff: case kSideDike:
                if (col < 6) DrawSide(cell, shape, col, st);
                break;
            // A crossing looks the same from both hexes, so three sides are enough and the other
            // columns stay empty.
            case kSideFord: case kSideLtBridge: case kSideMedBridge: case kSideHvyBridge:
                if (col < 3) DrawCrossing(cell, shape, col, st);
                break;
            // Column 4, for example, is mask 5, which draws sides 0 and 2.
            default:
                // Two-sided kinds: column m - 1 shows the mask m of the three upper sides.
                for (int d = 0; d < 3; ++d)
                    if ((col + 1) & (1 << d)) DrawSide(cell, shape, d, st);
                break;
            }
        }
    }
    cv.Unclip();
}

// --- 3D sheets --------------------------------------------------------------------

void Draw3DTile(Canvas& cv, const Cell& cell, const HexShape& shape, Colour top, Colour side)
{
    // Fills the whole raised outline with the wall colour first, then lays the top face over it.
    // What the top leaves uncovered is seen as the wall, so the order cannot be swapped.
    std::vector<Point> tile;
    for (const Point p : shape.tile) tile.push_back(Add(cell.anchor, p));
    FillPolygon(cv.dc, tile, side);
    FillPolygon(cv.dc, HexPolygon(cell, shape, 0), top);
}

void Draw3DGround(Canvas& cv, int ground)
{
    const HexShape shape = Shape3D(cv.div);
    for (int row = 0; row < cv.grid.rows; ++row)
        for (int col = 0; col < cv.grid.columns; ++col) {
            cv.Clip(col, row);
            // The map draws the cell 10 pixels (5 zoomed out) below the hex centre.
            Cell cell = cv.At(col, row, -10);
            // Rows 0 to 13 are elevation levels. Rows 14 and 15 get fixed colours that ignore the
            // ground condition, row 16 is handled on its own, and the rest is sand.
            Colour c = row < 14 ? GroundColour(row, ground) : SandColour(ground);
            if (row == 14) c = RGB(120, 160, 140);
            if (row == 15) c = RGB(150, 130, 110);
            if (row == 16) {
                // Column 0 is a dark tile, columns 1 and 2 just shade the top face. The continue
                // below skips the tile and speckles of the ordinary rows.
                if (col == 0) Draw3DTile(cv, cell, shape, RGB(70, 70, 70), RGB(40, 40, 40));
                else if (col <= 2) Shade(cell, HexPolygon(cell, shape, 0));
                continue;
            }
            // The walls are a third darker than the top: a channel of 150 becomes 100.
            Draw3DTile(cv, cell, shape, c, Mix(c, RGB(0, 0, 0), 1, 3));
            Speckle(cell, col, Mix(c, RGB(0, 0, 0), 1, 5));
        }
    cv.Unclip();
}

// Fills row 0 alone, one cell per variant, with the flat top face and no walls.
void Draw3DWater(Canvas& cv)
{
    const HexShape shape = Shape3D(cv.div);
    for (int col = 0; col < cv.grid.columns; ++col) {
        cv.Clip(col, 0);
        Cell cell = cv.At(col, 0);
        FillPolygon(cv.dc, HexPolygon(cell, shape, 0), kWater);
        Speckle(cell, col, RGB(110, 170, 230));
    }
    cv.Unclip();
}

void Tree3D(const Cell& cell, Point at, Colour c)
{
    const Point p = cell.P(at.x, at.y);
    // The trunk is drawn before the crown, which covers its upper part.
    Line(cell, p, Point(p.x, p.y + cell.S(8)), RGB(90, 60, 30), std::max(1, cell.S(2)));
    Disc(cell, p, cell.S(6), c);
}

void Draw3DTrees(Canvas& cv, int ground)
{
    const HexShape full = ShapeOfView(kView3DNormal);
    const bool snow = ground == 3 || ground == 4;
    const Colour leaf = snow ? RGB(200, 220, 210) : kTree;
    for (int row = 0; row < cv.grid.rows; ++row)
        for (int col = 0; col < cv.grid.columns; ++col) {
            cv.Clip(col, row);
            Cell cell = cv.At(col, row, 10);
            // Rows 0 and 6 put a tree at all six corners, 1 and 5 pick six or four corners, and
            // the rest are road variants counted as in the 2D forest rows. Snow changes the leaves
            // in row 0 and the road rows; the other rows keep their own green.
            if (row == 0 || row == 6) {
                for (int i = 0; i < 6; ++i) Tree3D(cell, Wedge(full, i + col, 11, 20), row == 6 ? RGB(120, 170, 70) : leaf);
            } else if (row == 1 || row == 5) {
                InWedges(full, col, row == 1 ? 6 : 4, [&](Point p) { Tree3D(cell, p, RGB(60, 150, 60)); });
            } else {
                const int c = (row - 2) * 6 + col;
                InWedges(full, c, 3 + c % 4, [&](Point p) { Tree3D(cell, p, leaf); });
            }
        }
    cv.Unclip();
}

// Rows here are plain numbers, not the kFeat constants of the 2D sheet. The anchor lies 10
// full-scale pixels below the middle of the cell, which leaves more room above it.
void Draw3DFeatures(Canvas& cv)
{
    const HexShape full = ShapeOfView(kView3DNormal);
    for (int row = 0; row < cv.grid.rows; ++row)
        for (int col = 0; col < cv.grid.columns; ++col) {
            cv.Clip(col, row);
            Cell cell = cv.At(col, row, 10);
            switch (row) {
            case 0:
                for (int i = -2; i <= 2; ++i) Line(cell, cell.P(-30, i * 6), cell.P(30, i * 6 - 4), RGB(190, 160, 60), 1);
                break;
            case 1: case 2: case 3: case 4: case 5: {
                // Buildings by row: 2 grey ones in row 1, then 6, 4, 2 and 3 red ones in rows 2 to
                // 5. Adding the row to the column below turns the starting corner from row to row.
                const int n = row == 1 ? 2 : row == 2 ? 6 : row == 3 ? 4 : 2 + (row == 5 ? 1 : 0);
                const Colour c = row == 1 ? RGB(110, 110, 110) : RGB(170, 70, 50);
                InWedges(full, col + row, n, [&](Point p) {
                    Box(cell, cell.P(p.x, p.y), cell.S(12), cell.S(10), c, RGB(50, 20, 10));
                });
                break;
            }
            case 6:
                for (int i = 0; i < 8; ++i)
                    Box(cell, cell.P((i * 13 + col * 7) % 50 - 25, (i * 7 + col) % 20 - 10), cell.S(6), cell.S(4),
                        RGB(130, 120, 110), RGB(80, 70, 60));
                break;
            case 7:
                // Three kinds share this row: a zigzag line in columns 0 and 1, a block in 2 and
                // 3, a round shape from 4 on.
                if (col < 2) {
                    // Six segments from x -24 to 24; each starts at the point where the one before
                    // ended, so the line has no gaps.
                    for (int i = -3; i < 3; ++i)
                        Line(cell, cell.P(i * 8, (i % 2) * 4), cell.P(i * 8 + 8, ((i + 1) % 2) * 4), RGB(110, 70, 30), 2);
                } else if (col < 4) {
                    Box(cell, cell.P(0, 0), cell.S(20), cell.S(12), RGB(120, 120, 110), RGB(40, 40, 40));
                } else {
                    Disc(cell, cell.P(0, 0), cell.S(8), RGB(120, 120, 110));
                }
                break;
            case 8:
                // Columns 0 to 3 show a low ridge of two strokes, the later ones three crosses set
                // 14 pixels apart.
                if (col < 4) {
                    Line(cell, cell.P(-16, 4), cell.P(0, -4), RGB(110, 70, 30), 3);
                    Line(cell, cell.P(0, -4), cell.P(16, 4), RGB(110, 70, 30), 3);
                } else {
                    for (int i = -1; i <= 1; ++i) {
                        Line(cell, cell.P(i * 14 - 4, -4), cell.P(i * 14 + 4, 4), RGB(20, 20, 20), 1);
                        Line(cell, cell.P(i * 14 - 4, 4), cell.P(i * 14 + 4, -4), RGB(20, 20, 20), 1);
                    }
                }
                break;
            case 9:
                for (int i = 0; i < 3; ++i) {
                    const Point a = full.corners[static_cast<std::size_t>((i * 2 + col) % 6)];
                    Line(cell, cell.P(a.x * 3 / 4, a.y * 3 / 4), cell.P(0, 0), RGB(40, 100, 40), 3);
                }
                break;
            case 10:
                for (int y = -12; y <= 12; y += 6) Line(cell, cell.P(-30, y), cell.P(30, y), RGB(120, 40, 120), 1);
                break;
            case 11:
                for (int i = 0; i < 6; ++i) {
                    const Point p = cell.P((i * 17 + col * 5) % 60 - 30, (i * 7) % 24 - 12);
                    Line(cell, p, Point(p.x + cell.S(8), p.y - cell.S(3)), RGB(120, 90, 60), 2);
                }
                break;
            default:
                // Covers the rows after 11. The centre tree comes last, so it stands in front of
                // those at the corners.
                for (int i = 0; i < 6; ++i) Tree3D(cell, Wedge(full, i + col, 11, 20), kTreeDark);
                Tree3D(cell, Point(0, 0), kTreeDark);
                break;
            }
        }
    cv.Unclip();
}

// --- symbol sheets ----------------------------------------------------------------

void DrawSymbolSheetCells(Canvas& cv, int which)
{
    // Cells are taken as square, and the sheet as full scale with 12 columns. The tests below run
    // in order: DrawMarkerGlyph may claim a cell first, then come the special cells, the plain
    // markers and the unit symbols.
    const int size = cv.grid.cellWidth;
    const std::vector<SymbolLabel> labels = SymbolLabels(which);
    for (int n = 0; n < 12 * kSymbolSheetRows; ++n) {
        const int col = n % 12, row = n / 12;
        cv.Clip(col, row);
        const Rect r = cv.CellRect(col, row);
        Cell cell{cv.dc, Point(r.left + size / 2, r.top + size / 2), 1};
        if (DrawMarkerGlyph(cv.dc, r, which, n)) continue;
        if (n == 12) {  // damaged hexside
            Line(cell, Point(r.left + 6, r.top + 6), Point(r.right - 6, r.bottom - 6), RGB(220, 30, 30), 3);
            Line(cell, Point(r.left + 6, r.bottom - 6), Point(r.right - 6, r.top + 6), RGB(220, 30, 30), 3);
            continue;
        }
        if (n == 24 && which == kSymbols2DLarge) {  // compass rose
            Line(cell, Point(cell.anchor.x, r.top + 3), Point(cell.anchor.x, r.bottom - 3), RGB(20, 20, 20), 2);
            Line(cell, Point(r.left + 3, cell.anchor.y), Point(r.right - 3, cell.anchor.y), RGB(20, 20, 20), 2);
            Disc(cell, cell.anchor, 4, RGB(200, 30, 30));
            continue;
        }
        if (n < 12) {  // markers
            // Runs from yellow at marker 0 to blue at marker 11.
            const Colour c = Mix(RGB(230, 200, 40), RGB(40, 90, 220), n, 11);
            Disc(cell, cell.anchor, size / 4, c);
            continue;
        }
        // The label list is indexed by the cell number n, so it needs an entry for each cell that
        // gets this far.
        const SymbolLabel& label = labels[static_cast<std::size_t>(n)];
        // Cells whose label is no unit stay see-through.
        if (!label.unit) continue;
        if (which == kSymbols2DSmall)
            DrawSmallUnitSymbol(cv.dc, r, label.top + "\n" + label.bottom);
        else if (which == kSymbols2DLarge)
            DrawUnitTag(cv.dc, r, label);
        else
            DrawUnitFigure(cv.dc, r, label);
    }
    cv.Unclip();
}

// Ends the work on a canvas, which must not be drawn on afterwards. The DC lets go of the surface
// before the move, since it would otherwise still refer to a surface that has been emptied.
bool Finish(Canvas& cv, Surface& out)
{
    // The key colour rules the whole sheet: its top-left pixel is always the key.
    cv.dc.SelectSurface(nullptr);
    cv.surface.SetPixel(0, 0, kArtKey);
    out = std::move(cv.surface);
    return true;
}

bool WriteSheet(const std::string& path, const Surface& s)
{
    return SaveBmpFile(path, s);
}

}  // namespace

// DrawTerrain3DSheet gets the first try, and a sheet it draws is done; when it returns false the
// drawing here takes over. The ground condition matters to the two ground sheets and the 3D trees
// alone. An unknown sheet number gives false.
bool DrawMapSheet(Surface& out, int sheet, int ground, int div)
{
    if (DrawTerrain3DSheet(out, sheet, div)) return true;
    Canvas cv;
    if (!cv.Make(MapSheetGrid(sheet), div)) return false;
    switch (sheet) {
    case kSheet2DGround: Draw2DGround(cv, ground); break;
    case kSheet2DFeatures: Draw2DFeatures(cv); break;
    case kSheet2DTrails: case kSheet2DSecondary: case kSheet2DPrimary: case kSheet2DRails: case kSheet2DDamage:
        DrawConnections(cv, Shape2D(div), RoadStyleOf(sheet));
        break;
    // Both sheets use one function, as the row alone decides how a hexside looks.
    case kSheet2DFords: case kSheet2DHexSides: Draw2DHexSides(cv); break;
    case kSheet3DGround: Draw3DGround(cv, ground); break;
    case kSheet3DWater: Draw3DWater(cv); break;
    case kSheet3DFeatures: Draw3DFeatures(cv); break;
    case kSheet3DTrees: Draw3DTrees(cv, ground); break;
    case kSheet3DTrails: case kSheet3DSecondary: case kSheet3DPrimary: case kSheet3DRails: case kSheet3DDamage:
        DrawConnections(cv, Shape3D(div), RoadStyleOf(sheet));
        break;
    default: return false;
    }
    return Finish(cv, out);
}

bool DrawSymbolSheet(Surface& out, int which)
{
    Canvas cv;
    if (!cv.Make(SymbolSheetGrid(which), 1)) return false;
    DrawSymbolSheetCells(cv, which);
    // These two paint onto the finished cells, so they must come after them, and before Finish,
    // which moves the surface away and sets the key pixel last.
    DrawTerrainSymbols3D(cv.surface, which);
    DrawCounterSymbols3D(cv.surface, which);
    return Finish(cv, out);
}

// Writes the symbol sheets first, then the map sheets in both scales. The first failure ends the
// run and leaves the files written so far.
bool WriteAllMapSheets(const std::string& folder)
{
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (int which = 0; which < kSymbolSheetCount; ++which) {
        Surface s;
        if (!DrawSymbolSheet(s, which) || !WriteSheet(dir + SymbolSheetFileName(which), s)) return false;
    }
    for (int sheet = 0; sheet < kMapSheetCount; ++sheet) {
        // Sheets that depend on the ground condition; the others are drawn once, with ground 0.
        const bool byGround = sheet == kSheet2DGround || sheet == kSheet3DGround || sheet == kSheet3DTrees;
        for (int ground = 0; ground < (byGround ? 5 : 1); ++ground) {
            if (byGround && ground == 4) continue;  // Frozen shares the snow sheets
            const std::string base = MapSheetBaseName(sheet, ground);
            // An equal base name means the same file as for the condition before, so it is not
            // drawn again.
            if (byGround && ground > 0 && base == MapSheetBaseName(sheet, ground - 1)) continue;
            // Div 1 writes the full-size "100" file, div 2 the half-size "50" file.
            for (int div = 1; div <= 2; ++div) {
                Surface s;
                if (!DrawMapSheet(s, sheet, ground, div)) return false;
                if (!WriteSheet(dir + base + (div == 1 ? "100.bmp" : "50.bmp"), s)) return false;
            }
        }
    }
    return true;
}
