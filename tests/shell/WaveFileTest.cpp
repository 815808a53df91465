// The wave reader over good and damaged files.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/sound/WaveWriter.h"
#include "shell/WaveFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// RIFF numbers are stored low byte first: 0x12345678 is written as 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Just the low 16 bits are written; higher ones are dropped.
void Put16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Writes the id, the length and the body, then a zero byte if the body is odd. The length leaves
// out that padding: 3 bytes claim 3 but occupy 4. A claimed length other than the default replaces
// the true one, which is how the damaged files lie about their size.
void Chunk(Bytes& b, const char* id, const Bytes& body, std::uint32_t claimed = 0xFFFFFFFFu)
{
    b.insert(b.end(), id, id + 4);
    Put32(b, claimed == 0xFFFFFFFFu ? static_cast<std::uint32_t>(body.size()) : claimed);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back(0);
}
// Builds the 16-byte format body. A negative align or avg is worked out from the other values,
// align first because avg uses it: one channel of 16 bits at 22050 gives 2 and 44100. Passing them
// explicitly makes formats that contradict themselves.
Bytes Pcm(int tag, int channels, int rate, int bits, int align = -1, int avg = -1)
{
    Bytes f;
    if (align < 0)
        align = channels * bits / 8;
    if (avg < 0)
        avg = align * rate;
    Put16(f, static_cast<std::uint32_t>(tag));
    Put16(f, static_cast<std::uint32_t>(channels));
    Put32(f, static_cast<std::uint32_t>(rate));
    Put32(f, static_cast<std::uint32_t>(avg));
    Put16(f, static_cast<std::uint32_t>(align));
    Put16(f, static_cast<std::uint32_t>(bits));
    return f;
}
// The RIFF length also covers the four characters of the form, so empty contents give 4.
Bytes Riff(const Bytes& inner, const char* form = "WAVE", std::uint32_t claimed = 0xFFFFFFFFu)
{
    Bytes b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, claimed == 0xFFFFFFFFu ? static_cast<std::uint32_t>(inner.size() + 4) : claimed);
    b.insert(b.end(), form, form + 4);
    b.insert(b.end(), inner.begin(), inner.end());
    return b;
}
// The bytes run 1, 8, 15 and so on, and do not repeat within 256, so a lost or shifted byte shows
// up in a comparison.
Bytes Samples(std::size_t n)
{
    Bytes d(n);
    for (std::size_t i = 0; i < n; ++i)
        d[i] = static_cast<unsigned char>(i * 7 + 1);
    return d;
}

