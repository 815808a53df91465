#pragma once
// A fresh application and headless backend per test; failures the backend
// reports (unscripted questions, stuck modal loops) are collected, not fatal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/headless/Headless.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Headless().Reset();
        Headless().SetFailureHandler([this](const std::string& what) { failures.push_back(what); });
        Headless().SetIdleWaitLimit(200);
        app = std::make_unique<Application>("TestProgram");
    }
    void TearDown() override
    {
        app.reset();
        Headless().Reset();
    }

    HeadlessBackend& hb() { return Headless(); }

    std::unique_ptr<Application> app;
    std::vector<std::string> failures;
};
