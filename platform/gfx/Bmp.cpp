/*
 * Decodes BMP bytes into an image held in memory, encodes such an image back, and converts images
 * to and from surfaces. Reading has two stages: the headers are parsed into a layout and checked
 * against the file's length, then the pixels are copied or converted relying on those checks. The
 * size query runs the same header stage on just the start of the file, so both give the same
 * verdict on the headers. Rows stay bottom-up in memory, and the pixel accessors turn a y counted
 * from the top into a stored row. Surface loading and saving chain these steps through a temporary
 * image.
 */
#include "platform/gfx/Bmp.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kMaxHeaderSize = 4096;

// Assembles little-endian values byte by byte, so neither the host's byte order nor the alignment
// of p matters.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p)
{
    // Each byte is widened before its shift; p[3] << 24 in plain int could run into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Reinterprets the 32 bits as signed, so the bytes FF FF FF FF give -1. A negative height is
// recognised this way.
std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

// Appends the low byte first, the counterpart of U16. Bits above the low 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Returns false in every case, so a rejecting caller can store its reason and leave in one return
// statement. A null error just skips the text.
bool Fail(std::string* error, const char* why)
{
    if (error) *error = why;
    return false;
}

// One channel of a bit-field pixel scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // Finds the lowest set bit of the mask and the largest value the shifted field can hold. Mask
    // 0x7C00 gives shift 10 and max 31. The early return for a zero mask matters, because the
    // search for a set bit would not end.
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        max = mask >> shift;
    }
    std::uint32_t Get(std::uint32_t v) const
    {
        // A channel without a mask reads as 0, which also keeps the division below from dividing
        // by zero.
        if (!max) return 0;
        // 64 bits wide because a field from a broad mask times 255 can exceed 32 bits.
        std::uint64_t raw = (v & mask) >> shift;
        // Adding half of max rounds to nearest. With max 31, raw 16 gives (4080 + 15) / 31 = 132,
        // and raw 31 gives exactly 255.
        return static_cast<std::uint32_t>((raw * 255 + max / 2) / max);
    }
};

}  // namespace

// Rounds the row's bits up to whole 32-bit units. Three pixels of 24 bits are 72 bits, (72 + 31) /
// 32 = 3 units, so 12 bytes with 3 of padding. The product is taken in 64 bits so that it cannot
// overflow int.
int BmpImage::BmpRowBytes(int bitCount, int width)
{
    return static_cast<int>(((static_cast<std::int64_t>(bitCount) * width + 31) / 32) * 4);
}

// Resets the image before checking anything, so a refused depth or size leaves it empty rather
// than with its old picture.
bool BmpImage::Create(int w, int h, int bpp)
{
    *this = BmpImage();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (!IsAcceptableSurfaceSize(w, h)) return false;
    width = w;
    height = h;
    bitCount = bpp;
    if (bpp <= 8) palette.assign(std::size_t(1) << bpp, 0);
    // RowBytes() works from width and bitCount, so both must be set before this line.
    bits.assign(static_cast<std::size_t>(RowBytes()) * static_cast<std::size_t>(h), 0);
    return true;
}

// Returns -1 outside the picture and for images without a palette. The index comes back as stored
// and may lie beyond a short palette; GetPixel checks for that.
int BmpImage::GetIndex(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || bitCount > 8 || bits.empty()) return -1;
    // y counts from the top but the last row is stored first: with height 10, y = 0 is stored row
    // 9.
    const std::uint8_t* row = bits.data() + static_cast<std::size_t>(height - 1 - y) * RowBytes();
    switch (bitCount) {
    // The leftmost pixel sits in the highest bit. For x = 10 that is byte 1, shifted right by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // Even x takes the high half of the byte, odd x the low half.
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return row[x];
    }
}

// Does nothing outside the picture or on a 24- or 32-bit image. The index is cut to the pixel's
// width, so 17 in a 4-bit image stores 1; it is not compared with the palette's size.
void BmpImage::SetIndex(int x, int y, int index)
{
    if (x < 0 || y < 0 || x >= width || y >= height || bitCount > 8 || bits.empty()) return;
    std::uint8_t* row = bits.data() + static_cast<std::size_t>(height - 1 - y) * RowBytes();
    switch (bitCount) {
    case 1: {
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        // Changes one bit and keeps the other seven, which belong to neighbouring pixels.
        row[x >> 3] = static_cast<std::uint8_t>((index & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        break;
    }
    case 4:
        if (x & 1) row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
        else row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default: row[x] = static_cast<std::uint8_t>(index); break;
    }
}

Colour BmpImage::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || bits.empty()) return 0;
    if (bitCount <= 8) {
        int i = GetIndex(x, y);
        // A file may carry fewer colours than its depth allows, so an index past the palette gives
        // 0 instead of reading outside it.
        return i >= 0 && static_cast<std::size_t>(i) < palette.size() ? palette[static_cast<std::size_t>(i)] : 0;
    }
    const std::uint8_t* row = bits.data() + static_cast<std::size_t>(height - 1 - y) * RowBytes();
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bitCount / 8);
    // Stored bytes run blue, green, red; the fourth byte of a 32-bit pixel is ignored.
    return RGB(p[2], p[1], p[0]);
}

