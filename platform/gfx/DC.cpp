/*
 * Draws lines, figures, text and blits onto a selected Surface, steered by one state record of
 * pen, brush, font, colours, origin, clip and position that SaveDC and RestoreDC stack. Callers
 * pass logical coordinates, which are shifted by the origin, while the clip is held in device
 * coordinates. Outlined figures and longer text run between BeginCairo and EndCairo; fills,
 * inversions and blits go straight to the surface, so each cairo session must hand the pixels over
 * and back. DrawText and TextOut measure first, then pass device positions to TextAt, which
 * replays short strings from a per-font store where their effect can be reproduced exactly.
 */
#include "platform/gfx/DC.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/gfx/FontData.h"

namespace {

// Both limits hold per font, because the maps live in FontData. A map that reaches its limit is
// emptied whole rather than trimmed, so no record of use is needed.
constexpr std::size_t kMaxKeptWidths = 4096;
constexpr std::size_t kMaxKeptTexts = 1024;
// Longer strings are names and messages, drawn now and then: cairo draws them.
constexpr std::size_t kMaxKeptTextBytes = 16;

// Paths lie a little up and left of the exact pixel positions: the top and
// left edges of a figure then include their pixels and the bottom and right
// ones exclude them, whatever the rasteriser does with ties.
constexpr double kNudge = kPathNudge;

void SetSource(cairo_t* cr, Colour c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void ApplyClip(cairo_t* cr, const std::vector<Rect>& rects)
{
    cairo_new_path(cr);
    // All rectangles go into one path so that the clip becomes their union. Calling cairo_clip
    // once for each would intersect them, and two separate rectangles would leave nothing.
    for (const Rect& r : rects) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr);
}

// A one-pixel line as a filled band one pixel thick across its major axis:
// exactly one pixel per column (or row), the first point in, the last out.
void FillThinSegment(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    cairo_new_path(cr);
    // Steps along the longer axis. From (0,0) to (3,0) the band runs from just left of 0.5 to just
    // left of 3.5 and takes the centres of columns 0, 1 and 2. Drawn backwards, the shift changes
    // sign and it takes columns 3, 2 and 1, so the starting pixel stays in and the end pixel stays
    // out.
    if (std::fabs(dx) >= std::fabs(dy)) {
        const double s = dx > 0 ? kNudge : -kNudge;
        const double a = x0 + 0.5 - s, b = x1 + 0.5 - s;
        cairo_move_to(cr, a, y0 - kNudge);
        cairo_line_to(cr, b, y1 - kNudge);
        cairo_line_to(cr, b, y1 + 1 - kNudge);
        cairo_line_to(cr, a, y0 + 1 - kNudge);
    } else {
        const double s = dy > 0 ? kNudge : -kNudge;
        const double a = y0 + 0.5 - s, b = y1 + 0.5 - s;
        cairo_move_to(cr, x0 - kNudge, a);
        cairo_line_to(cr, x1 - kNudge, b);
        cairo_line_to(cr, x1 + 1 - kNudge, b);
        cairo_line_to(cr, x0 + 1 - kNudge, a);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

Rect Normalized(int l, int t, int r, int b)
{
    Rect n(l, t, r, b);
    n.NormalizeRect();
    return n;
}

}  // namespace

// The surface is held as a bare pointer outside the saved state, so RestoreDC does not bring back
// an earlier one. The caller keeps the returned pointer if it wants to select it again.
Surface* DC::SelectSurface(Surface* s)
{
    Surface* old = surface;
    surface = s;
    return old;
}

Pen DC::SelectObject(const Pen& pen)
{
    Pen old = state.pen;
    state.pen = pen;
    return old;
}

Brush DC::SelectObject(const Brush& brush)
{
    Brush old = state.brush;
    state.brush = brush;
    return old;
}

Font DC::SelectObject(const Font& font)
{
    Font old = state.font;
    state.font = font;
    return old;
}

// Unlike SelectObject this does not hand back the replaced tool; SaveDC beforehand is one way to
// get it back. Any value not listed as a pen or font is taken as a brush.
void DC::SelectStockObject(StockObject which)
{
    switch (which) {
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: state.pen = StockPen(which); break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: state.font = DefaultFont(); break;
    default: state.brush = StockBrush(which); break;
    }
}

Colour DC::SetTextColor(Colour c)
{
    Colour old = state.textColour;
    state.textColour = c & kColourMask;
    return old;
}

Colour DC::SetBkColor(Colour c)
{
    Colour old = state.bkColour;
    state.bkColour = c & kColourMask;
    return old;
}

int DC::SetBkMode(int mode)
{
    int old = state.bkMode;
    // An unknown mode leaves the setting alone, and the caller still gets the current mode back.
    // SetPolyFillMode works the same way.
    if (mode == TRANSPARENT || mode == OPAQUE) state.bkMode = mode;
    return old;
}

unsigned DC::SetTextAlign(unsigned align)
{
    unsigned old = state.textAlign;
    state.textAlign = align;
    return old;
}

int DC::SetPolyFillMode(int mode)
{
    int old = state.polyFillMode;
    if (mode == ALTERNATE || mode == WINDING) state.polyFillMode = mode;
    return old;
}

// Affects later coordinates only. The clip is already in device coordinates and does not move with
// the origin.
Point DC::SetViewportOrg(int x, int y)
{
    Point old = state.origin;
    state.origin = Point(x, y);
    return old;
}

// The region is taken as device coordinates and is not shifted by the origin, unlike the rectangle
// given to IntersectClipRect. Null removes the clip, which opens the whole surface; an empty
// region is a clip that lets nothing through.
void DC::SelectClipRgn(const Region* region)
{
    if (region) {
        state.clip = *region;
    } else {
        state.clip.reset();
    }
}

void DC::IntersectClipRect(const Rect& r)
{
    Rect d = r;
    d.NormalizeRect();
    d.OffsetRect(state.origin);
    if (state.clip) {
        state.clip->Intersect(d);
    } else {
        state.clip = Region(d);
    }
}

Region DC::GetClipRegion() const
{
    Region r(surface && surface->IsValid() ? surface->Bounds() : Rect());
    if (state.clip) r.Intersect(*state.clip);
    return r;
}

// Converts back to logical coordinates, so the box can be compared with what callers pass to the
// drawing methods. With an origin of (10,5), a device box starting at (10,5) is returned as
// starting at (0,0).
Rect DC::GetClipBox() const
{
    Region r = GetClipRegion();
    if (r.IsEmpty()) return Rect();
    Rect box = r.Bounds();
    box.OffsetRect(-state.origin.x, -state.origin.y);
    return box;
}

// An empty list means that nothing may be drawn, not that there is no clip. The rectangles stay
// within the surface bounds, and the loops that index Row directly depend on that.
std::vector<Rect> DC::ClipRects() const
{
    if (!surface || !surface->IsValid()) return {};
    if (!state.clip) return {surface->Bounds()};
    return GetClipRegion().Rects();
}

int DC::SaveDC()
{
    saved.push_back(state);
    return static_cast<int>(saved.size());
}

// Restoring a level also drops that level and those above it. A level that does not exist returns
// false and changes nothing.
bool DC::RestoreDC(int level)
{
    const int count = static_cast<int>(saved.size());
    // Negative levels count back from the newest. With three saved states, -1 gives 3 and -3 gives
    // 1; 0 stays 0 and is refused.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count) return false;
    state = saved[static_cast<std::size_t>(target - 1)];
    saved.resize(static_cast<std::size_t>(target - 1));
    return true;
}

// Returns null when there is nothing to draw on or the clip is empty, and callers then stop. A
// context that is returned must go to EndCairo, with the same surface still selected.
cairo_t* DC::BeginCairo() const
{
    if (!surface || !surface->IsValid()) return nullptr;
    cairo_surface_t* cs = surface->CairoSurface();
    if (!cs) return nullptr;
    std::vector<Rect> rects;
    if (state.clip) {
        rects = ClipRects();
        if (rects.empty()) return nullptr;
    }
    // Other methods write pixels through the surface without cairo knowing, so cairo is told to
    // drop whatever it has cached before it draws again.
    cairo_surface_mark_dirty(cs);
    cairo_t* cr = cairo_create(cs);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return nullptr;
    }
    // Without antialiasing and with the source operator, a covered pixel takes the exact colour
    // instead of a blend with what was there.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (state.clip) ApplyClip(cr, rects);
    cairo_new_path(cr);
    return cr;
}

void DC::EndCairo(cairo_t* cr) const
{
    cairo_destroy(cr);
    // Finishes pending cairo work, so that code reading or writing the pixel rows next sees the
    // finished drawing.
    cairo_surface_flush(surface->CairoSurface());
}

bool DC::StrokePath(cairo_t* cr, bool closeJoins) const
{
    const Pen& pen = state.pen;
    SetSource(cr, pen.GetColour());
    cairo_set_line_width(cr, pen.Width());
    if (pen.Width() > 1) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Rectangle and Ellipse ask for mitred joins, which keeps the corners of a wide frame
        // square. Polyline and Polygon get round ones.
        cairo_set_line_join(cr, closeJoins ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    } else {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    }
    // Lengths alternate between drawn and skipped, in pixels, and do not grow with the pen width:
    // a dashed line draws 18 and skips 6.
    static const double dash[] = {18, 6};
    static const double dot[] = {3, 3};
    static const double dashDot[] = {9, 6, 3, 6};
    static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (pen.Style()) {
    case PS_DASH: cairo_set_dash(cr, dash, 2, 0); break;
    case PS_DOT: cairo_set_dash(cr, dot, 2, 0); break;
    case PS_DASHDOT: cairo_set_dash(cr, dashDot, 4, 0); break;
    case PS_DASHDOTDOT: cairo_set_dash(cr, dashDotDot, 6, 0); break;
    default: cairo_set_dash(cr, nullptr, 0, 0); break;
    }
    cairo_stroke(cr);
    return true;
}

// Handles solid pens one pixel wide. False means that nothing was drawn and that the caller must
// build a path and use StrokePath instead.
bool DC::StrokeThin(cairo_t* cr, const Point* points, int count, bool closed) const
{
    if (state.pen.Width() != 1 || (state.pen.Style() != PS_SOLID && state.pen.Style() != PS_INSIDEFRAME)) return false;
    SetSource(cr, state.pen.GetColour());
    const double ox = state.origin.x, oy = state.origin.y;
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Point a = points[i];
        // The remainder matters for closed figures: with four points the fourth segment runs from
        // point 3 back to point 0. Since each segment leaves out its end pixel, a corner is
        // painted by the segment that starts there.
        const Point b = points[(i + 1) % count];
        FillThinSegment(cr, a.x + ox, a.y + oy, b.x + ox, b.y + oy);
    }
    return true;
}

