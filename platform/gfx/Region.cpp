/*
 * Keeps a set of pixels in a cairo region and passes set operations on to cairo, converting
 * between Rect, which stores edges, and cairo's rectangles, which store a corner and a size. Each
 * object owns exactly one cairo region, and copying, moving and assigning preserve that, so the
 * methods use the pointer without checking it. Polygons take a longer path: they are filled into a
 * temporary mask, whose runs of set pixels are then gathered into the region.
 */
#include "platform/gfx/Region.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {
cairo_rectangle_int_t ToCairo(const Rect& r)
{
    // Works on a copy, because NormalizeRect changes the rectangle it is called on.
    Rect n = r;
    n.NormalizeRect();
    return cairo_rectangle_int_t{n.left, n.top, n.Width(), n.Height()};
}
}  // namespace

Region::Region() : region(cairo_region_create()) {}
Region::Region(const Rect& r) : region(nullptr)
{
    cairo_rectangle_int_t c = ToCairo(r);
    region = cairo_region_create_rectangle(&c);
}
Region::Region(const Region& other) : region(cairo_region_copy(other.region)) {}
// The source gets a new empty region instead of null, so it can still be used and destroyed.
Region::Region(Region&& other) noexcept : region(other.region) { other.region = cairo_region_create(); }
Region& Region::operator=(const Region& other)
{
    if (this != &other) {
        // Copied before the old region is released, so the new pixels are in hand first.
        cairo_region_t* copy = cairo_region_copy(other.region);
        cairo_region_destroy(region);
        region = copy;
    }
    return *this;
}
Region& Region::operator=(Region&& other) noexcept
{
    if (this != &other) {
        cairo_region_t* mine = region;
        region = other.region;
        // A swap: our former region is released when other is destroyed or assigned a copy.
        other.region = mine;
    }
    return *this;
}
Region::~Region() { cairo_region_destroy(region); }

bool Region::IsEmpty() const { return cairo_region_is_empty(region); }
void Region::SetEmpty() { *this = Region(); }
void Region::SetRect(const Rect& r) { *this = Region(r); }
void Region::Union(const Rect& r)
{
    cairo_rectangle_int_t c = ToCairo(r);
    if (c.width > 0 && c.height > 0) cairo_region_union_rectangle(region, &c);
}
void Region::Union(const Region& other) { cairo_region_union(region, other.region); }
void Region::Intersect(const Rect& r)
{
    cairo_rectangle_int_t c = ToCairo(r);
    cairo_region_intersect_rectangle(region, &c);
}
void Region::Intersect(const Region& other) { cairo_region_intersect(region, other.region); }
void Region::Subtract(const Rect& r)
{
    cairo_rectangle_int_t c = ToCairo(r);
    cairo_region_subtract_rectangle(region, &c);
}
void Region::Subtract(const Region& other) { cairo_region_subtract(region, other.region); }
void Region::Offset(int dx, int dy) { cairo_region_translate(region, dx, dy); }
bool Region::Contains(Point p) const { return cairo_region_contains_point(region, p.x, p.y); }
bool Region::Overlaps(const Rect& r) const
{
    cairo_rectangle_int_t c = ToCairo(r);
    if (c.width <= 0 || c.height <= 0) return false;
    // cairo answers in, part or out; both full and partial cover count as an overlap.
    return cairo_region_contains_rectangle(region, &c) != CAIRO_REGION_OVERLAP_OUT;
}
Rect Region::Bounds() const
{
    cairo_rectangle_int_t c;
    cairo_region_get_extents(region, &c);
    // Right and bottom are exclusive: x 5 with width 10 gives the edges 5 and 15.
    return Rect(c.x, c.y, c.x + c.width, c.y + c.height);
}
std::vector<Rect> Region::Rects() const
{
    std::vector<Rect> out;
    int n = cairo_region_num_rectangles(region);
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t c;
        cairo_region_get_rectangle(region, i, &c);
        out.emplace_back(c.x, c.y, c.x + c.width, c.y + c.height);
    }
    return out;
}
bool Region::operator==(const Region& other) const { return cairo_region_equal(region, other.region); }

Region Region::FromPolygon(std::span<const Point> points, bool winding)
{
    // Rasterised by cairo with the very path a DC fills, so a clip region made
    // from a polygon and the polygon drawn agree pixel for pixel.
    Region out;
    // Fewer than three points enclose no area, so the region stays empty.
    if (points.size() < 3) return out;
    int left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    // Widened before subtracting, as points far apart could overflow int.
    const long long w = static_cast<long long>(right) - left + 1;
    const long long h = static_cast<long long>(bottom) - top + 1;
    // Bounds the mask's memory to 16384 pixels a side and 2^26 in total, so 16384 by 4096 still
    // fits. Larger polygons give an empty region.
    if (w < 1 || h < 1 || w > 16384 || h > 16384 || w * h > (1LL << 26)) return out;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(w), static_cast<int>(h));
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return out;
    }
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    // Shifts vertices to just short of pixel centres. A square from 0 to 10 gets edges at 0.484
    // and 10.484, which take in the centres 0.5 to 9.5, so pixels 0 to 9 are set and 10 is not.
    const double ox = 0.5 - kPathNudge - left, oy = 0.5 - kPathNudge - top;
    cairo_move_to(cr, points[0].x + ox, points[0].y + oy);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + ox, points[i].y + oy);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < h; ++y) {
        // Rows are stride bytes apart, which may exceed w because cairo pads them.
        const unsigned char* row = data + static_cast<long long>(y) * stride;
        int x = 0;
        while (x < w) {
            while (x < w && !row[x]) ++x;
            const int start = x;
            while (x < w && row[x]) ++x;
            // One rectangle per run, moved back to the polygon's place: with left 10, set pixels 2
            // to 4 give start 2 and x 5, so columns 12 to 14.
            if (x > start) out.Union(Rect(left + start, top + y, left + x, top + y + 1));
        }
    }
    // Only now, since data points into the mask's own memory.
    cairo_surface_destroy(mask);
    return out;
}
