#pragma once
// The artwork of the 3D units and animations drawn in code: the unit and
// marker cells of the common 3D symbol sheets, each nation's 3D bases,
// objective flag and counters, the plain counter, the muzzle flashes (one row
// per facing, a seventh row left empty) and the explosion strips.

#include <string>

#include "platform/gfx/Surface.h"

// Draws the counter layer's cells over a 3D common sheet; nothing for another sheet.
void DrawCounterSymbols3D(Surface& sheet, int which);
bool DrawNationSymbols3D(Surface& out, int nation, bool half);
bool DrawNationCounters3D(Surface& out, int nation, bool half);
bool DrawCommonCounter3D(Surface& out, bool half);
bool DrawFiring3D(Surface& out, bool half);
bool DrawExplosions3D(Surface& out, bool half);
// The nations' 3D sheets beside their 2D ones, and the map folder's counter,
// firing and explosion pictures, under the data folder.
bool WriteCounterArt(const std::string& dataFolder);
