#pragma once
// An off-screen picture: 32-bit XRGB pixels (0x00RRGGBB; the top byte is not
// part of the colour and is ignored by every comparison), rows of Stride()
// bytes, top row first. Blits copy equal-sized rectangles between surfaces or
// within one surface (overlap is handled, so a surface can scroll itself),
// clipped to both surfaces' bounds and to an optional clip list in target
// coordinates.
//
// A surface may carry a source colour key; BLIT_KEYSRC blits skip every source
// pixel of that colour. Drawing with cairo on the same pixels goes through DC.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/gfx/Region.h"

typedef struct _cairo_surface cairo_surface_t;

// Blit flags.
enum BlitFlags : unsigned {
    BLIT_NONE = 0,
    BLIT_KEYSRC = 1,  // skip source pixels equal to the source's colour key
};

// How a blit combines each source pixel s with the target pixel d.
enum class BlitOp {
    Copy,     // d = s
    And,      // d = d & s
    Or,       // d = d | s
    Xor,      // d = d ^ s
    NotCopy,  // d = ~s
};

// Largest surface accepted: each side and the total pixel count are bounded,
// so that sizes coming from files never allocate without limit.
constexpr int kMaxSurfaceSide = 16384;
constexpr std::int64_t kMaxSurfacePixels = std::int64_t(1) << 26;  // 256 MB of pixels

constexpr Colour kColourMask = 0x00FFFFFF;
constexpr Colour CLR_INVALID = 0xFFFFFFFF;

// A picture as what a copy of it writes, row by row: within a row's range
// (x from the picture's left) a pixel becomes (old & keep) | value, keep being
// all ones where a keyed copy skips the pixel.
struct MaskedRows {
    int width = 0;
    int height = 0;
    std::vector<int> left;    // per row; left == right: nothing written
    std::vector<int> right;
    std::vector<int> offset;  // per row, into keep and value (at left)
    std::vector<std::uint32_t> keep;
    std::vector<std::uint32_t> value;
};

class Surface;
// What Blit copying src's rectangle (with the key, when given) writes.
MaskedRows MaskedRowsOfBlit(const Surface& src, const Rect& srcRect, const Colour* key);

class Surface {
public:
    Surface() = default;
    // A black surface; IsValid() is false when the size is refused.
    Surface(int width, int height);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface();

    // (Re)creates the surface black at the given size; false (and an empty
    // surface) when either side is not in 1..kMaxSurfaceSide or the total is
    // too large. The colour key is cleared.
    bool Create(int width, int height);
    void Destroy();
    // A deep copy of other's pixels, size and colour key.
    bool CopyFrom(const Surface& other);

    bool IsValid() const { return pixels != nullptr; }
    int Width() const { return width; }
    int Height() const { return height; }
    Size GetSize() const { return {width, height}; }
    Rect Bounds() const { return {0, 0, width, height}; }
    // Bytes from one row to the next.
    int Stride() const { return width * 4; }
    std::uint32_t* Bits() { return pixels.get(); }
    const std::uint32_t* Bits() const { return pixels.get(); }
    std::uint32_t* Row(int y) { return pixels.get() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.get() + static_cast<std::size_t>(y) * width; }

    // The colour at (x, y), CLR_INVALID outside the surface.
    Colour GetPixel(int x, int y) const;
    // Nothing happens outside the surface.
    void SetPixel(int x, int y, Colour c);

    void SetColorKey(Colour key);
    void ClearColorKey() { hasKey = false; }
    bool HasColorKey() const { return hasKey; }
    Colour GetColorKey() const { return key; }
    // Sets the key to the colour of the top-left pixel; false without pixels.
    bool SetColorKeyFromPixel();

    void Fill(Colour c);
    // Fills r (clipped to the surface and to the clip list when one is given).
    void FillRect(const Rect& r, Colour c);
    void FillRect(const Rect& r, Colour c, const Region& clip);
    void FillRect(const Rect& r, Colour c, std::span<const Rect> clip);

    // Copies the rectangle of dst's size at srcPt of src to dst. Parts outside
    // either surface are skipped (the rest keeps its place). Answers whether
    // any pixel was written. src may be *this; the rectangles may overlap.
    bool Blit(const Rect& dst, const Surface& src, Point srcPt, unsigned flags = BLIT_NONE);
    bool Blit(const Rect& dst, const Surface& src, Point srcPt, unsigned flags, const Region& clip);
    bool Blit(const Rect& dst, const Surface& src, Point srcPt, unsigned flags, std::span<const Rect> clip);
    // Blit with an explicit colour key (the source's own key is not used).
    bool BlitKeyed(const Rect& dst, const Surface& src, Point srcPt, Colour key);
    bool BlitKeyed(const Rect& dst, const Surface& src, Point srcPt, Colour key, const Region& clip);
    // Blit combining source and target pixels.
    bool BlitWithOp(const Rect& dst, const Surface& src, Point srcPt, BlitOp op, const Region* clip = nullptr);

    // Scales src's rectangle srcRect onto dst (nearest pixel). Both rectangles
    // must be non-empty; flags as for Blit.
    bool StretchBlit(const Rect& dst, const Surface& src, const Rect& srcRect, unsigned flags = BLIT_NONE,
                     const Region* clip = nullptr);
    // The same with an explicit key (null: none).
    bool StretchBlitKeyed(const Rect& dst, const Surface& src, const Rect& srcRect, const Colour* key,
                          const Region* clip = nullptr);

    // Writes the rows with their top left at `at`: the pixels BlitEx copying
    // their picture there would write, under the same clip rules.
    void WriteMaskedRows(Point at, const MaskedRows& rows, std::span<const Rect> clip, bool clipped);
    // The pixels of WriteMaskedRows of each rows at its point in turn, written
    // row by row of the surface: many small copies over a screen then meet its
    // rows in order instead of a few lines of each copy at a time.
    void WriteMaskedRowsAtEach(std::span<const Point> at, std::span<const MaskedRows* const> rows,
                               std::span<const Rect> clip, bool clipped);

    // A keyed copy of src's rectangle of dst's size at srcPt, cut by clip when
    // given; both rectangles lie wholly inside their surfaces, and src is not
    // *this. The pixels BlitEx writes for it, without its general checks.
    bool KeyedCopyInside(const Rect& dst, const Surface& src, Point srcPt, Colour key, const Rect* clip);

    // The full blit: op, optional key (source pixels of the key are skipped
    // whatever the op), and when clipped is true the clip list (an empty list
    // then draws nothing); unclipped blits are bounded by the surfaces only.
    bool BlitEx(const Rect& dst, const Surface& src, Point srcPt, BlitOp op, const Colour* key,
                std::span<const Rect> clip, bool clipped);

    // A cairo image surface over these pixels (made on first use, kept for the
    // surface's life). For the drawing code in platform/gfx only.
    cairo_surface_t* CairoSurface();

private:
    void Release();

    struct FreePixels {
        void operator()(std::uint32_t* p) const;
    };
    std::unique_ptr<std::uint32_t[], FreePixels> pixels;
    int width = 0;
    int height = 0;
    bool hasKey = false;
    Colour key = 0;
    cairo_surface_t* cairo = nullptr;
};

// Whether a surface of this size may be made.
bool IsAcceptableSurfaceSize(std::int64_t width, std::int64_t height);
