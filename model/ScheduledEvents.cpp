/*
 * Turns a scenario's scheduled events into text and back and keeps their lists. Readers nest: a
 * strategy reads operations, an operation reinforcements, a reinforcement its unit group, each
 * going on in the stream where the last stopped, so a record's reader and writer must keep the
 * same field order. Ids are looked up in the order of battle passed in, which must be filled first
 * and whose entries must outlive the pointers kept here. Readers fill records in place and may
 * leave them half changed when they return false; writers return the stream's state.
 */
#include "model/ScheduledEvents.h"

#include <atomic>
#include <istream>
#include <ostream>

#include "model/Sides.h"

namespace {

// A null pointer is written as -1, so a missing entry still fills its place in the line and the
// fields after it stay aligned.
std::int32_t IdOf(const OobNode* node)
{
    return node ? node->id : -1;
}

// Skips the rest of the current line, its line end included, or to the end of the stream.
void SkipRestOfLine(std::istream& stream)
{
    // Held as int so that end of file stays distinct from every character value.
    int c;
    while ((c = stream.get()) != std::char_traits<char>::eof())
        if (c == '\n') return;
}

}  // namespace

// ---- UnitGroup ----

bool UnitGroup::ReadUnitGroup(std::istream& stream, const OrderOfBattle& oob)
{
    // The old units go first, so a refused header also leaves the group without units.
    FreeUnitList(units);
    std::int32_t count = 0;
    stream >> protection >> scatter >> flags >> column >> row >> count;
    if (!stream || count < 0) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        Unit unit;
        // A unit without a type fails the whole group, so after a successful read every unit has
        // one, which UnitGroupSide needs to find a side. Units read before the bad one stay in the
        // list.
        if (!unit.ReadUnit(stream, oob) || !unit.type) return false;
        AppendUnitCopy(units, unit);
    }
    return true;
}

// The header fields and the unit count share one line, then each unit starts on its own indented
// line. The line end after the last unit is left to the caller. The serial is not written, since
// AppendArrivedGroup hands out a new one.
bool UnitGroup::WriteUnitGroup(std::ostream& stream) const
{
    stream << protection << ' ' << scatter << ' ' << flags << ' ' << column << ' ' << row << ' '
           << units.Count();
    for (const Unit& unit : units) {
        stream << "\n    ";
        unit.WriteUnit(stream);
    }
    return bool(stream);
}

// The first unit speaks for the whole group; units of other nations behind it are not looked at.
std::int32_t UnitGroupSide(const UnitGroup& group)
{
    if (!group.units.Head() || !group.units.Head()->value.type) return -1;
    return SideOfNation(group.units.Head()->value.type->nation);
}

// ---- Reinforcement ----

bool Reinforcement::ReadReinforcement(std::istream& stream, const OrderOfBattle& oob)
{
    date.ReadFourInts(stream);
    stream >> probability;
    // Tested before the group is touched, so a broken date or probability leaves the old units in
    // place.
    if (!stream) return false;
    return group.ReadUnitGroup(stream, oob);
}

bool Reinforcement::WriteReinforcement(std::ostream& stream) const
{
    date.WriteDateTime(stream);
    stream << ' ' << probability << ' ';
    return group.WriteUnitGroup(stream);
}

// ---- Release ----

bool Release::ReadRelease(std::istream& stream, const OrderOfBattle& oob)
{
    std::int32_t number = 0;
    std::int32_t id = -1;
    date.ReadFourInts(stream);
    stream >> number >> id;
    if (!stream) return false;
    // The sign carries the flag: 40 gives probability 40 untriggered, -40 gives 40 triggered, and
    // 0 counts as triggered with probability 0.
    triggered = number < 1;
    probability = triggered ? -number : number;
    organization = oob.FindOobById(id);
    // An unknown id fails the record, but all its fields have been read by then, so the stream
    // already stands behind them.
    return organization != nullptr;
}

bool Release::WriteRelease(std::ostream& stream) const
{
    date.WriteDateTime(stream);
    // Joins what the reader split: a triggered 40 goes out as -40.
    stream << ' ' << (triggered ? -probability : probability) << ' ' << IdOf(organization) << '\n';
    return bool(stream);
}

// ---- Withdrawal ----

bool Withdrawal::ReadWithdrawal(std::istream& stream, const OrderOfBattle& oob)
{
    std::int32_t id = -1;
    date.ReadFourInts(stream);
    stream >> probability >> id;
    if (!stream) return false;
    organization = oob.FindOobById(id);
    // Unlike a corps attachment, a withdrawal whose organization is not found is refused.
    return organization != nullptr;
}

bool Withdrawal::WriteWithdrawal(std::ostream& stream) const
{
    date.WriteDateTime(stream);
    stream << ' ' << probability << ' ' << IdOf(organization);
    return bool(stream);
}

// ---- AirAvailabilityChange ----

