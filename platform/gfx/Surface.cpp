#include "platform/gfx/Surface.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <sys/mman.h>

bool IsAcceptableSurfaceSize(std::int64_t w, std::int64_t h)
{
    return w >= 1 && h >= 1 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide && w * h <= kMaxSurfacePixels;
}

namespace {

// Blits at most this tall are sprites whose rows are prefetched.
constexpr int kPrefetchRows = 128;

// One keyed row: pixels of the key colour leave the target as it was. The
// target is rewritten either way, without a branch, so that the loop vectorises.
template <typename Op>
void KeyedRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, Colour key, Op op)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t v = s[i];
        const std::uint32_t old = d[i];
        const std::uint32_t keep = -static_cast<std::uint32_t>((v & kColourMask) == key);
        d[i] = (old & keep) | (op(old, v) & kColourMask & ~keep);
    }
}

// One row of a blit. s and d must not overlap. Machines with AVX2 take eight
// pixels a step rather than four; the pixels are the same either way.
inline __attribute__((always_inline)) void ApplyRowInline(std::uint32_t* d, const std::uint32_t* s, int n, BlitOp op,
                                                          const Colour* key)
{
    if (key) {
        const Colour k = *key & kColourMask;
        switch (op) {
        case BlitOp::Copy: KeyedRow(d, s, n, k, [](std::uint32_t, std::uint32_t v) { return v; }); break;
        case BlitOp::And: KeyedRow(d, s, n, k, [](std::uint32_t o, std::uint32_t v) { return o & v; }); break;
        case BlitOp::Or: KeyedRow(d, s, n, k, [](std::uint32_t o, std::uint32_t v) { return o | v; }); break;
        case BlitOp::Xor: KeyedRow(d, s, n, k, [](std::uint32_t o, std::uint32_t v) { return o ^ v; }); break;
        case BlitOp::NotCopy: KeyedRow(d, s, n, k, [](std::uint32_t, std::uint32_t v) { return ~v; }); break;
        }
        return;
    }
    switch (op) {
    case BlitOp::Copy: std::memcpy(d, s, static_cast<std::size_t>(n) * 4); break;
    case BlitOp::And:
        for (int i = 0; i < n; ++i) d[i] = (d[i] & s[i]) & kColourMask;
        break;
    case BlitOp::Or:
        for (int i = 0; i < n; ++i) d[i] = (d[i] | s[i]) & kColourMask;
        break;
    case BlitOp::Xor:
        for (int i = 0; i < n; ++i) d[i] = (d[i] ^ s[i]) & kColourMask;
        break;
    case BlitOp::NotCopy:
        for (int i = 0; i < n; ++i) d[i] = ~s[i] & kColourMask;
        break;
    }
}

__attribute__((target_clones("avx2", "default"))) void ApplyRow(std::uint32_t* d, const std::uint32_t* s, int n,
                                                                BlitOp op, const Colour* key)
{
    ApplyRowInline(d, s, n, op, key);
}

typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));
typedef std::uint32_t Pixels8 __attribute__((vector_size(32)));

// One vector of a keyed copy, from the target pixels as they are. (No vector
// crosses a call by value here: the two builds of the callers pass them
// differently.)
template <typename V>
inline __attribute__((always_inline)) void KeyedCopyAt(std::uint32_t* d, const std::uint32_t* s, Colour key, V& out)
{
    V v, old;
    std::memcpy(&v, s, sizeof v);
    std::memcpy(&old, d, sizeof old);
    v &= kColourMask;
    const V keep = reinterpret_cast<V>(v == key);
    out = (old & keep) | (v & ~keep);
}

