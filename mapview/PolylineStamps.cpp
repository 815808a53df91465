/*
 * Draws repeated polylines by replaying their pixels. StampOf traces a shape once on scratch
 * surfaces and keeps the pixels it sets, relative to the first point; Polyline then writes them
 * straight into the DC's surface and does the clipping itself. Shapes or pens that do not qualify
 * go to the DC's own Polyline. The clip region is copied at construction and stamps are found by
 * shape alone, so neither pen nor clip may change while the object is in use.
 */
#include "mapview/PolylineStamps.h"

#include <algorithm>

#include "platform/gfx/Surface.h"

PolylineStamps::PolylineStamps(DC& d) : dc(d)
{
    const Pen& pen = dc.GetCurrentPen();
    // Only a solid pen one pixel wide is replayed; with others each call goes straight to the DC
    // and no stamp is built.
    usable = dc.IsDrawable() && pen.Width() == 1 && (pen.Style() == PS_SOLID || pen.Style() == PS_INSIDEFRAME);
    if (usable) clip = dc.GetClipRegion().Rects();
}

namespace {

// A shape the DC draws itself is remembered as such, so it is tried once.
template <typename Stamp>
Stamp* NotPlain(std::vector<Stamp>& stamps, Stamp& s)
{
    s.plain = false;
    s.pixels.clear();
    stamps.push_back(std::move(s));
    return &stamps.back();
}

}  // namespace

// The key is the points' offsets from the first one, so (10,10),(20,15) and (40,30),(50,35) share
// a stamp. The pointer leads into the vector and holds only until the next stamp is added.
PolylineStamps::Stamp* PolylineStamps::StampOf(const Point* points, int count)
{
    const Point first = points[0];
    for (Stamp& s : stamps) {
        if (static_cast<int>(s.shape.size()) != count - 1) continue;
        bool same = true;
        for (int i = 1; i < count && same; ++i) same = points[i] - first == s.shape[static_cast<std::size_t>(i - 1)];
        if (same) return &s;
    }
    Stamp s;
    Rect bounds(0, 0, 0, 0);
    for (int i = 1; i < count; ++i) {
        const Point p = points[i] - first;
        s.shape.push_back(p);
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    // Drawn twice, on two grounds, so that a pen of either ground's colour
    // still shows which pixels it sets.
    const int margin = 2;
    // The margin's outer ring has to stay blank: for offsets 0 to 10 the scratch spans -2 to 12,
    // and pixels are accepted only from -1 to 11.
    const int w = bounds.Width() + 2 * margin + 1, h = bounds.Height() + 2 * margin + 1;
    Surface scratch[2];
    const std::uint32_t ground[2] = {0x00000000u, 0xFFFFFFFFu};
    std::vector<Point> local(s.shape.size() + 1);
    local[0] = Point(0, 0);
    std::copy(s.shape.begin(), s.shape.end(), local.begin() + 1);
    for (int k = 0; k < 2; ++k) {
        if (!scratch[k].Create(w, h)) return NotPlain(stamps, s);
        for (int y = 0; y < h; ++y) std::fill_n(scratch[k].Row(y), w, ground[k]);
        DC scratchDc(&scratch[k]);
        scratchDc.SelectObject(dc.GetCurrentPen());
        scratchDc.SetViewportOrg(margin - bounds.left, margin - bounds.top);
        scratchDc.Polyline(local.data(), count);
    }
    bool valueKnown = false;
    s.box = Rect(0, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = scratch[0].Row(y)[x], b = scratch[1].Row(y)[x];
            // A pixel still showing both grounds was not touched. A pen value of 0 is hidden on
            // the first ground but shows on the second, so it counts as set.
            if (a == ground[0] && b == ground[1]) continue;
            // Set on one ground only, or to two values: not a plain stamp.
            if (a != b) return NotPlain(stamps, s);
            if (valueKnown && a != s.value) return NotPlain(stamps, s);
            s.value = a;
            valueKnown = true;
            const Point p(x - margin + bounds.left, y - margin + bounds.top);
            if (s.pixels.empty()) s.box = Rect(p.x, p.y, p.x + 1, p.y + 1);
            s.box.left = std::min(s.box.left, p.x);
            s.box.top = std::min(s.box.top, p.y);
            s.box.right = std::max(s.box.right, p.x + 1);
            s.box.bottom = std::max(s.box.bottom, p.y + 1);
            s.pixels.push_back(p);
        }
    // The margin must hold every pixel set, or the scratch cut some off.
    if (s.box.left < bounds.left - margin + 1 || s.box.top < bounds.top - margin + 1 ||
        s.box.right > bounds.right + margin || s.box.bottom > bounds.bottom + margin)
        return NotPlain(stamps, s);
    stamps.push_back(std::move(s));
    return &stamps.back();
}

void PolylineStamps::Polyline(const Point* points, int count)
{
    if (!points || count < 2) return;
    Stamp* stamp = usable ? StampOf(points, count) : nullptr;
    if (!stamp || !stamp->plain) {
        dc.Polyline(points, count);
        return;
    }
    Surface& surface = *dc.GetSurface();
    const Point at = dc.LPtoDP(points[0]);
    Rect box = stamp->box;
    box.OffsetRect(at.x, at.y);
    for (const Rect& c : clip) {
        Rect part;
        if (!part.IntersectRect(box, c)) continue;
        const bool whole = part == box;
        if (whole) {
            // Wholly inside: each pixel is one offset from the first point's.
            const int w = surface.Width();
            if (stamp->offsetWidth != w) {
                stamp->offsets.clear();
                for (const Point& p : stamp->pixels)
                    stamp->offsets.push_back(static_cast<std::ptrdiff_t>(p.y) * w + p.x);
                stamp->offsetWidth = w;
            }
            // Rows must lie one after another without gaps. At width 100, pixel (3,-2) has offset
            // -197; from a first point at (10,20), origin 2010, it lands on 1813, which is column
            // 13 of row 18.
            std::uint32_t* const pixels = surface.Row(0);
            const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(at.y) * w + at.x;
            const std::uint32_t value = stamp->value;
            for (const std::ptrdiff_t o : stamp->offsets) pixels[origin + o] = value;
            continue;
        }
        // A box cut by this clip rectangle needs the test for each pixel; other rectangles of the
        // region draw their own parts.
        for (const Point& p : stamp->pixels) {
            const int x = at.x + p.x, y = at.y + p.y;
            if (!part.PtInRect(Point(x, y))) continue;
            surface.Row(y)[x] = stamp->value;
        }
    }
}
