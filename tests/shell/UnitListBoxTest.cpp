/*
 * Draws unit list boxes through the test backend into an off-screen surface and checks them pixel
 * by pixel. The symbol sheet is synthetic: each cell holds one flat colour derived from its index,
 * so a single pixel tells which cell was drawn and where. The fixture publishes that sheet through
 * the global MapSymbolPicture, and ListedUnits feeds the list its units and marks from plain
 * containers. A test creates the list under the fixture's window, fills it, renders it, and only
 * then reads colours from the surface. The last test needs no window and checks how a hex's stack
 * maps to line numbers.
 */
#include "shell/UnitListBox.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "mapview/DrawingHelpers.h"
#include "mapview/MapTerrain.h"
#include "mapview/UnitSymbols.h"
#include "model/GameBase.h"
#include "model/Oob.h"
#include "model/Unit.h"
#include "platform/gfx/SysColor.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Cell colours have no blue, so neither this background nor white can be mistaken for a symbol
// block.
constexpr Colour kKey = RGB(255, 0, 255);
constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kBlack = RGB(0, 0, 0);
constexpr int kLine = UnitListBox::kLineHeight;
// The first row of line n's symbol block: its cell is centred on the line.
constexpr int SymbolTop(int line) { return line * kLine + (kLine - 32) / 2 + 8; }

// Cell c of the sheet holds a 16 x 16 block of RGB(c, 255 - c, 0) in its middle.
Colour CellColour(int cell) { return RGB(cell, 255 - cell, 0); }

// The sheet has 12 cells a row and 20 rows, so indexes run from 0 to 239 and both colour
// components stay within a byte.
std::unique_ptr<MaskedBitmap> MakeSheet()
{
    Dib dib(12 * 32, 20 * 32, 0);
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            // Pixel (40, 70) lies in column 1 of row 2, which is cell 2 * 12 + 1 = 25.
            const int cell = y / 32 * 12 + x / 32;
            const bool inside = x % 32 >= 8 && x % 32 < 24 && y % 32 >= 8 && y % 32 < 24;
            dib.SetPixel(x, y, inside ? CellColour(cell) : kKey);
        }
    return std::make_unique<MaskedBitmap>(dib);
}

// Lines without an entry yield a null unit. The map only borrows its units, so they must outlive
// the list.
class ListedUnits : public UnitListBox {
public:
    const Unit* UnitOfItem(int line) const override
    {
        auto it = units.find(line);
        return it == units.end() ? nullptr : it->second;
    }
    bool IsItemMarked(int line) const override { return marked.count(line) != 0; }
    std::map<int, const Unit*> units;
    std::set<int> marked;
};

class UnitListBoxTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        sheet = MakeSheet();
        // The global is a borrowed pointer; the fixture keeps ownership, so TearDown clears it
        // before the sheet is destroyed.
        MapSymbolPicture = sheet.get();
        ASSERT_TRUE(parent.Create("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 400, 300), nullptr));
        type.unitClass = ClassINF;
        type.mobility = MobilityMOT;
        // With one shared type, the lines differ only through their units' status.
        plain.type = broken.type = disrupted.type = &type;
        // Both bits are set so that a test can tell which icon takes precedence.
        broken.status = StatusBroken | StatusDisrupted;
        disrupted.status = StatusDisrupted;
    }
    void TearDown() override
    {
        MapSymbolPicture = nullptr;
        ShellTest::TearDown();
    }
    void CreateList(ListBox& list, unsigned style = 0)
    {
        ASSERT_TRUE(list.CreateControl("", WS_CHILD | WS_VISIBLE | style, Rect(0, 0, 200, 6 * kLine), &parent, 101));
    }
    Colour At(int x, int y) const { return shown.GetPixel(x, y) & kColourMask; }
    // Any pixel of the colour in the rectangle.
    bool Holds(const Rect& r, Colour c) const
    {
        // Right and bottom are excluded, so the rectangles of neighbouring lines share no pixels.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) == c) return true;
        return false;
    }

    std::unique_ptr<MaskedBitmap> sheet;
    Window parent;
    OobUnit type{7, LevelC, nullptr};
    Unit plain, broken, disrupted;
    Surface shown;
};

