/*
 * Composes the window's picture on one or two off-screen surfaces and copies the result to the
 * client area. Drawing calls take map pixels, subtract the scroll offset, choose a surface through
 * TargetSurface and draw under the clip last applied to that surface. Clips live on one shared
 * stack, but a surface sees a change only when ApplyClipRegion copies the top to it, so the two
 * surfaces can hold different clips. PresentRect puts pixels on screen for painting and for
 * scrolled strips, and does nothing before OnCreate has set primary.
 */
#include "mapview/DirectDrawWnd.h"

#include <algorithm>

#include "platform/core/Application.h"

BEGIN_MESSAGE_MAP(DirectDrawWnd, ScrollWnd)
    ON_WM_CREATE(OnCreate)
    ON_WM_PAINT(OnPaint)
END_MESSAGE_MAP()

DirectDrawWnd::DirectDrawWnd(int width, int height)
{
    surfaceWidth = width != 0 ? width : GetSystemMetrics(SM_CXSCREEN);
    surfaceHeight = height != 0 ? height : GetSystemMetrics(SM_CYSCREEN);
    // Off-screen pictures need a usable size; without one the window draws nothing.
    drawDevice = IsAcceptableSurfaceSize(surfaceWidth, surfaceHeight);
    if (!drawDevice) ShowFailure("Failure to create direct draw object");
}

DirectDrawWnd::~DirectDrawWnd()
{
    clipStack.clear();
    applied1.reset();
    applied2.reset();
    clipper1 = clipper2 = false;
    primary = false;
    surface1.reset();
    surface2.reset();
}

// The constructor can call this before there is a window, hence the box without an owner.
void DirectDrawWnd::ShowFailure(const char* text)
{
    // The caption is the application's name.
    ::MessageBox(IsCreated() ? this : nullptr, text, nullptr, MB_OK);
}

LRESULT DirectDrawWnd::OnCreate()
{
    if (ScrollWnd::OnCreate() == -1) return -1;
    // Without a usable size the window is still created, but primary stays false and PresentRect
    // returns at once.
    if (!drawDevice) return 0;
    // The window's own picture on screen, clipped by the window system to the window.
    primary = true;
    CreateWorkSurface(1);
    return 0;
}

// An existing surface is replaced only after the new one has been made, so a failure keeps the
// old. The new surface starts unclipped even when the clip stack is not empty, until the next
// ApplyClipRegion that reaches it.
bool DirectDrawWnd::CreateWorkSurface(int which)
{
    if (!drawDevice || (which != 1 && which != 2)) return false;
    auto surface = std::make_unique<Surface>();
    if (!surface->Create(surfaceWidth, surfaceHeight)) {
        ShowFailure("Failure to create secondary surface");
        return false;
    }
    surface->Fill(RGB(255, 255, 255));
    (which == 1 ? surface1 : surface2) = std::move(surface);
    (which == 1 ? clipper1 : clipper2) = true;
    (which == 1 ? applied1 : applied2).reset();
    (which == 1 ? appliedRects1 : appliedRects2).clear();
    return true;
}

// Can return null, when surface 1 is needed but was never made; callers test for it.
Surface* DirectDrawWnd::TargetSurface(bool toSurface1)
{
    return (!toSurface1 && surface2) ? surface2.get() : surface1.get();
}

const Region* DirectDrawWnd::AppliedClip(int which) const
{
    return which == 1 ? applied1.get() : which == 2 ? applied2.get() : nullptr;
}

int DirectDrawWnd::Blit(Surface* target, const Rect& dst, const Surface& src, Point srcPt, unsigned flags)
{
    if (!target) return 0;
    const bool one = target == surface1.get();
    // The pointer decides, not the rectangle list: the list is empty both without a clip and under
    // a clip that lets nothing through.
    const bool clipped = (one ? applied1 : applied2) != nullptr;
    const bool drawn = clipped ? target->Blit(dst, src, srcPt, flags, one ? appliedRects1 : appliedRects2)
                               : target->Blit(dst, src, srcPt, flags);
    return drawn ? 1 : 0;
}

int DirectDrawWnd::BlitToWorkSurface(const Rect& dstMap, const Surface* src, const Rect& srcRectIn, unsigned flags,
                                     bool toSurface1)
{
    if (!src) return 0;
    const Point offset = ScrollOffset();
    Rect dst = dstMap;
    dst.OffsetRect(-offset.x, -offset.y);
    Rect srcRect = srcRectIn;
    // Each cut moves the source edge by the same number of pixels. A 32-pixel cell at left = -10
    // ends up as 0 to 22, read from source column 10. Equal sizes therefore stay equal, which the
    // comparison below relies on to choose between copying and scaling.
    if (dst.left < 0) {
        srcRect.left -= dst.left;
        dst.left = 0;
    }
    if (dst.right > surfaceWidth) {
        srcRect.right += surfaceWidth - dst.right;
        dst.right = surfaceWidth;
    }
    if (dst.top < 0) {
        srcRect.top -= dst.top;
        dst.top = 0;
    }
    if (dst.bottom > surfaceHeight) {
        srcRect.bottom += surfaceHeight - dst.bottom;
        dst.bottom = surfaceHeight;
    }
    if (dst.left >= dst.right || dst.top >= dst.bottom) return 0;
    Surface* target = TargetSurface(toSurface1);
    if (dst.GetSize() == srcRect.GetSize()) return Blit(target, dst, *src, srcRect.TopLeft(), flags);
    // Rectangles of different sizes scale, as a blitter does.
    if (!target || srcRect.IsRectEmpty()) return 0;
    return target->StretchBlit(dst, *src, srcRect, flags, target == surface1.get() ? applied1.get() : applied2.get())
               ? 1
               : 0;
}

