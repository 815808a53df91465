#pragma once
// The scenario editor's pictures, drawn in code: its three tool-bar pictures,
// the map's place and move cursors and the program icons, all under "Editor/"
// of the data folder. White is their mask colour.

#include <string>

#include "platform/gfx/Surface.h"

// One 20 x 20 cell per entry of the list, separators blank.
bool DrawEditorToolBar(Surface& out, int screenWidth, bool complete);
bool WriteEditorArt(const std::string& dataFolder);
