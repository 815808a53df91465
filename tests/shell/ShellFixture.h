#pragma once
// The headless fixture with the program's name and a temporary folder.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/headless/HeadlessTest.h"
#include "platform/sound/WaveWriter.h"

class ShellTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // Tests of one name in two suites, or two builds testing at once,
        // must not share a folder.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("shell_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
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
    // A tone of the given length, mono 16-bit at 22050 Hz.
    std::string Tone(const char* name, double seconds)
    {
        SoundFormat f;
        f.channels = 1;
        std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 22050));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::int16_t>((i % 50) * 200 - 5000);
        std::string path = Path(name);
        EXPECT_TRUE(WriteWaveFile(path.c_str(), f, s));
        return path;
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
};
