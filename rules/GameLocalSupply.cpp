#include "rules/GameLocalSupply.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/Sides.h"
#include "rules/RuleTexts.h"

namespace {

std::int32_t ClampedInt(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

// The six neighbours of a hex as cells of a grid stored column by column, in
// direction order, -1 off the map. Inside the border they lie at fixed offsets.
inline void NeighbourCells(const HexMap& map, int x, int y, std::int32_t (&out)[6])
{
    const std::int32_t R = map.rows;
    const std::int32_t cell = x * R + y;
    if (x > 0 && y > 0 && x < map.columns - 1 && y < R - 1) {
        static constexpr int kUp = 0, kUpRight = 1, kDownRight = 2, kDown = 3, kDownLeft = 4, kUpLeft = 5;
        const bool odd = (x & 1) != 0;
        out[kUp] = cell - 1;
        out[kDown] = cell + 1;
        out[kUpRight] = cell + R - (odd ? 1 : 0);
        out[kDownRight] = cell + R + (odd ? 0 : 1);
        out[kDownLeft] = cell - R + (odd ? 0 : 1);
        out[kUpLeft] = cell - R - (odd ? 1 : 0);
        return;
    }
    Pair n;
    int d = 0;
    for (Direction dir = Direction::Up; dir.IsValidDirection(); dir.NextDirection(), ++d)
        out[d] = map.NeighborHex(dir, x, y, n) ? n.x * R + n.y : -1;
}

}  // namespace

GameLocalSupply::GameLocalSupply()
{
    probeType = std::make_unique<OobUnit>(-1, LevelP, nullptr);
    probeType->unitClass = ClassINF;
    probeType->mobility = MobilityMOT;
    probeType->speed = 10;
    SupplyProbe = Unit::UnitFromType(probeType.get());
    SupplyProbe.status = StatusTravelMode;
    AllocLocalSupplyGrids();
}

GameLocalSupply::~GameLocalSupply() = default;

void GameLocalSupply::AllocLocalSupplyGrids()
{
    SupplyValues.cells.clear();
    TraceableMask.cells.clear();
    FitGrid(SupplyValues, map.columns, map.rows);
    FitGrid(TraceableMask, map.columns, map.rows);
    FillGrid(SupplyValues, 0);
    FillGrid(TraceableMask, 0);
}

bool GameLocalSupply::LoadDataFiles()
{
    SupplyValues.cells.clear();
    TraceableMask.cells.clear();
    const bool result = GameFireCommand::LoadDataFiles();
    AllocLocalSupplyGrids();
    return result;
}

int GameLocalSupply::SupplyLevel(int x, int y) const
{
    const std::int32_t v = SupplyValues.At(x, y);
    if (v == 0) return 0;
    if (v < 100) return 1;
    return v / 100;
}

bool GameLocalSupply::CanTraceSupply(int x, int y, int nx, int ny) const
{
    if (!map.IsOnMap(x, y) || !map.IsOnMap(nx, ny)) return false;
    const Direction d = DirectionTo(x, y, nx, ny);
    if (!d.IsValidDirection()) return false;
    const int to = HexTerrain(nx, ny);
    if (to == TerrainWater && !PontoonBetween(x, y, nx, ny))
        return map.RoadThrough(nx, ny, d) && !TestHexFlag(nx, ny, HexBridgeDamaged);
    if (HexTerrain(x, y) == TerrainWater && !PontoonBetween(nx, ny, x, y))
        return map.RoadThrough(x, y, d) && !TestHexFlag(x, y, HexBridgeDamaged);
    if (to == TerrainImpassible || TestHexFlag(nx, ny, HexImpassable)) return false;
    if (IsRiverHexside(x, y, nx, ny)) return CanCrossHexside(x, y, nx, ny);
    return true;
}

bool GameLocalSupply::GridsMatchStacks() const
{
    const auto same = [&](const auto& grid) { return grid.columns == map.columns && grid.rows == map.rows; };
    const std::size_t cells = static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(map.rows);
    return same(unitStacks) && same(hexFlags) && same(TraceableMask) && same(SupplyValues) &&
           unitStacks.cells.size() == cells && hexFlags.cells.size() == cells && TraceableMask.cells.size() == cells &&
           SupplyValues.cells.size() == cells;
}

void GameLocalSupply::ComputeTraceableMask(int side)
{
    const int enemy = OtherSide(side);
    if (GridsMatchStacks()) {
        // The holders once, from the occupied hexes; only a hex beside one the
        // enemy holds can lie in its zone of control.
        const std::size_t cells = unitStacks.cells.size();
        const std::int32_t rows = map.rows;
        // Per hex: bit 0 when the side holds it, bit 1 when the enemy does.
        auto holding = [&](int holder) {
            return static_cast<std::uint8_t>((holder == side ? 1 : 0) | (holder == enemy ? 2 : 0));
        };
        std::vector<std::uint8_t>& holders = work.holders;
        std::vector<std::uint8_t>& nearEnemy = work.nearEnemy;
        holders.assign(cells, holding(-1));
        nearEnemy.assign(cells, 0);
        // With a side to move, nearEnemy marks exactly the hexes in the
        // enemy's zone: each enemy stack marks the neighbours it exerts a zone
        // toward, the way InZoc asks it from each of them.
        const bool sided = enemy == 0 || enemy == 1;
        ForEachOccupiedHexHolder(runHolders, [&](int x, int y, int holder) {
            const std::int32_t cell = x * rows + y;
            holders[cell] = holding(holder);
            if (holder != enemy) return;
            unsigned toward = 0x3F;  // bit d: toward the neighbour in direction d
            if (sided) {
                toward = 0;
                for (const Unit& unit : HexStackCell(x, y)) {
                    for (int d = 0; d < 6; ++d)
                        if (!(toward & (1u << d)) && UnitExertsZoc(unit, Direction(1 << d))) toward |= 1u << d;
                    if (toward == 0x3F) break;
                }
            }
            std::int32_t around[6];
            NeighbourCells(map, x, y, around);
            for (int d = 0; d < 6; ++d)
                if (around[d] >= 0 && (toward & (1u << d))) nearEnemy[around[d]] = 1;
        });
        const std::uint32_t* flags = hexFlags.cells.data();
        std::uint8_t* mask = TraceableMask.cells.data();
        std::size_t cell = 0;
        for (int x = 0; x < map.columns; ++x)
            for (int y = 0; y < rows; ++y, ++cell) {
                const std::uint8_t held = holders[cell];
                if ((flags[cell] & HexAnyMines) && !HexHasMineEngineer(x, y) && !(flags[cell] & HexPenetrated))
                    mask[cell] = 0;
                else if (held & 1)
                    mask[cell] = 1;
                else if (nearEnemy[cell] && (sided || InEnemyZoc(x, y, side)))
                    mask[cell] = 0;
                else
                    mask[cell] = (held & 2) ? 0 : 1;
            }
        return;
    }
    for (int x = 0; x < map.columns; ++x)
        for (int y = 0; y < map.rows; ++y) {
            std::uint8_t mask;
            const int holder = HexHolder(x, y);
            if (TestHexFlag(x, y, HexAnyMines) && !HexHasMineEngineer(x, y) && !TestHexFlag(x, y, HexPenetrated))
                mask = 0;
            else if (holder == side)
                mask = 1;
            else if (InEnemyZoc(x, y, side))
                mask = 0;
            else
                mask = holder != enemy ? 1 : 0;
            TraceableMask.At(x, y) = mask;
        }
}

std::int32_t GameLocalSupply::SupplyStepCost(int x, int y, int nx, int ny)
{
    // Pricing a step is no command: it leaves the movement error text alone.
    const char* errorText = MoveErrorText;
    const std::uint64_t errorCount = MoveErrorCount;
    std::int32_t cost = StepCost(SupplyProbe, x, y, nx, ny, 1, 0);
    MoveErrorText = errorText;
    MoveErrorCount = errorCount;
    if (cost == 0) cost = 50;
    return ClampedInt(std::int64_t(cost) * 2);
}

std::int32_t GameLocalSupply::OwnSupplyValue(int x, int y, int side, bool trucks) const
{
    const SideValueCell& source = supplySources.At(x, y);
    if (source.side == side) return ClampedInt(std::int64_t(source.value) * 100);
    if (!trucks && IsTraceable(x, y) && IsEdgeHex(x, y)) return ClampedInt(std::int64_t(supplyLevel[side]) * 100);
    return 0;
}

void GameLocalSupply::ReadGround()
{
    const int columns = map.columns;
    const int rows = map.rows;
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    ground.assign(cells, 0);
    edge.assign(cells, 0);
    edgeCells.clear();
    constexpr std::uint8_t sides = 0x3F;
    std::size_t cell = 0;
    bool anyImpassable = false;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y, ++cell) {
            // Water and impassable terrain are the same in every season.
            const HexRecord& r = map.RecordOf(x, y);
            const bool impassable = r.terrain == TerrainImpassible || TestHexFlag(x, y, HexImpassable);
            const std::uint32_t rivers = r.hexsides[HexsideRiver].Mask() | r.hexsides[HexsideCanal].Mask();
            std::uint8_t g = static_cast<std::uint8_t>(rivers & sides);
            if (impassable) {
                g |= GroundImpassable;
                anyImpassable = true;
            } else if (r.terrain != TerrainWater) {
                g |= GroundOpen;
            }
            ground[cell] = g;
        }
    // Every hex of the border has a side off the map; an inner hex is an
    // edge only beside impassable ground, which the full test decides.
    cell = 0;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y, ++cell) {
            bool isEdge = x == 0 || y == 0 || x == columns - 1 || y == rows - 1;
            if (!isEdge && anyImpassable) {
                std::int32_t around[6];
                NeighbourCells(map, x, y, around);
                for (const std::int32_t n : around)
                    if (n >= 0 && (ground[n] & GroundImpassable)) {
                        isEdge = IsEdgeHex(x, y);
                        break;
                    }
            }
            if (isEdge) {
                edge[cell] = 1;
                edgeCells.push_back(static_cast<std::int32_t>(cell));
            }
        }
}

