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

}  // namespace

const Surface* LoadBitmapResource(const char* name)
{
    static std::map<std::string, Surface> loaded;
    if (name == nullptr || *name == '\0') return nullptr;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        Surface s;
        const String text(name);
        if (!ReadPicture(text, s) && !ReadPicture(ConcatStringText(text, ".bmp"), s)) s = Surface();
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
