// The build's hex information pictures fit the strip the game gives the area:
// a unit box wider than the strip cuts off its right-aligned values
// ("Morale", "Fatigue").

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Bmp.h"
#include "shell/CoreFrame.h"

namespace {

int WidthOf(const std::string& name)
{
    BmpImage image;
    std::string error;
    EXPECT_TRUE(ReadBmpFile(std::string(TARVEL_BUILD_DATA) + "/" + name, image, &error)) << name << ": " << error;
    return image.width;
}

TEST(HexInfoArt, LeftAndRightStripPicturesAreAsWideAsTheStrip)
{
    // Two halves: the normal and the selected background.
    for (const char* nation : {"German", "Russian"})
        EXPECT_EQ(2 * kHexInfoWidth, WidthOf(std::string(nation) + "/Unitbox.bmp")) << nation;
    EXPECT_EQ(kHexInfoWidth, WidthOf("Info/BlankboxV.bmp"));
    EXPECT_EQ(kHexInfoWidth, WidthOf("Info/TerrainV.bmp"));
    // The two scroll buttons sit side by side under the boxes.
    EXPECT_LE(2 * WidthOf("Info/ShiftUpU.bmp"), kHexInfoWidth);
}

}  // namespace