bool AirAvailabilityChange::ReadAirAvailabilityChange(std::istream& stream, const OrderOfBattle& oob)
{
    std::int32_t count = 0;
    stream >> count;
    if (!stream || count < 0) return false;
    // Cleared only once the count is known to be usable, so a bad count leaves the old units
    // standing. A bad id further on leaves the units found before it.
    units.FreeIdList();
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t id = -1;
        if (!(stream >> id)) return false;
        OobNode* node = oob.FindOobById(id);
        // IsUnit must be asked before the downcast below, which does no check of its own.
        if (!node || !node->IsUnit()) return false;
        // The number stored is the address of the OobUnit, not of its OobNode base, because UnitAt
        // casts it straight back to OobUnit and the two addresses need not be equal.
        units.ListAppend(reinterpret_cast<std::intptr_t>(static_cast<OobUnit*>(node)));
    }
    date.ReadFourInts(stream);
    std::int32_t flag = 0;
    stream >> flag;
    if (!stream) return false;
    available = flag != 0;
    return true;
}

// The count stands first so that the reader knows where the ids end and the date begins.
bool AirAvailabilityChange::WriteAirAvailabilityChange(std::ostream& stream) const
{
    stream << units.Count();
    for (const IntList::Node* p = units.Head(); p; p = p->next) stream << ' ' << IdOf(UnitAt(p));
    stream << ' ';
    date.WriteDateTime(stream);
    stream << ' ' << (available ? 1 : 0);
    return bool(stream);
}

// Goes by the first unit alone; an empty list gives -1.
std::int32_t AirAvailabilitySide(const AirAvailabilityChange& change)
{
    if (!change.units.Head()) return -1;
    const OobUnit* type = change.UnitAt(change.units.Head());
    return type ? SideOfNation(type->nation) : -1;
}

// ---- CorpsAttachment ----

bool CorpsAttachment::ReadCorpsAttachment(std::istream& stream, const OrderOfBattle& oob)
{
    std::int32_t ids[3] = {-1, -1, -1};
    stream >> ids[0] >> ids[1] >> ids[2];
    if (!stream) return false;
    organization = oob.FindOobById(ids[0]);
    oldParent = oob.FindOobById(ids[1]);
    newParent = oob.FindOobById(ids[2]);
    // True means only that three numbers were read, so a caller must test the pointers before
    // using them.
    return true;
}

bool CorpsAttachment::WriteCorpsAttachment(std::ostream& stream) const
{
    stream << IdOf(organization) << ' ' << IdOf(oldParent) << ' ' << IdOf(newParent);
    return bool(stream);
}

// ---- SupplyVariation ----

bool SupplyVariation::ReadSupplyVariation(std::istream& stream, std::int32_t fileVersion)
{
    // For an older file the date keeps the value the record had before the call.
    if (fileVersion >= 3) date.ReadFourInts(stream);
    std::int32_t flag = 0;
    stream >> probability >> flag >> side >> change;
    oneTime = flag != 0;
    return bool(stream);
}

// The date is written whatever version the record came from, so the text must be read back as
// version 3 or later.
bool SupplyVariation::WriteSupplyVariation(std::ostream& stream) const
{
    date.WriteDateTime(stream);
    stream << ' ' << probability << ' ' << (oneTime ? 1 : 0) << ' ' << side << ' ' << change;
    return bool(stream);
}

// ---- PresetAiOrder ----

bool PresetAiOrder::ReadPresetAiOrder(std::istream& stream, const OrderOfBattle& oob)
{
    std::int32_t id = -1;
    if (!(stream >> id)) return false;
    // An unknown id leaves formation null without failing the read; only the stream decides the
    // answer.
    formation = oob.FindOobById(id);
    stream >> column >> row;
    return bool(stream);
}

bool PresetAiOrder::WritePresetAiOrder(std::ostream& stream) const
{
    stream << IdOf(formation) << ' ' << column << ' ' << row;
    return bool(stream);
}

// ---- AiBridgeOrder ----

bool AiBridgeOrder::ReadAiBridgeOrder(std::istream& stream)
{
    stream >> side >> column >> row;
    // The direction takes its own text from the middle of the line, so it must be read exactly
    // between row and command.
    hexside.ReadDirection(stream);
    stream >> command >> turn;
    return bool(stream);
}

bool AiBridgeOrder::WriteAiBridgeOrder(std::ostream& stream) const
{
    stream << side << ' ' << column << ' ' << row << ' ';
    hexside.WriteDirection(stream);
    stream << ' ' << command << ' ' << turn;
    return bool(stream);
}

// ---- Operation and Strategy ----

bool Operation::ReadOperation(std::istream& stream, const OrderOfBattle& oob)
{
    FreeReinforcementList(reinforcements);
    name.ReadLine(stream);
    std::int32_t count = 0;
    stream >> count;
    if (!stream || count < 0) return false;
    bool complete = true;
    for (std::int32_t i = 0; i < count; ++i) {
        Reinforcement record;
        bool ok = record.ReadReinforcement(stream, oob);
        AppendReinforcement(reinforcements, record);
        // A damaged record is kept as read but fails the operation; a spent
        // stream ends the loop, whatever count the file claimed.
        if (!ok) complete = false;
        // Reaching the end right after the last number is no failure: the stream tests false only
        // once a read has failed.
        if (!stream) break;
    }
    return complete && bool(stream);
}

