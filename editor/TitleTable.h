#pragma once
// The titles of the product family that one editor program serves. The editor
// finds out which title's game program lies in the current folder and takes
// that row's settings.

#include <cstdint>

#include "model/String.h"

struct TitleRow {
    const char* folderName;    // also the game program's name and the profile's
    const char* displayTitle;
    std::int32_t firstYear;
    std::int32_t lastYear;
    const char* sideName0;
    const char* sideName1;
    std::int32_t perTitleNumber;  // highest ground-conditions index offered
    unsigned char hexInfoByte;    // the hex information area's emblem side flag
    std::int32_t nationSide;      // side of the Russian nations
};

inline constexpr int kTitleCount = 13;
extern const TitleRow kTitleTable[kTitleCount];

// The editor's globals that a title sets.
inline std::int32_t LastYear = 1945;
inline std::int32_t PerTitleNumber = 4;

// The first row whose game program is in the current folder ("<folder name>"
// or "<folder name>.exe", any letter case), or -1.
int FindGameProgram();
// The name of the row's game program as it lies in the folder; empty when none.
String GameProgramFile(int row);
// The game's own profile name for the row: the ini file that exists in the
// maker's folder in any letter case, else the game program's name.
String GameProfileName(int row);
