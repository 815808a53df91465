/*
 * Drives HexInfoWnd on the headless platform over an 8 by 8 battle and checks what it draws. A
 * subclass records each text on its way to the real drawing code, so tests can compare wording,
 * rectangles and colours as well as screen pixels. The fixture opens a frame, a map window and the
 * info strip; a test then changes battle data, shows a hex or sends mouse messages, and reads the
 * recorded texts. Recorded texts pile up until they are cleared, so a check of one redraw needs a
 * clear before it. Separate tests cover picture file names, their fallbacks and the list of
 * missing pictures, and the last one measures that texts neither overflow nor collide.
 */
#include "mapview/HexInfoWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "mapview/UnitPictures.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "tests/mapview/MapWindowFixture.h"
#include "tests/model/BattleFixture.h"

namespace fs = std::filesystem;

namespace {

// One recorded text call. Tests look these up by wording, and Span works out from rect, format and
// width which pixels the text covers.
struct DrawnText {
    std::string text;
    Rect rect;
    Colour colour;
    // DT_ flags; Span reads DT_RIGHT and DT_CENTER and takes everything else as left-aligned.
    unsigned format = 0;
    int width = 0;  // measured with the font the area drew it in
};

// Records texts and still passes them on to the base class, so the window's pixels stay real for
// the tests that compare screens.
class RecordingInfo : public HexInfoWnd {
public:
    using HexInfoWnd::HexInfoWnd;
    std::vector<DrawnText> texts;
    // Returns the first match in drawing order, or nullptr. The pointer goes into texts, so it
    // dies with the next clear or redraw.
    const DrawnText* Find(const std::string& text) const
    {
        for (const DrawnText& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    // Gives the wording alone, for failure messages that show what was drawn instead of the
    // expected text.
    std::vector<std::string> All() const
    {
        std::vector<std::string> all;
        for (const DrawnText& t : texts) all.push_back(t.text);
        return all;
    }

protected:
    void DrawInfoText(DC& dc, const std::string& text, const Rect& r, unsigned format, Colour colour,
                      bool shadow) override
    {
        // The width is taken here because the font that counts is the one selected in dc at the
        // moment of the call.
        texts.push_back({text, r, colour, format, dc.GetTextExtent(text).cx});
        HexInfoWnd::DrawInfoText(dc, text, r, format, colour, shadow);
    }
};

constexpr int kTerrainV = 150;  // the generated TerrainV picture's height
constexpr int kStripWidth = 188;  // and its width, the strip's
// Height of one unit box when the boxes run down the strip; box n starts at n * kBoxH.
constexpr int kBoxH = 120;

class HexInfoWndTest : public MapWindowFixture {
protected:
    void SetUp() override
    {
        // The frame comes first because the map and the strip are created as its children.
        OpenFrame(Size(1024, 768), Size(1000, 760));
        // A fatal failure inside a helper only returns from that helper, so it has to be asked for
        // here to stop the set-up.
        ASSERT_FALSE(HasFatalFailure());
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "Rifle Division");
        inf = f.UnitType(101, div, ClassINF, MobilityFT, 100, LevelC, "1st Company");
        inf->typeText.AssignText("Rifle Company");
        inf->morale = 3;
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Panzer Division");
        tank = f.UnitType(201, ger, ClassARM, MobilityPM, 15, LevelC, "Tank Company");
        tank->typeText.AssignText("Panzer IV Company");
        map = std::make_unique<MapView>(f.battle.get());
        ASSERT_TRUE(map->Create("", 0, Rect(200, 0, 900, 700), &frame, 10));
        // 150 + 4 * 120 + 10 = 640 pixels: the terrain box, four unit boxes and a remainder too
        // small for a fifth.
        Make(kTerrainV + 4 * kBoxH + 10);
    }
    // Replaces the strip with a new one of another height. The new window starts without a
    // callback, so it is set again; the counter itself is a fixture member and keeps its count.
    void Make(int height)
    {
        // The old window goes before its object is replaced, while the frame that holds it still
        // exists.
        if (info) info->DestroyWindow();
        info = std::make_unique<RecordingInfo>(f.battle.get(), map.get());
        ASSERT_TRUE(info->Create("", 0, Rect(0, 0, kStripWidth, height), &frame, 11));
        info->SetChangeCallback(NewCallback(&changes, &CallCounter::Count));
    }
    void TearDown() override
    {
        // Children go before the frame, and the strip's object goes before the map's because it
        // was built with a pointer to the map.
        info->DestroyWindow();
        map->DestroyWindow();
        info.reset();
        map.reset();
        CloseFrame();
    }
    // Clears first, so that texts holds this showing alone. There is no pumping here: tests read
    // the texts straight after the call.
    void Show(int column, int row)
    {
        info->texts.clear();
        info->ShowHexInfo(column, row);
    }
    // The terrain box's lines, value after label.
    std::vector<std::string> TerrainLines(int column, int row)
    {
        Show(column, row);
        std::vector<std::string> lines;
        // The terrain box is 124 wide, centred in 188, so it starts at x = 32 and its lines at 39;
        // the limit of 30 lets them through. The top limit drops the unit boxes, which lie above
        // the terrain box.
        for (const DrawnText& t : info->texts)
            if (t.rect.left >= 30 && t.rect.top >= info->DrawingOrigin().y - kTerrainV) lines.push_back(t.text);
        return lines;
    }
    // Sends one message and lets the application handle whatever it queued. A full click on a
    // scroll button needs a second call with WM_LBUTTONUP.
    void Click(Point p, unsigned message = WM_LBUTTONDOWN)
    {
        Headless().MouseMessage(*info, message, p);
        app.PumpUntilIdle();
    }

    // Declared before map and info, so it is destroyed after them; both were given a pointer to
    // its battle.
    BattleFixture<GameState> f{8, 8};
    OobOrganization* div = nullptr;
    OobOrganization* ger = nullptr;
    OobUnit* inf = nullptr;
    OobUnit* tank = nullptr;
    std::unique_ptr<MapView> map;
    std::unique_ptr<RecordingInfo> info;
    // Counts the strip's change callbacks. Tests compare with a value read beforehand instead of
    // assuming it starts at zero.
    CallCounter changes;
};

TEST_F(HexInfoWndTest, TerrainBoxOfAPlainHex)
{
    // Elevation level 1 stands for 100 here, which is why the hex raised to level 1 reads 100m
    // below.
    f->map.levels[1] = 100;
    f.Elevation(2, 2, 1);
    f->parameters.terrainCombat[TerrainClear] = 15;
    f->supplyLevel[0] = 80;
    f->supplyLevel[1] = 60;
    ASSERT_EQ(f->VisibilityRange(), 5);
    EXPECT_EQ(TerrainLines(2, 2),
              (std::vector<std::string>{"Clear", "15%", "Elevation", "100m", "Visibility", "5km", "Supply", "80/60"}));
    const DrawnText* clear = info->Find("Clear");
    ASSERT_NE(clear, nullptr);
    // left is (188 - 124) / 2 = 32. Lines are 13 pixels high and start 5 below the top, so the
    // supply line, the fourth, starts at 5 + 3 * 13 = 44.
    const int left = (kStripWidth - 124) / 2, top = info->DrawingOrigin().y - kTerrainV;
    EXPECT_EQ(clear->rect, Rect(left + 7, top + 5, left + 116, top + 18));
    EXPECT_EQ(clear->colour, kInfoWhite);
    EXPECT_EQ(info->Find("80/60")->rect, Rect(left + 7, top + 44, left + 116, top + 57));

    // In snow a field shows its stored name with the current terrain's modifier.
    f.Terrain(2, 2, TerrainField);
    f->conditions = ConditionsSnow;
    const auto snow = TerrainLines(2, 2);
    EXPECT_EQ(snow[0], "[ Field ]");
    EXPECT_EQ(snow[1], "15%");
}

TEST_F(HexInfoWndTest, SupplyLineUnderFogAndSupplySources)
{
    f->supplyLevel[0] = 80;
    f->supplyLevel[1] = 60;
    const struct {
        bool fog0, fog1;
        const char* text;
    } fog[] = {{true, false, "?" "?/60"}, {false, true, "80/?" "?"}, {true, true, "?" "?/60"}};
    for (const auto& c : fog) {
        f->fogOfWar[0] = c.fog0, f->fogOfWar[1] = c.fog1;
        // Label and value alternate, so after terrain, elevation and visibility the supply value
        // is entry 7.
        EXPECT_EQ(TerrainLines(1, 1)[7], c.text);
    }
    f->fogOfWar[0] = f->fogOfWar[1] = false;
    SetSideNames("Russian", "Axis");
    // Side 0 with value 50. The two source entries follow the four regular pairs, at 8 and 9.
    f->supplySources.At(1, 1) = {0, 50};
    auto lines = TerrainLines(1, 1);
    EXPECT_EQ(lines[8], "Src");
    EXPECT_EQ(lines[9], "Russian (50)");
    EXPECT_EQ(info->Find("Src")->colour, kInfoHighlight);
    // Under this rule the amount is left out: the name stands alone, and a source whose value is 0
    // gets brackets.
    f->SetOptionalRules(RuleExplicitSupply);
    EXPECT_EQ(TerrainLines(1, 1)[9], "Russian");
    f->supplySources.At(1, 1).value = 0;
    EXPECT_EQ(TerrainLines(1, 1)[9], "[Russian]");
    f->supplySources.At(1, 1).side = 1;
    EXPECT_EQ(TerrainLines(1, 1)[8], "Source");
    // The tests that rename the sides finish by setting these two names.
    SetSideNames("Allied", "Axis");
}

TEST_F(HexInfoWndTest, RubbleMinesAndAVacatedPenetratedBunker)
{
    f->SetHexFlags(3, 3, HexRubble | HexMines2 | HexBunker | HexPenetrated | HexVacated);
    // The stored value -501 reads 5pts until the owner's side is fogged; then a question mark
    // takes its place.
    f->objectives.At(3, 3) = {-501, FixtureGerman};
    const auto lines = TerrainLines(3, 3);
    // Guards the fixed indexes up to 12 used below.
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[0], "RUBBLE");
    EXPECT_EQ(lines[8], "Objective");
    EXPECT_EQ(lines[9], "5pts");
    EXPECT_EQ(lines[10], "Mines x 2");
    EXPECT_EQ(lines[11], "Bunker");
    // The bunker's modifiers share one line; only the presence of a percent sign and a plus sign
    // is checked, not the figures.
    EXPECT_EQ(lines[12].find('%') != std::string::npos && lines[12].find('+') != std::string::npos, true);
    f->fogOfWar[SideOfNation(FixtureGerman)] = true;
    EXPECT_EQ(TerrainLines(3, 3)[9], "?");
}

TEST_F(HexInfoWndTest, HexsideBoxNamesCrossingsAndTheStackValue)
{
    // Calls on the same hexside add up, so the Up side carries a river, a bridge and a road at
    // once. The river and the bridge get labels, the road does not.
    f.Hexside(3, 3, Direction::Up, HexsideRiver);
    f.Hexside(3, 3, Direction::Up, HexsideHvyBridge);
    f.Hexside(3, 3, Direction::Up, HexsidePrimary);
    f.Hexside(3, 3, Direction::Down, HexsideTrail);
    f->parameters.roadStacking = 1;
    f.Place(inf, 3, 3);
    f.Place(inf, 3, 3);  // one unit alone never breaks the road limit
    Show(3, 3);
    // Drops the normal drawing, so the lookups below see only what the right button brought up.
    info->texts.clear();
    Click(Point(10, 10), WM_RBUTTONDOWN);
    // river and bridge point into info->texts and may be used only until the next clear below.
    const DrawnText* river = info->Find("River");
    const DrawnText* bridge = info->Find("Hvy Bridge");
    ASSERT_TRUE(river && bridge);
    EXPECT_EQ(info->Find("Primary"), nullptr);
    // cx is 94 and cy lies 75 below the terrain box's top. The checks add 60 and 10 to a label's
    // left and top to reach its centre point.
    const int top = info->DrawingOrigin().y - kTerrainV, cx = kStripWidth / 2, cy = top + kTerrainV / 2;
    // Left side: the Up labels move down by 1 (inner) and 2 (outer).
    EXPECT_EQ(river->rect.top + 10, cy - 36 + 1);
    EXPECT_EQ(bridge->rect.top + 10, cy - 48 + 2);
    // A road with no crossing label beside it takes the outer place, 48 from the centre, moved up
    // by 2.
    EXPECT_EQ(info->Find("Trail")->rect.top + 10, cy + 48 - 2);
    EXPECT_EQ(river->rect.left + 60, cx);
    // A ditch whose side is also damaged reads "Damaged".
    f->antiTankDitches.At(3, 3) = DirectionSet(Direction::DownLeft | Direction::DownRight);
    f->bridgeDamage.At(3, 3) = DirectionSet(Direction::DownRight);
    info->texts.clear();
    // The battle data was changed directly, behind the window's back, so the redraw is asked for
    // by hand.
    info->DrawHexInfo();
    EXPECT_EQ(info->Find("Ditch")->rect.left + 60, cx - 34);
    EXPECT_EQ(info->Find("Damaged")->rect.left + 60, cx + 34);
    const std::string value = std::to_string(f->HexStackingValue(3, 3, true)) + "X";
    EXPECT_NE(info->Find(value), nullptr);
    Click(Point(10, 10), WM_RBUTTONUP);
    EXPECT_FALSE(info->DetailMode());
}

TEST_F(HexInfoWndTest, SixUnitsInRoomForFourScroll)
{
    // Placing the same unit type repeatedly puts separate units on the hex, which the list count
    // of 6 confirms.
    for (int i = 0; i < 6; ++i) f.Place(inf, 4, 4);
    ASSERT_EQ(info->UnitBoxCapacity(), 4);
    Show(4, 4);
    EXPECT_TRUE(info->MoreUnitsBelow());
    EXPECT_EQ(info->UnitList().GetCount(), 6);
    // Picks out texts made of digits only, which here are the counts on the scroll buttons.
    auto counts = [&] {
        std::vector<std::string> numbers;
        for (const DrawnText& t : info->texts)
            if (!t.text.empty() && t.text.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(t.text);
        return numbers;
    };
    // Six units less four shown leaves 2 below; with nothing above, the previous button draws no
    // count.
    EXPECT_EQ(counts(), std::vector<std::string>{"2"});
    // 480 for the boxes, 20 for the row of buttons and 150 for the terrain box give 650.
    EXPECT_EQ(info->DrawingOrigin().y, 4 * kBoxH + 20 + kTerrainV);
    // The next button lies right of the previous one, under the boxes.
    Click(Point(150, 4 * kBoxH + 10));
    // Cleared between press and release, so the counts come from the redraw after the scroll.
    info->texts.clear();
    Click(Point(150, 4 * kBoxH + 10), WM_LBUTTONUP);
    EXPECT_EQ(info->FirstShownUnit(), 1);
    // One step down leaves one unit hidden above and one below: 1 + 4 + 1 = 6.
    EXPECT_EQ(counts(), (std::vector<std::string>{"1", "1"}));
    info->texts.clear();
    Click(Point(40, 4 * kBoxH + 10));
    Click(Point(40, 4 * kBoxH + 10), WM_LBUTTONUP);
    EXPECT_EQ(info->FirstShownUnit(), 0);
}

TEST_F(HexInfoWndTest, AlongTheTopBoxesRunRightAndTheButtonsStandInAColumn)
{
    // Wide enough for the terrain box and two unit boxes, with 10 pixels left over.
    info->MoveWindow(0, 0, 124 + 2 * info->UnitBoxWidth() + 10, 130);
    info->SetHexInfoSide(kHexInfoTop);
    EXPECT_EQ(info->UnitBoxCapacity(), 2);
    for (int i = 0; i < 3; ++i) f.Place(inf, 6, 6);
    Show(6, 6);
    EXPECT_TRUE(info->MoreUnitsBelow());
    // Two unit boxes come first, then the 20 pixel column of buttons, then the terrain box.
    const int buttonsLeft = 2 * info->UnitBoxWidth();
    // Terrain box, then: the origin stands behind it.
    EXPECT_EQ(info->DrawingOrigin().x, buttonsLeft + 20 + 124);
    // Three units less two shown leave 1, drawn on the next button; its rectangle tells where to
    // click.
    ASSERT_NE(info->Find("1"), nullptr);
    const Rect next = info->Find("1")->rect;
    EXPECT_EQ(next.left, buttonsLeft);
    EXPECT_GT(next.top, 0);  // the next button lies under the previous one
    Click(Point(buttonsLeft + 5, next.top + 5));
    Click(Point(buttonsLeft + 5, next.top + 5), WM_LBUTTONUP);
    EXPECT_EQ(info->FirstShownUnit(), 1);
    // After one step units 1 and 2 are shown, and 2 is the last.
    EXPECT_FALSE(info->MoreUnitsBelow());
}

TEST_F(HexInfoWndTest, CapacityFollowsTheClientAndIsNeverNegative)
{
    // 150 + 3 * 120 + 5: three boxes fit and the remaining 5 pixels do not count.
    Make(kTerrainV + 3 * kBoxH + 5);
    EXPECT_EQ(info->UnitBoxCapacity(), 3);
    for (int i = 0; i < 5; ++i) f.Place(inf, 1, 1);
    Show(1, 1);
    EXPECT_TRUE(info->MoreUnitsBelow());
    // Shorter than the terrain box alone, so there is no room for even one unit box.
    Make(40);
    EXPECT_EQ(info->UnitBoxCapacity(), 0);
}

TEST_F(HexInfoWndTest, ClickingABoxTogglesItsUnitAndTellsTheFrame)
{
    f.Place(inf, 2, 3);
    f.Place(tank, 2, 3);
    Show(2, 3);
    // Read after Show, so that only the callbacks caused by the clicks are counted.
    const int before = changes.calls;
    // y = 150 falls in the second box, which runs from 120 to 239, hence list entry 1.
    Click(Point(50, kBoxH + 30));
    EXPECT_EQ(info->UnitList().GetSel(1), 1);
    EXPECT_EQ(changes.calls, before + 1);
    Click(Point(50, kBoxH + 30));
    EXPECT_EQ(info->UnitList().GetSel(1), 0);
    EXPECT_EQ(changes.calls, before + 2);
    // Below the last box nothing toggles.
    Click(Point(50, 2 * kBoxH + 5));
    EXPECT_EQ(info->UnitList().GetSelCount(), 0);
    EXPECT_EQ(changes.calls, before + 2);
}

// Find Unit's selection shows at once: the area looks as after a click on
// that unit's box, and the frame hears of it once.
TEST_F(HexInfoWndTest, SelectingAUnitDrawsItsBoxSelected)
{
    // Copies the window's pixels row by row, or gives an empty list when there is no screen. Two
    // empty copies could not slip through, because the clicked and unselected states are asserted
    // to differ.
    const auto pixels = [this] {
        const Surface* screen = Headless().Screen(*info);
        std::vector<std::uint32_t> all;
        if (!screen) return all;
        for (int y = 0; y < screen->Height(); ++y) all.insert(all.end(), screen->Row(y), screen->Row(y) + screen->Width());
        return all;
    };
    f.Place(inf, 2, 3);
    f.Place(tank, 2, 3);
    Show(2, 3);
    const std::vector<std::uint32_t> unselected = pixels();
    Click(Point(50, kBoxH + 30));
    const std::vector<std::uint32_t> clicked = pixels();
    ASSERT_NE(clicked, unselected);

    // Showing the hex again drops the selection; the pixel check proves both ways of selecting
    // start from the same picture.
    Show(2, 3);
    ASSERT_EQ(pixels(), unselected);
    const int before = changes.calls;
    info->SelectHexInfoUnit(1);
    // Lets pending painting finish before the pixels are compared.
    app.PumpUntilIdle();
    EXPECT_EQ(info->UnitList().GetSel(1), 1);
    EXPECT_EQ(pixels(), clicked);
    EXPECT_EQ(changes.calls, before + 1);
}

TEST_F(HexInfoWndTest, UnitBoxLinesAndStatusWords)
{
    Unit& u = f.Place(inf, 2, 2);
    // Half of the type's 100, hence 50%.
    u.strength = 50;
    u.status = StatusCaptured | StatusHasFacing | StatusBroken | StatusDisrupted;
    u.facing = Direction::Down;
    Show(2, 2);
    const DrawnText* strength = info->Find("50 Men (50%)");
    ASSERT_NE(strength, nullptr) << testing::PrintToString(info->All());
    EXPECT_EQ(strength->rect, Rect(8, 80, 8 + info->UnitBoxWidth(), 98));
    EXPECT_EQ(strength->colour, kInfoHighlight);
    const std::string facing = std::string(" Facing ") + Direction(Direction::Down).DirectionName().Text() + " ";
    std::vector<std::string> words;
    // Status words are drawn with a space at both ends, which tells them from the other lines.
    for (const DrawnText& t : info->texts)
        if (t.text.size() > 2 && t.text.front() == ' ' && t.text.back() == ' ') words.push_back(t.text);
    // The unit is both broken and disrupted, but BROKEN alone is shown of the two.
    EXPECT_EQ(words, (std::vector<std::string>{" CAPTURED ", facing, " BROKEN "}));
    EXPECT_EQ(info->Find(" BROKEN ")->rect, Rect(0, 9, info->UnitBoxWidth(), 29));
    EXPECT_EQ(info->Find(" BROKEN ")->colour, RGB(235, 0, 0));
    // A damaged file's strength does not overflow the percentage.
    u.status = 0;
    // The type has 100 men, so the percentage equals the strength. Multiplying this value by 100
    // in 32 bits would overflow.
    u.strength = INT32_MAX;
    Show(2, 2);
    EXPECT_NE(info->Find("2147483647 Men (2147483647%)"), nullptr) << testing::PrintToString(info->All());
}

TEST_F(HexInfoWndTest, AHiddenSidesUnitShowsTemplatesAndQuestionMarks)
{
    Unit& g = f.Place(tank, 5, 5);
    g.strength = 15;
    f->fogOfWar[SideOfNation(FixtureGerman)] = true;
    f->spotState[0].At(5, 5) = 1;
    f->spotState[1].At(5, 5) = 1;
    Show(5, 5);
    // The units must count as seen by the other side, or the masked lines checked below would not
    // be the case under test.
    ASSERT_TRUE(f->AreHexUnitsVisibleToOtherSide(5, 5));
    for (const char* text : {"Morale ?", "Movement ?", "Fatigue ?", "Unknown"}) EXPECT_NE(info->Find(text), nullptr) << text;
    bool template15 = false;
    // rfind at position 0 is a starts-with test: the strength of 15 must appear as XX.
    for (const DrawnText& t : info->texts) template15 = template15 || t.text.rfind("XX ", 0) == 0;
    EXPECT_TRUE(template15) << testing::PrintToString(info->All());
}

TEST_F(HexInfoWndTest, RightButtonShowsDetailsForSidesWithoutFog)
{
    f.Place(inf, 2, 2);
    Show(2, 2);
    info->texts.clear();
    Click(Point(20, 20), WM_RBUTTONDOWN);
    EXPECT_TRUE(info->DetailMode());
    // The details show the type's text and the parent organization's name, neither of which is a
    // battle value.
    EXPECT_NE(info->Find("Rifle Company"), nullptr);
    EXPECT_NE(info->Find("Rifle Division"), nullptr);
    EXPECT_NE(info->Find("Defense"), nullptr);
    info->texts.clear();
    Click(Point(20, 20), WM_RBUTTONUP);
    // Releasing the button must bring the normal boxes back by itself, without another Show.
    EXPECT_EQ(info->Find("Defense"), nullptr);
    EXPECT_NE(info->Find("Elevation"), nullptr);
}

TEST(UnitPicturePath, CharactersAFileNameCannotHold)
{
    const struct {
        const char* type;
        // Slashes and backslashes become dashes, so a type name cannot add directories. An
        // apostrophe before a year expands, '44 to 1944, while a quoted word keeps its
        // apostrophes.
        const char* path;
    } cases[] = {{"76mm/L40 Guns", "German/Units/76mm-L40 Guns.bmp"},
                 {"Gun 'Long'", "German/Units/Gun 'Long'.bmp"},
                 {"M4 '44", "German/Units/M4 1944.bmp"},
                 {"16\" Guns", "German/Units/16in Guns.bmp"},
                 {"T-34*", "German/Units/T-34+.bmp"},
                 {"..\\..\\x", "German/Units/..-..-x.bmp"}};
    for (const auto& c : cases) EXPECT_EQ(UnitPicturePath(0, c.type), c.path);
    // Nation indexes outside the table give an empty path instead of a failure.
    EXPECT_EQ(UnitPicturePath(36, "x"), "");
    EXPECT_EQ(UnitPicturePath(-1, "x"), "");
}

TEST(UnitPicturePath, FallbackChainShortensOneAffixAtATime)
{
    std::vector<std::string> chain;
    // Each step feeds the last path back in until an empty string says nothing is left to drop.
    // Leading words go first, then the bracketed part, then the unit size.
    for (std::string p = UnitPicturePath(0, "GE 1943 Tiger (a) Co"); !p.empty(); p = NextPictureNameFallback(p))
        chain.push_back(p);
    EXPECT_EQ(chain, (std::vector<std::string>{"German/Units/GE 1943 Tiger (a) Co.bmp",
                                               "German/Units/1943 Tiger (a) Co.bmp", "German/Units/Tiger (a) Co.bmp",
                                               "German/Units/Tiger Co.bmp", "German/Units/Tiger.bmp"}));
    EXPECT_EQ(NextPictureNameFallback("German/Units/Pak - AB.bmp"), "German/Units/Pak.bmp");
    EXPECT_EQ(NextPictureNameFallback("German/Units/Pak - C.bmp"), "German/Units/Pak.bmp");
    EXPECT_EQ(NextPictureNameFallback("German/Units/Coastal Bty.bmp"), "German/Units/Coastal.bmp");
    // Only whole words are dropped: Cox begins with Co but stays.
    EXPECT_EQ(NextPictureNameFallback("German/Units/Bnx Cox.bmp"), "");
}

TEST_F(HexInfoWndTest, PicturesFollowTheFallbackChainAndMissingOnesAreNoted)
{
    OobUnit* tiger = f.UnitType(202, ger, ClassARM, MobilityPM, 5);
    tiger->typeText.AssignText("GE 1943 Tiger (a) Co");
    OobUnit* lost = f.UnitType(203, ger, ClassINF, MobilityFT, 5);
    lost->typeText.AssignText("GE 1943 Lost (a) Co");
    OobUnit* plane = f.UnitType(204, ger, ClassFI, MobilityAIR, 5);
    plane->typeText.AssignText("No Plane");
    f.Place(tiger, 1, 1);
    f.Place(lost, 1, 2);
    f.Place(plane, 1, 3);
    // Picture paths are relative, so the working directory has to point at the test pictures while
    // they load, and is set back straight after.
    fs::current_path(fs::path(TARVEL_TEST_DATA) / "pictures");
    info->ReloadUnitPictures();
    fs::current_path(TARVEL_BUILD_DATA);
    EXPECT_NE(info->FindUnitPicture(*tiger), nullptr);
    EXPECT_EQ(info->FindUnitPicture(*lost), nullptr);
    // The note carries the full type name, not the shortened ones tried on the way, and the
    // aircraft type is not listed.
    EXPECT_STREQ(info->MissingPictures().Text(), "\"German/GE 1943 Lost (a) Co\"");
    EXPECT_EQ(info->ShownHex(), (HexCoord{0, 0}));
}

TEST(MissingPictures, LongListEndsInAndOthersOnce)
{
    String text;
    // Forty names are more than the list takes, so the later ones fall under the closing line.
    for (int i = 0; i < 40; ++i) NoteMissingPicture(text, "German/Type number " + std::to_string(i));
    NoteMissingPicture(text, "German/Type number 1");
    const std::string t = text.Text();
    // Equal positions also result when the words are absent altogether, so the next check requires
    // them to be there.
    EXPECT_EQ(t.find("and others"), t.rfind("and others"));
    ASSERT_NE(t.find("\nand others..."), std::string::npos);
    // Names are added until the list reaches 256 characters; the upper limit below leaves 40 for
    // the last name and the closing line.
    EXPECT_GE(t.size() - std::string("\nand others...").size(), 256u);
    EXPECT_LT(t.size(), 256u + 40u);
}

}  // namespace

namespace {

// Where a text's pixels run along its row.
std::pair<int, int> Span(const DrawnText& t)
{
    // DT_LEFT is zero and cannot be tested for, so left alignment is what remains. A centred text
    // 40 wide in 0 to 100 covers 30 to 70.
    if (t.format & DT_RIGHT) return {t.rect.right - t.width, t.rect.right};
    if (t.format & DT_CENTER) {
        const int left = (t.rect.left + t.rect.right - t.width) / 2;
        return {left, left + t.width};
    }
    return {t.rect.left, t.rect.left + t.width};
}

// Each text fits its rectangle, and texts of one row keep 3 pixels apart.
void ExpectTextsFit(const std::vector<DrawnText>& texts)
{
    // Compares each pair once. The list must hold a single drawing: the same line recorded twice
    // would collide with itself.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& a = texts[i];
        EXPECT_LE(a.width, a.rect.Width()) << '"' << a.text << "\" in " << testing::PrintToString(a.rect);
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& b = texts[j];
            // Only texts with the same top and bottom count as one row.
            if (a.rect.top != b.rect.top || a.rect.bottom != b.rect.bottom) continue;
            const auto [al, ar] = Span(a);
            const auto [bl, br] = Span(b);
            // If one text ends at 50, its neighbour may start at 53 but not at 52.
            EXPECT_TRUE(ar + 3 <= bl || br + 3 <= al) << '"' << a.text << "\" and \"" << b.text << "\" collide";
        }
    }
}

}  // namespace

