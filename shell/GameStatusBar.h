#pragma once
// The main window's status bar: pane 0 the current message with the control
// indicator at its right end, pane 1 a picture of one day (night, twilight and
// day hours with a frame around the current turn), pane 2 the hot spot's
// coordinates.

#include "mapview/DrawingHelpers.h"
#include "platform/core/Frame.h"
#include "platform/gfx/DrawObjects.h"

inline constexpr int kDayBarWidth = 80;

// The day bar's mosaic of the three pictures and the turn frames, drawn at
// (left, top) in the DC. Hours become h * width / 24 pixels.
void PaintDayBar(DC& dc, int left, int top, int height, const Surface* day, const Surface* night,
                 const Surface* twilight, int hour, int turnLength, int dawn, int dusk, int band);

class GameStatusBar : public StatusBar {
public:
    GameStatusBar();
    ~GameStatusBar() override;

    bool CreateGameStatusBar(FrameWindow* frame);
    void SetStatusPaneText(const char* text);
    void SetDayBar(int hour, int turnLength, int dawn, int dusk, int band);
    void SetHexCoordinates(int x, int y);
    void SetControlIndicator(int value);
    int GetControlIndicator() const { return ControlIndicator; }

    bool ShowsPresentedPicture() const override { return true; }
    // The panes in the bar's own small font, so that "(x, y)" fits its 50 pixels.
    void DrawBar(DC& dc) override;
    void OnStatusBarPaint();
    void PaintControlIndicator(DC& dc);
    void PaintDayBar(DC& dc);

    DECLARE_MESSAGE_MAP()

private:
    int ControlIndicator = 0;
    Font paneFont{"MS Sans Serif", 13};
    int hour = 0;
    int turnLength = 0;
    int dawnHour = 0;
    int duskHour = 0;
    int bandLength = 0;
    MemDC dayDC;
    MemDC nightDC;
    MemDC twilightDC;
    Surface dayPicture;
    Surface nightPicture;
    Surface twilightPicture;
};
