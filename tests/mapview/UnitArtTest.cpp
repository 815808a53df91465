// The generated unit, nation and hex information artwork as the game reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "mapview/MapTerrain.h"
#include "mapview/MapUnits.h"
#include "mapview/SheetCells.h"
#include "mapview/UnitSymbols.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/gfx/Bmp.h"

namespace fs = std::filesystem;

namespace {

// Pixels of this colour count as empty. Keyed pictures are expected to have it in their top left
// corner.
constexpr Colour kKey = RGB(255, 0, 255);

// Returns a value, so it cannot use ASSERT_TRUE, which needs a void function. After a failed load
// the test is marked as failed but goes on with the surface as it is.
Surface Load(const std::string& relative)
{
    Surface s;
    EXPECT_TRUE(LoadBmpFile(std::string(TARVEL_BUILD_DATA) + "/" + relative, s)) << relative;
    return s;
}

// One pixel that differs from the key is enough. The loops stop at the sheet's edge, so a cell
// that lies wholly outside the sheet counts as blank and fails the test in the same way.
bool CellHasInk(const Surface& s, int cell)
{
    const Point p = SymbolCellAt(cell, kSymbolCell);
    for (int y = p.y; y < p.y + kSymbolCell && y < s.Height(); ++y)
        for (int x = p.x; x < p.x + kSymbolCell && x < s.Width(); ++x)
            if ((s.GetPixel(x, y) & kColourMask) != kKey) return true;
    return false;
}

// Zero means a fully opaque picture; a count equal to width times height means one with nothing
// drawn on it.
int KeyPixels(const Surface& s)
{
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if ((s.GetPixel(x, y) & kColourMask) == kKey) ++n;
    return n;
}

// Gathers cell numbers by running every class, mobility and level through the index functions,
// then adds fixed cells. Many combinations may share a cell, and the set keeps it once.
std::set<int> SymbolCells(bool small)
{
    std::set<int> cells;
    for (int c = 0; c < UnitClassCount; ++c)
        for (int m = 0; m < MobilityCount; ++m)
            for (int level = 0; level < OobLevelCount; ++level) {
                cells.insert((small ? 24 : 36) + ClassSymbol(c, m, small, level));
                // Counter cells are asked for on the large sheet only, in two blocks starting at
                // 96 and 144.
                if (small) continue;
                for (bool travel : {false, true}) {
                    cells.insert(96 + CounterSymbol(c, m, travel, level));
                    cells.insert(144 + CounterSymbol(c, m, travel, level));
                }
            }
    // Added by hand because the loops cover no unit status: 36 + 57 = 93 on the large sheet and 24
    // + 57 = 81 on the small one.
    cells.insert((small ? 24 : 36) + 57);  // rail mode
    if (!small) cells.insert({96 + 41, 144 + 41});
    // Wanted on both sheets. The list has gaps, such as 12, 21 and 24 to 28, so a blank cell there
    // fails only if another rule asks for it.
    const int markers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 29};
    cells.insert(std::begin(markers), std::end(markers));
    if (small)
        cells.insert({93, 94, 95, 96, 97});
    else
        cells.insert({30, 31, 32, 33, 34, 35, 191, 201, 202, 203, 204, 205});
    return cells;
}

TEST(UnitArt, EveryIndexedCellOfTheCommon2DSheetsHasInk)
{
    for (bool small : {false, true}) {
        const Surface sheet = Load(std::string("Map/") + SymbolSheetFileName(small ? kSymbols2DSmall : kSymbols2DLarge));
        EXPECT_EQ(sheet.GetPixel(0, 0) & kColourMask, kKey);
        for (int cell : SymbolCells(small)) EXPECT_TRUE(CellHasInk(sheet, cell)) << small << " cell " << cell;
    }
}

TEST(UnitArt, EveryNationHasItsSheetsAndOneUnitBoxSize)
{
    Size box;
    for (int nation = 0; nation < NationCount; ++nation) {
        SCOPED_TRACE(NationName(nation));
        const std::string folder = std::string(NationName(nation)) + "/";
        for (int which : {kNation2DLarge, kNation2DSmall}) {
            const Surface sheet = Load(folder + NationSheetFileName(which));
            EXPECT_EQ(sheet.GetPixel(0, 0) & kColourMask, kKey);
            for (int cell = kNationBase; cell <= kNationEmblem; ++cell) EXPECT_TRUE(CellHasInk(sheet, cell)) << cell;
        }
        const Surface unitBox = Load(folder + "Unitbox.bmp");
        // Nation 0 sets the size that the later nations are compared with, so the loop has to
        // start there.
        if (nation == 0) box = Size(unitBox.Width(), unitBox.Height());
        EXPECT_EQ(Size(unitBox.Width(), unitBox.Height()), box);
        EXPECT_EQ(KeyPixels(unitBox), 0);
    }
    // Unit pictures are limited to half the box's width, and an even width halves without a
    // remainder.
    EXPECT_EQ(box.cx % 2, 0);
}

TEST(UnitArt, InfoPicturesAreOpaqueButTheKeyedOnes)
{
    const char* opaque[] = {"BlankboxH", "BlankboxV", "TerrainH", "TerrainV", "Unitname"};
    for (const char* name : opaque) EXPECT_EQ(KeyPixels(Load(std::string("Info/") + name + ".bmp")), 0) << name;
    const Surface unknown = Load("Info/Unknown.bmp");
    EXPECT_EQ(unknown.GetPixel(0, 0) & kColourMask, kKey);
    // The corner is key colour, but some pixels must not be, or the picture would be empty.
    EXPECT_LT(KeyPixels(unknown), unknown.Width() * unknown.Height());
    for (const char* dir : {"Up", "Down", "Left", "Right"}) {
        // The U picture gives the size for its direction; the D and X states must match it so that
        // a change of state covers the same area.
        const Surface u = Load(std::string("Info/Shift") + dir + "U.bmp");
        for (const char* state : {"U", "D", "X"}) {
            const Surface s = Load(std::string("Info/Shift") + dir + state + ".bmp");
            EXPECT_EQ(Size(s.Width(), s.Height()), Size(u.Width(), u.Height())) << dir << state;
            EXPECT_EQ(KeyPixels(s), 0);
        }
    }
}

TEST(UnitArt, UnitPicturesFitAboveTheNamePlate)
{
    // One nation's box will do, since another test holds all nations to the same size.
    const Surface unitBox = Load("German/Unitbox.bmp");
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(TARVEL_BUILD_DATA)) {
        // The walk goes through the whole data tree and keeps entries whose immediate folder is
        // called Units.
        if (entry.path().parent_path().filename() != "Units") continue;
        // Load puts the data directory in front of the name, so the path is made relative to it
        // first.
        const Surface s = Load(fs::relative(entry.path(), TARVEL_BUILD_DATA).string());
        EXPECT_LE(s.Width(), unitBox.Width() / 2);
        EXPECT_LE(s.Height(), 60);
        EXPECT_EQ(s.GetPixel(0, 0) & kColourMask, kKey);
        EXPECT_LT(KeyPixels(s), s.Width() * s.Height());
        ++pictures;
    }
    // Without this the test would pass when the walk finds no pictures at all.
    EXPECT_GT(pictures, 0);
}

}  // namespace
