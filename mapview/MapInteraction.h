#pragma once
// The map window layer that turns mouse clicks into hexes and hands them to
// the main window through four callbacks, brings a hex into view (at once or
// one column or row at a time), switches the view mode around the view's
// centre or the hot spot, and holds the pictures of the 3D animations.

#include <memory>

#include "mapview/Callback.h"
#include "mapview/MapOverview.h"
#include "model/Lists.h"

class MapInteraction : public MapOverview {
public:
    explicit MapInteraction(const HexMap* map);
    ~MapInteraction() override;

    // Options the settings read and write.
    bool BeepOnError() const { return beepOnError != 0; }
    void SetBeepOnError(bool on) { beepOnError = on ? 1 : 0; }
    bool SmoothScroll() const { return smoothScroll != 0; }
    void SetSmoothScroll(bool on) { smoothScroll = on ? 1 : 0; }
    bool ButtonHeld() const { return buttonHeld != 0; }

    // The window owns the callbacks it is given.
    void SetLeftPressCallback(std::unique_ptr<Callback> c) { leftPress = std::move(c); }
    void SetDoubleClickCallback(std::unique_ptr<Callback> c) { doubleClick = std::move(c); }
    void SetRightPressCallback(std::unique_ptr<Callback> c) { rightPress = std::move(c); }
    void SetLeftReleaseCallback(std::unique_ptr<Callback> c) { leftRelease = std::move(c); }

    // Null until created, or when the file was missing or damaged.
    MaskedBitmap* FiringPicture() const;
    MaskedBitmap* ExplosionPicture() const;

    void ScrollToHex(int column, int row, bool centre);
    void ScrollPosToShowHex(int column, int row, int& horizontal, int& vertical) const;
    void JumpToMapPoint(Point mapPoint);
    void ChangeViewMode(int mode, bool keepViewCentre);
    void RedrawHexList(const PairList& hexes);
    void RedrawAroundHex(int column, int row);

    // The mouse handling, also for the layers above that see the clicks first.
    void OnMapLButtonDown(unsigned flags, Point p);
    void OnMapLButtonUp(unsigned flags, Point p);
    void OnMapLButtonDblClk(unsigned flags, Point p);
    void OnMapRButtonDown(unsigned flags, Point p);

    HexCoord HexAtClientPoint(Point p) const { return PixelToHex(p.x + ScrollOffsetX(), p.y + ScrollOffsetY()); }

protected:
    LRESULT OnCreate();

private:
    static void Run(const std::unique_ptr<Callback>& c)
    {
        if (c) c->Invoke();
    }

    unsigned char beepOnError = 1;
    unsigned char smoothScroll = 1;
    unsigned char buttonHeld = 0;
    std::unique_ptr<Callback> leftPress;
    std::unique_ptr<Callback> doubleClick;
    std::unique_ptr<Callback> rightPress;
    std::unique_ptr<Callback> leftRelease;
    std::unique_ptr<MaskedBitmap> explosions100;
    std::unique_ptr<MaskedBitmap> explosions50;
    std::unique_ptr<MaskedBitmap> firing100;
    std::unique_ptr<MaskedBitmap> firing50;

    DECLARE_MESSAGE_MAP()
};
