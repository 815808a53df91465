#pragma once
// One-pixel polylines of few shapes drawn many times (the hex outlines): each
// shape is rasterised once on a scratch surface, and its pixels are then set
// wherever the shape recurs, within the DC's clip. A whole-pixel shift leaves
// the rasterised pixels as they are, so the picture is the one the DC draws.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/DC.h"

class PolylineStamps {
public:
    // Takes the DC's pen, origin and clip as they stand; the DC draws
    // itself for a pen other than a solid one-pixel line.
    explicit PolylineStamps(DC& dc);

    // As dc.Polyline(points, count).
    void Polyline(const Point* points, int count);

private:
    struct Stamp {
        std::vector<Point> shape;   // the points less the first one
        std::vector<Point> pixels;  // set pixels, from the first point
        Rect box;                   // their bounds, from the first point
        std::uint32_t value = 0;
        bool plain = true;  // false: the DC draws this shape itself
        // The pixels as offsets into rows offsetWidth apart, from the first point.
        std::vector<std::ptrdiff_t> offsets;
        int offsetWidth = 0;
    };
    Stamp* StampOf(const Point* points, int count);

    DC& dc;
    bool usable = false;
    std::vector<Rect> clip;  // device coordinates
    std::vector<Stamp> stamps;
};
