#pragma once
// The headless fixture of the editor: the title's globals and a scratch
// folder that the tests may make the current folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "model/DateTime.h"
#include "model/GameBase.h"
#include "model/HexMap.h"
#include "model/Sides.h"
#include "platform/headless/HeadlessTest.h"

class EditorTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        oldFolder = std::filesystem::current_path();
        // Tests of one name in two suites, or two builds testing at once,
        // must not share a folder.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("editor_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FirstYear = 1939;
        DefaultVisibility = 5;
        AppTitleText.AssignText("Tarvel '51");
        SetSideNames("Russian", "Axis");
    }
    void TearDown() override
    {
        std::filesystem::current_path(oldFolder);
        HeadlessTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    const char* ProgramName() const override { return "scnedit"; }

    std::string Path(const char* name) const { return (folder / name).string(); }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteAll(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::filesystem::path folder;
    std::filesystem::path oldFolder;
};
