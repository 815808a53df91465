/*
 * Runs sprites, shot trails and arrows on in-memory surfaces and reads the pixels back, then
 * checks the geometry and random picks behind shots. The animations follow one pattern: a start
 * call sets them up, and a step call is repeated until it returns false, by which time the
 * background must be back. The tests therefore copy the target before drawing, or fill it with one
 * colour, and compare at the end. Frame colours and line colours tell which frame or segment is on
 * show.
 */
#include "mapview/Sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr Colour kKey = RGB(255, 0, 255);
constexpr Colour kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Masks off the bits outside the colour, so that two pixels of the same colour compare equal.
Colour At(const Surface& s, int x, int y) { return s.GetPixel(x, y) & kColourMask; }

// Walks the size of a, so b must be at least as large.
bool SamePixels(const Surface& a, const Surface& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (At(a, x, y) != At(b, x, y)) return false;
    return true;
}

Surface Copy(const Surface& s)
{
    Surface c(s.Width(), s.Height());
    c.Blit(Rect(0, 0, s.Width(), s.Height()), s, Point(0, 0));
    return c;
}

// A background that shows where anything was left behind.
Surface Patterned(int w, int h)
{
    Surface s(w, h);
    // Because 5 and 7 are odd, the remainders repeat only after 256 pixels, so each pixel of a 40
    // x 40 surface has its own colour and a shifted background shows too.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, RGB(x * 5 % 256, y * 7 % 256, 100));
    return s;
}

// Frames of 8 x 8 side by side, each a colour of its own, with a transparent left column.
std::unique_ptr<MaskedBitmap> Frames(int count)
{
    Surface strip(8 * count, 8);
    // The red value tells which frame a pixel came from: frame 3 gives 20 + 10 * 3 = 50.
    for (int f = 0; f < count; ++f)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) strip.SetPixel(8 * f + x, y, x == 0 ? kKey : RGB(20 + 10 * f, 0, 0));
    return MaskedBitmap::MaskedBitmapFromHandle(std::move(strip));
}

TEST(Sprite, TwelveFramesTakeThirteenStepsAndLeaveTheBackground)
{
    Surface target = Patterned(40, 40);
    const Surface original = Copy(target);
    DC dc(&target);
    auto picture = Frames(12);
    Sprite sprite;
    // Twelve frames and no loop frame (-1): step n shows frame n - 1.
    sprite.StartSprite(dc, Rect(10, 10, 18, 18), picture.get(), Point(0, 0), 12, -1);
    for (int step = 1; step <= 12; ++step) {
        ASSERT_TRUE(sprite.StepSprite(dc)) << step;
        EXPECT_EQ(At(target, 14, 14), RGB(20 + 10 * (step - 1), 0, 0)) << step;
        // The transparent column shows the background, not an earlier frame.
        EXPECT_EQ(At(target, 10, 14), At(original, 10, 14)) << step;
    }
    // The thirteenth step has no frame left, so it restores the background and returns false. One
    // more step must change nothing.
    EXPECT_FALSE(sprite.StepSprite(dc));
    EXPECT_TRUE(SamePixels(target, original));
    EXPECT_FALSE(sprite.StepSprite(dc));
    EXPECT_TRUE(SamePixels(target, original));
}

TEST(Sprite, ALoopFramePlaysOnAndAMissingPictureDrawsNothing)
{
    Surface target = Patterned(40, 40);
    DC dc(&target);
    auto picture = Frames(4);
    Sprite sprite;
    sprite.StartSprite(dc, Rect(0, 0, 8, 8), picture.get(), Point(0, 0), 4, 2);
    // After frame 3, the last of four, play returns to loop frame 2 and goes on without ever
    // ending.
    const int shown[] = {0, 1, 2, 3, 2, 3, 2, 3};
    for (int f : shown) {
        ASSERT_TRUE(sprite.StepSprite(dc));
        EXPECT_EQ(At(target, 4, 4), RGB(20 + 10 * f, 0, 0));
    }
    const Surface original = Copy(target);
    Sprite blank;
    // A null picture still uses up its three frames, so the timing of an animation does not depend
    // on its picture.
    blank.StartSprite(dc, Rect(20, 20, 28, 28), nullptr, Point(0, 0), 3, -1);
    int steps = 0;
    while (blank.StepSprite(dc)) ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(SamePixels(target, original));
}

// Counts the pixels of row y with red 245 and blue 0; green is not looked at. The columns are
// added in rising order, so back() is the rightmost one.
int OrangeColumns(const Surface& s, int y, std::vector<int>* columns = nullptr)
{
    int n = 0;
    for (int x = 0; x < s.Width(); ++x) {
        const Colour c = At(s, x, y);
        if (GetRValue(c) != 245 || GetBValue(c) != 0) continue;
        ++n;
        if (columns) columns->push_back(x);
    }
    return n;
}

