#pragma once
// The artwork of units and of the hex information area drawn in code: the
// marker glyphs of the common 2D symbol sheets, each nation's sheets and unit
// box, the "Info/" pictures, and a picture for each unit type of an order of
// battle, at the path the game looks for it.

#include <string>

#include "platform/gfx/DC.h"
#include "tools/artgen/SymbolLabels.h"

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
// A unit symbol of the zoomed-out sheet: a frame around the divisional
// marking's window, with a strip coloured by its label (class and mobility),
// in the middle of its 32-pixel cell.
void DrawSmallUnitSymbol(DC& dc, const Rect& cell, const std::string& label);
// A unit symbol of the large 2D sheet: a narrow upright plate with the class
// above and the mobility below a window. The window is the divisional
// marking's rectangle, so the marking (or the base's side colour) shows
// through it; the plate stays inside the middle columns that the values of a
// 3D counter leave free, so that the counter and its values show around it.
void DrawUnitTag(DC& dc, const Rect& cell, const SymbolLabel& label);
// A unit figure of a 3D sheet (cell side 32 or 16): a plate in the side's
// colour over the upper part of the cell, the lower part left to the base and
// the divisional ellipse, a notch toward its facing.
void DrawUnitFigure(DC& dc, const Rect& cell, const SymbolLabel& label);
// The one colour scheme of the sides in every view: side 0 blue, side 1 red
// (as on the overview map), grey for no side.
Colour SideColour(int side);
// A nation's colour: its side's, a little lighter or darker by nation.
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
