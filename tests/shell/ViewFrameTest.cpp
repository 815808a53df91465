/*
 * Drives the view, highlight, shade, find and navigation commands of the main window as a player
 * would, and checks the map view, hex area, menu marks, status text and message boxes that result.
 * The tests build the frame first and, where units or places are needed, start the demo battle;
 * then they send menu commands or press keys. Dialogs and message boxes are scripted on the
 * headless side before the command that opens them, because the command returns only after the
 * dialog has closed. Key presses need the message queue pumped before the outcome can be read,
 * while commands sent directly do not.
 */
#include "shell/ViewFrame.h"

#include <string>
#include <vector>

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "platform/core/Controls.h"
#include "shell/FindDialog.h"
#include "shell/GameStatusBar.h"
#include "shell/HexCoorDialog.h"
#include "shell/LocationDialog.h"
#include "shell/MenuIds.h"
#include "shell/OrgDialog.h"
#include "tests/shell/FrameFixture.h"

namespace {

// A main window whose local player may lose control, as in a network game.
class RemoteFrame : public MainFrame {
public:
    RemoteFrame() : MainFrame("", 0, false) {}
    // The flag can only take control away; while it is clear the base class still decides, so its
    // own rules stay in force.
    bool HasControl() override { return !remote && MainFrame::HasControl(); }
    bool remote = false;
};

class ViewFrameTest : public FrameTest {
protected:
    // SendMessage returns after the handler has run, so the outcome can be checked on the next
    // line without pumping.
    void Command(unsigned id) { frame->SendMessage(WM_COMMAND, id); }
    bool Checked(unsigned id)
    {
        // The marks are brought up to date against the frame first, so that the answer reflects
        // the present state and not that of the last update.
        frame->MainMenu().UpdateCommands(*frame);
        return frame->MainMenu().IsChecked(id);
    }
    // The first hex, columns outer, whose top unit passes the test.
    template <class Test>
    HexCoord FindHex(Test test)
    {
        // Only the first unit of each stack is tested, which fits SelectTopUnit: it selects entry
        // 0 of the list.
        GameState& g = *frame->Game;
        for (int x = 0; x < g.map.columns; ++x)
            for (int y = 0; y < g.map.rows; ++y)
                if (const UnitNode* n = g.FirstUnitInHex(x, y); n != nullptr && test(n->value)) return {x, y};
        // No hex passed. Callers with a demanding test assert a column of at least 0 before they
        // use the result.
        return {-1, -1};
    }
    // The hot spot on the hex with its top unit selected.
    void SelectTopUnit(HexCoord hex)
    {
        // The hot spot has to move before the selection, since entry 0 belongs to whichever hex
        // the area shows.
        frame->PlaceHotSpot(hex.column, hex.row);
        frame->HexInfo->UnitList().SetSel(0, true);
    }
    std::string Pane0() const { return frame->StatusBar->GetPaneText(0).Std(); }
    // Runs Find Unit with the text typed (and Search pressed when asked).
    void Find(const char* text, bool search)
    {
        // The script is queued before the command, which does not come back until the dialog is
        // closed. Without the search press, OK has to resolve the typed text by itself.
        hb().ExpectDialog("Find Unit Dialog", [text, search](Dialog& d) {
            d.GetItem<Edit>(FindDialog::kSearchEdit)->UserType(text);
            if (search) d.UserPress(FindDialog::kSearchButton);
            d.UserPress(IDOK);
        });
        Command(ID_VIEW_FIND_UNIT);
    }
    // An empty text stands for no box yet, so a comparison fails cleanly where back() on an empty
    // vector would be undefined.
    std::string LastBox() { return hb().messageBoxes.empty() ? "" : hb().messageBoxes.back().text; }
};

// The views form one line: 2D zoomed out, 2D normal, 3D zoomed out, 3D normal. Zooming in from 2D
// normal therefore crosses into 3D, and each end maps to itself.
TEST(ZoomTables, StepThroughTheViewsAndStopAtEitherEnd)
{
    struct Case {
        int from, in, out;
    } cases[] = {
        {kView2DZoomOut, kView2DNormal, kView2DZoomOut},
        {kView2DNormal, kView3DZoomOut, kView2DZoomOut},
        {kView3DZoomOut, kView3DNormal, kView2DNormal},
        {kView3DNormal, kView3DNormal, kView3DZoomOut},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomInView(c.from), c.in) << c.from;
        EXPECT_EQ(ZoomOutView(c.from), c.out) << c.from;
    }
}

