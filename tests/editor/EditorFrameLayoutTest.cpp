/*
 * Checks table-driven rules of the editor that need no window or fixture: which toolbar a screen
 * width gets, how the map and the hex information share the band, and how adding or removing a
 * feature changes the bits of a hex. The functions are called directly with plain numbers and
 * their results compared.
 */
#include <gtest/gtest.h>

#include "editor/EditorCoreFrame.h"
#include "editor/HexesFrame.h"

namespace {

TEST(EditorToolBar, SetByScreenWidthAndCompleteToolbar)
{
    struct Case {
        int width;
        bool complete;
        size_t entries;
        const char* bitmap;
    };
    // The widths sit on both sides of the steps at 800 and 1024. The complete flag overrides the
    // width, so 640 still gets the 47 entries.
    const Case cases[] = {
        {640, false, 26, "Editor/Toolbar1"}, {799, false, 26, "Editor/Toolbar1"},
        {800, false, 32, "Editor/Toolbar2"}, {1023, false, 32, "Editor/Toolbar2"},
        {1024, false, 47, "Editor/Toolbar3"}, {800, true, 47, "Editor/Toolbar3"},
        {640, true, 47, "Editor/Toolbar3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(EditorToolBarIds(c.width, c.complete).size(), c.entries);
        EXPECT_STREQ(EditorToolBarBitmap(c.width, c.complete), c.bitmap);
        EXPECT_EQ(EditorToolBarIds(c.width, c.complete).front(), 1801u);
    }
}

// Sides 0 and 1 give the information a column 188 wide at the left or right (1000 - 188 = 812),
// sides 2 and 3 a strip 125 high at the top or bottom (630 - 125 = 505). Side 4 counts as shown
// but leaves the whole band to the map.
TEST(EditorLayout, BandBySideAndFullScreen)
{
    struct Case {
        int side;
        bool full;
        Rect map;
        Rect info;
        bool shown;
    };
    // Width 1000, band from 30, 600 high.
    const Case cases[] = {
        {0, false, Rect(188, 30, 1000, 630), Rect(0, 30, 188, 630), true},
        {1, false, Rect(0, 30, 812, 630), Rect(812, 30, 1000, 630), true},
        {2, false, Rect(0, 155, 1000, 630), Rect(0, 30, 1000, 155), true},
        {3, false, Rect(0, 30, 1000, 505), Rect(0, 505, 1000, 630), true},
        {4, false, Rect(0, 30, 1000, 630), Rect(), true},
        {3, true, Rect(0, 30, 1000, 630), Rect(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const EditorLayout layout = EditorBandLayout(1000, 30, 600, c.side, c.full);
        EXPECT_EQ(layout.map, c.map);
        EXPECT_EQ(layout.hexInfoShown, c.shown);
        if (c.shown) {
            EXPECT_EQ(layout.hexInfo, c.info);
        }
    }
}

// Feature 240 (0xF0) stands for the mine bits as a group, stepping 0x80, 0x10, 0x20, 0x40 and
// staying at the last. Going down, 0x10 is followed by no mines, which also clears 0x800.
TEST(HexFeatures, MinesStepUpAndDown)
{
    std::uint32_t f = 0x800;  // penetrated
    const std::uint32_t up[] = {0x880, 0x810, 0x820, 0x840, 0x840};
    for (std::uint32_t expected : up) {
        f = AddHexFeature(f, 240);
        EXPECT_EQ(f, expected);
    }
    const std::uint32_t down[] = {0x820, 0x810, 0x0, 0x0};
    for (std::uint32_t expected : down) {
        f = RemoveHexFeature(f, 240);
        EXPECT_EQ(f, expected);
    }
    EXPECT_EQ(RemoveHexFeature(0x80, 240), 0u);
}

TEST(HexFeatures, FortificationsReplaceTheLowByte)
{
    EXPECT_EQ(AddHexFeature(0x40 | 0x2 | 0x100, 8), 0x108u);  // mines and trench go, rubble stays
    EXPECT_EQ(AddHexFeature(0x4, 240), 0x80u);                // mines clear fortifications
    EXPECT_EQ(RemoveHexFeature(0x8 | 0x200 | 0x1, 8), 0x1u);  // with the vacated marker
    EXPECT_EQ(AddHexFeature(0, 0x8000), 0x8000u);
    EXPECT_EQ(RemoveHexFeature(0x8001, 0x8000), 0x1u);
    EXPECT_EQ(AddHexFeature(0x5, 0), 0x5u);
    // Menu commands map to the same feature values that the add and remove functions take.
    EXPECT_EQ(HexesFrame::FeatureOfCommand(506), 240u);
    EXPECT_EQ(HexesFrame::FeatureOfCommand(510), 0x8000u);
}

}  // namespace
