/*
 * Checks that a Callback made from an object and a member function calls that member on that
 * object, through operator() and Invoke alike, in the order of the calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mapview/Callback.h"

namespace {

struct Target {
    bool Changed() { calls.push_back(1); return true; }
    void Step() { calls.push_back(2); }
    std::vector<int> calls;
};

TEST(Callback, CallsItsMemberOnItsTarget)
{
    Target t;
    std::unique_ptr<Callback> changed = NewCallback(&t, &Target::Changed);  // the result is dropped
    std::unique_ptr<Callback> step = NewCallback(&t, &Target::Step);
    (*step)();
    changed->Invoke();
    (*step)();
    EXPECT_EQ(t.calls, (std::vector<int>{2, 1, 2}));
}

}  // namespace
