#pragma once
// The battle's terrain: a rectangle of hexes, each with a terrain type, an
// elevation level and the features along its six sides, plus the elevation
// table, the named locations and a per-hex letter grid.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/HexGeometry.h"
#include "model/Lists.h"
#include "model/NodeList.h"
#include "model/String.h"

enum TerrainType : std::int32_t {
    TerrainClear = 0,
    TerrainWater,
    TerrainField,
    TerrainBrush,
    TerrainVineyard,
    TerrainOrchard,
    TerrainForest,
    TerrainMarsh,
    TerrainSwamp,
    TerrainJungle,
    TerrainBeach,
    TerrainBroken,
    TerrainSand,
    TerrainRough,
    TerrainBocage,
    TerrainVillage,
    TerrainTown,
    TerrainCity,
    TerrainIndustrial,
    TerrainImpassible,
};
inline constexpr int kTerrainTypes = 20;

enum HexsideKind : std::int32_t {
    HexsideTrail = 0,
    HexsideSecondary,
    HexsidePrimary,
    HexsideRail,
    HexsideStream,
    HexsideGully,
    HexsideCanal,
    HexsideRiver,
    HexsideFord,
    HexsideLtBridge,
    HexsideMedBridge,
    HexsideHvyBridge,
    HexsideDune,
    HexsideEmbank,
    HexsideDike,
    HexsideEscarp,
    HexsideCliff,
};
inline constexpr int kHexsideKinds = 17;
inline constexpr int kElevationLevels = 14;

// Ground conditions that change what terrain and hexsides count as.
inline constexpr int kConditionsSnow = 3;
inline constexpr int kConditionsFrozen = 4;

// Largest map edge accepted from any source.
inline constexpr int kMaxMapSize = 1000;

// "Unknown" outside the table.
const char* TerrainName(int type);
const char* HexsideName(int kind);
// Group 0 roads and rail, 1 water courses, 2 crossings, 3 slopes and banks; -1 outside the table.
int HexsideGroup(int kind);
bool IsHexsideTwoSided(int kind);
bool IsRoadKind(int kind);

// The application-identifying text that the map checksum mixes in; set once at
// start-up by each program. The game, the editor and mapmake all use
// kTarvelAppTitle, so that they read the same map files.
extern String AppTitleText;
inline constexpr const char* kTarvelAppTitle = "Tarvel '51";

// The hexside sets first and the record on 16 bytes: every step reads the
// first sixteen sets of two records as four aligned vectors each.
struct alignas(16) HexRecord {
    DirectionSet hexsides[kHexsideKinds];
    std::int32_t terrain = TerrainClear;
    std::int32_t elevation = 0;
};

struct MapLabel {
    double x = -1.0;
    double y = -1.0;
    std::int32_t size = 0;
    std::int32_t alignment = 0;
    std::int32_t colourKind = 0;
    String text;
};

using MapLabelList = NodeList<MapLabel>;
using MapLabelNode = MapLabelList::Node;

// One cell per hex at index x * rows + y.
template <typename T>
struct HexGrid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<T> cells;

    T& At(int x, int y) { return cells[static_cast<std::size_t>(x) * rows + y]; }
    const T& At(int x, int y) const { return cells[static_cast<std::size_t>(x) * rows + y]; }
};

class HexMap {
public:
    HexMap() : HexMap(1, 1) {}
    // Sizes are brought into 1..1000; an odd column count of 3 or more gains one.
    HexMap(int columns, int rows);

    std::int32_t version = 2;
    std::int32_t columns = 1;
    std::int32_t rows = 1;
    HexGrid<HexRecord> records;
    std::int32_t levels[kElevationLevels];
    MapLabelList labels;
    HexGrid<std::int32_t> letters;  // -1 where the map gives no letter
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;

    // Whether columns x rows may be allocated (each edge 1..1000).
    static bool ValidMapSize(long long columns, long long rows);
    // The column count a request becomes: an odd count of 3 or more gains one.
    static int RoundColumns(int columns);

    void DestroyHexMap();
    // Sizes both grids to columns x rows and clears the letter grid to -1;
    // false (nothing changed) when the size is outside 1..1000.
    bool AllocateHexMap();
    bool AllocateHexMap(int columns, int rows);
    void ResetHexMap();

    std::int32_t TerrainOf(int x, int y) const { return records.At(x, y).terrain; }
    std::int32_t ElevationIndexOf(int x, int y) const { return records.At(x, y).elevation; }
    [[gnu::always_inline]] std::int32_t ElevationOf(int x, int y) const { return ElevationOf(records.At(x, y)); }
    // The same for a hex's record, for callers that read it once.
    [[gnu::always_inline]] std::int32_t ElevationOf(const HexRecord& r) const
    {
        const std::int32_t level = r.elevation;
        return level >= 0 && level < kElevationLevels ? levels[level] : 0;
    }
    DirectionSet HexsideSetOf(int x, int y, int kind) const { return records.At(x, y).hexsides[kind]; }
    std::int32_t LetterOf(int x, int y) const { return letters.At(x, y); }
    HexRecord& RecordOf(int x, int y) { return records.At(x, y); }
    const HexRecord& RecordOf(int x, int y) const { return records.At(x, y); }

