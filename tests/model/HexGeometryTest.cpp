#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "model/HexGeometry.h"

namespace {

constexpr int U = Direction::Up, UR = Direction::UpRight, DR = Direction::DownRight,
              D = Direction::Down, DL = Direction::DownLeft, UL = Direction::UpLeft,
              NONE = Direction::None;

}  // namespace

TEST(HexGeometry, ScanVisitsSixDirectionsClockwise)
{
    std::vector<int> seen;
    for (Direction d = 1; d.IsValidDirection(); d.NextDirection()) seen.push_back(d.Value());
    EXPECT_EQ(seen, (std::vector<int>{U, UR, DR, D, DL, UL}));
}

TEST(HexGeometry, DirectionOperations)
{
    EXPECT_EQ(Direction(UL).RotateDirection(1).Value(), U);
    EXPECT_EQ(Direction(U).RotateDirection(-1).Value(), UL);
    EXPECT_EQ(Direction(NONE).RotateDirection(3).Value(), NONE);
    EXPECT_EQ(Direction(UR).RotateDirection(9).Value(), DL);
    EXPECT_EQ(Direction(D).RotateDirection(0).Value(), D);
    EXPECT_EQ(Direction(U).OppositeDirection().Value(), D);
    EXPECT_EQ(Direction(DR).OppositeDirection().Value(), UL);
    EXPECT_EQ(Direction(3).OppositeDirection().Value(), NONE);
    EXPECT_EQ(Direction(NONE).ClockwiseDirection().Value(), NONE);
    EXPECT_EQ(Direction(U).CounterClockwiseDirection().Value(), UL);

    EXPECT_EQ(DirectionFromIndex(-3).Value(), U);
    EXPECT_EQ(DirectionFromIndex(3).Value(), D);
    EXPECT_EQ(DirectionFromIndex(9).Value(), NONE);
    EXPECT_EQ(DirectionIndex(3), 6);
    EXPECT_EQ(DirectionIndex(UL), 5);

    EXPECT_TRUE(Direction(U).DirectionName() == "Up");
    EXPECT_TRUE(Direction(DL).DirectionName() == "Down Left");
    EXPECT_TRUE(Direction(NONE).DirectionName() == "No");
    EXPECT_TRUE(Direction(7).DirectionName() == "No");

    std::stringstream s;
    Direction(DR).WriteDirection(s);
    s << ' ';
    Direction r;
    r.ReadDirection(s);
    EXPECT_EQ(r.Value(), DR);
}

TEST(HexGeometry, DirectionSet)
{
    DirectionSet s;
    EXPECT_TRUE(s.DirectionSetEmpty());
    s.AddDirections(U | D);
    EXPECT_TRUE(s.HasDirection(Direction(U)));
    EXPECT_TRUE(s.HasDirection(UR | D));  // any of the given directions
    EXPECT_FALSE(s.HasDirection(UR | UL));
    s.RemoveDirections(U);
    EXPECT_EQ(s.Mask(), static_cast<unsigned>(D));

    std::istringstream in(" !)_");
    std::vector<unsigned> masks;
    DirectionSet c;
    while (c.ReadDirectionSetChar(in)) masks.push_back(c.Mask());
    EXPECT_EQ(masks, (std::vector<unsigned>{0, 1, 9, 63}));
}

TEST(HexGeometry, HexDistance)
{
    struct Case { int x0, y0, x1, y1, d; };
    const Case cases[] = {
        {0, 0, 1, 0, 1}, {0, 0, 1, 1, 1}, {1, 1, 2, 0, 1}, {1, 1, 2, 2, 2},
        {0, 0, 4, 0, 4}, {2, 5, 2, 1, 4}, {3, 3, 3, 3, 0}, {5, 5, 0, 0, 7},
        {0, 0, 5, 5, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexDistance(c.x0, c.y0, c.x1, c.y1), c.d) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        EXPECT_EQ(HexDistance(c.x1, c.y1, c.x0, c.y0), c.d);
    }
}

