#pragma once
// A device-independent bitmap held in memory in BMP file order: the 40-byte
// information header, the colour table (4 bytes a colour) and the pixel rows,
// bottom row first, each padded to 32 bits. Read from and written to BMP files
// (the map snapshot is written with it).

#include <cstdint>
#include <iosfwd>
#include <vector>

class Surface;

// The fields of the 40-byte information header.
struct DibHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

struct DibColour {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

// Bounds on what a file may ask for.
constexpr int kMaxDibSide = 16384;
constexpr std::int64_t kMaxDibBytes = std::int64_t(256) << 20;

class Dib {
public:
    Dib() = default;
    // Reads the file; without a block (HasBlock() false) when that fails.
    explicit Dib(const char* fileName);
    // A blank image of the bit depth that holds the colours (0: 24-bit), colour table zeroed.
    Dib(int width, int height, int colors);

    // Reads a BMP file's bytes. On failure the Dib is left empty and false is returned:
    // only uncompressed, single-plane, bottom-up files of 1, 4, 8 or 24 bits with
    // sizes inside the bounds are accepted.
    bool ReadDib(std::istream& stream);
    bool SaveDib(const char* fileName) const;
    bool WriteDib(std::ostream& stream) const;

    bool HasBlock() const { return !block.empty(); }
    DibHeader Header() const;
    int ColorsUsed() const { return colorsUsed; }
    int Width() const { return width; }
    int Height() const { return height; }
    int ColorUse() const { return colorUse; }
    int BitCount() const;
    // Bytes of one pixel row.
    int RowBytes() const;
    std::uint32_t ImageBytes() const;

    std::uint8_t* Bits() { return block.empty() ? nullptr : block.data() + bitsOffset; }
    const std::uint8_t* Bits() const { return block.empty() ? nullptr : block.data() + bitsOffset; }
    std::size_t BitsOffset() const { return bitsOffset; }
    DibColour GetColour(int index) const;
    void SetColour(int index, DibColour c);
    // The whole block: header, colour table, bits.
    const std::vector<std::uint8_t>& Block() const { return block; }

    // Pixel colour (0x00RRGGBB) at (x, y), y = 0 the top row; 0 outside.
    std::uint32_t GetPixel(int x, int y) const;
    // Sets a 24-bit image's pixel; nothing for other depths or outside.
    void SetPixel(int x, int y, std::uint32_t colour);

    // The image as 32-bit pixels; false without a block or when the surface is refused.
    bool ToSurface(Surface& out) const;
    // Copies a surface's pixels into this image's rows (scan lines from the bottom),
    // as far as both sizes reach. Only 24-bit images take pixels.
    bool FromSurface(const Surface& in);

private:
    void Clear();
    void StoreHeader(const DibHeader& h);

    std::vector<std::uint8_t> block;
    std::size_t bitsOffset = 0;
    int colorsUsed = 0;
    int width = 0;
    int height = 0;
    int colorUse = 0;  // RGB colours
};

// 1 -> 2, 4 -> 16, 8 -> 256, 24 -> 0, any other -> -1.
int ColorCountOf(int bitCount);
// 0 -> 24, below 3 -> 1, below 17 -> 4, below 257 -> 8, otherwise 24.
int BitsForColors(int colors);
