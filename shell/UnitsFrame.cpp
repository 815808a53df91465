/*
 * Runs the commands of the Units menu: it checks that the player may act, opens the dialog, then
 * applies the result to the battle and tells the map and the other players' side of the program
 * through the Notify calls. Four dialogs live as long as the frame's dialogs do and get the
 * current battle just before they are shown; the others are built on the stack for one use.
 * Callbacks from open dialogs scroll the map while the player browses. Placing an arrived group is
 * the longest path, as it can run from within its own open dialog.
 */
#include "shell/UnitsFrame.h"

#include <vector>

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "shell/AttachDialogs.h"
#include "shell/MenuIds.h"
#include "shell/ScheduleDialogs.h"
#include "shell/UnitsDialogs.h"

BEGIN_MESSAGE_MAP(UnitsFrame, AiFrame)
    ON_COMMAND(ID_UNITS_SCHEDULED, OnUnitsScheduled)
    ON_COMMAND(ID_UNITS_ARRIVED, OnUnitsArrived)
    ON_COMMAND(ID_UNITS_RELEASES, OnUnitsReleases)
    ON_COMMAND(ID_UNITS_AIR_AVAILABILITY, OnUnitsAirAvailability)
    ON_COMMAND(ID_UNITS_CORPS_ATTACHMENTS, OnUnitsCorpsAttachments)
    ON_COMMAND(ID_UNITS_SUPPLY_VARIATIONS, OnUnitsSupplyVariations)
    ON_COMMAND(ID_UNITS_WITHDRAWALS, OnUnitsWithdrawals)
    ON_COMMAND(ID_UNITS_DECEPTION, OnUnitsDeception)
    ON_COMMAND(ID_UNITS_STRATEGY, OnUnitsStrategies)
END_MESSAGE_MAP()

UnitsFrame::UnitsFrame() = default;
// Defined here because the header only forward-declares the dialog classes, and unique_ptr needs
// the complete types to delete them.
UnitsFrame::~UnitsFrame() = default;

void UnitsFrame::CreateDialogs()
{
    // The base layer's dialogs are made first and destroyed last. No battle is passed here; each
    // command sets it before DoModal.
    AiFrame::CreateDialogs();
    scheduleDialog = std::make_unique<ScheduleDialog>("ScheduleDialog", this, nullptr);
    scheduleDialog->SetSelectCallback(NewCallback(this, &UnitsFrame::OnScheduleSelected));
    arrivedDialog = std::make_unique<ArrivedDialog>("ArrivedDialog", this, nullptr);
    arrivedDialog->SetPlaceCallback(NewCallback(this, &UnitsFrame::PlaceArrivedGroup));
    releaseDialog = std::make_unique<ReleaseDialog>("ReleaseDialog", this, nullptr);
    releaseDialog->SetSelectCallback(NewCallback(this, &UnitsFrame::OnReleaseSelected));
    withdrawDialog = std::make_unique<WithdrawDialog>("WithdrawDialog", this, nullptr);
    withdrawDialog->SetSelectCallback(NewCallback(this, &UnitsFrame::OnWithdrawalSelected));
}

void UnitsFrame::DestroyDialogs()
{
    withdrawDialog.reset();
    releaseDialog.reset();
    arrivedDialog.reset();
    scheduleDialog.reset();
    AiFrame::DestroyDialogs();
}

void UnitsFrame::RefreshHexInfoArea()
{
    if (HexInfo) HexInfo->RefreshHexInfo();
}

// ---- Scheduled events ----

void UnitsFrame::OnUnitsScheduled()
{
    if (!Game || !scheduleDialog) return;
    // The dialog is kept between uses, so the style is set again each time to follow the map's
    // present setting.
    scheduleDialog->SetSymbolStyle(Map && Map->GraphicalUnitIcons() ? 1 : 0);
    scheduleDialog->SetBattle(Game.get());
    scheduleDialog->DoModal();
}

void UnitsFrame::OnScheduleSelected()
{
    const Pair hex = scheduleDialog->SelectedHex();
    // An event may have no hex on the map; the view then stays where it is.
    if (Game && Game->map.IsOnMap(hex.x, hex.y)) GoToHex(hex.x, hex.y, false);
}

void UnitsFrame::ShowEntryDialog(ScheduledEntryDialog& dialog, const char* refusal)
{
    // The refusal comes before the test for a battle, so a player without control is told why
    // nothing opens.
    if (!HasControl()) {
        ShowStatusError(refusal);
        return;
    }
    if (!Game) return;
    dialog.SetBattle(Game.get());
    // Browsing the list highlights organisations through ScrollToEntry; Cancel takes the highlight
    // away, any other ending keeps it.
    if (dialog.DoModal() == IDCANCEL) HighlightOrganization(nullptr);
}