// Gives each test files in a temporary folder that is removed afterwards. The process id in its
// name keeps test processes running side by side apart.
class WaveFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        std::filesystem::create_directories(folder);
        std::string path = (folder / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Reads every data byte in pieces; the error of the last read.
    static unsigned ReadAll(WaveFile& w, Bytes* out, unsigned piece = 5)
    {
        for (int guard = 0; guard < 100000; ++guard) {
            unsigned char buf[64];
            unsigned got = 0;
            unsigned err = w.ReadWave(piece, buf, &got);
            if (err != 0)
                return err;
            if (got == 0)
                return 0;
            out->insert(out->end(), buf, buf + got);
        }
        ADD_FAILURE() << "reading never ended";
        return 0;
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("wavefile_" + std::to_string(::getpid()));
};

TEST_F(WaveFileTest, ReadsPcmFileThroughOtherChunksAndPadding)
{
    // An odd length makes the data chunk padded too, and with pieces of 5 the last read is short:
    // 20 full ones and a single byte.
    Bytes data = Samples(101);
    Bytes inner;
    Chunk(inner, "LIST", Samples(3));  // odd size: padded
    Chunk(inner, "fmt ", Pcm(1, 1, 11025, 8));
    Chunk(inner, "fact", Samples(4));
    Chunk(inner, "data", data);
    WaveFile w;
    ASSERT_EQ(0u, w.OpenWave(Write("good.wav", Riff(inner)).c_str()));
    EXPECT_EQ(1, w.Format().formatTag);
    EXPECT_EQ(1, w.Format().channels);
    EXPECT_EQ(11025u, w.Format().samplesPerSec);
    EXPECT_EQ(8, w.Format().bitsPerSample);
    EXPECT_EQ(101u, w.DataLength());
    SoundFormat f;
    EXPECT_TRUE(w.Format().ToSoundFormat(&f));
    Bytes got;
    EXPECT_EQ(0u, ReadAll(w, &got));
    EXPECT_EQ(data, got);
    // The chunk's size counts down as data is read, so nothing is left at the end.
    EXPECT_EQ(0u, w.DataChunk().size);
    w.CloseWave();
    EXPECT_FALSE(w.IsOpen());
}

TEST_F(WaveFileTest, ReadsWhatTheProjectsWriterWrites)
{
    SoundFormat f;
    // Only the channels are set; the 16 bits and the rate of 22050 expected below come from the
    // defaults of SoundFormat.
    f.channels = 2;
    std::vector<std::int16_t> samples = {1, -1, 1000, -1000, 32767, -32768};
    WaveFile w;
    std::string path = (folder / "written.wav").string();
    // Write is not used for this file, so the folder has to be made here.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteWaveFile(path.c_str(), f, samples));
    ASSERT_EQ(0u, w.OpenWave(path.c_str()));
    SoundFormat back;
    ASSERT_TRUE(w.Format().ToSoundFormat(&back));
    EXPECT_EQ(2, back.channels);
    EXPECT_EQ(16, back.bitsPerSample);
    EXPECT_EQ(22050, back.samplesPerSec);
    Bytes got;
    EXPECT_EQ(0u, ReadAll(w, &got, 64));
    // Six samples of two bytes each.
    ASSERT_EQ(12u, got.size());
    EXPECT_EQ(0, std::memcmp(got.data(), samples.data(), 12));
}

TEST_F(WaveFileTest, DamagedFilesFailWithTheirCode)
{
    Bytes fmt = Pcm(1, 1, 22050, 16);
    auto wave = [&](const Bytes& fmtBody, bool withData = true) {
        Bytes inner;
        Chunk(inner, "fmt ", fmtBody);
        if (withData)
            Chunk(inner, "data", Samples(10));
        return Riff(inner);
    };
    Bytes extraTooLong = Pcm(2, 1, 22050, 4);
    Put16(extraTooLong, 40);  // says 40 extra bytes, holds 2
    Put16(extraTooLong, 0);
    // The last two bytes, the bits per sample, are missing and the chunk's length says so. That is
    // a different failure from a chunk that claims 16 bytes but is cut off by the end of the file.
    Bytes fmtOnly14(fmt.begin(), fmt.begin() + 14);
    Bytes riffHeaderOnly = Riff({});
    Bytes fmtHeaderCut;
    {
        Bytes inner;
        inner.insert(inner.end(), {'f', 'm', 't', ' '});
        Put32(inner, 16);
        inner.insert(inner.end(), fmt.begin(), fmt.begin() + 6);  // the file ends inside the format
        fmtHeaderCut = Riff(inner);
    }
    Bytes hugeSkip;
    {
        Bytes inner;
        // The claimed length is close to 4 GB and would be -16 as a signed number. Skipping it
        // must end past the file, not step back or land on the format chunk that follows.
        Chunk(inner, "junk", Samples(4), 0xFFFFFFF0u);
        Chunk(inner, "fmt ", fmt);
        hugeSkip = Riff(inner);
    }
    struct Case { const char* name; Bytes bytes; unsigned code; } cases[] = {
        {"empty", {}, WAVE_ERR_NOTWAVE},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, WAVE_ERR_NOTWAVE},
        {"avi", Riff({}, "AVI "), WAVE_ERR_NOTWAVE},
        {"short riff", Bytes{'R', 'I', 'F', 'F', 4, 0}, WAVE_ERR_NOTWAVE},
        {"no chunks", riffHeaderOnly, WAVE_ERR_CHUNKNOTFOUND},
        {"fmt 14 bytes", wave(fmtOnly14), WAVE_ERR_NOTWAVE},
        {"fmt cut by the file", fmtHeaderCut, WAVE_ERR_FORMAT},
        {"non-PCM without count", wave(Pcm(2, 1, 22050, 4)), WAVE_ERR_FORMAT},
        {"extra bytes beyond chunk", wave(extraTooLong), WAVE_ERR_NOTWAVE},
        {"no data chunk", wave(fmt, false), WAVE_ERR_CHUNKNOTFOUND},
        {"huge chunk skipped past the end", hugeSkip, WAVE_ERR_CHUNKNOTFOUND},
    };
    for (const Case& c : cases) {
        WaveFile w;
        EXPECT_EQ(c.code, w.OpenWave(Write("bad.wav", c.bytes).c_str())) << c.name;
        // A failed open must leave the reader closed, whatever stage it had reached.
        EXPECT_FALSE(w.IsOpen()) << c.name;
    }
    WaveFile w;
    EXPECT_EQ(WAVE_ERR_CANNOTOPEN, w.OpenWave((folder / "missing.wav").c_str()));
    EXPECT_EQ(WAVE_ERR_CANNOTOPEN, w.OpenWave(folder.c_str()));  // a folder
    EXPECT_EQ(WAVE_ERR_CANNOTOPEN, w.OpenWave("/dev/zero"));     // not a regular file
    EXPECT_EQ(WAVE_ERR_CANNOTOPEN, w.OpenWave(nullptr));
}

