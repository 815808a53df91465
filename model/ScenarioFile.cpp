// The scenario file ("*.scn"), also the first part of every saved battle: a
// 15-line header, then one record per line, each led by its section number,
// then the end marker "0". Whatever follows the end marker belongs to the
// caller (the editor's trailer, a saved battle's computer-opponent section).
//
// The text may come from a damaged file or a peer: every number is checked
// against the stream, every hex against the map, every named entry against
// the order of battle, and anything but a complete record, the end marker or
// a clean end of the text fails the read.

#include <cctype>
#include <istream>
#include <ostream>

#include "model/DataFilePath.h"
#include "model/GameBase.h"
#include "model/MapFile.h"
#include "model/Sides.h"

namespace {

// Serves three places: the highest version ReadScenarioHeader accepts, the number
// WriteScenarioHeader writes and the value fileVersion takes on an upgrade. Raising it means
// changing the written layout and the reader's version tests with it.
constexpr std::int32_t kNewestScenarioVersion = 12;
// Must equal the last enumerator below; ReadScenarioSections refuses a higher number before the
// switch is reached.
constexpr int kSectionCount = 27;

// Section numbers.
enum Section : int {
    // The rest count up by one from here, so SectionHexCounters is 5 and SectionStrategies 27. The
    // numbers are stored in files: a new section goes at the end, since one put in the middle
    // would shift the meaning of those after it.
    SectionUnitsOnMap = 1,
    SectionReinforcements,
    SectionReleases,
    SectionArrivedGroups,
    SectionHexCounters,
    SectionObjectives,
    SectionSpotStates,
    SectionRemovedUnits,
    SectionEliminatedUnits,
    SectionHexFlags,
    SectionAirUnits,
    SectionSupplySources,
    SectionBridgeDamage,
    SectionAirChanges,
    SectionCorpsAttachments,
    SectionSupplyVariations,
    SectionWithdrawals,
    SectionPresetAiOrders,
    SectionAntiTankDitches,
    SectionSamSites,
    SectionFiredStrength,
    SectionDeceptionUnits,
    SectionAiBridgeOrders,
    SectionDeceptionHexes,
    SectionBridgeCountdowns,
    SectionAirStrikes,
    SectionStrategies,
};

enum class Lead { Number, End, Damaged };

// The next section number; End at a clean end of the text (nothing but
// white space left).
Lead ReadSectionNumber(std::istream& stream, int& n)
{
    // Tests for a failed stream, not for end of file: a last record whose final number touches the
    // end of the text sets only eofbit and still leads to End below.
    if (!stream) return Lead::Damaged;
    // An int rather than a char, so that the end-of-file value stays distinct from a byte 0xFF and
    // isspace gets a non-negative argument.
    int c;
    while ((c = stream.peek()) != std::char_traits<char>::eof() && std::isspace(c)) stream.get();
    if (c == std::char_traits<char>::eof()) return Lead::End;
    if (!(stream >> n)) return Lead::Damaged;
    return Lead::Number;
}

// Reads the values left to right. After a failure the stream refuses the remaining ones, which
// keep their old contents, so one test at the end covers the whole list.
template <typename... T>
bool ReadInts(std::istream& stream, T&... values)
{
    (stream >> ... >> values);
    return !stream.fail();
}

// A fixed arrival location, or none (-1, -1).
bool GroupLocationValid(const UnitGroup& group, const HexMap& map)
{
    // Both must be -1: (-1, 5) does not count as none and goes on to the map test.
    if (group.column == -1 && group.row == -1) return true;
    return map.IsOnMap(group.column, group.row);
}

bool StrategyHexesValid(const Strategy& strategy, const HexMap& map)
{
    for (const Operation& operation : strategy.operations)
        for (const Reinforcement& r : operation.reinforcements)
            if (!GroupLocationValid(r.group, map)) return false;
    return true;
}

}  // namespace

bool GameBase::FailScenario(const char* text)
{
    scenarioError.AssignText(text);
    return false;
}