Point DC::MoveTo(int x, int y)
{
    Point old = state.position;
    state.position = Point(x, y);
    return old;
}

bool DC::LineTo(int x, int y)
{
    Point from = state.position;
    // The position moves before drawing, so it advances even when a null pen or an empty clip
    // makes Polyline return false.
    state.position = Point(x, y);
    Point pts[2] = {from, Point(x, y)};
    return Polyline(pts, 2);
}

bool DC::Polyline(const Point* points, int count)
{
    if (!points || count < 2 || state.pen.IsNull()) return false;
    cairo_t* cr = BeginCairo();
    if (!cr) return false;
    if (StrokeThin(cr, points, count, false)) {
        EndCairo(cr);
        return true;
    }
    // Puts wide pens on whole pixels. At x = 10 a width of 3 is centred on 10.5 and covers 9 to
    // 12, which is columns 9 to 11; a width of 2 is centred on 10 and covers columns 9 and 10.
    const double half = (state.pen.Width() & 1) ? 0.5 : 0.0;
    const double ox = state.origin.x + half - kNudge;
    const double oy = state.origin.y + half - kNudge;
    cairo_move_to(cr, points[0].x + ox, points[0].y + oy);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + ox, points[i].y + oy);
    StrokePath(cr, false);
    EndCairo(cr);
    return true;
}

