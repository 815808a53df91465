// The computer opponent plays whole battles for both sides while a checker
// that knows nothing of how it chooses looks at the battle after every
// action: no hex of both sides, stacking kept, no unit where it cannot be,
// strengths in range, every unit in one place and none from nowhere, paths
// of neighbouring hexes. At every phase start the saved battle must read
// back to the same text. At the end no unit may have spent four or more
// phases on movement actions that left it where it stood.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ai/AiStepMachine.h"
#include "ai/GameState.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

// Gathers everything the computer opponent reports into one text, in order of arrival, so that two
// plays of the same seed can be compared as strings.
class Transcript : public AiStepListener {
public:
    void AiMessage(const String& text) override { text_ += "A/I: " + text.Std() + "\n"; }
    void AiReport(const char* caption, const String& text) override
    {
        text_ += std::string("[") + caption + "]\n" + text.Std() + "\n";
    }
    void Line(const std::string& s) { text_ += s + "\n"; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Where every order-of-battle unit is: a hex, or a place off the map.
struct Census {
    std::map<const OobUnit*, Pair> where;  // (-1, -1) off the map
    // Holds the first offender only; later duplicates do not replace it.
    std::string duplicate;

    void Add(const OobUnit* type, Pair at)
    {
        if (!type) return;
        // emplace leaves an existing entry alone, so a second sighting fails to insert and is
        // noted as a duplicate, while the map keeps the first place.
        if (!where.emplace(type, at).second && duplicate.empty()) duplicate = type->name.Std();
    }
    void AddUnit(const Unit& unit, Pair at)
    {
        Add(unit.type, at);
        // Attached units are stored as plain integers and count as standing where their carrier
        // stands. A value that yields no type is skipped by Add.
        for (std::intptr_t value : unit.attached) Add(Unit::AttachedType(value), at);
    }
};

// Each kind of place off the map has its own negative pair: -1 for arrived groups, -2 for
// deception units, -3 for air units. After only tests for x below 0, so all of them are exempt
// from the hex rules but still count for duplicates.
Census TakeCensus(const GameState& b)
{
    Census c;
    for (int x = 0; x < b.map.columns; ++x)
        for (int y = 0; y < b.map.rows; ++y) {
            for (const Unit& unit : b.HexStackCell(x, y)) c.AddUnit(unit, Pair{x, y});
            for (const Unit& unit : b.deceptionUnits.At(x, y)) c.AddUnit(unit, Pair{-2, -2});
        }
    for (int side = 0; side < 2; ++side)
        for (const UnitGroup& group : b.arrivedGroups[side])
            for (const Unit& unit : group.units) c.AddUnit(unit, Pair{-1, -1});
    for (const Unit& unit : b.airUnits) c.AddUnit(unit, Pair{-3, -3});
    return c;
}

// Before and After enclose one action: Before records where everything stands, and After compares
// the battle with that record. Neither changes the battle. Only the record of standing units lasts
// from one action to the next.
class Checker {
public:
    explicit Checker(GameState& b) : b(b) {}

    void Before()
    {
        before = TakeCensus(b);
        // Remembers which hexes kept the limit before the action, so that a hex already over it is
        // not blamed on this action.
        within.assign(static_cast<std::size_t>(b.map.columns) * b.map.rows, false);
        for (int x = 0; x < b.map.columns; ++x)
            for (int y = 0; y < b.map.rows; ++y) within[Index(x, y)] = HexWithin(x, y, 1);
        // Taken before the action, because a group that lands may no longer be among the arrived
        // groups afterwards.
        amphibiousGroups = false;
        for (int side = 0; side < 2; ++side)
            for (const UnitGroup& group : b.arrivedGroups[side])
                if (group.flags & CarrierAmphibious) amphibiousGroups = true;
    }

    // An empty text when every rule holds.
    std::string After(const AiAction& action)
    {
        const Census after = TakeCensus(b);
        // Comes first, since for a duplicated unit the census knows only one of its places and the
        // checks below would judge just that one.
        if (!after.duplicate.empty()) return "unit in two places: " + after.duplicate;
        // rfind with position 0 tests for a prefix. The rule hangs on the wording of the action
        // text: if that text changed, lawful placements would be reported as stacking faults.
        const bool placing = action.text.Std().rfind("Placing reinforcements", 0) == 0;
        for (const auto& [type, at] : after.where) {
            const auto was = before.where.find(type);
            // Only units present now are looked up, so a unit destroyed by the action is no fault,
            // but one missing from the earlier census is.
            if (was == before.where.end()) return "unit from nowhere: " + type->name.Std();
            // Skips units off the map and units that did not move. One that came from an arrived
            // group had a negative place before, so it is checked as an arrival.
            if (at.x < 0 || was->second == at) continue;
            // A unit that came into a hex in this action.
            if (std::string why = WhereItStands(type, at); !why.empty()) return why;
            if (!b.map.IsOnMap(at.x, at.y) || b.HexTerrain(at.x, at.y) == TerrainWater) continue;
            if (within[Index(at.x, at.y)] && !HexWithin(at.x, at.y, 1)) {
                if (!placing) return "stacking exceeded at " + Text(at);
                // With a limit of 10, a landing may bring the hex to 20 but not to 21. This is
                // checked only if an amphibious group was waiting before the action.
                if (amphibiousGroups && !HexWithin(at.x, at.y, 2)) return "landing over twice the limit at " + Text(at);
            }
        }
        for (int x = 0; x < b.map.columns; ++x)
            for (int y = 0; y < b.map.rows; ++y) {
                // Nothing but placing reinforcements takes a hex over the limit,
                // whether units came in or changed where they stand.
                if (!placing && within[Index(x, y)] && b.HexTerrain(x, y) != TerrainWater && !HexWithin(x, y, 1))
                    return "stacking exceeded at " + Text(Pair{x, y});
                int side = -1;
                for (const Unit& unit : b.HexStackCell(x, y)) {
                    // Comparing each unit with the one before it is enough, as all earlier ones
                    // have already agreed.
                    if (side >= 0 && unit.UnitSide() != side) return "both sides in " + Text(Pair{x, y});
                    side = unit.UnitSide();
                    // A unit at 0 has to be gone from the stack by now, so zero counts as a fault
                    // like a negative strength.
                    if (unit.strength <= 0 || unit.strength > unit.UnitFullStrength())
                        return "strength " + std::to_string(unit.strength) + " of " + unit.type->name.Std();
                }
            }
        // Runs after the action is carried out, since staying put is seen by comparing the hex now
        // with the census from before.
        if (action.kind == AiActionKind::Movement) NoteStandingUnits(action);
        const PairList::Node* p = action.path.Head();
        bool helicopter = false;
        for (int i = 0; i < action.count && i < static_cast<int>(action.positions.size()); ++i)
            if (b.map.IsOnMap(action.hex.x, action.hex.y))
                if (const UnitNode* node = b.UnitAtStackPosition(action.hex.x, action.hex.y, action.positions[i]))
                    helicopter = helicopter || (node->value.type && node->value.type->mobility == MobilityHEL);
        for (; p && p->next; p = p->next) {
            const int d = HexDistance(p->value.x, p->value.y, p->next->value.x, p->next->value.y);
            // Neighbouring hexes are 1 apart; a helicopter found at the acting positions allows
            // steps of 2. A path of no hexes or one hex has no step and passes.
            if (d > (helicopter ? 2 : 1)) return "path jumps from " + Text(p->value) + " to " + Text(p->next->value);
        }
        return "";
    }

    // A unit that acted and stayed, in the phase of that number.
    void NotePhase(int phase) { this->phase = phase; }
    // The first unit that stood still through its actions in four or more
    // phases, or an empty text.
    std::string StalledUnit() const
    {
        for (const auto& [type, phases] : standing)
            if (phases.size() >= 4) return type->name.Std() + " in " + std::to_string(phases.size()) + " phases";
        return "";
    }

private:
    void NoteStandingUnits(const AiAction& action)
    {
        if (!b.map.IsOnMap(action.hex.x, action.hex.y)) return;
        for (int i = 0; i < action.count && i < static_cast<int>(action.positions.size()); ++i) {
            const UnitNode* node = b.UnitAtStackPosition(action.hex.x, action.hex.y, action.positions[i]);
            if (!node || !node->value.type) continue;
            const auto was = before.where.find(node->value.type);
            // The unit is at the acting hex now and was there before the action, so its movement
            // led nowhere.
            if (was != before.where.end() && was->second == action.hex) standing[node->value.type].insert(phase);
        }
    }
    // Column by column, matching the size given to within in Before: with 40 rows, (2, 5) is 2 *
    // 40 + 5 = 85.
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * b.map.rows + y; }
    bool HexWithin(int x, int y, int times) const
    {
        // Widened to 64 bits before multiplying, so a very large limit cannot overflow.
        return b.HexStackingValue(x, y, true) <= static_cast<std::int64_t>(times) * b.parameters.maxStacking;
    }
    static std::string Text(Pair h) { return "(" + std::to_string(h.x) + ", " + std::to_string(h.y) + ")"; }

    std::string WhereItStands(const OobUnit* type, Pair at) const
    {
        if (!b.map.IsOnMap(at.x, at.y)) return "unit off the map: " + type->name.Std();
        const int terrain = b.HexTerrain(at.x, at.y);
        if (terrain == TerrainImpassible || b.TestHexFlag(at.x, at.y, HexImpassable))
            return "unit on an impassable hex " + Text(at);
        // A bridge or pontoon carries any unit over water, so mobility matters only on open water.
        if (terrain != TerrainWater || b.map.IsBridgeHex(at.x, at.y) || b.HexHasPontoon(at.x, at.y)) return "";
        // Whether a helicopter is flying depends on the unit and not on its type, so the unit
        // itself has to be found in the stack.
        for (const Unit& unit : b.HexStackCell(at.x, at.y)) {
            if (unit.type != type) continue;
            if (type->mobility == MobilityNAV || type->HasFlag(OobFlagAmphibious) || type->mobility == MobilityAIR ||
                b.IsFlyingHelicopter(unit))
                return "";
            return "land unit on water at " + Text(at) + ": " + type->name.Std();
        }
        // Reached when the type is in the hex only as an attachment of another unit; it is then
        // carried, and its carrier is judged by its own entry.
        return "";
    }

    GameState& b;
    Census before;
    std::vector<bool> within;
    bool amphibiousGroups = false;
    int phase = 0;
    std::map<const OobUnit*, std::set<int>> standing;
};

// Uses EXPECT_TRUE because the fatal ASSERT macros can only be used in functions returning void.
std::string SavedText(const GameState& b)
{
    std::ostringstream out;
    EXPECT_TRUE(b.WriteGameState(out));
    return out.str();
}

struct SoakCase {
    const char* name;
    bool generated;
    // Seeds both the random numbers and the fixed clock of the play, not the generated map.
    std::uint32_t seed;
    std::uint32_t rules;
    bool fog;
};

// The generated 60 x 40 battle with headquarters, 200 units a side, written
// into a folder of the case's own (cases may run at once) as scengen writes it.
std::string WriteGeneratedBattle(const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / ("ai_soak_" + std::string(name));
    std::filesystem::create_directories(folder);
    GeneratedBattleOptions options;
    options.columns = 60;
    options.rows = 40;
    options.unitsPerSide = 200;
    // The same for every generated case, so those cases fight the same battle and differ only in
    // the seed of the play.
    options.seed = 7;
    options.hq = true;
    // The call with two arguments goes to the generator's own function, not back into this one.
    EXPECT_TRUE(WriteGeneratedBattle(folder.string(), options));
    return folder.string();
}

// The company types of one parent that may combine are of one kind, so that
// a combined unit counts for stacking as its parts did.
using GeneratedBattle = ModelGlobalsTest;

TEST_F(GeneratedBattle, OnlyTypesOfOneKindMayCombine)
{
    GameParameters battle;
    GeneratedBattleOptions options;
    options.columns = 60;
    options.rows = 40;
    options.unitsPerSide = 200;
    options.hq = true;
    GenerateBattle(battle, options);
    int pairs = 0;
    // A std::function, because the lambda has to call itself for nested organizations. Types are
    // compared only with siblings under the same parent.
    std::function<void(const OobOrganization&)> walk = [&](const OobOrganization& org) {
        for (const OobNode* a : org.children) {
            if (const OobOrganization* child = a->AsOrganization()) walk(*child);
            const OobUnit* u = a->AsUnit();
            if (!u) continue;
            EXPECT_FALSE(u->typeText.Std().empty()) << u->name.Std();
            for (const OobNode* b : org.children) {
                const OobUnit* v = b->AsUnit();
                // Each pair is met from both sides, so CanCombineWith is tried in both directions
                // and a mutual pair adds 2 to the count.
                if (!v || v == u || !u->CanCombineWith(*v)) continue;
                ++pairs;
                EXPECT_EQ(u->unitClass, v->unitClass) << u->name.Std() << " with " << v->name.Std();
                EXPECT_EQ(u->mobility, v->mobility) << u->name.Std() << " with " << v->name.Std();
            }
        }
    };
    for (const OobNode* top : battle.oob.entries)
        if (const OobOrganization* org = top->AsOrganization()) walk(*org);
    // Without any pair the comparisons above would never run and the test would pass empty.
    EXPECT_GT(pairs, 0);  // units of one kind still combine
}

class AiSoakTest : public ModelGlobalsTest, public ::testing::WithParamInterface<SoakCase> {
protected:
    // The whole battle; its transcript, or a failure.
    std::string Play(const SoakCase& c)
    {
        SetRandomSeed(c.seed);
        const std::int32_t clock = static_cast<std::int32_t>(c.seed);
        // Static, because the clock is passed as a lambda without captures, which can still read a
        // variable of static lifetime.
        static std::int32_t fixed;
        fixed = clock;
        SetRandomClock([]() -> std::int32_t { return fixed; });
        const std::string folder = c.generated ? WriteGeneratedBattle(c.name) : std::string(TARVEL_BUILD_DATA);
        std::ifstream file(folder + (c.generated ? "/gen.scn" : "/demo.scn"));
        GameState b;
        b.scenarioFolder.AssignText(folder.c_str());
        // Both sides are given to the computer.
        const std::int32_t controls[2] = {1, 1};
        const bool fogs[2] = {c.fog, c.fog};
        String report;
        EXPECT_TRUE(b.StartAiForNewGame(file, controls, fogs, report, c.rules)) << b.scenarioError.Text();
        Transcript transcript;
        AiStepMachine machine(b, &transcript);
        Checker checker(b);
        int phases = 0;
        for (;;) {
            const std::string saved = SavedText(b);
            // The copy starts from an empty state and needs the scenario folder set by hand before
            // reading. It serves the comparison only; play goes on with b.
            GameState copy;
            copy.scenarioFolder.AssignText(folder.c_str());
            std::istringstream in(saved);
            EXPECT_TRUE(copy.ReadGameState(in, false));
            EXPECT_EQ(SavedText(copy), saved) << "phase " << phases;
            // The expectation above does not stop the function, so this ends the play at the first
            // mismatch instead of failing again every phase.
            if (SavedText(copy) != saved) return transcript.Text();
            transcript.Line("=== " + b.StatusText().Std());
            checker.NotePhase(phases);
            machine.FirstAiStep();
            for (;;) {
                // Taken before the choice is made, so that anything ChooseAction itself changed
                // would also show up in After.
                checker.Before();
                AiAction action;
                const AiChoice choice = machine.ChooseAction(action);
                EXPECT_NE(choice, AiChoice::OverLimit) << "phase " << phases << " step " << machine.Step();
                // Any choice other than an action ends the phase for the machine.
                if (choice != AiChoice::Action) break;
                machine.CarryOut(action);
                // After checks the battle once the follow-up is done, so both calls count as one
                // action.
                machine.FollowUp(action);
                const std::string fault = checker.After(action);
                EXPECT_EQ(fault, "") << "phase " << phases << " step " << action.step << ": " << action.text.Std();
                if (!fault.empty()) return transcript.Text();
            }
            // False means the battle is over. Otherwise the start of the new phase may bring in
            // units, which is no fault, because the next Before takes a new census.
            if (!b.AdvanceGamePhase()) break;
            ++phases;
            PairList hexes;
            // The lists only receive the results of the phase start; the test uses nothing but the
            // returned text.
            IntList reinforced, released, supplied, restored, air, withdrawn;
            transcript.Line(b.StartPhaseWithAi(hexes, reinforced, released, supplied, restored, air, withdrawn).Std());
        }
        // Guards against a battle that ends almost at once and so would check very little.
        EXPECT_GT(phases, 10);
        EXPECT_EQ(checker.StalledUnit(), "");
        return transcript.Text();
    }
};

TEST_P(AiSoakTest, PlaysToTheEndWithinTheRules)
{
    const std::string first = Play(GetParam());
    // Only Demo1 meets both conditions. It is played a second time from the same seed and has to
    // give the same transcript to the letter, which would expose any state carried over between
    // plays.
    if (GetParam().seed == 1 && !GetParam().generated) {
        EXPECT_EQ(Play(GetParam()), first);
    }
}

// The manual fire and fog cases reuse seeds 4 and 5, so each differs from Demo4 or Demo5 in one
// setting. The names become test names, so they have to be unique and made of letters, digits or
// underscores; they also name the folders of the generated battles.
INSTANTIATE_TEST_SUITE_P(
    Battles, AiSoakTest,
    ::testing::Values(SoakCase{"Demo1", false, 1, DefaultOptionalRules, false},
                      SoakCase{"Demo2", false, 2, DefaultOptionalRules, false},
                      SoakCase{"Demo3", false, 3, DefaultOptionalRules, false},
                      SoakCase{"Demo4", false, 4, DefaultOptionalRules, false},
                      SoakCase{"Demo5", false, 5, DefaultOptionalRules, false},
                      SoakCase{"Demo6", false, 6, DefaultOptionalRules, false},
                      SoakCase{"Demo7", false, 7, DefaultOptionalRules, false},
                      SoakCase{"Demo8", false, 8, DefaultOptionalRules, false},
                      SoakCase{"Demo9", false, 9, DefaultOptionalRules, false},
                      SoakCase{"Demo10", false, 10, DefaultOptionalRules, false},
                      SoakCase{"DemoManualDefensiveFire", false, 4, DefaultOptionalRules | RuleManualDefensiveFire, false},
                      SoakCase{"DemoFog", false, 5, DefaultOptionalRules, true},
                      SoakCase{"Generated1", true, 1, DefaultOptionalRules, false},
                      SoakCase{"Generated2", true, 2, DefaultOptionalRules, false},
                      SoakCase{"Generated3", true, 3, DefaultOptionalRules, false}),
    [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.name); });

}  // namespace