std::string GameBase::ReadFailureText() const
{
    // -1 stands for no unread data file. This test comes first because ReadScenarioHeader also
    // sets scenarioError when a load fails, and the file's name tells more than that text.
    if (unreadDataFile >= 0 && unreadDataFile <= 2) {
        const char* kinds[3] = {"map", "order-of-battle", "parameter-data"};
        const String* names[3] = {&mapFileName, &oobFileName, &parameterFileName};
        return std::string("The ") + kinds[unreadDataFile] + " file \"" + names[unreadDataFile]->Std() +
               "\" cannot be opened or read.";
    }
    if (scenarioError.Empty()) return "";
    return "(" + scenarioError.Std() + ")";
}

bool GameBase::DataFilePath(const String& name, String& path) const
{
    return ResolveDataFilePath(name, scenarioFolder, path);
}

// ---- Loss tallies ----

void GameBase::WriteLossTallies(std::ostream& stream) const
{
    // Two lines per side, points and then point values, though the arrays are indexed by category
    // first and side second. ReadLossTallies relies on this order.
    for (int side = 0; side < 2; ++side) {
        for (int c = 0; c < TargetCategoryCount; ++c) stream << (c ? " " : "") << pointsLost[c][side];
        stream << '\n';
        for (int c = 0; c < TargetCategoryCount; ++c) stream << (c ? " " : "") << pointValueLost[c][side];
        stream << '\n';
    }
}

bool GameBase::ReadLossTallies(std::istream& stream)
{
    // Version 1 has one category fewer; the last one keeps what ResetScenario left. fileVersion
    // must therefore be set before this is called, as ReadScenarioHeader does.
    const int perLine = fileVersion == 1 ? TargetCategoryCount - 1 : TargetCategoryCount;
    for (int side = 0; side < 2; ++side) {
        for (int c = 0; c < perLine; ++c) stream >> pointsLost[c][side];
        for (int c = 0; c < perLine; ++c) stream >> pointValueLost[c][side];
    }
    return !stream.fail();
}

// ---- Header ----

bool GameBase::ReadScenarioHeader(std::istream& stream)
{
    ResetScenario();
    // The old error text and unread-file index are cleared at the start, so that ReadFailureText
    // cannot report the failure of an earlier read.
    scenarioError.AssignText("");
    unreadDataFile = -1;

    std::int32_t version = 0;
    if (!(stream >> version) || version < 1 || version > kNewestScenarioVersion)
        return FailScenario("header: the file version is not 1 to 12");
    fileVersion = version;
    // Extraction stops behind the last digit, so the rest of the line has to go before ReadLine,
    // or the title would be that remainder.
    SkipLine(stream);

    title.ReadLine(stream);
    for (char* p = title.MutableText(); *p; ++p)
        if (*p == '|') *p = ' ';

    turnState.ReadTurnState(stream);
    if (stream.fail()) return FailScenario("header: the turn line does not read");

    // The result is ignored: a failure stays in the stream, the reads after it do nothing, and the
    // fail() test below catches all of them.
    ReadInts(stream, victoryLevels[0], victoryLevels[1], victoryLevels[2], victoryLevels[3]);
    std::int32_t side = 0;
    std::int32_t rules = 0;
    ReadInts(stream, side, rules, supplyLevel[0], supplyLevel[1]);
    // The line holds 4 numbers up to version 4, 6 in version 5, 8 in versions 6 to 9 and 10 from
    // version 10. A pair that is not in the file keeps its value from ResetScenario.
    if (version >= 5) ReadInts(stream, guidedMissileExperience[0], guidedMissileExperience[1]);
    if (version >= 6) ReadInts(stream, chemicalLimit[0], chemicalLimit[1]);
    if (version >= 10) ReadInts(stream, artilleryMineLimit[0], artilleryMineLimit[1]);
    if (stream.fail()) return FailScenario("header: the side and rules line does not read");
    firstSide = side;
    // WriteScenarioHeader writes the flags as a signed number, so they are read signed and turned
    // back here: with the top bit alone set, the file has -2147483648 and this gives 0x80000000.
    optionalRules = static_cast<std::uint32_t>(rules);

    if (!ReadInts(stream, minVisibility, maxVisibility, visibility, visibilityTrend, sideAdvantage, bestConditions,
                  worstConditions, conditions))
        return FailScenario("header: the visibility, advantage or ground conditions do not read");
    // The rule tables are indexed by ground conditions.
    for (std::int32_t value : {bestConditions, worstConditions, conditions})
        if (value < ConditionsNormal || value > ConditionsFrozen)
            return FailScenario("header: ground conditions are not 0 to 4");

    if (!ReadLossTallies(stream)) return FailScenario("header: the loss tallies do not read");

    SkipLine(stream);
    mapFileName.ReadLine(stream);
    oobFileName.ReadLine(stream);
    parameterFileName.ReadLine(stream);
    if (stream.fail()) return FailScenario("header: the data-file names do not read");

    // The layers open the files by name: hand them the paths found on disk
    // for the duration of the load, and keep the names as the file has them.
    String* names[3] = {&mapFileName, &oobFileName, &parameterFileName};
    String stored[3] = {mapFileName, oobFileName, parameterFileName};
    for (String* name : names) {
        String path;
        if (!DataFilePath(*name, path)) return FailScenario("header: a data-file name leaves the scenario's folders");
        *name = path;
    }
    // The section reader checks hexes against the map and looks ids up in the order of battle, so
    // both have to be in place before the first record.
    const bool loaded = LoadDataFiles();
    // Restored before the result is tested, so that after a failed load ReadFailureText quotes the
    // scenario's own names and not the disk paths.
    for (int i = 0; i < 3; ++i) *names[i] = stored[i];
    if (!loaded) return FailScenario("header: a data file cannot be opened or read");
    return true;
}

