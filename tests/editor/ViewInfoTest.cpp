/*
 * Sends menu commands, keys and dialog scripts to the editor frame and checks the map view, the
 * hex info area, the menu marks and the text of the information dialogs. The fixture's helpers
 * share one pattern: a script is queued first, then the command runs to its end, so results can be
 * read straight afterwards. Several tests change fog, unit stacks or side names in the loaded game
 * as they go, so the order of their steps matters. One plain test covers the zoom order without a
 * frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/AirSupportDialog.h"
#include "editor/EditorIds.h"
#include "editor/EditorInfoFrame.h"
#include "editor/EditorViewFrame.h"
#include "editor/EventDialogs.h"
#include "editor/ReinforceDialog.h"
#include "editor/StrategyDialogs.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Oob.h"
#include "platform/core/Controls.h"
#include "shell/CounterListDialog.h"
#include "shell/FindDialog.h"
#include "shell/OrgDialog.h"
#include "EditorFrameFixture.h"

namespace {

class ViewInfoTest : public EditorFrameTest {
protected:
    void OpenCanonical()
    {
        Open();
        ASSERT_TRUE(frame->OpenScenarioFile(Path("canonical.scn").c_str()));
        // Reset after loading, so that a test can show that view commands leave the scenario
        // unmodified.
        frame->ModifiedFlag = false;
    }
    // SendMessage returns after the command has been handled, including any modal dialog it opens,
    // so scripts must be queued before this call.
    void Command(unsigned id) { frame->SendMessage(WM_COMMAND, id); }
    bool Checked(unsigned id)
    {
        // Menu marks are brought up to date on request. Without this call IsChecked would report
        // the state of an earlier update.
        frame->mainMenu.UpdateCommands(*frame);
        return frame->mainMenu.IsChecked(id);
    }
    // The first hex, columns outer, whose top unit passes the test, with that unit selected.
    template <class Test>
    Pair SelectTopUnit(Test test)
    {
        GameState& g = *frame->Game();
        for (int x = 0; x < g.map.columns; ++x)
            for (int y = 0; y < g.map.rows; ++y)
                if (const UnitNode* n = g.FirstUnitInHex(x, y); n != nullptr && test(n->value)) {
                    // The hot spot goes first, because it decides which hex the unit list shows.
                    // Row 0 is then the top unit that passed the test.
                    frame->PlaceHotSpot(x, y);
                    frame->HexInfo()->UnitList().SetSel(0, true);
                    return {x, y};
                }
        // No match gives -1, -1, which callers must rule out before they index the map.
        return {-1, -1};
    }
    // Types the text, accepts the dialog and returns once the search is over. A test that expects
    // a refusal must script the message box beforehand.
    void Find(const char* text)
    {
        hb().ExpectDialog("Find Unit Dialog", [text](Dialog& d) {
            d.GetItem<Edit>(FindDialog::kSearchEdit)->UserType(text);
            d.UserPress(IDOK);
        });
        Command(ID_EDITOR_VIEW_FIND_UNIT);
    }
    std::string LastBox() { return hb().messageBoxes.empty() ? "" : hb().messageBoxes.back().text; }
    // The lines a list dialog shows on opening.
    std::vector<std::string> ListLines(const char* caption, unsigned command)
    {
        // The script fills this vector by reference. That works because the dialog opens and
        // closes within Command, before the function returns.
        std::vector<std::string> lines;
        hb().ExpectDialog(caption, [&lines](Dialog& d) {
            ListBox* list = d.GetItem<ListBox>(101);
            for (int i = 0; i < list->GetCount(); ++i) lines.push_back(list->GetText(i).Std());
            d.UserPress(IDOK);
        });
        Command(command);
        return lines;
    }
};

TEST(EditorZoom, StepsThroughTheViewsAndStopsAtEitherEnd)
{
    // 0 3D normal, 1 2D normal, 2 2D zoom-out, 3 3D zoom-out.
    const struct {
        // Zooming in runs 2, 1, 3, 0, which is not numeric order. An end maps to itself: view 2
        // cannot zoom out and view 0 cannot zoom in.
        int from, in, out;
    } cases[] = {{2, 1, 2}, {1, 3, 2}, {3, 0, 1}, {0, 0, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(EditorZoomInView(c.from), c.in) << c.from;
        EXPECT_EQ(EditorZoomOutView(c.from), c.out) << c.from;
    }
}

TEST_F(ViewInfoTest, ViewKeysSetTheViewsWithTheirMarksAndTheZoomButtonsStopAtTheEnds)
{
    OpenCanonical();
    MapView& map = *frame->Map();
    const struct {
        unsigned key;
        int view;
        unsigned item;
    } keys[] = {{'4', 0, 917}, {'1', 2, 915}, {'2', 1, 916}, {'3', 3, 918}};
    for (const auto& k : keys) {
        hb().PressKey(k.key);
        // The key has to be processed by the message loop before the view and its mark can be
        // checked.
        app->PumpUntilIdle();
        EXPECT_EQ(map.GetViewMode(), k.view) << static_cast<char>(k.key);
        // All four items are examined, so a mark left on the previous view fails as well.
        for (unsigned item = 915; item <= 918; ++item) EXPECT_EQ(Checked(item), item == k.item) << item;
    }
    // The last key left view 3, so one step in reaches view 0 and the second must change nothing.
    Command(ID_EDITOR_ZOOM_IN);
    EXPECT_EQ(map.GetViewMode(), 0);
    Command(ID_EDITOR_ZOOM_IN);
    EXPECT_EQ(map.GetViewMode(), 0);
    // From view 0 the four steps give 3, 1, 2 and 2, the last one being the stop at the end.
    for (int i = 0; i < 4; ++i) Command(ID_EDITOR_ZOOM_OUT);
    EXPECT_EQ(map.GetViewMode(), 2);

    // Toggles carry their marks; none of them touches the scenario.
    Command(ID_EDITOR_VIEW_UNITS_OFF);
    EXPECT_FALSE(map.UnitsShown());
    EXPECT_TRUE(Checked(ID_EDITOR_VIEW_UNITS_OFF));
    hb().PressKey('Z');
    app->PumpUntilIdle();
    EXPECT_TRUE(Checked(ID_EDITOR_VIEW_FULL_SCREEN));
    EXPECT_FALSE(frame->HexInfo()->IsWindowVisible());
    EXPECT_FALSE(frame->ModifiedFlag);
}

TEST_F(ViewInfoTest, OrganizationTwiceEndsTheHighlightAndAltOWalksUp)
{
    OpenCanonical();
    MapView& map = *frame->Map();
    // The unit needs both a parent and a grandparent, otherwise Alt+O would have no higher
    // organisation to move to.
    const Pair hex = SelectTopUnit([](const Unit& u) { return u.type->parent && u.type->parent->parent; });
    ASSERT_GE(hex.x, 0);
    const OobNode* type = frame->Game()->FirstUnitInHex(hex.x, hex.y)->value.type;

    hb().PressKey('O');
    app->PumpUntilIdle();
    EXPECT_EQ(map.HighlightMode(), 8);
    EXPECT_TRUE(Checked(ID_EDITOR_HIGHLIGHT_ORGANIZATION));
    EXPECT_EQ(map.HighlightedOrganization(), type->parent);

    // Alt is held just while this key is processed. It is released before the next press, which
    // must count as a plain O.
    app->SetKeyState(VK_MENU, true);
    hb().PressKey('O');
    app->PumpUntilIdle();
    app->SetKeyState(VK_MENU, false);
    EXPECT_EQ(map.HighlightedOrganization(), type->parent->parent);

    // A plain O during a highlight ends it, even though Alt+O had moved it up a level. Mode -1
    // means that no highlight is on.
    hb().PressKey('O');
    app->PumpUntilIdle();
    EXPECT_EQ(map.HighlightedOrganization(), nullptr);
    EXPECT_EQ(map.HighlightMode(), -1);

    // Headquarters over a highlighted organisation: the map drops it, the area keeps it.
    Command(ID_EDITOR_HIGHLIGHT_ORGANIZATION);
    ASSERT_EQ(map.HighlightedOrganization(), type->parent);
    Command(ID_EDITOR_HIGHLIGHT_HEADQUARTERS);
    EXPECT_EQ(map.HighlightMode(), 3);
    EXPECT_EQ(map.HighlightedOrganization(), nullptr);
    EXPECT_EQ(frame->HexInfo()->HighlightedOrganization(), type->parent);
}

// The item data of each entry directly below the root must be a node of the order of battle, so a
// heading without one would fail.
TEST_F(ViewInfoTest, TheOrganizationTreeHasNoNationItemsAndCancelClearsTheHighlight)
{
    OpenCanonical();
    // Set by the script to the first entry below the root, the one selected afterwards.
    const OobNode* chosen = nullptr;
    hb().ExpectDialog("Organization Dialog", [&](Dialog& d) {
        auto* tree = d.GetItem<TreeView>(OrgDialog::kTree);
        const TreeItem root = tree->GetRootItem();
        EXPECT_EQ(tree->GetItemText(root).Std(), "Organizations");
        for (TreeItem item = tree->GetChildItem(root); item; item = tree->GetNextSiblingItem(item)) {
            const auto* entry = reinterpret_cast<const OobNode*>(tree->GetItemData(item));
            ASSERT_NE(entry, nullptr) << tree->GetItemText(item).Std();
            if (!chosen) chosen = entry;
        }
        ASSERT_NE(chosen, nullptr);
        // The highlight must follow the selection while the dialog is still open. Cancel then has
        // to clear it in both the map and the hex info area.
        tree->UserSelect(tree->GetChildItem(root));
        EXPECT_EQ(frame->Map()->HighlightedOrganization(), chosen);  // at once, while it runs
        d.UserPress(IDCANCEL);
    });
    Command(ID_EDITOR_VIEW_ORGANIZATION);
    EXPECT_EQ(frame->Map()->HighlightedOrganization(), nullptr);
    EXPECT_EQ(frame->HexInfo()->HighlightedOrganization(), nullptr);
}

TEST_F(ViewInfoTest, TheShadeModeThatIsOnTurnsShadingOffAndComputesNoRange)
{
    OpenCanonical();
    MapView& layers = *frame->Map();
    const Pair hq = SelectTopUnit([](const Unit& u) { return u.type->IsHqClass(); });
    ASSERT_GE(hq.x, 0);
    // Selecting the headquarters may already have set the selected hex, so it is wiped. If it
    // holds the headquarters' hex afterwards, the command put it there.
    layers.SetSelectedUnitInfo(Unit(), -1, -1);
    Command(ID_EDITOR_SHADE_COMMAND_RANGE);
    EXPECT_EQ(layers.ShadeMode(), 2);
    EXPECT_TRUE(Checked(ID_EDITOR_SHADE_COMMAND_RANGE));
    EXPECT_EQ(layers.SelectedHex(), (HexCoord{hq.x, hq.y}));

    // Wiped again for the opposite check: the second command turns shading off and must leave the
    // hex at -1, -1.
    layers.SetSelectedUnitInfo(Unit(), -1, -1);
    Command(ID_EDITOR_SHADE_COMMAND_RANGE);
    EXPECT_EQ(layers.ShadeMode(), 0);
    EXPECT_FALSE(Checked(ID_EDITOR_SHADE_COMMAND_RANGE));
    EXPECT_EQ(layers.SelectedHex(), (HexCoord{-1, -1}));
}

TEST_F(ViewInfoTest, InitialViewItemsTurnLastViewOffAndLastViewHidesTheirMarks)
{
    Open();
    // Choosing Last View must not overwrite the stored view, so the value is noted for comparison.
    const int stored = frame->InitialView;
    Command(ID_INITIAL_VIEW_LAST);
    EXPECT_EQ(frame->InitialView, stored);
    EXPECT_TRUE(Checked(ID_INITIAL_VIEW_LAST));
    for (unsigned id = 1302; id <= 1305; ++id) EXPECT_FALSE(Checked(id)) << id;

    const struct {
        unsigned id;
        int view;
    } items[] = {{1302, 2}, {1303, 1}, {1304, 0}, {1305, 3}};
    for (const auto& item : items) {
        // From the second round on, the item before has already turned Last View off, so it is
        // sent again to give the next item something to turn off.
        Command(ID_INITIAL_VIEW_LAST);
        Command(item.id);
        EXPECT_EQ(frame->InitialView, item.view) << item.id;
        EXPECT_FALSE(frame->StartWithLastView);
        EXPECT_FALSE(Checked(ID_INITIAL_VIEW_LAST));
        // Exactly one of the four items may carry the mark, the one just chosen.
        for (unsigned id = 1302; id <= 1305; ++id) EXPECT_EQ(Checked(id), id == item.id) << id;
    }

    // Complete Toolbar rebuilds the bar with every button.
    Command(ID_SETTINGS_COMPLETE_TOOLBAR);
    EXPECT_TRUE(Checked(ID_SETTINGS_COMPLETE_TOOLBAR));
    // The expected count comes from the same id list with its second argument true, so the test
    // needs no fixed number of buttons.
    EXPECT_EQ(frame->ToolBarWindow()->GetCount(), static_cast<int>(EditorToolBarIds(0, true).size()));
    // The side is the distance from the first id, so adding 2 selects side 2.
    Command(ID_HEXINFO_AREA_LEFT + 2);
    EXPECT_EQ(frame->HexInfo()->HexInfoSide(), 2);
    EXPECT_TRUE(Checked(ID_HEXINFO_AREA_LEFT + 2));
}

// Takes the search through each refusal and one success: no such name, a unit not on the map, a
// unit found, one hidden under another side's stack, and a search barred by fog on the unit's own
// side.
TEST_F(ViewInfoTest, FindUnitRefusesByMessageBox)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    // A parent is required because the two new unit types are added to that same organisation.
    const Pair hex = SelectTopUnit([](const Unit& u) { return u.type->parent != nullptr; });
    ASSERT_GE(hex.x, 0);
    OobUnit* type = game.FirstUnitInHex(hex.x, hex.y)->value.type;
    auto* organization = const_cast<OobOrganization*>(static_cast<const OobOrganization*>(type->parent));
    auto* placed = new OobUnit(type->nation, type->level, organization);
    placed->name.AssignText("Marked Sappers");
    organization->AppendChild(placed);
    // This type enters the order of battle but no hex, so the name is found while the unit is not.
    // That gives a different message from an unknown name.
    auto* missing = new OobUnit(type->nation, type->level, organization);
    missing->name.AssignText("Missing Sappers");
    organization->AppendChild(missing);
    // Appended behind the units already in the hex, so it is not the top unit and its row must be
    // worked out.
    AppendUnitCopy(game.unitStacks.At(hex.x, hex.y), Unit::UnitFromType(placed));

    hb().ExpectMessageBox("Find Error", IDOK);
    Find("no such entry anywhere");
    EXPECT_EQ(LastBox(), "Unable to find string in order-of-battle");

    hb().ExpectMessageBox("Find Error", IDOK);
    Find("Missing Sappers");
    EXPECT_EQ(LastBox(), "Unable to find selected unit on map");

    // Found: the hot spot moves there with the unit selected.
    frame->PlaceHotSpot(0, 0);
    Find("Marked Sappers");
    EXPECT_EQ(frame->Map()->HotSpot(), (HexCoord{hex.x, hex.y}));
    Pair at;
    // The position counts from 1 while list rows count from 0, hence the subtraction below.
    const int position = game.FindUnitOnMap(placed, at);
    EXPECT_GT(frame->HexInfo()->UnitList().GetSel(position - 1), 0);

    // A unit under a fogged stack of the other side cannot be seen.
    int other = 0;
    while (other < NationCount && SideOfNation(other) == SideOfNation(type->nation)) ++other;
    OobUnit enemy(other, type->level, nullptr);
    UnitList& stack = game.unitStacks.At(hex.x, hex.y);
    // Rebuilds the stack with the enemy first, since the test needs the other side's unit on top.
    // The previous contents wait in kept.
    UnitList moved;
    AppendUnitCopy(moved, Unit::UnitFromType(&enemy));
    for (const UnitNode* n = stack.Head(); n; n = n->next) AppendUnitCopy(moved, n->value);
    UnitList kept;
    kept.AppendAll(stack);
    stack.Clear();
    stack.AppendAll(moved);
    // Fog is set for the side of the top unit, not for that of the unit searched for.
    game.fogOfWar[SideOfNation(other)] = true;
    hb().ExpectMessageBox("Find FOW", IDOK);
    Find("Marked Sappers");
    EXPECT_EQ(LastBox(), "Unit is not visible at this time");
    // The enemy unit points to a local type, so the stack gets its former contents back before
    // that type goes out of scope.
    stack.Clear();
    stack.AppendAll(kept);

    // Fog on the searched unit's own side stops the search with another message, and the
    // organisation highlight set here must be gone afterwards.
    game.fogOfWar[SideOfNation(type->nation)] = true;
    frame->HighlightOrganization(organization);
    hb().ExpectMessageBox("Find FOW", IDOK);
    Find("Marked Sappers");
    EXPECT_EQ(LastBox(), "Cannot attempt to find units under Extreme FOW");
    EXPECT_EQ(frame->Map()->HighlightedOrganization(), nullptr);
}

TEST_F(ViewInfoTest, HexByCoordinateOffTheMapStaysAndReports)
{
    OpenCanonical();
    frame->PlaceHotSpot(1, 1);
    const int columns = frame->Game()->map.columns;
    // Valid columns run from 0 to columns - 1, so these two texts are the nearest misses on either
    // side.
    for (const std::string& text : {std::string("-1"), std::to_string(columns)}) {
        hb().ExpectDialog("Hex Coordinate Dialog", [text](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(1042).Std(), "1");
            // The other field keeps its value, so the column alone makes the coordinate invalid.
            d.GetItem<Edit>(1042)->UserType(text.c_str());
            d.UserPress(IDOK);
        });
        Command(ID_EDITOR_VIEW_HEX_BY_COORDINATE);
        EXPECT_EQ(frame->StatusBarWindow()->GetPaneText(0).Std(), "Invalid hex coordinate") << text;
        EXPECT_EQ(frame->Map()->HotSpot(), (HexCoord{1, 1}));
    }
    hb().ExpectDialog("Hex Coordinate Dialog", [](Dialog& d) {
        d.GetItem<Edit>(1042)->UserType("2");
        d.GetItem<Edit>(1043)->UserType("3");
        d.UserPress(IDOK);
    });
    Command(ID_EDITOR_VIEW_HEX_BY_COORDINATE);
    EXPECT_EQ(frame->Map()->HotSpot(), (HexCoord{2, 3}));
}

TEST_F(ViewInfoTest, LineFormats)
{
    // The side names are shared beyond this test, so they are set before loading and changed again
    // at the end. A name of two words shows that the supply line uses just the first.
    SetSideNames("Northern Front", "Axis");
    OpenCanonical();
    GameState& game = *frame->Game();
    // The stored -301 must be listed as value 3 followed by an X.
    game.objectives.At(2, 2) = ObjectiveCell{-301, 0};
    game.fogOfWar[SideOfNation(0)] = true;  // the editor shows the value all the same
    const std::vector<std::string> objectives = ListLines("Objectives Dialog", ID_INFO_OBJECTIVES);
    bool exit = false;
    // The columns are padded to a fixed width, so the spaces in this text are part of the check.
    for (const std::string& line : objectives) exit = exit || line.find("(   2,    2) \tvalue =   3 X") != std::string::npos;
    EXPECT_TRUE(exit);
    for (const std::string& line : objectives) EXPECT_EQ(line.find("??"), std::string::npos) << line;

    game.fogOfWar[SideOfNation(0)] = false;
    game.supplySources.At(3, 1) = SideValueCell{0, 7};
    game.supplySources.At(3, 2) = SideValueCell{1, 9};
    // With fog on side 1, its source worth 9 must be missing from the list, while side 0's source
    // worth 7 stays.
    game.fogOfWar[1] = true;
    const std::vector<std::string> sources = ListLines("Supply Sources Dialog", ID_INFO_SUPPLY_SOURCES);
    EXPECT_NE(std::find(sources.begin(), sources.end(), "Northern\t(   3,    1) \tvalue =   7"), sources.end());
    for (const std::string& line : sources) EXPECT_EQ(line.rfind("Axis", 0), std::string::npos) << line;

    // The Scheduled dialog's marks: a group that is due, and an over-stacked travel-mode one.
    const Reinforcement* due = nullptr;
    // Leaves the pointer on the last reinforcement of the list, or null if there is none.
    for (const auto& r : game.reinforcements) due = &r;
    ASSERT_NE(due, nullptr);
    Reinforcement early = *due;
    early.date = game.turnState.date;
    // A day before the current date makes the group due, and cleared flags keep the other mark out
    // of this check.
    early.date.AddHours(-24);
    early.group.flags = 0;
    // The star depends on the last argument: the same due group has none when it is false.
    EXPECT_EQ(ReinforcementLine(game, early, true).rfind("* ", 0), 0u);
    EXPECT_EQ(ReinforcementLine(game, early, false).rfind("* ", 0), std::string::npos);
    Reinforcement heavy = early;
    heavy.group.flags = 4;
    heavy.group.column = 1;
    heavy.group.row = 1;
    // 40 more copies of the first unit overfill the group, which must already hold one unit. The
    // group is still due, yet its line must begin with a plus and not a star.
    for (int i = 0; i < 40; ++i) AppendUnitCopy(heavy.group.units, heavy.group.units.Head()->value);
    EXPECT_EQ(ReinforcementLine(game, heavy, true).rfind("+ ", 0), 0u);
    SetSideNames("Russian", "Axis");
}

}  // namespace

namespace {

// Double-clicks row 0 in three different dialogs and checks that the unit list shows the right
// number of units in the right style.
TEST_F(ViewInfoTest, DoubleClicksShowTheUnitsOfTheLine)
{
    OpenCanonical();
    GameState& game = *frame->Game();
    frame->Map()->SetCounters3D(true);
    // These checks come first because Head() is dereferenced below, and an empty list would have
    // no first element.
    ASSERT_FALSE(game.reinforcements.Empty());
    ASSERT_FALSE(game.airChanges.Empty());
    ASSERT_FALSE(game.strategies.Empty());
    Operation& operation = game.strategies.Head()->value.operations.Head()->value;
    ASSERT_FALSE(operation.reinforcements.Empty());
    const struct {
        const char* caption;
        unsigned list;
        std::size_t units;
        int style;  // -1: a plain list
    } cases[] = {
        {"Scheduled Dialog", 101, game.reinforcements.Head()->value.group.units.Count(), 1},
        {"View Operation Dialog", 1061, operation.reinforcements.Head()->value.group.units.Count(), 0},
        {"Air Availability Dialog", 1006, 0, -1},  // the units of the line's change (a sorted list)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Neither starting value can come from a real list, so the checks at the end fail if the
        // unit list never opened.
        int lines = -1;
        int style = -2;
        std::size_t expected = c.units;
        hb().ExpectDialog(c.caption, [&](Dialog& d) {
            // This list is sorted, so row 0 need not be the first change. Its item data is an
            // index into airChanges: a value of 2 makes the loop count down to the third change
            // and take its unit count.
            if (c.list == 1006) {
                std::size_t index = d.GetItem<ListBox>(c.list)->GetItemData(0);
                for (const AirAvailabilityChange& change : game.airChanges)
                    if (index-- == 0) expected = change.units.Count();
            }
            // Queued inside the outer script and before the double-click, because the unit list
            // opens and closes during that click.
            hb().ExpectDialog("Unit List Dialog", [&](Dialog& units) {
                auto* list = units.GetItem<ListBox>(101);
                lines = list->GetCount();
                // The cast succeeds just for a list that draws counters. A plain list gives null
                // and is recorded as -1, matching the table.
                if (auto* counters = dynamic_cast<CounterListBox*>(list)) style = counters->GetUnitListBoxStyle();
                else style = -1;
                units.UserPress(IDOK);
            });
            d.GetItem<ListBox>(c.list)->UserDoubleClick(0);
            d.UserPress(IDOK);
        });
        // Each dialog is opened in its own way: through the frame, on the chosen operation, or
        // with an empty selection of air units.
        if (c.list == 101) {
            frame->ShowScheduled();
        } else if (c.list == 1061) {
            ViewOperationDialog(frame, &game, &operation).DoModal();
        } else {
            AirAvailDialog(frame, &game, IntList()).DoModal();
        }
        EXPECT_EQ(lines, static_cast<int>(expected));
        EXPECT_EQ(style, c.style);
    }
}

}  // namespace
