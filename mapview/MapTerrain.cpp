/*
 * Loads the terrain and symbol sheets and keeps the map window painted. Painting goes through
 * PaintMapRect, which takes map pixels and updates the surface; PresentRect then shows the same
 * area in client pixels, so the scroll offset is taken off in between. Scrolling paints just the
 * uncovered strip, and a hex change just a rectangle around the hex. Changes of view mode or map
 * clear paintingEnabled while scroll ranges and positions are reset, then set it and redraw
 * everything. A blink timer toggles the hot spot outline.
 */
#include "mapview/MapTerrain.h"

#include <algorithm>
#include <string>

#include "model/HexMap.h"
#include "platform/core/Application.h"

// Shared pointers into a live MapTerrain, which keeps ownership. The sheet is set by LoadSheets
// and so is null until a window is created; the picture is set in the constructor.
const BitmapSurface* TerrainSymbolSheet = nullptr;
MaskedBitmap* MapSymbolPicture = nullptr;

namespace {

// Indexed by sheet number, so the order must match the kSheet constants. The null entries belong
// to the sheets whose names depend on the ground and are chosen in MapSheetBaseName.
const char* const kSheetBases[kMapSheetCount] = {
    nullptr,       "2DFeatures",  "2DTrails",    "2DPrimary",  "2DSecondary", "2DRails",    "2DDamage",
    "2DFords",     "2DHexSides",  nullptr,       "3DWater",    "3DFeatures",  nullptr,      "3DPrimary",
    "3DSecondary", "3DTrails",    "3DStreams",   "3DRivers",   "3DGullies",   "3DSandDunes", "3DCanals",
    "3DRails",     "3DDamage",    "3DSmBridges", "3DDrops",    "3DWalls",     "3DLgBridges",
};

const char* const kSymbolFiles[kSymbolSheetCount] = {
    "2DSymbolsLg.bmp", "2DSymbolsSm.bmp", "3DSymbols100.bmp", "3DSymbols50.bmp"};

}  // namespace

// Returns the name without size or extension, which LoadPair appends: kSheet3DTrees on ground 4
// gives "3DTreesSnow", loaded as 3DTreesSnow100.bmp and 3DTreesSnow50.bmp. Grounds 3 and 4 share
// the snow sheets, and a sheet number out of range gives an empty string.
const char* MapSheetBaseName(int sheet, int ground)
{
    if (sheet < 0 || sheet >= kMapSheetCount) return "";
    const bool snow = ground == 3 || ground == 4;
    switch (sheet) {
    case kSheet2DGround: return ground == 1 ? "2DSoft" : ground == 2 ? "2DMud" : snow ? "2DSnow" : "2DNormal";
    case kSheet3DGround: return ground == 1 ? "3DSoft" : ground == 2 ? "3DMud" : snow ? "3DSnow" : "3DNormal";
    case kSheet3DTrees: return snow ? "3DTreesSnow" : "3DTrees";
    default: return kSheetBases[sheet];
    }
}

const char* SymbolSheetFileName(int which)
{
    return which >= 0 && which < kSymbolSheetCount ? kSymbolFiles[which] : "";
}

BEGIN_MESSAGE_MAP(MapTerrain, MapGeometry)
    ON_WM_CREATE(OnCreate)
    ON_WM_SIZE(OnSize)
    ON_WM_TIMER(OnMapTimer)
END_MESSAGE_MAP()

MapTerrain::MapTerrain(const HexMap* map)
    : MapGeometry(map),
      hotSpotPen(PS_SOLID, 2, RGB(255, 0, 0)),
      marginBrush(RGB(0, 0, 0)),
      greyPen(PS_SOLID, 1, RGB(99, 99, 99)),
      blackPen(PS_SOLID, 1, RGB(0, 0, 0)),
      contourPen(PS_SOLID, 2, RGB(115, 74, 0)),
      boundaryPen(PS_SOLID, 2, RGB(255, 255, 0)),
      font16("Arial", 16),
      font18Bold("Arial", 18, FW_BOLD),
      font24Bold("Arial", 24, FW_BOLD),
      font36Bold("Arial", 36, FW_BOLD)
{
    // The compass, the status bar and the jump dialog draw from this picture.
    symbolPicture = LoadMapPicture(kSymbolFiles[kSymbols2DLarge]);
    // Published only when loaded, so a failed load does not replace a picture that another window
    // has set.
    if (symbolPicture) MapSymbolPicture = symbolPicture.get();
}

