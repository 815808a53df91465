/*
 * Builds, reads, samples and writes BMP images held as one contiguous byte block. The sizing
 * constructor and ReadDib both leave a plain 40-byte header at its front, so WriteDib can put a
 * new file header before the block and write it unchanged. Width, height, colour count and bit
 * offset are cached beside the block and have to change together with it. An empty block means
 * there is no image, and the read and write paths test for that first. Exchange with a Surface
 * goes pixel by pixel through GetPixel and SetPixel, which also turn the bottom-up rows over.
 */
#include "mapview/Dib.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>

#include "platform/gfx/Surface.h"

namespace {

constexpr std::uint16_t kBmpType = 19778;  // "BM"
constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
// Largest information header we know (version 5); anything larger is not a BMP.
constexpr std::uint32_t kMaxInfoHeaderBytes = 124;

// Fields are put together byte by byte, low byte first, so neither the host's byte order nor the
// alignment of p matters.
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool ReadBytes(std::istream& s, void* to, std::size_t n)
{
    s.read(static_cast<char*>(to), static_cast<std::streamsize>(n));
    // A short read counts as a failure even though some bytes have arrived in the buffer.
    return static_cast<std::size_t>(s.gcount()) == n;
}

// Skips n bytes by reading them, so that a count past the end fails instead of seeking beyond it.
bool SkipBytes(std::istream& s, std::uint64_t n)
{
    char buffer[4096];
    while (n > 0) {
        const std::size_t step = n < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer;
        if (!ReadBytes(s, buffer, step)) return false;
        n -= step;
    }
    return true;
}

// Whether at least n more bytes follow; true when the stream cannot tell
// (the reads then fail at the end as before).
bool StreamHolds(std::istream& s, std::uint64_t n)
{
    const std::istream::pos_type at = s.tellg();
    if (at == std::istream::pos_type(-1)) return true;
    s.seekg(0, std::ios::end);
    const std::istream::pos_type end = s.tellg();
    s.seekg(at);
    if (end == std::istream::pos_type(-1) || !s) {
        // A failed seek leaves error bits that would make every later read fail, so they are
        // cleared before the position is put back.
        s.clear();
        s.seekg(at);
        return true;
    }
    return static_cast<std::uint64_t>(end - at) >= n;
}

DibHeader ParseHeader(const std::uint8_t* p)
{
    DibHeader h;
    h.biSize = Get32(p);
    h.biWidth = static_cast<std::int32_t>(Get32(p + 4));
    h.biHeight = static_cast<std::int32_t>(Get32(p + 8));
    h.biPlanes = Get16(p + 12);
    h.biBitCount = Get16(p + 14);
    h.biCompression = Get32(p + 16);
    h.biSizeImage = Get32(p + 20);
    h.biXPelsPerMeter = static_cast<std::int32_t>(Get32(p + 24));
    h.biYPelsPerMeter = static_cast<std::int32_t>(Get32(p + 28));
    h.biClrUsed = Get32(p + 32);
    h.biClrImportant = Get32(p + 36);
    return h;
}

// Rounds a row up to whole 32-bit units, in 64 bits so that large sides cannot overflow. Five
// pixels of 24 bits are 120 bits: (120 + 31) / 32 = 4 units, or 16 bytes for 15 bytes of pixels.
std::int64_t RowBytesFor(int bitCount, int width) { return ((std::int64_t(bitCount) * width + 31) / 32) * 4; }

}  // namespace

// A result of 0 is valid and means no colour table; only -1 makes ReadDib refuse the depth.
int ColorCountOf(int bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 24: return 0;
    default: return -1;
    }
}

int BitsForColors(int colors)
{
    // Zero has to be caught first, or it would fall into the 1-bit case below.
    if (colors == 0) return 24;
    if (colors < 3) return 1;
    if (colors < 17) return 4;
    if (colors < 257) return 8;
    return 24;
}

Dib::Dib(const char* fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (file) ReadDib(file);
}

Dib::Dib(int w, int h, int colors)
{
    // A refused size returns with the members at their defaults, so callers learn of it only
    // through HasBlock().
    if (w < 1 || h < 1 || w > kMaxDibSide || h > kMaxDibSide || colors < 0 || colors > 256) return;
    const int bitCount = BitsForColors(colors);
    const std::int64_t image = RowBytesFor(bitCount, w) * h;
    if (image > kMaxDibBytes) return;
    DibHeader header;
    header.biWidth = w;
    header.biHeight = h;
    header.biBitCount = static_cast<std::uint16_t>(bitCount);
    header.biSizeImage = static_cast<std::uint32_t>(image);
    header.biClrUsed = static_cast<std::uint32_t>(colors);
    // The table gets just the colours asked for, not all that the depth allows. With 20 colours
    // the depth is 8 bits, but the pixels start at 40 + 80 = 120.
    block.assign(static_cast<std::size_t>(kInfoHeaderBytes + 4 * colors + image), 0);
    StoreHeader(header);
    colorsUsed = colors;
    width = w;
    height = h;
    bitsOffset = static_cast<std::size_t>(kInfoHeaderBytes + 4 * colors);
}

