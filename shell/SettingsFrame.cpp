/*
 * Carries out the commands of the settings menu and keeps their check marks in step. A command
 * flips or sets a value, and UpdateSettingsMenu reads the same value back when the menu asks for
 * its state. The values live partly in the frame and partly in Map and HexInfo, so both objects
 * must exist before these commands or updates arrive. The optional rules are only shown from here,
 * not changed.
 */
#include "shell/SettingsFrame.h"

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "shell/MenuIds.h"
#include "shell/RuleDialog.h"

// The three command ranges have update ranges with the same bounds; widening one calls for
// widening the other.
BEGIN_MESSAGE_MAP(SettingsFrame, CoreFrame)
    ON_COMMAND_RANGE(ID_SET_FIRST, ID_SET_LAST, OnSettingsItem)
    ON_COMMAND_RANGE(ID_INITIAL_LAST_VIEW, ID_INITIAL_3D_ZOOM_OUT, OnInitialView)
    ON_COMMAND_RANGE(ID_HEXINFO_LEFT, ID_HEXINFO_BOTTOM, OnHexInfoSide)
    ON_COMMAND(ID_SET_OPTIONAL_RULES, ShowOptionalRules)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SET_FIRST, ID_SET_LAST, UpdateSettingsMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INITIAL_LAST_VIEW, ID_INITIAL_3D_ZOOM_OUT, UpdateSettingsMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_HEXINFO_LEFT, ID_HEXINFO_BOTTOM, UpdateSettingsMenu)
END_MESSAGE_MAP()

void SettingsFrame::OnSettingsItem(unsigned id)
{
    // A new toggle needs a case here and one in UpdateSettingsMenu. An id in the range without a
    // case, such as 1310, does nothing.
    switch (id) {
    case 1301: Introduction = !Introduction; break;
    case 1302: PromptForScenario = !PromptForScenario; break;
    case 1303: Map->SetBeepOnError(!Map->BeepOnError()); break;
    case 1304: Map->SetBlinkHotSpot(!Map->BlinkHotSpot()); break;
    case 1305: Map->SetSmoothScroll(!Map->SmoothScroll()); break;
    case 1306: Map->SetAutoScroll(!Map->IsAutoScroll()); break;
    case 1307: SoundEffects = !SoundEffects; break;
    case 1308:
        // Flipped first, so the branch below acts on the new value: turning it on starts a sound
        // at once, turning it off stops the one playing.
        BackgroundSound = !BackgroundSound;
        if (BackgroundSound) {
            PlayRandomBackground();
        } else {
            StopBackground();
        }
        break;
    case 1309: ToggleUnitIcons(); break;
    case 1311: Map->SetHexOutlines(!Map->HexOutlinesShown()); break;
    case 1312: AutoSave = !AutoSave; break;
    case 1313:
        // The flag changes before the rebuild, so the toolbar is rebuilt under the new setting.
        CompleteToolbar = !CompleteToolbar;
        RebuildToolBar();
        break;
    case 1314: Map->SetAlternativeHighlighting(!Map->AlternativeHighlighting()); break;
    case 1315: PbemEncryption = !PbemEncryption; break;
    case 1316: PbemNoFileSave = !PbemNoFileSave; break;
    case 1317: AskBeforeAdvancing = !AskBeforeAdvancing; break;
    case 1318: ContinuousAction = !ContinuousAction; break;
    case 1319: Map->SetAltLabelStyle(!Map->AltLabelStyle()); break;
    case 1320: Map->SetCounters3D(!Map->Counters3D()); break;
    case 1321: Map->SetAlternativeScrolling(!Map->IsAlternativeScrolling()); break;
    default: break;
    }
}

void SettingsFrame::OnInitialView(unsigned id)
{
    // InitialView keeps its value here; only the flag decides that the last view is used.
    if (id == ID_INITIAL_LAST_VIEW) {
        LastView = true;
        return;
    }
    // Indexed by the distance from ID_INITIAL_2D_ZOOM_OUT, so the four ids must be consecutive and
    // in this order. The second, an offset of 1, gives view 1, and the numbers must agree with
    // those tested in UpdateSettingsMenu.
    static const int kViews[] = {2, 1, 0, 3};
    InitialView = kViews[id - ID_INITIAL_2D_ZOOM_OUT];
    LastView = false;
}

void SettingsFrame::OnHexInfoSide(unsigned id)
{
    // The side is the offset from ID_HEXINFO_LEFT, so left is 0. The children are laid out
    // afterwards, when the new side is already set.
    HexInfo->SetHexInfoSide(static_cast<int>(id - ID_HEXINFO_LEFT));
    LayOutChildren();
}

void SettingsFrame::UpdateSettingsMenu(CommandUI& ui)
{
    bool on = false;
    switch (ui.id) {
    case 1301: on = Introduction; break;
    case 1302: on = PromptForScenario; break;
    case 1303: on = Map->BeepOnError(); break;
    case 1304: on = Map->BlinkHotSpot(); break;
    case 1305: on = Map->SmoothScroll(); break;
    case 1306: on = Map->IsAutoScroll(); break;
    case 1307: on = SoundEffects; break;
    case 1308: on = BackgroundSound; break;
    case 1309: on = Map->GraphicalUnitIcons(); break;
    case 1311: on = Map->HexOutlinesShown(); break;
    case 1312: on = AutoSave; break;
    case 1313: on = CompleteToolbar; break;
    case 1314: on = Map->AlternativeHighlighting(); break;
    case 1315: on = PbemEncryption; break;
    case 1316: on = PbemNoFileSave; break;
    case 1317: on = AskBeforeAdvancing; break;
    case 1318: on = ContinuousAction; break;
    case 1319: on = Map->AltLabelStyle(); break;
    case 1320: on = Map->Counters3D(); break;
    case 1321: on = Map->IsAlternativeScrolling(); break;
    case ID_INITIAL_LAST_VIEW: on = LastView; break;
    // The test of LastView keeps the group to one mark: InitialView may still hold an older choice
    // while the last view is in use.
    case ID_INITIAL_2D_ZOOM_OUT: on = !LastView && InitialView == 2; break;
    case ID_INITIAL_2D_NORMAL: on = !LastView && InitialView == 1; break;
    case ID_INITIAL_3D_NORMAL: on = !LastView && InitialView == 0; break;
    case ID_INITIAL_3D_ZOOM_OUT: on = !LastView && InitialView == 3; break;
    case ID_HEXINFO_LEFT:
    case ID_HEXINFO_RIGHT:
    case ID_HEXINFO_TOP:
    case ID_HEXINFO_BOTTOM: on = HexInfo->HexInfoSide() == static_cast<int>(ui.id - ID_HEXINFO_LEFT); break;
    // Returns before SetCheck, leaving the mark of an unknown item as it is.
    default: return;
    }
    ui.SetCheck(on ? 1 : 0);
}

void SettingsFrame::ShowOptionalRules()
{
    // Passing true locks the dialog. It works on its own copy of the mask, and nothing is read
    // back after DoModal, so the game's rules stay as they were.
    RuleDialog dialog("RuleDialog", this, Game->optionalRules, true);
    dialog.DoModal();
}
