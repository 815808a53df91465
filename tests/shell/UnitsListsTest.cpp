// The Units menu's event lists, corps attachments and deception units.

#include <memory>
#include <string>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "model/Oob.h"
#include "platform/core/Controls.h"
#include "shell/AttachDialogs.h"
#include "shell/CounterListDialog.h"
#include "shell/GameStatusBar.h"
#include "shell/MenuIds.h"
#include "shell/ScheduleDialogs.h"

namespace {

const DateTime kDate{1941, 6, 21, 6};
// Must stay the formatted form of kDate, because the expected lines below are built from it.
const char* const kDateText = "06:00 21 June 1941";

// "VIII Korps" > "JG 51" (Axis, nation 0) and "1st Rifle" (Russian, nation 5) without a formation.
struct TextOob {
    // Side names and the nations' side are set through free functions, not on an object, so they
    // must be in place before any line is formatted. Index 0 is Russian and 1 is Axis.
    TextOob()
    {
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        korps = std::make_unique<OobOrganization>(0, LevelK, nullptr);
        korps->name.AssignText("VIII Korps");
        fighters = static_cast<OobUnit*>(korps->AppendChild(new OobUnit(0, LevelB, korps.get())));
        fighters->name.AssignText("JG 51");
        rifles.name.AssignText("1st Rifle");
    }
    std::unique_ptr<OobOrganization> korps;
    // Points at the unit inside the korps tree, so it is valid only as long as korps is.
    OobUnit* fighters;
    // Having no parent is what makes the reinforcement lines say "Independent Unit".
    OobUnit rifles{5, LevelB, nullptr};
};

}  // namespace

TEST(UnitsTexts, ReinforcementLines)
{
    TextOob oob;
    // The rows cover the overdue star, the fogged probability and the carrier text. The backslash
    // in the expected question marks keeps them from forming a trigraph with the closing bracket,
    // which older language standards would replace with a single character.
    struct Case {
        bool overdue, fogged;
        std::uint32_t carrier;
        int units;
        const char* line;
    } cases[] = {
        {true, false, 0, 1, "* 06:00 21 June 1941 (40%) at (3, 4) Russian 1st Rifle, Independent Unit"},
        {false, true, CarrierParatroop, 2, "06:00 21 June 1941 (?\?) at (3, 4) (Para) Russian 1st Rifle, Independent Unit, ..."},
        {false, false, CarrierHelicopter, 1, "06:00 21 June 1941 (40%) at (3, 4) (Heli) Russian 1st Rifle, Independent Unit"},
    };
    for (const Case& c : cases) {
        Reinforcement event;
        event.date = kDate;
        event.probability = 40;
        event.group.column = 3;
        event.group.row = 4;
        event.group.flags = c.carrier;
        // The line names only the first unit; a second one shows up just as the trailing ", ..."
        // in the fogged row.
        for (int i = 0; i < c.units; ++i) event.group.units.Append(Unit::UnitFromType(&oob.rifles));
        EXPECT_EQ(ReinforcementLine(event, c.overdue, c.fogged).Std(), c.line);
    }
}

