// The computer opponent's whole phase: the step table, the movement step's
// passes (arrived groups, engineer tasks, deception, orders), computer
// control and the saved battle's computer-opponent section.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ai/AiStepMachine.h"
#include "ai/GameState.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

// A 20 x 10 field of Clear hexes, side 0 (Russian) to move in its Movement phase.
class AiStepTest : public ModelGlobalsTest {
protected:
    // Movement costs the same on all terrain and under all conditions, so a test's result hangs on
    // where the units stand. A test that needs an obstacle or another phase, turn or rule sets it
    // itself.
    AiStepTest() : f(20, 10)
    {
        for (int t = 0; t < ParameterData::TerrainTypes; ++t)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveCost[t][m] = 1;
        for (int c = 0; c < ParameterData::Conditions; ++c)
            for (int m = 0; m < ParameterData::Mobilities; ++m) f->parameters.moveModifier[c][m] = 100;
        f->parameters.zocMovementMultiplier = 1;
        f->turnState.date.hour = 12;
        f->turnState.sideToMove = 0;
        f->turnState.phase = MovementPhase;
        // Side 0 gets the formation div with inf, side 1 gets ger with gerInf. The formations come
        // first because Type hangs the unit type below its parent. The types are not on the map
        // until a test places them.
        div = f.Organization(110, FixtureRussian, LevelD, nullptr, "Div");
        inf = Type(113, div, ClassINF, MobilityFT);
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Pz");
        gerInf = Type(201, ger, ClassINF, MobilityFT);
    }

    OobUnit* Type(int id, OobOrganization* parent, int unitClass, int mobility)
    {
        OobUnit* t = f.UnitType(id, parent, unitClass, mobility, 10, LevelC, "Coy");
        t->speed = 10;
        t->morale = 4;
        return t;
    }

    // Runs one movement step and returns its report text, which is empty when there was nothing to
    // do. The path and count are cleared first, so what a test reads afterwards comes from this
    // call. Without extra or group the step writes into locals that are dropped, as the positions
    // and the facing are in any case.
    String Step(PairList& path, int& count, PairList* extra = nullptr, int* group = nullptr)
    {
        std::vector<int> positions;
        PairList more;
        int g = 0;
        Direction facing;
        path.Clear();
        count = 0;
        return f->AiMoveStep(path, positions, count, extra ? *extra : more, group ? *group : g, facing);
    }

    BattleFixture<GameState> f;
    OobOrganization *div, *ger;
    OobUnit *inf, *gerInf;
};

TEST_F(AiStepTest, TheStepTable)
{
    AiStepMachine m(f.B());
    // Without Manual Defensive Fire: 0 .. 6 in every phase, then back to 0.
    f->SetOptionalRules(0);
    f->turnState.phase = AssaultPhase;
    m.FirstAiStep();
    // Collects the step numbers as digits. The loop stops at the first false return, so the string
    // holds the steps that were really entered, here 0 and the six that follow it.
    std::string seen = std::to_string(m.Step());
    while (m.NextAiStep()) seen += std::to_string(m.Step());
    EXPECT_EQ(seen, "0123456");
    // The call that returned false has also set the step back to 0.
    EXPECT_EQ(m.Step(), 0);
    // Numbers past the last step, 6, must end the run and not be counted on from.
    m.SetStep(7);
    EXPECT_FALSE(m.NextAiStep());
    m.SetStep(8);
    EXPECT_FALSE(m.NextAiStep());
    // With it, each phase its own steps: only the air step is followed (by 6).
    f->SetOptionalRules(RuleManualDefensiveFire);
    // The digits are the steps expected in that phase, in order: "26" means FirstAiStep gives 2,
    // one NextAiStep gives 6 and the next returns false.
    const struct {
        int phase;
        const char* steps;
    } phases[] = {{MovementPhase, "1"}, {DefensiveFirePhase, "6"}, {OffensiveFirePhase, "26"}, {AssaultPhase, "4"}};
    for (const auto& c : phases) {
        f->turnState.phase = c.phase;
        // The first step is chosen from the phase, so the phase has to be set before this call.
        m.FirstAiStep();
        seen = std::to_string(m.Step());
        while (m.NextAiStep()) seen += std::to_string(m.Step());
        EXPECT_EQ(seen, c.steps) << "phase " << c.phase;
    }
}

