#pragma once
// A fresh application and headless backend per test, with a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/headless/Headless.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Headless().Reset();
        Headless().SetFailureHandler([this](const std::string& what) { failures.push_back(what); });
        Headless().SetIdleWaitLimit(200);
        app = std::make_unique<Application>("Tarvel51");
        folder = std::filesystem::temp_directory_path() /
                 ("shell_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        app.reset();
        Headless().Reset();
        std::filesystem::remove_all(folder);
    }

    HeadlessBackend& hb() { return Headless(); }
    std::string Path(const char* name) const { return (folder / name).string(); }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<Application> app;
    std::vector<std::string> failures;
    std::filesystem::path folder;
};
