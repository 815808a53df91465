#pragma once
// The whole map as an overview scaled to the map's shape, redrawn every
// second; a click picks the map point to jump to and ends the dialog with OK.

#include <memory>

#include "mapview/DrawingHelpers.h"
#include "platform/core/Dialog.h"

class MapView;

class JumpDialog : public Dialog {
public:
    JumpDialog(const char* templateName, Window* parent, MapView* mapView);
    ~JumpDialog() override;

    // The window size for a map of columns x rows (both above 0).
    static Size JumpWindowSize(int columns, int rows);

    // After OK: the chosen point in map pixels.
    Point ChosenMapPoint() const { return chosen; }

    bool OnInitDialog() override;

    static constexpr unsigned kRedrawTimer = 1;
    static constexpr unsigned kRedrawMs = 1000;

protected:
    LRESULT OnPaint();
    void OnJumpTimer(unsigned id);
    void OnJumpLButtonDown(unsigned keys, Point client);
    LRESULT OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void RenderJumpMap();
    void ReleaseJumpBitmap();

    MapView* mapView;
    Point chosen;
    std::unique_ptr<MemDC> memDC;
    std::unique_ptr<Surface> bitmap;
};
