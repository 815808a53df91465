/*
 * Paints the artwork for units as bitmaps: nation sheets, unit boxes, info panel pictures, unit
 * pictures, and the marker glyphs and unit symbols placed in cells of the 2D symbol sheets.
 * WriteUnitArt drives the file output, saving the sheets and boxes by nation, then the info
 * pictures, then a picture for ground units found by walking an order of battle. The cell painters
 * take a caller's DC and draw into the rectangle given. The Draw functions that take a Surface
 * create it themselves, so one surface can be passed in again and again. Colours come from
 * SideColour and NationColour throughout.
 */
#include "tools/artgen/UnitArt.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "mapview/MapTerrain.h"
#include "mapview/MapUnits.h"
#include "mapview/SheetCells.h"
#include "mapview/UnitPictures.h"
#include "model/Oob.h"
#include "model/OobFile.h"
#include "model/Sides.h"
#include "platform/gfx/Bmp.h"
#include "tools/artgen/MapArt.h"

namespace {

const Colour kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
// Set at start-up through SideColour, which reads no other global, so initialisation order does
// not matter here.
const Colour kSide0 = SideColour(0), kSide1 = SideColour(1);

// Widths worked out by division can reach 0; the pen is at least one pixel wide.
Pen PenOf(Colour c, int width) { return Pen(PS_SOLID, width < 1 ? 1 : width, c); }

// For outlines: shapes drawn with this brush leave their inside as it was.
Brush Hollow()
{
    Brush b;
    b.CreateHollowBrush();
    return b;
}

void Fill(DC& dc, const Rect& r, Colour fill, Colour frame)
{
    dc.SelectObject(PenOf(frame, 1));
    dc.SelectObject(Brush(fill));
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
}

void Round(DC& dc, Point c, int radius, Colour fill, Colour frame)
{
    dc.SelectObject(PenOf(frame, 1));
    dc.SelectObject(Brush(fill));
    // The + 1 offsets the exclusive right and bottom bounds, so the disc is 2 * radius + 1 pixels
    // across and centred on c.
    dc.Ellipse(c.x - radius, c.y - radius, c.x + radius + 1, c.y + radius + 1);
}

void Stroke(DC& dc, Point a, Point b, Colour c, int width)
{
    dc.SelectObject(PenOf(c, width));
    dc.MoveTo(a);
    dc.LineTo(b);
}

void Text(DC& dc, const Rect& r, const char* text, Colour c, int height, unsigned format = DT_CENTER | DT_VCENTER)
{
    const Font font("DejaVu Sans", height, FW_BOLD);
    dc.SelectObject(font);
    // Transparent mode keeps the artwork behind the letters.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(c);
    // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand from
    // turning into an underline.
    dc.DrawText(text, r, format | DT_SINGLELINE | DT_NOPREFIX);
}

// Unit vectors toward the middle of each side, Up clockwise, times 100.
constexpr int kSideX[6] = {0, 87, 87, 0, -87, -87};
// Stored times 100 to stay in integers; users multiply by a length first and divide by 100 last.
constexpr int kSideY[6] = {-100, -50, 50, 100, 50, -50};

void Arrow(DC& dc, Point c, int d, int length, Colour colour)
{
    // The shaft runs from half the length behind c to the full length ahead. For d = 0 and length
    // 10 the tip is 10 above c and the tail 5 below.
    const Point tip(c.x + kSideX[d] * length / 100, c.y + kSideY[d] * length / 100);
    const Point tail(c.x - kSideX[d] * length / 200, c.y - kSideY[d] * length / 200);
    Stroke(dc, tail, tip, colour, 3);
    // The barbs come from the neighbouring directions. For d = 0 and l = 5 the difference is (87,
    // -50), and subtracting it from the tip sends the barb down and to the left; r gives its
    // mirror image.
    const int l = (d + 5) % 6, r = (d + 1) % 6;
    const int head = length / 2;
    Stroke(dc, tip, Point(tip.x - (kSideX[d] - kSideX[l]) * head / 100, tip.y - (kSideY[d] - kSideY[l]) * head / 100),
           colour, 3);
    Stroke(dc, tip, Point(tip.x - (kSideX[d] - kSideX[r]) * head / 100, tip.y - (kSideY[d] - kSideY[r]) * head / 100),
           colour, 3);
}

// One glyph, drawn at a size of s (the cell side) around c.
void Glyph(DC& dc, const Rect& cell, int n, bool small)
{
    const Point c(cell.left + cell.Width() / 2, cell.top + cell.Height() / 2);
    // A small glyph is half the cell's width but still centred in the full cell, and box keeps a
    // pixel clear of the glyph's square.
    const int s = small ? cell.Width() / 2 : cell.Width();
    const Rect box(c.x - s / 2 + 1, c.y - s / 2 + 1, c.x + s / 2 - 1, c.y + s / 2 - 1);
    const int th = small ? 7 : 10;
    auto sideColour = [](int side) { return side == 0 ? kSide0 : kSide1; };
    switch (n) {
    case kCellUnitsPresent: Fill(dc, box, RGB(250, 250, 240), kBlack), Round(dc, c, s / 6, kBlack, kBlack); break;
    case kCellMines1: case kCellMines2: case kCellMines3: {
        // Relies on the three mine cells being numbered in a row.
        const int count = n - kCellMines1 + 1;
        // The integer (count - 1) / 2 is 0 for two mines, so the s / 8 term centres an even row.
        // With s = 32, three mines sit at -8, 0 and 8, and two at -4 and 4.
        for (int i = 0; i < count; ++i)
            Round(dc, Point(c.x + (i - (count - 1) / 2) * s / 4 - (count % 2 == 0 ? s / 8 : 0), c.y), s / 9,
                  RGB(200, 20, 20), kBlack);
        Text(dc, Rect(box.left, c.y, box.right, box.bottom), "MINE", kBlack, th - 2);
        break;
    }
    case kCellUnidentified: Fill(dc, box, RGB(160, 160, 160), kBlack), Text(dc, box, "?", kBlack, th + 4); break;
    case kCellBunker: Fill(dc, box, RGB(90, 90, 90), kBlack), Text(dc, box, "BK", kWhite, th); break;
    case kCellImproved:
        Stroke(dc, Point(box.left + 2, c.y + s / 6), Point(box.right - 2, c.y + s / 6), RGB(120, 70, 20), 3);
        Text(dc, Rect(box.left, box.top, box.right, c.y + s / 8), "IP", RGB(120, 70, 20), th);
        break;
    case kCellSupplySource0: case kCellSupplySource0 + 1:
        Round(dc, c, s / 2 - 2, sideColour(n - kCellSupplySource0), kBlack), Text(dc, box, "S", kBlack, th + 2);
        break;
    case kCellObstacles:
        Stroke(dc, Point(box.left + 3, box.top + 3), Point(box.right - 3, box.bottom - 3), kBlack, 3);
        Stroke(dc, Point(box.left + 3, box.bottom - 3), Point(box.right - 3, box.top + 3), kBlack, 3);
        break;
    case kCellPillbox: Round(dc, c, s / 3, RGB(120, 120, 120), kBlack), Text(dc, box, "P", kWhite, th); break;
    // A zigzag in four pieces: odd and even pieces slope opposite ways, and a piece ends at the
    // height where the next begins, so the line is unbroken.
    case kCellTrench:
        for (int i = 0; i < 4; ++i)
            Stroke(dc, Point(box.left + 2 + i * (s - 4) / 4, c.y + (i % 2 ? -s / 8 : s / 8)),
                   Point(box.left + 2 + (i + 1) * (s - 4) / 4, c.y + (i % 2 ? s / 8 : -s / 8)), RGB(110, 60, 10), 3);
        break;
    case 13:  // assault hex and fire target
        Round(dc, c, s / 3, RGB(255, 230, 0), RGB(220, 0, 0));
        Stroke(dc, Point(box.left, c.y), Point(box.right, c.y), RGB(220, 0, 0), 2);
        Stroke(dc, Point(c.x, box.top), Point(c.x, box.bottom), RGB(220, 0, 0), 2);
        break;
    case kCellTravelOrPenetrated:
        dc.SelectObject(PenOf(RGB(255, 220, 0), 3));
        dc.SelectObject(Hollow());
        dc.MoveTo(Point(box.left + 1, box.bottom - 2)), dc.LineTo(Point(c.x, box.top + 1));
        dc.LineTo(Point(box.right - 2, box.bottom - 2)), dc.LineTo(Point(box.left + 1, box.bottom - 2));
        break;
    // The six cells follow the side order, Up clockwise, so n - 15 is the direction for Arrow.
    case 15: case 16: case 17: case 18: case 19: case 20:  // move-undo: toward the side of the last step out
        Round(dc, c, s / 2 - 2, RGB(250, 250, 240), kBlack), Arrow(dc, c, n - 15, s / 2 - 4, RGB(0, 60, 200));
        break;
    case 21:  // disrupted unit: a broken-up bar on a plain counter
        Fill(dc, Rect(box.left, c.y - s * 3 / 8, box.right, c.y + s * 3 / 8), RGB(250, 250, 240), kBlack);
        for (int i = 0; i < 3; ++i)
            Stroke(dc, Point(box.left + 3 + i * (s - 6) / 3, c.y + (i % 2 ? -s / 6 : s / 6)),
                   Point(box.left + 3 + (i + 1) * (s - 6) / 3, c.y + (i % 2 ? s / 6 : -s / 6)), RGB(230, 140, 0), 3);
        break;
    case kCellBrokenUnit:
        // The counter is three quarters as high as it is wide, so it reads as a unit and not as a
        // square marker.
        Fill(dc, Rect(box.left, c.y - s * 3 / 8, box.right, c.y + s * 3 / 8), RGB(250, 250, 240), kBlack);
        Stroke(dc, Point(box.left + 3, c.y - s / 4), Point(box.right - 3, c.y + s / 4), RGB(220, 0, 0), 3);
        Stroke(dc, Point(box.left + 3, c.y + s / 4), Point(box.right - 3, c.y - s / 4), RGB(220, 0, 0), 3);
        break;
    case kCellSpotted: Round(dc, c, s / 2 - 3, RGB(255, 240, 120), kBlack), Text(dc, box, "SP", kBlack, th); break;
    case 29:  // line-of-sight block
        Fill(dc, box, RGB(30, 30, 30), RGB(255, 255, 0)), Text(dc, box, "LOS", RGB(255, 255, 0), th - 1);
        break;
    case kCellMarkedThisTurn:
        // Confined to the top right corner, so the rest of the cell stays as the caller left it.
        Round(dc, Point(box.right - s / 5, box.top + s / 5), s / 6, RGB(230, 0, 0), kBlack);
        Text(dc, Rect(box.right - s / 3, box.top, box.right, box.top + s * 2 / 5), "!", kWhite, th);
        break;
    // The large and small sheets hold these markers under different cell numbers. Both lead here,
    // and the second of a pair belongs to side 1.
    case kCellSamSite0: case kCellSamSite0 + 1: case kCellSamSiteSmall0: case kCellSamSiteSmall0 + 1: {
        const int side = (n == kCellSamSite0 || n == kCellSamSiteSmall0) ? 0 : 1;
        Fill(dc, box, sideColour(side), kBlack), Text(dc, box, "SAM", kBlack, th - 1);
        break;
    }
    case kCellChemicals: case kCellChemicalsSmall:
        Round(dc, c, s / 2 - 2, RGB(120, 220, 60), kBlack), Text(dc, box, "CH", kBlack, th);
        break;
    case kCellDeception0: case kCellDeception0 + 1: case kCellDeceptionSmall0: case kCellDeceptionSmall0 + 1: {
        const int side = (n == kCellDeception0 || n == kCellDeceptionSmall0) ? 0 : 1;
        Fill(dc, box, sideColour(side), kBlack), Text(dc, box, "D?", kBlack, th);
        break;
    }
    default:
        // Bridge units form a range of six, one for each side, drawn from the middle outward. Any
        // other number without a case draws nothing.
        if (n >= kCellBridgeUnit0 && n < kCellBridgeUnit0 + 6) {
            const int d = n - kCellBridgeUnit0;
            Stroke(dc, c, Point(c.x + kSideX[d] * (s / 2 - 1) / 100, c.y + kSideY[d] * (s / 2 - 1) / 100),
                   RGB(140, 90, 30), 5);
        }
        break;
    }
}

bool IsLargeMarker(int n)
{
    // Keep this in step with Glyph: a number accepted here that has no case there leaves the cell
    // unpainted, yet DrawMarkerGlyph still reports it as drawn. The last range also needs the SAM
    // to deception cells to be numbered without a gap.
    return (n >= 0 && n <= 11) || n == 13 || (n >= 14 && n <= 23) || n == 29 ||
           (n >= kCellBridgeUnit0 && n < kCellBridgeUnit0 + 6) || n == kCellMarkedThisTurn ||
           (n >= kCellSamSite0 && n <= kCellDeception0 + 1);
}

// The small sheet's unit symbols start at 24, so only the markers below them
// and the zoom-out markers are glyphs there.
bool IsSmallMarker(int n)
{
    return (n >= 0 && n <= 11) || (n >= 13 && n <= 20) || n == 22 || n == 23 ||
           (n >= kCellSamSiteSmall0 && n <= kCellDeceptionSmall0 + 1);
}

std::string NationLetters(int nation)
{
    const std::string name = NationName(nation);
    // Two capitals: the first letter plus the one after a dash, or else the second letter, so
    // "Abcd" gives AB and "Ab-Cd" gives AC. A dash at the very end falls back to the second
    // letter.
    std::string letters(1, name[0]);
    const std::size_t dash = name.find('-');
    letters += dash != std::string::npos && dash + 1 < name.size() ? name[dash + 1] : name[1];
    // toupper is undefined for negative values, which a signed char can hold, hence the cast.
    for (char& ch : letters) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return letters;
}

bool Save(const std::string& path, const Surface& s)
{
    // An error in making the folder is not reported here; if the folder really is missing, writing
    // the file fails and gives the result.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return SaveBmpFile(path, s);
}

bool Make(Surface& s, int w, int h, Colour fill)
{
    if (!s.Create(w, h)) return false;
    s.Fill(fill);
    return true;
}

void Bevel(DC& dc, const Rect& r, Colour face, Colour light, Colour dark)
{
    // Light along the top and left and dark along the bottom and right looks raised; callers swap
    // the two colours for a sunken look. The - 1 keeps the edges inside the exclusive bounds.
    dc.FillSolidRect(r, face);
    Stroke(dc, Point(r.left, r.top), Point(r.right - 1, r.top), light, 1);
    Stroke(dc, Point(r.left, r.top), Point(r.left, r.bottom - 1), light, 1);
    Stroke(dc, Point(r.left, r.bottom - 1), Point(r.right - 1, r.bottom - 1), dark, 1);
    Stroke(dc, Point(r.right - 1, r.top), Point(r.right - 1, r.bottom), dark, 1);
}

// DrawInfoPicture has to know every name listed here, because WriteUnitArt gives up at the first
// one it rejects.
const char* const kInfoNames[] = {
    "BlankboxH.bmp", "BlankboxV.bmp", "TerrainH.bmp", "TerrainV.bmp", "Unitname.bmp", "Unknown.bmp",
    "ShiftUpU.bmp", "ShiftUpD.bmp", "ShiftUpX.bmp", "ShiftDownU.bmp", "ShiftDownD.bmp", "ShiftDownX.bmp",
    "ShiftLeftU.bmp", "ShiftLeftD.bmp", "ShiftLeftX.bmp", "ShiftRightU.bmp", "ShiftRightD.bmp", "ShiftRightX.bmp"};

void ButtonArrow(DC& dc, const Rect& r, int dir, Colour c)
{
    // dir: 0 up, 1 down, 2 left, 3 right
    const Point m(r.left + r.Width() / 2, r.top + r.Height() / 2);
    // Half the base of the triangle: the base is 12 pixels long and the tip lies 6 pixels from it,
    // with m halfway between.
    const int a = 6;
    std::vector<Point> pts;
    switch (dir) {
    case 0: pts = {Point(m.x - a, m.y + a / 2), Point(m.x + a, m.y + a / 2), Point(m.x, m.y - a / 2)}; break;
    case 1: pts = {Point(m.x - a, m.y - a / 2), Point(m.x + a, m.y - a / 2), Point(m.x, m.y + a / 2)}; break;
    case 2: pts = {Point(m.x + a / 2, m.y - a), Point(m.x + a / 2, m.y + a), Point(m.x - a / 2, m.y)}; break;
    default: pts = {Point(m.x - a / 2, m.y - a), Point(m.x - a / 2, m.y + a), Point(m.x + a / 2, m.y)}; break;
    }
    dc.SelectObject(PenOf(c, 1));
    dc.SelectObject(Brush(c));
    dc.Polygon(pts);
}

}  // namespace