// Returns null both when the file gives no bitmap and when the masked picture cannot be made from
// it, so callers need a single test.
std::unique_ptr<MaskedBitmap> MapTerrain::LoadMapPicture(const char* fileName)
{
    const Dib dib((std::string("Map/") + fileName).c_str());
    if (!dib.HasBlock()) return nullptr;
    auto picture = std::make_unique<MaskedBitmap>(dib);
    if (!picture->IsValid()) return nullptr;
    return picture;
}

MapTerrain::~MapTerrain()
{
    // The shared pointers are cleared only if they still point into this object, since a window
    // made later may have replaced them. This must come before the reset, which frees the picture
    // being compared.
    if (MapSymbolPicture == symbolPicture.get()) MapSymbolPicture = nullptr;
    if (TerrainSymbolSheet == &symbolSheets[kSymbols2DLarge]) TerrainSymbolSheet = nullptr;
    symbolPicture.reset();
    for (auto& s : symbolSheets) s.ReleaseBitmapSurface();
    for (auto& p : sheets) p.Release();
}

LRESULT MapTerrain::OnCreate()
{
    if (DirectDrawWnd::OnCreate() == -1) return -1;
    CreateWorkSurface(2);
    LoadSheets();
    // SetBlinkHotSpot only stores its flag before the window exists; the timer it asks for starts
    // here.
    if (blinkHotSpot) SetTimer(kBlinkTimer, kBlinkMs);
    return 0;
}

// A failed load raises no error: the sheet comes back without a colour key, and loading goes on
// with the next one.
BitmapSurface MapTerrain::LoadMapSheet(const char* fileName)
{
    BitmapSurface sheet;
    if (sheet.Load((std::string("Map/") + fileName).c_str())) sheet.SetColorKeyFromPixel();
    return sheet;
}

void MapTerrain::LoadPair(int which, const char* base)
{
    // LoadGroundSheets fills the same slots again on each change of ground, so the old surfaces
    // are released first.
    sheets[which].Release();
    sheets[which].full = LoadMapSheet((std::string(base) + "100.bmp").c_str());
    sheets[which].half = LoadMapSheet((std::string(base) + "50.bmp").c_str());
}

void MapTerrain::LoadSheets()
{
    for (int i = 0; i < kSymbolSheetCount; ++i) symbolSheets[i] = LoadMapSheet(kSymbolFiles[i]);
    TerrainSymbolSheet = &symbolSheets[kSymbols2DLarge];
    // The three ground-dependent sheets are left to LoadGroundSheets, which saves loading them
    // twice. The names of the others ignore the ground, so 0 serves for all of them.
    for (int i = 0; i < kMapSheetCount; ++i)
        if (i != kSheet2DGround && i != kSheet3DGround && i != kSheet3DTrees) LoadPair(i, MapSheetBaseName(i, 0));
    LoadGroundSheets();
}

void MapTerrain::LoadGroundSheets()
{
    for (int which : {kSheet2DGround, kSheet3DGround, kSheet3DTrees})
        LoadPair(which, MapSheetBaseName(which, groundCondition));
}

void MapTerrain::DrawSheetCell(const SheetPair& pair, int cx, int cy, int width, int height, int sx, int sy,
                               bool toSurface1)
{
    // The trace records the request before placing, in full-size units and even if nothing is
    // drawn. A pair from outside the sheets array gets index -1.
    if (cellTrace) {
        const int index = &pair >= sheets && &pair < sheets + kMapSheetCount ? static_cast<int>(&pair - sheets) : -1;
        cellTrace->push_back({index, Point(cx, cy), Size(width, height), Point(sx, sy), toSurface1});
    }
    const PlacedCell cell = PlaceSheetCell(pair, cx, cy, width, height, sx, sy);
    // A placed cell whose source corner is negative is skipped.
    if (cell.src.x < 0 || cell.src.y < 0) return;
    cell.sheet->DrawBitmapSurface(cell.dst, *this, cell.src, toSurface1);
}

