/*
 * Holds pictures whose files are checked at load time but decoded later, and reports those that
 * fail. Load reads only the size and hands the path to the deferred pixels; Decode reads the file
 * when the pixels are wanted. Failures at either point go through ShowBitmapFailure, which shows a
 * message at once or, while a BitmapFailureGroup exists, saves it for one joint message.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "mapview/DirectDrawWnd.h"
#include "platform/core/Application.h"
#include "platform/gfx/Bmp.h"

namespace {

constexpr const char* kCaption = "Direct Draw Message";
constexpr const char* kFailure = "Failure to create bitmap surface";

// Counts the groups alive at the moment. It is shared by the whole program without a lock, as is
// the list below.
int groupDepth = 0;
std::vector<std::string> groupFailures;  // the paths; empty for a blank surface

void ShowBitmapFailure(const char* path)
{
    if (groupDepth > 0) {
        groupFailures.emplace_back(path ? path : "");
        return;
    }
    const std::string text = path ? std::string(kFailure) + ": " + path : std::string(kFailure);
    MessageBox(nullptr, text.c_str(), kCaption, MB_OK);
}

}  // namespace

BitmapFailureGroup::BitmapFailureGroup() { ++groupDepth; }

BitmapFailureGroup::~BitmapFailureGroup()
{
    // Only the outermost group reports; inner ones leave their failures in the list.
    if (--groupDepth > 0 || groupFailures.empty()) return;
    std::vector<std::string> failures;
    // Emptying the shared list before the message box opens means that these failures are not
    // reported a second time.
    failures.swap(groupFailures);
    if (failures.size() == 1) {
        const std::string text = failures[0].empty() ? std::string(kFailure) : std::string(kFailure) + ": " + failures[0];
        MessageBox(nullptr, text.c_str(), kCaption, MB_OK);
        return;
    }
    std::vector<std::string> folders;
    for (const std::string& path : failures) {
        if (path.empty()) continue;
        const std::string folder = std::filesystem::path(path).parent_path().string();
        // Each folder is named once, in the order in which it first failed.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    std::string text = std::string(kFailure) + ": " + std::to_string(failures.size()) + " pictures cannot be read.";
    if (!folders.empty()) {
        text += "\nMissing from: ";
        // At most six folders are written out. A path without a folder part shows as ".", the
        // current folder.
        for (size_t i = 0; i < folders.size() && i < 6; ++i) text += (i ? ", " : "") + (folders[i].empty() ? "." : folders[i]);
        if (folders.size() > 6) text += ", ...";
    }
    for (const std::string& path : failures) {
        if (path.empty()) continue;
        text += "\nThe first: " + path;
        break;
    }
    MessageBox(nullptr, text.c_str(), kCaption, MB_OK);
}

// The path is moved out before the attempt, so it is empty afterwards whether or not the file
// could be read. On failure pixels is left as it was.
void PicturePixels::Decode() const
{
    std::string file;
    file.swap(path);
    auto decoded = std::make_unique<Surface>();
    // The file passed its checks when it was loaded; it may have changed since.
    if (!LoadBmpFile(file, *decoded)) {
        ShowBitmapFailure(file.c_str());
        return;
    }
    // Carries out a colour key request made while the picture was still undecoded.
    if (keyFromPixel) decoded->SetColorKeyFromPixel();
    pixels = std::move(decoded);
}

bool BitmapSurface::Load(const char* path)
{
    // A file that cannot be read has no size, so no surface is made for it.
    Size size;
    if (!path || !ReadBmpFileSize(path, size)) {
        width = height = 0;
        surface.reset();
        hasColorKey = 0;
        ShowBitmapFailure(path ? path : "");
        return false;
    }
    width = size.cx;
    height = size.cy;
    hasColorKey = 0;
    // The absolute path is stored because the current folder may change before the file is
    // decoded. If it cannot be formed, the path is kept as given.
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    surface.Defer(failed ? std::string(path) : absolute.string());
    return true;
}

bool BitmapSurface::CreateBlankBitmapSurface(int w, int h)
{
    if (CreateBitmapSurfaceStorage(w, h)) return true;
    ShowBitmapFailure(nullptr);
    return false;
}

// Fails without a message, unlike CreateBlankBitmapSurface, which adds one. The old surface is
// gone even then, and width and height hold the requested size.
bool BitmapSurface::CreateBitmapSurfaceStorage(int w, int h)
{
    width = w;
    height = h;
    surface.reset();
    hasColorKey = 0;
    auto s = std::make_unique<Surface>();
    if (!s->Create(w, h)) return false;
    surface = std::move(s);
    return true;
}

int BitmapSurface::SetColorKeyFromPixel()
{
    // Without decoded pixels there is no pixel to take the key from, so the request is noted for
    // Decode and success is returned in advance.
    if (surface.Deferred()) {
        surface.KeyFromPixel();
        hasColorKey = 1;
        return 1;
    }
    if (!surface || !surface->SetColorKeyFromPixel()) return 0;
    hasColorKey = 1;
    return 1;
}

int BitmapSurface::DrawBitmapSurface(const Rect& dst, DirectDrawWnd& window, Point srcPt, bool toSurface1) const
{
    const Surface* pixels = surface.get();
    if (!pixels) return 0;
    return window.BlitToWorkSurface(dst, pixels, srcPt, hasColorKey ? BLIT_KEYSRC : BLIT_NONE, toSurface1);
}

int BitmapSurface::BlitIntoBitmapSurface(const Rect& dst, const Surface& src, const Rect& srcRect, unsigned flags)
{
    Surface* pixels = surface.get();
    if (!pixels) return 0;
    // Equal sizes need no scaling and are copied directly; only the stretching path has to rule
    // out empty rectangles.
    if (dst.GetSize() == srcRect.GetSize()) return pixels->Blit(dst, src, srcRect.TopLeft(), flags) ? 1 : 0;
    if (dst.IsRectEmpty() || srcRect.IsRectEmpty()) return 0;
    return pixels->StretchBlit(dst, src, srcRect, flags) ? 1 : 0;
}

int BitmapSurface::BlitIntoBitmapSurface(Point dst, const Surface& src, const Rect& srcRect, unsigned flags)
{
    return BlitIntoBitmapSurface(Rect(dst, srcRect.GetSize()), src, srcRect, flags);
}

// Width and height keep their values after the release, so they do not tell whether a surface
// exists.
void BitmapSurface::ReleaseBitmapSurface()
{
    surface.reset();
    hasColorKey = 0;
}