TEST_F(AiStepTest, NothingToDoGivesAnEmptyTextAndPath)
{
    // The two units stand 13 columns apart, and there are no orders, arrived groups or bridge
    // tasks, so each pass of the movement step comes up empty.
    f.Place(inf, 2, 2);
    f.Place(gerInf, 15, 5);
    PairList path;
    int count = 0;
    EXPECT_TRUE(Step(path, count).Empty());
    EXPECT_TRUE(path.Empty());
    // The machine then ends its run at once.
    AiStepMachine m(f.B());
    EXPECT_EQ(m.RunAiPhase(), AiChoice::Done);
}

TEST_F(AiStepTest, OnlyTheSidesOwnEngineerIsTaken)
{
    OobUnit* eng = Type(114, div, ClassENG, MobilityFT);
    // Both types have the same class, mobility and engineer flag, so the side is what tells them
    // apart. The German stands one hex from (7, 5), the own unit five, and a search by distance
    // alone would give (6, 5).
    eng->flags |= OobFlagBridgeEngineer;
    OobUnit* gerEng = Type(202, ger, ClassENG, MobilityFT);
    gerEng->flags |= OobFlagBridgeEngineer;
    f.Place(gerEng, 6, 5);  // nearer
    f.Place(eng, 2, 5);
    int p = 0;
    Pair hex;
    ASSERT_TRUE(f->FindNearestEngineer(nullptr, 7, 5, p, hex, true));
    EXPECT_EQ(hex, (Pair{2, 5}));
    // Stack positions count from 1, which is the top unit.
    EXPECT_EQ(p, 1);
    // An engineer of the other side marching does not stop the own work.
    f->HexStackCell(6, 5).Head()->value.phaseFlags |= PhaseAiMark2;
    EXPECT_TRUE(f->FindNearestEngineer(nullptr, 7, 5, p, hex, true));
}

TEST_F(AiStepTest, OnlyTheSidesOwnBridgeIsTakenUp)
{
    // The first pass has a German bridge unit on the order's hex and must do nothing; the second
    // has an own unit in the same place and must start the work.
    for (OobOrganization* owner : {ger, div}) {
        // Removes the unit of the pass before, so that Head() below is the unit of this one.
        f->HexStackCell(5, 5).Clear();
        OobUnit* type = Type(owner == div ? 117 : 202, owner, ClassENG, MobilityFT);
        type->flags |= OobFlagBridgeEngineer;
        Unit& bridge = f.Place(type, 5, 5);
        bridge.SetStatus(StatusHasBridge);
        bridge.facing = Direction::UpRight;
        f->aiBridgeOrders.Clear();
        // The order sits on the unit's own hex and names the hexside it faces, so no march is
        // needed. The last field is the turn the work is due.
        f->aiBridgeOrders.Append(AiBridgeOrder{0, 5, 5, Direction(Direction::UpRight), AiBridgeUnbuild, 1});
        // Lets the pass go through the bridge orders again; without it the second round of the
        // loop would find the list already walked.
        f->RestartAiMove();
        PairList path;
        std::vector<int> positions(4);
        int count = 0;
        const bool own = owner == div;
        EXPECT_EQ(f->AiEngineerTasks(path, positions.data(), count), own);
        // Read from the stack, not from the return value: for the German unit the status must be
        // untouched as well.
        EXPECT_EQ(f->HexStackCell(5, 5).Head()->value.HasStatus(StatusBridgeOps), own);
    }
}