// Centres the cell on (cx, cy). An 84 x 43 cell at (100, 80) with source (168, 86) covers 58, 59
// to 142, 102. In the zoom-out view it comes from the half sheet as 42 x 21 with source (84, 43)
// and covers 79, 70 to 121, 91; the centre is not halved, as it is already in the view's own
// pixels.
MapTerrain::PlacedCell MapTerrain::PlaceSheetCell(const SheetPair& pair, int cx, int cy, int width, int height, int sx,
                                                  int sy) const
{
    const BitmapSurface* sheet = &pair.full;
    if (IsZoomOutView()) {
        sheet = &pair.half;
        width /= 2;
        height /= 2;
        sx /= 2;
        sy /= 2;
    }
    return {sheet, Rect(cx - width / 2, cy - height / 2, cx - width / 2 + width, cy - height / 2 + height),
            Point(sx, sy)};
}

Rect MapTerrain::ClientMapRect() const
{
    Rect r = GetClientRect();
    const Point offset = ScrollOffset();
    r.OffsetRect(offset.x, offset.y);
    return r;
}

void MapTerrain::RedrawView(bool withTerrain)
{
    if (!paintingEnabled) return;
    const Rect client = GetClientRect();
    // OnSize compares against this size to tell whether the window has grown beyond what was
    // painted.
    lastClientWidth = client.Width();
    lastClientHeight = client.Height();
    PaintMapRect(ClientMapRect(), withTerrain);
    PresentRect(client);
}

void MapTerrain::PaintMapRect(const Rect& mapRect, bool withTerrain)
{
    const Region clip(mapRect);
    PushClipRegion(&clip, true);
    PaintRect(mapRect, withTerrain);
    // In 3D the outline is drawn by PaintTerrainRect, straight after the terrain copy, so it is
    // left out here.
    if (!Is3DView() && hotSpotVisible) DrawHotSpotOutline();
    SurfaceDC dc(*this, false);
    PushClipRegion(nullptr, true);
    DrawLabelsIfShown(dc);
}

// With withTerrain false the terrain is not drawn anew; copying the work surface alone puts it
// back under whatever has changed on top.
void MapTerrain::PaintTerrainRect(const Rect& mapRect, bool withTerrain)
{
    if (withTerrain) DrawTerrainRect(mapRect);
    Rect client = mapRect;
    const Point offset = ScrollOffset();
    client.OffsetRect(-offset.x, -offset.y);
    CopyWorkSurfaceRect(client);
    if (Is3DView() && hotSpotVisible) DrawHotSpotOutline();
}

void MapTerrain::ScrollSurfacesX(int n)
{
    DirectDrawWnd::ScrollSurfacesX(n);
    // While a reset or a view change is under way the whole view is redrawn after it.
    if (!paintingEnabled || n == 0) return;
    const Size client = GetClientSize();
    const Point o = ScrollOffset();
    // A positive n uncovers the left edge, a negative one the right. With a client 800 wide and an
    // offset of 300 after the scroll, n = 32 paints x 300 to 332 and n = -32 paints 1068 to 1100.
    const Rect strip = n >= 1 ? Rect(o.x, o.y, o.x + n, o.y + client.cy)
                              : Rect(o.x + client.cx + n, o.y, o.x + client.cx, o.y + client.cy);
    PaintMapRect(strip, true);
}

void MapTerrain::ScrollSurfacesY(int n)
{
    DirectDrawWnd::ScrollSurfacesY(n);
    if (!paintingEnabled || n == 0) return;
    const Size client = GetClientSize();
    const Point o = ScrollOffset();
    // The same rule for rows: a positive n uncovers the top edge and a negative one the bottom.
    const Rect strip = n >= 1 ? Rect(o.x, o.y, o.x + client.cx, o.y + n)
                              : Rect(o.x, o.y + client.cy + n, o.x + client.cx, o.y + client.cy);
    PaintMapRect(strip, true);
}

void MapTerrain::PresentScrolledStripX(int n)
{
    // While painting is off the strip has not been painted, so there is nothing new to show.
    if (paintingEnabled) DirectDrawWnd::PresentScrolledStripX(n);
}

void MapTerrain::PresentScrolledStripY(int n)
{
    if (paintingEnabled) DirectDrawWnd::PresentScrolledStripY(n);
}

void MapTerrain::OnSize(unsigned type, int width, int height)
{
    MapGeometry::OnSize(type, width, height);
    // This also scrolls to centre the hot spot, so a resize can move the view.
    RecomputeScrollRanges();
    // Growth in one direction is enough for a full redraw: from 800 x 600 to 700 x 700 redraws, to
    // 700 x 500 does not.
    if (width <= lastClientWidth && height <= lastClientHeight) {
        lastClientWidth = width;
        lastClientHeight = height;
        return;
    }
    RedrawAll();
    lastClientWidth = width;
    lastClientHeight = height;
}

