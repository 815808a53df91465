#include "rules/GameLos.h"

#include <algorithm>

#include "model/HexGeometry.h"

GameLos::~GameLos() = default;

int GameLos::VisibilityRange() const
{
    const int v = visibility;
    if (IsDawnTurn() || IsDuskTurn()) return v < 2 ? 1 : v / 2;
    if (IsDaytime()) return v;
    return 1;
}

int GameLos::ElevationDifference(int x0, int y0, int x1, int y1) const
{
    return static_cast<int>(std::int64_t{map.ElevationOf(x1, y1)} - map.ElevationOf(x0, y0));
}

bool GameLos::CheckLos(int x0, int y0, int x1, int y1, bool report)
{
    LosReportFlag = report;
    ClearLosBlockingHex();
    // Fire and reconnaissance orders arrive from files and peers.
    if (!map.IsOnMap(x0, y0) || !map.IsOnMap(x1, y1)) return false;
    const int d = HexDistance(x0, y0, x1, y1);
    if (d <= 1) return true;
    if (d > VisibilityRange()) {
        if (report) {
            if (!IsDaytime())
                LosErrorText.AssignText("Cannot see more than one hex during night turns");
            else if (!IsDawnTurn() && !IsDuskTurn())
                LosErrorText.AssignText("Range exceeds maximum visibility");
            else
                LosErrorText.AssignText("Maximum visibility during dawn and dusk turns exceeded");
        }
        return false;
    }
    return WalkLos(x0, y0, x1, y1, d);
}

bool GameLos::HasLosWithin(int x0, int y0, int x1, int y1, int range)
{
    LosReportFlag = false;
    ClearLosBlockingHex();
    bool seen = false;
    if (map.IsOnMap(x0, y0) && map.IsOnMap(x1, y1)) {
        const int d = HexDistance(x0, y0, x1, y1);
        seen = d <= 1 || (d <= range && WalkLos(x0, y0, x1, y1, d));
    }
    ClearLosBlockingHex();
    return seen;
}

namespace {
// Sights reach no further than the visibility range; past this the shapes
// are not kept, to bound the table.
constexpr int kMaxShapeReach = 32;
constexpr const char* kBlockedByTerrain = "Line-Of-Sight is blocked by terrain";
constexpr const char* kBlockedByUnits = "Line-Of-Sight is blocked by units";
}  // namespace

void GameLos::HoldSightHexes()
{
    const int rows = map.rows;
    sightHexes.resize(static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(rows));
    // Only the listed hexes can hold units: the others are not asked.
    const bool listed = unitStacks.columns == map.columns && unitStacks.rows == rows &&
                        unitStacks.cells.size() == sightHexes.size();
    std::size_t cell = 0;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < rows; ++y, ++cell) {
            const int terrain = HexTerrain(x, y);
            const std::int64_t h =
                (terrain >= 0 && terrain < ParameterData::TerrainTypes) ? parameters.terrainHeight[terrain] : 0;
            SightHex& hex = sightHexes[cell];
            hex.elevation = map.ElevationOf(x, y);
            hex.top = h + hex.elevation;
            hex.occupied = listed ? 0 : (HexStackCell(x, y).Empty() ? 0 : 1);
        }
    if (listed)
        for (const std::int32_t occupied : OccupiedCells())
            sightHexes[static_cast<std::size_t>(occupied)].occupied = unitStacks.cells[occupied].Empty() ? 0 : 1;
    holdingSightHexes = true;
}

void GameLos::ReleaseSightHexes()
{
    holdingSightHexes = false;
}

// Inline: every sight asks this; a shape is made once.
inline GameLos::SightShape* GameLos::ShapeFor(int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0, dy = y1 - y0;
    const int reach = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    if (reach > shapeReach && !WidenShapes(reach)) return nullptr;
    const std::size_t side = static_cast<std::size_t>(2 * shapeReach + 1);
    const std::size_t index =
        (static_cast<std::size_t>(x0 & 1) * side + static_cast<std::size_t>(dx + shapeReach)) * side +
        static_cast<std::size_t>(dy + shapeReach);
    SightShape& shape = sightShapes[index];
    if (shape.walk == SightWalk::Unknown) MakeShape(shape, x0, y0, x1, y1);
    return &shape;
}

bool GameLos::WidenShapes(int reach)
{
    if (reach > kMaxShapeReach) return false;
    shapeReach = std::min(std::max(reach, VisibilityRange()), kMaxShapeReach);
    const std::size_t side = static_cast<std::size_t>(2 * shapeReach + 1);
    sightShapes.assign(2 * side * side, SightShape{});
    shapeSteps.clear();
    return true;
}