TEST(HexGeometry, NeighboursAgreeWithDistanceAndDirectionTo)
{
    for (int x = 1; x < 5; ++x)
        for (int y = 1; y < 5; ++y)
            for (Direction d = 1; d.IsValidDirection(); d.NextDirection()) {
                Pair n;
                ASSERT_TRUE(NeighborHexIn(d, x, y, 10, 10, n));
                EXPECT_EQ(HexDistance(x, y, n.x, n.y), 1);
                EXPECT_EQ(DirectionTo(x, y, n.x, n.y), d);
                Pair back;
                ASSERT_TRUE(NeighborHexIn(d.OppositeDirection(), n.x, n.y, 10, 10, back));
                EXPECT_EQ(back, (Pair{x, y}));
            }
    EXPECT_EQ(DirectionTo(2, 3, 3, 3).Value(), UR);
    EXPECT_EQ(DirectionTo(3, 3, 4, 3).Value(), DR);
    EXPECT_EQ(DirectionTo(2, 3, 4, 3).Value(), NONE);
    EXPECT_EQ(DirectionTo(2, 3, 2, 3).Value(), NONE);
}

// The table for hexes on a map against the arithmetic, over every pair of
// hexes of a small map, its edges and corners, far pairs and a large map's corner.
TEST(HexGeometry, DirectionOnMapMatchesDirectionTo)
{
    for (int x0 = 0; x0 < 6; ++x0)
        for (int y0 = 0; y0 < 6; ++y0)
            for (int x1 = 0; x1 < 6; ++x1)
                for (int y1 = 0; y1 < 6; ++y1)
                    ASSERT_EQ(DirectionOnMap(x0, y0, x1, y1), DirectionTo(x0, y0, x1, y1))
                        << x0 << "," << y0 << " to " << x1 << "," << y1;
    for (const int x : {998, 999})
        for (const int y : {998, 999})
            EXPECT_EQ(DirectionOnMap(999, 999, x, y), DirectionTo(999, 999, x, y));
    EXPECT_EQ(DirectionOnMap(0, 0, 999, 999).Value(), NONE);
}

TEST(HexGeometry, NeighborHexInMapEdges)
{
    Pair n{-9, -9};
    EXPECT_FALSE(NeighborHexIn(UR, 1, 0, 10, 10, n));
    EXPECT_FALSE(NeighborHexIn(UL, 1, 0, 10, 10, n));
    ASSERT_TRUE(NeighborHexIn(UR, 0, 0, 10, 10, n));
    EXPECT_EQ(n, (Pair{1, 0}));
    EXPECT_FALSE(NeighborHexIn(DR, 0, 9, 10, 10, n));
    EXPECT_FALSE(NeighborHexIn(DL, 2, 9, 10, 10, n));
    EXPECT_TRUE(NeighborHexIn(DR, 1, 9, 10, 10, n));
    EXPECT_FALSE(NeighborHexIn(UR, 9, 5, 10, 10, n));
    EXPECT_FALSE(NeighborHexIn(UL, 0, 5, 10, 10, n));
    EXPECT_FALSE(NeighborHexIn(U, 3, 0, 10, 10, n));
    EXPECT_FALSE(NeighborHexIn(D, 3, 9, 10, 10, n));
    EXPECT_FALSE(NeighborHexIn(NONE, 3, 3, 10, 10, n));
    EXPECT_FALSE(NeighborHexIn(3, 3, 3, 10, 10, n));
}