TEST_F(ViewFrameTest, TheWindowOpensInTheInitialViewAndTheKeysSetTheViewsWithTheirCheckMarks)
{
    // The option has to be written before the window is made, because the opening view is checked
    // straight after creation.
    app->WriteProfileInt("Options", "initial", kView3DZoomOut);
    MainFrame& f = MakeFrame();
    EXPECT_EQ(f.Map->GetViewMode(), kView3DZoomOut);
    ASSERT_TRUE(StartDemoBattle());

    // The order makes each press a real change: the window opens in the view of key 3, then goes
    // through 4, 1, 2 and back to 3.
    const struct {
        unsigned key;
        int view;
        unsigned item;
    } keys[] = {{'4', kView3DNormal, ID_VIEW_3D_NORMAL},
                {'1', kView2DZoomOut, ID_VIEW_2D_ZOOM_OUT},
                {'2', kView2DNormal, ID_VIEW_2D_NORMAL},
                {'3', kView3DZoomOut, ID_VIEW_3D_ZOOM_OUT}};
    for (const auto& k : keys) {
        hb().PressKey(k.key);
        app->PumpUntilIdle();
        EXPECT_EQ(f.Map->GetViewMode(), k.view) << static_cast<char>(k.key);
        // The ids are walked as a number range, so this depends on their numeric order. Within the
        // range just the item belonging to the key may carry a mark.
        for (unsigned item = ID_VIEW_2D_ZOOM_OUT; item <= ID_VIEW_3D_ZOOM_OUT; ++item)
            EXPECT_EQ(Checked(item), item == k.item) << static_cast<char>(k.key) << " " << item;
    }
    // The zoom buttons from either end change nothing.
    Command(ID_ZOOM_IN);
    // The last key left the map in 3D zoomed out, so a single step reaches the upper end and the
    // second one has to stay there.
    EXPECT_EQ(f.Map->GetViewMode(), kView3DNormal);
    Command(ID_ZOOM_IN);
    EXPECT_EQ(f.Map->GetViewMode(), kView3DNormal);
    // Three steps lead from 3D normal to 2D zoomed out; the fourth shows that the lower end holds.
    for (int i = 0; i < 4; ++i) Command(ID_ZOOM_OUT);
    EXPECT_EQ(f.Map->GetViewMode(), kView2DZoomOut);
}

TEST_F(ViewFrameTest, TogglesFlipTheMapAndCarryTheirCheckMarks)
{
    MainFrame& f = MakeFrame();
    // The two "off" items are marked when the thing is hidden, so their mark is the opposite of
    // UnitsShown and UnitBasesShown.
    EXPECT_FALSE(Checked(ID_VIEW_UNITS_OFF));
    Command(ID_VIEW_UNITS_OFF);
    EXPECT_FALSE(f.Map->UnitsShown());
    EXPECT_TRUE(Checked(ID_VIEW_UNITS_OFF));
    Command(ID_VIEW_UNIT_BASES_OFF);
    EXPECT_FALSE(f.Map->UnitBasesShown());
    EXPECT_TRUE(Checked(ID_VIEW_UNIT_BASES_OFF));
    // The starting state is read, not assumed. If contours were shown, the command hides them and
    // clears the mark; here the mark follows the state directly.
    const bool contours = f.Map->MapContoursShown();
    Command(ID_VIEW_MAP_CONTOURS);
    EXPECT_NE(f.Map->MapContoursShown(), contours);
    EXPECT_EQ(Checked(ID_VIEW_MAP_CONTOURS), !contours);
    Command(ID_VIEW_FULL_SCREEN_MAP);
    EXPECT_TRUE(f.FullScreenMap);
    EXPECT_TRUE(Checked(ID_VIEW_FULL_SCREEN_MAP));
    // The full screen map takes the hex area off the screen as well as setting the frame's flag.
    EXPECT_FALSE(f.HexInfo->IsWindowVisible());
}

