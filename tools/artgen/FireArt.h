#pragma once
// The pictures of the fire-type dialog's four buttons, drawn in code: normal
// fire, chemical weapons, artillery mines and no fire at all. Magenta, their
// top-left pixel, is see-through.

#include <string>

#include "platform/gfx/Surface.h"

constexpr int kFireButtonPictureSize = 16;

enum class FirePicture { Normal, Chemical, Mines, Cancel };

bool DrawFirePicture(FirePicture which, Surface& out);
// "FireNormal.bmp", "FireChemical.bmp", "FireMines.bmp" and "FireCancel.bmp" in the data folder.
bool WriteFireArt(const std::string& dataFolder);
