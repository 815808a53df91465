#include <string>

#include "mapview/DirectDrawWnd.h"
#include "platform/core/Application.h"
#include "platform/gfx/Bmp.h"

namespace {

void ShowBitmapFailure(const std::string& text) { MessageBox(nullptr, text.c_str(), "Direct Draw Message", MB_OK); }

}  // namespace

bool BitmapSurface::Load(const char* path)
{
    // A file that cannot be read has no size, so no surface is made for it.
    Surface pixels;
    if (!path || !LoadBmpFile(path, pixels)) {
        width = height = 0;
        surface.reset();
        hasColorKey = 0;
        ShowBitmapFailure(std::string("Failure to create bitmap surface: ") + (path ? path : ""));
        return false;
    }
    width = pixels.Width();
    height = pixels.Height();
    hasColorKey = 0;
    surface = std::make_unique<Surface>(std::move(pixels));
    return true;
}

bool BitmapSurface::CreateBlankBitmapSurface(int w, int h)
{
    if (CreateBitmapSurfaceStorage(w, h)) return true;
    ShowBitmapFailure("Failure to create bitmap surface");
    return false;
}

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
    if (!surface || !surface->SetColorKeyFromPixel()) return 0;
    hasColorKey = 1;
    return 1;
}

int BitmapSurface::DrawBitmapSurface(const Rect& dst, DirectDrawWnd& window, Point srcPt, bool toSurface1) const
{
    if (!surface) return 0;
    return window.BlitToWorkSurface(dst, surface.get(), Rect(srcPt, dst.GetSize()),
                                    hasColorKey ? BLIT_KEYSRC : BLIT_NONE, toSurface1);
}

int BitmapSurface::BlitIntoBitmapSurface(const Rect& dst, const Surface& src, const Rect& srcRect, unsigned flags)
{
    if (!surface) return 0;
    if (dst.GetSize() == srcRect.GetSize()) return surface->Blit(dst, src, srcRect.TopLeft(), flags) ? 1 : 0;
    if (dst.IsRectEmpty() || srcRect.IsRectEmpty()) return 0;
    return surface->StretchBlit(dst, src, srcRect, flags) ? 1 : 0;
}

int BitmapSurface::BlitIntoBitmapSurface(Point dst, const Surface& src, const Rect& srcRect, unsigned flags)
{
    return BlitIntoBitmapSurface(Rect(dst, srcRect.GetSize()), src, srcRect, flags);
}

void BitmapSurface::ReleaseBitmapSurface()
{
    surface.reset();
    hasColorKey = 0;
}
