#pragma once
// Owner-drawn list boxes of units: each line shows its unit's symbol (or
// counter picture), a broken or disrupted icon and the line's text, grey when
// the line is marked. Dialogs derive from it to say which unit a line shows
// and when it is grey.

#include "platform/core/Controls.h"
#include "platform/gfx/DrawObjects.h"

class GameBase;
class Unit;

class UnitListBox : public ListBox {
public:
    UnitListBox();

    // A line is as high as the symbols on it (their art leaves two rows of
    // the 32-pixel cell free above and below), so lines never cover each other.
    static constexpr int kLineHeight = 28;

    // 0 unit symbols, 1 counter pictures.
    void SetUnitListBoxStyle(int style);
    int GetUnitListBoxStyle() const { return symbolStyle; }

    void DrawItem(DrawItemInfo& info) override;
    void MeasureItem(MeasureItemInfo& info) override;
    int CompareItem(std::uintptr_t a, std::uintptr_t b) override;
    virtual const Unit* UnitOfItem(int line) const;
    virtual bool IsItemMarked(int line) const;

    bool PreCreateWindow(CreateParams& params) override;

protected:
    // Both draw nothing without the symbol sheet, but move the edge all the same.
    void DrawListSymbol(DC& dc, const Unit& unit, const Rect& item, int& left) const;
    void DrawListStatusIcon(DC& dc, const Unit& unit, const Rect& item, int& left) const;

private:
    // Where a line's parts go, from the line's left edge.
    static constexpr int kSymbolShift = -5;
    static constexpr int kTextAfterSymbol = 27;
    static constexpr int kIconShift = -7;
    static constexpr int kTextAfterIcon = 18;

    Font textFont;
    unsigned char symbolStyle = 0;
    Colour greyText;
};

// The units of one hex, top of the stack first.
class HexUnitListBox : public UnitListBox {
public:
    explicit HexUnitListBox(const GameBase* battle) : battle(battle) {}
    void SetHex(int column, int row) { hexColumn = column; hexRow = row; }
    int HexColumn() const { return hexColumn; }
    int HexRow() const { return hexRow; }

    const Unit* UnitOfItem(int line) const override;

private:
    const GameBase* battle;
    int hexColumn = -1;
    int hexRow = -1;
};
