#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/Sides.h"
#include "tests/model/ModelGlobalsFixture.h"
#include "tests/rules/RulesFixture.h"
#include "tools/scengen/ScenarioGenerator.h"

namespace {

class LosTest : public RulesTest {
protected:
    LosTest() : RulesTest(12, 12) { f->visibility = 10; }

    bool Los(int x0, int y0, int x1, int y1) { return f->HasLos(x0, y0, x1, y1); }
    void Block(std::initializer_list<Pair> hexes, int terrain = TerrainForest)
    {
        for (const Pair& h : hexes) f.Terrain(h.x, h.y, terrain);
    }
    // The hexes that block the line on their own (flat ground, one forest at a time).
    std::vector<Pair> SingleBlockers(int x0, int y0, int x1, int y1)
    {
        std::vector<Pair> found;
        for (int x = 0; x < f->map.columns; ++x)
            for (int y = 0; y < f->map.rows; ++y) {
                f.Terrain(x, y, TerrainForest);
                if (!Los(x0, y0, x1, y1)) found.push_back({x, y});
                f.Terrain(x, y, TerrainClear);
            }
        return found;
    }
};

TEST_F(LosTest, VisibilityRangeByTimeOfDay)
{
    struct Case {
        int visibility, hour, range;
    } cases[] = {{5, 12, 5}, {5, 4, 2}, {5, 18, 2}, {5, 22, 1}, {5, 0, 1}, {1, 4, 1}, {3, 18, 1}, {9, 6, 9}};
    for (const Case& c : cases) {
        f->visibility = c.visibility;
        f->turnState.date.hour = c.hour;
        EXPECT_EQ(f->VisibilityRange(), c.range) << c.visibility << " at " << c.hour;
    }
}

TEST_F(LosTest, RangeFailuresNameTheTimeOfDay)
{
    f->visibility = 5;
    f->turnState.date.hour = 22;
    EXPECT_TRUE(f->CheckLos(4, 4, 4, 5, true));  // neighbours see each other at night
    EXPECT_TRUE(f->CheckLos(4, 4, 4, 4, true));
    EXPECT_FALSE(f->CheckLos(4, 4, 4, 6, true));
    EXPECT_STREQ(f->LosErrorMessage(), "Cannot see more than one hex during night turns");

    f->turnState.date.hour = 12;
    EXPECT_TRUE(f->CheckLos(4, 2, 4, 7, true));
    EXPECT_FALSE(f->CheckLos(4, 2, 4, 8, true));
    EXPECT_STREQ(f->LosErrorMessage(), "Range exceeds maximum visibility");

    f->turnState.date.hour = 4;
    EXPECT_FALSE(f->CheckLos(4, 2, 4, 5, true));
    EXPECT_STREQ(f->LosErrorMessage(), "Maximum visibility during dawn and dusk turns exceeded");

    // Without report the text stays.
    f->turnState.date.hour = 22;
    EXPECT_FALSE(f->CheckLos(4, 2, 4, 5, false));
    EXPECT_STREQ(f->LosErrorMessage(), "Maximum visibility during dawn and dusk turns exceeded");
}

// Each walker: which hexes block alone, which pairs block only together.
TEST_F(LosTest, WalkersTestTheHexesOnTheLine)
{
    struct Case {
        const char* walker;
        int x0, y0, x1, y1;
        std::vector<Pair> singles;
        std::vector<std::pair<Pair, Pair>> pairs;  // each blocks only together
    } cases[] = {
        {"column down", 3, 2, 3, 6, {{3, 3}, {3, 4}, {3, 5}}, {}},
        {"column up", 3, 6, 3, 2, {{3, 3}, {3, 4}, {3, 5}}, {}},
        {"row right", 2, 6, 6, 6, {{4, 6}}, {{{3, 6}, {3, 7}}, {{5, 6}, {5, 7}}}},
        {"row left", 6, 6, 2, 6, {{4, 6}}, {{{3, 6}, {3, 7}}, {{5, 6}, {5, 7}}}},
        {"up, up right", 2, 6, 4, 3, {{3, 5}}, {{{2, 5}, {3, 6}}, {{3, 4}, {4, 4}}}},
        {"down right, down", 2, 3, 4, 6, {{3, 5}}, {{{2, 4}, {3, 4}}, {{3, 6}, {4, 5}}}},
        {"up left, up", 6, 6, 4, 3, {{5, 5}}, {{{4, 4}, {5, 4}}, {{5, 6}, {6, 5}}}},
        {"down, down left", 6, 3, 4, 6, {{5, 5}}, {{{4, 5}, {5, 6}}, {{5, 4}, {6, 4}}}},
        {"general", 2, 6, 7, 8, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {}},
        {"general, reversed", 7, 8, 2, 6, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {}},
        // Through two hex corners: at each the first exit of the heading that
        // touches the corner (single-precision test) is taken, so (3, 5) and
        // (5, 3) beside the corners are never tested.
        {"general through corners", 2, 6, 6, 3, {{3, 6}, {4, 4}, {4, 5}, {5, 4}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walker);
        const std::vector<Pair> found = SingleBlockers(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(found, c.singles);
        for (const auto& [a, b] : c.pairs) {
            Block({a, b});
            EXPECT_FALSE(Los(c.x0, c.y0, c.x1, c.y1)) << a.x << "," << a.y << " + " << b.x << "," << b.y;
            Block({a, b}, TerrainClear);
        }
    }
}

TEST_F(LosTest, RowPairWithAHexOffTheMapNeverBlocks)
{
    // From an odd column along row 0 the second hex of each pair is row -1.
    Block({{2, 0}, {4, 0}});
    EXPECT_TRUE(Los(1, 0, 5, 0));
    Block({{3, 0}});
    EXPECT_FALSE(Los(1, 0, 5, 0));
}

TEST_F(LosTest, BlockingHexAndReasonText)
{
    Block({{3, 4}});
    EXPECT_FALSE(f->CheckLos(3, 2, 3, 6, true));
    EXPECT_STREQ(f->LosErrorMessage(), "Line-Of-Sight is blocked by terrain at (3, 4)");
    int x, y;
    f->GetLosBlockingHex(x, y);
    EXPECT_EQ(Pair(x, y), Pair(3, 4));

    Block({{3, 4}}, TerrainClear);
    Put(Type(1, ClassINF, MobilityFT), 3, 5);
    EXPECT_FALSE(f->CheckLos(3, 2, 3, 6, true));
    EXPECT_STREQ(f->LosErrorMessage(), "Line-Of-Sight is blocked by units at (3, 5)");

    // HasLos leaves no marker; a clear line leaves none either.
    EXPECT_FALSE(f->HasLos(3, 2, 3, 6));
    f->GetLosBlockingHex(x, y);
    EXPECT_EQ(Pair(x, y), Pair(-1, -1));
    EXPECT_TRUE(f->CheckLos(3, 2, 3, 5, true));
    f->GetLosBlockingHex(x, y);
    EXPECT_EQ(Pair(x, y), Pair(-1, -1));

    // A flanking hex that failed on its own leaves no marker after a clear row walk.
    Block({{3, 6}});
    EXPECT_TRUE(f->CheckLos(2, 6, 6, 6, false));
    f->GetLosBlockingHex(x, y);
    EXPECT_EQ(Pair(x, y), Pair(-1, -1));
}

TEST_F(LosTest, HexesOffTheMapSeeNothing)
{
    EXPECT_FALSE(f->CheckLos(-1, 0, 0, 0, true));
    EXPECT_FALSE(f->CheckLos(3, 3, 3, 12, false));
    EXPECT_FALSE(f->CheckLos(3, 3, 40, 3, false));
}

TEST_F(LosTest, OriginAndTargetNeverBlock)
{
    Block({{3, 2}, {3, 6}});
    Put(Type(0, ClassINF, MobilityFT), 3, 2);
    Put(Type(1, ClassINF, MobilityFT), 3, 6);
    EXPECT_TRUE(Los(3, 2, 3, 6));
}

TEST_F(LosTest, ElevationDecidesWhatStandsAboveTheLine)
{
    // Looking down from a hill: units in a lower hex on the way stand below the line.
    f.Elevation(3, 2, 3);
    const int hill = f->map.ElevationOf(3, 2);
    ASSERT_GT(hill, 0);
    Put(Type(1, ClassINF, MobilityFT), 3, 4);
    EXPECT_TRUE(Los(3, 2, 3, 6));
    // Terrain blocks when its top reaches the line: (h + e) x D > d x E with D 4, d 2.
    f->parameters.terrainHeight[TerrainForest] = hill / 2;  // exactly on the line
    Block({{3, 4}});
    EXPECT_TRUE(Los(3, 2, 3, 6));
    f->parameters.terrainHeight[TerrainForest] = hill / 2 + 1;
    EXPECT_FALSE(Los(3, 2, 3, 6));
    // A hex on the hill's level beside the origin blocks with its units.
    f->parameters.terrainHeight[TerrainForest] = 0;
    f.Elevation(3, 3, 3);
    Put(Type(1, ClassINF, MobilityFT), 3, 3);
    EXPECT_FALSE(Los(3, 2, 3, 6));
}

// Units the other side cannot see block only during the spotting recompute.
class HiddenUnitsBattle : public GameMovement {
public:
    bool HexHasUnits(int, int) const override { return false; }
};

TEST_F(LosTest, HiddenUnitsBlockOnlyWhileSpottingIsRecomputed)
{
    BattleFixture<HiddenUnitsBattle> h(8, 8);
    auto* org = h.Organization(300, FixtureGerman, LevelD);
    h.Place(h.UnitType(301, org, ClassINF, MobilityFT, 10), 3, 4);
    h->turnState.date.hour = 12;
    EXPECT_TRUE(h->HasLos(3, 2, 3, 6));
    h->RecomputingSpotting = true;
    EXPECT_FALSE(h->HasLos(3, 2, 3, 6));
}

// What a line of sight left behind: its answer, the blocking hex and the reason.
struct LosOutcome {
    bool seen;
    int blockX, blockY;
    std::string reason;
    bool operator==(const LosOutcome&) const = default;
};

void PrintTo(const LosOutcome& o, std::ostream* os)
{
    *os << (o.seen ? "seen" : "blocked") << " at " << o.blockX << "," << o.blockY << " '" << o.reason << "'";
}

// CheckLos with report, walked by the public walks chosen from the heading,
// each line made afresh.
LosOutcome ReferenceLos(GameMovement& g, int x0, int y0, int x1, int y1)
{
    LosReportFlag = true;
    GameLos::ClearLosBlockingHex();
    LosErrorText.AssignText("");
    const int d = HexDistance(x0, y0, x1, y1);
    bool seen = true;
    if (d > 1) {
        const int E = g.ElevationDifference(x0, y0, x1, y1);
        Direction a, b;
        HeadingTo(x0, y0, x1, y1, a, b);
        const int av = a.Value(), bv = b.Value();
        if (x0 == x1) seen = y0 < y1 ? g.ColumnLosDown(x0, y0, y1, d, E) : g.ColumnLosUp(x0, y0, y1, d, E);
        else if (av == Direction::UpRight && bv == Direction::DownRight) seen = g.BorderLosUpRightDownRight(x0, y0, x1, d, E);
        else if (av == Direction::DownLeft && bv == Direction::UpLeft) seen = g.BorderLosDownLeftUpLeft(x0, y0, x1, d, E);
        else if (av == Direction::Up && bv == Direction::UpRight) seen = g.BorderLosUpUpRight(x0, y0, x1, d, E);
        else if (av == Direction::DownRight && bv == Direction::Down) seen = g.BorderLosDownRightDown(x0, y0, x1, d, E);
        else if (av == Direction::UpLeft && bv == Direction::Up) seen = g.BorderLosUpLeftUp(x0, y0, x1, d, E);
        else if (av == Direction::Down && bv == Direction::DownLeft) seen = g.BorderLosDownDownLeft(x0, y0, x1, d, E);
        else seen = g.GeneralLos(a, x0, y0, x1, y1, d, E);
    }
    int bx, by;
    GameLos::GetLosBlockingHex(bx, by);
    return {seen, bx, by, seen ? std::string() : std::string(g.LosErrorMessage())};
}

LosOutcome CheckedLos(GameMovement& g, int x0, int y0, int x1, int y1)
{
    LosErrorText.AssignText("");
    const bool seen = g.CheckLos(x0, y0, x1, y1, true);
    int bx, by;
    GameLos::GetLosBlockingHex(bx, by);
    return {seen, bx, by, seen ? std::string() : std::string(g.LosErrorMessage())};
}

class SightShapesTest : public ModelGlobalsTest {
protected:
    void SetUp() override
    {
        ModelGlobalsTest::SetUp();
        SetRussianNationsSide(0);
        battle = std::make_unique<GameMovement>();
        GeneratedBattleOptions options;
        options.columns = 60;
        options.rows = 40;
        options.unitsPerSide = 400;
        options.seed = 5;
        GenerateBattle(*battle, options);
        battle->visibility = kSight;
        battle->turnState.date.hour = 12;
    }

    // Every pair within sight from origins spread over the map, edges
    // included, so that each shape is met from many origins of both parities.
    template <class F>
    void ForEachSight(F&& f)
    {
        const HexMap& map = battle->map;
        for (int x0 = 0; x0 < map.columns; x0 += 3)
            for (int y0 = x0 % 2; y0 < map.rows; y0 += 4)
                for (int x1 = std::max(0, x0 - kSight); x1 <= std::min(map.columns - 1, x0 + kSight); ++x1)
                    for (int y1 = std::max(0, y0 - kSight); y1 <= std::min(map.rows - 1, y0 + kSight); ++y1)
                        if (HexDistance(x0, y0, x1, y1) <= kSight) f(x0, y0, x1, y1);
    }

    static constexpr int kSight = 14;
    std::unique_ptr<GameMovement> battle;
};

// Lines that share a shape, walked from the shape's kept hexes or its moved
// line, end where a line made afresh does, with the same hex and reason.
TEST_F(SightShapesTest, KeptShapesWalkLikeFreshLines)
{
    long long blocked = 0, seen = 0;
    ForEachSight([&](int x0, int y0, int x1, int y1) {
        const LosOutcome reference = ReferenceLos(*battle, x0, y0, x1, y1);
        const LosOutcome checked = CheckedLos(*battle, x0, y0, x1, y1);
        ASSERT_EQ(checked, reference) << x0 << "," << y0 << " to " << x1 << "," << y1;
        (reference.seen ? seen : blocked) += 1;
    });
    // Both outcomes are common, so a walk that stops early or late shows.
    EXPECT_GT(blocked, 10000);
    EXPECT_GT(seen, 10000);
}

// While the spotting recompute holds the hexes' table, every line ends as it
// does reading the map, terrain and stacks directly.
TEST_F(SightShapesTest, HeldSightHexesAnswerLikeTheMap)
{
    battle->RecomputingSpotting = true;
    std::vector<LosOutcome> direct;
    ForEachSight([&](int x0, int y0, int x1, int y1) { direct.push_back(ReferenceLos(*battle, x0, y0, x1, y1)); });
    battle->HoldSightHexes();
    std::size_t i = 0;
    ForEachSight([&](int x0, int y0, int x1, int y1) {
        ASSERT_EQ(CheckedLos(*battle, x0, y0, x1, y1), direct[i]) << x0 << "," << y0 << " to " << x1 << "," << y1;
        ++i;
    });
    battle->ReleaseSightHexes();
    battle->RecomputingSpotting = false;
}

}  // namespace
