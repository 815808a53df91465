/*
 * Holds the computer opponent's standing orders, the per-formation tallies and the distance
 * settings, with the rectangle geometry beneath them. An order's scan code is derived from its
 * area and objective, or from its front ends, and then drives ScanStart and ScanNext hex by hex
 * until they give (-1, -1). Orders travel as plain text whose field order the writer and the
 * reader must share. A record with a value out of range is dropped alone, while unreadable text
 * ends the list. Tallies gather sums unit by unit and are divided only when a centroid is asked
 * for.
 */
#include "ai/AiOrders.h"

#include <fstream>
#include <istream>
#include <limits>
#include <ostream>

namespace {

// Coordinates come from files: widen before adding or subtracting.
std::int64_t Wide(std::int32_t v) { return v; }

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// Read as the status words are: a negative word is taken modulo 2^32. False
// for a word outside 32 bits, which still leaves the stream good.
bool ReadFlagsWord(std::istream& stream, std::uint32_t& flags)
{
    long long v;
    if (!(stream >> v)) return false;
    // Both the signed and the unsigned spelling of a word pass: -1 and 4294967295 give the same
    // flags.
    if (v < std::numeric_limits<std::int32_t>::min() || v > static_cast<long long>(std::numeric_limits<std::uint32_t>::max()))
        return false;
    flags = static_cast<std::uint32_t>(v);
    return true;
}

// Anything outside 0..3 counts as a column sweep, so callers reject codes outside 0..7 first.
bool IsRowSweep(int code) { return code >= 0 && code <= 3; }

}  // namespace

// ---- HexRect ----

void HexRect::Extend(std::int32_t x, std::int32_t y)
{
    // Without this case the -1 of the empty rectangle would stay as the minimum. From empty, (5,
    // 7) gives columns 5..5 and rows 7..7; then (3, 9) gives 3..5 and 7..9.
    if (IsEmpty()) {
        minX = maxX = x;
        minY = maxY = y;
        return;
    }
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
}

bool HexRect::ReadHexRect(std::istream& stream)
{
    // Read into locals first, since a failed extraction stores a zero in its target.
    std::int32_t v[4];
    if (!(stream >> v[0] >> v[1] >> v[2] >> v[3])) return false;
    minX = v[0];
    maxX = v[1];
    minY = v[2];
    maxY = v[3];
    return true;
}

void HexRect::WriteHexRect(std::ostream& stream) const
{
    stream << minX << ' ' << maxX << ' ' << minY << ' ' << maxY;
}

// ---- Sweeps ----

Pair ScanStart(int code, const HexRect& rect)
{
    // An empty or inside-out rectangle has no hex to start from.
    if (rect.IsEmpty() || rect.minX > rect.maxX || rect.minY > rect.maxY) return Pair{-1, -1};
    // Codes that differ by 4 share a starting corner and differ only in whether they run along
    // rows or columns.
    switch (code) {
    case 0: case 4: return Pair{rect.minX, rect.minY};
    case 1: case 5: return Pair{rect.maxX, rect.minY};
    case 2: case 6: return Pair{rect.minX, rect.maxY};
    case 3: case 7: return Pair{rect.maxX, rect.maxY};
    default: return Pair{rect.minX, rect.minY};
    }
}