void GameLos::MakeShape(SightShape& shape, int x0, int y0, int x1, int y1)
{
    Direction a, b;
    HeadingTo(x0, y0, x1, y1, a, b);
    shape.walk = WalkFor(a, b);
    if (shape.walk == SightWalk::General) {
        shape.line.emplace(x0, y0, x1, y1, a);
        RecordSteps(shape, x0, y0, x1, y1);
    }
}

void GameLos::RecordSteps(SightShape& shape, int x0, int y0, int x1, int y1)
{
    // The line's own hexes on an unbounded grid: the walk of a moved line
    // checks the map's edges itself.
    constexpr int kSquare = 1024;
    const SightLine& line = *shape.line;
    const std::size_t start = shapeSteps.size();
    Pair current{x0, y0};
    for (int n = 0; n <= 4 * kMaxShapeReach; ++n) {
        const Direction d = line.ClearExitSide(current.x, current.y);
        Pair next;
        if (!d.IsValidDirection() || !NeighborHexIn(d, current.x, current.y, kSquare, kSquare, next)) break;
        if (next.x == x1 && next.y == y1) {
            shape.complete = true;
            break;
        }
        // The distance from the origin too: like the offset, the same for every origin of the shape.
        shapeSteps.push_back({static_cast<std::int8_t>(next.x - x0), static_cast<std::int8_t>(next.y - y0),
                              static_cast<std::int8_t>(HexDistance(x0, y0, next.x, next.y))});
        current = next;
    }
    // Short of the end the hexes kept lead up to the first hexside near a
    // corner, from where the moved line walks on.
    shape.firstStep = static_cast<std::int32_t>(start);
    shape.stepCount = static_cast<std::int32_t>(shapeSteps.size() - start);
}

GameLos::SightWalk GameLos::WalkFor(Direction a, Direction b)
{
    const int av = a.Value(), bv = b.Value();
    if (av == Direction::UpRight && bv == Direction::DownRight) return SightWalk::RowRight;
    if (av == Direction::DownLeft && bv == Direction::UpLeft) return SightWalk::RowLeft;
    if (av == Direction::Up && bv == Direction::UpRight) return SightWalk::UpUpRight;
    if (av == Direction::DownRight && bv == Direction::Down) return SightWalk::DownRightDown;
    if (av == Direction::UpLeft && bv == Direction::Up) return SightWalk::UpLeftUp;
    if (av == Direction::Down && bv == Direction::DownLeft) return SightWalk::DownDownLeft;
    return SightWalk::General;
}

bool GameLos::WalkLos(int x0, int y0, int x1, int y1, int d)
{
    const int D = d;
    int E;
    if (holdingSightHexes) {
        const std::size_t rows = static_cast<std::size_t>(map.rows);
        E = static_cast<int>(std::int64_t{sightHexes[x1 * rows + y1].elevation} - sightHexes[x0 * rows + y0].elevation);
    } else {
        E = ElevationDifference(x0, y0, x1, y1);
    }
    if (x0 == x1) return y0 < y1 ? ColumnLosDown(x0, y0, y1, D, E) : ColumnLosUp(x0, y0, y1, D, E);

    // The heading, the line's set-up and mostly the hexes it crosses depend
    // only on the offset and the parity of the origin's column, and many
    // sights share them.
    SightShape* shape = ShapeFor(x0, y0, x1, y1);
    Direction a, b;
    SightWalk walk;
    if (shape) {
        walk = shape->walk;
    } else {
        HeadingTo(x0, y0, x1, y1, a, b);
        walk = WalkFor(a, b);
    }
    switch (walk) {
    case SightWalk::RowRight: return BorderLosUpRightDownRight(x0, y0, x1, D, E);
    case SightWalk::RowLeft: return BorderLosDownLeftUpLeft(x0, y0, x1, D, E);
    case SightWalk::UpUpRight: return BorderLosUpUpRight(x0, y0, x1, D, E);
    case SightWalk::DownRightDown: return BorderLosDownRightDown(x0, y0, x1, D, E);
    case SightWalk::UpLeftUp: return BorderLosUpLeftUp(x0, y0, x1, D, E);
    case SightWalk::DownDownLeft: return BorderLosDownDownLeft(x0, y0, x1, D, E);
    default: break;
    }
    if (shape) {
        if (shape->complete) return StepsWalk(*shape, x0, y0, D, E);
        if (shape->line->MoveTo(x0, y0, x1, y1)) {
            if (!StepsWalk(*shape, x0, y0, D, E)) return false;
            Pair resume{x0, y0};
            if (shape->stepCount > 0) {
                const std::array<std::int8_t, 3>& last = shapeSteps[static_cast<std::size_t>(shape->firstStep + shape->stepCount - 1)];
                resume = {x0 + last[0], y0 + last[1]};
            }
            return GeneralWalk(*shape->line, x0, y0, x1, y1, D, E, resume);
        }
        HeadingTo(x0, y0, x1, y1, a, b);
    }
    return GeneralLos(a, x0, y0, x1, y1, D, E);
}

