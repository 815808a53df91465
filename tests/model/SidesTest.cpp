/*
 * Checks the look-ups for sides, nations, months, ground conditions and digit templates, above all
 * what they return for values outside their tables. Side names, the side of the Russian nations
 * and the night air rule are global settings, so the tests that change them run on the globals
 * fixture, while the pure table look-ups use plain tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/Sides.h"
#include "tests/model/ModelGlobalsFixture.h"

using SidesGlobals = ModelGlobalsTest;

TEST_F(SidesGlobals, OtherSideAndNames)
{
    struct { int side, other; } cases[] = {{0, 1}, {1, 0}, {-1, -1}, {2, -1}};
    for (auto c : cases) EXPECT_EQ(OtherSide(c.side), c.other) << c.side;

    EXPECT_STREQ(SideName(0), "Russian");
    EXPECT_STREQ(SideName(1), "Axis");
    SetSideNames("Red", "Blue");
    EXPECT_STREQ(SideName(0), "Red");
    EXPECT_STREQ(SideName(1), "Blue");
    EXPECT_STREQ(SideName(-1), "Unknown");
    EXPECT_STREQ(SideName(2), "Unknown");
}

TEST_F(SidesGlobals, SideOfEveryNation)
{
    SetRussianNationsSide(0);
    // Side 0 nations; 5, 6 and 20 follow the Russian side; the rest (and every
    // value past the table, also past a 64-bit word) are side 1.
    const std::string side0 = "7 8 9 10 11 13 14 15 16 17 18 21 22 23 24 26 28 32 34";
    // Runs from below zero to past 64. Only -1 has no side; -2 and -3 count as side 1. The list is
    // searched with blanks around each number, so that 1 is not found inside 10.
    for (int n = -3; n <= 70; ++n) {
        int expected = 1;
        if (n == -1) expected = -1;
        else if (n == 5 || n == 6 || n == 20) expected = 0;
        else if ((" " + side0 + " ").find(" " + std::to_string(n) + " ") != std::string::npos) expected = 0;
        EXPECT_EQ(SideOfNation(n), expected) << "nation " << n;
    }
    // Moves only the nations that follow the setting, such as 5 and 20, and the move must be
    // reversible.
    SetRussianNationsSide(1);
    EXPECT_EQ(SideOfNation(20), 1);
    EXPECT_EQ(SideOfNation(5), 1);
    SetRussianNationsSide(0);
    EXPECT_EQ(SideOfNation(20), 0);
}

TEST(Sides, NationNamesAndIndex)
{
    for (int n = 0; n < NationCount; ++n) {
        EXPECT_EQ(NationIndex(NationName(n)), n);
        // The two name functions disagree for just these three nations. NationIndex reverses the
        // short form, so "American-AB" gives 21 but "American-Airborne" gives -1.
        bool differs = n == 17 || n == 21 || n == 22;
        EXPECT_EQ(std::string(NationName(n)) != NationNameOrUnknown(n), differs) << n;
    }
    EXPECT_STREQ(NationName(21), "American-AB");
    EXPECT_STREQ(NationNameOrUnknown(21), "American-Airborne");
    EXPECT_STREQ(NationName(17), "Romanian-Allied");
    EXPECT_EQ(NationIndex("American-AB"), 21);
    EXPECT_EQ(NationIndex("American-Airborne"), -1);
    EXPECT_EQ(NationIndex("german"), -1);
    EXPECT_EQ(NationIndex(""), -1);
    EXPECT_EQ(NationIndex(nullptr), -1);
}

TEST(Sides, TableLookUpsOutsideTheirTablesGiveFallbacks)
{
    EXPECT_STREQ(NationName(-1), "X");
    EXPECT_STREQ(NationNameOrUnknown(-1), "Unknown");
    // The last value is the smallest int, written as a difference because 2147483648 does not fit
    // an int literal. Unlike -1, these values give "Unknown" from both functions.
    for (int bad : {-2, 36, 1000, -2147483647 - 1}) {
        EXPECT_STREQ(NationName(bad), "Unknown");
        EXPECT_STREQ(NationNameOrUnknown(bad), "Unknown");
    }
    EXPECT_STREQ(MonthName(1), "January");
    EXPECT_STREQ(MonthName(12), "December");
    for (int bad : {0, 13, -1}) EXPECT_STREQ(MonthName(bad), "Unknown");
}

TEST(Sides, ConditionsAndDigitTemplates)
{
    EXPECT_STREQ(ConditionsName(0), "Normal Conditions");
    EXPECT_STREQ(ConditionsName(2), "Mud Conditions");
    EXPECT_STREQ(ConditionsName(4), "Frozen Conditions");
    EXPECT_STREQ(ConditionsName(9), "Normal Conditions");

    // The template has one X per digit, with four from 1000 on; a negative value gets a single X.
    struct { int value; const char* text; } cases[] = {
        {-5, "X"}, {9, "X"}, {10, "XX"}, {99, "XX"}, {100, "XXX"}, {999, "XXX"}, {1000, "XXXX"}};
    for (auto c : cases) EXPECT_STREQ(DigitTemplate(c.value), c.text) << c.value;
}

TEST_F(SidesGlobals, NightAirRule)
{
    SetNightAirRule(true);
    EXPECT_TRUE(GetNightAirRule());
    SetNightAirRule(false);
    EXPECT_FALSE(GetNightAirRule());
}