void Dib::Clear()
{
    block.clear();
    block.shrink_to_fit();
    bitsOffset = 0;
    colorsUsed = 0;
    width = 0;
    height = 0;
}

// Needs a block of at least 40 bytes. The offsets mirror those in ParseHeader, and the two have to
// stay in step.
void Dib::StoreHeader(const DibHeader& h)
{
    std::uint8_t* p = block.data();
    Put32(p, h.biSize);
    Put32(p + 4, static_cast<std::uint32_t>(h.biWidth));
    Put32(p + 8, static_cast<std::uint32_t>(h.biHeight));
    Put16(p + 12, h.biPlanes);
    Put16(p + 14, h.biBitCount);
    Put32(p + 16, h.biCompression);
    Put32(p + 20, h.biSizeImage);
    Put32(p + 24, static_cast<std::uint32_t>(h.biXPelsPerMeter));
    Put32(p + 28, static_cast<std::uint32_t>(h.biYPelsPerMeter));
    Put32(p + 32, h.biClrUsed);
    Put32(p + 36, h.biClrImportant);
}

DibHeader Dib::Header() const { return block.empty() ? DibHeader{} : ParseHeader(block.data()); }

int Dib::BitCount() const { return block.empty() ? 0 : Get16(block.data() + 14); }
int Dib::RowBytes() const { return block.empty() ? 0 : static_cast<int>(RowBytesFor(BitCount(), width)); }
std::uint32_t Dib::ImageBytes() const { return static_cast<std::uint32_t>(RowBytes()) * static_cast<std::uint32_t>(height); }

bool Dib::ReadDib(std::istream& stream)
{
    // Clearing first lets the early returns leave an empty Dib. Once the block has been swapped in
    // below, each failure has to clear it again.
    Clear();
    std::uint8_t fileHeader[kFileHeaderBytes];
    if (!ReadBytes(stream, fileHeader, sizeof fileHeader) || Get16(fileHeader) != kBmpType) return false;
    const std::uint32_t offBits = Get32(fileHeader + 10);
    // Distance from the end of the file header to the pixels: an offset of 54 gives 40. An offset
    // of 0, or one inside the file header, gives 0, and the pixels are then taken to follow the
    // table directly.
    const std::uint64_t gap = offBits == 0 ? 0 : (offBits >= kFileHeaderBytes ? offBits - kFileHeaderBytes : 0);

    std::uint8_t info[kInfoHeaderBytes];
    if (!ReadBytes(stream, info, sizeof info)) return false;
    DibHeader header = ParseHeader(info);
    if (header.biPlanes != 1 || header.biCompression != 0) return false;
    // Older core headers are smaller and laid out differently; newer ones only add fields after ours.
    if (header.biSize < kInfoHeaderBytes || header.biSize > kMaxInfoHeaderBytes) return false;
    const int maxColours = ColorCountOf(header.biBitCount);
    if (maxColours < 0) return false;
    // Negative heights (top-down rows) and sizes beyond the bounds are refused.
    if (header.biWidth < 1 || header.biHeight < 1 || header.biWidth > kMaxDibSide || header.biHeight > kMaxDibSide)
        return false;
    const std::int64_t image = RowBytesFor(header.biBitCount, header.biWidth) * header.biHeight;
    if (image > kMaxDibBytes) return false;
    // For 8 bits, a count of 0 or 300 becomes 256, while 20 stays 20. For 24 bits the result is
    // always 0, so no table is read.
    const int colours = (header.biClrUsed == 0 || header.biClrUsed > static_cast<std::uint32_t>(maxColours))
                            ? maxColours
                            : static_cast<int>(header.biClrUsed);
    if (!SkipBytes(stream, header.biSize - kInfoHeaderBytes)) return false;
    // A short file must not make the reader set aside the block its header claims.
    if (!StreamHolds(stream, static_cast<std::uint64_t>(4 * colours + image))) return false;

    // The block keeps a plain 40-byte header that agrees with what it holds.
    header.biSize = kInfoHeaderBytes;
    header.biSizeImage = static_cast<std::uint32_t>(image);
    header.biClrUsed = static_cast<std::uint32_t>(colours);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(kInfoHeaderBytes + 4 * colours + image));
    block.swap(data);
    StoreHeader(header);
    const std::size_t table = static_cast<std::size_t>(4 * colours);
    // The header's own size was overwritten with 40 above, so the size in the file is parsed
    // again; the gap is measured over that longer header.
    const std::uint32_t fileHeaderBytes = ParseHeader(info).biSize;
    if (!ReadBytes(stream, block.data() + kInfoHeaderBytes, table)) {
        Clear();
        return false;
    }
    // Skips whatever lies between the table and the pixels. With a 124-byte header, 256 colours
    // and a pixel offset of 1164, the gap is 1150 and 1150 - 124 - 1024 = 2 bytes are passed over.
    // A smaller offset never moves the stream back.
    if (gap > fileHeaderBytes + table && !SkipBytes(stream, gap - fileHeaderBytes - table)) {
        Clear();
        return false;
    }
    if (!ReadBytes(stream, block.data() + kInfoHeaderBytes + table, static_cast<std::size_t>(image))) {
        Clear();
        return false;
    }
    // The cached values are set only after the last read has succeeded, so a truncated file never
    // shows a size.
    bitsOffset = kInfoHeaderBytes + table;
    colorsUsed = colours;
    width = header.biWidth;
    height = header.biHeight;
    return true;
}

