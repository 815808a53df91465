/*
 * Checks the arithmetic that turns a unit's class, mobility, side, status and parent level into
 * cell numbers. A Fixture builds the unit with its type and optional parent, and the test passes
 * that unit to the index functions. The expected numbers break down into a base and an offset: 36
 * for large symbols, 24 for small ones, 144 or 96 for counters of side 0 or 1, and 42 or 36 for
 * their pictures.
 */
#include "mapview/UnitSymbols.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/Oob.h"
#include "model/Unit.h"

namespace {

// Nation 7 is on side 0, nation 1 on side 1.
constexpr int kSide0Nation = 7;
constexpr int kSide1Nation = 1;

// Owns what the unit points to through raw pointers, so it must live as long as the unit is used.
// The parent is declared before the type and is therefore destroyed after it.
struct Fixture {
    std::unique_ptr<OobOrganization> parent;
    std::unique_ptr<OobUnit> type;
    Unit unit;

    Fixture(int unitClass, int mobility, int nation, unsigned status = 0, int parentLevel = -1)
    {
        // Level 0 is a real level, so a negative number stands for no parent and the type then
        // gets a null pointer.
        if (parentLevel >= 0) parent = std::make_unique<OobOrganization>(nation, parentLevel, nullptr);
        type = std::make_unique<OobUnit>(nation, 0, parent.get());
        type->unitClass = unitClass;
        type->mobility = mobility;
        unit.type = type.get();
        unit.status = status;
    }
};

TEST(UnitSymbols, IndexesOfTheCommonCases)
{
    // In the first row 52 is 36 + 16, 40 is 24 + 16 and 155 is 144 + 11. Travel mode moves the
    // counter to 144 + 16 = 160 and leaves the symbols alone. Offsets can differ between sheets:
    // the helicopter row has 36 + 161 and 24 + 65.
    struct Case {
        int cls, mob, nation;
        unsigned status;
        int symbol, small, counter, picture;
    } cases[] = {
        // Motorised infantry of side 0, then in travel mode.
        {ClassINF, MobilityMOT, kSide0Nation, 0, 52, 40, 155, 42},
        {ClassINF, MobilityMOT, kSide0Nation, kUnitStatusTravel, 52, 40, 160, 42 + 12 * 12},
        // Rail mode: symbol 57 and counter 41; the 3D picture keeps its row.
        {ClassINF, MobilityMOT, kSide0Nation, kUnitStatusRail, 93, 81, 185, 42},
        {ClassINF, MobilityHEL, kSide0Nation, 0, 197, 89, 155, 42 + 12 * 14},
        {ClassARM, MobilityPM, kSide1Nation, 0, 54, 42, 96 + 21, 36 + 12 * 8},
        {ClassARM, MobilityTRK, kSide1Nation, 0, 54, 42, 96 + 21, 36 + 12 * 5},
        {ClassAA, MobilityMOT, kSide0Nation, 0, 36 + 38, 24 + 38, 144 + 31, 42 + 12 * 22},
        {ClassART, MobilityMNT, kSide0Nation, kUnitStatusTravel, 36 + 19, 24 + 19, 144 + 35, 42 + 12 * 15},
        {ClassPAR, MobilityHEL, kSide0Nation, 0, 36 + 46, 24 + 46, 144 + 27, 42},
        {ClassSUP, MobilityTRK, kSide1Nation, 0, 36 + 163, 24 + 67, 96 + 46, 36 + 12 * 33},
        // A class outside the tables gives 0 everywhere.
        {40, MobilityFT, kSide0Nation, 0, 36, 24, 144, 42},
    };
    for (const Case& c : cases) {
        Fixture f(c.cls, c.mob, c.nation, c.status);
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " mobility " << c.mob << " status " << c.status);
        EXPECT_EQ(UnitSymbolIndex(f.unit, false), c.symbol);
        EXPECT_EQ(UnitSymbolIndex(f.unit, true), c.small);
        EXPECT_EQ(CounterSymbolIndex(f.unit), c.counter);
        EXPECT_EQ(CounterPictureIndex(f.unit), c.picture);
    }
}

TEST(UnitSymbols, HqSymbolFollowsTheParentLevel)
{
    // The offset is not simply the level: level 8 falls back to 0 and the later ones move down by
    // one, so level 9 gives 36 + 8 = 44.
    const int expected[12] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10};
    for (int level = 0; level < 12; ++level) {
        Fixture f(ClassHQ, MobilityMOT, kSide0Nation, 0, level);
        EXPECT_EQ(UnitSymbolIndex(f.unit, false), 36 + expected[level]) << level;
        EXPECT_EQ(CounterSymbolIndex(f.unit), 144 + expected[level]) << level;
    }
    // With no parent the offset is 10, the same as for level 11.
    Fixture orphan(ClassHQ, MobilityFT, kSide0Nation);
    EXPECT_EQ(UnitSymbolIndex(orphan.unit, true), 24 + 10);
}

TEST(UnitSymbols, UnitWithoutTypeDrawsTheFirstCells)
{
    // The results equal those of a side 0 unit whose class is outside the tables.
    Unit unit;
    EXPECT_EQ(UnitSymbolIndex(unit, false), 36);
    EXPECT_EQ(CounterSymbolIndex(unit), 144);
    EXPECT_EQ(CounterPictureIndex(unit), 42);
}

}  // namespace
