#pragma once
// A set of pixels made of rectangles (clip lists, invalid areas). Backed by a
// cairo region; copies are deep.

#include <vector>

#include "platform/core/Geometry.h"

typedef struct _cairo_region cairo_region_t;

class Region {
public:
    Region();
    explicit Region(const Rect& r);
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
