#pragma once
// Arithmetic of the hex grid shared by the rules and the map display.
// Hex (x, y) = (column, row); "Up" decreases y; even columns sit half a hex
// lower than odd ones. All functions are pure.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iosfwd>

#include "model/Lists.h"
#include "model/String.h"

// One of the six hex directions as a bit value, clockwise from Up, or 64 for
// no direction.
class Direction {
public:
    enum : std::int32_t {
        Up = 1,
        UpRight = 2,
        DownRight = 4,
        Down = 8,
        DownLeft = 16,
        UpLeft = 32,
        None = 64,
    };

    constexpr Direction() = default;
    constexpr Direction(std::int32_t v) : value(v) {}

    constexpr std::int32_t Value() const { return value; }

    constexpr bool IsValidDirection() const { return value != None; }
    // One of the six values (the scan idiom only needs IsValidDirection).
    constexpr bool IsOneOfSix() const
    {
        return value == Up || value == UpRight || value == DownRight || value == Down ||
               value == DownLeft || value == UpLeft;
    }
    // Steps the value in place (x 2) and returns it, so that both
    // `d.NextDirection()` and `d = d.NextDirection()` advance a scan.
    Direction& NextDirection()
    {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 2u);
        return *this;
    }
    Direction OppositeDirection() const;
    Direction RotateDirection(int n) const;
    Direction ClockwiseDirection() const;
    Direction CounterClockwiseDirection() const;

    bool DirectionsEqual(Direction other) const { return value == other.value; }
    bool DirectionsDiffer(Direction other) const { return value != other.value; }
    bool operator==(const Direction&) const = default;

    std::istream& ReadDirection(std::istream& stream);
    std::ostream& WriteDirection(std::ostream& stream) const;
    String DirectionName() const;

private:
    std::int32_t value = None;
};

// 1 -> 0 ... 32 -> 5; any other value -> 6.
int DirectionIndex(std::int32_t value);
inline int DirectionIndex(Direction d) { return DirectionIndex(d.Value()); }
// i <= 0 -> Up; 1..5 -> 2^i; i >= 6 -> no direction.
Direction DirectionFromIndex(int i);
// Direction from (x0, y0) to the adjacent hex (x1, y1); no direction when not adjacent.
inline Direction DirectionTo(int x0, int y0, int x1, int y1)
{
    // The neighbour table worked backwards: rows above 0 and columns left of 0
    // are never neighbours of a hex on the map's edge. Every step of a move
    // asks this, so it is inline arithmetic rather than a walk of the six directions.
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const bool odd = (x0 & 1) != 0;
    if (dx == 0) {
        if (dy == -1 && y0 > 0) return Direction::Up;
        if (dy == 1) return Direction::Down;
        return Direction::None;
    }
    if (dx == 1) {
        if (odd) {
            if (dy == -1 && y0 > 0) return Direction::UpRight;
            if (dy == 0) return Direction::DownRight;
        } else {
            if (dy == 0) return Direction::UpRight;
            if (dy == 1) return Direction::DownRight;
        }
        return Direction::None;
    }
    if (dx == -1 && x0 > 0) {
        if (odd) {
            if (dy == -1 && y0 > 0) return Direction::UpLeft;
            if (dy == 0) return Direction::DownLeft;
        } else {
            if (dy == 0) return Direction::UpLeft;
            if (dy == 1) return Direction::DownLeft;
        }
    }
    return Direction::None;
}

// DirectionTo for two hexes on one map (coordinates 0..kMaxMapSize): there
// the edge tests always pass, so the answer is a table of the offset and the
// column's parity.
inline Direction DirectionOnMap(int x0, int y0, int x1, int y1)
{
    constexpr std::uint8_t N = Direction::None;
    // [odd column][dx + 1][dy + 1]
    static constexpr std::uint8_t table[2][3][3] = {
        {{N, Direction::UpLeft, Direction::DownLeft}, {Direction::Up, N, Direction::Down},
         {N, Direction::UpRight, Direction::DownRight}},
        {{Direction::UpLeft, Direction::DownLeft, N}, {Direction::Up, N, Direction::Down},
         {Direction::UpRight, Direction::DownRight, N}},
    };
    const unsigned ux = static_cast<unsigned>(x1 - x0 + 1);
    const unsigned uy = static_cast<unsigned>(y1 - y0 + 1);
    if (ux > 2 || uy > 2) return Direction::None;
    return table[x0 & 1][ux][uy];
}

