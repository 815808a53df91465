#pragma once
// The Hexes menu: objectives, supply sources, fortifications painted with the
// mouse, hex markers, bridge and ditch damage, and shifting the map contents.

#include <cstdint>

#include "editor/EditorLayers.h"

class HexesFrame : public EditorBlankFrame {
public:
    void AddHexFeatureAtHotSpot() override;
    bool RemoveHexFeatureAt(int x, int y) override;

    void ToggleFeatureMode(unsigned id);
    void UpdateFeatureModeUI(CommandUI& ui);
    void ToggleRubble();
    void ToggleVacated();
    void TogglePenetrated();
    void ToggleRailDamage();
    void ToggleFullHexBridgeDamage();
    void ToggleWiredBridge();
    void EditObjective();
    void EditSupplySource();
    void EditSamSite();
    void EditBridgeDamage();
    void EditAntiTankDitches();
    void ShiftUnitsOnMap();

    // The feature of a Hexes/Add/Clear item (504-510).
    static std::uint32_t FeatureOfCommand(unsigned id);

    std::uint32_t HexFeatureMode = 0;

    DECLARE_MESSAGE_MAP()

private:
    void ToggleMarker(std::uint32_t bit, std::uint32_t needs, bool placeHotSpot);
    void ToggleBridgeMarker(std::uint32_t bit, std::uint32_t other);
};

// The flag word after one left click (add) or right click (remove) of the
// feature on a hex.
std::uint32_t AddHexFeature(std::uint32_t flags, std::uint32_t feature);
std::uint32_t RemoveHexFeature(std::uint32_t flags, std::uint32_t feature);
