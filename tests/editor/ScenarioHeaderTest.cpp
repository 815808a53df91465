/*
 * Runs the editor's header, air support and air availability dialogs from scripts and compares
 * what reaches the game, the dialog's values or the generated text. A script is queued with
 * ExpectDialog or ExpectMessageBox before the action that opens the window, and it runs inside
 * that modal call, so checks after the call see the finished edit. Each test starts from the
 * canonical scenario. Some go through the frame and read the loaded GameState, while others build
 * HeaderDialog on a HeaderValues copy and read the result from Values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editor/AirSupportDialog.h"
#include "editor/HeaderDialog.h"
#include "editor/TitleTable.h"
#include "model/Oob.h"
#include "shell/ParameterDataDialog.h"
#include "EditorFrameFixture.h"

namespace {

class ScenarioHeaderTest : public EditorFrameTest {
protected:
    // The ASSERT here returns from this helper alone, so a failed load is recorded but the calling
    // test still runs on.
    void OpenCanonical()
    {
        Open();
        ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
        // Clearing the flag after loading lets a later check of ModifiedFlag speak for the edit
        // under test and not for the loading.
        frame->ModifiedFlag = false;
    }
    // Unit types from the end of the order of battle, which the scenario leaves unused.
    std::vector<OobUnit*> LastUnitTypes()
    {
        // The search fills a list of integers that are really node pointers, hence the cast back
        // to OobNode in the loop below.
        IntList all;
        for (OobNode* top : frame->Game()->oob.entries) top->FindByText("", all);
        std::vector<OobUnit*> types;
        for (std::intptr_t v : all) {
            // Nodes that are not units give null here and are skipped. Inserting at the front
            // reverses the search order, so index 0 is the last unit type found.
            if (OobUnit* u = reinterpret_cast<OobNode*>(v)->AsUnit()) types.insert(types.begin(), u);
        }
        return types;
    }
    // Takes the front of the reversed list, which is the last type in search order. The order of
    // battle must hold at least one unit, because front() on an empty vector is undefined.
    OobUnit* FirstUnitType() { return LastUnitTypes().front(); }
};

// Opens the same dialog twice, first cancelled and then accepted, so the second half also shows
// that the cancelled title left nothing behind.
TEST_F(ScenarioHeaderTest, HeaderOkRestartsTheClockAndCancelKeeps)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    // Turn and phase are moved away from their starting values, otherwise the reset to turn 1 and
    // phase 0 checked below could pass without any reset.
    game.turnState.turn = 5;
    game.turnState.phase = 2;
    hb().ExpectDialog("Header Dialog", [](Dialog& d) {
        d.SetDlgItemText(101, "Changed");
        d.UserPress(IDCANCEL);
    });
    frame->EditHeader();
    EXPECT_EQ(game.title.Std(), "Canonical fixture: every section");
    EXPECT_FALSE(frame->ModifiedFlag);

    hb().ExpectDialog("Header Dialog", [](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(120).Std(), "Russian");
        EXPECT_EQ(d.GetDlgItemText(121).Std(), "Axis");
        EXPECT_EQ(d.GetDlgItemText(107).Std(), "20");
        // 300 characters go in and 255 are expected back, both in the game's title and in the
        // frame's caption.
        d.SetDlgItemText(101, std::string(300, 't').c_str());
        d.SetDlgItemText(107, "20");
        // Entry 1 is the second side, which must arrive both as firstSide and as sideToMove.
        d.GetItem<ComboBox>(106)->UserSelect(1);
        // The year list starts at 1939, so 1941 is entry 2.
        d.GetItem<ComboBox>(102)->UserSelect(1941 - 1939);
        d.SetDlgItemText(108, "7");  // current visibility above the maximum
        d.SetDlgItemText(110, "2");
        d.SetDlgItemText(109, "5");
        // Text without a number is not refused here: the level is expected to become 0.
        d.SetDlgItemText(116, "lots");
        d.UserPress(IDOK);
    });
    frame->EditHeader();
    EXPECT_EQ(game.title.Std(), std::string(255, 't'));
    EXPECT_EQ(frame->GetWindowText().Std(), std::string(255, 't'));
    EXPECT_EQ(game.turnState.turn, 1);
    EXPECT_EQ(game.turnState.lastTurn, 20);
    EXPECT_EQ(game.turnState.phase, 0);
    EXPECT_EQ(game.turnState.sideToMove, 1);
    EXPECT_EQ(game.firstSide, 1);
    EXPECT_EQ(game.turnState.date.year, 1941);
    // The script picks a new year but leaves the month and day lists alone, so these two are
    // expected to stay as the dialog showed them.
    EXPECT_EQ(game.turnState.date.month, 6);
    EXPECT_EQ(game.turnState.date.day, 21);
    EXPECT_EQ(game.visibility, 5);
    EXPECT_EQ(game.victoryLevels[0], 0);
    EXPECT_TRUE(frame->ModifiedFlag);
}

// The list positions must satisfy best <= current <= worst. A pick that breaks this is kept, and
// the other values are moved to it.
TEST_F(ScenarioHeaderTest, ConditionsListsKeepTheirOrder)
{
    struct Case {
        unsigned box;  // 111 current, 113 best, 112 worst
        int pick;
        int current, best, worst;  // before
        // For example, picking 3 as best with current 0 and worst 2 pushes both up to 3, while
        // picking 0 as current with best 1 pulls best down and leaves worst at 3.
        int expected[3];           // current, best, worst after
    };
    const Case cases[] = {
        {111, 4, 1, 0, 3, {4, 0, 4}},  // Frozen as current drags worst along
        {111, 0, 2, 1, 3, {0, 0, 3}},
        {113, 3, 1, 0, 2, {3, 3, 3}},
        {112, 0, 2, 1, 3, {0, 0, 0}},  // Normal as worst drags best and current
    };
    OpenCanonical();
    for (const Case& c : cases) {
        // Packs box and pick into one number for the failure trace: box 111 with pick 4 reads
        // 1114.
        SCOPED_TRACE(c.box * 10 + c.pick);
        HeaderValues values = HeaderValues::FromGame(*frame->Game());
        // All three values are overwritten for each case, so no case depends on the scenario's own
        // conditions or on the case before it.
        values.conditions = c.current;
        values.bestConditions = c.best;
        values.worstConditions = c.worst;
        HeaderDialog dialog(frame, values);
        hb().ExpectDialog("Header Dialog", [&c](Dialog& d) {
            EXPECT_EQ(d.GetItem<ComboBox>(111)->GetCount(), PerTitleNumber + 1);
            d.GetItem<ComboBox>(c.box)->UserSelect(c.pick);
            d.UserPress(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.Values().conditions, c.expected[0]);
        EXPECT_EQ(dialog.Values().bestConditions, c.expected[1]);
        EXPECT_EQ(dialog.Values().worstConditions, c.expected[2]);
    }
}

// OK refuses a field that cannot be taken, names it, and keeps the dialog
// open; the battle keeps every value until OK is taken.
TEST_F(ScenarioHeaderTest, HeaderOkRefusesImpossibleValues)
{
    // One row is one attempt at OK: the edits to make, and the beginning of the message that must
    // refuse them.
    struct Case {
        const char* what;
        std::function<void(Dialog&)> enter;
        const char* messageStart;  // empty: OK is taken
    };
    // Returns a closure that holds the id and the pointer by value. The pointer stays valid
    // because the callers pass string literals, so a row can run long after it was built.
    const auto text = [](unsigned id, const char* value) { return [=](Dialog& d) { d.SetDlgItemText(id, value); }; };
    // Both lists count from 0, so date(2, 31) selects entries 1 and 30.
    const auto date = [](int month, int day) {
        return [=](Dialog& d) {
            d.GetItem<ComboBox>(103)->UserSelect(month - 1);
            d.GetItem<ComboBox>(104)->UserSelect(day - 1);
        };
    };
    // The number rows sit on both sides of the 32-bit limits: 2147483648 is one too many and
    // refused, while 2147483647 and -2147483648 are the last values taken. The date and visibility
    // rows do the same with 31 against 28 February and 7 over 5 against 4 and 4.
    const Case cases[] = {
        {"turns past 32 bits", text(107, "99999999999"), "Turns: 99999999999 does not fit"},
        {"a level below 32 bits", text(117, "-40000000000"), "Minor Defeat: -40000000000 does not fit"},
        {"a supply level past 32 bits", text(115, "2147483648"), "Axis supply level: 2147483648 does not fit"},
        {"31 February", date(2, 31), "Day: February has only 28 days, so 31 February 1944 does not exist."},
        {"31 April", date(4, 31), "Day: April has only 30 days"},
        {"minimum above maximum",
         [](Dialog& d) {
             d.SetDlgItemText(110, "7");
             d.SetDlgItemText(109, "5");
         },
         "Minimum visibility: 7 lies above the maximum, 5."},
        {"the ends of 32 bits", [](Dialog& d) {
             d.SetDlgItemText(107, "2147483647");
             d.SetDlgItemText(116, "-2147483648");
         }, ""},
        {"28 February, equal visibility ends", [](Dialog& d) {
             d.GetItem<ComboBox>(103)->UserSelect(1);
             d.GetItem<ComboBox>(104)->UserSelect(27);
             d.SetDlgItemText(110, "4");
             d.SetDlgItemText(109, "4");
         }, ""},
    };
    OpenCanonical();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HeaderValues before = HeaderValues::FromGame(*frame->Game());
        const bool refused = *c.messageStart != 0;
        const size_t messages = hb().messageBoxes.size();
        // The message box is scripted just for refusals. An accepted row must raise none, which
        // the unchanged message count confirms below.
        if (refused) hb().ExpectMessageBox("Header Dialog", IDOK);
        HeaderDialog dialog(frame, before);
        hb().ExpectDialog("Header Dialog", [&c, refused](Dialog& d) {
            // The title is valid in each row and entered first, so a refusal caused by another
            // field shows whether the title was held back as well.
            d.SetDlgItemText(101, "Changed");
            c.enter(d);
            d.UserPress(IDOK);
            // A refused OK leaves the dialog open, so the script has to cancel it for DoModal to
            // return.
            if (refused) d.UserPress(IDCANCEL);
        });
        const int result = dialog.DoModal();
        // Nothing may be left waiting, which proves that the dialog and any scripted message box
        // really appeared.
        EXPECT_EQ(hb().PendingScripts(), 0u);
        if (!refused) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(hb().messageBoxes.size(), messages);
            EXPECT_EQ(dialog.Values().title.Std(), "Changed");
            continue;
        }
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(hb().messageBoxes.size(), messages + 1);
        // rfind with position 0 can match just at the start, so this is a prefix test. Rows can
        // therefore give the beginning of a long message.
        EXPECT_EQ(hb().messageBoxes.back().text.rfind(c.messageStart, 0), 0u) << hb().messageBoxes.back().text;
        EXPECT_EQ(dialog.Values().title.Std(), before.title.Std());
        EXPECT_EQ(dialog.Values().turnState.lastTurn, before.turnState.lastTurn);
        EXPECT_EQ(dialog.Values().turnState.date, before.turnState.date);
    }

    // A refused OK, then the field mended: the second OK takes everything.
    hb().ExpectMessageBox("Header Dialog", IDOK);
    hb().ExpectDialog("Header Dialog", [](Dialog& d) {
        d.SetDlgItemText(101, "Mended");
        // Digits followed by a word are still read as a number, and this one is too large, so the
        // first OK is refused.
        d.SetDlgItemText(107, "99999999999 turns");
        d.UserPress(IDOK);
        d.SetDlgItemText(107, "12");
        d.UserPress(IDOK);
    });
    frame->EditHeader();
    EXPECT_EQ(frame->Game()->title.Std(), "Mended");
    EXPECT_EQ(frame->Game()->turnState.lastTurn, 12);
}

// Checks the text of an air unit line first, then the strength buttons and Delete on a list of
// three units.
TEST_F(ScenarioHeaderTest, AirUnitLinesAndStrengthBounds)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    const std::vector<OobUnit*> types = LastUnitTypes();
    // Indexes 0 to 2 supply the three air units and index 3 the unit that the first one is
    // attached to.
    ASSERT_GE(types.size(), 4u);
    OobUnit* type = types[0];
    // The type belongs to the loaded order of battle and is changed in place below, so its
    // contents are kept here and put back at the end.
    OobUnit saved = *type;
    type->unitClass = ClassRA;
    type->flags = 0x120;
    type->typeText.AssignText("Ju 88");
    game.airUnits.Clear();
    Unit weak = Unit::UnitFromType(type);
    weak.strength = 1;
    // The attached unit's name is what the expected lines show after the comma.
    weak.AttachUnit(types[3]);
    AppendUnitCopy(game.airUnits, weak);
    Unit full = Unit::UnitFromType(types[1]);
    AppendUnitCopy(game.airUnits, full);
    Unit third = Unit::UnitFromType(types[2]);
    AppendUnitCopy(game.airUnits, third);

    const std::string name = type->name.Std();
    const std::string nation = NationNameOrUnknown(type->nation);
    EXPECT_EQ(AirUnitLine(weak), nation + ": " + name + " (1 Ju 88 RECON SINGLE USE NIGHT, " + types[3]->name.Std() + ")");
    // The unit refers to its type by pointer, so changing the type alters the next line without
    // touching the unit.
    type->unitClass = ClassHBO;
    type->flags = 0;
    EXPECT_EQ(AirUnitLine(weak), nation + ": " + name + " (1 Ju 88 CARPET, " + types[3]->name.Std() + ")");
    // Taken before the dialog runs, as the text that the full-strength unit must show again later.
    const std::string fullLine = AirUnitLine(full);

    hb().ExpectDialog("Air Support Dialog", [&fullLine](Dialog& d) {
        ListBox* list = d.GetItem<ListBox>(101);
        list->SetSel(0, true);
        list->SetSel(1, true);
        // One decrease and two increases act on both selected rows. The weak unit goes 1, 1, 2, 3,
        // while the full one loses a point, regains it and then stays at its limit.
        d.UserPress(104);  // 1 stays 1, full loses one
        d.UserPress(103);
        d.UserPress(103);  // full again: no further gain
        EXPECT_EQ(list->GetSelCount(), 2);
        EXPECT_EQ(list->GetText(1).Std(), fullLine);
        // With row 0 deselected, Delete removes just the full unit. The third unit moves up to row
        // 1 and takes over the selection.
        list->SetSel(0, false);
        d.UserPress(102);  // deleting line 1 selects the line now there
        EXPECT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetSel(1), 1);
        d.UserPress(IDOK);
    });
    frame->EditAirSupport();
    ASSERT_EQ(game.airUnits.Count(), 2u);
    EXPECT_EQ(game.airUnits.Head()->value.strength, 3);  // Decrease stopped at 1
    EXPECT_EQ(game.airUnits.Tail()->value.type, types[2]);
    EXPECT_TRUE(frame->ModifiedFlag);
    *type = saved;
}

// Add is refused while no air unit is selected. With one selected, a date left blank is filled
// from the scenario.
TEST_F(ScenarioHeaderTest, AddAvailabilityNeedsUnitsAndTakesTheStartDate)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    game.airUnits.Clear();
    AppendUnitCopy(game.airUnits, Unit::UnitFromType(FirstUnitType()));
    game.airChanges.Clear();
    // This date outlives a single dialog, so it is zeroed here. The three date lists then open
    // with no selection, whatever ran before.
    LastAvailabilityDate = DateTime{0, 0, 0, 0};
    hb().ExpectDialog("Air Support Dialog", [this](Dialog& d) {
        // The inner scripts are queued from inside the running outer one, just before the press of
        // 105 that opens the next dialog.
        hb().ExpectDialog("Air Availability Dialog", [this](Dialog& a) {
            hb().ExpectMessageBox("Add Air Availability", IDOK);
            a.UserPress(1005);
            EXPECT_EQ(hb().messageBoxes.back().text, "No air units have been selected in Air Support dialog");
            a.UserPress(IDOK);
        });
        d.UserPress(105);
        d.GetItem<ListBox>(101)->SetSel(0, true);
        hb().ExpectDialog("Air Availability Dialog", [this](Dialog& a) {
            hb().ExpectDialog("Add Availability Dialog", [](Dialog& add) {
                EXPECT_EQ(add.GetItem<ComboBox>(1009)->GetCurSel(), -1);
                EXPECT_EQ(add.GetItem<ComboBox>(1010)->GetCurSel(), -1);
                EXPECT_EQ(add.GetItem<ComboBox>(1011)->GetCurSel(), -1);
                // Ticking this box is what makes the stored change an available one, with AVAIL in
                // its line.
                add.CheckDlgButton(1008, 1);
                add.UserPress(IDOK);
            });
            a.UserPress(1005);
            EXPECT_EQ(a.GetItem<ListBox>(1006)->GetCount(), 1);
            a.UserPress(IDOK);
        });
        d.UserPress(105);
        d.UserPress(IDOK);
    });
    frame->EditAirSupport();
    ASSERT_EQ(game.airChanges.Count(), 1u);
    const AirAvailabilityChange& change = game.airChanges.Head()->value;
    EXPECT_TRUE(change.available);
    // No date was picked, so the stored one must be the game's current date, at hour 0.
    EXPECT_EQ(change.date.year, game.turnState.date.year);
    EXPECT_EQ(change.date.month, game.turnState.date.month);
    EXPECT_EQ(change.date.day, game.turnState.date.day);
    EXPECT_EQ(change.date.hour, 0);
    EXPECT_EQ(AirAvailLine(change).rfind(std::string(SideName(AirAvailabilitySide(change))) + " ", 0), 0u);
    EXPECT_NE(AirAvailLine(change).find(" AVAIL "), std::string::npos);
}

// The report with the second argument true must equal the plain one plus two lines, each at a
// fixed place.
TEST_F(ScenarioHeaderTest, ParameterDataHasTheEditorsTwoLines)
{
    OpenCanonical();
    const ParameterData& p = frame->Game()->parameters;
    const std::string game = ParameterReportText(p);
    const std::string editor = ParameterReportText(p, true);
    const std::string drop = "    Russian Air Drop Loss:" + std::to_string(p.landingLoss[0]) + "%\t    Axis Air Drop Loss:" +
                             std::to_string(p.landingLoss[1]) + "%\r\n";
    const std::string range = "    Range Effect: 1 / " + std::to_string(p.rangeEffect) + "\r\n";
    EXPECT_EQ(game.find(drop), std::string::npos);
    EXPECT_EQ(game.find(range), std::string::npos);
    const std::size_t breakdown = editor.find("Breakdown: ");
    const std::size_t defender = editor.find("Defender High Value: ");
    ASSERT_NE(breakdown, std::string::npos);
    // Searching for the line end from the label and adding 2 for the carriage return and line feed
    // gives the start of the next line, where the extra line must begin.
    EXPECT_EQ(editor.find(drop), editor.find("\r\n", breakdown) + 2);
    EXPECT_EQ(editor.find(range), editor.find("\r\n", defender) + 2);
    // With both places checked, equal total length shows that the editor's report adds no further
    // text.
    EXPECT_EQ(editor.size(), game.size() + drop.size() + range.size());
}

}  // namespace