// The neighbour by the rule of each direction's own edges, written out case
// by case: only the edges a step moves toward are tested, so a hex off the
// map still has neighbours along them.
bool ReferenceNeighbor(int d, int x, int y, int columns, int rows, Pair& hex)
{
    const bool odd = (x & 1) != 0;
    switch (d) {
    case U:
        if (y <= 0) return false;
        hex = {x, y - 1};
        return true;
    case D:
        if (y >= rows - 1) return false;
        hex = {x, y + 1};
        return true;
    case UR:
        if (x >= columns - 1 || (odd && y <= 0)) return false;
        hex = {x + 1, odd ? y - 1 : y};
        return true;
    case DR:
        if (x >= columns - 1 || (!odd && y >= rows - 1)) return false;
        hex = {x + 1, odd ? y : y + 1};
        return true;
    case DL:
        if (x <= 0 || (!odd && y >= rows - 1)) return false;
        hex = {x - 1, odd ? y : y + 1};
        return true;
    case UL:
        if (x <= 0 || (odd && y <= 0)) return false;
        hex = {x - 1, odd ? y - 1 : y};
        return true;
    default:
        return false;
    }
}

// Every direction value near the six and beyond, from hexes on, at and off
// the edges of maps down to none and negative sizes.
TEST(HexGeometry, NeighborHexInMatchesEachEdgeRule)
{
    std::vector<int> values;
    for (int d = -2; d <= 130; ++d) values.push_back(d);
    for (const int d : {255, 256, 1 << 20, 1 << 30, -64, static_cast<int>(0x80000000u), 0x7fffffff})
        values.push_back(d);
    for (const int columns : {-3, 0, 1, 2, 5})
        for (const int rows : {-2, 0, 1, 3, 6})
            for (int x = -3; x <= 7; ++x)
                for (int y = -3; y <= 8; ++y)
                    for (const int d : values) {
                        Pair got{-99, -99}, want{-99, -99};
                        const bool ok = NeighborHexIn(d, x, y, columns, rows, got);
                        ASSERT_EQ(ok, ReferenceNeighbor(d, x, y, columns, rows, want))
                            << d << " from " << x << "," << y << " on " << columns << "x" << rows;
                        EXPECT_EQ(got, want);
                    }
}

TEST(HexGeometry, Centres)
{
    EXPECT_DOUBLE_EQ(HexCentreX(2, 7), 2 * 0.8660254037844386);
    EXPECT_EQ(HexCentreY(2, 7), 7.5);
    EXPECT_EQ(HexCentreY(3, 7), 7.0);
    double slope, intercept;
    LineThroughHexes(0, 0, 2, 0, slope, intercept);
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(intercept, 0.5);
}

TEST(HexGeometry, HeadingTo)
{
    struct Case { int x0, y0, x1, y1, a, b; };
    const Case cases[] = {
        {2, 5, 4, 5, UR, DR}, {2, 5, 3, 5, UR, UR}, {2, 5, 2, 5, NONE, NONE},
        {3, 5, 4, 5, DR, DR}, {2, 5, 0, 5, DL, UL}, {2, 5, 1, 5, UL, UL},
        {3, 5, 2, 5, DL, DL}, {2, 5, 2, 1, U, U}, {2, 5, 2, 9, D, D},
        // The borders one column right of an even column: U = 1, L = 2.
        {2, 5, 3, 4, U, UR}, {2, 5, 3, 3, U, U}, {2, 5, 3, 7, DR, D},
        {2, 5, 3, 6, DR, DR}, {2, 5, 3, 8, D, D},
        {2, 5, 1, 4, UL, U}, {2, 5, 1, 7, D, DL}, {2, 5, 1, 6, DL, DL},
    };
    for (const Case& c : cases) {
        Direction a, b;
        HeadingTo(c.x0, c.y0, c.x1, c.y1, a, b);
        EXPECT_EQ(a.Value(), c.a) << c.x1 << "," << c.y1;
        EXPECT_EQ(b.Value(), c.b) << c.x1 << "," << c.y1;
    }
}

