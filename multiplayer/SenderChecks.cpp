#include "multiplayer/SenderChecks.h"

#include "multiplayer/PlayerRecords.h"
#include "multiplayer/PlayerTable.h"

namespace {

using R = SenderRole;

// Which roles a letter admits; the host passes every letter.
enum class Admits : unsigned char {
    HostOnly,         // A d q u y
    Newcomer,         // e: a sender not yet in the tables
    Listed,           // c j k: any listed player
    HostOrCommander,  // t: the Commander of the record's side
    Commander,        // p z: the Commander of the side to move
    SidePlayers,      // s and every record that changes the battle
};

Admits AdmitsOf(char letter)
{
    switch (letter) {
    case 'A':
    case 'd':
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
    default: return Admits::SidePlayers;
    }
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool SenderMayWrite(char letter, SenderRole role)
{
    if (!IsLetter(letter)) return false;
    if (role == R::Host) return true;
    switch (AdmitsOf(letter)) {
    case Admits::HostOnly: return false;
    case Admits::Newcomer: return role == R::Unlisted;
    case Admits::Listed: return role != R::Unlisted;
    case Admits::HostOrCommander:
    case Admits::Commander: return role == R::Commander;
    case Admits::SidePlayers: return role == R::Commander || role == R::SidePlayer;
    }
    return false;
}

SenderRole RoleOfSender(const PlayerTables& tables, std::uint32_t sender, std::uint32_t host, int side)
{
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
        side = fields[0] - '0';
    }
    const SenderRole role = RoleOfSender(tables, sender, host, side);
    if (!SenderMayWrite(letter, role)) return false;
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