void GameBase::WriteScenarioHeader(std::ostream& stream) const
{
    // The layout below is version 12's, so that is the version it carries.
    stream << kNewestScenarioVersion << '\n';
    // The fifteen lines are the version, title, turn, victory levels, side and rules, visibility,
    // advantage, conditions, four of tallies and three file names. The reader takes the plain
    // numbers across line breaks, but the title and the names need a line each.
    title.WriteLine(stream);
    turnState.WriteTurnState(stream);
    stream << '\n';
    stream << victoryLevels[0] << ' ' << victoryLevels[1] << ' ' << victoryLevels[2] << ' ' << victoryLevels[3]
           << '\n';
    stream << firstSide << ' ' << static_cast<std::int32_t>(optionalRules) << ' ' << supplyLevel[0] << ' '
           << supplyLevel[1] << ' ' << guidedMissileExperience[0] << ' ' << guidedMissileExperience[1] << ' '
           << chemicalLimit[0] << ' ' << chemicalLimit[1] << ' ' << artilleryMineLimit[0] << ' '
           << artilleryMineLimit[1] << '\n';
    stream << minVisibility << ' ' << maxVisibility << ' ' << visibility << ' ' << visibilityTrend << '\n';
    stream << sideAdvantage << '\n';
    stream << bestConditions << ' ' << worstConditions << ' ' << conditions << '\n';
    WriteLossTallies(stream);
    mapFileName.WriteLine(stream);
    oobFileName.WriteLine(stream);
    parameterFileName.WriteLine(stream);
}

// ---- Reading ----

bool GameBase::ReadScenario(std::istream& stream, bool upgrade)
{
    return ReadScenarioSections(stream, upgrade, nullptr);
}

bool GameBase::LoadScenarioForPlay(std::istream& stream, std::uint32_t rules)
{
    // The player's rules are in force while the units are read, so that a
    // rule that acts on units as they are read (no low fuel effects) is the
    // player's choice and not the scenario's.
    const bool result = ReadScenarioSections(stream, true, &rules);
    // Set again because a header failure returns before ReadScenarioSections has applied the
    // rules. The steps from here on run after a failed read too; the result is only passed on at
    // the end.
    optionalRules = rules;
    FreeUnitList(removedUnits);
    FreeUnitList(eliminatedUnits);
    ApplyDueAirChanges();
    CheckSupplyUnitsRule();
    return result;
}

