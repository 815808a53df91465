/*
 * Keeps the map's hex records, letters and labels in step with its size, and answers questions
 * about names, roads and water. Cells sit at x * rows + y, so a grid and its dimensions have to
 * change together: AllocateHexMap sizes the grids, while ResizeMap and ShiftMap copy surviving
 * cells into new ones and drop labels that fall off. SetHexsideFeature writes hexsides, and
 * MirrorHexsides uses it to make neighbours agree on shared sides. The queries index records
 * without a range check, so callers must pass hexes on the map.
 */
#include "model/HexMap.h"

#include <algorithm>
#include <sstream>

String AppTitleText;

namespace {

// Indexed by TerrainType, so the order must follow the enum.
const char* const kTerrainNames[kTerrainTypes] = {
    "Clear", "Water", "Field", "Brush", "Vineyard", "Orchard", "Forest",
    "Marsh", "Swamp", "Jungle", "Beach", "Broken", "Sand", "Rough",
    "Bocage", "Village", "Town", "City", "Industrial", "Impassible",
};

// Kinds of one group replace one another on a side. A two-sided kind is copied to the neighbour by
// MirrorHexsides; a one-sided kind stays with the hex that holds it.
struct HexsideKindInfo {
    const char* name;
    int group;
    bool twoSided;
};

const HexsideKindInfo kHexsideKindInfo[kHexsideKinds] = {
    {"Trail", 0, true},      {"Secondary", 0, true},  {"Primary", 0, true},
    {"Rail", 0, true},       {"Stream", 1, true},     {"Gully", 1, true},
    {"Canal", 1, true},      {"River", 1, true},      {"Ford", 2, true},
    {"Lt Bridge", 2, true},  {"Med Bridge", 2, true}, {"Hvy Bridge", 2, true},
    {"Dune", 3, true},       {"Embank", 3, false},    {"Dike", 3, true},
    {"Escarp", 3, false},    {"Cliff", 3, false},
};

bool ValidKind(int kind) { return kind >= 0 && kind < kHexsideKinds; }

template <typename T>
void ReshapeGrid(HexGrid<T>& grid, int columns, int rows, const T& fresh)
{
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // Only a changed cell count resets the cells: going from 4 x 3 to 2 x 6 keeps all twelve
    // values, which then belong to other coordinates.
    if (grid.cells.size() != cells) grid.cells.assign(cells, fresh);
    grid.columns = columns;
    grid.rows = rows;
}

// A new grid of the given size holding the old cells that land on it after a
// move by (dx, dy); the rest holds `fresh`.
template <typename T>
HexGrid<T> MovedGrid(const HexGrid<T>& old, int columns, int rows, long long dx, long long dy, const T& fresh)
{
    HexGrid<T> grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), fresh);
    for (int x = 0; x < old.columns; ++x) {
        // Summed as long long, so a huge shift cannot overflow and is rejected before the cast
        // back to int.
        const long long nx = x + dx;
        if (nx < 0 || nx >= columns) continue;
        for (int y = 0; y < old.rows; ++y) {
            const long long ny = y + dy;
            if (ny < 0 || ny >= rows) continue;
            grid.At(static_cast<int>(nx), static_cast<int>(ny)) = old.At(x, y);
        }
    }
    return grid;
}

}  // namespace

const char* TerrainName(int type)
{
    return type >= 0 && type < kTerrainTypes ? kTerrainNames[type] : "Unknown";
}

const char* HexsideName(int kind)
{
    return ValidKind(kind) ? kHexsideKindInfo[kind].name : "Unknown";
}

int HexsideGroup(int kind)
{
    return ValidKind(kind) ? kHexsideKindInfo[kind].group : -1;
}

bool IsHexsideTwoSided(int kind)
{
    return ValidKind(kind) && kHexsideKindInfo[kind].twoSided;
}

bool IsRoadKind(int kind)
{
    return kind >= HexsideTrail && kind <= HexsideRail;
}