TEST_F(WaveFileTest, NonPcmExtraBytesAreKeptButNotPlayable)
{
    Bytes f = Pcm(2, 1, 22050, 4);
    // A format other than PCM carries a count after the 16 common bytes, then that many extra
    // bytes.
    Put16(f, 4);
    f.insert(f.end(), {9, 8, 7, 6});
    Bytes inner;
    Chunk(inner, "fmt ", f);
    Chunk(inner, "data", Samples(8));
    WaveFile w;
    ASSERT_EQ(0u, w.OpenWave(Write("adpcm.wav", Riff(inner)).c_str()));
    EXPECT_EQ((Bytes{9, 8, 7, 6}), w.Format().extra);
    SoundFormat sf;
    EXPECT_FALSE(w.Format().ToSoundFormat(&sf));
}

TEST_F(WaveFileTest, FormatsTheDeviceCannotPlayAreRefused)
{
    // All of these open without error; the refusal comes from the conversion. Two channels of 16
    // bits need a block of 4, not 2, and one channel at 22050 needs 44100 bytes per second, not 7.
    // The absurd rate agrees with its other fields, so the rate itself must be what is refused.
    struct Case { const char* name; Bytes fmt; } cases[] = {
        {"24-bit", Pcm(1, 1, 22050, 24)},
        {"no channels", Pcm(1, 0, 22050, 16)},
        {"six channels", Pcm(1, 6, 22050, 16)},
        {"rate 0", Pcm(1, 1, 0, 16)},
        {"block align wrong", Pcm(1, 2, 22050, 16, 2)},
        {"bytes per second wrong", Pcm(1, 1, 22050, 16, 2, 7)},
        {"rate absurd", Pcm(1, 1, 0x7FFFFFFF, 8, 1, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        Bytes inner;
        Chunk(inner, "fmt ", c.fmt);
        Chunk(inner, "data", Samples(8));
        WaveFile w;
        ASSERT_EQ(0u, w.OpenWave(Write("odd.wav", Riff(inner)).c_str())) << c.name;
        SoundFormat sf;
        EXPECT_FALSE(w.Format().ToSoundFormat(&sf)) << c.name;
    }
}

TEST_F(WaveFileTest, DataEndingEarlyIsAReadError)
{
    Bytes inner;
    Chunk(inner, "fmt ", Pcm(1, 1, 22050, 16));
    inner.insert(inner.end(), {'d', 'a', 't', 'a'});
    Put32(inner, 100000);  // the file holds 20 of them
    Bytes data = Samples(20);
    inner.insert(inner.end(), data.begin(), data.end());
    WaveFile w;
    // The outer length is overstated as well, so that it does not contradict the data chunk's
    // claim.
    ASSERT_EQ(0u, w.OpenWave(Write("cut.wav", Riff(inner, "WAVE", 0x7FFFFFFF)).c_str()));
    unsigned char buf[16];
    // Starts at a value no read can return, so the counts below must have been written by the
    // reader.
    unsigned got = 99;
    EXPECT_EQ(0u, w.ReadWave(16, buf, &got));
    EXPECT_EQ(16u, got);
    // Four bytes remain of the 20 while 16 are asked for; the read fails as a whole and reports 0,
    // not the 4.
    EXPECT_EQ(WAVE_ERR_DATAENDS, w.ReadWave(16, buf, &got));
    EXPECT_EQ(0u, got);
}

// Every cut and many byte changes of a good file: a result, never a crash or
// an endless read.
TEST_F(WaveFileTest, CutAndScrambledFilesNeverHangOrCrash)
{
    Bytes inner;
    Chunk(inner, "LIST", Samples(6));
    Chunk(inner, "fmt ", Pcm(1, 2, 22050, 16));
    Chunk(inner, "data", Samples(64));
    Bytes good = Riff(inner);
    // The last pass cuts nothing, so the whole file of 122 bytes is read as well.
    for (std::size_t cut = 0; cut <= good.size(); ++cut) {
        WaveFile w;
        Bytes part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        if (w.OpenWave(Write("cut.wav", part).c_str()) == 0) {
            Bytes got;
            // The error is ignored on purpose: a cut file may fail or not, but may never yield
            // more than its 64 data bytes.
            ReadAll(w, &got);
            EXPECT_LE(got.size(), 64u);
        }
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Zero, the largest positive signed byte and all bits set push a length byte to its
        // extremes.
        for (unsigned char v : {0x00, 0x7F, 0xFF}) {
            Bytes bad = good;
            bad[at] = v;
            WaveFile w;
            if (w.OpenWave(Write("flip.wav", bad).c_str()) == 0) {
                Bytes got;
                ReadAll(w, &got, 13);
                // A changed length can make the data chunk take in other bytes, so the limit is
                // the whole file and not 64.
                EXPECT_LE(got.size(), good.size());
            }
        }
    }
}

}  // namespace