TEST_F(AiStepTest, BridgeWorkFromTheOtherBankStopsABuildTask)
{
    OobUnit* eng = Type(114, div, ClassENG, MobilityFT);
    eng->flags |= OobFlagBridgeEngineer;
    f.Place(eng, 2, 5);
    Unit& working = f.Place(Type(117, div, ClassENG, MobilityFT), 6, 5);
    working.SetStatus(StatusBridgeOps);
    working.facing = Direction::Up;  // across the same hexside from the far bank
    // The task starts from (6, 4) downwards and the working unit stands on (6, 5) facing up, so
    // both mean one hexside although hex and direction differ. A comparison of the order's hex
    // alone would miss the unit.
    f->aiBridgeOrders.Append(AiBridgeOrder{0, 6, 4, Direction(Direction::Down), AiBridgeBuild, 1});
    f->RestartAiMove();
    PairList path;
    std::vector<int> positions(4);
    int count = 0;
    EXPECT_FALSE(f->AiEngineerTasks(path, positions.data(), count));
    // The mark goes to the unit already at work. The free engineer at (2, 5) stays unmarked, which
    // shows that it was not sent off to the same hexside.
    EXPECT_TRUE(working.phaseFlags & PhaseAiMark2);
    EXPECT_FALSE(f->HexStackCell(2, 5).Head()->value.phaseFlags & PhaseAiMark2);
}

TEST_F(AiStepTest, ABridgeTaskIsStartedTenTurnsAheadAndDoneOnItsTurn)
{
    OobUnit* eng = Type(114, div, ClassENG, MobilityFT);
    eng->flags |= OobFlagBridgeEngineer;
    f.Place(eng, 2, 5);
    f.Place(gerInf, 18, 1);
    // The maps are worked out from the units on the field, so they are rebuilt after the last one
    // is placed.
    f->RebuildAiMaps();
    // Due on turn 12. On turn 1 that is 11 turns off and nothing happens; on turn 2 it is 10 and
    // the engineer sets out.
    f->aiBridgeOrders.Append(AiBridgeOrder{0, 6, 5, Direction(Direction::UpRight), AiBridgeBuild, 12});
    f->turnState.turn = 1;
    f->RestartAiMove();
    PairList path;
    std::vector<int> positions(4);
    int count = 0;
    EXPECT_FALSE(f->AiEngineerTasks(path, positions.data(), count)) << "too early";
    f->turnState.turn = 2;
    // The call on turn 1 has used up the pass for its phase, so a new turn number alone would not
    // bring the task up again.
    f->RestartAiMove();
    ASSERT_TRUE(f->AiEngineerTasks(path, positions.data(), count));
    ASSERT_FALSE(path.Empty());
    EXPECT_NE(path.Tail()->value, (Pair{2, 5})) << "the engineer marches";
    // Once through the list per phase.
    EXPECT_FALSE(f->AiEngineerTasks(path, positions.data(), count));
}

TEST_F(AiStepTest, DeceptionUnitsDeployOnlyWithARange)
{
    OobUnit* dec = Type(115, div, ClassINF, MobilityFT);
    dec->flags |= OobFlagDeception;
    f.Place(dec, 2, 5);
    f.Place(inf, 2, 6);
    f.Place(gerInf, 15, 5);
    f->deceptionHexes.Append(Pair{12, 5});
    // With a range of 0 for both sides the pass gives no action, although a deception unit and a
    // deception hex are there. Later only entry 0 is raised, the one of the side to move.
    f->parameters.deceptionRange[0] = 0;
    f->parameters.deceptionRange[1] = 0;
    PairList path, extra;
    EXPECT_FALSE(f->AiDeployDeception(path, extra));
    f->parameters.deceptionRange[0] = 4;
    f->RestartAiMove();
    ASSERT_TRUE(f->AiDeployDeception(path, extra));
    // The report names the hex the unit left; where it went is an extra hex.
    EXPECT_EQ(path.Tail()->value, (Pair{2, 5}));
    ASSERT_FALSE(extra.Empty());
    // The unit goes from column 2 to column 12 in one action, not hex by hex.
    EXPECT_EQ(extra.Tail()->value, (Pair{12, 5}));
    EXPECT_TRUE(f->HasDeployedDeception(12, 5, 0));
    // The hex holds the side's deception unit now: never chosen again.
    f.Place(dec, 2, 4);
    // The list holds the single hex (12, 5), so with that one taken there is no choice left and
    // the result is the pair of -1.
    EXPECT_EQ(f->ChooseDeceptionHex(f->HexStackCell(2, 4).Head()->value, 2, 4, false, 1), (Pair{-1, -1}));
}