// The hexes GeneralWalk would meet, taken from the shape: between them the
// line crosses the same hexsides wherever it lies, as maps of at most 1000
// hexes a side lie within the square where ClearExitSide holds.
bool GameLos::StepsWalk(const SightShape& shape, int x0, int y0, int D, int E)
{
    const std::array<std::int8_t, 3>* step = shapeSteps.data() + shape.firstStep;
    const std::array<std::int8_t, 3>* end = step + shape.stepCount;
    const bool held = holdingSightHexes && RecomputingSpotting;
    const SightHex* hexes = sightHexes.data();
    const std::size_t rows = static_cast<std::size_t>(map.rows);
    const std::int64_t base = held ? hexes[static_cast<std::size_t>(x0) * rows + y0].elevation : 0;
    for (; step != end; ++step) {
        const int x = x0 + (*step)[0], y = y0 + (*step)[1];
        if (!map.IsOnMap(x, y)) {
            if (LosReportFlag) LosErrorText.AssignText("Failure of general LOS algorithm");
            return false;
        }
        if (held) {
            if (!HeldHexPasses(hexes[static_cast<std::size_t>(x) * rows + y], base, (*step)[2], D, E, x, y)) return false;
        } else if (!PassesHex(x0, y0, x, y, D, E)) {
            return false;
        }
    }
    return true;
}

bool GameLos::HasLos(int x0, int y0, int x1, int y1)
{
    const bool seen = CheckLos(x0, y0, x1, y1, false);
    ClearLosBlockingHex();
    return seen;
}

bool GameLos::LosPassesHex(int x0, int y0, int x, int y, int D, int E)
{
    return PassesHex(x0, y0, x, y, D, E);
}

// Inline: every step of every walk asks this.
[[gnu::always_inline]] inline bool GameLos::PassesHex(int x0, int y0, int x, int y, int D, int E)
{
    const std::int64_t d = HexDistance(x0, y0, x, y);
    if (holdingSightHexes && RecomputingSpotting) {
        const std::size_t rows = static_cast<std::size_t>(map.rows);
        const SightHex& hex = sightHexes[static_cast<std::size_t>(x) * rows + y];
        return HeldHexPasses(hex, sightHexes[static_cast<std::size_t>(x0) * rows + y0].elevation, d, D, E, x, y);
    }
    const std::int64_t e = ElevationDifference(x0, y0, x, y);
    const int terrain = HexTerrain(x, y);
    const std::int64_t h =
        (terrain >= 0 && terrain < ParameterData::TerrainTypes) ? parameters.terrainHeight[terrain] : 0;
    // Wide products: elevations and heights come from files.
    if ((h + e) * D > d * E) return LosBlockedAt(x, y, kBlockedByTerrain);
    if (!RecomputingSpotting && !HexHasUnits(x, y)) return true;
    if (HexStackCell(x, y).Empty()) return true;
    if (e * D < d * E) return true;
    return LosBlockedAt(x, y, kBlockedByUnits);
}

// PassesHex's tests on the table's copy of the hex, base the origin's elevation.
[[gnu::always_inline]] inline bool GameLos::HeldHexPasses(const SightHex& hex, std::int64_t base, std::int64_t d, int D,
                                                          int E, int x, int y)
{
    if ((hex.top - base) * D > d * E) return LosBlockedAt(x, y, kBlockedByTerrain);
    if (!hex.occupied) return true;
    if ((hex.elevation - base) * D < d * E) return true;
    return LosBlockedAt(x, y, kBlockedByUnits);
}

// Apart from the hot test above, so that the walks can take that in.
bool GameLos::LosBlockedAt(int x, int y, const char* reason)
{
    LosBlockingX = x;
    LosBlockingY = y;
    if (LosReportFlag) {
        LosErrorText.AssignText(reason);
        LosErrorText.AppendString(HexMap::LocationText(x, y));
    }
    return false;
}

bool GameLos::ColumnLosDown(int x0, int y0, int y1, int D, int E)
{
    for (int y = y0 + 1; y < y1; ++y)
        if (!LosPassesHex(x0, y0, x0, y, D, E)) return false;
    return true;
}

