#pragma once
// Writes a video clip: an AVI file of MJPEG pictures with 16-bit PCM sound.
// The encoding is bit-exact and carries no clock or library version, so the
// same pictures and samples give the same bytes on every run. The project's
// tools make the game's clips with it, and tests make their fixtures.

#include <cstdint>
#include <functional>
#include <vector>

#include "model/String.h"
#include "platform/gfx/Surface.h"

struct VideoClipContent {
    int width = 640;
    int height = 480;
    int framesPerSecond = 15;
    int frameCount = 0;   // 0: a picture stream without pictures
    bool withPicture = true;
    // Sound: 16-bit samples (interleaved when stereo); none when empty.
    // Stored as 16-bit PCM, or as 8-bit mu-law (a format the game does not play).
    bool muLaw = false;
    int channels = 1;
    int samplesPerSec = 22050;
    std::vector<std::int16_t> samples;
};

// Draws picture n (0-based) onto a black surface of the clip's size.
using VideoFrameDrawer = std::function<void(int n, Surface& picture)>;

bool WriteVideoClip(const char* path, const VideoClipContent& content, const VideoFrameDrawer& draw, String* error);
