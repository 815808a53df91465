/*
 * Draws the moving parts of a combat animation straight onto a DC and removes them by copying back
 * pixels saved beforehand. A sprite saves its background once, at the start, and restores it
 * before each later frame; the shot trail saves the pixels of each segment just before drawing it
 * and restores the oldest first. Both have to be started before they are stepped, and stepping
 * until false is what clears the last picture. The arrow and shot geometry code saves no pixels.
 */
#include "mapview/Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

BackgroundBuffer::BackgroundBuffer(int width, int height) : bitmap(std::max(1, width), std::max(1, height))
{
    SelectBitmap(&bitmap);
}

void BackgroundBuffer::SaveBackground(DC& dc, const Rect& rect)
{
    savedRect = rect;
    // A rectangle larger than the bitmap is saved only in its top left part. RestoreBackground
    // takes the same minimum, so both copies cover the same pixels.
    Get()->BitBlt(0, 0, std::min(rect.Width(), bitmap.Width()), std::min(rect.Height(), bitmap.Height()), &dc,
                  rect.left, rect.top, SRCCOPY);
    saved = true;
}

void BackgroundBuffer::RestoreBackground(DC& dc)
{
    if (!saved) return;
    dc.BitBlt(savedRect.left, savedRect.top, std::min(savedRect.Width(), bitmap.Width()),
              std::min(savedRect.Height(), bitmap.Height()), Get(), 0, 0, SRCCOPY);
}

// --- Sprite ---------------------------------------------------------------------------

void Sprite::StartSprite(DC& dc, const Rect& dst, MaskedBitmap* pic, Point firstSource, int count, int loop)
{
    destination = dst;
    picture = pic;
    source = firstSource;
    firstSourceX = firstSource.x;
    frameCount = count;
    loopFrame = loop;
    frame = 0;
    background.SaveBackground(dc, destination);
}

bool Sprite::StepSprite(DC& dc)
{
    // Nothing is on the DC before frame 0. With 3 frames and no loop, three steps draw and return
    // true; the fourth finds frame at 3, restores, draws nothing and returns false. Later steps
    // leave the DC alone.
    if (frame >= 1 && frame <= frameCount) background.RestoreBackground(dc);
    return DrawSpriteFrame(dc);
}

bool Sprite::DrawSpriteFrame(DC& dc)
{
    // With 3 frames and loop frame 1 the frames run 0, 1, 2, 1, 2 and so on, and the result stays
    // true, so the caller has to end a looping sprite itself.
    if (frame >= frameCount && loopFrame >= 0) SetSpriteFrame(loopFrame);
    if (frame < frameCount) {
        if (picture) picture->DrawMasked(dc, destination, source);
        source.x += destination.Width();
    }
    ++frame;
    return frame <= frameCount;
}

void Sprite::SetSpriteFrame(int i)
{
    frame = i;
    // Computed from the first frame's x rather than from the current source, so any jump lands
    // right: first x 64, width 32 and frame 2 give 128.
    source.x = firstSourceX + i * destination.Width();
}

// --- ShotTrail ------------------------------------------------------------------------

namespace {

// The longest segment spans 12 pixels on either axis, and SegmentRect adds 2, so 14 holds the
// largest save-under. A change to that margin has to be made here too.
constexpr int kSaveSize = ShotTrail::kMaxWidth + 2;

int Sign(int v) { return (v > 0) - (v < 0); }

// The minor axis's share of a move along the major axis, toward the end.
int MinorShare(int minorDelta, int majorDelta, int along)
{
    if (majorDelta == 0) return 0;
    // The product is taken in long long so it cannot overflow int. Taking the magnitude drops the
    // sign of the major delta: minor -7, major 20, along 8 gives 56 / 20 = 2, returned as -2.
    const long long share = std::llabs(static_cast<long long>(minorDelta) * along / majorDelta);
    return Sign(minorDelta) * static_cast<int>(share);
}

}  // namespace

