#pragma once
// The root layer of the battle object. The battle object is one chain of
// layers with single inheritance, one source file per layer, root first:
//   GameBase, GameParameters, GameMoveUndo, GameHexMarking, GameAdjacentMarking,
//   GameLos, GameSpotting, GameMovement, GameFireRules, GameFire, GameAirSupport,
//   GameAssault, GameFireCommand, GameLocalSupply, GameSupply, GameTurnEvents,
//   GameRoute, GameAi, GameAiMaps, GameAiAssault, GameAiAir, GameAiFire,
//   GameAiMove, GameState.
// Every layer shares the six virtual operations declared here (GameLayerSlots)
// and no others. A layer that owns per-hex grids overrides LoadDataFiles in one
// way: free its grids, call the layer below, allocate its grids for the new map
// size and return the lower result; so one call re-fits the whole object.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "model/HexGeometry.h"
#include "model/HexMap.h"
#include "model/Lists.h"
#include "model/Oob.h"
#include "model/ScheduledEvents.h"
#include "model/String.h"
#include "model/TurnState.h"
#include "model/Unit.h"

// Visibility in hexes of a new battle; the game's start-up sets 5.
inline std::int32_t DefaultVisibility = 5;

// OptionalRules bits; bit i is check box 101 + i of the optional-rules dialog.
enum OptionalRule : std::uint32_t {
    RuleManualDefensiveFire = 0x1,
    RuleAutomaticDefensiveFire = 0x2,
    RuleIndirectFireByMap = 0x4,
    RuleOptionalFireResults = 0x8,
    RuleOptionalAssaultResults = 0x10,
    RuleLockingZonesOfControl = 0x20,
    RuleCounterbatteryFire = 0x40,
    RuleHigherFatigueRecovery = 0x80,
    RuleAlternativeIndirectFire = 0x100,
    RuleAlternativeAirStrike = 0x200,
    RuleAlternativeDirectFire = 0x400,
    RuleAlternativeAssault = 0x800,
    RuleArtillerySetUp = 0x1000,
    RuleNightFatigue = 0x2000,
    RuleReconSpotting = 0x4000,
    RuleNoLowFuelEffects = 0x8000,
    RuleVirtualSupplyTrucks = 0x10000,
    RuleExplicitSupply = 0x20000,
    RuleOptionalSurrender = 0x40000,
    RuleProgrammedWeather = 0x80000,
    RuleLowVisibilityAirEffects = 0x100000,
    RuleNuclearScenarioTermination = 0x200000,
};
// The game shell's "Default" choice.
constexpr std::uint32_t DefaultOptionalRules = 0x183020;

// Hex flag bits.
enum HexFlag : std::uint32_t {
    HexImproved = 0x1,
    HexTrench = 0x2,
    HexPillbox = 0x4,
    HexBunker = 0x8,
    HexFortifications = 0xf,
    HexMines1 = 0x10,
    HexMines2 = 0x20,
    HexMines3 = 0x40,
    HexAnyMines = 0x70,
    HexObstacles = 0x80,
    HexMinesOrObstacles = 0xf0,
    HexRubble = 0x100,
    HexVacated = 0x200,
    HexReconSpotted = 0x400,
    HexPenetrated = 0x800,
    HexRailDamage = 0x1000,
    HexBridgeDamaged = 0x2000,
    HexFireMarked = 0x4000,  // eliminated or retreated by offensive fire this turn
    HexImpassable = 0x8000,
    HexRubbleCleared = 0x10000,
    HexChemicals = 0x20000,
    HexWiredBridge = 0x40000,
};

// Ground conditions.
enum GroundConditions : std::int32_t {
    ConditionsNormal = 0,
    ConditionsSoft = 1,
    ConditionsMud = 2,
    ConditionsSnow = 3,
    ConditionsFrozen = 4,
};

constexpr int TargetCategoryCount = TargetKindCount;

// Per-hex grids use the map's HexGrid (hex (x, y) at index x * rows + y).
// A new block when the cell count changes; the same block under a new shape
// otherwise. Cells of a new block start at their default value.
template <typename Cell>
void FitGrid(HexGrid<Cell>& grid, std::int32_t columns, std::int32_t rows)
{
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    if (count != grid.cells.size()) {
        std::vector<Cell> block(count);
        grid.cells.swap(block);
    }
    grid.columns = columns;
    grid.rows = rows;
}

