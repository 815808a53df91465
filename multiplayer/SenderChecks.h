#pragma once
// Who may send which record in network play. Every machine, the host
// included, asks before it applies a received record; replays have no sender
// and are not asked. Records carry whole hex and battle states, so a player of
// the side to move is trusted with them; the checks keep every other peer out.

#include <cstdint>
#include <string_view>

class PlayerTables;

// The sender as the record's letter sees it: of the side to move, or for 't'
// of the side the record names.
enum class SenderRole : unsigned char {
    Host,
    Commander,    // first player of that side
    SidePlayer,   // another player of that side
    OtherPlayer,  // a player of the other side
    Unlisted,     // in neither table
};

inline constexpr int kSenderRoleCount = 5;

// The table: whether a sender of that role may send records of the letter.
bool SenderMayWrite(char letter, SenderRole role);

SenderRole RoleOfSender(const PlayerTables& tables, std::uint32_t sender, std::uint32_t host, int side);

// The whole check of one received record: the role for its letter, then the
// fields that must name the sender itself ('e' and 'j').
bool IsRecordSenderAllowed(std::string_view record, std::uint32_t sender, const PlayerTables& tables,
                           std::uint32_t host, int sideToMove);