ShotTrail::ShotTrail()
    : pens{Pen(PS_SOLID, 1, RGB(245, 160, 0)), Pen(PS_SOLID, 1, RGB(245, 190, 0)), Pen(PS_SOLID, 1, RGB(245, 180, 0)),
           Pen(PS_SOLID, 1, RGB(245, 170, 0))}
{
    for (Surface& s : saves) s.Create(kSaveSize, kSaveSize);
}

void ShotTrail::StartShotTrail(int x0, int y0, int x1, int y1, int w)
{
    start = {x0, y0};
    end = {x1, y1};
    width = std::clamp(w, 2, kMaxWidth);
    // A tie counts as x major, so the minor delta is never the larger one and a segment is never
    // longer than width on either axis.
    xMajor = std::abs(x0 - x1) >= std::abs(y0 - y1);
    done = full = false;
    head = tail = 0;
}

Point ShotTrail::TrailSegmentStart(int i) const
{
    // Segments start two widths apart, leaving a gap as long as a segment. At width 6 along x they
    // cover 0 to 6, 12 to 18 and 24 to 30.
    const int along = 2 * width * i;
    const int dx = end.x - start.x, dy = end.y - start.y;
    if (xMajor) return {start.x + Sign(dx) * along, start.y + MinorShare(dy, dx, along)};
    return {start.x + MinorShare(dx, dy, along), start.y + Sign(dy) * along};
}

Point ShotTrail::TrailSegmentEnd(Point p) const
{
    const int dx = end.x - start.x, dy = end.y - start.y;
    if (xMajor) return {p.x + Sign(dx) * width, p.y + MinorShare(dy, dx, width)};
    return {p.x + MinorShare(dx, dy, width), p.y + Sign(dy) * width};
}

bool ShotTrail::IsBeforeEnd(Point p) const
{
    const int from = xMajor ? start.x : start.y, to = xMajor ? end.x : end.y, at = xMajor ? p.x : p.y;
    // Only the segment's start is tested, so the last segment may run past the target. A line of
    // no length gives false at once, and the trail ends without drawing.
    if (to > from) return at < to;
    if (to < from) return at > to;
    return false;
}

Rect ShotTrail::SegmentRect(int i) const
{
    const Point a = TrailSegmentStart(i), b = TrailSegmentEnd(a);
    // One pixel is added before the smaller coordinate and one after the larger, so the pixels at
    // both ends fall inside the saved area.
    const int left = std::min(a.x, b.x) - 1, top = std::min(a.y, b.y) - 1;
    return Rect(left, top, left + std::abs(b.x - a.x) + 2, top + std::abs(b.y - a.y) + 2);
}

bool ShotTrail::StepShotTrail(DC& dc)
{
    // Erasing comes before drawing because segments share four save slots: with head 4 and tail 0
    // the new segment needs slot 0, which must be copied back first. Once the end is reached, each
    // step erases one more segment until tail catches up with head.
    if ((full || done) && tail < head) {
        const Rect r = SegmentRect(tail);
        saveDC.SelectBitmap(&saves[tail % kSegments]);
        dc.BitBlt(r.left, r.top, r.Width(), r.Height(), saveDC.Get(), 0, 0, SRCCOPY);
        ++tail;
    }
    if (!done) {
        const Point a = TrailSegmentStart(head);
        if (IsBeforeEnd(a)) {
            const Rect r = SegmentRect(head);
            saveDC.SelectBitmap(&saves[head % kSegments]);
            saveDC->BitBlt(0, 0, r.Width(), r.Height(), &dc, r.left, r.top, SRCCOPY);
            const Pen old = dc.SelectObject(pens[head % kSegments]);
            dc.MoveTo(a);
            dc.LineTo(TrailSegmentEnd(a));
            dc.SelectObject(old);
            ++head;
        } else {
            done = true;
        }
    }
    full = head == tail + kSegments;
    return tail < head;
}

// --- ArrowPainter ---------------------------------------------------------------------

ArrowPainter::ArrowPainter(DC& target, const Pen& arrowPen, bool squashed) : dc(target), pen(arrowPen), squash(squashed)
{
    dc.SelectStockObject(HOLLOW_BRUSH);
}