bool GameBase::ReadScenarioSections(std::istream& stream, bool upgrade, const std::uint32_t* playerRules)
{
    if (!ReadScenarioHeader(stream)) return false;
    // Comes after the header, which overwrites optionalRules with the file's, and before the first
    // unit, whose low-fuel status depends on them.
    if (playerRules) optionalRules = *playerRules;
    // The records name order-of-battle ids; the entries stay the same while they are read.
    struct IdIndex {
        OrderOfBattle& oob;
        // Built after the header, since that loads the order of battle. The destructor drops the
        // index on each way out of the loop, failures included.
        explicit IdIndex(OrderOfBattle& o) : oob(o) { oob.IndexOobIds(); }
        ~IdIndex() { oob.DropOobIdIndex(); }
    } index(oob);
    for (;;) {
        int n = 0;
        const Lead lead = ReadSectionNumber(stream, n);
        if (lead == Lead::Damaged) return FailScenario("a line does not start with a section number");
        // A 0 and a clean end both finish the read. After a 0 the stream stands just behind the
        // digit, so the caller's part begins with the rest of that line.
        if (lead == Lead::End || n == 0) {
            // Raised only after the last record, because ReadSupplyVariation is handed fileVersion
            // and needs the version the text was written in.
            if (upgrade) fileVersion = kNewestScenarioVersion;
            return true;
        }
        if (n < 1 || n > kSectionCount) return FailScenario("a section number is not 0 to 27");
        if (!ReadScenarioSection(stream, n)) return false;
    }
}

