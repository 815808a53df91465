/*
 * Does the arithmetic of a hex grid with staggered columns: turning and naming the six directions,
 * rows within reach, headings and sectors, and the hexsides a straight line leaves through.
 * Directions are single bits running clockwise from Up, and an index from 0 to 5 gives the same
 * order, so most functions work on either form. A SightLine is built once for two hexes and a
 * heading, then asked hex by hex for its exit side. It answers from precomputed corner heights
 * where these are clear, and falls back on CrossesHexside near a corner or outside the square it
 * can decide.
 */
#include "model/HexGeometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

Direction Direction::OppositeDirection() const
{
    switch (value) {
    case Up: return Down;
    case Down: return Up;
    case UpRight: return DownLeft;
    case DownLeft: return UpRight;
    case DownRight: return UpLeft;
    case UpLeft: return DownRight;
    default: return None;
    }
}

// Each step clockwise doubles the bit, and UpLeft, the highest, wraps to Up by hand. The doubling
// is unsigned because ReadDirection accepts any integer, and a signed overflow would be undefined.
Direction Direction::ClockwiseDirection() const
{
    if (value == None) return None;
    if (value == UpLeft) return Up;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 2u);
}

Direction Direction::CounterClockwiseDirection() const
{
    if (value == None) return None;
    if (value == Up) return UpLeft;
    return value / 2;
}

// A positive n turns clockwise and a negative one counterclockwise, one step per pass. The count
// is not reduced modulo six, so the time taken grows with n.
Direction Direction::RotateDirection(int n) const
{
    Direction d = *this;
    if (d.value == None) return d;
    for (; n > 0; --n) d = d.ClockwiseDirection();
    for (; n < 0; ++n) d = d.CounterClockwiseDirection();
    return d;
}

std::istream& Direction::ReadDirection(std::istream& stream)
{
    // Read into a local because a failed extraction may write zero to its target; this way the old
    // direction survives the failure. The number is not checked against the six directions.
    std::int32_t v;
    if (stream >> v) value = v;
    return stream;
}

std::ostream& Direction::WriteDirection(std::ostream& stream) const
{
    return stream << value;
}

String Direction::DirectionName() const
{
    switch (value) {
    case Up: return String("Up");
    case UpRight: return String("Up Right");
    case DownRight: return String("Down Right");
    case Down: return String("Down");
    case DownLeft: return String("Down Left");
    case UpLeft: return String("Up Left");
    default: return String("No");
    }
}

// Anything that is not exactly one direction, a combination of bits included, gives 6. Callers
// such as ExitSideNearCorner use this to skip it.
int DirectionIndex(std::int32_t value)
{
    switch (value) {
    case Direction::Up: return 0;
    case Direction::UpRight: return 1;
    case Direction::DownRight: return 2;
    case Direction::Down: return 3;
    case Direction::DownLeft: return 4;
    case Direction::UpLeft: return 5;
    default: return 6;
    }
}

Direction DirectionFromIndex(int i)
{
    if (i <= 0) return Direction::Up;
    if (i >= 6) return Direction::None;
    return 1 << i;
}

bool DirectionSet::ReadDirectionSetChar(std::istream& stream)
{
    char c;
    // The unformatted get is needed since a space is a valid character here, standing for the
    // empty set, and >> would skip it.
    if (!stream.get(c)) return false;
    *this = FromChar(c);
    return true;
}

DirectionSet DirectionSet::FromChar(char c)
{
    // Characters are offset by 32, so '#', code 35, gives 3: the bits for Up and Up Right. The
    // cast to signed char gives the same result whether or not plain char is signed on the
    // platform.
    std::int32_t v = static_cast<std::int32_t>(static_cast<signed char>(c)) - 32;
    return DirectionSet(static_cast<std::uint32_t>(v));
}

// First and last rows of column x1 within |x1 - x0| steps of (x0, y0).
static void ColumnReach(int x0, int y0, int x1, int& top, int& bottom)
{
    // Odd columns sit half a row higher than even ones, and p corrects the rounding for that. From
    // (4, 10), column 5 is reached at rows 10 to 11; from (5, 10), column 6 at rows 9 to 10.
    const int dx = std::abs(x1 - x0);
    const int p = (x0 & 1) ? 1 : 0;
    top = y0 - (dx + p) / 2;
    bottom = y0 + (dx + 1 - p) / 2;
}

