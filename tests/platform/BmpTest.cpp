/*
 * Builds BMP files in memory field by field and checks what the reader, the header check and the
 * writer make of them. BmpSpec describes a file, Build turns it into bytes, and the tests pass
 * those bytes to ReadBmp and compare pixels, sizes and refusals with values worked out by hand.
 * Damaged files come from a fixed table and from seeded random edits, so a failing round can be
 * repeated. Later tests go through surfaces and real files, in the temporary folder and among the
 * fixtures, and remove the temporary files they wrote.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/Bmp.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits of v with the low byte first, as BMP fields are: 0x1234 at 10 gives 0x34
// at 10 and 0x12 at 11. The vector must already reach at + 1, since nothing here grows it.
void Put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Writes the low half first, so all four bytes are little-endian. Negative sizes arrive cast to
// unsigned and keep their two's complement bits: -2 is stored as FE FF FF FF.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A BMP file built field by field, so that a test can say exactly what is in it.
struct BmpSpec {
    // The default size and depth match the rows that EightBit fills in; a test that changes them
    // must supply rows to suit.
    int width = 4;
    int height = 3;  // negative: top-down
    int bitCount = 8;
    std::uint32_t compression = 0;
    // Goes into the header as it stands and is not derived from palette.size(), so a test can make
    // the header and the real table disagree.
    std::uint32_t clrUsed = 0;
    std::vector<Colour> palette;
    std::vector<std::uint32_t> masks;  // written after a 40-byte header
    // Build adds no padding and does not reorder rows, so these bytes must already be padded to
    // four and follow the row order that the sign of height announces.
    Bytes rows;                        // as they stand in the file
    std::uint32_t gap = 0;             // bytes between the colour table and the pixels
};

// Lays out file header, 40-byte info header, masks, colour table, gap and pixels, without checking
// that they agree. Inconsistent specs are allowed on purpose, because some tests need files the
// reader must refuse.
Bytes Build(const BmpSpec& s)
{
    const std::size_t tableBytes = s.palette.size() * 4 + s.masks.size() * 4;
    // For EightBit this is 14 + 40 + 4 * 4 + 0 = 70, and its 12 pixel bytes make a file of 82.
    const std::size_t off = 14 + 40 + tableBytes + s.gap;
    Bytes b(off + s.rows.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(off));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(s.width));
    Put32(b, 22, static_cast<std::uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(s.bitCount));
    Put32(b, 30, s.compression);
    Put32(b, 34, static_cast<std::uint32_t>(s.rows.size()));
    Put32(b, 46, s.clrUsed);
    // The two headers end at 14 + 40 = 54; masks come first there, and the colour table follows
    // wherever they stop.
    std::size_t at = 54;
    for (std::uint32_t m : s.masks) {
        Put32(b, at, m);
        at += 4;
    }
    // Entries are stored blue, green, red; the fourth byte keeps the zero from the initial fill.
    for (Colour c : s.palette) {
        b[at] = static_cast<std::uint8_t>(GetBValue(c));
        b[at + 1] = static_cast<std::uint8_t>(GetGValue(c));
        b[at + 2] = static_cast<std::uint8_t>(GetRValue(c));
        at += 4;
    }
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!s.rows.empty()) std::memcpy(b.data() + off, s.rows.data(), s.rows.size());
    return b;
}

// 4 x 3, 8 bits, four colours; pixel (x, y) has index (x + y) % 4.
BmpSpec EightBit()
{
    BmpSpec s;
    s.palette = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(10, 20, 30)};
    s.clrUsed = 4;
    // The first row in the file is the bottom one, y = 2, so its indices are 2, 3, 0, 1. Four
    // one-byte pixels already fill a multiple of four, so no padding is needed.
    for (int fileRow = 0; fileRow < 3; ++fileRow) {
        const int y = 2 - fileRow;  // bottom-up
        for (int x = 0; x < 4; ++x) s.rows.push_back(static_cast<std::uint8_t>((x + y) % 4));
    }
    return s;
}

// The colour expected at (x, y) of EightBit, with y counted from the top. It keeps its own copy of
// the palette, which must stay equal to the one there: (3, 0) is index 3, RGB(10, 20, 30).
Colour EightBitColour(int x, int y)
{
    static const Colour pal[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(10, 20, 30)};
    return pal[(x + y) % 4];
}

std::string Fixture(const char* name) { return std::string(TARVEL_TEST_DATA) + "/bmp/" + name; }

}  // namespace

TEST(Bmp, ReadsEveryDepthAndRowOrder)
{
    {  // 8-bit bottom-up with a four-colour table
        BmpImage img;
        ASSERT_TRUE(ReadBmp(Build(EightBit()), img));
        EXPECT_EQ(img.width, 4);
        EXPECT_EQ(img.height, 3);
        EXPECT_EQ(img.palette.size(), 4u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(img.GetPixel(x, y), EightBitColour(x, y));
    }
    {  // 24-bit top-down, rows padded to 4 bytes
        BmpSpec s;
        s.width = 3;
        s.height = -2;
        s.bitCount = 24;
        // Three pixels take 9 bytes, so three zeros bring each row to 12. A reader that forgot the
        // padding would start the second row too early and fail the check at (2, 1).
        s.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,  // top row (B, G, R)
                  10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
        BmpImage img;
        ASSERT_TRUE(ReadBmp(Build(s), img));
        // The sign only tells the row order; the image reports the plain height.
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(img.GetPixel(0, 0), RGB(3, 2, 1));
        EXPECT_EQ(img.GetPixel(2, 1), RGB(18, 17, 16));
    }
    {  // 1-bit and 4-bit
        BmpSpec one;
        one.width = 10;
        one.height = 1;
        one.bitCount = 1;
        one.palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
        one.rows = {0xA0, 0x40, 0, 0};  // 1010 0000 01
        BmpImage img;
        ASSERT_TRUE(ReadBmp(Build(one), img));
        const Colour w = RGB(255, 255, 255);
        EXPECT_EQ(img.GetPixel(0, 0), w);
        EXPECT_EQ(img.GetPixel(1, 0), 0u);
        EXPECT_EQ(img.GetPixel(2, 0), w);
        // Pixel 9 is the second highest bit of the second byte, 0x40, which shows that bits are
        // taken from the high end and carry over into the next byte.
        EXPECT_EQ(img.GetPixel(9, 0), w);
        EXPECT_EQ(img.GetPixel(8, 0), 0u);

        BmpSpec four;
        four.width = 3;
        four.height = 1;
        four.bitCount = 4;
        // clrUsed stays 0 here, which means a full table for the depth, so all 16 entries have to
        // be present.
        four.palette.assign(16, 0);
        four.palette[5] = RGB(5, 5, 5);
        four.palette[15] = RGB(15, 15, 15);
        // The high half of a byte is the left pixel: 0x5F gives indices 5 and 15, then 0x10 gives
        // index 1, which is black in this table.
        four.rows = {0x5F, 0x10, 0, 0};
        ASSERT_TRUE(ReadBmp(Build(four), img));
        EXPECT_EQ(img.GetPixel(0, 0), RGB(5, 5, 5));
        EXPECT_EQ(img.GetPixel(1, 0), RGB(15, 15, 15));
        EXPECT_EQ(img.GetPixel(2, 0), 0u);
    }
    {  // 32-bit plain and with bit fields, 16-bit 5-6-5
        BmpSpec plain;
        plain.width = 1;
        plain.height = 1;
        plain.bitCount = 32;
        // Without masks the order is blue, green, red, and the fourth byte has no effect on the
        // colour.
        plain.rows = {30, 20, 10, 0xFF};
        BmpImage img;
        ASSERT_TRUE(ReadBmp(Build(plain), img));
        EXPECT_EQ(img.GetPixel(0, 0), RGB(10, 20, 30));

        // The same four bytes as before, read through masks that swap red and blue, so the first
        // byte, 30, now becomes red.
        BmpSpec fields = plain;
        fields.compression = 3;
        fields.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // red in the low byte
        ASSERT_TRUE(ReadBmp(Build(fields), img));
        EXPECT_EQ(img.GetPixel(0, 0), RGB(30, 20, 10));

        BmpSpec sixteen;
        sixteen.width = 2;
        sixteen.height = 1;
        sixteen.bitCount = 16;
        sixteen.compression = 3;
        sixteen.masks = {0xF800, 0x07E0, 0x001F};
        // Low byte first, the pixels are 0xF800 and 0x001F. Each fills its five-bit field with 31,
        // which must widen to 255 and not to 248.
        sixteen.rows = {0x00, 0xF8, 0x1F, 0x00};  // pure red, pure blue
        ASSERT_TRUE(ReadBmp(Build(sixteen), img));
        // A 16-bit file is unpacked on reading, so the image holds 32 bits a pixel whatever the
        // file said.
        EXPECT_EQ(img.bitCount, 32);
        EXPECT_EQ(img.GetPixel(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(img.GetPixel(1, 0), RGB(0, 0, 255));
    }
}

TEST(Bmp, CoreAndLongHeaders)
{
    // The 12-byte core header: 16-bit sizes, three-byte colour entries.
    Bytes core(14 + 12 + 2 * 3 + 4, 0);
    core[0] = 'B';
    core[1] = 'M';
    Put32(core, 10, 14 + 12 + 6);
    // The header size tells the reader which layout follows; 12 selects the core header, where
    // width and height are 16-bit fields at 18 and 20.
    Put32(core, 14, 12);
    Put16(core, 18, 2);  // width
    Put16(core, 20, 1);  // height
    Put16(core, 22, 1);  // planes
    Put16(core, 24, 1);  // bits
    core[26] = 0; core[27] = 0; core[28] = 255;   // red (B, G, R)
    core[29] = 255; core[30] = 0; core[31] = 0;   // blue
    // The top bits are 0 and 1, so pixel 0 takes the first entry and pixel 1 the second.
    core[32] = 0x40;                              // pixels 0, 1
    BmpImage img;
    ASSERT_TRUE(ReadBmp(core, img));
    EXPECT_EQ(img.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(img.GetPixel(1, 0), RGB(0, 0, 255));

    // A 124-byte header with its masks inside, 32 bits, top-down.
    Bytes v5(14 + 124 + 4, 0);
    v5[0] = 'B';
    v5[1] = 'M';
    Put32(v5, 10, 14 + 124);
    Put32(v5, 14, 124);
    Put32(v5, 18, 1);
    Put32(v5, 22, static_cast<std::uint32_t>(-1));
    Put16(v5, 26, 1);
    Put16(v5, 28, 32);
    Put32(v5, 30, 3);
    // Offset 54 is still inside this header, which runs to 138, so the pixels follow at 138 with
    // no extra room for masks.
    Put32(v5, 54, 0xFF000000);  // red in the top byte
    Put32(v5, 58, 0x00FF0000);
    Put32(v5, 62, 0x0000FF00);
    // Stored low byte first but masked as one number: 0x11 is red, 0x22 green, 0x33 blue, and 0x44
    // lies outside the three masks.
    Put32(v5, 14 + 124, 0x11223344);
    ASSERT_TRUE(ReadBmp(v5, img));
    EXPECT_EQ(img.GetPixel(0, 0), RGB(0x11, 0x22, 0x33));
}

TEST(Bmp, ColourTablesAndGaps)
{
    // biClrUsed 0 on an 8-bit file: a full table of 256.
    BmpSpec full = EightBit();
    full.clrUsed = 0;
    full.palette.resize(256, RGB(1, 1, 1));
    BmpImage img;
    ASSERT_TRUE(ReadBmp(Build(full), img));
    EXPECT_EQ(img.palette.size(), 256u);
    // biClrUsed 300 is taken as 256.
    full.clrUsed = 300;
    // The table in the file still has 256 entries, so the count must be limited before the table
    // is measured; 300 entries would run into the pixels.
    ASSERT_TRUE(ReadBmp(Build(full), img));
    EXPECT_EQ(img.palette.size(), 256u);
    // A gap after the colour table is skipped.
    BmpSpec gap = EightBit();
    // Pixels now start at 70 + 22 = 92, so the right colour comes out only if the offset in the
    // file header is followed.
    gap.gap = 22;
    ASSERT_TRUE(ReadBmp(Build(gap), img));
    EXPECT_EQ(img.GetPixel(3, 0), EightBitColour(3, 0));
    // An index beyond a short table reads as black, not past the table.
    BmpSpec shortTable = EightBit();
    // Byte 0 of the rows is the left pixel of the bottom row, hence the check at (0, 2); index 200
    // is far beyond the four entries.
    shortTable.rows[0] = 200;
    ASSERT_TRUE(ReadBmp(Build(shortTable), img));
    EXPECT_EQ(img.GetPixel(0, 2), 0u);
}

TEST(Bmp, DamagedFilesAreRefused)
{
    const Bytes good = Build(EightBit());
    // Each damage edits a copy of the 82-byte file. The offsets are 10 for the pixel offset, 14
    // header size, 18 width, 22 height, 26 planes, 28 bit count, 30 compression and 46 colours
    // used.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        bool readable;
    } cases[] = {
        {"intact", [](Bytes&) {}, true},
        {"empty", [](Bytes& b) { b.clear(); }, false},
        {"file header only", [](Bytes& b) { b.resize(14); }, false},
        {"half an info header", [](Bytes& b) { b.resize(30); }, false},
        {"colour table cut", [](Bytes& b) { b.resize(54 + 10); }, false},
        {"last row cut", [](Bytes& b) { b.pop_back(); }, false},
        {"not BM", [](Bytes& b) { b[0] = 'M'; b[1] = 'Z'; }, false},
        {"two planes", [](Bytes& b) { Put16(b, 26, 2); }, false},
        {"bit count 2", [](Bytes& b) { Put16(b, 28, 2); }, false},
        {"bit count 0", [](Bytes& b) { Put16(b, 28, 0); }, false},
        {"bit count 64", [](Bytes& b) { Put16(b, 28, 64); }, false},
        {"RLE8", [](Bytes& b) { Put32(b, 30, 1); }, false},
        {"RLE4", [](Bytes& b) { Put32(b, 30, 2); }, false},
        {"JPEG", [](Bytes& b) { Put32(b, 30, 4); }, false},
        {"bit fields on 8 bits", [](Bytes& b) { Put32(b, 30, 3); }, false},
        {"width 0", [](Bytes& b) { Put32(b, 18, 0); }, false},
        {"width negative", [](Bytes& b) { Put32(b, 18, 0xFFFFFFFF); }, false},
        {"width huge", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); }, false},
        {"width 16385", [](Bytes& b) { Put32(b, 18, 16385); }, false},
        {"height 0", [](Bytes& b) { Put32(b, 22, 0); }, false},
        {"height most negative", [](Bytes& b) { Put32(b, 22, 0x80000000); }, false},
        {"height -20000", [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-20000)); }, false},
        {"16384 square", [](Bytes& b) { Put32(b, 18, 16384); Put32(b, 22, 16384); }, false},
        {"big but short", [](Bytes& b) { Put32(b, 18, 4000); Put32(b, 22, 4000); }, false},
        {"top-down, same rows", [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-3)); }, true},
        {"pixel offset past the end", [](Bytes& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size() + 1)); }, false},
        {"pixel offset at the end", [](Bytes& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size())); }, false},
        {"pixel offset most", [](Bytes& b) { Put32(b, 10, 0xFFFFFFFF); }, false},
        {"pixel offset 0 (after the table)", [](Bytes& b) { Put32(b, 10, 0); }, true},
        {"pixel offset into the header", [](Bytes& b) { Put32(b, 10, 20); }, true},
        {"header size 0", [](Bytes& b) { Put32(b, 14, 0); }, false},
        {"header size 39", [](Bytes& b) { Put32(b, 14, 39); }, false},
        {"header size past the end", [](Bytes& b) { Put32(b, 14, 5000); }, false},
        {"header size most", [](Bytes& b) { Put32(b, 14, 0xFFFFFFFF); }, false},
        {"colours used most", [](Bytes& b) { Put32(b, 46, 0xFFFFFFFF); }, false},  // 256 entries do not fit
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        BmpImage img;
        std::string why;
        EXPECT_EQ(ReadBmp(b, img, &why), c.readable) << c.what;
        // A refusal must also leave an invalid image and give a reason, so callers can't go on
        // with a half-filled picture.
        if (!c.readable) {
            EXPECT_FALSE(img.IsValid()) << c.what;
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
    // Bit fields whose masks are cut off, and bit fields on 24 bits.
    BmpSpec fields;
    fields.width = 1;
    fields.height = 1;
    fields.bitCount = 32;
    fields.compression = 3;
    // The file ends at byte 54, exactly where the three masks should begin.
    Bytes cut = Build(fields);  // no masks at all
    BmpImage img;
    EXPECT_FALSE(ReadBmp(cut, img));
    fields.bitCount = 24;
    fields.masks = {0xFF, 0xFF00, 0xFF0000};
    // Masks and a padded row are all present this time, leaving the pairing of bit fields with 24
    // bits as the ground for refusal.
    fields.rows = {1, 2, 3, 0};
    EXPECT_FALSE(ReadBmp(Build(fields), img));
}

// An 8-bit picture and a top-down 32-bit one with masks: the files the
// damage rounds start from.
static std::vector<Bytes> DamageSeeds()
{
    BmpSpec s;
    s.width = 5;
    s.height = -2;
    s.bitCount = 32;
    s.compression = 3;
    s.masks = {0xFF0000, 0xFF00, 0xFF};
    // Two rows of five 4-byte pixels are 40 bytes. Between them the two seeds take the reader
    // through a colour table and through masks.
    s.rows.assign(40, 0x55);
    return {Build(EightBit()), Build(s)};
}

// One to four bytes of the headers changed, and now and then the file cut.
static Bytes Damaged(Bytes b, std::mt19937& rng)
{
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < changes; ++i) {
        // The first 70 bytes are the headers and colour table of the 8-bit seed; in the other they
        // are headers, masks and one pixel. The file must not be empty, or the remainder would
        // divide by zero. One place may be hit twice.
        const std::size_t at = rng() % std::min<std::size_t>(b.size(), 70);
        b[at] = static_cast<std::uint8_t>(rng());
    }
    // About one round in four; the new length runs from 0 to the full size, so the file can become
    // empty or stay whole.
    if (rng() % 4 == 0) b.resize(rng() % (b.size() + 1));
    return b;
}

// Nothing is said about which files are accepted, only that an accepted one has a pixel buffer of
// the exact size and converts to a surface.
TEST(Bmp, RandomDamageNeverCrashes)
{
    const std::vector<Bytes> seeds = DamageSeeds();
    // A fixed seed gives the same 6000 files on every run.
    std::mt19937 rng(51);
    int read = 0;
    for (const Bytes& seed : seeds) {
        for (int round = 0; round < 3000; ++round) {
            const Bytes b = Damaged(seed, rng);
            BmpImage img;
            if (ReadBmp(b, img)) {
                ++read;
                ASSERT_EQ(img.bits.size(), static_cast<std::size_t>(img.RowBytes()) * img.height);
                Surface s;
                ASSERT_TRUE(BmpToSurface(img, s));
            }
        }
    }
    // If every damaged file were refused, the checks inside the loop would never have run.
    EXPECT_GT(read, 0);
}

// The header check of a picture read later must refuse exactly what the
// reader refuses, or a damaged sheet would fail only when first drawn.
TEST(Bmp, HeadersAloneGiveTheReadersVerdict)
{
    const std::string path = ::testing::TempDir() + "bmp_size_probe.bmp";
    // Puts the same bytes through both routes, memory and file, and demands the same verdict and
    // size. A failed ASSERT leaves only this lambda, so the later rounds still run.
    const auto agree = [&](const Bytes& b, const std::string& what) {
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            // Empty input still leaves a file of length zero, which is a case of its own.
            if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
            std::fclose(f);
        }
        BmpImage img;
        const bool read = ReadBmp(b, img);
        // Starts at a size no picture has, so a refusal passes only if the function really resets
        // it to Size().
        Size size(-1, -1);
        std::string why;
        ASSERT_EQ(ReadBmpFileSize(path, size, &why), read) << what;
        EXPECT_EQ(size, read ? Size(img.width, img.height) : Size()) << what;
        EXPECT_EQ(why.empty(), read) << what;
    };
    // A header near the largest, with a full colour table after it.
    BmpSpec longHeader = EightBit();
    longHeader.clrUsed = 0;
    longHeader.palette.resize(256, RGB(1, 2, 3));
    Bytes wide = Build(longHeader);
    // Zeros put in after the first 40 header bytes stretch the header to 4040, which moves the
    // 1024-byte table and the pixels. The size and the pixel offset are then corrected to match,
    // 14 + 4040 + 1024 = 5078.
    wide.insert(wide.begin() + 14 + 40, 4000, 0);
    Put32(wide, 14, 4040);
    Put32(wide, 10, 14 + 4040 + 1024);
    agree(wide, "long header");
    // One byte short: the headers alone look right, so the check has to compare the pixel data
    // they call for with the file's length.
    wide.resize(wide.size() - 1);
    agree(wide, "long header, last row cut");

    const std::vector<Bytes> seeds = DamageSeeds();
    std::mt19937 rng(52);
    for (const Bytes& seed : seeds) {
        agree(seed, "intact");
        for (int round = 0; round < 400; ++round) {
            const Bytes b = Damaged(seed, rng);
            agree(b, "round " + std::to_string(round));
        }
    }
    Size size;
    EXPECT_FALSE(ReadBmpFileSize(path + ".missing", size));
    std::remove(path.c_str());
}

TEST(Bmp, WritesAndReadsBack)
{
    // A surface through a 24-bit file.
    Surface s(5, 3);
    // The colours differ in both directions and between channels, so a flipped row order or
    // swapped red and blue would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) s.SetPixel(x, y, RGB(x * 50, y * 80, 200 - x * 10));
    BmpImage img;
    ASSERT_TRUE(SurfaceToBmp(s, img));
    Bytes file;
    ASSERT_TRUE(WriteBmp(img, file));
    EXPECT_EQ(file.size(), 54u + 16 * 3);  // rows of 15 bytes padded to 16
    BmpImage back;
    ASSERT_TRUE(ReadBmp(file, back));
    Surface t;
    ASSERT_TRUE(BmpToSurface(back, t));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(t.GetPixel(x, y), s.GetPixel(x, y));

    // A 100 x 50 24-bit picture: 300-byte rows, pixels at 54.
    BmpImage wide;
    ASSERT_TRUE(wide.Create(100, 50, 24));
    // 100 pixels of 3 bytes are already a multiple of four, so no padding is added.
    EXPECT_EQ(wide.RowBytes(), 300);
    ASSERT_TRUE(WriteBmp(wide, file));
    auto u32 = [&](std::size_t at) {
        // The top byte is widened to unsigned first, since shifting it by 24 as an int could reach
        // the sign bit.
        return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (std::uint32_t(file[at + 3]) << 24);
    };
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(2), 54u + 300 * 50);

    // 8 bits with a palette, byte for byte.
    const Bytes original = Build(EightBit());
    ASSERT_TRUE(ReadBmp(original, img));
    ASSERT_TRUE(WriteBmp(img, file));
    ASSERT_TRUE(ReadBmp(file, back));
    EXPECT_EQ(back.palette, img.palette);
    EXPECT_EQ(back.bits, img.bits);
    // Equal sizes show that the writer kept the four-entry table and did not fill it up to 256.
    EXPECT_EQ(file.size(), original.size());

    // Through the file system.
    const std::string path = testing::TempDir() + "pgfx_roundtrip.bmp";
    ASSERT_TRUE(SaveBmpFile(path, s));
    Surface loaded;
    ASSERT_TRUE(LoadBmpFile(path, loaded));
    EXPECT_EQ(loaded.GetPixel(4, 2), s.GetPixel(4, 2));
    std::remove(path.c_str());
    std::string why;
    // The file is gone and the surface still holds the picture loaded before; a failed load must
    // drop it and give a reason.
    EXPECT_FALSE(LoadBmpFile(path, loaded, &why));
    EXPECT_FALSE(loaded.IsValid());
    EXPECT_FALSE(why.empty());

    // Refused images.
    BmpImage bad;
    EXPECT_FALSE(WriteBmp(bad, file));
    EXPECT_FALSE(bad.Create(0, 5, 24));
    // Creating a 16-bit image is refused although such files can be read, because the reader turns
    // them into 32 bits.
    EXPECT_FALSE(bad.Create(5, 5, 16));
}

TEST(Bmp, Fixtures)
{
    // Opposite corners are enough to catch a reversed row order or a misread row end in these
    // small pictures.
    struct Case {
        const char* name;
        int w, h;
        Colour topLeft, bottomRight;
    } cases[] = {
        {"magenta_key_8bit.bmp", 4, 4, RGB(255, 0, 255), RGB(0, 128, 0)},
        {"topdown_24bit.bmp", 3, 2, RGB(255, 0, 0), RGB(0, 0, 255)},
        {"mono_1bit.bmp", 9, 2, RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        Surface s;
        std::string why;
        ASSERT_TRUE(LoadBmpFile(Fixture(c.name), s, &why)) << c.name << ": " << why;
        EXPECT_EQ(s.GetSize(), Size(c.w, c.h)) << c.name;
        EXPECT_EQ(s.GetPixel(0, 0), c.topLeft) << c.name;
        EXPECT_EQ(s.GetPixel(c.w - 1, c.h - 1), c.bottomRight) << c.name;
    }
    // The magenta-keyed sheet drawn keyed leaves its magenta pixels out.
    Surface sheet;
    ASSERT_TRUE(LoadBmpFile(Fixture("magenta_key_8bit.bmp"), sheet));
    // The top left pixel of this sheet is magenta, as the table above checks, and the drawing
    // below depends on the key being that colour.
    ASSERT_TRUE(sheet.SetColorKeyFromPixel());
    Surface target(4, 4);
    // A background that isn't magenta, so a pixel left out can be told from one that was drawn.
    target.Fill(RGB(1, 2, 3));
    target.Blit(target.Bounds(), sheet, Point(0, 0), BLIT_KEYSRC);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.GetPixel(x, y), sheet.GetPixel(x, y) == RGB(255, 0, 255) ? RGB(1, 2, 3) : sheet.GetPixel(x, y));
    // The same refusal as for damaged bytes in memory, this time for a cut file on disk.
    Surface damaged;
    EXPECT_FALSE(LoadBmpFile(Fixture("truncated_8bit.bmp"), damaged));
}
