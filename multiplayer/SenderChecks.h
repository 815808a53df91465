#pragma once
// Who may send which record in network play. Every machine, the host
// included, asks before it applies a received record; replays have no sender
// and are not asked. The letter decides which roles may send a record at all;
// the command check then holds the records that change the battle to the
// units their sender commands.

#include <cstdint>
#include <set>
#include <string_view>
#include <tuple>

#include "model/HexGeometry.h"

class GameBase;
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

// The units a record of the battle may change. A player of the side to move
// changes only the units it commands (its Commander any unit of the side);
// a player who holds no organisation changes nothing; the phase-start lists
// come only from the Commander. A unit of the other side may change in place
// (a loss, a reaction fire), but it comes or goes only near where the
// sender's fire, strike or air mission fell in this phase, or in the
// phase-start records of the new side's Commander. The host passes always.
class CommandCheck {
public:
    bool Allows(std::string_view record, std::uint32_t sender, const PlayerTables& tables, std::uint32_t host,
                const GameBase& battle);
    // How far from a fallen fire the other side's units may come or go (a retreat).
    static constexpr int kEngagedReach = 2;

private:
    void FollowPhase(const GameBase& battle, const PlayerTables& tables);
    bool HexChangeAllowed(Pair hex, std::string_view state, std::uint32_t sender, bool commander,
                          bool inPhaseStart, const PlayerTables& tables, const GameBase& battle) const;
    bool NearEngaged(std::uint32_t sender, Pair hex) const;

    std::tuple<int, int, int> phase{-1, -1, -1};
    // The Commander whose phase-start records are still coming (0: none).
    std::uint32_t starter = 0;
    // Where each sender's fire, strikes and air missions fell this phase.
    std::set<std::tuple<std::uint32_t, int, int>> engaged;
};
