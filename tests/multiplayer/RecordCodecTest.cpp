// Field checks of the record decoders against the battle they are to change.

#include <gtest/gtest.h>

#include <sstream>

#include "RecordScene.h"

namespace {

class RecordCodec : public ModelGlobalsTest {
protected:
    RecordScene scene;
    // The decoders see the battle through a const reference, as they only check against it. Tests
    // that must change the battle go through scene.B().
    const GameBase& B() { return scene.B(); }
};

}  // namespace

TEST_F(RecordCodec, HexFieldsMustLieOnTheMap)
{
    HexFields hex;
    // 5 is the last valid first coordinate, as 6 is refused. A single number is refused too, since
    // a hex needs both.
    EXPECT_TRUE(DecodeHexFields("5 3", B(), hex));
    EXPECT_FALSE(DecodeHexFields("6 0", B(), hex));
    EXPECT_FALSE(DecodeHexFields("0 -1", B(), hex));
    EXPECT_FALSE(DecodeHexFields("2", B(), hex));

    HexStateFields state;
    ASSERT_TRUE(DecodeHexStateFields("1 1 0 0 0", B(), state));
    // Only the hex is taken apart; the rest is passed on as unread text. From "1 1 0 0 0" the hex
    // takes "1 1" and "0 0 0" remains, which must not be empty.
    EXPECT_EQ(state.state, "0 0 0");
    EXPECT_FALSE(DecodeHexStateFields("1 1", B(), state));
    EXPECT_FALSE(DecodeHexStateFields("1 9 0", B(), state));

    StackMoveFields move;
    // One line for each of the two hexes, the source first. Either one off the map, or a missing
    // second line, refuses the whole move.
    EXPECT_TRUE(DecodeStackMoveFields("1 1 a\n2 2 b", B(), move));
    EXPECT_EQ(move.to.state, "b");
    EXPECT_FALSE(DecodeStackMoveFields("1 1 a\n2 7 b", B(), move));
    EXPECT_FALSE(DecodeStackMoveFields("1 1 a", B(), move));

    ObjectiveFields objective;
    EXPECT_TRUE(DecodeObjectiveFields("2 3 -5", B(), objective));
    // The value may be negative but the hex may not: -1 -1 has no special meaning here, unlike in
    // an AI order, where it stands for a hold.
    EXPECT_FALSE(DecodeObjectiveFields("-1 -1 -5", B(), objective));
}

TEST_F(RecordCodec, ExitObjectiveCarriesTheRemovedUnits)
{
    // A combined unit and the entry its attached unit gets of its own.
    Unit combined = Unit::UnitFromType(scene.inf);
    combined.status |= StatusCombined;
    combined.AttachUnit(scene.tanks);
    combined.strength = 14;
    const std::vector<Unit> removed{combined, Unit::UnitFromType(scene.tanks)};
    // Comparing the written form covers every field that WriteUnit puts out, including what the
    // combined unit carries of its attached one.
    auto text = [](const Unit& u) {
        std::ostringstream out;
        u.WriteUnit(out);
        return out.str();
    };

    const std::string record = ObjectiveRecordText(Pair{2, 3}, 0, removed);
    ASSERT_EQ(record[0], 'b');
    ObjectiveFields f;
    ASSERT_TRUE(DecodeObjectiveFields(std::string_view(record).substr(1), B(), f));
    EXPECT_EQ(f.hex, (Pair{2, 3}));
    EXPECT_EQ(f.value, 0);
    // This must be an ASSERT, since the loop below indexes f.removed by the size of the other
    // list.
    ASSERT_EQ(f.removed.size(), 2u);
    for (std::size_t i = 0; i < removed.size(); ++i) EXPECT_EQ(text(f.removed[i]), text(removed[i])) << i;
    // Without units the record keeps its older form.
    EXPECT_EQ(ObjectiveRecordText(Pair{2, 3}, -5), "b2 3 -5");

    struct Case {
        const char* fields;
        bool ok;
        std::size_t units;
        const char* why;
    };
    // After the hex and the value comes a count, then that many units. In "2 3 -5 1 102 1 1 5 0 0
    // 0" the count is 1 and the unit starts at its type id 102. The count is only a claim: with
    // 2147483647 and one unit of text the record must be refused.
    const Case cases[] = {
        {"2 3 -5", true, 0, "an older record"},
        {"2 3 -5 0", true, 0, "no units"},
        {"2 3 -5 1 102 1 1 5 0 0 0", true, 1, "one unit"},
        {"2 3 -5 -1 102 1 1 5 0 0 0", false, 0, "negative count"},
        {"2 3 -5 2 102 1 1 5 0 0 0", false, 0, "a unit missing"},
        {"2 3 -5 2147483647 102 1 1 5 0 0 0", false, 0, "a count the text cannot hold"},
        {"2 3 -5 1 77 1 1 5 0 0 0", false, 0, "no such unit type"},
        {"2 3 -5 1 13 1 1 5 0 0 0", false, 0, "a formation is no unit"},
        {"2 3 -5 1 102 1 1 5", false, 0, "a unit cut short"},
        {"2 3 -5 x", false, 0, "no count"},
        {"2 3 -5 1 102 1 1 5 0 0 16777216 999 -1", false, 0, "attached unit of no type"},
        {"9 3 -5 1 102 1 1 5 0 0 0", false, 0, "off the map"},
    };
    for (const Case& c : cases) {
        ObjectiveFields d;
        EXPECT_EQ(DecodeObjectiveFields(c.fields, B(), d), c.ok) << c.why;
        // The fields are looked at only after a successful decode; a refused record promises
        // nothing about them here.
        if (c.ok) {
            EXPECT_EQ(d.removed.size(), c.units) << c.why;
        }
    }
}

