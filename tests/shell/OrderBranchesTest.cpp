// Branches of the orders beside the road's main paths: undo in a network
// game, Combine/Breakdown with and without Alt, the Damage Bridge command's
// ways out, repeated fire that stops with its target, an assault only part
// of the selection can join, and a carpet strike whose target scatters.

#include <gtest/gtest.h>

#include <algorithm>

#include "OrdersFixture.h"
#include "model/Oob.h"
#include "model/Random.h"
#include "shell/MenuIds.h"
#include "shell/ReportDialog.h"

namespace {

using OrderBranchesTest = OrdersTest;

// Reports the enemy's answering fire may bring.
void AnswerReports(int n = 4)
{
    for (int i = 0; i < n; ++i) Headless().ExpectDialog("ReportOKDialog", [](Dialog& d) { d.UserPress(IDOK); });
}

TEST_F(OrderBranchesTest, UndoIsRefusedInANetworkGame)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kRoadX, kRoadY, 2);
    Command(f, ID_STEP_UP_RIGHT);
    ASSERT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 0);
    f.PlayIn(ModeFrame::ModeHost);
    Command(f, ID_CMD_UNDO_LAST_MOVEMENT);
    EXPECT_EQ(Pane0(f), "No movement undo when using modems");
    EXPECT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 0);
    f.PlayIn(ModeFrame::ModeNone);
}

TEST_F(OrderBranchesTest, CombineTakesTheSelectionAndWithAltTheWholeHex)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kRoadX, kRoadY, 2);
    Command(f, ID_CMD_COMBINE_BREAKDOWN);
    EXPECT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 1) << Pane0(f);
    EXPECT_EQ(f.HexInfo->UnitList().GetSelCount(), 1) << "the combined unit stays selected";
    EXPECT_TRUE(f.ModifiedFlag);

    // With Alt nothing need be selected: every unit of the hex goes.
    RemoteFrame& g = StartOrdersBattle();
    Select(g, kRoadX, kRoadY, 0);
    app->SetKeyState(VK_MENU, true);
    Command(g, ID_CMD_COMBINE_BREAKDOWN);
    app->SetKeyState(VK_MENU, false);
    EXPECT_EQ(g.Game->UnitCountInHex(kRoadX, kRoadY), 1) << Pane0(g);
    EXPECT_TRUE(g.ModifiedFlag);
}