TEST_F(ViewFrameTest, AHighlightModeChosenTwiceTurnsOff)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    Command(ID_HIGHLIGHT_HEADQUARTERS);
    EXPECT_EQ(f.Map->HighlightMode(), 3);
    EXPECT_TRUE(Checked(ID_HIGHLIGHT_HEADQUARTERS));
    Command(ID_HIGHLIGHT_HEADQUARTERS);
    // Highlighting uses -1 for no mode, whereas shading uses 0.
    EXPECT_EQ(f.Map->HighlightMode(), -1);
    EXPECT_FALSE(Checked(ID_HIGHLIGHT_HEADQUARTERS));

    // Commanded Units without a session: on with no unit marked, then off.
    Command(ID_HIGHLIGHT_COMMANDED_UNITS);
    EXPECT_EQ(f.Map->HighlightMode(), 13);
    EXPECT_TRUE(Checked(ID_HIGHLIGHT_COMMANDED_UNITS));
    // The test accepts any unit, so this is simply the first occupied hex.
    const HexCoord hex = FindHex([](const Unit&) { return true; });
    EXPECT_FALSE(f.Map->IsCommandedUnit(f.Game->FirstUnitInHex(hex.column, hex.row)->value.type));
    Command(ID_HIGHLIGHT_COMMANDED_UNITS);
    EXPECT_EQ(f.Map->HighlightMode(), -1);
}

TEST_F(ViewFrameTest, OrganizationHighlightsTheSelectedUnitsParentAndAltWalksUpTheTree)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    // Two levels above the unit are required, because the Alt step below climbs from the parent to
    // the parent's parent.
    const HexCoord hex = FindHex([](const Unit& u) { return u.type->parent && u.type->parent->parent; });
    ASSERT_GE(hex.column, 0);
    const OobNode* unitType = f.Game->FirstUnitInHex(hex.column, hex.row)->value.type;
    SelectTopUnit(hex);

    // The key takes the accelerator route to the same command that is sent directly further down.
    hb().PressKey('O');
    app->PumpUntilIdle();
    EXPECT_EQ(f.Map->HighlightMode(), 8);
    EXPECT_EQ(f.Map->HighlightedOrganization(), unitType->parent);

    // The handler looks at the Alt key while the command runs, so it is held before and released
    // after; left down, the next command would climb again instead of ending the highlight.
    app->SetKeyState(VK_MENU, true);
    Command(ID_HIGHLIGHT_ORGANIZATION);
    EXPECT_EQ(f.Map->HighlightedOrganization(), unitType->parent->parent);
    app->SetKeyState(VK_MENU, false);

    // Without Alt the highlight ends.
    Command(ID_HIGHLIGHT_ORGANIZATION);
    EXPECT_EQ(f.Map->HighlightedOrganization(), nullptr);
    EXPECT_EQ(f.Map->HighlightMode(), -1);

    // A fogged side's unit highlights nothing.
    f.Game->fogOfWar[f.Game->FirstUnitInHex(hex.column, hex.row)->value.UnitSide()] = true;
    // The highlight was off before this command, which would otherwise bring the parent back. The
    // null organisation is therefore the effect of the fog and not of the toggle.
    Command(ID_HIGHLIGHT_ORGANIZATION);
    EXPECT_EQ(f.Map->HighlightedOrganization(), nullptr);
}