bool DC::Polygon(const Point* points, int count)
{
    if (!points || count < 2) return false;
    cairo_t* cr = BeginCairo();
    if (!cr) return false;
    auto path = [&](double shift) {
        const double ox = state.origin.x + shift - kNudge;
        const double oy = state.origin.y + shift - kNudge;
        cairo_new_path(cr);
        cairo_move_to(cr, points[0].x + ox, points[0].y + oy);
        for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + ox, points[i].y + oy);
        cairo_close_path(cr);
    };
    // The fill comes first because the outline overlaps its edge and has to end up on top.
    if (!state.brush.IsNull()) {
        // Vertices lie at pixel centres for the fill. A square from 0 to 4 therefore fills columns
        // 0 to 3, and a thin outline adds column 4.
        path(0.5);
        cairo_set_fill_rule(cr, state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        SetSource(cr, state.brush.GetColour());
        cairo_fill(cr);
    }
    if (!state.pen.IsNull() && !StrokeThin(cr, points, count, true)) {
        path((state.pen.Width() & 1) ? 0.5 : 0.0);
        StrokePath(cr, false);
    }
    EndCairo(cr);
    return true;
}

bool DC::Rectangle(int left, int top, int right, int bottom)
{
    Rect r = Normalized(left, top, right, bottom);
    if (r.Width() < 2 || r.Height() < 2) {
        // Too thin to have an inside: only the frame, if any.
        if (state.pen.IsNull() || r.IsRectEmpty()) return false;
        r.OffsetRect(state.origin);
        std::vector<Rect> clip = ClipRects();
        if (surface) surface->FillRect(r, state.pen.GetColour(), clip);
        return true;
    }
    cairo_t* cr = BeginCairo();
    if (!cr) return false;
    const double x = r.left + state.origin.x;
    const double y = r.top + state.origin.y;
    // Right and bottom are exclusive, so the outline runs along the centres of the outermost
    // pixels. For a rectangle from 0 to 10 it goes from 0.5 to 9.5 and paints columns 0 and 9. The
    // fill alone covers columns 0 to 8, so with a null pen the last row and column stay as they
    // were.
    const double w = r.Width() - 1;
    const double h = r.Height() - 1;
    if (!state.brush.IsNull()) {
        cairo_rectangle(cr, x + 0.5 - kNudge, y + 0.5 - kNudge, w, h);
        SetSource(cr, state.brush.GetColour());
        cairo_fill(cr);
    }
    if (!state.pen.IsNull()) {
        const int pw = state.pen.Width();
        double inset = (pw & 1) ? 0.5 : 0.0;
        double shrink = 0;
        // Moves the whole thickness inside the rectangle. With a width of 3 on 0 to 10, the inset
        // is 1.5 and the span 9 - 2 = 7, so the line runs from 1.5 to 8.5 and the ink covers
        // exactly 0 to 10.
        if (state.pen.Style() == PS_INSIDEFRAME && pw > 1) {
            inset = pw / 2.0;
            shrink = pw - 1;
        }
        cairo_rectangle(cr, x + inset - kNudge, y + inset - kNudge, std::max(0.0, w - shrink),
                        std::max(0.0, h - shrink));
        StrokePath(cr, true);
    }
    EndCairo(cr);
    return true;
}

