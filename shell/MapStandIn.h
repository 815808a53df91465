#pragma once
// What the frame asks of map window layers that are still to come: the
// counter layer's 3D counters setting, the map view layer's shading, stack
// selection, range and reachable-hex display and game-view reset, and the
// animation layer's shots and explosions. Each operation here stands in until
// the map window's own one exists; the settings are only kept, and the
// drawings are plain repaints.

#include "mapview/HexLayout.h"
#include "model/Lists.h"

class MapView;

class MapStandIn {
public:
    explicit MapStandIn(MapView& map) : map(map) {}

    // Counter layer.
    void SetCounters3D(bool on) { counters3D = on; }
    bool Counters3D() const { return counters3D; }

    // Map view layer.
    void SetShadeMode(int mode);
    int ShadeMode() const { return shadeMode; }
    void ClearStackSelection() { stackSelectionCount = 0; }
    void SetStackSelection(const int* positions, int count) { (void)positions; stackSelectionCount = count; }
    int StackSelectionCount() const { return stackSelectionCount; }
    void ResetGameView();
    void SetHotSpotForView(int x, int y);
    void SetHotSpotWithSelection(int x, int y, const int* positions, int count);
    void SetSelectedUnitInfo(int x, int y) { selectedUnitHex = {x, y}; }
    HexCoord SelectedUnitHex() const { return selectedUnitHex; }
    void SetReachableHexes(const PairList& hexes) { (void)hexes; }
    void RedrawMarkers2D() {}
    void RedrawLineArea(int x0, int y0, int x1, int y1);
    // The map as shown, as a 24-bit BMP file; false when nothing is shown or
    // the file cannot be written.
    bool SaveMapSnapshot(const char* path) const;

    // Animation layer: nothing moves yet.
    void AnimateShot(int x, int y, int tx, int ty) { (void)x, (void)y, (void)tx, (void)ty; }
    void AnimateImpact(int x, int y) { (void)x, (void)y; }
    void AnimateAssaultExplosion(int x, int y) { (void)x, (void)y; }
    void AnimateMineExplosion(int x, int y, int direction) { (void)x, (void)y, (void)direction; }
    void AnimateBombExplosion(int x, int y) { (void)x, (void)y; }

private:
    MapView& map;
    bool counters3D = true;
    int shadeMode = 0;
    int stackSelectionCount = 0;
    HexCoord selectedUnitHex{-1, -1};
};
