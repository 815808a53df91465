// videogen FOLDER: writes the game's video clips into FOLDER.
// videogen --plain FILE [WIDTH HEIGHT]: writes the plain red, green and blue
// test clip.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/videogen/ClipArt.h"

int main(int argc, char** argv)
{
    std::string error;
    if (argc >= 3 && std::strcmp(argv[1], "--plain") == 0) {
        int width = argc >= 5 ? std::atoi(argv[3]) : 320;
        int height = argc >= 5 ? std::atoi(argv[4]) : 240;
        if (!videogen::WriteClip(argv[2], videogen::PlainColourClip(width, height), &error)) {
            std::fprintf(stderr, "videogen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: videogen FOLDER | videogen --plain FILE [WIDTH HEIGHT]\n");
        return 2;
    }
    for (const videogen::Clip& clip : videogen::GameClips()) {
        if (!videogen::WriteClip(std::string(argv[1]) + "/" + clip.name, clip, &error)) {
            std::fprintf(stderr, "videogen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
