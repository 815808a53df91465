/*
 * Paints a scaled picture of the map into a cached surface and copies it to the caller's device
 * context. BuildOverview lays down ground and feature blocks first, then roads, waters and
 * boundaries on top, all placed through OverviewX and OverviewY. The view frame and the hot spot
 * are drawn on the target after the copy and never enter the cache, so they can move without a
 * rebuild. The cache is tested for size only, so a change to the map or its look shows after
 * DropOverviewCache.
 */
#include "mapview/MapOverview.h"

#include "model/HexMap.h"

MapOverview::MapOverview(const HexMap* map) : MapTerrain(map) {}

MapOverview::~MapOverview() { DropOverviewCache(); }

// Gives the middle of the column's band, multiplying before dividing to keep the fraction. With 40
// columns in 200 pixels, column 3 gives (600 + 100) / 40 = 17. The map must be present and have
// columns.
int MapOverview::OverviewX(int column, int, int width) const
{
    const HexMap* map = TerrainMap();
    return static_cast<int>((static_cast<long long>(column) * width + width / 2) / map->columns);
}

// With 30 rows in 120 pixels, row 2 gives (240 + 60) / 30 = 10 in an odd column and 3 * 120 / 30 =
// 12 in an even one.
int MapOverview::OverviewY(int column, int row, int height) const
{
    const HexMap* map = TerrainMap();
    // Even columns lie half a band lower, as on the map.
    if (column % 2 == 0) return static_cast<int>((row + 1LL) * height / map->rows);
    return static_cast<int>((static_cast<long long>(row) * height + height / 2) / map->rows);
}

void MapOverview::DropOverviewCache()
{
    if (cache) cache->ReleaseBitmapSurface();
    cache.reset();
}

void MapOverview::DrawOverview(DC& dc, int width, int height)
{
    if (!cache || cache->width != width || cache->height != height) BuildOverview(width, height);
    // The build may have failed and left no cache; the target is then left as it was, and the next
    // call tries again.
    if (!cache || !cache->surface) return;
    BitmapSurfaceDC source(*cache);
    dc.BitBlt(0, 0, width, height, &source, 0, 0, SRCCOPY);
}

void MapOverview::DrawOverviewWithFrame(DC& dc, int width, int height)
{
    DrawOverview(dc, width, height);
    DrawOverviewViewFrame(dc, width, height);
    DrawOverviewHotSpot(dc, width, height);
}

void MapOverview::BuildOverview(int width, int height)
{
    // Dropping the old picture before the checks means a failed build leaves no cache rather than
    // one of the wrong size.
    DropOverviewCache();
    const HexMap* map = TerrainMap();
    if (!map || width <= 0 || height <= 0) return;
    auto surface = std::make_unique<BitmapSurface>();
    if (!surface->CreateBlankBitmapSurface(width, height)) return;
    cache = std::move(surface);
    {
        // The inner block ends this DC before the cells are drawn to the same surface. The black
        // stays visible wherever no hex is found.
        BitmapSurfaceDC dc(*cache);
        dc.FillSolidRect(Rect(0, 0, width, height), RGB(0, 0, 0));
    }
    for (int x = 0; x < width; x += 4)
        for (int y = 0; y < height; y += 4) {
            // Samples the hex under each block's corner. 40 columns in 200 pixels put x = 100 in
            // column 20; with 100 columns, each block steps two columns and every second one is
            // skipped.
            const int column = static_cast<int>(static_cast<long long>(map->columns) * x / width);
            const int row = static_cast<int>(static_cast<long long>(map->rows) * y / height);
            if (!IsHexOnMap(column, row)) continue;
            // Every other block column sits half a block lower, which imitates the staggered hex
            // columns. The shift follows x, not the parity of the sampled column.
            const int d = (x / 4) % 2 == 0 ? 2 : 0;
            DrawOverviewGround(*cache, column, row, x, y + d, 4, 4);
            DrawOverviewFeature(*cache, column, row, x, y + d, 3, 2, 4);
        }
    BitmapSurfaceDC dc(*cache);
    DrawOverviewRoads(dc, width, height);
    DrawOverviewWaters(dc, width, height);
    if (AreaBoundariesShown()) DrawOverviewBoundaries(dc, width, height);
}

void MapOverview::DrawCentreLines(DC& dc, int kind, const Pen& pen, int width, int height)
{
    const HexMap* map = TerrainMap();
    dc.SelectObject(pen);
    for (int c = 0; c < map->columns; ++c)
        for (int r = 0; r < map->rows; ++r) {
            if (!IsHexOnMap(c, r)) continue;
            const DirectionSet set = map->HexsideSetOf(c, r, kind);
            // Three of the six directions are enough: the other three are the same links seen from
            // the neighbour, and would draw each line twice.
            for (int d : {Direction::Up, Direction::UpRight, Direction::DownRight}) {
                int nc = 0, nr = 0;
                if (!set.HasDirection(d) || !Layout().NeighborHex(d, c, r, nc, nr)) continue;
                dc.MoveTo(OverviewX(c, r, width), OverviewY(c, r, height));
                dc.LineTo(OverviewX(nc, nr, width), OverviewY(nc, nr, height));
            }
        }
}