bool DC::Ellipse(int left, int top, int right, int bottom)
{
    Rect r = Normalized(left, top, right, bottom);
    if (r.Width() < 2 || r.Height() < 2) return Rectangle(r);
    cairo_t* cr = BeginCairo();
    if (!cr) return false;
    // Curves meet pixel centres only at their extremes: no nudge, which keeps
    // the figure symmetric.
    const double cx = (r.left + r.right) / 2.0 + state.origin.x;
    const double cy = (r.top + r.bottom) / 2.0 + state.origin.y;
    const double rx = (r.Width() - 1) / 2.0;
    const double ry = (r.Height() - 1) / 2.0;
    // Fine flattening, so both halves come out alike.
    cairo_set_tolerance(cr, 0.002);
    auto path = [&](double inset) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // A pen wider than the figure can push the radius below zero: width 4 gives a radius of
        // 1.5, and an inside-frame pen of 5 takes off 2. A scale of zero would put the cairo
        // context into an error state, hence the small minimum.
        cairo_scale(cr, std::max(0.01, rx - inset), std::max(0.01, ry - inset));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The scale is undone before stroking; otherwise the pen would be stretched along with the
        // unit circle. The path keeps its shape.
        cairo_restore(cr);
    };
    if (!state.brush.IsNull()) {
        path(0);
        SetSource(cr, state.brush.GetColour());
        cairo_fill(cr);
    }
    if (!state.pen.IsNull()) {
        const int pw = state.pen.Width();
        path(state.pen.Style() == PS_INSIDEFRAME ? (pw - 1) / 2.0 : 0.0);
        StrokePath(cr, true);
    }
    EndCairo(cr);
    return true;
}

void DC::FillRect(const Rect& r, const Brush& brush)
{
    if (brush.IsNull() || !IsDrawable()) return;
    Rect d = r;
    d.OffsetRect(state.origin);
    surface->FillRect(d, brush.GetColour(), ClipRects());
}

void DC::FillSolidRect(const Rect& r, Colour c)
{
    if (!IsDrawable()) return;
    Rect d = r;
    d.OffsetRect(state.origin);
    surface->FillRect(d, c, ClipRects());
}

// The region is moved to device coordinates and cut with the clip once, so its pieces can then be
// filled without a clip list.
void DC::FillRgn(const Region& region, const Brush& brush)
{
    if (brush.IsNull() || !IsDrawable()) return;
    Region d = region;
    d.Offset(state.origin.x, state.origin.y);
    d.Intersect(GetClipRegion());
    for (const Rect& r : d.Rects()) surface->FillRect(r, brush.GetColour());
}

void DC::FrameRect(const Rect& r, const Brush& brush)
{
    if (r.IsRectEmpty()) return;
    FillRect(Rect(r.left, r.top, r.right, r.top + 1), brush);
    FillRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), brush);
    // The side strips leave out the rows already painted by the top and bottom strips.
    FillRect(Rect(r.left, r.top + 1, r.left + 1, r.bottom - 1), brush);
    FillRect(Rect(r.right - 1, r.top + 1, r.right, r.bottom - 1), brush);
}

void DC::InvertRect(const Rect& r)
{
    if (!IsDrawable()) return;
    Rect d = r;
    d.OffsetRect(state.origin);
    for (const Rect& c : ClipRects()) {
        Rect p;
        if (!p.IntersectRect(d, c)) continue;
        for (int y = p.top; y < p.bottom; ++y) {
            std::uint32_t* row = surface->Row(y);
            // Flips the colour bits and clears the bits above them. A second call with the same
            // rectangle brings the colour back, provided that no pixel lies in two clip
            // rectangles.
            for (int x = p.left; x < p.right; ++x) row[x] = (row[x] ^ kColourMask) & kColourMask;
        }
    }
}

void DC::DrawFocusRect(const Rect& r)
{
    if (!IsDrawable() || r.IsRectEmpty()) return;
    Rect d = r;
    d.OffsetRect(state.origin);
    // The pattern follows device coordinates rather than the corner of the rectangle, so drawing
    // the same rectangle again hits the same pixels and removes the frame.
    auto dotted = [](int x, int y) { return ((x + y) & 1) == 0; };
    for (const Rect& c : ClipRects()) {
        Rect p;
        if (!p.IntersectRect(d, c)) continue;
        for (int y = p.top; y < p.bottom; ++y) {
            std::uint32_t* row = surface->Row(y);
            const bool edgeRow = y == d.top || y == d.bottom - 1;
            for (int x = p.left; x < p.right; ++x) {
                if (!edgeRow && x != d.left && x != d.right - 1) {
                    // The loop increment then lands on the right edge column. If that column is
                    // clipped away, the row ends here.
                    x = d.right - 2;  // over the inside of the frame
                    continue;
                }
                if (dotted(x, y)) row[x] = (row[x] ^ kColourMask) & kColourMask;
            }
        }
    }
}