// A keyed copy of a row of n pixels, at least one vector of them, s and d
// apart: whole vectors, and a last one ending at n over pixels the one before
// it wrote. The last is worked out before those writes so that its loads wait
// on no store; it writes the same value into the pixels both write, as a kept
// pixel is the target's own and any other the source's.
template <typename V>
inline __attribute__((always_inline)) void KeyedCopyRow(std::uint32_t* d, const std::uint32_t* s, int n, Colour key)
{
    constexpr int lanes = sizeof(V) / 4;
    V last, step;
    KeyedCopyAt(d + n - lanes, s + n - lanes, key, last);
    if (n <= 3 * lanes) {
        // Terrain cells and sprites: at most three vectors, without a loop.
        if (n > lanes) {
            KeyedCopyAt(d, s, key, step);
            std::memcpy(d, &step, sizeof step);
        }
        if (n > 2 * lanes) {
            KeyedCopyAt(d + lanes, s + lanes, key, step);
            std::memcpy(d + lanes, &step, sizeof step);
        }
    } else {
        for (int i = 0; i + lanes < n; i += lanes) {
            KeyedCopyAt(d + i, s + i, key, step);
            std::memcpy(d + i, &step, sizeof step);
        }
    }
    std::memcpy(d + n - lanes, &last, sizeof last);
}

// Rows of a piece one stride apart in both surfaces, s and d apart: one call
// for the piece, as sprites and terrain cells are many and small.
__attribute__((target_clones("avx2", "default"))) void ApplyRows(std::uint32_t* d, int dStride,
                                                                 const std::uint32_t* s, int sStride, int n,
                                                                 int rows, BlitOp op, const Colour* key)
{
    for (int y = 0; y < rows; ++y) ApplyRowInline(d + static_cast<std::ptrdiff_t>(y) * dStride,
                                                  s + static_cast<std::ptrdiff_t>(y) * sStride, n, op, key);
}

// As ApplyRows for a keyed copy of rows n >= 4 wide: the terrain cells and
// sprites, kept apart from the other ops so that their calls stay light.
__attribute__((target_clones("avx2", "default"))) void KeyedCopyRows(std::uint32_t* d, int dStride,
                                                                     const std::uint32_t* s, int sStride, int n,
                                                                     int rows, Colour key)
{
    for (int y = 0; y < rows; ++y, d += dStride, s += sStride) {
        if (n >= 8) KeyedCopyRow<Pixels8>(d, s, n, key);
        else KeyedCopyRow<Pixels4>(d, s, n, key);
    }
}

// A plain copy of n pixels, s and d apart, four vectors a step: for whole
// surfaces this goes faster here than the library's copy, whose string moves
// are slow on some virtual machines.
__attribute__((target_clones("avx2", "default"))) void CopyPixels(std::uint32_t* d, const std::uint32_t* s,
                                                                  std::size_t n)
{
    constexpr std::size_t lanes = sizeof(Pixels8) / 4;
    std::size_t i = 0;
    for (; i + 4 * lanes <= n; i += 4 * lanes) {
        Pixels8 a, b, c, e;
        std::memcpy(&a, s + i, sizeof a);
        std::memcpy(&b, s + i + lanes, sizeof b);
        std::memcpy(&c, s + i + 2 * lanes, sizeof c);
        std::memcpy(&e, s + i + 3 * lanes, sizeof e);
        std::memcpy(d + i, &a, sizeof a);
        std::memcpy(d + i + lanes, &b, sizeof b);
        std::memcpy(d + i + 2 * lanes, &c, sizeof c);
        std::memcpy(d + i + 3 * lanes, &e, sizeof e);
    }
    std::memcpy(d + i, s + i, (n - i) * 4);
}

std::vector<Rect> ClipPieces(const Rect& r, std::span<const Rect> clip, bool clipped)
{
    std::vector<Rect> pieces;
    if (!clipped) {
        pieces.push_back(r);
        return pieces;
    }
    for (const Rect& c : clip) {
        Rect p;
        if (p.IntersectRect(r, c)) pieces.push_back(p);
    }
    return pieces;
}

// Pixels of surfaces of a couple of megabytes and more (the work surfaces,
// the screen, the larger sheets) sit on large pages where the system has them:
// their rows are pages apart, and a walk down a column of hexes would
// otherwise want an address translation for nearly every row it touches.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLargePageFrom = kLargePage / 4 * 3;