template <typename Cell>
void FillGrid(HexGrid<Cell>& grid, const std::type_identity_t<Cell>& value)
{
    for (Cell& c : grid.cells) c = value;
}

// The first of the rows cells of column x.
template <typename Cell>
Cell* GridColumn(HexGrid<Cell>& grid, int x)
{
    return grid.cells.data() + static_cast<std::size_t>(x) * grid.rows;
}

struct ObjectiveCell {
    std::int32_t value = 0;    // victory value; negative: an exit hex
    std::int32_t nation = -1;  // the nation that holds it
    bool operator==(const ObjectiveCell&) const = default;
};

struct SideValueCell {
    std::int32_t side = -1;  // -1: none
    std::int32_t value = 0;  // supply value, or a SAM site's range in hexes
    bool operator==(const SideValueCell&) const = default;
};

// Points per target category 0..5 (men, guns, vehicles, planes, turrets, ships).
using CategoryTotals = std::array<std::int32_t, TargetCategoryCount>;

// The first side's result for a victory point total against the four victory
// levels (major and minor defeat, minor and major victory): "Major Defeat",
// "Minor Defeat", "Draw", "Minor Victory" or "Major Victory".
const char* VictoryOutcome(std::int64_t total, const std::int32_t levels[4]);

class GameBase {
public:
    GameBase();
    GameBase(const GameBase&) = delete;
    GameBase& operator=(const GameBase&) = delete;

    // ---- GameLayerSlots: the six virtual operations of every layer, in slot order ----
    virtual int ReservedQuery(int value);  // answers 0; nothing calls it
    virtual ~GameBase();
    virtual String StatusText() const;
    virtual bool HexHasUnits(int x, int y) const;
    virtual bool HasFogOfWar(int side) const;
    virtual bool LoadDataFiles();

    // ---- Life cycle ----
    void ResetScenario();
    void ResizeGrids();
    void ClearGrids();
    String BaseStatusText() const;

