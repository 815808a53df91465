#pragma once
// Layer 19 of the battle object: what the computer opponent knows of the
// battlefield, as four per-hex maps rebuilt from the side to move's point of
// view (distance from the nearest known enemy, the side's own area and how
// deep each hex lies inside or outside it), the computer-control state of both
// sides with their order lists, the scan order of the choose operations, and
// the hex tests and movement targets that the planners and the movement step
// share.
//
// Sources: GameAiMaps.cpp (layer, control state, order lists, scans),
// GameAiMapsBuild.cpp (the maps), GameAiMapsTargets.cpp (hex tests, targets).

#include <cstdint>
#include <iosfwd>
#include <limits>

#include "ai/AiOrders.h"
#include "ai/GameAi.h"
#include "model/HexMap.h"
#include "model/Lists.h"
#include "model/String.h"

class GameAiMaps : public GameAi {
public:
    // No path from a source.
    static constexpr std::int32_t Unreached = std::numeric_limits<std::int32_t>::max();

    GameAiMaps();
    ~GameAiMaps() override;

    // ---- The shared table ----
    bool HexHasUnits(int x, int y) const override { return AreHexUnitsVisibleToOtherSide(x, y); }
    bool HasFogOfWar(int side) const override;
    bool LoadDataFiles() override { return ReloadAiMaps(); }

    // ---- Chain steps (the top layer's reset, new game, read and new phase) ----
    void ResetAiMapsChain();
    bool StartNewBattleWithMaps(std::istream& stream, String& report, std::uint32_t rules);
    bool ReadBattleWithMaps(std::istream& stream, bool upgrade);
    String& StartPhaseWithMaps(String& report, PairList& hexes, IntList& reinforced, IntList& released,
                               IntList& supplied, IntList& restored, IntList& airList, IntList& withdrawn);

    // ---- Fog of war ----
    bool AreHexUnitsVisibleToOtherSide(int x, int y) const;
    // Whether an action text may name the hex.
    bool IsHexShownToOpponent(int x, int y) const;

    // ---- The maps ----
    bool ReloadAiMaps();
    void RebuildAiMaps();
    void ResetAiMaps();
    void BuildEnemyDistance();
    void BuildOwnArea();
    std::int32_t EnemyDistanceAt(int x, int y) const { return enemyDistance.At(x, y); }
    double OwnReachAt(int x, int y) const { return ownReach.At(x, y); }
    double ReachOriginAt(int x, int y) const { return reachOrigin.At(x, y); }
    std::int32_t FrontDepthAt(int x, int y) const { return frontDepth.At(x, y); }

    // ---- Order lists ----
    // Side 0 or 1; any other value names the side to move.
    AiOrderList& AiOrderListOf(int side);
    const AiOrderList& AiOrderListOf(int side) const;
    // Into the list of the formation's side; see the .cpp for the order kept.
    void InsertAiOrder(AiOrder&& order, bool replace);
    void RemoveAiOrder(const OobNode* formation);
    void RefreshAiOrders();
    void RefreshAiOrderAtHex(int x, int y, AiOrder& order) const;
    // Appends the records read to the side's list; false when the count or a
    // record did not read. A record that read but does not fit is dropped alone.
    bool ReadAiOrderList(std::istream& stream, int side);
    void WriteAiOrderList(std::ostream& stream, int side) const;

    // ---- Scans ----
    HexRect WholeMapRect() const { return HexRect{0, map.columns - 1, 0, map.rows - 1}; }
    void NewScanOrder();
    void NextScanHex();
    Pair ScanCursor() const { return Pair{scanX, scanY}; }

    // ---- Hex tests (the hex on the map) ----
    bool IsClosedToAi(int x, int y) const;
    bool IsBlockedForAi(int x, int y) const;
    bool IsInOwnReach(int x, int y) const { return ownReach.At(x, y) != 0.0; }
    bool IsFrontierHex(int x, int y) const;
    bool IsThinFrontier(int x, int y) const;
    bool HasBridgeWorkUnit(int x, int y) const;
    bool IsBridgeSite(int x, int y) const;

    // ---- Movement targets; (-1, -1) = none ----
    Pair StepTowardEnemy(int x, int y) const;
    Pair DescendEnemyDistance(int x, int y) const;
    Pair NearestEnemyHex(int x, int y) const;
    Pair AiTargetTowardEnemy(int x, int y) const;
    Pair CrossingTargetToward(int x, int y) const;

    // ---- Members, in order ----
    HexGrid<std::int32_t> enemyDistance;
    HexGrid<double> ownReach;
    HexGrid<double> reachOrigin;
    HexGrid<std::int32_t> frontDepth;
    std::int32_t aiControl[2] = {0, 0};  // 1: played by the computer opponent
    bool fogOfWar[2] = {false, false};
    AiOrderList aiOrders[2];
    std::int32_t scanX = -1;
    std::int32_t scanY = -1;
    std::int32_t scanCode = 0;
    bool objectivePosture = false;
    AiSettings aiSettings;

protected:
    static bool IsSide(int side) { return side == 0 || side == 1; }
    // Extends the order's area by a unit within its formation; the
    // formation's own HQ becomes the order's HQ.
    void OfferUnitToOrder(const Unit& unit, int x, int y, AiOrder& order) const;

private:
    void FitAiMaps();
    void FreeAiMaps();
};
