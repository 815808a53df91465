#pragma once
// A child window that keeps a scroll position per axis in whole scroll units,
// drives its scroll bars and turns a position change into a cheap scroll of the
// retained picture through the virtual operations that the layers above
// override. It also scrolls by itself at the screen's edges (auto-scroll) and
// keeps a small table of mouse cursors.

#include "platform/core/Window.h"

class Cursor;

class ScrollWnd : public Window {
public:
    static constexpr unsigned kAutoScrollTimer = 1;
    static constexpr unsigned kAutoScrollMs = 50;

    ScrollWnd() = default;

    // The retained picture's hooks, in the order the layers above rely on:
    // move the picture, (the window system moves the screen), show the strip.
    virtual void ScrollSurfacesX(int pixels) { (void)pixels; }
    virtual void ScrollSurfacesY(int pixels) { (void)pixels; }
    virtual void PresentScrolledStripX(int pixels) { (void)pixels; }
    virtual void PresentScrolledStripY(int pixels) { (void)pixels; }
    virtual void RedrawAll() {}

    // Units are pixels per scroll unit (at least 1); a negative maximum is 0.
    void SetHScrollRange(int unit, int maximum);
    void SetVScrollRange(int unit, int maximum);
    void SetHScrollPos(int position);
    void SetVScrollPos(int position);
    // Store and show a position without touching the picture.
    void SetHScrollPosQuiet(int position);
    void SetVScrollPosQuiet(int position);
    void ScrollTo(int horizontal, int vertical);
    void ScrollLineDown();
    void ScrollLineUp();
    void ScrollLineRight();
    void ScrollLineLeft();

    void SetAutoScroll(bool on);
    void PauseAutoScroll(bool paused);
    void AutoScrollTick();
    bool IsAutoScroll() const { return autoScroll != 0; }
    bool IsAutoScrollPaused() const { return autoScrollPaused != 0; }
    void SetAlternativeScrolling(bool on) { alternativeScrolling = on ? 1 : 0; }
    bool IsAlternativeScrolling() const { return alternativeScrolling != 0; }

    void SetCursorEntry(int index, Cursor* cursor);
    Cursor* GetCursorEntry(int index) const;
    void SetCursorIndex(int index);
    int GetCursorIndex() const { return cursorIndex; }

    int GetHScrollPos() const { return hPos; }
    int GetVScrollPos() const { return vPos; }
    int GetHScrollUnit() const { return hUnit; }
    int GetVScrollUnit() const { return vUnit; }
    int GetHScrollMax() const { return hMax; }
    int GetVScrollMax() const { return vMax; }
    int GetHScrollPage() const { return hPage; }
    int GetVScrollPage() const { return vPage; }
    // The scroll offset in pixels: map pixel = client pixel + offset.
    Point ScrollOffset() const { return {hPos * hUnit, vPos * vUnit}; }

    bool PreCreateWindow(CreateParams& params) override;

protected:
    LRESULT OnCreate();
    void OnTimer(unsigned id);
    void OnVScroll(unsigned code, int thumb);
    void OnHScroll(unsigned code, int thumb);
    LRESULT OnSetCursor(WindowHandle window, unsigned hitTest, unsigned message);
    void OnSize(unsigned type, int width, int height);

private:
    void SetScrollPosition(bool vertical, int position);

    // Vertical axis.
    int vPos = 0;
    int vUnit = 1;
    int vMax = 0;
    int vPage = 0;
    // Horizontal axis.
    int hPos = 0;
    int hUnit = 1;
    int hMax = 0;
    int hPage = 0;

    unsigned char autoScroll = 0;
    unsigned char autoScrollPaused = 0;
    unsigned char alternativeScrolling = 0;

    Cursor* cursors[2] = {nullptr, nullptr};
    int cursorIndex = 0;

    DECLARE_MESSAGE_MAP()
};
