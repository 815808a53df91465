/*
 * Draws the main window's pictures from lines, rectangles and labels and saves them as bitmaps.
 * WriteFrameArt produces the whole set: it calls the two public drawing functions for the tool
 * bars and the phase strip and the local writers for the day bars, icons and cursors, and stops at
 * the first failure. The tool-bar cells follow the command ids that ToolBarSet returns, so a
 * change to a set changes the picture with it. Phase cells and day bars take their width from the
 * shell's own constants.
 */
#include "tools/artgen/FrameArt.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/core/BitmapResources.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/DC.h"
#include "shell/CoreFrame.h"
#include "shell/GameStatusBar.h"
#include "shell/PhaseDialog.h"
#include "tools/artgen/MapArt.h"

namespace {

constexpr int kButton = 20;
constexpr Colour kWhite = RGB(255, 255, 255);

// One tool-bar picture: a body in the colour of the command's menu and a short label.
struct ButtonArt {
    // Command id as ToolBarSet lists it; ArtOf searches by it.
    unsigned id;
    const char* label;
    Colour colour;
};

constexpr Colour kFileColour = RGB(90, 90, 90);
constexpr Colour kTurnColour = RGB(30, 130, 40);
constexpr Colour kCommandColour = RGB(30, 70, 170);
constexpr Colour kAssaultColour = RGB(180, 30, 30);
constexpr Colour kUnitsColour = RGB(140, 90, 30);
constexpr Colour kAiColour = RGB(120, 40, 150);
constexpr Colour kViewColour = RGB(0, 120, 130);
constexpr Colour kHighlightColour = RGB(210, 120, 0);
constexpr Colour kHelpColour = RGB(170, 150, 0);

// Looked up by id, so the order of the rows has no effect. 1814 has no row because DrawButton
// paints it separately.
const ButtonArt kButtons[] = {
    {101, "N", kFileColour},       {102, "O", kFileColour},       {103, "S", kFileColour},
    {201, ">", kTurnColour},       {305, "T", kCommandColour},    {307, "MC", kCommandColour},
    {308, "D", kCommandColour},    {314, "Ar", kCommandColour},   {315, "Ai", kCommandColour},
    {310, "CB", kCommandColour},   {504, "As", kAssaultColour},   {602, "Rf", kUnitsColour},
    {1107, "AI", kAiColour},       {1701, "+", kViewColour},      {1702, "-", kViewColour},
    {811, "Dv", kViewColour},      {801, "U", kViewColour},       {802, "B", kViewColour},
    {803, "Ob", kViewColour},      {901, "Vs", kViewColour},      {905, "Rh", kViewColour},
    {807, "Ct", kViewColour},      {806, "FS", kViewColour},      {810, "J", kViewColour},
    {1703, "Nx", kViewColour},     {1007, "Fx", kHighlightColour}, {1001, "Sp", kHighlightColour},
    {1002, "MP", kHighlightColour}, {1003, "Br", kHighlightColour}, {1010, "Am", kHighlightColour},
    {1009, "Or", kHighlightColour}, {1601, "?", kHelpColour},
};

// Returns a pointer into the static table, or null for an id without a row. DrawButton then leaves
// the cell white, but the cell still takes up its place in the strip.
const ButtonArt* ArtOf(unsigned id)
{
    for (const ButtonArt& b : kButtons) {
        if (b.id == id) return &b;
    }
    return nullptr;
}

// Centres one line of text in r. The transparent mode lets the body colour already painted there
// show between the letters.
void DrawLabel(DC& dc, const Rect& r, const char* text, int height, Colour c)
{
    const Font font("DejaVu Sans", height, FW_BOLD);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(c);
    dc.DrawText(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The move/fire toggle: an arrow over a crosshair.
void DrawMoveFireButton(DC& dc, int left)
{
    const Pen red(PS_SOLID, 1, RGB(200, 0, 0));
    dc.SelectObject(red);
    dc.SelectStockObject(NULL_BRUSH);
    // The box from 5 to 16 puts the circle's middle at about 10, where the two hair lines cross.
    dc.Ellipse(left + 5, 5, left + 16, 16);
    dc.MoveTo(left + 10, 2);
    dc.LineTo(left + 10, 19);
    dc.MoveTo(left + 2, 10);
    dc.LineTo(left + 19, 10);
    // Drawn last and thicker, so the arrow stays on top of the crosshair. All three strokes start
    // at its tip, (2, 3).
    const Pen blue(PS_SOLID, 2, kCommandColour);
    dc.SelectObject(blue);
    dc.MoveTo(left + 2, 3);
    dc.LineTo(left + 9, 10);
    dc.MoveTo(left + 2, 3);
    dc.LineTo(left + 7, 3);
    dc.MoveTo(left + 2, 3);
    dc.LineTo(left + 2, 8);
}

// Paints the 20 x 20 cell that starts at x = left. The two-pixel margin around the body keeps the
// white of the strip.
void DrawButton(DC& dc, int left, unsigned id)
{
    if (id == 1814) {
        DrawMoveFireButton(dc, left);
        return;
    }
    const ButtonArt* art = ArtOf(id);
    if (art == nullptr) return;
    const Rect body(left + 2, 2, left + 18, 18);
    dc.FillSolidRect(body, art->colour);
    // Labels of two letters get a smaller font to fit the 16 pixel body: "MC" is drawn at height
    // 9, "N" at 12.
    DrawLabel(dc, body, art->label, std::strlen(art->label) > 1 ? 9 : 12, kWhite);
}

// Day bar pictures: 80 pixels wide, as high as the status bar's pane.
bool WriteDayPicture(const std::string& path, int which)
{
    Surface s(kDayBarWidth, 18);
    DC dc(&s);
    // Paints one-pixel rows whose colour changes with y. Over the 18 rows picture 0 goes from
    // (120, 180, 250) to (188, 214, 250). The steps keep the channels within 0 to 255 at this
    // height; a much taller bar would need smaller ones.
    for (int y = 0; y < s.Height(); ++y) {
        Colour c;
        switch (which) {
        case 0: c = RGB(120 + y * 4, 180 + y * 2, 250); break;
        case 1: c = RGB(10, 15, 40 + y * 2); break;
        default: c = RGB(230 - y * 5, 120 + y * 2, 70 + y * 4); break;
        }
        dc.FillSolidRect(Rect(0, y, s.Width(), y + 1), c);
    }
    if (which == 1) {
        for (int x = 3; x < s.Width(); x += 11) s.SetPixel(x, 3 + (x * 7) % 11, RGB(255, 255, 210));
    }
    return SaveBmpFile(path, s);
}

// Indexed by the column of the phase strip, so the order is that of the cells and the count must
// match kCells in DrawPhaseStrip.
const char* const kPhaseTitles[] = {"Turn", "Movement", "Defensive Fire", "Offensive Fire", "Assault"};

// Paints one cell with its corner at (left, top); p picks the title, side the colours and the
// emblem. The bands are fixed: emblem centred on y 40, title from 72 to 104, turn box from 110 to
// 130.
void DrawPhaseCell(DC& dc, int left, int top, int p, int side)
{
    const Colour back = side == 0 ? RGB(120, 30, 25) : RGB(55, 65, 80);
    dc.FillSolidRect(Rect(left, top, left + kPhaseCellWidth, top + kPhaseCellHeight), back);
    const Pen frame(PS_SOLID, 1, RGB(255, 204, 0));
    dc.SelectObject(frame);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(left + 2, top + 2, left + kPhaseCellWidth - 2, top + kPhaseCellHeight - 2);
    // The side's emblem: a star for side 0, a cross for side 1.
    const int cx = left + kPhaseCellWidth / 2, cy = top + 40;
    const Brush emblem(side == 0 ? RGB(230, 40, 30) : RGB(240, 240, 240));
    const Pen edge(PS_SOLID, 1, RGB(20, 20, 20));
    dc.SelectObject(edge);
    dc.SelectObject(emblem);
    if (side == 0) {
        std::vector<Point> star;
        // Ten points 36 degrees apart, starting straight up, with radius 24 for the tips and 10
        // for the notches between them. Point 0 is (cx, cy - 24), point 1 is (cx + 6, cy - 8).
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const int r = i % 2 == 0 ? 24 : 10;
            star.emplace_back(cx + static_cast<int>(std::lround(r * std::cos(a))),
                              cy + static_cast<int>(std::lround(r * std::sin(a))));
        }
        dc.Polygon(star);
    } else {
        dc.Rectangle(cx - 6, cy - 22, cx + 6, cy + 22);
        dc.Rectangle(cx - 22, cy - 6, cx + 22, cy + 6);
    }
    DrawLabel(dc, Rect(left + 4, top + 72, left + kPhaseCellWidth - 4, top + 104), kPhaseTitles[p], 12, kWhite);
    // Room for the turn numbers at y 114: "Turn n of m".
    dc.FillSolidRect(Rect(left + 6, top + 110, left + kPhaseCellWidth - 6, top + 130), RGB(20, 20, 20));
    DrawLabel(dc, Rect(left + 50, top + 112, left + 66, top + 128), "of", 10, RGB(200, 200, 200));
    DrawLabel(dc, Rect(left + 6, top + 112, left + 30, top + 128), "T", 10, RGB(200, 200, 200));
}

bool WriteIcon(const std::string& path, int size)
{
    Surface s(size, size);
    DC dc(&s);
    dc.FillSolidRect(s.Bounds(), RGB(40, 60, 110));
    // The hex scales with the icon: size 32 gives m = 4 and corners from (8, 4) round to (4, 16),
    // size 16 gives m = 2 and half those values.
    const int m = size / 8;
    const std::vector<Point> hex = {{m * 2, m}, {size - m * 2, m}, {size - m, size / 2}, {size - m * 2, size - m},
                                    {m * 2, size - m}, {m, size / 2}};
    const Brush green(RGB(70, 140, 60));
    const Pen edge(PS_SOLID, 1, RGB(20, 50, 20));
    dc.SelectObject(green);
    dc.SelectObject(edge);
    dc.Polygon(hex);
    // The 16 pixel icon goes without the number, which at height 13 would hide most of its hex.
    if (size >= 32) DrawLabel(dc, s.Bounds(), "51", 13, RGB(255, 204, 0));
    return SaveBmpFile(path, s);
}

// Map cursors, hot spot in the middle: 1 a four-way arrow (move), 2 a crosshair (fire).
bool WriteCursor(const std::string& path, int id)
{
    Surface s(32, 32);
    DC dc(&s);
    dc.FillSolidRect(s.Bounds(), kArtKey);
    // The same strokes twice: first white and 4 wide, then black and 2 wide, so that a white rim
    // keeps the cursor visible on dark ground.
    for (int pass = 0; pass < 2; ++pass) {
        const Pen pen(PS_SOLID, pass == 0 ? 4 : 2, pass == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc.SelectObject(pen);
        dc.SelectStockObject(NULL_BRUSH);
        if (id == 1) {
            dc.MoveTo(16, 3);
            dc.LineTo(16, 29);
            dc.MoveTo(3, 16);
            dc.LineTo(29, 16);
            // Each entry is a tip with the ends of its two barbs, drawn as one stroke from barb to
            // tip to barb.
            for (const auto& [tip, a, b] : {std::tuple{Point(16, 3), Point(12, 7), Point(20, 7)},
                                             std::tuple{Point(16, 29), Point(12, 25), Point(20, 25)},
                                             std::tuple{Point(3, 16), Point(7, 12), Point(7, 20)},
                                             std::tuple{Point(29, 16), Point(25, 12), Point(25, 20)}}) {
                dc.MoveTo(a);
                dc.LineTo(tip);
                dc.LineTo(b);
            }
        } else {
            dc.Ellipse(7, 7, 26, 26);
            dc.MoveTo(16, 2);
            dc.LineTo(16, 12);
            dc.MoveTo(16, 21);
            dc.LineTo(16, 31);
            dc.MoveTo(2, 16);
            dc.LineTo(12, 16);
            dc.MoveTo(21, 16);
            dc.LineTo(31, 16);
        }
    }
    s.SetPixel(0, 0, kArtKey);
    return SaveBmpFile(path, s);
}

}  // namespace

// Id 1 is the complete set for width 1024, 2 the reduced set for 800 and 3 the reduced set for
// 640.
bool DrawToolBarBitmap(Surface& out, int bitmapId)
{
    const bool complete = bitmapId == 1;
    const int width = bitmapId == 3 ? 640 : bitmapId == 2 ? 800 : 1024;
    std::vector<unsigned> ids;
    // Separators come as id 0 and get no cell, so cell i belongs to the i-th real button: ids 101,
    // 0, 201 would put 201 at x = 20.
    for (unsigned id : ToolBarSet(complete, width)) {
        if (id != 0) ids.push_back(id);
    }
    if (!out.Create(kButton * static_cast<int>(ids.size()), kButton)) return false;
    out.Fill(kWhite);
    DC dc(&out);
    for (size_t i = 0; i < ids.size(); ++i) DrawButton(dc, kButton * static_cast<int>(i), ids[i]);
    return true;
}

bool DrawPhaseStrip(Surface& out)
{
    constexpr int kCells = 5;
    if (!out.Create(1 + kPhaseCellWidth * kCells, kPhaseCellHeight * 2)) return false;
    out.Fill(RGB(0, 0, 0));
    DC dc(&out);
    for (int side = 0; side < 2; ++side) {
        // 1 - side puts side 1 in the top row at y 0 and side 0 below it. The offset of 1 leaves a
        // black column at the left edge.
        for (int p = 0; p < kCells; ++p) DrawPhaseCell(dc, 1 + kPhaseCellWidth * p, kPhaseCellHeight * (1 - side), p, side);
    }
    return true;
}

bool WriteFrameArt(const std::string& folder)
{
    // An empty folder stays empty and gives paths relative to the current directory; otherwise a
    // slash is added where it is lacking.
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (int id = 1; id <= 3; ++id) {
        Surface s;
        if (!DrawToolBarBitmap(s, id) || !SaveBmpFile(dir + BitmapResourceName(id).Std() + ".bmp", s)) return false;
    }
    // The day pictures take resource ids 4, 5 and 6, right after the tool bars' 1 to 3.
    for (int which = 0; which < 3; ++which) {
        if (!WriteDayPicture(dir + BitmapResourceName(4 + which).Std() + ".bmp", which)) return false;
    }
    Surface strip;
    if (!DrawPhaseStrip(strip) || !SaveBmpFile(dir + "phasebox.bmp", strip)) return false;
    if (!WriteIcon(dir + "ProgramIcon_lg.bmp", 32) || !WriteIcon(dir + "ProgramIcon_sm.bmp", 16)) return false;
    for (int id = 1; id <= 2; ++id) {
        if (!WriteCursor(dir + CursorResourceName(id).Std() + ".bmp", id)) return false;
    }
    return true;
}
