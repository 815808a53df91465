#pragma once
// The 3D hexside sheets drawn from the map window's own cell tables: the
// waterway pieces, walls, drop faces, small and large bridges. Each cell's
// artwork lies where the window draws it around the hex centre.

#include "platform/gfx/Surface.h"

// Draws one of those sheets at full scale (div 1) or half scale (div 2);
// false for any other sheet.
bool DrawTerrain3DSheet(Surface& out, int sheet, int div);

// The hex markers of the 3D common symbol sheets (mines, chemicals, bridge
// units across each hexside, hex marked this turn), drawn over their cells;
// nothing for another sheet.
void DrawTerrainSymbols3D(Surface& sheet, int which);
