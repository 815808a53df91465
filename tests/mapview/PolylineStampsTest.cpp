#include "mapview/PolylineStamps.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/Region.h"
#include "platform/gfx/Surface.h"

namespace {

struct Shape {
    std::vector<Point> points;
};

// Hex outlines of a few sizes, a map edge's longer one, a line with a
// zero-length step, steep and flat lines.
const Shape kShapes[] = {
    {{{-6, 0}, {-3, -5}, {3, -5}, {6, 0}}},
    {{{-6, 5}, {-6, 0}, {-3, -5}, {3, -5}, {6, 0}, {3, 5}}},
    {{{-13, 0}, {-7, -11}, {7, -11}, {13, 0}}},
    {{{-3, 5}, {3, 5}}},
    {{{0, 0}, {0, 0}, {9, 2}}},
    {{{0, 0}, {2, 17}, {-1, 30}}},
    {{{0, 0}, {31, -4}}},
};

void Fill(Surface& s, std::uint32_t value)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = value;
}

// Draws every shape at many places, some cut by the clip or the surface's
// edges, once through the stamps and once through the DC alone.
void ExpectSamePixels(const Pen& pen)
{
    Surface expected, stamped;
    ASSERT_TRUE(expected.Create(120, 90));
    ASSERT_TRUE(stamped.Create(120, 90));
    Fill(expected, 0x00808080u);
    Fill(stamped, 0x00808080u);
    Region clip(Rect(5, 4, 70, 60));
    clip.Union(Rect(60, 50, 115, 88));
    DC plain(&expected), stampDc(&stamped);
    for (DC* dc : {&plain, &stampDc}) {
        dc->SelectObject(pen);
        dc->SelectClipRgn(clip);
        dc->SetViewportOrg(-7, 3);
    }
    PolylineStamps stamps(stampDc);
    for (const Shape& shape : kShapes)
        for (int y = -20; y < 100; y += 11)
            for (int x = -20; x < 140; x += 13) {
                std::vector<Point> at = shape.points;
                for (Point& p : at) p = Point(p.x + x, p.y + y);
                plain.Polyline(at.data(), static_cast<int>(at.size()));
                stamps.Polyline(at.data(), static_cast<int>(at.size()));
            }
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            ASSERT_EQ(stamped.Row(y)[x], expected.Row(y)[x]) << "pixel (" << x << ", " << y << ")";
}

TEST(PolylineStamps, DrawTheDcsPixelsForEveryPen)
{
    // Plain one-pixel pens, also of the scratch grounds' colours, and pens
    // the DC keeps drawing itself.
    const Pen pens[] = {
        Pen(PS_SOLID, 1, RGB(40, 90, 160)), Pen(PS_SOLID, 1, RGB(0, 0, 0)),   Pen(PS_SOLID, 1, RGB(255, 255, 255)),
        Pen(PS_INSIDEFRAME, 1, RGB(200, 10, 10)), Pen(PS_SOLID, 2, RGB(10, 200, 10)), Pen(PS_DASH, 1, RGB(0, 0, 90)),
    };
    for (const Pen& pen : pens) {
        SCOPED_TRACE(testing::Message() << "style " << pen.Style() << " width " << pen.Width());
        ExpectSamePixels(pen);
    }
}

}  // namespace