void UnitsFrame::OnUnitsReleases()
{
    if (releaseDialog) ShowEntryDialog(*releaseDialog, "Cannot show releases while under remote control");
}

void UnitsFrame::OnUnitsWithdrawals()
{
    if (withdrawDialog) ShowEntryDialog(*withdrawDialog, "Cannot show withdrawals while under remote control");
}

void UnitsFrame::ScrollToEntry(const OobNode* entry)
{
    // A null entry clears the highlight and goes no further.
    HighlightOrganization(entry);
    if (!entry || !Game) return;
    Pair hex{-1, -1};
    if (const OobOrganization* organization = entry->AsOrganization()) {
        // An organisation has no hex of its own, so the view goes to the centre of its units.
        hex = Game->UnitsCentreHex(organization);
    } else if (Game->FindUnitOnMap(entry->AsUnit(), hex) == 0) {
        // A result of 0 means the unit was not found, so the hex is set back to -1, -1 and the map
        // does not scroll.
        hex = Pair{-1, -1};
    }
    if (hex.x != -1 && hex.y != -1) GoToHex(hex.x, hex.y, false);
}

void UnitsFrame::OnReleaseSelected() { ScrollToEntry(releaseDialog->SelectedEntry()); }

void UnitsFrame::OnWithdrawalSelected() { ScrollToEntry(withdrawDialog->SelectedEntry()); }

void UnitsFrame::OnUnitsAirAvailability()
{
    if (!Game) return;
    AirAvailDialog dialog(this, Game.get());
    dialog.DoModal();
}

void UnitsFrame::OnUnitsSupplyVariations()
{
    if (!Game) return;
    SupplyVarDialog dialog(this, Game.get());
    dialog.DoModal();
}

// ---- Strategies ----

void UnitsFrame::OnOperationScroll()
{
    // The operation dialog is opened from within a strategy dialog and the frame holds no pointer
    // to it, so it is looked up here.
    const ViewOperationDialog* view = ViewOperationDialog::Current();
    if (!view || !Game) return;
    const Pair hex = view->SelectedHex();
    if (Game->map.IsOnMap(hex.x, hex.y)) GoToHex(hex.x, hex.y, false);
}

void UnitsFrame::OnUnitsStrategies()
{
    if (!Game) return;
    // Declared before the dialog, which gets only a raw pointer, so that the callback is destroyed
    // after it.
    const auto scroll = NewCallback(this, &UnitsFrame::OnOperationScroll);
    StrategyDialog dialog(this, Game.get(), scroll.get());
    dialog.DoModal();
}

const Operation* UnitsFrame::ViewStrategyDecision(StrategyList::Node* strategy)
{
    if (!strategy) return nullptr;
    const auto scroll = NewCallback(this, &UnitsFrame::OnOperationScroll);
    ViewStrategyDialog dialog(this, strategy->value, scroll.get());
    dialog.DoModal();
    // The choice is read while the local dialog still exists.
    return dialog.ChosenOperation();
}

// ---- Corps attachments and deception units ----

bool UnitsFrame::RefusedForSide(int side, const char* remote, const char* fogged, const char* notCommander)
{
    // Only the first reason that applies is shown. Game is used without a test, so callers must
    // check it first.
    const char* refusal = nullptr;
    if (!HasControl()) {
        refusal = remote;
    } else if (Game->HasFogOfWar(side)) {
        refusal = fogged;
    } else if (!IsLocalCommander()) {
        refusal = notCommander;
    }
    if (refusal) ShowStatusError(refusal);
    return refusal != nullptr;
}

void UnitsFrame::OnUnitsCorpsAttachments()
{
    if (!Game) return;
    const int side = Game->turnState.sideToMove;
    if (RefusedForSide(side, "Cannot manage Corps Attachments while under remote control",
                       "Cannot manage Corps Attachments for side under Fog-Of-War",
                       "Only the Commander can change Corps assignments"))
        return;
    // Attachments may change only when deception units may be redeployed; both commands share this
    // one test.
    if (!Game->CanRedeployDeception()) {
        ShowStatusError("Corps Attachments are not possible at this time");
        return;
    }
    CorpsAttachDialog dialog(this, Game.get(), side);
    dialog.DoModal();
    // Closing without a change causes no redraw, no notice and no modified mark.
    if (!dialog.Changed()) return;
    if (Map) Map->RedrawAll();
    NotifyCorpsAttachment(side);
    SetModified(true);
}