TEST(UnitsTexts, EventLines)
{
    TextOob oob;
    const std::string date = kDateText;
    // Releases show "T" when triggered; the other side's fog hides it with the probability.
    EXPECT_EQ(ReleaseLine(kDate, 75, true, false, false, "Axis", "VIII Korps").Std(), date + " (75%T) Axis VIII Korps");
    EXPECT_EQ(ReleaseLine(kDate, 75, true, true, true, "Axis", "VIII Korps").Std(), "* " + date + " (?\?) Axis VIII Korps");
    EXPECT_EQ(ReleaseLine(kDate, 100, false, false, false, "Russian", "3rd Army").Std(),
              date + " (100%) Russian 3rd Army");

    SupplyVariation variation;
    variation.side = 1;
    variation.probability = 50;
    variation.oneTime = true;
    variation.change = -20;
    variation.date = DateTime{1941, 7, 3, 0};
    // The start date is printed because 3 July lies after the date passed in. When both dates are
    // equal, as in the next check, that part disappears.
    EXPECT_EQ(SupplyVariationLine(variation, kDate).Std(), "Axis 50% ONE TIME Change = -20% Starting 3 July 1941");
    variation.oneTime = false;
    EXPECT_EQ(SupplyVariationLine(variation, variation.date).Std(), "Axis 50% Change = -20%");

    AirAvailabilityChange change;
    change.date = kDate;
    // The list stores plain integers, so unit pointers are cast on the way in and have to be cast
    // back to be used.
    change.units.ListAppend(reinterpret_cast<std::intptr_t>(oob.fighters));
    EXPECT_EQ(AirAvailabilityLine(change).Std(), "Axis " + date + " AVAIL JG 51, VIII Korps");
    change.available = false;
    // The second unit is not named; it only adds the trailing ", ...".
    change.units.ListAppend(reinterpret_cast<std::intptr_t>(&oob.rifles));
    EXPECT_EQ(AirAvailabilityLine(change).Std(), "Axis " + date + " NOAVAIL JG 51, VIII Korps, ...");

    Strategy strategy;
    strategy.name.AssignText("Summer");
    strategy.side = 0;
    strategy.date = kDate;
    Operation operation;
    operation.name.AssignText("Kiev");
    operation.reinforcements.Append(Reinforcement{});
    strategy.operations.Append(operation);
    // The same operation is appended twice, and the strategy line counts both entries without
    // looking for duplicates.
    strategy.operations.Append(operation);
    EXPECT_EQ(StrategyLine(strategy).Std(), "Russian: Summer " + date + " (2 Operations)");
    EXPECT_EQ(OperationLine(operation).Std(), "Kiev (1 Reinforcements)");

    CorpsAttachment attachment{oob.fighters, oob.korps.get(), oob.korps.get()};
    EXPECT_EQ(AttachmentLine(attachment).Std(), "JG 51 => VIII Korps");
    EXPECT_EQ(AttachableLine(*oob.fighters).Std(), "JG 51 => VIII Korps");
    // The korps has no parent, so its line is the bare name without an arrow.
    EXPECT_EQ(AttachableLine(*oob.korps).Std(), "VIII Korps");
}

class UnitsListsTest : public FrameTest {
protected:
    GameState& StartDemo()
    {
        MakeFrame();
        // ASSERT_TRUE would not compile here, since it returns without a value and this method
        // returns a reference.
        EXPECT_TRUE(StartDemoBattle());
        return *frame->Game;
    }
    // Refused commands leave their message in pane 0, so tests read the reason from here.
    std::string Status() { return frame->StatusBar->GetPaneText(0).Std(); }
    // A copy of the side's first unit on the map.
    Unit FirstUnitOf(GameState& game, int side)
    {
        for (int x = 0; x < game.map.columns; ++x)
            for (int y = 0; y < game.map.rows; ++y)
                for (const Unit& unit : game.HexStackCell(x, y))
                    if (unit.UnitSide() == side) return unit;
        // A default unit means that the side has nothing on the map; callers that need a real one
        // check type for null.
        return Unit{};
    }
};

