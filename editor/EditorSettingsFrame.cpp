/*
 * Flips the editor's settings from menu commands and shows their state as check marks. A command
 * id reaches one of three handlers through the message map, and the handler changes a plain
 * variable, the map window or the hex information area. UpdateSettingsUI reads the same places
 * back, so a new toggle needs a case in ToggleSetting and a matching one there. The start-up view
 * is held in two values, StartWithLastView and InitialView, and the first overrides the second.
 */
#include "editor/EditorSettingsFrame.h"

#include "editor/EditorIds.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"

namespace {

// The initial view of each Initial View item after Last View (1302-1305).
constexpr int kInitialViewOfItem[] = {2, 1, 0, 3};

}  // namespace

BEGIN_MESSAGE_MAP(EditorSettingsFrame, EditorCoreFrame)
    ON_COMMAND_RANGE(ID_SETTINGS_FIRST, ID_SETTINGS_LAST, ToggleSetting)
    ON_COMMAND_RANGE(ID_INITIAL_VIEW_LAST, ID_INITIAL_VIEW_3D_ZOOM_OUT, SetInitialViewCommand)
    ON_COMMAND_RANGE(ID_HEXINFO_AREA_LEFT, ID_HEXINFO_AREA_BOTTOM, SetHexInfoSideCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SETTINGS_FIRST, ID_SETTINGS_LAST, UpdateSettingsUI)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INITIAL_VIEW_LAST, ID_INITIAL_VIEW_3D_ZOOM_OUT, UpdateSettingsUI)
    ON_UPDATE_COMMAND_UI_RANGE(ID_HEXINFO_AREA_LEFT, ID_HEXINFO_AREA_BOTTOM, UpdateSettingsUI)
END_MESSAGE_MAP()

void EditorSettingsFrame::ToggleSetting(unsigned id)
{
    switch (id) {
    case ID_SETTINGS_PROMPT: PromptForScenario = !PromptForScenario; break;
    case ID_SETTINGS_BEEP: map->SetBeepOnError(!map->BeepOnError()); break;
    case ID_SETTINGS_BLINK: map->SetBlinkHotSpot(!map->BlinkHotSpot()); break;
    case ID_SETTINGS_SMOOTH_SCROLL: map->SetSmoothScroll(!map->SmoothScroll()); break;
    case ID_SETTINGS_AUTO_SCROLL: map->SetAutoScroll(!map->IsAutoScroll()); break;
    case ID_SETTINGS_GRAPHICAL_ICONS: SetGraphicalIcons(!map->GraphicalUnitIcons()); break;
    case ID_SETTINGS_HEX_OUTLINES: map->SetHexOutlines(!map->HexOutlinesShown()); break;
    case ID_SETTINGS_CONFIRM_REMOVALS: ConfirmRemovals = !ConfirmRemovals; break;
    case ID_SETTINGS_COMPLETE_TOOLBAR:
        // The flip comes before the rebuild, so that the new bar is made with the new value.
        CompleteToolBar = !CompleteToolBar;
        RebuildEditorToolBar();
        break;
    case ID_SETTINGS_ALT_HIGHLIGHTING: map->SetAlternativeHighlighting(!map->AlternativeHighlighting()); break;
    case ID_SETTINGS_ALT_LABELS: map->SetAltLabelStyle(!map->AltLabelStyle()); break;
    case ID_SETTINGS_COUNTERS_3D: map->SetCounters3D(!map->Counters3D()); break;
    case ID_SETTINGS_ALT_SCROLLING: map->SetAlternativeScrolling(!map->IsAlternativeScrolling()); break;
    default: break;
    }
}

void EditorSettingsFrame::SetInitialViewCommand(unsigned id)
{
    // Last View has no entry in the table and must return before the subtraction below, which
    // would wrap round for it. InitialView keeps its old value.
    if (id == ID_INITIAL_VIEW_LAST) {
        StartWithLastView = 1;
        return;
    }
    // Relies on the four ids being consecutive and in table order: 1302 gives index 0 and view 2,
    // 1304 gives index 2 and view 0.
    InitialView = kInitialViewOfItem[id - ID_INITIAL_VIEW_2D_ZOOM_OUT];
    StartWithLastView = 0;
}

void EditorSettingsFrame::SetHexInfoSideCommand(unsigned id)
{
    // The side is the id's distance from the Left item, so Left is 0 and the ids up to Bottom must
    // stay consecutive.
    hexInfo->SetHexInfoSide(static_cast<int>(id - ID_HEXINFO_AREA_LEFT));
    // The window keeps its size, but its parts must be laid out again around the moved area.
    const Rect client = GetClientRect();
    LayoutEditorWindow(client.Width(), client.Height());
}

void EditorSettingsFrame::UpdateSettingsUI(CommandUI& ui)
{
    // An id that matches no case or range below ends up unchecked.
    bool on = false;
    switch (ui.id) {
    case ID_SETTINGS_PROMPT: on = PromptForScenario != 0; break;
    case ID_SETTINGS_BEEP: on = map->BeepOnError(); break;
    case ID_SETTINGS_BLINK: on = map->BlinkHotSpot(); break;
    case ID_SETTINGS_SMOOTH_SCROLL: on = map->SmoothScroll(); break;
    case ID_SETTINGS_AUTO_SCROLL: on = map->IsAutoScroll(); break;
    case ID_SETTINGS_GRAPHICAL_ICONS: on = map->GraphicalUnitIcons(); break;
    case ID_SETTINGS_HEX_OUTLINES: on = map->HexOutlinesShown(); break;
    case ID_SETTINGS_CONFIRM_REMOVALS: on = ConfirmRemovals != 0; break;
    case ID_SETTINGS_COMPLETE_TOOLBAR: on = CompleteToolBar != 0; break;
    case ID_SETTINGS_ALT_HIGHLIGHTING: on = map->AlternativeHighlighting(); break;
    case ID_SETTINGS_ALT_LABELS: on = map->AltLabelStyle(); break;
    case ID_SETTINGS_COUNTERS_3D: on = map->Counters3D(); break;
    case ID_SETTINGS_ALT_SCROLLING: on = map->IsAlternativeScrolling(); break;
    case ID_INITIAL_VIEW_LAST: on = StartWithLastView != 0; break;
    default:
        if (ui.id >= ID_INITIAL_VIEW_2D_ZOOM_OUT && ui.id <= ID_INITIAL_VIEW_3D_ZOOM_OUT) {
            // While Last View is on, none of these four is checked, whatever InitialView still
            // holds.
            on = !StartWithLastView && InitialView == kInitialViewOfItem[ui.id - ID_INITIAL_VIEW_2D_ZOOM_OUT];
        } else if (ui.id >= ID_HEXINFO_AREA_LEFT && ui.id <= ID_HEXINFO_AREA_BOTTOM) {
            on = hexInfo->HexInfoSide() == static_cast<int>(ui.id - ID_HEXINFO_AREA_LEFT);
        }
        break;
    }
    ui.SetCheck(on ? 1 : 0);
}