std::uint32_t* AllocatePixels(std::size_t n)
{
    const std::size_t bytes = n * sizeof(std::uint32_t);
    if (bytes >= kLargePageFrom) {
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        if (void* p = std::aligned_alloc(kLargePage, rounded)) {
#ifdef MADV_HUGEPAGE
            madvise(p, rounded, MADV_HUGEPAGE);
#endif
            std::memset(p, 0, bytes);
            return static_cast<std::uint32_t*>(p);
        }
    }
    return static_cast<std::uint32_t*>(std::calloc(n, sizeof(std::uint32_t)));
}

}  // namespace

void Surface::FreePixels::operator()(std::uint32_t* p) const { std::free(p); }

Surface::Surface(int w, int h) { Create(w, h); }

Surface::Surface(Surface&& other) noexcept
    : pixels(std::move(other.pixels)), width(other.width), height(other.height), hasKey(other.hasKey),
      key(other.key), cairo(other.cairo)
{
    other.width = other.height = 0;
    other.hasKey = false;
    other.cairo = nullptr;
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this != &other) {
        Release();
        pixels = std::move(other.pixels);
        width = other.width;
        height = other.height;
        hasKey = other.hasKey;
        key = other.key;
        cairo = other.cairo;
        other.width = other.height = 0;
        other.hasKey = false;
        other.cairo = nullptr;
    }
    return *this;
}

Surface::~Surface() { Release(); }

void Surface::Release()
{
    if (cairo) {
        cairo_surface_finish(cairo);
        cairo_surface_destroy(cairo);
        cairo = nullptr;
    }
    pixels.reset();
    width = height = 0;
}

bool Surface::Create(int w, int h)
{
    Release();
    hasKey = false;
    key = 0;
    if (!IsAcceptableSurfaceSize(w, h)) return false;
    std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    pixels.reset(AllocatePixels(n));
    if (!pixels) return false;
    width = w;
    height = h;
    return true;
}

void Surface::Destroy()
{
    Release();
    hasKey = false;
    key = 0;
}

bool Surface::CopyFrom(const Surface& other)
{
    if (this == &other) return true;
    if (!other.IsValid()) {
        Destroy();
        return true;
    }
    if (!Create(other.width, other.height)) return false;
    std::memcpy(pixels.get(), other.pixels.get(), static_cast<std::size_t>(width) * height * 4);
    hasKey = other.hasKey;
    key = other.key;
    return true;
}

