// artgen FOLDER: draws the map sheets into FOLDER (made when missing).
#include <cstdio>
#include <filesystem>

#include "tools/artgen/FrameArt.h"
#include "tools/artgen/MapArt.h"
#include "tools/artgen/ShellArt.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen FOLDER\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (!WriteAllMapSheets(argv[1])) {
        std::fprintf(stderr, "artgen: cannot write the sheets into %s\n", argv[1]);
        return 1;
    }
    // The shell's pictures go to the data folder above the map's.
    const std::string data = (std::filesystem::path(argv[1]) / "..").lexically_normal().string();
    if (!WriteShellArt(data) || !WriteFrameArt(data)) {
        std::fprintf(stderr, "artgen: cannot write the shell's pictures into %s\n", data.c_str());
        return 1;
    }
    return 0;
}