Colour SideColour(int side)
{
    // Any side other than 0 and 1, including a negative one, is neutral grey.
    return side == 0 ? RGB(60, 110, 215) : side == 1 ? RGB(215, 60, 50) : RGB(150, 150, 150);
}

Colour NationColour(int nation)
{
    // Nations of one side differ a little in lightness, never in hue.
    const Colour c = SideColour(SideOfNation(nation));
    // Steps of 8 from -16 to 16 in a cycle of five: nations 0 to 4 get -16, 0, 16, -8 and 8. The
    // clamp below keeps a shifted channel within a byte.
    const int shift = (nation * 7) % 5 * 8 - 16;
    auto channel = [&](int s) { return std::clamp(static_cast<int>((c >> s) & 255) + shift, 0, 255); };
    return RGB(channel(16), channel(8), channel(0));
}

bool DrawMarkerGlyph(DC& dc, const Rect& cell, int which, int n)
{
    // False means the cell is not a marker of that sheet and nothing was drawn, which leaves it to
    // the caller. A sheet that is neither of the two 2D ones is refused outright.
    if (which == kSymbols2DLarge ? !IsLargeMarker(n) : which == kSymbols2DSmall ? !IsSmallMarker(n) : true)
        return false;
    Glyph(dc, cell, n, which == kSymbols2DSmall);
    return true;
}

