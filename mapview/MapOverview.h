#pragma once
// The map window layer that draws the whole map, scaled to any size, into a
// device context: terrain sampled in 4 x 4 blocks, roads and rails as lines
// between hex centres, water courses and area boundaries as hexside lines.
// The picture is built once into a cached surface and reused until its size
// changes or the cache is dropped.

#include <memory>

#include "mapview/MapTerrain.h"

class MapOverview : public MapTerrain {
public:
    explicit MapOverview(const HexMap* map);
    ~MapOverview() override;

    virtual void DrawOverview(DC& dc, int width, int height);
    void DropOverviewCache() override;
    void DrawOverviewWithFrame(DC& dc, int width, int height);
    void BuildOverview(int width, int height);
    void DrawOverviewViewFrame(DC& dc, int width, int height);
    void DrawOverviewHotSpot(DC& dc, int width, int height);

    int OverviewX(int column, int row, int width) const;
    int OverviewY(int column, int row, int height) const;
    const BitmapSurface* OverviewCache() const { return cache.get(); }

protected:
    void DrawOverviewRoads(DC& dc, int width, int height);
    void DrawOverviewWaters(DC& dc, int width, int height);
    void DrawOverviewBoundaries(DC& dc, int width, int height);

private:
    // One pass of centre-to-centre lines of a hexside kind.
    void DrawCentreLines(DC& dc, int kind, const Pen& pen, int width, int height);
    // One pass of hexside lines (up-right and down-right sides).
    template <typename Test>
    void DrawSideLines(DC& dc, const Pen& pen, int width, int height, Test&& test);

    std::unique_ptr<BitmapSurface> cache;
};
