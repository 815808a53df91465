#pragma once
// The drawing helpers of the map's combat animations and order arrows: a
// framed sprite that keeps the picture under it, the travelling shot trail
// with its save-unders, and the arrow of a computer-opponent order. They draw
// through whatever DC they are given, so each step can be presented at once.

#include <array>

#include "mapview/DrawingHelpers.h"
#include "model/HexGeometry.h"
#include "model/Random.h"

// The pixels under a sprite, kept in a memory DC of a fixed size.
class BackgroundBuffer : public MemDC {
public:
    BackgroundBuffer(int width, int height);
    ~BackgroundBuffer() { DestroyMemDC(); }
    void SaveBackground(DC& dc, const Rect& rect);
    // Puts the saved pixels back; nothing when none were saved.
    void RestoreBackground(DC& dc);
    bool IsSaved() const { return saved; }

private:
    Surface bitmap;
    Rect savedRect;
    bool saved = false;
};

// Frames side by side in one row of a picture, drawn one per step.
class Sprite {
public:
    explicit Sprite(int bufferSize = 32) : background(bufferSize, bufferSize) {}

    // The picture is not owned. A loop frame of -1 plays the frames once.
    void StartSprite(DC& dc, const Rect& destination, MaskedBitmap* picture, Point firstSource, int frameCount,
                     int loopFrame);
    // Restores the background under a shown frame and draws the next one;
    // false once every frame has been shown (that step only restores).
    bool StepSprite(DC& dc);
    bool DrawSpriteFrame(DC& dc);
    void SetSpriteFrame(int frame);
    void RestoreBackground(DC& dc) { background.RestoreBackground(dc); }
    int CurrentFrame() const { return frame; }
    const Rect& Destination() const { return destination; }

private:
    MaskedBitmap* picture = nullptr;
    int frame = 0;
    int frameCount = 0;
    Point source;
    int loopFrame = -1;
    int firstSourceX = 0;
    Rect destination;
    BackgroundBuffer background;
};

// Up to four short segments of alternating shades that travel from the
// firing hex to the target, each erased from its save-under as the trail moves on.
class ShotTrail {
public:
    static constexpr int kMaxWidth = 12;
    static constexpr int kSegments = 4;

    ShotTrail();
    // A width below 2 is taken as 2: narrower segments would overlap their
    // neighbours' save-unders, and none would never reach the end.
    void StartShotTrail(int x0, int y0, int x1, int y1, int width);
    Point TrailSegmentStart(int i) const;
    Point TrailSegmentEnd(Point start) const;
    bool IsBeforeEnd(Point p) const;
    // One step: erase the oldest segment when four are shown or the end is
    // reached, then draw the next one. False when nothing is left to erase.
    bool StepShotTrail(DC& dc);
    int Head() const { return head; }
    int Tail() const { return tail; }
    bool IsDone() const { return done; }

private:
    Rect SegmentRect(int i) const;

    Point start, end;
    int width = kMaxWidth;
    Surface saves[kSegments];
    MemDC saveDC;  // after the bitmaps it selects, so that it goes first
    Pen pens[kSegments];
    bool xMajor = true;
    bool done = false;
    bool full = false;
    int head = 0;
    int tail = 0;
};

// Arrows from one hex to another, squashed to half height in the 3D views.
class ArrowPainter {
public:
    ArrowPainter(DC& dc, const Pen& pen, bool squash);
    // An arrow with a head of the given size; a circle when both ends are one point.
    void DrawArrow(int x0, int y0, int x1, int y1, int head);

private:
    Point Along(int x0, int y0, double u, double v) const;

    DC& dc;
    Pen pen;
    bool squash;
    double cosine = 1;
    double sine = 0;
};

// Where a shot's trail starts: a start outside the visible map rectangle moves
// along the line toward the end onto the rectangle's edge, first across, then
// up or down. On an axis along which the line does not move the start stays.
Point ClipShotStart(Point start, Point end, const Rect& visible);
// The muzzle of a unit from the counter corner it faces; cellSize is the
// animation cell size of the view. Another value than the six directions leaves the point.
Point MuzzleOffset(Direction facing, Point corner, int cellSize);
// The explosion strip variant of an impact kind: 0 or 1 for kind 0, 2, 3 or 4
// for kind 1, uniformly, from the animation's own generator.
int PickImpactVariant(int kind, Random& random);
// One of the six orders of 0, 1 and 2, each as likely.
std::array<int, 3> PickOrderOfThree(Random& random);