Point ArrowPainter::Along(int x0, int y0, double u, double v) const
{
    // u runs along the shaft and v across it. The point is rotated at full height and only then
    // halved, so the arrow keeps its shape under the squash.
    double dy = u * sine + v * cosine;
    if (squash) dy /= 2;
    return {static_cast<int>(x0 + u * cosine - v * sine), static_cast<int>(y0 + dy)};
}

void ArrowPainter::DrawArrow(int x0, int y0, int x1, int y1, int head)
{
    const Pen old = dc.SelectObject(pen);
    // Doubling dy undoes the halving in Along, so the tip still meets the end point. From (0, 0)
    // to (30, 20) squashed, dy is 40 and length 50, and the tip comes out at (30, 40 / 2).
    const double dx = x1 - x0, dy = (y1 - y0) * (squash ? 2.0 : 1.0);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        const int r = 3 * head / 4, ry = squash ? r / 2 : r;
        dc.Ellipse(x0 - r, y0 - ry, x0 + r, y0 + ry);
        dc.SelectObject(old);
        return;
    }
    cosine = dx / length;
    sine = dy / length;
    const double h = head, half = head / 2;
    const double points[8][2] = {{0, half},          {length - h, half},    {length - h, h},  {length, 0},
                                 {length - h, -h},   {length - h, -half},   {0, -half},       {0, 0}};
    // The outline runs from the start to one side of the shaft, out to the barb, over the tip and
    // back along the mirrored side.
    dc.MoveTo(x0, y0);
    for (const auto& p : points) dc.LineTo(Along(x0, y0, p[0], p[1]));
    dc.SelectObject(old);
}

// --- shot geometry ----------------------------------------------------------------------

namespace {

// The coordinate on the other axis where the line from a to b meets `at` on this one.
int Interpolate(int a, int b, int otherA, int otherB, int at)
{
    // a and b must differ; ClipShotStart checks this before each call.
    return otherA + static_cast<int>(static_cast<long long>(otherB - otherA) * (at - a) / (b - a));
}

}  // namespace

Point ClipShotStart(Point start, Point end, const Rect& visible)
{
    Point p = start;
    if ((p.x < visible.left || p.x > visible.right) && end.x != p.x) {
        const int edge = p.x < visible.left ? visible.left : visible.right;
        p.y = Interpolate(p.x, end.x, p.y, end.y, edge);
        p.x = edge;
    }
    // This works on the point already moved across. From (-10, -30) to (30, 10) with left and top
    // at 0, the first step gives (0, -20) and this one (20, 0).
    if ((p.y < visible.top || p.y > visible.bottom) && end.y != p.y) {
        const int edge = p.y < visible.top ? visible.top : visible.bottom;
        p.x = Interpolate(p.y, end.y, p.x, end.x, edge);
        p.y = edge;
    }
    return p;
}

Point MuzzleOffset(Direction facing, Point p, int s)
{
    switch (facing.Value()) {
    case Direction::Up: return {p.x, p.y - 3 * s / 4};
    case Direction::UpRight: return {p.x + 3 * s / 4, p.y - s / 2};
    case Direction::DownRight: return {p.x + 3 * s / 4, p.y + s / 4};
    case Direction::Down: return {p.x, p.y + s / 2};
    case Direction::DownLeft: return {p.x - 3 * s / 4, p.y + s / 4};
    case Direction::UpLeft: return {p.x - 3 * s / 4, p.y - s / 2};
    default: return p;
    }
}

int PickImpactVariant(int kind, Random& random)
{
    const double r = random.RandomNext();
    // The minimum keeps a draw of exactly 1 in range. For kind 1 a draw of 0.7 gives 2 + 2 = 4;
    // any other kind is handled as kind 0 and gives 1.
    return kind == 1 ? 2 + std::min(2, static_cast<int>(r * 3)) : std::min(1, static_cast<int>(r * 2));
}

std::array<int, 3> PickOrderOfThree(Random& random)
{
    static constexpr std::array<int, 3> orders[6] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // A single draw picks the whole order: 0.5 gives index 3, which is 1, 2, 0.
    return orders[std::min(5, static_cast<int>(random.RandomNext() * 6))];
}
