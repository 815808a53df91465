#pragma once
// The set-up the map window tests share: the build's data folder as the
// current folder (the generated art lives there), a fresh headless backend
// with the given screen and a visible frame to hold the windows.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Application.h"
#include "platform/headless/Headless.h"

class MapWindowFixture : public testing::Test {
protected:
    void OpenFrame(Size screen, Size frameSize)
    {
        saved = std::filesystem::current_path();
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        Headless().Reset();
        Headless().SetScreenSize(screen);
        ASSERT_TRUE(frame.Create("Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, frameSize.cx, frameSize.cy),
                                 nullptr));
    }
    void CloseFrame()
    {
        frame.DestroyWindow();
        std::filesystem::current_path(saved);
    }

    std::filesystem::path saved;
    Application app{"Tarvel51"};
    Window frame;
};

// Counts the calls of a callback.
struct CallCounter {
    int calls = 0;
    void Count() { ++calls; }
};
