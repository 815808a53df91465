/*
 * Checks what ParameterData::ReadParameterData makes of fixture files and edited copies of them:
 * the values stored, the defaults left standing and the input refused. FileOrder lays the record
 * out as a flat run of 688 values, and that order ties the tests together: in the ordinal fixture
 * the word at position n is n itself, apart from the version at 0. To get a damaged or older file,
 * a test splits a fixture with Tokens, replaces the word at a position and feeds the result back
 * through Join and ReadText.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/ParameterData.h"

namespace {

std::string Fixture(const char* name) { return std::string(TARVEL_TEST_DATA) + "/pdt/" + name; }

// Splits on white space, so line ends and layout are lost and the index of a word is its position
// in FileOrder: words[0] is the version and words[23] the dawn-and-dusk flag.
std::vector<std::string> Tokens(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Join(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words) text += w + "\n";
    return text;
}

bool ReadText(ParameterData& p, const std::string& text)
{
    std::istringstream in(text);
    return p.ReadParameterData(in);
}

bool ReadFixture(ParameterData& p, const char* name)
{
    std::ifstream in(Fixture(name), std::ios::binary);
    // An ASSERT cannot be used in a function that returns a value, so a missing file is recorded
    // here and the read goes on with a stream that is not open.
    EXPECT_TRUE(in.is_open()) << name;
    return p.ReadParameterData(in);
}

// A run of count consecutive 32-bit values. The pointer leads into the ParameterData given to
// FileOrder, so a Slot is good only while that object lives.
struct Slot {
    const char* name;
    std::int32_t* first;
    int count;
};

// Every field a version-10 file carries, in file order; a null slot stands for
// the dawn-and-dusk flag and the tables are listed row by row.
std::vector<Slot> FileOrder(ParameterData& p)
{
    std::vector<Slot> s = {{"version", &p.version, 1},
                           {"terrainHeight", p.terrainHeight, 20},
                           {"dawnHour", &p.dawnHour, 1},
                           {"duskHour", &p.duskHour, 1},
                           {"hasDawnDusk", nullptr, 1},
                           {"dayTurnHours", &p.dayTurnHours, 1},
                           {"nightTurnHours", &p.nightTurnHours, 1},
                           {"roadStacking", &p.roadStacking, 1},
                           {"maxStacking", &p.maxStacking, 1},
                           {"footSpeed", &p.footSpeed, 1},
                           {"infantryDefence", &p.infantryDefence, 1},
                           {"diggingIn", &p.diggingIn, 1},
                           {"fatigueRecovery", &p.fatigueRecovery, 1},
                           {"zocMovementMultiplier", &p.zocMovementMultiplier, 1}};
    // The rows hold a column of index 13 that the file does not carry, so 13 values are listed for
    // each row. With 33 values ahead of the tables and 42 rows in all, they take positions 33 to
    // 578, and elevationMoveCost follows at 579.
    for (auto& row : p.moveModifier) s.push_back({"moveModifier", row, 13});
    for (auto& row : p.moveCost) s.push_back({"moveCost", row, 13});
    for (auto& row : p.hexsideMoveCost) s.push_back({"hexsideMoveCost", row, 13});
    std::vector<Slot> rest = {{"elevationMoveCost", &p.elevationMoveCost, 1},
                              {"terrainCombat", p.terrainCombat, 20},
                              {"hexsideCombat", p.hexsideCombat, 17},
                              {"elevationCombat", &p.elevationCombat, 1},
                              {"fireLossLow", &p.fireLossLow, 1},
                              {"fireLossHigh", &p.fireLossHigh, 1},
                              {"attackerLossLow", &p.attackerLossLow, 1},
                              {"attackerLossHigh", &p.attackerLossHigh, 1},
                              {"defenderLossLow", &p.defenderLossLow, 1},
                              {"defenderLossHigh", &p.defenderLossHigh, 1},
                              {"infantryMenPercent", &p.infantryMenPercent, 1},
                              {"infantryEffectPercent", &p.infantryEffectPercent, 1},
                              {"bridgeValue", p.bridgeValue, 2},
                              {"improved", &p.improved, 1},
                              {"trench", &p.trench, 1},
                              {"bunker", &p.bunker, 1},
                              {"pillbox", &p.pillbox, 1},
                              {"bunkerDefence", &p.bunkerDefence, 1},
                              {"pillboxDefence", &p.pillboxDefence, 1},
                              {"airAvailability", p.airAvailability, 2},
                              {"railroadMovement", &p.railroadMovement, 1},
                              {"railCapacity", p.railCapacity, 2},
                              {"counterbattery", p.counterbattery, 2},
                              {"airInterdiction", p.airInterdiction, 2},
                              {"interdictionEffect", &p.interdictionEffect, 1},
                              {"bridgeStrength", p.bridgeStrength, 3},
                              {"unitRecovery", p.unitRecovery, 2},
                              {"rubbleFireValue", &p.rubbleFireValue, 1},
                              {"stockpiling", p.stockpiling, 2},
                              {"artillerySetUp", p.artillerySetUp, 2},
                              {"refuelPercentage", &p.refuelPercentage, 1},
                              {"indirectMod", p.indirectMod, 2},
                              {"airInterception", p.airInterception, 2},
                              {"stockpileFire", p.stockpileFire, 2},
                              {"dustSpotting", p.dustSpotting, 2},
                              {"rangeEffect", &p.rangeEffect, 1},
                              {"breakdown", p.breakdown, 2},
                              {"samIntercept", p.samIntercept, 2},
                              {"airLimit", p.airLimit, 5},
                              {"deceptionRange", p.deceptionRange, 2},
                              {"deceptionEffect", p.deceptionEffect, 2},
                              {"deceptionDamage", p.deceptionDamage, 2},
                              {"deceptionDetect", p.deceptionDetect, 2},
                              {"pontoonValue", p.pontoonValue, 2},
                              {"airStrikeHexLimit", &p.airStrikeHexLimit, 1},
                              {"electronicWarfare", p.electronicWarfare, 2},
                              {"landingLoss", p.landingLoss, 2}};
    s.insert(s.end(), rest.begin(), rest.end());
    return s;
}

// The fields of the file, flattened; the flag reads as 0 or 1.
std::vector<std::int32_t> FileValues(ParameterData& p)
{
    std::vector<std::int32_t> v;
    for (const Slot& s : FileOrder(p))
        for (int i = 0; i < s.count; ++i) v.push_back(s.first ? s.first[i] : p.hasDawnDusk);
    return v;
}

// Column 13 has no value in the file, so it must still show the defaults after a read: 100 in
// moveModifier and 0 in the two cost tables. A reader that took 14 values a row would fill it and
// shift the later fields.
void ExpectHelicopterColumnUntouched(const ParameterData& p)
{
    for (const auto& row : p.moveModifier) EXPECT_EQ(row[13], 100);
    for (const auto& row : p.moveCost) EXPECT_EQ(row[13], 0);
    for (const auto& row : p.hexsideMoveCost) EXPECT_EQ(row[13], 0);
}

}  // namespace

TEST(ParameterData, Defaults)
{
    ParameterData p;
    // Guards FileOrder itself: a slot dropped or a count changed moves the positions that other
    // tests write as plain numbers, such as 26 for roadStacking or 663 for rangeEffect.
    EXPECT_EQ(FileValues(p).size(), 688u);
    EXPECT_EQ(p.version, 10);
    EXPECT_EQ(p.moveModifier[4][12], 100);
    EXPECT_EQ(p.maxStacking, 1600);
    EXPECT_EQ(p.rangeEffect, 3);
    EXPECT_TRUE(p.hasDawnDusk);
    EXPECT_EQ(p.landingLoss[1], 100);
    EXPECT_EQ(p.AirLimitByVisibility(0), 0);
    EXPECT_EQ(p.AirLimitByVisibility(1), 0);
    EXPECT_EQ(p.AirLimitByVisibility(3), 50);
    EXPECT_EQ(p.AirLimitByVisibility(7), 100);
    ExpectHelicopterColumnUntouched(p);
}

TEST(ParameterData, OrdinalFileFillsEverySlot)
{
    ParameterData p;
    ASSERT_TRUE(ReadFixture(p, "ordinal-v10.pdt"));
    int position = 0;
    for (const Slot& s : FileOrder(p))
        for (int i = 0; i < s.count; ++i, ++position) {
            if (!s.first) {
                EXPECT_TRUE(p.hasDawnDusk);  // a flag of 23 stores true
                continue;
            }
            // Position 0 holds the version, 10, instead of its ordinal. Elsewhere the value equals
            // the position: terrainHeight[0] is 1 and landingLoss[1] is 687, so a field skipped or
            // read out of order shows how far it is off.
            EXPECT_EQ(s.first[i], position == 0 ? 10 : position) << s.name << "[" << i << "]";
        }
    EXPECT_EQ(position, 688);
    ExpectHelicopterColumnUntouched(p);
}

TEST(ParameterData, OldVersionScalesLossesAndKeepsLaterDefaults)
{
    ParameterData p;
    ASSERT_TRUE(ReadFixture(p, "ordinal-v10.pdt"));
    // CR LF line ends, version 2: whatever the record held before, the fields
    // of later versions are back at their defaults.
    ASSERT_TRUE(ReadFixture(p, "version2.pdt"));
    EXPECT_EQ(p.version, 2);
    // At version 2 the six loss fields are multiplied by ten on reading: the file's 1 becomes 10
    // and its 10 becomes 100. The default of fireLossLow is 10 as well, so the version 3 read
    // below is what proves that the word was 1.
    EXPECT_EQ(p.fireLossLow, 10);
    EXPECT_EQ(p.fireLossHigh, 50);
    EXPECT_EQ(p.attackerLossLow, 40);
    EXPECT_EQ(p.attackerLossHigh, 200);
    EXPECT_EQ(p.defenderLossLow, 20);
    EXPECT_EQ(p.defenderLossHigh, 100);
    EXPECT_EQ(p.elevationCombat, 617);
    EXPECT_EQ(p.refuelPercentage, 654);
    EXPECT_EQ(p.indirectMod[1], 656);
    const ParameterData d;
    // FileOrder hands out pointers to non-const fields, hence the cast; FileValues only reads
    // through them, which keeps it valid for a const object.
    std::vector<std::int32_t> got = FileValues(p), defaults = FileValues(const_cast<ParameterData&>(d));
    // indirectMod[1] at 656 is the last field read from a version 2 file, so airInterception at
    // 657 and what follows must equal a fresh record.
    for (std::size_t i = 657; i < got.size(); ++i) EXPECT_EQ(got[i], defaults[i]) << "position " << i;

    // Version 3 carries the same fields but the losses as they stand.
    std::vector<std::string> words = Tokens(Fixture("version2.pdt"));
    words[0] = "3";
    ASSERT_TRUE(ReadText(p, Join(words)));
    EXPECT_EQ(p.fireLossLow, 1);
    EXPECT_EQ(p.defenderLossHigh, 10);
}

TEST(ParameterData, VersionFiveKeepsAirLimitDefaults)
{
    std::vector<std::string> words = Tokens(Fixture("ordinal-v10.pdt"));
    words[0] = "5";
    // Positions 0 to 667 remain, which is all that a version 5 file needs. airLimit would start at
    // 668; a reader that went on to it would run out of words and fail.
    words.resize(668);  // through samIntercept
    ParameterData p;
    ASSERT_TRUE(ReadText(p, Join(words)));
    EXPECT_EQ(p.samIntercept[1], 667);
    EXPECT_EQ(p.AirLimitByVisibility(2), 25);
    EXPECT_EQ(p.pontoonValue[0], 0);
    EXPECT_EQ(p.landingLoss[0], 100);
}

TEST(ParameterData, FailuresKeepWhatWasReadAndDefaultsBeyond)
{
    ParameterData p;
    ASSERT_TRUE(ReadFixture(p, "ordinal-v10.pdt"));
    EXPECT_FALSE(ReadFixture(p, "version11.pdt"));
    EXPECT_EQ(p.version, 11);
    EXPECT_EQ(p.terrainHeight[0], 0);  // nothing beyond the version is read

    ASSERT_TRUE(ReadFixture(p, "ordinal-v10.pdt"));
    EXPECT_FALSE(ReadFixture(p, "truncated.pdt"));
    // The file ends after position 578, the last table value. The ordinal read had put 579 in
    // elevationMoveCost and 686 in landingLoss[0], so the 10 and 100 below are defaults restored
    // by the failed read.
    EXPECT_EQ(p.hexsideMoveCost[16][12], 578);
    EXPECT_EQ(p.elevationMoveCost, 10);
    EXPECT_EQ(p.landingLoss[0], 100);

    // A word that is no number stops the read; its field keeps the default.
    std::vector<std::string> words = Tokens(Fixture("ordinal-v10.pdt"));
    words[618] = "x";
    EXPECT_FALSE(ReadText(p, Join(words)));
    EXPECT_EQ(p.elevationCombat, 617);
    EXPECT_EQ(p.fireLossLow, 10);

    // A value beyond 32 bits is no number either.
    words = Tokens(Fixture("ordinal-v10.pdt"));
    words[30] = "99999999999";
    EXPECT_FALSE(ReadText(p, Join(words)));
    EXPECT_EQ(p.diggingIn, 10);

    EXPECT_FALSE(ReadText(p, ""));
    EXPECT_FALSE(ReadText(p, "0"));
    EXPECT_FALSE(ReadText(p, "-1"));
}

TEST(ParameterData, DawnDuskFlagIsAnyNonZero)
{
    std::vector<std::string> words = Tokens(Fixture("ordinal-v10.pdt"));
    ParameterData p;
    words[23] = "0";
    ASSERT_TRUE(ReadText(p, Join(words)));
    EXPECT_FALSE(p.hasDawnDusk);
    words[23] = "5";
    ASSERT_TRUE(ReadText(p, Join(words)));
    EXPECT_TRUE(p.hasDawnDusk);
    words[23] = "-1";
    ASSERT_TRUE(ReadText(p, Join(words)));
    EXPECT_TRUE(p.hasDawnDusk);
}

TEST(ParameterData, DivisorsAndClockValuesOutOfRangeAreRefused)
{
    // Each case changes one word of the ordinal file and states whether the read succeeds. Most
    // values sit at the edge of a range: maxStacking takes 2 but not 1, and the dawn and dusk
    // hours take 0 to 23 but not 24. 2147483647 fits in 32 bits, so duskHour is refused for its
    // range and not as an unreadable number.
    struct Case {
        std::size_t position;
        const char* value;
        bool accepted;
    } cases[] = {
        {26, "0", false},       {26, "-400", false}, {26, "1", true},        // roadStacking
        {27, "0", false},       {27, "1", false},    {27, "2", true},        // maxStacking
        {27, "1000001", false}, {663, "0", false},   {663, "-2", false},     // rangeEffect
        {663, "1", true},       {663, "1001", false},
        {24, "0", false},       {24, "-2", false},   {24, "1", true},        // dayTurnHours
        {24, "48", true},       {25, "0", false},    {25, "24", true},       // and nightTurnHours
        {21, "-1", false},      {21, "24", false},   {21, "0", true},        // dawnHour
        {22, "24", false},      {22, "23", true},    {22, "2147483647", false},  // duskHour
    };
    const std::vector<std::string> ordinal = Tokens(Fixture("ordinal-v10.pdt"));
    for (const Case& c : cases) {
        std::vector<std::string> words = ordinal;
        words[c.position] = c.value;
        ParameterData p;
        EXPECT_EQ(ReadText(p, Join(words)), c.accepted) << c.position << " = " << c.value;
        // A refused divisor never stays in the record.
        EXPECT_GE(p.roadStacking, 1);
        EXPECT_GE(p.maxStacking, 2);
        EXPECT_GE(p.rangeEffect, 1);
        EXPECT_GE(p.dayTurnHours, 1);
        EXPECT_GE(p.nightTurnHours, 1);
        EXPECT_TRUE(p.dawnHour >= 0 && p.dawnHour <= 23 && p.duskHour >= 0 && p.duskHour <= 23);
        // Unlike a word that is no number, a value out of range does not stop the read: it makes
        // the result false, yet position 687 is still reached.
        EXPECT_EQ(p.landingLoss[1], 687);  // the rest of the file was read
    }
    // Before version 5 the file has no range effect: the default stands.
    std::vector<std::string> words = ordinal;
    words[0] = "4";
    ParameterData p;
    // The words beyond what version 4 carries stay in the stream, and the read succeeds all the
    // same. Had position 663 been taken, rangeEffect would be 663, which is within its range.
    ASSERT_TRUE(ReadText(p, Join(words)));
    EXPECT_EQ(p.rangeEffect, 3);
}

TEST(ParameterData, DemoFileLoads)
{
    std::ifstream in(std::string(TARVEL_TEST_DATA) + "/../../data/demo.pdt", std::ios::binary);
    ASSERT_TRUE(in.is_open());
    ParameterData p;
    ASSERT_TRUE(p.ReadParameterData(in));
    EXPECT_EQ(p.version, 10);
    EXPECT_EQ(p.moveCost[0][0], 3);       // clear, on foot
    EXPECT_EQ(p.hexsideMoveCost[16][0], -1);  // no cliff is climbed
    // Extraction skips white space and leaves the string empty when the stream holds nothing more,
    // so a final line end does not count as a left-over value.
    std::string rest;
    in >> rest;
    EXPECT_TRUE(rest.empty()) << "values after the last field: " << rest;
}