void BmpImage::SetPixel(int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= width || y >= height || bits.empty() || bitCount <= 8) return;
    std::uint8_t* row = bits.data() + static_cast<std::size_t>(height - 1 - y) * RowBytes();
    std::uint8_t* p = row + static_cast<std::size_t>(x) * (bitCount / 8);
    p[0] = static_cast<std::uint8_t>(GetBValue(c));
    p[1] = static_cast<std::uint8_t>(GetGValue(c));
    p[2] = static_cast<std::uint8_t>(GetRValue(c));
    if (bitCount == 32) p[3] = 0;
}

namespace {

// What the headers say. Every check of the reader is made here, so a
// picture whose headers pass is read whole; the pixels are not looked at.
struct BmpLayout {
    std::int64_t width = 0;
    // Made positive by ReadLayout; the sign found in the file survives as topDown.
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    bool topDown = false;
    bool fields = false;
    // Red, green, blue.
    std::uint32_t masks[3] = {0, 0, 0};
    std::vector<Colour> palette;
    std::int32_t xppm = 0;
    std::int32_t yppm = 0;
    std::uint64_t pos = 0;       // of the pixels
    std::uint64_t rowBytes = 0;
};

// The headers, the masks and the colour table lie within this many bytes.
constexpr std::uint64_t kMaxLeadBytes = kFileHeaderSize + kMaxHeaderSize + 16 + 256 * 4;

// data holds the file's first min(size, kMaxLeadBytes) bytes at least; size is the file's length.
bool ReadLayout(const std::uint8_t* data, std::uint64_t size, BmpLayout& layout, std::string* error)
{
    // 18 bytes reach to the end of the header size field at offset 14, the last thing read before
    // the header's own length is checked.
    if (size < kFileHeaderSize + 4) return Fail(error, "file too short for a BMP header");
    if (data[0] != 'B' || data[1] != 'M') return Fail(error, "not a BMP file");
    const std::uint64_t offBits = U32(data + 10);
    const std::uint64_t headerSize = U32(data + 14);
    if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize)
        return Fail(error, "unknown information header size");
    // This bound is what lets kMaxLeadBytes cover everything read here, since the masks and the
    // colour table follow the header directly.
    if (headerSize > kMaxHeaderSize) return Fail(error, "information header too large");
    if (kFileHeaderSize + headerSize > size) return Fail(error, "truncated information header");
    const std::uint8_t* h = data + kFileHeaderSize;

    // 64 bits, so that negating the smallest 32-bit height below does not overflow.
    std::int64_t width, height;
    std::uint32_t planes, bitCount, compression = kBiRgb, clrUsed = 0;
    std::int32_t xppm = 0, yppm = 0;
    const bool core = headerSize == kCoreHeaderSize;
    if (core) {
        // The core header holds unsigned 16-bit sizes, so such a file cannot be top-down.
        width = U16(h + 4);
        height = U16(h + 6);
        planes = U16(h + 8);
        bitCount = U16(h + 10);
    } else {
        width = I32(h + 4);
        height = I32(h + 8);
        planes = U16(h + 12);
        bitCount = U16(h + 14);
        compression = U32(h + 16);
        xppm = I32(h + 24);
        yppm = I32(h + 28);
        clrUsed = U32(h + 32);
    }
    if (planes != 1) return Fail(error, "more than one plane");
    bool topDown = false;
    if (height < 0) {
        topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0) return Fail(error, "empty or negative size");
    if (!IsAcceptableSurfaceSize(width, height)) return Fail(error, "picture too large");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Fail(error, "unsupported bit count");
    const bool fields = compression == kBiBitfields || compression == kBiAlphaBitfields;
    if (compression != kBiRgb && !fields) return Fail(error, "compressed pictures are not supported");
    if (fields && bitCount != 16 && bitCount != 32) return Fail(error, "bit fields need 16 or 32 bits");

