/*
 * Checks how units, markers and highlights appear on the map, using a 10 by 8 battle with a
 * Russian and a German organization. Several drawing tests go through a recording subclass:
 * DrawHex clears its list and has one hex drawn, and the test compares the recorded sheet cells in
 * drawing order. Other tests ask the view's query methods directly or read pixels from the work
 * surface. The view works on the fixture's battle itself, so tests change units and flags there
 * first and then draw or ask.
 */
#include "mapview/MapUnits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "ai/GameState.h"
#include "mapview/SheetCells.h"
#include "mapview/UnitSymbols.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "tests/mapview/MapWindowFixture.h"
#include "tests/model/BattleFixture.h"

namespace fs = std::filesystem;

namespace {

// One recorded DrawCell call. The sheet is identified by its address and may be null; rect is the
// target.
struct DrawnCell {
    const BitmapSurface* sheet;
    int cell;
    Rect rect;
};

// Records the sheet cells a repaint draws.
class RecordingUnits : public MapUnits {
public:
    using MapUnits::MapUnits;
    // Notes the call and then passes it on, so the picture is still drawn while the list keeps the
    // drawing order.
    void DrawCell(const BitmapSurface* sheet, int cell, const Rect& r) override
    {
        drawn.push_back({sheet, cell, r});
        MapUnits::DrawCell(sheet, cell, r);
    }
    // Filters by sheet address, which separates symbols and markers on the common sheet from bases
    // on the nation sheets.
    std::vector<int> CellsOf(const BitmapSurface* sheet) const
    {
        std::vector<int> cells;
        for (const DrawnCell& d : drawn)
            if (d.sheet == sheet) cells.push_back(d.cell);
        return cells;
    }
    // Grows with each draw until DrawHex empties it.
    std::vector<DrawnCell> drawn;
};

class MapUnitsTest : public MapWindowFixture {
protected:
    void SetUp() override
    {
        OpenFrame(Size(800, 600), Size(800, 600));
        // A fatal assertion inside OpenFrame would return from that function alone, so SetUp has
        // to check before it goes on.
        ASSERT_FALSE(HasFatalFailure());
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "A");
        inf = f.UnitType(101, div, ClassINF, MobilityFT, 10, LevelC, "Rifles");
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Panzer");
        tank = f.UnitType(201, ger, ClassARM, MobilityPM, 8, LevelC, "Tanks");
        view = std::make_unique<RecordingUnits>(f.battle.get());
        ASSERT_TRUE(view->Create("", 0, Rect(0, 0, 300, 240), &frame, 10));
    }
    void TearDown() override
    {
        view->DestroyWindow();
        view.reset();
        CloseFrame();
    }
    // The cells drawn for one hex alone.
    void DrawHex(int column, int row)
    {
        view->drawn.clear();
        view->DrawUnitsInRange(column, row, 1, 1);
    }
    const BitmapSurface* Common() const { return &view->SymbolSheet(); }

    // Declared before the view, which is given a pointer to this battle, so that it is destroyed
    // afterwards.
    BattleFixture<GameState> f{10, 8};
    OobOrganization* div = nullptr;
    OobOrganization* ger = nullptr;
    OobUnit* inf = nullptr;
    OobUnit* tank = nullptr;
    std::unique_ptr<RecordingUnits> view;
};

TEST_F(MapUnitsTest, NationSheetsLoadFromTheNationFoldersAndOutOfRangeNationsHaveNone)
{
    EXPECT_NE(view->NationSheet(kNation2DLarge, FixtureRussian), nullptr);
    EXPECT_NE(view->NationSheet(kNation2DSmall, FixtureGerman), nullptr);
    EXPECT_EQ(view->NationSheet(kNation2DLarge, -1), nullptr);
    EXPECT_EQ(view->NationSheet(kNation2DLarge, 36), nullptr);
    EXPECT_EQ(view->NationSymbolSheet(99), nullptr);
    // Nations out of range are answered with null quietly, without a message box.
    EXPECT_TRUE(Headless().messageBoxes.empty());
}