std::int32_t GameLocalSupply::StepValue(std::int32_t w, int x, int y, int nx, int ny, bool trucks)
{
    if (!trucks) return w;
    const std::int32_t v = ClampedInt(std::int64_t(w) - SupplyStepCost(x, y, nx, ny));
    return v < 1 ? 1 : v;
}

bool GameLocalSupply::TracesBetween(std::int32_t cell, std::int32_t ncell, int d) const
{
    // Between two hexes of open land with no river or canal on the side,
    // supply always passes.
    const std::uint8_t from = ground[cell];
    if ((from & ground[ncell] & GroundOpen) && !(from & (1u << d))) return true;
    const int rows = map.rows;
    return CanTraceSupply(cell / rows, cell % rows, ncell / rows, ncell % rows);
}

void GameLocalSupply::PropagateSupply(int side)
{
    if (side != 0 && side != 1) {
        FillGrid(SupplyValues, 0);
        return;
    }
    ReadGround();
    const bool anySource = std::any_of(supplySources.cells.begin(), supplySources.cells.end(),
                                       [side](const SideValueCell& s) { return s.side == side; });
    if (anySource) {
        FillGrid(SupplyValues, 0);
        PropagateByRounds(side);
    } else {
        FloodFromEdges(side);
    }
}

void GameLocalSupply::PropagateSupplyByRounds(int side)
{
    FillGrid(SupplyValues, 0);
    if (side != 0 && side != 1) return;
    ReadGround();
    PropagateByRounds(side);
}

