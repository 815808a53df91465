// The dialogs of the orders (artillery list, fire type, hexsides, selection,
// air support) and the events a move sets off, on the small orders battle.

#include <gtest/gtest.h>

#include <algorithm>

#include "OrdersFixture.h"
#include "model/Oob.h"
#include "shell/ArtDialog.h"
#include "shell/EngineerDialogs.h"
#include "shell/FireDialogs.h"
#include "shell/MenuIds.h"

namespace {

using OrderDialogsTest = OrdersTest;

// Hex of the Axis battery, three columns west of the Russian pair at (24, 20). The fixture header
// names the other stacks but not this one.
constexpr int kArtilleryX = 21, kArtilleryY = 20;

// While the dialog is open a map order goes to the listed battery instead of the stack at the hot
// spot. The test selects the road stack on purpose, so an order that went by the hot spot would
// move that stack and fail the unit count.
TEST_F(OrderDialogsTest, TheArtilleryDialogListsTheBatteryAndFiresAtTheOrderHex)
{
    RemoteFrame& f = StartOrdersBattle();
    ASSERT_TRUE(f.ArtilleryDialog && f.ArtilleryDialog->IsCreated());
    EXPECT_FALSE(f.ArtilleryDialog->IsWindowVisible());
    Command(f, ID_CMD_ARTILLERY_DIALOG);
    ASSERT_TRUE(f.ArtilleryDialog->IsWindowVisible()) << Pane0(f);
    ArtilleryListBox& list = f.ArtilleryDialog->List();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetText(0), String("I Artillery Battalion at (21, 20)"));
    EXPECT_FALSE(list.IsItemMarked(0)) << "the Russians are in range";
    EXPECT_FALSE(f.IsMoveMode());

    // A right click fires the battery, whatever the hot spot.
    Select(f, kRoadX, kRoadY, 2);
    hb().ExpectDialog("Target Dialog", [](Dialog& d) { d.UserPress(IDOK); });
    // Four answers are queued but one report is expected. The spares keep an additional report
    // from going unanswered, and the count below is what pins the number to one.
    for (int i = 0; i < 4; ++i) hb().ExpectDialog("Fire Report", [](Dialog& d) { d.UserPress(IDOK); });
    OrderAt(f, kEnemyX, kEnemyY);
    EXPECT_EQ(std::count(hb().modalDialogs.begin(), hb().modalDialogs.end(), "Fire Report"), 1) << Pane0(f);
    // Select put the hot spot on the road; firing from the list has brought it to the battery's
    // own hex.
    EXPECT_EQ(f.Map->HotSpot(), (HexCoord{kArtilleryX, kArtilleryY}));
    EXPECT_EQ(f.Game->UnitCountInHex(kRoadX, kRoadY), 2) << "no move";
    // It fires while its movement points last; fired out, the list empties,
    // hides itself and gives back move mode.
    for (int i = 0; i < 10 && f.ArtilleryDialog->IsWindowVisible(); ++i) {
        // Each round needs fresh answers, since one order may open one Target Dialog and some
        // reports. The limit of ten rounds makes a dialog that stays open fail the checks below
        // instead of looping without end.
        hb().ExpectDialog("Target Dialog", [](Dialog& d) { d.UserPress(IDOK); });
        for (int k = 0; k < 4; ++k) hb().ExpectDialog("Fire Report", [](Dialog& d) { d.UserPress(IDOK); });
        OrderAt(f, kEnemyX, kEnemyY);
    }
    EXPECT_FALSE(f.ArtilleryDialog->IsWindowVisible());
    EXPECT_EQ(f.ArtilleryDialog->List().GetCount(), 0);
    EXPECT_TRUE(f.IsMoveMode());
}

