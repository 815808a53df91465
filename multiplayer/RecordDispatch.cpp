/*
 * Applies one action record by using its first byte to index a table of 128 rows and passing the
 * rest of the text to the function in that row. Mostly that function is stamped from a template
 * that joins a field decoder to a RecordApplier operation, so a new record is normally one more
 * row. The row's step then says how DispatchRecord turns the function's bool into replay pacing, a
 * read error and a result. The table is filled once at start-up and not written again; whatever a
 * record changes lives behind the applier.
 */
#include "multiplayer/RecordDispatch.h"

#include <array>

namespace {

// A decoder and an applier operation that cannot fail.
template <typename Fields, bool (*Decode)(std::string_view, const GameBase&, Fields&),
          void (RecordApplier::*Apply)(const Fields&)>
bool DecodeThenApply(RecordApplier& applier, std::string_view text)
{
    Fields fields;
    // Leaves before Apply is called, so false from this template means that the text did not
    // decode and nothing was applied.
    if (!Decode(text, applier.RecordBattle(), fields)) return false;
    (applier.*Apply)(fields);
    return true;
}

// A decoder and an applier operation that may reject the record.
template <typename Fields, bool (*Decode)(std::string_view, const GameBase&, Fields&),
          bool (RecordApplier::*Apply)(const Fields&)>
bool DecodeThenCheck(RecordApplier& applier, std::string_view text)
{
    Fields fields;
    // The order of the && matters: Apply may only see decoded fields. False covers both a text
    // that does not decode and a record the applier refuses, and the caller cannot tell them
    // apart.
    return Decode(text, applier.RecordBattle(), fields) && (applier.*Apply)(fields);
}

// A decoder that needs no battle and an applier operation that cannot fail.
template <typename Fields, bool (*Decode)(std::string_view, Fields&), void (RecordApplier::*Apply)(const Fields&)>
bool DecodeAlone(RecordApplier& applier, std::string_view text)
{
    Fields fields;
    if (!Decode(text, fields)) return false;
    (applier.*Apply)(fields);
    return true;
}

// For records that are complete with their letter. Text after the letter is ignored, and the
// result is true whatever it holds.
template <void (RecordApplier::*Apply)()>
bool NoFields(RecordApplier& applier, std::string_view)
{
    (applier.*Apply)();
    return true;
}

// Adapters for decoders that need no battle.
bool DecodeIndex(std::string_view text, const GameBase&, IndexFields& out) { return DecodeIndexFields(text, out); }
// The templates take the decoder as a function pointer of one exact type, so a decoder without the
// battle parameter needs a wrapper that accepts the battle and drops it.
bool DecodeStrategy(std::string_view text, const GameBase&, StrategyFields& out) { return DecodeStrategyFields(text, out); }
bool DecodeConditions(std::string_view text, const GameBase&, ConditionsFields& out)
{
    return DecodeConditionsFields(text, out);
}
bool DecodeCommandReport(std::string_view text, const GameBase&, SideTextFields& out)
{
    return DecodeCommandReportFields(text, out);
}
bool DecodeState(std::string_view text, const GameBase&, SideTextFields& out) { return DecodeStateFields(text, out); }

bool ApplyKey(RecordApplier& applier, std::string_view text)
{
    applier.ApplySessionKey(DecodeTextFields(text).text);
    return true;
}

bool ApplyReport(RecordApplier& applier, std::string_view text)
{
    applier.ApplyReport(DecodeTextFields(text).text);
    return true;
}

// The applier reads the raw text itself and may refuse it; the row is Checked, so that false
// becomes a read error.
bool ApplyTallies(RecordApplier& applier, std::string_view text)
{
    return applier.ApplySideTallies(DecodeTextFields(text).text);
}

using A = RecordApplier;

std::array<RecordRow, 128> BuildRecordTable()
{
    // Value-initialised, so a letter without a row below ('O' to 'Z') keeps step Skip and a null
    // function.
    std::array<RecordRow, 128> t{};
    auto row = [&t](char letter, RecordStep step, bool (*apply)(RecordApplier&, std::string_view)) {
        // The cast keeps the index from being negative where char is signed. A second row for the
        // same letter would silently replace the first.
        t[static_cast<unsigned char>(letter)] = RecordRow{step, apply};
    };
    using S = RecordStep;
    // Template and step go together: operations that answer bool use DecodeThenCheck with a
    // Checked, ShownChecked or State step, because Quick and Shown do not report a false as a read
    // error. If an operation changes from void to bool, change both.
    row('B', S::Quick, DecodeThenApply<AirMissionFields, DecodeAirMissionFields, &A::ApplyAirMission>);
    row('C', S::Quick, DecodeThenApply<HexFields, DecodeHexFields, &A::ApplyRailDamage>);
    row('D', S::Quick, DecodeThenApply<ConditionsFields, DecodeConditions, &A::ApplyConditions>);
    row('E', S::Shown, DecodeThenApply<HexFields, DecodeHexFields, &A::ApplyInterdiction>);
    row('F', S::Checked, DecodeThenCheck<IndexFields, DecodeIndex, &A::ApplyEliminatedEntryRemoved>);
    row('G', S::Checked, DecodeThenCheck<UnitFields, DecodeEliminatedUnitFields, &A::ApplyUnitEliminated>);
    row('H', S::Quick, DecodeThenApply<AiOrderFields, DecodeAiOrderFields, &A::ApplyAiOrderIssued>);
    row('I', S::Quick, DecodeThenApply<AiOrderDeletedFields, DecodeAiOrderDeletedFields, &A::ApplyAiOrderDeleted>);
    row('J', S::Quick, DecodeThenApply<AirUnitFields, DecodeAirUnitFields, &A::ApplyAirUnitState>);
    row('K', S::Quick,
        DecodeThenApply<CorpsAttachmentFields, DecodeCorpsAttachmentFields, &A::ApplyCorpsAttachments>);
    row('L', S::Quick, DecodeThenApply<IndexFields, DecodeIndex, &A::ApplySupplyVariation>);
    row('M', S::Checked, DecodeThenCheck<IndexFields, DecodeIndex, &A::ApplyWithdrawalCertain>);
    row('N', S::Quick, DecodeThenApply<StrategyFields, DecodeStrategy, &A::ApplyStrategyDecision>);
    row('a', S::ShownChecked, DecodeThenCheck<HexFields, DecodeHexFields, &A::ApplyStrike>);
    row('b', S::Checked, DecodeThenCheck<ObjectiveFields, DecodeObjectiveFields, &A::ApplyExitObjective>);
    row('f', S::ShownChecked, DecodeThenCheck<FireFields, DecodeFireFields, &A::ApplyFire>);
    row('g', S::Checked, DecodeThenCheck<HexStateFields, DecodeHexStateFields, &A::ApplyHexState>);
    row('h', S::Checked, DecodeThenCheck<HexStateFields, DecodeHexStateFields, &A::ApplyHexStateWithSpotting>);
    row('i', S::Checked, DecodeThenCheck<IndexFields, DecodeIndex, &A::ApplyReinforcementArrived>);
    row('k', S::SessionKey, ApplyKey);
    row('l', S::Shown, DecodeThenApply<HexFields, DecodeHexFields, &A::ApplyMineAttack>);
    row('m', S::Quick, ApplyReport);
    row('n', S::Quick, DecodeThenApply<SideTextFields, DecodeCommandReport, &A::ApplyCommandReport>);
    row('o', S::Checked, DecodeThenCheck<HexStateFields, DecodeHexStateFields, &A::ApplyOrientation>);
    row('p', S::Quick, NoFields<&A::ApplyPhaseAdvance>);
    row('r', S::Checked, DecodeThenCheck<IndexFields, DecodeIndex, &A::ApplyArrivedGroupPlaced>);
    row('s', S::State, DecodeThenCheck<SideTextFields, DecodeState, &A::ApplyState>);
    row('v', S::Checked, ApplyTallies);
    row('w', S::Checked, DecodeThenCheck<IndexFields, DecodeIndex, &A::ApplyReleaseTaken>);
    row('x', S::ShownChecked, DecodeThenCheck<StackMoveFields, DecodeStackMoveFields, &A::ApplyStackMove>);
    // From here on the operations have empty default bodies in RecordApplier, so an applier that
    // does not override them still gets Applied for a record that decodes.
    row('A', S::Quick, DecodeAlone<TimerFields, DecodeTimerFields, &A::ApplyTimer>);
    row('c', S::Quick, DecodeAlone<ChatFields, DecodeChatFields, &A::ApplyChat>);
    row('d', S::Quick, DecodeAlone<PlayerFields, DecodePlayerFields, &A::ApplyPlayerEntry>);
    row('e', S::Quick, DecodeAlone<PlayerFields, DecodeAnnounceFields, &A::ApplyPlayerAnnounced>);
    row('j', S::Quick, DecodeAlone<ReadyFields, DecodeReadyFields, &A::ApplyPlayerReady>);
    row('q', S::Quick, NoFields<&A::ApplySidesExchanged>);
    row('t', S::Quick, DecodeThenApply<AssignmentFields, DecodeAssignmentFields, &A::ApplyAssignment>);
    row('u', S::Quick, DecodeAlone<PlayerFields, DecodePlayerFields, &A::ApplySideChange>);
    row('y', S::Quick, DecodeAlone<PromoteFields, DecodePromoteFields, &A::ApplyPromotion>);
    row('z', S::Quick, NoFields<&A::ApplyTimerWarning>);
    return t;
}

// Filled during static initialisation. Code that runs earlier, such as a static initialiser in
// another source file, could still find zeroed rows, which read as Skip for every letter.
const std::array<RecordRow, 128> kRecordTable = BuildRecordTable();

constexpr int kShownDelayMs = 500;

}  // namespace