void ColumnRowsWithin(int x0, int y0, int x1, int r, int& top, int& bottom)
{
    ColumnReach(x0, y0, x1, top, bottom);
    // Steps left over after reaching the column widen the range both ways. From (4, 10) with r =
    // 2, column 5 has one left, so rows 10 to 11 become 9 to 12. A column out of reach gives top 1
    // and bottom 0, an empty range for a loop. Rows are not clipped to the map.
    const int slack = r - std::abs(x1 - x0);
    if (slack < 0) {
        top = 1;
        bottom = 0;
        return;
    }
    top -= slack;
    bottom += slack;
}

// The hexes must lie in different columns for the slope to be finite.
void LineThroughHexes(int x0, int y0, int x1, int y1, double& slope, double& intercept)
{
    const double cx0 = HexCentreX(x0, y0), cy0 = HexCentreY(x0, y0);
    const double cx1 = HexCentreX(x1, y1), cy1 = HexCentreY(x1, y1);
    slope = (cy1 - cy0) / (cx1 - cx0);
    intercept = cy0 - slope * cx0;
}

// Counts the rows up to where a target is as many steps straight up as diagonally, the border
// between two headings. From column 5 to 6 that is 2 rows up but, by LowerBorderRows, only 1 row
// down, because the columns are staggered.
int UpperBorderRows(int a, int b)
{
    const int d = std::abs(a - b);
    return d + (d + ((a & 1) ? 1 : 0)) / 2;
}

int LowerBorderRows(int a, int b)
{
    const int d = std::abs(a - b);
    return d + (d + ((a & 1) ? 0 : 1)) / 2;
}

// Gives the one or two directions that lead toward the target. They differ only on a border
// between sectors, and then b is one step clockwise of a. From (4, 10) to (6, 7) the upper border
// is 3 rows, so the result is Up and Up Right. In the same row, columns of equal parity give a
// tie, while unequal parity tips the heading to one side.
void HeadingTo(int x0, int y0, int x1, int y1, Direction& a, Direction& b)
{
    auto set = [&](Direction first, Direction second) {
        a = first;
        b = second;
    };
    if (x1 == x0) {
        if (y1 > y0) set(Direction::Down, Direction::Down);
        else if (y1 < y0) set(Direction::Up, Direction::Up);
        else set(Direction::None, Direction::None);
        return;
    }
    const int U = UpperBorderRows(x0, x1);
    const int L = LowerBorderRows(x0, x1);
    const bool sameParity = ((x0 ^ x1) & 1) == 0;
    const bool oddFrom = (x0 & 1) != 0;
    if (x1 < x0) {
        if (y1 == y0) {
            if (sameParity) set(Direction::DownLeft, Direction::UpLeft);
            else if (oddFrom) set(Direction::DownLeft, Direction::DownLeft);
            else set(Direction::UpLeft, Direction::UpLeft);
        } else if (y1 < y0 - U) set(Direction::Up, Direction::Up);
        else if (y1 == y0 - U) set(Direction::UpLeft, Direction::Up);
        else if (y1 < y0) set(Direction::UpLeft, Direction::UpLeft);
        else if (y1 > y0 + L) set(Direction::Down, Direction::Down);
        else if (y1 == y0 + L) set(Direction::Down, Direction::DownLeft);
        else set(Direction::DownLeft, Direction::DownLeft);
    } else {
        if (y1 == y0) {
            if (sameParity) set(Direction::UpRight, Direction::DownRight);
            else if (oddFrom) set(Direction::DownRight, Direction::DownRight);
            else set(Direction::UpRight, Direction::UpRight);
        } else if (y1 < y0 - U) set(Direction::Up, Direction::Up);
        else if (y1 == y0 - U) set(Direction::Up, Direction::UpRight);
        else if (y1 < y0) set(Direction::UpRight, Direction::UpRight);
        else if (y1 > y0 + L) set(Direction::Down, Direction::Down);
        else if (y1 == y0 + L) set(Direction::DownRight, Direction::Down);
        else set(Direction::DownRight, Direction::DownRight);
    }
}

// Each sector reaches as far as the next direction on either side, so sectors overlap and a hex
// can be in several. From (4, 10), the hex (5, 10) is in Up, Up Right and Down Right. The starting
// hex itself is in all six.
bool InDirectionSector(int x0, int y0, Direction d, int x1, int y1)
{
    int top, bottom;
    ColumnReach(x0, y0, x1, top, bottom);
    switch (d.Value()) {
    case Direction::Up: return y1 <= top;
    case Direction::Down: return y1 >= bottom;
    case Direction::UpRight: return x1 >= x0 && y1 <= bottom;
    case Direction::DownRight: return x1 >= x0 && y1 >= top;
    case Direction::DownLeft: return x1 <= x0 && y1 >= top;
    case Direction::UpLeft: return x1 <= x0 && y1 <= bottom;
    default: return false;
    }
}

