/*
 * Builds a battle with known units in known hexes and turns applied records into changes on that
 * battle, lines in a log, or both. RecordScene makes the battle and SceneApplier keeps a reference
 * to it, so both work on the same state. The Apply methods either change the battle's fields and
 * lists directly or pass the record's text to the battle's own readers. A test can then compare
 * the log, in call order, and the battle with what it expects.
 */
#pragma once
// A small battle for the record tests, and an applier that repeats records on
// it the way the Mode layer does for the battle's own changes (no display),
// writing down every call and every replay step it is asked for.

#include <string>
#include <vector>

#include "../model/BattleFixture.h"
#include "../model/ModelGlobalsFixture.h"
#include "model/Sides.h"
#include "multiplayer/RecordDispatch.h"

// 6 x 4 hexes. Side 0: army 10 with corps 11 (division 13, infantry 101) and
// corps 12 (tanks 102). Side 1: army 20 with division 21 (infantry 201).
struct RecordScene {
    // Parents are created before their children, because each child is given its parent's pointer.
    RecordScene() : f(6, 4)
    {
        army = f.Organization(10, FixtureRussian, LevelA);
        corps1 = f.Organization(11, FixtureRussian, LevelK, army);
        corps2 = f.Organization(12, FixtureRussian, LevelK, army);
        division = f.Organization(13, FixtureRussian, LevelD, corps1);
        inf = f.UnitType(101, division, ClassINF, MobilityFT, 10);
        tanks = f.UnitType(102, corps2, ClassARM, MobilityMOT, 8);
        enemyArmy = f.Organization(20, FixtureGerman, LevelA);
        enemyDivision = f.Organization(21, FixtureGerman, LevelD, enemyArmy);
        enemyInf = f.UnitType(201, enemyDivision, ClassINF, MobilityFT, 9);
        f.Place(inf, 1, 1);
        // The tanks share hex 1,1 with the infantry, so that hex holds a stack of two units from
        // different corps. Their strength is set to 5 after placing.
        f.Place(tanks, 1, 1).strength = 5;
        f.Place(enemyInf, 4, 2);
    }
    GameBase& B() { return f.B(); }

    // The pointers below come from this fixture and are never deleted here. A copied scene would
    // still hold the pointers made by the first one, so pass scenes by reference.
    BattleFixture<> f;
    OobOrganization* army;
    OobOrganization* corps1;
    OobOrganization* corps2;
    OobOrganization* division;
    OobUnit* inf;
    OobUnit* tanks;
    OobOrganization* enemyArmy;
    OobOrganization* enemyDivision;
    OobUnit* enemyInf;
};

// Methods that return bool give true when they only log, the reader's own result when they parse
// text, and false for an arrived group that is not found.
class SceneApplier : public RecordApplier {
public:
    explicit SceneApplier(GameBase& battle) : battle(battle) {}

    std::vector<std::string> calls;  // "g 1 1", "step 0", "error", ...
    // Returned by RefreshAfterStateLoad; a test sets it to false to play a refresh that fails
    // after a state was loaded.
    bool refreshResult = true;
    // The whole text of the last state record, since the log entry keeps only the side, as in "s
    // 1".
    std::string lastState;

    const GameBase& RecordBattle() const override { return battle; }
    // No timer is started. The delay is only logged, so the next replay step happens only if the
    // test runs it.
    void ScheduleReplayStep(int delayMs) override { calls.push_back("step " + std::to_string(delayMs)); }
    void ReportReplayReadError() override { calls.push_back("error"); }