// Draws each side as a slanted line from above or below the hex centre to the neighbour's x at
// centre height. With 40 columns by 30 rows in 200 x 120 pixels, hex (3, 2) has its centre at (17,
// 10) and b = 2, so its up-right side runs from (17, 8) to (22, 10).
template <typename Test>
void MapOverview::DrawSideLines(DC& dc, const Pen& pen, int width, int height, Test&& test)
{
    const HexMap* map = TerrainMap();
    const int b = height / (2 * map->rows);
    dc.SelectObject(pen);
    for (int c = 0; c < map->columns; ++c)
        for (int r = 0; r < map->rows; ++r) {
            if (!IsHexOnMap(c, r)) continue;
            const int x = OverviewX(c, r, width), y = OverviewY(c, r, height);
            for (int d : {Direction::UpRight, Direction::DownRight}) {
                int nc = 0, nr = 0;
                // The test runs only once a neighbour is found, so it may look up (nc, nr) without
                // checking it.
                if (!Layout().NeighborHex(d, c, r, nc, nr) || !test(c, r, d, nc, nr)) continue;
                dc.MoveTo(x, d == Direction::UpRight ? y - b : y + b);
                dc.LineTo(OverviewX(nc, nr, width), y);
            }
        }
}

void MapOverview::DrawOverviewRoads(DC& dc, int width, int height)
{
    // The later passes cover the earlier ones where they cross, so primary roads end on top.
    DrawCentreLines(dc, HexsideSecondary, Pen(PS_SOLID, 1, PALETTERGB(206, 148, 90)), width, height);
    DrawCentreLines(dc, HexsideRail, Pen(PS_SOLID, 1, PALETTERGB(128, 128, 128)), width, height);
    DrawCentreLines(dc, HexsidePrimary, Pen(PS_SOLID, 2, PALETTERGB(96, 96, 96)), width, height);
}

void MapOverview::DrawOverviewWaters(DC& dc, int width, int height)
{
    const HexMap* map = TerrainMap();
    const Colour river = GetGroundCondition() == 4 ? PALETTERGB(175, 120, 79) : PALETTERGB(0, 128, 179);
    const struct {
        int kind;
        Pen pen;
    } passes[] = {
        {HexsideGully, Pen(PS_SOLID, 1, PALETTERGB(90, 24, 0))},
        {HexsideStream, Pen(PS_SOLID, 1, PALETTERGB(66, 173, 206))},
        {HexsideRiver, Pen(PS_SOLID, 2, river)},
        {HexsideCanal, Pen(PS_SOLID, 2, PALETTERGB(0, 128, 179))},
    };
    // The stored sides: a frozen river still shows, in its frozen colour.
    for (const auto& pass : passes)
        DrawSideLines(dc, pass.pen, width, height, [&](int c, int r, int d, int, int) {
            return map->HexsideSetOf(c, r, pass.kind).HasDirection(d);
        });
}

void MapOverview::DrawOverviewBoundaries(DC& dc, int width, int height)
{
    const HexMap* map = TerrainMap();
    // LetterOf is asked for every hex and its neighbours, so a letter grid of another size means
    // no boundaries.
    if (map->letters.columns != map->columns || map->letters.rows != map->rows) return;
    DrawSideLines(dc, Pen(PS_SOLID, 2, PALETTERGB(255, 255, 0)), width, height,
                  [&](int c, int r, int, int nc, int nr) { return map->LetterOf(c, r) != map->LetterOf(nc, nr); });
}

void MapOverview::DrawOverviewViewFrame(DC& dc, int width, int height)
{
    const Rect v = ClientMapRect();
    const long long mw = MapPixelWidth(), mh = MapPixelHeight();
    // A map without extent would divide by zero below.
    if (mw <= 0 || mh <= 0) return;
    const int saved = dc.SaveDC();
    dc.SelectObject(Pen(PS_SOLID, 3, PALETTERGB(255, 51, 0)));
    dc.SelectStockObject(HOLLOW_BRUSH);
    // Scales map pixels to picture pixels: a view starting at 2000 on a map 8000 wide starts at 50
    // in a picture 200 wide.
    dc.Rectangle(static_cast<int>(v.left * width / mw), static_cast<int>(v.top * height / mh),
                 static_cast<int>(v.right * width / mw), static_cast<int>(v.bottom * height / mh));
    dc.RestoreDC(saved);
}

void MapOverview::DrawOverviewHotSpot(DC& dc, int width, int height)
{
    const long long mw = MapPixelWidth(), mh = MapPixelHeight();
    if (mw <= 0 || mh <= 0) return;
    const HexCoord hot = HotSpot();
    const int x = static_cast<int>(HexCenterX(hot.column, hot.row) * width / mw);
    const int y = static_cast<int>(HexCenterY(hot.column, hot.row) * height / mh);
    const int saved = dc.SaveDC();
    dc.SelectObject(Pen(PS_SOLID, 2, PALETTERGB(255, 0, 0)));
    dc.SelectStockObject(HOLLOW_BRUSH);
    // The mark has a fixed size in pixels, so it stays visible however small the map is drawn.
    dc.Rectangle(x - 3, y - 3, x + 3, y + 3);
    dc.RestoreDC(saved);
}
