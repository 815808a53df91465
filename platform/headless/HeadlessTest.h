#pragma once
// A GoogleTest fixture for code that runs on the headless backend: each test
// gets a fresh backend state and application object. What the backend reports
// as a failure (an unscripted message box, file dialog or modal dialog, a loop
// waiting for input nobody gives) is collected in `failures`; whatever is left
// there when the test ends fails the test, so a test that expects a failure
// checks it and clears the list.
//
// Header only: the headless backend itself does not depend on GoogleTest.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/headless/Headless.h"

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Headless().Reset();
        Headless().SetFailureHandler([this](const std::string& what) { failures.push_back(what); });
        // Threads posting to the loop get a short real wait before it counts as hung.
        Headless().SetIdleWaitLimit(200);
        app = std::make_unique<Application>(ProgramName());
    }
    void TearDown() override
    {
        for (const std::string& f : failures)
            ADD_FAILURE() << "headless backend: " << f;
        app.reset();
        Headless().Reset();
    }
    // The program name of the application object (the profile file's name).
    virtual const char* ProgramName() const { return "TestProgram"; }

    HeadlessBackend& hb() { return Headless(); }

    std::unique_ptr<Application> app;
    std::vector<std::string> failures;
};