TEST_F(ViewFrameTest, ShadingGivesTheMapTheSelectionsDataAndTheSameModeTurnsItOff)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    const HexCoord hq = FindHex([](const Unit& u) { return u.type->IsHqClass(); });
    ASSERT_GE(hq.column, 0);
    SelectTopUnit(hq);
    // The map's unit data is wiped with a blank unit at (-1, -1), so that whatever is found
    // afterwards must have been supplied by the command.
    f.Map->SetSelectedUnitInfo(Unit(), -1, -1);

    Command(ID_SHADE_COMMAND_RANGE);
    EXPECT_EQ(f.Map->ShadeMode(), 2);
    EXPECT_TRUE(Checked(ID_SHADE_COMMAND_RANGE));
    EXPECT_EQ(f.Map->SelectedHex(), hq);
    ASSERT_NE(f.Map->SelectedUnit().type, nullptr);
    EXPECT_TRUE(f.Map->SelectedUnit().type->IsHqClass()) << "the map ranges from the selected HQ";

    // Wiped again, this time to show that turning the mode off leaves the blank data alone.
    f.Map->SetSelectedUnitInfo(Unit(), -1, -1);
    Command(ID_SHADE_COMMAND_RANGE);
    EXPECT_EQ(f.Map->ShadeMode(), 0);
    EXPECT_EQ(f.Map->SelectedHex(), (HexCoord{-1, -1})) << "no range computed when shading ends";

    Command(ID_SHADE_MAXIMUM_RANGE);
    EXPECT_EQ(f.Map->SelectedHex(), hq);
    // One shade mode replaces another directly, with no need to turn the first off.
    Command(ID_SHADE_REACHABLE_HEXES);
    EXPECT_EQ(f.Map->ShadeMode(), 5);
    EXPECT_FALSE(f.ReachableHexes.Empty());
    // The frame finds the hexes and the map keeps its own collection of them, so equal counts and
    // the presence of the first pair show that they were handed over.
    EXPECT_EQ(f.Map->ReachableHexes().Count(), f.ReachableHexes.Count()) << "the map shows the hexes found";
    const IntQuad& first = f.ReachableHexes.Head()->value;
    EXPECT_TRUE(f.Map->ReachableHexes().ContainsPair(first.a, first.b));

    // S: the visible hexes need no data.
    f.ReachableHexes.Clear();
    hb().PressKey('S');
    app->PumpUntilIdle();
    EXPECT_EQ(f.Map->ShadeMode(), 1);
    EXPECT_TRUE(f.ReachableHexes.Empty());
}

TEST_F(ViewFrameTest, FindUnitOutcomes)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    // The unit needs a parent, whose name serves for the organisation search and which later
    // receives the extra entry.
    const HexCoord hex = FindHex([](const Unit& u) { return u.type->parent != nullptr; });
    const UnitNode* top = f.Game->FirstUnitInHex(hex.column, hex.row);
    const std::string unitName = top->value.type->name.Std();
    const OobOrganization* parent = top->value.type->parent;

    // The empty text and a text nothing holds.
    for (const char* text : {"", "no such entry anywhere"}) {
        // Each failed search uses up one expected box, so the expectation is renewed on each pass.
        hb().ExpectMessageBox("Find Error", IDOK);
        Find(text, true);
        EXPECT_EQ(LastBox(), "Unable to find string in order-of-battle") << text;
        EXPECT_EQ(f.Map->HighlightedOrganization(), nullptr);
    }

    // An organisation is highlighted.
    Find(parent->name.Text(), true);
    EXPECT_EQ(f.Map->HighlightedOrganization(), parent);

    // A unit: the hot spot moves there, with the unit selected in the area.
    f.PlaceHotSpot(0, 0);
    // Boxes pile up over the test, so success is shown by an unchanged count and not by an empty
    // list.
    const size_t boxes = hb().messageBoxes.size();
    Find(unitName.c_str(), true);
    ASSERT_EQ(hb().messageBoxes.size(), boxes);
    Pair at;
    // The position in the stack counts from 1 and the list from 0, hence the subtraction below:
    // position 1 is entry 0.
    const int position = f.Game->FindUnitOnMap(top->value.type, at);
    EXPECT_EQ(f.Map->HotSpot(), (HexCoord{at.x, at.y}));
    EXPECT_EQ(f.HexInfo->ShownHex(), f.Map->HotSpot());
    EXPECT_GT(f.HexInfo->UnitList().GetSel(position - 1), 0);

    // A unit of the order of battle that is not on the map.
    auto* phantom = new OobUnit(top->value.type->nation, top->value.type->level, const_cast<OobOrganization*>(parent));
    phantom->name.AssignText("Phantom Battery");
    // Once attached, the entry can be found by name, but no unit on the map has it as its type.
    // The search thus succeeds and the map lookup fails, with a message of its own under the same
    // title.
    const_cast<OobOrganization*>(parent)->AppendChild(phantom);
    hb().ExpectMessageBox("Find Error", IDOK);
    Find("Phantom Battery", false);
    EXPECT_EQ(LastBox(), "Unable to find selected unit on map");

    // Fog of war on the entry's side.
    f.Game->fogOfWar[SideOfNation(parent->nation)] = true;
    hb().ExpectMessageBox("Find FOW", IDOK);
    Find(unitName.c_str(), false);
    EXPECT_EQ(LastBox(), "Cannot attempt to find units under Extreme FOW");
}