namespace {

// The divisional marking's rectangle in a 32-pixel cell: (w/3 + 1, h/3 + 1),
// w/3 + 1 wide and h/4 high.
Rect MarkingWindow(const Rect& cell)
{
    // For a 32-pixel cell this is 11 to 22 across and 11 to 19 down, with right and bottom
    // exclusive.
    const int w = cell.Width(), h = cell.Height();
    const int left = cell.left + w / 3 + 1, top = cell.top + h / 3 + 1;
    return Rect(left, top, left + w / 3 + 1, top + h / 4);
}

// A 3 x 5 pixel font for the plates' codes: at this size a drawn face blurs
// into blobs, these stay crisp. Rows from the top, bit 2 the left column.
struct Glyph5 {
    char c;
    unsigned char rows[5];
};
constexpr Glyph5 kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'/', {1, 1, 2, 4, 4}},
};

// The text centred in r; four or more characters go without spacing so that they fit 12 pixels.
void FittedText(DC& dc, const Rect& r, const std::string& text, Colour c)
{
    if (text.empty()) return;
    // Three characters take 3 * 3 + 2 = 11 pixels and four take exactly 12. Five would take 15,
    // and nothing here clips them to r.
    const int n = static_cast<int>(text.size()), gap = n >= 4 ? 0 : 1;
    const int width = n * 3 + (n - 1) * gap;
    // The + 1 rounds the margin up, so an odd spare pixel goes to the left or the top.
    const int x0 = r.left + (r.Width() - width + 1) / 2, y0 = r.top + (r.Height() - 5 + 1) / 2;
    for (int i = 0; i < n; ++i) {
        const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(text[static_cast<std::size_t>(i)])));
        for (const Glyph5& g : kGlyphs) {
            // A character without an entry, such as a space, draws nothing but still takes up its
            // width.
            if (g.c != ch) continue;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 3; ++x)
                    if (g.rows[y] & (4 >> x)) dc.SetPixel(x0 + i * (3 + gap) + x, y0 + y, c);
        }
    }
}

