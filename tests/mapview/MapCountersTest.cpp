/*
 * Checks what the counter layer draws, by the list of sheets and cells it asks for and by the
 * pixels that end up in the window. The recording subclass notes a draw call and passes it on, so
 * the picture is still painted and the list keeps the drawing order. Tests place units in a small
 * battle, choose a view mode, repaint, and then count cells or compare pictures taken before and
 * after a change. The list keeps growing until it is cleared, which DrawHex does before it draws
 * its one hex.
 */
#include "mapview/MapCounters.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ai/GameState.h"
#include "mapview/Dib.h"
#include "mapview/UnitSymbols.h"
#include "rules/CombatFormulas.h"
#include "platform/headless/Headless.h"
#include "tests/mapview/MapWindowFixture.h"
#include "tests/model/BattleFixture.h"

namespace fs = std::filesystem;

namespace {

struct Drawn {
    const BitmapSurface* sheet;
    int cell;  // -1 for a counter picture
    Point source;
    Rect rect;
};

// Records the cells and counter pictures a repaint draws.
class RecordingCounters : public MapCounters {
public:
    using MapCounters::MapCounters;
    void DrawCell(const BitmapSurface* sheet, int cell, const Rect& r) override
    {
        drawn.push_back({sheet, cell, {}, r});
        MapCounters::DrawCell(sheet, cell, r);
    }
    void DrawCounterPicture(const BitmapSurface* picture, Point source, const Rect& r) override
    {
        drawn.push_back({picture, -1, source, r});
        MapCounters::DrawCounterPicture(picture, source, r);
    }
    // Counts the draws from one sheet. The default cell of -2 matches any cell, since -1 is
    // already taken by counter pictures.
    int Count(const BitmapSurface* sheet, int cell = -2) const
    {
        int n = 0;
        for (const Drawn& d : drawn) n += d.sheet == sheet && (cell == -2 || d.cell == cell) ? 1 : 0;
        return n;
    }
    std::vector<Drawn> drawn;
};

class MapCountersTest : public MapLayerFixture<RecordingCounters> {
protected:
    void SetUp() override
    {
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "A");
        inf = f.UnitType(101, div, ClassINF, MobilityFT, 10, LevelC, "Rifles");
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Panzer");
        tank = f.UnitType(201, ger, ClassARM, MobilityPM, 8, LevelC, "Tanks");
        OpenView(f.battle.get());
    }
    void DrawHex(int column, int row)
    {
        view->drawn.clear();
        view->DrawCountersInRange(column, row, 1, 1);
    }
    Point ClientCentre(int column, int row) const
    {
        // Hex centres are map pixels; taking off the scroll offset gives the client point that
        // clicks and picture reads use.
        return {view->HexCenterX(column, row) - view->ScrollOffsetX(), view->HexCenterY(column, row) - view->ScrollOffsetY()};
    }
    Surface Picture() const { return ClientPicture(*view); }

    BattleFixture<GameState> f{12, 10};
    OobOrganization* div = nullptr;
    OobOrganization* ger = nullptr;
    OobUnit* inf = nullptr;
    OobUnit* tank = nullptr;
};

TEST_F(MapCountersTest, SheetsLoadAndOutOfRangeNationsHaveNone)
{
    view->StoreViewMode(0);
    EXPECT_NE(view->NationCounterSheet(FixtureRussian), nullptr);
    EXPECT_NE(view->NationSymbolSheet(FixtureGerman), nullptr);
    EXPECT_NE(view->CommonCounterPicture().surface, nullptr);
    // Values on both sides of the range must give a null sheet and, by the check below, do so
    // without a message box.
    for (int nation : {-1, 36, 1000}) {
        EXPECT_EQ(view->NationCounterSheet(nation), nullptr);
        EXPECT_EQ(view->NationSymbolSheet(nation), nullptr);
    }
    EXPECT_TRUE(Headless().messageBoxes.empty());
}