TEST(ShotTrail, SegmentsTravelToTheEndAndAreErased)
{
    Surface target(200, 60);
    target.Fill(kWhite);
    DC dc(&target);
    ShotTrail trail;
    trail.StartShotTrail(10, 30, 110, 30, 12);
    // Segments of 12 pixels are followed by gaps of 12, so the starts lie 24 apart.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(trail.TrailSegmentStart(i), Point(10 + 24 * i, 30)) << i;
    // The x where each segment begins, in order of appearance. The newest segment is the
    // rightmost, and its 12 pixels end at start + 11, hence back() - 11.
    std::vector<int> drawnStarts;
    int steps = 0, mostShown = 0;
    while (trail.StepShotTrail(dc)) {
        ++steps;
        mostShown = std::max(mostShown, trail.Head() - trail.Tail());
        std::vector<int> columns;
        OrangeColumns(target, 30, &columns);
        // Each shown segment is 12 pixels of its line (a line leaves out its last point).
        EXPECT_EQ(static_cast<int>(columns.size()), 12 * (trail.Head() - trail.Tail())) << steps;
        if (!columns.empty() && std::find(drawnStarts.begin(), drawnStarts.end(), columns.back() - 11) == drawnStarts.end())
            drawnStarts.push_back(columns.back() - 11);
        ASSERT_LT(steps, 100);
    }
    // The last segment starts at 106, still before the end at 110, and is drawn at full length to
    // 117. The next start would be 130, which is past the end.
    EXPECT_EQ(drawnStarts, (std::vector<int>{10, 34, 58, 82, 106}));
    EXPECT_EQ(mostShown, 4);
    // Eight steps return true; the ninth erases what is left and returns false.
    EXPECT_EQ(steps + 1, 9);
    EXPECT_EQ(OrangeColumns(target, 30), 0);
    EXPECT_TRUE(trail.IsDone());
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) ASSERT_EQ(At(target, x, y), kWhite) << x << "," << y;
}

TEST(ShotTrail, MinorAxisFollowsTheLineAndNoTrailHangs)
{
    ShotTrail trail;
    // A steep shot up and to the left: y is the major axis.
    trail.StartShotTrail(100, 100, 70, 0, 12);
    // Along y the shot covers 100 pixels, along x 30. At 24 pixels along y the x offset is 30 * 24
    // / 100 = 7, and for the 12 pixels of a segment it is 30 * 12 / 100 = 3, fractions dropped.
    EXPECT_EQ(trail.TrailSegmentStart(1), Point(93, 76));
    EXPECT_EQ(trail.TrailSegmentEnd(Point(93, 76)), Point(90, 64));
    // Just the major axis counts: the shot ends at y = 0, so y = 1 is before the end although x is
    // far from 70.
    EXPECT_TRUE(trail.IsBeforeEnd(Point(0, 1)));
    EXPECT_FALSE(trail.IsBeforeEnd(Point(0, 0)));

    Surface target(120, 120);
    target.Fill(kWhite);
    const Surface original = Copy(target);
    DC dc(&target);
    // A trail of no length draws nothing and is done at once.
    trail.StartShotTrail(50, 50, 50, 50, 12);
    EXPECT_FALSE(trail.StepShotTrail(dc));
    EXPECT_TRUE(trail.IsDone());
    EXPECT_TRUE(SamePixels(target, original));
    // Widths beyond the range still travel, and leave nothing behind.
    for (int width : {0, -5, 40}) {
        // Starts the trail object again after an earlier run has finished, so the start has to
        // reset the done state.
        trail.StartShotTrail(5, 60, 115, 40, width);
        int steps = 0;
        while (trail.StepShotTrail(dc)) ASSERT_LT(++steps, 200) << width;
        EXPECT_TRUE(SamePixels(target, original)) << width;
    }
}