    std::uint64_t pos = kFileHeaderSize + headerSize;
    std::uint32_t masks[3] = {0, 0, 0};
    if (fields) {
        // From 52 bytes on, the header itself contains the three masks and pos already lies behind
        // them. A shorter header has them right after it, and pos must step over them to reach the
        // pixels.
        if (headerSize >= 52) {
            masks[0] = U32(h + 40);
            masks[1] = U32(h + 44);
            masks[2] = U32(h + 48);
        } else {
            if (pos + 12 > size) return Fail(error, "truncated bit-field masks");
            masks[0] = U32(data + pos);
            masks[1] = U32(data + pos + 4);
            masks[2] = U32(data + pos + 8);
            // The fourth mask is skipped without being read. Its 4 bytes were not covered by the
            // check above, so pos may now pass the end; the final pixel check handles that.
            pos += compression == kBiAlphaBitfields ? 16 : 12;
        }
        // One non-zero mask is enough; a channel whose mask is zero decodes to 0.
        if (!masks[0] && !masks[1] && !masks[2]) return Fail(error, "empty bit-field masks");
    } else if (bitCount == 16) {
        // Without masks in the file, 16-bit pixels have five bits per channel and an unused top
        // bit.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bitCount == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }

    std::vector<Colour> palette;
    if (bitCount <= 8) {
        const std::uint32_t most = 1u << bitCount;
        // Zero or an oversized count means the full table. At 4 bits, 0 and 20 both give 16
        // entries, while 10 gives 10.
        const std::uint32_t count = clrUsed == 0 || clrUsed > most ? most : clrUsed;
        // Core files store three bytes per colour, the others add a fourth that is skipped.
        const std::uint32_t entry = core ? 3 : 4;
        if (pos + std::uint64_t(count) * entry > size) return Fail(error, "truncated colour table");
        palette.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data + pos + std::uint64_t(i) * entry;
            palette[i] = RGB(e[2], e[1], e[0]);
        }
        pos += std::uint64_t(count) * entry;
    }
    // The pixels start at the file's own offset unless it points back into
    // the headers; then they follow the colour table.
    if (offBits > size) return Fail(error, "pixel offset beyond the end of the file");
    // With a 40-byte header and 256 colours pos is 14 + 40 + 1024 = 1078. An offset of 1080 skips
    // two bytes, an offset of 0 leaves pos at 1078.
    if (offBits > pos) pos = offBits;

    const std::uint64_t rowBytes = BmpImage::BmpRowBytes(static_cast<int>(bitCount), static_cast<int>(width));
    const std::uint64_t imageBytes = rowBytes * static_cast<std::uint64_t>(height);
    // pos is compared first because size - pos is unsigned and would wrap to a huge value if pos
    // were larger.
    if (pos > size || imageBytes > size - pos) return Fail(error, "truncated pixel data");
    // The layout is filled in only after the last check, so a refused file leaves the caller's
    // layout as it was.
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.topDown = topDown;
    layout.fields = fields;
    std::copy(masks, masks + 3, layout.masks);
    layout.palette = std::move(palette);
    layout.xppm = xppm;
    layout.yppm = yppm;
    layout.pos = pos;
    layout.rowBytes = rowBytes;
    return true;
}

}  // namespace

