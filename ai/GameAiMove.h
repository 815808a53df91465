#pragma once
// Layer 23 of the battle object: the computer opponent's movement. It holds
// the progress of the side to move's work on its standing orders between
// calls (the current order, its class phase, state and cursors, the passes
// still to run), its parts of the reset, new-game, read and start-of-phase
// chains, the hooks through which issued and deleted orders restart the work,
// and the action texts. The operations that issue orders and the postures
// that plan a whole side live here too, since they store orders through the
// hook.
//
// Sources: GameAiMove.cpp (layer, chains, hooks, texts), GameAiMoveIssue.cpp
// (issuing an order and its front line), GameAiMovePosture.cpp (the posture
// choice and the whole-side postures), GameAiMoveRegions.cpp (the regional
// posture and the order helpers), GameAiMoveObjectives.cpp (the objective
// posture and the orders from deployment).

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "ai/GameAiFire.h"
#include "ai/StackTypeIndex.h"
#include "model/HexGeometry.h"
#include "model/Lists.h"
#include "model/Random.h"
#include "model/ScheduledEvents.h"
#include "model/String.h"

// A helicopter landed or took off through the area actions this phase.
constexpr std::uint32_t PhaseAiMark3 = 0x20;

// What ChooseAiPosture took.
enum AiPosture : int {
    PostureOwnExits = 0,
    PostureBlockEnemyExits,
    PostureWholeSide,
    PostureObjectives,
    PostureRegions,
};
// "Own exits", "Block enemy exits", "Whole side", "Objectives", "Regions".
const char* AiPostureName(int posture);

class GameAiMove : public GameAiFire {
public:
    GameAiMove();
    ~GameAiMove() override;

    // ---- Restart and scan helpers ----
    int ResetOrderScan();
    void AdvanceOrderScan();
    void RestartAiMove();
    void ForgetCurrentOrder();
    void StartAtHead();

    // ---- Chain steps ----
    void ResetAiMove();
    int ClearAiMoveForSide(int side);
    bool StartAiMoveForNewGame(std::istream& stream, String& report, std::uint32_t rules);
    bool ReadAiMoveState(std::istream& stream, bool upgrade);
    void ResumeAiMoveOrders();
    String& StartPhaseAiMove(String& report, PairList& hexes, IntList& reinforced, IntList& released,
                             IntList& supplied, IntList& restored, IntList& airList, IntList& withdrawn);
    void ClearAiUnitMarks();
    // Empties the side's list; the current order is forgotten when it was there.
    void EmptyAiOrderList(int side);

    // ---- Order-list hooks ----
    int AiOrderIssued(AiOrder&& order, bool replace);
    void DeleteAiOrder(const OobNode* formation);

    // ---- Reactions and texts ----
    bool CheckAiActionReactions(const int* positions, int count, Pair hex);
    void AiActionText(const char* label, const int* positions, int count, int x, int y);
    // One line per listed unit ("     " and its name), unless the side plays under fog.
    void AppendUnitNames(const int* positions, int count, int x, int y);
    void ReportPlacing(const int* positions, int count, int x, int y);
    void ReportDiggingIn(const int* positions, int count, int x, int y);
    void ReportRailDamage(const int* positions, int count, int x, int y);
    void ReportBridgeOperations(const int* positions, int count, int x, int y);
    void ReportDamageAttempt(const int* positions, int count, int x, int y);
    void ReportDeceptionDeploy(const int* positions, int count, int x, int y);
    void ReportCombining(const int* positions, int count, int x, int y);

    // ---- Issuing an order (GameAiMoveIssue.cpp) ----
    // x = y = -1: hold where the formation stands.
    void IssueAiOrder(OobNode* formation, int x, int y, bool replace);
    void GatherFormation(AiOrder& order, int side) const;
    // The area radius of a level; 0 for a level outside the table.
    static int FormationRadius(std::int32_t level);
    void FormationArea(AiOrder& order) const;
    void FrontDirections(int x, int y, Direction& d1, Direction& d2) const;
    Direction FrontDirection(int x, int y, Direction excluded) const;
    Pair WalkFront(Pair hex, Direction d, int radius) const;