// Each click on the hot-spot stack lifts one more unit, at most four counters show.
TEST_F(MapCountersTest, ClicksOnASixUnitStackLiftOneCounterEach)
{
    for (int i = 0; i < 6; ++i) f.Place(i % 2 ? tank : inf, 4, 4).strength = 10 + i;
    view->SetViewMode(0, 4, 4);
    view->SetHotSpot(4, 4);
    const BitmapSurface* plain = &view->CommonCounterPicture();
    const BitmapSurface* symbols = &view->SymbolSheetAt(kSymbols2DLarge);
    // Stack position, expected nation counters, expected plain pictures, and whether symbols
    // appear. Counters and plain pictures add up to four in each row: at position 2 there are two
    // of each, positions 3 to 5 keep one counter beside three plain ones, and at 6 the whole stack
    // is lifted. The click after that starts again at 0.
    struct Case {
        int p, counters, plain;
        bool symbol;
    } cases[] = {{0, 4, 0, true}, {1, 3, 1, true}, {2, 2, 2, true}, {3, 1, 3, true},
                 {4, 1, 3, true}, {5, 1, 3, true}, {6, 0, 4, false}, {0, 4, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(view->ShownStackPosition(), c.p);
        DrawHex(4, 4);
        const int counters = view->Count(view->NationCounterSheet(FixtureRussian)) +
                             view->Count(view->NationCounterSheet(FixtureGerman));
        EXPECT_EQ(counters, c.counters);
        EXPECT_EQ(view->Count(plain), c.plain);
        EXPECT_EQ(view->Count(symbols) > 0, c.symbol);
        view->OnStackClick(0, ClientCentre(4, 4));
    }
    // A click on another hex resets the browsing; in 2D clicks never step it.
    view->OnStackClick(0, ClientCentre(4, 4));
    view->OnStackClick(0, ClientCentre(6, 6));
    EXPECT_EQ(view->ShownStackPosition(), 0);
    view->SetViewMode(1, 4, 4);
    view->OnStackClick(0, ClientCentre(6, 6));
    EXPECT_EQ(view->ShownStackPosition(), 0);
}

TEST_F(MapCountersTest, OnlyStackPositionsZeroToSevenHaveSelectionFlags)
{
    const int positions[] = {0, 7, 8, 9, -1};
    view->MarkStackSelection(positions, 5);
    // The loop asks past both ends as well: 8, 9 and -1 were passed in but must not read as
    // selected.
    for (int k = -1; k <= 9; ++k) EXPECT_EQ(view->IsStackPositionSelected(k), k == 0 || k == 7) << k;
    // Setting the hot spot through the chain clears them; the selecting form keeps them.
    view->SetHotSpot(2, 2);
    EXPECT_FALSE(view->IsStackPositionSelected(0));
    // The count of 2 takes just the entries 0 and 7 from the list.
    view->SetHotSpotSelecting(3, 3, positions, 2);
    EXPECT_TRUE(view->IsStackPositionSelected(7));
    EXPECT_EQ(view->HotSpot(), (HexCoord{3, 3}));
}

TEST_F(MapCountersTest, FiguresTakeTheirSlotsAndTheSelectedBase)
{
    view->SetViewMode(0, 4, 4);
    view->SetCounters3D(false);
    Unit& upper = f.Place(inf, 4, 4);
    Unit& lower = f.Place(inf, 4, 4);
    Unit& other = f.Place(inf, 4, 4);
    // Two figures share the Up Right slot and the third stands alone, so three units must give two
    // bases.
    upper.position = lower.position = Direction::UpRight;
    lower.facing = Direction::Down;
    other.position = Direction::Up;
    view->SetHotSpot(4, 4);
    // Index 1 is lower, the second of the three placed, which is why the Up Right base is the
    // selected one.
    const int selected[] = {1};
    view->MarkStackSelection(selected, 1);
    DrawHex(4, 4);
    const BitmapSurface* common = &view->SymbolSheet();
    const BitmapSurface* nation = view->NationSymbolSheet(FixtureRussian);
    const CounterTop top = view->CounterTopPoints(4, 4);
    std::vector<Drawn> bases;
    for (const Drawn& d : view->drawn)
        if (d.sheet == nation) bases.push_back(d);
    ASSERT_EQ(bases.size(), 2u);
    // Up first, then Up Right, where the lower unit replaced the upper one.
    EXPECT_EQ(bases[0].cell, kNation3DBase);
    EXPECT_EQ(bases[1].cell, kNation3DSelectedBase);
    EXPECT_EQ(bases[1].rect.CenterPoint(), top[1]);
    EXPECT_EQ(view->Count(common, CounterPictureIndex(lower) + DirectionIndex(Direction(Direction::Down))), 1);
    // Upper and other have the same type and keep the facing they were placed with, so both would
    // use this cell. A count of 2 would mean that the covered unit was drawn as well.
    EXPECT_EQ(view->Count(common, CounterPictureIndex(upper) + DirectionIndex(upper.facing)), 1);  // the Up unit's
}

TEST_F(MapCountersTest, CounterValuesShowOnlyIn3DNormalAndWithoutFog)
{
    Unit u = Unit::UnitFromType(inf);
    u.strength = 7;
    u.fatigue = 40;
    u.status |= StatusRailMode;
    const std::array<String, 4> texts = CounterValueTexts(u, 5, 3);
    EXPECT_STREQ(texts[0].Text(), "7");
    EXPECT_STREQ(texts[2].Text(), "5R");
    EXPECT_STREQ(texts[3].Text(), "40");
    // Plain assignment drops the rail mode, so the letter changes from R to T. The movement of -3
    // is shown as 0.
    u.status = StatusTravelMode;
    EXPECT_STREQ(CounterValueTexts(u, -3, 3)[2].Text(), "0T");

    // The strength shows only where values are printed.
    Unit& shown = f.Place(inf, 4, 4);
    for (int mode : {0, 3})
        for (bool fog : {false, true}) {
            SCOPED_TRACE(mode * 10 + fog);
            view->SetViewMode(mode, 4, 4);
            f->fogOfWar[f->HexHolder(4, 4)] = fog;
            // Strength is the one thing that changes between the two pictures, so a differing
            // pixel means the number was printed. That must happen in mode 0 without fog and in
            // none of the other three cases.
            shown.strength = 7;
            view->RedrawView(false);
            const Surface seven = Picture();
            shown.strength = 8;
            view->RedrawView(false);
            EXPECT_EQ(DifferingPixels(seven, Picture()) > 0, mode == 0 && !fog);
        }
}

TEST_F(MapCountersTest, OverviewUnitCellsOfAWideMapAreSixPixelSquares)
{
    BattleFixture<GameState> wide{60, 40};
    auto* russians = wide.Organization(100, FixtureRussian, LevelD, nullptr, "A");
    wide.Place(wide.UnitType(101, russians, ClassINF, MobilityFT, 10, LevelC, "Rifles"), 30, 20);
    MapCounters map(wide.battle.get());
    ASSERT_TRUE(map.Create("", 0, Rect(0, 0, 300, 200), &frame, 11));
    map.SetObjectivesShown(false);
    Surface out(200, 150);
    DC dc(&out);
    map.DrawOverviewWithUnits(dc, 200, 150);
    const int px = map.HexCenterX(30, 20) * 200 / map.MapPixelWidth();
    const int py = map.HexCenterY(30, 20) * 150 / map.MapPixelHeight();
    int blue = 0;
    // The search covers 12 by 12 pixels around the scaled hex centre, twice the expected size each
    // way, so a square that is too large is noticed. The 36 blue pixels are 6 by 6, and the
    // corners at -3 and +2 fix its place.
    for (int y = py - 6; y < py + 6; ++y)
        for (int x = px - 6; x < px + 6; ++x) blue += (out.GetPixel(x, y) & kColourMask) == RGB(0, 0, 255);
    EXPECT_EQ(blue, 36);
    EXPECT_EQ(out.GetPixel(px - 3, py - 3) & kColourMask, RGB(0, 0, 255));
    EXPECT_EQ(out.GetPixel(px + 2, py + 2) & kColourMask, RGB(0, 0, 255));
    map.DestroyWindow();
}

TEST_F(MapCountersTest, SnapshotHoldsTheVisibleMapAndAFailedOneLeavesNoFile)
{
    f.Place(inf, 3, 3);
    view->SetViewMode(0, 3, 3);
    view->RedrawView(false);
    // The process id in the name keeps test runs at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("tarvel_snapshot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "snapshot.bmp";
    ASSERT_TRUE(view->SaveMapSnapshot(path.string().c_str()));
    const Dib dib(path.string().c_str());
    ASSERT_TRUE(dib.HasBlock());
    EXPECT_EQ(dib.Width(), 640);
    EXPECT_EQ(dib.Height(), 480);
    EXPECT_EQ(dib.BitCount(), 24);
    const Surface shown = Picture();
    int differ = 0;
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) differ += (dib.GetPixel(x, y) & kColourMask) != (shown.GetPixel(x, y) & kColourMask);
    EXPECT_EQ(differ, 0);
    // The parent directory does not exist, so the save must fail, and it must not create that
    // directory either.
    const fs::path unwritable = dir / "missing" / "snapshot.bmp";
    EXPECT_FALSE(view->SaveMapSnapshot(unwritable.string().c_str()));
    EXPECT_FALSE(fs::exists(unwritable));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // The one entry left is the good snapshot; a stray file of the failed save would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// Any rectangle and a one-step scroll repaint to the picture of a full redraw,
// over cliffs and four-counter stacks.
TEST_F(MapCountersTest, RectanglesAndScrollsRepaintAsAFullRedrawIn3D)
{
    // Hexes where x * 3 + y * 5 is a multiple of 7 rise to 8 and the rest stay at 0 to 2, so a
    // high hex stands at least 6 above a low neighbour. Hex (2, 3) gives 21 and is high; (1, 1)
    // gives 8 and gets height 2.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 10; ++y) f.Elevation(x, y, (x * 3 + y * 5) % 7 == 0 ? 8 : (x + y) % 3);
    // Stacks of one to five units on odd columns and rows: (1, 1) gets three, and (1, 3) gets
    // five, one more than the four counters that show.
    for (int x = 1; x < 12; x += 2)
        for (int y = 1; y < 10; y += 2)
            for (int k = 0; k < 1 + (x + y) % 5; ++k) f.Place(k % 2 ? tank : inf, x, y);
    f->objectives.At(2, 3) = {20, FixtureGerman};
    f->SetHexFlags(6, 2, HexBunker | HexMines2);
    for (int mode : {0, 3}) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 6, 5);
        view->RedrawAll();
        const Surface whole = Picture();
        const Point o = view->ScrollOffset();
        // Client rectangles of different kinds: a corner, an inner block, a strip one pixel wide
        // and the bottom at full width.
        for (Rect r : {Rect(0, 0, 40, 30), Rect(57, 33, 231, 197), Rect(300, 100, 301, 420), Rect(0, 380, 640, 480)}) {
            // Both work surfaces get an odd colour inside the rectangle, so a pixel that the
            // repaint skips keeps it and shows up in the comparison.
            view->WorkSurface1()->FillRect(r, RGB(1, 2, 3));
            view->WorkSurface2()->FillRect(r, RGB(1, 2, 3));
            // PaintMapRect takes map coordinates, so the scroll offset is added to the client
            // rectangle.
            r.OffsetRect(o.x, o.y);
            view->PaintMapRect(r, true);
        }
        EXPECT_EQ(DifferingPixels(whole, Picture()), 0);
        // One step right and back.
        const int h = view->GetHScrollPos(), v = view->GetVScrollPos();
        view->ScrollTo(h + 1, v + 1);
        view->ScrollTo(h, v);
        EXPECT_EQ(DifferingPixels(whole, Picture()), 0);
    }
}

}  // namespace

