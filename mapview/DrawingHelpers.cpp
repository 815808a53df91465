/*
 * Blits, converts and masks bitmaps, with DC and Surface doing the pixel work. A MemDC borrows a
 * DC from one process-wide pool, notes its selected bitmap and saved state, and hands it back on
 * destruction. BitmapImage and MaskedBitmap each own their surfaces together with MemDCs that have
 * those surfaces selected, so teardown must release the DCs first and the surfaces after. The pool
 * has no locking, so all of this belongs on one thread.
 */
#include "mapview/DrawingHelpers.h"

#include <deque>

#include "platform/core/Cursor.h"

namespace {

// The idle memory DCs; the pool lives until program exit.
struct DCPool {
    // Returned DCs join at the back and are taken from the front, so the longest idle is reused
    // first. A DC in use belongs to its MemDC and is absent here.
    std::deque<std::unique_ptr<DC>> idle;
};

DCPool& Pool()
{
    static DCPool pool;
    return pool;
}

}  // namespace

bool BitBltRect(DC& dst, const Rect& dstRect, const DC* src, Point srcPt, RasterOp rop)
{
    return dst.BitBlt(dstRect.left, dstRect.top, dstRect.Width(), dstRect.Height(), src, srcPt.x, srcPt.y, rop);
}

int BitmapWidth(const Surface* bitmap) { return bitmap && bitmap->IsValid() ? bitmap->Width() : 0; }
int BitmapHeight(const Surface* bitmap) { return bitmap && bitmap->IsValid() ? bitmap->Height() : 0; }

bool CreateDeviceBitmap(Surface& bitmap, const Dib& dib, const DibPalette*)
{
    return dib.ToSurface(bitmap);
}

bool DrawDibRect(DC& dc, const Rect& dstRect, Point srcPt, const Dib& dib)
{
    // Declared before the DC that reads it, so it is destroyed after that DC.
    Surface pixels;
    if (!dib.ToSurface(pixels)) return false;
    DC source(&pixels);
    return BitBltRect(dc, dstRect, &source, srcPt, SRCCOPY);
}

bool ReadDibBits(DC*, const Surface& bitmap, Dib& dib) { return dib.FromSurface(bitmap); }

DibPalette CreateDibPalette(const Dib& dib, unsigned char entryFlags)
{
    DibPalette palette;
    palette.flags = entryFlags;
    const int entries = dib.ColorsUsed();
    for (int i = 0; i < entries; ++i) palette.entries.push_back(dib.GetColour(i));
    for (auto& e : palette.entries) e.reserved = entryFlags;
    return palette;
}

Font CreateFontObject(std::string_view face, int height, int, int, int, int weight, int, bool italic, bool underline,
                      bool strikeOut, int, int, int, int)
{
    // Width, escapement and the precision and quality hints have no use for
    // unrotated, unantialiased text.
    Font font;
    font.CreateFont(face, height, weight, italic, underline, strikeOut);
    return font;
}

Pen CreatePenObject(int style, int width, Colour colour) { return Pen(style, width, colour); }

// --- MemDC -----------------------------------------------------------------------

MemDC::MemDC()
{
    DCPool& pool = Pool();
    if (!pool.idle.empty()) {
        dc = std::move(pool.idle.front());
        pool.idle.pop_front();
    } else {
        dc = std::make_unique<DC>();
    }
    // Both are read before the caller can select anything; RestoreMemDCBitmap and DestroyMemDC
    // depend on them.
    oldBitmap = dc->GetSurface();
    savedLevel = dc->SaveDC();
}

MemDC::~MemDC() { DestroyMemDC(); }

void MemDC::RestoreMemDCBitmap()
{
    if (dc) dc->SelectSurface(oldBitmap);
}

void MemDC::DestroyMemDC()
{
    // The move into the pool leaves dc null, so a second call, such as the destructor's after an
    // explicit one, does nothing.
    if (!dc) return;
    dc->RestoreDC(savedLevel);
    // A pooled DC never points at a bitmap its last user may delete.
    dc->SelectSurface(nullptr);
    Pool().idle.push_back(std::move(dc));
}

std::vector<const DC*> PooledDCs()
{
    std::vector<const DC*> out;
    for (const auto& dc : Pool().idle) out.push_back(dc.get());
    return out;
}

// DCs on loan are not in the deque: they survive this and join the pool again when their MemDC
// ends.
void DeletePooledDCs() { Pool().idle.clear(); }

// --- BitmapImage -----------------------------------------------------------------