    // ---- Posture choice and whole-side postures (GameAiMovePosture.cpp) ----
    int ChooseAiPosture();
    void CollectObjectiveHexes(PairList& objectives) const;
    bool OnlyExitObjectivesOf(const PairList& objectives, int side) const;
    bool IsSmallBattle(const FormationTallyList& tallies, const PairList& objectives) const;
    void ChooseRegionalOrObjectivePosture(FormationTallyList& tallies, const PairList& objectives, int& posture);
    bool PreferObjectivePosture(const PairList& objectives) const;
    bool IsStrongerOnMap() const;
    void OrdersFromDeployment(FormationTallyList& tallies);
    void AiPlanWholeSide(FormationTallyList& tallies);
    void AiPlanOwnExits(FormationTallyList& tallies);
    void AiPlanBlockEnemyExits(FormationTallyList& tallies);
    Pair CentralObjective() const;
    Pair RandomOwnExitHex() const;
    Pair NearestEnemyExitHex(Pair hex) const;
    Pair NearestVisibleEnemyHex(Pair hex) const;
    int ObjectiveSide(int x, int y) const;

    // ---- Regional posture and order helpers (GameAiMoveRegions.cpp) ----
    void AiPlanRegions(FormationTallyList& tallies);
    bool MayActOnOrder(const AiOrder* order, const FormationTallyList& tallies) const;
    bool MayActOnTally(const AiOrder* order, const FormationTally* tally) const;
    AiOrder* NearestFrontEndOrder(Pair hex, int& k);
    AiOrder* OppositeFlankOrder(Pair hex, Pair e, int& j);
    Pair StepDeeper(Pair p) const;
    Pair StepDeeperNear(Pair a, Pair p) const;
    Pair ApproachPoint(int x, int y, int d) const;
    Pair NearestCloserHex(int x, int y) const;
    void AdjustTargetByRoute(const FormationTally* tally, Pair& target, bool toward);
    void AiMoveFormation(const FormationTally& tally, Pair hex);
    void SetApproachObjective(const FormationTally& tally, const AiOrder& order, Pair hex);
    void SendNearestFormationTo(const FormationTallyList& tallies, Pair hex);
    bool IsObjectiveTakenByOther(Pair hex, const OobNode* formation) const;
    void GuardSupplySources(const FormationTallyList& tallies);
    void CoverThinRegions(const FormationTallyList& tallies);
    void FindThinRegions(PairList& centres) const;
    Pair RegionCentre(Pair h, const HexGrid<std::int32_t>& labels) const;
    bool AreFrontNeighbours(Pair h, Direction d) const;
    void CoverThinRegion(Pair m, const FormationTallyList& tallies);
    void PullOrderBack(AiOrder& a, Pair m);
    void PullBothFlanks(AiOrder& a, int k, AiOrder& b, int j, Pair m);
    void PullOneFlank(AiOrder& a, int k, Pair m);
    int PullSteps(Pair m, Pair reference) const;
    void SendArrivalsOnward(const FormationTallyList& tallies);
    void AdvanceOrders(const FormationTallyList& tallies);

    // ---- Objective posture and orders from deployment (GameAiMoveObjectives.cpp) ----
    void AiHoldObjectives(FormationTallyList& tallies, const PairList& objectives);
    void AiOrderFromDeployment(OobNode* formation, const FormationTallyList& tallies, const HexRect& area);
    void DeploymentShape(const OobNode* formation, const HexRect& area, Pair& end1, Pair& end2, Pair& centre) const;
    void DefendOrTakeObjectives(const FormationTallyList& tallies, const PairList& objectives);
    bool IsThreatenedOwnObjective(Pair h) const;
    bool IsOpenEnemyObjective(Pair h) const;
    const FormationTally* NearestReachingTally(const FormationTallyList& tallies, Pair h);
    bool KeepsNearerObjective(const OobNode* formation, Pair hq, Pair h) const;
    void PushFormationsOn(const FormationTallyList& tallies);
    bool IsObjectiveSecured(Pair h) const;

