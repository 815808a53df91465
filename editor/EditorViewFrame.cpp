#include "editor/EditorViewFrame.h"

#include "mapview/MapView.h"
#include "platform/core/Application.h"

void EditorViewFrame::SetEditorViewMode(int mode)
{
    UpdateWindow();
    map->ChangeViewMode(mode, (GetKeyState(VK_MENU) & 0x8000) != 0);
}

LRESULT EditorViewFrame::EditorViewFrameOnCreate()
{
    if (EditorCoreFrameOnCreate() == -1) return -1;
    SetEditorViewMode(InitialView >= 0 && InitialView <= 3 ? InitialView : 1);
    return 0;
}
