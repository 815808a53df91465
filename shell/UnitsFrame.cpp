#include "shell/UnitsFrame.h"

#include <vector>

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "shell/MenuIds.h"
#include "shell/UnitsDialogs.h"

BEGIN_MESSAGE_MAP(UnitsFrame, AiFrame)
    ON_COMMAND(ID_UNITS_ARRIVED, OnUnitsArrived)
END_MESSAGE_MAP()

UnitsFrame::UnitsFrame() = default;
UnitsFrame::~UnitsFrame() = default;

void UnitsFrame::CreateDialogs()
{
    AiFrame::CreateDialogs();
    arrivedDialog = std::make_unique<ArrivedDialog>("ArrivedDialog", this, nullptr);
    arrivedDialog->SetPlaceCallback(NewCallback(this, &UnitsFrame::PlaceArrivedGroup));
}

void UnitsFrame::DestroyDialogs()
{
    arrivedDialog.reset();
    AiFrame::DestroyDialogs();
}

void UnitsFrame::RefreshHexInfoArea()
{
    if (HexInfo) HexInfo->RefreshHexInfo();
}

bool UnitsFrame::ShowArrivedDialog()
{
    if (!HasControl()) {
        ShowStatusError("Cannot show arrived units while under remote control");
        RefreshHexInfoArea();
        return false;
    }
    if (!IsLocalCommander()) {
        ShowStatusError("Only Commander can place reinforcements");
        RefreshHexInfoArea();
        return false;
    }
    if (!Game || !arrivedDialog) return false;
    arrivedDialog->SetBattle(Game.get());
    if (arrivedDialog->DoModal() == IDOK) {
        PlaceArrivedGroup();
        return true;
    }
    RefreshHexInfoArea();
    return false;
}

void UnitsFrame::PlaceArrivedGroup()
{
    const int number = arrivedDialog ? arrivedDialog->SelectedGroup() : 0;
    const int side = Game ? Game->turnState.sideToMove : -1;
    UnitGroup* group = nullptr;
    if (number > 0 && (side == 0 || side == 1)) {
        int n = 0;
        for (UnitGroup& g : Game->arrivedGroups[side])
            if (++n == number) group = &g;
    }
    if (!group) {
        RefreshHexInfoArea();
        return;
    }
    std::vector<int> positions(static_cast<size_t>(group->units.Count()) + 1);
    const unsigned carrier = group->flags;
    bool first = true;
    // The command frees the group once its last unit is placed.
    while (Game->IsArrivedGroup(group) && !group->units.Empty()) {
        String error;
        int count = 0;
        Pair hex{-1, -1};
        PairList hexes;
        Game->PlaceReinforcementsCommand(error, *group, positions, count, hex, hexes);
        if (!error.Empty()) {
            ShowStatusError(error.Text());
            break;
        }
        // A call that places nothing and says nothing would repeat for ever.
        if (count == 0) break;
        if (first) PlayArrivalSound(carrier);
        first = false;
        SetModified(true);
        ClearMoveUndo();
        ShowEventHex(hex.x, hex.y, false);
        std::vector<int> zero(positions.begin(), positions.begin() + std::min<size_t>(count, positions.size()));
        ToZeroBased(zero.data(), static_cast<int>(zero.size()));
        ShowHexWithSelection(hex.x, hex.y, zero.data(), static_cast<int>(zero.size()));
        if (Map) {
            Map->RedrawAroundHex(hex.x, hex.y);
            Map->RedrawHexList(hexes);
        }
        Notified("NotifyHexList");
        Notified("NotifyStackMoved");
    }
    if (!Game->IsArrivedGroup(group)) Notified("NotifyUnitState");
    if (Game->arrivedGroups[side].Empty() && arrivedDialog && arrivedDialog->IsCreated()) arrivedDialog->EndDialog(IDOK);
    RefreshHexInfoArea();
}
