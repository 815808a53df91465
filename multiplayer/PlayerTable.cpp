/*
 * Keeps two ordered player lists, one per side, and moves organisations between the entries as
 * players join, leave or are promoted. Positions are counted from 1 and carry meaning, so lookups
 * by id go through a position or a node before anything is unlinked. Organisations are held as
 * pointers into the order of battle, which must outlive the tables' use of them. Assign and Add
 * keep two rules the rest relies on: an id stands in one table at most, and an organisation moves
 * rather than being shared.
 */
#include "multiplayer/PlayerTable.h"

#include <utility>

#include "model/Oob.h"
#include "model/Sides.h"

namespace {

// The list stores integers, so an organisation is matched by the identity of its node and not by
// its id or contents.
std::intptr_t Key(const OobNode* node) { return reinterpret_cast<std::intptr_t>(node); }

bool RemoveValue(IntList& list, std::intptr_t value)
{
    for (IntListNode* n = list.Head(); n; n = n->next) {
        if (n->value != value) continue;
        // Only the first match goes, and the loop must end here because n can't be followed once
        // its node is removed.
        list.Remove(n);
        return true;
    }
    return false;
}

}  // namespace

// ---- PlayerTable ----

PlayerTable::Node* PlayerTable::EntryAt(int n) const
{
    if (n < 0) return nullptr;
    // Zero means the last entry here but "not found" in PositionOf, so a result of PositionOf must
    // be tested before it is passed in.
    if (n == 0) return Tail();
    Node* node = Head();
    for (int i = 1; node && i < n; ++i) node = node->next;
    return node;
}

PlayerTable::Node* PlayerTable::Find(std::uint32_t id) const
{
    for (Node* n = Head(); n; n = n->next)
        if (n->value.id == id) return n;
    return nullptr;
}

int PlayerTable::PositionOf(std::uint32_t id) const
{
    int position = 1;
    for (Node* n = Head(); n; n = n->next, ++position)
        if (n->value.id == id) return position;
    return 0;
}

// ---- PlayerTables ----

IntList SideOrganisations(const OrderOfBattle& oob, int side)
{
    IntList list;
    for (OobNode* entry : oob.entries)
        if (entry && SideOfNation(entry->nation) == side) list.ListAppend(Key(entry));
    return list;
}

void PlayerTables::Clear()
{
    tables[0].Clear();
    tables[1].Clear();
}

int PlayerTables::SideOf(std::uint32_t id) const
{
    for (int side = 0; side < 2; ++side)
        if (tables[side].Find(id)) return side;
    return -1;
}

PlayerEntry* PlayerTables::Find(std::uint32_t id)
{
    for (PlayerTable& table : tables)
        if (PlayerTable::Node* n = table.Find(id)) return &n->value;
    return nullptr;
}

PlayerTables::Removed PlayerTables::Remove(std::uint32_t id)
{
    Removed removed;
    for (int side = 0; side < 2; ++side) {
        const int position = tables[side].PositionOf(id);
        // Without this test EntryAt(0) would pick the tail, and an unknown id would throw out the
        // side's last player.
        if (position == 0) continue;
        PlayerTable::Node* node = tables[side].Unlink(tables[side].EntryAt(position));
        // The unlinked node belongs to this function, so its value is moved out before the node is
        // deleted.
        removed = Removed{side, position, std::move(node->value)};
        delete node;
        break;
    }
    return removed;
}

PlayerEntry& PlayerTables::Add(const String& name, int side, std::uint32_t id, const OrderOfBattle& oob)
{
    // Copied before the player's old entry goes: the name may be that entry's.
    PlayerEntry entry;
    entry.id = id;
    entry.name = name;
    // This comes before the Empty test: a side's sole player who is added again finds the table
    // empty and gets all its organisations back. With others present, the player returns at the
    // tail with none.
    Remove(id);
    PlayerTable& table = tables[side & 1];
    if (table.Empty()) entry.organisations = SideOrganisations(oob, side & 1);
    return table.Append(std::move(entry))->value;
}