void MapTerrain::ResetTerrainView()
{
    DropOverviewCache();
    outlineViewMode = -1;  // the map may have been read anew in place
    // Set before the scroll ranges are computed, because RecomputeScrollRanges centres the view on
    // the hot spot.
    hotSpot = {0, 0};
    lastClicked = {0, 0};
    paintingEnabled = 0;
    lastClientWidth = lastClientHeight = 0;
    RecomputeScrollRanges();
    paintingEnabled = 1;
    compassHex = {1, 1};
    RedrawAll();
}

void MapTerrain::SetLabelsShown(bool on)
{
    labelsShown = on ? 1 : 0;
    if (on) {
        const int h = GetHScrollPos(), v = GetVScrollPos();
        // Picks a hex near the top left of the view. Odd columns lie half a hex higher, so they
        // take one row more, and row 0 is avoided: h = 4, v = 0 gives (5, 1), h = 5, v = 3 gives
        // (6, 3). It is fixed when the labels are switched on and does not follow later scrolling.
        int row = v + ((h + 1) % 2);
        if (row == 0) row = 1;
        compassHex = {h + 1, row};
    }
    RedrawAll();
}

void MapTerrain::SetHexOutlines(bool on)
{
    hexOutlines = on ? 1 : 0;
    RedrawAll();
}

void MapTerrain::SetMapContours(bool on)
{
    mapContours = on ? 1 : 0;
    RedrawAll();
}

void MapTerrain::SetAltLabelStyle(bool on)
{
    altLabelStyle = on ? 1 : 0;
    RedrawAll();
}

void MapTerrain::SetAreaBoundaries(bool on)
{
    areaBoundaries = on ? 1 : 0;
    // The boundaries are part of the cached overview picture, so it has to be built again.
    DropOverviewCache();
    RedrawAll();
}

void MapTerrain::SetBlinkHotSpot(bool on)
{
    blinkHotSpot = on ? 1 : 0;
    if (!IsCreated()) return;
    if (on) {
        SetTimer(kBlinkTimer, kBlinkMs);
        return;
    }
    KillTimer(kBlinkTimer);
    // The timer may have stopped in the hidden half of a blink, so the outline is brought back and
    // shown at once.
    hotSpotVisible = 1;
    DrawHotSpotOutline();
    PresentClientArea();
}

void MapTerrain::OnMapTimer(unsigned id)
{
    // Every timer goes to the base first; only the blink timer is handled further.
    OnTimer(id);
    if (id != kBlinkTimer) return;
    hotSpotVisible = hotSpotVisible ? 0 : 1;
    RedrawHex(hotSpot.column, hotSpot.row);
}

void MapTerrain::StoreHotSpot(int column, int row)
{
    hotSpot = {column, row};
    // A moved hot spot shows immediately, even if the blink was in its hidden half.
    hotSpotVisible = 1;
}

void MapTerrain::SetHotSpot(int column, int row)
{
    if (column != hotSpot.column || row != hotSpot.row) {
        // The new position is stored before the old hex is redrawn; in the other order the outline
        // would be painted on the old hex again. Choosing the same hex only redraws it.
        const HexCoord old = hotSpot;
        StoreHotSpot(column, row);
        RedrawHex(old.column, old.row);
    }
    RedrawHex(column, row);
}

void MapTerrain::RedrawHex(int column, int row)
{
    if (!paintingEnabled) return;
    const int x = HexCenterX(column, row), y = HexCenterY(column, row);
    // Two hex heights up: a four-counter stack rises that far in 3D.
    const Rect r(x - ColumnPitch(), y - 2 * HexHeight(), x + ColumnPitch(), y + HexHeight());
    PaintMapRect(r, false);
    Rect client = r;
    const Point o = ScrollOffset();
    client.OffsetRect(-o.x, -o.y);
    PresentRect(client);
}

void MapTerrain::RedrawHexArea(int column, int row, bool withTerrain)
{
    if (!paintingEnabled) return;
    const int x = HexCenterX(column, row), y = HexCenterY(column, row);
    // Reaches two column pitches and two hex heights from the centre, so the neighbours are
    // repainted too; the rectangle is cut at the map's left and top edges.
    const Rect r(std::max(0, x - 2 * ColumnPitch()), std::max(0, y - 2 * HexHeight()), x + 2 * ColumnPitch(),
                 y + 2 * HexHeight());
    PaintMapRect(r, withTerrain);
    Rect client = r;
    const Point o = ScrollOffset();
    client.OffsetRect(-o.x, -o.y);
    PresentRect(client);
}