Colour Surface::GetPixel(int x, int y) const
{
    if (!IsValid() || x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    return Row(y)[x] & kColourMask;
}

void Surface::SetPixel(int x, int y, Colour c)
{
    if (!IsValid() || x < 0 || y < 0 || x >= width || y >= height) return;
    Row(y)[x] = c & kColourMask;
}

void Surface::SetColorKey(Colour k)
{
    hasKey = true;
    key = k & kColourMask;
}

bool Surface::SetColorKeyFromPixel()
{
    if (!IsValid()) return false;
    SetColorKey(GetPixel(0, 0));
    return true;
}

void Surface::Fill(Colour c) { FillRect(Bounds(), c); }

void Surface::FillRect(const Rect& r, Colour c) { FillRect(r, c, std::span<const Rect>(&r, 1)); }

void Surface::FillRect(const Rect& r, Colour c, const Region& clip)
{
    std::vector<Rect> rects = clip.Rects();
    FillRect(r, c, std::span<const Rect>(rects));
}

void Surface::FillRect(const Rect& r, Colour c, std::span<const Rect> clip)
{
    if (!IsValid()) return;
    Rect inside;
    if (!inside.IntersectRect(r, Bounds())) return;
    c &= kColourMask;
    for (const Rect& piece : ClipPieces(inside, clip, true)) {
        for (int y = piece.top; y < piece.bottom; ++y) {
            std::uint32_t* row = Row(y);
            for (int x = piece.left; x < piece.right; ++x) row[x] = c;
        }
    }
}

bool Surface::Blit(const Rect& dst, const Surface& src, Point srcPt, unsigned flags)
{
    const Colour* k = (flags & BLIT_KEYSRC) && src.hasKey ? &src.key : nullptr;
    return BlitEx(dst, src, srcPt, BlitOp::Copy, k, {}, false);
}

bool Surface::Blit(const Rect& dst, const Surface& src, Point srcPt, unsigned flags, const Region& clip)
{
    std::vector<Rect> rects = clip.Rects();
    return Blit(dst, src, srcPt, flags, std::span<const Rect>(rects));
}

bool Surface::Blit(const Rect& dst, const Surface& src, Point srcPt, unsigned flags, std::span<const Rect> clip)
{
    const Colour* k = (flags & BLIT_KEYSRC) && src.hasKey ? &src.key : nullptr;
    return BlitEx(dst, src, srcPt, BlitOp::Copy, k, clip, true);
}

bool Surface::BlitKeyed(const Rect& dst, const Surface& src, Point srcPt, Colour k)
{
    return BlitEx(dst, src, srcPt, BlitOp::Copy, &k, {}, false);
}

bool Surface::BlitKeyed(const Rect& dst, const Surface& src, Point srcPt, Colour k, const Region& clip)
{
    std::vector<Rect> rects = clip.Rects();
    return BlitEx(dst, src, srcPt, BlitOp::Copy, &k, rects, true);
}

bool Surface::BlitWithOp(const Rect& dst, const Surface& src, Point srcPt, BlitOp op, const Region* clip)
{
    if (!clip) return BlitEx(dst, src, srcPt, op, nullptr, {}, false);
    std::vector<Rect> rects = clip->Rects();
    return BlitEx(dst, src, srcPt, op, nullptr, rects, true);
}

bool Surface::BlitEx(const Rect& dst, const Surface& src, Point srcPt, BlitOp op, const Colour* keyPtr,
                     std::span<const Rect> clip, bool clipped)
{
    if (!IsValid() || !src.IsValid() || dst.IsRectEmpty()) return false;
    // Every target pixel p takes the source pixel p + off.
    const Point off = srcPt - dst.TopLeft();
    Rect srcArea = src.Bounds();
    srcArea.OffsetRect(-off.x, -off.y);
    Rect r;
    if (!r.IntersectRect(dst, Bounds()) || !r.IntersectRect(r, srcArea)) return false;
    // The pieces are r cut by each clip rectangle in turn (r itself unclipped),
    // met without a list: most blits are small sprites under one clip rectangle.
    const std::span<const Rect> cuts = clipped ? clip : std::span<const Rect>(&r, 1);
    const bool self = &src == this;
    Rect p;
    // Only a blit within one surface needs the pieces counted first.
    std::size_t pieceCount = 0;
    if (self) {
        for (const Rect& c : cuts)
            if (p.IntersectRect(r, c)) ++pieceCount;
        if (pieceCount == 0) return false;
    }
    Colour keyCopy = keyPtr ? *keyPtr : 0;
    const Colour* k = keyPtr ? &keyCopy : nullptr;

    if (self && off == Point(0, 0)) {
        // Onto the same place: only the ops that change pixels do anything.
        if (op == BlitOp::Copy || op == BlitOp::And || op == BlitOp::Or) return true;
    }
    if (self && pieceCount > 1 && off != Point(0, 0)) {
        // Pieces may read what earlier pieces wrote: read from a copy.
        Rect from = r;
        from.OffsetRect(off);
        Surface copy;
        if (!copy.Create(from.Width(), from.Height())) return false;
        for (int y = 0; y < from.Height(); ++y)
            std::memcpy(copy.Row(y), Row(from.top + y) + from.left, static_cast<std::size_t>(from.Width()) * 4);
        for (const Rect& c : cuts) {
            if (!p.IntersectRect(r, c)) continue;
            for (int y = p.top; y < p.bottom; ++y)
                ApplyRow(Row(y) + p.left, copy.Row(y + off.y - from.top) + (p.left + off.x - from.left), p.Width(), op,
                         k);
        }
        return true;
    }
    std::vector<std::uint32_t> rowCopy;
    bool drawn = self;
    for (const Rect& c : cuts) {
        if (!p.IntersectRect(r, c)) continue;
        drawn = true;
        const int n = p.Width();
        if (p.Height() <= kPrefetchRows) {
            // Each row of a sprite is a cache line of its own: ask for them all
            // at once rather than waiting for each in turn.
            for (int y = p.top; y < p.bottom; ++y) {
                const std::uint32_t* d = Row(y) + p.left;
                __builtin_prefetch(d, 1);
                __builtin_prefetch(d + n - 1, 1);
            }
        }
        // Whole rows of surfaces of one width lie end to end: one copy for all
        // (a whole-screen copy then streams rather than going row by row).
        if (!self && !k && op == BlitOp::Copy && n == width && n == src.width && p.left == 0 && off.x == 0) {
            CopyPixels(Row(p.top), src.Row(p.top + off.y), static_cast<std::size_t>(n) * p.Height());
            continue;
        }
        if (!self && k && op == BlitOp::Copy && n >= 4) {
            KeyedCopyRows(Row(p.top) + p.left, width, src.Row(p.top + off.y) + (p.left + off.x), src.width, n,
                          p.Height(), *k & kColourMask);
            continue;
        }
        if (!self) {
            ApplyRows(Row(p.top) + p.left, width, src.Row(p.top + off.y) + (p.left + off.x), src.width, n,
                      p.Height(), op, k);
            continue;
        }
        // Within one surface, rows are walked away from the rows still to be read.
        const bool upward = self && off.y < 0;
        for (int i = 0; i < p.Height(); ++i) {
            const int y = upward ? p.bottom - 1 - i : p.top + i;
            std::uint32_t* d = Row(y) + p.left;
            const std::uint32_t* s = src.Row(y + off.y) + (p.left + off.x);
            if (self && off.y == 0) {
                rowCopy.assign(s, s + n);
                s = rowCopy.data();
            }
            ApplyRow(d, s, n, op, k);
        }
    }
    return drawn;
}

bool Surface::KeyedCopyInside(const Rect& dst, const Surface& src, Point srcPt, Colour key, const Rect* clip)
{
    Rect p = dst;
    if (clip && !p.IntersectRect(dst, *clip)) return false;
    const int n = p.Width();
    std::uint32_t* d = Row(p.top) + p.left;
    const std::uint32_t* s = src.Row(p.top + srcPt.y - dst.top) + (p.left + srcPt.x - dst.left);
    if (p.Height() <= kPrefetchRows)
        // As in BlitEx: the target rows are asked for all at once.
        for (int y = 0; y < p.Height(); ++y) {
            const std::uint32_t* t = d + static_cast<std::ptrdiff_t>(y) * width;
            __builtin_prefetch(t, 1);
            __builtin_prefetch(t + n - 1, 1);
        }
    if (n >= 4) {
        KeyedCopyRows(d, width, s, src.width, n, p.Height(), key & kColourMask);
    } else {
        const Colour k = key;
        ApplyRows(d, width, s, src.width, n, p.Height(), BlitOp::Copy, &k);
    }
    return true;
}

MaskedRows MaskedRowsOfBlit(const Surface& src, const Rect& srcRect, const Colour* key)
{
    MaskedRows out;
    out.width = std::max(0, srcRect.Width());
    out.height = std::max(0, srcRect.Height());
    const std::size_t h = static_cast<std::size_t>(out.height);
    out.left.assign(h, 0);
    out.right.assign(h, 0);
    out.offset.assign(h, 0);
    Rect inside;
    if (!src.IsValid() || !inside.IntersectRect(srcRect, src.Bounds())) return out;
    for (int sy = inside.top; sy < inside.bottom; ++sy) {
        const std::size_t y = static_cast<std::size_t>(sy - srcRect.top);
        const std::uint32_t* row = src.Row(sy);
        auto skipped = [&](int sx) { return key && (row[sx] & kColourMask) == (*key & kColourMask); };
        int first = inside.left, last = inside.right;
        while (first < last && skipped(first)) ++first;
        while (last > first && skipped(last - 1)) --last;
        out.left[y] = first - srcRect.left;
        out.right[y] = last - srcRect.left;
        out.offset[y] = static_cast<int>(out.keep.size());
        for (int sx = first; sx < last; ++sx) {
            // A keyed copy writes the colour bits only; a plain one the whole pixel.
            const bool skip = skipped(sx);
            out.keep.push_back(skip ? ~std::uint32_t(0) : 0);
            out.value.push_back(skip ? 0 : key ? row[sx] & kColourMask : row[sx]);
        }
    }
    return out;
}

namespace {

__attribute__((target_clones("avx2", "default"))) void MaskedRow(std::uint32_t* __restrict d,
                                                                 const std::uint32_t* __restrict keep,
                                                                 const std::uint32_t* __restrict value, int n)
{
    for (int i = 0; i < n; ++i) d[i] = (d[i] & keep[i]) | value[i];
}

}  // namespace

void Surface::WriteMaskedRows(Point at, const MaskedRows& rows, std::span<const Rect> clip, bool clipped)
{
    if (!IsValid()) return;
    Rect box;
    if (!box.IntersectRect(Rect(at.x, at.y, at.x + rows.width, at.y + rows.height), Bounds())) return;
    const std::span<const Rect> cuts = clipped ? clip : std::span<const Rect>(&box, 1);
    Rect p;
    for (const Rect& c : cuts) {
        if (!p.IntersectRect(box, c)) continue;
        if (p.Height() <= kPrefetchRows)
            // As for sprite blits: every row is a cache line of its own.
            for (int y = p.top; y < p.bottom; ++y) {
                const std::size_t r = static_cast<std::size_t>(y - at.y);
                const int left = std::max(p.left, at.x + rows.left[r]), right = std::min(p.right, at.x + rows.right[r]);
                if (left >= right) continue;
                __builtin_prefetch(Row(y) + left, 1);
                __builtin_prefetch(Row(y) + right - 1, 1);
            }
        for (int y = p.top; y < p.bottom; ++y) {
            const std::size_t r = static_cast<std::size_t>(y - at.y);
            const int left = std::max(p.left, at.x + rows.left[r]), right = std::min(p.right, at.x + rows.right[r]);
            if (left >= right) continue;
            const std::size_t from = static_cast<std::size_t>(rows.offset[r] + (left - at.x - rows.left[r]));
            MaskedRow(Row(y) + left, rows.keep.data() + from, rows.value.data() + from, right - left);
        }
    }
}

void Surface::WriteMaskedRowsAtEach(std::span<const Point> at, std::span<const MaskedRows* const> rows,
                                    std::span<const Rect> clip, bool clipped)
{
    if (!IsValid() || at.empty() || rows.size() != at.size()) return;
    // A pixel's bits each end as the last write that does not keep them
    // leaves them: the writes touching one pixel only need to come in the
    // points' order, which walking each surface row point by point keeps.
    // Points are listed by the bands of rows they reach, in their order.
    constexpr int kBand = 8;
    const int bands = (height + kBand - 1) / kBand;
    std::vector<int> first(static_cast<std::size_t>(bands) + 1, 0);
    auto reach = [&](std::size_t i, int& from, int& to) {
        const Point& p = at[i];
        const MaskedRows& m = *rows[i];
        from = std::max(0, p.y) / kBand;
        to = (std::min(height, p.y + m.height) - 1) / kBand;
        return m.height > 0 && p.y < height && p.y + m.height > 0 && p.x < width && p.x + m.width > 0;
    };
    int from = 0, to = 0;
    for (std::size_t i = 0; i < at.size(); ++i)
        if (reach(i, from, to))
            for (int b = from; b <= to; ++b) ++first[static_cast<std::size_t>(b) + 1];
    for (int b = 0; b < bands; ++b) first[static_cast<std::size_t>(b) + 1] += first[static_cast<std::size_t>(b)];
    std::vector<int> listed(static_cast<std::size_t>(first.back()));
    std::vector<int> next(first.begin(), first.end() - 1);
    for (std::size_t i = 0; i < at.size(); ++i)
        if (reach(i, from, to))
            for (int b = from; b <= to; ++b)
                listed[static_cast<std::size_t>(next[static_cast<std::size_t>(b)]++)] = static_cast<int>(i);
    const Rect bounds = Bounds();
    const std::span<const Rect> cuts = clipped ? clip : std::span<const Rect>(&bounds, 1);
    for (const Rect& c0 : cuts) {
        Rect c;
        if (!c.IntersectRect(c0, bounds)) continue;
        for (int b = c.top / kBand; b <= (c.bottom - 1) / kBand; ++b) {
            const int* begin = listed.data() + first[static_cast<std::size_t>(b)];
            const int* end = listed.data() + first[static_cast<std::size_t>(b) + 1];
            for (int y = std::max(c.top, b * kBand); y < std::min(c.bottom, (b + 1) * kBand); ++y)
                for (const int* i = begin; i != end; ++i) {
                    const Point& p = at[static_cast<std::size_t>(*i)];
                    const MaskedRows& m = *rows[static_cast<std::size_t>(*i)];
                    if (y < p.y || y >= p.y + m.height) continue;
                    const std::size_t r = static_cast<std::size_t>(y - p.y);
                    const int left = std::max(c.left, p.x + m.left[r]), right = std::min(c.right, p.x + m.right[r]);
                    if (left >= right) continue;
                    const std::size_t off = static_cast<std::size_t>(m.offset[r] + (left - p.x - m.left[r]));
                    MaskedRow(Row(y) + left, m.keep.data() + off, m.value.data() + off, right - left);
                }
        }
    }
}

bool Surface::StretchBlit(const Rect& dst, const Surface& src, const Rect& srcRect, unsigned flags, const Region* clip)
{
    const Colour* k = (flags & BLIT_KEYSRC) && src.hasKey ? &src.key : nullptr;
    return StretchBlitKeyed(dst, src, srcRect, k, clip);
}

bool Surface::StretchBlitKeyed(const Rect& dst, const Surface& src, const Rect& srcRect, const Colour* keyPtr,
                               const Region* clip)
{
    if (!IsValid() || !src.IsValid() || dst.IsRectEmpty() || srcRect.IsRectEmpty()) return false;
    std::vector<Rect> rects;
    if (clip) rects = clip->Rects();
    if (dst.GetSize() == srcRect.GetSize())
        return BlitEx(dst, src, srcRect.TopLeft(), BlitOp::Copy, keyPtr, rects, clip != nullptr);
    Rect r;
    if (!r.IntersectRect(dst, Bounds())) return false;
    std::vector<Rect> pieces = ClipPieces(r, rects, clip != nullptr);
    if (pieces.empty()) return false;

    const Surface* from = &src;
    Surface copy;
    if (&src == this) {
        if (!copy.CopyFrom(src)) return false;
        from = &copy;
    }
    const bool keyed = keyPtr != nullptr;
    const Colour k = keyPtr ? *keyPtr & kColourMask : 0;
    const std::int64_t dw = dst.Width(), dh = dst.Height();
    const std::int64_t sw = srcRect.Width(), sh = srcRect.Height();
    bool wrote = false;
    for (const Rect& p : pieces) {
        for (int y = p.top; y < p.bottom; ++y) {
            const std::int64_t sy = srcRect.top + ((2 * (y - dst.top) + 1) * sh) / (2 * dh);
            if (sy < 0 || sy >= from->height) continue;
            const std::uint32_t* srow = from->Row(static_cast<int>(sy));
            std::uint32_t* drow = Row(y);
            for (int x = p.left; x < p.right; ++x) {
                const std::int64_t sx = srcRect.left + ((2 * (x - dst.left) + 1) * sw) / (2 * dw);
                if (sx < 0 || sx >= from->width) continue;
                const std::uint32_t v = srow[sx] & kColourMask;
                if (keyed && v == k) continue;
                drow[x] = v;
                wrote = true;
            }
        }
    }
    return wrote;
}

cairo_surface_t* Surface::CairoSurface()
{
    if (!IsValid()) return nullptr;
    if (!cairo) {
        if (cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) != Stride()) return nullptr;
        cairo = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.get()),
                                                    CAIRO_FORMAT_RGB24, width, height, Stride());
        if (cairo_surface_status(cairo) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(cairo);
            cairo = nullptr;
        }
    }
    return cairo;
}