    // Every step of a move and every zone-of-control scan asks these, so they
    // are inline.
    std::int32_t SeasonalTerrain(int x, int y, int conditions) const
    {
        return SeasonalTerrain(records.At(x, y), conditions);
    }
    static std::int32_t SeasonalTerrain(const HexRecord& r, int conditions)
    {
        const std::int32_t t = r.terrain;
        if (conditions == kConditionsSnow || conditions == kConditionsFrozen) {
            if (t == TerrainField || t == TerrainMarsh) return TerrainClear;
            if (t == TerrainSwamp) return TerrainForest;
        }
        return t;
    }
    DirectionSet SeasonalHexsides(int x, int y, int kind, int conditions) const
    {
        if (kind < 0 || kind >= kHexsideKinds) return DirectionSet();
        const HexRecord& r = records.At(x, y);
        const bool frozen = conditions == kConditionsFrozen;
        if (kind == HexsideTrail && (frozen || conditions == kConditionsSnow)) return DirectionSet();
        if (frozen) {
            switch (kind) {
            case HexsideStream:
            case HexsideCanal:
            case HexsideRiver:
            case HexsideFord:
                return DirectionSet();
            case HexsideGully: {
                // Frozen water courses become gullies.
                DirectionSet s = r.hexsides[HexsideRiver];
                s.AddDirections(r.hexsides[HexsideStream]);
                s.AddDirections(r.hexsides[HexsideCanal]);
                return s;
            }
            default:
                break;
            }
        }
        return r.hexsides[kind];
    }
    // Bit k set when SeasonalHexsides(x, y, k, conditions) holds d, for every
    // kind at once: the step cost asks about many kinds of one side.
    std::uint32_t SeasonalKindsToward(int x, int y, Direction d, int conditions) const;
    // Both hexes of a step at once: `from` toward d, `to` toward `back` (d turned
    // round). Inline, as every step asks; the season is looked at only when a
    // side has a feature.
    void SeasonalKindsOfStep(int fromX, int fromY, Direction d, int toX, int toY, Direction back, int conditions,
                             std::uint32_t& from, std::uint32_t& to) const
    {
        SeasonalKindsOfStep(records.At(fromX, fromY), d, records.At(toX, toY), back, conditions, from, to);
    }
    // The same for the two hexes' records.
    static void SeasonalKindsOfStep(const HexRecord& fromRecord, Direction d, const HexRecord& toRecord,
                                    Direction back, int conditions, std::uint32_t& from, std::uint32_t& to)
    {
        const auto m = static_cast<std::uint32_t>(d.Value());
        const auto mBack = static_cast<std::uint32_t>(back.Value());
        // Most steps cross no feature on either side: one pass over both
        // records tells, and no kind at all stays none whatever the season.
        if (!AnyToward(fromRecord, m, toRecord, mBack)) {
            from = to = 0;
            return;
        }
        from = KindsToward(fromRecord, m);
        to = KindsToward(toRecord, mBack);
        if ((from | to) == 0) return;
        from = SeasonalKinds(from, conditions);
        to = SeasonalKinds(to, conditions);
    }
    // Whether a set of a meets the direction bits ma or a set of b meets mb.
    static bool AnyToward(const HexRecord& a, std::uint32_t ma, const HexRecord& b, std::uint32_t mb)
    {
#if defined(__SSE2__)
        static_assert(sizeof(DirectionSet) == 4 && kHexsideKinds == 17 && offsetof(HexRecord, hexsides) == 0);
        const auto* sa = reinterpret_cast<const __m128i*>(a.hexsides);
        const auto* sb = reinterpret_cast<const __m128i*>(b.hexsides);
        const __m128i anyA = _mm_or_si128(_mm_or_si128(_mm_load_si128(sa), _mm_load_si128(sa + 1)),
                                          _mm_or_si128(_mm_load_si128(sa + 2), _mm_load_si128(sa + 3)));
        const __m128i anyB = _mm_or_si128(_mm_or_si128(_mm_load_si128(sb), _mm_load_si128(sb + 1)),
                                          _mm_or_si128(_mm_load_si128(sb + 2), _mm_load_si128(sb + 3)));
        const __m128i hit = _mm_or_si128(_mm_and_si128(anyA, _mm_set1_epi32(static_cast<int>(ma))),
                                         _mm_and_si128(anyB, _mm_set1_epi32(static_cast<int>(mb))));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(hit, _mm_setzero_si128())) != 0xffff) return true;
        return ((a.hexsides[16].Mask() & ma) | (b.hexsides[16].Mask() & mb)) != 0;