HexMap::HexMap(int c, int r)
{
    columns = RoundColumns(std::clamp(c, 1, kMaxMapSize));
    rows = std::clamp(r, 1, kMaxMapSize);
    SetDefaultLevels();
    AllocateHexMap();
}

bool HexMap::ValidMapSize(long long c, long long r)
{
    return c >= 1 && c <= kMaxMapSize && r >= 1 && r <= kMaxMapSize;
}

int HexMap::RoundColumns(int c)
{
    // 1 stays 1 and 5 becomes 6. The limit of 1000 is even, so a valid count stays valid: 999
    // becomes 1000.
    return (c >= 3 && (c & 1)) ? c + 1 : c;
}

void HexMap::SetDefaultLevels()
{
    for (int i = 0; i < kElevationLevels; ++i) levels[i] = 50 * i;
}

// Leaves columns and rows as they were, so AllocateHexMap() can rebuild the same size.
void HexMap::DestroyHexMap()
{
    letters = HexGrid<std::int32_t>();
    labels.Clear();
    records = HexGrid<HexRecord>();
}

bool HexMap::AllocateHexMap()
{
    if (!ValidMapSize(columns, rows)) return false;
    ReshapeGrid(records, columns, rows, HexRecord());
    ReshapeGrid(letters, columns, rows, std::int32_t(-1));
    // ReshapeGrid keeps old cells when the count is unchanged, so the letters are cleared here;
    // the records are then kept.
    std::fill(letters.cells.begin(), letters.cells.end(), -1);
    return true;
}

bool HexMap::AllocateHexMap(int c, int r)
{
    if (!ValidMapSize(c, r)) return false;
    columns = RoundColumns(c);
    rows = r;
    return AllocateHexMap();
}

void HexMap::ResetHexMap()
{
    version = 2;
    ResizeMap(1, 1);
    SetDefaultLevels();
    extra1 = 0;
    extra2 = 0;
    // Resizing carries the old hex (0, 0) over, so it has to be cleared separately.
    records.At(0, 0) = HexRecord();
    letters.At(0, 0) = -1;
}

std::uint32_t HexMap::SeasonalKindsToward(int x, int y, Direction d, int conditions) const
{
    const std::uint32_t kinds = KindsToward(records.At(x, y), static_cast<std::uint32_t>(d.Value()));
    // The season only removes or converts kinds already present, so no kinds stays no kinds.
    return kinds == 0 ? 0 : SeasonalKinds(kinds, conditions);
}

// The box holds every on-map hex within r steps, but its corners can lie farther: with r = 1
// around (2, 2) it includes (1, 1), two steps away.
void HexMap::HexBoxAround(int x, int y, int r, int& x0, int& x1, int& y0, int& y1) const
{
    x0 = std::max(x - r, 0);
    x1 = std::min(x + r, columns - 1);
    y0 = std::max(y - r, 0);
    y1 = std::min(y + r, rows - 1);
}

String HexMap::LocationText(int x, int y)
{
    std::ostringstream s;
    s << " at (" << x << ", " << y << ")";
    return String(s.str());
}

bool HexMap::RoadThrough(int x, int y, Direction d) const
{
    const HexRecord& r = records.At(x, y);
    const Direction back = d.OppositeDirection();
    bool in = false, out = false;
    // Starts after Trail, so trails do not count. The two sides may differ in kind: rail in and
    // primary road out still passes.
    for (int k = HexsideSecondary; k <= HexsideRail; ++k) {
        in = in || r.hexsides[k].HasDirection(d);
        out = out || r.hexsides[k].HasDirection(back);
    }
    return in && out;
}

bool HexMap::IsBridgeHex(int x, int y) const
{
    if (TerrainOf(x, y) != TerrainWater) return false;
    // RoadThrough tests a side and its opposite together, so three directions cover all six sides.
    return RoadThrough(x, y, Direction::Up) || RoadThrough(x, y, Direction::UpRight) ||
           RoadThrough(x, y, Direction::DownRight);
}

