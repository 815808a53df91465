/*
 * Draws small maps into a headless window and counts pixels of one colour around hex (3, 3) to
 * tell whether a terrain pass drew its overlay there. The drawing tests hand CountInHex a lambda
 * that edits a fresh 8 by 8 map; the helper then builds a view on it, sets the ground condition,
 * redraws and reads the work surface. The last test draws nothing and compares two answers of the
 * view about its hexsides. The views are created under the frame from SetUp, so it must exist
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "mapview/MapTerrain.h"
#include "model/HexMap.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"

namespace fs = std::filesystem;

namespace {

// The colours the art tool gives the bridge over water, trails and fields.
constexpr Colour kBridge = RGB(150, 110, 60);
// Differs from kBridge only in blue, 70 against 60, so pixels must be matched exactly; a tolerance
// of 10 would mix up the two.
constexpr Colour kTrail = RGB(150, 110, 70);
constexpr Colour kFurrow = RGB(190, 160, 60);

class TerrainPassesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so it is kept here and put back in
        // TearDown for the tests that follow.
        saved = fs::current_path();
        fs::current_path(TARVEL_BUILD_DATA);
        Headless().Reset();
        Headless().SetScreenSize(Size(320, 240));
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, 800, 600), nullptr));
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        fs::current_path(saved);
    }

    // How many pixels of hex (3, 3)'s square show the colour, on a map set up by the caller.
    int CountInHex(const std::function<void(HexMap&)>& setUp, Colour colour, int ground = 0)
    {
        // The view gets a pointer to this map, so the map is declared first and outlives it.
        HexMap map(8, 8);
        setUp(map);
        MapTerrain view(&map);
        EXPECT_TRUE(view.Create("", 0, Rect(0, 0, 250, 200), &frame, 10));
        view.SetGroundCondition(ground, false);
        view.RedrawAll();
        // Hex centres are in map coordinates; subtracting the scroll offset gives the position on
        // the work surface.
        const Point o = view.ScrollOffset();
        const int x = view.HexCenterX(3, 3) - o.x, y = view.HexCenterY(3, 3) - o.y;
        // The square is 35 by 29 pixels around the centre. The mask keeps just the colour bits of
        // a pixel before the comparison.
        int n = 0;
        for (int j = y - 14; j <= y + 14; ++j)
            for (int i = x - 17; i <= x + 17; ++i)
                if ((view.WorkSurface2()->GetPixel(i, j) & kColourMask) == colour) ++n;
        view.DestroyWindow();
        return n;
    }

    fs::path saved;
    // Members are built in order and destroyed in reverse, so the application exists before the
    // frame window and outlasts it.
    Application app{"Tarvel51"};
    Window frame;
};

TEST_F(TerrainPassesTest, BridgeOverWaterNeedsAStraightRoad)
{
    auto water = [](unsigned roads) {
        return [roads](HexMap& map) {
            map.RecordOf(3, 3).terrain = TerrainWater;
            map.RecordOf(3, 3).hexsides[HexsideSecondary] = DirectionSet(roads);
        };
    };
    EXPECT_GT(CountInHex(water(Direction::Up | Direction::Down), kBridge), 0);
    EXPECT_EQ(CountInHex(water(Direction::Up | Direction::UpRight), kBridge), 0);
    EXPECT_EQ(CountInHex(water(0), kBridge), 0);
}

TEST_F(TerrainPassesTest, TrailsReachIntoTheRoadTheyMeet)
{
    auto roads = [](unsigned trail, unsigned secondary) {
        return [=](HexMap& map) {
            map.RecordOf(3, 3).hexsides[HexsideTrail] = DirectionSet(trail);
            map.RecordOf(3, 3).hexsides[HexsideSecondary] = DirectionSet(secondary);
        };
    };
    // A road alone must give no trail pixels, which proves that those counted in the next check
    // come from the trail.
    EXPECT_EQ(CountInHex(roads(0, Direction::Down), kTrail), 0);
    EXPECT_GT(CountInHex(roads(Direction::Up, Direction::Down), kTrail), 0);
    // Trails vanish in snow.
    EXPECT_EQ(CountInHex(roads(Direction::Up, Direction::Down), kTrail, 3), 0);
}

TEST_F(TerrainPassesTest, FieldsLoseTheirOverlayInSnow)
{
    auto field = [](HexMap& map) { map.RecordOf(3, 3).terrain = TerrainField; };
    EXPECT_GT(CountInHex(field, kFurrow), 0);
    EXPECT_EQ(CountInHex(field, kFurrow, 3), 0);
    EXPECT_EQ(CountInHex(field, kFurrow, 4), 0);
}

// The passes skip a hex by the kinds of side it has in the season: the kinds
// must be those whose seasonal sets are not empty, frozen courses turned into
// gullies included.
TEST_F(TerrainPassesTest, HexsideKindsAreTheSeasonalSetsThatAreNotEmpty)
{
    HexMap map(8, 8);
    std::mt19937 rng(3);
    // About one set in four gets a single side and the rest stay empty; a draw of 2, for example,
    // gives the mask 1 << 2 = 4. The fixed seed repeats the same map in every run.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            for (DirectionSet& set : map.RecordOf(c, r).hexsides)
                set = DirectionSet(rng() % 4 == 0 ? 1u << (rng() % 6) : 0u);
    MapTerrain view(&map);
    ASSERT_TRUE(view.Create("", 0, Rect(0, 0, 250, 200), &frame, 10));
    for (int ground = 0; ground <= kConditionsFrozen; ++ground) {
        // One view goes through all the conditions without a redraw, so the kinds must follow from
        // this call alone.
        view.SetGroundCondition(ground, false);
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) {
                // Bit k stands for kind k: if just kinds 0 and 2 have sides, the mask is 1 + 4 =
                // 5.
                std::uint32_t want = 0;
                for (int k = 0; k < kHexsideKinds; ++k)
                    if (view.Hexsides(c, r, k).Mask() != 0) want |= 1u << k;
                ASSERT_EQ(view.HexsideKinds(c, r), want) << "ground " << ground << " hex " << c << "," << r;
            }
    }
    view.DestroyWindow();
}

}  // namespace