    // ---- Hex queries (the hex must be on the map) ----
    // The hex's cell in every per-hex grid of the battle: ResizeGrids gives
    // them all the map's shape, so a step's price indexes each hex once for
    // all of them.
    [[gnu::always_inline]] std::size_t CellOf(int x, int y) const
    {
        return static_cast<std::size_t>(x) * map.records.rows + y;
    }
    UnitList& HexStackCell(int x, int y) { return unitStacks.At(x, y); }
    const UnitList& HexStackCell(int x, int y) const { return unitStacks.At(x, y); }
    UnitList& DeceptionUnitCell(int x, int y) { return deceptionUnits.At(x, y); }
    // The side of the stack's top unit; -1 for an empty hex.
    int HexHolder(int x, int y) const
    {
        const std::size_t i = static_cast<std::size_t>(x) * unitStacks.rows + y;
        const UnitList* cells = unitStacks.cells.data();
        // Whole-map walks go columns outer, rows inner: start fetching the
        // stacks and their types ahead of the walk, as they lie far apart.
        if (i + kHolderAhead < unitStacks.cells.size()) {
            __builtin_prefetch(cells[i + kHolderAhead].Head());
            if (const UnitNode* near = cells[i + kHolderNear].Head()) __builtin_prefetch(near->value.type);
        }
        const UnitList& stack = cells[i];
        return stack.Empty() ? -1 : stack.Head()->value.UnitSide();
    }
    static constexpr std::size_t kHolderAhead = 64, kHolderNear = 32;
    // The same without fetching ahead: for a query about one hex and its
    // neighbours (a step's price), where what lies ahead is not read next.
    int HexHolderAt(int x, int y) const { return StackHolder(unitStacks.At(x, y)); }
    static int StackHolder(const UnitList& stack) { return stack.Empty() ? -1 : stack.Head()->value.UnitSide(); }
    // The hexes that hold units, as cells (x * rows + y) in map order. A hex
    // gains units only through a new node of a unit list, so the list is made
    // afresh once any has gained one; a hex emptied since stays listed.
    const std::vector<std::int32_t>& OccupiedCells() const;
    // Calls f(x, y) for every listed hex in map order, as a walk over every
    // hex that skips the empty ones; a hex that gains units during the walk
    // is visited when the walk gets there. f must treat an emptied hex as
    // the full walk would treat it.
    template <class F>
    void ForEachOccupiedHex(F&& f) const;
    // The holder of each hex of OccupiedCells(), in its order, read once for a
    // run of walks that move no unit: clear sides once a unit leaves a stack.
    struct OccupiedHolders {
        std::vector<std::int8_t> sides;
        std::uint64_t build = 0;
    };
    void ReadOccupiedHolders(OccupiedHolders& holders) const;
    // ForEachOccupiedHex over the hexes that side holds: the holders are
    // trusted while they are of the current list, and read afresh otherwise.
    template <class F>
    void ForEachHexHeldBy(int side, const OccupiedHolders& holders, F&& f) const;
    // ForEachOccupiedHex that also passes each hex's holder, f(x, y, holder),
    // taken from the holders while they are of the current list.
    template <class F>
    void ForEachOccupiedHexHolder(const OccupiedHolders& holders, F&& f) const;
    // Whether the holders were read from the list as it stands.
    bool HoldersCurrent(const OccupiedHolders& holders) const
    {
        const std::size_t listed = OccupiedCells().size();
        return holders.build == occupied.builds && holders.sides.size() == listed;
    }
    // Read for a run of steps that move no unit, such as the start of a turn,
    // and shared by all their walks; whoever takes a unit off a stack during
    // the run clears them. Empty outside a run.
    OccupiedHolders runHolders;
    // Reads runHolders for its lifetime unless an enclosing run holds them.
    class HoldersRun {
    public:
        explicit HoldersRun(GameBase& game) : game(game), outer(game.HoldersCurrent(game.runHolders))
        {
            if (!outer) game.ReadOccupiedHolders(game.runHolders);
        }
        ~HoldersRun()
        {
            if (!outer) game.runHolders.sides.clear();
        }
        HoldersRun(const HoldersRun&) = delete;
        HoldersRun& operator=(const HoldersRun&) = delete;

    private:
        GameBase& game;
        bool outer;
    };
    int HexSpotState(int x, int y) const;
    bool IsHexRevealed(int x, int y) const;
    [[gnu::always_inline]] bool TestHexFlag(int x, int y, std::uint32_t bits) const
    {
        return (hexFlags.At(x, y) & bits) != 0;
    }
    std::uint32_t HexFlags(int x, int y) const { return hexFlags.At(x, y); }
    void SetHexFlags(int x, int y, std::uint32_t bits) { hexFlags.At(x, y) |= bits; }
    void ClearHexFlags(int x, int y, std::uint32_t bits) { hexFlags.At(x, y) &= ~bits; }
    int HexTerrain(int x, int y) const { return map.SeasonalTerrain(x, y, conditions); }
    DirectionSet HexsideDirections(int x, int y, int kind) const
    {
        return map.SeasonalHexsides(x, y, kind, conditions);
    }
    bool HasDeployedDeception(int x, int y, int side) const;
    std::int32_t BridgeCountdown(int x, int y, int side) const;
    void SetBridgeCountdown(int x, int y, int side, std::int32_t value);

    // ---- Battle-wide queries and per-turn work ----
    void ClearTurnHexValues();
    void CollectMarkedHexes(PairList& hexes);
    void SetOptionalRules(std::uint32_t mask) { optionalRules = mask; }
    bool RuleIsOn(std::uint32_t rule) const { return (optionalRules & rule) != 0; }
    // Side -1 (or any number but 0 and 1) means the side to move.
    ArrivedGroupList& ArrivedGroups(int side);
    bool HasArrivedGroupsToPlace() const;
    // The 1-based stack position of the first unit of that type, scanning the
    // map columns outer, rows inner, stacks from the top; 0 when none.
    int FindUnitOnMap(const OobUnit* type, Pair& hex) const;
    // Totals per order-of-battle id of the units on the map, in the scheduled
    // reinforcements and in the air, counted for the unit's type and every
    // organisation above it. Turret units count one each.
    std::map<std::int32_t, CategoryTotals> OrganizationStrengths() const;
    void ListAttachmentCandidates(int side, IntList& children, IntList& parents) const;
    // The hex a view opens on: the mean of the hexes with units, moved off a
    // stack to its first empty neighbour clockwise from Up; (0, 0) without units.
    Pair StartViewHex() const;