TEST_F(AiStepTest, OrdersWithoutAMapHexOrHoldOrdersAreSkipped)
{
    f.Place(inf, 2, 2);
    f.Place(gerInf, 15, 5);
    f->RebuildAiMaps();
    // The first order points to (40, 40), outside the 20 x 10 field. The second has a good hex but
    // carries the hold flag. Either one must leave inf where it is.
    for (const auto& [x, y, flags] : {std::tuple{40, 40, 0u}, std::tuple{10, 5, AiOrderFromScenarioHold}}) {
        // Leaves this round's order as the only one, so a false result is about that order. The
        // cursor is then put on it before the refresh.
        f->EmptyAiOrderList(0);
        f->InsertAiOrder(AiOrder(div, x, y, HexRect{}, Unit{}, -1, -1, flags), true);
        f->StartAtHead();
        f->RefreshAiOrders();
        PairList path;
        std::vector<int> positions(4);
        int count = 0;
        EXPECT_FALSE(f->AiOrderStep(path, positions.data(), count)) << x << " " << y;
    }
}

// A flying helicopter on an enemy objective close to the enemy lands, and
// then neither takes off nor lands again in the phase, which ends.
TEST_F(AiStepTest, AHelicopterOnAnEnemyObjectiveLetsThePhaseEnd)
{
    // With this rule the Movement phase consists of step 1 alone, so RunAiPhase shows the movement
    // step and nothing else.
    f->SetOptionalRules(RuleManualDefensiveFire);
    OobUnit* heli = Type(116, div, ClassARM, MobilityHEL);
    Unit& h = f.Place(heli, 8, 5);  // alone: the top of the stack
    h.SetStatus(StatusTravelMode);
    f.Place(gerInf, 10, 5);
    f->objectives.At(8, 5) = ObjectiveCell{1, FixtureGerman};
    f->RebuildAiMaps();
    // The objective is the hex the helicopter is already on, so no march mixes with the landing.
    f->InsertAiOrder(AiOrder(div, 8, 5, HexRect{}, Unit{}, -1, -1, 0), true);
    f->RearmAiMove();
    f->RefreshAiOrders();
    AiStepMachine m(f.B());
    // Counts the actions of the run. A unit that changed its mode back and forth would keep giving
    // actions, and the run would not come to Done after one.
    std::int64_t actions = 0;
    EXPECT_EQ(m.RunAiPhase(&actions), AiChoice::Done);
    // It lands and does not lift again in the phase.
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(f->HexStackCell(8, 5).Head()->value.HasStatus(StatusTravelMode));
}

TEST_F(AiStepTest, ASideHandedOverInItsMovementPhasePlacesItsArrivedGroup)
{
    f.Place(gerInf, 15, 5);
    UnitGroup group;
    group.column = 3;
    group.row = 3;
    AppendUnitCopy(group.units, Unit::UnitFromType(inf));
    AppendArrivedGroup(f->arrivedGroups[0], group);
    // A finished phase of a person's side: nothing is pending any more.
    f->reinforcementsPending = false;
    // Taking over control must make the arrived groups pending again; otherwise the step would
    // pass over the group in the list.
    f->SetAiControl(0, false);
    PairList path;
    int count = 0, index = 0;
    const String text = Step(path, count, nullptr, &index);
    // A match of rfind at position 0 means that the text starts with these words; what follows
    // them is left open.
    EXPECT_EQ(text.Std().rfind("Placing reinforcements", 0), 0u) << text.Std();
    EXPECT_EQ(index, 1);
    EXPECT_EQ(path.Tail()->value, (Pair{3, 3}));
    // Placing a group takes it out of the list, so it cannot be placed twice.
    EXPECT_TRUE(f->arrivedGroups[0].Empty());
}

