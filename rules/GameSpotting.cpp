#include "rules/GameSpotting.h"

#include <algorithm>
#include <vector>

#include "model/Random.h"
#include "model/Sides.h"

namespace {
// Fortifications, mines, obstacles and chemicals can be seen in an empty hex.
constexpr std::uint32_t kSpottingFeatures = 0x200FF;
constexpr int kCounterBatteryRange = 10;
}  // namespace

GameSpotting::GameSpotting()
{
    AllocSpottingGrids();
}

GameSpotting::~GameSpotting()
{
    FreeSpottingGrids();
}

void GameSpotting::AllocSpottingGrids()
{
    for (auto& grid : previousSpot) {
        FitGrid(grid, map.columns, map.rows);
        FillGrid(grid, 0);
    }
    FitGrid(spotChanged, map.columns, map.rows);
    FillGrid(spotChanged, 0);
}

void GameSpotting::FreeSpottingGrids()
{
    for (auto& grid : previousSpot) grid = HexGrid<std::int32_t>();
    spotChanged = HexGrid<std::uint8_t>();
}

bool GameSpotting::ReloadSpottingGrids()
{
    FreeSpottingGrids();
    const bool result = GameLos::LoadDataFiles();
    AllocSpottingGrids();
    return result;
}

void GameSpotting::CopySpotGrids()
{
    for (int s = 0; s < 2; ++s) previousSpot[s].cells = spotState[s].cells;
}

void GameSpotting::ClearSpotGrids()
{
    for (auto& grid : spotState) FillGrid(grid, 0);
    for (std::uint32_t& flags : hexFlags.cells) flags &= ~static_cast<std::uint32_t>(HexReconSpotted);
}

void GameSpotting::RecomputeSpotting(PairList& changed)
{
    CopySpotGrids();
    ComputeSpotting();
    // Each hex is met once below, so only the hexes listed before need
    // looking up: a mark per hex spares a search of the list per change.
    std::vector<std::uint8_t> listed;
    if (!changed.Empty()) {
        listed.assign(static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(map.rows), 0);
        for (const Pair& p : changed)
            if (map.IsOnMap(p.x, p.y)) listed[static_cast<std::size_t>(p.x) * map.rows + p.y] = 1;
    }
    std::size_t cell = 0;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y, ++cell) {
            std::uint8_t& flag = spotChanged.At(x, y);
            const bool same = spotState[0].At(x, y) == previousSpot[0].At(x, y) &&
                              spotState[1].At(x, y) == previousSpot[1].At(x, y) && flag == 0 &&
                              !TestHexFlag(x, y, HexReconSpotted);
            if (!same && (listed.empty() || !listed[cell])) changed.AppendPair(x, y);
            flag = 0;
        }
}

void GameSpotting::ComputeSpotting()
{
    ClearSpotGrids();
    RecomputingSpotting = true;
    // Nothing moves during the pass.
    HoldSightHexes();
    const int S = turnState.sideToMove;
    const int O = OtherSide(S);
    const int rows = map.rows;
    std::vector<std::int8_t> holders(static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(rows), -1);
    nextEnemyRow.resize(holders.size());
    sideHolders.resize(holders.size());
    nextHeldRow.resize(holders.size());
    enemyFit.resize(holders.size());
    // The holders of the occupied hexes, read once for the phase's start or
    // here; every other hex is empty.
    const HoldersRun run(*this);
    const bool listed = unitStacks.columns == map.columns && unitStacks.rows == rows &&
                        unitStacks.cells.size() == holders.size() && HoldersCurrent(runHolders);
    if (listed) {
        const std::vector<std::int32_t>& cells = OccupiedCells();
        for (std::size_t i = 0; i < cells.size(); ++i) holders[static_cast<std::size_t>(cells[i])] = runHolders.sides[i];
    }
    for (int x = 0; x < map.columns; ++x) {
        const std::size_t column = static_cast<std::size_t>(x) * rows;
        for (int y = 0; y < rows; ++y) {
            const int holder = listed ? holders[column + y] : HexHolder(x, y);
            holders[column + y] = static_cast<std::int8_t>(holder);
            sideHolders[column + y] = static_cast<std::int8_t>(holder == 0 || holder == 1 ? holder : -1);
        }
        std::int32_t next = rows, nextHeld = rows;
        // The enemy stacks lie far apart: fetch them a few rows ahead.
        constexpr int kStackAhead = 16;
        for (int y = rows - 1; y >= 0; --y) {
            if (y >= kStackAhead && holders[column + y - kStackAhead] == O)
                __builtin_prefetch(HexStackCell(x, y - kStackAhead).Head());
            if (holders[column + y] == O) next = y;
            nextEnemyRow[column + y] = next;
            if (sideHolders[column + y] >= 0) nextHeld = y;
            nextHeldRow[column + y] = nextHeld;
            // Each enemy hex is met by many sight lines.
            enemyFit[column + y] = holders[column + y] == O && HexHasFitUnit(x, y);
        }
    }
    constexpr int kStackAhead = 32;
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            const std::size_t cell = static_cast<std::size_t>(x) * rows + y;
            if (y + kStackAhead < rows && holders[cell + kStackAhead] >= 0)
                __builtin_prefetch(HexStackCell(x, y + kStackAhead).Head());
            const int holder = holders[cell];
            if (holder == S && S >= 0) {
                SpotFromOwnHex(x, y, S);
            } else if (holder == O && O >= 0) {
                spotState[O].At(x, y) = 1;
                CounterBatteryPass(x, y, S);
                DustPass(x, y, S);
            } else if (holder < 0 && TestHexFlag(x, y, kSpottingFeatures)) {
                SpotFeatureHex(x, y);
            }
        }
    ReleaseSightHexes();
    RecomputingSpotting = false;
}