    // ---- Scheduled changes and commands ----
    void ApplyDueAirChanges();
    void ApplyAirChange(const AirAvailabilityChange& change);
    void SetAirUnitAvailable(const OobUnit* type, bool available);
    bool ApplyCorpsAttachment(const CorpsAttachment& attachment);
    bool UndoCorpsAttachment(const CorpsAttachment& attachment);
    // Moves the node under `to`. Refused (false, nothing changes) for a missing
    // node or target, a target that is no organisation, or a target inside the
    // node's own subtree. The node is unlinked from its real parent whatever
    // `from` says, so it is never owned twice.
    bool ReattachOobNode(OobNode* node, OobNode* from, OobNode* to);
    bool IsAttachmentParent(const OobNode* organization) const;
    void CheckSupplyUnitsRule();
    void SetBridgeDamage(int x, int y, DirectionSet set);

    // ---- Phase advance and end of battle (GameBasePhase.cpp) ----
    // The base layer's part of ending a phase; false when the battle has ended.
    bool AdvanceBasePhase(std::int32_t hours, bool phased);
    // False once no side that has a goal has units left to reach it.
    bool BattleGoesOn() const;
    // [category][side]: the points lost as stored, and the point value lost
    // in victory points.
    void CategoryLosses(std::int32_t losses[TargetCategoryCount][2], std::int32_t points[TargetCategoryCount][2]) const;

    // ---- Fields, in declaration order ----
    HexMap map;
    TurnState turnState;
    std::int32_t fileVersion = 12;
    String title;
    String mapFileName;
    String oobFileName;
    String parameterFileName;
    std::uint32_t optionalRules = 0;
    std::int32_t firstSide = 0;
    OrderOfBattle oob;
    std::int32_t supplyLevel[2] = {100, 100};
    std::int32_t guidedMissileExperience[2] = {0, 0};
    std::int32_t chemicalLimit[2] = {0, 0};
    std::int32_t artilleryMineLimit[2] = {0, 0};

    HexGrid<UnitList> unitStacks;
    HexGrid<std::int32_t> hexCounters;
    HexGrid<ObjectiveCell> objectives;
    HexGrid<std::int32_t> spotState[2];
    HexGrid<SideValueCell> supplySources;
    HexGrid<SideValueCell> samSites;
    HexGrid<DirectionSet> bridgeDamage;
    HexGrid<DirectionSet> antiTankDitches;
    HexGrid<std::int32_t> firedStrength;

    ReinforcementList reinforcements;
    ReleaseList releases;
    WithdrawalList withdrawals;
    ArrivedGroupList arrivedGroups[2];
    UnitList removedUnits;
    UnitList eliminatedUnits;
    UnitList airUnits;
    AirChangeList airChanges;
    CorpsAttachmentList corpsAttachments;
    SupplyVariationList supplyVariations;

    HexGrid<std::uint32_t> hexFlags;
    HexGrid<UnitList> deceptionUnits;
    HexGrid<std::int32_t> bridgingCountdown[2];
    HexGrid<std::int32_t> airStrikes;

    // major defeat, minor defeat, minor victory, major victory
    std::int32_t victoryLevels[4] = {0, 0, 0, 0};
    std::int32_t minVisibility = 1;
    std::int32_t maxVisibility = DefaultVisibility;
    std::int32_t visibility = DefaultVisibility;
    std::int32_t visibilityTrend = 0;  // -1 worsening, 0 steady, +1 improving
    std::int32_t sideAdvantage = 0;
    std::int32_t conditions = ConditionsNormal;
    std::int32_t bestConditions = ConditionsNormal;
    std::int32_t worstConditions = ConditionsNormal;
    // [category][side]; for turrets the first table counts eliminated units.
    std::int32_t pointsLost[TargetCategoryCount][2] = {};
    std::int32_t pointValueLost[TargetCategoryCount][2] = {};