bool Dib::WriteDib(std::ostream& stream) const
{
    if (block.empty()) return false;
    const DibHeader h = Header();
    // For a 5 by 2 image of 24 bits this is 40 + 0 + 32 = 72, giving a file size of 86 and a pixel
    // offset of 54.
    const std::uint32_t body = h.biSize + 4u * static_cast<std::uint32_t>(colorsUsed) + h.biSizeImage;
    if (body > block.size()) return false;
    std::uint8_t fileHeader[kFileHeaderBytes] = {};
    Put16(fileHeader, kBmpType);
    Put32(fileHeader + 2, kFileHeaderBytes + body);
    Put32(fileHeader + 10, static_cast<std::uint32_t>(kFileHeaderBytes + bitsOffset));
    stream.write(reinterpret_cast<const char*>(fileHeader), sizeof fileHeader);
    stream.write(reinterpret_cast<const char*>(block.data()), body);
    return static_cast<bool>(stream);
}

bool Dib::SaveDib(const char* fileName) const
{
    if (block.empty()) return false;
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    if (!WriteDib(file)) return false;
    // Closing flushes what is still buffered, so a full disk may show up only here; the state is
    // therefore tested after the close.
    file.close();
    return !file.fail();
}

DibColour Dib::GetColour(int index) const
{
    if (index < 0 || index >= colorsUsed) return {};
    const std::uint8_t* p = block.data() + kInfoHeaderBytes + 4 * index;
    return {p[0], p[1], p[2], p[3]};
}

void Dib::SetColour(int index, DibColour c)
{
    if (index < 0 || index >= colorsUsed) return;
    std::uint8_t* p = block.data() + kInfoHeaderBytes + 4 * index;
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
    p[3] = c.reserved;
}

std::uint32_t Dib::GetPixel(int x, int y) const
{
    if (block.empty() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows are stored from the bottom up: in a 10-row image, y = 0 lies 9 rows into the bits.
    const std::uint8_t* row = Bits() + static_cast<std::size_t>(height - 1 - y) * RowBytes();
    const int bits = BitCount();
    if (bits == 24) {
        const std::uint8_t* p = row + 3 * x;
        return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 5 is the low half of
    // byte 2; at 1 bit, x = 10 is byte 1 shifted right by 5.
    int index = 0;
    if (bits == 8) index = row[x];
    else if (bits == 4) index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 15;
    else if (bits == 1) index = (row[x / 8] >> (7 - (x & 7))) & 1;
    // An index past a short colour table reads as black.
    const DibColour c = GetColour(index);
    return (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
}

void Dib::SetPixel(int x, int y, std::uint32_t colour)
{
    // Indexed depths are refused because no search for a matching table entry is made. The top
    // byte of the colour is dropped.
    if (block.empty() || BitCount() != 24 || x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = Bits() + static_cast<std::size_t>(height - 1 - y) * RowBytes() + 3 * x;
    p[0] = static_cast<std::uint8_t>(colour);
    p[1] = static_cast<std::uint8_t>(colour >> 8);
    p[2] = static_cast<std::uint8_t>(colour >> 16);
}

bool Dib::ToSurface(Surface& out) const
{
    if (block.empty() || !out.Create(width, height)) return false;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = out.Row(y);
        for (int x = 0; x < width; ++x) row[x] = GetPixel(x, y);
    }
    return true;
}

bool Dib::FromSurface(const Surface& in)
{
    if (block.empty() || BitCount() != 24 || !in.IsValid()) return false;
    // Both pictures are aligned at their top left; pixels of this image beyond the surface keep
    // their old values.
    const int w = std::min(width, in.Width());
    const int h = std::min(height, in.Height());
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = in.Row(y);
        for (int x = 0; x < w; ++x) SetPixel(x, y, row[x] & 0x00FFFFFF);
    }
    return true;
}
