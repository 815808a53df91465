#pragma once
// The small pictures of the shell's dialogs, drawn in code: the organisation
// tree's star and level pictures and a flag for every nation. White is their
// mask colour.

#include <string>

#include "platform/gfx/Surface.h"

constexpr int kOrgCellWidth = 18;
constexpr int kOrgCellHeight = 12;

bool DrawOrgStar(Surface& out);
// The twelve level pictures, AG to TF, side by side.
bool DrawOrgLevels(Surface& out);
bool DrawNationFlag(Surface& out, int nation);
// The network players' numbers: an empty cell, then players 1 to kPlayerCells.
constexpr int kPlayerCells = 16;
bool DrawPlayerNumbers(Surface& out);
// "Star.bmp", "Orgs.bmp" and "Players.bmp" in the data folder, "<nation>/Flag.bmp" below it.
bool WriteShellArt(const std::string& dataFolder);
