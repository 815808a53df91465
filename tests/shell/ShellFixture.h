#pragma once
// The headless fixture with the program's name and a temporary folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless/HeadlessTest.h"

class ShellTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("shell_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    const char* ProgramName() const override { return "Tarvel51"; }

    std::string Path(const char* name) const { return (folder / name).string(); }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
};
