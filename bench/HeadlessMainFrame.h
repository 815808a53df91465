#pragma once
// The game's main window on the headless backend, set up as the program sets
// it up, in the build's data folder, for benchmarks that drive the frame.
// Message boxes are answered with OK.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "model/Sides.h"
#include "platform/core/Application.h"
#include "platform/headless/Headless.h"
#include "shell/MainFrame.h"

inline std::unique_ptr<MainFrame> StartHeadlessMainFrame(std::unique_ptr<Application>& app, int width, int height)
{
    std::filesystem::current_path(TARVEL_BUILD_DATA);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Headless().Reset();
    Headless().SetScreenSize(Size(width, height));
    Headless().AcceptUnscriptedMessageBoxes(true);
    app = std::make_unique<Application>("Tarvel51");
    app->WriteProfileInt("Options", "intro", 0);
    app->WriteProfileInt("Options", "prompt", 0);
    // What the program sets before its frame exists (the map checksum reads the title).
    AppTitleText.AssignText("Tarvel '51");
    SetSideNames("Russian", "Axis");
    SetRussianNationsSide(0);
    auto frame = std::make_unique<MainFrame>("", 0, false);
    frame->Create("Tarvel '51", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect(0, 0, width, height), nullptr);
    app->SetMainWindow(frame.get());
    return frame;
}