// Calls f(gx, gy) for the hexes of the box around (x, y) that `next` lists
// (per cell, the first listed row at or below it in its column), rows within
// rowRange only: hexes of the box beyond the range are never seen. Answers
// whether any column of the box lists a hex.
template <class F>
bool GameSpotting::ForEachListedHexWithin(int x, int y, int boxRange, int rowRange, const std::int32_t* next,
                                          F&& f) const
{
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, boxRange, x0, x1, y0, y1);
    const std::size_t rows = static_cast<std::size_t>(map.rows);
    bool any = false;
    for (int gx = x0; gx <= x1; ++gx) {
        const std::int32_t* column = next + gx * rows;
        if (column[y0] > y1) continue;
        any = true;
        int top, bottom;
        ColumnRowsWithin(x, y, gx, rowRange, top, bottom);
        top = std::max(top, y0);
        bottom = std::min(bottom, y1);
        if (top > bottom) continue;
        for (int gy = column[top]; gy <= bottom; gy = gy + 1 < map.rows ? column[gy + 1] : map.rows) f(gx, gy);
    }
    return any;
}

void GameSpotting::SpotFromOwnHex(int x, int y, int side)
{
    const int enemy = OtherSide(side);
    spotState[side].At(x, y) = 1;
    const bool ownFit = HexHasFitUnit(x, y);
    const int range = VisibilityRange();
    const std::size_t rows = static_cast<std::size_t>(map.rows);
    std::int32_t& seenByEnemy = spotState[enemy].At(x, y);
    const bool anyInBox =
        ForEachListedHexWithin(x, y, range, std::max(range, 1), nextEnemyRow.data(), [&](int gx, int gy) {
            const bool fit = enemyFit[gx * rows + gy] != 0;
            std::int32_t& seenBySide = spotState[side].At(gx, gy);
            // A sight that could change neither cell is not worked out.
            if ((seenByEnemy == 1 || (seenByEnemy == 2 && !fit)) &&
                (seenBySide == 1 || (seenBySide == 2 && !ownFit)))
                return;
            if (HasLosWithin(x, y, gx, gy, range)) {
                if (fit)
                    seenByEnemy = 1;
                else if (seenByEnemy == 0)
                    seenByEnemy = 2;
                if (ownFit)
                    seenBySide = 1;
                else if (seenBySide == 0)
                    seenBySide = 2;
            }
        });
    // Any hex of the box called for a sight, and each sight leaves this behind.
    if (anyInBox) {
        LosReportFlag = false;
        ClearLosBlockingHex();
    }
}

void GameSpotting::SpotFeatureHex(int x, int y)
{
    // Beyond the sight range (and never less than one hex) no line of sight
    // succeeds, so the walk over the whole map can stop at that box.
    const int sight = VisibilityRange();
    const int range = std::max(sight, 1);
    const std::size_t rows = static_cast<std::size_t>(map.rows);
    // Both cells start unseen, so the first held hex of the box calls for a sight.
    const bool anyInBox = ForEachListedHexWithin(x, y, range, range, nextHeldRow.data(), [&](int gx, int gy) {
        const int s = sideHolders[gx * rows + gy];
        std::int32_t& cell = spotState[s].At(x, y);
        if (cell != 1 && HasLosWithin(x, y, gx, gy, sight)) cell = 1;
    });
    if (anyInBox) {
        LosReportFlag = false;
        ClearLosBlockingHex();
    }
}

void GameSpotting::CounterBatteryPass(int x, int y, int spotter)
{
    for (Unit& unit : HexStackCell(x, y)) {
        if (!unit.HasStatus(StatusCounterBattery)) continue;
        if (CounterBatterySpotted(unit, x, y)) {
            if (spotter >= 0 && spotState[spotter].At(x, y) == 0) spotState[spotter].At(x, y) = 2;
            SetHexFlags(x, y, HexReconSpotted);
        }
        unit.ClearStatus(StatusCounterBattery);
        // The cleared mark is a change of the hex that other machines must hear of.
        spotChanged.At(x, y) = 1;
    }
}