TEST_F(OrderBranchesTest, DamageBridgeWantsABridgeOrDitchThenAnEngineer)
{
    RemoteFrame& f = StartOrdersBattle();
    Select(f, kRoadX, kRoadY, 2);
    Command(f, ID_ENG_DAMAGE_BRIDGE);
    EXPECT_EQ(Pane0(f), "No valid bridge or AT ditch exists adjacent to current Hot Spot hex");
    EXPECT_EQ(std::count(hb().modalDialogs.begin(), hb().modalDialogs.end(), "Bridge Damage Dialog"), 0);

    // A ditch on the lower hexside: the dialog opens, and Cancel changes nothing.
    f.Game->antiTankDitches.At(kRoadX, kRoadY).AddDirections(Direction(Direction::Down));
    hb().ExpectDialog("Bridge Damage Dialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
    Command(f, ID_ENG_DAMAGE_BRIDGE);
    EXPECT_EQ(hb().PendingScripts(), 0u);
    EXPECT_FALSE(f.ModifiedFlag);
    // Infantry cannot do it: the battle says why.
    hb().ExpectDialog("Bridge Damage Dialog", [](Dialog& d) { d.UserPress(IDOK); });
    Command(f, ID_ENG_DAMAGE_BRIDGE);
    EXPECT_EQ(Pane0(f), "No valid engineer units have been selected for damage");
    EXPECT_FALSE(f.ModifiedFlag);

    // A pioneer company tries, spending its movement, and the hex is told.
    auto* pioneers = dynamic_cast<OobUnit*>(f.Game->oob.FindOobById(1141));
    ASSERT_NE(pioneers, nullptr);
    AppendUnitCopy(f.Game->HexStackCell(kRoadX, kRoadY), Unit::UnitFromType(pioneers));
    Select(f, kRoadX, kRoadY, 0);
    f.HexInfo->UnitList().SetSel(2, true);
    f.ClearNotifications();
    hb().ExpectDialog("Bridge Damage Dialog", [](Dialog& d) { d.UserPress(IDOK); });
    AnswerReports();
    Command(f, ID_ENG_DAMAGE_BRIDGE);
    const Unit* engineer = f.Game->UnitAtPosition(kRoadX, kRoadY, 3);
    ASSERT_NE(engineer, nullptr);
    EXPECT_GT(engineer->usedMovement, 0) << Pane0(f);
    ASSERT_FALSE(f.Notifications().empty());
    EXPECT_EQ(f.Notifications().front(), "NotifyHexChanged");
    EXPECT_TRUE(f.ModifiedFlag);
}

// With Alt the battery fires on while the same target stands: a target that
// falls ends it after one shot, a battery fired out after two.
TEST_F(OrderBranchesTest, RepeatedFireStopsWithTheTargetOrTheFirer)
{
    struct Case {
        int targetStrength;
        int shots;
    };
    for (const Case c : {Case{1, 1}, Case{160, 2}}) {
        RemoteFrame& f = StartOrdersBattle();
        GlobalRandom().SetState(1);
        f.Game->FirstUnitInHex(kEnemyX, kEnemyY)->value.strength = c.targetStrength;
        Select(f, 21, 20, 1);
        int targetDialogs = 0;
        for (int i = 0; i < 4; ++i) hb().ExpectDialog("Target Dialog", [&](Dialog& d) {
            ++targetDialogs;
            d.UserPress(IDOK);
        });
        AnswerReports(8);
        f.ClearNotifications();
        f.MoveMode = false;
        app->SetKeyState(VK_MENU, true);
        OrderAt(f, kEnemyX, kEnemyY);
        app->SetKeyState(VK_MENU, false);
        EXPECT_EQ(targetDialogs, 1) << "one choice for every shot";
        EXPECT_EQ(std::count(f.Notifications().begin(), f.Notifications().end(), "NotifyFireResolved"), c.shots)
            << "target of " << c.targetStrength;
    }
}

TEST_F(OrderBranchesTest, AnAssaultOnlyPartOfTheStackCanJoinNamesWhoCannotAndTheOdds)
{
    RemoteFrame& f = StartOrdersBattle();
    const_cast<Unit*>(f.Game->UnitAtPosition(kInfantryX, kInfantryY, 2))->SetStatus(StatusDisrupted);
    Select(f, kInfantryX, kInfantryY, 2);
    hb().ExpectMessageBox("Assault Status", IDOK);
    AnswerReports();
    OrderAt(f, kEnemyX, kEnemyY);
    ASSERT_FALSE(hb().messageBoxes.empty());
    const std::string text = hb().messageBoxes.back().text;
    EXPECT_EQ(text.rfind("Cannot assault with Disrupted units\nAttacking at ", 0), 0u) << text;
    EXPECT_EQ(f.Game->DefendingHex, (Pair{kEnemyX, kEnemyY}));
    // The company that could go is committed, the disrupted one not.
    for (const Unit& u : f.Game->HexStackCell(kInfantryX, kInfantryY))
        EXPECT_EQ((u.phaseFlags & PhaseAttacking) != 0, !u.HasStatus(StatusDisrupted)) << u.type->id;
}

// A heavy bomber's target may scatter: the hot spot goes to the hex the
// bombs fall on, and a carpet never asks which unit (the hex holds two).
TEST_F(OrderBranchesTest, ACarpetStrikeFallsWhereItsTargetScatteredAndAsksForNoTarget)
{
    RemoteFrame& f = StartOrdersBattle();
    auto* division = dynamic_cast<OobOrganization*>(f.Game->oob.FindOobById(1200));
    ASSERT_NE(division, nullptr);
    OobUnit bomber(division->nation, 5, division);
    bomber.unitClass = ClassHBO;
    bomber.hardAttack = 4, bomber.softAttack = 9, bomber.defence = 2;
    Unit air = Unit::UnitFromType(&bomber);
    air.strength = 12;
    AppendUnitCopy(f.Game->airUnits, air);
    const struct {
        std::uint32_t state;
        HexCoord fallsOn;
        const char* reportStart;
    } rows[] = {
        {0, {kEnemyX - 1, kEnemyY + 1}, "Air strike on empty or unspotted hex"},
        {1000, {kEnemyX, kEnemyY}, "Target unit: "},
    };
    // The scatter's hex is picked by a clock-seeded draw: a still clock.
    SetRandomClock([] { return std::int32_t{7}; });
    for (const auto& row : rows) {
        f.PlaceHotSpot(kRoadX, kRoadY);
        f.Game->airUnits.Head()->value.status = 0;
        GlobalRandom().SetState(row.state);
        std::string report;
        hb().ExpectDialog("Air Mission Report", [&](Dialog& d) {
            report = d.GetDlgItemText(ReportDialog::kTextId).Std();
            d.UserPress(IDOK);
        });
        f.StartAirMission(kEnemyX, kEnemyY, 1);
        EXPECT_EQ(f.Map->HotSpot(), row.fallsOn) << row.state << ": " << f.Map->HotSpot().column << "," << f.Map->HotSpot().row;
        EXPECT_EQ(report.rfind(row.reportStart, 0), 0u) << report;
    }
    SetRandomClock(nullptr);
    EXPECT_EQ(std::count(hb().modalDialogs.begin(), hb().modalDialogs.end(), "Target Dialog"), 0);
    f.Game->airUnits.Clear();
}

}  // namespace
