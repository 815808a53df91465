/*
 * Feeds hand-built BMP files to Dib and checks what it accepts, what it refuses and what its
 * pixels read back as. Most tests set fields of a BmpBytes, whose Build() turns them into file
 * bytes, and pass it to Read(), which runs ReadDib on an in-memory stream. The table colours and
 * image bytes follow simple counting patterns, so an expected pixel can be worked out by hand.
 * Later tests go the other way: they create a Dib, save it to a file or stream, load it again and
 * compare the blocks.
 */
#include "mapview/Dib.h"
#include "tests/model/Mutations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes a BMP file's bytes field by field, so that every header value can be set.
struct BmpBytes {
    // 19778 is 0x4D42, which goes out low byte first as the letters "BM". The defaults together
    // make a valid 4 x 2 picture at 8 bits, so a test changes just the fields it is about.
    std::uint16_t type = 19778;
    std::uint32_t offBits = 0;  // 0: right after the colour table
    std::uint32_t infoSize = 40;
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    int tableEntries = 256;
    int gap = 0;          // bytes between the table and the bits
    int cutBits = 0;      // bytes missing at the end
    std::uint8_t fill = 0;

    // Appends the low n bytes of v, least significant first, the byte order BMP headers use on any
    // host.
    static void Put(std::string& s, std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 255));
    }

    std::string Build() const
    {
        // Rows are padded to 4 bytes: 9 pixels at 1 bit give (9 + 31) / 32 = 1 word, 4 bytes. The
        // product is taken in 64 bits because the widest case would overflow 32.
        const std::int64_t rowBytes = ((std::int64_t(bitCount) * width + 31) / 32) * 4;
        const std::int64_t fullImage = rowBytes * (height < 0 ? -height : height);
        // A picture above 64 KiB keeps its claimed size in the header but gets 64 real bytes, so
        // huge sizes can be tested with small files. Adding cutBits here cancels the subtraction
        // in the loop below.
        const int image = fullImage > (1 << 16) ? 64 + cutBits : static_cast<int>(fullImage);
        // With the defaults this is 14 + 40 + 1024 = 1078. A size below 40 changes the field and
        // this offset, yet the 40 header bytes are still written.
        const std::uint32_t bits = 14 + infoSize + 4 * tableEntries + gap;
        std::string s;
        Put(s, type, 2);
        Put(s, bits + image, 4);
        Put(s, 0, 4);
        Put(s, offBits ? offBits : bits, 4);
        Put(s, infoSize, 4);
        Put(s, static_cast<std::uint32_t>(width), 4);
        Put(s, static_cast<std::uint32_t>(height), 4);
        Put(s, planes, 2);
        Put(s, bitCount, 2);
        Put(s, compression, 4);
        Put(s, 0, 4);
        Put(s, 0, 4);
        Put(s, 0, 4);
        Put(s, clrUsed, 4);
        Put(s, 0, 4);
        if (infoSize > 40) s.append(infoSize - 40, '\x77');
        // Entry i is the grey i * 0x010101, so a pixel's colour tells which index was looked up.
        for (int i = 0; i < tableEntries; ++i) Put(s, static_cast<std::uint32_t>(i * 0x010101), 4);
        s.append(static_cast<size_t>(gap), '\x55');
        // Byte i of the image is fill + i, wrapping at 256. The file size field above still counts
        // the bytes left out by cutBits.
        for (int i = 0; i < image - cutBits; ++i) s.push_back(static_cast<char>(fill + i));
        return s;
    }
};

bool Read(Dib& dib, const BmpBytes& b)
{
    std::istringstream in(b.Build());
    return dib.ReadDib(in);
}

TEST(Dib, RejectsWhatItCannotRead)
{
    struct Case {
        const char* what;
        BmpBytes bytes;
    };
    std::vector<Case> cases;
    // Each case starts from the valid defaults, so a refusal comes from the fields its lambda
    // sets.
    auto add = [&](const char* what, auto change) {
        BmpBytes b;
        change(b);
        cases.push_back({what, b});
    };
    add("not BM", [](BmpBytes& b) { b.type = 0x4D42 + 1; });
    add("two planes", [](BmpBytes& b) { b.planes = 2; });
    add("compressed", [](BmpBytes& b) { b.compression = 1; });
    add("16 bits", [](BmpBytes& b) { b.bitCount = 16; b.tableEntries = 0; });
    add("32 bits", [](BmpBytes& b) { b.bitCount = 32; b.tableEntries = 0; });
    add("zero bits", [](BmpBytes& b) { b.bitCount = 0; b.tableEntries = 0; });
    add("top-down", [](BmpBytes& b) { b.height = -2; });
    add("negative width", [](BmpBytes& b) { b.width = -4; });
    add("zero width", [](BmpBytes& b) { b.width = 0; });
    // At 1 bit this width needs rows of 268435456 bytes, so Build() writes its 64-byte stub.
    add("huge width", [](BmpBytes& b) { b.width = 0x7FFFFFFF; b.cutBits = 0; b.height = 1; b.bitCount = 1; b.tableEntries = 2; });
    add("huge height", [](BmpBytes& b) { b.height = 1 << 20; b.width = 1; });
    add("core header", [](BmpBytes& b) { b.infoSize = 12; });
    add("bits cut short", [](BmpBytes& b) { b.cutBits = 1; });
    for (const auto& c : cases) {
        Dib dib;
        EXPECT_FALSE(Read(dib, c.bytes)) << c.what;
        // A failed read must leave no half-filled block behind.
        EXPECT_FALSE(dib.HasBlock()) << c.what;
        EXPECT_EQ(dib.Bits(), nullptr) << c.what;
    }
    Dib empty;
    std::istringstream nothing("BM");
    EXPECT_FALSE(empty.ReadDib(nothing));
    // 30 bytes hold the 14-byte file header and 16 of the 40 bytes of the information header.
    std::istringstream noInfo(BmpBytes().Build().substr(0, 30));
    EXPECT_FALSE(empty.ReadDib(noInfo));
}

