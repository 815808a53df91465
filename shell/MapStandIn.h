#pragma once
// What the frame asks of map window layers that are still to come: the unit
// layer's toggles, the map view layer's shading, stack selection, range and
// reachable-hex display and game-view reset, the interaction layer's scrolling
// to a hex and area redraws, and the animation layer's shots and explosions.
// Each operation here stands in until the map window's own one exists; the
// settings are only kept, and the drawings are plain repaints.

#include "model/Lists.h"
#include "mapview/HexLayout.h"
#include "platform/core/Geometry.h"

class MapView;
class OobNode;

class MapStandIn {
public:
    explicit MapStandIn(MapView& map) : map(map) {}

    // Unit layer toggles and settings.
    void SetGraphicalUnitIcons(bool on) { graphicalUnitIcons = on; }
    bool GraphicalUnitIcons() const { return graphicalUnitIcons; }
    void SetDivisionalMarkings(bool on) { divisionalMarkings = on; }
    bool DivisionalMarkings() const { return divisionalMarkings; }
    void SetCounters3D(bool on) { counters3D = on; }
    bool Counters3D() const { return counters3D; }
    void SetAlternativeHighlighting(bool on) { alternativeHighlighting = on; }
    bool AlternativeHighlighting() const { return alternativeHighlighting; }
    void SetOrganizationHighlight(const OobNode* organization) { highlighted = organization; }
    const OobNode* OrganizationHighlight() const { return highlighted; }
    int HighlightMode() const { return highlightMode; }
    // Interaction layer settings.
    void SetBeepOnError(bool on) { beepOnError = on; }
    bool BeepOnError() const { return beepOnError; }
    void SetSmoothScroll(bool on) { smoothScroll = on; }
    bool SmoothScroll() const { return smoothScroll; }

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

    // Interaction layer.
    void ScrollToHex(int x, int y, bool centre);
    void RedrawAroundHex(int x, int y);
    void RedrawHexList(const PairList& hexes);
    void RedrawLineArea(int x0, int y0, int x1, int y1);

    // Animation layer: nothing moves yet, so a shot only waits its length.
    void AnimateShot(int x, int y, int tx, int ty) { (void)x, (void)y, (void)tx, (void)ty; }
    void AnimateImpact(int x, int y) { (void)x, (void)y; }
    void AnimateAssaultExplosion(int x, int y) { (void)x, (void)y; }
    void AnimateMineExplosion(int x, int y, int direction) { (void)x, (void)y, (void)direction; }
    void AnimateBombExplosion(int x, int y) { (void)x, (void)y; }

private:
    MapView& map;
    bool graphicalUnitIcons = false;
    bool divisionalMarkings = false;
    bool counters3D = true;
    bool alternativeHighlighting = false;
    bool beepOnError = true;
    bool smoothScroll = false;
    const OobNode* highlighted = nullptr;
    int highlightMode = 0;
    int shadeMode = 0;
    int stackSelectionCount = 0;
    HexCoord selectedUnitHex{-1, -1};
};
