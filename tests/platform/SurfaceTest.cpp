#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/gfx/Surface.h"

namespace {

// Every pixel different, so a misplaced copy shows.
Colour Pattern(int x, int y) { return RGB(x * 7 + 1, y * 11 + 2, (x * 3 + y * 5) & 255); }

void FillPattern(Surface& s)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, Pattern(x, y));
}

// What a blit must give, computed pixel by pixel from copies.
void ExpectBlitResult(const Surface& before, const Surface& src, const Surface& after, const Rect& dst, Point srcPt,
                      const Region* clip, const Colour* key)
{
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            Colour want = before.GetPixel(x, y);
            const int sx = x - dst.left + srcPt.x, sy = y - dst.top + srcPt.y;
            const bool inDst = dst.PtInRect(Point(x, y));
            const bool inSrc = sx >= 0 && sy >= 0 && sx < src.Width() && sy < src.Height();
            const bool inClip = !clip || clip->Contains(Point(x, y));
            if (inDst && inSrc && inClip) {
                Colour s = src.GetPixel(sx, sy);
                if (!key || s != *key) want = s;
            }
            ASSERT_EQ(after.GetPixel(x, y), want) << "at " << x << "," << y;
        }
    }
}

}  // namespace

TEST(Surface, SizesAreBounded)
{
    struct Case {
        int w, h;
        bool ok;
    } cases[] = {
        {1, 1, true}, {3, 2, true}, {0, 5, false}, {5, 0, false}, {-1, 5, false}, {5, -3, false},
        {16385, 1, false}, {16384, 16384, false}, {16384, 4096, true},
    };
    for (const Case& c : cases) {
        if (c.ok && c.w * static_cast<long>(c.h) > 1000000) continue;  // accepted without allocating
        Surface s;
        EXPECT_EQ(s.Create(c.w, c.h), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(s.IsValid(), c.ok);
    }
    EXPECT_TRUE(IsAcceptableSurfaceSize(16384, 4096));
    EXPECT_FALSE(IsAcceptableSurfaceSize(std::int64_t(1) << 40, 1));

    Surface s(3, 2);
    EXPECT_EQ(s.Stride(), 12);
    EXPECT_EQ(s.GetPixel(2, 1), 0u);
    EXPECT_EQ(s.GetPixel(3, 0), CLR_INVALID);
    EXPECT_EQ(s.GetPixel(-1, 0), CLR_INVALID);
    s.SetPixel(5, 5, RGB(1, 2, 3));  // outside: nothing
    s.SetPixel(1, 1, 0xFF123456);
    EXPECT_EQ(s.GetPixel(1, 1), 0x123456u);

    Surface moved(std::move(s));
    EXPECT_TRUE(moved.IsValid());
    EXPECT_FALSE(s.IsValid());
    Surface copy;
    ASSERT_TRUE(copy.CopyFrom(moved));
    EXPECT_EQ(copy.GetPixel(1, 1), 0x123456u);
}

// Large surfaces are laid out apart from small ones: each comes black and
// whole, to its last pixel, on either side of the change.
TEST(Surface, LargeSurfacesAreBlackToTheirLastPixel)
{
    const Size sizes[] = {{1023, 384}, {1024, 384}, {1920, 1080}, {2048, 1025}};
    for (const Size& size : sizes) {
        Surface s;
        ASSERT_TRUE(s.Create(size.cx, size.cy));
        s.FillRect(s.Bounds(), RGB(255, 255, 255));
        ASSERT_TRUE(s.Create(size.cx, size.cy));
        const std::uint32_t* bits = s.Bits();
        const std::size_t n = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy);
        EXPECT_EQ(std::count(bits, bits + n, 0u), static_cast<std::ptrdiff_t>(n)) << size.cx << "x" << size.cy;
        s.SetPixel(size.cx - 1, size.cy - 1, RGB(1, 2, 3));
        Surface copy;
        ASSERT_TRUE(copy.CopyFrom(s));
        EXPECT_EQ(copy.GetPixel(size.cx - 1, size.cy - 1), RGB(1, 2, 3));
        EXPECT_EQ(copy.GetPixel(size.cx - 2, size.cy - 1), 0u);
    }
}

