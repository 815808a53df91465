#pragma once
// Layer 16 of the battle object: the beginning of every phase. It holds the
// "next unit to act" cursor, the start-of-turn event steps of the side to
// move (engineering, recovery, deception and signals), the phase advance with
// its end-of-battle tests and victory tallies, and the start of a phase and of
// a new battle, which run all the steps in their fixed order and assemble the
// command report.
//
// Sources: GameTurnEvents.cpp (layer, cursor, maps queries),
// GameEngineeringEvents.cpp, GameRecoveryEvents.cpp, GameDeceptionEvents.cpp,
// GamePhaseAdvance.cpp, GameStartPhase.cpp.
//
// Every event step walks the map columns outer, rows inner, acts for the side
// to move, appends each hex it changed to the caller's hex list once and
// returns its report lines.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "model/HexMap.h"
#include "model/Lists.h"
#include "model/Oob.h"
#include "model/String.h"
#include "model/Unit.h"
#include "rules/GameSupply.h"
#include "rules/RuleTexts.h"

class GameTurnEvents : public GameSupply {
public:
    GameTurnEvents();
    ~GameTurnEvents() override;

    // The base status text, then ", " and "Dawn", "Dusk", "Day" or "Night".
    String StatusText() const override { return GameStatusText(); }
    String GameStatusText() const;

    // ---- Reset and read ----
    void ResetTurnEvents();
    bool ResetAndReadScenario(std::istream& stream, bool upgrade);

    // ---- The next-unit cursor ----
    // The next hex of the side to move with a unit that can still act in this
    // phase; (-1, -1) once every hex has been considered. With the outputs the
    // cursor stays on its hex and offers its units one by one: `index` gets
    // the unit's stack position counted from 0, `found` 1 (0 at the end).
    Pair NextUnitToAct(bool movement, int* index = nullptr, int* found = nullptr);
    void ClearUnitCursor();
    Pair UnitCursor() const { return Pair{cursorX, cursorY}; }
    // The mean hex of the hexes holding units of the organisation (any unit
    // without one); (0, 0) without units, (-1, -1) for an organisation without units.
    Pair UnitsCentreHex(const OobOrganization* organization) const;
    Unit* FindUnitById(int x, int y, std::int32_t id);

    // ---- Engineering events (GameEngineeringEvents.cpp) ----
    String BridgeWorks(PairList& hexes);
    bool HexBridgeWork(int x, int y, PairList& hexes);
    bool BridgeOperationStep(Unit& unit, int x, int y, PairList& hexes);
    String ImprovedPositions(PairList& hexes);
    String ImprovePosition(int x, int y);
    void StopDiggingIn(int x, int y);
    String MineLaying(PairList& hexes);
    bool MineLayingSucceeds(int x, int y);
    void StopMineWork(int x, int y);
    String MineClearing(PairList& hexes);
    bool ClearOneLevel(int x, int y);

    // ---- Recovery events (GameRecoveryEvents.cpp) ----
    String UnitRecovery(PairList& hexes);
    bool FatigueRecovery(Unit& unit, int& recovered, int& gained);
    std::int32_t FatigueRecoveryAmount(const Unit& unit) const;
    bool LossRecovery(Unit& unit, int& count);
    bool IsFatigueNight() const;
    void AirUnitRecovery();
    void LowVisibilityAirLimit();
    int AirSortieLimit() const;
    int ActiveAirUnitCount() const;
    int ReadyAirUnitCount() const;
    void ClearLowVisibilityGrounding();
    void GroundOneAirUnit();
    String AirLossRecovery(IntList& airList);
    String RestoreUnits(PairList& hexes, IntList& restored);
    String RestoreUnit(Unit& unit, PairList& hexes);
    String TransportRecovery(PairList& hexes);
    bool RegainTransport(Unit& unit, int x, int y, int& count);

    // ---- Deception units and signals (GameDeceptionEvents.cpp) ----
    bool CanRedeployDeception() const;
    bool HasDeceptionUnits() const;
    bool CanDeployDeception(const Unit& unit, int fromX, int fromY, int toX, int toY, bool redeploy);
    // `unit` is its node in the stack of the from-hex (deploy) or in the
    // from-hex's deception list (redeploy).
    bool DeployDeception(UnitNode* unit, int fromX, int fromY, int toX, int toY, bool redeploy);
    String& DeployDeceptionCommand(String& report, UnitNode* unit, int fromX, int fromY, int toX, int toY,
                                   bool redeploy);
    String DeceptionEvents(PairList& hexes);
    bool DeceptionDetected(int x, int y);
    bool DeceptionRecalled(int x, int y);
    String SignalsEvents(PairList& hexes);
    bool SigintDetects(int x, int y);
    bool JammingHits(int x, int y);

    // ---- Phase advance and end of battle (GamePhaseAdvance.cpp) ----
    // False when the battle has ended (nothing changes then).
    bool AdvanceGamePhase();
    bool NuclearTerminationCheck();
    // The first side's objective points.
    std::int32_t ObjectivePoints() const;
    // The first side's victory points: its objective points plus the points
    // the other side lost, less its own.
    std::int64_t VictoryPoints() const;

    // ---- Start of a phase and of a new battle (GameStartPhase.cpp) ----
    // Called once each time a phase has begun; the seven lists start empty and
    // receive what changed (see the game shell's multi-player records).
    String& StartPhase(String& report, PairList& hexes, IntList& reinforced, IntList& released, IntList& supplied,
                       IntList& restored, IntList& airList, IntList& withdrawn);
    // False (and no report) when the scenario cannot be read.
    bool StartNewBattle(std::istream& stream, String& report, std::uint32_t rules);
    String TurnConditionsReport();
    String ChemicalAmmoLine() const;
    String MineAmmoLine() const;
    String StartTurnEvents(PairList& hexes, IntList& restored, IntList& airList);

    // ---- Members ----
    std::int32_t cursorX = -1;
    std::int32_t cursorY = -1;
    IntList visitedUnits;  // OobUnit pointers of the cursor's hex already offered

protected:
    // "    " + the combined unit name + " at (x, y)" + "\n"
    std::string UnitLine(const Unit& unit, int x, int y) const;
    static std::string Location(int x, int y) { return HexMap::LocationText(x, y).Std(); }
    bool HeldBySideToMove(int x, int y) const { return HexHolder(x, y) == turnState.sideToMove; }

private:
    bool StepUnitCursor();
    bool UnitCanActNow(const Unit& unit, bool movement);
    bool UnitCanFireNow(const Unit& unit);
    bool UnitCanAssaultNow(Unit& unit);
    bool SearchCursorStack(bool movement, int* index);
};