TEST_F(ViewFrameTest, FindDialogSearchListsMatchesAndCopiesTheChosenOne)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    // The dialog is run directly, not through the menu, so that FoundEntry can be asked once it
    // has closed.
    FindDialog dialog("FindDialog", &f, f.Game->oob);
    std::vector<std::string> lines;
    std::string edit;
    hb().ExpectDialog("Find Unit Dialog", [&](Dialog& d) {
        d.GetItem<Edit>(FindDialog::kSearchEdit)->UserType("a");
        d.UserPress(FindDialog::kSearchButton);
        auto* list = d.GetItem<ListBox>(FindDialog::kResultList);
        for (int i = 0; i < list->GetCount(); ++i) lines.push_back(list->GetText(i).Std());
        // Read before the click below, while the edit still holds the first match that the search
        // put there.
        edit = d.GetDlgItemText(FindDialog::kSearchEdit).Std();
        // The second line is chosen because the first is already in the edit, and accepting that
        // would not show that a click copies its line.
        if (list->GetCount() > 1) list->UserClick(1);
        d.UserPress(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    IntList all;
    f.Game->oob.FindOobByText("a", all);
    ASSERT_EQ(lines.size(), static_cast<size_t>(all.Count()));
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(edit, lines[0]);
    // The list carries entry pointers as integers. The chosen line is searched for again, and the
    // first hit is the entry the dialog should have settled on.
    IntList second;
    f.Game->oob.FindOobByText(lines[1].c_str(), second);
    EXPECT_EQ(dialog.FoundEntry(), reinterpret_cast<const OobNode*>(second.Head()->value));
}

TEST(HexCoordinateText, ReadsADecimalNumber)
{
    // Leading blanks are skipped, reading stops at the first character that is no digit, and no
    // digits give 0. A number beyond the int range gives -1: 2147483647 is kept, 2147483648 is
    // not. In the length check below, 79 blanks put the 5 at character 80 and the 6 outside,
    // leaving 5.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12", 12},   {"  7x", 7},     {"", 0},           {"abc", 0},          {"-3", -3},
                 {"2147483647", 2147483647},    {"2147483648", -1}, {"99999999999999999999", -1},
                 {"-2147483649", -1}};
    for (const auto& c : cases) EXPECT_EQ(ReadHexCoordinateText(c.text), c.value) << c.text;
    // Only the first 80 characters count.
    EXPECT_EQ(ReadHexCoordinateText((std::string(79, ' ') + "56").c_str()), 5);
}

TEST_F(ViewFrameTest, HexByCoordinateStartsOnTheHotSpotAndRefusesHexesOffTheMap)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    f.PlaceHotSpot(3, 4);
    std::string shown;
    hb().ExpectDialog("Hex Coordinate Dialog", [&](Dialog& d) {
        // The fields are read before anything is typed, to catch the values the dialog opened
        // with.
        shown = d.GetDlgItemText(HexCoorDialog::kColumnEdit).Std() + "," + d.GetDlgItemText(HexCoorDialog::kRowEdit).Std();
        d.GetItem<Edit>(HexCoorDialog::kColumnEdit)->UserType("5");
        d.GetItem<Edit>(HexCoorDialog::kRowEdit)->UserType("6");
        d.UserPress(IDOK);
    });
    Command(ID_VIEW_HEX_BY_COORDINATE);
    EXPECT_EQ(shown, "3,4");
    EXPECT_EQ(f.Map->HotSpot(), (HexCoord{5, 6}));

    // Three ways off the map: a negative column, a number too large to read, which becomes -1, and
    // the column count itself, one past the last since columns start at 0.
    for (const std::string& text : {std::string("-1"), std::string("99999999999"), std::to_string(f.Game->map.columns)}) {
        hb().ExpectDialog("Hex Coordinate Dialog", [text](Dialog& d) {
            d.GetItem<Edit>(HexCoorDialog::kColumnEdit)->UserType(text.c_str());
            d.UserPress(IDOK);
        });
        // Cleared on each pass, or the message of the pass before would satisfy the check.
        f.SetStatusText("");
        Command(ID_VIEW_HEX_BY_COORDINATE);
        EXPECT_EQ(Pane0(), "Invalid hex coordinate") << text;
        EXPECT_EQ(f.Map->HotSpot(), (HexCoord{5, 6})) << text;
    }
}

