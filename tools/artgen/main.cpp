// artgen FOLDER: draws the map sheets into FOLDER (made when missing) and the
// main window's pictures into the folder above it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/artgen/FrameArt.h"
#include "tools/artgen/MapArt.h"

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
    // The main window's pictures go into the data folder above "Map/".
    std::filesystem::path map = std::filesystem::path(argv[1]).lexically_normal();
    if (map.filename().empty()) map = map.parent_path();
    const std::string data = map.parent_path().string();
    if (!WriteFrameArt(data)) {
        std::fprintf(stderr, "artgen: cannot write the frame pictures into %s\n", data.c_str());
        return 1;
    }
    return 0;
}
