/*
 * Checks where an Edit puts its first four tab stops for empty, single, multiple and non-growing
 * lists of given stops.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Controls.h"

namespace {

TEST(EditTabStops, StopsRepeatAtTheLastSpacing)
{
    // Of 40, 30, 0, 70 only 40 and 70 grow, so the last spacing is 30 and the next stops are 100
    // and 130.
    struct Case {
        std::vector<int> given;
        std::vector<int> positions;   // stops 0, 1, 2, 3
        const char* what;
    } cases[] = {
        {{}, {32, 64, 96, 128}, "none: every 32 units"},
        {{96}, {96, 192, 288, 384}, "one value: every that many units"},
        {{20, 50}, {20, 50, 80, 110}, "several: then on at the last spacing"},
        {{40, 30, 0, 70}, {40, 70, 100, 130}, "stops that do not grow are dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit edit;
        edit.SetTabStops(c.given);
        for (int n = 0; n < 4; ++n) EXPECT_EQ(edit.TabStopPosition(n), c.positions[static_cast<size_t>(n)]) << n;
    }
}

}  // namespace
