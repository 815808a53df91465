/*
 * Lets the user pick an organisation from a tree grouped by nation and keeps the choice as a
 * pointer to its node. Each change of selection is stored and then reported through the optional
 * callback.
 */
#include "shell/OrgDialog.h"

#include "ai/GameState.h"
#include "platform/core/Resources.h"
#include "shell/DialogPlacement.h"

namespace {

const DialogTemplate kOrgDialog{
    "OrgDialog",
    "Organization Dialog",
    0,
    0,
    193,
    109,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::TreeView, OrgDialog::kTree, "", 7, 7, 179, 74,
         WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
        {ControlKind::Button, IDOK, "OK", 14, 88, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDCANCEL, "Cancel", 71, 88, 50, 14, WS_TABSTOP},
        {ControlKind::Button, IDHELP, "Help", 128, 88, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kOrgResources([] { RegisterDialogTemplate(&kOrgDialog); });

}  // namespace

BEGIN_MESSAGE_MAP(OrgDialog, Dialog)
    ON_TVN_SELCHANGED(OrgDialog::kTree, OnTreeSelectionChanged)
    ON_WM_DESTROY(OnOrgDestroy)
END_MESSAGE_MAP()

OrgDialog::OrgDialog(const char* templateName, Window* parent, GameState& game)
    : Dialog(templateName, parent), game(game), tree("Organizations", &game.oob.entries)
{
}

bool OrgDialog::OnInitDialog()
{
    SubclassDlgItem(kTree, &tree);
    // The images come first, since InsertOrgItem sets them only when a list exists. The hidden
    // sides and the grouping must also be set before the rebuild that reads them.
    tree.CreateOrgImageList(18, 12, "Star", "Orgs", Colour(0xFFFFFF));
    for (int side = 0; side < 2; ++side) tree.HiddenSides[side] = game.HasFogOfWar(side);
    tree.GroupByNation = true;
    tree.RebuildOrgTree();
    PlaceDialogAtTwoThirds(*this, nullptr);
    return true;
}

void OrgDialog::OnTreeSelectionChanged()
{
    // Stored before the callback, which can then read the new choice through SelectedOrganization.
    selected = tree.GetSelectedOrganization();
    if (selectionCallback) selectionCallback->Invoke();
}

LRESULT OrgDialog::OnOrgDestroy()
{
    // A last reading while the tree still has its items, so the choice can be asked for after the
    // window is gone.
    selected = tree.GetSelectedOrganization();
    return Default();
}
