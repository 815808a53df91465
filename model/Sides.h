#pragma once
// Sides, nations and small name tables, and the few global settings that the
// programs' start-up fixes once.

#include <cstdint>

constexpr int NationCount = 36;

// 0 -> 1, 1 -> 0, anything else -> -1.
int OtherSide(int side);

// The texts are not copied: they must outlive their use.
void SetSideNames(const char* name0, const char* name1);
// "Unknown" for anything but 0 and 1.
const char* SideName(int side);

// The side of the Russian nations (5, 6 and 20).
void SetRussianNationsSide(int side);
int GetRussianNationsSide();
int SideOfNation(int nation);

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