    // ---- Unit-class phases of the current order (GameAiMoveClasses.cpp) ----
    // One action; false once the five phases are finished. A move that ends
    // in removal at an exit gives count 0.
    bool AiRunOrderClassPhases(PairList& path, int* positions, int& count);
    bool FindNearestOrderUnit(Pair& hex, int& position) const;
    // The nearest unit of each class phase, as FindNearestOrderUnit gives it.
    struct PhaseFind {
        bool found = false;
        Pair hex{-1, -1};
        int position = 0;
    };
    // A search that finds no unit of the current class phase has looked at
    // every hex: it fills `later` for the phases after it as well.
    bool FindNearestOrderUnit(Pair& hex, int& position, PhaseFind* later) const;
    bool IsOrderUnitEligible(const Unit& unit, int x, int y) const;
    // The tests of eligibility in a class phase that need neither the hex nor the maps.
    bool IsOrderUnitCandidate(const Unit& unit, int phase) const;
    void NoteLaterPhase(const Unit& unit, int x, int y, int p, std::int64_t d, const OobOrganization* formation,
                        std::int64_t* laterBest, PhaseFind* later) const;
    static bool IsUnitInClassPhase(const OobUnit* type, int phase);
    bool IsUnitEngaged(const Unit& unit, int x, int y) const;
    bool IsNearFrontLine(int x, int y) const;
    void AiBridgeheadTarget(Pair& target, int x, int y, const int* positions, int count);
    bool IsBridgeheadHex(Pair t, Pair n, const IntList& mobilities) const;
    bool CanMobilitiesEnter(Pair n, const IntList& mobilities) const;
    void AddUnitMobilities(int x, int y, const int* positions, int count, IntList& mobilities);
    // count is in/out: 0 after the units left the map at an exit.
    bool AiMoveAlongRoute(int x, int y, Pair& target, int* positions, int& count, PairList& path);
    bool AiPrepareStackForMove(const int* positions, int count, int x, int y);
    bool AiStepReactions(const int* positions, int count, int x, int y);
    bool AiStopBeforeEnemy(const int* positions, int count, Pair p, Pair n);
    std::int32_t StandOffDistance(const Unit& unit) const;
    bool AiRoadHexCrowded(Pair n) const;
    bool AiRemoveAtExit(int x, int y, const int* positions, int& count);
    bool IsFireOrMinePending(const int* positions, int count, int x, int y) const;
    void MarkAiHandled(const int* positions, int count, int x, int y);
    void MoveStartText(const int* positions, int count, int x, int y);
    void MoveEndText(int x, int y);

    // ---- Stack move, mode changes and retreat (GameAiMoveStack.cpp) ----
    bool AiMoveStack(int x, int y, int tx, int ty, int* positions, int& count, PairList& path);
    bool AiModeDecision(int* positions, int x, int y, PairList& path, bool digIn);
    bool AiRetreat(int x, int y, int* positions, int count, std::int64_t limit, PairList& path);
    bool AnyVehicleMover(int x, int y, const int* positions, int count);
    bool AnySupplyUnit(int x, int y, const int* positions, int count);
    bool AiLeaveHexAllowed(int x, int y, bool vehicle, int count) const;
    bool AiFirstStepAllowed(int x, int y, const int* positions, int count, const PairList& path);
    static Pair FirstRouteStep(int x, int y, const PairList& path);
    // The first step of the route decides whether leaving travel mode is of use.
    bool AiPrepareStackForCombatMove(const int* positions, int count, int x, int y, Pair first);
    bool NeedsTravelModeForStep(const Unit& unit, Pair p, Pair n) const;
    bool AiModesForStep(const int* positions, int count, Pair p, Pair n);
    bool AiStepAllowed(const int* positions, int count, Pair p, Pair n, bool supply);
    void AiModesAfterMove(int x, int y, const int* positions, int count);
    bool AiMayToggleTravel(const Unit& unit) const;
    bool DigInChance(int x, int y) const;
    Pair RetreatTowardHq(Pair h, const IntList& mobilities);
    Pair RetreatStep(Pair h, const IntList& mobilities);