bool ReadBmp(std::span<const std::uint8_t> file, BmpImage& image, std::string* error)
{
    image = BmpImage();
    BmpLayout layout;
    if (!ReadLayout(file.data(), file.size(), layout, error)) return false;
    const std::int64_t width = layout.width;
    const std::int64_t height = layout.height;
    const std::uint32_t bitCount = layout.bitCount;
    const bool topDown = layout.topDown;
    const bool fields = layout.fields;
    const std::uint32_t* masks = layout.masks;
    const std::uint64_t rowBytes = layout.rowBytes;
    const std::uint64_t imageBytes = rowBytes * static_cast<std::uint64_t>(height);
    const std::uint64_t pos = layout.pos;
    const std::uint8_t* data = file.data();

    // The picture is built in a local and moved into image at the end, so the caller does not see
    // a half-filled one.
    BmpImage out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.xPelsPerMeter = layout.xppm;
    out.yPelsPerMeter = layout.yppm;
    out.palette = std::move(layout.palette);
    const std::uint8_t* pixels = data + pos;
    // These pixels are decoded through the masks into 32 bits; the other depths already match the
    // in-memory layout and are copied as bytes.
    if (bitCount == 16 || (bitCount == 32 && fields)) {
        out.bitCount = 32;
        const Channel r(masks[0]), g(masks[1]), b(masks[2]);
        // Taken after bitCount is set to 32: the output row is wider than the input row when the
        // file has 16 bits.
        const std::size_t outRow = static_cast<std::size_t>(out.RowBytes());
        out.bits.assign(outRow * static_cast<std::size_t>(height), 0);
        for (std::int64_t y = 0; y < height; ++y) {
            const std::uint8_t* in = pixels + static_cast<std::uint64_t>(y) * rowBytes;
            // The file's first row is the top one in a top-down file and belongs in the last
            // stored row. With height 3, rows 0, 1, 2 go to 2, 1, 0.
            const std::int64_t stored = topDown ? height - 1 - y : y;
            std::uint8_t* o = out.bits.data() + static_cast<std::size_t>(stored) * outRow;
            for (std::int64_t x = 0; x < width; ++x) {
                const std::uint32_t v = bitCount == 16 ? U16(in + x * 2) : U32(in + x * 4);
                o[x * 4 + 0] = static_cast<std::uint8_t>(b.Get(v));
                o[x * 4 + 1] = static_cast<std::uint8_t>(g.Get(v));
                o[x * 4 + 2] = static_cast<std::uint8_t>(r.Get(v));
                o[x * 4 + 3] = 0;
            }
        }
    } else {
        out.bitCount = static_cast<int>(bitCount);
        // Depth and width are those of the file, so RowBytes() equals rowBytes and whole rows can
        // be copied, padding included.
        out.bits.resize(static_cast<std::size_t>(imageBytes));
        if (!topDown) {
            std::memcpy(out.bits.data(), pixels, static_cast<std::size_t>(imageBytes));
        } else {
            for (std::int64_t y = 0; y < height; ++y)
                std::memcpy(out.bits.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes,
                            pixels + static_cast<std::uint64_t>(y) * rowBytes, static_cast<std::size_t>(rowBytes));
        }
    }
    image = std::move(out);
    return true;
}

namespace {

// Opens the file at its start and gives its length; refuses what no reader takes.
bool OpenBmpFile(const std::string& path, std::ifstream& in, std::streamoff& length, std::string* error)
{
    in.open(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open the file");
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the next check catches before the length is used as a
    // buffer size.
    length = in.tellg();
    if (length < 0) return Fail(error, "cannot read the file");
    // Refused before the callers allocate a buffer for the contents.
    if (length > kMaxBmpFileBytes) return Fail(error, "file too large");
    in.seekg(0, std::ios::beg);
    return true;
}

}  // namespace

bool ReadBmpFile(const std::string& path, BmpImage& image, std::string* error)
{
    // Cleared here as well as in ReadBmp, because a failed open or read returns before ReadBmp is
    // reached.
    image = BmpImage();
    std::ifstream in;
    std::streamoff length = 0;
    if (!OpenBmpFile(path, in, length, error)) return false;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
    // An empty file skips the read and goes on to ReadBmp, which reports it as too short.
    if (length > 0 && !in.read(reinterpret_cast<char*>(data.data()), length)) return Fail(error, "cannot read the file");
    return ReadBmp(data, image, error);
}

bool ReadBmpFileSize(const std::string& path, Size& size, std::string* error)
{
    size = Size();
    std::ifstream in;
    std::streamoff length = 0;
    if (!OpenBmpFile(path, in, length, error)) return false;
    // Reads at most the part that can hold headers, masks and colour table, however large the
    // picture is.
    std::vector<std::uint8_t> lead(static_cast<std::size_t>(std::min<std::uint64_t>(length, kMaxLeadBytes)));
    if (!lead.empty() && !in.read(reinterpret_cast<char*>(lead.data()), static_cast<std::streamsize>(lead.size())))
        return Fail(error, "cannot read the file");
    BmpLayout layout;
    // Passes the file's full length, not the size of lead, so that missing pixel data is still
    // detected although the pixels are not loaded.
    if (!ReadLayout(lead.data(), static_cast<std::uint64_t>(length), layout, error)) return false;
    size = Size(static_cast<int>(layout.width), static_cast<int>(layout.height));
    return true;
}

// Makes all its checks before appending the first byte, so a refused image leaves file empty.
bool WriteBmp(const BmpImage& image, std::vector<std::uint8_t>& file)
{
    file.clear();
    const int bpp = image.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (!IsAcceptableSurfaceSize(image.width, image.height)) return false;
    const std::uint64_t imageBytes = std::uint64_t(image.RowBytes()) * static_cast<std::uint64_t>(image.height);
    // The fields are public and may disagree; the stored rows must match width, height and depth
    // exactly, since they are written out unchanged.
    if (image.bits.size() != imageBytes) return false;
    std::size_t colours = 0;
    if (bpp <= 8) {
        colours = image.palette.size();
        // A palette may be shorter than the depth allows, but not empty or longer.
        if (colours == 0 || colours > (std::size_t(1) << bpp)) return false;
    }
    // 54 for an image without a palette, 1078 for one with 256 colours.
    const std::uint64_t offBits = kFileHeaderSize + kInfoHeaderSize + 4 * colours;
    const std::uint64_t total = offBits + imageBytes;
    // The file's size and offset fields have 32 bits, so a larger total could not be recorded.
    if (total > std::numeric_limits<std::uint32_t>::max()) return false;
    file.reserve(static_cast<std::size_t>(total));
    file.push_back('B');
    file.push_back('M');
    Put32(file, static_cast<std::uint32_t>(total));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(offBits));
    Put32(file, kInfoHeaderSize);
    Put32(file, static_cast<std::uint32_t>(image.width));
    // Written as a positive number, which marks the rows as bottom-up, the order in which bits
    // holds them.
    Put32(file, static_cast<std::uint32_t>(image.height));
    Put16(file, 1);
    Put16(file, static_cast<std::uint32_t>(bpp));
    Put32(file, kBiRgb);
    Put32(file, static_cast<std::uint32_t>(imageBytes));
    Put32(file, static_cast<std::uint32_t>(image.xPelsPerMeter));
    Put32(file, static_cast<std::uint32_t>(image.yPelsPerMeter));
    // The real count, so a short palette comes back from ReadLayout with the same number of
    // entries.
    Put32(file, static_cast<std::uint32_t>(colours));
    Put32(file, 0);
    for (std::size_t i = 0; i < colours; ++i) {
        const Colour c = image.palette[i];
        file.push_back(static_cast<std::uint8_t>(GetBValue(c)));
        file.push_back(static_cast<std::uint8_t>(GetGValue(c)));
        file.push_back(static_cast<std::uint8_t>(GetRValue(c)));
        file.push_back(0);
    }
    file.insert(file.end(), image.bits.begin(), image.bits.end());
    return true;
}