Colour DC::SetPixel(int x, int y, Colour c)
{
    if (!IsDrawable()) return CLR_INVALID;
    Point d = LPtoDP(Point(x, y));
    if (!surface->Bounds().PtInRect(d)) return CLR_INVALID;
    // A pixel outside the surface or the clip is left alone and reported as CLR_INVALID, which
    // lets callers tell a refused write from a stored colour.
    if (state.clip && !state.clip->Contains(d)) return CLR_INVALID;
    surface->SetPixel(d.x, d.y, c);
    return c & kColourMask;
}

Colour DC::GetPixel(int x, int y) const
{
    if (!IsDrawable()) return CLR_INVALID;
    Point d = LPtoDP(Point(x, y));
    if (state.clip && !state.clip->Contains(d)) return CLR_INVALID;
    return surface->GetPixel(d.x, d.y);
}

// ---- text ----


const Font& DC::TextFont() const
{
    if (state.font.IsLoaded()) return state.font;
    // The result is returned by reference, so the substitute must outlive the call. It is created
    // once, on first need.
    static const Font fallback = DefaultFont();
    return fallback;
}

// The width is the rounded pen advance, so trailing spaces count and ink overhanging the ends does
// not. Empty text has no width but still the full line height.
Size DC::GetTextExtent(std::string_view text) const
{
    const FontData* f = TextFont().Data();
    if (!f) return Size();
    std::string utf8 = TextToUtf8(text);
    int width = 0;
    if (!utf8.empty()) {
        // The widths belong to the font data, which several DCs may share, so both the lookup and
        // the insertion happen under its lock.
        std::lock_guard<std::mutex> lock(f->keptLock);
        auto found = f->widths.find(utf8);
        if (found != f->widths.end()) {
            width = found->second;
        } else {
            cairo_text_extents_t te;
            cairo_scaled_font_text_extents(f->scaled, utf8.c_str(), &te);
            width = static_cast<int>(std::lround(te.x_advance));
            if (f->widths.size() >= kMaxKeptWidths) f->widths.clear();
            f->widths.emplace(std::move(utf8), width);
        }
    }
    return Size(width, f->ascent + f->descent);
}

TextMetrics DC::GetTextMetrics() const
{
    TextMetrics tm;
    const FontData* f = TextFont().Data();
    if (!f) return tm;
    tm.ascent = f->ascent;
    tm.descent = f->descent;
    tm.height = f->ascent + f->descent;
    tm.internalLeading = f->internalLeading;
    tm.aveCharWidth = f->aveCharWidth;
    tm.maxCharWidth = f->maxCharWidth;
    return tm;
}

// Takes device coordinates of the top left corner of the line, with the origin and alignment
// already applied. The background goes first, then the glyphs, then the underline and strike-out,
// so that later layers stay visible.
void DC::TextAt(int deviceX, int deviceTop, const std::string& utf8, int width, const std::optional<Region>& extraClip)
{
    const FontData* f = TextFont().Data();
    if (!f || !IsDrawable()) return;
    const int height = f->ascent + f->descent;
    std::optional<Region> keep;
    // The narrower clip is put into the state for a while because ShowTextWithCairo and ClipRects
    // read it from there. The old one is restored at the end, so a return added in between would
    // leave the DC clipped.
    if (extraClip) {
        keep = state.clip;
        Region narrowed = GetClipRegion();
        narrowed.Intersect(*extraClip);
        state.clip = narrowed;
    }
    if (state.bkMode == OPAQUE && width > 0)
        surface->FillRect(Rect(deviceX, deviceTop, deviceX + width, deviceTop + height), state.bkColour, ClipRects());
    if (!utf8.empty()) {
        // The shared pointer keeps the entry alive while it is drawn, even if another caller
        // empties the font's store meanwhile.
        const std::shared_ptr<const KeptText> kept =
            utf8.size() <= kMaxKeptTextBytes ? KeptTextFor(*f, utf8, width) : nullptr;
        if (kept && kept->exact) {
            const Point at(deviceX + kept->origin.x, deviceTop + kept->origin.y);
            if (state.clip) surface->WriteMaskedRows(at, kept->rows, ClipRects(), true);
            else surface->WriteMaskedRows(at, kept->rows, {}, false);
        } else {
            ShowTextWithCairo(*f, deviceX, deviceTop, utf8);
        }
    }
    if ((f->underline || f->strikeOut) && width > 0) {
        // One pixel thick for every full 16 pixels of line height, and at least one: a height of
        // 20 gives 1 and a height of 32 gives 2.
        const int thick = std::max(1, height / 16);
        std::vector<Rect> clip = ClipRects();
        if (f->underline) {
            // With an ascent of 12 and a descent of 4, the underline starts 13 pixels below the
            // top, one below the baseline.
            const int y = deviceTop + f->ascent + std::max(1, f->descent / 3);
            surface->FillRect(Rect(deviceX, y, deviceX + width, y + thick), state.textColour, clip);
        }
        if (f->strikeOut) {
            // Sits a third of the way up the ascent without its internal leading. An ascent of 12
            // with a leading of 3 puts it 9 pixels below the top.
            const int y = deviceTop + f->ascent - (f->ascent - f->internalLeading) / 3;
            surface->FillRect(Rect(deviceX, y, deviceX + width, y + thick), state.textColour, clip);
        }
    }
    if (extraClip) state.clip = keep;
}