TEST_F(UnitListBoxTest, CreationMakesItOwnerDrawnWithStringsAndAsHighAsASymbol)
{
    // CreateList passes no list style here, so both flags must come from the control itself.
    ListedUnits list;
    CreateList(list);
    EXPECT_TRUE(list.ControlStyle() & LBS_OWNERDRAWFIXED);
    EXPECT_TRUE(list.ControlStyle() & LBS_HASSTRINGS);
    EXPECT_EQ(list.GetItemHeight(0), kLine);
    EXPECT_GE(kLine, 28);  // the symbols' art: rows 2 to 29 of the cell
}

TEST_F(UnitListBoxTest, SymbolIconAndTextSitAtTheirOffsets)
{
    ListedUnits list;
    CreateList(list);
    // Line 0 plain, line 2 broken and disrupted, line 4 disrupted.
    for (int i = 0; i < 6; ++i) list.AddString("");
    list.units = {{0, &plain}, {2, &broken}, {4, &disrupted}};
    list.SetCurSel(0);
    ASSERT_EQ(hb().RenderListBox(list, shown), 6);

    const int symbol = UnitSymbolIndex(plain, false);
    // The symbol's cell is drawn 5 pixels left of the line and centred on it
    // (its block from x 3 and y 28 / 2 - 16 + 8 = 6).
    EXPECT_EQ(At(3, SymbolTop(0)), CellColour(symbol));
    // The 16-pixel block covers x 3 to 18, so 18 is its last column and 19 the first one outside
    // it.
    EXPECT_EQ(At(18, SymbolTop(0) + 15), CellColour(symbol));
    EXPECT_NE(At(19, SymbolTop(0) + 5), CellColour(symbol));
    EXPECT_NE(At(3, SymbolTop(0) - 1), CellColour(symbol));
    // The selected line's text area, from 27 on, is inverted white.
    EXPECT_EQ(At(26, 3), kWhite);
    EXPECT_EQ(At(27, 3), kBlack);
    EXPECT_EQ(At(199, 3), kBlack);

    // The broken icon wins over the disrupted one, 7 pixels left of 27 and one
    // pixel higher than the symbol (block from x 28).
    EXPECT_EQ(At(28, SymbolTop(2) - 1), CellColour(22));
    // The far corner of the icon's block: 28 + 15 = 43 across and 15 - 1 = 14 down.
    EXPECT_EQ(At(43, SymbolTop(2) + 14), CellColour(22));
    EXPECT_FALSE(Holds(Rect(0, 2 * kLine, 200, 3 * kLine), CellColour(21)));
    EXPECT_EQ(At(3, SymbolTop(2)), CellColour(symbol));
    // Line 4: the disrupted icon.
    EXPECT_EQ(At(28, SymbolTop(4) - 1), CellColour(21));
    // No line's cell reaches into another's symbol.
    EXPECT_FALSE(Holds(Rect(0, kLine, 200, 2 * kLine), CellColour(symbol)));
}

TEST_F(UnitListBoxTest, TextStartsAfterTheIconWithOrWithoutTheSheet)
{
    for (bool sheetLoaded : {true, false}) {
        SCOPED_TRACE(sheetLoaded ? "sheet loaded" : "no sheet");
        // The text offset has to hold even when there is no sheet to draw the icon from.
        MapSymbolPicture = sheetLoaded ? sheet.get() : nullptr;
        ListedUnits list;
        CreateList(list);
        list.AddString("");
        list.units = {{0, &disrupted}};
        list.SetCurSel(0);
        hb().RenderListBox(list, shown);
        // 27 + 25: the icon's 18 past where it was drawn.
        EXPECT_NE(At(51, 3), kBlack);
        // The text is empty, so the black selection bar alone shows where the text area begins.
        EXPECT_EQ(At(52, 3), kBlack);
        list.DestroyWindow();
    }
}