// With the edges as the only sources every hex reached gets the edges' value,
// with no cost taken off. A hex is let in by a supplied neighbour that traces
// to it, and takes the value once it traces to a supplied neighbour (or is an
// edge itself). The rounds' best level is then always that one value, and
// whether a hex has both neighbours does not depend on the order in which
// hexes are supplied: the hexes supplied are the least set closed under the
// two tests, which any walk finds.
void GameLocalSupply::FloodFromEdges(int side)
{
    const std::int32_t value = ClampedInt(std::int64_t(supplyLevel[side]) * 100);
    if (value <= 0) {
        FillGrid(SupplyValues, 0);
        return;
    }
    const std::size_t cells = static_cast<std::size_t>(map.columns) * static_cast<std::size_t>(map.rows);
    // One byte per hex for the walk, the mask folded in so that a step reads
    // only the neighbour's byte.
    enum : std::uint8_t { LetIn = 1, DrawsOn = 2, Supplied = 4, Closed = 8 };
    std::vector<std::uint8_t>& state = work.state;
    state.resize(cells);
    const std::uint8_t* traceable = TraceableMask.cells.data();
    for (std::size_t i = 0; i < cells; ++i) state[i] = traceable[i] ? 0 : Closed;
    std::vector<std::int32_t>& pending = work.pending;
    pending.clear();
    for (const std::int32_t cell : edgeCells)
        if (traceable[cell]) {
            state[cell] = Supplied;
            pending.push_back(cell);
        }
    const std::int32_t rows = map.rows;
    while (!pending.empty()) {
        const std::int32_t cell = pending.back();
        pending.pop_back();
        std::int32_t around[6];
        const std::int32_t x = cell / rows;
        NeighbourCells(map, x, cell - x * rows, around);
        for (int d = 0; d < 6; ++d) {
            const std::int32_t ncell = around[d];
            if (ncell < 0) continue;
            std::uint8_t s = state[ncell];
            if (s & (Supplied | Closed)) continue;
            if (!(s & LetIn) && TracesBetween(cell, ncell, d)) s |= LetIn;
            if (!(s & DrawsOn) && TracesBetween(ncell, cell, (d + 3) % 6)) s |= DrawsOn;
            if (s == (LetIn | DrawsOn)) {
                s = Supplied;
                pending.push_back(ncell);
            }
            state[ncell] = s;
        }
    }
    // The values in one pass over the grid rather than scattered over the walk.
    std::vector<std::int32_t>& values = SupplyValues.cells;
    const std::size_t shared = std::min(cells, values.size());
    for (std::size_t i = 0; i < shared; ++i) values[i] = (state[i] & Supplied) ? value : 0;
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(shared), values.end(), 0);
}