// Plates of the side colours carry white text, the neutral one black.
Colour PlateFill(int side) { return side < 0 ? RGB(250, 250, 240) : SideColour(side); }
Colour PlateInk(int side) { return side < 0 ? kBlack : kWhite; }

}  // namespace

void DrawUnitTag(DC& dc, const Rect& cell, const SymbolLabel& label)
{
    // The plate is set in fixed pixels for a 32-pixel cell, 14 by 30, and the marking window of
    // that cell lies inside it.
    const Rect window = MarkingWindow(cell);
    const Rect plate(cell.left + 9, cell.top + 1, cell.left + 23, cell.top + 31);
    // The base under it is in the side's colour already: a side's plate is a light tint of it.
    const Colour side = SideColour(label.side);
    // The average of the side colour and white, channel by channel: side 0, (60, 110, 215),
    // becomes (157, 182, 235). That keeps the plate apart from the base below and lets black text
    // read on it.
    const Colour tint = RGB((GetRValue(side) + 255) / 2, (GetGValue(side) + 255) / 2, (GetBValue(side) + 255) / 2);
    Fill(dc, plate, label.side < 0 ? PlateFill(-1) : tint, kBlack);
    // Must follow the plate fill: it cuts a key-coloured hole for the divisional marking. The two
    // codes then go above and below the hole.
    dc.FillSolidRect(window, kArtKey);
    FittedText(dc, Rect(plate.left + 1, plate.top + 1, plate.right - 1, window.top), label.top, kBlack);
    FittedText(dc, Rect(plate.left + 1, window.bottom, plate.right - 1, plate.bottom - 1), label.bottom, kBlack);
}