namespace {

// One map mode for the pictures below.
struct MapMode {
    int view;
    bool counters3D;
    bool icons;
};
// Figures, marked by false in the second field, are paired with views 0 and 3 alone, the two 3D
// views.
constexpr MapMode kMapModes[] = {{0, true, false}, {0, false, false}, {0, true, true},   {1, true, false},
                                 {1, true, true},  {2, true, false},  {3, true, false}, {3, false, false}};

std::string ModeName(const MapMode& m)
{
    return "view " + std::to_string(m.view) + (m.counters3D ? " counters" : " figures") + (m.icons ? " icons" : "");
}

}  // namespace

// The units of one side share a colour in every view and mode, and the two sides' colours differ.
TEST_F(MapCountersTest, TheSidesAreToldApartInEveryMode)
{
    OobUnit* gerInf = f.UnitType(202, ger, ClassINF, MobilityFT, 10, LevelC, "Grenadiers");
    f.Place(inf, 4, 4).position = Direction::Up;
    f.Place(gerInf, 6, 4).position = Direction::Up;
    // The two tests cannot both hold for one pixel: the first needs a red part of at least 150,
    // the second one below 110. Blue may carry more green, up to 159.
    auto isRed = [](Colour c) { return GetRValue(c) >= 150 && GetGValue(c) < 110 && GetBValue(c) < 110; };
    auto isBlue = [](Colour c) { return GetBValue(c) >= 150 && GetRValue(c) < 110 && GetGValue(c) < 160; };
    for (const MapMode& m : kMapModes) {
        SCOPED_TRACE(ModeName(m));
        view->SetViewMode(m.view, 0, 0);
        view->SetCounters3D(m.counters3D);
        view->SetGraphicalUnitIcons(m.icons);
        view->RedrawView(false);
        const Surface s = Picture();
        // Red and blue pixels around each hex centre, a counter's size.
        auto count = [&](int column, auto is) {
            const Point c = ClientCentre(column, 4);
            const int half = m.view == 0 ? 32 : 16;
            int n = 0;
            for (int y = c.y - half; y < c.y + half; ++y)
                for (int x = c.x - half; x < c.x + half; ++x)
                    n += x >= 0 && y >= 0 && x < s.Width() && y < s.Height() && is(s.GetPixel(x, y) & kColourMask);
            return n;
        };
        // The bound follows the mode: 40 pixels for figures in view 3, 100 for view 2 and 150
        // otherwise.
        const int least = m.view == 3 && !m.counters3D ? 40 : m.view == 2 ? 100 : 150;
        EXPECT_GE(count(4, isBlue), least) << "side 0";
        EXPECT_LE(count(4, isRed), 2) << "side 0";
        EXPECT_GE(count(6, isRed), least) << "side 1";
        EXPECT_LE(count(6, isBlue), 2) << "side 1";
    }
}

