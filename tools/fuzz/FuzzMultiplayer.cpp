// libFuzzer entry points of the multi-player files, chosen by the
// TARVEL_FUZZ_<READER> definition: the play-by-e-mail envelope (the password
// prompt answers the file's own password), the network battle file, a replay
// file stepped record by record and one dispatched record. A file may be
// refused but must not crash, trip a sanitizer, hang or leave a unit without a
// type or an organisation tree with a cycle.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "model/GameBase.h"
#include "model/Sides.h"
#include "multiplayer/ActionRecord.h"
#include "multiplayer/NetworkBattleFile.h"
#include "multiplayer/PbemEnvelope.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/RecordDispatch.h"
#include "multiplayer/SenderChecks.h"

namespace {

// Turns each fuzz input into a stream or record, feeds it to the one reader compiled in, and
// aborts when a promised condition fails, which libFuzzer reports as a crash. The replay, record
// and sender readers act on one battle that lives as long as the process, through an applier that
// carries out the battle's part of a record and checks the decoded fields. Its changes stay for
// the following inputs, so a result can depend on the inputs run before it. After dispatching,
// these readers check the organisation tree.
void Require(bool condition)
{
    if (!condition) std::abort();
}

// Built from pointer and length, so zero bytes inside the input are kept and do not end the text.
std::string Text(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A state reader that takes what it is given, line by line.
[[maybe_unused]] bool ConsumeState(std::istream& in)
{
    std::string line;
    std::size_t n = 0;
    while (std::getline(in, line)) n += line.size();
    // Line ends do not count, so a state of nothing but empty lines gives 0 and is refused like an
    // empty one.
    return n > 0;
}

// Reads the scenario on the first call only and hands out the same object afterwards; a scenario
// that cannot be read aborts the run. It is unused in some of the builds, hence the attribute.
[[maybe_unused]] GameBase& Battle()
{
    static GameBase* battle = [] {
        auto* b = new GameBase();
        b->scenarioFolder.AssignText(TARVEL_TEST_DATA);
        std::ifstream file(TARVEL_TEST_DATA "/scn/canonical.scn", std::ios::binary);
        Require(b->ReadScenario(file, false));
        return b;
    }();
    return *battle;
}

[[maybe_unused]] void RequireTree(const GameBase& b)
{
    // Every organisation reaches the top within the tree's depth.
    for (const CorpsAttachment& a : b.corpsAttachments) {
        const OobNode* node = a.organization;
        // A chain of 63 nodes passes and the 64th aborts, so a cycle ends here instead of looping
        // for ever. An attachment without an organisation skips the loop.
        for (int steps = 0; node; node = node->parent) Require(++steps < 64);
    }
}

// Repeats the battle's part of each record, as the Mode layer does.
class BattleApplier : public RecordApplier {
public:
    // Keeps a reference, so the battle must outlive the applier and each change lands in the
    // caller's battle.
    explicit BattleApplier(GameBase& b) : b(b) {}
    const GameBase& RecordBattle() const override { return b; }
    void ScheduleReplayStep(int) override {}
    void ReportReplayReadError() override {}
    void ApplyAirMission(const AirMissionFields& f) override { Require(f.unit.type != nullptr); }
    void ApplyRailDamage(const HexFields& f) override { b.SetHexFlags(f.hex.x, f.hex.y, HexRailDamage); }
    void ApplyConditions(const ConditionsFields& f) override { b.conditions = f.conditions; }
    void ApplyInterdiction(const HexFields& f) override { Require(b.map.IsOnMap(f.hex.x, f.hex.y)); }
    bool ApplyEliminatedEntryRemoved(const IndexFields& f) override
    {
        // An index that yields no entry changes nothing but still counts as applied; the
        // withdrawal, reinforcement and release handlers treat it the same way.
        if (auto* node = RecordListEntry(b.eliminatedUnits, f.index)) b.eliminatedUnits.Remove(node);
        return true;
    }
    bool ApplyUnitEliminated(const UnitFields& f) override
    {
        // Checked before the copy is stored, so that no unit without a type gets into the list
        // from here.
        Require(f.unit.type != nullptr);
        AppendUnitCopy(b.eliminatedUnits, f.unit);
        return true;
    }
    void ApplyAiOrderIssued(const AiOrderFields& f) override { Require(f.formation->AsOrganization()); }
    void ApplyAiOrderDeleted(const AiOrderDeletedFields& f) override { Require(f.formation->AsOrganization()); }
    void ApplyAirUnitState(const AirUnitFields& f) override { Require(f.unit.type != nullptr); }
    void ApplyCorpsAttachments(const CorpsAttachmentFields& f) override
    {
        ApplyCorpsAttachmentFields(b, f);
        // Checked after each attachment record, so a cycle is caught at the record that made it
        // and not only at the end of a replay.
        RequireTree(b);
    }
    void ApplySupplyVariation(const IndexFields&) override {}
    bool ApplyWithdrawalCertain(const IndexFields& f) override
    {
        if (auto* node = RecordListEntry(b.withdrawals, f.index)) node->value.probability = 100;
        return true;
    }
    void ApplyStrategyDecision(const StrategyFields&) override {}
    bool ApplyStrike(const HexFields&) override { return true; }
    bool ApplyExitObjective(const ObjectiveFields& f) override
    {
        b.objectives.At(f.hex.x, f.hex.y).value = f.value;
        return true;
    }
    bool ApplyFire(const FireFields& f) override
    {
        // The hexes have to be on the map only for a fire that is shown; otherwise they are not
        // looked at.
        if (f.shown) Require(b.map.IsOnMap(f.from.x, f.from.y) && b.map.IsOnMap(f.target.x, f.target.y));
        return true;
    }
    bool ApplyHexState(const HexStateFields& f) override { return Read(f, false); }
    bool ApplyHexStateWithSpotting(const HexStateFields& f) override { return Read(f, true); }
    bool ApplyReinforcementArrived(const IndexFields& f) override
    {
        if (auto* node = RecordListEntry(b.reinforcements, f.index)) b.ArriveReinforcementGroup(node);
        return true;
    }
    void ApplySessionKey(std::string_view) override {}
    void OnSessionKeyReceived() override {}
    void ApplyMineAttack(const HexFields&) override {}
    void ApplyReport(std::string_view) override {}
    void ApplyCommandReport(const SideTextFields& f) override { Require(f.side == 0 || f.side == 1); }
    bool ApplyOrientation(const HexStateFields& f) override { return Read(f, false); }
    void ApplyPhaseAdvance() override {}
    bool ApplyArrivedGroupPlaced(const IndexFields& f) override
    {
        auto* node = RecordListEntry(b.ArrivedGroups(-1), f.index);
        // Here a missing entry makes the handler return false, unlike the other handlers that look
        // up an index.
        if (!node) return false;
        b.ArrivedGroups(-1).Remove(node);
        return true;
    }
    bool ApplyState(const SideTextFields& f) override { return f.side == 0 || f.side == 1; }
    bool RefreshAfterStateLoad() override { return true; }
    bool ApplySideTallies(std::string_view text) override
    {
        std::istringstream in{std::string(text)};
        return b.ReadSideTallies(in);
    }
    bool ApplyReleaseTaken(const IndexFields& f) override
    {
        if (auto* node = RecordListEntry(b.releases, f.index)) b.releases.Remove(node);
        return true;
    }
    // The second hex is read only if the first was accepted; a refusal of the second does not undo
    // the first.
    bool ApplyStackMove(const StackMoveFields& f) override { return Read(f.from, false) && Read(f.to, false); }

private:
    bool Read(const HexStateFields& f, bool spot)
    {
        // The state is a view into the record, so it is copied into a string that the stream can
        // read from.
        std::istringstream in{std::string(f.state)};
        return b.ReadHexState(in, f.hex, spot);
    }
    GameBase& b;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AppTitleText.AssignText(kTarvelAppTitle);
    SetSideNames("Russian", "Axis");
    return 0;
}

// Just one of the branches is compiled in. A refused input is a normal outcome and also returns 0;
// only an abort or a sanitizer report marks a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#if defined(TARVEL_FUZZ_ENVELOPE)
    static PbemEnvelope* envelope = new PbemEnvelope(String(kDefaultPbemKey));
    std::istringstream in(Text(data, size));
    // The callback can use envelope without capturing it because the pointer is static. It answers
    // with the key for whichever side the reader asks about.
    const PbemReadResult r = envelope->ReadPbemFile(in, [](int side, String& typed) {
        typed = envelope->SideKey(side);
        return true;
    });
    if (r.ok) Require(envelope->LoadStagedState(ConsumeState) || true);
    Require(!r.ok || (r.side == 0 || r.side == 1));
#elif defined(TARVEL_FUZZ_BTX)
    const std::string bytes = Text(data, size);
    // Every key gets a fresh stream over the same bytes, since a read uses the stream up. The side
    // starts at -1, so an accepted file that left it unset would abort.
    for (const char* key : {"", "K", "session key"}) {
        std::istringstream in(bytes);
        int side = -1;
        if (ReadNetworkBattleFile(in, key, side, ConsumeState)) Require(side == 0 || side == 1);
    }
#elif defined(TARVEL_FUZZ_REPLAY)
    GameBase& b = Battle();
    BattleApplier applier(b);
    std::istringstream in(Text(data, size));
    std::string text;
    // Stops at a failed read, an empty record or the first rejected one; records applied before
    // that stay in the battle, and the tree is checked in each case.
    while (ReadRecord(in, text) && !text.empty())
        if (DispatchRecord(text, applier) == DispatchResult::Rejected) break;
    RequireTree(b);
#elif defined(TARVEL_FUZZ_RECORD)
    GameBase& b = Battle();
    BattleApplier applier(b);
    // The result is ignored on purpose of the check below: the tree must hold whether the record
    // was applied or rejected.
    DispatchRecord(Text(data, size), applier);
    RequireTree(b);
#elif defined(TARVEL_FUZZ_SENDER)
    // The first byte: the sender's role and the side to move; the rest one
    // received record, applied only when its sender may send it.
    if (size == 0) return 0;
    GameBase& b = Battle();
    // The third arguments are the sender numbers drawn below; 9 is left out of the table and so
    // stands for an unlisted sender.
    static const PlayerTables tables = [&b] {
        PlayerTables t;
        t.Add(String("Commander 0"), 0, 2, b.oob);
        t.Add(String("Player 0"), 0, 3, b.oob);
        t.Add(String("Commander 1"), 1, 4, b.oob);
        t.Add(String("Host"), 1, 1, b.oob);
        return t;
    }();
    const std::uint32_t senders[kSenderRoleCount] = {1, 2, 3, 4, 9};
    // Bit 4 gives the side and the low four bits the sender: 0x13 means side 1 and senders[3],
    // which is 4.
    const int sideToMove = (data[0] >> 4) & 1;
    const std::uint32_t sender = senders[(data[0] & 0x0F) % kSenderRoleCount];
    const std::string record = Text(data + 1, size - 1);
    static CommandCheck check;
    // Set before the checks, so that the battle handed to Allows agrees with the side passed to
    // IsRecordSenderAllowed.
    b.turnState.sideToMove = sideToMove;
    const bool allowed =
        IsRecordSenderAllowed(record, sender, tables, 1, sideToMove) && check.Allows(record, sender, tables, 1, b);
    // Sender 1, the number also passed to the checks, is exempt. For the others the role is worked
    // out again here as a second opinion on what the checks let through.
    if (allowed && sender != 1) {
        Require(record.front() != 's');
        // A 't' record is judged by the side in its second character, so "t1" gives 1 whichever
        // side is to move; other records go by the side to move.
        const int side = record.front() == 't' ? record[1] - '0' : sideToMove;
        Require(SenderMayWrite(record.front(), RoleOfSender(tables, sender, 1, side)));
        // Nobody unlisted gets past but a newcomer's own announcement.
        Require(sender != 9 || record.front() == 'e');
    }
    if (allowed) {
        BattleApplier applier(b);
        DispatchRecord(record, applier);
        RequireTree(b);
    }
#else
#error "define one TARVEL_FUZZ_<READER>"
#endif
    return 0;
}
