/*
 * Plays combat animations as blocking loops that step sprites and a shot trail on the composed
 * surface, present the client area and sleep. The public methods choose the place, the picture
 * strip and the timing. Single explosions share PlayExplosion, while shots and barrages run loops
 * of their own. Positions are in map pixels, taken from the hex centre or a corner of the counter
 * top. The three sprites and the trail are members reused by each animation, so two cannot
 * overlap. A played animation ends by repainting the area it touched.
 */
#include "mapview/MapAnimation.h"

#include <algorithm>

#include "ai/GameState.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "platform/core/Application.h"

namespace {

// Guards the index into CounterTopPoints, which has six entries.
bool IsCorner(Direction d) { return DirectionIndex(d) < 6; }

Rect Union(const Rect& a, const Rect& b)
{
    return Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
}

}  // namespace

MapAnimation::MapAnimation(GameState* g) : MapCounters(g) {}

Rect MapAnimation::CellRectAt(Point c) const
{
    const int s = AnimationCellSize();
    return Rect(c.x - s / 2, c.y - s / 2, c.x - s / 2 + s, c.y - s / 2 + s);
}

Point MapAnimation::ShotStartPoint(int column, int row) const
{
    const Direction d = Game()->fireDisplayFirerPosition;
    if (Is3DView() && IsCorner(d)) return CounterTopPoints(column, row)[static_cast<std::size_t>(DirectionIndex(d))];
    return {HexCenterX(column, row), HexCenterY(column, row)};
}

Point MapAnimation::ShotEndPoint(int column, int row) const
{
    const Direction d = Game()->fireDisplayTargetPosition;
    if (Is3DView() && IsCorner(d)) {
        const Point p = CounterTopPoints(column, row)[static_cast<std::size_t>(DirectionIndex(d))];
        // The hit is raised by a quarter cell above the counter corner: 8 pixels in the normal
        // view, 4 when zoomed out.
        return {p.x, p.y - AnimationCellSize() / 4};
    }
    return {HexCenterX(column, row), HexCenterY(column, row)};
}

bool MapAnimation::ShotVisible(const Unit& firing, int column, int row) const
{
    // A unit without a type has no nation to derive a side from, so its shot counts as visible.
    if (!firing.type) return true;
    const int other = OtherSide(SideOfNation(firing.type->nation));
    return !Game()->HasFogOfWar(other) || Game()->IsHexSpottedBy(column, row, -1);
}

void MapAnimation::RepaintAfterAnimation(Rect bounds)
{
    // Painting takes map pixels but presenting takes client pixels, so the scroll offset is
    // subtracted between the two calls.
    PaintMapRect(bounds, false);
    const Point o = ScrollOffset();
    bounds.OffsetRect(-o.x, -o.y);
    PresentRect(bounds);
}

void MapAnimation::AnimateShot(const Unit& firing, int fc, int fr, int tc, int tr)
{
    MaskedBitmap* picture = FiringPicture();
    if (!Is3DView() || !picture || !ShotVisible(firing, fc, fr)) {
        // A shot that is not shown still takes its time: 20 sleeps of 100 ms, two seconds.
        for (int i = 0; i < 20; ++i) Sleep(100);
        return;
    }
    const int s = ScaleForView(32);
    // The firing sheet has one row per facing, so the facing index selects the vertical offset.
    const Point source(0, s * DirectionIndex(firing.facing));
    // The flash sits at the hex centre unless the unit stands at one of the six corners; then it
    // moves from that corner toward the muzzle for the unit's facing.
    Point flash(HexCenterX(fc, fr), HexCenterY(fc, fr));
    if (firing.position.Value() != Direction::None && IsCorner(firing.position))
        flash = MuzzleOffset(firing.facing, CounterTopPoints(fc, fr)[static_cast<std::size_t>(DirectionIndex(firing.position))],
                             AnimationCellSize());
    const Rect flashRect(flash.x - s / 2, flash.y - s / 2, flash.x - s / 2 + s, flash.y - s / 2 + s);
    const Point end = ShotEndPoint(tc, tr);
    const Point start = ClipShotStart(ShotStartPoint(fc, fr), end, ClientMapRect());
    const int width = ScaleForView(12);
    trail.StartShotTrail(start.x, start.y, end.x, end.y, width);
    {
        SurfaceDC dc(*this, false);
        sprites[0].StartSprite(dc, flashRect, picture, source, kFlashFrames, -1);
        // Flash and trail advance together for eight steps, 400 ms in all, one step more than the
        // flash has frames. The next loop carries the trail on alone until it reports its end.
        for (int i = 0; i < 8; ++i) {
            sprites[0].StepSprite(dc);
            trail.StepShotTrail(dc);
            PresentClientArea();
            Sleep(kShotStepMs);
        }
        bool more = true;
        while (more) {
            more = trail.StepShotTrail(dc);
            PresentClientArea();
            Sleep(kShotStepMs);
        }
    }
    // The trail is wider than the line between its end points, so the repaint area grows by its
    // greatest width and two pixels.
    const int grow = ShotTrail::kMaxWidth + 2;
    const Rect line(std::min(start.x, end.x) - grow, std::min(start.y, end.y) - grow, std::max(start.x, end.x) + grow,
                    std::max(start.y, end.y) + grow);
    RepaintAfterAnimation(Union(flashRect, line));
}

