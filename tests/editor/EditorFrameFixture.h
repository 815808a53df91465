/*
 * Builds a scratch copy of the scenarios and data files and runs the editor's main window over it.
 * SetUp copies and registers resources, a test calls Open to create the window, and TearDown
 * destroys it before the base fixture goes down.
 */
#pragma once
// The editor's main window over a scratch folder holding the test scenarios
// and their data files.

#include <sstream>

#include "ai/GameState.h"
#include "editor/EditorMainFrame.h"
#include "editor/EditorMenuData.h"
#include "platform/core/Window.h"
#include "EditorFixture.h"

class EditorFrameTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        std::filesystem::current_path(TARVEL_BUILD_DATA);
        // The scenarios with their data files, beside each other.
        const std::filesystem::path data(TARVEL_TEST_DATA);
        for (const char* f : {"scn/with_trailer.scn", "scn/canonical.scn", "scn/bad_section.scn", "maps/small.map",
                              "oob/full.oob", "pdt/ordinal-v10.pdt"}) {
            // Scenarios lose their "scn/" part, other files keep their subfolder:
            // "scn/canonical.scn" lands as folder/canonical.scn, "maps/small.map" as
            // folder/maps/small.map.
            const std::filesystem::path target = std::string(f).rfind("scn/", 0) == 0 ? folder / std::filesystem::path(f).filename() : folder / f;
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(data / f, target);
        }
        RegisterEditorResources();
    }
    void TearDown() override
    {
        // A test that did not call Open has no frame to destroy.
        if (frame) {
            frame->ModifiedFlag = false;
            frame->DestroyWindow();
            delete frame;
        }
        EditorTest::TearDown();
    }
    void Open(const char* startup = "")
    {
        app->WriteProfileInt("Options", "prompt", 0);
        frame = new EditorMainFrame(startup);
        ASSERT_TRUE(frame->Create("Varnhold Battles Scenario Editor", WS_OVERLAPPEDWINDOW, Rect(0, 0, 1024, 768), nullptr));
        frame->ShowWindow(SW_SHOW);
        app->PumpUntilIdle();
    }
    // Serialises the open scenario to a string instead of a file. A failed write fails the test
    // but still returns the text written so far.
    std::string Saved()
    {
        std::ostringstream out;
        EXPECT_TRUE(frame->WriteScenarioDocument(out));
        return out.str();
    }

    EditorMainFrame* frame = nullptr;
};