TEST(ArrowPainter, ArrowsAndCircles)
{
    Surface target(100, 100);
    target.Fill(kWhite);
    DC dc(&target);
    const Pen before = dc.GetCurrentPen();
    {
        // The braces end the painter's life before the pens are compared, since the painter puts
        // the old pen back when it is destroyed.
        ArrowPainter painter(dc, Pen(PS_SOLID, 1, kBlack), false);
        // A head of 8 puts its corners 8 back from the tip and 8 to each side, at (62, 42) and
        // (62, 58). The shaft's sides run 4 from the axis, at y 46 and 54.
        painter.DrawArrow(10, 50, 70, 50, 8);
    }
    EXPECT_EQ(dc.GetCurrentPen(), before);
    // Tip, the two head corners and the shaft's sides; hollow inside.
    for (const Point p : {Point(70, 50), Point(62, 58), Point(62, 42), Point(30, 54), Point(30, 46), Point(10, 50)})
        EXPECT_EQ(At(target, p.x, p.y), kBlack) << p.x << "," << p.y;
    EXPECT_EQ(At(target, 40, 50), kWhite);

    // Equal ends: a circle of three quarters of the head, squashed to half height in 3D.
    target.Fill(kWhite);
    // Finds the first and last black pixel of one row or column. A line without black gives (1000,
    // -1), which fails the range checks that follow.
    auto extent = [&](bool rows, int line) {
        int lo = 1000, hi = -1;
        for (int i = 0; i < 100; ++i)
            if (At(target, rows ? i : line, rows ? line : i) == kBlack) lo = std::min(lo, i), hi = std::max(hi, i);
        return std::pair<int, int>(lo, hi);
    };
    // Three quarters of 8 is a radius of 6, so the circle spans 44 to 56. In 3D the height halves
    // to a radius of 3, 47 to 53.
    ArrowPainter(dc, Pen(PS_SOLID, 1, kBlack), false).DrawArrow(50, 50, 50, 50, 8);
    EXPECT_EQ(At(target, 50, 50), kWhite);
    auto [left, right] = extent(true, 50);
    EXPECT_NEAR(left, 44, 1);
    EXPECT_NEAR(right, 56, 1);
    target.Fill(kWhite);
    ArrowPainter(dc, Pen(PS_SOLID, 1, kBlack), true).DrawArrow(50, 50, 50, 50, 8);
    auto [top, bottom] = extent(false, 50);
    EXPECT_NEAR(top, 47, 1);
    EXPECT_NEAR(bottom, 53, 1);

    // Squashed: the arrow still ends at its end point, its head half as tall.
    target.Fill(kWhite);
    // The head reaches back 8 / 2 = 4 pixels, from y 40 to 36, but keeps its full 8 pixels to each
    // side.
    ArrowPainter(dc, Pen(PS_SOLID, 1, kBlack), true).DrawArrow(50, 10, 50, 40, 8);
    for (const Point p : {Point(50, 40), Point(42, 36), Point(58, 36)})
        EXPECT_EQ(At(target, p.x, p.y), kBlack) << p.x << "," << p.y;
}

TEST(ShotGeometry, TheTrailStartsOnTheVisibleMap)
{
    const Rect visible(100, 50, 400, 250);
    // A start outside the view slides along the line to the edge. From (0, 100) to (200, 200) the
    // line climbs 1 for every 2 across, so at the left edge x = 100 it is at y = 150.
    struct Case {
        Point start, end, want;
    } cases[] = {
        {{200, 100}, {300, 200}, {200, 100}},  // inside
        {{0, 100}, {200, 200}, {100, 150}},    // left: onto the left edge
        {{500, 150}, {300, 50}, {400, 100}},   // right
        {{200, 0}, {300, 100}, {250, 50}},     // above: onto the top edge
        {{0, 0}, {200, 100}, {100, 50}},       // beyond a corner: across, then down
        {{150, 300}, {150, 100}, {150, 250}},  // straight up from below
        // No move along an axis: the start stays on it.
        {{50, 100}, {50, 200}, {50, 100}},
        {{200, 10}, {300, 10}, {200, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipShotStart(c.start, c.end, visible), c.want) << c.start.x << "," << c.start.y;
}

TEST(ShotGeometry, MuzzlesAndRandomPicks)
{
    const Point p(100, 100);
    // The offset scales with the last argument: Down Right is (24, 8) at 32, and its mirror Down
    // Left is (-12, 4) at 16.
    EXPECT_EQ(MuzzleOffset(Direction::Up, p, 32), Point(100, 76));
    EXPECT_EQ(MuzzleOffset(Direction::UpRight, p, 32), Point(124, 84));
    EXPECT_EQ(MuzzleOffset(Direction::DownRight, p, 32), Point(124, 108));
    EXPECT_EQ(MuzzleOffset(Direction::Down, p, 32), Point(100, 116));
    EXPECT_EQ(MuzzleOffset(Direction::DownLeft, p, 16), Point(88, 104));
    EXPECT_EQ(MuzzleOffset(Direction::UpLeft, p, 16), Point(88, 92));
    EXPECT_EQ(MuzzleOffset(Direction::None, p, 32), p);

    // The fixed seed gives the same picks on each run, so the counts below cannot fail by chance.
    Random random = Random::RandomFromSeed(51);
    std::vector<int> seen0(5), seen1(5), orders(6);
    for (int i = 0; i < 300; ++i) {
        // at() throws on an index outside the five variants instead of writing past the vector.
        ++seen0.at(static_cast<std::size_t>(PickImpactVariant(0, random)));
        ++seen1.at(static_cast<std::size_t>(PickImpactVariant(1, random)));
        const std::array<int, 3> o = PickOrderOfThree(random);
        ASSERT_EQ(o[0] + o[1] + o[2], 3);
        ASSERT_TRUE(o[0] != o[1] && o[1] != o[2] && o[0] != o[2]);
        // Numbers the six orders 0 to 5: the first element gives the pair, the order of the other
        // two the place in it. {2, 0, 1} is 4 and {2, 1, 0} is 5.
        ++orders[static_cast<std::size_t>(o[0] * 2 + (o[1] > o[2] ? 1 : 0))];
    }
    EXPECT_TRUE(seen0[0] > 0 && seen0[1] > 0 && seen0[2] + seen0[3] + seen0[4] == 0);
    EXPECT_TRUE(seen1[0] + seen1[1] == 0 && seen1[2] > 0 && seen1[3] > 0 && seen1[4] > 0);
    for (int n : orders) EXPECT_GT(n, 0);
}

}  // namespace
