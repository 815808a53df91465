#pragma once
// The rule constants of a scenario, read from its parameter-data file
// ("*.pdt"). Per-side fields hold side 0, then side 1. The rule layers read
// the fields directly.

#include <cstdint>
#include <iosfwd>

struct ParameterData {
    static constexpr int TerrainTypes = 20;
    static constexpr int HexsideKinds = 17;
    static constexpr int Mobilities = 14;
    // The file has no column for the last mobility (helicopters).
    static constexpr int FileMobilities = 13;
    static constexpr int Conditions = 5;
    static constexpr std::int32_t NewestVersion = 10;

    // Bounds of the values that rules divide by.
    static constexpr std::int32_t MinRoadStacking = 1;
    static constexpr std::int32_t MinMaxStacking = 2;
    static constexpr std::int32_t MaxStackingLimit = 1000000;
    static constexpr std::int32_t MinRangeEffect = 1;
    static constexpr std::int32_t MaxRangeEffect = 1000;

    using Side2 = std::int32_t[2];

    std::int32_t version = NewestVersion;
    std::int32_t terrainHeight[TerrainTypes] = {};
    std::int32_t dawnHour = 4;
    std::int32_t duskHour = 18;
    std::int32_t dayTurnHours = 2;
    std::int32_t nightTurnHours = 4;
    std::int32_t roadStacking = 400;
    std::int32_t maxStacking = 1600;
    std::int32_t footSpeed = 4;
    std::int32_t infantryDefence = 16;
    std::int32_t diggingIn = 10;
    std::int32_t moveModifier[Conditions][Mobilities];
    std::int32_t moveCost[TerrainTypes][Mobilities] = {};
    std::int32_t hexsideMoveCost[HexsideKinds][Mobilities] = {};
    std::int32_t elevationMoveCost = 10;
    std::int32_t terrainCombat[TerrainTypes] = {};
    std::int32_t hexsideCombat[HexsideKinds] = {};
    std::int32_t elevationCombat = 0;
    std::int32_t fireLossLow = 10;
    std::int32_t fireLossHigh = 50;
    std::int32_t attackerLossLow = 40;
    std::int32_t attackerLossHigh = 200;
    std::int32_t defenderLossLow = 20;
    std::int32_t defenderLossHigh = 100;
    std::int32_t infantryMenPercent = 70;
    std::int32_t infantryEffectPercent = 90;
    Side2 bridgeValue = {90, 90};
    std::int32_t improved = -10;
    std::int32_t trench = -20;
    std::int32_t bunker = -20;
    std::int32_t pillbox = -30;
    std::int32_t bunkerDefence = 20;
    std::int32_t pillboxDefence = 40;
    bool hasDawnDusk = true;
    std::int32_t fatigueRecovery = 10;
    Side2 airAvailability = {10, 10};
    std::int32_t railroadMovement = 20;
    Side2 railCapacity = {0, 0};
    Side2 counterbattery = {100, 100};
    Side2 airInterdiction = {0, 0};
    std::int32_t interdictionEffect = 100;
    Side2 airInterception = {0, 0};
    Side2 samIntercept = {0, 0};
    std::int32_t bridgeStrength[3] = {8, 12, 16};  // light, medium, heavy
    Side2 unitRecovery = {1, 1};
    std::int32_t rubbleFireValue = 1000;
    std::int32_t zocMovementMultiplier = 1;
    Side2 stockpiling = {0, 0};
    Side2 artillerySetUp = {100, 100};
    std::int32_t refuelPercentage = 20;
    Side2 indirectMod = {100, 100};
    Side2 stockpileFire = {200, 200};
    Side2 dustSpotting = {0, 0};
    std::int32_t rangeEffect = 3;
    Side2 breakdown = {0, 0};
    std::int32_t airLimit[5] = {0, 25, 50, 100, 100};  // by visibility 1..5 hexes
    Side2 deceptionRange = {0, 0};
    Side2 deceptionEffect = {0, 0};
    Side2 deceptionDamage = {0, 0};
    Side2 deceptionDetect = {0, 0};
    Side2 pontoonValue = {0, 0};
    std::int32_t airStrikeHexLimit = 0;
    Side2 electronicWarfare = {0, 0};
    Side2 landingLoss = {100, 100};

    ParameterData();

    void ResetParameterData() { *this = ParameterData(); }

    // Every read starts from the defaults, so a scenario's rules never depend
    // on what was loaded before. True when the version is 1..10, the stream is
    // still good after the version's last field and the values that rules
    // divide by lie in their range; after a failure the fields read so far
    // stay replaced.
    bool ReadParameterData(std::istream& stream);

    // The air limit for a visibility of v hexes.
    std::int32_t AirLimitByVisibility(std::int32_t v) const;
};