    PresetAiOrderList presetAiOrders;
    AiBridgeOrderList aiBridgeOrders;
    PairList deceptionHexes;
    StrategyList strategies;

    // ==== Hex stacks, losses and objectives (GameBaseStacks.cpp) ====
    // Units are selected by stack position: p >= 1 is the p-th unit from the
    // top, 0 the bottom unit. Every operation resolves all positions before it
    // changes the stack; a position that names no unit is skipped.
    UnitNode* FirstUnitInHex(int x, int y) const { return unitStacks.At(x, y).Head(); }
    int HexFirstNation(int x, int y) const;
    bool HexInContact(int x, int y) const;
    bool HexUnitsVisible(int x, int y) const;
    bool HexHasGroundUnit(int x, int y) const;
    DirectionSet UsedUnitPositions(int x, int y) const;
    UnitNode* UnitAtStackPosition(int x, int y, int position) const;

    void ChooseUnitPosition(Unit& unit, int x, int y) const;
    void AssignUnitPositions(Unit* const* units, int count, int x, int y, bool backward) const;
    void PlaceUnitInHex(Unit& unit, int x, int y);
    void MoveUnitsBetweenHexes(int fromX, int fromY, int toX, int toY, int* positions, int count);
    void UnitsToTopOfStack(int x, int y, const int* positions, int count);
    void UnitsToBottomOfStack(int x, int y, const int* positions, int count);
    void TurnUnitsClockwise(int x, int y, const int* positions, int count);
    void TurnUnitsCounterclockwise(int x, int y, const int* positions, int count);
    void MoveUnitsForward(int x, int y, const int* positions, int count);
    void MoveUnitsBackward(int x, int y, const int* positions, int count);
    void RemoveUnitsFromMap(int x, int y, const int* positions, int count);
    void RecordRemovedUnit(const Unit& unit);
    void RemoveUnitsFromHex(int x, int y, const int* positions, int count);
    void EliminateUnit(int x, int y, const Unit* unit);
    void DestroyUnitsInHex(int x, int y);
    bool ApplyLosses(Unit& unit, std::int32_t n);
    std::int32_t FatigueFromLosses(const Unit& unit, std::int32_t n) const;
    static void AddFatigue(Unit& unit, std::int32_t n);
    void UpdateObjectiveHolder(int x, int y);
    void CombineOrBreakdownUnits(int x, int y, const int* positions, int count);
    void RestoreHexStack(int x, int y, UnitList& snapshot, std::int32_t& nation);

    // ==== Scenario file (ScenarioFile.cpp) ====
    // Readers return false and show nothing; scenarioError then names what
    // failed, for the designer's tools.
    bool ReadScenario(std::istream& stream, bool upgrade);
    bool LoadScenarioForPlay(std::istream& stream, std::uint32_t rules);
    bool ReadScenarioHeader(std::istream& stream);
    bool WriteScenario(std::ostream& stream) const;
    void WriteScenarioHeader(std::ostream& stream) const;
    // Four tally lines; the reader takes five numbers per line in version-1 files.
    void WriteLossTallies(std::ostream& stream) const;
    bool ReadLossTallies(std::istream& stream);
    // The path to open for one of the scenario's data-file names; false for a
    // name that leaves the current and the scenario's folders.
    bool DataFilePath(const String& name, String& path) const;

    // The folder of the scenario being read, where its data files are looked
    // for after the current folder; set by the caller that opened the file.
    String scenarioFolder;
    String scenarioError;
    // Which data file the last load could not read: 0 map, 1 order of battle,
    // 2 parameter data, -1 none.
    int unreadDataFile = -1;
    // For the reader's message box: the data file that did not read, by the
    // name the scenario gives it, or what else failed; empty when nothing did.
    std::string ReadFailureText() const;