int DirectDrawWnd::BlitToWorkSurface(const Rect& dst, const Surface* src, Point srcPt, unsigned flags,
                                     bool toSurface1)
{
    // Most calls are keyed sheet cells wholly on the surface under one clip
    // rectangle or none: those go straight to the row copy.
    if (src && (flags & BLIT_KEYSRC) && src->HasColorKey()) {
        Surface* target = TargetSurface(toSurface1);
        const Point offset = ScrollOffset();
        Rect d = dst;
        d.OffsetRect(-offset.x, -offset.y);
        const int w = d.Width(), h = d.Height();
        // KeyedCopyInside is called only with rectangles wholly inside both surfaces, and not from
        // a surface onto itself. Whatever fails a test here takes the general path below, which
        // cuts to the surface.
        if (target && target != src && w > 0 && h > 0 && d.left >= 0 && d.top >= 0 &&
            d.right <= std::min(surfaceWidth, target->Width()) &&
            d.bottom <= std::min(surfaceHeight, target->Height()) &&
            srcPt.x >= 0 && srcPt.y >= 0 && srcPt.x + w <= src->Width() && srcPt.y + h <= src->Height()) {
            const bool one = target == surface1.get();
            const bool clipped = (one ? applied1 : applied2) != nullptr;
            const std::vector<Rect>& rects = one ? appliedRects1 : appliedRects2;
            if (!clipped) return target->KeyedCopyInside(d, *src, srcPt, src->GetColorKey(), nullptr) ? 1 : 0;
            if (rects.empty()) return 0;
            if (rects.size() == 1)
                return target->KeyedCopyInside(d, *src, srcPt, src->GetColorKey(), &rects.front()) ? 1 : 0;
        }
    }
    // Clips of several rectangles also arrive here. The source rectangle gets the destination's
    // size, so this path never scales.
    return BlitToWorkSurface(dst, src, Rect(srcPt, dst.GetSize()), flags, toSurface1);
}

void DirectDrawWnd::WriteMaskedRowsOnWorkSurface(Point topLeft, const MaskedRows& rows, bool toSurface1)
{
    Surface* target = TargetSurface(toSurface1);
    if (!target) return;
    const bool one = target == surface1.get();
    const bool clipped = (one ? applied1 : applied2) != nullptr;
    target->WriteMaskedRows(topLeft - ScrollOffset(), rows, one ? appliedRects1 : appliedRects2, clipped);
}

void DirectDrawWnd::WriteMaskedRowsOnWorkSurface(std::span<const Point> topLefts,
                                                 std::span<const MaskedRows* const> rows, bool toSurface1)
{
    Surface* target = TargetSurface(toSurface1);
    if (!target || topLefts.empty()) return;
    const bool one = target == surface1.get();
    const bool clipped = (one ? applied1 : applied2) != nullptr;
    const Point offset = ScrollOffset();
    // The shared buffer saves an allocation per call; its contents matter only until the write
    // below returns.
    placed.assign(topLefts.begin(), topLefts.end());
    for (Point& p : placed) p = p - offset;
    target->WriteMaskedRowsAtEach(placed, rows, one ? appliedRects1 : appliedRects2, clipped);
}

void DirectDrawWnd::PresentRect(const Rect& clientRect)
{
    if (!primary || !IsCreated()) return;
    // Surface 2 holds the composed frame when it exists. Surfaces match the client area pixel for
    // pixel, so the cut rectangle's top left is also the source point.
    const Surface* source = surface2 ? surface2.get() : surface1.get();
    if (!source) return;
    const Size client = GetClientSize();
    Rect r = clientRect;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, client.cx);
    r.bottom = std::min(r.bottom, client.cy);
    if (r.IsRectEmpty()) return;
    Present(*source, r, r.TopLeft());
}

void DirectDrawWnd::PresentClientArea() { PresentRect(GetClientRect()); }

void DirectDrawWnd::OnPaint()
{
    PaintInfo paint = BeginPaint();
    PresentRect(paint.rcPaint);
    EndPaint(paint);
}

void DirectDrawWnd::CopyWorkSurfaceRect(const Rect& clientRect)
{
    if (!surface1 || !surface2) return;
    Rect r;
    if (!r.IntersectRect(clientRect, Rect(0, 0, surfaceWidth, surfaceHeight))) return;
    // The rectangle is already in client pixels, so Blit is called directly and no scroll offset
    // is subtracted. Surface 2's applied clip still limits the copy.
    Blit(surface2.get(), r, *surface1, r.TopLeft(), BLIT_NONE);
}

