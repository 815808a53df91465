/*
 * Asks for a search text in a modal dialog, then lets the entry found pass a chain of checks, each
 * of which ends the command with a message or a highlight, until a visible unit is centred on the
 * map and selected in the hex information area.
 */
#include "shell/FindUnitCommand.h"

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Sides.h"
#include "shell/FindDialog.h"

void RunFindUnit(Window& frame, GameState& game, MapView& map, HexInfoWnd& hexInfo,
                 const std::function<void(const OobNode*)>& highlight)
{
    map.SetHighlightMode(-1);
    FindDialog dialog("FindDialog", &frame, game.oob);
    if (dialog.DoModal() != IDOK) return;
    const OobNode* entry = dialog.FoundEntry();
    if (entry == nullptr) {
        highlight(nullptr);
        frame.MessageBox("Unable to find string in order-of-battle", "Find Error", MB_ICONEXCLAMATION);
        return;
    }
    // Tested before the kind of entry, so that a formation of a fogged side is not highlighted
    // either.
    if (game.HasFogOfWar(SideOfNation(entry->nation))) {
        highlight(nullptr);
        frame.MessageBox("Cannot attempt to find units under Extreme FOW", "Find FOW", MB_OK);
        return;
    }
    if (!entry->IsUnit()) {
        highlight(entry);
        return;
    }
    Pair hex{-1, -1};
    const int position = game.FindUnitOnMap(entry->AsUnit(), hex);
    if (position <= 0) {
        frame.MessageBox("Unable to find selected unit on map", "Find Error", MB_ICONEXCLAMATION);
        return;
    }
    if (!game.AreHexUnitsVisibleToOtherSide(hex.x, hex.y)) {
        frame.MessageBox("Unit is not visible at this time", "Find FOW", MB_OK);
        return;
    }
    map.SetHotSpotForView(hex.x, hex.y);
    map.ScrollToHex(hex.x, hex.y, false);
    hexInfo.ShowHexInfo(hex.x, hex.y);
    hexInfo.SelectHexInfoUnit(position - 1);
}
