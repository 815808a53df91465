#pragma once
// Layer 7 of the battle object: the full recompute of what each side sees
// (spot state 0 unseen, 1 spotted, 2 contact, one grid per side in the base
// layer), counter-battery and dust spotting, and the sight questions of the
// fire rules.

#include <cstdint>
#include <vector>

#include "model/Lists.h"
#include "model/Oob.h"
#include "rules/GameLos.h"

class GameSpotting : public GameLos {
public:
    GameSpotting();
    ~GameSpotting() override;

    bool LoadDataFiles() override { return ReloadSpottingGrids(); }
    bool ReloadSpottingGrids();

    // Recomputes both grids and appends each hex whose state changed once.
    void RecomputeSpotting(PairList& changed);
    void ComputeSpotting();
    // Re-tests one hex after a unit arrived in it or left it.
    void UpdateHexSpotting(int x, int y);
    bool CanSideSeeHex(int x, int y, int side);
    // Side -1: the enemy of the hex's holder (an empty hex is then not spotted).
    bool IsHexSpottedBy(int x, int y, int side);
    bool CanCommandSeeHex(const Unit& unit, int x, int y);
    bool HexHasFitUnit(int x, int y) const;
    bool HexHasFitUnitOf(int x, int y, const OobOrganization* organization) const;

    // Chances of the spotting draws, also for tests and the display.
    double CounterBatteryChance(const Unit& unit, int distance) const;
    double DustChance(const Unit& unit, int distance) const;

    HexGrid<std::int32_t> previousSpot[2];
    HexGrid<std::uint8_t> spotChanged;

private:
    void AllocSpottingGrids();
    void FreeSpottingGrids();
    void CopySpotGrids();
    void ClearSpotGrids();
    void SpotFromOwnHex(int x, int y, int side);
    void SpotFeatureHex(int x, int y);
    template <class F>
    bool ForEachListedHexWithin(int x, int y, int boxRange, int rowRange, const std::int32_t* next, F&& f) const;
    void CounterBatteryPass(int x, int y, int spotter);
    void DustPass(int x, int y, int spotter);
    bool CounterBatterySpotted(const Unit& unit, int x, int y);
    bool DustSpotted(const Unit& unit, int x, int y);
    double SpottingChance(const Unit& unit, int distance, const ParameterData::Side2& value) const;

    // No unit moves while the spotting is worked out: per hex, the row of the
    // next hex at or below it in its column that the other side holds (rows
    // when none), so that sight boxes skip the hexes with no enemy in them.
    std::vector<std::int32_t> nextEnemyRow;
    // Per hex the holder when it is side 0 or 1, else -1, and the row of the
    // next such hex as above.
    std::vector<std::int8_t> sideHolders;
    std::vector<std::int32_t> nextHeldRow;
    // Per hex whether the other side holds it with a unit that is not broken.
    std::vector<std::uint8_t> enemyFit;
};