TEST_F(AiStepTest, AGroupIsReportedOnceAndEachGroupOnItsOwn)
{
    f.Place(gerInf, 15, 5);
    for (int i = 0; i < 2; ++i) {
        UnitGroup group;
        group.column = 3 + i;
        group.row = 3;
        // The ids 120 and 121 give the groups different unit types.
        AppendUnitCopy(group.units, Unit::UnitFromType(Type(120 + i, div, ClassINF, MobilityFT)));
        AppendArrivedGroup(f->arrivedGroups[0], group);
    }
    f->RestartAiMove();
    PairList path;
    int count = 0;
    for (int i = 0; i < 2; ++i) {
        int index = 0;
        Step(path, count, nullptr, &index);
        EXPECT_EQ(index, 1) << "group " << i;  // the first left in the list each time
        EXPECT_EQ(path.Tail()->value, (Pair{3 + i, 3}));
    }
    // A group placed again reports no index: the same serial.
    f->lastPlacedGroup = 0;
    UnitGroup group;
    group.column = 6;
    group.row = 3;
    AppendUnitCopy(group.units, Unit::UnitFromType(Type(130, div, ClassINF, MobilityFT)));
    AppendUnitCopy(group.units, Unit::UnitFromType(Type(131, div, ClassINF, MobilityFT)));
    // The serial is given when the group joins the list. Storing it as the last one placed makes
    // the group look as if it had been reported before, so the step still returns a text but
    // leaves the index at 0.
    f->lastPlacedGroup = AppendArrivedGroup(f->arrivedGroups[0], group)->value.serial;
    f->RestartAiMove();
    int index = 0;
    EXPECT_FALSE(Step(path, count, nullptr, &index).Empty());
    EXPECT_EQ(index, 0);
}

TEST_F(AiStepTest, ScenarioOrders)
{
    // One preset order for the corps must become an order for the corps itself and for the
    // divisions below it that have a headquarters on the map, all with the same hex.
    OobOrganization* corps = f.Organization(300, FixtureRussian, LevelK, nullptr, "Corps");
    OobOrganization* a = f.Organization(310, FixtureRussian, LevelD, corps, "A");
    OobOrganization* b = f.Organization(320, FixtureRussian, LevelD, corps, "B");
    f.Organization(330, FixtureRussian, LevelD, corps, "C");  // no HQ: no order
    f.Place(Type(311, a, ClassHQ, MobilityMOT), 2, 2);
    f.Place(Type(321, b, ClassHQ, MobilityMOT), 2, 6);
    f.Place(Type(301, corps, ClassHQ, MobilityMOT), 1, 4);
    f.Place(gerInf, 15, 5);
    f->RebuildAiMaps();
    // Belongs to no order of battle the fixture knows, so its preset order finds no formation to
    // go to.
    OobOrganization stray(FixtureRussian, LevelD, nullptr);
    stray.id = 999;
    f->presetAiOrders.Append(PresetAiOrder{corps, 10, 4});
    f->presetAiOrders.Append(PresetAiOrder{ger, -1, -1});
    f->presetAiOrders.Append(PresetAiOrder{&stray, 10, 4});
    f->IssueScenarioAiOrders(0);
    // The corps entry is used up. The entry of the other side and the stray one stay, in the order
    // they were added.
    ASSERT_EQ(f->presetAiOrders.Count(), 2u);
    EXPECT_EQ(f->presetAiOrders.Head()->value.formation, ger);
    EXPECT_EQ(f->presetAiOrders.Tail()->value.formation, &stray);
    std::set<std::string> formations;
    for (const AiOrder& o : f->AiOrderListOf(0)) {
        formations.insert(o.formation->name.Std());
        EXPECT_EQ(o.objectiveX, 10);
        EXPECT_EQ(o.flags & AiOrderFromScenarioHex, AiOrderFromScenarioHex);
    }
    EXPECT_EQ(formations, (std::set<std::string>{"Corps", "A", "B"}));
}

