// Damaged copies of the valid fixtures fed to every battle-model reader: the
// reader may refuse them but must not crash, trip a sanitizer, take unbounded
// time or memory, or accept a battle it cannot hand back. Repeatable: the
// damage comes from fixed seeds, and a sanitizer stop prints the input.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/GameBase.h"
#include "model/MapFile.h"
#include "model/ParameterData.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/model/Mutations.h"

namespace {

using mutations::Mutator;
using mutations::Reading;
// Cases the reader took; with TARVEL_MUTATION_STATS set, printed per reader.
long long gAccepted = 0;

// Generous: a hang, not a slow run, is what these catch.
constexpr double kSecondsPerInput = 10.0;
// The largest legitimate block is a 1000 x 1000 grid of hex records.
constexpr std::size_t kLargestBlock = std::size_t(128) << 20;

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Fixtures(const std::string& folder, const std::vector<std::string>& names)
{
    std::vector<std::string> texts;
    for (const std::string& name : names) {
        texts.push_back(ReadText(std::string(TARVEL_TEST_DATA) + "/" + folder + "/" + name));
        EXPECT_FALSE(texts.back().empty()) << name;
    }
    return texts;
}

// Every seed cut at each line start, with each line deleted and with each
// line doubled; then `randomCases` copies with one to three random damages.
// `read` returns an empty text when the case holds, else what went wrong.
void ForEachDamaged(const char* reader, const std::vector<std::string>& seeds, int randomCases,
                    std::uint32_t seed, const std::function<std::string(const std::string&)>& read)
{
    Mutator mutator(seed);
    long long number = 0;
    int failures = 0;
    // Runs one input and files at most one fault for it. What read reports comes first; the time
    // and block limits are looked at only when it reports nothing.
    auto run = [&](const std::string& input) {
        const auto start = std::chrono::steady_clock::now();
        std::string fault;
        std::size_t largest = 0;
        {
            // The Reading spans the call alone, so building the failure message below is not part
            // of what it watches. Largest has to be asked before this scope closes.
            Reading reading(reader, input, number);
            fault = read(input);
            largest = reading.Largest();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (fault.empty() && seconds > kSecondsPerInput) fault = "took " + std::to_string(seconds) + " s";
        if (fault.empty() && largest > kLargestBlock) fault = "allocated a block of " + std::to_string(largest);
        if (!fault.empty() && ++failures <= 5)
            ADD_FAILURE() << reader << " case " << number << ": " << fault << "\n---- input ----\n" << input
                          << "\n---- end ----";
        ++number;
    };

    long long seedsAccepted = 0;
    for (const std::string& text : seeds) {
        const long long before = gAccepted;
        // The undamaged seed runs first and its acceptance is tallied apart, for the check at the
        // end that some damaged copy was taken too. A seed with 10 line starts makes 1 + 3 * 10 =
        // 31 cases.
        run(text);
        seedsAccepted += gAccepted - before;
        const auto starts = Mutator::LineStarts(text);
        for (std::size_t line = 0; line < starts.size(); ++line) {
            run(text.substr(0, starts[line]));
            run(Mutator::WithoutLine(text, line));
            run(Mutator::WithLineTwice(text, line));
        }
    }
    for (int i = 0; i < randomCases; ++i) {
        // The choice of seed, the number of damages and the damages themselves come from one
        // Mutator in this order. Changing the order or the seed list gives other inputs under the
        // same case numbers.
        std::string input = seeds[mutator.Below(static_cast<std::uint32_t>(seeds.size()))];
        const std::uint32_t damages = 1 + mutator.Below(3);
        for (std::uint32_t d = 0; d < damages; ++d)
            input = mutator.MutateText(input);
        run(input);
    }
    if (std::getenv("TARVEL_MUTATION_STATS")) std::printf("%s: %lld cases, %lld accepted\n", reader, number, gAccepted);
    // A reader that refused every damaged input would pass the checks above
    // without running any of them on what it read.
    EXPECT_GT(gAccepted - seedsAccepted, 0) << reader << ": no damaged input was accepted";
    // Some tests call this function several times, and the next reader must not inherit this one's
    // count.
    gAccepted = 0;
}

// Where a reader opens files named by the file (a section map names its
// master), relative to the current folder.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : saved(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // Runs on each way out of the test, including a failed ASSERT. The current folder belongs to
    // the whole process, so leaving it changed would mislead later code that uses relative paths.
    ~InFolder() { std::filesystem::current_path(saved); }

private:
    std::filesystem::path saved;
};

std::string UntypedUnitIn(const UnitList& list, const char* where)
{
    for (const Unit& unit : list)
        if (!unit.type) return std::string("a unit without a type in ") + where;
    return "";
}

std::string UntypedUnitIn(const UnitGroup& group, const char* where) { return UntypedUnitIn(group.units, where); }

// Every unit the battle holds names its unit entry.
std::string UntypedUnit(const GameBase& b)
{
    std::string fault;
    auto check = [&](const std::string& f) {
        if (fault.empty()) fault = f;
    };
    for (const UnitList& stack : b.unitStacks.cells) check(UntypedUnitIn(stack, "a hex stack"));
    for (const UnitList& stack : b.deceptionUnits.cells) check(UntypedUnitIn(stack, "a deception stack"));
    check(UntypedUnitIn(b.removedUnits, "the removed units"));
    check(UntypedUnitIn(b.eliminatedUnits, "the eliminated units"));
    check(UntypedUnitIn(b.airUnits, "the air units"));
    for (const Reinforcement& r : b.reinforcements) check(UntypedUnitIn(r.group, "a reinforcement"));
    for (const UnitGroup& g : b.arrivedGroups[0]) check(UntypedUnitIn(g, "an arrived group"));
    for (const UnitGroup& g : b.arrivedGroups[1]) check(UntypedUnitIn(g, "an arrived group"));
    for (const Strategy& s : b.strategies)
        for (const Operation& o : s.operations)
            for (const Reinforcement& r : o.reinforcements) check(UntypedUnitIn(r.group, "a strategy"));
    return fault;
}

std::unique_ptr<GameBase> NewBattle(const std::string& folder = TARVEL_TEST_DATA)
{
    auto b = std::make_unique<GameBase>();
    // Set before the battle is read: the data files of the scenario are looked up in this folder,
    // which is how the test over damaged data files puts its own copies in front of the reader.
    b->scenarioFolder.AssignText(folder.c_str());
    return b;
}

// What a battle accepted from a file or a peer holds must save and read back.
std::string SavedBattleReadsBack(const GameBase& b, const std::string& folder = TARVEL_TEST_DATA)
{
    // Compares no contents: the copy has only to be accepted by the reader. It must get the folder
    // of the original battle, or it would be read over different data files. A battle that cannot
    // be written is a fault here, whereas the map and order-of-battle tests let a failed write
    // pass.
    std::ostringstream out;
    if (!b.WriteScenario(out)) return "accepted a battle that does not write";
    auto again = NewBattle(folder);
    std::istringstream back(out.str());
    if (!again->ReadScenario(back, false))
        return "accepted a battle that does not read back (" + std::string(again->scenarioError.Text()) + "):\n" +
               out.str();
    return "";
}

// What a read battle is used for first: the status line, the strength
// totals, the hex queries of the map view, and a day's turn start. Then the
// battle must still save and read back.
std::string PlayTurnStart(GameBase& b, const std::string& folder = TARVEL_TEST_DATA)
{
    (void)b.StatusText();
    (void)b.OrganizationStrengths();
    // The results are thrown away; what counts is that the queries get through each hex of an
    // accepted battle without a crash or a sanitizer stop.
    for (int x = 0; x < b.map.columns; ++x)
        for (int y = 0; y < b.map.rows; ++y) {
            (void)b.HexHolder(x, y);
            (void)b.HexSpotState(x, y);
            (void)b.UsedUnitPositions(x, y);
            (void)b.HexInContact(x, y);
            (void)b.HexUnitsVisible(x, y);
        }
    // Two turns twelve hours apart, the first flagged as midnight and the second not, so that both
    // values of the flag are run. The lists start empty for each turn.
    for (bool midnight : {true, false}) {
        IntList reinforced, released, supplied, withdrawn;
        PairList hexes;
        (void)b.NewTurnEvents(midnight, reinforced, released, supplied, withdrawn, hexes);
        b.ChangeVisibility();
        b.turnState.date.AddHours(12);
    }
    if (std::string fault = UntypedUnit(b); !fault.empty()) return "after a turn start, " + fault;
    return SavedBattleReadsBack(b, folder);
}

class ReaderRobustnessTest : public ModelGlobalsTest {};

TEST_F(ReaderRobustnessTest, MapReader)
{
    const auto seeds = Fixtures("maps", {"small.map", "small_section.map", "bad_block.map", "truncated.map"});
    // Entered after Fixtures has loaded the seeds, so a relative test data path is still resolved
    // from the starting folder.
    InFolder folder(std::string(TARVEL_TEST_DATA) + "/maps");
    ForEachDamaged("map", seeds, 3000, 51001, [](const std::string& text) -> std::string {
        HexMap map;
        std::istringstream in(text);
        // A refusal is a good outcome here. Only an accepted input raises gAccepted, which
        // ForEachDamaged needs for its final check.
        if (!map.ReadMap(in)) return "";
        ++gAccepted;
        if (map.columns < 1 || map.rows < 1 || map.columns > kMaxMapSize || map.rows > kMaxMapSize)
            return "accepted a map of " + std::to_string(map.columns) + " x " + std::to_string(map.rows);
        // What was accepted must save and read back (the editor saves maps).
        std::ostringstream out;
        if (!WriteMapFile(map, out)) return "";
        HexMap again;
        std::istringstream back(out.str());
        if (!again.ReadMap(back)) return "accepted a map that does not read back:\n" + out.str();
        return "";
    });
}

TEST_F(ReaderRobustnessTest, OrderOfBattleReader)
{
    const auto seeds = Fixtures("oob", {"full.oob", "cut_last_unit.oob", "unknown_class.oob"});
    ForEachDamaged("oob", seeds, 2000, 51002, [](const std::string& text) -> std::string {
        OrderOfBattle oob;
        std::istringstream in(text);
        if (!oob.ReadOrderOfBattle(in)) return "";
        ++gAccepted;
        std::ostringstream out;
        // A refusal to write passes; what fails the case is text that the writer produced and the
        // reader then turns down.
        if (!oob.WriteOrderOfBattle(out)) return "";
        OrderOfBattle again;
        std::istringstream back(out.str());
        if (!again.ReadOrderOfBattle(back)) return "accepted an order of battle that does not read back:\n" + out.str();
        return "";
    });
}

TEST_F(ReaderRobustnessTest, ParameterDataReader)
{
    const auto seeds = Fixtures("pdt", {"ordinal-v10.pdt", "version2.pdt", "version11.pdt", "truncated.pdt"});
    ForEachDamaged("pdt", seeds, 2000, 51003, [](const std::string& text) -> std::string {
        ParameterData data;
        std::istringstream in(text);
        if (!data.ReadParameterData(in)) return "";
        ++gAccepted;
        // The reader may keep a default in place of a bad divisor, but then it has to return
        // false; once it has returned true, the values themselves must be in range.
        if (data.roadStacking < ParameterData::MinRoadStacking || data.maxStacking < ParameterData::MinMaxStacking ||
            data.rangeEffect < ParameterData::MinRangeEffect || data.rangeEffect > ParameterData::MaxRangeEffect)
            return "accepted a divisor outside its range";
        return "";
    });
}

TEST_F(ReaderRobustnessTest, ScenarioReader)
{
    const auto seeds = Fixtures("scn", {"canonical.scn", "version1.scn", "version5.scn", "bad_unit.scn"});
    long long n = 0;
    ForEachDamaged("scenario", seeds, 800, 51004, [&n](const std::string& text) -> std::string {
        auto b = NewBattle();
        std::istringstream in(text);
        // Both ways in: the editor's read and the read for play.
        const bool forPlay = (n++ % 2) == 1;
        const bool ok = forPlay ? b->LoadScenarioForPlay(in, 0) : b->ReadScenario(in, false);
        if (!ok) {
            // The editor's read must say why it refuses; a refusal by the read for play is let
            // through without a reason.
            if (b->scenarioError.Empty() && !forPlay) return "refused with no reason";
            return "";
        }
        ++gAccepted;
        if (std::string fault = UntypedUnit(*b); !fault.empty()) return fault;
        if (std::string fault = SavedBattleReadsBack(*b); !fault.empty()) return fault;
        // Comes last because it changes the battle: the save above has to be made from the battle
        // as it was read.
        return PlayTurnStart(*b);
    });
}

// The scenario read over damaged data files: what the map and order-of-battle
// readers accept, the scenario's records must survive (or refuse) safely.
TEST_F(ReaderRobustnessTest, ScenarioOverDamagedDataFiles)
{
    namespace fs = std::filesystem;
    const fs::path data(TARVEL_TEST_DATA);
    // The process id keeps test processes that run side by side out of each other's files, and the
    // removal below clears what an earlier run with the same id may have left.
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("tarvel-reader-robustness-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    for (const char* sub : {"maps", "oob", "pdt"}) fs::create_directories(folder / sub);
    for (const char* file : {"maps/small.map", "oob/full.oob", "pdt/ordinal-v10.pdt"})
        fs::copy_file(data / file, folder / file);
    const std::string scenario = ReadText((data / "scn/canonical.scn").string());

    auto readOver = [&](const char* file) {
        // file is copied because it is a parameter of readOver and gone when the returned lambda
        // runs; the other names refer to locals of the test, which outlive it.
        return [&, file](const std::string& text) -> std::string {
            {
                // Closing the stream at the end of this block flushes the damaged text before the
                // scenario read opens the file.
                std::ofstream out(folder / file, std::ios::binary | std::ios::trunc);
                out << text;
            }
            auto b = NewBattle(folder.string());
            std::istringstream in(scenario);
            if (!b->ReadScenario(in, false)) return "";
            ++gAccepted;
            if (std::string fault = UntypedUnit(*b); !fault.empty()) return fault;
            if (std::string fault = SavedBattleReadsBack(*b, folder.string()); !fault.empty()) return fault;
            return PlayTurnStart(*b, folder.string());
        };
    };
    ForEachDamaged("scenario over an order of battle", Fixtures("oob", {"full.oob"}), 150, 51007,
                   readOver("oob/full.oob"));
    // The last damaged order of battle is still in the folder. Without the intact copy the map
    // cases would run over two damaged files at once; copy_file fails on an existing target unless
    // told to overwrite.
    fs::copy_file(data / "oob/full.oob", folder / "oob/full.oob", fs::copy_options::overwrite_existing);
    ForEachDamaged("scenario over a map", Fixtures("maps", {"small.map"}), 150, 51008,
                   readOver("maps/small.map"));
    fs::remove_all(folder);
}

TEST_F(ReaderRobustnessTest, WeatherTable)
{
    // Mixes what the reader has to cope with: a comment line, both kinds of line ends, words after
    // the last number, and a row with three numbers after the date where the complete ones have
    // seven. The date asked for below, 1 January 1945, lies between the rows of 1942 and the one
    // of 1950.
    const std::string table = "; day month year p0..p4 min max\r\n"
                              "1 7 1942 100 0 0 0 0 2 6\r\n"
                              "12 7 1942 0 100 0 0 0 3 7 trailing words\r\n"
                              "13 7 1942 0 0 100\n"
                              "13 7 1942 0 0 0 100 0 4 8\n"
                              "1 1 1950 0 0 0 0 100 1 1\n";
    GameBase b;
    ForEachDamaged("weather table", {table}, 1500, 51009, [&b](const std::string& text) -> std::string {
        std::istringstream in(text);
        std::int32_t p[5] = {0, 0, 0, 0, 0};
        std::int32_t lo = 0, hi = 0;
        if (GameBase::ReadWeatherTableStream(in, DateTime{1945, 1, 1, 0}, p, lo, hi) != 1) return "";
        ++gAccepted;
        if (lo < 1 || lo > hi) return "visibility bounds " + std::to_string(lo) + ".." + std::to_string(hi);
        b.conditions = ConditionsNormal;
        b.PickConditions(p);
        if (b.conditions < ConditionsNormal || b.conditions > ConditionsFrozen) return "conditions out of range";
        return "";
    });
}

TEST_F(ReaderRobustnessTest, HexStateAndSideTallyRecords)
{
    auto sender = NewBattle();
    {
        std::istringstream in(ReadText(std::string(TARVEL_TEST_DATA) + "/scn/canonical.scn"));
        ASSERT_TRUE(sender->ReadScenario(in, false)) << sender->scenarioError;
    }
    // One record for each hex that holds something, and the tallies.
    std::vector<std::string> seeds;
    std::vector<Pair> hexes;
    for (int x = 0; x < sender->map.columns; ++x)
        for (int y = 0; y < sender->map.rows; ++y)
            if (!sender->unitStacks.At(x, y).Empty() || !sender->deceptionUnits.At(x, y).Empty()) {
                std::ostringstream out;
                sender->WriteHexState(out, Pair{x, y});
                seeds.push_back(out.str());
                hexes.push_back(Pair{x, y});
            }
    ASSERT_FALSE(seeds.empty());
    std::ostringstream tallies;
    sender->WriteSideTallies(tallies);

    // One receiver takes the records of all cases in turn, so accepted hex states build up and a
    // late fault may depend on earlier cases.
    auto receiver = NewBattle();
    {
        std::istringstream in(ReadText(std::string(TARVEL_TEST_DATA) + "/scn/canonical.scn"));
        ASSERT_TRUE(receiver->ReadScenario(in, false));
    }
    long long n = 0;
    ForEachDamaged("hex state", seeds, 2000, 51005, [&](const std::string& text) -> std::string {
        // The hex goes by case number and not by record, so a record can be read into a hex it was
        // not written for: with 3 hexes, case 4 uses hexes[1]. n has already grown when the flag
        // below is worked out, so case 0 passes false.
        const Pair hex = hexes[static_cast<std::size_t>(n++) % hexes.size()];
        std::istringstream in(text);
        // A refused record may have changed the receiver before the damage was met, so the units
        // are checked on this path too.
        if (!receiver->ReadHexState(in, hex, n % 2 == 0)) return UntypedUnit(*receiver);
        ++gAccepted;
        if (std::string fault = UntypedUnit(*receiver); !fault.empty()) return fault;
        return SavedBattleReadsBack(*receiver);
    });
    ForEachDamaged("side tallies", {tallies.str()}, 1000, 51006, [&](const std::string& text) -> std::string {
        std::istringstream in(text);
        if (!receiver->ReadSideTallies(in)) return "";
        ++gAccepted;
        return SavedBattleReadsBack(*receiver);
    });
}

}  // namespace
