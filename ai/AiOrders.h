#pragma once
// The computer opponent's records: the standing order of one formation
// (AiOrder), the per-formation tally of the posture choice (FormationTally),
// the rectangle they both use (HexRect), the sweep orders over a rectangle and
// the settings read from "main.ai" (AiSettings).

#include <cstdint>
#include <iosfwd>

#include "model/HexMap.h"
#include "model/Lists.h"
#include "model/NodeList.h"
#include "model/Oob.h"
#include "model/Unit.h"

// A hex rectangle; all four -1 is the empty rectangle.
struct HexRect {
    std::int32_t minX = -1;
    std::int32_t maxX = -1;
    std::int32_t minY = -1;
    std::int32_t maxY = -1;

    // Note the argument order: both corners' columns come first in the fields,
    // but the setter takes the corners.
    void SetHexRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        minX = x0;
        minY = y0;
        maxX = x1;
        maxY = y1;
    }
    bool IsEmpty() const { return minX == -1 && maxX == -1 && minY == -1 && maxY == -1; }
    void Extend(std::int32_t x, std::int32_t y);
    bool Contains(std::int32_t x, std::int32_t y) const
    {
        return !IsEmpty() && x >= minX && x <= maxX && y >= minY && y <= maxY;
    }
    // "minX maxX minY maxY"; the reader leaves the rectangle alone on failure.
    bool ReadHexRect(std::istream& stream);
    void WriteHexRect(std::ostream& stream) const;
    bool operator==(const HexRect&) const = default;
};

// ---- Sweep orders over a rectangle (codes 0..7) ----
// 0..3: rows (top down for 0, 1; bottom up for 2, 3), left to right for even
// codes; 4..7: columns (left to right for 4, 6), top down for 4, 5.
constexpr int ScanCodeCount = 8;
Pair ScanStart(int code, const HexRect& rect);
// The next hex of the sweep; (-1, -1) past the last one. A code outside 0..7
// leaves the hex unchanged.
Pair ScanNext(Pair hex, int code, const HexRect& rect);
bool IsAtOrBeforeInScan(int x0, int y0, int x1, int y1, int code);
// The sweep that heads from the first point toward the second.
int OctantScanCode(int x0, int y0, int x1, int y1);

// The Unit copy of the order records: the same type, a new attached list with
// the same entries, the value words; no stack links.
Unit CopyUnit(const Unit& unit);

// Flag bits of an AiOrder.
constexpr std::uint32_t AiOrderFromScenarioHex = 0x1;
constexpr std::uint32_t AiOrderFromScenarioHold = 0x2;

// The standing order of one formation of a side.
class AiOrder {
public:
    AiOrder() = default;
    AiOrder(OobNode* formation, std::int32_t x, std::int32_t y, const HexRect& area, const Unit& hq,
            std::int32_t hqX, std::int32_t hqY, std::uint32_t flags);