bool WriteBmpFile(const std::string& path, const BmpImage& image)
{
    std::vector<std::uint8_t> data;
    // Encoding comes before opening, so an image that cannot be encoded does not truncate an
    // existing file.
    if (!WriteBmp(image, data)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes what is still buffered; testing the stream afterwards also catches a write
    // that fails only then.
    out.close();
    return static_cast<bool>(out);
}

bool BmpToSurface(const BmpImage& image, Surface& surface)
{
    if (!image.IsValid()) return false;
    // GetPixel checks coordinates but not the length of bits, so a buffer that is too short has to
    // be refused here.
    if (image.bits.size() != std::size_t(image.RowBytes()) * static_cast<std::size_t>(image.height)) return false;
    if (!surface.Create(image.width, image.height)) return false;
    for (int y = 0; y < image.height; ++y) {
        std::uint32_t* row = surface.Row(y);
        // GetPixel resolves the palette and the bottom-up order, so one loop serves every depth
        // and fills the surface from the top row down.
        for (int x = 0; x < image.width; ++x) row[x] = image.GetPixel(x, y);
    }
    return true;
}

// Create sets up the zeroed 24-bit image, so the padding bytes at the end of each row stay 0 when
// SetPixel fills in the colours.
bool SurfaceToBmp(const Surface& surface, BmpImage& image)
{
    if (!surface.IsValid() || !image.Create(surface.Width(), surface.Height(), 24)) return false;
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t* row = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) image.SetPixel(x, y, row[x]);
    }
    return true;
}

bool LoadBmpFile(const std::string& path, Surface& surface, std::string* error)
{
    BmpImage image;
    if (!ReadBmpFile(path, image, error)) {
        // A failed read does not leave an earlier picture in the surface.
        surface.Destroy();
        return false;
    }
    if (!BmpToSurface(image, surface)) return Fail(error, "cannot make a surface of the picture's size");
    return true;
}

bool SaveBmpFile(const std::string& path, const Surface& surface)
{
    BmpImage image;
    // The file is not touched when the conversion fails.
    return SurfaceToBmp(surface, image) && WriteBmpFile(path, image);
}