void UnitsFrame::OnUnitsDeception()
{
    if (!Game) return;
    const int side = Game->turnState.sideToMove;
    if (RefusedForSide(side, "Cannot deploy Deception Units while under remote control",
                       "Cannot deploy Deception Units for side under Fog-Of-War",
                       "Only the Commander can deploy Deception Units"))
        return;
    // The destination is the hot spot as it was when the command began.
    const HexCoord hot = Map ? Map->HotSpot() : HexCoord{};
    const Pair destination{hot.column, hot.row};
    DeceptionDialog dialog(this, Game.get(), destination);
    if (dialog.DoModal() != IDOK) return;
    // The timing limit applies only to moving a unit already deployed, not to a first deployment.
    if (dialog.Redeploy() && !Game->CanRedeployDeception()) {
        ShowStatusError("Deception Unit redeployment is not possible at this time");
        return;
    }
    UnitNode* unit = dialog.ChosenUnit();
    if (!unit) return;
    const Pair from = dialog.ChosenHex();
    String report;
    Game->DeployDeceptionCommand(report, unit, from.x, from.y, destination.x, destination.y, dialog.Redeploy());
    // A non-empty report means the command was refused, so nothing is redrawn or marked as
    // modified.
    if (!report.Empty()) {
        ShowStatusError(report.Text());
        return;
    }
    RedrawHotSpot();
    NotifyHexChanged(destination);
    // The hex the unit came from changes as well, so both hexes are redrawn and notified.
    if (Map) Map->RedrawHex(from.x, from.y);
    NotifyHexChanged(from);
    SetModified(true);
}

// ---- Arrived groups ----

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
    // When a double click placed the last group, the dialog also ends with IDOK. PlaceArrivedGroup
    // then runs once more, finds no group in the empty list and only refreshes the hex info.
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
        // The number counts from 1 in the order FillGroupList went through the same list. A number
        // past the end leaves the group null.
        for (UnitGroup& g : Game->arrivedGroups[side])
            if (++n == number) group = &g;
    }
    if (!group) {
        RefreshHexInfoArea();
        return;
    }
    std::vector<int> positions(static_cast<size_t>(group->units.Count()) + 1);
    // Copied now because the group may be gone by the time the sound is played.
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
        // The arrival sound is played once for the group, however many calls it takes to place it.
        if (first) PlayArrivalSound(carrier);
        first = false;
        SetModified(true);
        ClearMoveUndo();
        ShowEventHex(hex.x, hex.y, false);
        // The display wants positions from 0, the fire checks below want them from 1, so a copy is
        // converted and the original kept. Its length is held to the size of the buffer.
        std::vector<int> zero(positions.begin(), positions.begin() + std::min<size_t>(count, positions.size()));
        ToZeroBased(zero.data(), static_cast<int>(zero.size()));
        ShowHexWithSelection(hex.x, hex.y, zero.data(), static_cast<int>(zero.size()));
        if (Map) {
            Map->RedrawAroundHex(hex.x, hex.y);
            Map->RedrawHexList(hexes);
        }
        NotifyHexList(hexes);
        NotifyStackMoved(hex, hex);
        // Mines and reaction fire answer the placed units; their reports go over the open dialog.
        Window* dialog = arrivedDialog && arrivedDialog->IsCreated() ? arrivedDialog.get() : nullptr;
        // The dialog is open only when a double click started the placing. It is disabled while
        // reports are up, so that no second placing can begin inside this one.
        if (dialog) {
            dialog->EnableWindow(false);
            ReportOwner = dialog;
        }
        int placed = static_cast<int>(zero.size());
        CheckMineAttack(positions.data(), placed, hex.x, hex.y);
        CheckReactionFire(hex.x, hex.y, true);
        // Both settings are undone on every pass, so later reports belong to the frame again.
        ReportOwner = this;
        if (dialog) dialog->EnableWindow(true);
    }
    // The group is looked up, not dereferenced, since it no longer exists once fully placed.
    if (!Game->IsArrivedGroup(group)) NotifyUnitState(number);
    // Ending the dialog here is what makes OnDoubleClick skip its refill.
    if (Game->arrivedGroups[side].Empty() && arrivedDialog && arrivedDialog->IsCreated()) arrivedDialog->EndDialog(IDOK);
    RefreshHexInfoArea();
}
