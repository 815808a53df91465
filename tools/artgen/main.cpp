// artgen FOLDER: draws the map sheets into FOLDER (made when missing).
// artgen --pictures FOLDER: draws the presentation pictures into FOLDER.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/artgen/MapArt.h"
#include "tools/artgen/PresentationArt.h"
#include "tools/artgen/ShellArt.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--pictures") == 0)
        return WritePresentationPictures(argv[2]) ? 0 : 1;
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
    if (!WriteShellArt(data)) {
        std::fprintf(stderr, "artgen: cannot write the shell's pictures into %s\n", data.c_str());
        return 1;
    }
    return 0;
}