TEST_F(UnitListBoxTest, LinesWithoutAUnitStayBlankTextIncluded)
{
    ListedUnits list;
    CreateList(list);
    list.AddString("WWWWWWWW");
    // Selecting the line makes the check stricter: either the wide text or a selection bar would
    // leave black pixels.
    list.SetCurSel(0);
    hb().RenderListBox(list, shown);
    EXPECT_FALSE(Holds(Rect(0, 0, 200, kLine), kBlack));
}

TEST_F(UnitListBoxTest, MarkedLinesAreGreyOthersInTheTextColour)
{
    ListedUnits list;
    CreateList(list);
    list.AddString("WWWWWWWW");
    list.AddString("");
    list.AddString("WWWWWWWW");
    list.units = {{0, &plain}, {2, &plain}};
    list.marked = {2};
    hb().RenderListBox(list, shown);
    const Colour grey = GetSysColor(COLOR_GRAYTEXT);
    // No line is selected and the search starts at 27, past the symbol, so the black can only come
    // from the text.
    EXPECT_TRUE(Holds(Rect(27, 0, 200, kLine), kBlack));
    EXPECT_FALSE(Holds(Rect(27, 0, 200, kLine), grey));
    EXPECT_TRUE(Holds(Rect(27, 2 * kLine, 200, 3 * kLine), grey));
    EXPECT_FALSE(Holds(Rect(27, 2 * kLine, 200, 3 * kLine), kBlack));
}

TEST_F(UnitListBoxTest, TheFocusLineGetsADottedFrameRoundItsText)
{
    ListedUnits list;
    CreateList(list);
    list.AddString("");
    list.units = {{0, &plain}};
    list.SetCaretIndex(0);
    list.SetFocus();
    hb().RenderListBox(list, shown);
    // Every other pixel of the frame round (27, 0) - (200, 28).
    EXPECT_EQ(At(28, 0), kBlack);
    EXPECT_EQ(At(29, 0), kWhite);
    EXPECT_EQ(At(27, kLine - 1), kBlack);
    EXPECT_EQ(At(199, kLine - 1), kBlack);
    // 30 + 6 is even too, so this pixel would be black if the pattern filled the area instead of
    // framing it.
    EXPECT_EQ(At(30, 6), kWhite);
}

TEST_F(UnitListBoxTest, CounterStyleDrawsTheCounterCellAndRepaints)
{
    ListedUnits list;
    CreateList(list);
    list.AddString("");
    list.units = {{0, &plain}};
    // Clears the pending repaint from creation, so HasUpdate can only report the one that the
    // style change asks for.
    list.ValidateRect(nullptr);
    list.SetUnitListBoxStyle(1);
    EXPECT_TRUE(list.HasUpdate());
    hb().RenderListBox(list, shown);
    EXPECT_EQ(At(3, SymbolTop(0)), CellColour(CounterSymbolIndex(plain)));
}

TEST_F(UnitListBoxTest, HexListShowsTheStackFromTheTop)
{
    GameBase battle;
    battle.map.ResizeMap(4, 4);
    battle.ResizeGrids();
    AppendUnitCopy(battle.HexStackCell(2, 1), plain);
    AppendUnitCopy(battle.HexStackCell(2, 1), broken);
    HexUnitListBox list(&battle);
    EXPECT_EQ(list.UnitOfItem(0), nullptr);  // no hex yet
    list.SetHex(2, 1);
    const Unit* top = &battle.HexStackCell(2, 1).Head()->value;
    const Unit* bottom = &battle.HexStackCell(2, 1).Tail()->value;
    EXPECT_EQ(list.UnitOfItem(0), top);
    EXPECT_EQ(list.UnitOfItem(1), bottom);
    // Line -1 gives the bottom unit, whereas the line just past the stack gives null.
    EXPECT_EQ(list.UnitOfItem(-1), bottom);
    EXPECT_EQ(list.UnitOfItem(2), nullptr);
    // Columns run from 0 to 3 on this map, so 4 is the first one outside it.
    list.SetHex(4, 1);
    EXPECT_EQ(list.UnitOfItem(0), nullptr);
}

}  // namespace