// The sides of one hex on which a feature lies.
class DirectionSet {
public:
    constexpr DirectionSet() = default;
    constexpr explicit DirectionSet(std::uint32_t m) : mask(m) {}

    constexpr std::uint32_t Mask() const { return mask; }
    constexpr bool DirectionSetEmpty() const { return mask == 0; }
    void AddDirections(std::uint32_t m) { mask |= m; }
    void AddDirections(Direction d) { mask |= static_cast<std::uint32_t>(d.Value()); }
    void AddDirections(DirectionSet s) { mask |= s.mask; }
    void RemoveDirections(std::uint32_t m) { mask &= ~m; }
    void RemoveDirections(Direction d) { mask &= ~static_cast<std::uint32_t>(d.Value()); }
    void RemoveDirections(DirectionSet s) { mask &= ~s.mask; }
    constexpr bool HasDirection(std::uint32_t m) const { return (mask & m) != 0; }
    constexpr bool HasDirection(Direction d) const
    {
        return (mask & static_cast<std::uint32_t>(d.Value())) != 0;
    }
    constexpr bool HasDirection(DirectionSet s) const { return (mask & s.mask) != 0; }
    bool operator==(const DirectionSet&) const = default;

    // mask := next character (no white-space skipping) as a signed byte, minus 32.
    // Returns false when the stream gives no character.
    bool ReadDirectionSetChar(std::istream& stream);
    // The same mapping for a character already taken from a stream.
    static DirectionSet FromChar(char c);

private:
    std::uint32_t mask = 0;
};

// The neighbour of (x, y) in direction d on a map of columns x rows; false for a
// value that is not one of the six or a neighbour off the map.
// Inline: it sits in the inner loop of every step cost.
inline bool NeighborHexIn(Direction d, int x, int y, int columns, int rows, Pair& hex)
{
    const std::uint32_t v = static_cast<std::uint32_t>(d.Value());
    if (v - 1u >= 32u || (v & (v - 1u)) != 0) return false;
    // Each direction's column and row offsets, clockwise from Up; the rows
    // by column parity. A table rather than a switch: a scan of the six
    // directions then takes no indirect jump per step.
    static constexpr std::int8_t kDx[6] = {0, 1, 1, 0, -1, -1};
    static constexpr std::int8_t kDy[2][6] = {{-1, 0, 1, 1, 1, 0}, {-1, -1, 0, 1, 0, -1}};
    const int i = std::countr_zero(v);
    const int dx = kDx[i], dy = kDy[x & 1][i];
    // Only the edges the step moves toward are tested.
    const bool off = (dx > 0 && x >= columns - 1) | (dx < 0 && x <= 0) | (dy < 0 && y <= 0) | (dy > 0 && y >= rows - 1);
    if (off) return false;
    hex = {x + dx, y + dy};
    return true;
}

// Inline: every step of a sight line asks these.
inline int HexDistance(int x0, int y0, int x1, int y1)
{
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int p = (x0 & 1) ? 1 : 0;
    const int top = y0 - (dx + p) / 2;
    const int bottom = y0 + (dx + 1 - p) / 2;
    if (y1 <= top) return dx + (top - y1);
    if (y1 >= bottom) return dx + (y1 - bottom);
    return dx;
}
// The rows of column x1 whose hexes lie within r of (x0, y0): top > bottom
// when none do.
void ColumnRowsWithin(int x0, int y0, int x1, int r, int& top, int& bottom);

inline constexpr double kHalfSqrt3 = 0.8660254037844386;   // column spacing
inline constexpr double kCornerRadius = 0.5773502691896257; // 1 / sqrt(3)
inline constexpr double kHalfCornerRadius = 0.28867513459481287;

inline double HexCentreX(int x, int)
{
    return x * kHalfSqrt3;
}
inline double HexCentreY(int x, int y)
{
    return (x & 1) ? static_cast<double>(y) : y + 0.5;
}
// The line through both centres; the hexes must lie in different columns.
void LineThroughHexes(int x0, int y0, int x1, int y1, double& slope, double& intercept);

int UpperBorderRows(int a, int b);
int LowerBorderRows(int a, int b);

