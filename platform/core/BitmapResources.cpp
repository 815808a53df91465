/*
 * Turns a resource name into a picture read from a BMP file and remembers the answer for the
 * process. A lookup tries the program's own folder first, when one is set, then the plain name,
 * each time without and then with ".bmp".
 */
#include "platform/core/BitmapResources.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/Files.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Surface.h"

namespace {

bool ReadPicture(const String& name, Surface& s)
{
    std::error_code ignored;
    const String path = ResolveFileName(name.Text());
    return std::filesystem::is_regular_file(path.Std(), ignored) && LoadBmpFile(path.Std(), s);
}

std::string& ProgramFolder()
{
    static std::string folder;
    return folder;
}

bool ReadNamedPicture(const String& text, Surface& s)
{
    return ReadPicture(text, s) || ReadPicture(ConcatStringText(text, ".bmp"), s);
}

}  // namespace

void SetProgramPictureFolder(const char* folder) { ProgramFolder() = folder ? folder : ""; }

const Surface* LoadBitmapResource(const char* name)
{
    static std::map<std::string, Surface> loaded;
    if (name == nullptr || *name == '\0') return nullptr;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        Surface s;
        const String text(name);
        const bool own = !ProgramFolder().empty() && ReadNamedPicture(String((ProgramFolder() + "/" + name).c_str()), s);
        if (!own && !ReadNamedPicture(text, s)) s = Surface();
        // A failed name is stored as an invalid Surface, so the disk is not tried again, even
        // after the picture folder changes. Map entries do not move, so pointers already handed
        // out stay good while more names load.
        it = loaded.emplace(name, std::move(s)).first;
    }
    return it->second.IsValid() ? &it->second : nullptr;
}

String BitmapResourceName(int id)
{
    char text[32];
    std::snprintf(text, sizeof text, "Bitmap%d", id);
    return String(text);
}

String CursorResourceName(int id)
{
    char text[32];
    std::snprintf(text, sizeof text, "Cursor%d", id);
    return String(text);
}
