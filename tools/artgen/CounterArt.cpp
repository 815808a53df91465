/*
 * Draws the bases, counters, muzzle flashes and explosions of the 3D map as bitmaps from plain
 * shapes and saves them as BMP files. The functions that own their sheet size and clear it through
 * Make, draw cell by cell with the small helpers, and return false when the surface can't be
 * created. DrawCounterSymbols3D instead paints over a sheet its caller has already made, and
 * WriteCounterArt does not call it. WriteCounterArt runs the other drawing functions for both
 * scales, reusing a surface within each scale and stopping at the first picture that can't be
 * drawn or saved.
 */
#include "tools/artgen/CounterArt.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "mapview/MapCounters.h"
#include "mapview/MapTerrain.h"
#include "mapview/SheetCells.h"
#include "model/Sides.h"
#include "platform/gfx/Bmp.h"
#include "tools/artgen/MapArt.h"
#include "tools/artgen/UnitArt.h"

namespace {

const Colour kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
const Colour kSide0 = SideColour(0), kSide1 = SideColour(1);

// Scales each channel by num/den in whole numbers. The product is taken before the division, since
// 3 / 5 alone would be 0: a channel of 200 gives 200 * 3 / 5 = 120. Keep num no larger than den,
// or a channel can pass 255.
Colour Darker(Colour c, int num, int den)
{
    auto ch = [&](int shift) { return static_cast<int>((c >> shift) & 255) * num / den; };
    return RGB(ch(16), ch(8), ch(0));
}

// Unit vectors toward the middle of each side, Up clockwise, squashed to the 3D views' half height.
constexpr double kSideX[6] = {0, 0.87, 0.87, 0, -0.87, -0.87};
// Y grows downward, so the negative entries point up the picture. Index 0 is up and 3 is down, the
// order in which Arrow and the rows of DrawFiring3D count directions.
constexpr double kSideY[6] = {-0.5, -0.25, 0.25, 0.5, 0.25, -0.25};

bool Save(const std::string& path, const Surface& s)
{
    // The error code keeps create_directories from throwing and is not looked at, so success rests
    // on SaveBmpFile alone.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return SaveBmpFile(path, s);
}

// Sizes the surface and fills it with the key colour, so cells and margins that nothing is drawn
// on keep the key.
bool Make(Surface& s, int w, int h)
{
    if (!s.Create(w, h)) return false;
    s.Fill(kArtKey);
    return true;
}

// A cell of a sheet of square cells, cleared to the key and clipped.
Rect Cell(DC& dc, int size, int n)
{
    // Cells run twelve to a row: with size 32, cell 14 is column 2 of row 1, the rectangle (64,
    // 32, 96, 64). The clip stays on the DC after the return, so wide pens can't reach a
    // neighbour, but drawing elsewhere needs another Cell call or a null clip first.
    const Rect r(size * (n % 12), size * (n / 12), size * (n % 12) + size, size * (n / 12) + size);
    dc.SelectClipRgn(Region(r));
    dc.FillSolidRect(r, kArtKey);
    return r;
}

Point Centre(const Rect& r) { return Point(r.left + r.Width() / 2, r.top + r.Height() / 2); }

void Ellipse(DC& dc, const Rect& r, Colour fill, Colour frame, int width = 1)
{
    dc.SelectObject(Pen(PS_SOLID, width, frame));
    dc.SelectObject(Brush(fill));
    dc.Ellipse(r);
}

// The hollow brush leaves the inside untouched, so a ring can go over a base that is already
// drawn.
void Ring(DC& dc, const Rect& r, Colour frame, int width)
{
    dc.SelectObject(Pen(PS_SOLID, width, frame));
    dc.SelectStockObject(HOLLOW_BRUSH);
    dc.Ellipse(r);
}

void Box(DC& dc, const Rect& r, Colour fill, Colour frame)
{
    dc.SelectObject(Pen(PS_SOLID, 1, frame));
    dc.SelectObject(Brush(fill));
    dc.Rectangle(r);
}

void Label(DC& dc, const Rect& r, const char* text, Colour c, int height)
{
    // Small sheets pass heights that come out below 6, such as -1 or 2, and so get no text;
    // callers that need a mark there draw a stroke instead.
    if (height < 6) return;
    const Font font("DejaVu Sans", height, FW_BOLD);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(c);
    dc.DrawText(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Stroke(DC& dc, Point a, Point b, Colour c, int width)
{
    // Widths are often computed as a fraction of the cell and can round down to 0, so one pixel is
    // the least.
    dc.SelectObject(Pen(PS_SOLID, std::max(1, width), c));
    dc.MoveTo(a);
    dc.LineTo(b);
}

// The flat base a figure stands on: an ellipse in the lower half of the cell.
Rect BaseRect(const Rect& cell, int inset)
{
    // For a 32-pixel cell and no inset this spans 4 to 28 across and 16 to 30 down. The inset
    // counts in full at the sides and by half above and below, which keeps the ellipse flattened.
    const int s = cell.Width();
    return Rect(cell.left + s / 8 + inset, cell.top + s / 2 + inset / 2, cell.right - s / 8 - inset,
                cell.bottom - s / 16 - inset / 2);
}

// An arrow from the centre toward the side of direction d, in the squashed view.
void Arrow(DC& dc, Point c, int d, int length, Colour colour, int width)
{
    // The tip lies twice as far from the centre as the tail. With d = 0 and length 8 the tip is 8
    // pixels above c and the tail 4 below.
    const Point tip(c.x + static_cast<int>(kSideX[d] * 2 * length), c.y + static_cast<int>(kSideY[d] * 2 * length));
    const Point tail(c.x - static_cast<int>(kSideX[d] * length), c.y - static_cast<int>(kSideY[d] * length));
    Stroke(dc, tail, tip, colour, width);
    // The barbs come from the two neighbouring directions; adding 5 steps back one without going
    // negative. For d = 0 and length 8 they end 6 pixels left and right of the tip and 2 below it.
    for (int side : {(d + 5) % 6, (d + 1) % 6}) {
        const Point back(tip.x - static_cast<int>((kSideX[d] - kSideX[side]) * length),
                         tip.y - static_cast<int>((kSideY[d] - kSideY[side]) * length));
        Stroke(dc, tip, back, colour, width);
    }
}

// A 3D counter: a face in the colour over a darker edge, so stacked counters show their sides.
void Counter(DC& dc, const Rect& r, Colour face, Colour frame, int frameWidth)
{
    // With w = 64 the edge is 6 and the face spans (4, 8) to (60, 54). At w = 32 the edge is 3.
    const int w = r.Width(), edge = std::max(2, w * 6 / 64);
    const Rect top(r.left + w / 16, r.top + w / 8, r.right - w / 16, r.bottom - w / 16 - edge);
    // The darker box is the face moved down by the edge height. It must be drawn first: the face
    // then covers all but the strip at the bottom.
    Box(dc, Rect(top.left, top.top + edge, top.right, top.bottom + edge), Darker(face, 3, 5), kBlack);
    Box(dc, top, face, kBlack);
    if (frameWidth > 0) {
        // A wide pen is centred on its outline, so the rectangle is pulled in by half the width to
        // keep the frame on the face. A frameWidth of 0 skips this and leaves the frame colour
        // unused.
        dc.SelectObject(Pen(PS_SOLID, frameWidth, frame));
        dc.SelectStockObject(HOLLOW_BRUSH);
        dc.Rectangle(Rect(top.left + frameWidth / 2, top.top + frameWidth / 2, top.right - frameWidth / 2,
                          top.bottom - frameWidth / 2));
    }
}

}  // namespace

void DrawCounterSymbols3D(Surface& sheet, int which)
{
    // Any other sheet is left untouched. On these two only the cells drawn below are cleared and
    // repainted, so the rest of the sheet keeps its pictures.
    if (which != kSymbols3DFull && which != kSymbols3DHalf) return;
    const int size = SymbolSheetGrid(which).cellWidth;
    // Base text height. 0 marks cells under 32 pixels, where letters are dropped or replaced by a
    // line.
    const int th = size >= 32 ? 10 : 0;
    DC dc(&sheet);
    {
        const Rect r = Cell(dc, size, kCell3DPlainBase);
        Ellipse(dc, BaseRect(r, 0), RGB(150, 150, 140), kBlack);
    }
    {
        const Rect r = Cell(dc, size, kCell3DHighlightRing);
        Ring(dc, BaseRect(r, 0), RGB(255, 230, 0), std::max(2, size / 10));
    }
    {  // assault hex
        const Rect r = Cell(dc, size, 5);
        const Point c = Centre(r);
        Ellipse(dc, Rect(c.x - size / 3, c.y - size / 3, c.x + size / 3, c.y + size / 3), RGB(255, 230, 0),
                RGB(220, 0, 0), std::max(1, size / 16));
        // The cross comes after the disc so that it lies over it, running almost from corner to
        // corner. The clip set by Cell trims what the thick pen would put outside.
        Stroke(dc, Point(r.left + 2, r.top + 2), Point(r.right - 3, r.bottom - 3), RGB(220, 0, 0), size / 10);
        Stroke(dc, Point(r.left + 2, r.bottom - 3), Point(r.right - 3, r.top + 2), RGB(220, 0, 0), size / 10);
    }
    {  // the hex that blocked the line of sight
        const Rect r = Cell(dc, size, 9);
        const Rect box(r.left + 1, r.top + size / 4, r.right - 1, r.bottom - size / 4);
        Box(dc, box, RGB(30, 30, 30), RGB(255, 255, 0));
        // Without room for the letters a yellow bar across the middle keeps the box recognisable.
        if (th) Label(dc, box, "LOS", RGB(255, 255, 0), th - 1);
        else Stroke(dc, Point(box.left + 2, Centre(box).y), Point(box.right - 3, Centre(box).y), RGB(255, 255, 0), 1);
    }
    for (int side = 0; side < 2; ++side) {
        const Colour colour = side == 0 ? kSide0 : kSide1;
        {  // unidentified unit
            const Rect r = Cell(dc, size, kCell3DUnidentified0 + side);
            Ellipse(dc, BaseRect(r, 0), Darker(colour, 2, 3), kBlack);
            // In a 32-pixel cell the box runs from 4 to 22 down while the base starts at 16, so it
            // overlaps the base and seems to stand on it.
            const Rect box(r.left + size / 4, r.top + size / 8, r.right - size / 4, r.top + size * 11 / 16);
            Box(dc, box, colour, kBlack);
            Label(dc, box, "?", kBlack, size >= 32 ? 14 : 0);
            if (size < 32) Stroke(dc, Point(Centre(box).x, box.top + 2), Point(Centre(box).x, box.bottom - 3), kBlack, 1);
        }
        {  // supply source
            const Rect r = Cell(dc, size, kCell3DSupplySource0 + side);
            const Point c = Centre(r);
            Ellipse(dc, Rect(c.x - size * 3 / 8, c.y - size / 4, c.x + size * 3 / 8, c.y + size / 4), colour, kBlack);
            // On small sheets the height is 0 + 2, below Label's limit, so the ellipse stays
            // without a letter.
            Label(dc, r, "S", kBlack, th + 2);
        }
        {  // SAM site
            const Rect r = Cell(dc, size, kCell3DSamSite0 + side);
            const Rect box(r.left + 1, r.top + size / 4, r.right - 1, r.bottom - size / 4);
            Box(dc, box, colour, kBlack);
            const Point c = Centre(box);
            // The line starts inside the box at its lower left and ends an eighth of a cell above
            // its top edge. The letters then go in the lower half only.
            Stroke(dc, Point(c.x - size / 4, box.bottom - 2), Point(c.x + size / 8, box.top - size / 8), kBlack,
                   std::max(1, size / 12));
            if (th) Label(dc, Rect(box.left, c.y, box.right, box.bottom), "SAM", kBlack, th - 2);
        }
    }
    // Move-undo counters 1..6: an arrow toward the side the units last left by.
    for (int v = 1; v <= 6; ++v) {
        // The cell index uses v itself, so cell kCell3DUndoBase is not drawn here, while the arrow
        // uses v - 1: counter 1 points up and counter 4 down.
        const Rect r = Cell(dc, size, kCell3DUndoBase + v);
        const Point c = Centre(r);
        Ellipse(dc, Rect(r.left + 1, c.y - size * 3 / 8, r.right - 1, c.y + size * 3 / 8), RGB(250, 250, 240), kBlack);
        Arrow(dc, c, v - 1, size / 4, RGB(0, 60, 200), std::max(1, size / 12));
    }
    dc.SelectClipRgn(nullptr);
}

bool DrawNationSymbols3D(Surface& out, int nation, bool half)
{
    const int size = half ? kSymbolCellSmall : kSymbolCell;
    // The sheet is twelve cells wide, as Cell expects, though only the first five are drawn; the
    // others stay in the key colour.
    if (!Make(out, 12 * size, size)) return false;
    DC dc(&out);
    const Colour colour = NationColour(nation);
    const int ring = std::max(2, size / 10);
    for (int cell = 0; cell < 5; ++cell) {
        const Rect r = Cell(dc, size, cell);
        const Rect base = BaseRect(r, 0);
        switch (cell) {
        case kNation3DSelectedBase:
        case kNation3DSelectedHighlighted:
            Ellipse(dc, base, colour, kWhite, ring);
            // The yellow ring is moved inward by the pen width so that the white outline still
            // shows around it.
            if (cell == kNation3DSelectedHighlighted) Ring(dc, BaseRect(r, ring), RGB(255, 230, 0), ring);
            break;
        case kNation3DBase: Ellipse(dc, base, colour, kBlack); break;
        case kNation3DHighlightedBase:
            Ellipse(dc, base, colour, kBlack);
            Ring(dc, base, RGB(255, 230, 0), ring);
            break;
        default: {  // objective flag: a pennant in the top right corner, clear of the counter's symbol and values
            // In a 32-pixel cell the pole stands at 24 and is 11 long, and the flag is 6 by 6. At
            // 16 pixels the flag's height is 3, the least allowed.
            const int pole = r.left + size * 24 / 32;
            Stroke(dc, Point(pole, r.top), Point(pole, r.top + size * 11 / 32), RGB(60, 40, 20), 1);
            // White with the nation's colour at the pole, so that it shows on either side's counter.
            const Rect flag(pole + 1, r.top, r.right - 1, r.top + std::max(3, size * 6 / 32));
            Box(dc, flag, kWhite, kBlack);
            Box(dc, Rect(flag.left, flag.top, flag.left + flag.Width() / 2, flag.bottom), colour, kBlack);
            break;
        }
        }
    }
    dc.SelectClipRgn(nullptr);
    // Forces the corner pixel to the key whatever was drawn there; the other sheets made here end
    // the same way.
    out.SetPixel(0, 0, kArtKey);
    return true;
}

bool DrawNationCounters3D(Surface& out, int nation, bool half)
{
    const int w = half ? 32 : 64;
    if (!Make(out, 3 * w, w)) return false;
    DC dc(&out);
    const Colour colour = NationColour(nation);
    Counter(dc, Rect(0, 0, w, w), colour, kBlack, 0);
    // The three cells share one face and differ in frame: none, yellow, then cyan. Frames are 4
    // pixels wide at full size and 2 at half.
    Counter(dc, Rect(w, 0, 2 * w, w), colour, RGB(255, 230, 0), std::max(2, w / 16));
    Counter(dc, Rect(2 * w, 0, 3 * w, w), colour, RGB(0, 230, 230), std::max(2, w / 16));
    out.SetPixel(0, 0, kArtKey);
    return true;
}

bool DrawCommonCounter3D(Surface& out, bool half)
{
    const int w = half ? 32 : 64;
    if (!Make(out, w, w)) return false;
    DC dc(&out);
    Counter(dc, Rect(0, 0, w, w), RGB(196, 186, 150), kBlack, 0);
    out.SetPixel(0, 0, kArtKey);
    return true;
}

bool DrawFiring3D(Surface& out, bool half)
{
    const int s = half ? 16 : 32;
    if (!Make(out, 12 * s, 7 * s)) return false;
    DC dc(&out);
    // Row d: the flash toward facing d, growing, then fading over seven frames.
    for (int d = 0; d < 6; ++d)
        for (int f = 0; f < 7; ++f) {
            const Rect r(f * s, d * s, f * s + s, d * s + s);
            const Point c = Centre(r);
            // Runs 1, 2, 3, 4, 3, 2, 1 over the frames, so the flash peaks in frame 3. With s =
            // 32, len goes from 4 up to 16 and back.
            const int grow = f < 3 ? f + 1 : 7 - f;
            const int len = s * grow / 8;
            const Colour core = f < 4 ? RGB(255, 250, 200) : RGB(255, 200, 80);
            const Point tip(c.x + static_cast<int>(kSideX[d] * 2 * len), c.y + static_cast<int>(kSideY[d] * 2 * len));
            // The streak is drawn before the core so that the bright ellipse covers its start at
            // the centre.
            Stroke(dc, c, tip, RGB(255, 150, 0), std::max(2, s * grow / 10));
            Ellipse(dc, Rect(c.x - len / 2 - 1, c.y - len / 2 - 1, c.x + len / 2 + 1, c.y + len / 2 + 1), core,
                    RGB(255, 120, 0));
        }
    out.SetPixel(0, 0, kArtKey);
    return true;
}

bool DrawExplosions3D(Surface& out, bool half)
{
    const int s = half ? 16 : 32;
    if (!Make(out, 12 * s, 10 * s)) return false;
    DC dc(&out);
    // Rows 1-3 barrage shells, 4-5 soft impacts, 6-8 hard impacts, 9 the assault.
    for (int row = 1; row <= 9; ++row)
        for (int f = 0; f < 12; ++f) {
            const Rect r(f * s, row * s, f * s + s, row * s + s);
            const Point c(r.left + s / 2, r.top + s * 5 / 8);
            // Gives 1 to 5, then jumps to 7 and falls by one a frame to 1, so the burst is largest
            // in frame 5. At s = 32 that is a radius of 16.
            const int grow = f < 5 ? f + 1 : 12 - f;
            const int radius = std::max(1, s * grow / 14);
            const bool hard = row >= 6 && row <= 8;
            const Colour fire = f < 6 ? (hard ? RGB(255, 210, 60) : RGB(255, 160, 40)) : RGB(120, 110, 100);
            const Colour smoke = f < 6 ? RGB(200, 60, 10) : RGB(70, 70, 70);
            // Rows 1, 2 and 3 get 4, 5 and 3 lobes, and the pattern repeats every three rows.
            // Adding the row to the angle, in radians, turns rows with equal counts differently.
            const int lobes = 3 + row % 3;
            for (int i = 0; i < lobes; ++i) {
                const double a = (i * 6.2831853 / lobes) + row;
                // Lobes spread wider across than down, and f / 3 lifts them by up to 3 pixels in
                // the last frames, like rising smoke.
                const Point p(c.x + static_cast<int>(std::cos(a) * radius / 2),
                              c.y - f / 3 + static_cast<int>(std::sin(a) * radius / 3));
                Ellipse(dc, Rect(p.x - radius / 2 - 1, p.y - radius / 2 - 1, p.x + radius / 2 + 1, p.y + radius / 2 + 1),
                        fire, smoke);
            }
            if (row == 9 && f < 8) {
                Stroke(dc, Point(c.x - radius, c.y - radius), Point(c.x + radius, c.y + radius), RGB(220, 0, 0), 1);
                Stroke(dc, Point(c.x - radius, c.y + radius), Point(c.x + radius, c.y - radius), RGB(220, 0, 0), 1);
            }
        }
    out.SetPixel(0, 0, kArtKey);
    return true;
}

bool WriteCounterArt(const std::string& dataFolder)
{
    // An empty folder stays empty, so paths remain relative; adding a slash would make them start
    // at the root.
    const std::string dir = dataFolder.empty() || dataFolder.back() == '/' ? dataFolder : dataFolder + "/";
    for (int nation = 0; nation < NationCount; ++nation) {
        const std::string folder = dir + NationName(nation) + "/";
        for (int half = 0; half < 2; ++half) {
            Surface s;
            // Saving is tried only after the drawing succeeded. A failure returns at once and
            // leaves the files already written in place.
            if (!DrawNationSymbols3D(s, nation, half != 0) ||
                !Save(folder + NationSheetFileName(half ? kNation3DHalf : kNation3DFull), s))
                return false;
            if (!DrawNationCounters3D(s, nation, half != 0) ||
                !Save(folder + (half ? "3DCounters50.bmp" : "3DCounters100.bmp"), s))
                return false;
        }
    }
    for (int half = 0; half < 2; ++half) {
        const std::string scale = half ? "50.bmp" : "100.bmp";
        Surface s;
        if (!DrawCommonCounter3D(s, half != 0) || !Save(dir + "Map/3DCounters" + scale, s)) return false;
        if (!DrawFiring3D(s, half != 0) || !Save(dir + "Map/3DFiring" + scale, s)) return false;
        if (!DrawExplosions3D(s, half != 0) || !Save(dir + "Map/3DExplosions" + scale, s)) return false;
    }
    return true;
}