void GameSpotting::DustPass(int x, int y, int spotter)
{
    for (Unit& unit : HexStackCell(x, y)) {
        if (!unit.HasStatus(StatusDust)) continue;
        if (DustSpotted(unit, x, y)) {
            if (spotter >= 0 && spotState[spotter].At(x, y) == 0) spotState[spotter].At(x, y) = 2;
            SetHexFlags(x, y, HexReconSpotted);
        }
        unit.ClearStatus(StatusDust);
        spotChanged.At(x, y) = 1;
    }
}

double GameSpotting::SpottingChance(const Unit& unit, int distance, const ParameterData::Side2& value) const
{
    // A parameter set without a road stacking limit spots nothing.
    if (parameters.roadStacking <= 0 || distance <= 0) return 0.0;
    int opposed = OtherSide(unit.UnitSide());
    // A unit of no side is seen by the side to move, which spots it.
    if (opposed < 0) opposed = turnState.sideToMove == 1 ? 1 : 0;
    return (10.0 * unit.strength / parameters.roadStacking) * (1.0 / distance) * value[opposed] * 0.01;
}

double GameSpotting::CounterBatteryChance(const Unit& unit, int distance) const
{
    return SpottingChance(unit, distance, parameters.counterbattery);
}

double GameSpotting::DustChance(const Unit& unit, int distance) const
{
    return SpottingChance(unit, distance, parameters.dustSpotting);
}

bool GameSpotting::CounterBatterySpotted(const Unit& unit, int x, int y)
{
    if (TestHexFlag(x, y, HexReconSpotted)) return false;
    const int dist = NearestEnemyDistance(x, y, kCounterBatteryRange);
    if (dist > kCounterBatteryRange) return false;
    const double p = CounterBatteryChance(unit, dist);
    const double r = NextRandom();
    return p > r;
}

bool GameSpotting::DustSpotted(const Unit& unit, int x, int y)
{
    if (TestHexFlag(x, y, HexReconSpotted)) return false;
    if (!IsDaytime()) return false;
    if (conditions != ConditionsNormal) return false;
    const int r2 = 2 * VisibilityRange();
    const int dist = NearestEnemyDistance(x, y, r2);
    if (dist > r2) return false;
    const double p = DustChance(unit, dist);
    return p > NextRandom();
}

void GameSpotting::UpdateHexSpotting(int x, int y)
{
    if (!map.IsOnMap(x, y)) return;
    if (HexSpotState(x, y) == 1) return;
    int s = OtherSide(HexHolder(x, y));
    if (s < 0) s = turnState.sideToMove;
    if (s != 0 && s != 1) return;
    if (CanSideSeeHex(x, y, s)) {
        spotState[s].At(x, y) = 1;
        spotChanged.At(x, y) = 1;
    }
}

bool GameSpotting::CanSideSeeHex(int x, int y, int side)
{
    if ((side != 0 && side != 1) || !map.IsOnMap(x, y)) return false;
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, VisibilityRange(), x0, x1, y0, y1);
    for (int gx = x0; gx <= x1; ++gx)
        for (int gy = y0; gy <= y1; ++gy) {
            if (HexHolder(gx, gy) != side || !HexHasFitUnit(gx, gy)) continue;
            if (CheckLos(x, y, gx, gy, false)) return true;
            ClearLosBlockingHex();
        }
    return false;
}

bool GameSpotting::IsHexSpottedBy(int x, int y, int side)
{
    if (!map.IsOnMap(x, y)) return false;
    if (side == -1) side = OtherSide(HexHolder(x, y));
    if (side != 0 && side != 1) return false;
    return spotState[side].At(x, y) == 1 || CanSideSeeHex(x, y, side);
}

bool GameSpotting::CanCommandSeeHex(const Unit& unit, int x, int y)
{
    if (!map.IsOnMap(x, y)) return false;
    if (TestHexFlag(x, y, HexReconSpotted)) return true;
    const int side = unit.UnitSide();
    const OobOrganization* org = CommandingOrganization(unit, false);
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, VisibilityRange(), x0, x1, y0, y1);
    for (int gx = x0; gx <= x1; ++gx)
        for (int gy = y0; gy <= y1; ++gy) {
            if (HexHolder(gx, gy) != side || !HexHasFitUnitOf(gx, gy, org)) continue;
            if (CheckLos(gx, gy, x, y, false)) return true;
            ClearLosBlockingHex();
        }
    return false;
}

bool GameSpotting::HexHasFitUnit(int x, int y) const
{
    for (const Unit& unit : HexStackCell(x, y))
        if (!unit.HasStatus(StatusBroken)) return true;
    return false;
}

bool GameSpotting::HexHasFitUnitOf(int x, int y, const OobOrganization* organization) const
{
    for (const Unit& unit : HexStackCell(x, y)) {
        if (unit.HasStatus(StatusBroken)) continue;
        if (!organization || IsWithin(organization, unit.type)) return true;
    }
    return false;
}