TEST(Surface, BlitClipsToBothSurfaces)
{
    Surface src(20, 10);
    FillPattern(src);
    struct Case {
        Rect dst;
        Point srcPt;
    } cases[] = {
        {Rect(2, 3, 8, 7), Point(1, 1)},      // inside
        {Rect(-10, 0, 5, 4), Point(0, 0)},    // starts 10 left: source column 10 lands on column 0
        {Rect(10, 5, 30, 30), Point(0, 0)},   // past the target's right and bottom
        {Rect(0, 0, 8, 8), Point(15, 5)},     // past the source's right and bottom
        {Rect(3, 3, 8, 8), Point(-2, -1)},    // source point before the source
        {Rect(50, 50, 60, 60), Point(0, 0)},  // wholly outside
    };
    for (const Case& c : cases) {
        Surface dst(16, 12);
        dst.Fill(RGB(9, 9, 9));
        Surface before;
        before.CopyFrom(dst);
        dst.Blit(c.dst, src, c.srcPt);
        ExpectBlitResult(before, src, dst, c.dst, c.srcPt, nullptr, nullptr);
    }
    Surface dst(16, 12);
    EXPECT_FALSE(dst.Blit(Rect(50, 50, 60, 60), src, Point(0, 0)));
    EXPECT_FALSE(dst.Blit(Rect(5, 5, 5, 9), src, Point(0, 0)));  // empty
    EXPECT_FALSE(dst.Blit(Rect(8, 8, 2, 2), src, Point(0, 0)));  // inverted
    // The case of a destination 10 pixels left of the surface, pixel for pixel.
    dst.Blit(Rect(-10, 0, 5, 4), src, Point(0, 0));
    EXPECT_EQ(dst.GetPixel(0, 0), src.GetPixel(10, 0));
}

TEST(Surface, ColourKeySkipsKeyPixelsOnly)
{
    const Colour magenta = RGB(255, 0, 255);
    Surface sheet(4, 4);
    FillPattern(sheet);
    sheet.SetPixel(0, 0, magenta);
    sheet.SetPixel(2, 1, magenta);
    sheet.SetPixel(3, 3, magenta | 0xFF000000);  // the top byte is not colour
    ASSERT_TRUE(sheet.SetColorKeyFromPixel());
    EXPECT_EQ(sheet.GetColorKey(), magenta);

    Surface target(6, 6);
    target.Fill(RGB(1, 1, 1));
    Surface before;
    before.CopyFrom(target);
    target.Blit(Rect(1, 1, 5, 5), sheet, Point(0, 0), BLIT_KEYSRC);
    ExpectBlitResult(before, sheet, target, Rect(1, 1, 5, 5), Point(0, 0), nullptr, &magenta);
    EXPECT_EQ(target.GetPixel(1, 1), RGB(1, 1, 1));
    EXPECT_EQ(target.GetPixel(4, 4), RGB(1, 1, 1));

    // Without the flag, or without a key, the same blit is opaque.
    Surface opaque(6, 6);
    opaque.Blit(Rect(1, 1, 5, 5), sheet, Point(0, 0));
    EXPECT_EQ(opaque.GetPixel(1, 1), magenta);
    sheet.ClearColorKey();
    Surface unkeyed(6, 6);
    unkeyed.Blit(Rect(1, 1, 5, 5), sheet, Point(0, 0), BLIT_KEYSRC);
    EXPECT_EQ(unkeyed.GetPixel(1, 1), magenta);

    // An explicit key.
    Surface explicitKey(6, 6);
    explicitKey.Fill(RGB(1, 1, 1));
    explicitKey.BlitKeyed(Rect(1, 1, 5, 5), sheet, Point(0, 0), sheet.GetPixel(1, 0));
    EXPECT_EQ(explicitKey.GetPixel(2, 1), RGB(1, 1, 1));
    EXPECT_EQ(explicitKey.GetPixel(1, 1), magenta);
}