TEST_F(RecordCodec, AiOrderAndConditionChecks)
{
    struct Case {
        const char* fields;
        bool ok;
        const char* why;
    };
    // An id must exist and be of the right kind: 13 is a formation, 101 exists but is a unit type,
    // 77 is neither. The flag must fit in 0 to 255.
    const Case orders[] = {
        {"13 2 2 1", true, "a division, a hex, the flag"},
        {"13 -1 -1 0", true, "a hold order"},
        {"101 2 2 1", false, "a unit type is no formation"},
        {"77 2 2 1", false, "no such id"},
        {"13 6 2 1", false, "off the map"},
        {"13 2 2 256", false, "flag above 255"},
        {"13 2 2 -1", false, "negative flag"},
    };
    for (const Case& c : orders) {
        AiOrderFields f;
        EXPECT_EQ(DecodeAiOrderFields(c.fields, B(), f), c.ok) << c.why;
    }
    AiOrderDeletedFields deleted;
    // 21 belongs to side 1, as the corps attachment cases show, so this check is not tied to one
    // side.
    EXPECT_TRUE(DecodeAiOrderDeletedFields("21", B(), deleted));
    EXPECT_FALSE(DecodeAiOrderDeletedFields("201", B(), deleted));

    // The range at the end is optional but goes as a pair: both numbers or none, neither negative,
    // and the lower one first.
    const Case conditions[] = {
        {"4 0 -1", true, "frozen, visibility 0"},
        {"5 3 0", false, "no conditions 5"},
        {"-1 3 0", false, "negative conditions"},
        {"2 -1 0", false, "negative visibility"},
        {"2 3", false, "trend missing"},
        {"2 3 0 1 8", true, "with the visibility range"},
        {"2 3 0 1", false, "range half given"},
        {"2 3 0 8 1", false, "range upside down"},
        {"2 3 0 -1 8", false, "negative range"},
    };
    for (const Case& c : conditions) {
        ConditionsFields f;
        EXPECT_EQ(DecodeConditionsFields(c.fields, f), c.ok) << c.why;
    }
    ConditionsFields range;
    ASSERT_TRUE(DecodeConditionsFields("2 3 0 1 8", range));
    EXPECT_TRUE(range.hasRange);
    EXPECT_EQ(range.minVisibility, 1);
    EXPECT_EQ(range.maxVisibility, 8);
    // The same object is used again on purpose: a record without a range must clear hasRange, or
    // the range of the record before would seem to belong to this one.
    ASSERT_TRUE(DecodeConditionsFields("2 3 0", range));
    EXPECT_FALSE(range.hasRange);

    // A strategy decision names its operation, or none in the short form.
    struct StrategyCase {
        const char* fields;
        bool ok;
        int operation;
    };
    // A missing operation decodes as 0, while one that is present must be a number and not
    // negative.
    for (const StrategyCase& c : {StrategyCase{"3", true, 0}, StrategyCase{"3 2", true, 2},
                                  StrategyCase{"3 -1", false, 0}, StrategyCase{"3 x", false, 0}}) {
        StrategyFields f;
        EXPECT_EQ(DecodeStrategyFields(c.fields, f), c.ok) << c.fields;
        if (c.ok) {
            EXPECT_EQ(f.operation, c.operation) << c.fields;
        }
    }
    // Operation 0 is written by leaving it out, which matches the decoder: "3" reads back as
    // operation 0.
    EXPECT_EQ(StrategyDecisionRecordText(3, 0), "N3");
    EXPECT_EQ(StrategyDecisionRecordText(3, 2), "N3 2");
}

