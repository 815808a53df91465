/*
 * Draws the coordinates and unit names of one hex, with a hidden list box as the store of names
 * and selection. Changes made through its methods go to the list first, then RefreshHexInfo
 * redraws from it and tells the listener.
 */
#include "shell/HexInfoArea.h"

#include <cstdio>

#include "ai/GameState.h"
#include "mapview/MapView.h"

BEGIN_MESSAGE_MAP(HexInfoArea, DirectDrawWnd)
    ON_WM_CREATE(OnHexInfoCreate)
    ON_WM_SIZE(OnHexInfoSize)
    ON_WM_LBUTTONDOWN(OnHexInfoLButtonDown)
END_MESSAGE_MAP()

HexInfoArea::HexInfoArea(GameState& game, MapView& map) : DirectDrawWnd(0, 0), game(game), map(map) {}

HexInfoArea::~HexInfoArea() = default;

bool HexInfoArea::PreCreateWindow(CreateParams& params)
{
    if (!DirectDrawWnd::PreCreateWindow(params)) return false;
    // Done after the base class has set up the style, so that scroll bars it may have asked for
    // are removed.
    params.style &= ~(WS_HSCROLL | WS_VSCROLL);
    return true;
}

LRESULT HexInfoArea::OnHexInfoCreate()
{
    if (DirectDrawWnd::OnCreate() == -1) return -1;
    // Created without WS_VISIBLE, as it only keeps state. Returning -1 makes the creation of the
    // whole window fail.
    if (!unitList.CreateControl("", WS_CHILD | LBS_MULTIPLESEL, Rect(), this, 0xFFFF)) return -1;
    return 0;
}

void HexInfoArea::OnHexInfoSize(unsigned, int, int) { DrawHexInfo(); }

// The map must never keep the keyboard from the frame.
void HexInfoArea::OnHexInfoLButtonDown(unsigned, Point)
{
    if (Window* top = GetTopLevelParent()) top->SetFocus();
}

void HexInfoArea::ShowHexInfoWithSelection(int column, int row, const int* positions, int count)
{
    shownHex = {column, row};
    unitList.ResetContent();
    if (game.map.IsOnMap(column, row)) {
        for (const UnitNode* n = game.HexStackCell(column, row).Head(); n != nullptr; n = n->next) {
            unitList.AddString(OobNodeName(n->value.type).Text());
        }
    }
    // The positions are 0-based lines of the list just rebuilt. A hex off the map leaves the list
    // empty.
    for (int i = 0; i < count; ++i) unitList.SetSel(positions[i], true);
    RefreshHexInfo();
}

void HexInfoArea::SelectAllHexInfoUnits(bool select)
{
    // Index -1 addresses all lines of a multiple-selection list.
    unitList.SetSel(-1, select);
    RefreshHexInfo();
}

void HexInfoArea::RefreshHexInfo()
{
    DrawHexInfo();
    // Called last, so the listener finds the new selection in place.
    if (changeCallback) changeCallback->Invoke();
}

void HexInfoArea::DrawHexInfo()
{
    Surface* s = WorkSurface1();
    // A size message can arrive before there is anything to draw on.
    if (s == nullptr || !IsCreated()) return;
    s->Fill(RGB(64, 64, 64));
    DC dc(s);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    char line[64];
    std::snprintf(line, sizeof line, "(%d, %d)", shownHex.column, shownHex.row);
    dc.TextOut(6, 6, line);
    for (int i = 0; i < unitList.GetCount(); ++i) {
        dc.SetTextColor(unitList.GetSel(i) > 0 ? RGB(235, 235, 0) : RGB(255, 255, 255));
        dc.TextOut(6, 28 + 18 * i, unitList.GetText(i).Text());
    }
    PresentClientArea();
}
