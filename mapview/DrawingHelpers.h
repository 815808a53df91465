#pragma once
// The small graphics toolkit that the map display, the phase box and the
// picture viewers share: free functions around DCs and bitmaps, memory DCs
// from a process-wide pool, a bitmap file ready to blit, a bitmap drawn with
// one transparent colour, and the hourglass while a scope runs.
//
// A "bitmap" here is a Surface; pixels are always true colour, so palettes
// only carry a Dib's colour table along.

#include <memory>
#include <string_view>
#include <vector>

#include "mapview/Dib.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/Surface.h"

class Cursor;

// A Dib's colour table as a logical palette.
struct DibPalette {
    int version = 0x300;
    std::vector<DibColour> entries;
    unsigned char flags = 0;
    bool IsEmpty() const { return entries.empty(); }
};

bool BitBltRect(DC& dst, const Rect& dstRect, const DC* src, Point srcPt, RasterOp rop);
// 0 for a bitmap without pixels.
int BitmapWidth(const Surface* bitmap);
int BitmapHeight(const Surface* bitmap);
// The Dib's pixels as a bitmap; the palette changes nothing in true colour.
bool CreateDeviceBitmap(Surface& bitmap, const Dib& dib, const DibPalette* palette = nullptr);
// Draws the Dib's pixels at the rectangle from the source point (top-left origin).
bool DrawDibRect(DC& dc, const Rect& dstRect, Point srcPt, const Dib& dib);
// The bitmap's pixels into the Dib's rows.
bool ReadDibBits(DC* dc, const Surface& bitmap, Dib& dib);
DibPalette CreateDibPalette(const Dib& dib, unsigned char entryFlags);
Font CreateFontObject(std::string_view face, int height, int width, int escapement, int orientation, int weight,
                      int pitchAndFamily, bool italic, bool underline, bool strikeOut, int charSet,
                      int outputPrecision, int clipPrecision, int quality);
Pen CreatePenObject(int style, int width, Colour colour);

// A memory DC taken from the process-wide pool (or made when the pool is
// empty) and given back when it is destroyed. Its drawing state is reset on
// the way back, so the next user starts clean.
class MemDC {
public:
    MemDC();
    ~MemDC();
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;

    DC* operator->() { return dc.get(); }
    DC& operator*() { return *dc; }
    DC* Get() { return dc.get(); }
    const DC* Get() const { return dc.get(); }

    Surface* SelectBitmap(Surface* bitmap) { return dc ? dc->SelectSurface(bitmap) : nullptr; }
    // Puts back the bitmap that was selected when the DC was taken.
    void RestoreMemDCBitmap();
    // Gives the DC back to the pool (the destructor does it when not done).
    void DestroyMemDC();

private:
    std::unique_ptr<DC> dc;
    Surface* oldBitmap = nullptr;
    int savedLevel = 0;
};

// The idle DCs of the pool, oldest first (for tests and diagnostics).
std::vector<const DC*> PooledDCs();
// Deletes the idle DCs; registered to run at program exit.
void DeletePooledDCs();

// A bitmap file ready to blit.
class BitmapImage {
public:
    BitmapImage(const char* fileName, const DibPalette* palette = nullptr);
    ~BitmapImage();
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    bool IsLoaded() const { return bitmap.IsValid(); }
    const Surface& Bitmap() const { return bitmap; }
    bool DrawBitmapImage(DC& dst, const Rect& dstRect, Point srcPt);
    void DestroyBitmapImage();

private:
    Surface bitmap;
    std::unique_ptr<MemDC> memDC;
};

// A bitmap drawn with the colour of its top-left pixel transparent.
class MaskedBitmap {
public:
    explicit MaskedBitmap(const Dib& dib, const DibPalette* palette = nullptr);
    // Takes over a bitmap's pixels.
    static std::unique_ptr<MaskedBitmap> MaskedBitmapFromHandle(Surface&& bitmap, const DibPalette* palette = nullptr);
    ~MaskedBitmap();
    MaskedBitmap(const MaskedBitmap&) = delete;
    MaskedBitmap& operator=(const MaskedBitmap&) = delete;

    bool IsValid() const { return image.IsValid(); }
    Colour TransparentColour() const { return transparent; }
    const Surface& Image() const { return image; }
    const Surface& Mask() const { return mask; }
    bool DrawMasked(DC& dst, const Rect& dstRect, Point srcPt);
    void DestroyMaskedBitmap();

private:
    MaskedBitmap() = default;
    void Prepare();
    void BuildMask();

    Surface image;
    Surface mask;
    std::unique_ptr<MemDC> imageDC;
    std::unique_ptr<MemDC> maskDC;
    Colour transparent = 0;
};

// Shows the hourglass for its lifetime.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Shows the replaced cursor again; answers the cursor shown before (null when nothing was kept).
    Cursor* RestoreCursor();

private:
    Cursor* previous = nullptr;
    bool kept = false;
};