    // ==== Hex-state and loss-tally texts of network play (HexStateText.cpp) ====
    void WriteHexState(std::ostream& stream, const Pair& hex) const;
    // The hex changes only when the whole record reads.
    bool ReadHexState(std::istream& stream, const Pair& hex, bool applySpotStates);
    void WriteSideTallies(std::ostream& stream) const;
    bool ReadSideTallies(std::istream& stream);

private:
    bool OccupiedCellsCurrent() const
    {
        return occupied.links == UnitListGains() && occupied.stacks == unitStacks.cells.data() &&
               occupied.size == unitStacks.cells.size() && occupied.rows == unitStacks.rows;
    }
    // The column of each listed hex, beside the list: the walks would
    // otherwise divide for it at every hex.
    const std::int32_t* OccupiedColumns() const { return occupied.columns.data(); }
    // The walk over the list that the walks above share: step(i, x, y) for
    // each listed hex in map order, i its place in the list as it stands.
    template <class Step>
    void WalkOccupiedList(Step&& step) const;
    mutable struct {
        std::vector<std::int32_t> cells;
        std::vector<std::int32_t> columns;
        std::uint64_t links = 0;
        const UnitList* stacks = nullptr;
        std::size_t size = 0;
        std::int32_t rows = 0;
        std::uint64_t builds = 0;
    } occupied;

    bool ReadScenarioSections(std::istream& stream, bool upgrade, const std::uint32_t* playerRules);
    bool ReadScenarioSection(std::istream& stream, int section);
    bool FailScenario(const char* text);
    std::vector<UnitNode*> ResolveStackPositions(int x, int y, const int* positions, int count) const;
    void MarkVacatedIfEmpty(int x, int y);
    // The set in the hex, and each side of it mirrored in the neighbour.
    void SetBothSidesOfHexsides(HexGrid<DirectionSet>& grid, int x, int y, DirectionSet set);

public:
    // ==== Weather and visibility (Weather.cpp) ====
    // Once per day: a random step of the ground conditions within the
    // scenario's bounds, or under "Programmed Weather" the weather table.
    void ChangeWeather();
    // False when "Weather.dat" cannot be opened; true when the table decided.
    bool ApplyWeatherTable();
    // -1: no table file; 1: a line applies (its values copied out); 0: none.
    // "Weather.dat" is looked for in the current folder in any letter case.
    int ReadWeatherTable(const DateTime& date, std::int32_t percentages[5], std::int32_t& visMin,
                         std::int32_t& visMax) const;
    // The same over an open table.
    static int ReadWeatherTableStream(std::istream& stream, const DateTime& date, std::int32_t percentages[5],
                                      std::int32_t& visMin, std::int32_t& visMax);
    void PickConditions(const std::int32_t percentages[5]);
    // Once per turn: the visibility trend and the current visibility.
    void ChangeVisibility();

    // ==== Start-of-turn base processing (GameBaseTurnStart.cpp) ====
    // Event lists receive the 1-based list position of each record at the
    // moment it fired; the hex list each hex whose contents changed.
    String NewTurnEvents(bool midnight, IntList& reinforced, IntList& released, IntList& supplied,
                         IntList& withdrawn, PairList& hexes);
    String ApplySupplyVariations(IntList& supplied);
    // Applies one variation; a one-time record is removed from the list and freed.
    void ApplySupplyVariation(SupplyVariationList::Node* record);
    String ArriveReinforcements(IntList& reinforced);
    // Moves the record's group to the arrived groups of its side; the record
    // is removed from the list and freed.
    void ArriveReinforcementGroup(ReinforcementList::Node* record);
    String ApplyReleases(IntList& released, PairList& hexes);
    bool ReleaseChance(std::int32_t probability) const;
    // The list holds OobNode pointers; entries naming one unit type are taken
    // off the list once that unit is found.
    void ReleaseOrganizations(IntList& organizations, PairList& hexes);
    String ApplyWithdrawals(IntList& withdrawn, PairList& hexes);
    bool RemoveOrganizationUnits(const OobNode* organization, PairList& hexes);
    bool HasSingleUseUnits() const;
    String RemoveSingleUseUnits(PairList& hexes);
    String ReleaseFixedUnits(IntList& released, PairList& hexes);
    String ReleaseTriggeredFor(const OobUnit* type, IntList& released, PairList& hexes);
    StrategyList::Node* DueStrategyDecision() const;
    // The operation (null: none chosen) must belong to the strategy; the
    // strategy is removed from the list and freed.
    void ApplyStrategyDecision(const Operation* operation, StrategyList::Node* strategy, IntList& arrived);