// Checks the record grid as well as the map size, because the two are separate and a hex must lie
// in both. Without a map no hex passes.
bool MapTerrain::IsHexOnMap(int column, int row) const
{
    const HexMap* map = TerrainMap();
    return map && column >= 0 && row >= 0 && column < map->columns && row < map->rows &&
           column < map->records.columns && row < map->records.rows;
}

void MapTerrain::DrawHotSpotOutline()
{
    if (!IsHexOnMap(hotSpot.column, hotSpot.row)) return;
    PushHotSpotClip();
    {
        // The inner block ends the DC before the clip region is changed.
        SurfaceDC dc(*this, false);
        dc.SelectObject(hotSpotPen);
        HexOutline inner;
        const int n = HexFrameInnerPoints(inner, hotSpot.column, hotSpot.row);
        dc.Polyline(inner.data(), n);
    }
    hotSpotVisible = 1;
    PushClipRegion(nullptr, true);
}

void MapTerrain::PushHexFrameClip(int column, int row)
{
    HexOutline frame;
    const int n = HexFramePoints(frame, column, row);
    // Only the first n points of the outline are filled, so the polygon must stop there.
    Region region = Region::FromPolygon(std::span<const Point>(frame.data(), static_cast<std::size_t>(n)));
    ExcludeHigherFrontHexes(column, row, region);
    PushClipRegion(&region, true);
}

void MapTerrain::PushHexAreaClip(int column, int row)
{
    const int x = HexCenterX(column, row), y = HexCenterY(column, row);
    const Rect r(std::max(0, x - ColumnPitch()), std::max(0, y - 2 * HexHeight()),
                 std::min(MapPixelWidth() - 1, x + ColumnPitch()), std::min(MapPixelHeight() - 1, y + HexHeight()));
    Region region(r);
    ExcludeHigherFrontHexes(column, row, region);
    PushClipRegion(&region, true);
}

// In 3D the three lower neighbours stand in front of this hex and hide part of it when they are
// higher. At level 1, a neighbour at level 3 is cut from the region, while one at level 1 is not.
// In 2D the region stays whole.
void MapTerrain::ExcludeHigherFrontHexes(int column, int row, Region& region) const
{
    if (!Is3DView() || !IsHexOnMap(column, row)) return;
    const int level = Layout().ElevationIndexOf(column, row);
    for (int d : {Direction::DownLeft, Direction::Down, Direction::DownRight}) {
        int nc = 0, nr = 0;
        if (Layout().NeighborHex(d, column, row, nc, nr) && Layout().ElevationIndexOf(nc, nr) > level)
            ExcludeHexFromRegion(nc, nr, region);
    }
}

void MapTerrain::ExcludeHexFromRegion(int column, int row, Region& region) const
{
    const HexTile tile = HexTilePoints(column, row);
    // The key is the tile's own corner points, so a tile that changes shape or place simply gets
    // another key and old entries never need correcting.
    std::vector<int> key;
    key.reserve(2 * tile.size());
    for (const Point& p : tile) key.insert(key.end(), {p.x, p.y});
    auto found = tileRegions.find(key);
    if (found == tileRegions.end()) {
        // Emptying the whole cache at the limit keeps it bounded; the entry needed now is added
        // straight after.
        if (tileRegions.size() >= kMaxTileRegions) tileRegions.clear();
        found = tileRegions.emplace(std::move(key), Region::FromPolygon(std::span<const Point>(tile.data(), tile.size())))
                    .first;
    }
    region.Subtract(found->second);
}

void MapTerrain::VisibleHexCounts(int& columns, int& rows) const
{
    const Size client = GetClientSize();
    const HexMap* map = TerrainMap();
    const int mc = map ? map->columns : 0, mr = map ? map->rows : 0;
    // Counts fewer hexes than would fit, so partly visible ones at the edges are left out. A
    // client 800 wide with a pitch of 32 gives 25 - 1 = 24 columns. The clamp keeps tiny windows
    // at 0 and small maps at their own size.
    columns = std::clamp(client.cx / ColumnPitch() - 1, 0, mc);
    rows = std::clamp(client.cy / HexHeight() - 2, 0, mr);
}