    // ---- Decisions of units other than line units (GameAiMoveDecisions.cpp) ----
    // Each for the unit at positions[0] in (x, y); true: one action.
    bool AiAdvanceFireUnit(int* positions, int x, int y, PairList& path);
    bool AiAdvanceSupportUnit(int* positions, int x, int y, PairList& path);
    bool AiHoldSupportUnit(int* positions, int x, int y, PairList& path);
    bool AiAntiTankPosition(int* positions, int x, int y, PairList& path);
    bool AiHuntArmour(int* positions, int x, int y, PairList& path);
    bool AiReconMove(int* positions, int x, int y, PairList& path);
    bool AiHqMove(int* positions, int x, int y, PairList& path);
    bool AiHqHide(int* positions, int x, int y, PairList& path);
    bool AiHqJoin(int* positions, int x, int y, PairList& path);
    bool AiBridgeEngineerAtObjective(int* positions, int x, int y, PairList& path);
    bool AiBridgeEngineerMove(int* positions, int x, int y, PairList& path);
    bool AiBridgeWork(int* positions, int x, int y, PairList& path);
    bool AiDitchEngineer(int* positions, int x, int y, PairList& path);
    bool AiDamageDitchBridge(int* positions, int x, int y, PairList& path);
    bool AiClearMinesNearby(int* positions, int x, int y, PairList& path);
    bool AiDamageRail(int* positions, int x, int y, PairList& path);
    bool AiBeachMove(int* positions, int x, int y, PairList& path);
    // The last rules of every decision: off a beach, waiting on one, or the modes.
    bool AiBeachOrModes(int* positions, int x, int y, PairList& path);
    bool IsBeachWait(int* positions, int x, int y);
    bool IsMineWorkHex(int x, int y) const;
    bool IsAntiTankHex(Pair h, Pair u) const;
    bool HexHasTrackedUnit(int x, int y) const;
    bool HexHasAntiTankUnit(int x, int y) const;
    bool BridgeWorkNear(Pair a, Pair b) const;
    bool OwnBridgeUnitFacing(Pair p, Pair q) const;

    // ---- Order state, advance and hold passes (GameAiMoveOrderState.cpp) ----
    bool AiOrderUnitDecisions(PairList& path, int* positions, int& count);
    void DecideOrderState();
    int NearestHolderAround(int x, int y) const;
    void ClearFormationMarks();
    bool AiAdvancePass(PairList& path, int* positions, int& count);
    bool AiHoldPass(PairList& path, int* positions, int& count);
    bool AiAdvanceUnit(int* positions, int x, int y, PairList& path);
    bool AiHoldUnit(int* positions, int x, int y, PairList& path);
    bool IsUnitActive(const Unit& unit, int x, int y) const;
    bool AiAdvanceLineUnit(int* positions, int x, int y, PairList& path);
    bool AiHoldLineUnit(int* positions, int x, int y, PairList& path);
    bool IsGoodHoldHex(int x, int y) const;
    bool IsHoldPosition(int x, int y) const;
    bool AiOccupyNearbyObjective(int* positions, int x, int y, PairList& path);
    bool AiResupplyMove(int* positions, int x, int y, PairList& path);
    bool AiOnFootObjectiveMove(int* positions, int x, int y, PairList& path);
    void AdjustAdvanceTarget(int x, int y, Pair& t) const;
    bool IsAdvanceTargetOk(Pair h, Pair t) const;
    void BuildHoldLine();
    int CountFormationLineUnits(IntList* mobilities, bool combined) const;
    int LineUnitsInHex(int x, int y, IntList* mobilities, bool combined) const;
    Pair NextLineHex(Pair c, Pair e, int k, const IntList& mobilities);
    Pair StepAlongLine(Pair c, Pair e, const IntList& mobilities);
    Pair ChooseLineNeighbour(Pair c, Direction a, Direction straight, Direction b, const IntList& mobilities) const;
    int LineHexValue(Pair h) const;
    bool HasRiverFront(Pair h) const;
    bool HasHigherGroundFront(Pair h) const;