// Best first. Every round takes the frontier hexes whose candidate value is
// the largest, all at once, and gives them that value; a candidate depends
// only on the hex's own source or edge value and on its neighbours' values,
// which never change once set. So the candidates are kept up to date as
// neighbours are set and the frontier is kept by value, which gives the
// values of re-evaluating the whole frontier every round.
void GameLocalSupply::PropagateByRounds(int side)
{
    const int columns = map.columns;
    const int rows = map.rows;
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    enum : std::uint8_t { Outside = 0, InFrontier = 1, Done = 2 };
    std::vector<std::uint8_t>& state = work.state;
    std::vector<std::int32_t>& candidate = work.candidate;
    state.assign(cells, Outside);
    candidate.assign(cells, 0);
    // The frontier's cells by candidate value, best first; a round takes the
    // best level whole, as a heap popped while its top stays the same would.
    std::map<std::int32_t, std::vector<std::int32_t>, std::greater<>> levels;

    // The sources once, in map order: the propagation then asks a small grid
    // of flags rather than the sources' own.
    std::vector<std::uint8_t>& source = work.source;
    source.assign(cells, 0);
    bool anySource = false;
    for (std::size_t i = 0; i < supplySources.cells.size(); ++i)
        if (supplySources.cells[i].side == side) {
            anySource = true;
            if (i < cells) source[i] = 1;
        }
    const bool trucks = anySource && RuleIsOn(RuleVirtualSupplyTrucks);

    auto cellOf = [rows](int x, int y) { return static_cast<std::int32_t>(x * rows + y); };
    const std::uint8_t* traceable = TraceableMask.cells.data();
    std::int32_t* values = SupplyValues.cells.data();
    // The trace test of each hex toward each neighbour, asked once: bit d of
    // traceKnown says it was asked, bit d of traceYes the answer.
    std::vector<std::uint8_t>& traceKnown = work.traceKnown;
    std::vector<std::uint8_t>& traceYes = work.traceYes;
    traceKnown.assign(cells, 0);
    traceYes.assign(cells, 0);
    auto traces = [&](std::int32_t cell, std::int32_t ncell, int d) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << d);
        if (!(traceKnown[cell] & bit)) {
            traceKnown[cell] |= bit;
            if (TracesBetween(cell, ncell, d)) traceYes[cell] |= bit;
        }
        return (traceYes[cell] & bit) != 0;
    };
    // A step costs at least 2 (one movement point, doubled), so a neighbour
    // whose value less 2 cannot beat the candidate is not priced.
    auto improves = [&](std::int32_t w, std::int32_t c) { return trucks ? std::max(1, w - 2) > c : w > c; };
    // OwnSupplyValue, with the edge test read from the ground pass.
    auto ownValue = [&](std::int32_t cell) -> std::int32_t {
        if (source[cell]) return ClampedInt(std::int64_t(supplySources.cells[cell].value) * 100);
        if (!trucks && traceable[cell] && edge[cell]) return ClampedInt(std::int64_t(supplyLevel[side]) * 100);
        return 0;
    };
    // The candidate from scratch: own value, then every neighbour already set,
    // the highest values first so that the rest are seldom priced.
    auto evaluate = [&](int x, int y, std::int32_t cell) {
        std::int32_t c = ownValue(cell);
        struct Near {
            std::int32_t w;
            std::int32_t n;
            int d;
        } near[6];
        int count = 0;
        std::int32_t around[6];
        NeighbourCells(map, x, y, around);
        for (int d = 0; d < 6; ++d) {
            if (around[d] < 0) continue;
            const std::int32_t w = values[around[d]];
            if (w > 0) near[count++] = {w, around[d], d};
        }
        // At most six entries: an insertion sort, highest value first.
        for (int i = 1; i < count; ++i)
            for (int j = i; j > 0 && near[j - 1].w < near[j].w; --j) std::swap(near[j - 1], near[j]);
        for (int i = 0; i < count && improves(near[i].w, c); ++i) {
            const Near& e = near[i];
            if (!traceable[e.n] || !traces(cell, e.n, e.d)) continue;
            const std::int32_t v = StepValue(e.w, x, y, e.n / rows, e.n % rows, trucks);
            if (v > c) c = v;
        }
        return c;
    };
    auto join = [&](int x, int y, std::int32_t cell) {
        state[cell] = InFrontier;
        candidate[cell] = evaluate(x, y, cell);
        if (candidate[cell] > 0) levels[candidate[cell]].push_back(cell);
    };

    if (anySource) {
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                if (source[cellOf(x, y)]) join(x, y, cellOf(x, y));
    } else {
        for (const std::int32_t cell : edgeCells)
            if (traceable[cell]) join(cell / rows, cell % rows, cell);
    }

    std::vector<std::int32_t> chosen;
    while (!levels.empty()) {
        const std::int32_t best = levels.begin()->first;
        chosen.swap(levels.begin()->second);
        levels.erase(levels.begin());
        // A cell listed again at a better value, or already set, was left behind.
        std::size_t kept = 0;
        for (const std::int32_t cell : chosen) {
            if (state[cell] != InFrontier || candidate[cell] != best) continue;
            state[cell] = Done;
            values[cell] = best;
            chosen[kept++] = cell;
        }
        chosen.resize(kept);
        for (const std::int32_t cell : chosen) {
            const int x = cell / rows;
            const int y = cell % rows;
            std::int32_t around[6];
            NeighbourCells(map, x, y, around);
            for (int d = 0; d < 6; ++d) {
                const std::int32_t ncell = around[d];
                if (ncell < 0) continue;
                if (state[ncell] == Outside) {
                    if (traceable[ncell] && traces(cell, ncell, d)) join(ncell / rows, ncell % rows, ncell);
                } else if (state[ncell] == InFrontier) {
                    // The neighbour may now draw on this hex; seen from it,
                    // this hex lies the opposite way.
                    if (!improves(best, candidate[ncell]) || !traceable[cell] || !traces(ncell, cell, (d + 3) % 6))
                        continue;
                    const std::int32_t v = StepValue(best, ncell / rows, ncell % rows, x, y, trucks);
                    if (v > candidate[ncell]) {
                        candidate[ncell] = v;
                        levels[v].push_back(ncell);
                    }
                }
            }
        }
    }
}