void MapTerrain::RecomputeScrollRanges()
{
    int vc = 0, vr = 0;
    VisibleHexCounts(vc, vr);
    const HexMap* map = TerrainMap();
    // The visible count never exceeds the map's, so the range cannot be negative. It must be set
    // before CenteredScrollPos, which clamps to it: 100 columns with 24 visible give 76.
    SetHScrollRange(ColumnPitch(), (map ? map->columns : 0) - vc);
    SetVScrollRange(HexHeight(), (map ? map->rows : 0) - vr);
    int h = 0, v = 0;
    CenteredScrollPos(hotSpot.column, hotSpot.row, h, v);
    ScrollTo(h, v);
}

void MapTerrain::CenteredScrollPos(int column, int row, int& horizontal, int& vertical) const
{
    int vc = 0, vr = 0;
    VisibleHexCounts(vc, vr);
    // With 24 columns visible and a maximum of 76, column 50 gives 38, column 5 gives 0 and column
    // 95 gives 76.
    horizontal = std::clamp(column - vc / 2, 0, GetHScrollMax());
    vertical = std::clamp(row - vr / 2, 0, GetVScrollMax());
}

void MapTerrain::SetViewMode(int mode, int column, int row)
{
    // Carries out any pending paint while the old mode's sizes still hold.
    if (IsCreated()) UpdateWindow();
    // The mode comes first because the visible counts and scroll units below depend on it.
    StoreViewMode(mode);
    paintingEnabled = 0;
    lastClientWidth = lastClientHeight = 0;
    RecomputeScrollRanges();
    int vc = 0, vr = 0;
    VisibleHexCounts(vc, vr);
    // RecomputeScrollRanges has centred the hot spot; these positions replace that with the hex
    // asked for.
    SetHScrollPosQuiet(column - vc / 2);
    SetVScrollPosQuiet(row - vr / 2);
    paintingEnabled = 1;
    RedrawAll();
}

void MapTerrain::SetGroundCondition(int condition, bool redraw)
{
    if (condition == groundCondition) return;
    groundCondition = condition;
    // Only the ground and tree sheets depend on the condition. The cached overview shows the
    // ground too, so it is dropped even when the caller puts off the redraw.
    LoadGroundSheets();
    DropOverviewCache();
    if (redraw) RedrawAll();
}

// Gives cell width, cell height, columns and rows of a sheet. The values do not vary with the
// view; PlaceSheetCell does the halving for the zoom-out view. An unknown sheet gives a default
// grid.
SheetGrid MapSheetGrid(int sheet)
{
    switch (sheet) {
    case kSheet2DGround: return {38, 32, 12, 15};
    case kSheet2DFeatures: return {36, 30, 6, 28};
    case kSheet2DTrails:
    case kSheet2DPrimary:
    case kSheet2DSecondary:
    case kSheet2DRails:
    case kSheet2DDamage: return {36, 30, 6, 11};
    case kSheet2DFords:
    case kSheet2DHexSides: return {42, 36, 7, 14};
    case kSheet3DGround: return {102, 62, 6, 18};
    case kSheet3DWater: return {102, 43, 6, 1};
    case kSheet3DFeatures: return {100, 62, 6, 13};
    case kSheet3DTrees: return {100, 62, 6, 7};
    case kSheet3DPrimary:
    case kSheet3DSecondary:
    case kSheet3DTrails:
    case kSheet3DRails:
    case kSheet3DDamage: return {84, 43, 6, 11};
    case kSheet3DStreams:
    case kSheet3DRivers:
    case kSheet3DGullies:
    case kSheet3DSandDunes:
    case kSheet3DCanals: return {40, 20, 3, 9};
    case kSheet3DSmBridges: return {32, 24, 3, 7};
    case kSheet3DDrops: return {200, 121, 1, 1};
    case kSheet3DWalls: return {54, 32, 3, 4};
    case kSheet3DLgBridges: return {100, 62, 3, 4};
    default: return {};
    }
}

SheetGrid SymbolSheetGrid(int which)
{
    // Only the half-size 3D sheet has 16-pixel cells; every other value, even one out of range,
    // gets 32.
    const int cell = which == kSymbols3DHalf ? 16 : 32;
    return {cell, cell, 12, kSymbolSheetRows};
}