TEST(HexGeometry, InDirectionSector)
{
    for (Direction d = 1; d.IsValidDirection(); d.NextDirection())
        EXPECT_TRUE(InDirectionSector(4, 4, d, 4, 4));
    EXPECT_FALSE(InDirectionSector(4, 4, NONE, 4, 4));
    EXPECT_FALSE(InDirectionSector(4, 4, NONE, 4, 1));
    // From (4, 4): column 6 reaches rows 3..5 in two steps.
    EXPECT_TRUE(InDirectionSector(4, 4, U, 6, 3));
    EXPECT_FALSE(InDirectionSector(4, 4, U, 6, 4));
    EXPECT_TRUE(InDirectionSector(4, 4, UR, 6, 5));
    EXPECT_FALSE(InDirectionSector(4, 4, UR, 6, 6));
    EXPECT_FALSE(InDirectionSector(4, 4, UR, 3, 3));
    EXPECT_TRUE(InDirectionSector(4, 4, DL, 2, 3));
    EXPECT_FALSE(InDirectionSector(4, 4, DL, 2, 2));
    EXPECT_TRUE(InDirectionSector(4, 4, D, 4, 9));
}

TEST(HexGeometry, ColumnRowsWithinHoldExactlyTheHexesInRange)
{
    for (const Pair& o : {Pair{4, 6}, Pair{5, 6}, Pair{0, 0}})
        for (const int r : {-1, 0, 1, 2, 5})
            for (int x1 = o.x - 7; x1 <= o.x + 7; ++x1) {
                int top, bottom;
                ColumnRowsWithin(o.x, o.y, x1, r, top, bottom);
                for (int y1 = o.y - 12; y1 <= o.y + 12; ++y1)
                    EXPECT_EQ(top <= y1 && y1 <= bottom, HexDistance(o.x, o.y, x1, y1) <= r)
                        << o.x << "," << o.y << " -> " << x1 << "," << y1 << " r " << r;
            }
}

TEST(HexGeometry, CrossesHexside)
{
    // Horizontal line through the centre of (2, 3): crosses neither Up nor Down,
    // and meets the two side corners.
    const double cy = HexCentreY(2, 3);
    EXPECT_FALSE(CrossesHexside(U, 2, 3, 0.0, cy));
    EXPECT_FALSE(CrossesHexside(D, 2, 3, 0.0, cy));
    EXPECT_TRUE(CrossesHexside(UR, 2, 3, 0.0, cy));
    EXPECT_TRUE(CrossesHexside(DR, 2, 3, 0.0, cy));
    EXPECT_TRUE(CrossesHexside(UL, 2, 3, 0.0, cy));
    EXPECT_FALSE(CrossesHexside(NONE, 2, 3, 0.0, cy));
    // The line between the centres of (2, 3) and (3, 3) leaves through Up Right only.
    double slope, intercept;
    LineThroughHexes(2, 3, 3, 3, slope, intercept);
    EXPECT_TRUE(CrossesHexside(UR, 2, 3, slope, intercept));
    EXPECT_FALSE(CrossesHexside(DR, 2, 3, slope, intercept));
    EXPECT_FALSE(CrossesHexside(U, 2, 3, slope, intercept));
    EXPECT_TRUE(CrossesHexside(DL, 3, 3, slope, intercept));
    // A steep line through the Up side's right corner touches that side's end.
    const double cx = HexCentreX(2, 3);
    const double steep = 5.0;
    const double cornerX = cx + kHalfCornerRadius, cornerY = cy - 0.5;
    EXPECT_TRUE(CrossesHexside(U, 2, 3, steep, cornerY - steep * cornerX));

    EXPECT_TRUE(LineCrossesSegment(1.0, 0.0, 1.0, 2.0, 1.0, 0.0));
    EXPECT_FALSE(LineCrossesSegment(1.0, 2.0, 1.0, 3.0, 1.0, 0.0));
    EXPECT_TRUE(BetweenAsFloats(1.0, 1.0 + 1e-12, 1.0));
    EXPECT_TRUE(BetweenAsFloats(2.0, 1.5, 1.0));
    EXPECT_FALSE(BetweenAsFloats(2.0, 2.5, 1.0));
}

