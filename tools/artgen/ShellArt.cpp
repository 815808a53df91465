/*
 * Draws strips and single cells of 18 by 12 pixels for the dialogs and saves them as BMP files.
 * WriteShellArt runs the Draw functions one after another on a single Surface, which each of them
 * creates anew at its own size, and saves the result before the next one draws. In the strips, a
 * cell's position is its meaning: the level index or the player number. The star and the strips
 * start from a white fill that acts as the mask, while flags cover their whole cell with stripes.
 */
#include "tools/artgen/ShellArt.h"

#include <filesystem>
#include <string>
#include <vector>

#include "model/Sides.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/DC.h"

namespace {

constexpr Colour kMask = RGB(255, 255, 255);
// White stripes stay just off the mask colour.
constexpr Colour kFlagWhite = RGB(246, 246, 240);

// The position is the level number, and DrawOrgLevels picks colours by position too: 0 to 2, 3 to
// 8 and 9 to 11. Reordering the labels or changing their number means changing that function as
// well.
const char* const kLevelLabels[12] = {"AG", "A", "K", "D", "G", "R", "B", "C", "P", "KG", "CC", "TF"};

// One entry of kFlags, which is indexed by nation number, so the entries must keep the order of
// the nations.
struct FlagDesign {
    bool vertical;   // stripes side by side, else one above the other
    // Runs from left to right or from top to bottom; with a count of 2 the third colour is not
    // drawn.
    Colour stripes[3];
    int count;
};

constexpr Colour kRed = RGB(200, 30, 40), kBlue = RGB(30, 60, 160), kGreen = RGB(20, 130, 60),
                 kYellow = RGB(240, 200, 30), kBlack = RGB(20, 20, 20), kSky = RGB(90, 150, 220),
                 kOrange = RGB(240, 130, 30), kMaroon = RGB(130, 20, 40), kNavy = RGB(20, 30, 90),
                 kGold = RGB(200, 160, 40), kGrey = RGB(120, 120, 120);

// Plain stripe flags of the project's own design, one for each nation.
const FlagDesign kFlags[NationCount] = {
    {false, {kBlack, kRed, kGold}, 3},        {true, {kGreen, kFlagWhite, kRed}, 3},
    {true, {kBlue, kYellow, kRed}, 3},        {false, {kRed, kFlagWhite, kGreen}, 3},
    {false, {kFlagWhite, kBlue, kFlagWhite}, 3}, {false, {kRed, kRed, kRed}, 3},
    {false, {kFlagWhite, kRed, kRed}, 2},     {true, {kRed, kNavy, kRed}, 3},
    {false, {kNavy, kRed, kNavy}, 3},         {true, {kBlue, kFlagWhite, kRed}, 3},
    {false, {kRed, kFlagWhite, kBlue}, 3},    {true, {kBlack, kYellow, kRed}, 3},
    {true, {kBlue, kFlagWhite, kGrey}, 3},    {false, {kSky, kFlagWhite, kSky}, 3},
    {false, {kBlue, kFlagWhite, kRed}, 3},    {false, {kRed, kFlagWhite, kBlue}, 2},
    {true, {kGreen, kFlagWhite, kGreen}, 3},  {true, {kBlue, kYellow, kBlue}, 3},
    {true, {kBlue, kRed, kBlue}, 3},          {false, {kBlack, kGrey, kBlack}, 3},
    {false, {kMaroon, kGold, kMaroon}, 3},    {false, {kNavy, kFlagWhite, kNavy}, 3},
    {false, {kMaroon, kNavy, kMaroon}, 3},    {true, {kRed, kFlagWhite, kRed}, 3},
    {false, {kNavy, kRed, kNavy}, 2},         {false, {kRed, kFlagWhite, kBlack}, 3},
    {false, {kBlue, kFlagWhite, kBlue}, 3},   {false, {kRed, kFlagWhite, kBlack}, 3},
    {false, {kGreen, kFlagWhite, kRed}, 3},   {false, {kMaroon, kFlagWhite, kMaroon}, 3},
    {false, {kRed, kFlagWhite, kBlack}, 3},   {false, {kBlack, kFlagWhite, kGreen}, 3},
    {false, {kBlack, kRed, kGold}, 3},        {false, {kBlack, kRed, kYellow}, 3},
    {false, {kFlagWhite, kRed, kBlue}, 3},    {false, {kBlue, kRed, kBlue}, 3},
};

// A five-pointed star in the middle of a white cell.
void Star(DC& dc, int x0)
{
    const std::vector<Point> points = {{x0 + 9, 0},  {x0 + 11, 4}, {x0 + 16, 4}, {x0 + 12, 7}, {x0 + 14, 11},
                                       {x0 + 9, 9},  {x0 + 4, 11}, {x0 + 6, 7},  {x0 + 2, 4},  {x0 + 7, 4}};
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(120, 90, 0)));
    dc.SelectObject(Brush(RGB(250, 200, 0)));
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(points);
}

bool Write(const std::string& path, const Surface& s) { return SaveBmpFile(path, s); }

}  // namespace

