/*
 * Tests the drawing helpers around Surface, DC and Dib: the pool of memory DCs, masked and plain
 * bitmaps, Dib conversions, fonts and pens, and the wait cursor. The bitmap tests mostly draw a
 * small picture onto a filled surface and check single pixels, so that copied, transparent and
 * untouched places can be told apart. The DC pool is shared by the whole program, which is why its
 * tests empty it first.
 */
#include "mapview/DrawingHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Cursor.h"
#include "platform/headless/Headless.h"

namespace {

constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kMagenta = RGB(255, 0, 255);

TEST(MemDCPool, ReturnedDCsAreTakenInTheOrderTheyCameBack)
{
    DeletePooledDCs();
    const DC* first = nullptr;
    const DC* second = nullptr;
    {
        // Held by pointer so that the test chooses the order of return. Plain locals would be
        // destroyed in reverse, b before a.
        auto a = std::make_unique<MemDC>();
        auto b = std::make_unique<MemDC>();
        first = a->Get();
        second = b->Get();
        a.reset();
        b.reset();
    }
    ASSERT_EQ(PooledDCs().size(), 2u);
    EXPECT_EQ(PooledDCs()[0], first);
    EXPECT_EQ(PooledDCs()[1], second);
    // The pool works as a queue: the DC returned first is handed out first, and taking both leaves
    // it empty.
    MemDC c;
    MemDC d;
    EXPECT_EQ(c.Get(), first);
    EXPECT_EQ(d.Get(), second);
    EXPECT_TRUE(PooledDCs().empty());
}

TEST(MemDCPool, BitmapsAndStateDoNotOutliveTheirUser)
{
    DeletePooledDCs();
    Surface bitmap(4, 4);
    {
        MemDC dc;
        dc.SelectBitmap(&bitmap);
        dc->SetViewportOrg(5, 5);
        dc->SetTextColor(RGB(1, 2, 3));
        EXPECT_EQ(dc->GetSurface(), &bitmap);
        dc.RestoreMemDCBitmap();
        EXPECT_EQ(dc->GetSurface(), nullptr);
        // Selected again and left in place, so that the end of the scope has to release it.
        dc.SelectBitmap(&bitmap);
    }
    // The pool was emptied at the start, so this is the DC just returned. Its bitmap, origin and
    // text colour must be back at their defaults.
    MemDC again;
    EXPECT_EQ(again->GetSurface(), nullptr);
    EXPECT_EQ(again->GetViewportOrg(), Point(0, 0));
    EXPECT_EQ(again->GetTextColor(), 0u);
}

// A 3 x 2 picture: the top-left pixel is the key colour.
Dib Picture(Colour key)
{
    // The key fills three pixels and the last one is black. With a black key that pixel turns
    // transparent as well, which the two mask tests rely on.
    Dib dib(3, 2, 0);
    dib.SetPixel(0, 0, key);
    dib.SetPixel(1, 0, RGB(200, 10, 10));
    dib.SetPixel(2, 0, key);
    dib.SetPixel(0, 1, RGB(10, 200, 10));
    dib.SetPixel(1, 1, key);
    dib.SetPixel(2, 1, 0);
    return dib;
}

TEST(MaskedBitmap, KeyColourDrawsTransparent)
{
    MaskedBitmap masked(Picture(kMagenta));
    ASSERT_TRUE(masked.IsValid());
    EXPECT_EQ(masked.TransparentColour(), kMagenta);
    EXPECT_EQ(masked.Image().GetPixel(0, 0), 0u);  // transparent pixels are black in the image
    // In the mask, white marks a transparent pixel and black one to be drawn.
    EXPECT_EQ(masked.Mask().GetPixel(0, 0), kWhite);
    EXPECT_EQ(masked.Mask().GetPixel(1, 0), 0u);

    Surface target(5, 4);
    target.Fill(RGB(50, 60, 70));
    DC dc(&target);
    // The picture is placed at (1, 1), so picture pixel (x, y) appears at target (x + 1, y + 1).
    EXPECT_TRUE(masked.DrawMasked(dc, Rect(1, 1, 4, 3), Point(0, 0)));
    EXPECT_EQ(target.GetPixel(1, 1), RGB(50, 60, 70));
    EXPECT_EQ(target.GetPixel(2, 1), RGB(200, 10, 10));
    EXPECT_EQ(target.GetPixel(3, 1), RGB(50, 60, 70));
    EXPECT_EQ(target.GetPixel(1, 2), RGB(10, 200, 10));
    EXPECT_EQ(target.GetPixel(2, 2), RGB(50, 60, 70));
    EXPECT_EQ(target.GetPixel(3, 2), 0u);  // black is opaque when it is not the key
    EXPECT_EQ(target.GetPixel(0, 0), RGB(50, 60, 70));
}

TEST(MaskedBitmap, BlackKeyKeepsTheImage)
{
    MaskedBitmap masked(Picture(0));
    ASSERT_TRUE(masked.IsValid());
    EXPECT_EQ(masked.Image().GetPixel(1, 0), RGB(200, 10, 10));
    EXPECT_EQ(masked.Image().GetPixel(0, 1), RGB(10, 200, 10));
    Surface target(3, 2);
    target.Fill(RGB(5, 5, 5));
    DC dc(&target);
    masked.DrawMasked(dc, Rect(0, 0, 3, 2), Point(0, 0));
    EXPECT_EQ(target.GetPixel(0, 0), RGB(5, 5, 5));
    // This pixel is black in the picture and so equals the key: the background stays.
    EXPECT_EQ(target.GetPixel(2, 1), RGB(5, 5, 5));
    EXPECT_EQ(target.GetPixel(1, 0), RGB(200, 10, 10));
}

TEST(MaskedBitmap, FromABitmapAndFromNothing)
{
    Surface bitmap(2, 1);
    bitmap.SetPixel(0, 0, kMagenta);
    bitmap.SetPixel(1, 0, RGB(1, 1, 1));
    // The bitmap is moved in and must not be used afterwards. As with a Dib, the key is the colour
    // of the top-left pixel.
    auto masked = MaskedBitmap::MaskedBitmapFromHandle(std::move(bitmap));
    ASSERT_TRUE(masked->IsValid());
    EXPECT_EQ(masked->TransparentColour(), kMagenta);

    MaskedBitmap empty{Dib()};
    EXPECT_FALSE(empty.IsValid());
    Surface target(2, 2);
    DC dc(&target);
    EXPECT_FALSE(empty.DrawMasked(dc, Rect(0, 0, 2, 2), Point(0, 0)));
}

TEST(BitmapImage, DrawsAFileAndSurvivesAMissingOne)
{
    const std::string path = testing::TempDir() + "image_test.bmp";
    Dib dib = Picture(kMagenta);
    ASSERT_TRUE(dib.SaveDib(path.c_str()));
    BitmapImage image(path.c_str());
    ASSERT_TRUE(image.IsLoaded());
    Surface target(3, 2);
    DC dc(&target);
    EXPECT_TRUE(image.DrawBitmapImage(dc, Rect(0, 0, 3, 2), Point(0, 0)));
    // There is no key here: the magenta corner is copied as it is.
    EXPECT_EQ(target.GetPixel(0, 0), kMagenta);
    EXPECT_EQ(target.GetPixel(1, 0), RGB(200, 10, 10));
    image.DestroyBitmapImage();
    EXPECT_FALSE(image.IsLoaded());
    std::remove(path.c_str());

    BitmapImage missing("/nonexistent/phasebox.bmp");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_FALSE(missing.DrawBitmapImage(dc, Rect(0, 0, 3, 2), Point(0, 0)));
}

TEST(DibHelpers, DeviceBitmapsSnapshotsAndPalettes)
{
    Dib paletted(2, 2, 2);
    // The fields are blue, green, red, so entry 1 is RGB(10, 20, 30).
    paletted.SetColour(1, {30, 20, 10, 0});
    paletted.Bits()[0] = 0x40;  // bottom row: pixel 1 uses entry 1
    Surface bitmap;
    ASSERT_TRUE(CreateDeviceBitmap(bitmap, paletted));
    EXPECT_EQ(BitmapWidth(&bitmap), 2);
    EXPECT_EQ(BitmapHeight(&bitmap), 2);
    EXPECT_EQ(bitmap.GetPixel(1, 1), RGB(10, 20, 30));
    // Pixel 0 of that row has its bit clear and takes entry 0, which was left black.
    EXPECT_EQ(bitmap.GetPixel(0, 1), 0u);

    const DibPalette palette = CreateDibPalette(paletted, 0);
    EXPECT_EQ(palette.entries.size(), 2u);
    EXPECT_EQ(palette.entries[1].red, 10);
    // A 24-bit picture has no colour table, so its palette is empty.
    EXPECT_TRUE(CreateDibPalette(Dib(4, 4, 0), 0).IsEmpty());

    // The snapshot path: a bitmap's pixels into a 24-bit Dib.
    Dib snapshot(2, 2, 0);
    ASSERT_TRUE(ReadDibBits(nullptr, bitmap, snapshot));
    EXPECT_EQ(snapshot.GetPixel(1, 1), RGB(10, 20, 30));

    Surface target(4, 4);
    target.Fill(kWhite);
    DC dc(&target);
    EXPECT_TRUE(DrawDibRect(dc, Rect(2, 2, 4, 4), Point(0, 0), paletted));
    // Drawn at (2, 2), so target (3, 3) is picture pixel (1, 1), the coloured one.
    EXPECT_EQ(target.GetPixel(3, 3), RGB(10, 20, 30));
    EXPECT_EQ(target.GetPixel(1, 1), kWhite);

    // A null pointer and a surface without pixels both measure 0.
    EXPECT_EQ(BitmapWidth(nullptr), 0);
    Surface invalid;
    EXPECT_EQ(BitmapHeight(&invalid), 0);
}

TEST(DrawingObjects, FontsAndPens)
{
    const Font font = CreateFontObject("Liberation Sans", -12, 0, 0, 0, FW_BOLD, 0, false, false, false, 0, 0, 0, 0);
    EXPECT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.Weight(), FW_BOLD);
    const Pen pen = CreatePenObject(PS_SOLID, 3, RGB(255, 51, 0));
    EXPECT_EQ(pen.Width(), 3);
    EXPECT_EQ(pen.GetColour(), RGB(255, 51, 0));
}

TEST(WaitCursor, ShowsTheHourglassForItsScope)
{
    Headless().Reset();
    Application app("Tarvel51");
    Cursor* arrow = Cursor::Load(StandardCursor::Arrow);
    // Sets a known cursor to come back to. The checks compare pointers, so loading a standard
    // cursor twice has to give the same object.
    SetCursor(arrow);
    {
        WaitCursor wait;
        EXPECT_EQ(GetCursor(), Cursor::Load(StandardCursor::Wait));
    }
    EXPECT_EQ(GetCursor(), arrow);
    WaitCursor early;
    // Restoring early returns the cursor that was replaced, here the hourglass, and puts the arrow
    // back.
    EXPECT_EQ(early.RestoreCursor(), Cursor::Load(StandardCursor::Wait));
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(early.RestoreCursor(), nullptr);  // nothing kept any more
}

}  // namespace