TEST(Dib, AShortFileClaimingTheLargestPictureAllocatesLittle)
{
    // 16384 x 16384 at 8 bits is exactly the largest block allowed, in a file
    // of a header and a colour table.
    BmpBytes b;
    // The claimed image is 256 MiB, while the file has 14 + 40 + 1024 + 64 = 1142 bytes. The read
    // has to fail without first reserving room for the claim, hence the 1 MiB limit on the largest
    // allocation.
    b.width = kMaxDibSide;
    b.height = kMaxDibSide;
    const std::string file = b.Build();
    ASSERT_LT(file.size(), 70000u);
    Dib dib;
    std::istringstream in(file);
    mutations::Reading reading("dib", file, 0);
    EXPECT_FALSE(dib.ReadDib(in));
    EXPECT_FALSE(dib.HasBlock());
    EXPECT_LT(reading.Largest(), std::size_t(1) << 20);  // measured in sanitizer builds only
}

TEST(Dib, ColourTableSize)
{
    Dib dib;
    BmpBytes b;
    // At 8 bits a count of 0 means the full table, and 300, more than 8 bits can index, is cut to
    // 256. The same Dib is read into again each time, so a new read must replace the old block.
    b.clrUsed = 0;
    ASSERT_TRUE(Read(dib, b));
    EXPECT_EQ(dib.ColorsUsed(), 256);
    b.clrUsed = 300;
    ASSERT_TRUE(Read(dib, b));
    EXPECT_EQ(dib.ColorsUsed(), 256);
    EXPECT_EQ(dib.Header().biClrUsed, 256u);  // the block's header agrees with its table
    // The image bytes run 1 to 8: the bottom row holds 1 to 4 and the top row 5 to 8.
    b.clrUsed = 3;
    b.tableEntries = 3;
    b.fill = 1;
    ASSERT_TRUE(Read(dib, b));
    EXPECT_EQ(dib.ColorsUsed(), 3);
    EXPECT_EQ(dib.GetPixel(0, 1), 0x010101u);  // bottom row first: byte 1 -> entry 1
    EXPECT_EQ(dib.GetPixel(3, 0), 0u);         // index 8 past a three-colour table reads black
}

TEST(Dib, GapAfterTheTableIsSkipped)
{
    BmpBytes b;
    // The bits now start at 1078 + 20 = 1098. A reader that took them from the end of the table
    // would find the filler 0x55 instead of 7.
    b.gap = 20;
    b.fill = 7;
    Dib dib;
    ASSERT_TRUE(Read(dib, b));
    EXPECT_EQ(dib.Bits()[0], 7);
    EXPECT_EQ(dib.GetPixel(0, 1), 0x070707u);
    // A gap beyond the end of the file is a failed read.
    b.offBits = 1u << 30;
    EXPECT_FALSE(Read(dib, b));
}

TEST(Dib, LargerInformationHeaderIsRead)
{
    BmpBytes b;
    // 84 filler bytes follow the first 40 of the header. They must be skipped, and the block keeps
    // a plain 40-byte header.
    b.infoSize = 124;
    b.bitCount = 24;
    b.tableEntries = 0;
    b.fill = 10;
    Dib dib;
    ASSERT_TRUE(Read(dib, b));
    EXPECT_EQ(dib.Header().biSize, 40u);
    EXPECT_EQ(dib.Bits()[0], 10);
    // The bytes 10, 11, 12 are blue, green and red, with blue in the low byte of the result.
    EXPECT_EQ(dib.GetPixel(0, 1), 0x0C0B0Au);
}