// Three ways the dialog is closed or kept shut: OK, a change of phase, and a command that finds
// nothing to list or comes in the wrong phase. The refusals leave their reason in the first status
// pane.
TEST_F(OrderDialogsTest, OkHidesTheArtilleryDialogAndTheNextPhaseToo)
{
    RemoteFrame& f = StartOrdersBattle();
    Command(f, ID_CMD_ARTILLERY_DIALOG);
    ASSERT_TRUE(f.ArtilleryDialog->IsWindowVisible());
    f.ArtilleryDialog->UserPress(IDOK);
    EXPECT_FALSE(f.ArtilleryDialog->IsWindowVisible());
    EXPECT_EQ(f.ArtilleryDialog->GetSelectedArtillery(), nullptr);
    EXPECT_TRUE(f.IsMoveMode());

    Command(f, ID_CMD_ARTILLERY_DIALOG);
    // The hook is called directly, so no whole phase has to be played. It must empty the list as
    // well as hide the window, which HasUnits checks.
    f.PhaseHook();
    EXPECT_FALSE(f.ArtilleryDialog->IsWindowVisible());
    EXPECT_FALSE(f.ArtilleryDialog->HasUnits());

    // A battery still to set up is not listed.
    f.Game->FirstUnitInHex(kArtilleryX, kArtilleryY)->value.SetStatus(StatusBoatsOrSetUp);
    Command(f, ID_CMD_ARTILLERY_DIALOG);
    EXPECT_EQ(Pane0(f), "No artillery units available");
    // With Manual Defensive Fire on it waits for a fire phase.
    f.Game->SetOptionalRules(f.Game->optionalRules | RuleManualDefensiveFire);
    // The battery is still setting up, so the list would be empty here too. Getting this message
    // shows that the phase refusal takes precedence over the one for an empty list.
    Command(f, ID_CMD_ARTILLERY_DIALOG);
    EXPECT_EQ(Pane0(f), "Artillery dialog only available in fire phase");
}

// ChooseFireType returns true when the fire may go ahead and leaves the chosen kind in FireType: 0
// for normal fire, 2 after the mines button. It returns false only when the player cancels in the
// cases tried here.
TEST_F(OrderDialogsTest, TheFireTypeDialogOffersOnlyWhatTheUnitsCarry)
{
    RemoteFrame& f = StartOrdersBattle();
    f.UseAlternateFire = true;
    int infantry = 1;
    EXPECT_TRUE(f.ChooseFireType(&infantry, 1, kInfantryX, kInfantryY)) << "no special ammunition: no dialog";
    EXPECT_EQ(f.FireType, 0);

    // Index 1 is the Axis side, as in SetSideNames. Only mines are granted, so the chemical button
    // has to stay disabled while the mines button is enabled.
    f.Game->artilleryMineLimit[1] = 2;
    int battery = 1;
    // Both flags start at the opposite of what is expected, so a callback that never ran would
    // fail both checks.
    bool chemical = true, mines = false;
    std::vector<const Surface*> pictures;
    hb().ExpectDialog("Alternative Fire Dialog", [&](Dialog& d) {
        chemical = d.GetControl(AltFireDialog::kChemicalButton)->IsWindowEnabled();
        mines = d.GetControl(AltFireDialog::kMinesButton)->IsWindowEnabled();
        const unsigned ids[] = {AltFireDialog::kNormalButton, AltFireDialog::kChemicalButton,
                                AltFireDialog::kMinesButton, IDCANCEL};
        for (unsigned id : ids)
            pictures.push_back(d.GetItem<Button>(id)->GetImage());
        d.UserPress(AltFireDialog::kMinesButton);
    });
    EXPECT_TRUE(f.ChooseFireType(&battery, 1, kArtilleryX, kArtilleryY));
    EXPECT_FALSE(chemical);
    EXPECT_TRUE(mines);
    EXPECT_EQ(f.FireType, 2);
    // Each button shows its own picture, small enough for it.
    ASSERT_EQ(pictures.size(), 4u);
    // The surfaces are looked at after the dialog has closed, so they have to outlive it. Counting
    // each pointer in the whole list proves that no two buttons share a picture.
    for (const Surface* p : pictures) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Width(), 16);
        EXPECT_EQ(p->Height(), 16);
        EXPECT_EQ(std::count(pictures.begin(), pictures.end(), p), 1);
    }

    hb().ExpectDialog("Alternative Fire Dialog", [](Dialog& d) { d.UserPress(IDCANCEL); });
    EXPECT_FALSE(f.ChooseFireType(&battery, 1, kArtilleryX, kArtilleryY)) << "Cancel ends the fire mission";
}

