// artgen FOLDER [OOB]: draws the map sheets into FOLDER (made when missing), and
// the nations', hex information area's, OOB's unit and the shell's pictures beside it.
// artgen --pictures FOLDER: draws the presentation pictures into FOLDER.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/artgen/CounterArt.h"
#include "tools/artgen/EditorArt.h"
#include "tools/artgen/FireArt.h"
#include "tools/artgen/FrameArt.h"
#include "tools/artgen/MapArt.h"
#include "tools/artgen/PresentationArt.h"
#include "tools/artgen/ShellArt.h"
#include "tools/artgen/UnitArt.h"

// Picks one of two modes from the arguments, then runs the writers one after another. In the full
// run the map sheets go into the named folder and the other pictures into its parent, so the later
// writers depend on the path worked out from that folder. The first writer that fails ends the run
// with 1 and leaves earlier output in place; a wrong argument count gives 2.
int main(int argc, char** argv)
{
    // Tested first because FOLDER OOB also makes argc 3; otherwise the option would be taken for a
    // folder name.
    if (argc == 3 && std::strcmp(argv[1], "--pictures") == 0)
        return WritePresentationPictures(argv[2]) ? 0 : 1;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: artgen FOLDER [OOB]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (!WriteAllMapSheets(argv[1])) {
        std::fprintf(stderr, "artgen: cannot write the sheets into %s\n", argv[1]);
        return 1;
    }
    std::filesystem::path map = std::filesystem::absolute(argv[1]).lexically_normal();
    // After a trailing slash, /x/data/map/ has an empty filename and its parent_path is only
    // /x/data/map; this step drops the slash so that the next one yields /x/data.
    if (!map.has_filename()) map = map.parent_path();
    const std::filesystem::path data = map.parent_path();
    if (!WriteUnitArt(data.string(), argc == 3 ? argv[2] : "")) {
        std::fprintf(stderr, "artgen: cannot write the unit pictures into %s\n", data.string().c_str());
        return 1;
    }
    if (!WriteCounterArt(data.string())) {
        std::fprintf(stderr, "artgen: cannot write the 3D unit pictures into %s\n", data.string().c_str());
        return 1;
    }
    if (!WriteShellArt(data.string())) {
        std::fprintf(stderr, "artgen: cannot write the shell's pictures into %s\n", data.string().c_str());
        return 1;
    }
    if (!WriteFireArt(data.string())) {
        std::fprintf(stderr, "artgen: cannot write the fire dialog's pictures into %s\n", data.string().c_str());
        return 1;
    }
    if (!WriteEditorArt(data.string())) {
        std::fprintf(stderr, "artgen: cannot write the editor's pictures into %s\n", data.string().c_str());
        return 1;
    }
    if (!WriteFrameArt(data.string())) {
        std::fprintf(stderr, "artgen: cannot write the main window's pictures into %s\n", data.string().c_str());
        return 1;
    }
    return 0;
}
