/*
 * Drives a headless 640 x 480 map window over a small battle and checks what it lights, draws and
 * presents. A test sets up the battle or the view, then reads the answer in one of three ways: hex
 * by hex along row 5, as symbol cells caught on their way to the sheet, or as a copy of the client
 * picture compared pixel by pixel with another. The shade tests rely on the view having two ways
 * to lay the same shade, and use a switch in the recording view to force the slower one as the
 * reference.
 */
#include "mapview/MapView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/GameState.h"
#include "model/Sides.h"
#include "platform/headless/Headless.h"
#include "tests/mapview/MapWindowFixture.h"
#include "tests/model/BattleFixture.h"

namespace {

// Records the symbol cells a repaint draws.
class RecordingView : public MapView {
public:
    using MapView::MapView;
    // Sheets are told apart by address, so cells from other sheets go unrecorded. The call is
    // passed on in either case, because the picture tests need the pixels painted.
    void DrawCell(const BitmapSurface* sheet, int cell, const Rect& r) override
    {
        if (sheet == &SymbolSheet()) cells.push_back(cell);
        MapView::DrawCell(sheet, cell, r);
    }
    bool Drew(int cell) const { return std::find(cells.begin(), cells.end(), cell) != cells.end(); }
    // Set: the shade pass walks the hexes column by column as for a shade of many colours.
    bool HexShadeIsOneColour() const override { return !columnOrder && MapView::HexShadeIsOneColour(); }
    std::vector<int> cells;
    bool columnOrder = false;
};

// The base class owns the view and this class owns the battle it was opened on. Members of a
// derived class are destroyed first, so it is TearDown, resetting the view earlier, that keeps the
// view from outliving its battle.
class MapViewTest : public MapLayerFixture<RecordingView> {
protected:
    void SetUp() override
    {
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "A");
        hq = f.UnitType(100, div, ClassHQ, MobilityMOT, 2, LevelD, "HQ");
        hq->softRange = 3;  // the command radius, at middling morale
        hq->morale = 4;
        gun = f.UnitType(101, div, ClassART, MobilityMOT, 10, LevelC, "Guns");
        // Hard and soft ranges are kept equal, so the band of 2 to 4 hexes holds whichever of them
        // a shade mode reads.
        gun->hardRange = gun->softRange = 4;
        gun->hardMinRange = gun->softMinRange = 2;
        f->ReloadUndoGrid();
        OpenView(f.battle.get());
    }
    // The lit hexes along row 5, from column 0.
    std::vector<bool> LitRow()
    {
        std::vector<bool> lit;
        for (int c = 0; c < 12; ++c) lit.push_back(view->HexLitForShadeMode(c, 5));
        return lit;
    }
    Surface Picture() const { return ClientPicture(*view); }
    // The sheet and its cell that the hex shade is drawn from in this view.
    void ShadeCell(int mode, Surface*& sheet, Rect& cell)
    {
        std::vector<SheetCellDraw> cells;
        // The trace writes into a local vector, so it must be switched off again before this
        // function returns. Drawing one hex's shade has to yield exactly one cell.
        view->TraceSheetCells(&cells);
        view->DrawHexShade(5, 5, false);
        view->TraceSheetCells(nullptr);
        ASSERT_EQ(cells.size(), 1u);
        const SheetCellDraw& c = cells[0];
        // Traced draws are given in full-size coordinates. The zoomed-out views read the half-size
        // sheet, so a source x of 40 there becomes 20.
        const int half = HexLayout::IsZoomOutView(mode) ? 2 : 1;
        const SheetPair& pair = view->Sheet(c.sheet);
        sheet = (half == 2 ? pair.half : pair.full).surface.get();
        cell = Rect(Point(c.source.x / half, c.source.y / half), Size(c.size.cx / half, c.size.cy / half));
    }

    BattleFixture<GameState> f{12, 10};
    OobOrganization* div = nullptr;
    OobUnit* hq = nullptr;
    OobUnit* gun = nullptr;
};

// Twelve entries, one for each column that LitRow reads.
const std::vector<bool> kAllLit(12, true);

