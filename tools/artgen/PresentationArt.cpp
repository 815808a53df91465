/*
 * Paints four fixed pictures from gradients, rectangles, polygons and text, and saves them as BMP
 * files. PresentationPictures pairs file names with draw functions, and WritePresentationPictures
 * walks that list, giving each function a fresh Surface to size and fill. The draw functions layer
 * the small helpers from back to front, so the order of calls decides what stays visible. Helpers
 * select the pens, brushes and fonts they need into the shared DC and do not put the old ones
 * back.
 */
#include "tools/artgen/PresentationArt.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Bmp.h"
#include "platform/gfx/DC.h"

namespace {

constexpr Colour kRussianRed = RGB(170, 25, 25);
constexpr Colour kRussianGold = RGB(240, 200, 70);
constexpr Colour kAxisGrey = RGB(88, 98, 88);
constexpr Colour kAxisBlack = RGB(15, 15, 15);
constexpr Colour kWhite = RGB(245, 245, 235);

// Blends each channel linearly, from a at u = 0 to b at u = 1, with u clamped to that range. The
// shifts rely on Colour holding the first RGB argument in bits 16 to 23. Halves round up: 245 and
// 40 at 0.5 give 142.5, stored as 143.
Colour Mix(Colour a, Colour b, double u)
{
    u = std::clamp(u, 0.0, 1.0);
    auto part = [u](Colour x, Colour y, int shift) {
        return static_cast<int>(std::lround(((x >> shift) & 255) * (1 - u) + ((y >> shift) & 255) * u));
    };
    return RGB(part(a, b, 16), part(a, b, 8), part(a, b, 0));
}

void Gradient(DC& dc, const Rect& r, Colour top, Colour bottom)
{
    // Bands are two rows high, and an odd height cuts the last to one row. The max keeps a one-row
    // rectangle from dividing by zero.
    for (int y = r.top; y < r.bottom; y += 2)
        dc.FillSolidRect(Rect(r.left, y, r.right, std::min(r.bottom, y + 2)),
                         Mix(top, bottom, static_cast<double>(y - r.top) / std::max(1, r.Height() - 1)));
}

// Text centred in r with a dark shadow below and right of it.
void Title(DC& dc, const char* face, int height, int weight, const Rect& r, Colour c, const char* text)
{
    dc.SelectObject(Font(face, height, weight));
    dc.SetBkMode(TRANSPARENT);
    const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // The shadow goes down first so that the coloured text covers it where they overlap.
    Rect shadow = r;
    shadow.OffsetRect(3, 3);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(text, shadow, format);
    dc.SetTextColor(c);
    dc.DrawText(text, r, format);
}

// Nests one-pixel frames inwards, so a thicker frame never grows beyond r.
void Frame(DC& dc, const Rect& r, Colour c, int width)
{
    for (int k = 0; k < width; ++k)
        dc.FrameRect(Rect(r.left + k, r.top + k, r.right - k, r.bottom - k), Brush(c));
}

// Alternates tips at outer with notches at two fifths of it, 36 degrees apart. Starting at -90
// degrees puts the first tip straight up, since y grows downwards: centre (150, 360) with outer 40
// starts at (150, 320).
void Star(DC& dc, Point centre, int outer, Colour fill, Colour edge)
{
    Point p[10];
    for (int k = 0; k < 10; ++k) {
        double a = -3.14159265358979 / 2 + k * 3.14159265358979 / 5;
        int r = k % 2 == 0 ? outer : outer * 2 / 5;
        p[k] = Point(centre.x + static_cast<int>(std::lround(r * std::cos(a))),
                     centre.y + static_cast<int>(std::lround(r * std::sin(a))));
    }
    dc.SetPolyFillMode(WINDING);
    dc.SelectObject(Pen(PS_SOLID, 3, edge));
    dc.SelectObject(Brush(fill));
    dc.Polygon(p, 10);
}

void Cross(DC& dc, Point c, int arm, int half, Colour fill, Colour edge)
{
    dc.SelectStockObject(NULL_PEN);
    // Both edge bars, 4 pixels larger all round, must precede both fill bars; otherwise an edge
    // bar would cut across the filled middle.
    dc.SelectObject(Brush(edge));
    dc.Rectangle(c.x - arm - 4, c.y - half - 4, c.x + arm + 5, c.y + half + 5);
    dc.Rectangle(c.x - half - 4, c.y - arm - 4, c.x + half + 5, c.y + arm + 5);
    dc.SelectObject(Brush(fill));
    dc.Rectangle(c.x - arm, c.y - half, c.x + arm + 1, c.y + half + 1);
    dc.Rectangle(c.x - half, c.y - arm, c.x + half + 1, c.y + arm + 1);
}

// Columns step by 27 pixels, three quarters of a cell, and odd ones drop by 16 so that neighbours
// share sides. Cells overrun r at the top, right and bottom, and no clip is set here.
void HexGrid(DC& dc, const Rect& r, Colour c)
{
    dc.SelectObject(Pen(PS_SOLID, 1, c));
    const int w = 36, h = 32;
    for (int col = 0; col * w * 3 / 4 < r.Width() + w; ++col) {
        int x = r.left + col * w * 3 / 4;
        int dy = col % 2 ? h / 2 : 0;
        for (int y = r.top - h + dy; y < r.bottom + h; y += h) {
            // The first corner is repeated because Polyline does not close the shape.
            Point hex[] = {{x + w / 4, y}, {x + w * 3 / 4, y}, {x + w, y + h / 2}, {x + w * 3 / 4, y + h},
                           {x + w / 4, y + h}, {x, y + h / 2}, {x + w / 4, y}};
            dc.Polyline(hex, 7);
        }
    }
}

void DrawCover(Surface& out)
{
    out.Create(640, 480);
    DC dc(&out);
    Gradient(dc, out.Bounds(), RGB(30, 34, 24), RGB(6, 6, 4));
    HexGrid(dc, out.Bounds(), RGB(48, 52, 38));
    // The two sides, one band each along the edges.
    dc.FillSolidRect(Rect(0, 0, 640, 14), kRussianRed);
    dc.FillSolidRect(Rect(0, 466, 640, 480), kAxisGrey);
    Frame(dc, Rect(20, 34, 620, 446), kRussianGold, 2);
    Title(dc, "DejaVu Serif", 96, FW_BOLD, Rect(0, 110, 640, 230), kRussianGold, "Tarvel '51");
    Title(dc, "DejaVu Sans", 30, FW_NORMAL, Rect(0, 235, 640, 275), kWhite, "Operational Battles");
    Star(dc, Point(150, 360), 40, kRussianRed, kRussianGold);
    Cross(dc, Point(490, 360), 36, 10, kAxisBlack, kWhite);
    Title(dc, "DejaVu Sans", 20, FW_BOLD, Rect(0, 345, 640, 375), RGB(200, 195, 180), "Russian  against  Axis");
}

// Emblem 0 draws the star, 1 the cross, and any other value both side by side.
void DrawVictory(Surface& out, Colour top, Colour bottom, Colour ink, const char* text, int emblem)
{
    out.Create(480, 320);
    DC dc(&out);
    Gradient(dc, out.Bounds(), top, bottom);
    Frame(dc, out.Bounds(), ink, 4);
    Frame(dc, Rect(12, 12, 468, 308), Mix(ink, bottom, 0.5), 1);
    if (emblem == 0) {
        Star(dc, Point(240, 110), 62, kRussianGold, RGB(110, 10, 10));
    } else if (emblem == 1) {
        Cross(dc, Point(240, 110), 56, 14, kAxisBlack, kWhite);
    } else {
        Star(dc, Point(170, 110), 44, kRussianRed, kRussianGold);
        Cross(dc, Point(310, 110), 40, 10, kAxisBlack, kWhite);
    }
    Title(dc, "DejaVu Serif", 52, FW_BOLD, Rect(0, 190, 480, 270), ink, text);
}

void DrawRussianVictory(Surface& out) { DrawVictory(out, RGB(200, 40, 30), RGB(90, 10, 10), kRussianGold, "Russian Victory", 0); }
void DrawAxisVictory(Surface& out) { DrawVictory(out, RGB(120, 130, 118), RGB(40, 44, 40), kWhite, "Axis Victory", 1); }
void DrawDraw(Surface& out) { DrawVictory(out, RGB(110, 100, 80), RGB(35, 32, 26), RGB(225, 220, 205), "Draw", 2); }

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<PresentationPicture>& PresentationPictures()
{
    static const std::vector<PresentationPicture> pictures = {
        {"cover.bmp", DrawCover},
        {"avictory.bmp", DrawRussianVictory},
        {"xvictory.bmp", DrawAxisVictory},
        {"nvictory.bmp", DrawDraw},
    };
    return pictures;
}

bool WritePresentationPictures(const std::string& folder)
{
    // An empty folder stays empty, which makes the names relative to the working directory; "data"
    // becomes "data/".
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const PresentationPicture& p : PresentationPictures()) {
        Surface s;
        p.draw(s);
        if (!SaveBmpFile(dir + p.name, s))
            return false;
    }
    return true;
}
