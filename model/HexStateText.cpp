// Hex-state and side-tally texts: parts of a battle's state that network play
// sends from one machine to the other. The receiver reads exactly what the
// writer writes, and a record that does not read whole changes nothing: a
// peer's damaged or hostile text must not leave a half-replaced hex or a unit
// without a type on the map.

#include <istream>
#include <ostream>

#include "model/GameBase.h"
#include "model/Sides.h"

namespace {

void WriteUnits(std::ostream& stream, const UnitList& units)
{
    stream << units.Count();
    for (const Unit& unit : units) {
        stream << ' ';
        unit.WriteUnit(stream);
    }
}

bool ReadUnits(std::istream& stream, const OrderOfBattle& oob, UnitList& units)
{
    std::int32_t n = 0;
    if (!(stream >> n) || n < 0) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        Unit unit;
        if (!unit.ReadUnit(stream, oob) || !unit.type) return false;
        AppendUnitCopy(units, unit);
    }
    return true;
}

}  // namespace

void GameBase::WriteHexState(std::ostream& stream, const Pair& hex) const
{
    const int x = hex.x;
    const int y = hex.y;
    WriteUnits(stream, unitStacks.At(x, y));
    stream << ' ' << spotState[0].At(x, y) << ' ' << spotState[1].At(x, y);
    stream << ' ' << objectives.At(x, y).nation;
    stream << ' ' << hexCounters.At(x, y);
    stream << ' ' << bridgeDamage.At(x, y).Mask();
    stream << ' ' << hexFlags.At(x, y);
    stream << ' ' << antiTankDitches.At(x, y).Mask();
    stream << ' ' << firedStrength.At(x, y);
    stream << ' ';
    WriteUnits(stream, deceptionUnits.At(x, y));
    stream << ' ' << bridgingCountdown[0].At(x, y) << ' ' << bridgingCountdown[1].At(x, y);
    stream << ' ' << airStrikes.At(x, y);
}

bool GameBase::ReadHexState(std::istream& stream, const Pair& hex, bool applySpotStates)
{
    if (!map.IsOnMap(hex.x, hex.y) || !unitStacks.cells.size()) return false;
    UnitList units;
    UnitList deception;
    std::int32_t spot[2] = {0, 0};
    std::int32_t nation = -1;
    std::int32_t counter = 0;
    std::uint32_t bridges = 0;
    std::uint32_t flags = 0;
    std::uint32_t ditches = 0;
    std::int32_t fired = 0;
    std::int32_t countdown[2] = {0, 0};
    std::int32_t strikes = 0;

    if (!ReadUnits(stream, oob, units)) return false;
    stream >> spot[0] >> spot[1] >> nation >> counter >> bridges >> flags >> ditches >> fired;
    if (stream.fail() || !ReadUnits(stream, oob, deception)) return false;
    // A saved battle writes the nation by name: a number that names none would
    // leave a battle that saves but never loads again.
    if (nation < -1 || nation >= NationCount) return false;
    stream >> countdown[0] >> countdown[1] >> strikes;
    if (stream.fail()) return false;

    const int x = hex.x;
    const int y = hex.y;
    FreeUnitList(unitStacks.At(x, y));
    unitStacks.At(x, y) = std::move(units);
    if (applySpotStates) {
        spotState[0].At(x, y) = spot[0];
        spotState[1].At(x, y) = spot[1];
    }
    objectives.At(x, y).nation = nation;
    // The counter travels as a small signed number.
    hexCounters.At(x, y) = static_cast<std::int8_t>(static_cast<std::uint8_t>(counter & 0xff));
    bridgeDamage.At(x, y) = DirectionSet(bridges);
    hexFlags.At(x, y) = flags;
    antiTankDitches.At(x, y) = DirectionSet(ditches);
    firedStrength.At(x, y) = fired;
    FreeUnitList(deceptionUnits.At(x, y));
    deceptionUnits.At(x, y) = std::move(deception);
    bridgingCountdown[0].At(x, y) = countdown[0];
    bridgingCountdown[1].At(x, y) = countdown[1];
    airStrikes.At(x, y) = strikes;
    return true;
}

void GameBase::WriteSideTallies(std::ostream& stream) const
{
    WriteLossTallies(stream);
    stream << ' ' << guidedMissileExperience[0] << ' ' << guidedMissileExperience[1] << ' ' << chemicalLimit[0]
           << ' ' << chemicalLimit[1] << ' ' << artilleryMineLimit[0] << ' ' << artilleryMineLimit[1];
}

bool GameBase::ReadSideTallies(std::istream& stream)
{
    // Six numbers per line and the six ammunition numbers, as the writer
    // writes them whatever version the battle was loaded from.
    std::int32_t points[TargetCategoryCount][2];
    std::int32_t values[TargetCategoryCount][2];
    for (int side = 0; side < 2; ++side) {
        for (int c = 0; c < TargetCategoryCount; ++c) stream >> points[c][side];
        for (int c = 0; c < TargetCategoryCount; ++c) stream >> values[c][side];
    }
    std::int32_t ammunition[6];
    for (std::int32_t& value : ammunition) stream >> value;
    if (stream.fail()) return false;
    for (int c = 0; c < TargetCategoryCount; ++c)
        for (int side = 0; side < 2; ++side) {
            pointsLost[c][side] = points[c][side];
            pointValueLost[c][side] = values[c][side];
        }
    guidedMissileExperience[0] = ammunition[0];
    guidedMissileExperience[1] = ammunition[1];
    chemicalLimit[0] = ammunition[2];
    chemicalLimit[1] = ammunition[3];
    artilleryMineLimit[0] = ammunition[4];
    artilleryMineLimit[1] = ammunition[5];
    return true;
}