namespace {

// A level side (Up, Down): its slope is zero, so the general crossing needs
// one division, not two; the terms dropped are exact zeros.
bool CrossesLevelSide(double x1, double x2, double y, double slope, double intercept)
{
    if (slope == 0.0) return false;
    return BetweenAsFloats(x1, (intercept - y) / -slope, x2);
}

}  // namespace

bool CrossesHexside(Direction d, int x, int y, double slope, double intercept)
{
    const double cx = HexCentreX(x, y), cy = HexCentreY(x, y);
    const double R = kCornerRadius, H = kHalfCornerRadius;
    switch (d.Value()) {
    case Direction::Up: return CrossesLevelSide(cx - H, cx + H, cy - 0.5, slope, intercept);
    case Direction::UpRight: return LineCrossesSegment(cx + H, cy - 0.5, cx + R, cy, slope, intercept);
    case Direction::DownRight: return LineCrossesSegment(cx + R, cy, cx + H, cy + 0.5, slope, intercept);
    case Direction::Down: return CrossesLevelSide(cx + H, cx - H, cy + 0.5, slope, intercept);
    case Direction::DownLeft: return LineCrossesSegment(cx - H, cy + 0.5, cx - R, cy, slope, intercept);
    case Direction::UpLeft: return LineCrossesSegment(cx - R, cy, cx - H, cy - 0.5, slope, intercept);
    default: return false;
    }
}

bool LineCrossesSegment(double x1, double y1, double x2, double y2, double slope, double intercept)
{
    if (x1 == x2) {
        // A vertical segment has no slope; the line meets it at x1.
        return BetweenAsFloats(y1, slope * x1 + intercept, y2);
    }
    const double m = (y2 - y1) / (x2 - x1);
    if (m == slope) return false;
    // Sets the segment's line equal to the other and solves for x. For a segment from (0, 0) to
    // (2, 2) and a level line at height 1, this gives x = 1, which lies between the ends. Parallel
    // lines must be gone by now, as the divisor would be zero.
    const double xi = (intercept - (y1 - m * x1)) / (m - slope);
    return BetweenAsFloats(x1, xi, x2);
}

namespace {

// 1 / (k * kHalfSqrt3): the centres of hexes k columns apart lie that far apart
// along x, to the last few bits.
constexpr std::array<double, 1024> kInverseColumnSpans = [] {
    std::array<double, 1024> inverse{};
    for (int k = 1; k < 1024; ++k) inverse[static_cast<std::size_t>(k)] = 1.0 / (k * kHalfSqrt3);
    return inverse;
}();

}  // namespace

