/*
 * Decides whether a received record may be applied, first by who sent it and then by what it would
 * change. IsRecordSenderAllowed turns the sender into a role and asks whether the letter admits
 * that role. CommandCheck::Allows decodes the battle records and compares them with the battle as
 * it stands, so it has to be asked before the record is applied. It also remembers, until the
 * turn, side or phase changes, which hexes each sender has fired on and whether the Commander is
 * still opening the phase, so records must reach it in order.
 */
#include "multiplayer/SenderChecks.h"

#include <climits>
#include <map>
#include <sstream>
#include <string>

#include "model/GameBase.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "multiplayer/PlayerRecords.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/RecordCodec.h"

namespace {

using R = SenderRole;

// Which roles a letter admits; the host passes every letter.
enum class Admits : unsigned char {
    HostOnly,         // A d q s u y
    Newcomer,         // e: a sender not yet in the tables
    Listed,           // c j k: any listed player
    HostOrCommander,  // t: the Commander of the record's side
    Commander,        // p z: the Commander of the side to move
    SidePlayers,      // every record that changes the battle
};

Admits AdmitsOf(char letter)
{
    switch (letter) {
    case 'A':
    case 'd':
    case 's':
    case 'q':
    case 'u':
    case 'y': return Admits::HostOnly;
    case 'e': return Admits::Newcomer;
    case 'c':
    case 'j':
    case 'k': return Admits::Listed;
    case 't': return Admits::HostOrCommander;
    case 'p':
    case 'z': return Admits::Commander;
    // A letter without a case counts as a battle record, so a new letter meant for the host alone,
    // or for a Commander, has to be listed above.
    default: return Admits::SidePlayers;
    }
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The lists that only the start of a phase writes.
bool IsPhaseStartList(char letter)
{
    switch (letter) {
    case 'D':
    case 'F':
    case 'i':
    case 'L':
    case 'M':
    case 'N':
    case 'w': return true;
    default: return false;
    }
}

// What the new side's Commander sends while its phase starts.
bool IsPhaseStartRecord(char letter)
{
    // Wider than the list above: these four extra letters are not reserved for the Commander, they
    // merely do not end its phase start.
    return IsPhaseStartList(letter) || letter == 'h' || letter == 'J' || letter == 'n' || letter == 'm';
}

// The units of a hex state text, as the battle would read them; false when
// they do not read (the applier refuses the record then too).
bool ReadStateUnits(std::string_view state, const OrderOfBattle& oob, std::vector<Unit>& out)
{
    std::istringstream in{std::string(state)};
    std::int32_t n = 0;
    // A count of 0 is valid and means an empty hex; a negative or unreadable count refuses the
    // text.
    if (!(in >> n) || n < 0) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        Unit unit;
        // A unit without a type is refused because the type is the key for finding its player and
        // for matching it before and after. Units read earlier stay in `out`, so its content
        // counts only when the result is true.
        if (!unit.ReadUnit(in, oob) || !unit.type) return false;
        out.push_back(std::move(unit));
    }
    return true;
}

// The written form stands for the unit's whole state, so two units compare equal exactly when they
// would be written alike.
std::string UnitText(const Unit& unit)
{
    std::ostringstream s;
    unit.WriteUnit(s);
    return s.str();
}

}  // namespace

bool SenderMayWrite(char letter, SenderRole role)
{
    // Comes before the host's pass, so a byte that is no letter is refused from the host too.
    if (!IsLetter(letter)) return false;
    if (role == R::Host) return true;
    switch (AdmitsOf(letter)) {
    case Admits::HostOnly: return false;
    case Admits::Newcomer: return role == R::Unlisted;
    case Admits::Listed: return role != R::Unlisted;
    case Admits::HostOrCommander:
    // Both kinds ask for a Commander; they differ in the side for which the caller worked out the
    // role.
    case Admits::Commander: return role == R::Commander;
    case Admits::SidePlayers: return role == R::Commander || role == R::SidePlayer;
    }
    return false;
}

SenderRole RoleOfSender(const PlayerTables& tables, std::uint32_t sender, std::uint32_t host, int side)
{
    // Tested before the tables, so the host keeps its role whether or not it is listed, and on
    // whichever side.
    if (sender == host) return R::Host;
    const int listed = tables.SideOf(sender);
    if (listed < 0) return R::Unlisted;
    if (listed != side) return R::OtherPlayer;
    return tables[side].PositionOf(sender) == 1 ? R::Commander : R::SidePlayer;
}

