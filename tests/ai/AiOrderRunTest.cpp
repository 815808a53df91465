/*
 * Runs AI orders to exhaustion, first those of both sides in the demo battle, then one order of a
 * hand-built division. Each order goes through two passes, the class phases and then the unit
 * decisions, and a pass ends when its call returns false. An action is judged by the path it gives
 * back and by the stack on the path's last hex. RunEveryOrder also joins the report texts into a
 * transcript, so two battles run from the same seed can be compared as strings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "ai/GameAiMove.h"
#include "model/Random.h"
#include "tests/ai/AiCorridor.h"
#include "tests/ai/AiDemoBattle.h"

namespace {

// Every order of both sides run to its end: the class phases until they give
// nothing, then the per-unit decisions until they give nothing.
std::string RunEveryOrder(GameAiMove& battle)
{
    std::string transcript;
    for (int side = 0; side < 2; ++side) {
        battle.turnState.sideToMove = side;
        battle.turnState.phase = MovementPhase;
        // The maps are built for the side to move, so the side must be set before this call.
        battle.RebuildAiMaps();
        battle.RefreshAiOrders();
        battle.ChooseAiPosture();
        battle.ClearAiUnitMarks();
        for (AiOrder& order : battle.AiOrderListOf(side)) {
            // ResetOrderScan gives -1 when there is no current order, so the order is set before
            // the scan is reset.
            battle.currentOrder = &order;
            battle.classPhase = 0;
            battle.orderState = 0;
            battle.ResetOrderScan();
            int actions = 0;
            std::set<const OobUnit*> classMoved;
            for (int pass = 0; pass < 2; ++pass)
                for (;; ++actions) {
                    PairList path;
                    int positions[1] = {0};
                    int count = 0;
                    const bool acted = pass == 0 ? battle.AiRunOrderClassPhases(path, positions, count)
                                                 : battle.AiOrderUnitDecisions(path, positions, count);
                    if (!acted) break;
                    // The count covers both passes of one order. EXPECT_LT does not leave the
                    // function, and ASSERT_LT cannot be used in a function that returns a string,
                    // so the next line ends a runaway order.
                    EXPECT_LT(actions, 500) << OobNodeName(order.formation).Std();
                    if (actions >= 500) return transcript;
                    for (const Pair& h : path) EXPECT_NE(battle.HexHolder(h.x, h.y), 1 - side);
                    if (const PairList::Node* last = path.Tail()) {
                        const Pair end = last->value;
                        EXPECT_LE(battle.HexStackingValue(end.x, end.y, false), battle.parameters.maxStacking);
                        // The class phases move a unit once.
                        const Unit* moved = nullptr;
                        // Positions count from 1 at the head of the stack: positions[0] == 2 picks
                        // the second unit.
                        int p = 1;
                        for (const Unit& unit : battle.HexStackCell(end.x, end.y))
                            if (p++ == positions[0] && count == 1) moved = &unit;
                        if (pass == 0 && moved && path.Count() > 1) {
                            EXPECT_TRUE(classMoved.insert(moved->type).second) << OobNodeName(moved->type).Std();
                        }
                    }
                    // The bar is added even after an empty report, so a different number of
                    // actions also makes the transcripts differ.
                    transcript += battle.reportText.Std() + "|\n";
                }
        }
    }
    return transcript;
}

using AiOrderRunTest = AiDemoBattleTest;

TEST_F(AiOrderRunTest, EveryOrderOfTheDemoEndsTheSameWayTwice)
{
    SetRandomSeed(7);
    const std::string first = RunEveryOrder(battle);
    // Two empty transcripts would match and prove nothing.
    EXPECT_FALSE(first.empty());

    GameAiMove again;
    again.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
    std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
    String report;
    ASSERT_TRUE(again.StartAiMoveForNewGame(file, report, DefaultOptionalRules));
    // Seeding again after the load keeps the first run and the load itself from shifting the
    // random sequence.
    SetRandomSeed(7);
    EXPECT_EQ(RunEveryOrder(again), first);
}

// A division with its HQ, three regiments and its support facing an enemy line.
class AiDivisionRunTest : public AiCorridorTest {};

TEST_F(AiDivisionRunTest, TheDivisionsOrderRunsToItsEnd)
{
    f.Resize(30, 12);
    for (int y = 0; y < 12; ++y) f.Place(gerInf, 25, y);
    f.Place(hq, 2, 6);
    int id = 300;
    // Regiment r has its HQ at (3, 2 + 4r) and rifles at (4, 1 + 4r) and (5, 2 + 4r). For r = 1
    // that is (3, 6), (4, 5) and (5, 6).
    for (int r = 0; r < 3; ++r) {
        auto* regiment = f.Organization(id++, FixtureRussian, LevelR, div, "Reg");
        f.Place(f.UnitType(id++, regiment, ClassHQ, MobilityMOT, 5, LevelR, "Reg HQ"), 3, 2 + 4 * r);
        for (int k = 0; k < 2; ++k) {
            OobUnit* t = f.UnitType(id++, regiment, ClassINF, MobilityFT, 10, LevelC, "Rifles");
            t->speed = 6;
            f.Place(t, 4 + k, 1 + 4 * r + k);
        }
    }
    OobUnit* hart = Type(id++, ClassHART, MobilityMOT);
    hart->flags |= OobFlagIndirectFire;
    hart->softRange = 6;
    guns->flags |= OobFlagIndirectFire;
    guns->softRange = 6;
    f.Place(guns, 1, 3);
    f.Place(hart, 1, 8);
    f.Place(rec, 5, 6);
    f.Place(Type(id++, ClassAT, MobilityMOT), 3, 5);
    f.Place(Type(id++, ClassSUP, MobilityMOT), 1, 6);
    f.Place(Type(id++, ClassENG, MobilityFT), 2, 7);
    // An order's front ends come from the distance map, so the maps are rebuilt after the last
    // unit is placed and before the order is issued.
    f->RebuildAiMaps();
    f->IssueAiOrder(div, 20, 6, true);
    ASSERT_NE(f->currentOrder, nullptr);
    std::set<const OobUnit*> classMoved;
    int actions = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (;; ++actions) {
            ASSERT_LT(actions, 200);
            PairList path;
            int positions[1] = {0};
            int count = 0;
            if (!(pass == 0 ? f->AiRunOrderClassPhases(path, positions, count)
                            : f->AiOrderUnitDecisions(path, positions, count)))
                break;
            ASSERT_FALSE(path.Empty());
            for (const Pair& h : path) EXPECT_NE(f->HexHolder(h.x, h.y), 1);
            const Pair end = path.Tail()->value;
            EXPECT_LE(f->HexStackingValue(end.x, end.y, false), f->parameters.maxStacking);
            // The mover is taken from the head of the end hex's stack here, not looked up through
            // positions.
            if (pass == 0 && count == 1 && path.Count() > 1) {
                EXPECT_TRUE(classMoved.insert(f->HexStackCell(end.x, end.y).Head()->value.type).second);
            }
        }
    // The division's own units went forward: its support and its HQ.
    EXPECT_GE(classMoved.size(), 3u);
    // The second pass leaves the class phase where the first one ended.
    EXPECT_EQ(f->classPhase, 5);
}

}  // namespace