TEST_F(AiStepTest, ASideHandedOverInAFirePhaseGetsItsPostureAtOnce)
{
    // The headquarters is on the map because a formation without one gets no order, as division C
    // shows in ScenarioOrders.
    f.Place(Type(111, div, ClassHQ, MobilityMOT), 2, 5);
    f.Place(inf, 3, 5);
    f.Place(gerInf, 15, 5);
    f->turnState.phase = OffensiveFirePhase;
    f->SetAiControl(0, false);
    EXPECT_FALSE(f->AiOrderListOf(0).Empty());
    // The other side's hand-over issues no posture: it is not to move.
    f->SetAiControl(1, false);
    EXPECT_TRUE(f->AiOrderListOf(1).Empty());
}

TEST_F(AiStepTest, ControlChangesTheStatusLine)
{
    const std::string plain = f->StatusText().Std();
    f->SetAiControl(0, false);
    EXPECT_EQ(f->StatusText().Std(), plain + " A/I Control");
    // Giving control back must undo both effects: the words in the status line and the side's
    // orders.
    f->ClearAiControl(0);
    EXPECT_EQ(f->StatusText().Std(), plain);
    EXPECT_TRUE(f->AiOrderListOf(0).Empty());
}

// ---- The saved battle ----

class AiSavedBattleTest : public ModelGlobalsTest {
protected:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        Start(battle);
    }

    // Starts the demo scenario with the same control for both sides, 1 for the computer and 0 for
    // none, and without fog of war. It returns nothing so that ASSERT_TRUE may be used in it; a
    // failure there leaves this function, not the test that called it.
    static void Start(GameState& b, std::int32_t control = 1)
    {
        b.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
        std::ifstream file(TARVEL_BUILD_DATA "/demo.scn");
        String report;
        const std::int32_t controls[2] = {control, control};
        const bool fogs[2] = {false, false};
        ASSERT_TRUE(b.StartAiForNewGame(file, controls, fogs, report, DefaultOptionalRules));
    }

    // The saved battle begins with the very text that Scenario gives, followed by the
    // computer-opponent section. The tests below cut or build files at that point.
    static std::string Saved(const GameState& b)
    {
        std::ostringstream out;
        EXPECT_TRUE(b.WriteGameState(out));
        return out.str();
    }
    static std::string Scenario(const GameState& b)
    {
        std::ostringstream out;
        EXPECT_TRUE(b.WriteScenario(out));
        return out.str();
    }
    bool Read(GameState& b, const std::string& text)
    {
        b.scenarioFolder.AssignText(TARVEL_BUILD_DATA);
        std::istringstream in(text);
        return b.ReadGameState(in, false);
    }

    GameState battle;
};

TEST_F(AiSavedBattleTest, TheControlLinesAndEmptyLists)
{
    // Clearing the control also drops side 0's orders; side 1's list is emptied by hand because
    // that side keeps its control.
    battle.ClearAiControl(0);
    battle.EmptyAiOrderList(1);
    battle.aiControl[1] = 1;
    battle.fogOfWar[1] = true;
    const std::string scenario = Scenario(battle);
    ASSERT_EQ(scenario.substr(scenario.size() - 2), "0\n");
    // The section is a line of control and fog for each side, then the number of orders of each
    // side, here 0 twice.
    EXPECT_EQ(Saved(battle), scenario + "0 0\n1 1\n0\n0\n");
    // Any fog value other than 0 sets it; written back it is 1.
    GameState copy;
    ASSERT_TRUE(Read(copy, scenario + "0 0\n1 2\n0\n0\n"));
    EXPECT_TRUE(copy.HasFogOfWar(1));
    EXPECT_EQ(Saved(copy), scenario + "0 0\n1 1\n0\n0\n");
    // A missing control line fails the read.
    GameState broken;
    EXPECT_FALSE(Read(broken, scenario + "0 0\n"));
}