const RecordRow& RecordRowOf(char letter)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const RecordRow none{};
    const unsigned char c = static_cast<unsigned char>(letter);
    // This test keeps the index inside the array: a byte such as 200 is above 'z' (122) and never
    // reaches it. The six characters between 'Z' and 'a' pass, but their rows are still the
    // default ones.
    if (c < 'A' || c > 'z') return none;
    return kRecordTable[c];
}

DispatchResult DispatchRecord(std::string_view text, RecordApplier& applier)
{
    // An empty record is looked up as '\0', which lies below 'A' and so gives the Skip row;
    // front() on an empty view would be undefined.
    const RecordRow& row = RecordRowOf(text.empty() ? '\0' : text.front());
    if (row.step == RecordStep::Skip || !row.apply) {
        // A skipped record still asks for the next step, so a replay moves past a letter it has no
        // row for.
        applier.ScheduleReplayStep(0);
        return DispatchResult::Skipped;
    }
    const std::string_view fields = text.substr(1);
    const bool ok = row.apply(applier, fields);
    switch (row.step) {
    case RecordStep::Quick:
        applier.ScheduleReplayStep(0);
        // The next step is already scheduled when a failed decode is reported as Skipped, so a bad
        // record of this kind does not halt a replay.
        return ok ? DispatchResult::Applied : DispatchResult::Skipped;
    case RecordStep::Shown:
        applier.ScheduleReplayStep(kShownDelayMs);
        return ok ? DispatchResult::Applied : DispatchResult::Skipped;
    case RecordStep::ShownChecked:
    case RecordStep::Checked:
        if (!ok) {
            // Reported in place of a schedule: no next step is requested after a rejected record.
            applier.ReportReplayReadError();
            return DispatchResult::Rejected;
        }
        applier.ScheduleReplayStep(row.step == RecordStep::ShownChecked ? kShownDelayMs : 0);
        return DispatchResult::Applied;
    case RecordStep::State:
        // The refresh runs only after the state was applied, and its own failure rejects the
        // record just the same.
        if (!ok || !applier.RefreshAfterStateLoad()) {
            applier.ReportReplayReadError();
            return DispatchResult::Rejected;
        }
        applier.ScheduleReplayStep(0);
        return DispatchResult::Applied;
    case RecordStep::SessionKey:
        // ApplyKey has already stored the result of the record through the applier; the next step
        // must be scheduled before OnSessionKeyReceived runs.
        applier.ScheduleReplayStep(0);
        applier.OnSessionKeyReceived();
        return DispatchResult::Applied;
    case RecordStep::Skip:
        break;
    }
    return DispatchResult::Skipped;
}
