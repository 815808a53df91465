#pragma once
// The set-up the map window tests share: the build's data folder as the
// current folder (the generated art lives there), a fresh headless backend
// with the given screen and a visible frame to hold the windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "mapview/DirectDrawWnd.h"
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

// A map window layer of the given class over a battle, 640 x 480 on a
// 1024 x 768 screen, blinking off; destroyed before the frame.
template <class View>
class MapLayerFixture : public MapWindowFixture {
protected:
    template <class Game>
    void OpenView(Game* game)
    {
        OpenFrame(Size(1024, 768), Size(1024, 768));
        ASSERT_FALSE(HasFatalFailure());
        view = std::make_unique<View>(game);
        ASSERT_TRUE(view->Create("", 0, Rect(0, 0, 640, 480), &frame, 10));
        view->SetBlinkHotSpot(false);
    }
    void TearDown() override
    {
        if (view) view->DestroyWindow();
        view.reset();
        CloseFrame();
    }

    std::unique_ptr<View> view;
};

// The window's client area as work surface 2 holds it.
inline Surface ClientPicture(const DirectDrawWnd& window)
{
    const Size c = window.GetClientSize();
    Surface s(c.cx, c.cy);
    s.Blit(Rect(0, 0, c.cx, c.cy), *window.WorkSurface2(), Point(0, 0));
    return s;
}

// The pixels in which two pictures of one size differ.
inline int DifferingPixels(const Surface& a, const Surface& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += (a.GetPixel(x, y) & kColourMask) != (b.GetPixel(x, y) & kColourMask);
    return n;
}

// Counts the calls of a callback.
struct CallCounter {
    int calls = 0;
    void Count() { ++calls; }
};
