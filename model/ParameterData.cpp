#include "model/ParameterData.h"

#include <cstdint>
#include <istream>

namespace {

// Reads the file's integers in order. A value replaces its field only when it
// was read whole; after the first failure nothing more is taken.
class FieldReader {
public:
    explicit FieldReader(std::istream& s) : stream(s) {}

    bool Field(std::int32_t& field)
    {
        std::int32_t value;
        if (!(stream >> value)) return false;
        field = value;
        return true;
    }
    void Fields(std::int32_t* fields, int count)
    {
        for (int i = 0; i < count; ++i) Field(fields[i]);
    }
    template <int Rows, int Columns>
    void Table(std::int32_t (&table)[Rows][Columns], int readColumns)
    {
        for (int r = 0; r < Rows; ++r) Fields(table[r], readColumns);
    }
    bool Good() const { return static_cast<bool>(stream); }

private:
    std::istream& stream;
};

// A loss value of an old file is counted per 100 combat value, not per 1000.
std::int32_t TimesTen(std::int32_t v) { return static_cast<std::int32_t>(std::int64_t(v) * 10); }

// Puts a field back to its default when the file's value is out of range.
bool KeepInRange(std::int32_t& field, std::int32_t low, std::int32_t high, std::int32_t fallback)
{
    if (field >= low && field <= high) return true;
    field = fallback;
    return false;
}

}  // namespace

ParameterData::ParameterData()
{
    for (auto& row : moveModifier)
        for (auto& v : row) v = 100;
}

bool ParameterData::ReadParameterData(std::istream& stream)
{
    ResetParameterData();
    FieldReader in(stream);

    in.Field(version);
    if (!in.Good() || version < 1 || version > NewestVersion) return false;

    in.Fields(terrainHeight, TerrainTypes);
    in.Field(dawnHour);
    in.Field(duskHour);
    std::int32_t dawnDusk = 1;
    in.Field(dawnDusk);
    if (in.Good()) hasDawnDusk = dawnDusk != 0;

    in.Field(dayTurnHours);
    in.Field(nightTurnHours);
    in.Field(roadStacking);
    in.Field(maxStacking);
    in.Field(footSpeed);
    in.Field(infantryDefence);
    in.Field(diggingIn);
    in.Field(fatigueRecovery);
    in.Field(zocMovementMultiplier);

    in.Table(moveModifier, FileMobilities);
    in.Table(moveCost, FileMobilities);
    in.Table(hexsideMoveCost, FileMobilities);

    in.Field(elevationMoveCost);
    in.Fields(terrainCombat, TerrainTypes);
    in.Fields(hexsideCombat, HexsideKinds);
    in.Field(elevationCombat);

    std::int32_t* losses[] = {&fireLossLow,     &fireLossHigh,    &attackerLossLow,
                              &attackerLossHigh, &defenderLossLow, &defenderLossHigh};
    for (std::int32_t* loss : losses)
        if (in.Field(*loss) && version < 3) *loss = TimesTen(*loss);

    in.Field(infantryMenPercent);
    in.Field(infantryEffectPercent);
    in.Fields(bridgeValue, 2);
    in.Field(improved);
    in.Field(trench);
    in.Field(bunker);
    in.Field(pillbox);
    in.Field(bunkerDefence);
    in.Field(pillboxDefence);
    in.Fields(airAvailability, 2);
    in.Field(railroadMovement);
    in.Fields(railCapacity, 2);
    in.Fields(counterbattery, 2);
    in.Fields(airInterdiction, 2);
    in.Field(interdictionEffect);
    in.Fields(bridgeStrength, 3);
    in.Fields(unitRecovery, 2);
    in.Field(rubbleFireValue);
    in.Fields(stockpiling, 2);
    in.Fields(artillerySetUp, 2);
    in.Field(refuelPercentage);

    if (version >= 2) in.Fields(indirectMod, 2);
    if (version >= 4) {
        in.Fields(airInterception, 2);
        in.Fields(stockpileFire, 2);
    }
    if (version >= 5) {
        in.Fields(dustSpotting, 2);
        in.Field(rangeEffect);
        in.Fields(breakdown, 2);
        in.Fields(samIntercept, 2);
    }
    if (version >= 6) {
        in.Fields(airLimit, 5);
        in.Fields(deceptionRange, 2);
        in.Fields(deceptionEffect, 2);
        in.Fields(deceptionDamage, 2);
        in.Fields(deceptionDetect, 2);
    }
    if (version >= 7) in.Fields(pontoonValue, 2);
    if (version >= 8) in.Field(airStrikeHexLimit);
    if (version >= 9) in.Fields(electronicWarfare, 2);
    if (version >= 10) in.Fields(landingLoss, 2);

    // Later rules divide by these or count hours with them; refuse them here
    // rather than mid-battle.
    const ParameterData defaults;
    bool inRange = KeepInRange(roadStacking, MinRoadStacking, MaxStackingLimit, defaults.roadStacking);
    inRange = KeepInRange(maxStacking, MinMaxStacking, MaxStackingLimit, defaults.maxStacking) && inRange;
    inRange = KeepInRange(rangeEffect, MinRangeEffect, MaxRangeEffect, defaults.rangeEffect) && inRange;
    // The clock: a turn of no hours stops it, and an hour off the clock face
    // would make every turn night.
    inRange = KeepInRange(dayTurnHours, 1, INT32_MAX, defaults.dayTurnHours) && inRange;
    inRange = KeepInRange(nightTurnHours, 1, INT32_MAX, defaults.nightTurnHours) && inRange;
    inRange = KeepInRange(dawnHour, 0, 23, defaults.dawnHour) && inRange;
    inRange = KeepInRange(duskHour, 0, 23, defaults.duskHour) && inRange;

    return in.Good() && inRange;
}

std::int32_t ParameterData::AirLimitByVisibility(std::int32_t v) const
{
    if (v < 1) return 0;
    if (v > 5) return 100;
    return airLimit[v - 1];
}