TEST(Surface, ClipListLimitsBlitsAndFills)
{
    Surface src(10, 10);
    FillPattern(src);
    Region clip(Rect(0, 0, 3, 3));
    clip.Union(Rect(5, 4, 9, 6));
    Surface dst(10, 10);
    Surface before;
    before.CopyFrom(dst);
    dst.Blit(Rect(1, 1, 10, 10), src, Point(0, 0), BLIT_NONE, clip);
    ExpectBlitResult(before, src, dst, Rect(1, 1, 10, 10), Point(0, 0), &clip, nullptr);

    // The same as a list of rectangles.
    Rect list[] = {Rect(0, 0, 3, 3), Rect(5, 4, 9, 6)};
    Surface dst2(10, 10);
    dst2.Blit(Rect(1, 1, 10, 10), src, Point(0, 0), BLIT_NONE, std::span<const Rect>(list));
    ExpectBlitResult(before, src, dst2, Rect(1, 1, 10, 10), Point(0, 0), &clip, nullptr);

    // An empty clip list draws nothing.
    Surface dst3(10, 10);
    EXPECT_FALSE(dst3.Blit(Rect(0, 0, 10, 10), src, Point(0, 0), BLIT_NONE, Region()));
    EXPECT_EQ(dst3.GetPixel(5, 5), 0u);

    Surface fill(10, 10);
    fill.FillRect(Rect(-5, -5, 20, 20), RGB(0, 0, 255), clip);
    EXPECT_EQ(fill.GetPixel(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(fill.GetPixel(8, 5), RGB(0, 0, 255));
    EXPECT_EQ(fill.GetPixel(4, 4), 0u);
    EXPECT_EQ(fill.GetPixel(9, 5), 0u);
}

TEST(Surface, SelfBlitScrollsInEveryDirection)
{
    const Point offsets[] = {{4, 0}, {-4, 0}, {0, 3}, {0, -3}, {3, 2}, {-3, -2}, {2, -3}, {-2, 3}, {1, 0}, {0, -1}};
    Region clip(Rect(0, 0, 7, 5));
    clip.Union(Rect(9, 2, 14, 11));
    for (Point d : offsets) {
        for (int withClip = 0; withClip < 2; ++withClip) {
            for (int keyed = 0; keyed < 2; ++keyed) {
                Surface s(14, 11);
                FillPattern(s);
                const Colour key = s.GetPixel(6, 6);
                Surface before;
                before.CopyFrom(s);
                // Move the whole picture by d, as a scroll does: the source is
                // the part that stays visible.
                const int w = s.Width(), h = s.Height();
                Rect dst(std::max(0, d.x), std::max(0, d.y), w + std::min(0, d.x), h + std::min(0, d.y));
                Point from(std::max(0, -d.x), std::max(0, -d.y));
                const Colour* k = keyed ? &key : nullptr;
                s.BlitEx(dst, s, from, BlitOp::Copy, k, withClip ? std::span<const Rect>(clip.Rects()) : std::span<const Rect>(),
                         withClip != 0);
                SCOPED_TRACE(testing::Message() << "offset " << d.x << "," << d.y << " clip " << withClip << " key " << keyed);
                ExpectBlitResult(before, before, s, dst, from, withClip ? &clip : nullptr, k);
            }
        }
    }
}

TEST(Surface, SelfBlitOfWholeSurfaceOntoItselfKeepsIt)
{
    Surface s(8, 8);
    FillPattern(s);
    Surface before;
    before.CopyFrom(s);
    EXPECT_TRUE(s.Blit(s.Bounds(), s, Point(0, 0)));
    ExpectBlitResult(before, before, s, s.Bounds(), Point(0, 0), nullptr, nullptr);
}

TEST(Surface, RasterOpsCombinePixels)
{
    Surface src(2, 1), dst(2, 1);
    src.SetPixel(0, 0, 0x00FF00);
    src.SetPixel(1, 0, 0x0000FF);
    struct Case {
        BlitOp op;
        Colour a, b;
    } cases[] = {
        {BlitOp::And, 0x00F000, 0x000030},
        {BlitOp::Or, 0x30FF30, 0x30F0FF},
        {BlitOp::Xor, 0x300F30, 0x30F0CF},
        {BlitOp::NotCopy, 0xFF00FF, 0xFFFF00},
    };
    for (const Case& c : cases) {
        dst.Fill(0x30F030);
        dst.BlitWithOp(dst.Bounds(), src, Point(0, 0), c.op);
        EXPECT_EQ(dst.GetPixel(0, 0), c.a);
        EXPECT_EQ(dst.GetPixel(1, 0), c.b);
    }
}

TEST(Surface, KeyedRasterOpsLeaveKeyPixelsAndCombineTheRest)
{
    // A row long enough for whole vector steps and a remainder; the key is
    // matched on the colour bits only.
    constexpr int n = 37;
    constexpr Colour key = 0x102030;
    Surface src(n, 1), dst(n, 1);
    for (int x = 0; x < n; ++x) {
        const Colour v = x % 3 == 0 ? (key | (x % 2 ? 0xFF000000u : 0u)) : 0x01000000u * x + 0x0A0B0C * x;
        src.Row(0)[x] = v;
    }
    for (BlitOp op : {BlitOp::Copy, BlitOp::And, BlitOp::Or, BlitOp::Xor, BlitOp::NotCopy}) {
        Surface plain(n, 1);
        for (Surface* s : {&dst, &plain})
            for (int x = 0; x < n; ++x) s->SetPixel(x, 0, 0x5A3C96 + 0x010101 * x);
        plain.BlitWithOp(plain.Bounds(), src, Point(0, 0), op);
        dst.BlitEx(dst.Bounds(), src, Point(0, 0), op, &key, {}, false);
        for (int x = 0; x < n; ++x)
            EXPECT_EQ(dst.GetPixel(x, 0), x % 3 == 0 ? Colour(0x5A3C96 + 0x010101 * x) : plain.GetPixel(x, 0))
                << "op " << static_cast<int>(op) << " pixel " << x;
    }
}

TEST(Surface, StretchTakesNearestPixels)
{
    Surface src(2, 2);
    src.SetPixel(0, 0, 1);
    src.SetPixel(1, 0, 2);
    src.SetPixel(0, 1, 3);
    src.SetPixel(1, 1, 4);
    Surface big(4, 4);
    ASSERT_TRUE(big.StretchBlit(big.Bounds(), src, src.Bounds()));
    const Colour want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(big.GetPixel(x, y), want[y][x]);
    Surface small(1, 1);
    ASSERT_TRUE(small.StretchBlit(small.Bounds(), big, big.Bounds()));
    EXPECT_EQ(small.GetPixel(0, 0), 4u);  // the centre sample
    // Keyed: pixels of the key stay as they were.
    src.SetColorKey(4);
    big.Fill(9);
    big.StretchBlit(big.Bounds(), src, src.Bounds(), BLIT_KEYSRC);
    EXPECT_EQ(big.GetPixel(3, 3), 9u);
    EXPECT_EQ(big.GetPixel(0, 3), 3u);
}

namespace {

// The picture's masked rows written somewhere give the pixels the blit gives:
// keyed and plain sources with alpha bits, cells hanging off the source or
// the target, and clips of none, no and several overlapping rectangles.
// Rows as wide as both surfaces go over in one copy: the pixels, top bytes
// included, must be those of a copy pixel by pixel, whatever the rows, the
// source rows, the surfaces' heights and the clip.
TEST(Surface, WholeRowBlitsCopyEveryPixel)
{
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int width = pick(1, 3) * 8 + round % 3;
        Surface src(width, pick(1, 40)), before(width, pick(1, 40)), after(width, before.Height());
        for (Surface* s : {&src, &before})
            for (int y = 0; y < s->Height(); ++y)
                for (int x = 0; x < width; ++x) s->Row(y)[x] = static_cast<std::uint32_t>(rng());
        for (int y = 0; y < before.Height(); ++y) std::copy(before.Row(y), before.Row(y) + width, after.Row(y));
        // Whole rows, or now and then a narrower or shifted rectangle.
        const int shape = pick(0, 5);
        const Rect dst(shape == 4 ? 1 : 0, pick(-10, 40), width - (shape == 5 ? 1 : 0), pick(-10, 50));
        const Point from(shape == 3 ? 1 : 0, pick(-10, 40));
        std::vector<Rect> clip;
        const bool clipped = pick(0, 2) == 0;
        if (clipped) clip = {Rect(0, pick(-5, 20), width, pick(0, 45)), Rect(0, pick(20, 30), width / 2, 45)};
        after.BlitEx(dst, src, from, BlitOp::Copy, nullptr, clip, clipped);
        for (int y = 0; y < after.Height(); ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t want = before.Row(y)[x];
                const int sx = x - dst.left + from.x, sy = y - dst.top + from.y;
                bool in = dst.PtInRect(Point(x, y)) && sx >= 0 && sx < width && sy >= 0 && sy < src.Height();
                if (clipped) in = in && std::any_of(clip.begin(), clip.end(), [&](const Rect& c) { return c.PtInRect(Point(x, y)); });
                if (in) want = src.Row(sy)[sx];
                ASSERT_EQ(after.Row(y)[x], want) << "at " << x << "," << y;
            }
    }
}

// Keyed copies of every small width, against the pixel-by-pixel rule: a key
// pixel leaves the whole target pixel, any other writes its colour bits.
// Alike colours differ in the top byte, and key pixels come alone and in runs
// at either end of a row.
TEST(Surface, KeyedCopiesOfEveryWidthWriteWhatEachPixelSays)
{
    std::mt19937 rng(13);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Colour key = RGB(9, 9, 9);
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        Surface src(pick(1, 45), pick(1, 12)), before(pick(1, 60), pick(1, 12));
        for (Surface* s : {&src, &before})
            for (int y = 0; y < s->Height(); ++y)
                for (int x = 0; x < s->Width(); ++x) {
                    const std::uint32_t top = static_cast<std::uint32_t>(pick(0, 255)) << 24;
                    const bool keyed = s == &src && (round % 5 == 0 ? x < 3 || x > s->Width() - 4 : pick(0, 2) == 0);
                    s->Row(y)[x] = top | (keyed ? key : RGB(pick(0, 2) * 100, pick(0, 255), 7));
                }
        Surface after;
        ASSERT_TRUE(after.CopyFrom(before));
        const Rect dst(Point(pick(-5, before.Width()), pick(-3, before.Height())), Size(pick(1, 45), pick(1, 12)));
        const Point from(pick(-3, 5), pick(-3, 3));
        after.BlitEx(dst, src, from, BlitOp::Copy, &key, {}, false);
        for (int y = 0; y < after.Height(); ++y)
            for (int x = 0; x < after.Width(); ++x) {
                std::uint32_t want = before.Row(y)[x];
                const int sx = x - dst.left + from.x, sy = y - dst.top + from.y;
                if (dst.PtInRect(Point(x, y)) && sx >= 0 && sy >= 0 && sx < src.Width() && sy < src.Height()) {
                    const std::uint32_t v = src.Row(sy)[sx] & kColourMask;
                    if (v != key) want = v;
                }
                ASSERT_EQ(after.Row(y)[x], want) << "at " << x << "," << y;
            }
    }
}

// Written row by row of the surface, many overlapping copies of two pictures
// must leave what writing them one after another leaves: any keep and value
// bits, copies partly or wholly off the surface, clip lists with overlapping
// pieces.
TEST(Surface, MaskedRowsAtEachPointWriteWhatOneByOneWrites)
{
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        MaskedRows rows;
        rows.width = pick(1, 30);
        rows.height = pick(1, 30);
        for (int r = 0; r < rows.height; ++r) {
            const int left = pick(0, rows.width), right = pick(left, rows.width);
            rows.left.push_back(left);
            rows.right.push_back(right);
            rows.offset.push_back(static_cast<int>(rows.keep.size()));
            for (int x = left; x < right; ++x) {
                const std::uint32_t keep = pick(0, 2) == 0 ? ~0u : static_cast<std::uint32_t>(rng());
                rows.keep.push_back(keep);
                rows.value.push_back(static_cast<std::uint32_t>(rng()) & ~keep);
            }
        }
        std::vector<Point> at(static_cast<std::size_t>(pick(0, 60)));
        for (Point& p : at) p = Point(pick(-35, 75), pick(-35, 60));
        std::vector<Rect> clip;
        const int pieces = pick(-1, 3);  // -1: unclipped
        for (int i = 0; i < pieces; ++i)
            clip.push_back(Rect(Point(pick(-5, 70), pick(-5, 55)), Size(pick(1, 40), pick(1, 40))));
        Surface oneByOne(70, 55), together(70, 55);
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < 70; ++x) oneByOne.Row(y)[x] = together.Row(y)[x] = static_cast<std::uint32_t>(rng());
        // Every third copy is the same rows turned upside down.
        MaskedRows flipped = rows;
        std::reverse(flipped.left.begin(), flipped.left.end());
        std::reverse(flipped.right.begin(), flipped.right.end());
        std::reverse(flipped.offset.begin(), flipped.offset.end());
        std::vector<const MaskedRows*> which;
        for (std::size_t i = 0; i < at.size(); ++i) which.push_back(i % 3 == 2 ? &flipped : &rows);
        for (std::size_t i = 0; i < at.size(); ++i) oneByOne.WriteMaskedRows(at[i], *which[i], clip, pieces >= 0);
        together.WriteMaskedRowsAtEach(at, which, clip, pieces >= 0);
        for (int y = 0; y < 55; ++y)
            ASSERT_TRUE(std::equal(oneByOne.Row(y), oneByOne.Row(y) + 70, together.Row(y))) << "row " << y;
    }
}

