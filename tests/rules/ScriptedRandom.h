#pragma once
// A generator that answers a fixed script of draws in place of the global one,
// so that a test fixes every outcome and asserts the exact number of draws: a
// draw beyond the script fails the test, and so does a script left unfinished
// when the generator goes out of scope.
//
//   ScriptedRandom draws({0.75, 0.2, ScriptedRandom::Die(3)});
//   ... the rule under test ...
//   // leaving the scope checks that all three were drawn

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "model/Random.h"

class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::initializer_list<double> script) : script(script) { SetGlobalRandomStandIn(this); }
    explicit ScriptedRandom(std::vector<double> script) : script(std::move(script)) { SetGlobalRandomStandIn(this); }
    ~ScriptedRandom() override
    {
        SetGlobalRandomStandIn(nullptr);
        if (checkOnExit) ExpectAllDrawn();
    }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    double RandomNext() override
    {
        if (next >= script.size()) {
            ADD_FAILURE() << "drawn too often: draw " << next + 1 << " of a script of " << script.size();
            ++next;
            checkOnExit = false;  // reported once
            return 0.0;
        }
        return script[next++];
    }

    std::size_t Drawn() const { return next; }
    void ExpectAllDrawn()
    {
        checkOnExit = false;
        if (next < script.size()) ADD_FAILURE() << "drawn too rarely: " << next << " of a script of " << script.size();
    }

    // The draw that makes RollDie(sides) answer face.
    static double Die(int face, int sides = 6) { return (face - 0.5) / sides; }

private:
    std::vector<double> script;
    std::size_t next = 0;
    bool checkOnExit = true;
};