    // ==== Operations only the scenario editor calls (GameBaseEditing.cpp) ====
    // Moves everything placed on the hexes by (dx, dy); the terrain stays.
    // Contents moved off the map are lost.
    void ShiftMapContents(int dx, int dy);
    // Both sides of every hexside agree, as for bridge damage.
    void SetAntiTankDitches(int x, int y, DirectionSet set);
    void SetSupplySource(int x, int y, std::int32_t side, std::int32_t value);
    void SetSamSite(int x, int y, std::int32_t side, std::int32_t range);
    // The side to move of the record becomes the scenario's first side.
    void SetTurnState(const TurnState& record);
    void SetVictoryLevels(std::int32_t majorDefeat, std::int32_t minorDefeat, std::int32_t minorVictory,
                          std::int32_t majorVictory);
    // The current value is kept inside the range; the maximum wins when the
    // range is empty.
    void SetVisibilityRange(std::int32_t current, std::int32_t minimum, std::int32_t maximum);
    void SetGroundConditions(std::int32_t current, std::int32_t best, std::int32_t worst);

    // Record constructors: units are copied with their attached units.
    static AirAvailabilityChange MakeAirAvailabilityChange(const IntList& units, const DateTime& date,
                                                           bool available);
    static UnitGroup MakeUnitGroup(const UnitList& units, std::int32_t protection, std::int32_t scatter,
                                   std::uint32_t flags, std::int32_t column, std::int32_t row);
    static Reinforcement MakeReinforcement(const UnitList& units, std::int32_t year, std::int32_t month,
                                           std::int32_t day, std::int32_t hour, std::int32_t probability,
                                           std::int32_t protection, std::int32_t scatter, std::uint32_t flags,
                                           std::int32_t column, std::int32_t row);
    static Release MakeRelease(const DateTime& date, std::int32_t probability, OobNode* organization,
                               bool triggered);
    static Withdrawal MakeWithdrawal(const DateTime& date, std::int32_t probability, OobNode* organization);
    static SupplyVariation MakeSupplyVariation(const DateTime& date, std::int32_t probability, bool oneTime,
                                               std::int32_t side, std::int32_t change);
    static Strategy MakeStrategy(const String& name, std::int32_t side, const DateTime& date);
    static Operation MakeOperation(const String& name);
    static PresetAiOrder MakePresetAiOrder(OobNode* organization, std::int32_t column, std::int32_t row);
    // A copy of the record goes in before the node; a null node appends.
    static ReinforcementList::Node* InsertReinforcementBefore(ReinforcementList& list,
                                                              ReinforcementList::Node* node,
                                                              const Reinforcement& group);
    static ReleaseList::Node* InsertReleaseBefore(ReleaseList& list, ReleaseList::Node* node,
                                                  const Release& release);
    static void ClearOperations(Strategy& strategy);
    static void DestroyOperationBody(Operation& operation);
    // The editor's form: the counts stand at the start of their lines. True
    // while the stream is good.
    static bool EditorWriteStrategy(const Strategy& strategy, std::ostream& stream);
    static bool EditorWriteOperation(const Operation& operation, std::ostream& stream);

    // Set by the editor: WriteScenario writes strategies in the editor's form.
    bool editorStrategyForm = false;

private:
    void ShiftHexLayers(int dx, int dy);
    void ShiftReinforcementHexes(int dx, int dy);
    void ShiftAiOrders(int dx, int dy);
    void ShiftAiBridgeOrders(int dx, int dy);
    void ShiftDeployHexes(int dx, int dy);
};

template <class Step>
void GameBase::WalkOccupiedList(Step&& step) const
{
    const std::vector<std::int32_t>* cells = &OccupiedCells();
    const std::int32_t rows = unitStacks.rows;
    for (std::size_t i = 0; i < cells->size();) {
        const std::int32_t cell = (*cells)[i];
        const std::uint64_t built = occupied.builds;
        const int x = OccupiedColumns()[i], y = cell - x * rows;
        step(i, x, y);
        ++i;
        // Made afresh by the step or for it: go on after this hex in the new list.
        if (built != occupied.builds || !OccupiedCellsCurrent()) {
            cells = &OccupiedCells();
            i = static_cast<std::size_t>(std::upper_bound(cells->begin(), cells->end(), cell) - cells->begin());
        }
    }
}

