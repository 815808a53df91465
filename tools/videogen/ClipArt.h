#pragma once
// The game's video clips, drawn picture by picture and with synthesised
// sound. Every clip is a pure function of its name, so a build makes the same
// bytes each time.

#include <string>
#include <vector>

#include "platform/video/VideoWriter.h"

namespace videogen {

struct Clip {
    std::string name;  // file name in the videos folder
    VideoClipContent content;
    VideoFrameDrawer draw;
};

// "intro.avi": tanks cross a burning horizon, then the game's title.
Clip IntroClip();
// "nuclear.avi": the flash, the fireball and the cloud.
Clip NuclearClip();
// A test clip: one second each of plain red, green and blue, with a soft tone.
Clip PlainColourClip(int width, int height);

std::vector<Clip> GameClips();
bool WriteClip(const std::string& path, const Clip& clip, std::string* error);

}  // namespace videogen
