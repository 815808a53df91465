#pragma once
// Layer 15 of the battle object: headquarters and command, resupply and
// explicit supply from supply units, and the start-of-turn supply report
// (headquarters, ammunition, rally, stockpiling, artillery set-up, fuel).

#include <cstdint>
#include <vector>

#include "model/HexMap.h"
#include "model/Lists.h"
#include "model/Oob.h"
#include "model/String.h"
#include "model/Unit.h"
#include "rules/GameLocalSupply.h"

// One headquarters of the last headquarters pass. The unit is only used once
// it has been found again on the map by its type (units are copied when they
// move and freed when they are eliminated, withdrawn or removed); the hex is
// where it stood at the pass, and command is measured from there.
struct HqEntry {
    Unit* unit = nullptr;
    const OobUnit* type = nullptr;
    std::int32_t column = 0;
    std::int32_t row = 0;
};

class GameSupply : public GameLocalSupply {
public:
    GameSupply();
    ~GameSupply() override;

    bool LoadDataFiles() override;

    // ---- Headquarters and command ----
    void CollectHqs();
    // The headquarters that commands the organisation, or none; a returned
    // entry's unit is alive.
    const HqEntry* FindCommandingHq(const OobNode* organization);
    int BaseCommandRange(const Unit& unit) const;
    int CommandRange(const Unit& unit) const;
    // exact: within range; otherwise one draw, surer the nearer.
    bool InCommand(const Unit& unit, int x, int y, bool exact);
    bool InCommandRange(const Unit& unit, int x, int y);

    // ---- Resupply ----
    int SupplyChance(const Unit& unit, int x, int y) const;
    bool RollSupplyChance(const Unit& unit, int x, int y) const;
    bool CanResupply(const Unit& unit, int x, int y, bool exact);
    bool CanResupplyArtillery(const Unit& unit, int x, int y);

    // ---- Explicit supply ----
    bool ExplicitResupply(const Unit& unit, int x, int y);
    // The first supply unit of the hex (never `self`) that can reach (x, y).
    UnitNode* FindSupplyUnit(int sx, int sy, int x, int y, const Unit* self);
    bool SupplyPathWithin(int range, int sx, int sy, int x, int y);
    void ConsumeSupply(const Unit& unit, UnitNode* supplier, int sx, int sy);

    // ---- The start-of-turn report ----
    String& SupplyReport(String& report, PairList& hexes);
    // Its six steps, in report order.
    String CommandReport(PairList& hexes);
    String AmmunitionReport(PairList& hexes);
    String RallyReport(PairList& hexes);
    String StockpileReport(PairList& hexes);
    String SetUpReport(PairList& hexes);
    String FuelReport(PairList& hexes);

    std::vector<HqEntry> HqList;
    PairList SupplyDrawHexes;
    // Steps of the last explicit-supply path search; -1: no step yet.
    HexGrid<std::int32_t> PathSteps;

private:
    void AllocPathSteps();
    bool HqEntryAlive(HqEntry& entry);
    void HqCommandTest(HqEntry& entry, PairList& hexes);
    String DetailLine(const Unit& unit, int x, int y) const;
    // Stockpiling and set-up: over the side's land hexes, each unit `eligible`
    // takes is examined and, on its own side's per cent chance, changed by `apply`.
    template <class Eligible, class Apply>
    String ArtilleryChanceReport(PairList& hexes, const ParameterData::Side2& chance, Eligible eligible, Apply apply,
                                 const char* one, const char* many);
    // Emptied supply units wait here while the report walks the stacks.
    void RemoveEmptiedSupplyUnits();
    bool IsEmptiedSupplyUnit(const Unit* unit) const;
    // The holder as the explicit-supply pass sees it: a hex left with only
    // emptied supply units is empty.
    int PassHolder(int x, int y) const;

    struct EmptiedUnit {
        const Unit* unit;
        std::int32_t column;
        std::int32_t row;
    };
    std::vector<EmptiedUnit> emptiedSupplyUnits;
    int walkDepth = 0;
    std::vector<Pair> pathLayer;
    std::vector<Pair> pathNext;
};
