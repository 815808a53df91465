/*
 * Fills and runs the Info menu's dialogs for the scenario being edited. The two hex lists are
 * created once with the modeless dialogs and reused, although each is run modally. While one is
 * open, shownList points at it, which lets a single callback serve both lists and move the map to
 * the chosen hex.
 */
#include "editor/EditorInfoFrame.h"

#include "ai/GameState.h"
#include "editor/EditorIds.h"
#include "model/Sides.h"

void EditorObjectiveDialog::FillHexList()
{
    // Goes down each column in turn: (0,0), (0,1) and so on, then (1,0). A cell value of 0 means
    // no objective.
    for (int x = 0; x < battle->map.columns; ++x)
        for (int y = 0; y < battle->map.rows; ++y) {
            const ObjectiveCell& cell = battle->objectives.At(x, y);
            if (cell.value != 0) AddHexLine(x, y, ObjectiveLine(NationNameOrUnknown(cell.nation), x, y, cell.value, false));
        }
}

void EditorSourceDialog::FillHexList()
{
    for (int x = 0; x < battle->map.columns; ++x)
        for (int y = 0; y < battle->map.rows; ++y) {
            const SideValueCell& cell = battle->supplySources.At(x, y);
            // Side -1 marks a hex without a source. It must be tested first, so that HasFogOfWar
            // is not asked about side -1.
            if (cell.side == -1 || battle->HasFogOfWar(cell.side)) continue;
            AddHexLine(x, y, SourceLine(SideName(cell.side), x, y, cell.value, false));
        }
}

BEGIN_MESSAGE_MAP(EditorInfoFrame, EditorUnitsFrame)
    ON_COMMAND(ID_INFO_STRENGTH, ShowStrength)
    ON_COMMAND(ID_INFO_OBJECTIVES, ShowObjectives)
    ON_COMMAND(ID_INFO_SUPPLY_SOURCES, ShowSupplySources)
END_MESSAGE_MAP()

EditorInfoFrame::EditorInfoFrame() = default;

EditorInfoFrame::~EditorInfoFrame() = default;

void EditorInfoFrame::CreateModelessDialogs()
{
    EditorUnitsFrame::CreateModelessDialogs();
    objectiveDialog = std::make_unique<EditorObjectiveDialog>("ObjectiveDialog", this, game.get());
    objectiveDialog->SetSelectCallback(NewCallback(this, &EditorInfoFrame::OnInfoListSelect));
    sourceDialog = std::make_unique<EditorSourceDialog>("SourceDialog", this, game.get());
    sourceDialog->SetSelectCallback(NewCallback(this, &EditorInfoFrame::OnInfoListSelect));
}

void EditorInfoFrame::DestroyModelessDialogs()
{
    // Undone in reverse order of creation, with the base class last.
    sourceDialog.reset();
    objectiveDialog.reset();
    EditorUnitsFrame::DestroyModelessDialogs();
}

void EditorInfoFrame::ShowStrength()
{
    StrengthDialog dialog("StrengthDialog", this, game.get());
    dialog.DoModal();
}

void EditorInfoFrame::ShowObjectives()
{
    if (!objectiveDialog) return;
    // Set before DoModal, which returns only when the dialog closes; selections arrive during that
    // call.
    shownList = objectiveDialog.get();
    objectiveDialog->DoModal();
    shownList = nullptr;
}

void EditorInfoFrame::ShowSupplySources()
{
    if (!sourceDialog) return;
    shownList = sourceDialog.get();
    sourceDialog->DoModal();
    shownList = nullptr;
}

void EditorInfoFrame::OnInfoListSelect()
{
    // A selection reported while no list is running is ignored.
    if (shownList == nullptr) return;
    const Pair hex = shownList->SelectedHex();
    GoToHex(hex.x, hex.y, false);
}
