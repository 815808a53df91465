/*
 * Lists the map's labels with their hexes and reports the chosen one. Each opening rebuilds the
 * lines and a parallel list of hexes, and a selection uses the line's index to find its hex,
 * stores it and invokes the callback. A double click closes the dialog as OK does.
 */
#include "shell/LocationDialog.h"

#include <cmath>
#include <string>

#include "model/HexMap.h"
#include "platform/core/Resources.h"
#include "shell/DialogPlacement.h"

namespace {

// The list box has no LBS_SORT: sorted lines would no longer match the order of the hexes.
const DialogTemplate kLocationDialog{
    "LocationDialog",
    "Location Dialog",
    0,
    0,
    151,
    111,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    {
        {ControlKind::Static, 0xFFFF, "Locations (Label, coordinates)", 7, 6, 137, 8, SS_LEFT},
        {ControlKind::ListBox, LocationDialog::kLocationList, "", 7, 17, 137, 68,
         WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
        {ControlKind::Button, IDOK, "OK", 20, 90, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {ControlKind::Button, IDHELP, "Help", 81, 90, 50, 14, WS_TABSTOP},
    },
};

const ResourceRegistration kLocationResources([] { RegisterDialogTemplate(&kLocationDialog); });

// A map file may hold any number; only plain ones name a hex.
bool UsableCoordinate(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }

}  // namespace

BEGIN_MESSAGE_MAP(LocationDialog, Dialog)
    ON_LBN_SELCHANGE(LocationDialog::kLocationList, OnLocationSelected)
    ON_LBN_DBLCLK(LocationDialog::kLocationList, OnLocationDoubleClick)
    ON_WM_DESTROY(OnLocationDestroy)
END_MESSAGE_MAP()

LocationDialog::LocationDialog(const char* templateName, Window* parent, const HexMap& map)
    : Dialog(templateName, parent), map(map)
{
}

bool LocationDialog::OnInitDialog()
{
    SubclassDlgItem(kLocationList, &list);
    FillLocationList();
    PlaceDialogAtThreeQuarters(*this, nullptr);
    return true;
}

void LocationDialog::FillLocationList()
{
    list.ResetContent();
    hexes.ClearPairList();
    for (const MapLabelNode* n = map.labels.Head(); n; n = n->next) {
        const MapLabel& label = n->value;
        // Skipped before either list is touched, so both stay the same length.
        if (!UsableCoordinate(label.x) || !UsableCoordinate(label.y)) continue;
        // Drops the fraction towards zero: 12.9 becomes 12.
        const int x = static_cast<int>(label.x);
        const int y = static_cast<int>(label.y);
        const std::string line = label.text.Std() + " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        list.AddString(line.c_str());
        hexes.AppendPair(x, y);
    }
}

// With no selection the index is -1, which matches no hex, so the former choice stays and no
// callback is made.
void LocationDialog::OnLocationSelected()
{
    const int line = list.GetCurSel();
    int i = 0;
    for (const PairList::Node* n = hexes.Head(); n; n = n->next, ++i) {
        if (i != line) continue;
        selected = n->value;
        if (selectionCallback) selectionCallback->Invoke();
        return;
    }
}

void LocationDialog::OnLocationDoubleClick() { OnOK(); }

// Clears the listed hexes but not the chosen one, so SelectedHex still answers after the dialog
// closes.
LRESULT LocationDialog::OnLocationDestroy()
{
    hexes.ClearPairList();
    return Default();
}
