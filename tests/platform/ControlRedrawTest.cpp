/*
 * Checks that a list box with redraw turned off reports no state change to the headless backend
 * however many lines it gets, and reports a single one when redraw returns.
 */
#include <gtest/gtest.h>

#include "platform/core/Controls.h"
#include "tests/platform/PlatformFixture.h"

namespace {

TEST_F(PlatformTest, ControlWithRedrawOffShowsItsChangesOnceWhenTurnedOn)
{
    Window owner;
    ASSERT_TRUE(owner.Create("Owner", WS_OVERLAPPEDWINDOW, Rect(0, 0, 300, 200), nullptr));
    ListBox list;
    ASSERT_TRUE(list.CreateControl("", WS_VISIBLE, Rect(0, 0, 100, 100), &owner, 101));
    // Read after creation, so that changes recorded while the window was made stay out of the
    // comparisons.
    const int before = hb().ChangeCount(list, WindowChange::State);
    list.SetRedraw(false);
    for (int i = 0; i < 50; ++i) list.AddString("line");
    EXPECT_EQ(hb().ChangeCount(list, WindowChange::State), before);
    list.SetRedraw(true);
    EXPECT_EQ(hb().ChangeCount(list, WindowChange::State), before + 1);
    EXPECT_EQ(list.GetCount(), 50);
    // Nothing changed meanwhile: nothing to show.
    list.SetRedraw(false);
    list.SetRedraw(true);
    EXPECT_EQ(hb().ChangeCount(list, WindowChange::State), before + 1);
}

}  // namespace
