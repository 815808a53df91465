#pragma once
// The map window's sheets drawn in code. Each Draw function gives the whole
// sheet at full scale (div 1) or half scale (div 2), colour key magenta in the
// top-left pixel, no antialiasing.

#include <string>

#include "platform/gfx/Surface.h"

constexpr Colour kArtKey = RGB(255, 0, 255);

// A terrain sheet pair member; ground is the ground condition for the ground and trees sheets.
bool DrawMapSheet(Surface& out, int sheet, int ground, int div);
bool DrawSymbolSheet(Surface& out, int which);
// Writes every sheet under folder; false when one cannot be written.
bool WriteAllMapSheets(const std::string& folder);
