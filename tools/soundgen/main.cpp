// soundgen FOLDER: writes the game's sound effects and background sounds.

#include <cstdio>
#include <string>

#include "tools/soundgen/SoundSynth.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen FOLDER\n");
        return 2;
    }
    std::string error;
    if (!soundgen::WriteAllSounds(argv[1], &error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
