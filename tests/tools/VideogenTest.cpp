// videogen: the clips in the build's videos folder are exactly what the tool
// makes again, byte for byte, and they play as the game expects them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/video/VideoPlayer.h"
#include "tools/videogen/ClipArt.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so callers must check for that
// themselves.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Videogen, ClipsAreMadeAgainByteForByte)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("videogen_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const videogen::Clip& clip : videogen::GameClips()) {
        std::string again = (dir / clip.name).string();
        std::string error;
        ASSERT_TRUE(videogen::WriteClip(again, clip, &error)) << error;
        std::string built = ReadAll(std::string(TARVEL_BUILD_DATA) + "/Media/" + clip.name);
        // Without this, a missing clip could pass as equal to another empty read.
        ASSERT_FALSE(built.empty()) << clip.name;
        // Compared inside EXPECT_TRUE so that a difference does not print two whole clips.
        EXPECT_TRUE(built == ReadAll(again)) << clip.name << " differs from a second run";
    }
    std::filesystem::remove_all(dir);
}

TEST(Videogen, GameClipsHaveTheirSizeRateLengthAndSound)
{
    struct Row {
        const char* name;
        std::int64_t lengthMs;
    };
    for (const Row& row : {Row{"intro.avi", 8000}, Row{"nuclear.avi", 6000}}) {
        VideoPlayer player;
        ASSERT_TRUE(player.Open((std::string(TARVEL_BUILD_DATA) + "/Media/" + row.name).c_str())) << row.name;
        EXPECT_EQ(640, player.Width());
        EXPECT_EQ(480, player.Height());
        EXPECT_DOUBLE_EQ(15.0, player.FrameRate());
        // One frame at 15 per second lasts about 66.7 ms, so 70 allows the length to be one frame
        // off: 7930 to 8070 for the intro.
        EXPECT_NEAR(row.lengthMs, player.LengthMs(), 70) << row.name;
        // Stops here when there is no sound, since the lines below read its format.
        ASSERT_TRUE(player.HasPlayableSound()) << row.name;
        EXPECT_EQ(16, player.SoundTrackFormat().bitsPerSample);
        EXPECT_EQ(22050, player.SoundTrackFormat().samplesPerSec);
    }
}

}  // namespace
