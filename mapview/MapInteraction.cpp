/*
 * Turns mouse presses and releases into hexes by adding the scroll offset to the client point,
 * stores the result as hot spot or last clicked hex, and then runs the matching callback, which
 * can read it from the window. Scrolling works in whole columns and rows: a target position is
 * computed first, then reached in one jump or unit by unit. View changes and redraws are handed to
 * the layers below.
 */
#include "mapview/MapInteraction.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(MapInteraction, MapOverview)
    ON_WM_CREATE(OnCreate)
    ON_WM_LBUTTONDOWN(OnMapLButtonDown)
    ON_WM_LBUTTONUP(OnMapLButtonUp)
    ON_WM_LBUTTONDBLCLK(OnMapLButtonDblClk)
    ON_WM_RBUTTONDOWN(OnMapRButtonDown)
END_MESSAGE_MAP()

MapInteraction::MapInteraction(const HexMap* map) : MapOverview(map) {}

MapInteraction::~MapInteraction() = default;

LRESULT MapInteraction::OnCreate()
{
    // A picture that fails to load leaves its pointer null and does not fail creation; only the
    // base's -1 does.
    if (MapOverview::OnCreate() == -1) return -1;
    explosions100 = LoadMapPicture("3DExplosions100.bmp");
    explosions50 = LoadMapPicture("3DExplosions50.bmp");
    firing100 = LoadMapPicture("3DFiring100.bmp");
    firing50 = LoadMapPicture("3DFiring50.bmp");
    return 0;
}

// The 2D zoom-out view shows no animation, so only view 3 takes the small pictures.
MaskedBitmap* MapInteraction::FiringPicture() const { return (GetViewMode() == 3 ? firing50 : firing100).get(); }

MaskedBitmap* MapInteraction::ExplosionPicture() const
{
    return (GetViewMode() == 3 ? explosions50 : explosions100).get();
}

void MapInteraction::OnMapLButtonDown(unsigned, Point p)
{
    buttonHeld = 1;
    const HexCoord hex = HexAtClientPoint(p);
    if (hex != HotSpot()) SetHotSpot(hex.column, hex.row);
    Run(leftPress);
}

void MapInteraction::OnMapLButtonUp(unsigned, Point p)
{
    const HexCoord hex = HexAtClientPoint(p);
    SetLastClickedHex(hex.column, hex.row);
    // With the hot spot on (5, 7), a release over (5, 7) is a plain click and one over (6, 7) a
    // drag. The flag is cleared before the callback, so ButtonHeld() is false inside it.
    const bool drag = buttonHeld && hex != HotSpot();
    buttonHeld = 0;
    if (drag) Run(leftRelease);
}

void MapInteraction::OnMapLButtonDblClk(unsigned, Point)
{
    // Windows sends this message in place of the second button press, so the flag is set here too
    // for the release that follows.
    buttonHeld = 1;
    Run(doubleClick);
}

void MapInteraction::OnMapRButtonDown(unsigned, Point p)
{
    const HexCoord hex = HexAtClientPoint(p);
    SetLastClickedHex(hex.column, hex.row);
    Run(rightPress);
}

void MapInteraction::ScrollPosToShowHex(int column, int row, int& horizontal, int& vertical) const
{
    int vc = 0, vr = 0;
    VisibleHexCounts(vc, vr);
    // Keeps the target in the middle half of the view. With n = 20 and pos = 10, targets 15 to 25
    // leave the position alone, 12 gives 7 and 30 gives 15.
    auto axis = [](int target, int pos, int n, int maximum) {
        int result = pos;
        if (target < pos + n / 4) result = target - n / 4;
        if (target > pos + 3 * n / 4) result = target - 3 * n / 4;
        return std::clamp(result, 0, std::max(0, maximum));
    };
    horizontal = axis(column, GetHScrollPos(), vc, GetHScrollMax());
    vertical = axis(row, GetVScrollPos(), vr, GetVScrollMax());
}

void MapInteraction::ScrollToHex(int column, int row, bool centre)
{
    int h = 0, v = 0;
    if (centre)
        CenteredScrollPos(column, row, h, v);
    else
        ScrollPosToShowHex(column, row, h, v);
    if (!smoothScroll) {
        ScrollTo(h, v);
        return;
    }
    // One unit a step, so that each step is a line scroll that moves the picture.
    while (GetHScrollPos() != h) {
        const int before = GetHScrollPos();
        ScrollTo(before + (h > before ? 1 : -1), GetVScrollPos());
        // Without this exit a position that can move no further would keep the loop running for
        // ever.
        if (GetHScrollPos() == before) break;
    }
    while (GetVScrollPos() != v) {
        const int before = GetVScrollPos();
        ScrollTo(GetHScrollPos(), before + (v > before ? 1 : -1));
        if (GetVScrollPos() == before) break;
    }
}

void MapInteraction::JumpToMapPoint(Point mapPoint)
{
    const HexCoord hex = PixelToHex(mapPoint.x, mapPoint.y);
    int h = 0, v = 0;
    CenteredScrollPos(hex.column, hex.row, h, v);
    ScrollTo(h, v);
    SetHotSpot(hex.column, hex.row);
}

void MapInteraction::ChangeViewMode(int mode, bool keepViewCentre)
{
    if (keepViewCentre) {
        int vc = 0, vr = 0;
        VisibleHexCounts(vc, vr);
        // The centre is read in the old mode, and SetViewMode takes off half the new mode's count.
        // Position 10 with 20 columns visible gives column 20; if the new mode shows 40, the view
        // starts at 0.
        SetViewMode(mode, GetHScrollPos() + vc / 2, GetVScrollPos() + vr / 2);
    } else {
        SetViewMode(mode, HotSpot().column, HotSpot().row);
    }
}

void MapInteraction::RedrawHexList(const PairList& hexes)
{
    for (const PairList::Node* n = hexes.Head(); n; n = n->next) RedrawHex(n->value.x, n->value.y);
}

void MapInteraction::RedrawAroundHex(int column, int row) { RedrawHexArea(column, row, false); }