// The stacks and their units lie far apart: the walks fetch them a few hexes
// ahead, the stack's cell first, so that reading its top for the next fetch
// does not wait.
constexpr std::size_t kOccupiedCellAhead = 32, kOccupiedNodeAhead = 16, kOccupiedTypeAhead = 8;

template <class F>
void GameBase::ForEachHexHeldBy(int side, const OccupiedHolders& holders, F&& f) const
{
    WalkOccupiedList([&](std::size_t i, int x, int y) {
        const std::vector<std::int32_t>& cells = occupied.cells;
        const UnitList* stacks = unitStacks.cells.data();
        if (holders.build == occupied.builds && holders.sides.size() == cells.size()) {
            // Only the side's stacks are read: fetch those, and their types nearer.
            if (i + kOccupiedCellAhead < cells.size() && holders.sides[i + kOccupiedCellAhead] == side)
                __builtin_prefetch(&stacks[cells[i + kOccupiedCellAhead]]);
            if (i + kOccupiedNodeAhead < cells.size() && holders.sides[i + kOccupiedNodeAhead] == side)
                __builtin_prefetch(stacks[cells[i + kOccupiedNodeAhead]].Head());
            if (i + kOccupiedTypeAhead < cells.size() && holders.sides[i + kOccupiedTypeAhead] == side)
                if (const UnitNode* near = stacks[cells[i + kOccupiedTypeAhead]].Head())
                    __builtin_prefetch(near->value.type);
            if (holders.sides[i] == side) f(x, y);
        } else if (x < map.columns && y < map.rows) {
            if (i + kOccupiedCellAhead < cells.size()) __builtin_prefetch(&stacks[cells[i + kOccupiedCellAhead]]);
            if (i + kOccupiedNodeAhead < cells.size()) __builtin_prefetch(stacks[cells[i + kOccupiedNodeAhead]].Head());
            if (HexHolderAt(x, y) == side) f(x, y);
        }
    });
}

template <class F>
void GameBase::ForEachOccupiedHexHolder(const OccupiedHolders& holders, F&& f) const
{
    WalkOccupiedList([&](std::size_t i, int x, int y) {
        const std::vector<std::int32_t>& cells = occupied.cells;
        const UnitList* stacks = unitStacks.cells.data();
        if (i + kOccupiedCellAhead < cells.size()) __builtin_prefetch(&stacks[cells[i + kOccupiedCellAhead]]);
        if (i + kOccupiedNodeAhead < cells.size()) __builtin_prefetch(stacks[cells[i + kOccupiedNodeAhead]].Head());
        if (holders.build == occupied.builds && holders.sides.size() == cells.size()) {
            if (holders.sides[i] != -2) f(x, y, static_cast<int>(holders.sides[i]));
        } else if (x < map.columns && y < map.rows) {
            if (i + kOccupiedTypeAhead < cells.size())
                if (const UnitNode* near = stacks[cells[i + kOccupiedTypeAhead]].Head())
                    __builtin_prefetch(near->value.type);
            f(x, y, HexHolderAt(x, y));
        }
    });
}

template <class F>
void GameBase::ForEachOccupiedHex(F&& f) const
{
    WalkOccupiedList([&](std::size_t i, int x, int y) {
        const std::vector<std::int32_t>& cells = occupied.cells;
        const UnitList* stacks = unitStacks.cells.data();
        if (i + kOccupiedCellAhead < cells.size()) __builtin_prefetch(&stacks[cells[i + kOccupiedCellAhead]]);
        if (i + kOccupiedNodeAhead < cells.size()) __builtin_prefetch(stacks[cells[i + kOccupiedNodeAhead]].Head());
        if (i + kOccupiedTypeAhead < cells.size())
            if (const UnitNode* near = stacks[cells[i + kOccupiedTypeAhead]].Head())
                __builtin_prefetch(near->value.type);
        if (x < map.columns && y < map.rows) f(x, y);
    });
}