TEST(Surface, MaskedRowsWriteWhatTheBlitWrites)
{
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Surface src(40, 30);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            // Keyed runs and lone key pixels; the top byte differs between alike colours.
            const std::uint32_t c = pick(0, 3) == 0 ? RGB(9, 9, 9) : RGB(pick(0, 1) * 200, 50, 7);
            src.Row(y)[x] = c | (static_cast<std::uint32_t>(pick(0, 1)) << 24);
        }
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const bool keyed = round % 2 == 0;
        const Colour key = RGB(9, 9, 9);
        const Rect cell(Point(pick(-8, 36), pick(-8, 26)), Size(pick(1, 20), pick(1, 20)));
        const Rect dst(Point(pick(-20, 60), pick(-20, 50)), cell.GetSize());
        std::vector<Rect> clip;
        const int pieces = pick(-1, 3);  // -1: unclipped
        for (int i = 0; i < pieces; ++i)
            clip.push_back(Rect(Point(pick(-5, 60), pick(-5, 50)), Size(pick(1, 30), pick(1, 30))));
        Surface blitted(64, 48), masked(64, 48);
        FillPattern(blitted);
        FillPattern(masked);
        blitted.BlitEx(dst, src, cell.TopLeft(), BlitOp::Copy, keyed ? &key : nullptr, clip, pieces >= 0);
        const MaskedRows rows = MaskedRowsOfBlit(src, cell, keyed ? &key : nullptr);
        masked.WriteMaskedRows(dst.TopLeft(), rows, clip, pieces >= 0);
        for (int y = 0; y < 48; ++y)
            ASSERT_TRUE(std::equal(blitted.Row(y), blitted.Row(y) + 64, masked.Row(y))) << "row " << y;
    }
}

}  // namespace