Pair ScanNext(Pair hex, int code, const HexRect& rect)
{
    if (code < 0 || code >= ScanCodeCount) return hex;
    // A finished scan stays finished, and a hex outside the rectangle would
    // lead the sweep off it.
    if (!rect.Contains(hex.x, hex.y)) return Pair{-1, -1};
    const bool rows = IsRowSweep(code);
    // Step along the line (row or column), then across the lines.
    const int along = rows ? ((code == 0 || code == 2) ? 1 : -1) : ((code == 4 || code == 5) ? 1 : -1);
    // Code 6, for example, has along -1 and across 1: each column from the bottom up, the columns
    // from left to right.
    const int across = rows ? ((code == 0 || code == 1) ? 1 : -1) : ((code == 4 || code == 6) ? 1 : -1);
    if (rows) {
        hex.x += along;
        // Past the end of a row, go back to its starting side and change rows. With columns 2..4,
        // rows 1..2 and code 0, (4, 1) leads to (2, 2), and (4, 2) ends the sweep.
        if (hex.x < rect.minX || hex.x > rect.maxX) {
            hex.x = along > 0 ? rect.minX : rect.maxX;
            hex.y += across;
            if (hex.y < rect.minY || hex.y > rect.maxY) return Pair{-1, -1};
        }
    } else {
        hex.y += along;
        if (hex.y < rect.minY || hex.y > rect.maxY) {
            hex.y = along > 0 ? rect.minY : rect.maxY;
            hex.x += across;
            if (hex.x < rect.minX || hex.x > rect.maxX) return Pair{-1, -1};
        }
    }
    return hex;
}

// Compares two hexes by the order ScanNext visits them, without needing the rectangle. The line
// decides first, then the place within it; equal hexes count as in order. With code 1, (5, 2)
// comes before (3, 2).
bool IsAtOrBeforeInScan(int x0, int y0, int x1, int y1, int code)
{
    if (code < 0 || code >= ScanCodeCount) return true;
    const bool leftToRight = code == 0 || code == 2 || code == 4 || code == 6;
    const bool topDown = code == 0 || code == 1 || code == 4 || code == 5;
    const auto colBefore = [&] { return leftToRight ? x0 < x1 : x0 > x1; };
    const auto rowBefore = [&] { return topDown ? y0 < y1 : y0 > y1; };
    if (IsRowSweep(code)) {
        if (y0 != y1) return rowBefore();
        return x0 == x1 || colBefore();
    }
    if (x0 != x1) return colBefore();
    return y0 == y1 || rowBefore();
}

// The code returned starts its sweep at the corner on the second point's side, so the hexes
// nearest that corner come first. Columns are chosen when the row distance is the larger, rows
// otherwise and on a tie. From (10, 10) to (4, 12), dx is -6 and dy is 2, which gives code 2: rows
// from the bottom left.
int OctantScanCode(int x0, int y0, int x1, int y1)
{
    const std::int64_t dx = Wide(x1) - x0;
    const std::int64_t dy = Wide(y1) - y0;
    if (dx <= 0 && dy <= 0) return -dy > -dx ? 4 : 0;
    if (dx <= 0) return dy > -dx ? 6 : 2;
    if (dy <= 0) return -dy > dx ? 5 : 1;
    return dy > dx ? 7 : 3;
}

Unit CopyUnit(const Unit& unit)
{
    // The attached list copies node by node; a Unit holds no stack links.
    return unit;
}

// ---- AiOrder ----

AiOrder::AiOrder(OobNode* f, std::int32_t x, std::int32_t y, const HexRect& a, const Unit& hqUnit,
                 std::int32_t hx, std::int32_t hy, std::uint32_t fl)
    : formation(f), objectiveX(x), objectiveY(y), area(a), hq(CopyUnit(hqUnit)), hqX(hx), hqY(hy), flags(fl)
{
    // An empty area has its centre at (-1, -1), so an objective on the map then gives code 3 or 7.
    const Pair c = AreaCentre();
    scanCode = OctantScanCode(c.x, c.y, x, y);
}

Pair AiOrder::AreaCentre() const
{
    // The sum is formed in 64 bits because two large columns could overflow 32. Columns 2..5 give
    // 3.
    return Pair{static_cast<std::int32_t>((Wide(area.minX) + area.maxX) / 2),
                static_cast<std::int32_t>((Wide(area.minY) + area.maxY) / 2)};
}

void AiOrder::SetAiObjective(std::int32_t x, std::int32_t y)
{
    objectiveX = x;
    objectiveY = y;
    // The scan code depends on the area as it is now; assigning the area later does not renew it.
    const Pair c = AreaCentre();
    scanCode = OctantScanCode(c.x, c.y, x, y);
}