bool HexMap::IsBuiltUpHex(int x, int y) const
{
    const std::int32_t t = TerrainOf(x, y);
    // Relies on Village, Town, City and Industrial being consecutive in TerrainType.
    return t >= TerrainVillage && t <= TerrainIndustrial;
}

// True only for water exactly one hex wide: the next hex is water and the one beyond is on the map
// and not water.
bool HexMap::WaterGapAhead(int x, int y, Direction d) const
{
    Pair n, beyond;
    if (!NeighborHex(d, x, y, n) || TerrainOf(n.x, n.y) != TerrainWater) return false;
    return NeighborHex(d, n.x, n.y, beyond) && TerrainOf(beyond.x, beyond.y) != TerrainWater;
}

bool HexMap::HasWaterGap(int x, int y) const
{
    // Doubling runs 1, 2, 4 ... 32, then reaches 64, which is None and ends the scan.
    for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
        if (WaterGapAhead(x, y, d)) return true;
    return false;
}

void HexMap::SetHexsideFeature(HexRecord& record, DirectionSet directions, int kind)
{
    const int group = HexsideGroup(kind);
    // An unknown kind must leave here, before it is used as an index below.
    if (group < 0) return;
    for (int k = 0; k < kHexsideKinds; ++k)
        if (kHexsideKindInfo[k].group == group) record.hexsides[k].RemoveDirections(directions);
    record.hexsides[kind].AddDirections(directions);
}

// Edits neighbours in place, column by column. Where two hexes disagree within a group, the one
// visited first wins if its kind is two-sided: a stream at (0, 1) facing a river at (0, 2) makes
// both sides stream.
void HexMap::MirrorHexsides()
{
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection())
                for (int k = 0; k < kHexsideKinds; ++k) {
                    if (!IsHexsideTwoSided(k) || !records.At(x, y).hexsides[k].HasDirection(d)) continue;
                    Pair n;
                    if (!NeighborHex(d, x, y, n)) continue;
                    const Direction back = d.OppositeDirection();
                    SetHexsideFeature(records.At(n.x, n.y),
                                      DirectionSet(static_cast<std::uint32_t>(back.Value())), k);
                }
}

bool HexMap::ResizeMap(int c, int r)
{
    if (!ValidMapSize(c, r)) return false;
    c = RoundColumns(c);
    // The grid's own size is compared too, since DestroyHexMap empties the grids without touching
    // columns and rows.
    if (c != columns || r != rows || records.columns != c || records.rows != r) {
        records = MovedGrid(records, c, r, 0, 0, HexRecord());
        letters = MovedGrid(letters, c, r, 0, 0, std::int32_t(-1));
        columns = c;
        rows = r;
    }
    // The next node is read first, because the current one may be removed.
    for (MapLabelNode* p = labels.Head(); p;) {
        MapLabelNode* next = p->next;
        if (p->value.x >= columns || p->value.y >= rows) labels.Remove(p);
        p = next;
    }
    MirrorHexsides();
    return true;
}

void HexMap::ShiftMap(int dx, int dy)
{
    // Whole column pairs only, so that the neighbour rule stays the same.
    long long sx = dx;
    // Odd shifts round away from zero: 3 becomes 4 and -3 becomes -4.
    if (sx & 1) sx += sx > 0 ? 1 : -1;
    const long long sy = dy;
    records = MovedGrid(records, columns, rows, sx, sy, HexRecord());
    letters = MovedGrid(letters, columns, rows, sx, sy, std::int32_t(-1));
    for (MapLabelNode* p = labels.Head(); p;) {
        MapLabelNode* next = p->next;
        MapLabel& l = p->value;
        l.x += static_cast<double>(sx);
        l.y += static_cast<double>(sy);
        // Written as a negated range test so that a NaN coordinate also removes the label.
        if (!(l.x >= 0 && l.x < columns && l.y >= 0 && l.y < rows)) labels.Remove(p);
        p = next;
    }
}

MapLabelNode* HexMap::InsertMapLabelBefore(MapLabelNode* node, const MapLabel& label)
{
    return labels.InsertBefore(node, label);
}
