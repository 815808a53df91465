/*
 * Draws each line of an owner-drawn unit list from left to right: symbol, status icon, text.
 * DrawItem asks the virtual UnitOfItem which unit a line shows and IsItemMarked whether its text
 * is grey, so a derived list only has to answer these two. The `left` edge is passed by reference
 * from step to step, and each part moves it to where the next one starts.
 */
#include "shell/UnitListBox.h"

#include "mapview/DrawingHelpers.h"
#include "mapview/MapTerrain.h"
#include "mapview/UnitSymbols.h"
#include "model/GameBase.h"
#include "model/Unit.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/SysColor.h"

namespace {

constexpr int kCell = 32;
constexpr int kCellsPerRow = 12;
constexpr int kBrokenCell = 22;
constexpr int kDisruptedCell = 21;

void DrawSheetCell(DC& dc, int cell, int x, int y)
{
    // The map window's sheet, when it has loaded one.
    if (MapSymbolPicture == nullptr || cell < 0) return;
    // Cells count along rows of twelve: cell 22 is column 10 of row 1, so its picture starts at
    // (320, 32) in the sheet.
    MapSymbolPicture->DrawMasked(dc, Rect(x, y, x + kCell, y + kCell),
                                 Point(cell % kCellsPerRow * kCell, cell / kCellsPerRow * kCell));
}

}  // namespace

UnitListBox::UnitListBox()
    : textFont(CreateFontObject("MS Sans Serif", 14, 0, 0, 0, FW_BOLD, 0, false, false, false, 0, 1, 0, 0)),
      greyText(GetSysColor(COLOR_GRAYTEXT))
{
}

bool UnitListBox::PreCreateWindow(CreateParams& params)
{
    // The strings must stay in the list, because DrawItem reads each line's text back with
    // GetText.
    params.style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    return ListBox::PreCreateWindow(params);
}

void UnitListBox::SetUnitListBoxStyle(int style)
{
    symbolStyle = static_cast<unsigned char>(style);
    Invalidate(true);
}

void UnitListBox::MeasureItem(MeasureItemInfo& info)
{
    info.itemHeight = kLineHeight;
    info.itemWidth = 0;
}

int UnitListBox::CompareItem(std::uintptr_t, std::uintptr_t) { return 0; }

const Unit* UnitListBox::UnitOfItem(int) const { return nullptr; }

bool UnitListBox::IsItemMarked(int) const { return false; }

void UnitListBox::DrawItem(DrawItemInfo& info)
{
    if (info.dc == nullptr) return;
    DC& dc = *info.dc;
    dc.SelectObject(textFont);
    const Unit* unit = UnitOfItem(info.itemId);
    // A line without a unit is left undrawn, its text included.
    if (unit == nullptr) return;

    const Rect& item = info.rcItem;
    int left = item.left;
    DrawListSymbol(dc, *unit, item, left);
    DrawListStatusIcon(dc, *unit, item, left);

    const String text = GetText(info.itemId);
    const Rect rest(left, item.top, item.right, item.bottom);
    dc.FillSolidRect(rest, dc.GetBkColor());
    dc.SetBkMode(TRANSPARENT);
    const Colour oldColour = IsItemMarked(info.itemId) ? dc.SetTextColor(greyText) : dc.GetTextColor();
    dc.DrawText(text.Text(), rest, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc.SetTextColor(oldColour);

    // Focus and selection come last and cover only the text part, so the symbol and icon keep
    // their colours.
    if (info.itemState & ODS_FOCUS) dc.DrawFocusRect(rest);
    if (info.itemState & ODS_SELECTED) dc.InvertRect(rest);
}

void UnitListBox::DrawListSymbol(DC& dc, const Unit& unit, const Rect& item, int& left) const
{
    const int index = symbolStyle == 1 ? CounterSymbolIndex(unit) : UnitSymbolIndex(unit, false);
    // With the line's left at 0 the cell is drawn from -5 and the edge ends at 27, just where the
    // 32-pixel cell ends.
    left += kSymbolShift;
    DrawSheetCell(dc, index, left, item.top + (item.Height() - kCell) / 2);
    left += kTextAfterSymbol - kSymbolShift;
}

void UnitListBox::DrawListStatusIcon(DC& dc, const Unit& unit, const Rect& item, int& left) const
{
    int cell = -1;
    if (unit.HasStatus(StatusBroken)) {
        cell = kBrokenCell;
    } else if (unit.HasStatus(StatusDisrupted)) {
        cell = kDisruptedCell;
    }
    if (cell < 0) return;
    DrawSheetCell(dc, cell, left + kIconShift, item.top + (item.Height() - kCell) / 2 - 1);
    // Continuing from 27, the icon starts at 20, over the symbol's last pixels, and the text then
    // starts at 52.
    left += kTextAfterIcon - kIconShift;
}

const Unit* HexUnitListBox::UnitOfItem(int line) const
{
    // A new list has hex -1, -1, so its lines have no unit until SetHex is called.
    if (battle == nullptr || hexColumn < 0 || hexRow < 0 || hexColumn >= battle->unitStacks.columns ||
        hexRow >= battle->unitStacks.rows)
        return nullptr;
    // List lines count from 0, stack positions from 1.
    const UnitNode* node = battle->UnitAtStackPosition(hexColumn, hexRow, line + 1);
    return node ? &node->value : nullptr;
}