namespace {

// The hexside test as it was before its level sides lost a division: every
// decision of the line-of-sight walk must stay the same.
bool ReferenceCrossesHexside(Direction d, int x, int y, double slope, double intercept)
{
    const double cx = HexCentreX(x, y), cy = HexCentreY(x, y);
    const double R = kCornerRadius, H = kHalfCornerRadius;
    double x1, y1, x2, y2;
    switch (d.Value()) {
    case Direction::Up: x1 = cx - H, y1 = cy - 0.5, x2 = cx + H, y2 = cy - 0.5; break;
    case Direction::UpRight: x1 = cx + H, y1 = cy - 0.5, x2 = cx + R, y2 = cy; break;
    case Direction::DownRight: x1 = cx + R, y1 = cy, x2 = cx + H, y2 = cy + 0.5; break;
    case Direction::Down: x1 = cx + H, y1 = cy + 0.5, x2 = cx - H, y2 = cy + 0.5; break;
    case Direction::DownLeft: x1 = cx - H, y1 = cy + 0.5, x2 = cx - R, y2 = cy; break;
    case Direction::UpLeft: x1 = cx - R, y1 = cy, x2 = cx - H, y2 = cy - 0.5; break;
    default: return false;
    }
    if (x1 == x2) return BetweenAsFloats(y1, slope * x1 + intercept, y2);
    const double m = (y2 - y1) / (x2 - x1);
    if (m == slope) return false;
    const double xi = (intercept - (y1 - m * x1)) / (m - slope);
    return BetweenAsFloats(x1, xi, x2);
}

}  // namespace

// Lines from origins in every column of a 200 x 100 map to every hex within
// 20 in another column, walked hex by hex: each of the six sides of each hex
// on the way gets the reference's answer (lines along a sector border run
// through corners).
TEST(HexGeometry, CrossesHexsideAgreesWithReferenceOnSightLines)
{
    constexpr int columns = 200, rows = 100, sight = 20;
    long long mismatches = 0, checked = 0;
    for (int x0 = 0; x0 < columns; ++x0)
        for (const int y0 : {0, 51})
            for (int x1 = std::max(0, x0 - sight); x1 <= std::min(columns - 1, x0 + sight); ++x1) {
                if (x1 == x0) continue;
                for (int y1 = std::max(0, y0 - sight); y1 <= std::min(rows - 1, y0 + sight); ++y1) {
                    if (HexDistance(x0, y0, x1, y1) > sight) continue;
                    double slope, intercept;
                    LineThroughHexes(x0, y0, x1, y1, slope, intercept);
                    Direction a, b;
                    HeadingTo(x0, y0, x1, y1, a, b);
                    const Direction candidates[3] = {a, a.ClockwiseDirection(), a.CounterClockwiseDirection()};
                    Pair at{x0, y0};
                    for (int steps = 0; steps <= 2 * sight && !(at.x == x1 && at.y == y1); ++steps) {
                        for (const int d : {U, UR, DR, D, DL, UL}) {
                            mismatches += CrossesHexside(d, at.x, at.y, slope, intercept) !=
                                          ReferenceCrossesHexside(d, at.x, at.y, slope, intercept);
                            ++checked;
                        }
                        Pair next = at;
                        for (const Direction& d : candidates)
                            if (ReferenceCrossesHexside(d, at.x, at.y, slope, intercept)) {
                                if (!NeighborHexIn(d, at.x, at.y, columns, rows, next)) next = at;
                                break;
                            }
                        if (next.x == at.x && next.y == at.y) break;
                        at = next;
                    }
                }
            }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(checked, 1000000);
}