bool Operation::WriteOperation(std::ostream& stream) const
{
    name.WriteLine(stream);
    // The indent is for the eye only; reading a number skips the blanks and line ends before it.
    stream << "    " << reinforcements.Count();
    for (const Reinforcement& record : reinforcements) {
        stream << '\n';
        record.WriteReinforcement(stream);
    }
    return bool(stream);
}

// The name fills the first line; side, date and operation count follow it. A damaged operation is
// still appended with what was read, and the strategy then answers false.
bool Strategy::ReadStrategy(std::istream& stream, const OrderOfBattle& oob)
{
    operations.Clear();
    // Blanks only: an empty name is an empty line, not the next line.
    while (stream.peek() == ' ' || stream.peek() == '\t') stream.get();
    name.ReadLine(stream);
    if (!(stream >> side)) return false;
    date.ReadFourInts(stream);
    std::int32_t count = 0;
    stream >> count;
    if (!stream || count < 0) return false;
    bool complete = true;
    for (std::int32_t i = 0; i < count; ++i) {
        // Reading a number stops before the line end. Without this skip the operation would take
        // the empty rest of the count's line, or of the previous operation's last line, as its
        // name.
        SkipRestOfLine(stream);
        Operation operation;
        if (!operation.ReadOperation(stream, oob)) complete = false;
        AppendOperation(operations, operation);
        if (!stream) break;
    }
    return complete && bool(stream);
}

bool Strategy::WriteStrategy(std::ostream& stream) const
{
    name.WriteLine(stream);
    stream << side << ' ';
    date.WriteDateTime(stream);
    stream << '\n' << "    " << operations.Count();
    for (const Operation& operation : operations) {
        stream << '\n';
        operation.WriteOperation(stream);
    }
    return bool(stream);
}

// ---- The list family ----

ReinforcementList::Node* AppendReinforcement(ReinforcementList& list, const Reinforcement& record)
{
    return list.Append(record);
}

void AppendReinforcementList(ReinforcementList& list, const ReinforcementList& other)
{
    list.AppendAll(other);
}

void FreeReinforcementList(ReinforcementList& list) { list.Clear(); }

// The copy in the node gets the next serial, while the group passed in keeps its own. Serials
// start at 1, so a group still at the default 0 has not been given one.
ArrivedGroupList::Node* AppendArrivedGroup(ArrivedGroupList& list, const UnitGroup& group)
{
    // One counter serves all arrived lists. Being atomic, it never gives two threads the same
    // number; it starts again with each run of the program.
    static std::atomic<std::uint64_t> lastSerial{0};
    ArrivedGroupList::Node* node = list.Append(group);
    node->value.serial = ++lastSerial;
    return node;
}

void FreeArrivedGroupList(ArrivedGroupList& list) { list.Clear(); }

ReleaseList::Node* AppendRelease(ReleaseList& list, const Release& record) { return list.Append(record); }

void FreeReleaseList(ReleaseList& list) { list.Clear(); }

// The list argument picks the overload, so withdrawals and bridge orders share a name but never a
// list.
WithdrawalList::Node* AppendSixWordNode(WithdrawalList& list, const Withdrawal& record)
{
    return list.Append(record);
}

AiBridgeOrderList::Node* AppendSixWordNode(AiBridgeOrderList& list, const AiBridgeOrder& record)
{
    return list.Append(record);
}

void FreeSixWordList(WithdrawalList& list) { list.Clear(); }
void FreeSixWordList(AiBridgeOrderList& list) { list.Clear(); }

AirChangeList::Node* AppendAirAvailabilityChange(AirChangeList& list, const AirAvailabilityChange& record)
{
    return list.Append(record);
}

void FreeAirChangeList(AirChangeList& list) { list.Clear(); }

CorpsAttachmentList::Node* AppendTripleNode(CorpsAttachmentList& list, const CorpsAttachment& record)
{
    return list.Append(record);
}

PresetAiOrderList::Node* AppendTripleNode(PresetAiOrderList& list, const PresetAiOrder& record)
{
    return list.Append(record);
}

void FreeHexValueList(CorpsAttachmentList& list) { list.Clear(); }
void FreeHexValueList(PresetAiOrderList& list) { list.Clear(); }

SupplyVariationList::Node* AppendSupplyVariation(SupplyVariationList& list, const SupplyVariation& record)
{
    return list.Append(record);
}

void FreeSupplyVariationList(SupplyVariationList& list) { list.Clear(); }

// The node gets its own copy of the reinforcements, so ReadStrategy can drop its local operation
// after each pass.
OperationList::Node* AppendOperation(OperationList& list, const Operation& record) { return list.Append(record); }

StrategyList::Node* AppendStrategy(StrategyList& list, const Strategy& record) { return list.Append(record); }

void FreeStrategyList(StrategyList& list) { list.Clear(); }
