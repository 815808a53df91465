#pragma once
// Layer 14 of the battle object: local supply. At the start of each side's
// turn every hex gets the best supply value (x100) that can be traced to it
// from the side's supply sources (or, for a side without any, from the map
// edges), best first; the side's units in unsupplied hexes are flagged
// isolated and listed in the report.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/HexMap.h"
#include "model/Lists.h"
#include "model/Oob.h"
#include "model/String.h"
#include "model/Unit.h"
#include "rules/GameFireCommand.h"

class GameLocalSupply : public GameFireCommand {
public:
    GameLocalSupply();
    ~GameLocalSupply() override;

    bool LoadDataFiles() override;

    // The whole computation for the side to move: values, mask and isolation.
    // Appends each hex in which a unit's isolated flag changed.
    String& ComputeLocalSupply(String& report, PairList& hexes);
    // 0 for no supply, 1 for 1..99, else value / 100.
    int SupplyLevel(int x, int y) const;
    // Whether supply passes from (x, y) to the adjacent (nx, ny).
    bool CanTraceSupply(int x, int y, int nx, int ny) const;
    bool IsTraceable(int x, int y) const { return TraceableMask.At(x, y) != 0; }

    // The steps, for the display, the supply layer and tests.
    void ComputeTraceableMask(int side);
    // Values only (mask already computed for the side).
    void PropagateSupply(int side);
    // The same values by the general best-first rounds alone, whatever the sources.
    void PropagateSupplyByRounds(int side);
    String IsolationReport(int side, PairList& hexes);
    // The doubled movement cost of the probe for one step; 100 for a step it cannot make.
    std::int32_t SupplyStepCost(int x, int y, int nx, int ny);
    // The source or edge value a hex offers by itself under the switch.
    std::int32_t OwnSupplyValue(int x, int y, int side, bool trucks) const;

    HexGrid<std::int32_t> SupplyValues;
    HexGrid<std::uint8_t> TraceableMask;
    bool IsolationChanged = false;
    Unit SupplyProbe;

private:
    void AllocLocalSupplyGrids();
    // Whether the grids of hexes all have the map's shape, so that one cell
    // number names the same hex in each.
    bool GridsMatchStacks() const;
    // The isolation of the side's units in one hex.
    void IsolateHex(int x, int y, std::string& lines, PairList& hexes);
    std::int32_t StepValue(std::int32_t w, int x, int y, int nx, int ny, bool trucks);
    // What the propagation needs of the ground, in one pass over the map:
    // per hex its river and canal sides, whether it is open land, and the
    // edge hexes in map order. Hex flags and terrain are written in many
    // places (files, the network, the editor), so this is read afresh.
    void ReadGround();
    // The trace test from cell toward its neighbour ncell in direction d, the
    // open-land case read from the ground pass.
    bool TracesBetween(std::int32_t cell, std::int32_t ncell, int d) const;
    void FloodFromEdges(int side);
    void PropagateByRounds(int side);

    enum : std::uint8_t { GroundOpen = 0x40, GroundImpassable = 0x80 };
    std::vector<std::uint8_t> ground;
    std::vector<std::uint8_t> edge;
    std::vector<std::int32_t> edgeCells;
    // The propagation's work grids, kept between passes to spare allocations.
    struct {
        std::vector<std::uint8_t> state;
        std::vector<std::int32_t> candidate;
        std::vector<std::uint8_t> traceKnown;
        std::vector<std::uint8_t> traceYes;
        std::vector<std::uint8_t> source;  // 1 where a source of the side stands
        std::vector<std::uint8_t> holders;
        std::vector<std::uint8_t> nearEnemy;
        std::vector<std::int32_t> pending;
    } work;

    std::unique_ptr<OobUnit> probeType;
};