TEST_F(AiSavedBattleTest, UnfitOrderRecordsAreDroppedAndTheReadGoesOn)
{
    ASSERT_FALSE(battle.AiOrderListOf(0).Empty());
    ASSERT_FALSE(battle.AiOrderListOf(1).Empty());
    const std::string saved = Saved(battle);
    const std::string scenario = Scenario(battle);
    // What remains after the scenario text is read line by line: two control lines, then for each
    // side a count and that many records of one line each.
    std::istringstream tail(saved.substr(scenario.size()));
    std::string control0, control1, line;
    std::getline(tail, control0);
    std::getline(tail, control1);
    std::vector<std::string> lists[2];
    for (auto& list : lists) {
        std::getline(tail, line);
        const int n = std::stoi(line);
        for (int i = 0; i < n; ++i) {
            std::getline(tail, line);
            list.push_back(line);
        }
    }
    // Side 0's list gets its own first record again and side 1's first one.
    std::string text = scenario + control0 + "\n" + control1 + "\n" + std::to_string(lists[0].size() + 2) + "\n";
    for (const std::string& r : lists[0]) text += r + "\n";
    // The count above was raised by 2 for these lines. The first repeats an order the list already
    // has, the second belongs to the other side. Both must be read and dropped, or side 1's count
    // would be looked for in the wrong line.
    text += lists[0].front() + "\n" + lists[1].front() + "\n";
    text += std::to_string(lists[1].size()) + "\n";
    for (const std::string& r : lists[1]) text += r + "\n";
    GameState copy;
    ASSERT_TRUE(Read(copy, text));
    // Equal text shows that neither extra record was kept and that side 1's list came through
    // whole.
    EXPECT_EQ(Saved(copy), saved);
}

// A computer side that starts its Movement phase without orders still places
// the groups that arrived for it.
TEST_F(AiSavedBattleTest, AComputerSideWithoutOrdersPlacesItsArrivedGroup)
{
    GameState b;
    Start(b, 0);
    ASSERT_TRUE(b.AdvanceGamePhase());
    ASSERT_EQ(b.turnState.phase, MovementPhase);
    const int side = b.turnState.sideToMove;
    ASSERT_TRUE(b.AiOrderListOf(side).Empty());
    // Set directly and not through SetAiControl, which would issue orders and so spoil the case
    // under test.
    b.aiControl[side] = 1;
    b.reinforcementsPending = false;
    // A group of one of the side's units, taken off its hex, back where it stood.
    Pair at{-1, -1};
    // Takes the first hex, by column and then by row, that holds a single unit of the side; both
    // loops stop once at.x is no longer -1.
    for (int x = 0; x < b.map.columns && at.x < 0; ++x)
        for (int y = 0; y < b.map.rows && at.x < 0; ++y)
            if (b.HexHolder(x, y) == side && b.HexStackCell(x, y).Count() == 1) at = Pair{x, y};
    ASSERT_NE(at.x, -1);
    UnitGroup group;
    group.column = at.x;
    group.row = at.y;
    // The copy has to be made before the stack is cleared, since it is taken from the unit in it.
    AppendUnitCopy(group.units, b.HexStackCell(at.x, at.y).Head()->value);
    b.HexStackCell(at.x, at.y).Clear();
    AppendArrivedGroup(b.arrivedGroups[side], group);
    PairList hexes;
    IntList a, c, d, e, g, h;
    // Has to make the arrived groups pending again, after the flag was set to false above. The
    // lists it fills are not looked at.
    b.StartPhaseWithAi(hexes, a, c, d, e, g, h);
    PairList path, extra;
    std::vector<int> positions;
    int count = 0, index = 0;
    Direction facing;
    const String text = b.AiMoveStep(path, positions, count, extra, index, facing);
    EXPECT_EQ(text.Std().rfind("Placing reinforcements", 0), 0u) << text.Std();
}

}  // namespace