TEST_F(UnitsListsTest, ScheduledReinforcementsScrollAndShowTheirUnits)
{
    GameState& game = StartDemo();
    const int side = game.turnState.sideToMove;
    // Drops the scenario's own reinforcements so that the line counts below depend only on this
    // test's two.
    FreeReinforcementList(game.reinforcements);
    Reinforcement event;
    event.date = game.turnState.date;
    // A day before the current date makes the event overdue, which gives its line the leading
    // star.
    event.date.AddHours(-24);
    event.probability = 60;
    event.group.column = 2;
    event.group.row = 3;
    event.group.units.Append(FirstUnitOf(game, side));
    event.group.units.Append(FirstUnitOf(game, side));
    // The event is reused for the other side below, so this relies on the list keeping its own
    // copy; the counter list must still show two units.
    AppendReinforcement(game.reinforcements, event);
    // The other side's reinforcement is hidden under its fog.
    event.group.units.Clear();
    event.group.units.Append(FirstUnitOf(game, 1 - side));
    AppendReinforcement(game.reinforcements, event);
    game.fogOfWar[1 - side] = true;

    // Registered ahead of the command because the schedule dialog opens this one from within its
    // own script, at the double-click.
    hb().ExpectDialog("CounterListDialog", [](Dialog& d) {
        auto& counters = static_cast<CounterListDialog&>(d);
        EXPECT_EQ(counters.Counters().GetCount(), 2);
        d.UserPress(IDOK);
    });
    hb().ExpectDialog("ScheduleDialog", [&](Dialog& d) {
        auto& schedule = static_cast<ScheduleDialog&>(d);
        // Two events were appended, but only the moving side's may be listed.
        ASSERT_EQ(schedule.EventList().GetCount(), 1);
        const std::string line = schedule.EventList().GetText(0).Std();
        EXPECT_EQ(line.rfind("* ", 0), 0u) << line;
        // The probability was set to 60, yet the line must show question marks in its place.
        EXPECT_NE(line.find(" (?\?) at (2, 3) "), std::string::npos) << line;
        EXPECT_NE(line.find(", ..."), std::string::npos) << line;
        // One click scrolls the map to the event's hex; the double-click further down opens its
        // units.
        schedule.EventList().UserClick(0);
        EXPECT_EQ(frame->Map->HotSpot().column, 2);
        EXPECT_EQ(frame->Map->HotSpot().row, 3);
        schedule.EventList().UserDoubleClick(0);
        d.UserPress(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_UNITS_SCHEDULED, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
}

TEST_F(UnitsListsTest, AirAvailabilityOpensTheUnitList)
{
    GameState& game = StartDemo();
    const Unit unit = FirstUnitOf(game, 0);
    ASSERT_NE(unit.type, nullptr);
    FreeAirChangeList(game.airChanges);
    // Availability is left at its default, which the expected text shows to be AVAIL.
    AirAvailabilityChange change;
    change.units.ListAppend(reinterpret_cast<std::intptr_t>(unit.type));
    AppendAirAvailabilityChange(game.airChanges, change);
    hb().ExpectDialog("UnitListDialog", [](Dialog& d) { d.UserPress(IDOK); });
    hb().ExpectDialog("AirAvailDialog", [&](Dialog& d) {
        auto& air = static_cast<AirAvailDialog&>(d);
        ASSERT_EQ(air.EventList().GetCount(), 1);
        // The space before AVAIL matters: without it a NOAVAIL line would match as well.
        EXPECT_NE(air.EventList().GetText(0).Std().find(" AVAIL " + unit.type->name.Std()), std::string::npos);
        air.EventList().UserDoubleClick(0);
        d.UserPress(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_UNITS_AIR_AVAILABILITY, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
}

TEST_F(UnitsListsTest, CorpsAttachmentsReplaceAndRefuseTheDefault)
{
    GameState& game = StartDemo();
    const int side = game.turnState.sideToMove;
    IntList children, parents;
    game.ListAttachmentCandidates(side, children, parents);
    OobNode* organization = nullptr;
    // Candidates are node pointers stored as integers and may be single units; AsOrganization
    // returns null for those, so the first real organization is taken.
    for (const auto c : children)
        if (!organization && reinterpret_cast<OobNode*>(c)->AsOrganization()) organization = reinterpret_cast<OobNode*>(c);
    ASSERT_NE(organization, nullptr);
    // Two more corps of its nation to attach it to.
    auto corps = [&](const char* name) {
        // The new corps copy the nation of the organization and the level of its present parent,
        // so they are comparable to its home.
        auto* c = new OobOrganization(organization->nation, organization->parent->level, nullptr);
        c->name.AssignText(name);
        return game.oob.AppendEntry(c);
    };
    OobNode* first = corps("First Corps");
    OobNode* second = corps("Second Corps");
    // Has to be saved before the dialog runs, because attaching changes the parent pointer at
    // once.
    OobNode* home = organization->parent;
    FreeHexValueList(game.corpsAttachments);

    hb().ExpectDialog("CorpsAttachDialog", [&](Dialog& d) {
        auto& corps = static_cast<CorpsAttachDialog&>(d);
        // Calls the dialog's method directly, which spares the test from finding the right lines
        // in its lists.
        corps.AddAttachment(organization, first);
        EXPECT_EQ(organization->parent, first);
        // A second target replaces the attachment: the old parent is still its home.
        corps.AddAttachment(organization, second);
        ASSERT_EQ(game.corpsAttachments.Count(), 1u);
        // The old parent must stay the original home, not the first corps, or undoing the
        // attachment would lead to the wrong place.
        EXPECT_EQ(game.corpsAttachments.Head()->value.oldParent, home);
        EXPECT_EQ(game.corpsAttachments.Head()->value.newParent, second);
        ASSERT_EQ(corps.AttachmentList().GetCount(), 1);
        EXPECT_EQ(corps.AttachmentList().GetText(0).Std(), organization->name.Std() + " => " + second->name.Std());
        // The same attachment again, and the home parent, are the default.
        hb().ExpectMessageBox("Corps Attachment Message", IDOK);
        corps.AddAttachment(organization, second);
        EXPECT_EQ(game.corpsAttachments.Count(), 1u);
        hb().ExpectMessageBox("Corps Attachment Message", IDOK);
        corps.AddAttachment(organization, home);
        EXPECT_TRUE(game.corpsAttachments.Empty());
        EXPECT_EQ(corps.AttachmentList().GetCount(), 0);
        EXPECT_EQ(organization->parent, home);
        // Still counts as changed although the organization ended up where it began, and the frame
        // is marked modified accordingly.
        EXPECT_TRUE(corps.Changed());
        d.UserPress(IDOK);
    });
    // Corps attachments depend on the time: the refusal test below sets noon and is turned away,
    // so midnight and the movement phase are set before the command.
    game.turnState.date.hour = 0;
    game.turnState.phase = MovementPhase;
    frame->RecordNotifications(true);
    frame->SendMessage(WM_COMMAND, ID_UNITS_CORPS_ATTACHMENTS, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
    ASSERT_EQ(hb().messageBoxes.size(), 2u);
    EXPECT_EQ(hb().messageBoxes[0].text, "Corps Attachment is the default");
    // Three accepted changes in the dialog lead to a single notification.
    EXPECT_EQ(frame->Notifications(), std::vector<std::string>{"NotifyCorpsAttachment"});
    EXPECT_TRUE(frame->ModifiedFlag);
}

TEST_F(UnitsListsTest, RefusalsComeInTheirOrder)
{
    GameState& game = StartDemo();
    const int side = game.turnState.sideToMove;
    // Noon keeps the time refusal in force in all three steps, so it can only surface once the
    // other two obstacles are gone.
    game.turnState.date.hour = 12;
    // Each step removes the obstacle that was reported before it: remote control, then fog, then
    // the time. A null text means that deception units are not refused at that step, so the
    // command is not sent there.
    struct Step {
        bool remote, fog;
        const char* corps;
        const char* deception;
    } steps[] = {
        {true, true, "Cannot manage Corps Attachments while under remote control",
         "Cannot deploy Deception Units while under remote control"},
        {false, true, "Cannot manage Corps Attachments for side under Fog-Of-War",
         "Cannot deploy Deception Units for side under Fog-Of-War"},
        {false, false, "Corps Attachments are not possible at this time", nullptr},
    };
    for (const Step& s : steps) {
        if (s.remote) {
            ASSERT_TRUE(frame->StartPbemMode());
            // Making the other side local puts the side to move under remote control.
            frame->SetLocalSide(1 - side);
        }
        game.fogOfWar[side] = s.fog;
        frame->SendMessage(WM_COMMAND, ID_UNITS_CORPS_ATTACHMENTS, 0);
        EXPECT_EQ(Status(), s.corps);
        if (s.deception) {
            frame->SendMessage(WM_COMMAND, ID_UNITS_DECEPTION, 0);
            EXPECT_EQ(Status(), s.deception);
        }
        if (s.remote) {
            // No dialog opens: an unscripted one would fail the test.
            frame->SendMessage(WM_COMMAND, ID_UNITS_RELEASES, 0);
            EXPECT_EQ(Status(), "Cannot show releases while under remote control");
            // Restores the local side and leaves the mode, so that the next step is no longer
            // stopped by remote control.
            frame->SetLocalSide(side);
            EXPECT_TRUE(frame->LeaveMode());
        }
    }
    // With nothing in the way the dialog opens; Cancel changes nothing.
    hb().ExpectDialog("DeceptionDialog", [](Dialog& d) {
        // Deploy stays disabled as long as no unit has been selected.
        EXPECT_FALSE(d.GetControl(DeceptionDialog::kDeploy)->IsWindowEnabled());
        d.UserPress(IDCANCEL);
    });
    // Starting the demo may already have set the flag, so it is reset to make the last check speak
    // for this dialog alone.
    frame->ModifiedFlag = false;
    frame->SendMessage(WM_COMMAND, ID_UNITS_DECEPTION, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
    EXPECT_FALSE(frame->ModifiedFlag);
}

TEST_F(UnitsListsTest, StrategiesOpenTheirOperationsAndScrollToAReinforcement)
{
    GameState& game = StartDemo();
    FreeStrategyList(game.strategies);
    Strategy strategy;
    strategy.name.AssignText("Summer");
    strategy.side = game.turnState.sideToMove;
    strategy.date = game.turnState.date;
    // Hold stays without reinforcements and Attack gets one, so the two lines can be told apart by
    // their counts.
    Operation hold, attack;
    hold.name.AssignText("Hold");
    attack.name.AssignText("Attack");
    Reinforcement event;
    event.group.column = 4;
    event.group.row = 5;
    event.group.units.Append(FirstUnitOf(game, strategy.side));
    attack.reinforcements.Append(event);
    strategy.operations.Append(hold);
    strategy.operations.Append(attack);
    // The node is kept because the decision checks at the end compare the returned operation with
    // the ones stored in it.
    StrategyList::Node* node = AppendStrategy(game.strategies, strategy);

    // Command 609: the strategy, its operations, then the reinforcement's line.
    hb().ExpectDialog("ViewOperationDialog", [&](Dialog& d) {
        auto& view = static_cast<ViewOperationDialog&>(d);
        // Current gives the open dialog during its run and must be null again once it has closed.
        EXPECT_EQ(ViewOperationDialog::Current(), &view);
        ASSERT_EQ(view.EventList().GetCount(), 1);
        view.EventList().UserClick(0);
        EXPECT_EQ(frame->Map->HotSpot().column, 4);
        EXPECT_EQ(frame->Map->HotSpot().row, 5);
        d.UserPress(IDOK);
    });
    hb().ExpectDialog("ViewStrategyDialog", [](Dialog& d) {
        auto& view = static_cast<ViewStrategyDialog&>(d);
        EXPECT_EQ(view.EventList().GetText(1).Std(), "Attack (1 Reinforcements)");
        view.EventList().UserDoubleClick(1);
        d.UserPress(IDOK);
    });
    hb().ExpectDialog("StrategyDialog", [](Dialog& d) {
        auto& strategies = static_cast<StrategyDialog&>(d);
        ASSERT_EQ(strategies.EventList().GetCount(), 1);
        // The first line is selected without a click.
        EXPECT_EQ(strategies.EventList().GetCurSel(), 0);
        strategies.EventList().UserDoubleClick(0);
        d.UserPress(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_UNITS_STRATEGY, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
    EXPECT_EQ(ViewOperationDialog::Current(), nullptr);

    // At a decision point the line selected at close is the operation chosen.
    hb().ExpectDialog("ViewStrategyDialog", [](Dialog& d) {
        static_cast<ViewStrategyDialog&>(d).EventList().UserClick(1);
        d.UserPress(IDCANCEL);
    });
    EXPECT_EQ(frame->ViewStrategyDecision(node), &node->value.operations.Tail()->value);
    hb().ExpectDialog("ViewStrategyDialog", [](Dialog& d) { d.UserPress(IDOK); });
    EXPECT_EQ(frame->ViewStrategyDecision(node), &node->value.operations.Head()->value);
}

TEST_F(UnitsListsTest, ASelectedReleaseHighlightsAndScrollsToItsUnits)
{
    GameState& game = StartDemo();
    const Unit unit = FirstUnitOf(game, game.turnState.sideToMove);
    ASSERT_NE(unit.type, nullptr);
    OobOrganization* organization = unit.type->parent;
    ASSERT_NE(organization, nullptr);
    FreeReleaseList(game.releases);
    Release release;
    release.date = game.turnState.date;
    release.organization = organization;
    release.triggered = true;
    AppendRelease(game.releases, release);
    // Computed from the same organization before the command, so the scroll target does not depend
    // on where the demo places its units.
    const Pair centre = game.UnitsCentreHex(organization);
    hb().ExpectDialog("ReleaseDialog", [&](Dialog& d) {
        auto& releases = static_cast<ReleaseDialog&>(d);
        ASSERT_EQ(releases.EventList().GetCount(), 1);
        // The T comes from the triggered flag set above.
        EXPECT_NE(releases.EventList().GetText(0).Std().find("%T) "), std::string::npos);
        releases.EventList().UserClick(0);
        EXPECT_EQ(releases.SelectedEntry(), organization);
        EXPECT_EQ(frame->Map->HotSpot().column, centre.x);
        EXPECT_EQ(frame->Map->HotSpot().row, centre.y);
        // A double-click closes this dialog by itself, so the script needs no button press.
        releases.EventList().UserDoubleClick(0);
        EXPECT_TRUE(d.IsEnded());
    });
    frame->SendMessage(WM_COMMAND, ID_UNITS_RELEASES, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
}

TEST_F(UnitsListsTest, InfoRemovedUnitsShowsTheirCounters)
{
    GameState& game = StartDemo();
    Unit unit = FirstUnitOf(game, 0);
    // Only the copy goes into rail mode; the unit on the map keeps its status.
    unit.SetStatus(StatusRailMode);
    FreeUnitList(game.removedUnits);
    game.removedUnits.Append(unit);
    hb().ExpectDialog("CounterListDialog", [&](Dialog& d) {
        auto& counters = static_cast<CounterListDialog&>(d);
        ASSERT_EQ(counters.Counters().GetCount(), 1);
        EXPECT_EQ(counters.Counters().GetText(0).Std(), CounterLine(unit).Std());
        // The line above compares two results of the same formatting, so this one checks the rail
        // mode mark as literal text.
        EXPECT_NE(CounterLine(unit).Std().find(" (R)"), std::string::npos);
        d.UserPress(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_INFO_REMOVED_UNITS, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
    EXPECT_EQ(game.removedUnits.Count(), 1u);
}

TEST_F(UnitsListsTest, ADeceptionUnitDeploysAtTheHotSpot)
{
    GameState& game = StartDemo();
    const int side = game.turnState.sideToMove;
    // The side's first unit on the map, made a deception unit, deploys on its own hex.
    Pair at{-1, -1};
    // Both loop conditions test at.x, so the first hit ends the whole search. Only the top unit of
    // each stack is considered.
    for (int x = 0; x < game.map.columns && at.x < 0; ++x)
        for (int y = 0; y < game.map.rows && at.x < 0; ++y)
            if (!game.HexStackCell(x, y).Empty() && game.HexStackCell(x, y).Head()->value.UnitSide() == side)
                at = Pair{x, y};
    ASSERT_NE(at.x, -1);
    Unit& unit = game.HexStackCell(at.x, at.y).Head()->value;
    // The flag belongs to the type, so other units sharing it become deception units as well;
    // hence the list is checked for at least one line, not exactly one.
    unit.type->flags |= OobFlagDeception;
    // Clears used movement and the fixed and broken states, so that whatever the demo set cannot
    // influence the deployment.
    unit.usedMovement = 0;
    unit.ClearStatus(StatusFixed | StatusBroken);
    const size_t before = game.HexStackCell(at.x, at.y).Count();
    // Deployment goes to the map's hot spot, so that has to be on the unit's hex before the dialog
    // opens.
    frame->GoToHex(at.x, at.y, false);
    hb().ExpectDialog("DeceptionDialog", [&](Dialog& d) {
        auto& deception = static_cast<DeceptionDialog&>(d);
        ASSERT_GE(deception.AvailableList().GetCount(), 1);
        // The unit is read here, before Deploy takes it out of the stack that the reference points
        // into.
        EXPECT_EQ(deception.AvailableList().GetText(0).Std(),
                  game.CombinedUnitName(unit).Std() + ", " + unit.type->parent->name.Std() +
                      HexMap::LocationText(at.x, at.y).Std());
        EXPECT_FALSE(deception.DeployedList().IsWindowEnabled()) << "no redeployment before midnight";
        deception.AvailableList().UserClick(0);
        EXPECT_TRUE(d.GetControl(DeceptionDialog::kDeploy)->IsWindowEnabled());
        d.UserPress(DeceptionDialog::kDeploy);
        EXPECT_TRUE(d.IsEnded());
    });
    // Turned on only after GoToHex, so the recorded list covers the command alone.
    frame->RecordNotifications(true);
    frame->SendMessage(WM_COMMAND, ID_UNITS_DECEPTION, 0);
    EXPECT_EQ(hb().PendingScripts(), 0u);
    // The unit moves rather than being copied: the stack loses one and the hex's deception cell
    // gains one.
    EXPECT_EQ(game.HexStackCell(at.x, at.y).Count(), before - 1);
    EXPECT_EQ(game.DeceptionUnitCell(at.x, at.y).Count(), 1u);
    EXPECT_EQ(frame->Notifications(), (std::vector<std::string>{"NotifyHexChanged", "NotifyHexChanged"}));
    EXPECT_TRUE(frame->ModifiedFlag);
}
