/*
 * Draws four small button pictures from simple shapes and saves them as bitmaps for the fire
 * dialog. DrawFirePicture creates the surface, fills it with the key colour and lets the drawing
 * function for the requested picture paint over it, so whatever stays unpainted is see-through.
 * WriteFireArt runs through a table that pairs the pictures with the names AltFireDialog holds,
 * which keeps file names and dialog in step, and reuses one surface for all of them.
 */
#include "tools/artgen/FireArt.h"

#include <filesystem>
#include <vector>

#include "platform/gfx/Bmp.h"
#include "platform/gfx/DC.h"
#include "shell/FireDialogs.h"

namespace {

constexpr Colour kKey = RGB(255, 0, 255);
constexpr Colour kOutline = RGB(30, 30, 30);

// A shell flying right, with the flash of its gun behind it.
void DrawShell(DC& dc)
{
    // The flash goes first: its right edge lies at x 6, where the casing drawn next covers it.
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(200, 90, 0)));
    dc.SelectObject(Brush(RGB(250, 200, 40)));
    dc.Polygon(std::vector<Point>{{0, 4}, {5, 6}, {1, 8}, {5, 10}, {0, 12}, {6, 11}, {6, 5}});
    dc.SelectObject(Pen(PS_SOLID, 1, kOutline));
    dc.SelectObject(Brush(RGB(150, 140, 100)));
    dc.Rectangle(6, 5, 11, 12);
    dc.SelectObject(Brush(RGB(110, 100, 70)));
    dc.Polygon(std::vector<Point>{{10, 5}, {13, 6}, {15, 8}, {13, 10}, {10, 11}});
}

// A yellow-green cloud over the ground.
void DrawGasCloud(DC& dc)
{
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(90, 110, 20)));
    dc.SelectObject(Brush(RGB(190, 210, 60)));
    dc.Ellipse(1, 6, 8, 13);
    dc.Ellipse(8, 6, 15, 13);
    dc.Ellipse(4, 2, 12, 10);
    dc.FillSolidRect(Rect(3, 9, 13, 12), RGB(190, 210, 60));
    dc.FillSolidRect(Rect(0, 14, 16, 16), RGB(120, 90, 50));
}

// A round mine with its four prongs, half in the ground.
void DrawMine(DC& dc)
{
    dc.FillSolidRect(Rect(0, 11, 16, 16), RGB(120, 90, 50));
    dc.SelectObject(Pen(PS_SOLID, 1, kOutline));
    for (int x : {3, 6, 9, 12}) {
        dc.MoveTo(x, 3);
        dc.LineTo(x + 1, 6);
    }
    // The body goes over the ground strip that starts at y 11, so its lower part stays whole.
    dc.SelectObject(Brush(RGB(70, 80, 60)));
    dc.Ellipse(2, 5, 14, 14);
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(200, 40, 30)));
    dc.MoveTo(6, 9);
    dc.LineTo(10, 9);
}

// A red cross: no fire.
void DrawCross(DC& dc)
{
    dc.SelectObject(Pen(PS_SOLID, 3, RGB(200, 30, 30)));
    dc.MoveTo(3, 3);
    dc.LineTo(13, 13);
    dc.MoveTo(13, 3);
    dc.LineTo(3, 13);
}

}  // namespace

bool DrawFirePicture(FirePicture which, Surface& out)
{
    if (!out.Create(kFireButtonPictureSize, kFireButtonPictureSize)) return false;
    out.Fill(kKey);
    DC dc(&out);
    // A value outside the enum paints nothing and still returns true, with a picture wholly in the
    // key colour.
    switch (which) {
    case FirePicture::Normal: DrawShell(dc); break;
    case FirePicture::Chemical: DrawGasCloud(dc); break;
    case FirePicture::Mines: DrawMine(dc); break;
    case FirePicture::Cancel: DrawCross(dc); break;
    }
    // The key stays in the corner the picture's mask is read from.
    out.SetPixel(0, 0, kKey);
    return true;
}

bool WriteFireArt(const std::string& dataFolder)
{
    const std::filesystem::path dir(dataFolder);
    const struct {
        FirePicture which;
        const char* name;
    } pictures[] = {
        {FirePicture::Normal, AltFireDialog::kNormalPicture},
        {FirePicture::Chemical, AltFireDialog::kChemicalPicture},
        {FirePicture::Mines, AltFireDialog::kMinesPicture},
        {FirePicture::Cancel, AltFireDialog::kCancelPicture},
    };
    Surface s;
    // Stops at the first picture that cannot be made or saved; files written before it stay on
    // disk.
    for (const auto& p : pictures)
        if (!DrawFirePicture(p.which, s) || !SaveBmpFile((dir / (std::string(p.name) + ".bmp")).string(), s)) return false;
    return true;
}