TEST_F(MapUnitsTest, StackBasesClimbUpRightAndOnlyTheTopUnitGetsItsSymbol)
{
    // Seven units, yet the cases below expect four bases at most.
    for (int i = 0; i < 7; ++i) f.Place(inf, 4, 3);
    f.Place(tank, 2, 2);
    const int cx = view->HexCenterX(4, 3), cy = view->HexCenterY(4, 3);
    // Offsets are pixels from the centred position. In view 1 the four bases stand 2 apart, from
    // -3 to 3; in view 2 they stand 1 apart, from -1 to 2; a single unit has no offset.
    struct Case {
        int view;
        int column;
        std::vector<int> offsets;  // of the bases, bottom first
    } cases[] = {{1, 4, {-3, -1, 1, 3}}, {2, 4, {-1, 0, 1, 2}}, {1, 2, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        view->StoreViewMode(c.view);
        const int row = c.column == 4 ? 3 : 2;
        const int x = view->HexCenterX(c.column, row), y = view->HexCenterY(c.column, row);
        DrawHex(c.column, row);
        const BitmapSurface* nation = view->NationSymbolSheet(c.column == 4 ? FixtureRussian : FixtureGerman);
        std::vector<int> bases;
        for (const DrawnCell& d : view->drawn)
            if (d.sheet == nation) {
                EXPECT_EQ(d.cell, kNationBase);
                // Equal and opposite shifts: a base 3 to the right must also be 3 up, since y
                // grows downwards.
                EXPECT_EQ(d.rect.left - (x - 16), -(d.rect.top - (y - 16)));
                bases.push_back(d.rect.left - (x - 16));
            }
        EXPECT_EQ(bases, c.offsets);
        // A single cell from the common sheet for the whole stack is the top unit's symbol; it
        // must be drawn last and share the highest base's offset.
        ASSERT_EQ(view->CellsOf(Common()).size(), 1u);
        EXPECT_EQ(view->drawn.back().rect.left - (x - 16), c.offsets.back());
    }
    (void)cx, (void)cy;
}

TEST_F(MapUnitsTest, BrokenUnitsShowTheBrokenCellAndZoomOutIgnoresGraphicalIcons)
{
    Unit& u = f.Place(inf, 1, 1);
    view->StoreViewMode(1);
    // Taken with the icon setting as creation leaves it; switching the icons off must change the
    // answer.
    const int counter = view->UnitSymbolFor(u);
    view->SetGraphicalUnitIcons(false);
    EXPECT_NE(view->UnitSymbolFor(u), counter);
    view->SetGraphicalUnitIcons(true);
    view->StoreViewMode(2);
    EXPECT_EQ(view->UnitSymbolFor(u), UnitSymbolIndex(u, true));
    // The broken status takes precedence over the unit's own symbol.
    u.SetStatus(StatusBroken);
    EXPECT_EQ(view->UnitSymbolFor(u), kCellBrokenUnit);
}

TEST_F(MapUnitsTest, SpecialMarkersOnTopHideTheUnits)
{
    f.Place(inf, 2, 2);
    f->SetHexFlags(2, 2, HexBunker);
    f.Place(inf, 5, 5);
    // The first number picks the site's cell: 0 here, while 1 in the next test gives kCellSamSite0
    // + 1.
    f->samSites.At(5, 5) = {0, 3};
    // With markers on top the unit is not drawn. Otherwise the bunker is drawn first with the unit
    // over it, while the SAM site gives way to the unit altogether.
    const struct {
        bool onTop;
        int column, row;
        std::vector<int> cells;
    } cases[] = {
        {true, 2, 2, {kCellBunker}},
        {true, 5, 5, {kCellSamSite0}},
        {false, 2, 2, {kCellBunker, view->UnitSymbolFor(f->HexStackCell(2, 2).Head()->value)}},
        {false, 5, 5, {view->UnitSymbolFor(f->HexStackCell(5, 5).Head()->value)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onTop << " " << c.column);
        view->SetSpecialMarkersOnTop(c.onTop);
        DrawHex(c.column, c.row);
        EXPECT_EQ(view->CellsOf(Common()), c.cells);
    }
}

TEST_F(MapUnitsTest, PenetratedMarkGoesOnlyOverADrawnMarker)
{
    f->samSites.At(3, 3) = {1, 3};
    f->SetHexFlags(3, 3, HexPenetrated);
    f->supplySources.At(3, 3) = {0, 50};
    // The penetrated flag alone adds no cell, as there is no flag marker for it to cover.
    DrawHex(3, 3);
    EXPECT_EQ(view->CellsOf(Common()), (std::vector<int>{kCellSamSite0 + 1, kCellSupplySource0}));
    // SetHexFlags adds to the flags already there, so the penetrated flag is still set and its
    // mark now follows the mines.
    f->SetHexFlags(3, 3, HexMines2);
    DrawHex(3, 3);
    EXPECT_EQ(view->CellsOf(Common()),
              (std::vector<int>{kCellMines2, kCellTravelOrPenetrated, kCellSamSite0 + 1, kCellSupplySource0}));
    // Chemicals take no penetrated mark.
    f->SetHexFlags(3, 3, HexChemicals);
    DrawHex(3, 3);
    EXPECT_EQ(view->CellsOf(Common())[0], kCellChemicals);
    EXPECT_NE(view->CellsOf(Common())[1], kCellTravelOrPenetrated);
}

TEST_F(MapUnitsTest, HighlightPredicateByMode)
{
    Unit& u = f.Place(inf, 1, 1);
    Unit& g = f.Place(tank, 6, 6);
    // One highlight mode and the state that triggers it. make changes the unit or its type, and
    // hiddenToo tells whether the highlight still holds once fogOfWar[0] is set.
    struct Row {
        int mode;
        std::function<void()> make;
        bool russian;  // the Russian unit's answer; the German one is never touched
        bool hiddenToo;
    };
    // The two rows for mode 10 pin the fatigue limit: 199 is not enough, 200 is. Mode 99 matches
    // nothing, even with every status bit set.
    const Row rows[] = {
        {-1, [&] { u.phaseFlags = PhaseAttacking; }, true, true},
        {1, [&] { u.usedMovement = 2; }, true, true},
        {2, [&] { u.SetStatus(StatusBroken); }, true, true},
        {4, [&] { inf->flags = OobFlagMineClear; }, true, false},
        {5, [&] { u.strength = 4; }, true, false},
        {6, [&] { u.SetStatus(StatusFixed); }, true, false},
        {7, [&] { u.SetStatus(StatusIsolated); }, true, true},
        {9, [&] { u.SetStatus(StatusLowFuel); }, true, false},
        {10, [&] { u.fatigue = 199; }, false, false},
        {10, [&] { u.fatigue = 200; }, true, false},
        {11, [&] { u.SetStatus(StatusDetached); }, true, false},
        {15, [&] { inf->flags = OobFlagSingleUse; }, true, true},
        {99, [&] { u.SetStatus(0xffffffff); }, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        // Overwrites the unit in place, so the reference stays valid and one row's changes do not
        // reach the next.
        u = Unit::UnitFromType(inf);
        inf->flags = 0;
        f->fogOfWar[0] = false;
        // Choosing the mode already in force switches it off, so the second mode 10 row would end
        // at -1 without this step.
        view->SetHighlightMode(-1);
        if (r.mode != -1) view->SetHighlightMode(r.mode);
        ASSERT_EQ(view->HighlightMode(), r.mode);
        EXPECT_FALSE(view->IsUnitHighlighted(u, 1, 1));
        r.make();
        EXPECT_EQ(view->IsUnitHighlighted(u, 1, 1), r.russian);
        EXPECT_FALSE(view->IsUnitHighlighted(g, 6, 6));
        f->fogOfWar[0] = true;
        EXPECT_EQ(view->IsUnitHighlighted(u, 1, 1), r.russian && r.hiddenToo);
    }
}

TEST_F(MapUnitsTest, OrganizationHighlightWaitsForItsOrganizationAndEndsOnReset)
{
    Unit& u = f.Place(inf, 1, 1);
    view->SetHighlightMode(8);
    EXPECT_EQ(view->HighlightMode(), 8);
    // Mode 8 is on but has no organization yet, so nothing qualifies.
    EXPECT_FALSE(view->IsUnitHighlighted(u, 1, 1));
    view->SetOrganizationHighlight(div);
    EXPECT_TRUE(view->IsUnitHighlighted(u, 1, 1));
    // Choosing mode 8 a second time turns it off and forgets the organization as well.
    view->SetHighlightMode(8);
    EXPECT_EQ(view->HighlightMode(), -1);
    EXPECT_EQ(view->HighlightedOrganization(), nullptr);
    // Naming an organization is enough to bring mode 8 back.
    view->SetOrganizationHighlight(div);
    EXPECT_EQ(view->HighlightMode(), 8);
    view->ResetView();
    EXPECT_EQ(view->HighlightMode(), -1);
    // Mode 3 outlives the same reset that ended mode 8.
    view->SetHighlightMode(3);
    view->ResetView();
    EXPECT_EQ(view->HighlightMode(), 3);
}

TEST_F(MapUnitsTest, CommandedUnitsFollowTheInnermostListedOrganization)
{
    // The regiment sits inside the division, so rifles has two organizations above it and inf just
    // one.
    auto* regiment = f.Organization(110, FixtureRussian, LevelR, div, "Reg");
    auto* rifles = f.UnitType(111, regiment, ClassINF, MobilityFT, 10);
    IntList own, other;
    // IntList takes integers, so organizations go in as addresses.
    own.ListAppend(reinterpret_cast<std::intptr_t>(div));
    view->ShowCommandedUnits(own, other);
    EXPECT_EQ(view->HighlightMode(), 13);
    EXPECT_TRUE(view->IsCommandedUnit(rifles));
    EXPECT_FALSE(view->IsCommandedUnit(tank));
    other.ListAppend(reinterpret_cast<std::intptr_t>(regiment));
    view->ShowCommandedUnits(own, other);
    EXPECT_FALSE(view->IsCommandedUnit(rifles));  // the other player's regiment lies inside
    EXPECT_TRUE(view->IsCommandedUnit(inf));
    // Now the regiment is on both lists, and the player's own list wins.
    own.ListAppend(reinterpret_cast<std::intptr_t>(regiment));
    view->ShowCommandedUnits(own, other);
    EXPECT_TRUE(view->IsCommandedUnit(rifles));
    // The regiment is found although the division stands before it in the list: nesting decides,
    // not list order.
    EXPECT_EQ(InnermostListedOrganization(own, rifles), regiment);
}

TEST_F(MapUnitsTest, FormationColours)
{
    OobOrganization a(0, LevelD, nullptr);
    a.name.AssignText("A");
    // 'A' is 65, in base six 1, 4 and 5 (36 + 24 + 5), and each digit times 51 gives 51, 204 and
    // 255.
    EXPECT_EQ(FormationColor(&a), RGB(51, 204, 255));
    a.name.AssignText("");  // h = 0: every step lightened once
    EXPECT_EQ(FormationColor(&a), RGB(51, 51, 51));
    // A negative byte: h = -23, steps 0, -3, -5 lightened to 1, -2, -4, kept to 8 bits.
    a.name.AssignText("\xe9");
    // -2 * 51 = -102 leaves 154 in 8 bits, and -4 * 51 = -204 leaves 52.
    EXPECT_EQ(FormationColor(&a), RGB(51, 154, 52));
}

TEST_F(MapUnitsTest, ObjectiveValues)
{
    EXPECT_EQ(ObjectiveValueText(25, true), "25");
    // A negative value is shown as its size divided by 100, so -501 gives 5, or as a question mark
    // when the second argument is true.
    EXPECT_EQ(ObjectiveValueText(-501, false), "5");
    EXPECT_EQ(ObjectiveValueText(-501, true), "?");
    // The smallest int has no positive counterpart, so it cannot simply be negated before the
    // division by 100.
    EXPECT_EQ(ExitObjectiveValue(INT32_MIN), 21474836);
    // An objective of no side draws its value but no flag.
    f->objectives.At(3, 4) = {-501, -1};
    DrawHex(3, 4);
    // Either nothing is recorded or the first entry has no sheet, since a flag would need one.
    EXPECT_TRUE(view->drawn.empty() || view->drawn[0].sheet == nullptr);
    view->SetObjectivesShown(false);
    EXPECT_FALSE(view->HexNeedsUnitDrawing(3, 4));
}

TEST_F(MapUnitsTest, LocalSupplyValuesOnlyForASideWithoutFog)
{
    view->StoreViewMode(1);
    view->SetLocalSupplyValuesShown(true);
    f->SupplyValues.At(3, 3) = 300;
    // The white digits of the hex, and the lowest row they reach.
    int lowest = -1;
    // Redraws, then counts white pixels in a band 17 wide around the hex centre. Rows run
    // downwards, so lowest ends at the last row with a hit, and it belongs to the latest call.
    auto whiteNear = [&](int column, int row) {
        view->RedrawView(false);
        const int x = view->HexCenterX(column, row) - view->ScrollOffsetX();
        const int y = view->HexCenterY(column, row) - view->ScrollOffsetY();
        int white = 0;
        lowest = -1;
        for (int dy = -view->HalfHexHeight(); dy <= view->HalfHexHeight(); ++dy)
            for (int dx = -8; dx <= 8; ++dx)
                if ((view->WorkSurface2()->GetPixel(x + dx, y + dy) & kColourMask) == RGB(255, 255, 255))
                    ++white, lowest = dy;
        return white;
    };
    EXPECT_GT(whiteNear(3, 3), 0);
    // Their baseline is half a half hex below the centre.
    EXPECT_NEAR(lowest, view->HalfHexHeight() / 2, 2);
    EXPECT_EQ(whiteNear(5, 3), 0);  // level 0
    // Fog for the side to move hides the values, even at the hex that showed them before.
    f->fogOfWar[f->turnState.sideToMove] = true;
    EXPECT_EQ(whiteNear(3, 3), 0);
}

TEST_F(MapUnitsTest, TerrainStateQueriesAnswerFromTheBattle)
{
    f->SetHexFlags(1, 1, HexTrench | HexRailDamage | ::HexBridgeDamaged | HexRubble);
    // Damage by direction lives in its own grid, apart from the whole-hex flag above.
    f->bridgeDamage.At(1, 1) = DirectionSet(Direction::Down);
    f->antiTankDitches.At(1, 1) = DirectionSet(Direction::Up | Direction::UpLeft);
    // The trench answer depends on the hex being revealed, so it is compared with the battle's own
    // answer and not with a fixed value.
    EXPECT_EQ(view->HexShowsTrench(1, 1), f->IsHexRevealed(1, 1));
    EXPECT_TRUE(view->HexRailDamaged(1, 1));
    EXPECT_TRUE(view->HexBridgeDamaged(1, 1));
    EXPECT_TRUE(view->HexHasRubble(1, 1));
    EXPECT_TRUE(view->HexBridgeDamagedToward(1, 1, Direction::Down));
    EXPECT_FALSE(view->HexBridgeDamagedToward(1, 1, Direction::Up));
    EXPECT_EQ(view->HexAntiTankDitches(1, 1).Mask(), unsigned(Direction::Up | Direction::UpLeft));
    EXPECT_FALSE(view->HexRailDamaged(2, 1));
}

// The marker test reads the flags before the reveal and skips hexes without
// deception units; it must agree with the plain reading on every mix.
TEST_F(MapUnitsTest, SpecialMarkerAgreesWithThePlainReading)
{
    const std::uint32_t kFlags[] = {0, HexFireMarked, HexChemicals, HexPillbox, HexTrench | HexRubble, HexRubble};
    const Unit deception[] = {Unit::UnitFromType(inf), Unit::UnitFromType(tank)};
    // The rule spelled out: a matching flag on a revealed hex, a fire mark whether revealed or
    // not, or a deployed deception unit of a side that is not hidden.
    auto plain = [&](int column, int row) {
        if (f->IsHexRevealed(column, row) && f->TestHexFlag(column, row, 0x200ff)) return true;
        if (f->TestHexFlag(column, row, HexFireMarked)) return true;
        for (int side = 0; side < 2; ++side)
            if (f->HasDeployedDeception(column, row, side) && !view->SideHidden(side)) return true;
        return false;
    };
    int i = 0;
    for (int column = 0; column < f->map.columns; ++column)
        for (int row = 0; row < f->map.rows; ++row, ++i) {
            // The divisors vary the settings at different rates. i = 20, hex (2, 4), gets flag
            // entry 2, a spot value of 1 for side 1, and units 20 / 3 % 4 = 2, the German one
            // alone.
            f->SetHexFlags(column, row, kFlags[i % 6]);
            f->spotState[i / 6 % 2].At(column, row) = i / 12 % 2;
            const int units = i / 3 % 4;  // none, either side's, or both
            if (units & 1) AppendUnitCopy(f->DeceptionUnitCell(column, row), deception[0]);
            if (units & 2) AppendUnitCopy(f->DeceptionUnitCell(column, row), deception[1]);
        }
    // Counting both answers keeps the test from passing on a mix where all hexes agree.
    int marked = 0, unmarked = 0;
    // Bits 0 and 1 of fog switch the two sides separately, which covers all four combinations.
    for (int fog = 0; fog < 4; ++fog) {
        f->fogOfWar[0] = (fog & 1) != 0;
        f->fogOfWar[1] = (fog & 2) != 0;
        for (int column = 0; column < f->map.columns; ++column)
            for (int row = 0; row < f->map.rows; ++row) {
                const bool expected = plain(column, row);
                EXPECT_EQ(view->HasSpecialMarker(column, row), expected) << column << "," << row << " fog " << fog;
                ++(expected ? marked : unmarked);
            }
    }
    EXPECT_GT(marked, 0);
    EXPECT_GT(unmarked, 0);
}

TEST_F(MapUnitsTest, ANewBattleInArtilleryRangeModeRepaintsCleanly)
{
    auto* art = f.UnitType(102, div, ClassART, MobilityMOT, 6);
    const Unit gun = Unit::UnitFromType(art);
    f.Place(tank, 4, 4);
    view->ShowArtilleryRange(gun, 2, 2);
    EXPECT_EQ(view->HighlightMode(), 12);
    // The battle is replaced: its order of battle goes.
    f->ClearGrids();
    f->oob.ClearOrderOfBattle();
    // Has to come before the repaint: the range highlight was set up for a gun whose type belonged
    // to the order of battle just cleared.
    view->EndOrderOfBattleHighlights();
    EXPECT_EQ(view->HighlightMode(), -1);
    view->RedrawAll();
    view->SetHighlightMode(3);
    view->ResetView();
    EXPECT_EQ(view->HighlightMode(), 3);
}

TEST_F(MapUnitsTest, AnyRectangleRepaintsUnitsToTheSamePicture)
{
    // Rows are staggered by column, and columns 0, 4 and 8 get a second unit, so the repaint meets
    // stacks as well as single units.
    for (int x = 0; x < 10; ++x)
        for (int y = (x % 3); y < 8; y += 3) {
            f.Place(x % 2 ? inf : tank, x, y);
            if (x % 4 == 0) f.Place(inf, x, y);
        }
    f->objectives.At(2, 3) = {20, FixtureGerman};
    f->SetHexFlags(7, 2, HexBunker);
    view->SetDivisionalMarkings(true);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 5, 4);
        view->RedrawAll();
        const Size c = view->GetClientSize();
        Surface whole(c.cx, c.cy);
        whole.Blit(Rect(0, 0, c.cx, c.cy), *view->WorkSurface2(), Point(0, 0));
        const Point o = view->ScrollOffset();
        for (Rect r : {Rect(0, 0, 40, 30), Rect(57, 33, 131, 97), Rect(150, 100, 151, 220), Rect(0, 180, 300, 240)}) {
            // Spoils both surfaces first, so pixels the repaint leaves out count as differences.
            view->WorkSurface1()->FillRect(r, RGB(1, 2, 3));
            view->WorkSurface2()->FillRect(r, RGB(1, 2, 3));
            r.OffsetRect(o.x, o.y);
            view->PaintMapRect(r, true);
        }
        int differ = 0;
        for (int y = 0; y < c.cy; ++y)
            for (int x = 0; x < c.cx; ++x)
                if ((whole.GetPixel(x, y) & kColourMask) != (view->WorkSurface2()->GetPixel(x, y) & kColourMask))
                    ++differ;
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