bool GameLos::ColumnLosUp(int x0, int y0, int y1, int D, int E)
{
    for (int y = y0 - 1; y > y1; --y)
        if (!LosPassesHex(x0, y0, x0, y, D, E)) return false;
    return true;
}

// The line runs alternately through hex centres (even k) and between two hexes
// of a column (odd k); such a pair blocks only when both hexes fail.
bool GameLos::RowBorderWalk(int x0, int y0, int x1, int step, int D, int E)
{
    const int rows = map.rows;
    for (int col = x0; col != x1; col += step) {
        const int k = (col - x0) * step;
        const bool first = col != x0 && !LosPassesHex(x0, y0, col, y0, D, E);
        if (k % 2 == 0) {
            if (first) return false;
        } else {
            const int y2 = (col % 2 == 0) ? y0 - 1 : y0 + 1;
            if (y2 >= 0 && y2 < rows && first && !LosPassesHex(x0, y0, col, y2, D, E)) return false;
        }
    }
    ClearLosBlockingHex();
    return true;
}

bool GameLos::BorderLosUpRightDownRight(int x0, int y0, int x1, int D, int E)
{
    return RowBorderWalk(x0, y0, x1, +1, D, E);
}

bool GameLos::BorderLosDownLeftUpLeft(int x0, int y0, int x1, int D, int E)
{
    return RowBorderWalk(x0, y0, x1, -1, D, E);
}

// One hex centre per column, and the hexside between two hexes of
// neighbouring columns in between: the hex beside the previous centre that set
// `pending` and the hex beside this column's centre block together.
bool GameLos::SlantBorderWalk(int x0, int y0, int x1, int step, bool upper, int D, int E)
{
    const int rows = map.rows;
    bool pending = false;
    for (int col = x0;; col += step) {
        if (upper) {
            const int r = y0 - UpperBorderRows(x0, col);
            if (col != x0) {
                if (r + 1 < rows && pending && !LosPassesHex(x0, y0, col, r + 1, D, E)) return false;
                if (col != x1 && !LosPassesHex(x0, y0, col, r, D, E)) return false;
            }
            pending = col != x1 && r >= 1 && !LosPassesHex(x0, y0, col, r - 1, D, E);
        } else {
            const int r = y0 + LowerBorderRows(x0, col);
            if (col != x0) {
                if (r > 0 && pending && !LosPassesHex(x0, y0, col, r - 1, D, E)) return false;
                if (col != x1 && !LosPassesHex(x0, y0, col, r, D, E)) return false;
            }
            pending = col != x1 && r + 1 < rows && !LosPassesHex(x0, y0, col, r + 1, D, E);
        }
        if (col == x1) break;
    }
    ClearLosBlockingHex();
    return true;
}

bool GameLos::BorderLosUpUpRight(int x0, int y0, int x1, int D, int E)
{
    return SlantBorderWalk(x0, y0, x1, +1, true, D, E);
}

bool GameLos::BorderLosUpLeftUp(int x0, int y0, int x1, int D, int E)
{
    return SlantBorderWalk(x0, y0, x1, -1, true, D, E);
}

bool GameLos::BorderLosDownRightDown(int x0, int y0, int x1, int D, int E)
{
    return SlantBorderWalk(x0, y0, x1, +1, false, D, E);
}

bool GameLos::BorderLosDownDownLeft(int x0, int y0, int x1, int D, int E)
{
    return SlantBorderWalk(x0, y0, x1, -1, false, D, E);
}

bool GameLos::GeneralLos(Direction a, int x0, int y0, int x1, int y1, int D, int E)
{
    return GeneralWalk(SightLine(x0, y0, x1, y1, a), x0, y0, x1, y1, D, E, Pair{x0, y0});
}

bool GameLos::GeneralWalk(const SightLine& line, int x0, int y0, int x1, int y1, int D, int E, Pair start)
{
    // A walk taken up at a hex already passed goes on from its exit.
    Pair current = start;
    bool moved = false;
    for (;;) {
        if (current.x == x1 && current.y == y1) return true;
        if (moved && !PassesHex(x0, y0, current.x, current.y, D, E)) return false;
        Pair next;
        const Direction d = line.ExitSide(current.x, current.y);
        if (!d.IsValidDirection() || !map.NeighborHex(d, current.x, current.y, next)) {
            if (LosReportFlag) LosErrorText.AssignText("Failure of general LOS algorithm");
            return false;
        }
        current = next;
        moved = true;
    }
}