bool GameBase::ReadScenarioSection(std::istream& stream, int section)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The map is asked only once both numbers have been read. x and y then index the grids, so
    // each At(x, y) in the cases below stands behind a readHex call.
    auto readHex = [&]() { return ReadInts(stream, x, y) && map.IsOnMap(x, y); };

    switch (section) {
    case SectionUnitsOnMap:
    case SectionDeceptionUnits: {
        if (!readHex()) return FailScenario("units on the map: a hex is off the map or does not read");
        Unit unit;
        // A unit can read correctly and still have an id that names no entry; its type is then
        // null and the unit is refused.
        if (!unit.ReadUnit(stream, oob) || !unit.type)
            return FailScenario("units on the map: a unit does not read or names no unit entry");
        if (section == SectionUnitsOnMap) {
            // Goes by optionalRules as they stand at this moment, hence the order in
            // ReadScenarioSections. Deception units keep the status.
            if (RuleIsOn(RuleNoLowFuelEffects)) unit.ClearStatus(StatusLowFuel);
            AppendUnitCopy(unitStacks.At(x, y), unit);
        } else {
            AppendUnitCopy(deceptionUnits.At(x, y), unit);
        }
        return true;
    }
    case SectionReinforcements: {
        Reinforcement record;
        if (!record.ReadReinforcement(stream, oob)) return FailScenario("reinforcements: a record does not read");
        if (!GroupLocationValid(record.group, map)) return FailScenario("reinforcements: a location is off the map");
        // A group without units is dropped only after its record has been read in full, so the
        // next record still starts at the right place.
        if (!record.group.units.Empty()) AppendReinforcement(reinforcements, record);
        return true;
    }
    case SectionReleases: {
        Release record;
        if (!record.ReadRelease(stream, oob)) return FailScenario("releases: a record does not read");
        AppendRelease(releases, record);
        return true;
    }
    case SectionArrivedGroups: {
        std::int32_t side = -1;
        // The side indexes arrivedGroups below, so other values must not get past this test.
        if (!ReadInts(stream, side) || (side != 0 && side != 1))
            return FailScenario("arrived groups: the side is not 0 or 1");
        UnitGroup group;
        if (!group.ReadUnitGroup(stream, oob)) return FailScenario("arrived groups: a group does not read");
        if (!GroupLocationValid(group, map)) return FailScenario("arrived groups: a location is off the map");
        if (!group.units.Empty()) AppendArrivedGroup(arrivedGroups[side], group);
        return true;
    }
    case SectionHexCounters:
    case SectionFiredStrength:
    case SectionAirStrikes: {
        std::int32_t value = 0;
        if (!readHex() || !ReadInts(stream, value)) return FailScenario("a hex value record does not read");
        HexGrid<std::int32_t>& grid =
            section == SectionHexCounters ? hexCounters : (section == SectionFiredStrength ? firedStrength : airStrikes);
        // A plain assignment, so a later record for the same hex wins: "5 3 4 10" followed by "5 3
        // 4 20" leaves the counter 20 at (3, 4).
        grid.At(x, y) = value;
        return true;
    }
    case SectionObjectives: {
        std::int32_t value = 0;
        String word;
        if (!readHex() || !ReadInts(stream, value)) return FailScenario("objectives: a record does not read");
        word.ReadWord(stream);
        if (stream.fail()) return FailScenario("objectives: a record does not read");
        // A negative index stands both for the word "X" and for an unknown name; the test below
        // looks at the word again to tell them apart.
        const int nation = word == "X" ? -1 : NationIndex(word.Text());
        if (nation < 0 && word != "X") return FailScenario("objectives: a nation name is unknown");
        objectives.At(x, y) = ObjectiveCell{value, nation};
        return true;
    }
    case SectionSpotStates:
    case SectionBridgeCountdowns: {
        std::int32_t side = 0;
        std::int32_t value = 0;
        if (!readHex() || !ReadInts(stream, side, value)) return FailScenario("a per-side hex record does not read");
        // For spot states a side other than 0 counts as 1: a record with side 7 goes to the second
        // grid. Bridge countdowns hand the side on as read.
        if (section == SectionSpotStates)
            spotState[side == 0 ? 0 : 1].At(x, y) = value;
        else
            SetBridgeCountdown(x, y, side, value);
        return true;
    }
    case SectionRemovedUnits:
    case SectionEliminatedUnits:
    case SectionAirUnits: {
        Unit unit;
        if (!unit.ReadUnit(stream, oob) || !unit.type)
            return FailScenario("unit lists: a unit does not read or names no unit entry");
        UnitList& list =
            section == SectionRemovedUnits ? removedUnits : (section == SectionEliminatedUnits ? eliminatedUnits : airUnits);
        AppendUnitCopy(list, unit);
        return true;
    }
    case SectionHexFlags: {
        std::uint32_t flags = 0;
        if (!readHex() || !ReadInts(stream, flags)) return FailScenario("hex flags: a record does not read");
        // Fortifications exclude mines and obstacles: a record that has both keeps the
        // fortifications and loses the others.
        if (flags & HexFortifications) flags &= ~static_cast<std::uint32_t>(HexMinesOrObstacles);
        hexFlags.At(x, y) = flags;
        return true;
    }
    case SectionSupplySources:
    case SectionSamSites: {
        SideValueCell cell;
        if (!readHex() || !ReadInts(stream, cell.side, cell.value))
            return FailScenario("supply sources or SAM sites: a record does not read");
        (section == SectionSupplySources ? supplySources : samSites).At(x, y) = cell;
        return true;
    }
    case SectionBridgeDamage:
    case SectionAntiTankDitches: {
        std::uint32_t mask = 0;
        if (!readHex() || !ReadInts(stream, mask)) return FailScenario("a hexside record does not read");
        (section == SectionBridgeDamage ? bridgeDamage : antiTankDitches).At(x, y) = DirectionSet(mask);
        return true;
    }
    case SectionAirChanges: {
        AirAvailabilityChange record;
        if (!record.ReadAirAvailabilityChange(stream, oob))
            return FailScenario("air availability changes: a record does not read");
        AppendAirAvailabilityChange(airChanges, record);
        return true;
    }
    case SectionCorpsAttachments: {
        CorpsAttachment record;
        if (!record.ReadCorpsAttachment(stream, oob)) return FailScenario("corps attachments: a record does not read");
        if (!record.organization || !record.oldParent)
            return FailScenario("corps attachments: an id names no order-of-battle entry");
        // An unsuitable new parent does not fail the read. The record is skipped and not kept in
        // corpsAttachments, so a later save leaves it out.
        if (!IsAttachmentParent(record.newParent)) return true;  // dropped
        // Applied first and stored after, so the list holds only attachments that could be made.
        if (!ApplyCorpsAttachment(record)) return FailScenario("corps attachments: an attachment cannot be made");
        AppendTripleNode(corpsAttachments, record);
        return true;
    }
    case SectionSupplyVariations: {
        SupplyVariation record;
        if (!record.ReadSupplyVariation(stream, fileVersion))
            return FailScenario("supply variations: a record does not read");
        AppendSupplyVariation(supplyVariations, record);
        return true;
    }
    case SectionWithdrawals: {
        Withdrawal record;
        if (!record.ReadWithdrawal(stream, oob)) return FailScenario("withdrawals: a record does not read");
        AppendSixWordNode(withdrawals, record);
        return true;
    }
    case SectionPresetAiOrders: {
        PresetAiOrder record;
        if (!record.ReadPresetAiOrder(stream, oob)) return FailScenario("preset orders: a record does not read");
        if (!record.formation) return FailScenario("preset orders: a formation id names no entry");
        // A hold order needs no place, so its hex is not tested. Another order off the map is
        // dropped quietly, while a bridge order with such a hex fails the read.
        if (!record.IsHoldOrder() && !map.IsOnMap(record.column, record.row)) return true;  // dropped
        AppendTripleNode(presetAiOrders, record);
        return true;
    }
    case SectionAiBridgeOrders: {
        AiBridgeOrder record;
        if (!record.ReadAiBridgeOrder(stream)) return FailScenario("bridge orders: a record does not read");
        if (!map.IsOnMap(record.column, record.row)) return FailScenario("bridge orders: a hex is off the map");
        AppendSixWordNode(aiBridgeOrders, record);
        return true;
    }
    case SectionDeceptionHexes:
        if (!readHex()) return FailScenario("deception hexes: a hex is off the map or does not read");
        deceptionHexes.AppendPair(x, y);
        return true;
    case SectionStrategies: {
        Strategy record;
        if (!record.ReadStrategy(stream, oob)) return FailScenario("strategies: a record does not read");
        if (!StrategyHexesValid(record, map)) return FailScenario("strategies: a location is off the map");
        AppendStrategy(strategies, record);
        return true;
    }
    default:
        // Each number from 1 to 27 has a case, so the caller's range check keeps control from
        // coming here; this catches a number added to the range without a case.
        return FailScenario("a section number is not 0 to 27");
    }
}