TEST_F(RecordCodec, SidesOfStateAndCommandReport)
{
    SideTextFields f;
    ASSERT_TRUE(DecodeStateFields("1\nTitle\n", f));
    EXPECT_EQ(f.side, 1);
    // The side takes the first line alone. Everything after it is kept as it stands, including the
    // final newline.
    EXPECT_EQ(f.text, "Title\n");
    EXPECT_FALSE(DecodeStateFields("2\nTitle", f));
    EXPECT_FALSE(DecodeStateFields("-1\nTitle", f));
    // A space is no substitute for the newline after a state's side. A command report, below, does
    // use a space.
    EXPECT_FALSE(DecodeStateFields("0 Title", f));

    ASSERT_TRUE(DecodeCommandReportFields("0 Reinforcements arrive", f));
    EXPECT_EQ(f.text, "Reinforcements arrive");
    EXPECT_FALSE(DecodeCommandReportFields("2 text", f));
}

TEST_F(RecordCodec, UnitsMustNameUnitTypesAndFireShowsOnlyRealLines)
{
    UnitFields unit;
    EXPECT_TRUE(DecodeEliminatedUnitFields("101 1 1 10 0 0 0", B(), unit));
    // The id is resolved to the battle's own type node, so comparing pointers is enough.
    EXPECT_EQ(unit.unit.type, scene.inf);
    EXPECT_FALSE(DecodeEliminatedUnitFields("999 1 1 10 0 0 0", B(), unit)) << "no such type";
    EXPECT_FALSE(DecodeEliminatedUnitFields("13 1 1 10 0 0 0", B(), unit)) << "an organisation";

    struct Case {
        std::string text;
        bool shown;
        const char* why;
    };
    const Unit firing = Unit::UnitFromType(scene.tanks);
    // A direction is one bit: 4 is a single bit, 3 is 1 + 2 and so names two, and 64 stands for
    // none, which may still be shown.
    const Case fires[] = {
        {FireRecordText(firing, {1, 1}, Direction(4), {3, 2}, false).substr(1), true, "a fire"},
        {FireRecordText(firing, {1, 1}, Direction(64), {3, 2}, true).substr(1), true, "no direction"},
        {FireRecordText(firing, {1, 1}, Direction(3), {3, 2}, false).substr(1), false, "two directions"},
        {FireRecordText(firing, {1, 1}, Direction(128), {3, 2}, false).substr(1), false, "past the six"},
        {FireRecordText(firing, {1, 1}, Direction(4), {3, 8}, false).substr(1), false, "target off the map"},
        {FireRecordText(firing, {-1, 1}, Direction(4), {3, 2}, false).substr(1), false, "firer off the map"},
        {"999 1 1 8 0 0 0 1 1 4 3 2 0", false, "unknown firing unit"},
    };
    for (const Case& c : fires) {
        FireFields f;
        // Decoding succeeds even where nothing can be shown. Bad values only clear the shown flag;
        // missing fields, as in the last check, fail the decode.
        ASSERT_TRUE(DecodeFireFields(c.text, B(), f)) << c.why;
        EXPECT_EQ(f.shown, c.shown) << c.why;
    }
    FireFields f;
    EXPECT_FALSE(DecodeFireFields("102 1 1 8 0 0 0 1 1 4 3", B(), f)) << "fields missing";
}

