#include "shell/MapStandIn.h"

#include "mapview/MapView.h"
#include "model/HexGeometry.h"
#include "model/HexMap.h"

void MapStandIn::SetShadeMode(int mode)
{
    if (mode == shadeMode) return;
    shadeMode = mode;
    map.RedrawView(false);
}

void MapStandIn::ResetGameView()
{
    stackSelectionCount = 0;
    shadeMode = 0;
    map.ResetView();
    map.SetHotSpot(0, 0);
}

void MapStandIn::SetHotSpotForView(int x, int y) { map.SetHotSpot(x, y); }

void MapStandIn::SetHotSpotWithSelection(int x, int y, const int* positions, int count)
{
    map.SetHotSpot(x, y);
    SetStackSelection(positions, count);
}

void MapStandIn::ScrollToHex(int x, int y, bool centre)
{
    if (!map.IsCreated()) return;
    int h = 0, v = 0;
    map.CenteredScrollPos(x, y, h, v);
    if (!centre) {
        // Only when the hex is out of sight.
        int columns = 0, rows = 0;
        map.VisibleHexCounts(columns, rows);
        const int left = map.GetHScrollPos(), top = map.GetVScrollPos();
        if (x >= left && x < left + columns && y >= top && y < top + rows) return;
    }
    map.ScrollTo(h, v);
}

void MapStandIn::RedrawAroundHex(int x, int y)
{
    const HexMap* m = map.Map();
    if (m == nullptr) return;
    for (int c = x - 2; c <= x + 2; ++c) {
        for (int r = y - 2; r <= y + 2; ++r) {
            if (m->IsOnMap(c, r) && HexDistance(x, y, c, r) <= 2) map.RedrawHex(c, r);
        }
    }
}

void MapStandIn::RedrawHexList(const PairList& hexes)
{
    const HexMap* m = map.Map();
    if (m == nullptr) return;
    for (const auto* n = hexes.Head(); n != nullptr; n = n->next) {
        if (m->IsOnMap(n->value.x, n->value.y)) map.RedrawHex(n->value.x, n->value.y);
    }
}

void MapStandIn::RedrawLineArea(int x0, int y0, int x1, int y1)
{
    (void)x0, (void)y0, (void)x1, (void)y1;
    map.RedrawView(false);
}