SightLine::SightLine(int x0, int y0, int x1, int y1, Direction heading) : from{x0, y0, x1, y1}
{
    const std::int32_t v = heading.Value();
    // A positive value with a single bit set, no higher than UpLeft. Other values go through the
    // slower branch, which fills the same order: heading, clockwise, counterclockwise.
    if (v > 0 && v <= Direction::UpLeft && (v & (v - 1)) == 0) {
        // One of the six: its neighbours by index, as every walk asks.
        const int i = std::countr_zero(static_cast<std::uint32_t>(v));
        sides[0] = i;
        sides[1] = i == 5 ? 0 : i + 1;
        sides[2] = i == 0 ? 5 : i - 1;
        for (int k = 0; k < 3; ++k) choice[k] = 1 << sides[k];
    } else {
        const Direction candidates[3] = {heading, heading.ClockwiseDirection(), heading.CounterClockwiseDirection()};
        for (int k = 0; k < 3; ++k) {
            choice[k] = candidates[k];
            sides[k] = DirectionIndex(candidates[k]);
        }
    }
    choice[3] = Direction::None;
    decidable = InSquare(x0, y0) && InSquare(x1, y1) && x0 != x1;
    if (decidable) {
        // The sign tests need the line only to about 1e-12 of its slope, so
        // the division is left to the corners that CrossesHexside decides.
        const int span = x1 - x0;
        const double inverse = kInverseColumnSpans[static_cast<std::size_t>(span < 0 ? -span : span)];
        slope = (HexCentreY(x1, y1) - HexCentreY(x0, y0)) * (span < 0 ? -inverse : inverse);
        intercept = HexCentreY(x0, y0) - slope * HexCentreX(x0, y0);
    } else {
        LineThroughHexes(x0, y0, x1, y1, slope, intercept);
    }
    const double r = slope * kCornerRadius, h = slope * kHalfCornerRadius;
    // Heights of the six corners against a line of this slope through the hex centre, clockwise
    // from the upper left. Side k runs from ring[k] to ring[k + 1]. The first three are repeated
    // at the end so that four corners in a row can be read from any start without wrapping.
    ring[0] = ring[6] = -0.5 + h;
    ring[1] = ring[7] = -0.5 - h;
    ring[2] = ring[8] = -r;
    ring[3] = 0.5 - h;
    ring[4] = 0.5 + h;
    ring[5] = r;
    // A corner this high off the line puts the crossing at least 2^-10 along
    // x from it (a side's slope is at most 1.74), while within a square of
    // 1024 hexes a float rounds x by under 2^-15 and the heights err by under
    // (2 + |slope|) * 1e-8.
    margin = (2.0 + std::abs(slope)) * 0x1p-10;
    const int i = sides[0];
    quick = decidable && i < 6;
    // Starts one corner before the heading's side, so the four values bound the counterclockwise
    // side, the heading and the clockwise side in that order.
    const int first = quick ? (i == 0 ? 5 : i - 1) : 0;
    for (int k = 0; k < 4; ++k) ahead[k] = ring[first + k];
}

// Shifts the line to new ends but keeps slope, heading and corner heights, so the new pair must
// have the same offset between centres. For an odd number of columns this also means the same
// parity of x0. On false nothing has changed, and the caller needs a new SightLine.
bool SightLine::MoveTo(int x0, int y0, int x1, int y1)
{
    // Only the slope taken from the table depends on the offset alone.
    if (!decidable || !InSquare(x0, y0) || !InSquare(x1, y1)) return false;
    from[0] = x0;
    from[1] = y0;
    from[2] = x1;
    from[3] = y1;
    intercept = HexCentreY(x0, y0) - slope * HexCentreX(x0, y0);
    return true;
}

Direction SightLine::ExitSideNearCorner(int x, int y) const
{
    const bool near = decidable && InSquare(x, y);
    const double base = HexCentreY(x, y) - (slope * HexCentreX(x, y) + intercept);
    bool exact = false;
    double exactSlope = 0.0, exactIntercept = 0.0;
    // The heading is tried before its two neighbours, so it wins when the line passes through a
    // shared corner.
    for (int k = 0; k < 3; ++k) {
        const int side = sides[k];
        if (side > 5) continue;
        const double g1 = base + ring[side], g2 = base + ring[side + 1];
        if (near && std::abs(g1) >= margin && std::abs(g2) >= margin) {
            // Ends on opposite sides of the line mean that it crosses this side. The margin test
            // has already removed heights near zero, where rounding could flip a sign.
            if ((g1 < 0.0) != (g2 < 0.0)) return choice[k];
            continue;
        }
        // The exact line is worked out at most once per call, and only if some corner is too close
        // to decide.
        if (!exact) {
            LineThroughHexes(from[0], from[1], from[2], from[3], exactSlope, exactIntercept);
            exact = true;
        }
        if (CrossesHexside(choice[k], x, y, exactSlope, exactIntercept)) return choice[k];
    }
    return Direction::None;
}

// Rounding to float lets a crossing that misses an end by a few double bits still count as on it.
// The ends may come in either order, and a NaN gives false.
bool BetweenAsFloats(double a, double v, double b)
{
    const float fa = static_cast<float>(a), fv = static_cast<float>(v), fb = static_cast<float>(b);
    return (fa <= fv && fv <= fb) || (fb <= fv && fv <= fa);
}

Direction NearerDirection(Direction a, Direction b, Direction target)
{
    // Anything but the six values would never be met by the walk.
    if (!target.IsOneOfSix() || !a.IsOneOfSix() || !b.IsOneOfSix()) return target;
    Direction first = target, second = target;
    // Looks for a clockwise from the target and for b counterclockwise, one step each per pass; a
    // tie goes to a. With target Up, a Down Right and b Up Left, b is met after one step and
    // returned.
    while (first != a && second != b) {
        first = first.ClockwiseDirection();
        second = second.CounterClockwiseDirection();
    }
    return first == a ? a : b;
}
