#pragma once
// The View menu: what the map shows, the highlight and shade modes, the four
// views and the zoom buttons, and the navigation dialogs. Nothing here
// changes the scenario.

#include <memory>

#include "editor/EditorCommandFrame.h"
#include "shell/OrgDialog.h"

class LocationDialog;

// The editor's own templates of the game's "HexCoorDialog" and
// "StrengthDialog"; registered after the game's, so that they win.
void RegisterEditorViewTemplates();

// The view a zoom button steps to; the same view at either end.
int EditorZoomInView(int mode);
int EditorZoomOutView(int mode);

// The organisations without nation items; sides with fog of war left out.
class EditorOrgDialog : public OrgDialog {
public:
    EditorOrgDialog(const char* templateName, Window* parent, GameState& game)
        : OrgDialog(templateName, parent, game), battle(game)
    {
    }
    bool OnInitDialog() override;

private:
    GameState& battle;
};

class EditorViewFrame : public EditorCommandFrame {
public:
    EditorViewFrame();
    ~EditorViewFrame() override;

    void CreateModelessDialogs() override;
    void DestroyModelessDialogs() override;

    LRESULT EditorViewFrameOnCreate();
    void SetEditorViewMode(int mode);

    void ToggleViewItem(unsigned id);
    void UpdateViewUI(CommandUI& ui);
    void SelectViewMode(unsigned id);
    void UpdateViewModeUI(CommandUI& ui);
    void ZoomIn();
    void ZoomOut();
    void SelectHighlightMode(unsigned id);
    void UpdateHighlightUI(CommandUI& ui);
    void ToggleOrgHighlight(int mode);
    void SelectShadeMode(unsigned id);
    void UpdateShadeUI(CommandUI& ui);
    void ShowLocations();
    void ShowOrgDialog();
    void FindUnit();
    void ShowJumpMap();
    void GoToHexByCoordinate();

    void OnOrgDialogSelect();
    void OnLocationSelect();

    EditorOrgDialog* Organizations() const { return orgDialog.get(); }
    LocationDialog* Locations() const { return locationDialog.get(); }

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<EditorOrgDialog> orgDialog;
    std::unique_ptr<LocationDialog> locationDialog;
};
