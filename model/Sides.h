#pragma once
// Sides, nations and small name tables, and the few global settings that the
// programs' start-up fixes once.

#include <cstdint>

constexpr int NationCount = 36;

// 0 -> 1, 1 -> 0, anything else -> -1. Inline: every step cost asks.
inline int OtherSide(int side) { return (side == 0 || side == 1) ? 1 - side : -1; }

// The texts are not copied: they must outlive their use.
void SetSideNames(const char* name0, const char* name1);
// "Unknown" for anything but 0 and 1.
const char* SideName(int side);

// The side of the Russian nations (5, 6 and 20).
void SetRussianNationsSide(int side);
int GetRussianNationsSide();
namespace sides_detail {
extern int russianNationsSide;
}
// Inline: every step cost asks for the side of its unit and of the stacks near.
inline int SideOfNation(int nation)
{
    constexpr std::uint64_t russian = (1ull << 5) | (1ull << 6) | (1ull << 20);
    constexpr std::uint64_t allied = (0x1full << 7) | (0x3full << 13) | (0xfull << 21) | (1ull << 26) | (1ull << 28) |
                                     (1ull << 32) | (1ull << 34);
    if (nation < 0 || nation >= 64) return nation == -1 ? -1 : 1;
    const std::uint64_t bit = 1ull << nation;
    if (russian & bit) return sides_detail::russianNationsSide;
    return (allied & bit) ? 0 : 1;
}

// Display name; "Unknown" outside 0..35.
const char* NationNameOrUnknown(int nation);
// File name (order-of-battle files, scenario objectives, picture folders);
// -1 gives "X", any other value outside 0..35 "Unknown".
const char* NationName(int nation);
// Index of the file name equal to the text (case-sensitive), -1 when none.
int NationIndex(const char* text);

void SetNightAirRule(bool flag);
bool GetNightAirRule();

// "January".."December"; "Unknown" outside 1..12.
const char* MonthName(int month);
const char* ConditionsName(int conditions);
// A text as wide as the number, for sizing report columns.
const char* DigitTemplate(int value);
