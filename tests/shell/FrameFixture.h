#pragma once
// The shell fixture for tests of the main window: the build's data folder is
// the current directory (the program runs so), and the frame is made and
// destroyed by the test.

#include <filesystem>
#include <cstdlib>
#include <memory>

#include "ShellFixture.h"
#include "platform/core/Dialog.h"
#include "model/HexMap.h"
#include "model/Sides.h"
#include "shell/MainFrame.h"

class FrameTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        saved = std::filesystem::current_path();
        std::filesystem::current_path(TARVEL_BUILD_DATA);
    }
    void TearDown() override
    {
        if (frame && frame->IsCreated()) frame->DestroyWindow();
        frame.reset();
        std::filesystem::current_path(saved);
        ShellTest::TearDown();
    }
    // A created main window without a battle, the introduction off and no
    // File Selection at the start unless asked for.
    MainFrame& MakeFrame(const char* startFile = "", bool prompt = false)
    {
        app->WriteProfileInt("Options", "intro", 0);
        app->WriteProfileInt("Options", "prompt", prompt ? 1 : 0);
        // What the application sets before its frame exists (the map checksum reads the title).
        AppTitleText.AssignText("Tarvel '51");
        SetSideNames("Russian", "Axis");
        SetRussianNationsSide(0);
        frame = std::make_unique<MainFrame>(startFile, 0, false);
        EXPECT_TRUE(frame->Create("Tarvel '51", WS_OVERLAPPEDWINDOW, DefaultWindowRect, nullptr));
        app->SetMainWindow(frame.get());
        return *frame;
    }

    // The demo scenario started as a new battle, both sides by hand; its
    // command report is read and closed.
    bool StartDemoBattle()
    {
        hb().ExpectDialog("ChooseDialog", [](Dialog& d) { d.UserPress(IDOK); });
        hb().ExpectDialog("PhaseDialog", [](Dialog& d) { d.UserPress(IDOK); });
        return frame->StartScenario("demo.scn");
    }

    std::unique_ptr<MainFrame> frame;
    std::filesystem::path saved;
};