// Divisional markings and objectives: the marking shows on the unit, the flag leaves the unit in view.
TEST_F(MapCountersTest, MarkingsShowAndFlagsLeaveTheUnitInView)
{
    f.Place(inf, 4, 4).position = Direction::Up;
    for (const MapMode& m : kMapModes) {
        SCOPED_TRACE(ModeName(m));
        view->SetViewMode(m.view, 0, 0);
        view->SetCounters3D(m.counters3D);
        view->SetGraphicalUnitIcons(m.icons);
        view->SetDivisionalMarkings(false);
        // The previous mode left a flag in this hex; without removing it the plain picture would
        // already show one.
        f->objectives.At(4, 4) = {0, -1};
        view->RedrawView(false);
        const Surface plain = Picture();
        view->SetDivisionalMarkings(true);
        view->RedrawView(false);
        // The formation's colour fills an 11 x 8 window, or half the figure's ellipse.
        EXPECT_GE(DifferingPixels(plain, Picture()), m.view == 3 && !m.counters3D ? 20 : 60) << "marking";
        // Markings go off again so that the flag is the one difference from the plain picture.
        view->SetDivisionalMarkings(false);
        f->objectives.At(4, 4) = {1, FixtureGerman};
        view->RedrawView(false);
        // A flag in a corner and the value "1": a small part of the unit's picture.
        const int size = m.view == 0 ? 64 : 32;
        // An eighth of the unit's square: 512 pixels for a side of 64, 128 for a side of 32.
        EXPECT_LE(DifferingPixels(plain, Picture()), size * size / 8) << "flag";
        EXPECT_GT(DifferingPixels(plain, Picture()), 0) << "flag";
    }
}

