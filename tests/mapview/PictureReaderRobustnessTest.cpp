// Damaged copies of valid BMP files fed to both picture readers (the platform
// reader and the map view's Dib): refusals are fine; a crash, a sanitizer
// report, a picture that does not hold what it claims, or a block far larger
// than the file are not. Fixed seeds, so every run reads the same cases.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "mapview/Dib.h"
#include "platform/gfx/Bmp.h"
#include "tests/model/Mutations.h"

namespace {

using mutations::Mutator;
using mutations::Reading;

// A damaged header may ask for a large picture, but a block this large must
// come from a file that really holds the pixels.
constexpr std::size_t kLargestBlock = std::size_t(32) << 20;

// Binary mode keeps the bytes as they are on any platform. A file that can't be opened yields an
// empty string, which Seeds reports by name.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gathers the valid files that the damage starts from. Their order matters: the random cases pick
// a seed by index, so adding or moving one changes which inputs a given case number stands for.
std::vector<std::string> Seeds()
{
    std::vector<std::string> seeds;
    for (const char* name : {"magenta_key_8bit.bmp", "mono_1bit.bmp", "topdown_24bit.bmp", "truncated_8bit.bmp"}) {
        seeds.push_back(ReadText(std::string(TARVEL_TEST_DATA) + "/bmp/" + name));
        EXPECT_FALSE(seeds.back().empty()) << name;
    }
    // The depths the fixtures lack.
    for (int bits : {4, 32}) {
        BmpImage image;
        EXPECT_TRUE(image.Create(5, 3, bits));
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 3; ++y) {
                // Indexes run to 4 + 2 = 6, within the 16 entries a 4-bit picture can address.
                if (bits <= 8)
                    image.SetIndex(x, y, x + y);
                else
                    image.SetPixel(x, y, RGB(10 * x, 20 * y, 30));
            }
        std::vector<std::uint8_t> file;
        EXPECT_TRUE(WriteBmp(image, file));
        seeds.emplace_back(file.begin(), file.end());
    }
    return seeds;
}

// Runs a reader over the intact seeds, their truncations and then randomly damaged copies. The
// callback returns an empty string when the reader behaved, whether it took or refused the input,
// and otherwise a description of the fault.
void ForEachDamaged(const char* reader, int randomCases, std::uint32_t seed,
                    const std::function<std::string(const std::string&)>& read)
{
    const std::vector<std::string> seeds = Seeds();
    Mutator mutator(seed);
    long long number = 0;
    int failures = 0;
    auto run = [&](const std::string& input) {
        std::string fault;
        std::size_t largest = 0;
        {
            // Lives just for the read, so the largest block is asked for before it ends and the
            // message building below stays outside it.
            Reading reading(reader, input, number);
            fault = read(input);
            largest = reading.Largest();
        }
        if (fault.empty() && largest > kLargestBlock) fault = "allocated a block of " + std::to_string(largest);
        // Five faults are spelled out at most; the test has failed by then and more would bury the
        // first ones.
        if (!fault.empty() && ++failures <= 5) {
            std::string hex;
            for (unsigned char c : input.substr(0, 80)) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
            ADD_FAILURE() << reader << " case " << number << ": " << fault << "\nfirst bytes: " << hex;
        }
        // Counts passing cases too, so a reported number identifies the same input in each run.
        ++number;
    };
    for (const std::string& s : seeds) {
        run(s);
        // Cuts the file at each length from 0 to one byte short, which covers breaks inside the
        // headers, the colour table and the pixels.
        for (std::size_t n = 0; n < s.size(); ++n) run(s.substr(0, n));
    }
    for (int i = 0; i < randomCases; ++i) {
        std::string input = seeds[mutator.Below(static_cast<std::uint32_t>(seeds.size()))];
        // One to three damages, each applied to the result of the one before.
        const std::uint32_t damages = 1 + mutator.Below(3);
        for (std::uint32_t d = 0; d < damages; ++d) input = mutator.MutateBinary(input);
        run(input);
    }
}

TEST(PictureReaderRobustnessTest, BmpReader)
{
    ForEachDamaged("bmp", 4000, 51101, [](const std::string& input) -> std::string {
        BmpImage image;
        std::string error;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
        // A refusal must come with a reason and leave the image invalid, so a caller can't go on
        // with a half-read picture.
        if (!ReadBmp(std::span<const std::uint8_t>(bytes, input.size()), image, &error)) {
            if (error.empty()) return "refused with no reason";
            if (image.IsValid()) return "refused but left a picture";
            return "";
        }
        if (!image.IsValid()) return "accepted an empty picture";
        if (image.bits.size() != static_cast<std::size_t>(image.RowBytes()) * static_cast<std::size_t>(image.height))
            return "the pixel block does not match the size";
        // At 1 bit that allows 2 colours, at 8 bits 256.
        if (image.bitCount <= 8 && image.palette.size() > (std::size_t(1) << image.bitCount))
            return "a colour table larger than the depth allows";
        // The values don't matter: touching each pixel lets a sanitizer catch a read outside the
        // block.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) (void)image.GetPixel(x, y);
        // Whatever was accepted must survive being written and read again.
        std::vector<std::uint8_t> file;
        if (!WriteBmp(image, file)) return "accepted a picture that does not write";
        BmpImage again;
        if (!ReadBmp(file, again, &error)) return "accepted a picture that does not read back: " + error;
        return "";
    });
}

// Puts the same demands on the stream-based reader, with its own random seed, so its random damage
// differs from the other test's while the truncations are the same.
TEST(PictureReaderRobustnessTest, DibReader)
{
    ForEachDamaged("dib", 4000, 51102, [](const std::string& input) -> std::string {
        Dib dib;
        std::istringstream in(input);
        if (!dib.ReadDib(in)) {
            if (dib.HasBlock()) return "refused but kept a block";
            return "";
        }
        if (dib.Width() < 1 || dib.Height() < 1) return "accepted an empty picture";
        // The pixels must end exactly where the block does: a shorter block would be overrun, a
        // longer one would hold bytes the size doesn't account for.
        if (dib.Block().size() != dib.BitsOffset() + dib.ImageBytes()) return "the block does not match the size";
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x) (void)dib.GetPixel(x, y);
        std::ostringstream out;
        if (!dib.WriteDib(out)) return "accepted a picture that does not write";
        Dib again;
        std::istringstream back(out.str());
        if (!again.ReadDib(back)) return "accepted a picture that does not read back";
        return "";
    });
}

}  // namespace