void DrawUnitFigure(DC& dc, const Rect& cell, const SymbolLabel& label)
{
    const int s = cell.Width();
    // Given in 32nds of the cell: 14 by 19 pixels for a 32-pixel cell, 7 by 10 for a 16-pixel one.
    const Rect plate(cell.left + s * 9 / 32, cell.top + s / 32, cell.left + s * 23 / 32, cell.top + s * 20 / 32);
    Fill(dc, plate, PlateFill(label.side), kBlack);
    // Smaller plates go without codes, as the pixel font does not scale: at 16 pixels the plate is
    // 7 wide, while three characters need 11.
    if (s >= 32) {
        FittedText(dc, Rect(plate.left + 1, plate.top + 1, plate.right - 1, plate.top + 10), label.top,
                   PlateInk(label.side));
        FittedText(dc, Rect(plate.left + 1, plate.top + 10, plate.right - 1, plate.bottom - 1), label.bottom,
                   PlateInk(label.side));
    }
    // A negative facing means no notch; otherwise it must be 0 to 5, since it indexes the tables
    // below.
    if (label.facing < 0) return;
    // The notch: a black square on the plate's edge toward the facing.
    static const int fx[6] = {1, 2, 2, 1, 0, 0}, fy[6] = {0, 0, 2, 2, 2, 0};
    // The tables give the position in halves of the free space: 0 is left or top, 1 the middle, 2
    // right or bottom. In a 32-pixel cell the notch is 3 wide, so facing 1 puts x at 9 + 2 * 11 /
    // 2 = 20, and it ends flush with the plate's right edge at 23.
    const int n = std::max(2, s / 10);
    const int x = plate.left + fx[label.facing] * (plate.Width() - n) / 2;
    const int y = plate.top + fy[label.facing] * (plate.Height() - n) / 2;
    dc.FillSolidRect(Rect(x, y, x + n, y + n), kBlack);
}

