/*
 * Builds, loads and saves units, copies them between lists, and reports list gains to the watches
 * of the current thread. Reading turns order-of-battle ids into unowned type pointers, and writing
 * turns them back into ids. The watches form a doubly linked chain that starts at firstWatch and
 * is maintained by their constructor and destructor.
 */
#include "model/Unit.h"

#include <cctype>
#include <istream>
#include <limits>
#include <ostream>

#include "model/Oob.h"
#include "model/Sides.h"

namespace {

// A plain pointer: it outlives every watch, whatever the order of destruction.
thread_local UnitListWatch* firstWatch = nullptr;
thread_local std::uint64_t gains = 0;

// Facing and position are one of the six directions, or none.
bool ReadUnitDirection(std::istream& stream, Direction& d)
{
    if (!d.ReadDirection(stream)) return false;
    return d.IsOneOfSix() || d.Value() == Direction::None;
}

// The status word is unsigned and uses bit 31; a word written as a signed
// number (negative) is taken modulo 2^32 as well.
bool ReadStatusWord(std::istream& stream, std::uint32_t& status)
{
    // The wider type holds both the signed and the unsigned 32-bit range, so -1 is accepted and
    // becomes 4294967295.
    long long v;
    if (!(stream >> v)) return false;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max()) {
        stream.setstate(std::ios::failbit);
        return false;
    }
    status = static_cast<std::uint32_t>(v);
    return true;
}

// Whether another integer follows; leaves the stream untouched (apart from
// white space) when none does.
bool IntegerFollows(std::istream& stream)
{
    stream >> std::ws;
    int c = stream.peek();
    // A lone sign also counts as an integer here; the extraction that follows then fails, and the
    // unit's read with it.
    return c != std::char_traits<char>::eof() && (std::isdigit(c) || c == '-' || c == '+');
}

std::int32_t ClampedSum(std::int64_t v)
{
    // Sums are held at the 32-bit limits instead of wrapping to the opposite sign.
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

Unit Unit::UnitFromType(OobUnit* type)
{
    Unit u;
    u.type = type;
    u.strength = type ? type->strength : 0;
    return u;
}

std::int32_t Unit::UnitFullStrength() const
{
    std::int64_t full = type ? type->strength : 0;
    for (std::intptr_t v : attached)
        if (const OobUnit* t = AttachedType(v)) full += t->strength;
    return ClampedSum(full);
}

bool Unit::ReadUnit(std::istream& stream, const OrderOfBattle& oob)
{
    // Clears what an earlier use of this object left behind. A failed read does not restore the
    // old values, so the unit may be left partly overwritten.
    ClearAttachedUnits();
    status = 0;
    phaseFlags = 0;

    std::int32_t id;
    if (!(stream >> id)) return false;
    type = nullptr;
    // An unknown id is no error: the remaining fields are still consumed, which leaves the stream
    // at the end of this record.
    if (OobNode* node = oob.FindOobById(id)) {
        if (!node->IsUnit()) return false;
        type = node->AsUnit();
    }

    if (!ReadUnitDirection(stream, facing) || !ReadUnitDirection(stream, position)) return false;
    if (!(stream >> strength >> fatigue >> usedMovement)) return false;
    if (!ReadStatusWord(stream, status)) return false;

    std::int64_t full = type ? type->strength : 0;
    if (HasStatus(StatusCombined)) {
        // The list ends at -1 or at the first thing that is not an integer, so a missing -1 is
        // tolerated when no number follows.
        while (IntegerFollows(stream)) {
            std::int32_t attachedId;
            if (!(stream >> attachedId)) return false;
            if (attachedId == -1) break;
            OobNode* node = oob.FindOobById(attachedId);
            if (!node || !node->IsUnit()) return false;
            AttachUnit(node->AsUnit());
            full += node->AsUnit()->strength;
        }
    }

    if (!type) return true;
    // Strength may not exceed the combined full strength: with types of 600 and 400, a stored 1200
    // becomes 1000. Without a type there is no such limit, hence the earlier return.
    if (strength > full) strength = ClampedSum(full);
    return true;
}

bool Unit::WriteUnit(std::ostream& stream) const
{
    stream << (type ? type->id : -1) << ' ' << facing.Value() << ' ' << position.Value() << ' ' << strength
           << ' ' << fatigue << ' ' << usedMovement << ' ' << status;
    if (HasStatus(StatusCombined)) {
        for (std::intptr_t v : attached)
            if (const OobUnit* t = AttachedType(v)) stream << ' ' << t->id;
        // Written even when nothing is attached; otherwise the reader would take the next number
        // in the stream for an attached id.
        stream << " -1";
    }
    return static_cast<bool>(stream);
}

UnitNode* AppendUnitCopy(UnitList& list, const Unit& unit) { return list.Append(unit); }

UnitNode* PrependUnitCopy(UnitList& list, const Unit& unit) { return list.InsertBefore(list.Head(), unit); }

UnitNode* InsertUnitCopy(UnitList& list, UnitNode* after, const Unit& unit)
{
    if (!after) return PrependUnitCopy(list, unit);
    return list.InsertBefore(after->next, unit);
}

void CopyUnitList(const UnitList& from, UnitList& to) { to.AppendAll(from); }

std::uint64_t UnitListGains() { return gains; }

// The count rises before the watches are called, so a watch that asks UnitListGains sees the new
// value. The link to the next watch is read after hear returns, so a hear function must not
// destroy its own watch.
void NodeListGained(const Unit*, const void* list)
{
    ++gains;
    for (UnitListWatch* watch = firstWatch; watch; watch = watch->next)
        watch->hear(watch->context, static_cast<const UnitList*>(list));
}

// New watches go to the front and hear first. The chain is per thread, so a watch must be
// destroyed on the thread that created it.
UnitListWatch::UnitListWatch(Hear h, void* c) : hear(h), context(c), next(firstWatch)
{
    if (next) next->prev = this;
    firstWatch = this;
}

UnitListWatch::~UnitListWatch()
{
    if (prev)
        prev->next = next;
    else
        firstWatch = next;
    if (next) next->prev = prev;
}