void AiOrder::SetFrontEnds(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    front1X = x1;
    front1Y = y1;
    front2X = x2;
    front2Y = y2;
    // Replaces the code taken from the objective, so whichever setter runs last decides the sweep.
    // A front at least as wide in columns as in rows gets 5: ends (2, 3) and (9, 5) compare 7 with
    // 2.
    scanCode = Abs64(Wide(x1) - x2) >= Abs64(Wide(y1) - y2) ? 5 : 0;
}

void AiOrder::SetAiOrderHq(const Unit& unit, std::int32_t x, std::int32_t y)
{
    hq = CopyUnit(unit);
    hqX = x;
    hqY = y;
}

void AiOrder::WriteAiOrder(std::ostream& stream) const
{
    // A missing formation is written as -1. ReadAiOrder takes the fields in this same order, with
    // the front ends last, so a change here needs the same change there.
    stream << (formation ? formation->id : -1) << ' ' << objectiveX << ' ' << objectiveY << ' ';
    area.WriteHexRect(stream);
    stream << ' ';
    hq.WriteUnit(stream);
    stream << ' ' << scanCode << ' ' << hqX << ' ' << hqY << ' ' << flags << ' ' << front1X << ' ' << front1Y
           << ' ' << front2X << ' ' << front2Y;
}

bool AiOrder::ReadAiOrder(std::istream& stream, const OrderOfBattle& oob)
{
    std::int32_t id;
    if (!(stream >> id)) return false;
    formation = oob.FindOobById(id);
    // Fields are overwritten as they are read, so a false result can leave the order partly
    // filled.
    if (!(stream >> objectiveX >> objectiveY)) return false;
    if (!area.ReadHexRect(stream)) return false;
    // Failing the stream here makes ReadAiOrderRecords stop; otherwise it would go on reading from
    // the middle of this record.
    if (!hq.ReadUnit(stream, oob)) {
        stream.setstate(std::ios::failbit);
        return false;
    }
    if (!(stream >> scanCode >> hqX >> hqY)) return false;
    // A bad flags word is only remembered, so that the front ends are still consumed and the next
    // record starts in its proper place.
    const bool flagsFit = ReadFlagsWord(stream, flags);
    if (!(stream >> front1X >> front1Y >> front2X >> front2Y)) return false;
    // The movement step sweeps with this code; any other value would never end a sweep.
    return flagsFit && scanCode >= 0 && scanCode < ScanCodeCount;
}

// ---- Order lists ----

AiOrderNode* AddAiOrderRecord(AiOrderList& list, AiOrder&& order) { return list.Append(std::move(order)); }

void WriteAiOrderRecords(std::ostream& stream, const AiOrderList& list)
{
    stream << list.Count() << '\n';
    for (const AiOrder& order : list) {
        order.WriteAiOrder(stream);
        stream << '\n';
    }
}

bool AiOrderFitsMap(const AiOrder& order, const HexMap& map)
{
    const auto hexOrNone = [&](std::int32_t x, std::int32_t y) { return (x == -1 && y == -1) || map.IsOnMap(x, y); };
    // One coordinate of -1 is enough for a hold order, and the other is then not checked.
    if (!order.IsHoldObjective() && !map.IsOnMap(order.objectiveX, order.objectiveY)) return false;
    if (!hexOrNone(order.hqX, order.hqY)) return false;
    if (!hexOrNone(order.front1X, order.front1Y) || !hexOrNone(order.front2X, order.front2Y)) return false;
    const HexRect& a = order.area;
    if (a.IsEmpty()) return true;
    // Only two opposite corners are looked up, so the order of the bounds needs its own test:
    // columns 8..3 could have both corners on the map.
    return a.minX <= a.maxX && a.minY <= a.maxY && map.IsOnMap(a.minX, a.minY) && map.IsOnMap(a.maxX, a.maxY);
}

