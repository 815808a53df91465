#pragma once
// A set of pixels made of rectangles (clip lists, invalid areas). Backed by a
// cairo region; copies are deep.

#include <span>
#include <vector>

#include "platform/core/Geometry.h"

typedef struct _cairo_region cairo_region_t;

// How far paths are moved up and left of exact pixel positions, so that an edge
// never passes exactly through a pixel centre (cairo works in 1/256 pixel).
constexpr double kPathNudge = 1.0 / 64.0;

class Region {
public:
    Region();
    explicit Region(const Rect& r);
    // The pixels inside a polygon, the way a DC fills it: pixel (x, y) belongs
    // when the point (x, y) lies inside (right and bottom edges excluded).
    // winding false: even-odd rule; true: non-zero winding rule.
    static Region FromPolygon(std::span<const Point> points, bool winding = false);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    bool IsEmpty() const;
    void SetEmpty();
    void SetRect(const Rect& r);
    void Union(const Rect& r);
    void Union(const Region& other);
    void Intersect(const Rect& r);
    void Intersect(const Region& other);
    void Subtract(const Rect& r);
    void Subtract(const Region& other);
    void Offset(int dx, int dy);
    bool Contains(Point p) const;
    // True when any pixel of r lies in the region.
    bool Overlaps(const Rect& r) const;
    Rect Bounds() const;
    // The region as disjoint rectangles, in banded order (top to bottom, left to right).
    std::vector<Rect> Rects() const;
    bool operator==(const Region& other) const;

    cairo_region_t* Native() const { return region; }

private:
    cairo_region_t* region;
};