// Moves the client-sized part of a surface within itself, so source and destination overlap. At a
// width of 300, n = 20 copies columns 0 to 280 to 20, and n = -20 copies columns 20 to 300 to 0.
// The uncovered strip keeps its old pixels until it is redrawn.
void DirectDrawWnd::ScrollSurface(Surface& s, int n, bool vertical)
{
    const Size client = GetClientSize();
    const int w = client.cx, h = client.cy;
    Rect dst;
    Point from;
    if (!vertical) {
        dst = n > 0 ? Rect(n, 0, w, h) : Rect(0, 0, w + n, h);
        from = n > 0 ? Point(0, 0) : Point(-n, 0);
    } else {
        dst = n > 0 ? Rect(0, n, w, h) : Rect(0, 0, w, h + n);
        from = n > 0 ? Point(0, 0) : Point(0, -n);
    }
    // A scroll by the whole client size or more leaves nothing worth moving.
    if (dst.IsRectEmpty()) return;
    Blit(&s, dst, s, from, BLIT_NONE);
}

void DirectDrawWnd::ScrollSurfacesX(int pixels)
{
    if (surface1) ScrollSurface(*surface1, pixels, false);
    if (surface2) ScrollSurface(*surface2, pixels, false);
}

void DirectDrawWnd::ScrollSurfacesY(int pixels)
{
    if (surface1) ScrollSurface(*surface1, pixels, true);
    if (surface2) ScrollSurface(*surface2, pixels, true);
}

void DirectDrawWnd::PresentScrolledStripX(int n)
{
    const Size client = GetClientSize();
    // The strip lies where scrolling uncovered pixels: at a width of 300, n = 20 gives 0 to 20 and
    // n = -20 gives 280 to 300. It has to be redrawn on the surface before this call.
    const Rect strip = n > 0 ? Rect(0, 0, n, client.cy) : Rect(client.cx + n, 0, client.cx, client.cy);
    PresentRect(strip);
    // The strip has just been shown, so it is taken out of the area waiting to be painted.
    if (IsCreated()) ValidateRect(strip);
}

void DirectDrawWnd::PresentScrolledStripY(int n)
{
    const Size client = GetClientSize();
    const Rect strip = n > 0 ? Rect(0, 0, client.cx, n) : Rect(0, client.cy + n, client.cx, client.cy);
    PresentRect(strip);
    if (IsCreated()) ValidateRect(strip);
}

void DirectDrawWnd::PushClipRegion(const Region* region, bool applyToSurface1)
{
    if (region) {
        Region r(*region);
        const Point offset = ScrollOffset();
        // The region is fixed in client pixels at the time of the push, so later scrolling does
        // not move it. With an offset of 450, map columns 500 to 600 become 50 to 150.
        r.Offset(-offset.x, -offset.y);
        // Intersecting with the clip below means a nested clip can only narrow it.
        if (!clipStack.empty()) r.Intersect(clipStack.back());
        clipStack.push_back(std::move(r));
    } else if (!clipStack.empty()) {
        clipStack.pop_back();
    }
    ApplyClipRegion(applyToSurface1);
}

// When applyToSurface1 is false, surface 1 keeps the clip it had, even after a pop. A push that
// reached surface 1 therefore needs a pop with the same flag.
void DirectDrawWnd::ApplyClipRegion(bool applyToSurface1)
{
    auto apply = [&](std::unique_ptr<Region>& applied, std::vector<Rect>& rects) {
        if (clipStack.empty()) {
            applied.reset();
            rects.clear();
        } else {
            applied = std::make_unique<Region>(clipStack.back());
            rects = applied->Rects();
        }
    };
    if (applyToSurface1 && surface1 && clipper1) apply(applied1, appliedRects1);
    if (surface2 && clipper2) apply(applied2, appliedRects2);
}

bool DirectDrawWnd::GetWorkSurfaceDC(DC& dc, bool toSurface1)
{
    Surface* s = TargetSurface(toSurface1);
    if (!s) return false;
    dc.SelectSurface(s);
    // This takes the top of the stack, not the clip applied to the surface, so the two can differ
    // on surface 1.
    dc.SelectClipRgn(clipStack.empty() ? nullptr : &clipStack.back());
    const Point offset = ScrollOffset();
    // With a scroll offset of (100, 40), map pixel (130, 60) lands on surface pixel (30, 20).
    dc.SetViewportOrg(-offset.x, -offset.y);
    return true;
}

void DirectDrawWnd::ReleaseWorkSurfaceDC(DC& dc, bool) { dc.SelectSurface(nullptr); }

// The window is held by reference and used again in the destructor, so it has to outlive this DC.
// When no surface was attached, the destructor skips the release.
SurfaceDC::SurfaceDC(DirectDrawWnd& w, bool surface1) : window(w), toSurface1(surface1)
{
    attached = window.GetWorkSurfaceDC(*this, toSurface1);
}

SurfaceDC::~SurfaceDC()
{
    if (attached) window.ReleaseWorkSurfaceDC(*this, toSurface1);
}