    // The middle of the area, each quotient truncated toward zero.
    Pair AreaCentre() const;
    void SetAiObjective(std::int32_t x, std::int32_t y);
    void SetFrontEnds(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void SetAiOrderHq(const Unit& unit, std::int32_t x, std::int32_t y);
    bool IsHoldObjective() const { return objectiveX == -1 || objectiveY == -1; }

    // One line without its line feed; the formation by its order-of-battle id.
    void WriteAiOrder(std::ostream& stream) const;
    // An id that the order of battle lacks leaves the formation empty. False
    // when the record did not read (the stream fails) or when it read with a
    // scan code or flags word out of range (the stream stays good).
    bool ReadAiOrder(std::istream& stream, const OrderOfBattle& oob);

    OobNode* formation = nullptr;  // not owned
    std::int32_t objectiveX = -1;
    std::int32_t objectiveY = -1;
    HexRect area;
    std::int32_t front1X = -1;
    std::int32_t front1Y = -1;
    std::int32_t front2X = -1;
    std::int32_t front2Y = -1;
    Unit hq;
    std::int32_t hqX = -1;
    std::int32_t hqY = -1;
    std::int32_t scanCode = 0;
    std::uint32_t flags = 0;
};

using AiOrderList = NodeList<AiOrder>;
using AiOrderNode = AiOrderList::Node;

// Appends the order (moved in: the caller's record is used up).
AiOrderNode* AddAiOrderRecord(AiOrderList& list, AiOrder&& order);
// A line with the count, then one line per order.
void WriteAiOrderRecords(std::ostream& stream, const AiOrderList& list);
// Appends the records read; false when the count or a record did not read.
// Reading stops there, so a damaged count cannot spin. A record that read but
// holds values out of range (with a map: hexes off it) is dropped alone.
bool ReadAiOrderRecords(std::istream& stream, AiOrderList& list, const OrderOfBattle& oob,
                        const HexMap* map = nullptr);
// Objective on the map or a hold order (a -1 coordinate); HQ hex and front
// ends on the map or -1 -1; the area empty or a rectangle of the map.
bool AiOrderFitsMap(const AiOrder& order, const HexMap& map);

// Units of one organisation counted for the posture choice.
struct FormationTally {
    OobNode* formation = nullptr;  // not owned
    HexRect area;
    std::int32_t reserved[4] = {0, 0, 0, 0};  // the planners' own
    std::int64_t columnSum = 0;
    std::int64_t rowSum = 0;
    std::int32_t count = 0;
    bool arrived = false;   // of the last unit counted
    bool allFixed = true;   // no counted unit lacks the fixed bit
    bool fortified = false; // some counted unit stood in a fortified hex
    Unit hq;
    std::int32_t hqX = -1;
    std::int32_t hqY = -1;
};

using FormationTallyList = NodeList<FormationTally>;
using FormationTallyNode = FormationTallyList::Node;

void AddUnitToTally(FormationTally& tally, const Unit& unit, int x, int y, bool arrived, bool fortified);
// (-1, -1) for an empty tally.
Pair TallyCentroid(const FormationTally& tally);
bool IsFormationOnMap(const OobNode* formation, const FormationTallyList& tallies);

// Levels from the division up (index 3 or less), and from it down.
inline bool IsDivisionOrAbove(std::int32_t level) { return level <= LevelD; }
inline bool IsDivisionOrBelow(std::int32_t level) { return level >= LevelD; }
// The formation that an order given through a selected unit steers: from the
// unit's parent up while the next one above is a division or lower; none
// for an entry without a parent.
OobOrganization* AiOrderFormationOf(const OobNode* unit);

// The first record of the formation in an order or tally list, or none.
template <typename Record>
ListNode<Record>* FindAiOrder(const OobNode* formation, const NodeList<Record>& list)
{
    for (ListNode<Record>* p = list.Head(); p; p = p->next)
        if (p->value.formation == formation) return p;
    return nullptr;
}

// The computer opponent's distances, in hex steps.
class AiSettings {
public:
    enum Word {
        StandOff = 0,          // distance kept from the enemy
        EngagementReach,       // reach of units without indirect fire
        ObjectiveRadius,       // searched around an objective
        FallBackDistance,      // broken, HQ and reconnaissance units
        DigInStopDistance,     // enemy distance that stops digging in
        DigInBandLow,          // band of enemy distances that starts it
        DigInBandHigh,
        RailDistance,          // units leave rail mode; rail units' stand-off
        WordCount
    };
    static constexpr std::int32_t Defaults[WordCount] = {3, 8, 10, 5, 5, 10, 20, 10};
    // Words 0..2 may come from the file; the others keep their defaults.
    static constexpr int FileWords = 3;
    // A larger distance than the largest map is no distance.
    static constexpr std::int32_t MaxDistance = 1000;

    // The defaults, then "main.ai" from the current folder when it opens.
    AiSettings();
    struct DefaultsOnly {};
    explicit AiSettings(DefaultsOnly) {}

    // Reads words 0..2 in turn; a word outside 0..MaxDistance keeps its
    // default, and one that cannot be read keeps it and ends the reading.
    // True when all three were taken.
    bool ReadAiSettings(std::istream& stream);
    // False when the file does not open or does not hold three good words.
    bool LoadAiSettings(const char* path);

    std::int32_t Value(Word w) const { return words[w]; }

    std::int32_t words[WordCount] = {3, 8, 10, 5, 5, 10, 20, 10};
};