    // ---- Scheduled engineer tasks (GameAiMoveEngineer.cpp) ----
    bool AiEngineerTasks(PairList& path, int* positions, int& count);
    bool AiRunBridgeOrder(const AiBridgeOrder& r, PairList& path, int* positions, int& count);
    bool IsBridgeOrderSuperseded(const AiBridgeOrderList::Node* r) const;
    static bool IsOppositeHexside(int x2, int y2, Direction d2, int x1, int y1, Direction d1);
    bool HexHasBridgeWorkToward(int x, int y, Direction d);
    bool AiBuildBridge(const AiBridgeOrder& r, PairList& path, int* positions, int& count);
    bool AiUnbuildBridge(const AiBridgeOrder& r, PairList& path, int* positions, int& count);
    bool AiDamageBridge(const AiBridgeOrder& r, PairList& path, int* positions, int& count);
    // Engineers of the side to move only; the lowest fitting unit of the nearest hex.
    bool FindNearestEngineer(const OobOrganization* org, int x, int y, int& position, Pair& hex,
                             bool bridgeOnly) const;
    bool IsAvailableEngineer(const OobOrganization* org, const Unit& unit, int x, int y, bool bridgeOnly) const;
    // The nearest engineer for hex h, marked as taken, as the action's one unit.
    Unit* TakeNearestEngineer(const OobOrganization* org, Pair h, bool bridgeOnly, Pair& hex, int* positions,
                              int& count);

    // ---- Actions over the order's area (GameAiMoveArea.cpp) ----
    bool AiOrderAreaActions(PairList& path, int* positions, int& count);
    bool AiAreaHexActions(PairList& path, int* positions, int& count);
    bool AiCombineInHex(int x, int y, PairList& path, int* positions, int& count);
    bool AiNavalApproach(int x, int y, PairList& path, int* positions, int& count);
    bool AiLandFromWater(int x, int y, PairList& path, int* positions, int& count);
    bool AiSupplyUnits(int x, int y, PairList& path, int* positions, int& count);
    bool AiRailMove(int x, int y, PairList& path, int* positions, int& count);
    bool AiHelicopterHop(int x, int y, PairList& path, int* positions, int& count);
    bool AiOccupyNeighbour(int x, int y, Pair n, PairList& path, int* positions, int& count);
    bool AiLeaveModesNearEnemy(int x, int y, PairList& path, int* positions, int& count);
    bool AiHelicopterLand(int x, int y, PairList& path, int* positions, int& count);
    bool AiHelicopterTakeOff(int x, int y, PairList& path, int* positions, int& count);
    bool AiCallBridgeEngineer(PairList& path, int* positions, int& count);
    bool IsCombineCandidate(const Unit& unit) const;
    bool AiCombineMatching(int& position, int x, int y);
    bool CanCombineTogether(const Unit& u, const Unit& q) const;
    Pair NavalApproachTarget(std::int32_t r, int x, int y) const;
    Pair NavalStep(Pair t, bool strict) const;
    bool AiSupplyUnitMove(int* positions, int x, int y, PairList& path);
    Pair FindSupplyNeed(int x, int y) const;
    bool IsNearestSupply(int x, int y, Pair h) const;
    Pair RailStandOffTarget(std::int32_t r, int position, int x, int y);
    bool IsEncircledHex(int x, int y) const;
    bool IsEmptyObjectiveOrSupplyHex(Pair n) const;
    bool BridgeEngineerBusy() const;
    bool HexHasBridgeEngineerWork(Pair h) const;

    // ---- Deception deployment (GameAiMoveDeception.cpp) ----
    bool AiDeployDeception(PairList& path, PairList& extra);
    bool AiDeployDeceptionFromStack(int x, int y, PairList& extra);
    bool AiRedeployDeceptionInHex(int x, int y, PairList& extra);
    bool AiDeployDeceptionUnit(UnitNode* unit, int x, int y, PairList& extra, bool redeploy);
    Pair ChooseDeceptionHex(const Unit& unit, int x, int y, bool redeploy, int mode);

