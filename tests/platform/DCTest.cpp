/*
 * Draws through a DC onto small in-memory surfaces and compares the pixels with hand-drawn
 * pictures, with region membership or with cairo's own output. A test usually builds a Canvas,
 * selects pens, brushes, fonts and modes, draws, and reads the surface back as rows of characters,
 * a set of colours or a bounding rectangle. Whatever is selected stays in force for the calls
 * after it, so the order of selecting and drawing decides what a test checks. Drawing takes
 * logical coordinates but the surface is read in device ones, which differ once a viewport origin
 * is set.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/DC.h"
#include "platform/gfx/FontData.h"

namespace {

constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kRed = RGB(255, 0, 0);
constexpr Colour kBlue = RGB(0, 0, 255);

// The surface as rows of characters: '.' background, '#' black, 'R' red, 'B'
// blue, '?' anything else.
std::string Picture(const Surface& s)
{
    std::string out;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            Colour c = s.GetPixel(x, y);
            // Black is compared as plain 0. A blended or otherwise unexpected colour falls through
            // to '?', so it shows up as a mismatch in the picture.
            out += c == kWhite ? '.' : c == 0 ? '#' : c == kRed ? 'R' : c == kBlue ? 'B' : '?';
        }
        // The last row gets its newline too, as in Rows, so the two strings can be compared whole.
        out += '\n';
    }
    return out;
}

std::string Rows(std::initializer_list<const char*> rows)
{
    std::string out;
    for (const char* r : rows) out += std::string(r) + "\n";
    return out;
}

// Right and bottom are exclusive. Because the result is a set, one stray pixel of another colour
// is enough to make a comparison with the expected colours fail.
std::set<Colour> ColoursOf(const Surface& s, Rect r)
{
    std::set<Colour> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.insert(s.GetPixel(x, y));
    return out;
}

// Returns the smallest rectangle around the pixels that differ from the background, with right and
// bottom one past the last such pixel: pixels from (4, 4) to (26, 6) give Rect(4, 4, 27, 7). If no
// pixel differs the result is a default Rect, which tests compare with Rect().
Rect BoundsOfNot(const Surface& s, Colour background)
{
    Rect b;
    // Until a pixel has been found b holds no real corners, and merging with it would pull the
    // bounds towards them.
    bool any = false;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) != background) {
                Rect p(x, y, x + 1, y + 1);
                b = any ? Rect(std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)) : p;
                any = true;
            }
    return b;
}

// A white surface with a DC drawing on it. The surface has to be declared before the DC: members
// are built in declaration order and the DC is given the surface's address.
struct Canvas {
    Surface surface;
    DC dc;
    Canvas(int w, int h) : surface(w, h), dc(&surface) { surface.Fill(kWhite); }
};

}  // namespace

TEST(DC, LinesExcludeTheirLastPixel)
{
    Canvas c(12, 8);
    c.dc.MoveTo(1, 1);
    // Paints columns 1 to 5. The corner pixel (6, 1) is left to the next line, which starts there,
    // so joined lines have no gap and paint no pixel twice.
    c.dc.LineTo(6, 1);   // right
    c.dc.LineTo(6, 5);   // down
    c.dc.MoveTo(10, 6);
    // Leftwards too the end is what is left out: columns 10 down to 3 are black and column 2 stays
    // white.
    c.dc.LineTo(2, 6);   // left
    c.dc.MoveTo(10, 5);
    c.dc.LineTo(10, 1);  // up
    // The position is the end point itself, although its pixel was not painted.
    EXPECT_EQ(c.dc.GetCurrentPosition(), Point(10, 1));
    EXPECT_EQ(Picture(c.surface), Rows({
                                      "............",
                                      ".######.....",
                                      "......#...#.",
                                      "......#...#.",
                                      "......#...#.",
                                      "..........#.",
                                      "...########.",
                                      "............",
                                  }));
}

TEST(DC, SlopedOnePixelLinesHaveOnePixelPerStep)
{
    // Offsets from the centre (16, 16), chosen so that each end stays inside the 32 by 32 surface
    // and no pixel is lost at an edge. The offset (0, 0) is a line of no length, which must paint
    // nothing.
    const Point ends[] = {{15, 3}, {15, 9}, {9, 15}, {3, 15}, {0, 0}, {-10, 4}, {0, -8}};
    for (Point e : ends) {
        Canvas c(32, 32);
        const Point a(16, 16), b(a.x + e.x, a.y + e.y);
        c.dc.MoveTo(a);
        c.dc.LineTo(b);
        // The longer axis sets the number of steps, one pixel for each: the offset (9, 15) takes
        // 15 steps down and (-10, 4) takes 10 to the left.
        const bool xMajor = std::abs(e.x) >= std::abs(e.y);
        const int steps = xMajor ? std::abs(e.x) : std::abs(e.y);
        int count = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (c.surface.GetPixel(x, y) != kWhite) {
                    // A painted pixel must be fully black, so a smoothed line with grey edges
                    // fails here.
                    EXPECT_EQ(c.surface.GetPixel(x, y), 0u);
                    ++count;
                }
        SCOPED_TRACE(testing::Message() << "to " << b.x << "," << b.y);
        EXPECT_EQ(count, steps);
        // With no steps the start is also the left-out end and stays white, so the start cannot be
        // expected black.
        if (steps) {
            EXPECT_EQ(c.surface.GetPixel(a.x, a.y), 0u);
            EXPECT_EQ(c.surface.GetPixel(b.x, b.y), kWhite);
        }
    }
}

TEST(DC, RectangleFramesAndFillsExactPixels)
{
    Canvas c(14, 6);
    // The brush is a temporary, and the rectangle below must still be filled red after it is gone.
    // No pen has been selected yet, so the frame comes from the DC's default one, black and one
    // pixel wide.
    c.dc.SelectObject(Brush(kRed));
    c.dc.Rectangle(0, 0, 5, 4);
    c.dc.SelectStockObject(NULL_PEN);
    // Without a frame the fill covers columns 6 to 8 and rows 0 to 2, although the corners alone
    // would give four columns and four rows.
    c.dc.Rectangle(6, 0, 10, 4);  // no frame: one pixel smaller
    c.dc.SelectObject(Pen(PS_SOLID, 1, kBlue));
    c.dc.SelectStockObject(HOLLOW_BRUSH);
    // The corners are put in order first, giving Rect(10, 2, 13, 6): a blue frame on columns 10 to
    // 12 and rows 2 to 5, with a white middle because the brush is hollow.
    c.dc.Rectangle(Rect(13, 6, 10, 2));  // given upside down
    EXPECT_EQ(Picture(c.surface), Rows({
                                      "#####.RRR.....",
                                      "#RRR#.RRR.....",
                                      "#RRR#.RRR.BBB.",
                                      "#####.....B.B.",
                                      "..........B.B.",
                                      "..........BBB.",
                                  }));
}

TEST(DC, FillsAndFramesAndInversions)
{
    Canvas c(8, 5);
    c.dc.FillRect(Rect(1, 1, 4, 3), Brush(kRed));
    c.dc.FillRect(Rect(0, 0, 8, 5), StockBrush(NULL_BRUSH));  // hollow: nothing
    // The frame is drawn with a brush, not the pen, one pixel wide and inside the rectangle, so it
    // reaches columns 4 and 7 and rows 0 and 4.
    c.dc.FrameRect(Rect(4, 0, 8, 5), Brush(kBlue));
    // Inverting white gives black, which is why the last row starts with two '#'.
    c.dc.InvertRect(Rect(0, 4, 2, 5));
    EXPECT_EQ(Picture(c.surface), Rows({
                                      "....BBBB",
                                      ".RRRB..B",
                                      ".RRRB..B",
                                      "....B..B",
                                      "##..BBBB",
                                  }));
}

TEST(DC, ViewportOriginAndClipMovePixels)
{
    Canvas c(10, 6);
    c.dc.SetViewportOrg(-100, -200);  // logical (100, 200) is device (0, 0)
    // The clip is given in device coordinates and does not move with the viewport. After the
    // subtraction it leaves columns 2 to 4 and 7 to 9.
    Region clip(Rect(2, 0, 10, 6));
    clip.Subtract(Rect(5, 0, 7, 6));
    c.dc.SelectClipRgn(&clip);
    // Logical rows 201 and 202 are device rows 1 and 2. The fill asks for all ten columns and the
    // clip's hole at columns 5 and 6 cuts it in two.
    c.dc.FillSolidRect(Rect(100, 201, 110, 203), kRed);
    c.dc.MoveTo(100, 204);
    c.dc.LineTo(110, 204);
    EXPECT_EQ(c.dc.GetPixel(101, 201), CLR_INVALID);  // clipped away
    EXPECT_EQ(c.dc.GetPixel(102, 201), kRed);
    // SetPixel reports a clipped pixel by returning CLR_INVALID. Logical (100, 200) is device (0,
    // 0), left of the clip, while (103, 200) is device (3, 0), the one 'B' in the picture.
    EXPECT_EQ(c.dc.SetPixel(100, 200, kBlue), CLR_INVALID);
    EXPECT_EQ(c.dc.SetPixel(103, 200, kBlue), kBlue);
    // The clip box is reported in logical coordinates: device (2, 0, 10, 6) moved by (100, 200).
    // Being a single rectangle, it does not show the hole.
    EXPECT_EQ(c.dc.GetClipBox(), Rect(102, 200, 110, 206));
    EXPECT_EQ(Picture(c.surface), Rows({
                                      "...B......",
                                      "..RRR..RRR",
                                      "..RRR..RRR",
                                      "..........",
                                      "..###..###",
                                      "..........",
                                  }));
    // Regions are filled in logical coordinates, inside the clip.
    Region area(Rect(100, 205, 110, 206));
    c.dc.FillRgn(area, Brush(kBlue));
    // Device row 5 was filled across, so these three pixels test left of the clip, inside it and
    // in its hole.
    EXPECT_EQ(c.surface.GetPixel(1, 5), kWhite);
    EXPECT_EQ(c.surface.GetPixel(2, 5), kBlue);
    EXPECT_EQ(c.surface.GetPixel(5, 5), kWhite);
    // IntersectClipRect takes logical coordinates and narrows the clip.
    c.dc.IntersectClipRect(Rect(100, 200, 108, 202));
    // The new rectangle is device (0, 0, 8, 2). The old clip still starts at column 2, so the box
    // keeps 102 on the left and takes the new right and bottom.
    EXPECT_EQ(c.dc.GetClipBox(), Rect(102, 200, 108, 202));
    // A null region removes the clip altogether, and the box becomes the whole surface in logical
    // coordinates.
    c.dc.SelectClipRgn(nullptr);
    EXPECT_FALSE(c.dc.HasClipRgn());
    EXPECT_EQ(c.dc.GetClipBox(), Rect(100, 200, 110, 206));
}

TEST(DC, PolygonFillMatchesPolygonRegion)
{
    // The last shape runs round an outer rectangle and then an inner one in the same direction,
    // joined by an edge that is walked both ways and so cancels out. Points in the middle are
    // enclosed twice: ALTERNATE leaves a hole there and WINDING fills it.
    const std::vector<std::vector<Point>> shapes = {
        {{2, 2}, {20, 4}, {12, 18}},
        {{5, 1}, {14, 1}, {19, 9}, {14, 17}, {5, 17}, {0, 9}},  // a hexagon
        {{1, 1}, {20, 1}, {1, 19}, {20, 19}},                   // self-crossing
        {{3, 3}, {18, 3}, {18, 16}, {3, 16}, {3, 3}, {8, 8}, {13, 8}, {13, 12}, {8, 12}, {8, 8}},
    };
    for (bool winding : {false, true}) {
        for (const auto& shape : shapes) {
            Canvas c(24, 22);
            // With a pen the black outline would cover edge pixels that belong to the region, and
            // the comparison below would fail.
            c.dc.SelectStockObject(NULL_PEN);
            c.dc.SelectObject(Brush(kRed));
            c.dc.SetPolyFillMode(winding ? WINDING : ALTERNATE);
            // The winding pass also shifts the viewport. The region knows nothing of viewports, so
            // it is offset by the same amount before device pixels are compared with it.
            const Point origin = winding ? Point(2, 1) : Point(0, 0);
            c.dc.SetViewportOrg(origin);
            c.dc.Polygon(shape);
            Region region = Region::FromPolygon(shape, winding);
            region.Offset(origin.x, origin.y);
            // Checks both directions at each pixel: red where the region contains the point, and
            // not red anywhere else.
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 24; ++x)
                    ASSERT_EQ(c.surface.GetPixel(x, y) == kRed, region.Contains(Point(x, y)))
                        << "at " << x << "," << y << " winding " << winding << "\n"
                        << Picture(c.surface);
        }
    }
    // A square polygon covers what FillRect of the same corners covers.
    Region square = Region::FromPolygon(std::vector<Point>{{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    // The right and bottom edges are left out, so the corners (1, 1) and (5, 4) cover columns 1 to
    // 4 and rows 1 to 3.
    EXPECT_EQ(square, Region(Rect(1, 1, 5, 4)));
}

TEST(DC, PolygonOutlineClosesAndEllipseStaysInItsBox)
{
    Canvas c(30, 20);
    const Point tri[] = {{2, 2}, {12, 2}, {7, 10}};
    c.dc.SelectStockObject(HOLLOW_BRUSH);
    c.dc.Polygon(tri, 3);
    // The last corner, (7, 10), proves that the outline closes: if a side leaves out its end pixel
    // as LineTo does, that corner is black only when a side back to (2, 2) starts there.
    for (Point p : tri) EXPECT_EQ(c.surface.GetPixel(p.x, p.y), 0u);
    EXPECT_EQ(c.surface.GetPixel(7, 5), kWhite);  // hollow inside

    Canvas e(30, 20);
    e.dc.SelectObject(Brush(kRed));
    e.dc.Ellipse(3, 2, 24, 17);
    // Equality, not mere containment: the outline has to touch all four sides of the box, with
    // right and bottom exclusive.
    EXPECT_EQ(BoundsOfNot(e.surface, kWhite), Rect(3, 2, 24, 17));
    // Black comes from the default pen and red from the brush. Any further colour would mean
    // blended edges.
    EXPECT_EQ(ColoursOf(e.surface, e.surface.Bounds()), (std::set<Colour>{0, kRed, kWhite}));
    EXPECT_EQ(e.surface.GetPixel(13, 9), kRed);
    // Symmetric about its centre lines.
    for (int y = 2; y < 17; ++y)
        for (int x = 3; x < 24; ++x) {
            // The ellipse covers columns 3 to 23 and rows 2 to 16, so the mirror of x is 3 + 23 -
            // x and the mirror of y is 2 + 16 - y.
            EXPECT_EQ(e.surface.GetPixel(x, y), e.surface.GetPixel(26 - x, y)) << x << "," << y;
            EXPECT_EQ(e.surface.GetPixel(x, y), e.surface.GetPixel(x, 18 - y)) << x << "," << y;
        }
}

TEST(DC, WidePensStayNearTheirPath)
{
    Canvas c(30, 12);
    c.dc.SelectObject(Pen(PS_SOLID, 3, kBlue));
    c.dc.MoveTo(5, 5);
    c.dc.LineTo(25, 5);
    // The pen reaches one pixel to each side of the path and past both ends, covering columns 4 to
    // 26 and rows 4 to 6. Unlike a one-pixel line it also covers the end point.
    EXPECT_EQ(BoundsOfNot(c.surface, kWhite), Rect(4, 4, 27, 7));
    EXPECT_EQ(ColoursOf(c.surface, c.surface.Bounds()), (std::set<Colour>{kBlue, kWhite}));
    // Null pens draw nothing but still move.
    Canvas n(10, 10);
    n.dc.SelectStockObject(NULL_PEN);
    n.dc.MoveTo(1, 1);
    // False says that nothing was drawn, not that the call had no effect, as the position checked
    // next shows.
    EXPECT_FALSE(n.dc.LineTo(8, 8));
    EXPECT_EQ(n.dc.GetCurrentPosition(), Point(8, 8));
    EXPECT_EQ(BoundsOfNot(n.surface, kWhite), Rect());
}

TEST(DC, TextUsesOnlyTheTextAndBackgroundColours)
{
    Font font("Arial", 18, FW_BOLD);
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_FALSE(font.LoadedFamily().empty());
    for (int mode : {TRANSPARENT, OPAQUE}) {
        Canvas c(200, 30);
        // The ground is neither the text colour nor the background colour, so a painted text
        // background can be told from untouched surface.
        c.surface.Fill(kRed);
        c.dc.SelectObject(font);
        c.dc.SetTextColor(kBlue);
        c.dc.SetBkColor(kWhite);
        c.dc.SetBkMode(mode);
        ASSERT_TRUE(c.dc.TextOut(4, 3, "Hexes & 51 Axis"));
        const Size ext = c.dc.GetTextExtent("Hexes & 51 Axis");
        EXPECT_EQ(ext.cy, 18);
        EXPECT_GT(ext.cx, 60);
        // The sets must match exactly, so smoothed glyph edges, which would add mixed colours, are
        // ruled out in both modes.
        std::set<Colour> want = {kRed, kBlue};
        if (mode == OPAQUE) want.insert(kWhite);
        EXPECT_EQ(ColoursOf(c.surface, c.surface.Bounds()), want);
        Rect ink = BoundsOfNot(c.surface, kRed);
        Rect box(4, 3, 4 + ext.cx, 3 + ext.cy);
        Rect both;
        // The union equals the box only if the ink lies within it. Equality of ink and box is
        // asked for in OPAQUE mode alone, since there the background fills the box, while bare
        // glyphs may leave margins.
        both.UnionRect(ink, box);
        EXPECT_EQ(both, box) << "ink outside the text box";
        if (mode == OPAQUE) {
            EXPECT_EQ(ink, box);
        }
    }
}


// Widths are kept per font; a kept width must be the one cairo gives, also for
// bytes that turn into the same text and after the kept widths are dropped.
TEST(DC, TextExtentMatchesCairoWhenMeasuredAgain)
{
    Font font("Arial", 14);
    Canvas c(10, 10);
    c.dc.SelectObject(font);
    // Asks cairo afresh each time and so bypasses the widths the font keeps. It has to convert and
    // round just as GetTextExtent is expected to: bytes to UTF-8, then the advance to the nearest
    // whole pixel.
    auto direct = [&](const std::string& text) {
        const std::string utf8 = TextToUtf8(text);
        if (utf8.empty()) return 0;
        cairo_text_extents_t te;
        cairo_scaled_font_text_extents(font.Data()->scaled, utf8.c_str(), &te);
        return static_cast<int>(std::lround(te.x_advance));
    };
    // The two spellings of Méribel, one Latin-1 byte and two UTF-8 bytes, become the same text.
    // "12" and "21" share their digits but are separate strings.
    std::vector<std::string> texts = {"", "1", "11", "12", "21", "7-4-6", "M\xe9ribel", "M\xc3\xa9ribel", "a\tb", "ab", "W W"};
    // Adds "0", "37", "74" and so on up to "184963", so that the second round asks for the first
    // strings again after thousands of others.
    for (int i = 0; i < 5000; ++i) texts.push_back(std::to_string(i * 37));
    for (int round = 0; round < 2; ++round)
        for (const std::string& t : texts) ASSERT_EQ(c.dc.GetTextExtent(t).cx, direct(t)) << t << " round " << round;
    EXPECT_EQ(c.dc.GetTextExtent("12").cy, 14);
}

// Short text is written from pixels kept per font, colour and string; they
// must be what cairo itself writes there, top bytes included, on any
// background, at any place (edges and beyond) and under any clip, the first
// time and after.
TEST(DC, KeptTextPixelsAreCairos)
{
    // The fonts differ in size, weight and slant, so pixels kept for one and used for another
    // would show.
    const Font fonts[] = {Font("Arial", 14), Font("Arial", 36, FW_BOLD), Font("Arial", 16, FW_NORMAL, true)};
    const Colour colours[] = {0, kWhite, RGB(200, 30, 90)};
    const char* texts[] = {"1", "12", "7-4-6", "M\xe9ribel", "Hexes & 51 Axis", " ", "Wj|", "0.5",
                           "A name too long to keep"};
    constexpr int kW = 90, kH = 50;
    // The fixed seed gives the same backgrounds and positions on each run, so a failure can be
    // repeated. Adding or moving a call to random() changes all the cases after it.
    std::mt19937 random(51);
    // Writes the expected pixels with cairo alone, without the DC. A null clip means unclipped,
    // and the rectangles are in surface coordinates.
    auto reference = [](Surface& s, const FontData& f, Colour colour, int x, int y, const std::string& utf8,
                        const std::vector<Rect>* clip) {
        cairo_surface_t* cs = s.CairoSurface();
        // The background was written straight into the pixel memory, which cairo must be told
        // before it draws on top.
        cairo_surface_mark_dirty(cs);
        cairo_t* cr = cairo_create(cs);
        // Keeps clip edges hard. Glyph smoothing does not depend on this setting but on the
        // options held in the scaled font.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // All rectangles go into one path before clipping. Each cairo_clip intersects with the
        // clip before it, so clipping to two separate rectangles in turn would leave nothing.
        if (clip) {
            for (const Rect& r : *clip) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
            cairo_clip(cr);
        }
        cairo_set_scaled_font(cr, f.scaled);
        cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
        // Cairo places text by its baseline and TextOut, by default, by its top, hence the ascent.
        cairo_move_to(cr, x, y + f.ascent);
        cairo_show_text(cr, utf8.c_str());
        cairo_destroy(cr);
        // Completes pending drawing, so that the memory compared later holds it.
        cairo_surface_flush(cs);
    };
    for (const Font& font : fonts) {
        ASSERT_TRUE(font.IsLoaded());
        for (const Colour colour : colours)
            for (const char* text : texts)
                for (int round = 0; round < 6; ++round) {
                    Surface got(kW, kH), want(kW, kH);
                    // Both surfaces start from the same random words, including the top byte of
                    // each pixel, so any byte that TextOut touches wrongly shows in the
                    // comparison.
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x) got.Row(y)[x] = want.Row(y)[x] = static_cast<std::uint32_t>(random());
                    // x runs from -50 to 79 and y from -45 to 44 on a 90 by 50 surface, so text
                    // may start off the left or top edge and run off the right or bottom.
                    const int x = static_cast<int>(random() % 130) - 50, y = static_cast<int>(random() % 90) - 45;
                    // No clip, one rectangle, two apart, and one off the surface.
                    std::vector<Rect> rects;
                    // Six rounds give the kinds 0, 1, 2, 3, 0, 1, so each text is drawn several
                    // times and the later draws can use kept pixels.
                    const int kind = round % 4;
                    if (kind == 1) rects = {Rect(10, 5, 60, 30)};
                    if (kind == 2) rects = {Rect(0, 0, 20, 50), Rect(40, 20, 90, 40)};
                    if (kind == 3) rects = {Rect(100, 0, 120, 10)};
                    DC dc(&got);
                    Region clip;
                    if (kind != 0) {
                        clip = Region(rects[0]);
                        for (std::size_t i = 1; i < rects.size(); ++i) clip.Union(Region(rects[i]));
                        dc.SelectClipRgn(&clip);
                    }
                    dc.SelectObject(font);
                    // Without a background box the glyphs are the sole change, which is all that
                    // reference draws.
                    dc.SetBkMode(TRANSPARENT);
                    dc.SetTextColor(colour);
                    ASSERT_TRUE(dc.TextOut(x, y, text));
                    const std::vector<Rect> inSurface = kind == 0 ? std::vector<Rect>{} : clip.Rects();
                    std::vector<Rect> cut;
                    for (const Rect& r : inSurface) {
                        Rect c;
                        if (c.IntersectRect(r, want.Bounds())) cut.push_back(c);
                    }
                    // Kind 3 starts at column 100 of a 90-pixel surface, so cut is empty and the
                    // reference leaves want as it was. TextOut must then return true and leave got
                    // untouched as well.
                    if (kind == 0 || !cut.empty())
                        reference(want, *font.Data(), colour, x, y, TextToUtf8(text), kind == 0 ? nullptr : &cut);
                    // Compares 90 * 50 * 4 = 18000 bytes in one go, which relies on rows that
                    // follow each other without padding.
                    ASSERT_EQ(std::memcmp(got.Bits(), want.Bits(), static_cast<std::size_t>(kW) * kH * 4), 0)
                        << text << " at " << x << "," << y << " clip kind " << kind << " colour " << colour;
                }
    }
}

TEST(DC, TextAlignmentPlacesTheBox)
{
    Font font("Arial", 16);
    Canvas c(100, 40);
    c.dc.SelectObject(font);
    // The background mode stays at its default, OPAQUE, so the red box marks the whole text cell
    // and not just the glyphs.
    c.dc.SetBkColor(kRed);
    const Size ext = c.dc.GetTextExtent("Minsk");
    const TextMetrics tm = c.dc.GetTextMetrics();
    EXPECT_EQ(tm.height, 16);
    EXPECT_EQ(tm.ascent + tm.descent, 16);
    c.dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    c.dc.TextOut(50, 30, "Minsk");
    Rect box = BoundsOfNot(c.surface, kWhite);
    // Half the width is rounded down and the right edge is built from the left one, so an odd
    // width is not lost: a width of 35 would span 33 to 68.
    EXPECT_EQ(box, Rect(50 - ext.cx / 2, 30 - tm.ascent, 50 - ext.cx / 2 + ext.cx, 30 + tm.descent));

    Canvas r(100, 40);
    r.dc.SelectObject(font);
    r.dc.SetBkColor(kRed);
    r.dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    r.dc.TextOut(90, 35, "Minsk");
    // The given point is the exclusive bottom right corner: the text fills rows 19 to 34 and ends
    // at column 89.
    EXPECT_EQ(BoundsOfNot(r.surface, kWhite), Rect(90 - ext.cx, 35 - 16, 90, 35));
}

TEST(DC, DrawTextFormats)
{
    Font font("Arial", 12);
    Canvas c(200, 100);
    c.dc.SelectObject(font);
    c.dc.SetBkColor(kRed);
    const Size ext = c.dc.GetTextExtent("Unknown");

    // Centred both ways on one line.
    Rect box(10, 10, 110, 40);
    int h = c.dc.DrawText("Unknown", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const int top = 10 + (30 - 12) / 2;
    // The returned height counts from the top of the rectangle to the bottom of the text, so
    // centring adds to it: 9 + 12 = 21 here.
    EXPECT_EQ(h, top - 10 + 12);
    EXPECT_EQ(BoundsOfNot(c.surface, kWhite), Rect(10 + (100 - ext.cx) / 2, top, 10 + (100 - ext.cx) / 2 + ext.cx, top + 12));

    // Right aligned.
    Canvas r(200, 100);
    r.dc.SelectObject(font);
    r.dc.SetBkColor(kRed);
    r.dc.DrawText("Unknown", Rect(0, 0, 150, 20), DT_RIGHT);
    EXPECT_EQ(BoundsOfNot(r.surface, kWhite), Rect(150 - ext.cx, 0, 150, 12));

    // Word break, and the size of the result.
    Rect calc(0, 0, 60, 0);
    const std::string words = "one two three four five";
    // DT_CALCRECT writes the measured size back into the rectangle. With word breaks the width of
    // 60 is kept and the bottom grows by whole lines of 12, at least two for these words.
    h = c.dc.DrawText(words, calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 24);
    EXPECT_EQ(h % 12, 0);
    EXPECT_EQ(calc.bottom, h);
    EXPECT_EQ(calc.right, 60);
    Rect single(0, 0, 0, 0);
    // On a single line the rectangle's zero width is no limit: it grows to the full extent of the
    // text.
    c.dc.DrawText(words, single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single, Rect(0, 0, c.dc.GetTextExtent(words).cx, 12));
    Rect lines(0, 0, 0, 0);
    // "\n" and "\r\n" each end one line, so the text has three lines of 12.
    EXPECT_EQ(c.dc.DrawText("a\nbb\r\nccc", lines, DT_CALCRECT), 36);
    // Prefix marks are dropped unless asked to keep them.
    EXPECT_EQ(c.dc.GetTextExtent("Save As").cx, [&] {
        Rect p(0, 0, 0, 0);
        c.dc.DrawText("Save &As", p, DT_CALCRECT | DT_SINGLELINE);
        return p.right;
    }());

    // Clipped to the rectangle unless DT_NOCLIP.
    Canvas k(200, 40);
    k.dc.SelectObject(font);
    k.dc.SetBkColor(kRed);
    k.dc.DrawText("Unknown", Rect(10, 10, 20, 15), 0);
    // The box of 10 by 5 pixels is smaller than the text, whose background fills it exactly.
    EXPECT_EQ(BoundsOfNot(k.surface, kWhite), Rect(10, 10, 20, 15));
    Canvas n(200, 40);
    n.dc.SelectObject(font);
    n.dc.SetBkColor(kRed);
    n.dc.DrawText("Unknown", Rect(10, 10, 20, 15), DT_NOCLIP);
    EXPECT_EQ(BoundsOfNot(n.surface, kWhite), Rect(10, 10, 10 + ext.cx, 22));
}

TEST(DC, FontsFallBackAndLatin1TextDraws)
{
    for (const char* face : {"MS Sans Serif", "Small Font", "No Such Face At All", "Arial"}) {
        Font f(face, 14, FW_BOLD);
        EXPECT_TRUE(f.IsLoaded()) << face;
        // FaceName keeps the name that was asked for even when another family was loaded in its
        // place; LoadedFamily tells which one.
        EXPECT_EQ(f.FaceName(), face);
    }
    Canvas c(80, 20);
    c.dc.SelectObject(Font("Arial", 14));
    c.dc.SetBkMode(TRANSPARENT);
    // "Mühle" in Latin-1 and in UTF-8 draw the same.
    c.dc.TextOut(0, 0, "M\xfchle");
    // The first picture is copied away because the second spelling is drawn on the same surface
    // after it is wiped.
    Surface latin;
    latin.CopyFrom(c.surface);
    c.surface.Fill(kWhite);
    c.dc.TextOut(0, 0, "M\xc3\xbchle");
    EXPECT_EQ(Picture(c.surface), Picture(latin));
    // Two blank surfaces would also compare equal, so this makes sure that something was drawn.
    EXPECT_NE(BoundsOfNot(c.surface, kWhite), Rect());
    // A Windows-1252 dash is the dash, not a control character.
    EXPECT_EQ(c.dc.GetTextExtent("a\x96" "b"), c.dc.GetTextExtent("a\xe2\x80\x93" "b"));
    // The literals are split because a hex escape takes in all hex digits after it, and b is one.
    EXPECT_GT(c.dc.GetTextExtent("a\x96" "b").cx, c.dc.GetTextExtent("ab").cx);
}

TEST(DC, SavedStatesComeBack)
{
    Canvas c(4, 4);
    c.dc.SetTextColor(kRed);
    const int level = c.dc.SaveDC();
    EXPECT_EQ(level, 1);
    c.dc.SetTextColor(kBlue);
    c.dc.SetViewportOrg(5, 5);
    c.dc.IntersectClipRect(Rect(0, 0, 1, 1));
    c.dc.SaveDC();
    c.dc.SetBkMode(TRANSPARENT);
    // A negative level counts back from the newest save: the background mode returns, while the
    // colour stays blue because it was set before that save.
    EXPECT_TRUE(c.dc.RestoreDC(-1));
    EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(c.dc.GetTextColor(), kBlue);
    // A positive level names a save by the number SaveDC returned, and brings back the colour, the
    // viewport and the absent clip together.
    EXPECT_TRUE(c.dc.RestoreDC(level));
    EXPECT_EQ(c.dc.GetTextColor(), kRed);
    EXPECT_EQ(c.dc.GetViewportOrg(), Point(0, 0));
    EXPECT_FALSE(c.dc.HasClipRgn());
    // Restoring uses up the saved states, so none is left to go back to, and level 3 was not
    // reached at all.
    EXPECT_FALSE(c.dc.RestoreDC(-1));
    EXPECT_FALSE(c.dc.RestoreDC(3));
}

TEST(DC, BlitsBetweenDCs)
{
    Surface sheet(8, 8);
    // Each pixel has its own colour, so a copied pixel tells exactly where it came from.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) sheet.SetPixel(x, y, RGB(x * 30, y * 30, 7));
    DC src(&sheet);
    src.SetViewportOrg(-2, -2);  // logical (2, 2) is the sheet's (0, 0)

    Canvas c(10, 10);
    c.dc.SetViewportOrg(1, 0);
    // Both viewports apply: source (3, 4) is the sheet's (1, 2), and destination (0, 0) is the
    // surface's (1, 0). Three columns are written, which leaves column 4 white.
    ASSERT_TRUE(c.dc.BitBlt(0, 0, 3, 3, &src, 3, 4, SRCCOPY));
    EXPECT_EQ(c.surface.GetPixel(1, 0), sheet.GetPixel(1, 2));
    EXPECT_EQ(c.surface.GetPixel(3, 2), sheet.GetPixel(3, 4));
    EXPECT_EQ(c.surface.GetPixel(4, 0), kWhite);

    // Drawing through a mask: black-where-opaque mask with SRCAND, then the
    // image with its transparent pixels black with SRCPAINT, equals a keyed copy.
    const Colour key = sheet.GetPixel(2, 3);
    Surface mask(8, 8), image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool transparent = sheet.GetPixel(x, y) == key;
            // ANDing with white keeps the destination and ANDing with black clears it. The image
            // is black where the mask is white, so ORing it in changes nothing there.
            mask.SetPixel(x, y, transparent ? kWhite : 0);
            image.SetPixel(x, y, transparent ? 0 : sheet.GetPixel(x, y));
        }
    // The sheet gets a second DC because src has its viewport shifted.
    DC maskDC(&mask), imageDC(&image), sheetDC(&sheet);
    Canvas masked(8, 8), keyed(8, 8);
    masked.surface.Fill(kBlue);
    keyed.surface.Fill(kBlue);
    // The mask has to come first. The other way round, the AND would clear the image just painted.
    masked.dc.BitBlt(0, 0, 8, 8, &maskDC, 0, 0, SRCAND);
    masked.dc.BitBlt(0, 0, 8, 8, &imageDC, 0, 0, SRCPAINT);
    keyed.dc.TransparentBlt(0, 0, 8, 8, &sheetDC, 0, 0, 8, 8, key);
    EXPECT_EQ(Picture(masked.surface), Picture(keyed.surface));
    EXPECT_EQ(keyed.surface.GetPixel(2, 3), kBlue);
    // The pictures above turn the sheet's colours into '?', so they show just the outline; this
    // compares the real colours.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(masked.surface.GetPixel(x, y), keyed.surface.GetPixel(x, y));

    // Source-less operations and the brush.
    Canvas p(4, 1);
    // PATCOPY paints with the selected brush. Operations that do not read a source accept a null
    // one, while SRCCOPY without a source returns false.
    p.dc.SelectObject(Brush(kRed));
    p.dc.BitBlt(0, 0, 2, 1, nullptr, 0, 0, PATCOPY);
    p.dc.BitBlt(2, 0, 1, 1, nullptr, 0, 0, BLACKNESS);
    p.dc.BitBlt(3, 0, 1, 1, nullptr, 0, 0, DSTINVERT);
    EXPECT_EQ(Picture(p.surface), "RR##\n");
    EXPECT_FALSE(p.dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));

    // Scaled copy.
    Canvas s(16, 16);
    ASSERT_TRUE(s.dc.StretchBlt(0, 0, 16, 16, &sheetDC, 0, 0, 8, 8, SRCCOPY));
    // Each source pixel becomes a 2 by 2 block, so halving the coordinates and rounding down gives
    // the source: (2, 5) comes from (1, 2).
    EXPECT_EQ(s.surface.GetPixel(15, 15), sheet.GetPixel(7, 7));
    EXPECT_EQ(s.surface.GetPixel(2, 5), sheet.GetPixel(1, 2));
}

TEST(DC, ScrollingWithinOneDC)
{
    Canvas c(6, 4);
    for (int x = 0; x < 6; ++x) c.dc.FillSolidRect(Rect(x, 0, x + 1, 4), RGB(x, x, x));
    // Source and destination overlap on one surface. A plain left-to-right copy would overwrite
    // column 2 before reading it, so column 4 would get column 0's grey instead of column 2's.
    c.dc.BitBlt(2, 0, 4, 4, &c.dc, 0, 0, SRCCOPY);  // right by 2
    for (int x = 2; x < 6; ++x) EXPECT_EQ(c.surface.GetPixel(x, 1), RGB(x - 2, x - 2, x - 2));
    // The opposite direction has the opposite hazard: here a right-to-left copy would overwrite
    // columns before they are read.
    c.dc.BitBlt(0, 0, 4, 4, &c.dc, 2, 0, SRCCOPY);  // back left by 2
    for (int x = 0; x < 4; ++x) EXPECT_EQ(c.surface.GetPixel(x, 3), RGB(x, x, x));
}

TEST(DC, WithoutASurfaceNothingHappens)
{
    DC dc;
    EXPECT_FALSE(dc.IsDrawable());
    dc.MoveTo(0, 0);
    EXPECT_FALSE(dc.LineTo(5, 5));
    EXPECT_FALSE(dc.Rectangle(0, 0, 5, 5));
    EXPECT_FALSE(dc.TextOut(0, 0, "x"));
    dc.FillSolidRect(Rect(0, 0, 4, 4), kRed);
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    EXPECT_GT(dc.GetTextExtent("x").cy, 0);  // measuring needs no surface
    Surface s(2, 2);
    // SelectSurface returns the surface selected before: null the first time, &s when it is taken
    // off again.
    EXPECT_EQ(dc.SelectSurface(&s), nullptr);
    EXPECT_TRUE(dc.IsDrawable());
    EXPECT_EQ(dc.SelectSurface(nullptr), &s);
}

TEST(DCFocusRect, DottedFrameInsideTheRectangleThatASecondDrawTakesAway)
{
    Surface s(7, 6);
    s.Fill(kWhite);
    DC dc(&s);
    dc.SetViewportOrg(1, 1);
    // Device columns 1..7 (the last one off the surface), rows 1..4; pixels
    // whose device coordinates add up to an even number.
    dc.DrawFocusRect(Rect(0, 0, 7, 4));
    EXPECT_EQ(Picture(s), Rows({".......",
                                ".#.#.#.",
                                ".......",
                                ".#.....",
                                "..#.#.#",
                                "......."}));
    // Dots are inverted pixels at places fixed by device coordinates, so taking the frame away
    // needs the same rectangle and the same viewport origin.
    dc.DrawFocusRect(Rect(0, 0, 7, 4));
    EXPECT_EQ(ColoursOf(s, s.Bounds()), std::set<Colour>{kWhite});
}

TEST(DC, TheClassicDialogFaceIsDejaVuSans)
{
    const Font f("MS Sans Serif", 14);
    ASSERT_TRUE(f.IsLoaded());
    // Needs DejaVu Sans to be available to the font loader; another substitute loads as well but
    // fails here.
    EXPECT_EQ("DejaVu Sans", f.LoadedFamily());
}