TEST_F(ViewFrameTest, NextStackWalksTheSideToMoveAndEndsWithAMessage)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    const int side = f.Game->turnState.sideToMove;
    hb().ExpectMessageBox("Next Stack Dialog", IDOK);
    int stacks = 0;
    // The limit ends the loop if the closing message should never come.
    while (hb().messageBoxes.empty() && stacks < 10000) {
        hb().PressKey('N');
        app->PumpUntilIdle();
        // The press that brings the message visits no stack, so it is neither counted nor checked
        // for its holder.
        if (!hb().messageBoxes.empty()) break;
        ++stacks;
        const HexCoord hot = f.Map->HotSpot();
        EXPECT_EQ(f.Game->HexHolder(hot.column, hot.row), side);
    }
    EXPECT_GT(stacks, 0);
    ASSERT_EQ(hb().messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), "All units have been considered");

    // With Alt the next unit is selected in its stack.
    app->SetKeyState(VK_MENU, true);
    Command(ID_NEXT_STACK);
    app->SetKeyState(VK_MENU, false);
    const HexCoord hot = f.Map->HotSpot();
    EXPECT_EQ(f.Game->HexHolder(hot.column, hot.row), side);
    EXPECT_EQ(f.HexInfo->UnitList().GetSelCount(), 1);
}