void GameLocalSupply::IsolateHex(int x, int y, std::string& lines, PairList& hexes)
{
    IsolationChanged = false;
    const bool supplied = SupplyValues.At(x, y) != 0;
    for (Unit& unit : HexStackCell(x, y)) {
        if (!supplied) {
            if (TypeOf(unit).mobility == MobilityNAV || IsFlyingHelicopter(unit)) continue;
            if (!unit.HasStatus(StatusIsolated)) IsolationChanged = true;
            unit.SetStatus(StatusIsolated);
            lines += "    ";
            lines += OobNodeName(unit.type).Std();
            lines += HexMap::LocationText(x, y).Std();
            lines += '\n';
        } else if (unit.HasStatus(StatusIsolated)) {
            unit.ClearStatus(StatusIsolated);
            IsolationChanged = true;
        }
    }
    if (IsolationChanged) hexes.AppendPair(x, y);
}

String GameLocalSupply::IsolationReport(int side, PairList& hexes)
{
    std::string lines;
    if (GridsMatchStacks()) {
        // Only the side's hexes keep their values; the hexes between two
        // occupied ones hold no units, so they are cleared together.
        std::int32_t* values = SupplyValues.cells.data();
        std::size_t next = 0;
        ForEachOccupiedHexHolder(runHolders, [&](int x, int y, int holder) {
            const std::size_t cell = static_cast<std::size_t>(x) * map.rows + y;
            std::fill(values + next, values + cell, 0);
            next = cell + 1;
            if (holder != side)
                values[cell] = 0;
            else
                IsolateHex(x, y, lines, hexes);
        });
        std::fill(values + next, values + SupplyValues.cells.size(), 0);
    } else {
        for (int x = 0; x < map.columns; ++x)
            for (int y = 0; y < map.rows; ++y) {
                if (HexHolder(x, y) != side)
                    SupplyValues.At(x, y) = 0;
                else
                    IsolateHex(x, y, lines, hexes);
            }
    }
    if (lines.empty()) return String();
    return String("*** The following units are isolated ***\n" + lines);
}

String& GameLocalSupply::ComputeLocalSupply(String& report, PairList& hexes)
{
    const int side = turnState.sideToMove;
    if (side != 0 && side != 1) {
        FillGrid(SupplyValues, 0);
        report.AssignText("");
        return report;
    }
    ComputeTraceableMask(side);
    PropagateSupply(side);
    report = IsolationReport(side, hexes);
    return report;
}
