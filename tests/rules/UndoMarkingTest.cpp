/*
 * Exercises movement undo and the marking of hexes next to enemy units. Stacks are placed on a
 * small map and moved hex by hex, each move saving snapshots of the hexes it touches; undo then
 * has to bring back the stacks and objective owners as copied before the first move. Undo leaves
 * the snapshots in place until they are discarded or the map is resized. The last test uses a
 * battle of its own, with fog of war on one side only.
 */
#include <vector>

#include "tests/rules/RulesFixture.h"

namespace {

class UndoMarkingTest : public RulesTest {
protected:
    UndoMarkingTest()
    {
        tank = Type(0, ClassARM, MobilityHT, 8, 10);
        enemy = Type(1, ClassINF, MobilityFT);
    }
    // Positions count from 1 down the stack, so {1} moves the unit on top.
    bool Move(int fx, int fy, int tx, int ty, std::vector<int> positions)
    {
        return f->MoveUnits(fx, fy, tx, ty, positions.data(), static_cast<int>(positions.size()));
    }
    // Copies the units by value, so the saved state does not follow later changes to the list.
    static std::vector<Unit> Units(const UnitList& list) { return {list.begin(), list.end()}; }
    // A size mismatch returns from this helper only, before the loop could index past the shorter
    // list; the calling test goes on.
    static void ExpectSame(const std::vector<Unit>& a, const UnitList& b)
    {
        std::vector<Unit> got = Units(b);
        ASSERT_EQ(a.size(), got.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].type, got[i].type);
            EXPECT_EQ(a[i].strength, got[i].strength);
            EXPECT_EQ(a[i].usedMovement, got[i].usedMovement);
            EXPECT_EQ(a[i].status, got[i].status);
            EXPECT_EQ(a[i].facing, got[i].facing);
            EXPECT_EQ(a[i].position, got[i].position);
        }
    }

    OobUnit *tank, *enemy;
};

TEST_F(UndoMarkingTest, UndoOfAToBToCRestoresAllThreeHexes)
{
    // Breakdown on every step: strength lost on the way comes back too.
    f->parameters.breakdown[0] = 1000000;
    // Faces Down while the march goes up, so a facing not restored would show in the comparison.
    Put(tank, 4, 6, StatusTravelMode).facing = Direction::Down;
    Put(tank, 4, 6, StatusTravelMode);
    Put(tank, 4, 4);  // already in C
    f->objectives.At(4, 4) = {10, FixtureGerman};
    const auto a = Units(f->HexStackCell(4, 6));
    const auto c = Units(f->HexStackCell(4, 4));

    ASSERT_TRUE(Move(4, 6, 4, 5, {1}));
    ASSERT_TRUE(Move(4, 5, 4, 4, {1}));
    EXPECT_LT(Top(4, 4).strength, 10);
    EXPECT_EQ(f->objectives.At(4, 4).nation, FixtureRussian);
    // Two moves have four end hexes, but (4, 5) ends one and starts the other and is kept once: 3
    // snapshots.
    EXPECT_EQ(f->UndoSnapshots().Count(), 3u);

    PairList hexes;
    f->CollectUndoHexes(hexes);
    std::vector<Pair> listed(hexes.begin(), hexes.end());
    // Hexes are listed in the order the march first touched them.
    EXPECT_EQ(listed, (std::vector<Pair>{{4, 6}, {4, 5}, {4, 4}}));

    f->UndoLastMovement();
    ExpectSame(a, f->HexStackCell(4, 6));
    EXPECT_TRUE(f->HexStackCell(4, 5).Empty());
    ExpectSame(c, f->HexStackCell(4, 4));
    EXPECT_EQ(f->objectives.At(4, 4).nation, FixtureGerman);

    f->DiscardUndoSnapshots();
    EXPECT_TRUE(f->UndoSnapshots().Empty());
    EXPECT_EQ(f->TrailOf(4, 6), 0);
    EXPECT_EQ(f->TrailOf(4, 5), 0);
}

