#include "rules/GameLos.h"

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

bool GameLos::WalkLos(int x0, int y0, int x1, int y1, int d)
{
    const int D = d;
    const int E = ElevationDifference(x0, y0, x1, y1);
    if (x0 == x1) return y0 < y1 ? ColumnLosDown(x0, y0, y1, D, E) : ColumnLosUp(x0, y0, y1, D, E);

    Direction a, b;
    HeadingTo(x0, y0, x1, y1, a, b);
    const int av = a.Value(), bv = b.Value();
    if (av == Direction::UpRight && bv == Direction::DownRight) return BorderLosUpRightDownRight(x0, y0, x1, D, E);
    if (av == Direction::DownLeft && bv == Direction::UpLeft) return BorderLosDownLeftUpLeft(x0, y0, x1, D, E);
    if (av == Direction::Up && bv == Direction::UpRight) return BorderLosUpUpRight(x0, y0, x1, D, E);
    if (av == Direction::DownRight && bv == Direction::Down) return BorderLosDownRightDown(x0, y0, x1, D, E);
    if (av == Direction::UpLeft && bv == Direction::Up) return BorderLosUpLeftUp(x0, y0, x1, D, E);
    if (av == Direction::Down && bv == Direction::DownLeft) return BorderLosDownDownLeft(x0, y0, x1, D, E);
    return GeneralLos(a, x0, y0, x1, y1, D, E);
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
    const std::int64_t e = ElevationDifference(x0, y0, x, y);
    const int terrain = HexTerrain(x, y);
    const std::int64_t h =
        (terrain >= 0 && terrain < ParameterData::TerrainTypes) ? parameters.terrainHeight[terrain] : 0;
    // Wide products: elevations and heights come from files.
    if ((h + e) * D > d * E) return LosBlockedAt(x, y, "Line-Of-Sight is blocked by terrain");
    if (!RecomputingSpotting && !HexHasUnits(x, y)) return true;
    if (HexStackCell(x, y).Empty()) return true;
    if (e * D < d * E) return true;
    return LosBlockedAt(x, y, "Line-Of-Sight is blocked by units");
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
    const SightLine line(x0, y0, x1, y1, a);
    Pair current{x0, y0};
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
