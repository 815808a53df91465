/*
 * Checks the record of whose turn it is: how it steps through sides and phases, when the date and
 * turn number advance, and how it is shown, written and read back. The stepping tests run through
 * one helper that records the side and phase after every successful step. A step past the last
 * turn fails and must leave the record unchanged. The record starts at side 0, phase 0, turn 1 of
 * 1, so a test that needs a second turn raises the last turn first.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/Sides.h"
#include "model/TurnState.h"
#include "tests/model/ModelGlobalsFixture.h"

namespace {

using SidePhase = std::pair<int, int>;

// Takes up to n steps and stops at the first that fails, storing its index from 0, or -1 when none
// fails. The starting state itself is not in the result.
std::vector<SidePhase> Steps(TurnState& t, int firstSide, int hours, bool phased, int n, int* failedAt)
{
    std::vector<SidePhase> seen;
    *failedAt = -1;
    for (int i = 0; i < n; ++i) {
        if (!t.NextPhase(firstSide, hours, phased)) {
            *failedAt = i;
            break;
        }
        seen.emplace_back(t.sideToMove, t.phase);
    }
    return seen;
}

class TurnStateTest : public ModelGlobalsTest {};

}  // namespace

TEST_F(TurnStateTest, DefaultsAndReset)
{
    TurnState t;
    EXPECT_EQ(t.sideToMove, 0);
    EXPECT_EQ(t.phase, 0);
    EXPECT_EQ(t.turn, 1);
    EXPECT_EQ(t.lastTurn, 1);
    EXPECT_TRUE(t.date == DateTime());
    t.sideToMove = 1;
    t.phase = 3;
    t.turn = 9;
    t.lastTurn = 12;
    t.date.year = 1944;
    t.ResetTurnState();
    EXPECT_EQ(t.sideToMove, 0);
    EXPECT_EQ(t.phase, 0);
    EXPECT_EQ(t.turn, 1);
    EXPECT_EQ(t.lastTurn, 1);
    EXPECT_TRUE(t.date == DateTime());
}

TEST_F(TurnStateTest, PhasedSequenceOfOneTurnThenEnd)
{
    TurnState t;
    int failedAt = 0;
    auto seen = Steps(t, 0, 2, true, 10, &failedAt);
    // The other side acts in phase 1 and the mover in phases 0, 2 and 3. With the start at (0,0),
    // one turn has eight phases, so seven steps succeed and the eighth fails.
    std::vector<SidePhase> expected = {{1, 1}, {0, 2}, {0, 3}, {1, 0}, {0, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(failedAt, 7);
    // The failed step leaves the record as it was: (1, 3) of turn 1.
    EXPECT_EQ(t.sideToMove, 1);
    EXPECT_EQ(t.phase, 3);
    EXPECT_EQ(t.turn, 1);
    EXPECT_TRUE(t.date == DateTime());
}

TEST_F(TurnStateTest, PhasedDateAdvancesOncePerTurnWhenTheFirstSideMovesAgain)
{
    TurnState t;
    // The side to move and the first side passed to each step must agree at the start, since the
    // return to that side is what ends a turn.
    t.sideToMove = 1;  // first side 1
    t.lastTurn = 3;
    int failedAt = 0;
    auto seen = Steps(t, 1, 4, true, 8, &failedAt);
    ASSERT_EQ(failedAt, -1);
    std::vector<SidePhase> expected = {{0, 1}, {1, 2}, {1, 3}, {0, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(t.turn, 2);
    // Eight steps lead back to the first side's movement phase, and only that last one moves the
    // clock.
    EXPECT_EQ(t.date.hour, 16);  // 12:00 + 4, once
    EXPECT_EQ(t.date.day, 1);
}

TEST_F(TurnStateTest, UnphasedAlternatesSidesAndEndsAfterTheSecondSide)
{
    TurnState t;
    t.sideToMove = 1;
    int failedAt = 0;
    auto seen = Steps(t, 1, 2, false, 3, &failedAt);
    EXPECT_EQ(seen, (std::vector<SidePhase>{{0, 0}}));
    // The turn is already the last, so after the second side there is nowhere to go, and the date
    // has not moved.
    EXPECT_EQ(failedAt, 1);
    EXPECT_EQ(t.turn, 1);
    EXPECT_TRUE(t.date == DateTime());

    TurnState u;
    // Two turns give three steps from the first side's start: the second side, the first side
    // again, the second side again. The fourth step fails.
    u.lastTurn = 2;
    u.date.hour = 22;
    seen = Steps(u, 0, 4, false, 5, &failedAt);
    EXPECT_EQ(seen, (std::vector<SidePhase>{{1, 0}, {0, 0}, {1, 0}}));
    EXPECT_EQ(failedAt, 3);
    EXPECT_EQ(u.turn, 2);
    EXPECT_EQ(u.date.hour, 2);  // 22:00 + 4 once, into the next day
    EXPECT_EQ(u.date.day, 2);
}

TEST_F(TurnStateTest, PhaseNames)
{
    EXPECT_STREQ(PhaseName(0), "Movement Phase");
    EXPECT_STREQ(PhaseName(1), "Defensive Fire Phase");
    EXPECT_STREQ(PhaseName(2), "Offensive Fire Phase");
    EXPECT_STREQ(PhaseName(3), "Assault Phase");
    EXPECT_STREQ(PhaseName(7), "");
    EXPECT_STREQ(PhaseName(-1), "");
}

TEST_F(TurnStateTest, HeaderText)
{
    TurnState t;
    t.date.year = 1941;
    t.date.month = 6;
    t.date.day = 21;
    t.date.hour = 6;
    t.sideToMove = 1;
    t.phase = 2;
    t.turn = 3;
    t.lastTurn = 12;
    // With phases on, the header names the phase; without them it says just "Turn", even though
    // the phase is 2.
    EXPECT_EQ(t.TurnHeaderText(true).Std(), "06:00 21 June 1941 Axis Offensive Fire Phase, Turn 3 of 12");
    EXPECT_EQ(t.TurnHeaderText(false).Std(), "06:00 21 June 1941 Axis Turn, Turn 3 of 12");
}

TEST_F(TurnStateTest, WriteThenReadBack)
{
    TurnState t;
    t.date.year = 1944;
    t.date.month = 6;
    t.date.day = 21;
    t.date.hour = 6;
    t.sideToMove = 1;
    t.phase = 2;
    t.turn = 4;
    t.lastTurn = 20;
    std::ostringstream out;
    t.WriteTurnState(out);
    // Fixes the order of the saved fields: year, month, day, hour, side, phase, turn, last turn.
    EXPECT_EQ(out.str(), "1944 6 21 6 1 2 4 20");
    TurnState back;
    std::istringstream in(out.str());
    EXPECT_TRUE(back.ReadTurnState(in));
    std::ostringstream again;
    back.WriteTurnState(again);
    EXPECT_EQ(again.str(), out.str());
}

TEST_F(TurnStateTest, ReadRules)
{
    struct Case {
        const char* text;
        bool good;
        int side, phase, turn, last;
    };
    // Side and phase are taken over only together: in the fourth case side 1 is valid, but phase 4
    // is not, so both keep their defaults. Turn and last turn are stored even when the read fails.
    // In the cut-off line the 5 becomes the turn and the last turn stays 1.
    const Case cases[] = {
        {"1941 6 22 4 1 3 -3 10", true, 1, 3, 0, 10},  // a negative turn reads as 0
        {"1941 6 22 4 2 0 1 10", false, 0, 0, 1, 10},  // side outside 0..1
        {"1941 6 22 4 -1 0 1 10", false, 0, 0, 1, 10},
        {"1941 6 22 4 1 4 1 10", false, 0, 0, 1, 10},  // phase outside 0..3
        {"1941 6 22 4 1 2 5", false, 0, 0, 5, 1},      // cut short: side and phase unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new record for each case, so that the values expected to be unchanged are the
        // defaults.
        TurnState t;
        std::istringstream in(c.text);
        EXPECT_EQ(bool(t.ReadTurnState(in)), c.good);
        EXPECT_EQ(t.sideToMove, c.side);
        EXPECT_EQ(t.phase, c.phase);
        EXPECT_EQ(t.turn, c.turn);
        EXPECT_EQ(t.lastTurn, c.last);
    }
}