#else
        std::uint32_t anyA = 0, anyB = 0;
        for (const DirectionSet& set : a.hexsides) anyA |= set.Mask();
        for (const DirectionSet& set : b.hexsides) anyB |= set.Mask();
        return ((anyA & ma) | (anyB & mb)) != 0;
#endif
    }
    // Bit k: the record's set of kind k meets the direction bits m, before the season.
    static std::uint32_t KindsToward(const HexRecord& r, std::uint32_t m)
    {
        // Most sides have no feature at all: one pass over the sets tells.
        std::uint32_t any = 0;
        for (const DirectionSet& set : r.hexsides) any |= set.Mask();
        if ((any & m) == 0) return 0;
#if defined(__SSE2__)
        static_assert(sizeof(DirectionSet) == 4 && kHexsideKinds == 17);
        // Four sets a compare; the mask of a compare with zero names the sets that miss m.
        const __m128i dm = _mm_set1_epi32(static_cast<int>(m));
        const __m128i zero = _mm_setzero_si128();
        const auto* sets = reinterpret_cast<const __m128i*>(r.hexsides);
        std::uint32_t missed = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i hit = _mm_and_si128(_mm_load_si128(sets + i), dm);
            missed |= static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(hit, zero))))
                      << (4 * i);
        }
        return (~missed & 0xffffu) | (static_cast<std::uint32_t>((r.hexsides[16].Mask() & m) != 0) << 16);
#else
        std::uint32_t kinds = 0;
        for (int k = 0; k < kHexsideKinds; ++k) kinds |= static_cast<std::uint32_t>((r.hexsides[k].Mask() & m) != 0) << k;
        return kinds;
#endif
    }
    // What SeasonalHexsides does to the sets, done to the bits.
    static std::uint32_t SeasonalKinds(std::uint32_t kinds, int conditions)
    {
        if (conditions == kConditionsSnow || conditions == kConditionsFrozen) kinds &= ~(1u << HexsideTrail);
        if (conditions == kConditionsFrozen) {
            constexpr std::uint32_t courses = (1u << HexsideStream) | (1u << HexsideCanal) | (1u << HexsideRiver);
            const bool gully = (kinds & courses) != 0;
            kinds &= ~(courses | (1u << HexsideFord) | (1u << HexsideGully));
            if (gully) kinds |= 1u << HexsideGully;
        }
        return kinds;
    }

    // The same answer as NeighborHexIn on this map's size.
    bool NeighborHex(Direction d, int x, int y, Pair& hex) const
    {
        return NeighborHexIn(d, x, y, columns, rows, hex);
    }
    bool IsOnMap(int x, int y) const { return x >= 0 && x < columns && y >= 0 && y < rows; }
    // IsOnMap of both ends of a step, tested without a branch each.
    bool BothOnMap(int x1, int y1, int x2, int y2) const
    {
        const auto c = static_cast<std::uint32_t>(columns);
        const auto r = static_cast<std::uint32_t>(rows);
        // A negative size holds no hex, though as unsigned it would hold all.
        return ((static_cast<std::uint32_t>(x1) < c) & (static_cast<std::uint32_t>(x2) < c) &
                (static_cast<std::uint32_t>(y1) < r) & (static_cast<std::uint32_t>(y2) < r) &
                ((columns | rows) >= 0)) != 0;
    }
    void HexBoxAround(int x, int y, int r, int& x0, int& x1, int& y0, int& y1) const;
    static String LocationText(int x, int y);

    bool RoadThrough(int x, int y, Direction d) const;
    bool IsBridgeHex(int x, int y) const;
    bool IsBuiltUpHex(int x, int y) const;
    bool WaterGapAhead(int x, int y, Direction d) const;
    bool HasWaterGap(int x, int y) const;

    // Keeps one kind per group on each side: the directions leave every kind of
    // the group, then join `kind`.
    static void SetHexsideFeature(HexRecord& record, DirectionSet directions, int kind);
    void MirrorHexsides();
    // False (nothing changed) when the size is outside 1..1000.
    bool ResizeMap(int columns, int rows);
    void ShiftMap(int dx, int dy);

    MapLabelNode* InsertMapLabelBefore(MapLabelNode* node, const MapLabel& label);
    MapLabelNode* AddMapLabel(const MapLabel& label) { return labels.Append(label); }

    // Map file (MapFile.cpp). The reader returns false on any failure.
    bool ReadMap(std::istream& stream);
    bool ReadTerrainRows(std::istream& stream);
    bool ReadElevationRows(std::istream& stream);
    bool ReadLetterGrid(std::istream& stream);
    bool ReadHexsideBlock(std::istream& stream, int kind);
    bool ReadMapLabels(std::istream& stream);
    std::int32_t MapChecksum() const;

private:
    void SetDefaultLevels();
    bool ReadMapAt(std::istream& stream, int depth);
    bool ReadMapSectionAt(std::istream& stream, int depth);
};