bool DrawOrgStar(Surface& out)
{
    if (!out.Create(kOrgCellWidth, kOrgCellHeight)) return false;
    out.Fill(kMask);
    DC dc(&out);
    Star(dc, 0);
    return true;
}

bool DrawOrgLevels(Surface& out)
{
    // The 12 here and in the loop must match the size of kLevelLabels.
    if (!out.Create(kOrgCellWidth * 12, kOrgCellHeight)) return false;
    out.Fill(kMask);
    DC dc(&out);
    dc.SelectObject(Font("DejaVu Sans", 10, FW_BOLD));
    dc.SetBkMode(TRANSPARENT);
    for (int level = 0; level < 12; ++level) {
        const int x = level * kOrgCellWidth;
        // Armies and above dark, the ad hoc groups green, the rest brown.
        const Colour fill = level < 3 ? RGB(60, 60, 110) : level >= 9 ? RGB(40, 110, 60) : RGB(150, 100, 50);
        dc.SelectObject(Pen(PS_SOLID, 1, RGB(20, 20, 20)));
        dc.SelectObject(Brush(fill));
        // Right and bottom are exclusive, so the box leaves one mask column free on either side.
        // Level 3 starts at x = 54 and fills columns 55 to 70, two columns clear of its
        // neighbours' boxes.
        dc.Rectangle(x + 1, 0, x + kOrgCellWidth - 1, kOrgCellHeight);
        dc.SetTextColor(RGB(250, 240, 200));
        Rect r(x + 1, 0, x + kOrgCellWidth - 1, kOrgCellHeight);
        dc.DrawText(kLevelLabels[level], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return true;
}

bool DrawNationFlag(Surface& out, int nation)
{
    // The range test comes before Create, so a bad nation number returns false with the surface
    // untouched.
    if (nation < 0 || nation >= NationCount || !out.Create(kOrgCellWidth, kOrgCellHeight)) return false;
    const FlagDesign& f = kFlags[nation];
    DC dc(&out);
    for (int i = 0; i < f.count; ++i) {
        // Multiplying before dividing makes each band start where the last one ended, and the
        // final band reach the cell's edge. Three vertical stripes span 0 to 6, 6 to 12 and 12 to
        // 18; two horizontal ones split the height at 6.
        const Rect band = f.vertical
                              ? Rect(kOrgCellWidth * i / f.count, 0, kOrgCellWidth * (i + 1) / f.count, kOrgCellHeight)
                              : Rect(0, kOrgCellHeight * i / f.count, kOrgCellWidth, kOrgCellHeight * (i + 1) / f.count);
        dc.FillSolidRect(band, f.stripes[i]);
    }
    // The border is drawn last because the stripes run to the edges and would cover it.
    dc.FrameRect(out.Bounds(), Brush(RGB(40, 40, 40)));
    return true;
}

bool DrawPlayerNumbers(Surface& out)
{
    // One cell more than there are players, so that the player number itself is the cell index:
    // player 3 starts at x = 54.
    if (!out.Create(kOrgCellWidth * (kPlayerCells + 1), kOrgCellHeight)) return false;
    out.Fill(kMask);
    DC dc(&out);
    dc.SelectObject(Font("DejaVu Sans", 9, FW_BOLD));
    dc.SetBkMode(TRANSPARENT);
    // Slightly off pure white, because pure white is the mask colour and the digits would drop out
    // with it.
    dc.SetTextColor(RGB(255, 255, 250));
    dc.SelectObject(Pen(PS_SOLID, 1, RGB(20, 20, 60)));
    dc.SelectObject(Brush(RGB(40, 80, 160)));
    // Cell 0 stays empty: an organisation nobody holds.
    for (int player = 1; player <= kPlayerCells; ++player) {
        const int x = player * kOrgCellWidth;
        dc.Ellipse(x + 2, 0, x + kOrgCellWidth - 2, kOrgCellHeight);
        Rect r(x + 1, 0, x + kOrgCellWidth - 1, kOrgCellHeight);
        dc.DrawText(std::to_string(player).c_str(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return true;
}

// Stops at the first picture that cannot be drawn or saved, and leaves those already written in
// place. The first three go straight into dataFolder, which nothing here creates beforehand.
bool WriteShellArt(const std::string& dataFolder)
{
    const std::filesystem::path dir(dataFolder);
    Surface s;
    if (!DrawOrgStar(s) || !Write((dir / "Star.bmp").string(), s)) return false;
    if (!DrawOrgLevels(s) || !Write((dir / "Orgs.bmp").string(), s)) return false;
    if (!DrawPlayerNumbers(s) || !Write((dir / "Players.bmp").string(), s)) return false;
    for (int nation = 0; nation < NationCount; ++nation) {
        const std::filesystem::path folder = dir / NationName(nation);
        std::error_code ec;
        // The error_code overload reports failure without throwing. The code is not read; a folder
        // that could not be made shows up when the flag is written.
        std::filesystem::create_directories(folder, ec);
        if (!DrawNationFlag(s, nation) || !Write((folder / "Flag.bmp").string(), s)) return false;
    }
    return true;
}
