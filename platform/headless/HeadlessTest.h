#pragma once
// A GoogleTest fixture for code that runs on the headless backend: each test
// gets a fresh backend state and application object. What the backend reports
// as a failure (an unscripted message box, file dialog or modal dialog, a loop
// waiting for input nobody gives) is collected in `failures`; whatever is left
// there when the test ends fails the test, so a test that expects a failure
// checks it and clears the list.
//
// The settings profile goes to a fresh folder of its own ($XDG_CONFIG_HOME),
// never to the user's.
//
// Header only: the headless backend itself does not depend on GoogleTest.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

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
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadConfigHome = old != nullptr;
        if (old)
            oldConfigHome = old;
        configHome = std::filesystem::path(::testing::TempDir()) /
                     ("headless_config_" + std::to_string(::getpid()));
        std::filesystem::remove_all(configHome);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        app = std::make_unique<Application>(ProgramName());
    }
    void TearDown() override
    {
        for (const std::string& f : failures)
            ADD_FAILURE() << "headless backend: " << f;
        app.reset();
        Headless().Reset();
        std::error_code ec;
        std::filesystem::remove_all(configHome, ec);
        if (hadConfigHome)
            setenv("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // The program name of the application object (the profile file's name).
    virtual const char* ProgramName() const { return "TestProgram"; }

    HeadlessBackend& hb() { return Headless(); }

    std::unique_ptr<Application> app;
    std::vector<std::string> failures;
    // Where this test's settings profile lives.
    std::filesystem::path configHome;

private:
    bool hadConfigHome = false;
    std::string oldConfigHome;
};
