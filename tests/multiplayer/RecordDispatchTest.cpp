// The dispatch table: replays of damaged files, what follows each kind of
// record, and records written on one battle applied to another.

#include <gtest/gtest.h>

#include <fstream>

#include "RecordScene.h"
#include "multiplayer/ActionRecord.h"

namespace {

std::string Joined(const std::vector<std::string>& calls)
{
    std::string s;
    for (const std::string& c : calls) s += (s.empty() ? "" : ", ") + c;
    return s;
}

class RecordDispatch : public ModelGlobalsTest {
protected:
    // Steps through a replay file as the replay timer does: to the end of the
    // file, an empty record or a rejected one.
    std::string Replay(const char* name) { return Replay(name, applier); }
    // Takes the applier as an argument so that a case can run on a scene of its own. Binary mode
    // keeps CRLF line ends as they are in the file, leaving them to ReadRecord.
    static std::string Replay(const char* name, SceneApplier& applier)
    {
        std::ifstream in(std::string(TARVEL_TEST_DATA) + "/multiplayer/" + name, std::ios::binary);
        EXPECT_TRUE(in) << name;
        std::string text;
        // An empty record ends the replay before it is dispatched, so it leaves no call behind.
        while (ReadRecord(in, text) && !text.empty())
            if (DispatchRecord(text, applier) == DispatchResult::Rejected) break;
        return Joined(applier.calls);
    }
    std::string Dispatch(const std::string& text)
    {
        // Cleared so that the result shows this record alone; Replay, in contrast, adds to
        // whatever the applier has already noted.
        applier.calls.clear();
        DispatchRecord(text, applier);
        return Joined(applier.calls);
    }

    // The scene must stay declared before the applier: members are built in this order, and the
    // applier is given the scene's battle.
    RecordScene scene;
    SceneApplier applier{scene.B()};
};

}  // namespace

TEST_F(RecordDispatch, DamagedReplayFilesGoOnEndOrFailAsTheirRecordsSay)
{
    struct Case {
        const char* file;
        const char* calls;
    };
    // A list ending in "error" stopped at a rejected record; the others ran to the end of the file
    // or to an empty record. Unknown letters are no error: each gives "step 0" and the replay goes
    // on to "C 2 2".
    const Case cases[] = {
        {"replay_after_bar.btr", "s 0, step 0, C 1 2, step 0, D, step 0"},
        {"replay_bar_line.btr", "C 1 2, step 0"},
        {"replay_no_newline.btr", "C 1 2, step 0"},
        {"replay_no_bar.btr", "C 1 2, step 0"},
        {"replay_long_state.btr", "s 1, step 0, C 0 0, step 0"},
        {"replay_unknown_letters.btr", "step 0, step 0, step 0, step 0, C 2 2, step 0"},
        {"replay_off_map.btr", "step 0, step 500, step 500, C 2 2, step 0, error"},
        {"replay_bad_sides.btr",
         "s 0, step 0, step 0, step 0, step 0, step 0, n 1 report, step 0, error"},
        {"replay_k_cycle.btr", "K 1, step 0, C 3 3, step 0"},
        {"replay_lists.btr", "i, step 0, i, step 0, i, step 0, error"},
    };
    for (const Case& c : cases) {
        // Records change the battle they are applied to, so every file gets a new scene and cannot
        // depend on the files before it.
        RecordScene fresh;
        SceneApplier onFresh(fresh.B());
        EXPECT_EQ(Replay(c.file, onFresh), c.calls) << c.file;
    }
}

TEST_F(RecordDispatch, LongStateArrivesWholeAndACycleIsNeverMade)
{
    Replay("replay_long_state.btr");
    EXPECT_EQ(applier.lastState.size(), 14999u) << "the record after its side line";

    Replay("replay_k_cycle.btr");
    // The division's move to corps 2 is kept. Corps 2 still hangs under the army, so the move that
    // would have closed the loop was dropped, and only one attachment is on the list.
    EXPECT_EQ(scene.division->parent, scene.corps2);
    EXPECT_EQ(scene.corps2->parent, scene.army);
    EXPECT_EQ(scene.corps1->parent, scene.army);
    EXPECT_EQ(scene.B().corpsAttachments.Count(), 1u);
}

TEST_F(RecordDispatch, ListIndexesPastTheEndChangeNothingButAnArrivedGroupMustExist)
{
    // Three reinforcements of side 1; side 0 to move with two arrived groups.
    for (int p : {10, 20, 30}) scene.f.AddReinforcement(DateTime(), {scene.enemyInf}, -1, -1, p);
    UnitGroup group;
    AppendUnitCopy(group.units, Unit::UnitFromType(scene.inf));
    // Two groups make index 9 point past the end while the list is not empty.
    for (int i = 0; i < 2; ++i) AppendArrivedGroup(scene.B().arrivedGroups[0], group);

    Replay("replay_lists.btr");  // i7, i-2, i0, r9
    // Of three entries, 7 and -2 name none and are passed over, while 0 names the last, with
    // probability 30. It leaves 10 and 20 behind, which is why the tail is now 20.
    EXPECT_EQ(scene.B().reinforcements.Count(), 2u) << "only the last one arrived";
    EXPECT_EQ(scene.B().reinforcements.Tail()->value.probability, 20);
    EXPECT_EQ(scene.B().arrivedGroups[1].Count(), 1u);
    EXPECT_EQ(scene.B().arrivedGroups[0].Count(), 2u) << "r9 of 2 is rejected";
    EXPECT_EQ(applier.calls.back(), "error");
}

