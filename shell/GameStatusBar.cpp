/*
 * Draws a status bar with two pictures laid over the ordinary panes: a control symbol in the
 * message pane and a strip showing the hours of a day. The setters only store values and ask for a
 * repaint; the painting reads them back later. The strip itself is drawn by a free function that
 * depends on nothing but its arguments.
 */
#include "shell/GameStatusBar.h"

#include <algorithm>
#include <cstdio>

#include "mapview/MapTerrain.h"
#include "platform/core/BitmapResources.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/Surface.h"

namespace {

// The three pictures are bitmap resources 4, 5 and 6.
void LoadPicture(int id, Surface& picture, MemDC& dc)
{
    if (const Surface* s = LoadBitmapResource(BitmapResourceName(id).Text())) picture.CopyFrom(*s);
    dc.SelectBitmap(&picture);
}

void CopyBand(DC& dc, int left, int top, int height, const Surface* picture, int from, int to)
{
    if (picture == nullptr || to <= from) return;
    // The same offset serves source and target, so each picture is a strip of the whole day and a
    // band shows the part belonging to its hours.
    dc.GetSurface()->Blit(Rect(left + from, top, left + to, top + height), *picture, Point(from, 0));
}

}  // namespace

// Paints in layers: day over the full width, then night and twilight on top, so the order matters.
// With dawn 6, dusk 18 and a band of 1 hour, 80 pixels give night 0 to 20, twilight 20 to 23, day
// to 60, twilight to 63 and night to the end.
void PaintDayBar(DC& dc, int left, int top, int height, const Surface* day, const Surface* night,
                 const Surface* twilight, int hour, int turnLength, int dawn, int dusk, int band)
{
    if (!dc.IsDrawable()) return;
    const int w = kDayBarWidth;
    auto px = [w](int h) { return h * w / 24; };
    const int dawnX = px(dawn), duskX = px(dusk), bandW = px(band);
    CopyBand(dc, left, top, height, day, 0, w);
    if (dawnX != 0) CopyBand(dc, left, top, height, night, 0, dawnX);
    if (bandW != 0) {
        CopyBand(dc, left, top, height, twilight, dawnX, dawnX + bandW);
        CopyBand(dc, left, top, height, twilight, duskX, duskX + bandW);
    }
    CopyBand(dc, left, top, height, night, std::min(w, duskX + bandW), w);

    const int turnW = px(turnLength);
    if (turnW == 0) return;
    const Pen pen(PS_SOLID, 2, RGB(255, 64, 0));
    const Pen oldPen = dc.SelectObject(pen);
    // The empty brush keeps the strip visible inside the frame.
    dc.SelectStockObject(NULL_BRUSH);
    const int start = px(hour) + (hour == 0 ? 1 : 0);
    const int end = px(hour) + turnW;
    dc.Rectangle(left + start, top + 1, left + std::min(end, w), top + height);
    // A turn running past midnight gets a second frame at the left end. Hour 22 with length 4
    // starts at 73 and ends at 86, so the rest reaches from 1 to 6.
    if (end > w) dc.Rectangle(left + 1, top + 1, left + end - w, top + height);
    dc.SelectObject(oldPen);
}

BEGIN_MESSAGE_MAP(GameStatusBar, StatusBar)
    ON_WM_PAINT(OnStatusBarPaint)
END_MESSAGE_MAP()

GameStatusBar::GameStatusBar()
{
    LoadPicture(4, dayPicture, dayDC);
    LoadPicture(5, nightPicture, nightDC);
    LoadPicture(6, twilightPicture, twilightDC);
}

GameStatusBar::~GameStatusBar() = default;

bool GameStatusBar::CreateGameStatusBar(FrameWindow* frame)
{
    if (!CreateBar(frame, CBRS_BOTTOM | CBRS_BORDER_TOP, IDW_STATUS_BAR)) return false;
    // Three ids make three panes, which must exist before their widths are set.
    const unsigned ids[] = {0, 0, 0};
    SetIndicators(ids, 3);
    SetPaneInfo(1, 0, SBPS_POPOUT, kDayBarWidth);
    SetPaneInfo(2, 0, SBPS_NORMAL, 50);
    return true;
}

void GameStatusBar::SetStatusPaneText(const char* text)
{
    SetPaneText(0, text, false);
    Invalidate(false);
    // Repaints at once, so the message shows even if the caller goes on working without returning
    // to the message loop.
    UpdateWindow();
}

void GameStatusBar::SetDayBar(int h, int length, int dawn, int dusk, int band)
{
    hour = h;
    turnLength = length;
    dawnHour = dawn;
    duskHour = dusk;
    bandLength = band;
    // Before the panes exist the values are just kept for the first painting.
    if (GetCount() > 1) InvalidateRect(GetItemRect(1), false);
}

void GameStatusBar::SetHexCoordinates(int x, int y)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", x, y);
    SetPaneText(2, text);
}

void GameStatusBar::SetControlIndicator(int value)
{
    ControlIndicator = value;
    Invalidate(false);
}

void GameStatusBar::DrawBar(DC& dc)
{
    dc.SelectObject(paneFont);
    StatusBar::DrawBar(dc);
}

void GameStatusBar::OnStatusBarPaint()
{
    // The base class draws the panes first; the symbol and the strip go over them, and only then
    // is the canvas shown.
    ControlBar::OnPaint();
    Surface& canvas = Canvas();
    if (!canvas.IsValid()) return;
    DC dc(&canvas);
    PaintControlIndicator(dc);
    PaintDayBar(dc);
    PresentCanvas();
}

void GameStatusBar::PaintControlIndicator(DC& dc)
{
    static constexpr int kCells[] = {0, 25, 26, 28, 27};
    if (ControlIndicator < 1 || ControlIndicator > 4 || MapSymbolPicture == nullptr || GetCount() == 0) return;
    const int cell = kCells[ControlIndicator];
    const Rect pane = GetItemRect(0);
    const Rect r(pane.right - 32, (pane.top + pane.bottom) / 2 - 16, pane.right, (pane.top + pane.bottom) / 2 + 16);
    // The symbol sheet has 12 cells of 32 pixels in a row. Value 3 means cell 28, which is column
    // 4 and row 2, at (128, 64).
    MapSymbolPicture->DrawMasked(dc, r, Point(cell % 12 * 32, cell / 12 * 32));
}

void GameStatusBar::PaintDayBar(DC& dc)
{
    if (GetCount() < 2) return;
    const Rect pane = GetItemRect(1);
    // Limited to the picture's own height; without a picture the turn frame still gets the pane's
    // height.
    const int height = dayPicture.IsValid() ? std::min(dayPicture.Height(), pane.Height()) : pane.Height();
    ::PaintDayBar(dc, pane.left, pane.top, height, dayDC.Get() ? dayDC->GetSurface() : nullptr,
                  nightDC.Get() ? nightDC->GetSurface() : nullptr,
                  twilightDC.Get() ? twilightDC->GetSurface() : nullptr, hour, turnLength, dawnHour, duskHour,
                  bandLength);
}
