/*
 * Keeps the shade mode and the selection count itself and forwards hot-spot moves and repaints to
 * the MapView it refers to, which must outlive it. Snapshots are copied pixel by pixel from the
 * map's work surface.
 */
#include "shell/MapStandIn.h"

#include "mapview/MapView.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Surface.h"

void MapStandIn::SetShadeMode(int mode)
{
    // Setting the current mode again costs no repaint.
    if (mode == shadeMode) return;
    shadeMode = mode;
    map.RedrawView(false);
}

void MapStandIn::ResetGameView()
{
    stackSelectionCount = 0;
    // Written directly, since SetShadeMode would repaint before the view is reset.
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

bool MapStandIn::SaveMapSnapshot(const char* path) const
{
    const Surface* shown = map.WorkSurface2();
    if (shown == nullptr || shown->Width() <= 0 || shown->Height() <= 0) return false;
    BmpImage image;
    image.width = shown->Width();
    image.height = shown->Height();
    image.bitCount = 24;
    // SetPixel writes into this storage, so it gets its full size, row bytes times height, before
    // the loop.
    image.bits.assign(static_cast<std::size_t>(image.RowBytes()) * static_cast<std::size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) image.SetPixel(x, y, shown->GetPixel(x, y));
    }
    return WriteBmpFile(path, image);
}
