#pragma once
// The View menu's layer: what the map shows, the highlight and shade modes,
// the four views and the zoom buttons, the navigation dialogs (locations,
// organisations, find unit, jump map, hex by coordinate) and Next Stack.
// Almost every command is one setter call on the map window.

#include <memory>

#include "shell/AssaultFrame.h"

class LocationDialog;
class OrgDialog;

// The view a zoom button steps to from the given one; the same view at either end.
int ZoomInView(int mode);
int ZoomOutView(int mode);

class ViewFrame : public AssaultFrame {
public:
    ViewFrame();
    ~ViewFrame() override;

    void CreateDialogs() override;
    void DestroyDialogs() override;

    LRESULT OnViewFrameCreate();
    // UpdateWindow, then the map's view; with Alt held the view keeps its centre.
    void SetView(int mode);

    void OnViewToggle(unsigned id);
    void UpdateViewToggleUI(CommandUI& ui);
    void OnToggleFullScreenMap() { ToggleFullScreenMap(); }
    void UpdateFullScreenMapUI(CommandUI& ui);
    void OnViewMode(unsigned id);
    void UpdateViewModeUI(CommandUI& ui);
    void OnZoomIn();
    void OnZoomOut();
    void OnHighlight(unsigned id);
    void UpdateHighlightUI(CommandUI& ui);
    void OnShade(unsigned id);
    void UpdateShadeUI(CommandUI& ui);
    void OnLocations();
    void OnShowOrganization();
    void OnFindUnit();
    void OnJumpDialog();
    void OnHexByCoordinate();
    void OnNextStack();

    // The kept dialogs' selection callbacks.
    void OnOrgDialogSelect();
    void OnLocationSelect();

    OrgDialog* Organizations() const { return orgDialog.get(); }
    LocationDialog* Locations() const { return locationDialog.get(); }

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<OrgDialog> orgDialog;
    std::unique_ptr<LocationDialog> locationDialog;
};