bool DC::ShowTextWithCairo(const FontData& f, int deviceX, int deviceTop, const std::string& utf8) const
{
    cairo_t* cr = BeginCairo();
    // An empty clip also ends here and counts as success; false is kept for text that cairo could
    // not draw.
    if (!cr) return true;  // nothing to draw on
    cairo_set_scaled_font(cr, f.scaled);
    SetSource(cr, state.textColour);
    // Cairo places text by its baseline, hence the ascent added to the top.
    cairo_move_to(cr, deviceX, deviceTop + f.ascent);
    cairo_show_text(cr, utf8.c_str());
    // The status has to be read before EndCairo destroys the context.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    EndCairo(cr);
    return drawn;
}

// Finds or builds the recorded effect of a string in the current text colour. The result may have
// exact unset, and that is stored too, so a string that cannot be replayed is not probed again on
// each draw.
std::shared_ptr<const KeptText> DC::KeptTextFor(const FontData& f, const std::string& utf8, int width) const
{
    // The colour is part of the key because the recorded pixels contain it. It takes a fixed four
    // bytes, low byte first, so it cannot run into the text that follows.
    std::string key(4, '\0');
    const Colour colour = state.textColour & kColourMask;
    for (int i = 0; i < 4; ++i) key[static_cast<std::size_t>(i)] = static_cast<char>(colour >> (8 * i));
    key += utf8;
    // Held during the probe drawing as well. The mutex is not recursive, so nothing called below
    // may measure text with this font: GetTextExtent takes the same lock.
    std::lock_guard<std::mutex> lock(f.keptLock);
    if (auto found = f.texts.find(key); found != f.texts.end()) return found->second;

    // The text is drawn on three backgrounds with room on every side: all bits
    // clear, all set, and a scramble. A pixel whose bits each either follow the
    // background or take one value on the first two must do so on the third;
    // ink that reaches the edge of the room, or anything else, leaves the text
    // to cairo.
    auto made = std::make_shared<KeptText>();
    const int height = f.ascent + f.descent;
    // Glyphs may reach beyond their advance width and line height. A 40 by 13 text gets 16 pixels
    // on each side, which makes the probes 72 by 45.
    const int margin = std::max(16, height);
    const int w = std::max(0, width) + 2 * margin, h = height + 2 * margin;
    auto scramble = [](int x, int y) {
        std::uint32_t v = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
        v ^= v >> 15;
        return v * 0x2C1B3C6Du;
    };
    Surface probes[3];
    bool drawn = IsAcceptableSurfaceSize(w, h);
    for (int k = 0; k < 3 && drawn; ++k) {
        Surface& p = probes[k];
        if (!p.Create(w, h)) {
            drawn = false;
            break;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.Row(y)[x] = k == 0 ? 0u : k == 1 ? ~0u : scramble(x, y);
        // A fresh DC is used so that the caller's clip and origin do not affect the recording;
        // just the text colour is carried over.
        DC dc(&p);
        dc.state.textColour = state.textColour;
        drawn = dc.ShowTextWithCairo(f, margin, margin, utf8);
    }
    if (drawn) {
        // Per pixel: keep all ones where the text leaves the pixel alone.
        std::vector<std::uint32_t> keep(static_cast<std::size_t>(w) * h, ~0u), value(keep.size(), 0u);
        Rect ink;
        bool exact = true;
        for (int y = 0; y < h && exact; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t o0 = probes[0].Row(y)[x], o1 = probes[1].Row(y)[x], o2 = probes[2].Row(y)[x];
                // Bits that were 0 on the clear background and 1 on the set one come from the
                // background. An untouched pixel gives all ones, and a fully covered one gives
                // zero.
                const std::uint32_t k = o1 & ~o0;
                // The first test catches blending: a channel that reads 0x40 on clear and 0xBF on
                // set has a bit that went against its background, which no keep mask can express.
                // The second predicts the scrambled result, and the third rejects ink on the
                // border, where some may have been cut off.
                if ((o0 & ~o1) != 0 || ((scramble(x, y) & k) | o0) != o2 ||
                    (k != ~0u && (x == 0 || y == 0 || x == w - 1 || y == h - 1))) {
                    exact = false;
                    break;
                }
                if (k == ~0u) continue;
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                keep[i] = k;
                value[i] = o0;
                ink.UnionRect(ink, Rect(x, y, x + 1, y + 1));
            }
        if (exact) {
            // Text without ink, such as a single space, becomes an exact entry with no rows, so
            // replaying it writes nothing.
            if (ink.IsRectEmpty()) ink = Rect(margin, margin, margin, margin);
            // Relative to the top left corner of the text, and negative where ink hangs out to the
            // left or above.
            made->origin = Point(ink.left - margin, ink.top - margin);
            MaskedRows& rows = made->rows;
            rows.width = ink.Width();
            rows.height = ink.Height();
            for (int y = ink.top; y < ink.bottom; ++y) {
                const std::uint32_t* k = keep.data() + static_cast<std::size_t>(y) * w;
                // Trims untouched pixels from both ends of the row. Untouched ones in the middle
                // stay, with a mask of all ones and a value of zero, and a blank row gets a length
                // of zero.
                int left = ink.left, right = ink.right;
                while (left < right && k[left] == ~0u) ++left;
                while (right > left && k[right - 1] == ~0u) --right;
                rows.left.push_back(left - ink.left);
                rows.right.push_back(right - ink.left);
                rows.offset.push_back(static_cast<int>(rows.keep.size()));
                rows.keep.insert(rows.keep.end(), k + left, k + right);
                rows.value.insert(rows.value.end(), value.data() + static_cast<std::size_t>(y) * w + left,
                                  value.data() + static_cast<std::size_t>(y) * w + right);
            }
            made->exact = true;
        }
    }
    if (f.texts.size() >= kMaxKeptTexts) f.texts.clear();
    f.texts.emplace(std::move(key), made);
    return made;
}

bool DC::TextOut(int x, int y, std::string_view text)
{
    if (!IsDrawable()) return false;
    const FontData* f = TextFont().Data();
    if (!f) return false;
    std::string utf8 = TextToUtf8(text);
    const int width = GetTextExtent(text).cx;
    Point d = LPtoDP(Point(x, y));
    // TA_CENTER and TA_BASELINE serve as masks here, which relies on their containing the bits of
    // TA_RIGHT and TA_BOTTOM. Other values keep the point as the left or top edge.
    switch (state.textAlign & TA_CENTER) {
    case TA_CENTER: d.x -= width / 2; break;
    case TA_RIGHT: d.x -= width; break;
    default: break;
    }
    switch (state.textAlign & TA_BASELINE) {
    case TA_BASELINE: d.y -= f->ascent; break;
    case TA_BOTTOM: d.y -= f->ascent + f->descent; break;
    default: break;
    }
    TextAt(d.x, d.y, utf8, width, std::nullopt);
    return true;
}

namespace {

// "&&" is "&", a single "&" is dropped (it marks a menu mnemonic).
std::string StripPrefixes(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

std::string ExpandTabs(std::string_view s)
{
    std::string out;
    for (char c : s) {
        if (c == '\t') {
            // Writes at least one space and stops at a multiple of 8 bytes: "ab" and a tab give 6
            // spaces, while a tab after 8 bytes gives 8 more.
            do out.push_back(' ');
            while (out.size() % 8 != 0);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

int DC::DrawText(std::string_view text, const Rect& rect, unsigned format)
{
    Rect copy = rect;
    // Measuring would change just the copy and draw nothing, so that flag is removed. The copy is
    // not const, which selects the overload below.
    return DrawText(text, copy, format & ~static_cast<unsigned>(DT_CALCRECT));
}

// Splits the text into paragraphs, wraps and measures them into lines, then either reports the
// size or draws each line through TextAt. Without a drawable surface it still returns the total
// height.
int DC::DrawText(std::string_view text, Rect& rect, unsigned format)
{
    const FontData* f = TextFont().Data();
    if (!f) return 0;
    const int lineHeight = f->ascent + f->descent;
    const int boxWidth = rect.Width();

    // Paragraphs, then lines.
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : text)
            if (c != '\r' && c != '\n') one.push_back(c);
        paragraphs.push_back(one);
    } else {
        std::string cur;
        for (char c : text) {
            if (c == '\r') continue;
            if (c == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(c);
            }
        }
        // Added even when empty, so empty text counts as one line and "a" followed by a newline as
        // two.
        paragraphs.push_back(cur);
    }
    struct Line {
        std::string utf8;
        int width;
    };
    std::vector<Line> lines;
    int widest = 0;
    auto measure = [&](const std::string& s) { return GetTextExtent(s).cx; };
    for (std::string p : paragraphs) {
        // Tabs are expanded before the prefixes go, so an ampersand that is later dropped still
        // counts towards the tab column.
        if (format & DT_EXPANDTABS) p = ExpandTabs(p);
        if (!(format & DT_NOPREFIX)) p = StripPrefixes(p);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            // Greedy: as many words as fit; a word wider than the box stands alone.
            std::string line;
            std::size_t i = 0;
            bool any = false;
            while (i < p.size()) {
                // A token is a word together with the spaces before it: "ab cd ef" gives "ab", "
                // cd" and " ef". If the third does not fit, the first line is "ab cd" and the next
                // starts with "ef", without its space.
                std::size_t start = i;
                while (i < p.size() && p[i] == ' ') ++i;
                while (i < p.size() && p[i] != ' ') ++i;
                std::string token = p.substr(start, i - start);
                std::string candidate = line + token;
                if (!line.empty() && measure(candidate) > boxWidth) {
                    lines.push_back({TextToUtf8(line), measure(line)});
                    widest = std::max(widest, lines.back().width);
                    std::size_t first = token.find_first_not_of(' ');
                    line = first == std::string::npos ? std::string() : token.substr(first);
                } else {
                    line = candidate;
                }
                any = true;
            }
            // An empty paragraph still yields a line and so keeps its height. A line left empty
            // because trailing spaces were dropped at a break does not.
            if (!line.empty() || !any) {
                lines.push_back({TextToUtf8(line), measure(line)});
                widest = std::max(widest, lines.back().width);
            }
        } else {
            lines.push_back({TextToUtf8(p), measure(p)});
            widest = std::max(widest, lines.back().width);
        }
    }
    const int total = lineHeight * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        // When wrapping, the given width stays unless a word is wider than the box; otherwise the
        // right edge fits the widest line.
        if (!(format & DT_WORDBREAK) || widest > boxWidth) rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    if (!IsDrawable()) return total;

    int y = rect.top;
    int result = total;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect.top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rect.bottom - lineHeight;
        // For a single line the result reaches from the top of the rectangle to the bottom of the
        // text. A 16 pixel line centred in a height of 30 starts at 7, and the result is 23.
        result = y - rect.top + lineHeight;
    }
    std::optional<Region> clip;
    if (!(format & DT_NOCLIP)) {
        Rect d = rect;
        d.NormalizeRect();
        d.OffsetRect(state.origin);
        // Kept in device coordinates, as TextAt cuts it with the current clip for each line.
        clip = Region(d);
    }
    for (const Line& line : lines) {
        int x = rect.left;
        if (format & DT_CENTER) x = rect.left + (boxWidth - line.width) / 2;
        else if (format & DT_RIGHT) x = rect.right - line.width;
        Point d = LPtoDP(Point(x, y));
        TextAt(d.x, d.y, line.utf8, line.width, clip);
        y += lineHeight;
    }
    return result;
}

// ---- blits ----

bool DC::BitBlt(int x, int y, int width, int height, const DC* src, int xSrc, int ySrc, RasterOp rop)
{
    if (!IsDrawable() || width <= 0 || height <= 0) return false;
    Rect d(x, y, x + width, y + height);
    d.OffsetRect(state.origin);
    std::vector<Rect> clip = ClipRects();
    // These operations need no source, so they are settled before the source is checked and work
    // with a null one.
    switch (rop) {
    case PATCOPY:
        if (state.brush.IsNull()) return false;
        surface->FillRect(d, state.brush.GetColour(), clip);
        return true;
    case BLACKNESS: surface->FillRect(d, 0, clip); return true;
    case WHITENESS: surface->FillRect(d, kColourMask, clip); return true;
    // Passes the logical rectangle, because InvertRect adds the origin itself; passing the shifted
    // one would move it twice.
    case DSTINVERT: InvertRect(Rect(x, y, x + width, y + height)); return true;
    default: break;
    }
    if (!src || !src->IsDrawable()) return false;
    BlitOp op = BlitOp::Copy;
    switch (rop) {
    case SRCAND: op = BlitOp::And; break;
    case SRCPAINT: op = BlitOp::Or; break;
    case SRCINVERT: op = BlitOp::Xor; break;
    case NOTSRCCOPY: op = BlitOp::NotCopy; break;
    // SRCCOPY and any operation not listed end up as a plain copy.
    default: break;
    }
    Point s = src->LPtoDP(Point(xSrc, ySrc));
    return surface->BlitEx(d, *src->surface, s, op, nullptr, clip, true);
}

bool DC::StretchBlt(int x, int y, int width, int height, const DC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, RasterOp rop)
{
    // Equal sizes go to BitBlt, which knows the other raster operations. Real scaling is limited
    // to SRCCOPY and returns false for the rest.
    if (width == srcWidth && height == srcHeight) return BitBlt(x, y, width, height, src, xSrc, ySrc, rop);
    if (rop != SRCCOPY || !IsDrawable() || !src || !src->IsDrawable()) return false;
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return false;
    Rect d(x, y, x + width, y + height);
    d.OffsetRect(state.origin);
    Rect s(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight);
    s.OffsetRect(src->state.origin);
    Region clip = GetClipRegion();
    // The null key means that no source colour is left out, which is the difference from
    // TransparentBlt.
    return surface->StretchBlitKeyed(d, *src->surface, s, nullptr, &clip);
}

// Equal sizes take the scaling path too, since BitBlt has no way to pass a key colour. Source and
// destination are each shifted by the origin of their own DC.
bool DC::TransparentBlt(int x, int y, int width, int height, const DC* src, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, Colour key)
{
    if (!IsDrawable() || !src || !src->IsDrawable()) return false;
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return false;
    Rect d(x, y, x + width, y + height);
    d.OffsetRect(state.origin);
    Rect s(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight);
    s.OffsetRect(src->state.origin);
    Region clip = GetClipRegion();
    return surface->StretchBlitKeyed(d, *src->surface, s, &key, &clip);
}
