#pragma once
// The presentation pictures drawn in code: the title picture shown after the
// introduction and the three end-of-scenario screens, 24-bit BMPs in the data
// folder.

#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

struct PresentationPicture {
    const char* name;  // file name in the data folder
    void (*draw)(Surface& out);
};

// "cover.bmp" (640 x 480, the game's title), "avictory.bmp" (Russian
// victory), "xvictory.bmp" (Axis victory), "nvictory.bmp" (a draw).
const std::vector<PresentationPicture>& PresentationPictures();
// Writes every picture into the folder; false when one cannot be written.
bool WritePresentationPictures(const std::string& folder);
