/*
 * Completes the editor window on top of the file layer: it connects the map's mouse events to the
 * core frame's handlers, loads accelerators and icons at creation, and answers the Help menu.
 */
#include "editor/EditorMainFrame.h"

#include "editor/EditorIds.h"
#include "mapview/MapView.h"
#include "model/HexMap.h"
#include "platform/core/Application.h"

BEGIN_MESSAGE_MAP(EditorMainFrame, EditorFileFrame)
    ON_WM_CREATE(EditorMainFrameOnCreate)
    ON_WM_ERASEBKGND(OnEditorEraseBackground)
    ON_WM_ACTIVATEAPP(OnEditorActivateApp)
    ON_COMMAND(ID_EDITOR_HELP_GENERAL, ShowGeneralHelp)
    ON_COMMAND(ID_EDITOR_HELP_ABOUT, ShowAboutBox)
END_MESSAGE_MAP()

EditorMainFrame::EditorMainFrame(const char* startupFileName) : EditorFileFrame(startupFileName)
{
    // The map must already exist when this body runs. The left press moves the hot spot, while
    // EditorMapClick is bound to the right press.
    map->SetLeftPressCallback(NewCallback<EditorCoreFrame, void>(this, &EditorCoreFrame::EditorHotSpotChanged));
    map->SetDoubleClickCallback(NewCallback<EditorCoreFrame, void>(this, &EditorCoreFrame::EditorMapDoubleClick));
    map->SetRightPressCallback(NewCallback<EditorCoreFrame, void>(this, &EditorCoreFrame::EditorMapClick));
}

LRESULT EditorMainFrame::EditorMainFrameOnCreate()
{
    // The base window comes first; returning -1 from WM_CREATE makes Windows abandon the window.
    if (EditorViewFrameOnCreate() == -1) return -1;
    LoadAccelTable("ProgramAccel");
    SetIcon("Editor/ProgramIcon_lg", true);
    SetIcon("Editor/ProgramIcon_sm", false);
    return 0;
}

void EditorMainFrame::OnEditorActivateApp(bool active)
{
    Default();
    // The flag is inverted: losing activation (active false) pauses scrolling, and regaining it
    // resumes.
    map->PauseAutoScroll(!active);
}

void EditorMainFrame::ShowGeneralHelp()
{
    Application* app = Application::Get();
    // Falls back to a fixed help file name when there is no application object.
    WinHelp(app != nullptr ? app->GetHelpFilePath().Text() : "scnedit.hlp", HELP_FINDER);
}

void EditorMainFrame::ShowAboutBox()
{
    const String text = ConcatStringText(ConcatTextString("Varnhold Battles Scenario Editor for ", AppTitleText),
                                         "\nScenarios for the game made by this project");
    MessageBox(text.Text(), "About scnedit", MB_OK);
}
