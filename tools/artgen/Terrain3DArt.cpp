/*
 * Paints the hexside bitmap sheets of the 3D map view, and the hex markers of its symbol sheets,
 * from lines, polygons and ellipses. DrawTerrain3DSheet picks a painter by sheet id; Sheet::Make
 * sets up a key-coloured surface, the painter fills it cell by cell, and Sheet::Finish hands it
 * over. A painter clips to a cell, works back from the cell's middle and the window's draw offset
 * to where the hex centre lies, and strokes edges taken from CornersOf around it.
 * DrawTerrainSymbols3D instead paints over chosen cells of a sheet the caller already has.
 */
#include "tools/artgen/Terrain3DArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mapview/HexLayout.h"
#include "mapview/MapTerrain.h"
#include "mapview/Sheet3DCells.h"
#include "platform/gfx/DC.h"
#include "tools/artgen/MapArt.h"

namespace {

// Geometry stays in doubles until Sheet::Px, so fractions from Lerp and half-scale offsets are
// rounded once, at the end.
struct PointF {
    double x = 0, y = 0;
};

// A t of 0 gives a and 1 gives b; t is not clamped.
PointF Lerp(PointF a, PointF b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
PointF Shift(PointF p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// The corners of a hex in a 3D view, relative to its centre (the outline the tiles meet along).
struct Corners {
    PointF L, TL, TR, R, BR, BL;
    PointF Up() const { return Lerp(TL, TR, 0.5); }
};

Corners CornersOf(int view)
{
    const HexLayout layout(nullptr, view);
    const double P = layout.ColumnPitch(), I = layout.HexInset(), h = layout.HalfHexHeight();
    // The lower half is the full height less the upper half, so the two add up to the hex height
    // even when they differ.
    const double b = layout.HexHeight() - h;
    return {{-P + I, 0}, {-I, -h}, {I, -h}, {P - I, 0}, {I, b}, {-I, b}};
}

// The edge of a side by direction index, from its first corner clockwise.
std::vector<PointF> SideEdge(const Corners& k, int directionIndex)
{
    // The first and second points run clockwise, which DrawDrops needs to build its face polygon.
    // Indexes count from 0 for Up; whatever is not 0 to 4 is taken as 5, Up Left.
    switch (directionIndex) {
    case 0: return {k.TL, k.TR};
    case 1: return {k.TR, k.R};
    case 2: return {k.R, k.BR};
    case 3: return {k.BR, k.BL};
    case 4: return {k.BL, k.L};
    default: return {k.L, k.TL};
    }
}

// A sheet being drawn: points are given relative to a hex centre placed in the sheet.
struct Sheet {
    // Make selects this surface into dc by address, so a Sheet has to stay where it is until
    // Finish deselects it. It is declared before dc and therefore outlives it on destruction.
    Surface surface;
    DC dc;
    int div = 1;
    int view = kView3DNormal;

    // The divisor d has to be 1 or 2: whatever is not 1 gets the half-size grid and the zoom-out
    // view, while positions are divided by d itself.
    bool Make(int sheet, int d)
    {
        const SheetGrid g = MapSheetGrid(sheet);
        div = d;
        view = d == 1 ? kView3DNormal : kView3DZoomOut;
        if (!surface.Create(d == 1 ? g.FullWidth() : g.HalfWidth(), d == 1 ? g.FullHeight() : g.HalfHeight()))
            return false;
        // Pixels that no painter touches keep the key colour.
        surface.Fill(kArtKey);
        dc.SelectSurface(&surface);
        return true;
    }
    // For positions and sizes: division truncates toward zero, so at half scale S(5) is 2 and
    // S(-5) is -2.
    int S(int n) const { return n / div; }
    // For line widths: rounds up and stays at least 1, so thin lines survive half scale. At div 2
    // a width of 7 becomes 4 and a width of 1 stays 1.
    int Width(int n) const { return std::max(1, (n + div - 1) / div); }
    // A cell of the sheet (full-scale source rectangle) with drawing clipped to it.
    Rect Cell(int sx, int sy, int width, int height)
    {
        // Position and size are divided separately, so cells of one full-scale size keep one
        // half-scale size even where sx or sy is odd.
        const Rect r(sx / div, sy / div, sx / div + width / div, sy / div + height / div);
        dc.SelectClipRgn(Region(r));
        return r;
    }
    static Point Px(PointF p, Point origin)
    {
        // The offset is rounded before the origin is added, so a shape gets the same pixel pattern
        // in whichever cell it lands. lround takes halves away from zero, which keeps mirrored
        // points mirrored: 2.5 gives 3 and -2.5 gives -3.
        return Point(origin.x + static_cast<int>(std::lround(p.x)), origin.y + static_cast<int>(std::lround(p.y)));
    }
    void Stroke(const std::vector<PointF>& line, Point origin, Colour c, int width)
    {
        std::vector<Point> pts;
        for (const PointF p : line) pts.push_back(Px(p, origin));
        dc.SelectObject(Pen(PS_SOLID, std::max(1, width), c));
        dc.Polyline(pts);
    }
    void Fill(const std::vector<PointF>& polygon, Point origin, Colour c)
    {
        std::vector<Point> pts;
        for (const PointF p : polygon) pts.push_back(Px(p, origin));
        // The outline takes the fill colour too, so no foreign border shows around the polygon.
        dc.SelectObject(Pen(PS_SOLID, 1, c));
        dc.SelectObject(Brush(c));
        dc.Polygon(pts);
    }
    void Cross(PointF at, Point origin, int size, Colour c)
    {
        // The size is the reach of an arm from the middle, so the cross spans twice that.
        const double s = size;
        Stroke({Shift(at, -s, -s), Shift(at, s, s)}, origin, c, Width(2));
        Stroke({Shift(at, -s, s), Shift(at, s, -s)}, origin, c, Width(2));
    }
    bool Finish(Surface& out)
    {
        // The surface must leave the DC before it is moved out, since dc refers to the member. The
        // corner pixel is put back to the key colour in case a cell drew on it. The Sheet is spent
        // afterwards and needs another Make.
        dc.SelectClipRgn(nullptr);
        dc.SelectSurface(nullptr);
        surface.SetPixel(0, 0, kArtKey);
        out = std::move(surface);
        return true;
    }
};

// --- waterways --------------------------------------------------------------------

struct CourseStyle {
    // Widths are full-scale pixels; DrawWaterways passes them through Sheet::Width.
    Colour band;
    int width;
    Colour inner;
    int innerWidth;
};

CourseStyle CourseStyleOf(int sheet)
{
    switch (sheet) {
    case kSheet3DRivers: return {RGB(40, 90, 200), 7, RGB(90, 140, 230), 2};
    case kSheet3DGullies: return {RGB(125, 85, 45), 4, RGB(80, 50, 20), 1};
    case kSheet3DCanals: return {RGB(50, 115, 185), 6, RGB(150, 200, 235), 1};
    case kSheet3DSandDunes: return {RGB(215, 195, 125), 5, RGB(240, 225, 170), 1};
    // Streams: DrawTerrain3DSheet sends no other unlisted sheet here.
    default: return {RGB(80, 150, 220), 4, RGB(140, 195, 240), 1};
    }
}

// What a piece shows: the edge of its side, or the edges that meet at its
// corner, each drawn whole so that pieces joining along an edge agree pixel
// for pixel where their cells overlap; an open end stops short of its corner.
std::vector<std::vector<PointF>> PieceStrokes(int piece, const Corners& k)
{
    // The share of an edge left bare at an open end. Piece 2 starts at TL and stops 30% of the way
    // from L to TL, so it covers 70% of that edge.
    constexpr double open = 0.3;
    switch (piece) {
    case 11: return {{k.L, k.TL}};
    case 2: return {{k.TL, Lerp(k.L, k.TL, open)}};
    case 25: return {{k.BL, k.L}};
    case 20: return {{k.L, Lerp(k.BL, k.L, open)}};
    case 24: return {{k.TR, k.R}};
    case 15: return {{k.TR, Lerp(k.R, k.TR, open)}};
    case 12: return {{k.R, k.BR}};
    case 7: return {{k.R, Lerp(k.BR, k.R, open)}};
    // Upper-left corner: both edges, the Up Left edge alone, the Up edge alone.
    case 16: case 19: case 23: return {{k.L, k.TL, k.TR}};
    case 22: case 17: return {{k.L, k.TL}};
    case 14: return {{k.L, Lerp(k.TL, k.L, open)}};
    case 21: case 18: return {{k.TL, k.TR}};
    case 13: return {{k.TR, Lerp(k.TL, k.TR, open)}};
    // Upper-right corner, mirrored.
    case 3: case 6: case 10: return {{k.R, k.TR, k.TL}};
    case 9: case 4: return {{k.R, k.TR}};
    case 1: return {{k.R, Lerp(k.TR, k.R, open)}};
    case 8: case 5: return {{k.TR, k.TL}};
    case 0: return {{k.TL, Lerp(k.TR, k.TL, open)}};
    // An unknown piece has no strokes, so its cell stays key-coloured.
    default: return {};
    }
}

void DrawWaterways(Sheet& sh, int sheet)
{
    const Corners k = CornersOf(sh.view);
    const CourseStyle st = CourseStyleOf(sheet);
    for (int piece = 0; piece < kWaterwayPieceCount; ++piece) {
        // The piece number is not its place in the sheet: SegmentCell maps it to a cell index,
        // which then splits into column and row.
        const int c = SegmentCell(piece);
        const Rect r = sh.Cell(kSegmentWidth * (c % kSegmentColumns), kSegmentHeight * (c / kSegmentColumns),
                               kSegmentWidth, kSegmentHeight);
        // This offset is in full-scale pixels and goes through S below. The wall, crossing and
        // drop offsets are asked for by view and used as they are.
        const Point o = SegmentOffset(piece);
        // The window draws the cell centred at the hex centre plus the offset.
        const Point centre(r.left + r.Width() / 2 - sh.S(o.x), r.top + r.Height() / 2 - sh.S(o.y));
        // The course lies just below the edges, so that along an Up side, where the
        // cells end at the edge, it shows whole.
        const int width = sh.Width(st.width);
        // A river is 7 wide at full scale and moves down 3 pixels; at half scale it is 4 wide and
        // moves down 2.
        const Point below(centre.x, centre.y + width / 2);
        for (const auto& stroke : PieceStrokes(piece, k)) {
            // The band goes first, because it is wider and would cover the inner line.
            sh.Stroke(stroke, below, st.band, width);
            sh.Stroke(stroke, below, st.inner, sh.Width(st.innerWidth));
        }
    }
}

// --- walls and ditches --------------------------------------------------------------

void DrawWalls(Sheet& sh)
{
    const Corners k = CornersOf(sh.view);
    // One side of each column's pair: Up Left, Up, Up Right.
    for (int side : {5, 0, 1}) {
        const std::vector<PointF> edge = SideEdge(k, side);
        const PointF mid = Lerp(edge[0], edge[1], 0.5);
        for (int row = 0; row < 4; ++row) {
            const Rect r = sh.Cell(WallColumn(side), row * kWall3DHeight, kWall3DWidth, kWall3DHeight);
            // Taking the offset away from the cell's middle gives the hex centre, so the edge
            // falls where the window will expect it.
            const Point o = WallCellOffset(sh.view, side);
            const Point centre(r.left + r.Width() / 2 - o.x, r.top + r.Height() / 2 - o.y);
            // 3 pixels at full scale and 1.5 at half; the fraction is rounded in Px together with
            // the corner.
            const double rise = 3.0 / sh.div;
            // Y grows downward, so raising an edge subtracts.
            auto raised = [&](double up) {
                return std::vector<PointF>{Shift(edge[0], 0, -up), Shift(edge[1], 0, -up)};
            };
            switch (row) {
            case kWallDike:
                // Painted from the foot upward, at 0, 3 and 6 pixels of height at full scale, with
                // the strokes getting narrower and lighter, so the later ones leave the darker
                // foot visible below.
                sh.Stroke(edge, centre, RGB(70, 60, 40), sh.Width(6));
                sh.Stroke(raised(rise), centre, RGB(120, 105, 70), sh.Width(5));
                sh.Stroke(raised(2 * rise), centre, RGB(175, 160, 115), sh.Width(2));
                break;
            case kWallEmbank:
                sh.Stroke(raised(rise), centre, RGB(140, 125, 95), sh.Width(5));
                // Five ticks, at 0.1, 0.3, 0.5, 0.7 and 0.9. The bound of 0.95 lies between the
                // last tick and the next step, so rounding in the sum cannot change the count.
                for (double t = 0.1; t < 0.95; t += 0.2) {
                    const PointF p = Lerp(edge[0], edge[1], t);
                    sh.Stroke({Shift(p, 0, -rise), Shift(p, 0, 2 * rise)}, centre, RGB(90, 80, 60), 1);
                }
                break;
            default:
                // Both ditch rows share this drawing: a wide light bank first, then the dark
                // trench over its lower part. The damaged row adds a red cross at the middle of
                // the side.
                sh.Stroke(raised(rise), centre, RGB(160, 130, 90), sh.Width(7));
                sh.Stroke(edge, centre, RGB(55, 35, 15), sh.Width(4));
                if (row == kWallTankDitchDamaged) sh.Cross(mid, centre, sh.S(5), RGB(220, 30, 30));
                break;
            }
        }
    }
}

// --- drop faces -----------------------------------------------------------------------

void DrawDrops(Sheet& sh)
{
    const Corners k = CornersOf(sh.view);
    for (bool cliff : {false, true}) {
        const Colour face = cliff ? RGB(112, 96, 82) : RGB(156, 116, 72);
        const Colour crack = cliff ? RGB(62, 52, 44) : RGB(110, 78, 46);
        for (int difference = 1; difference <= 3; ++difference)
            for (int side : {2, 3, 4}) {
                // The difference changes the cell and its offset but not the drawing; how much of
                // the face shows comes from the cell's clip.
                const DropCell cell = DropCellOf(sh.view, cliff, side, difference);
                const Rect r = sh.Cell(cell.sx, cell.sy, cell.width, cell.height);
                const Point centre(r.left + r.Width() / 2 - cell.offset.x, r.top + r.Height() / 2 - cell.offset.y);
                // The face hangs below the side's edge down to the cell's bottom;
                // the lower hex drawn afterwards covers what lies on it.
                const std::vector<PointF> edge = SideEdge(k, side);
                // Not divided by div, because the clip cuts off whatever runs past the cell.
                const double deep = 60;
                sh.Fill({edge[0], edge[1], Shift(edge[1], 0, deep), Shift(edge[0], 0, deep)}, centre, face);
                // A slope gets four cracks, at 0.1, 0.35, 0.6 and 0.85 of the edge; a cliff gets
                // them closer together.
                for (double t = 0.1; t < 1.0; t += cliff ? 0.15 : 0.25) {
                    const PointF p = Lerp(edge[0], edge[1], t);
                    sh.Stroke({Shift(p, 0, 2.0 / sh.div), Shift(p, 0, deep)}, centre, crack, 1);
                }
                // Last, so that the edge line lies over the top of the face.
                sh.Stroke(edge, centre, cliff ? RGB(40, 32, 26) : RGB(96, 66, 36), sh.Width(2));
            }
    }
}

// --- bridges ----------------------------------------------------------------------------

// The unit direction from a hex toward its neighbour across a side, on flat ground.
PointF TowardNeighbour(int view, int directionIndex)
{
    const HexLayout layout(nullptr, view);
    const double P = layout.ColumnPitch(), H = layout.HexHeight();
    // Side columns sit half a hex up or down, hence the 0.5. With a pitch of 30 and a height of
    // 40, direction 1 is (30, -20), which scales to about (0.83, -0.55).
    static constexpr double dx[6] = {0, 1, 1, 0, -1, -1}, dy[6] = {-1, -0.5, 0.5, 1, 0.5, -0.5};
    const double x = dx[directionIndex] * P, y = dy[directionIndex] * H;
    const double len = std::hypot(x, y);
    return {x / len, y / len};
}

struct DeckStyle {
    // The width is in full-scale pixels; the rail is a one-pixel line along the middle of the
    // deck.
    Colour deck;
    int width;
    Colour rail;
};

void DrawDeck(Sheet& sh, PointF a, PointF b, Point origin, const DeckStyle& st, bool damaged)
{
    // A dark line slightly wider than the deck leaves a border showing on both sides of it.
    sh.Stroke({a, b}, origin, RGB(40, 30, 20), sh.Width(st.width + 2));
    if (damaged) {
        // A broken span: the middle third is gone.
        sh.Stroke({a, Lerp(a, b, 0.35)}, origin, st.deck, sh.Width(st.width));
        sh.Stroke({Lerp(a, b, 0.65), b}, origin, st.deck, sh.Width(st.width));
        // Key colour wipes the dark border, and any pier or pontoon, out of the gap. It is wider
        // than the border stroke (width + 5 against width + 2) so that no rim is left, and it must
        // come before the cross.
        sh.Stroke({Lerp(a, b, 0.36), Lerp(a, b, 0.64)}, origin, kArtKey, sh.Width(st.width + 5));
        sh.Cross(Lerp(a, b, 0.5), origin, sh.S(4), RGB(220, 30, 30));
        return;
    }
    sh.Stroke({a, b}, origin, st.deck, sh.Width(st.width));
    sh.Stroke({a, b}, origin, st.rail, 1);
}

void DrawSmallBridges(Sheet& sh)
{
    const Corners k = CornersOf(sh.view);
    const DeckStyle light{RGB(170, 125, 65), 4, RGB(120, 85, 40)};
    const DeckStyle medium{RGB(150, 150, 145), 5, RGB(100, 100, 95)};
    const DeckStyle heavy{RGB(95, 95, 100), 6, RGB(160, 160, 165)};
    for (int side : {0, 1, 5}) {
        const int column = CrossingColumn(side);
        const std::vector<PointF> edge = SideEdge(k, side);
        const PointF mid = Lerp(edge[0], edge[1], 0.5), u = TowardNeighbour(sh.view, side);
        const double in = 12.0 / sh.div, out = 4.0 / sh.div;
        // The deck starts 12 pixels inside this hex and ends 4 pixels beyond the side at full
        // scale, or 6 and 2 at half, since u points outward.
        const PointF a = Shift(mid, -u.x * in, -u.y * in), b = Shift(mid, u.x * out, u.y * out);
        for (int row = 0; row < 7; ++row) {
            const Rect r = sh.Cell(column * kCrossing3DWidth, row * kCrossing3DHeight, kCrossing3DWidth,
                                   kCrossing3DHeight);
            const Point o = CrossingCellOffset(sh.view, side);
            const Point centre(r.left + r.Width() / 2 - o.x, r.top + r.Height() / 2 - o.y);
            if (row == kCrossFord) {
                // Stepping stones across the water.
                for (double t = 0; t <= 1.0; t += 0.25) {
                    // Quarter steps are exact in binary, so t does reach 1.0 and the ford gets
                    // five stones, the first on a and the last on b.
                    const Point s = Sheet::Px(Lerp(a, b, t), centre);
                    sh.dc.SelectObject(Pen(PS_SOLID, 1, RGB(120, 110, 90)));
                    sh.dc.SelectObject(Brush(RGB(205, 195, 160)));
                    const int rad = std::max(1, sh.S(3));
                    // The right and bottom bounds are exclusive, so the + 1 makes the stone 2 *
                    // rad + 1 pixels wide and centred on s.
                    sh.dc.Ellipse(s.x - rad, s.y - rad, s.x + rad + 1, s.y + rad + 1);
                }
                continue;
            }
            // Apart from the ford, rows up to 2 are light, 3 and 4 medium and the rest heavy, and
            // even rows are damaged: row 4 is a damaged medium bridge.
            const DeckStyle& st = row <= 2 ? light : row <= 4 ? medium : heavy;
            DrawDeck(sh, a, b, centre, st, row % 2 == 0);
        }
    }
}

void DrawLargeBridges(Sheet& sh)
{
    const Corners k = CornersOf(sh.view);
    const int lift = sh.S(10);
    for (int axis = 0; axis < 3; ++axis) {
        // Three axes are enough, because a large bridge joins a side to the one opposite, three
        // indexes further on.
        const std::vector<PointF> near = SideEdge(k, axis), far = SideEdge(k, axis + 3);
        const PointF a = Lerp(near[0], near[1], 0.5), b = Lerp(far[0], far[1], 0.5);
        // Reach a little over the banks to meet the roads beyond.
        const PointF u = TowardNeighbour(sh.view, axis);
        const double reach = 4.0 / sh.div;
        // The two ends move apart: u points out over the near side, so its negative points out
        // over the far one.
        const PointF from = Shift(a, u.x * reach, u.y * reach), to = Shift(b, -u.x * reach, -u.y * reach);
        for (int row = 0; row < 4; ++row) {
            const Rect r = sh.Cell(axis * kLgBridgeWidth, row * kLgBridgeHeight, kLgBridgeWidth, kLgBridgeHeight);
            // The window draws these cells lifted above the hex centre.
            const Point centre(r.left + r.Width() / 2, r.top + r.Height() / 2 + lift);
            const bool pontoon = row >= kLgPontoon, damaged = row == kLgBridgeDamaged || row == kLgPontoonDamaged;
            if (pontoon) {
                // Four pontoons, at 0.15, 0.38, 0.61 and 0.84 of the span, drawn first so that the
                // deck lies on top.
                for (double t = 0.15; t < 0.9; t += 0.23) {
                    const Point p = Sheet::Px(Lerp(from, to, t), centre);
                    const int rx = std::max(2, sh.S(7)), ry = std::max(1, sh.S(3));
                    sh.dc.SelectObject(Pen(PS_SOLID, 1, RGB(40, 40, 30)));
                    sh.dc.SelectObject(Brush(RGB(85, 90, 60)));
                    sh.dc.Ellipse(p.x - rx, p.y - ry + 1, p.x + rx + 1, p.y + ry + 2);
                }
                DrawDeck(sh, from, to, centre, {RGB(150, 120, 70), 4, RGB(110, 85, 45)}, damaged);
                continue;
            }
            // Piers under the deck, then the deck.
            for (double t = 0.3; t < 0.8; t += 0.4) {
                // Two piers, at 0.3 and 0.7 of the span; the next step, 1.1, is past the bound.
                const PointF p = Lerp(from, to, t);
                sh.Stroke({p, Shift(p, 0, 7.0 / sh.div)}, centre, RGB(90, 85, 80), sh.Width(4));
            }
            DrawDeck(sh, from, to, centre, {RGB(150, 110, 60), 8, RGB(100, 70, 35)}, damaged);
        }
    }
}

// --- hex markers of the 3D symbol sheets ---------------------------------------------

void Mine(DC& dc, Point c, int r)
{
    // The spikes reach half a radius beyond the body, so 4 pixels for r = 3. The body is painted
    // afterwards and covers where they cross.
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(30, 30, 30)));
    dc.MoveTo(c.x - r - r / 2, c.y);
    dc.LineTo(c.x + r + r / 2 + 1, c.y);
    dc.MoveTo(c.x, c.y - r - r / 2);
    dc.LineTo(c.x, c.y + r + r / 2 + 1);
    dc.SelectObject(Brush(RGB(70, 70, 60)));
    dc.Ellipse(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
}

}  // namespace

void DrawTerrainSymbols3D(Surface& sheet, int which)
{
    // A sheet of another kind is left untouched.
    if (which != kSymbols3DFull && which != kSymbols3DHalf) return;
    const int size = SymbolSheetGrid(which).cellWidth;
    DC dc(&sheet);
    // Cells run 12 to a row, so cell 18 is column 6 of row 1. The cell is wiped to the key colour
    // first, which removes older artwork, and the clip stays on it until the next call.
    auto cell = [&](int n) {
        const Rect r(size * (n % 12), size * (n / 12), size * (n % 12) + size, size * (n / 12) + size);
        dc.SelectClipRgn(Region(r));
        dc.FillSolidRect(r, kArtKey);
        return Point(r.left + size / 2, r.top + size / 2);
    };
    // Mines: three, two and one.
    for (int count = 3; count >= 1; --count) {
        // Three mines go to cell 2, two to cell 3 and one to cell 4.
        const Point c = cell(5 - count);
        const int r = std::max(1, size / 8), gap = size / 3;
        // Spreads the row evenly about the middle: three mines sit at -gap, 0 and gap, two at half
        // a gap to either side.
        for (int i = 0; i < count; ++i) Mine(dc, Point(c.x + (2 * i - (count - 1)) * gap / 2, c.y), r);
    }
    // Chemicals: a yellow cloud.
    {
        const Point c = cell(18);
        dc.SelectObject(Pen(PS_SOLID, 1, RGB(110, 120, 20)));
        dc.SelectObject(Brush(RGB(200, 215, 60)));
        const int r = size / 5;
        for (const Point o : {Point(-r, r / 2), Point(r, r / 2), Point(0, -r / 2)})
            dc.Ellipse(c.x + o.x - r, c.y + o.y - r, c.x + o.x + r + 1, c.y + o.y + r + 1);
    }
    // Bridge units: a span across the hexside in each direction.
    for (int d = 0; d < 6; ++d) {
        const Point c = cell(24 + d);
        // The direction depends on the view, because the proportions of the hex do.
        const PointF u = TowardNeighbour(which == kSymbols3DFull ? kView3DNormal : kView3DZoomOut, d);
        const double half = size * 0.38;
        // The casts truncate toward zero, so a and b stay equally far from the middle.
        const Point a(c.x - static_cast<int>(u.x * half), c.y - static_cast<int>(u.y * half));
        const Point b(c.x + static_cast<int>(u.x * half), c.y + static_cast<int>(u.y * half));
        dc.SelectObject(Pen(PS_SOLID, std::max(2, size / 6), RGB(40, 30, 20)));
        dc.MoveTo(a);
        dc.LineTo(b);
        dc.SelectObject(Pen(PS_SOLID, std::max(1, size / 10), RGB(175, 150, 90)));
        dc.MoveTo(a);
        dc.LineTo(b);
    }
    // Hex marked this turn: a red ring.
    {
        const Point c = cell(35);
        const int r = size * 3 / 8;
        dc.SelectObject(Pen(PS_SOLID, std::max(1, size / 12), RGB(220, 30, 30)));
        // Without the hollow brush the ellipse would fill the middle of the ring.
        dc.SelectStockObject(HOLLOW_BRUSH);
        dc.Ellipse(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
    }
    dc.SelectClipRgn(nullptr);
}

bool DrawTerrain3DSheet(Surface& out, int sheet, int div)
{
    // The sheet id is matched before Make, so an unsupported one fails without creating a surface.
    // On failure out is not touched.
    Sheet sh;
    switch (sheet) {
    case kSheet3DStreams: case kSheet3DRivers: case kSheet3DGullies: case kSheet3DSandDunes: case kSheet3DCanals:
        if (!sh.Make(sheet, div)) return false;
        DrawWaterways(sh, sheet);
        break;
    case kSheet3DWalls:
        if (!sh.Make(sheet, div)) return false;
        DrawWalls(sh);
        break;
    case kSheet3DDrops:
        if (!sh.Make(sheet, div)) return false;
        DrawDrops(sh);
        break;
    case kSheet3DSmBridges:
        if (!sh.Make(sheet, div)) return false;
        DrawSmallBridges(sh);
        break;
    case kSheet3DLgBridges:
        if (!sh.Make(sheet, div)) return false;
        DrawLargeBridges(sh);
        break;
    default: return false;
    }
    return sh.Finish(out);
}