TEST_F(ViewFrameTest, NextStackIsRefusedUnderRemoteControlAndFogOfWar)
{
    app->WriteProfileInt("Options", "intro", 0);
    AppTitleText.AssignText("Tarvel '51");
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    auto remote = std::make_unique<RemoteFrame>();
    RemoteFrame& f = *remote;
    // The fixture's pointer takes over the window, which Command needs; the reference stays valid
    // because only ownership moves, not the object.
    frame = std::move(remote);
    ASSERT_TRUE(f.Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
    app->SetMainWindow(&f);
    ASSERT_TRUE(StartDemoBattle());
    const HexCoord before = f.Map->HotSpot();

    f.remote = true;
    Command(ID_NEXT_STACK);
    EXPECT_EQ(Pane0(), "Cannot advance to next stack under Remote Control");
    // Control is given back first, so that the second refusal can only be due to the fog.
    f.remote = false;
    f.Game->fogOfWar[f.Game->turnState.sideToMove] = true;
    Command(ID_NEXT_STACK);
    EXPECT_EQ(Pane0(), "Next Stack may not be used when FOW is in effect");
    // Neither refusal moves the hot spot, and both speak through the status bar instead of a box.
    EXPECT_EQ(f.Map->HotSpot(), before);
    EXPECT_TRUE(hb().messageBoxes.empty());
}

TEST_F(ViewFrameTest, ShowOrganizationHidesFoggedSidesAndHighlightsTheChosenOne)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    const OobNode* chosen = nullptr;
    hb().ExpectDialog("Organization Dialog", [&](Dialog& d) {
        auto* tree = d.GetItem<TreeView>(OrgDialog::kTree);
        // A failed assertion here leaves just the lambda, so the chosen entry is checked again
        // after the command.
        ASSERT_NE(tree, nullptr);
        // The root, then the nations with entries, then their organisations.
        TreeItem nation = tree->GetChildItem(tree->GetRootItem());
        ASSERT_NE(nation, nullptr);
        TreeItem first = tree->GetChildItem(nation);
        ASSERT_NE(first, nullptr);
        // Each tree item carries a pointer to its order-of-battle entry, which can be compared
        // directly with what the map highlights.
        chosen = reinterpret_cast<const OobNode*>(tree->GetItemData(first));
        tree->UserSelect(first);
        d.UserPress(IDOK);
    });
    Command(ID_VIEW_SHOW_ORGANIZATION);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(f.Map->HighlightedOrganization(), chosen);

    f.Game->fogOfWar[0] = f.Game->fogOfWar[1] = true;
    unsigned items = 0;
    hb().ExpectDialog("Organization Dialog", [&](Dialog& d) {
        items = d.GetItem<TreeView>(OrgDialog::kTree)->GetCount();
        d.UserPress(IDCANCEL);
    });
    Command(ID_VIEW_SHOW_ORGANIZATION);
    EXPECT_EQ(items, 1u) << "only the root when both sides play with fog of war";
    // The highlight of the first run is gone although the second dialog was cancelled.
    EXPECT_EQ(f.Map->HighlightedOrganization(), nullptr);
}

TEST_F(ViewFrameTest, LocationsListTheMapsPlacesAndGoThere)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    ASSERT_NE(f.Game->map.labels.Head(), nullptr);
    const MapLabel& label = f.Game->map.labels.Head()->value;
    std::string line;
    bool labelsDuring = false;
    hb().ExpectDialog("Location Dialog", [&](Dialog& d) {
        auto* list = d.GetItem<ListBox>(LocationDialog::kLocationList);
        line = list->GetText(0).Std();
        // Sampled while the dialog is open, since the labels are hidden again once it closes.
        labelsDuring = f.Map->LabelsShown();
        list->UserClick(0);
        d.UserPress(IDOK);
    });
    Command(ID_VIEW_LOCATIONS);
    // Fractions are cut off, both for the line shown and for the hex. A label "Ford" at 12 and 7
    // reads "Ford (12, 7)".
    const int x = static_cast<int>(label.x), y = static_cast<int>(label.y);
    EXPECT_EQ(line, label.text.Std() + " (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    EXPECT_TRUE(labelsDuring);
    EXPECT_FALSE(f.Map->LabelsShown());
    EXPECT_EQ(f.Map->HotSpot(), (HexCoord{x, y}));
}

TEST_F(ViewFrameTest, JumpDialogMovesTheViewToTheClickedPoint)
{
    MainFrame& f = MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    hb().ExpectDialog("Jump Dialog", [&](Dialog& d) {
        const Size s = d.GetClientSize();
        // No button is pressed: the click alone closes the dialog and moves the view.
        hb().Click(d, Point(s.cx / 2, s.cy / 2));
    });
    Command(ID_VIEW_JUMP_DIALOG);
    const HexCoord hot = f.Map->HotSpot();
    // One hex of leeway allows for rounding between dialog points and hexes; with 100 columns, 49
    // to 51 pass.
    EXPECT_NEAR(hot.column, f.Game->map.columns / 2, 1);
    EXPECT_NEAR(hot.row, f.Game->map.rows / 2, 1);
    EXPECT_EQ(f.HexInfo->ShownHex(), hot);
}

}  // namespace
