/*
 * Opens the information dialogs for the current battle and moves the map when a listed hex is
 * chosen. The two hex lists are created once with no battle and get the current one at each
 * opening, while the other dialogs live only for one run. Without a battle the menu commands do
 * nothing.
 */
#include "shell/InfoFrame.h"

#include "ai/GameState.h"
#include "shell/CounterListDialog.h"
#include "shell/InfoDialogs.h"
#include "shell/MenuIds.h"

BEGIN_MESSAGE_MAP(InfoFrame, UnitsFrame)
    ON_COMMAND(ID_INFO_STRENGTH, OnInfoStrength)
    ON_COMMAND(ID_INFO_OBJECTIVES, OnInfoObjectives)
    ON_COMMAND(ID_INFO_SUPPLY_SOURCES, OnInfoSupplySources)
    ON_COMMAND(ID_INFO_REMOVED_UNITS, OnInfoRemovedUnits)
    ON_COMMAND(ID_INFO_VICTORY, OnInfoVictory)
    ON_COMMAND(ID_INFO_WEATHER, ShowWeatherReport)
END_MESSAGE_MAP()

InfoFrame::InfoFrame() = default;
// Defined here, where both dialog types are complete, as the header only declares them and
// unique_ptr needs the full type to delete.
InfoFrame::~InfoFrame() = default;

void InfoFrame::CreateDialogs()
{
    UnitsFrame::CreateDialogs();
    objectiveDialog = std::make_unique<ObjectiveDialog>("ObjectiveDialog", this, nullptr);
    objectiveDialog->SetSelectCallback(NewCallback(this, &InfoFrame::OnObjectiveSelected));
    sourceDialog = std::make_unique<SourceDialog>("SourceDialog", this, nullptr);
    sourceDialog->SetSelectCallback(NewCallback(this, &InfoFrame::OnSourceSelected));
}

// Undoes CreateDialogs in reverse, so the base layer goes last.
void InfoFrame::DestroyDialogs()
{
    sourceDialog.reset();
    objectiveDialog.reset();
    UnitsFrame::DestroyDialogs();
}

void InfoFrame::OnInfoObjectives()
{
    if (!Game || !objectiveDialog) return;
    // Set at each opening, because the dialog keeps a plain pointer that does not follow a change
    // of battle.
    objectiveDialog->SetBattle(Game.get());
    objectiveDialog->DoModal();
}

void InfoFrame::OnInfoSupplySources()
{
    if (!Game || !sourceDialog) return;
    sourceDialog->SetBattle(Game.get());
    sourceDialog->DoModal();
}

// Runs from the list's selection change, while the dialog is still open. (-1, -1) means no hex was
// chosen.
void InfoFrame::OnObjectiveSelected()
{
    const Pair h = objectiveDialog->SelectedHex();
    if (h.x != -1 && h.y != -1) GoToHex(h.x, h.y, false);
}

void InfoFrame::OnSourceSelected()
{
    const Pair h = sourceDialog->SelectedHex();
    if (h.x != -1 && h.y != -1) GoToHex(h.x, h.y, false);
}

void InfoFrame::OnInfoStrength()
{
    if (!Game) return;
    StrengthDialog dialog("StrengthDialog", this, Game.get());
    dialog.DoModal();
}

void InfoFrame::OnInfoRemovedUnits()
{
    if (!Game) return;
    CounterListDialog dialog(this, Game->removedUnits);
    dialog.DoModal();
}

void InfoFrame::OnInfoVictory()
{
    if (!Game) return;
    VictoryDialog dialog("VictoryDialog", this, Game.get());
    dialog.DoModal();
}

void InfoFrame::ShowWeatherReport()
{
    if (!Game) return;
    // The temporary text lives until MessageBox returns, so its pointer stays valid throughout.
    MessageBox(WeatherReportText(*Game).Text(), "Weather Report", MB_OK);
}