void MapAnimation::AnimateImpact(const Unit& firing, int tc, int tr)
{
    if (!Is3DView()) return;
    if (firing.type && firing.type->HasFlag(OobFlagIndirectFire))
        AnimateBarrage(tc, tr);
    else
        AnimateSingleImpact(firing.type, tc, tr, Game()->fireDisplayTargetPosition);
}

// Callers check ExplosionPicture() first. The loop makes 13 steps for 12 frames, and dc goes out
// of scope before the repaint.
void MapAnimation::PlayExplosion(const Rect& destination, Point source)
{
    MaskedBitmap* picture = ExplosionPicture();
    {
        SurfaceDC dc(*this, false);
        sprites[0].StartSprite(dc, destination, picture, source, kExplosionFrames, -1);
        for (int i = 0; i <= kExplosionFrames; ++i) {
            sprites[0].StepSprite(dc);
            PresentClientArea();
            Sleep(kExplosionStepMs);
        }
    }
    RepaintAfterAnimation(destination);
}

void MapAnimation::AnimateSingleImpact(const OobUnit* entry, int tc, int tr, Direction atTarget)
{
    if (!ExplosionPicture()) return;
    Point p(HexCenterX(tc, tr), HexCenterY(tc, tr));
    if (IsCorner(atTarget)) p = CounterTopPoints(tc, tr)[static_cast<std::size_t>(DirectionIndex(atTarget))];
    p.y -= AnimationCellSize() / 4;
    int kind = 0;
    if (entry) {
        const int c = entry->unitClass;
        // Units from ClassARM to ClassAT and ClassMOR choose from variant group 1; others, and a
        // missing entry, from group 0.
        kind = (c >= ClassARM && c <= ClassAT) || c == ClassMOR ? 1 : 0;
    }
    Random random;  // its own: the battle's generator must not move
    const int v = PickImpactVariant(kind, random);
    // A strip is one sheet row of 12 cells. Variant 1 gives cell 60, which SheetCellPoint turns
    // into column 0 of row 5.
    PlayExplosion(CellRectAt(p), SheetCellPoint(12 * (v + 4)));
}

void MapAnimation::AnimateBarrage(int column, int row)
{
    MaskedBitmap* picture = ExplosionPicture();
    if (!picture) return;
    const int s = AnimationCellSize(), q = HalfColumnPitch() / 2, k = GetViewMode() == kView3DNormal ? 10 : 5;
    // Two explosions go to the upper left and upper right and one to the middle. In 3D normal q is
    // 19, a is 20 and b is 0.
    const int a = HalfHexHeight() / 2 + k, b = HalfHexHeight() / 2 - k;
    const int x = HexCenterX(column, row) - s / 2, y = HexCenterY(column, row) - s / 2;
    const Point places[3] = {Point(x - q, y - a), Point(x + q, y - a), Point(x, y + b)};
    Random placeRandom;
    const std::array<int, 3> placeOrder = PickOrderOfThree(placeRandom);
    Random stripRandom;
    const std::array<int, 3> stripOrder = PickOrderOfThree(stripRandom);
    Rect bounds;
    {
        SurfaceDC dc(*this, false);
        // All three keep the map under them before any frame is drawn.
        for (int i = 0; i < 3; ++i) {
            const Point at = places[placeOrder[static_cast<std::size_t>(i)]];
            const Rect r(at.x, at.y, at.x + s, at.y + s);
            // The first rectangle replaces the empty one; a union with the default Rect could
            // stretch the area to the origin.
            bounds = i == 0 ? r : Union(bounds, r);
            sprites[i].StartSprite(dc, r, picture, SheetCellPoint(12 * (1 + stripOrder[static_cast<std::size_t>(i)])),
                                   kExplosionFrames, -1);
        }
        auto block = [&](int steps, int first, int last, bool pause) {
            for (int n = 0; n < steps; ++n) {
                for (int i = first; i <= last; ++i) sprites[i].StepSprite(dc);
                PresentClientArea();
                if (pause) Sleep(kExplosionStepMs);
            }
        };
        // The explosions start four steps apart, and each sprite gets 13 steps as in
        // PlayExplosion: the first has 4 + 4 + 4 + 1. The single closing steps do not sleep, so
        // the barrage lasts 20 pauses, or two seconds.
        block(4, 0, 0, true);
        block(4, 0, 1, true);
        block(4, 0, 2, true);
        block(1, 0, 0, false);
        block(4, 1, 2, true);
        block(1, 1, 1, false);
        block(4, 2, 2, true);
        block(1, 2, 2, false);
    }
    RepaintAfterAnimation(bounds);
}

void MapAnimation::AnimateExplosion(int stripCell, int column, int row, Direction d)
{
    if (!ExplosionPicture()) return;
    Point p(HexCenterX(column, row), HexCenterY(column, row));
    const int px = HalfColumnPitch(), h = HalfHexHeight();
    // Moves the explosion from the centre to the middle of the given hex side; any other direction
    // leaves it at the centre.
    switch (d.Value()) {
    case Direction::Up: p.y -= h; break;
    case Direction::UpRight: p.x += px, p.y -= h / 2; break;
    case Direction::DownRight: p.x += px, p.y += h / 2; break;
    case Direction::Down: p.y += h; break;
    case Direction::DownLeft: p.x -= px, p.y += h / 2; break;
    case Direction::UpLeft: p.x -= px, p.y -= h / 2; break;
    default: break;
    }
    PlayExplosion(CellRectAt(p), SheetCellPoint(stripCell));
}
