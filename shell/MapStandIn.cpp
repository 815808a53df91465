#include "shell/MapStandIn.h"

#include "mapview/MapView.h"

// The mode that is on turns shading off.
void MapStandIn::SetShadeMode(int mode)
{
    shadeMode = mode == shadeMode ? 0 : mode;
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

void MapStandIn::RedrawLineArea(int x0, int y0, int x1, int y1)
{
    (void)x0, (void)y0, (void)x1, (void)y1;
    map.RedrawView(false);
}