// With three-digit values, every text of the terrain box, the unit boxes and
// the detail boxes fits its line and keeps clear of its neighbour.
TEST_F(HexInfoWndTest, EveryTextFitsItsLineWithThreeDigitValues)
{
    SetSideNames("Russian", "Axis");
    f->map.levels[1] = 100;
    f.Elevation(2, 2, 1);
    f->supplyLevel[0] = 100;
    f->supplyLevel[1] = 100;
    f->parameters.terrainCombat[TerrainClear] = -100;
    f->objectives.At(2, 2) = {100, FixtureRussian};
    f->supplySources.At(2, 2) = {0, 100};
    f->SetHexFlags(2, 2, HexMines3 | HexPillbox);
    // The type is changed before Place, so that the placed unit starts at full strength and reads
    // 160 Men (100%).
    inf->strength = 160;
    inf->morale = 4;
    inf->name.AssignText("1st Panzer Company");
    inf->typeText.AssignText("Panzergrenadier Company");
    inf->hardAttack = inf->softAttack = 100, inf->hardRange = inf->softRange = 10, inf->hardMinRange = 2;
    inf->aaAttack = 100, inf->aaRange = 10;
    inf->assault = inf->defence = 100;
    inf->speed = 20;
    inf->flags = 0x1 | 0x2 | 0x10;
    tank->strength = 14;
    Unit& men = f.Place(inf, 2, 2);
    men.fatigue = 188;
    // Adds to the status that Place gave the unit instead of replacing it.
    men.status |= StatusCombined | StatusTravelMode;
    Unit& tanks = f.Place(tank, 2, 2);
    tanks.fatigue = 100;
    Show(2, 2);
    // Makes sure the wide lines were really drawn; the fit check passes on whatever it is given,
    // even an empty list.
    ASSERT_NE(info->Find("160 Men (100%)"), nullptr) << testing::PrintToString(info->All());
    ASSERT_NE(info->Find("14 Vehicles (100%)"), nullptr) << testing::PrintToString(info->All());
    ExpectTextsFit(info->texts);
    // Without the objective and the source the supply line shows both sides' levels.
    f->objectives.At(2, 2) = {0, -1};
    f->supplySources.At(2, 2) = {-1, 0};
    Show(2, 2);
    ASSERT_NE(info->Find("100/100"), nullptr) << testing::PrintToString(info->All());
    ExpectTextsFit(info->texts);
    // A local supply level in its own line, and the detail boxes.
    f->SupplyValues.At(2, 2) = 100 * 100;
    Show(2, 2);
    ASSERT_NE(info->Find("Local Supply"), nullptr) << testing::PrintToString(info->All());
    ExpectTextsFit(info->texts);
    // The detail boxes reuse the same rows, so the normal drawing has to go before the pairs are
    // compared.
    info->texts.clear();
    Click(Point(20, 20), WM_RBUTTONDOWN);
    ASSERT_NE(info->Find("1st Panzer Company [1]"), nullptr) << testing::PrintToString(info->All());
    ExpectTextsFit(info->texts);
    Click(Point(20, 20), WM_RBUTTONUP);
    SetSideNames("Allied", "Axis");
}
