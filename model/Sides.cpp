/*
 * Holds the name tables and global settings behind the nation, side and month lookups. Nation
 * numbers index both nation tables and the bit masks of SideOfNation, so all three must keep the
 * same order. Lookups answer numbers outside their table with a fixed text instead of reading past
 * it. The settings are plain globals without locking.
 */
#include "model/Sides.h"

#include <cstring>

namespace {

const char* sideNames[2] = {"Allied", "Axis"};
bool nightAirRule = false;

const char* const displayNames[NationCount] = {
    "German", "Italian", "Rumanian", "Hungarian", "Finnish", "Russian", "Polish", "Norwegian",
    "British", "French", "Netherland", "Belgian", "French-Vichy", "Greecian", "Yugoslavian",
    "American", "Italian-Allied", "Rumanian-Allied", "French-Free", "German-SS", "Russian-Guards",
    "American-Airborne", "British-Airborne", "Canadian", "Commonwealth", "Egyptian", "Israeli",
    "Iraqi", "Kuwaiti", "Republican-Guard", "Syrian", "Jordanian", "West-German", "East-German",
    "South-Korean", "North-Korean"};

// NationIndex matches these spellings exactly, so odd ones must stay as they are. They differ from
// displayNames at 17, 21 and 22.
const char* const fileNames[NationCount] = {
    "German", "Italian", "Rumanian", "Hungarian", "Finnish", "Russian", "Polish", "Norwegian",
    "British", "French", "Netherland", "Belgian", "French-Vichy", "Greecian", "Yugoslavian",
    "American", "Italian-Allied", "Romanian-Allied", "French-Free", "German-SS", "Russian-Guards",
    "American-AB", "British-AB", "Canadian", "Commonwealth", "Egyptian", "Israeli", "Iraqi",
    "Kuwaiti", "Republican-Guard", "Syrian", "Jordanian", "West-German", "East-German",
    "South-Korean", "North-Korean"};

const char* const monthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

void SetSideNames(const char* name0, const char* name1)
{
    sideNames[0] = name0;
    sideNames[1] = name1;
}

const char* SideName(int side)
{
    // A side whose name was set to null also reads as Unknown.
    if (side == 0 || side == 1) return sideNames[side] ? sideNames[side] : "Unknown";
    return "Unknown";
}

namespace sides_detail {
// Kept outside the unnamed namespace because the inline SideOfNation in the header reads it
// directly.
int russianNationsSide = 0;
}

void SetRussianNationsSide(int side) { sides_detail::russianNationsSide = side; }
int GetRussianNationsSide() { return sides_detail::russianNationsSide; }

const char* NationNameOrUnknown(int nation)
{
    if (nation < 0 || nation >= NationCount) return "Unknown";
    return displayNames[nation];
}

const char* NationName(int nation)
{
    // NationIndex turns this X back into -1, since no file name equals it.
    if (nation == -1) return "X";
    if (nation < 0 || nation >= NationCount) return "Unknown";
    return fileNames[nation];
}

int NationIndex(const char* text)
{
    if (!text) return -1;
    for (int i = 0; i < NationCount; ++i)
        if (std::strcmp(fileNames[i], text) == 0) return i;
    return -1;
}

void SetNightAirRule(bool flag) { nightAirRule = flag; }
bool GetNightAirRule() { return nightAirRule; }

const char* MonthName(int month)
{
    if (month < 1 || month > 12) return "Unknown";
    return monthNames[month - 1];
}

const char* ConditionsName(int conditions)
{
    switch (conditions) {
    case 1: return "Soft Conditions";
    case 2: return "Mud Conditions";
    case 3: return "Snow Conditions";
    case 4: return "Frozen Conditions";
    // 0 and every number not listed above count as normal.
    default: return "Normal Conditions";
    }
}

// For example 57 gives XX. Negative numbers give a single X, and 1000 upward all give four.
const char* DigitTemplate(int value)
{
    if (value < 10) return "X";
    if (value < 100) return "XX";
    if (value < 1000) return "XXX";
    return "XXXX";
}