TEST_F(RecordCodec, ListIndexesCountFromOneWithZeroTheLast)
{
    UnitList list;
    // The strengths 1, 2, 3 equal the positions counted from 1, so each result tells which entry
    // was found.
    for (int strength : {1, 2, 3}) {
        Unit u = Unit::UnitFromType(scene.inf);
        u.strength = strength;
        AppendUnitCopy(list, u);
    }
    EXPECT_EQ(RecordListEntry(list, 1)->value.strength, 1);
    EXPECT_EQ(RecordListEntry(list, 3)->value.strength, 3);
    EXPECT_EQ(RecordListEntry(list, 0)->value.strength, 3);
    EXPECT_EQ(RecordListEntry(list, 4), nullptr);
    EXPECT_EQ(RecordListEntry(list, -1), nullptr);
    // 0 means the last entry, and an empty list has none, so the result is null and callers must
    // check for it even with 0.
    EXPECT_EQ(RecordListEntry(UnitList(), 0), nullptr);
}

TEST_F(RecordCodec, CorpsAttachmentsNeedTheirSideTheirParentAndNoCycle)
{
    struct Case {
        const char* fields;
        bool ok;
        size_t kept;
        const char* why;
    };
    // Each entry names an organisation, its old parent and its new one, and is checked against the
    // tree as the earlier entries leave it. Once 13 has gone from 11 to 12, moving 12 under 13
    // would close a loop and is dropped, while moving 11 under 13 is fine. A bad entry is dropped
    // by itself; only a bad side or a missing count refuses the record.
    const Case cases[] = {
        {"0 1 13 11 12", true, 1, "division from corps 1 to corps 2"},
        {"0 2 13 11 12 12 10 13", true, 1, "then corps 2 under its own division: a cycle"},
        {"0 2 13 11 12 11 10 13", true, 2, "corps 1 under the division it gave away"},
        {"0 1 13 12 11", true, 0, "old parent is not the current one"},
        {"0 1 21 20 11", true, 0, "an organisation of the other side"},
        {"0 1 13 11 102", true, 0, "a unit type as new parent"},
        {"0 1 11 10 11", true, 0, "under itself"},
        {"0 3 13 11 12", true, 1, "the count runs past the text"},
        {"0 1 13 11 12 13 12 11", true, 1, "entries past the count are not read"},
        {"2 0", false, 0, "no side 2"},
        {"0", false, 0, "no count"},
    };
    for (const Case& c : cases) {
        CorpsAttachmentFields f;
        // All cases share one scene and expect 13 to start under 11, so decoding may not leave its
        // trial moves behind in the battle.
        EXPECT_EQ(DecodeCorpsAttachmentFields(c.fields, B(), f), c.ok) << c.why;
        EXPECT_EQ(f.attachments.size(), c.kept) << c.why;
    }
}

TEST_F(RecordCodec, CorpsAttachmentChecksStartFromTheSidesUndoneAttachments)
{
    // Division 13 stands attached to corps 2; a new record first undoes that.
    CorpsAttachment present{scene.division, scene.corps1, scene.corps2};
    ASSERT_TRUE(scene.B().ApplyCorpsAttachment(present));
    // Applying changes the tree, and this list is what lets a later record undo it. A test needs
    // both steps to look like a battle in play.
    AppendTripleNode(scene.B().corpsAttachments, present);

    CorpsAttachmentFields f;
    // Undoing comes first, so 13 is back under 11 and the old parent 11 fits. The second record
    // names 12, the parent before the undo, and its entry is dropped although the decode succeeds.
    ASSERT_TRUE(DecodeCorpsAttachmentFields("0 1 13 11 10", B(), f));
    EXPECT_EQ(f.attachments.size(), 1u) << "its parent is corps 1 again";
    ASSERT_TRUE(DecodeCorpsAttachmentFields("0 1 13 12 10", B(), f));
    EXPECT_EQ(f.attachments.size(), 0u);
}