BitmapImage::BitmapImage(const char* fileName, const DibPalette* palette)
{
    {
        // The inner scope frees the Dib as soon as its pixels are copied.
        Dib dib(fileName);
        CreateDeviceBitmap(bitmap, dib, palette);
    }
    memDC = std::make_unique<MemDC>();
    if (bitmap.IsValid()) memDC->SelectBitmap(&bitmap);
}

BitmapImage::~BitmapImage() { DestroyBitmapImage(); }

bool BitmapImage::DrawBitmapImage(DC& dst, const Rect& dstRect, Point srcPt)
{
    if (!memDC || !bitmap.IsValid()) return false;
    return BitBltRect(dst, dstRect, memDC->Get(), srcPt, SRCCOPY);
}

void BitmapImage::DestroyBitmapImage()
{
    if (memDC) {
        // The DC must let go of the surface before Destroy below frees the pixels.
        memDC->RestoreMemDCBitmap();
        memDC.reset();
    }
    bitmap.Destroy();
}

// --- MaskedBitmap ----------------------------------------------------------------

MaskedBitmap::MaskedBitmap(const Dib& dib, const DibPalette* palette)
{
    CreateDeviceBitmap(image, dib, palette);
    Prepare();
}

std::unique_ptr<MaskedBitmap> MaskedBitmap::MaskedBitmapFromHandle(Surface&& bitmap, const DibPalette*)
{
    std::unique_ptr<MaskedBitmap> masked(new MaskedBitmap());
    masked->image = std::move(bitmap);
    masked->Prepare();
    return masked;
}

MaskedBitmap::~MaskedBitmap() { DestroyMaskedBitmap(); }

void MaskedBitmap::Prepare()
{
    // Both DCs are made before the early returns, so an image or mask that fails still leaves them
    // non-null; DrawMasked refuses such a bitmap by its surfaces.
    imageDC = std::make_unique<MemDC>();
    maskDC = std::make_unique<MemDC>();
    if (!image.IsValid()) return;
    // The mask is one bit deep in spirit: white where the image is transparent, black elsewhere.
    if (!mask.Create(image.Width(), image.Height())) return;
    imageDC->SelectBitmap(&image);
    transparent = image.GetPixel(0, 0);
    BuildMask();
}

void MaskedBitmap::BuildMask()
{
    // The mask has to be complete before the loop further down blackens the image, because it is
    // found by comparing the image's original pixels.
    maskDC->SelectBitmap(&mask);
    const Colour white = RGB(255, 255, 255);
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint32_t* from = image.Row(y);
        std::uint32_t* to = mask.Row(y);
        for (int x = 0; x < image.Width(); ++x) to[x] = (from[x] & kColourMask) == transparent ? white : 0;
    }
    // Transparent pixels turn black in the image, so that OR-ing it in leaves what lies under them.
    if (transparent != 0) {
        for (int y = 0; y < image.Height(); ++y) {
            std::uint32_t* row = image.Row(y);
            for (int x = 0; x < image.Width(); ++x)
                if ((row[x] & kColourMask) == transparent) row[x] = 0;
        }
    }
}

bool MaskedBitmap::DrawMasked(DC& dst, const Rect& dstRect, Point srcPt)
{
    if (!image.IsValid() || !mask.IsValid()) return false;
    // AND with white keeps the destination and with black clears it; the OR then fills only the
    // cleared pixels. A destination of 0x336699 under a transparent pixel stays 0x336699, since it
    // is AND-ed with white and OR-ed with 0.
    const bool a = BitBltRect(dst, dstRect, maskDC->Get(), srcPt, SRCAND);
    const bool b = BitBltRect(dst, dstRect, imageDC->Get(), srcPt, SRCPAINT);
    return a && b;
}

void MaskedBitmap::DestroyMaskedBitmap()
{
    if (imageDC) {
        imageDC->RestoreMemDCBitmap();
        imageDC.reset();
    }
    if (maskDC) {
        maskDC->RestoreMemDCBitmap();
        maskDC.reset();
    }
    mask.Destroy();
    image.Destroy();
}

// --- WaitCursor ------------------------------------------------------------------

WaitCursor::WaitCursor()
{
    Cursor* hourglass = Cursor::Load(StandardCursor::Wait);
    if (hourglass) {
        previous = ::SetCursor(hourglass);
        kept = previous != nullptr;
    }
}

WaitCursor::~WaitCursor() { RestoreCursor(); }

Cursor* WaitCursor::RestoreCursor()
{
    if (!kept) return nullptr;
    // Cleared first, so the destructor does not set the cursor again after an explicit call.
    kept = false;
    Cursor* shown = ::SetCursor(previous);
    previous = nullptr;
    return shown;
}