    void ApplyAirMission(const AirMissionFields& f) override { Note("B", f.hex); }
    void ApplyRailDamage(const HexFields& f) override
    {
        battle.SetHexFlags(f.hex.x, f.hex.y, HexRailDamage);
        Note("C", f.hex);
    }
    void ApplyConditions(const ConditionsFields& f) override
    {
        battle.conditions = f.conditions;
        battle.visibility = f.visibility;
        battle.visibilityTrend = f.trend;
        calls.push_back("D");
    }
    void ApplyInterdiction(const HexFields& f) override { Note("E", f.hex); }
    bool ApplyEliminatedEntryRemoved(const IndexFields& f) override
    {
        // An index with no entry leaves the list alone, yet the call is still logged and reported
        // as done.
        if (auto* node = RecordListEntry(battle.eliminatedUnits, f.index)) battle.eliminatedUnits.Remove(node);
        calls.push_back("F");
        return true;
    }
    bool ApplyUnitEliminated(const UnitFields& f) override
    {
        AppendUnitCopy(battle.eliminatedUnits, f.unit);
        calls.push_back("G");
        return true;
    }
    void ApplyAiOrderIssued(const AiOrderFields& f) override { Note("H", f.hex); }
    void ApplyAiOrderDeleted(const AiOrderDeletedFields& f) override
    {
        // The formation is read without a check, so the fields must carry a non-null one.
        calls.push_back("I " + std::to_string(f.formation->id));
    }
    void ApplyAirUnitState(const AirUnitFields&) override { calls.push_back("J"); }
    void ApplyCorpsAttachments(const CorpsAttachmentFields& f) override
    {
        ApplyCorpsAttachmentFields(battle, f);
        // The entry holds the number of attachments, so a record with two of them logs "K 2".
        calls.push_back("K " + std::to_string(f.attachments.size()));
    }
    void ApplySupplyVariation(const IndexFields&) override { calls.push_back("L"); }
    bool ApplyWithdrawalCertain(const IndexFields& f) override
    {
        if (auto* node = RecordListEntry(battle.withdrawals, f.index)) node->value.probability = 100;
        calls.push_back("M");
        return true;
    }
    void ApplyStrategyDecision(const StrategyFields&) override { calls.push_back("N"); }
    bool ApplyStrike(const HexFields& f) override { return Note("a", f.hex); }
    bool ApplyExitObjective(const ObjectiveFields& f) override
    {
        battle.objectives.At(f.hex.x, f.hex.y).value = f.value;
        return Note("b", f.hex);
    }
    bool ApplyFire(const FireFields& f) override
    {
        // Only the shown flag reaches the log; the battle is not changed.
        calls.push_back(f.shown ? "f shown" : "f none");
        return true;
    }
    bool ApplyHexState(const HexStateFields& f) override { return ReadState("g", f, false); }
    // Differs from ApplyHexState only in the letter and in passing true for spotting to the
    // battle's reader.
    bool ApplyHexStateWithSpotting(const HexStateFields& f) override { return ReadState("h", f, true); }
    bool ApplyReinforcementArrived(const IndexFields& f) override
    {
        if (auto* node = RecordListEntry(battle.reinforcements, f.index)) battle.ArriveReinforcementGroup(node);
        calls.push_back("i");
        return true;
    }
    void ApplySessionKey(std::string_view key) override { calls.push_back("k " + std::string(key)); }
    void OnSessionKeyReceived() override { calls.push_back("key received"); }
    void ApplyMineAttack(const HexFields& f) override { Note("l", f.hex); }
    void ApplyReport(std::string_view text) override { calls.push_back("m " + std::string(text)); }
    void ApplyCommandReport(const SideTextFields& f) override
    {
        calls.push_back("n " + std::to_string(f.side) + " " + std::string(f.text));
    }
    bool ApplyOrientation(const HexStateFields& f) override { return ReadState("o", f, false); }
    void ApplyPhaseAdvance() override { calls.push_back("p"); }
    bool ApplyArrivedGroupPlaced(const IndexFields& f) override
    {
        auto* node = RecordListEntry(battle.ArrivedGroups(-1), f.index);
        // Unlike the other indexed records, a missing entry ends here with false and leaves no
        // line in the log.
        if (!node) return false;
        battle.ArrivedGroups(-1).Remove(node);
        calls.push_back("r");
        return true;
    }
    bool ApplyState(const SideTextFields& f) override
    {
        // The text is copied because the field is only a view. It is not loaded into the battle.
        lastState = std::string(f.text);
        calls.push_back("s " + std::to_string(f.side));
        return true;
    }
    bool RefreshAfterStateLoad() override { return refreshResult; }
    bool ApplySideTallies(std::string_view text) override
    {
        // The braces matter: with round brackets this line would declare a function instead of a
        // stream.
        std::istringstream in{std::string(text)};
        calls.push_back("v");
        return battle.ReadSideTallies(in);
    }
    bool ApplyReleaseTaken(const IndexFields& f) override
    {
        if (auto* node = RecordListEntry(battle.releases, f.index)) battle.releases.Remove(node);
        calls.push_back("w");
        return true;
    }
    bool ApplyStackMove(const StackMoveFields& f) override
    {
        // The source hex is read before the target. If the first read fails, the second is
        // skipped, so the log then has one "x" line instead of two.
        return ReadState("x", f.from, false) && ReadState("x", f.to, false);
    }

private:
    // Logs a letter and a hex, such as "g 1 1", and returns true so that bool methods can end with
    // it.
    bool Note(const char* letter, Pair hex)
    {
        calls.push_back(std::string(letter) + " " + std::to_string(hex.x) + " " + std::to_string(hex.y));
        return true;
    }
    bool ReadState(const char* letter, const HexStateFields& f, bool spot)
    {
        std::istringstream in{std::string(f.state)};
        // Logged before reading, so a state that fails to parse still leaves its line.
        Note(letter, f.hex);
        return battle.ReadHexState(in, f.hex, spot);
    }

    // Not owned; the battle must outlive the applier.
    GameBase& battle;
};
