#include "platform/gfx/Region.h"

#include <cairo.h>

namespace {
cairo_rectangle_int_t ToCairo(const Rect& r)
{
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
Region::Region(Region&& other) noexcept : region(other.region) { other.region = cairo_region_create(); }
Region& Region::operator=(const Region& other)
{
    if (this != &other) {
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
    return cairo_region_contains_rectangle(region, &c) != CAIRO_REGION_OVERLAP_OUT;
}
Rect Region::Bounds() const
{
    cairo_rectangle_int_t c;
    cairo_region_get_extents(region, &c);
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
