// soundgen: each sound is a function of its name alone, and the build's
// sounds folder holds exactly what the synthesiser makes.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/sound/WaveWriter.h"
#include "tools/soundgen/SoundSynth.h"

namespace {

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Soundgen, BuildFilesAreTheSynthesisOfTheirNames)
{
    std::set<std::string> names;
    for (const soundgen::SoundFile& f : soundgen::AllSoundFiles()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name << " twice";
        std::vector<std::int16_t> samples = soundgen::Synthesise(f);
        ASSERT_FALSE(samples.empty()) << f.name;
        std::vector<unsigned char> made = MakeWaveFile(soundgen::FileFormat(), samples);
        EXPECT_EQ(made, ReadBytes(std::string(TARVEL_BUILD_DATA) + "/Media/" + f.name)) << f.name;
    }
}

TEST(Soundgen, SameNameSameSoundDifferentNamesDiffer)
{
    std::vector<soundgen::SoundFile> files = soundgen::AllSoundFiles();
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(soundgen::Synthesise(files[0]), soundgen::Synthesise(files[0]));
    // Two variants of one weapon are not the same recording.
    EXPECT_EQ("0Weapon0.wav", files[0].name);
    EXPECT_EQ("0Weapon1.wav", files[2].name);
    EXPECT_NE(soundgen::Synthesise(files[0]), soundgen::Synthesise(files[2]));
}

}  // namespace