void DrawSmallUnitSymbol(DC& dc, const Rect& cell, const std::string& label)
{
    // A hash of the label's bytes picks the strip colour, so a label gets the same colour on every
    // run. The multiplication overflows on purpose, which is well defined for unsigned. Two labels
    // can still share a colour.
    unsigned h = 2166136261u;
    for (const char c : label) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Channels run from 40 to 99, so the strip stays dark.
    const Colour strip = RGB(40 + h % 60, 40 + (h >> 8) % 60, 40 + (h >> 16) % 60);
    // A frame around the marking's window, open in the middle so that the
    // base's side colour and the marking show; the strip below tells the types apart.
    const Rect window = MarkingWindow(cell);
    dc.SelectObject(PenOf(kBlack, 1));
    dc.SelectObject(Hollow());
    // The frame reaches further down than up, which leaves room for the two-pixel strip between
    // the window and its lower edge.
    dc.Rectangle(window.left - 2, window.top - 2, window.right + 2, window.bottom + 5);
    dc.FillSolidRect(Rect(window.left, window.bottom + 1, window.right, window.bottom + 3), strip);
}

bool DrawNationSheet(Surface& out, int nation, bool small)
{
    // The sheet is a row of 12 cells, and those after the fifth stay key-coloured. The small
    // variant keeps the cell size and shrinks only what is drawn inside.
    if (!Make(out, 12 * kSymbolCell, kSymbolCell, kArtKey)) return false;
    DC dc(&out);
    const Colour colour = NationColour(nation);
    const int s = small ? 16 : 30;
    for (int cell = 0; cell < 5; ++cell) {
        const Point c(cell * kSymbolCell + kSymbolCell / 2, kSymbolCell / 2);
        const Rect box(c.x - s / 2, c.y - s / 2, c.x - s / 2 + s, c.y - s / 2 + s);
        switch (cell) {
        case kNationBase: Fill(dc, box, colour, kBlack); break;
        case kNationBaseHighlighted:
            // The highlight is a full box in the signal colour with the nation's box laid over it
            // three pixels further in, so a coloured border remains. The alternative base works
            // the same way in cyan.
            Fill(dc, box, RGB(255, 235, 0), kBlack);
            Fill(dc, Rect(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3), colour, kBlack);
            break;
        case kNationBaseAlternative:
            Fill(dc, box, RGB(0, 230, 230), kBlack);
            Fill(dc, Rect(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3), colour, kBlack);
            break;
        case kNationObjectiveFlag: {
            // A pennant in the cell's top right corner, clear of the unit plate below it.
            const int left = cell * kSymbolCell + 24, top = 1;
            Stroke(dc, Point(left, top), Point(left, top + 11), RGB(60, 40, 20), 1);
            // White with the nation's colour at the pole, so that it shows on either side's base.
            Fill(dc, Rect(left + 1, top, left + 8, top + 6), kWhite, kBlack);
            // Covers the pole side of the white pennant and leaves white showing at the outer end.
            Fill(dc, Rect(left + 1, top, left + 5, top + 6), colour, kBlack);
            break;
        }
        // The remaining cell is a disc in the nation's colour; at the small size there is no room
        // for the letters.
        default:
            Round(dc, c, s / 2, colour, kBlack);
            if (!small) Text(dc, box, NationLetters(nation).c_str(), kBlack, 11);
            break;
        }
    }
    // The corner pixel goes back to the key colour, whatever the first cell drew there.
    out.SetPixel(0, 0, kArtKey);
    return true;
}

bool DrawUnitBox(Surface& out, int nation)
{
    if (!Make(out, 2 * kUnitBoxWidth, kUnitBoxHeight, RGB(70, 70, 60))) return false;
    DC dc(&out);
    const Colour colour = NationColour(nation);
    // The left half is the plain box and the right half the highlighted one, with a blue face and
    // a yellow frame. Both carry the nation's colour as a stripe along the top.
    for (int half = 0; half < 2; ++half) {
        const Rect r(half * kUnitBoxWidth, 0, (half + 1) * kUnitBoxWidth, kUnitBoxHeight);
        const Colour face = half ? RGB(40, 60, 120) : RGB(60, 64, 56);
        Bevel(dc, r, face, RGB(150, 150, 140), RGB(20, 20, 20));
        dc.FillSolidRect(Rect(r.left + 3, r.top + 3, r.right - 3, r.top + 8), colour);
        if (half) {
            dc.SelectObject(PenOf(RGB(255, 235, 0), 2));
            dc.SelectObject(Hollow());
            dc.Rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
        }
    }
    return true;
}

// The array is static, so the caller must not free it; count receives its length.
const char* const* InfoPictureNames(int& count)
{
    count = static_cast<int>(std::size(kInfoNames));
    return kInfoNames;
}

