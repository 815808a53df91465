// artgen's presentation pictures: the build's files are what drawing them
// again gives, byte for byte, at the sizes the game shows.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/gfx/Bmp.h"
#include "tools/artgen/PresentationArt.h"

namespace {

TEST(PresentationArt, PicturesAreDrawnAgainByteForByte)
{
    ASSERT_EQ(4u, PresentationPictures().size());
    for (const PresentationPicture& p : PresentationPictures()) {
        Surface s;
        p.draw(s);
        BmpImage image;
        std::vector<std::uint8_t> again;
        ASSERT_TRUE(SurfaceToBmp(s, image) && WriteBmp(image, again)) << p.name;
        std::ifstream in(std::string(TARVEL_BUILD_DATA) + "/" + p.name, std::ios::binary);
        std::vector<std::uint8_t> built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(built == again) << p.name;
        BmpImage read;
        ASSERT_TRUE(ReadBmp(built, read)) << p.name;
        EXPECT_EQ(24, read.bitCount) << p.name;
        if (std::string(p.name) == "cover.bmp") {
            EXPECT_EQ(640, read.width);
            EXPECT_EQ(480, read.height);
        }
    }
}

}  // namespace
