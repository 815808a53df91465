#pragma once
// The players of network play, one table per side: the first entry of a side
// is its Commander, and each entry commands the units below the order of
// battle's organisations it holds. These are the rules alone; the Mode layer
// adds the records and the dialogs.

#include <cstdint>
#include <vector>

#include "model/Lists.h"
#include "model/NodeList.h"
#include "model/String.h"

class OobNode;
class OrderOfBattle;

struct PlayerEntry {
    static constexpr std::uint32_t kReady = 1;

    std::uint32_t id = 0;
    String name;
    IntList organisations;  // OobNode pointers, as the map's highlight takes them
    std::uint32_t flags = 0;

    bool IsReady() const { return (flags & kReady) != 0; }
};

class PlayerTable : public NodeList<PlayerEntry> {
public:
    // n 1-based, 0 the last entry; null past the end or for an empty table.
    Node* EntryAt(int n) const;
    Node* Find(std::uint32_t id) const;
    // 1-based position of the id, 0 when it is not in the table.
    int PositionOf(std::uint32_t id) const;
    // The entry whose own list holds the organisation (not one above it).
    int Length() const { return static_cast<int>(Count()); }
};

// No entry holds an organisation above the unit.
inline constexpr std::uint32_t kNoPlayer = 0xFFFFFFFFu;

class PlayerTables {
public:
    PlayerTable& operator[](int side) { return tables[side & 1]; }
    const PlayerTable& operator[](int side) const { return tables[side & 1]; }

    void Clear();
    // The side whose table holds the id, -1 for none.
    int SideOf(std::uint32_t id) const;
    bool Contains(std::uint32_t id) const { return SideOf(id) >= 0; }
    PlayerEntry* Find(std::uint32_t id);

    // Removes the id from whichever table holds it; the side it left and its
    // 1-based position there (-1 and 0 when none held it).
    struct Removed {
        int side = -1;
        int position = 0;
        PlayerEntry entry;
    };
    Removed Remove(std::uint32_t id);
    // Removes the id first; the first player of an empty side gets all of it.
    // Answers the new entry.
    PlayerEntry& Add(const String& name, int side, std::uint32_t id, const OrderOfBattle& oob);
    void Swap();

    // The first entry gets the side's organisations, every other none.
    void ResetSideAssignments(int side, const OrderOfBattle& oob);
    // Moves the organisation to the entry at position (1-based) of the side.
    // The position whose entry lost it (0 when none held it), so that its
    // record goes out first.
    int Assign(int side, int position, const OobNode* organisation);
    // The organisation leaves the first entry that holds it itself: that
    // entry's position, or 0.
    int Unassign(int side, const OobNode* organisation);
    // Entry n (1-based, 0 the last) becomes the Commander; false when there
    // is no such entry.
    bool Promote(int n, int side);
    // The entry of that side with the id gets the list; false when it has none.
    bool ReplaceOrganisations(std::uint32_t id, int side, const IntList& organisations);

    // The id commanding the node: over the side's table in order, the innermost
    // holder wins. kNoPlayer when none.
    std::uint32_t PlayerOfUnit(const OobNode* node) const;
    // Marks the id ready wherever it stands; false when no entry has it.
    bool MarkReady(std::uint32_t id, int side);
    void ClearReady(int side);

    // The local player's organisations and those of every other player of its side.
    void CollectCommandedOrganisations(int side, std::uint32_t local, IntList& own, IntList& others) const;

private:
    PlayerTable tables[2];
};

// Every top-level entry of the order of battle whose nation belongs to the
// side, in the order of battle's order.
IntList SideOrganisations(const OrderOfBattle& oob, int side);