// Entries change sides whole, with their organisations and flags. The lists therefore still name
// the old side's organisations until they are reset or replaced.
void PlayerTables::Swap() { std::swap(tables[0].head, tables[1].head); }

void PlayerTables::ResetSideAssignments(int side, const OrderOfBattle& oob)
{
    PlayerTable& table = tables[side & 1];
    for (PlayerTable::Node* n = table.Head(); n; n = n->next)
        n->value.organisations = n == table.Head() ? SideOrganisations(oob, side & 1) : IntList();
}

int PlayerTables::Assign(int side, int position, const OobNode* organisation)
{
    PlayerTable& table = tables[side & 1];
    // Position 0 is refused here, as EntryAt would take it for the last entry.
    PlayerTable::Node* winner = position > 0 ? table.EntryAt(position) : nullptr;
    if (!winner || !organisation) return 0;
    // Taken from its holder only after the checks above, so a refused call leaves it where it was.
    // If entry 1 holds it and position is 3, entry 3 gains it and the answer is 1.
    const int loser = Unassign(side, organisation);
    winner->value.organisations.ListAppend(Key(organisation));
    return loser;
}

int PlayerTables::Unassign(int side, const OobNode* organisation)
{
    PlayerTable& table = tables[side & 1];
    int position = 1;
    for (PlayerTable::Node* n = table.Head(); n; n = n->next, ++position)
        if (RemoveValue(n->value.organisations, Key(organisation))) return position;
    return 0;
}

bool PlayerTables::Promote(int n, int side)
{
    PlayerTable& table = tables[side & 1];
    PlayerTable::Node* node = table.EntryAt(n);
    if (!node) return false;
    table.Unlink(node);
    // With the sole entry unlinked there is no head to insert before, so the same node is linked
    // back.
    if (table.Empty()) {
        table.LinkAtTail(node);
    } else {
        // InsertBefore takes a value, so the entry moves into a new node and pointers to the old
        // one become stale. Organisations stay with their entries; promotion hands none over.
        PlayerEntry entry = std::move(node->value);
        delete node;
        table.InsertBefore(table.Head(), std::move(entry));
    }
    return true;
}

bool PlayerTables::ReplaceOrganisations(std::uint32_t id, int side, const IntList& organisations)
{
    PlayerTable::Node* node = tables[side & 1].Find(id);
    if (!node) return false;
    node->value.organisations = organisations;
    return true;
}

std::uint32_t PlayerTables::PlayerOfUnit(const OobNode* node) const
{
    if (!node) return kNoPlayer;
    const int side = SideOfNation(node->nation);
    // The index below isn't masked, so a nation of neither side must stop here.
    if (side != 0 && side != 1) return kNoPlayer;
    const OobOrganization* winner = nullptr;
    std::uint32_t player = kNoPlayer;
    for (const PlayerEntry& entry : tables[side]) {
        const OobOrganization* held = InnermostListedOrganization(entry.organisations, node);
        // A later entry replaces the winner only when its organisation lies inside the winner's.
        // If entry 1 holds a corps and entry 2 a division in it, the division's units answer to
        // entry 2.
        if (!held || (winner && !IsWithin(winner, held))) continue;
        winner = held;
        player = entry.id;
    }
    return player;
}

bool PlayerTables::MarkReady(std::uint32_t id, int side)
{
    // Only the given side's table is searched; an id on the other side gives false.
    PlayerTable::Node* node = tables[side & 1].Find(id);
    if (!node) return false;
    node->value.flags |= PlayerEntry::kReady;
    return true;
}

void PlayerTables::ClearReady(int side)
{
    for (PlayerEntry& entry : tables[side & 1]) entry.flags &= ~PlayerEntry::kReady;
}

void PlayerTables::CollectCommandedOrganisations(int side, std::uint32_t local, IntList& own, IntList& others) const
{
    own.Clear();
    others.Clear();
    // An id that isn't in this side's table leaves own empty and puts every entry's organisations
    // in others.
    for (const PlayerEntry& entry : tables[side & 1]) (entry.id == local ? own : others).AppendIntList(entry.organisations);
}