TEST(Dib, LowDepthPixels)
{
    BmpBytes b;
    b.bitCount = 1;
    b.tableEntries = 2;
    b.width = 9;
    b.height = 1;
    b.fill = 0x80;  // row bytes 0x80, 0x81, ...
    Dib dib;
    ASSERT_TRUE(Read(dib, b));
    EXPECT_EQ(dib.RowBytes(), 4);
    // The leftmost pixel is the highest bit: 0x80 sets pixel 0 and clears pixel 1, and pixel 8 is
    // the top bit of the next byte, 0x81.
    EXPECT_EQ(dib.GetPixel(0, 0), 0x010101u);
    EXPECT_EQ(dib.GetPixel(1, 0), 0u);
    EXPECT_EQ(dib.GetPixel(8, 0), 0x010101u);
    b.bitCount = 4;
    b.tableEntries = 16;
    b.fill = 0x2A;
    ASSERT_TRUE(Read(dib, b));
    // At 4 bits the high half comes first, so 0x2A is index 2, then index 10.
    EXPECT_EQ(dib.GetPixel(0, 0), 0x020202u);
    EXPECT_EQ(dib.GetPixel(1, 0), 0x0A0A0Au);
}

std::string Slurp(const std::string& path)
{
    // Binary mode keeps line-end bytes unchanged, which the size and offset checks depend on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Dib, BlankSnapshotImageAndSave)
{
    // Zero colours asks for 24 bits. A row of 100 pixels is 300 bytes, already a multiple of 4,
    // and 50 rows make 15000.
    Dib dib(100, 50, 0);
    ASSERT_TRUE(dib.HasBlock());
    EXPECT_EQ(dib.BitCount(), 24);
    EXPECT_EQ(dib.RowBytes(), 300);
    EXPECT_EQ(dib.ColorsUsed(), 0);
    EXPECT_EQ(dib.Header().biSizeImage, 15000u);
    EXPECT_EQ(dib.BitsOffset(), 40u);
    dib.SetPixel(0, 0, 0x123456);
    dib.SetPixel(99, 49, 0xABCDEF);

    const std::string path = testing::TempDir() + "dib_snapshot.bmp";
    ASSERT_TRUE(dib.SaveDib(path.c_str()));
    const std::string bytes = Slurp(path);
    ASSERT_EQ(bytes.size(), 54u + 15000u);
    // Each char passes through unsigned char first, otherwise a byte above 127 would be
    // sign-extended and spoil the higher bytes.
    auto u32 = [&](size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 54u + 15000u);
    EXPECT_EQ(u32(10), 54u);

    Dib back(path.c_str());
    ASSERT_TRUE(back.HasBlock());
    EXPECT_EQ(back.Block(), dib.Block());
    EXPECT_EQ(back.GetPixel(0, 0), 0x123456u);
    EXPECT_EQ(back.GetPixel(99, 49), 0xABCDEFu);
    std::remove(path.c_str());
}

TEST(Dib, PalettedImagesRoundTrip)
{
    Dib dib(5, 3, 16);
    ASSERT_TRUE(dib.HasBlock());
    EXPECT_EQ(dib.BitCount(), 4);
    EXPECT_EQ(dib.ColorsUsed(), 16);
    // The fields are in the order blue, green, red, so red is 3.
    dib.SetColour(3, {1, 2, 3, 0});
    std::stringstream file;
    ASSERT_TRUE(dib.WriteDib(file));
    Dib back;
    ASSERT_TRUE(back.ReadDib(file));
    EXPECT_EQ(back.Block(), dib.Block());
    EXPECT_EQ(back.GetColour(3).red, 3);
}

TEST(Dib, BitsForColorsAndColorCounts)
{
    // The count is rounded up to the next depth: 3 colours do not fit in 1 bit and take 4, and
    // above 256 there is no table, so 24.
    EXPECT_EQ(BitsForColors(0), 24);
    EXPECT_EQ(BitsForColors(2), 1);
    EXPECT_EQ(BitsForColors(3), 4);
    EXPECT_EQ(BitsForColors(16), 4);
    EXPECT_EQ(BitsForColors(17), 8);
    EXPECT_EQ(BitsForColors(256), 8);
    EXPECT_EQ(BitsForColors(257), 24);
    EXPECT_EQ(ColorCountOf(1), 2);
    EXPECT_EQ(ColorCountOf(4), 16);
    EXPECT_EQ(ColorCountOf(8), 256);
    EXPECT_EQ(ColorCountOf(24), 0);
    // An unsupported depth gives -1, to tell it from the 0 of a depth without a table.
    EXPECT_EQ(ColorCountOf(32), -1);
}

TEST(Dib, MissingFileAndRefusedSizes)
{
    Dib missing("/nonexistent/none.bmp");
    EXPECT_FALSE(missing.HasBlock());
    // With no block there is nothing to write, so saving reports failure.
    EXPECT_FALSE(missing.SaveDib((testing::TempDir() + "never.bmp").c_str()));
    EXPECT_FALSE(Dib(0, 10, 0).HasBlock());
    EXPECT_FALSE(Dib(-5, 10, 0).HasBlock());
    EXPECT_FALSE(Dib(100000, 10, 0).HasBlock());
}

}  // namespace
