#pragma once
// The main window's own pictures drawn in code: the tool-bar bitmaps, the day
// bar pictures, the phase box strip, the program icons and the map cursors.

#include <string>

#include "platform/gfx/Surface.h"

// Tool-bar bitmap 1, 2 or 3: a 20 x 20 cell per button of its set, white as the face.
bool DrawToolBarBitmap(Surface& out, int bitmapId);
// The phase box strip: two rows of 93 x 133 cells (side 1 on top) from x = 1.
bool DrawPhaseStrip(Surface& out);
// Writes every picture into the data folder; false when one cannot be written.
bool WriteFrameArt(const std::string& folder);
