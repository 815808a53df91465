// artgen FOLDER: draws the map sheets into FOLDER (made when missing).
#include <cstdio>
#include <filesystem>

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
    return 0;
}