    // ---- The movement step (GameAiMoveStep.cpp) ----
    // One action of the side to move's Movement phase; "" when its work is done.
    // positions gets room for a whole stack (grown as needed).
    String AiMoveStep(PairList& path, std::vector<int>& positions, int& count, PairList& extra, int& groupIndex,
                      Direction& facingOut);
    bool AiOrderStep(PairList& path, int* positions, int& count);
    bool AiPlaceReinforcements(PairList& path, std::vector<int>& positions, int& count, PairList& extra,
                               int& groupIndex);
    bool AiPlaceGroup(UnitGroup& group, int index, PairList& path, std::vector<int>& positions, int& count,
                      PairList& extra, int& groupIndex);
    // Re-arms every pass at the head of the side to move's list.
    void RearmAiMove();

    // ---- Members, in order ----
    AiOrder* currentOrder = nullptr;  // in the side to move's list, or none
    int classPhase = 0;
    int orderState = 0;
    PairList holdLine;
    PairList::Node* lineCursor = nullptr;
    Pair orderScan{-1, -1};
    Pair moveTarget{-1, -1};
    String reportText;
    bool reinforcementsPending = true;
    bool areaActionsPending = true;
    bool lineTooLong = false;
    int unitsPerLineHex = 1;
    int unitsAtLineHex = 0;
    Direction facing = Direction::None;
    AiBridgeOrderList::Node* engineerTask = nullptr;  // not owned
    bool deceptionPending = true;
    // Set when the latest move took its units off the map at an exit.
    bool removedAtExit = false;

    // The serial of the arrived group placed by the latest reinforcement action; 0 none.
    std::uint64_t lastPlacedGroup = 0;
    // The caller's positions while a step runs, for an action that lists a whole stack.
    std::vector<int>* stepPositions = nullptr;

    // Where the units of each type may stand, for the searches over an order's area.
    mutable StackTypeIndex stackIndex{unitStacks, map};

protected:
    // The formation's own tally, or none.
    static const FormationTally* TallyOf(const OobNode* formation, const FormationTallyList& tallies);
    bool IsCompleteRouteFor(const FormationTally& tally, Pair h);
    AiOrder* OwnOrderOf(const OobNode* formation);
    const AiOrder* OwnOrderOf(const OobNode* formation) const;

    // The order's route of step 3 of a move; false when the move may not go on.
    bool FindAiRoute(int x, int y, Pair target, const int* positions, int count, PairList& path);
    // Drops the route's hexes after the last one entered.
    static void CutRouteAt(PairList& path, Pair last);

    // A stack move of the one unit toward the hex; false for a hex off the map.
    bool MoveUnitTo(int* positions, int x, int y, Pair to, PairList& path);
    Pair Objective() const;
    // The current order's formation as an organisation, or none.
    const OobOrganization* OrderFormation() const;
    // A hex within r of (x, y) (the square, columns first) that passes the
    // test, chosen uniformly with a fresh picker; (-1, -1) when none does.
    template <typename Test>
    Pair RandomHexAround(int x, int y, int r, Test test) const;
    bool NearBridgeWork(Pair a, Pair b) const;
    // The stacks of the order's area that may hold units under the command of
    // its formation, in the order of a walk by columns.
    std::vector<std::int32_t> OrderCommandStacks() const;

private:
    template <typename Decide>
    bool AiUnitPass(PairList& path, int* positions, int& count, Decide decide);
    Pair RetreatNeighbour(Pair h, const IntList& mobilities, bool towardHq);
    template <typename Test>
    Pair NearestHexWhere(Pair hex, Test test) const;
    template <typename Fits>
    bool AiHelicopterModeChange(int x, int y, PairList& path, int* positions, int& count, Fits fits);
    template <typename Step>
    void WalkFormationTree(const FormationTallyList& tallies, Step step);
    void PlanWholeSideStep(OobNode* formation, FormationTallyList& tallies, bool exits);
};

template <typename Test>
Pair GameAiMove::RandomHexAround(int x, int y, int r, Test test) const
{
    int x0, x1, y0, y1;
    map.HexBoxAround(x, y, r, x0, x1, y0, y1);
    RandomPicker picker;
    Pair choice{-1, -1};
    for (int hx = x0; hx <= x1; ++hx)
        for (int hy = y0; hy <= y1; ++hy)
            if (test(hx, hy) && picker.Take()) choice = Pair{hx, hy};
    return choice;
}