bool ReadAiOrderRecords(std::istream& stream, AiOrderList& list, const OrderOfBattle& oob, const HexMap* map)
{
    // A negative count reads no records and still succeeds.
    long long count;
    if (!(stream >> count)) return false;
    for (long long i = 0; i < count; ++i) {
        AiOrder order;
        const bool fits = order.ReadAiOrder(stream, oob);
        // The stream tells the two failures apart, not the result. Records appended before a
        // broken one stay in the list.
        if (!stream) return false;
        // A record that read but does not fit is dropped alone.
        if (!fits || (map && !AiOrderFitsMap(order, *map))) continue;
        AddAiOrderRecord(list, std::move(order));
    }
    return true;
}

OobOrganization* AiOrderFormationOf(const OobNode* unit)
{
    // The climb tests the level of the next formation up, not this one, so a unit placed directly
    // under a formation above division still gets that formation.
    OobOrganization* f = unit ? unit->parent : nullptr;
    while (f && f->parent && IsDivisionOrBelow(f->parent->level)) f = f->parent;
    return f;
}

// ---- Tallies ----

void AddUnitToTally(FormationTally& tally, const Unit& unit, int x, int y, bool arrived, bool fortified)
{
    tally.area.Extend(x, y);
    tally.arrived = arrived;
    if (!unit.HasStatus(StatusFixed)) tally.allFixed = false;
    if (fortified) tally.fortified = true;
    // The formation's own HQ replaces whatever was stored, while another HQ only fills an empty
    // place. The result therefore does not depend on whether a subordinate HQ is counted first.
    if (unit.type && unit.type->IsHqClass() &&
        (unit.type->parent == tally.formation || (tally.hqX == -1 && tally.hqY == -1))) {
        tally.hq = CopyUnit(unit);
        tally.hqX = x;
        tally.hqY = y;
    }
    tally.count += 1;
    // Each unit adds its hex once, so stacks weigh by size: three units in column 4 and one in
    // column 8 give 20 / 4 = 5.
    tally.columnSum += x;
    tally.rowSum += y;
}

Pair TallyCentroid(const FormationTally& tally)
{
    // Avoids dividing by zero, and gives the value that IsFormationOnMap takes as not on the map.
    if (tally.count == 0) return Pair{-1, -1};
    return Pair{static_cast<std::int32_t>(tally.columnSum / tally.count),
                static_cast<std::int32_t>(tally.rowSum / tally.count)};
}

bool IsFormationOnMap(const OobNode* formation, const FormationTallyList& tallies)
{
    // A formation without an HQ unit counts as absent even when some of its units were tallied.
    if (!formation || !formation->HasHqUnit()) return false;
    const FormationTallyNode* tally = FindAiOrder(formation, tallies);
    if (!tally) return false;
    const Pair c = TallyCentroid(tally->value);
    return !(c.x == -1 && c.y == -1);
}

// ---- Settings ----

AiSettings::AiSettings() { LoadAiSettings("main.ai"); }

bool AiSettings::ReadAiSettings(std::istream& stream)
{
    bool all = true;
    for (int w = 0; w < FileWords; ++w) {
        long long v;
        if (!(stream >> v)) return false;
        // Reading into a wider type lets a number such as 5000000000 be skipped as out of range
        // instead of ending the reading. "4 2000 12" stores 4, keeps the second word as it was,
        // stores 12 and returns false.
        if (v < 0 || v > MaxDistance) {
            all = false;
            continue;
        }
        words[w] = static_cast<std::int32_t>(v);
    }
    return all;
}

bool AiSettings::LoadAiSettings(const char* path)
{
    std::ifstream file(path, std::ios::in);
    // The words stay as they were; the constructor ignores this result and so keeps its defaults.
    if (!file.is_open()) return false;
    return ReadAiSettings(file);
}