bool IsRecordSenderAllowed(std::string_view record, std::uint32_t sender, const PlayerTables& tables,
                           std::uint32_t host, int sideToMove)
{
    if (record.empty()) return false;
    const char letter = record.front();
    const std::string_view fields = record.substr(1);
    int side = sideToMove;
    if (letter == 't') {
        // The side is the record's own; a record that names none goes nowhere.
        if (fields.empty() || (fields[0] != '0' && fields[0] != '1')) return false;
        // A 't' record starting with '1' is judged against side 1 even while side 0 is to move.
        side = fields[0] - '0';
    }
    const SenderRole role = RoleOfSender(tables, sender, host, side);
    if (!SenderMayWrite(letter, role)) return false;
    // The host returns before the identity tests, so its 'e' and 'j' records may name another
    // player.
    if (role == R::Host) return true;
    if (letter == 'e') {
        PlayerFields f;
        return DecodeAnnounceFields(fields, f) && f.id == sender;
    }
    if (letter == 'j') {
        ReadyFields f;
        return DecodeReadyFields(fields, f) && f.id == sender;
    }
    return true;
}

// ---------------------------------------------------------------- command check

void CommandCheck::FollowPhase(const GameBase& battle, const PlayerTables& tables)
{
    const TurnState& t = battle.turnState;
    const std::tuple<int, int, int> now{t.turn, t.sideToMove, t.phase};
    // While turn, side and phase stay the same, the collected hexes and the starter must survive
    // from record to record.
    if (now == phase) return;
    phase = now;
    engaged.clear();
    const auto* first = tables[t.sideToMove].EntryAt(1);
    // Positions count from 1. A side without players leaves 0, which means that nobody is starting
    // the phase.
    starter = first ? first->value.id : 0;
}

bool CommandCheck::NearEngaged(std::uint32_t sender, Pair hex) const
{
    // The set is ordered by sender first, so the smallest possible coordinates find the sender's
    // first hex, and the loop ends at the next sender. With a reach of 2, a hex at distance 2
    // passes and one at 3 does not.
    const auto first = engaged.lower_bound({sender, INT32_MIN, INT32_MIN});
    for (auto it = first; it != engaged.end() && std::get<0>(*it) == sender; ++it)
        if (HexDistance(std::get<1>(*it), std::get<2>(*it), hex.x, hex.y) <= kEngagedReach) return true;
    return false;
}

bool CommandCheck::HexChangeAllowed(Pair hex, std::string_view state, std::uint32_t sender, bool commander,
                                    bool inPhaseStart, const PlayerTables& tables, const GameBase& battle) const
{
    std::vector<Unit> after;
    if (!ReadStateUnits(state, battle.oob, after)) return false;
    // What the record adds counts +1, what it takes away -1; a unit the same
    // before and after cancels out.
    std::map<std::string, int> change;
    std::map<const OobUnit*, int> present;  // bit 1 before, bit 2 after
    for (const Unit& u : battle.HexStackCell(hex.x, hex.y)) {
        // A unit that takes a loss has its old text at -1 and its new text at +1, so both versions
        // count as touched, while its type collects 1 and 2 and ends at 3. A unit that left the
        // hex stays at 1, one that arrived at 2.
        --change[UnitText(u)];
        present[u.type] |= 1;
    }
    for (const Unit& u : after) {
        ++change[UnitText(u)];
        present[u.type] |= 2;
    }
    auto touched = [&](const Unit& u) { return change[UnitText(u)] != 0; };
    const int mover = battle.turnState.sideToMove;
    auto allowed = [&](const Unit& u) {
        if (!touched(u)) return true;
        if (u.UnitSide() == mover) return commander || tables.PlayerOfUnit(u.type) == sender;
        // The unit's type is in the hex both before and after, so it was altered in place and has
        // neither come nor gone.
        if (present[u.type] == 3) return true;
        return inPhaseStart || NearEngaged(sender, hex);
    };
    // Both lists are needed: a unit that leaves appears only in the old stack, one that arrives
    // only in the new.
    for (const Unit& u : battle.HexStackCell(hex.x, hex.y))
        if (!allowed(u)) return false;
    for (const Unit& u : after)
        if (!allowed(u)) return false;
    return true;
}

