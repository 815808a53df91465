/*
 * Applies unit edit commands to single units through EditUnit and checks strength, fatigue and
 * status bits. A table covers an artillery type, and an engineer unit then shows which commands
 * depend on the class.
 */
#include <gtest/gtest.h>

#include "editor/UnitEdits.h"
#include "model/GameParameters.h"
#include "model/Oob.h"
#include "model/Unit.h"

namespace {

// The first five values are the command and the unit before it, the last three the unit after it.
struct EditCase {
    unsigned command;
    bool alt;
    std::int32_t strength, fatigue;
    std::uint32_t status;
    std::int32_t expectStrength, expectFatigue;
    std::uint32_t expectStatus;
};

TEST(EditUnit, StepsClampAndTogglesDecidePerUnit)
{
    GameParameters game;
    OobUnit gun(0, 0, nullptr);
    gun.unitClass = ClassART;
    // Class and flag together make this type an artillery piece for the ammunition and stockpile
    // commands.
    gun.flags = OobFlagIndirectFire;
    gun.strength = 40;
    OobUnit engineers(0, 0, nullptr);
    engineers.unitClass = ClassENG;
    engineers.strength = 40;
    const std::uint32_t ammo = 1u << 7, stock = 1u << 26, boats = 1u << 28;
    // Strength stays between 1 and the type's 40, fatigue between 0 and 300: with alt, 295 ends at
    // 300. Setting ammo clears stock and the reverse, and a repeat clears the bit.
    const EditCase cases[] = {
        {307, false, 39, 0, 0, 40, 0, 0},     {307, true, 35, 0, 0, 40, 0, 0},
        {308, true, 1, 0, 0, 1, 0, 0},        {308, false, 5, 0, 0, 4, 0, 0},
        {309, true, 1, 295, 0, 1, 300, 0},    {310, true, 1, 5, 0, 1, 0, 0},
        {311, false, 1, 0, 0, 1, 0, 0x2},     {311, false, 1, 0, 0x2, 1, 0, 0},
        {312, false, 1, 0, stock, 1, 0, ammo}, {312, false, 1, 0, ammo, 1, 0, 0},
        {314, false, 1, 0, ammo, 1, 0, stock}, {314, false, 1, 0, stock, 1, 0, 0},
        {315, false, 1, 0, 0, 1, 0, 0x40},    {316, false, 1, 0, 0, 1, 0, 1u << 27},
        {402, false, 1, 0, 0, 1, 0, 0},       {402, false, 1, 0, boats, 1, 0, 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " alt " << c.alt << " status " << c.status);
        Unit unit;
        unit.type = &gun;
        unit.strength = c.strength;
        unit.fatigue = c.fatigue;
        unit.status = c.status;
        EXPECT_TRUE(EditUnit(game, unit, c.command, c.alt));
        EXPECT_EQ(unit.strength, c.expectStrength);
        EXPECT_EQ(unit.fatigue, c.expectFatigue);
        EXPECT_EQ(unit.status, c.expectStatus);
    }
    Unit engineer;
    engineer.type = &engineers;
    // The same command left the gun without boats, so the class decides.
    EditUnit(game, engineer, 402, false);
    EXPECT_EQ(engineer.status, boats);
    EditUnit(game, engineer, 314, false);  // no artillery: no stockpile
    EXPECT_EQ(engineer.status, boats);
    // False means that the command is no unit edit.
    EXPECT_FALSE(EditUnit(game, engineer, 301, false));
}

}  // namespace
