/*
 * Builds and parses the short text records about players, sides, chat and timers that peers
 * exchange. A writer puts a tag letter before the fields, while a decoder expects the fields
 * without it and answers false when one it needs is missing or unusable. Decoders fill their
 * result field by field, so it counts only after true. Whether the sender was entitled to the
 * record is not decided here.
 */
#include "multiplayer/PlayerRecords.h"

#include <limits>
#include <sstream>

#include "model/GameBase.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "multiplayer/PlayerTable.h"

namespace {

// These records come from peers: every field is read with its own check.

std::istringstream Fields(std::string_view fields) { return std::istringstream(std::string(fields)); }

bool ReadId(std::istream& in, std::uint32_t& id)
{
    // Read as a signed 64-bit number so that -1 and 4294967296 are refused; read straight into an
    // unsigned, -1 would become 4294967295.
    std::int64_t value = -1;
    if (!(in >> value) || value < 0 || value > std::numeric_limits<std::uint32_t>::max()) return false;
    id = static_cast<std::uint32_t>(value);
    return true;
}

bool ReadSide(std::istream& in, int& side)
{
    std::int32_t value = -1;
    if (!(in >> value) || (value != 0 && value != 1)) return false;
    side = value;
    return true;
}

// The text after the stream's position and the one blank that separates it.
bool RestAfterBlank(std::istringstream& in, std::string_view fields, std::string_view& rest)
{
    // After side and id of "0 7 Ann" the position is 3 and the rest is "Ann". "0 7" fails, but "0
    // 7 " gives an empty name.
    const std::streamoff at = in.tellg();
    if (at < 0 || static_cast<std::size_t>(at) >= fields.size() || fields[at] != ' ') return false;
    // The rest points into the caller's text, not the stream's copy, so it lasts only as long as
    // the record does.
    rest = fields.substr(static_cast<std::size_t>(at) + 1);
    return true;
}

// Letter 'd', side 0, id 7 and "Ann" give "d0 7 Ann". The name comes last because it may itself
// contain blanks.
std::string SideIdName(char letter, int side, std::uint32_t id, std::string_view name)
{
    std::ostringstream out;
    out << letter << side << ' ' << id << ' ' << name;
    return std::move(out).str();
}

}  // namespace

// ---- Writers ----

std::string TimerRecordText(int minutes) { return "A" + std::to_string(minutes); }

std::string ChatRecordText(bool sideOnly, bool hostSide, std::string_view line)
{
    // The flags have fixed places and no separators: "hi" to one side from the host's side is
    // "c11hi".
    std::string out = "c";
    out.push_back(sideOnly ? '1' : '0');
    out.push_back(hostSide ? '1' : '0');
    out.append(line);
    return out;
}

std::string PlayerRecordText(int side, const PlayerEntry& entry)
{
    return SideIdName('d', side, entry.id, entry.name.View());
}

std::string AnnounceRecordText(std::uint32_t id, int side, std::string_view name)
{
    std::ostringstream out;
    // The id precedes the side here, the reverse of the 'd' record, and DecodeAnnounceFields reads
    // them in this order.
    out << 'e' << id << ' ' << side << ' ' << name;
    return std::move(out).str();
}

std::string ReadyRecordText(std::uint32_t id) { return "j" + std::to_string(id); }

std::string SidesExchangedRecordText() { return "q"; }

std::string AssignmentRecordText(int side, const PlayerEntry& entry)
{
    std::ostringstream out;
    out << 't' << side << ' ' << entry.id << ' ' << entry.organisations.Count();
    // The list holds node pointers as integers, which mean nothing in another process, so the ids
    // are sent. Side 1, player 7 and nodes 12 and 15 give "t1 7 2", then 12 and 15 on lines of
    // their own.
    for (std::intptr_t value : entry.organisations) out << '\n' << reinterpret_cast<const OobNode*>(value)->id;
    return std::move(out).str();
}

std::string SideChangeRecordText(int side, const PlayerEntry& entry)
{
    return SideIdName('u', side, entry.id, entry.name.View());
}

std::string PromoteRecordText(int n, int side) { return "y" + std::to_string(n) + ' ' + std::to_string(side); }

std::string TimerWarningRecordText() { return "z"; }

// ---- Decoders ----

bool DecodeTimerFields(std::string_view fields, TimerFields& out)
{
    std::istringstream in = Fields(fields);
    return (in >> out.minutes) && out.minutes >= 0 && out.minutes <= kMaxTimerMinutes;
}

bool DecodeChatFields(std::string_view fields, ChatFields& out)
{
    // Both flags must be there, but the text may be empty. A flag other than '1' counts as not
    // set.
    if (fields.size() < 2) return false;
    out.sideOnly = fields[0] == '1';
    out.senderHostSide = fields[1] == '1';
    out.text = fields.substr(2);
    return true;
}

bool DecodePlayerFields(std::string_view fields, PlayerFields& out)
{
    std::istringstream in = Fields(fields);
    return ReadSide(in, out.side) && ReadId(in, out.id) && RestAfterBlank(in, fields, out.name);
}

bool DecodeAnnounceFields(std::string_view fields, PlayerFields& out)
{
    std::istringstream in = Fields(fields);
    return ReadId(in, out.id) && ReadSide(in, out.side) && RestAfterBlank(in, fields, out.name);
}

bool DecodeReadyFields(std::string_view fields, ReadyFields& out)
{
    std::istringstream in = Fields(fields);
    return ReadId(in, out.id);
}

bool DecodeAssignmentFields(std::string_view fields, const GameBase& battle, AssignmentFields& out)
{
    std::istringstream in = Fields(fields);
    std::int32_t count = 0;
    // A result reused from an earlier record must not keep its old list.
    out.organisations.Clear();
    if (!ReadSide(in, out.side) || !ReadId(in, out.id) || !(in >> count)) return false;
    // The count is only an upper bound: the loop also ends at the first id that is missing or
    // unreadable, and those read before it stand.
    std::int32_t id = 0;
    // A side keeps only its own organisations, each once.
    for (std::int32_t i = 0; i < count && (in >> id); ++i) {
        const OobNode* node = battle.oob.FindOobById(id);
        // An unknown id, a node that is no organisation or one of the other side is skipped
        // without failing the record.
        if (!node || !node->AsOrganization() || SideOfNation(node->nation) != out.side) continue;
        const auto key = reinterpret_cast<std::intptr_t>(node);
        if (!out.organisations.Contains(key)) out.organisations.ListAppend(key);
    }
    return true;
}

bool DecodePromoteFields(std::string_view fields, PromoteFields& out)
{
    std::istringstream in = Fields(fields);
    // "2 1" gives n 2 and side 1. A negative n is refused; no upper limit is applied here.
    return (in >> out.n) && out.n >= 0 && ReadSide(in, out.side);
}