// The six buttons have consecutive ids running clockwise from Up: Up is offset 0, UpRight 1,
// DownRight 2, Down 3, DownLeft 4, UpLeft 5. A dialog enables the allowed hexsides and checks the
// first of them in that order, so OK without a click already gives a choice.
TEST_F(OrderDialogsTest, TheBridgeDialogsEnableTheirHexsidesAndCheckTheFirstFromUp)
{
    RemoteFrame& f = StartOrdersBattle();
    const DirectionSet allowed(Direction::DownRight | Direction::UpLeft);
    BridgeBuildDialog build("BridgeBuildDialog", &f, allowed);
    Names enabled;
    hb().ExpectDialog("Bridge Build Dialog", [&](Dialog& d) {
        for (unsigned id = kFirstHexsideButton; id < kFirstHexsideButton + 6; ++id)
            if (d.GetControl(id)->IsWindowEnabled()) enabled.push_back(std::to_string(id));
        EXPECT_EQ(d.IsDlgButtonChecked(kFirstHexsideButton + 2), 1);
        d.UserPress(IDOK);
    });
    EXPECT_EQ(build.DoModal(), IDOK);
    // With the first button at 101, DownRight is 101 + 2 = 103 and UpLeft is 101 + 5 = 106.
    // DownRight comes first from Up, so it is the one checked and returned.
    EXPECT_EQ(enabled, (Names{"103", "106"}));
    EXPECT_EQ(build.Chosen(), Direction(Direction::DownRight));

    // The heavy bridge east of the road at (18, 15), already damaged; a ditch on the Down side.
    constexpr int bx = 18, by = 15;
    // Guards the scenario data: without a bridge exit here, the disabled UpRight button below
    // would prove nothing about damage.
    ASSERT_TRUE(f.Game->HexHasBridgeExit(bx, by));
    f.Game->bridgeDamage.At(bx, by) = DirectionSet(Direction::UpRight);
    f.Game->antiTankDitches.At(bx, by) = DirectionSet(Direction::Down);
    BridgeDamageDialog damage("BridgeDamageDialog", &f, f.Game.get(), bx, by);
    // Starts true, so the check for false also fails if the dialog never opened.
    bool upRight = true;
    hb().ExpectDialog("Bridge Damage Dialog", [&](Dialog& d) {
        upRight = d.GetControl(kFirstHexsideButton + 1)->IsWindowEnabled();
        EXPECT_EQ(d.IsDlgButtonChecked(kFirstHexsideButton + 3), 1);
        d.UserPress(IDOK);
    });
    EXPECT_EQ(damage.DoModal(), IDOK);
    EXPECT_FALSE(upRight) << "a damaged hexside stays disabled";
    // The ditch alone makes Down a valid target, and with UpRight ruled out it is the first one
    // left from Up.
    EXPECT_EQ(damage.Chosen(), Direction(Direction::Down));

    // Nothing to damage at the road stack.
    Select(f, kRoadX, kRoadY, 2);
    Command(f, ID_ENG_DAMAGE_BRIDGE);
    EXPECT_EQ(Pane0(f), "No valid bridge or AT ditch exists adjacent to current Hot Spot hex");
}