TEST_F(MapViewTest, ShadeModesLightTheirHexes)
{
    const Unit gunUnit = Unit::UnitFromType(gun);
    Unit hqUnit = Unit::UnitFromType(hq);
    // Mode 0 is already off, so it stays 0 through both calls. The others go on with the first
    // call and back to 0 with the second, which also leaves the view unshaded for the next pass.
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        view->SetShadeMode(mode);
        if (mode == MapView::kShadeCommandRange || mode == MapView::kShadeTargetHexes || mode == MapView::kShadeMaximumRange) {
            EXPECT_EQ(LitRow(), kAllLit) << "no unit selected yet";
        }
        view->SetShadeMode(mode);
        EXPECT_EQ(view->ShadeMode(), 0) << "choosing the mode again turns it off";
    }
    view->SetShadeMode(MapView::kShadeMaximumRange);
    view->SetSelectedUnitInfo(gunUnit, 0, 5);
    // From column 0 the guns reach distances 2 to 4: columns 0 and 1 are too near, 5 and up too
    // far.
    EXPECT_EQ(LitRow(), (std::vector<bool>{false, false, true, true, true, false, false, false, false, false,
                                            false, false}));
    // Changing the mode drops the selected hex, so the HQ has to be selected afresh before its
    // range shows.
    view->SetShadeMode(MapView::kShadeCommandRange);
    EXPECT_EQ(view->SelectedHex(), (HexCoord{-1, -1}));
    view->SetSelectedUnitInfo(hqUnit, 0, 5);
    // A command radius of 3 from column 0 lights columns 0 to 3, the HQ's own hex included.
    EXPECT_EQ(LitRow(), (std::vector<bool>{true, true, true, true, false, false, false, false, false, false, false,
                                            false}));
    hqUnit.status |= StatusBroken;  // a broken HQ commands nothing: no range to show
    view->SetSelectedUnitInfo(hqUnit, 0, 5);
    EXPECT_EQ(LitRow(), kAllLit);
    view->SetShadeMode(MapView::kShadeReachableHexes);
    EXPECT_EQ(LitRow(), kAllLit);
    // Until a list of hexes is handed over this mode lights everything; afterwards just the listed
    // hexes stay lit.
    PairList reachable;
    reachable.AppendPair(3, 5);
    view->SetReachableHexes(reachable);
    std::vector<bool> only3(12, false);
    only3[3] = true;
    EXPECT_EQ(LitRow(), only3);
    view->SetShadeMode(MapView::kShadeAirStrikeLimits);
    // Reaching the limit is enough to darken a hex: 2 strikes against a limit of 2 puts out column
    // 4.
    f->parameters.airStrikeHexLimit = 2;
    f->airStrikes.At(4, 5) = 2;
    std::vector<bool> but4(12, true);
    but4[4] = false;
    EXPECT_EQ(LitRow(), but4);
    view->SetShadeMode(12);
    EXPECT_EQ(LitRow(), kAllLit) << "a mode above 8 lights every hex";
    view->ResetView();
    EXPECT_EQ(view->ShadeMode(), 0);
    EXPECT_EQ(view->SelectedHex(), (HexCoord{-1, -1}));
}

// Shades laid row by row paint what the column walk paints, in every view,
// hot spot outline and all.
TEST_F(MapViewTest, ShadeRowOrderPaintsWhatTheColumnOrderPaints)
{
    view->SetShadeMode(MapView::kShadeMaximumRange);
    view->SetSelectedUnitInfo(Unit::UnitFromType(gun), 5, 5);
    for (int mode = 0; mode < kViewModeCount; ++mode) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 5, 5);
        view->SetHotSpot(6, 4);
        view->columnOrder = false;
        // Guards the comparison below: were this false, the first picture would come from the
        // column walk too and the two would match without proving anything.
        EXPECT_TRUE(view->HexShadeIsOneColour()) << "the art's shade is one stipple colour";
        view->RedrawView(false);
        // A copy, not a reference to the work surface, so the next repaint leaves it alone.
        const Surface rows = Picture();
        view->columnOrder = true;
        view->RedrawView(false);
        EXPECT_EQ(DifferingPixels(rows, Picture()), 0);
        // Choosing the active mode again turns the shade off, which gives an unshaded picture to
        // compare with. The same call further down turns it back on for the next view mode.
        view->SetShadeMode(MapView::kShadeMaximumRange);
        EXPECT_GT(DifferingPixels(rows, Picture()), 1000) << "the shade covers the hexes out of range";
        view->SetShadeMode(MapView::kShadeMaximumRange);
    }
}

