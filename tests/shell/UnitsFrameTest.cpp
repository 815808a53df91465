// The arrived groups the side to move places from the Units menu.

#include <string>

#include "FrameFixture.h"
#include "ai/GameState.h"
#include "shell/MenuIds.h"
#include "shell/UnitsDialogs.h"

namespace {

// A copy of the first unit of the side to move, as a group arrived at its hex.
Pair AddArrivedCopy(GameState& game, int units)
{
    const int side = game.turnState.sideToMove;
    for (int x = 0; x < game.map.columns; ++x)
        for (int y = 0; y < game.map.rows; ++y)
            for (const Unit& unit : game.HexStackCell(x, y))
                if (unit.UnitSide() == side) {
                    // The search stops at the first match in column order and leaves the map
                    // alone, so repeated calls copy the same unit and hex.
                    UnitGroup group;
                    for (int i = 0; i < units; ++i) group.units.Append(unit);
                    group.column = x;
                    group.row = y;
                    game.arrivedGroups[side].Append(std::move(group));
                    return Pair{x, y};
                }
    // No unit of the side is on the map; callers test x against -1 before using the hex.
    return Pair{-1, -1};
}

}  // namespace

TEST(UnitsTexts, CarrierTexts)
{
    EXPECT_STREQ(CarrierText(1), "(Para) ");
    // With two carrier bits set, only one text appears: Glider wins over Amphib.
    EXPECT_STREQ(CarrierText(2 | 4), "(Glider) ");
    EXPECT_STREQ(CarrierText(4), "(Amphib) ");
    EXPECT_STREQ(CarrierText(8), "(Heli) ");
    EXPECT_STREQ(CarrierText(0), "");
    EXPECT_EQ(GroupLabel(UnitGroup{}).Std(), "");
}

class UnitsFrameTest : public FrameTest {};

TEST_F(UnitsFrameTest, PlacingTheLastArrivedGroupClosesTheDialog)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    const int side = game.turnState.sideToMove;
    const Pair at = AddArrivedCopy(game, 1);
    ASSERT_NE(at.x, -1);
    const Pair two = AddArrivedCopy(game, 2);
    // Taken after both groups were added, since waiting groups are not yet in the hex's stack.
    const int before = static_cast<int>(game.HexStackCell(at.x, at.y).Count());
    // The script has to be registered before ShowArrivedDialog, which runs it while the dialog is
    // open.
    hb().ExpectDialog("ArrivedDialog", [&](Dialog& d) {
        auto& arrived = static_cast<ArrivedDialog&>(d);
        ASSERT_EQ(arrived.GroupList().GetCount(), 2);
        const std::string one = arrived.GroupList().GetText(0).Std();
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(one.rfind(std::string(SideName(side)) + " ", 0), 0u) << one;
        EXPECT_EQ(one.find(", ..."), std::string::npos) << one;
        EXPECT_NE(arrived.GroupList().GetText(1).Std().find(", ... at ("), std::string::npos);
        arrived.GroupList().UserDoubleClick(1);
        // The dialog stays open with the group left.
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(arrived.GroupList().GetCount(), 1);
        arrived.GroupList().UserDoubleClick(0);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_TRUE(frame->ShowArrivedDialog());
    EXPECT_EQ(hb().PendingScripts(), 0u);
    EXPECT_TRUE(game.arrivedGroups[side].Empty());
    // One unit comes from the first group and two from the second if it shares the hex, so the
    // stack grows by 3.
    EXPECT_EQ(static_cast<int>(game.HexStackCell(at.x, at.y).Count()), before + 1 + (two == at ? 2 : 0));
    EXPECT_TRUE(frame->ModifiedFlag);
}

TEST_F(UnitsFrameTest, CancelPlacesNothing)
{
    MakeFrame();
    ASSERT_TRUE(StartDemoBattle());
    GameState& game = *frame->Game;
    AddArrivedCopy(game, 1);
    hb().ExpectDialog("ArrivedDialog", [](Dialog& d) {
        // Selects a group without double-clicking it, so Cancel has a choice to discard and the
        // group must still be waiting afterwards.
        static_cast<ArrivedDialog&>(d).GroupList().UserClick(0);
        d.UserPress(IDCANCEL);
    });
    EXPECT_FALSE(frame->ShowArrivedDialog());
    EXPECT_EQ(game.arrivedGroups[game.turnState.sideToMove].Count(), 1u);
}