// The 60-degree sector from (x0, y0) that holds the centre of (x1, y1); a and b
// differ only on a sector border (a counter-clockwise, b clockwise).
void HeadingTo(int x0, int y0, int x1, int y1, Direction& a, Direction& b);
// Whether (x1, y1) lies in the 120-degree wedge centred on d from (x0, y0).
bool InDirectionSector(int x0, int y0, Direction d, int x1, int y1);

// Whether y = slope * x + intercept crosses side d of hex (x, y), corners included.
bool CrossesHexside(Direction d, int x, int y, double slope, double intercept);
bool LineCrossesSegment(double x1, double y1, double x2, double y2, double slope, double intercept);

// The line between the centres of two hexes in different columns, walked from
// hex to hex: what every hexside test along it shares is worked out once.
class SightLine {
public:
    // heading: the side tried first, then its clockwise and counter-clockwise
    // neighbours.
    SightLine(int x0, int y0, int x1, int y1, Direction heading);

    // The first of the three sides of hex (x, y) that CrossesHexside says the
    // line crosses; no direction when none. A side whose two corners lie
    // clearly on one side of the line, or clearly on both, is decided by their
    // signs; a corner near the line goes to CrossesHexside, which decides it
    // in floats.
    Direction ExitSide(int x, int y) const
    {
        // Every step of a sight line asks this: clear of all four corners of
        // the three sides, their signs alone pick the side.
        if (quick && InSquare(x, y)) {
            Direction side;
            if (SignsDecide(x, y, margin, side)) return side;
        }
        return ExitSideNearCorner(x, y);
    }
    // ExitSide where the corners' signs decide it with room to spare, so that
    // the line moved by whole rows and an even number of columns, its ends
    // and (x, y) staying within the square, gets the same answer by the same
    // test; no direction otherwise.
    Direction ClearExitSide(int x, int y) const
    {
        Direction side;
        // Twice the bound on the heights' rounding beyond the margin: a moved
        // line's corners keep their signs and stay beyond it.
        if (quick && InSquare(x, y) && SignsDecide(x, y, margin + 2.0 * (2.0 + std::abs(slope)) * 1e-8, side))
            return side;
        return Direction::None;
    }

    // The same line moved to run from (x0, y0) to (x1, y1), whose ends lie the
    // same columns and rows apart as before, from a column of the same parity.
    // False, and nothing changed, where the moved line would differ from the
    // one the constructor makes for those ends.
    bool MoveTo(int x0, int y0, int x1, int y1);

private:
    // Within a square of 1024 hexes the rounding bounds of the sign test hold.
    static bool InSquare(int x, int y) { return x >= 0 && x < 1024 && y >= 0 && y < 1024; }
    Direction ExitSideNearCorner(int x, int y) const;
    bool SignsDecide(int x, int y, double room, Direction& side) const
    {
        const double base = HexCentreY(x, y) - (slope * HexCentreX(x, y) + intercept);
        const double c0 = base + ahead[0], c1 = base + ahead[1], c2 = base + ahead[2], c3 = base + ahead[3];
        const double nearest = std::min(std::min(std::abs(c0), std::abs(c1)), std::min(std::abs(c2), std::abs(c3)));
        if (!(nearest >= room)) return false;
        if ((c1 < 0.0) != (c2 < 0.0)) side = choice[0];
        else if ((c2 < 0.0) != (c3 < 0.0)) side = choice[1];
        else if ((c0 < 0.0) != (c1 < 0.0)) side = choice[2];
        else side = choice[3];
        return true;
    }

    // The candidates in the order tried, then no direction.
    Direction choice[4];
    int sides[3] = {6, 6, 6};
    // The two centres, for the line as CrossesHexside takes it.
    int from[4];
    // The line for the sign tests: LineThroughHexes' line when the tests
    // cannot decide anything, else one within 1e-12 of its slope.
    double slope = 0.0, intercept = 0.0;
    // Height of each corner above the centre's height on the line, clockwise
    // from the Up side's left end, and the first three again.
    double ring[9];
    // The four corners of the three candidates, counter-clockwise side first.
    double ahead[4];
    // Beyond this height above or below a corner the float rounding of the
    // crossing cannot reach it.
    double margin = 0.0;
    bool decidable = false;
    bool quick = false;
};
// a <= v <= b or b <= v <= a, compared in single precision.
bool BetweenAsFloats(double a, double v, double b);

// Which of a and b lies nearer to target, walking both ways round from target;
// a wins a tie. Any value that is not one of the six gives target.
Direction NearerDirection(Direction a, Direction b, Direction target);