bool DrawInfoPicture(Surface& out, const std::string& name)
{
    // Names are matched exactly, with case and extension. An unknown name returns false before any
    // surface is created.
    const Colour panel = RGB(50, 54, 48);
    if (name == "BlankboxH.bmp" || name == "BlankboxV.bmp") {
        const bool v = name == "BlankboxV.bmp";
        if (!Make(out, v ? kBlankboxVWidth : kBlankboxHWidth, v ? kBlankboxVHeight : kBlankboxHHeight, panel))
            return false;
        DC dc(&out);
        for (int y = 0; y < out.Height(); y += 6)
            Stroke(dc, Point(0, y), Point(out.Width(), y), RGB(56, 60, 54), 1);
        return true;
    }
    if (name == "TerrainH.bmp" || name == "TerrainV.bmp") {
        const bool v = name == "TerrainV.bmp";
        if (!Make(out, v ? kTerrainVWidth : kTerrainHWidth, v ? kTerrainVHeight : kTerrainHHeight, RGB(96, 110, 70)))
            return false;
        DC dc(&out);
        Bevel(dc, Rect(0, 0, out.Width(), out.Height()), RGB(84, 100, 60), RGB(150, 170, 110), RGB(30, 36, 20));
        return true;
    }
    if (name == "Unitname.bmp") {
        if (!Make(out, kNamePlateWidth, kNamePlateHeight, RGB(30, 30, 30))) return false;
        DC dc(&out);
        Bevel(dc, Rect(0, 0, kNamePlateWidth, kNamePlateHeight), RGB(34, 34, 40), RGB(120, 120, 130), RGB(0, 0, 8));
        return true;
    }
    if (name == "Unknown.bmp") {
        if (!Make(out, kUnknownWidth, kUnknownHeight, kArtKey)) return false;
        DC dc(&out);
        for (int side = 0; side < 2; ++side) {
            // Two question-mark plates on key colour, the left for side 0 and the right for side
            // 1, set in by 8 pixels from the sides of their halves.
            const int w = kUnknownWidth / 2;
            const Rect r(side * w + 8, 6, side * w + w - 8, kUnknownHeight - 4);
            Fill(dc, r, side ? kSide1 : kSide0, kBlack);
            Text(dc, r, "?", kBlack, 30);
        }
        out.SetPixel(0, 0, kArtKey);
        return true;
    }
    // Scroll buttons: "Shift" + Up/Down/Left/Right + U/D/X.
    if (name.rfind("Shift", 0) != 0 || name.size() < 11) return false;
    // Cuts off "Shift" and the four characters of the extension. The minimum length of 11 leaves
    // at least two characters, so back() is valid. "ShiftUpU.bmp" gives the stem "UpU", so the
    // state is U and the direction Up.
    const std::string stem = name.substr(5, name.size() - 5 - 4);
    const char state = stem.back();
    const std::string dirName = stem.substr(0, stem.size() - 1);
    const int dir = dirName == "Up" ? 0 : dirName == "Down" ? 1 : dirName == "Left" ? 2 : dirName == "Right" ? 3 : -1;
    if (dir < 0 || (state != 'U' && state != 'D' && state != 'X')) return false;
    // Up and down buttons share one size, left and right buttons the other.
    const bool vertical = dir < 2;
    if (!Make(out, vertical ? kShiftUpWidth : kShiftLeftWidth, vertical ? kShiftUpHeight : kShiftLeftHeight, panel))
        return false;
    DC dc(&out);
    const Rect r(0, 0, out.Width(), out.Height());
    // State D swaps the light and dark edges, so the button looks pressed in. State X keeps the
    // raised bevel and differs by its grey arrow.
    if (state == 'D')
        Bevel(dc, r, RGB(70, 74, 66), RGB(20, 20, 20), RGB(150, 150, 140));
    else
        Bevel(dc, r, RGB(90, 94, 86), RGB(170, 170, 160), RGB(20, 20, 20));
    ButtonArrow(dc, r, dir, state == 'X' ? RGB(120, 120, 116) : RGB(255, 255, 255));
    return true;
}