namespace {

// The walk's choice as CrossesHexside makes it: the first of the three sides.
Direction ReferenceExitSide(Direction heading, int x, int y, double slope, double intercept)
{
    for (const Direction d : {heading, heading.ClockwiseDirection(), heading.CounterClockwiseDirection()})
        if (CrossesHexside(d, x, y, slope, intercept)) return d;
    return Direction::None;
}

struct SightLineCount {
    long long mismatches = 0, checked = 0;
};

// Walks the line from (x0, y0) to (x1, y1) with CrossesHexside and asks the
// sight line at every hex on the way.
void CompareSightLine(int x0, int y0, int x1, int y1, int columns, int rows, SightLineCount& count)
{
    double slope, intercept;
    LineThroughHexes(x0, y0, x1, y1, slope, intercept);
    Direction a, b;
    HeadingTo(x0, y0, x1, y1, a, b);
    const SightLine walk(x0, y0, x1, y1, a);
    Pair at{x0, y0};
    for (int steps = 0; steps <= 2 * (columns + rows) && !(at.x == x1 && at.y == y1); ++steps) {
        const Direction d = ReferenceExitSide(a, at.x, at.y, slope, intercept);
        count.mismatches += walk.ExitSide(at.x, at.y) != d;
        ++count.checked;
        if (!d.IsValidDirection() || !NeighborHexIn(d, at.x, at.y, columns, rows, at)) break;
    }
}

}  // namespace

// Every line of sight within 20 from origins in every column of a 200 x 100
// map, in all six sectors, border lines through corners included.
TEST(HexGeometry, SightLineExitsWhereCrossesHexsideDoes)
{
    constexpr int columns = 200, rows = 100, sight = 20;
    SightLineCount count;
    for (int x0 = 0; x0 < columns; ++x0)
        for (const int y0 : {0, 51})
            for (int x1 = std::max(0, x0 - sight); x1 <= std::min(columns - 1, x0 + sight); ++x1) {
                if (x1 == x0) continue;
                for (int y1 = std::max(0, y0 - sight); y1 <= std::min(rows - 1, y0 + sight); ++y1)
                    if (HexDistance(x0, y0, x1, y1) <= sight) CompareSightLine(x0, y0, x1, y1, columns, rows, count);
            }
    EXPECT_EQ(count.mismatches, 0);
    EXPECT_GT(count.checked, 1000000);
}

// Long and steep lines at the far end of the largest map, where a float
// rounds x the most, and a hand-made line through a corner.
TEST(HexGeometry, SightLineOnTheLargestMap)
{
    constexpr int columns = 1000, rows = 1000;
    SightLineCount count;
    for (const Pair& o : {Pair{999, 999}, Pair{998, 0}, Pair{900, 500}, Pair{0, 999}})
        for (int x1 = std::max(0, o.x - 60); x1 <= std::min(columns - 1, o.x + 60); x1 += 3)
            for (int y1 = std::max(0, o.y - 300); y1 <= std::min(rows - 1, o.y + 300); y1 += 7)
                if (x1 != o.x) CompareSightLine(o.x, o.y, x1, y1, columns, rows, count);
    CompareSightLine(999, 0, 0, 999, columns, rows, count);
    CompareSightLine(0, 0, 999, 1, columns, rows, count);
    EXPECT_EQ(count.mismatches, 0);
    EXPECT_GT(count.checked, 100000);

    // The row line from (2, 3) to (4, 3) runs through both side corners of
    // (2, 3): the side tried first among those ending there wins.
    EXPECT_EQ(SightLine(2, 3, 4, 3, UR).ExitSide(2, 3).Value(), UR);
    EXPECT_EQ(SightLine(2, 3, 4, 3, DR).ExitSide(2, 3).Value(), DR);
    EXPECT_EQ(SightLine(2, 3, 4, 3, U).ExitSide(2, 3).Value(), UR);
    EXPECT_EQ(SightLine(2, 3, 4, 3, D).ExitSide(2, 3).Value(), DL);
    // A heading that is not one of the six finds no side.
    EXPECT_EQ(SightLine(2, 3, 4, 3, NONE).ExitSide(2, 3).Value(), NONE);
}

