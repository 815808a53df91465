#pragma once
// BMP files. The reader takes uncompressed single-plane files of 1, 4, 8,
// 16, 24 or 32 bits per pixel (16 and 32 also with bit-field masks), bottom-up
// or top-down, with a core (12-byte) or an information header of 40 bytes or
// more. Every file is treated as possibly damaged: sizes are bounded before
// anything is allocated, and anything it cannot read is a failed read with a
// reason, never a crash.
//
// BmpImage keeps the pixels in the file's own layout (rows bottom-up, each
// row padded to 4 bytes; 16-bit and bit-field files are turned into plain
// 32-bit ones), so a picture can be read, changed and written back as it was.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/gfx/Surface.h"

struct BmpImage {
    int width = 0;
    int height = 0;        // always positive; rows are stored bottom-up
    int bitCount = 0;      // 1, 4, 8, 24 or 32
    std::vector<Colour> palette;      // 0x00RRGGBB, only for 1, 4 and 8 bits
    std::vector<std::uint8_t> bits;   // RowBytes() x height
    int xPelsPerMeter = 0;
    int yPelsPerMeter = 0;

    bool IsValid() const { return width > 0 && height > 0 && !bits.empty(); }
    // Bytes of one stored row: ((bitCount x width + 31) / 32) x 4.
    int RowBytes() const { return BmpRowBytes(bitCount, width); }
    static int BmpRowBytes(int bitCount, int width);

    // A zeroed image (palette of 2^bitCount black entries for 1, 4, 8 bits);
    // false for an unsupported depth or a size beyond the limits.
    bool Create(int width, int height, int bitCount);

    // The colour at (x, y), y counted from the top; 0 outside or for an index
    // beyond the palette.
    Colour GetPixel(int x, int y) const;
    // For 24- and 32-bit images; palette images take SetIndex.
    void SetPixel(int x, int y, Colour c);
    int GetIndex(int x, int y) const;
    void SetIndex(int x, int y, int index);
};

// Reading. On failure the image is left empty and error (when given) says why.
bool ReadBmp(std::span<const std::uint8_t> file, BmpImage& image, std::string* error = nullptr);
bool ReadBmpFile(const std::string& path, BmpImage& image, std::string* error = nullptr);
// Makes every check of ReadBmpFile from the headers alone: the picture's size
// when ReadBmpFile would read the file, else false and why.
bool ReadBmpFileSize(const std::string& path, Size& size, std::string* error = nullptr);

// Writing: a 40-byte information header, the palette (for 1, 4, 8 bits) and
// the rows as stored.
bool WriteBmp(const BmpImage& image, std::vector<std::uint8_t>& file);
bool WriteBmpFile(const std::string& path, const BmpImage& image);

// Conversions between images and surfaces.
bool BmpToSurface(const BmpImage& image, Surface& surface);
// A 24-bit image of the surface.
bool SurfaceToBmp(const Surface& surface, BmpImage& image);

// A BMP file straight into a surface, and a surface into a 24-bit BMP file.
bool LoadBmpFile(const std::string& path, Surface& surface, std::string* error = nullptr);
bool SaveBmpFile(const std::string& path, const Surface& surface);

// Largest file the reader opens (a maximal 32-bit picture plus headers).
constexpr std::int64_t kMaxBmpFileBytes = kMaxSurfacePixels * 4 + 4096;
