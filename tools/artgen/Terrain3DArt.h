#pragma once
// The 3D hexside sheets drawn from the map window's own cell tables: the
// waterway pieces, walls, drop faces, small and large bridges. Each cell's
// artwork lies where the window draws it around the hex centre.

#include "platform/gfx/Surface.h"

// Draws one of those sheets at full scale (div 1) or half scale (div 2);
// false for any other sheet.
bool DrawTerrain3DSheet(Surface& out, int sheet, int div);