TEST(HexGeometry, NearerDirection)
{
    EXPECT_EQ(NearerDirection(UR, UL, U).Value(), UR);
    EXPECT_EQ(NearerDirection(D, UL, U).Value(), UL);
    EXPECT_EQ(NearerDirection(U, D, NONE).Value(), NONE);
    EXPECT_EQ(NearerDirection(NONE, D, U).Value(), U);
    EXPECT_EQ(NearerDirection(U, D, D).Value(), D);
    // Values that are not one of the six end at once instead of walking forever.
    EXPECT_EQ(NearerDirection(3, D, U).Value(), U);
    EXPECT_EQ(NearerDirection(U, 128, D).Value(), D);
    EXPECT_EQ(NearerDirection(U, D, 5).Value(), 5);
}

TEST(HexGeometry, DirectionToMatchesTheNeighbourTableEverywhere)
{
    // The reference: the first of the six neighbours (no map bounds) that is the target.
    auto reference = [](int x0, int y0, int x1, int y1) {
        for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
            Pair n;
            if (NeighborHexIn(d, x0, y0, x0 + 2, y0 + 2, n) && n.x == x1 && n.y == y1) return d;
        }
        return Direction(Direction::None);
    };
    for (int x0 = -3; x0 <= 4; ++x0)
        for (int y0 = -3; y0 <= 4; ++y0)
            for (int x1 = x0 - 3; x1 <= x0 + 3; ++x1)
                for (int y1 = y0 - 3; y1 <= y0 + 3; ++y1)
                    EXPECT_EQ(DirectionTo(x0, y0, x1, y1), reference(x0, y0, x1, y1))
                        << x0 << "," << y0 << " -> " << x1 << "," << y1;
}

// A line moved to new ends by MoveTo asks what a line made there asks, and
// where ClearExitSide decides a hex of the line as first made, the matching
// hex of every moved line exits the same way. Shapes of both parities, moved
// across the largest map.
TEST(HexGeometry, MovedSightLineMatchesOneMadeThere)
{
    constexpr int sight = 20, columns = 1024, rows = 1024;
    long long mismatches = 0, checked = 0, clear = 0;
    for (const int parity : {0, 1})
        for (int dx = -sight; dx <= sight; ++dx)
            for (int dy = -sight; dy <= sight; ++dy) {
                const int bx = 40 + parity, by = 40;
                if (dx == 0 || HexDistance(bx, by, bx + dx, by + dy) > sight) continue;
                Direction a, b;
                HeadingTo(bx, by, bx + dx, by + dy, a, b);
                const SightLine first(bx, by, bx + dx, by + dy, a);
                for (const Pair& o : {Pair{20 + parity, 20}, Pair{500 + parity, 977}, Pair{978 + parity, 503}}) {
                    SightLine moved = first;
                    ASSERT_TRUE(moved.MoveTo(o.x, o.y, o.x + dx, o.y + dy));
                    const SightLine fresh(o.x, o.y, o.x + dx, o.y + dy, a);
                    Pair at = o;
                    for (int steps = 0; steps <= 4 * sight && !(at.x == o.x + dx && at.y == o.y + dy); ++steps) {
                        const Direction d = fresh.ExitSide(at.x, at.y);
                        mismatches += moved.ExitSide(at.x, at.y) != d;
                        const Direction c = first.ClearExitSide(bx + at.x - o.x, by + at.y - o.y);
                        if (c.IsValidDirection()) {
                            mismatches += c != d;
                            ++clear;
                        }
                        ++checked;
                        if (!d.IsValidDirection() || !NeighborHexIn(d, at.x, at.y, columns, rows, at)) break;
                    }
                }
            }
    EXPECT_EQ(mismatches, 0);
    // Lines through corners are left to the plain walk, but most are clear.
    EXPECT_GT(clear, checked / 2);
    // Off the square a moved line would not be the one made there.
    SightLine line(2, 3, 9, 5, UR);
    EXPECT_FALSE(line.MoveTo(1020, 3, 1027, 5));
}
