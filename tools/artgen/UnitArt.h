#pragma once
// The artwork of units and of the hex information area drawn in code: the
// marker glyphs of the common 2D symbol sheets, each nation's sheets and unit
// box, the "Info/" pictures, and a picture for each unit type of an order of
// battle, at the path the game looks for it.

#include <string>

#include "platform/gfx/DC.h"

// Sizes of the hex information area's pictures. The boxes of the left or right
// strip are as wide as the strip (188 pixels), so that right-aligned values end
// inside it.
constexpr int kUnitBoxWidth = 188, kUnitBoxHeight = 120;
constexpr int kNamePlateWidth = 110, kNamePlateHeight = 17;
constexpr int kUnknownWidth = 120, kUnknownHeight = 58;
constexpr int kBlankboxVWidth = 188, kBlankboxVHeight = 120;
constexpr int kBlankboxHWidth = 200, kBlankboxHHeight = 124;
constexpr int kTerrainHWidth = 124, kTerrainHHeight = 124;
constexpr int kTerrainVWidth = 188, kTerrainVHeight = 150;
constexpr int kShiftUpWidth = kUnitBoxWidth / 2, kShiftUpHeight = 20;
constexpr int kShiftLeftWidth = 20, kShiftLeftHeight = kBlankboxHHeight / 2;
constexpr int kUnitPictureWidth = 96, kUnitPictureHeight = 56;

// The marker glyph of a common 2D symbol sheet's cell (which: the large or small
// 2D sheet); false when the cell holds no marker.
bool DrawMarkerGlyph(DC& dc, const Rect& cell, int which, int n);
// A unit symbol of the zoomed-out sheet: a small box, coloured by its label
// (class and mobility), in the middle of its 32-pixel cell.
void DrawSmallUnitSymbol(DC& dc, const Rect& cell, const std::string& label);
// A nation's colour: spread over the hue circle, darker for side 0.
Colour NationColour(int nation);
// The nations' folders, "Info/" and the unit pictures of the order of battle
// (no pictures without a file), under the data folder.
bool WriteUnitArt(const std::string& dataFolder, const std::string& oobFile);
// The pictures one at a time (tests).
bool DrawNationSheet(Surface& out, int nation, bool small);
bool DrawUnitBox(Surface& out, int nation);
bool DrawInfoPicture(Surface& out, const std::string& name);
bool DrawUnitPicture(Surface& out, int nation, int unitClass, int mobility);
// The names under "Info/", without the folder.
const char* const* InfoPictureNames(int& count);