TEST_F(UndoMarkingTest, TrailShowsTheLastDepartureAndUndoKeepsFlags)
{
    Put(tank, 4, 4, StatusTravelMode);
    ASSERT_TRUE(Move(4, 4, 4, 3, {1}));
    ASSERT_TRUE(Move(4, 3, 4, 4, {1}));
    ASSERT_TRUE(Move(4, 4, 5, 4, {1}));
    // A trail value is the direction index plus 1, leaving 0 for no trail. (4, 4) was left twice,
    // first Up and then UpRight, and the later departure counts.
    EXPECT_EQ(f->TrailOf(4, 4), DirectionIndex(Direction::UpRight) + 1);
    EXPECT_EQ(f->TrailOf(4, 3), DirectionIndex(Direction::Down) + 1);

    // Set after the moves, so an undo that put back older flags or spot marks would lose them.
    f->SetHexFlags(4, 4, HexRailDamage);
    f->spotState[1].At(4, 4) = 2;
    f->UndoLastMovement();
    // One call takes back all three moves, not just the step to (5, 4).
    EXPECT_EQ(Count(4, 4), 1);
    EXPECT_EQ(Top(4, 4).usedMovement, 0);
    EXPECT_TRUE(f->TestHexFlag(4, 4, HexRailDamage));  // flags and spot marks are no part of undo
    EXPECT_EQ(f->spotState[1].At(4, 4), 2);
}

TEST_F(UndoMarkingTest, SnapshotOfARefusedCommandChangesNothing)
{
    Put(tank, 4, 4);
    f->SaveHexForUndo(4, 4);
    const auto before = Units(f->HexStackCell(4, 4));
    f->UndoLastMovement();
    ExpectSame(before, f->HexStackCell(4, 4));
    f->SaveHexForUndo(40, 40);  // off the map: nothing to keep
    // Still the one snapshot of (4, 4): the undo did not use it up and the call off the map added
    // none.
    EXPECT_EQ(f->UndoSnapshots().Count(), 1u);
}

TEST_F(UndoMarkingTest, ReloadRefitsTheTrailAndForgetsSnapshots)
{
    Put(tank, 4, 4, StatusTravelMode);
    ASSERT_TRUE(Move(4, 4, 4, 3, {1}));
    f.Resize(20, 6);
    EXPECT_TRUE(f->UndoSnapshots().Empty());
    // 20 columns by 6 rows make 120 cells, the last of them (19, 5).
    EXPECT_EQ(f->trail.cells.size(), 120u);
    EXPECT_EQ(f->TrailOf(19, 5), 0);
    EXPECT_EQ(f->spotChanged.cells.size(), 120u);
    EXPECT_EQ(f->previousSpot[1].cells.size(), 120u);
}

// With phased play and the enemy's units hidden, arriving next to them gives contact only.
class FogBattle : public GameMovement {
public:
    bool HasFogOfWar(int side) const override { return side == 1; }
};

TEST_F(UndoMarkingTest, MarkingDependsOnPhasedPlayAndTheEnemysFog)
{
    BattleFixture<FogBattle> fog(8, 8);
    auto* org = fog.Organization(300, FixtureGerman, LevelD);
    auto* own = fog.Organization(301, FixtureRussian, LevelD);
    fog.Place(fog.UnitType(302, org, ClassINF, MobilityFT, 10), 4, 3);
    fog.Place(fog.UnitType(303, own, ClassINF, MobilityFT, 10), 4, 5);

    fog->MarkAdjacentEnemyHexes(4, 4, -1);
    EXPECT_EQ(fog->spotState[0].At(4, 3), 1);  // unphased: spotted
    // Cleared so that the 2 expected next can only come from the second call.
    fog->spotState[0].At(4, 3) = 0;
    fog->optionalRules = RuleManualDefensiveFire;
    fog->MarkAdjacentEnemyHexes(4, 4, 0);
    EXPECT_EQ(fog->spotState[0].At(4, 3), 2);  // contact only
    fog->spotState[0].At(4, 3) = 1;
    fog->MarkHexSeen(4, 3, -1);
    EXPECT_EQ(fog->spotState[0].At(4, 3), 1);  // a spotted hex stays spotted
    // The side whose enemy plays without fog spots.
    fog->MarkAdjacentEnemyHexes(4, 4, 1);
    EXPECT_EQ(fog->spotState[1].At(4, 5), 1);
    // Empty and own neighbours stay as they are.
    EXPECT_EQ(fog->spotState[0].At(4, 5), 0);
    EXPECT_EQ(fog->spotState[0].At(3, 4), 0);
}

}  // namespace
