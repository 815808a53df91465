#pragma once
// Applying one action record: a table from the record's letter to the decoder
// of its fields, the applier operation that repeats the change on this
// machine, and what follows it in a replay (the next step at once, after
// 500 ms, or the replay's read error). The Mode layer of the main window
// implements RecordApplier; replays and network messages both come here.

#include <string_view>

#include "multiplayer/PlayerRecords.h"
#include "multiplayer/RecordCodec.h"

class RecordApplier {
public:
    virtual ~RecordApplier() = default;

    // The battle the fields are checked against.
    virtual const GameBase& RecordBattle() const = 0;

    // Replay pacing; both do nothing outside a replay.
    virtual void ScheduleReplayStep(int delayMs) = 0;
    virtual void ReportReplayReadError() = 0;

    // One operation per letter. Those answering bool reject the record with
    // false; the others' records never fail once their fields decode.
    virtual void ApplyAirMission(const AirMissionFields& f) = 0;                 // B
    virtual void ApplyRailDamage(const HexFields& f) = 0;                        // C
    virtual void ApplyConditions(const ConditionsFields& f) = 0;                 // D
    virtual void ApplyInterdiction(const HexFields& f) = 0;                      // E
    virtual bool ApplyEliminatedEntryRemoved(const IndexFields& f) = 0;          // F
    virtual bool ApplyUnitEliminated(const UnitFields& f) = 0;                   // G
    virtual void ApplyAiOrderIssued(const AiOrderFields& f) = 0;                 // H
    virtual void ApplyAiOrderDeleted(const AiOrderDeletedFields& f) = 0;         // I
    virtual void ApplyAirUnitState(const AirUnitFields& f) = 0;                  // J
    virtual void ApplyCorpsAttachments(const CorpsAttachmentFields& f) = 0;      // K
    virtual void ApplySupplyVariation(const IndexFields& f) = 0;                 // L
    virtual bool ApplyWithdrawalCertain(const IndexFields& f) = 0;               // M
    virtual void ApplyStrategyDecision(const StrategyFields& f) = 0;             // N
    virtual bool ApplyStrike(const HexFields& f) = 0;                            // a
    virtual bool ApplyExitObjective(const ObjectiveFields& f) = 0;               // b
    virtual bool ApplyFire(const FireFields& f) = 0;                             // f
    virtual bool ApplyHexState(const HexStateFields& f) = 0;                     // g
    virtual bool ApplyHexStateWithSpotting(const HexStateFields& f) = 0;         // h
    virtual bool ApplyReinforcementArrived(const IndexFields& f) = 0;            // i
    virtual void ApplySessionKey(std::string_view key) = 0;                      // k
    virtual void OnSessionKeyReceived() = 0;                                     // k, after its step
    virtual void ApplyMineAttack(const HexFields& f) = 0;                        // l
    virtual void ApplyReport(std::string_view text) = 0;                         // m
    virtual void ApplyCommandReport(const SideTextFields& f) = 0;                // n
    virtual bool ApplyOrientation(const HexStateFields& f) = 0;                  // o
    virtual void ApplyPhaseAdvance() = 0;                                        // p
    virtual bool ApplyArrivedGroupPlaced(const IndexFields& f) = 0;              // r
    virtual bool ApplyState(const SideTextFields& f) = 0;                        // s
    virtual bool RefreshAfterStateLoad() = 0;                                    // s, the after-load refresh
    virtual bool ApplySideTallies(std::string_view text) = 0;                    // v
    virtual bool ApplyReleaseTaken(const IndexFields& f) = 0;                    // w
    virtual bool ApplyStackMove(const StackMoveFields& f) = 0;                   // x

    // Network play's letters: an applier of the battle alone passes them by.
    virtual void ApplyTimer(const TimerFields& f) { (void)f; }                   // A
    virtual void ApplyChat(const ChatFields& f) { (void)f; }                     // c
    virtual void ApplyPlayerEntry(const PlayerFields& f) { (void)f; }            // d
    virtual void ApplyPlayerAnnounced(const PlayerFields& f) { (void)f; }        // e
    virtual void ApplyPlayerReady(const ReadyFields& f) { (void)f; }             // j
    virtual void ApplySidesExchanged() {}                                        // q
    virtual void ApplyAssignment(const AssignmentFields& f) { (void)f; }         // t
    virtual void ApplySideChange(const PlayerFields& f) { (void)f; }             // u
    virtual void ApplyPromotion(const PromoteFields& f) { (void)f; }             // y
    virtual void ApplyTimerWarning() {}                                          // z
};

// What a letter's row does after its applier.
enum class RecordStep : unsigned char {
    Skip,          // no row, or a letter not applied yet: next step at once
    Quick,         // next step at once, whatever the applier found
    Shown,         // next step after 500 ms, whatever the applier found
    ShownChecked,  // 500 ms on success, the read error on failure
    Checked,       // at once on success, the read error on failure
    State,         // 's': the after-load refresh must succeed too
    SessionKey,    // 'k': the next step, then the session-key operation
};

struct RecordRow {
    RecordStep step = RecordStep::Skip;
    // Decodes the fields and applies them; false: the record failed.
    bool (*apply)(RecordApplier& applier, std::string_view fields) = nullptr;
};

// The row of a record's first byte; Skip for bytes outside 'A'..'z' and
// letters without a row.
const RecordRow& RecordRowOf(char letter);

enum class DispatchResult : unsigned char { Applied, Skipped, Rejected };

// Applies one record and schedules what follows it.
DispatchResult DispatchRecord(std::string_view text, RecordApplier& applier);
