/*
 * Maps the four FFmpeg libraries at run time and fills the table of function pointers, all on the
 * first call of either public function. The outcome is kept, failure included, so a later call
 * does not try again.
 */
#include "platform/video/VideoLibraries.h"

#include <dlfcn.h>

#include <string>

namespace {

#define TARVEL_STR2(x) #x
// The second step lets the argument expand first; #x alone would give the version macro's name
// instead of its number.
#define TARVEL_STR(x) TARVEL_STR2(x)

// The majors the program was built against: another major has other structures.
void* Open(const char* name, const char* major)
{
    const std::string soname = std::string("lib") + name + ".so." + major;
    return dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
}

struct Loaded {
    VideoLibraries table;
    bool ok = false;

    Loaded()
    {
        void* avutil = Open("avutil", TARVEL_STR(LIBAVUTIL_VERSION_MAJOR));
        void* swscale = Open("swscale", TARVEL_STR(LIBSWSCALE_VERSION_MAJOR));
        void* avcodec = Open("avcodec", TARVEL_STR(LIBAVCODEC_VERSION_MAJOR));
        void* avformat = Open("avformat", TARVEL_STR(LIBAVFORMAT_VERSION_MAJOR));
        // Leaves ok false and the pointers null. Handles are not closed, so resolved functions
        // stay mapped.
        if (!avutil || !swscale || !avcodec || !avformat) return;
        bool all = true;
#define TARVEL_VIDEO_RESOLVE(lib, name)                                                \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(lib, TARVEL_STR(name))); \
    all = all && table.name != nullptr;
        TARVEL_VIDEO_FUNCTIONS(TARVEL_VIDEO_RESOLVE)
#undef TARVEL_VIDEO_RESOLVE
        ok = all;
    }
};

const Loaded& Libraries()
{
    static const Loaded loaded;
    return loaded;
}

}  // namespace

bool VideoLibrariesLoaded() { return Libraries().ok; }

const VideoLibraries& VideoLib() { return Libraries().table; }
