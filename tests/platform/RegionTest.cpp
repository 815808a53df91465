/*
 * Takes a region of two separate squares through union, subtraction, moving and copying, and
 * checks that the gap between them does not count as covered.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Region.h"

TEST(Region, UnionSubtractAndOverlap)
{
    Region r(Rect(0, 0, 10, 10));
    r.Union(Rect(20, 0, 30, 10));
    EXPECT_EQ(r.Bounds(), Rect(0, 0, 30, 10));
    EXPECT_FALSE(r.Contains(Point(15, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 25, 6)));
    // This rectangle fills the gap exactly; sharing an edge is not overlapping.
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 20, 10)));
    r.Subtract(Rect(0, 0, 10, 10));
    EXPECT_EQ(r.Rects().size(), 1u);
    r.Offset(-20, 5);
    EXPECT_EQ(r.Bounds(), Rect(0, 5, 10, 15));
    Region copy = r;
    r.SetEmpty();
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_FALSE(copy.IsEmpty());
}