bool CommandCheck::Allows(std::string_view record, std::uint32_t sender, const PlayerTables& tables,
                          std::uint32_t host, const GameBase& battle)
{
    // Runs ahead of each return below, so the host's records bring the tracked phase up to date as
    // well.
    FollowPhase(battle, tables);
    if (record.empty()) return false;
    if (sender == host) return true;
    const char letter = record.front();
    // Letters outside the battle records pass here; the role check is the one that judges them.
    if (!IsLetter(letter) || AdmitsOf(letter) != Admits::SidePlayers) return true;
    const std::string_view fields = record.substr(1);
    const int mover = battle.turnState.sideToMove;
    const auto* entry = tables[mover].Find(sender);
    if (!entry) return false;
    const bool commander = tables[mover].PositionOf(sender) == 1;
    if (!commander && entry->value.organisations.Empty()) return false;
    // The Commander's first battle record of another kind ends its phase start until the phase
    // changes. After 'h', 'J', 'h' it is still open; after an 'x' a later 'h' falls under the
    // normal reach rule.
    if (starter == sender && !IsPhaseStartRecord(letter)) starter = 0;
    const bool inPhaseStart = starter == sender && letter == 'h';
    auto commands = [&](const OobNode* node) {
        return node && SideOfNation(node->nation) == mover && (commander || tables.PlayerOfUnit(node) == sender);
    };

    if (IsPhaseStartList(letter)) return commander;
    switch (letter) {
    case 'g':
    case 'h':
    case 'o': {
        HexStateFields f;
        return DecodeHexStateFields(fields, battle, f) &&
               HexChangeAllowed(f.hex, f.state, sender, commander, inPhaseStart, tables, battle);
    }
    case 'x': {
        // A move is two hex changes, the unit missing from one stack and new in the other, and
        // both have to be allowed.
        StackMoveFields f;
        return DecodeStackMoveFields(fields, battle, f) &&
               HexChangeAllowed(f.from.hex, f.from.state, sender, commander, false, tables, battle) &&
               HexChangeAllowed(f.to.hex, f.to.state, sender, commander, false, tables, battle);
    }
    case 'f': {
        FireFields f;
        if (!DecodeFireFields(fields, battle, f)) return false;
        // Fire that is not shown passes without a test of the firer and marks no hex as engaged.
        if (!f.shown) return true;
        const OobNode* firer = f.firing.type;
        bool ok = commands(firer);
        if (!ok && f.firing.UnitSide() != mover) {
            // Reaction fire: the other side's unit fires at the sender's own.
            for (const Unit& u : battle.HexStackCell(f.target.x, f.target.y))
                if (commands(u.type)) ok = true;
        }
        // Noted only for fire that was allowed, so a refused record does not let units of the
        // other side come or go nearby.
        if (ok) engaged.insert({sender, f.target.x, f.target.y});
        return ok;
    }
    case 'a': {
        HexFields f;
        if (!DecodeHexFields(fields, battle, f)) return false;
        engaged.insert({sender, f.hex.x, f.hex.y});
        return true;
    }
    case 'B': {
        AirMissionFields f;
        if (!DecodeAirMissionFields(fields, battle, f)) return false;
        // A mission off the map is still allowed, but leaves no hex near which units could
        // retreat.
        if (battle.map.IsOnMap(f.hex.x, f.hex.y)) engaged.insert({sender, f.hex.x, f.hex.y});
        return true;
    }
    case 'H': {
        AiOrderFields f;
        return DecodeAiOrderFields(fields, battle, f) && commands(f.formation);
    }
    case 'I': {
        AiOrderDeletedFields f;
        return DecodeAiOrderDeletedFields(fields, battle, f) && commands(f.formation);
    }
    case 'K': return !fields.empty() && fields[0] == static_cast<char>('0' + mover);
    case 'b': {
        // Only the side to move takes units off the map. Attached units ride
        // along whoever holds their organisation, so the side is what counts.
        ObjectiveFields f;
        if (!DecodeObjectiveFields(fields, battle, f)) return false;
        for (const Unit& u : f.removed)
            if (u.UnitSide() != mover) return false;
        return true;
    }
    // The remaining battle letters are held only to the tests before the switch: the sender
    // belongs to the side to move and is its Commander or holds an organisation.
    default: return true;
    }
}
