#pragma once
// The records of network play's players, timer and chat (A c d e j q t u y
// z): writers and decoders, as RecordCodec has them for the battle's letters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Lists.h"

class GameBase;
class OobNode;
struct PlayerEntry;

inline constexpr int kMaxTimerMinutes = 1440;

// ---- Writers ----
// A
std::string TimerRecordText(int minutes);
// c: the line as the chat dialog built it.
std::string ChatRecordText(bool sideOnly, bool hostSide, std::string_view line);
// d: the entry's side, id and name.
std::string PlayerRecordText(int side, const PlayerEntry& entry);
// e: a caller's id, its side as it sees it (0 with the host) and its name.
std::string AnnounceRecordText(std::uint32_t id, int side, std::string_view name);
// j
std::string ReadyRecordText(std::uint32_t id);
// q
std::string SidesExchangedRecordText();
// t: the entry's organisations by id.
std::string AssignmentRecordText(int side, const PlayerEntry& entry);
// u: the entry's new side.
std::string SideChangeRecordText(int side, const PlayerEntry& entry);
// y: n 1-based in the side's table.
std::string PromoteRecordText(int n, int side);
// z
std::string TimerWarningRecordText();

// ---- Decoded fields ----
struct TimerFields {
    std::int32_t minutes = 0;
};

struct ChatFields {
    bool sideOnly = false;
    bool senderHostSide = false;
    std::string_view text;
};

// d e u
struct PlayerFields {
    int side = 0;
    std::uint32_t id = 0;
    std::string_view name;
};

struct ReadyFields {
    std::uint32_t id = 0;
};

struct AssignmentFields {
    int side = 0;
    std::uint32_t id = 0;
    // The organisations of the side that the battle has, in the record's order.
    IntList organisations;
};

struct PromoteFields {
    std::int32_t n = 0;
    int side = 0;
};

// ---- Decoders: fields is the record text after its letter ----
// A: 0..kMaxTimerMinutes.
bool DecodeTimerFields(std::string_view fields, TimerFields& out);
// c: false for a text of fewer than 2 characters or digits other than 0 and 1.
bool DecodeChatFields(std::string_view fields, ChatFields& out);
// d u: side, blank, id, blank, name.
bool DecodePlayerFields(std::string_view fields, PlayerFields& out);
// e: id, blank, side, blank, name.
bool DecodeAnnounceFields(std::string_view fields, PlayerFields& out);
bool DecodeReadyFields(std::string_view fields, ReadyFields& out);
// t: reading stops at the end of the text; ids the battle lacks are left out.
bool DecodeAssignmentFields(std::string_view fields, const GameBase& battle, AssignmentFields& out);
bool DecodePromoteFields(std::string_view fields, PromoteFields& out);