TEST_F(RecordDispatch, WhatFollowsEachKindOfRecord)
{
    struct Case {
        std::string text;
        const char* calls;
    };
    // Damaged fields do not all end the same way. "a1 9" is an error, but an AI order with flag
    // 300 is passed over with "step 0", and a fire at a target off the map shows nothing and still
    // waits its 500. A fire record with missing fields is an error.
    const Case cases[] = {
        {"", "step 0"},
        {"kSecret", "k Secret, step 0, key received"},
        {"k", "k , step 0, key received"},
        {"p", "p, step 0"},
        {"mReport|text", "m Report|text, step 0"},
        {"a1 1", "a 1 1, step 500"},
        {"a1 9", "error"},
        {"b2 2 -3", "b 2 2, step 0"},
        {"E1 1", "E 1 1, step 500"},
        {"G999 1 1 10 0 0 0", "error"},
        {"H13 -1 -1 1", "H -1 -1, step 0"},
        {"H13 -1 -1 300", "step 0"},
        {FireRecordText(Unit::UnitFromType(scene.tanks), {1, 1}, Direction(4), {4, 2}, false), "f shown, step 500"},
        {FireRecordText(Unit::UnitFromType(scene.tanks), {1, 1}, Direction(4), {9, 2}, false), "f none, step 500"},
        {"f102 1", "error"},
        {"v1 2", "v, error"},
        {"x1 1 0 0 0 0 -1 0 0 0 0 0 0 0 0 0", "error"},
    };
    for (const Case& c : cases) EXPECT_EQ(Dispatch(c.text), c.calls) << c.text;

    // Kept for last because the flag stays set on the applier. The state itself is still taken, as
    // "s 0" shows; the failed refresh then replaces the step with an error.
    applier.refreshResult = false;
    EXPECT_EQ(Dispatch("s0\nstate"), "s 0, error") << "the after-load refresh failed";
}

TEST_F(RecordDispatch, RecordsWrittenOnOneBattleRepeatItOnAnother)
{
    GameBase& from = scene.B();
    // The second scene has nodes of its own, so a record can refer to organisations and unit types
    // only by what its text says, never by address.
    RecordScene other;
    GameBase& to = other.B();

    // A stack move, spotting, a changed hex, losses and an attachment.
    int top[] = {1};
    // Each change made here needs a record below that carries it; one without would leave the two
    // battles different.
    from.MoveUnitsBetweenHexes(1, 1, 2, 1, top, 1);
    from.spotState[1].At(2, 1) = 2;
    from.SetHexFlags(3, 3, HexRubble | HexMines1);
    from.pointsLost[0][1] = 7;
    from.chemicalLimit[1] = 3;
    from.conditions = ConditionsMud;
    from.visibility = 2;
    CorpsAttachment attach{scene.division, scene.corps1, scene.corps2};
    ASSERT_TRUE(from.ApplyCorpsAttachment(attach));
    AppendTripleNode(from.corpsAttachments, attach);
    Unit lost = Unit::UnitFromType(scene.enemyInf);
    lost.strength = 0;

    // Built after all the changes, because the texts are taken from the battle as it stands: the
    // stack move carries the state of both hexes after the move.
    const std::string records[] = {
        StackMoveRecordText(from, {1, 1}, {2, 1}),
        HexStateRecordText('h', from, {2, 1}),
        HexStateRecordText('g', from, {3, 3}),
        SideTalliesRecordText(from),
        EliminatedUnitRecordText(lost),
        CorpsAttachmentRecordText(from, 0),
        ConditionsRecordText(from),
    };
    SceneApplier onOther(to);
    for (const std::string& r : records) {
        // Through the file form, as a replay carries them.
        std::ostringstream file;
        WriteRecordToLog(file, r);
        std::istringstream in(file.str());
        std::string text;
        ASSERT_TRUE(ReadRecord(in, text));
        EXPECT_NE(DispatchRecord(text, onOther), DispatchResult::Rejected) << r;
    }

    // Compares hexes by their written state, the same text the records carry, so pointers into two
    // different scenes do not get in the way.
    auto hexText = [](const GameBase& b, Pair hex) {
        std::ostringstream out;
        b.WriteHexState(out, hex);
        return out.str();
    };
    for (Pair hex : {Pair{1, 1}, Pair{2, 1}, Pair{3, 3}}) EXPECT_EQ(hexText(to, hex), hexText(from, hex));
    std::ostringstream a, b;
    from.WriteSideTallies(a);
    to.WriteSideTallies(b);
    EXPECT_EQ(b.str(), a.str());
    ASSERT_EQ(to.eliminatedUnits.Count(), 1u);
    // The type must be the receiving scene's own node, found again by its id, not the one the lost
    // unit was made from.
    EXPECT_EQ(to.eliminatedUnits.Head()->value.type, other.enemyInf);
    EXPECT_EQ(other.division->parent, other.corps2);
    EXPECT_EQ(to.conditions, ConditionsMud);
    EXPECT_EQ(to.visibility, 2);
}
