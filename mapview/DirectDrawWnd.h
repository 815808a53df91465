#pragma once
// The scrolling window that composes its picture off screen. Work surface 1
// holds what is expensive to rebuild (the map keeps its rendered terrain
// there); work surface 2, made only by the map window, is where each frame is
// composed before it is presented. Both have the size given at construction
// (0: the screen's), whatever the window's size, and hold the client area pixel
// for pixel. Callers give rectangles in map pixels (client pixels plus the
// scroll offset) unless they are called client rectangles; this layer converts,
// clips, blits and presents.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mapview/ScrollWnd.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Surface.h"

class DirectDrawWnd : public ScrollWnd {
public:
    // 0 stands for the screen's width or height.
    DirectDrawWnd(int width, int height);
    ~DirectDrawWnd() override;

    bool HasDrawDevice() const { return drawDevice; }
    bool HasPrimary() const { return primary; }
    Surface* WorkSurface1() { return surface1.get(); }
    Surface* WorkSurface2() { return surface2.get(); }
    const Surface* WorkSurface1() const { return surface1.get(); }
    const Surface* WorkSurface2() const { return surface2.get(); }
    int SurfaceWidth() const { return surfaceWidth; }
    int SurfaceHeight() const { return surfaceHeight; }

    // Makes one work surface (1 or 2), filled white; false when it cannot be made.
    bool CreateWorkSurface(int which);

    // Blits src's rectangle onto the work surface (2 unless toSurface1 or there
    // is no 2) at dst, a map-pixel rectangle, clipped to the surface with the
    // source edges moved alike. 0 when nothing was drawn.
    int BlitToWorkSurface(const Rect& dst, const Surface* src, const Rect& srcRect, unsigned flags,
                          bool toSurface1);
    int BlitToWorkSurface(const Rect& dst, const Surface* src, Point srcPt, unsigned flags, bool toSurface1);
    // Writes the rows taken from a picture with their top left at a map pixel:
    // the pixels BlitToWorkSurface would write blitting that picture there.
    void WriteMaskedRowsOnWorkSurface(Point topLeft, const MaskedRows& rows, bool toSurface1);
    // The same for each rows at its top left in turn.
    void WriteMaskedRowsOnWorkSurface(std::span<const Point> topLefts, std::span<const MaskedRows* const> rows,
                                      bool toSurface1);
    // Shows a client rectangle (cut to the client area) from work surface 2, or 1.
    void PresentRect(const Rect& clientRect);
    void PresentClientArea();
    // Copies a client rectangle from work surface 1 to the same place of 2.
    void CopyWorkSurfaceRect(const Rect& clientRect);

    void ScrollSurfacesX(int pixels) override;
    void ScrollSurfacesY(int pixels) override;
    void PresentScrolledStripX(int pixels) override;
    void PresentScrolledStripY(int pixels) override;

    // A region in map pixels is pushed (intersected with the clip in force);
    // null pops the top one. The clip in force then goes to work surface 2,
    // and to work surface 1 when applyToSurface1 is set.
    void PushClipRegion(const Region* region, bool applyToSurface1);
    void ApplyClipRegion(bool applyToSurface1);
    int ClipDepth() const { return static_cast<int>(clipStack.size()); }
    // The clip in force, client coordinates; null when the stack is empty.
    const Region* TopClipRegion() const { return clipStack.empty() ? nullptr : &clipStack.back(); }
    // The clip a work surface's blits get (client coordinates); null: unclipped.
    const Region* AppliedClip(int which) const;

    // Points the DC at a work surface with the clip in force and the viewport
    // origin at minus the scroll offset, so that it draws in map pixels.
    bool GetWorkSurfaceDC(DC& dc, bool toSurface1);
    void ReleaseWorkSurfaceDC(DC& dc, bool toSurface1);

protected:
    LRESULT OnCreate();
    void OnPaint();
    // Set-up failures are told to the user in a message box owned by the window.
    void ShowFailure(const char* text);

private:
    Surface* TargetSurface(bool toSurface1);
    int Blit(Surface* target, const Rect& dst, const Surface& src, Point srcPt, unsigned flags);
    void ScrollSurface(Surface& s, int pixels, bool vertical);