bool DrawUnitPicture(Surface& out, int nation, int unitClass, int mobility)
{
    if (!Make(out, kUnitPictureWidth, kUnitPictureHeight, kArtKey)) return false;
    DC dc(&out);
    const Colour body = NationColour(nation);
    const int w = kUnitPictureWidth, h = kUnitPictureHeight;
    // The mobility chooses the body: tracks, wheels, or men on foot for whatever is in neither
    // list.
    const bool tracked = mobility == MobilityPM || mobility == MobilityHT;
    const bool wheeled = mobility == MobilityMOT || mobility == MobilityTRK || mobility == MobilityAC;
    if (tracked || wheeled) {
        Fill(dc, Rect(14, h / 2 - 6, w - 14, h - 14), body, kBlack);
        // These classes get a turret with a gun, but only on a vehicle; on foot the class shows in
        // the code text.
        if (unitClass == ClassARM || unitClass == ClassAT || unitClass == ClassHART) {
            Fill(dc, Rect(w / 2 - 14, h / 2 - 16, w / 2 + 12, h / 2 - 5), body, kBlack);
            Stroke(dc, Point(w / 2 + 12, h / 2 - 11), Point(w - 8, h / 2 - 13), kBlack, 3);
        }
        // The running gear is drawn after the hull and overlaps its lower edge, so hull and tracks
        // or wheels join without a gap.
        if (tracked)
            Fill(dc, Rect(10, h - 16, w - 10, h - 6), RGB(50, 50, 50), kBlack);
        else
            for (int x : {24, w / 2, w - 24}) Round(dc, Point(x, h - 11), 6, RGB(40, 40, 40), kBlack);
    } else {
        // Men on foot: three figures.
        for (int i = 0; i < 3; ++i) {
            // The figures stand 22 pixels apart, the second in the middle of the picture.
            const int x = w / 2 + (i - 1) * 22;
            Round(dc, Point(x, 14), 5, RGB(230, 200, 160), kBlack);
            Fill(dc, Rect(x - 6, 20, x + 7, h - 16), body, kBlack);
            Stroke(dc, Point(x - 3, h - 16), Point(x - 5, h - 4), kBlack, 3);
            Stroke(dc, Point(x + 3, h - 16), Point(x + 5, h - 4), kBlack, 3);
        }
    }
    // A raised barrel laid over the finished body, on vehicles and men alike. ClassHART on a
    // vehicle therefore has both the turret gun and this one.
    if (unitClass == ClassART || unitClass == ClassHART || unitClass == ClassMOR || unitClass == ClassROC)
        Stroke(dc, Point(w / 2, h / 2), Point(w - 10, 6), RGB(30, 30, 30), 4);
    Text(dc, Rect(2, 0, 40, 14), UnitClassCode(unitClass), kWhite, 9, DT_LEFT | DT_TOP);
    // Comes after the other drawing, so nothing can paint over the key-coloured corner.
    out.SetPixel(0, 0, kArtKey);
    return true;
}

bool WriteUnitArt(const std::string& dataFolder, const std::string& oobFile)
{
    // An empty folder stays empty and gives paths relative to the working directory; adding a
    // slash would point them at the root.
    const std::string dir = dataFolder.empty() || dataFolder.back() == '/' ? dataFolder : dataFolder + "/";
    for (int nation = 0; nation < NationCount; ++nation) {
        const std::string folder = dir + NationName(nation) + "/";
        Surface s;
        // The first failure ends the run, and files saved before it stay on disk. The surface is
        // reused, since the draw functions create it afresh.
        if (!DrawNationSheet(s, nation, false) || !Save(folder + NationSheetFileName(kNation2DLarge), s)) return false;
        if (!DrawNationSheet(s, nation, true) || !Save(folder + NationSheetFileName(kNation2DSmall), s)) return false;
        if (!DrawUnitBox(s, nation) || !Save(folder + "Unitbox.bmp", s)) return false;
    }
    for (const char* name : kInfoNames) {
        Surface s;
        if (!DrawInfoPicture(s, name) || !Save(dir + "Info/" + name, s)) return false;
    }
    // Without an order of battle file the unit pictures are skipped, and that counts as success.
    if (oobFile.empty()) return true;
    std::ifstream in(oobFile);
    OrderOfBattle oob;
    // By now the nation and info files are written, so a file that cannot be opened or read
    // returns false but leaves them in place.
    if (!in || !oob.ReadOrderOfBattle(in)) return false;
    bool ok = true;
    // The lambda receives itself as self in order to recurse. The explicit void is needed, because
    // a return type still being deduced cannot be used by the call inside.
    auto walk = [&](auto& self, const OobNodeList& list) -> void {
        for (const OobNodeList::Node* n = list.Head(); n; n = n->next) {
            const OobNode* node = n->value;
            if (const OobUnit* unit = node->AsUnit()) {
                const std::string path = UnitPicturePath(*unit);
                // Aircraft and units without a picture path are passed over and do not count as
                // failures.
                if (unit->IsAircraftClass() || path.empty()) continue;
                Surface s;
                // After a failure the walk goes on, but ok stays false and the short circuit stops
                // further drawing and saving.
                ok = ok && DrawUnitPicture(s, unit->nation, unit->unitClass, unit->mobility) && Save(dir + path, s);
            } else if (const OobOrganization* org = node->AsOrganization()) {
                // Organisations have no picture of their own here; they are descended into,
                // however deep they nest.
                self(self, org->children);
            }
        }
    };
    walk(walk, oob.entries);
    return ok;
}