// Runs of shade composed once follow a shade cell that changes colour.
TEST_F(MapViewTest, ShadeRunsFollowTheShadeCell)
{
    view->SetShadeMode(MapView::kShadeMaximumRange);
    view->SetSelectedUnitInfo(Unit::UnitFromType(gun), 5, 5);
    // One view at full size and one zoomed out, so that both the full and the half sheet get
    // recoloured.
    for (int mode : {kView2DNormal, kView2DZoomOut}) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 5, 5);
        Surface* shade = nullptr;
        Rect cell;
        ASSERT_NO_FATAL_FAILURE(ShadeCell(mode, shade, cell));
        Surface& sheet = *shade;
        // This has to come before the recolouring. Without runs already composed in the old
        // colour, the test could not tell whether they are renewed.
        view->RedrawView(false);  // composes the runs
        // Key pixels are left alone, so the cell keeps its stipple pattern and still counts as one
        // colour. A second colour would send the pass to the column walk and bypass the runs.
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (sheet.GetPixel(x, y) != sheet.GetColorKey()) sheet.SetPixel(x, y, RGB(200, 0, 0));
        view->columnOrder = false;
        view->RedrawView(false);
        const Surface runs = Picture();
        view->columnOrder = true;
        view->RedrawView(false);
        // Back to row order, or the next view mode's first repaint would compose no runs.
        view->columnOrder = false;
        EXPECT_EQ(DifferingPixels(runs, Picture()), 0);
    }
}

// A second colour anywhere in the cell the shade draws sends the pass back to
// the column walk; the key colour does not count.
TEST_F(MapViewTest, ShadeOfTwoColoursIsSeen)
{
    for (int mode = 0; mode < kViewModeCount; ++mode) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 5, 5);
        Surface* shade = nullptr;
        Rect cell;
        ASSERT_NO_FATAL_FAILURE(ShadeCell(mode, shade, cell));
        Surface& sheet = *shade;
        // The cell's last pixel that is not the key.
        Point p(-1, -1);
        // Later finds overwrite earlier ones, so p ends on the last pixel in reading order. A
        // check that stops short of the cell's end would miss a change there.
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (sheet.GetPixel(x, y) != sheet.GetColorKey()) p = Point(x, y);
        ASSERT_NE(p.x, -1);
        const Colour was = sheet.GetPixel(p.x, p.y);
        EXPECT_TRUE(view->HexShadeIsOneColour());
        sheet.SetPixel(cell.left, cell.top, sheet.GetColorKey());
        EXPECT_TRUE(view->HexShadeIsOneColour());
        // Flipping the lowest bit of each channel always gives a different value, yet the closest
        // kind of difference: 0x000000 would become 0x010101.
        sheet.SetPixel(p.x, p.y, was ^ 0x010101);
        EXPECT_FALSE(view->HexShadeIsOneColour());
        // Put back because another view mode may draw from the same sheet and expects a single
        // colour at its start.
        sheet.SetPixel(p.x, p.y, was);
    }
}

TEST_F(MapViewTest, SamCoverageAndProtectedHexesFollowTheSideToMove)
{
    const int side = f->turnState.sideToMove;
    f->samSites.At(2, 5) = {side, 2};
    // The other side's site would light columns 8 and up. It must be left out, so one site is
    // counted and the side's own, at column 2 with reach 2, lights columns 0 to 4.
    f->samSites.At(10, 5) = {OtherSide(side), 2};
    view->SetShadeMode(MapView::kShadeSamCoverage);
    ASSERT_EQ(view->SamSites().Count(), 1u);
    EXPECT_EQ(LitRow(), (std::vector<bool>{true, true, true, true, true, false, false, false, false, false, false,
                                            false}));
    f->fogOfWar[side] = true;
    EXPECT_EQ(LitRow(), kAllLit);
    f->fogOfWar[side] = false;

    UnitGroup group;
    // Protection 2 darkens the group's hex and those one step away: 8 - 1 = 7 to 8 + 1 = 9. Hexes
    // at distance 2, such as column 10, stay lit.
    group.protection = 2;
    group.column = 8;
    group.row = 5;
    AppendArrivedGroup(f->ArrivedGroups(OtherSide(side)), group);
    view->SetShadeMode(MapView::kShadeProtectedHexes);
    EXPECT_EQ(LitRow(), (std::vector<bool>{true, true, true, true, true, true, true, false, false, false, true,
                                            true}));
}