    bool drawDevice = false;
    bool primary = false;
    std::unique_ptr<Surface> surface1;
    std::unique_ptr<Surface> surface2;
    // A work surface's clipper: whether it exists and the clip it holds.
    bool clipper1 = false;
    bool clipper2 = false;
    std::unique_ptr<Region> applied1;
    std::unique_ptr<Region> applied2;
    // Their rectangles, made once per clip rather than once per blit.
    std::vector<Rect> appliedRects1;
    std::vector<Rect> appliedRects2;
    std::vector<Region> clipStack;
    std::vector<Point> placed;  // kept for its storage
    int surfaceWidth = 0;
    int surfaceHeight = 0;

    DECLARE_MESSAGE_MAP()
};

// A DC on one of the window's work surfaces, drawing in map pixels with the
// window's clip in force. Without a surface it draws nothing. The clip it got
// stays with it after the clip stack is popped.
class SurfaceDC : public DC {
public:
    SurfaceDC(DirectDrawWnd& window, bool toSurface1);
    ~SurfaceDC() override;
    SurfaceDC(const SurfaceDC&) = delete;
    SurfaceDC& operator=(const SurfaceDC&) = delete;

private:
    DirectDrawWnd& window;
    bool toSurface1;
    bool attached;
};

// The pixels of a bitmap surface. A picture read from a file is decoded when
// first used: most sheets (other views, nations not in the battle) are never
// drawn, and decoded they would hold tens of megabytes from the start.
class PicturePixels {
public:
    PicturePixels() = default;
    PicturePixels& operator=(std::unique_ptr<Surface> made)
    {
        pixels = std::move(made);
        path.clear();
        keyFromPixel = false;
        return *this;
    }
    // A file whose headers passed every check; read on first use.
    void Defer(std::string file)
    {
        pixels.reset();
        path = std::move(file);
        keyFromPixel = false;
    }
    // Keys the top-left pixel's colour once the pixels are there.
    void KeyFromPixel() { keyFromPixel = true; }
    bool Deferred() const { return !path.empty(); }
    // Reads a deferred file: a file that no longer reads leaves no pixels.
    explicit operator bool() const { return get() != nullptr; }
    Surface* get() const
    {
        if (!path.empty()) Decode();
        return pixels.get();
    }
    Surface* operator->() const { return get(); }
    friend bool operator==(const PicturePixels& p, std::nullptr_t) { return p.get() == nullptr; }
    Surface& operator*() const { return *get(); }
    void reset()
    {
        pixels.reset();
        path.clear();
        keyFromPixel = false;
    }

private:
    void Decode() const;
    mutable std::unique_ptr<Surface> pixels;
    mutable std::string path;
    mutable bool keyFromPixel = false;
};

// A picture held off screen: symbol sheets, strips, the overview picture.
struct BitmapSurface {
    int width = 0;
    int height = 0;
    PicturePixels surface;
    unsigned char hasColorKey = 0;

    // Reads a bitmap file. A file that cannot be read leaves no surface and
    // tells the user (the path is in the message); drawing then draws nothing.
    bool Load(const char* path);
    bool CreateBlankBitmapSurface(int width, int height);
    bool CreateBitmapSurfaceStorage(int width, int height);
    // Makes the top-left pixel's colour transparent in keyed blits; 0 without a surface.
    int SetColorKeyFromPixel();
    // Blits the sheet's rectangle at srcPt onto the window's work surface at dst (map pixels).
    int DrawBitmapSurface(const Rect& dst, DirectDrawWnd& window, Point srcPt, bool toSurface1) const;
    int BlitIntoBitmapSurface(const Rect& dst, const Surface& src, const Rect& srcRect, unsigned flags);
    int BlitIntoBitmapSurface(Point dst, const Surface& src, const Rect& srcRect, unsigned flags);
    void ReleaseBitmapSurface();
};

// While one lives, the pictures that fail to load are gathered, and the
// outermost one names them all in one box when it ends: a data folder
// without its pictures would otherwise ask for one OK per picture.
class BitmapFailureGroup {
public:
    BitmapFailureGroup();
    ~BitmapFailureGroup();
    BitmapFailureGroup(const BitmapFailureGroup&) = delete;
    BitmapFailureGroup& operator=(const BitmapFailureGroup&) = delete;
};

// A DC on a bitmap surface.
class BitmapSurfaceDC : public DC {
public:
    explicit BitmapSurfaceDC(BitmapSurface& bitmap) : DC(bitmap.surface.get()) {}
};