TEST_F(OrderDialogsTest, TheSelectionDialogStaysInsideTheWindowAndSelectsWhatItLeaves)
{
    RemoteFrame& f = StartOrdersBattle();
    f.MoveWindow(0, 0, 800, 600);
    // The cursor lies beyond the 800 by 600 window on both axes, so a dialog placed at the cursor
    // without being held back would break the right and bottom limits below.
    hb().SetCursorPosition(Point(1020, 760));
    Select(f, kInfantryX, kInfantryY, 2);
    Rect at;
    Names lines;
    hb().ExpectDialog("Selection Dialog", [&](Dialog& d) {
        at = d.GetWindowRect();
        auto* list = d.GetItem<ListBox>(SelectionDialog::kList);
        for (int i = 0; i < list->GetCount(); ++i) lines.push_back(list->GetText(i).Std());
        EXPECT_EQ(list->GetSelCount(), 2);
        // Rows 0 and 1 both start selected, copied from the hex list. The click leaves row 1
        // alone, and OK has to carry that back to the hex list.
        list->UserClick(1);  // only the second stays selected
        d.UserPress(IDOK);
    });
    Command(f, ID_SELECTION_DIALOG);
    const Rect frameRect = f.GetWindowRect();
    EXPECT_LE(at.right, frameRect.right);
    EXPECT_LE(at.bottom, frameRect.bottom);
    EXPECT_GE(at.left, 0);
    EXPECT_GE(at.top, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("[130 ", 0), 0u) << lines[0];
    EXPECT_EQ(f.HexInfo->UnitList().GetSelCount(), 1);
    EXPECT_TRUE(f.HexInfo->UnitList().GetSel(1));

    // No line left selected: no unit at the hot spot.
    hb().ExpectDialog("Selection Dialog", [](Dialog& d) {
        // Index -1 addresses every row of a multiple selection list box, so this clears them all.
        d.GetItem<ListBox>(SelectionDialog::kList)->SetSel(-1, false);
        d.UserPress(IDOK);
    });
    Command(f, ID_SELECTION_DIALOG);
    EXPECT_EQ(f.HexInfo->UnitList().GetSelCount(), 0);

    // Its symbols follow Settings/Graphical Unit Icons.
    for (const bool icons : {false, true}) {
        f.Map->SetGraphicalUnitIcons(icons);
        Select(f, kInfantryX, kInfantryY, 2);
        // Neither valid style is -1, so a dialog that did not open cannot pass for either setting.
        int style = -1;
        hb().ExpectDialog("Selection Dialog", [&](Dialog& d) {
            // The cast relies on the script's title: only the selection dialog may answer to it.
            style = static_cast<SelectionDialog&>(d).List().GetUnitListBoxStyle();
            d.UserPress(IDCANCEL);
        });
        Command(f, ID_SELECTION_DIALOG);
        EXPECT_EQ(style, icons ? 1 : 0);
    }
}

// The line draws on three objects: strength 12 and fatigue 30 come from the unit, the name, type
// text and 4/9/2 (hard attack, soft attack, defence) from its type, and the last name from the
// type's parent. CARPET goes with the heavy bomber class, while SINGLE USE and NIGHT come from the
// flags.
TEST_F(OrderDialogsTest, AnAirUnitLineNamesItsWordsInTheirOrderAndItsAncestors)
{
    RemoteFrame& f = StartOrdersBattle();
    OobOrganization wing(1, 3, nullptr);
    wing.name.AssignText("4th Air Wing");
    OobUnit bomber(1, 5, &wing);
    bomber.name.AssignText("II Bomber Group");
    bomber.typeText.AssignText("He 111");
    bomber.unitClass = ClassHBO;
    bomber.hardAttack = 4, bomber.softAttack = 9, bomber.defence = 2;
    bomber.flags = OobFlagSingleUse | OobFlagNightFlying;
    Unit air = Unit::UnitFromType(&bomber);
    air.strength = 12;
    air.fatigue = 30;
    EXPECT_EQ(AirUnitLine(*f.Game, air).Std(),
              "II Bomber Group (12 He 111 4/9/2 CARPET SINGLE USE NIGHT Fatigue 30, 4th Air Wing)");
}

