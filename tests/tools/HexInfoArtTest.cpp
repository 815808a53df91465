// artgen's hex information pictures fit the strip the game gives the area: a
// unit box wider than the strip cuts off its right-aligned values ("Morale",
// "Fatigue").

#include <gtest/gtest.h>

#include "platform/gfx/Surface.h"
#include "shell/CoreFrame.h"
#include "tools/artgen/UnitArt.h"

namespace {

TEST(HexInfoArt, LeftAndRightStripPicturesAreAsWideAsTheStrip)
{
    Surface box;
    ASSERT_TRUE(DrawUnitBox(box, 0));
    // Two halves: the normal and the selected background.
    EXPECT_EQ(2 * kHexInfoWidth, box.Width());
    for (const char* name : {"BlankboxV.bmp", "TerrainV.bmp"}) {
        Surface s;
        ASSERT_TRUE(DrawInfoPicture(s, name)) << name;
        EXPECT_EQ(kHexInfoWidth, s.Width()) << name;
    }
    // The two scroll buttons sit side by side under the boxes.
    Surface up;
    ASSERT_TRUE(DrawInfoPicture(up, "ShiftUpU.bmp"));
    EXPECT_LE(2 * up.Width(), kHexInfoWidth);
}

}  // namespace