TEST_F(MapViewTest, MarkersIn2DAnd3D)
{
    f->DefendingHex = {3, 3};
    f->SetFireDisplay(Direction::UpRight, 2, 2, Direction::Down, 5, 4);
    LosBlockingX = 6;
    LosBlockingY = 6;
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 4, 4);
        // Changing the view mode may repaint and record cells, so the list is emptied to hold just
        // what DrawMarkers draws.
        view->cells.clear();
        view->DrawMarkers();
        const bool flat = mode == 1;
        EXPECT_EQ(view->Drew(MapView::kCellAssault2D), flat);
        EXPECT_EQ(view->Drew(MapView::kCellAssault3D), !flat);
        // The fire line: red pixels between the two hexes, only in 2D.
        const Point a = view->FireLineStart(2, 2), b = view->FireLineEnd(5, 4);
        // The line's ends are in map coordinates; taking off the scroll offset gives the place on
        // the work surface. The 5 x 5 block around it allows for rounding of the midpoint.
        const Point mid((a.x + b.x) / 2 - view->ScrollOffsetX(), (a.y + b.y) / 2 - view->ScrollOffsetY());
        int red = 0;
        for (int y = mid.y - 2; y <= mid.y + 2; ++y)
            for (int x = mid.x - 2; x <= mid.x + 2; ++x)
                red += (view->WorkSurface2()->GetPixel(x, y) & kColourMask) == RGB(255, 0, 0);
        EXPECT_EQ(red > 0, flat);
        view->SetAssaultMarkerShown(false);
        view->cells.clear();
        view->DrawMarkers();
        if (!flat) {
            EXPECT_FALSE(view->Drew(MapView::kCellAssault3D));
        }
        EXPECT_EQ(view->Drew(MapView::kCellLosBlock2D), flat);
        EXPECT_EQ(view->Drew(MapView::kCellLosBlock3D), !flat);
        // The next pass expects the assault marker again.
        view->SetAssaultMarkerShown(true);
    }
    // The blocking hex is set outside the battle object, so it is cleared here to keep it from
    // later tests.
    f->ClearLosBlockingHex();
}

TEST_F(MapViewTest, UndoCountersOnlyForValuesOneToSix)
{
    struct Case {
        int value;
        // Within 1 to 6 the cell is the value plus 14 in 2D and plus 11 in 3D: 6 gives 20 and 17.
        int cell2D, cell3D;  // -1: nothing
    } cases[] = {{0, -1, -1}, {1, 15, 12}, {6, 20, 17}, {7, -1, -1}, {-3, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        f->trail.At(4, 4) = c.value;
        for (int mode : {1, 0}) {
            view->StoreViewMode(mode);
            view->cells.clear();
            view->DrawUndoCounter(4, 4);
            const int want = mode == 1 ? c.cell2D : c.cell3D;
            EXPECT_EQ(view->cells, want == -1 ? std::vector<int>{} : std::vector<int>{want});
        }
    }
}

TEST_F(MapViewTest, AnOrderArrowNeedsAStartHex)
{
    auto* brigade = f.Organization(300, FixtureRussian, LevelB, div, "B");
    AiOrder order;
    order.formation = brigade;
    order.objectiveX = 9;
    order.objectiveY = 3;
    AddAiOrderRecord(f->aiOrders[SideOfNation(FixtureRussian)], std::move(order));
    view->SetViewMode(1, 5, 4);
    const Surface plain = Picture();
    view->SetAiOrdersShown(true);
    EXPECT_EQ(DifferingPixels(plain, Picture()), 0) << "no HQ hex and an empty area";
    // The area gives the arrow somewhere to start, as the brigade has no HQ on the map; the
    // objective at (9, 3) was there all along.
    f->aiOrders[SideOfNation(FixtureRussian)].Head()->value.area.SetHexRect(2, 4, 4, 6);
    view->RedrawView(false);
    EXPECT_GT(DifferingPixels(plain, Picture()), 0);
    f->fogOfWar[SideOfNation(FixtureRussian)] = true;
    view->RedrawView(false);
    EXPECT_EQ(DifferingPixels(plain, Picture()), 0) << "a side under fog shows no orders";
}

TEST_F(MapViewTest, HotSpotWithSelectionKeepsTheMarksAndVisibleHexesRepaintAll)
{
    const int positions[] = {1, 2};
    view->SetHotSpotWithSelection(3, 3, positions, 2);
    EXPECT_EQ(view->HotSpot(), (HexCoord{3, 3}));
    EXPECT_TRUE(view->IsStackPositionSelected(2));
    // A plain move of the hot spot, unlike the call above, drops the marked stack positions.
    view->SetHotSpot(4, 4);
    EXPECT_FALSE(view->IsStackPositionSelected(2));
    view->SetShadeMode(MapView::kShadeVisibleHexes);
    // Emptied so that the last present found below stems from this hot spot move. It must cover
    // the whole client area, not just the hexes around the old and new spots.
    Headless().presents.clear();
    view->SetHotSpot(5, 5);
    ASSERT_FALSE(Headless().presents.empty());
    const Size c = view->GetClientSize();
    EXPECT_EQ(Headless().presents.back().src, Rect(0, 0, c.cx, c.cy));
}

}  // namespace