// The record has no real hex to give, so its hex tells the interceptor: (-1, -1) stands for air
// units, the map's column and row counts for SAM units. Code that reads such a record must not use
// the pair as a map position.
TEST_F(OrderDialogsTest, AnInterceptionRecordNamesWhoInterceptedByItsHex)
{
    RemoteFrame& f = StartOrdersBattle();
    OobUnit fighter(1, 5, nullptr);
    fighter.unitClass = ClassFI;
    AppendUnitCopy(f.Game->airUnits, Unit::UnitFromType(&fighter));
    hb().ExpectMessageBox("Air Mission Report", IDOK);
    f.ReportAirInterception(1, true);
    EXPECT_EQ(f.LastAirRecordHex()[0], -1);
    EXPECT_EQ(f.LastAirRecordHex()[1], -1);
    EXPECT_EQ(hb().messageBoxes.back().text, "Air mission intercepted by enemy air units");
    // An intercepted mission still uses up the unit's flight.
    EXPECT_TRUE(f.Game->airUnits.Head()->value.HasStatus(StatusFlown));
    hb().ExpectMessageBox("Air Mission Report", IDOK);
    f.ReportAirInterception(1, false);
    EXPECT_EQ(f.LastAirRecordHex()[0], f.Game->map.columns);
    EXPECT_EQ(f.LastAirRecordHex()[1], f.Game->map.rows);
    EXPECT_EQ(f.LastReportRecord(), "Air mission intercepted by enemy SAM units");
    // The listed unit was built from the local fighter, so it must leave the game's list before
    // that object goes out of scope.
    f.Game->airUnits.Clear();
}

TEST_F(OrderDialogsTest, AMinedHexStopsTheRouteAndAnUnspottedOneSendsNoReport)
{
    RemoteFrame& f = StartOrdersBattle();
    // Mines in the town at the road's end: the last step sets them off.
    f.Game->SetHexFlags(kTownX, kTownY, HexMines3);
    Select(f, kRoadX, kRoadY, 2);
    hb().ExpectDialog("Mine Attack Report", [](Dialog& d) { d.UserPress(IDOK); });
    f.MoveAlongRoute(kTownX, kTownY);
    EXPECT_EQ(hb().PendingScripts(), 0u) << Pane0(f);
    ASSERT_GE(f.Notifications().size(), 2u);
    // The steps along the road may add notifications of their own, so the two that matter are
    // counted from the end.
    EXPECT_EQ(f.Notifications()[f.Notifications().size() - 2], "NotifyMineAttack");
    EXPECT_EQ(f.Notifications().back(), "NotifyReport");

    // A mover with fog of war in a hex the enemy has not spotted: the report
    // shows here, but no record tells the enemy.
    constexpr int nx = kTownX + 1, ny = kTownY;
    f.Game->SetHexFlags(nx, ny, HexMines3);
    // Takes whatever the first minefield left in the town, so no fixed count is assumed; the next
    // check makes sure somebody is there to move.
    Select(f, kTownX, kTownY, f.Game->UnitCountInHex(kTownX, kTownY));
    ASSERT_GT(f.HexInfo->UnitList().GetSelCount(), 0);
    f.Game->fogOfWar[1] = true;
    f.ClearNotifications();
    hb().ExpectDialog("Mine Attack Report", [](Dialog& d) { d.UserPress(IDOK); });
    // False does not mean the stack stayed put: NotifyStackMoved is in the list below. It tells
    // the caller that the mines ended the move.
    EXPECT_FALSE(f.MoveSelectedUnits(nx, ny));
    EXPECT_EQ(hb().PendingScripts(), 0u) << Pane0(f);
    // The whole list is compared, so a NotifyReport sent in spite of the fog would fail here.
    EXPECT_EQ(f.Notifications(), (Names{"NotifyStackMoved", "NotifyMineAttack"}));
}

}  // namespace