// ---- Writing ----

bool GameBase::WriteScenario(std::ostream& stream) const
{
    WriteScenarioHeader(stream);
    // The dimensions of unitStacks serve for all the grids written below, so those must have the
    // same size.
    const int columns = unitStacks.columns;
    const int rows = unitStacks.rows;
    auto eachHex = [&](auto&& body) {
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) body(x, y);
    };
    auto writeUnits = [&](int section, const UnitList& list) {
        for (const Unit& unit : list) {
            stream << section << ' ';
            unit.WriteUnit(stream);
            stream << '\n';
        }
    };
    auto writeValues = [&](int section, const HexGrid<std::int32_t>& grid) {
        eachHex([&](int x, int y) {
            // Zero hexes are left out, so reading gives the same grid back only when it starts
            // from zeros.
            if (grid.At(x, y) != 0) stream << section << ' ' << x << ' ' << y << ' ' << grid.At(x, y) << '\n';
        });
    };
    auto writeSides = [&](int section, const HexGrid<SideValueCell>& grid) {
        eachHex([&](int x, int y) {
            const SideValueCell& c = grid.At(x, y);
            // Side -1 marks an empty cell. A value of 0 with a side is still written, unlike in
            // writeValues.
            if (c.side != -1) stream << section << ' ' << x << ' ' << y << ' ' << c.side << ' ' << c.value << '\n';
        });
    };
    auto writeSets = [&](int section, const HexGrid<DirectionSet>& grid) {
        eachHex([&](int x, int y) {
            const DirectionSet set = grid.At(x, y);
            if (!set.DirectionSetEmpty()) stream << section << ' ' << x << ' ' << y << ' ' << set.Mask() << '\n';
        });
    };
    auto writePerSide = [&](int section, const HexGrid<std::int32_t>* grids) {
        // A hex gives up to two records. Spot states 3 for side 0 and 5 for side 1 at (2, 6)
        // become "7 2 6 0 3" and "7 2 6 1 5".
        eachHex([&](int x, int y) {
            for (int side = 0; side < 2; ++side)
                if (grids[side].At(x, y) != 0)
                    stream << section << ' ' << x << ' ' << y << ' ' << side << ' ' << grids[side].At(x, y) << '\n';
        });
    };

    // Sections go out in ascending number, 1 to 27, though the reading loop takes them in whatever
    // order they come. The units of a stack each repeat the hex and keep their order in the list.
    eachHex([&](int x, int y) {
        for (const Unit& unit : unitStacks.At(x, y)) {
            stream << SectionUnitsOnMap << ' ' << x << ' ' << y << ' ';
            unit.WriteUnit(stream);
            stream << '\n';
        }
    });
    for (const Reinforcement& r : reinforcements) {
        stream << SectionReinforcements << ' ';
        r.WriteReinforcement(stream);
        stream << '\n';
    }
    for (const Release& r : releases) {
        stream << SectionReleases << ' ';
        r.WriteRelease(stream);
    }
    for (int side = 0; side < 2; ++side)
        for (const UnitGroup& g : arrivedGroups[side]) {
            stream << SectionArrivedGroups << ' ' << side << ' ';
            g.WriteUnitGroup(stream);
            stream << '\n';
        }
    writeValues(SectionHexCounters, hexCounters);
    eachHex([&](int x, int y) {
        const ObjectiveCell& c = objectives.At(x, y);
        // The value alone decides: an objective of value 0 is not written, even when its cell
        // names a nation.
        if (c.value != 0)
            stream << SectionObjectives << ' ' << x << ' ' << y << ' ' << c.value << ' ' << NationName(c.nation) << '\n';
    });
    writePerSide(SectionSpotStates, spotState);
    writeUnits(SectionRemovedUnits, removedUnits);
    writeUnits(SectionEliminatedUnits, eliminatedUnits);
    eachHex([&](int x, int y) {
        // The flags are unsigned, so they cannot go through writeValues, which takes a grid of
        // signed numbers; zero is left out in the same way.
        if (hexFlags.At(x, y) != 0) stream << SectionHexFlags << ' ' << x << ' ' << y << ' ' << hexFlags.At(x, y) << '\n';
    });
    writeUnits(SectionAirUnits, airUnits);
    writeSides(SectionSupplySources, supplySources);
    writeSets(SectionBridgeDamage, bridgeDamage);
    for (const AirAvailabilityChange& r : airChanges) {
        stream << SectionAirChanges << ' ';
        r.WriteAirAvailabilityChange(stream);
        stream << '\n';
    }
    for (const CorpsAttachment& r : corpsAttachments) {
        stream << SectionCorpsAttachments << ' ';
        r.WriteCorpsAttachment(stream);
        stream << '\n';
    }
    for (const SupplyVariation& r : supplyVariations) {
        stream << SectionSupplyVariations << ' ';
        r.WriteSupplyVariation(stream);
        stream << '\n';
    }
    for (const Withdrawal& r : withdrawals) {
        stream << SectionWithdrawals << ' ';
        r.WriteWithdrawal(stream);
        stream << '\n';
    }
    for (const PresetAiOrder& r : presetAiOrders) {
        stream << SectionPresetAiOrders << ' ';
        r.WritePresetAiOrder(stream);
        stream << '\n';
    }
    writeSets(SectionAntiTankDitches, antiTankDitches);
    writeSides(SectionSamSites, samSites);
    writeValues(SectionFiredStrength, firedStrength);
    eachHex([&](int x, int y) {
        for (const Unit& unit : deceptionUnits.At(x, y)) {
            stream << SectionDeceptionUnits << ' ' << x << ' ' << y << ' ';
            unit.WriteUnit(stream);
            stream << '\n';
        }
    });
    for (const AiBridgeOrder& r : aiBridgeOrders) {
        stream << SectionAiBridgeOrders << ' ';
        r.WriteAiBridgeOrder(stream);
        stream << '\n';
    }
    for (const Pair& p : deceptionHexes) stream << SectionDeceptionHexes << ' ' << p.x << ' ' << p.y << '\n';
    writePerSide(SectionBridgeCountdowns, bridgingCountdown);
    writeValues(SectionAirStrikes, airStrikes);
    for (const Strategy& r : strategies) {
        stream << SectionStrategies << ' ';
        if (editorStrategyForm)
            EditorWriteStrategy(r, stream);
        else
            r.WriteStrategy(stream);
        stream << '\n';
    }
    // Written even when no record came before it. The reader stops at this 0, so a caller can
    // append its own part behind it.
    stream << "0\n";
    // A failed write stays recorded in the stream, so this one test covers the lines above.
    // Nothing is flushed here, so an error that comes up only when buffered text goes out is not
    // yet seen.
    return !stream.fail() && !stream.bad();
}
