#pragma once
// The fields of each action record letter: writers that build a record's text
// and decoders that read the fields back (the text after the letter) and check
// them against the battle they are to change. Decoders change nothing; they
// answer false for a record that must not be applied. Texts that only the
// battle object can read (a hex state, side tallies, a battle state) stay text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameBase.h"
#include "model/HexGeometry.h"
#include "model/Lists.h"
#include "model/ScheduledEvents.h"
#include "model/Unit.h"

// ---- Writers ----
// C E a l
std::string HexRecordText(char letter, Pair hex);
// g h o
std::string HexStateRecordText(char letter, const GameBase& battle, Pair hex);
// x
std::string StackMoveRecordText(const GameBase& battle, Pair from, Pair to);
// F i L M N r w: a 1-based list index, 0 for the last entry.
std::string IndexRecordText(char letter, std::int32_t index);
// G
std::string EliminatedUnitRecordText(const Unit& unit);
// B: hex (-1, -1) for an intercepted mission.
std::string AirMissionRecordText(Pair hex, std::int32_t airUnitIndex, const Unit& unit);
// J
std::string AirUnitRecordText(std::int32_t airUnitIndex, const Unit& unit);
// D
std::string ConditionsRecordText(const GameBase& battle);
// H
std::string AiOrderRecordText(std::int32_t formationId, Pair hex, std::int32_t flag);
// I
std::string StrategyDecisionRecordText(std::int32_t index, std::int32_t operation);
std::string AiOrderDeletedRecordText(std::int32_t formationId);
// K: the side's attachments, with the count of the whole game's.
std::string CorpsAttachmentRecordText(const GameBase& battle, int side);
// f
std::string FireRecordText(const Unit& firing, Pair from, Direction direction, Pair target, bool targetFlag);
// b: the units the removal put on the removed-units list follow, in list
// order, when there are any.
std::string ObjectiveRecordText(Pair hex, std::int32_t value, const std::vector<Unit>& removed = {});
// m
std::string ReportRecordText(std::string_view text);
// n
std::string CommandReportRecordText(int side, std::string_view text);
// s: the writer's local side and the battle state text.
std::string StateRecordText(int side, std::string_view state);
// v
std::string SideTalliesRecordText(const GameBase& battle);
// k
std::string SessionKeyRecordText(std::string_view key);
// p
std::string PhaseAdvanceRecordText();

// ---- Decoded fields ----
struct HexFields {
    Pair hex;
};

struct HexStateFields {
    Pair hex;
    std::string_view state;  // for ReadHexState
};

struct StackMoveFields {
    HexStateFields from;
    HexStateFields to;
};

struct IndexFields {
    std::int32_t index = 0;  // 1-based, 0 the last entry; negative names none
};

// A strategy decision: the strategy's place and the chosen operation's (0: none).
struct StrategyFields {
    std::int32_t index = 0;
    std::int32_t operation = 0;
};

struct UnitFields {
    Unit unit;
};

struct AirMissionFields {
    Pair hex;
    std::int32_t index = 0;
    Unit unit;
};

struct AirUnitFields {
    std::int32_t index = 0;
    Unit unit;
};

struct ConditionsFields {
    std::int32_t conditions = 0;
    std::int32_t visibility = 0;
    std::int32_t trend = 0;
    // The visibility range of a weather table; absent in older records.
    bool hasRange = false;
    std::int32_t minVisibility = 0;
    std::int32_t maxVisibility = 0;
};

struct AiOrderFields {
    OobNode* formation = nullptr;  // an organisation of the battle
    Pair hex;                      // on the map, or (-1, -1)
    std::int32_t flag = 0;
};

struct AiOrderDeletedFields {
    OobNode* formation = nullptr;
};

struct CorpsAttachmentFields {
    int side = 0;
    std::int32_t count = 0;
    // Those that may be applied in order, after the side's present ones are
    // undone; an attachment that may not is dropped with the rest after it.
    std::vector<CorpsAttachment> attachments;
};

struct FireFields {
    Unit firing;
    Pair from;
    Direction direction;
    Pair target;
    bool targetFlag = false;
    // Both hexes on the map, a real direction and a firing unit of the order of
    // battle: a fire that may be shown. Otherwise the record is read and shows nothing.
    bool shown = false;
};

struct ObjectiveFields {
    Pair hex;
    std::int32_t value = 0;
    std::vector<Unit> removed;  // for the removed-units list; none in older records
};

struct TextFields {
    std::string_view text;
};

struct SideTextFields {
    int side = 0;
    std::string_view text;
};

// ---- Decoders: fields is the record text after its letter ----
// C E a l: the hex on the map.
bool DecodeHexFields(std::string_view fields, const GameBase& battle, HexFields& out);
// g h o: the hex on the map; the state text is read by the applier.
bool DecodeHexStateFields(std::string_view fields, const GameBase& battle, HexStateFields& out);
bool DecodeStackMoveFields(std::string_view fields, const GameBase& battle, StackMoveFields& out);
bool DecodeIndexFields(std::string_view fields, IndexFields& out);
// The operation may be missing (a record of no operation): 0.
bool DecodeStrategyFields(std::string_view fields, StrategyFields& out);
// G: a unit type of the battle's order of battle.
bool DecodeEliminatedUnitFields(std::string_view fields, const GameBase& battle, UnitFields& out);
bool DecodeAirMissionFields(std::string_view fields, const GameBase& battle, AirMissionFields& out);
bool DecodeAirUnitFields(std::string_view fields, const GameBase& battle, AirUnitFields& out);
// D: conditions 0..4, visibility not below 0.
bool DecodeConditionsFields(std::string_view fields, ConditionsFields& out);
// H: an organisation, a hex on the map or (-1, -1), a flag 0..255.
bool DecodeAiOrderFields(std::string_view fields, const GameBase& battle, AiOrderFields& out);
// I: an organisation.
bool DecodeAiOrderDeletedFields(std::string_view fields, const GameBase& battle, AiOrderDeletedFields& out);
// K: side 0 or 1; the attachments that pass the checks (see CorpsAttachmentFields).
bool DecodeCorpsAttachmentFields(std::string_view fields, const GameBase& battle, CorpsAttachmentFields& out);
// f: false only when the fields do not read.
bool DecodeFireFields(std::string_view fields, const GameBase& battle, FireFields& out);
// b: the hex on the map; the removed units, when given, each name a unit type.
bool DecodeObjectiveFields(std::string_view fields, const GameBase& battle, ObjectiveFields& out);
// m k v: the whole text.
TextFields DecodeTextFields(std::string_view fields);
// n: side 0 or 1, one blank, the text.
bool DecodeCommandReportFields(std::string_view fields, SideTextFields& out);
// s: side 0 or 1, a newline, the state.
bool DecodeStateFields(std::string_view fields, SideTextFields& out);

// Undoes the side's corps attachments and applies the decoded ones, in the
// order the decoder checked them; the whole map's tree changes.
void ApplyCorpsAttachmentFields(GameBase& battle, const CorpsAttachmentFields& fields);

// The entry a record index names: n >= 1 the n-th, 0 the last; null for a
// negative index and one past the end.
template <typename T>
typename NodeList<T>::Node* RecordListEntry(const NodeList<T>& list, std::int32_t n)
{
    if (n < 0) return nullptr;
    if (n == 0) return list.Tail();
    typename NodeList<T>::Node* node = list.Head();
    for (std::int32_t i = 1; node && i < n; ++i) node = node->next;
    return node;
}
