/*
 * Checks what CheckPlacement and ExceedsTravelStacking answer when units are put into a hex of a
 * small 6 x 6 battle. The fixture sets a stacking limit of 100 and makes unit types for two
 * opposing divisions, and the tests fill hexes with them before asking. CheckPlacement both judges
 * and places, so its table looks at the returned text and then at the hex's stack.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/GameParameters.h"
#include "tests/model/BattleFixture.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

// The answers are compared with these as whole strings, so a change of wording in the model has to
// be made here too. An empty answer means the unit was placed.
constexpr const char* kMixing = "Cannot mix units from different sides in same hex";
constexpr const char* kStacking = "Placement exceeds maximum stack limitation";

class GameParametersEditingTest : public ModelGlobalsTest {
protected:
    GameParametersEditingTest() : f(6, 6)
    {
        // Infantry count one stacking point per man, so the rows add up against 100: 40 + 60 fits,
        // 41 + 60 = 101 does not.
        f->parameters.maxStacking = 100;
        auto* own = f.Organization(100, FixtureRussian, LevelD, nullptr, "Rifle Division");
        auto* enemy = f.Organization(200, FixtureGerman, LevelD, nullptr, "Panzer Division");
        ownInfantry = f.UnitType(101, own, ClassINF, MobilityFT, 100, LevelC, "Rifle Coy");
        ownBoat = f.UnitType(102, own, ClassINF, MobilityNAV, 100, LevelC, "Gunboat");
        enemyInfantry = f.UnitType(201, enemy, ClassINF, MobilityFT, 100, LevelC, "Grenadier Coy");
    }

    // Only the returned unit gets this strength; its type keeps the 100 it was made with.
    Unit Strength(OobUnit* type, int strength)
    {
        Unit u = Unit::UnitFromType(type);
        u.strength = strength;
        return u;
    }

    BattleFixture<GameParameters> f;
    OobUnit* ownInfantry = nullptr;
    OobUnit* ownBoat = nullptr;
    OobUnit* enemyInfantry = nullptr;
};

TEST_F(GameParametersEditingTest, CheckPlacementTable)
{
    struct Row {
        const char* name;
        int x, y;
        bool enemyHolds;      // the hex's units are of the other side
        int units;            // units already in the hex
        int strengthEach;     // their strength (men: stacking value)
        bool naval;           // the placed unit
        int placedStrength;
        const char* expected;
    };
    // The naval rows go by the number of units, at most four in the hex: 3 + 1 fits, 4 + 1 does
    // not, and 99 + 100 men pass.
    const Row rows[] = {
        {"empty interior hex", 3, 3, false, 0, 0, false, 60, ""},
        {"own stack exactly at the limit", 3, 3, false, 1, 40, false, 60, ""},
        {"own stack one over the limit", 3, 3, false, 1, 41, false, 60, kStacking},
        {"other side's hex, though the stack would fit", 3, 3, true, 1, 1, false, 1, kMixing},
        {"edge hex never overstacks", 0, 3, false, 1, 99, false, 60, ""},
        {"other side's edge hex", 0, 3, true, 1, 1, false, 1, kMixing},
        {"naval unit: a fifth unit is too many", 3, 3, false, 4, 1, true, 1, kStacking},
        {"naval unit: a fourth unit fits", 3, 3, false, 3, 1, true, 1, ""},
        {"naval unit: strength does not count", 3, 3, false, 1, 99, true, 100, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Units left over from the row before would count towards this row's stack.
        f->ClearGrids();
        for (int i = 0; i < row.units; ++i)
            f.Place(row.enemyHolds ? enemyInfantry : ownInfantry, row.x, row.y).strength = row.strengthEach;
        const Unit unit = Strength(row.naval ? ownBoat : ownInfantry, row.placedStrength);

        EXPECT_EQ(f->CheckPlacement(unit, row.x, row.y).Std(), row.expected);

        const UnitList& stack = f->HexStackCell(row.x, row.y);
        const bool placed = std::string(row.expected).empty();
        // A refusal must leave the stack as it was; success adds the unit at the tail.
        EXPECT_EQ(stack.Count(), static_cast<std::size_t>(row.units + (placed ? 1 : 0)));
        if (placed) {
            EXPECT_EQ(stack.Tail()->value.type, unit.type);
            EXPECT_EQ(stack.Tail()->value.strength, row.placedStrength);
        }
    }
}

TEST_F(GameParametersEditingTest, ExceedsTravelStackingOnlyForAmphibiousGroupsWithAHex)
{
    UnitGroup group;
    group.flags = CarrierAmphibious;
    group.column = 2;
    group.row = 2;
    AppendUnitCopy(group.units, Strength(ownInfantry, 150));
    EXPECT_FALSE(f->ExceedsTravelStacking(group));  // 150 of 200
    // One point over twice maxStacking: 150 + 51 = 201.
    f.Place(ownInfantry, 2, 2).strength = 51;
    EXPECT_TRUE(f->ExceedsTravelStacking(group));

    group.flags = CarrierParatroop;
    EXPECT_FALSE(f->ExceedsTravelStacking(group));

    // Without an arrival hex nothing is landed on, whatever the group's size.
    group.flags = CarrierAmphibious;
    group.column = group.row = -1;
    // The group alone now has 250 points, more than 200, so only the lack of a hex can explain the
    // answer.
    AppendUnitCopy(group.units, Strength(ownInfantry, 100));
    EXPECT_FALSE(f->ExceedsTravelStacking(group));
}

}  // namespace