// A counter's three-digit values: no pixel of the symbol lies where they are printed.
TEST_F(MapCountersTest, ThreeDigitCounterValuesStayClearOfTheSymbol)
{
    Unit& u = f.Place(inf, 4, 4);
    // Strength and fatigue get three digits, which makes the texts wide at the upper left and
    // lower right corners.
    u.strength = 188;
    u.fatigue = 288;
    view->SetViewMode(0, 0, 0);
    for (bool icons : {false, true}) {
        SCOPED_TRACE(icons);
        view->SetGraphicalUnitIcons(icons);
        view->RedrawView(false);
        const Surface s = Picture();
        const Point c = ClientCentre(4, 4);
        // The shown counter of a one-unit stack, its face colour inside the values' frame.
        const Rect inner(c.x - 25, c.y - 17, c.x + 25, c.y + 13);
        const Colour face = s.GetPixel(c.x - 26, c.y + 18) & kColourMask;
        // The small surface serves only to measure texts in the chosen font; nothing is drawn on
        // it.
        Surface probe(4, 4);
        DC dc(&probe);
        dc.SelectObject(Font("Arial", 12, FW_BOLD));
        const std::array<String, 4> texts =
            CounterValueTexts(u, f->MovementAllowance(u) - u.usedMovement, EffectiveMorale(u));
        for (int i = 0; i < 4; ++i) {
            const Size e = dc.GetTextExtent(texts[static_cast<std::size_t>(i)].Text());
            // Values 0 and 1 lie at the top, 2 and 3 at the bottom, and the odd ones are aligned
            // right. A text 20 pixels wide at index 1 thus starts at c.x + 5.
            const int left = i % 2 ? inner.right - e.cx : inner.left;
            const int top = i < 2 ? inner.top : inner.bottom - e.cy;
            int ink = 0, other = 0;
            for (int y = top; y < top + e.cy; ++y)
                for (int x = left; x < left + e.cx; ++x) {
                    const Colour p = s.GetPixel(x, y) & kColourMask;
                    // Black is taken as the printed value, and a colour that is neither black nor
                    // the face as part of the symbol. The ink check makes sure a value is there,
                    // so the second check cannot pass on an empty corner.
                    ink += p == 0;
                    other += p != 0 && p != face;
                }
            EXPECT_GT(ink, 0) << texts[static_cast<std::size_t>(i)].Text();
            EXPECT_EQ(other, 0) << texts[static_cast<std::size_t>(i)].Text();
        }
    }
}
