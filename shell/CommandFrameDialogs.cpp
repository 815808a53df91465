// The command layer's dialogs: the artillery list and its fire, air missions,
// the engineers' hexside choices and the selection dialog.

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "platform/core/Application.h"
#include "shell/ArtDialog.h"
#include "shell/CommandFrame.h"
#include "shell/EngineerDialogs.h"
#include "shell/FireDialogs.h"

namespace {

// Given to SetHighlightMode to clear the highlight, when no artillery unit is selected and in
// PhaseHook.
constexpr int kNoHighlight = -1;

}  // namespace

// Defined here and not in the header, which only declares ArtDialog: the unique_ptr member needs
// the complete class wherever it may have to destroy its object. The same holds for the
// destructor.
CommandFrame::CommandFrame() = default;

CommandFrame::~CommandFrame() = default;

void CommandFrame::CreateDialogs()
{
    TurnFrame::CreateDialogs();
    // The dialog holds a plain pointer to the battle, so Game must be set before this call, and a
    // frame that replaces its battle needs a new dialog.
    ArtilleryDialog = std::make_unique<ArtDialog>(Game.get());
    ArtilleryDialog->SetSelectionCallback(NewCallback(this, &CommandFrame::OnArtillerySelected));
    ArtilleryDialog->SetFindCallback(NewCallback(this, &CommandFrame::OnArtilleryFind));
    ArtilleryDialog->List().SetUnitListBoxStyle(Map->GraphicalUnitIcons() ? 1 : 0);
    // The window lives with the frame, hidden until it lists units.
    if (IsCreated()) ArtilleryDialog->Create(this);
}

// Takes down this layer's dialog first and the base's dialogs last, the reverse of CreateDialogs.
// The test for null makes a second call harmless to this part.
void CommandFrame::DestroyDialogs()
{
    if (ArtilleryDialog) {
        // The frame's map and area are going: nobody is called back any more.
        ArtilleryDialog->SetSelectionCallback(nullptr);
        ArtilleryDialog->SetFindCallback(nullptr);
        // The window goes while its object still exists; reset then frees the object.
        if (ArtilleryDialog->IsCreated()) ArtilleryDialog->DestroyWindow();
        ArtilleryDialog.reset();
    }
    TurnFrame::DestroyDialogs();
}

void CommandFrame::PhaseHook()
{
    TurnFrame::PhaseHook();
    if (ArtilleryDialog) ArtilleryDialog->HideArtilleryDialog();
    HexInfo->UpdateWindow();
    Map->SetHighlightMode(kNoHighlight);
}

void CommandFrame::ToggleUnitIcons()
{
    TurnFrame::ToggleUnitIcons();
    // Comes after the base call, so that the list takes over the setting the map has once the
    // switch is made.
    if (ArtilleryDialog) ArtilleryDialog->List().SetUnitListBoxStyle(Map->GraphicalUnitIcons() ? 1 : 0);
}

// ---- The artillery dialog ----

void CommandFrame::OnArtilleryDialog()
{
    RefreshStatus();
    if (!CheckControl("Artillery dialog unavailable while under Remote Control")) return;
    const int phase = Game->turnState.phase;
    // The phase matters only with manual defensive fire, where the dialog is limited to the two
    // fire phases. Without that rule it opens in any phase.
    if (Game->RuleIsOn(RuleManualDefensiveFire) && phase != DefensiveFirePhase && phase != OffensiveFirePhase) {
        ShowStatusError("Artillery dialog only available in fire phase");
        return;
    }
    // False means that the dialog has nothing to list, and move mode is then left as it was.
    if (!ArtilleryDialog->FillArtilleryDialog()) {
        ShowStatusError("No artillery units available");
        return;
    }
    HexInfo->UpdateWindow();
    // Move mode is off while the dialog is in use; OnArtillerySelected restores it once no record
    // is selected.
    SetMoveMode(false);
}

void CommandFrame::OnArtillerySelected()
{
    const ArtilleryRecord* record = ArtilleryDialog ? ArtilleryDialog->GetSelectedArtillery() : nullptr;
    if (record == nullptr) {
        RedrawHotSpot();
        Map->SetHighlightMode(kNoHighlight);
        RestoreMoveMode();
        return;
    }
    // The record holds an id and a hex, not a pointer, so the unit is looked up afresh. When it is
    // no longer in that hex, no range is drawn.
    if (const Unit* unit = Game->FindUnitById(record->x, record->y, record->id))
        Map->ShowArtilleryRange(*unit, record->x, record->y);
}

void CommandFrame::OnArtilleryFind()
{
    if (const ArtilleryRecord* record = ArtilleryDialog->GetSelectedArtillery()) GoToHex(record->x, record->y, false);
}

void CommandFrame::FireFromArtilleryDialog(int id, int x, int y, int tx, int ty)
{
    RefreshStatus();
    ClearMoveUndo();
    const Unit* unit = Game->FindUnitById(x, y, id);
    if (unit == nullptr) return;
    // The fire operations want the unit's place in the stack, counted from 1, so the stack is
    // walked to find it by address. The third unit gives p = 3, and &p then serves as a selection
    // of one.
    int p = 0, place = 0;
    for (const UnitNode* n = Game->FirstUnitInHex(x, y); n != nullptr; n = n->next) {
        ++place;
        if (&n->value == unit) p = place;
    }
    if (!AreSelectedUnitsUnderMyCommand(&p, 1, x, y)) {
        ShowStatusError("Units are not under your command");
        return;
    }
    if (!ChooseFireType(&p, 1, x, y)) return;
    String text;
    // FireCommand only says whether the fire is allowed; ExecuteFire below carries it out.
    Game->FireCommand(text, &p, 1, x, y, tx, ty, FireType);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    // Reports belong to the artillery dialog until RestoreReportOwner, so a return added between
    // the two calls must restore the owner as well.
    SetReportOwner(ArtilleryDialog.get(), false, ActionDelay);
    const int line = p - 1;
    ShowHexWithSelection(x, y, &line, 1);
    ExecuteFire(&p, 1, x, y, tx, ty);
    RestoreReportOwner();
    ArtilleryDialog->RefreshAfterArtilleryFire();
}

// ---- Air missions ----

void CommandFrame::MarkFlown(Unit& airUnit)
{
    airUnit.SetStatus(StatusFlown | StatusActive);
    if (airUnit.type != nullptr && airUnit.type->HasFlag(OobFlagSingleUse)) airUnit.SetStatus(StatusFixed);
}

void CommandFrame::OnAirMission()
{
    RefreshStatus();
    // The hex is fixed before the dialog opens, and the choice and the mission both use it.
    const HexCoord hot = Map->HotSpot();
    if (!CheckControl("Cannot call air mission while under Remote Control")) return;
    String text;
    Game->AirMissionCommand(text);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    AirMissionDialog dialog("AirMissionDialog", this, Game.get(), hot.column, hot.row);
    // Air units are numbered from 1 here, since 0 stands for none chosen.
    if (dialog.DoModal() == IDOK && dialog.ChosenAirUnit() != 0)
        StartAirMission(hot.column, hot.row, dialog.ChosenAirUnit());
}

void CommandFrame::StartAirMission(int x, int y, int n)
{
    const Unit* air = Game->AirUnitNumbered(n);
    if (air == nullptr || air->type == nullptr) return;
    // Air units are in no stack, so the command check goes by the parent organisation of the
    // unit's type and not by selected positions.
    if (!IsUnitUnderMyCommand(air->type->parent)) {
        ShowStatusError("Units are not under your command");
        return;
    }
    if (air->type->unitClass == ClassRA)
        FlyAirRecon(x, y, n);
    else
        FlyAirStrike(x, y, n);
}

void CommandFrame::FlyAirRecon(int x, int y, int n)
{
    Unit* air = Game->AirUnitNumbered(n);
    if (air == nullptr || air->type == nullptr) return;
    bool byAir = true;
    // An interception ends the mission at once. ReportAirInterception marks the unit as flown
    // itself, so this path must not reach MarkFlown below.
    if (Game->RollAirInterception(byAir, x, y, air->type->HasFlag(OobFlagJet))) {
        ReportAirInterception(n, byAir);
        return;
    }
    MarkFlown(*air);
    CheckAntiAircraftFire(*air, x, y);
    // Sent after the anti-aircraft fire and before the test for losses, so that the notification
    // carries the strength the unit has left, even 0.
    NotifyAirIntercept(Pair{x, y}, n, *air);
    // Anti-aircraft fire can destroy the unit on its way: it counts as flown but spots nothing.
    if (air->strength == 0) return;
    PairList hexes;
    Game->PerformAirRecon(n, x, y, hexes);
    PlaceHotSpot(x, y);
    Map->RedrawHexList(hexes);
    SetModified(true);
}

void CommandFrame::FlyAirStrike(int x, int y, int n)
{
    String text;
    // Asks whether the strike is allowed before the interception roll, so a refused strike risks
    // nothing.
    Game->AirStrikeCommand(text, n, x, y);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    Unit* air = Game->AirUnitNumbered(n);
    if (air == nullptr || air->type == nullptr) return;
    const bool carpet = air->type->unitClass == ClassHBO;
    bool byAir = true;
    if (Game->RollAirInterception(byAir, x, y, air->type->HasFlag(OobFlagJet))) {
        ReportAirInterception(n, byAir);
        return;
    }
    if (carpet) PlaceHotSpot(x, y);
    const int p = ChooseAirTarget(*air, x, y);
    // Without a target the unit is not marked as flown, which is why the choice comes before
    // MarkFlown.
    if (p == 0) return;
    MarkFlown(*air);
    CheckAntiAircraftFire(*air, x, y);
    NotifyAirIntercept(Pair{x, y}, n, *air);
    if (air->strength == 0) return;
    PlayAirStrikeEffect(x, y, carpet);
    // Read before the strike, which may empty the hex or change what is known of it; the report
    // must go by what the player could see beforehand.
    const bool visible = Game->HexSpotState(x, y) == 1 || Game->HexHolder(x, y) == Game->turnState.sideToMove;
    const bool rubble = Game->TestHexFlag(x, y, HexRubble);
    String report;
    Game->ExecuteAirStrike(report, n, x, y, p);
    // The whole map is redrawn only when this strike made the rubble; rubble that was there before
    // needs just the hexes around the target.
    if (!rubble && Game->TestHexFlag(x, y, HexRubble)) Map->RedrawAll();
    Map->RedrawAroundHex(x, y);
    PlaceHotSpot(x, y);
    NotifyHexArea(Pair{x, y});
    // The report text holds alternative wordings. The notification takes the version for false,
    // the player's own window the one for true.
    NotifyReport(ResolveAlternatives(report.Text(), false).Text());
    if (visible)
        ShowReport(ResolveAlternatives(report.Text(), true).Text(), "Air Mission Report");
    else
        ShowReport("Air strike on empty or unspotted hex", "Air Mission Report");
    SetModified(true);
}

void CommandFrame::ReportAirInterception(int n, bool byAir)
{
    Unit* air = Game->AirUnitNumbered(n);
    if (air == nullptr) return;
    MarkFlown(*air);
    const char* text = byAir ? "Air mission intercepted by enemy air units" : "Air mission intercepted by enemy SAM units";
    // The record's hex says who intercepted: none for air units, the hex past the map for SAM.
    if (byAir)
        NotifyAirIntercept(Pair{-1, -1}, n, *air);
    else
        NotifyAirIntercept(Pair{Game->map.columns, Game->map.rows}, n, *air);
    PlayInterceptionSound(byAir);
    MessageBox(text, "Air Mission Report", MB_OK);
    NotifyReport(text);
    SetModified(true);
}

// ---- Engineers ----

void CommandFrame::OnBridgeOperations()
{
    if (!CheckControl("Cannot change bridge operations under Remote Control")) return;
    int x = 0, y = 0, n = 0;
    int positions[kMaxSelected];
    if (!TakeSelection(x, y, positions, n)) return;
    Direction direction;  // none
    const DirectionSet allowed = Game->ValidBridgeDirections(x, y, positions, n);
    // With no allowed direction the dialog is left out and direction stays none. The operation
    // below still runs and decides what that means, with a refusal in text if it has one.
    if (!allowed.DirectionSetEmpty()) {
        BridgeBuildDialog dialog("BridgeBuildDialog", this, allowed);
        if (dialog.DoModal() != IDOK) return;
        direction = dialog.Chosen();
    }
    String text;
    Game->BridgeOperationsCommand(text, x, y, positions, n, direction);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    SetModified(true);
    // From here on the array holds list lines, so an operation that needs stack positions belongs
    // above this line.
    ToZeroBased(positions, n);
    ShowHexWithSelection(x, y, positions, n);
    NotifyHexChanged(Pair{x, y});
}

void CommandFrame::OnDamageBridge()
{
    if (!CheckControl("Cannot damage bridge or AT ditch while under Remote Control")) return;
    RefreshStatus();
    const HexCoord hot = Map->HotSpot();
    const int hx = hot.column, hy = hot.row;
    bool nextToWired = false;
    for (int i = 0; i < 6 && !nextToWired; ++i) {
        Pair n;
        // NeighborHex comes first: beyond the map's edge it gives false, and n, not being filled,
        // is then not used for the flag test.
        nextToWired = Game->map.NeighborHex(DirectionFromIndex(i), hx, hy, n) &&
                      Game->TestHexFlag(n.x, n.y, HexWiredBridge);
    }
    // One of three things is enough to go on: a bridge exit of the hex, an anti-tank ditch on it
    // or a wired bridge in a neighbouring hex.
    if (!Game->HexHasBridgeExit(hx, hy) && Game->antiTankDitches.At(hx, hy).DirectionSetEmpty() && !nextToWired) {
        ShowStatusError("No valid bridge or AT ditch exists adjacent to current Hot Spot hex");
        return;
    }
    BridgeDamageDialog dialog("BridgeDamageDialog", this, Game.get(), hx, hy);
    if (dialog.DoModal() != IDOK) return;
    const Direction direction = dialog.Chosen();
    const int x = hx, y = hy;
    int positions[kMaxSelected];
    // The selection is read once the dialog has closed, but for the hex that was the hot spot when
    // the command began.
    const int n = SelectedPositions(positions);
    if (!AreSelectedUnitsUnderMyCommand(positions, n, x, y)) {
        ShowStatusError("Units are not under your command");
        return;
    }
    bool attempted = false;
    String text;
    Game->DamageBridgeCommand(text, x, y, positions, n, direction, attempted);
    // Tested before the text, because a thwarted attempt also fills it. The three outcomes are a
    // thwarted attempt, which still changes the battle, a refusal, which changes nothing, and
    // success.
    if (attempted) {
        // The attempt was made and thwarted; the text says why.
        MessageBox(text.Text(), "Damage Attempt", MB_OK);
        SetModified(true);
        RedrawHotSpot();
        NotifyHexChanged(Pair{x, y});
    } else if (!text.Empty()) {
        ShowStatusError(text.Text());
    } else {
        PlayMineEffect(x, y, direction.Value());
        Map->RedrawAll();
        SetModified(true);
        RedrawHotSpot();
        NotifyHexChanged(Pair{x, y});
        // Only successful damage draws reaction fire; a thwarted attempt ends without this check.
        CheckReactionFire(x, y, false);
    }
}

// ---- Selection dialog ----

void CommandFrame::OnSelectionDialog()
{
    if (!CheckControl("Selection Dialog is not available under Remote Control")) return;
    const HexCoord hot = Map->HotSpot();
    if (!Game->AreHexUnitsVisibleToOtherSide(hot.column, hot.row)) {
        ShowStatusError("Hex is empty or contains unknown units");
        return;
    }
    int lines[kMaxSelected];
    // These are list lines counted from 0, at most kMaxSelected of them, and the dialog starts
    // with the same units selected.
    const int count = HexInfo->UnitList().GetSelItems(kMaxSelected, lines);
    SelectionDialog dialog("SelectionDialog", this, Game.get());
    dialog.List().SetUnitListBoxStyle(Map->GraphicalUnitIcons() ? 1 : 0);
    dialog.SetInitialSelection(lines, count, hot.column, hot.row);
    if (dialog.DoModal() != IDOK) return;
    // Has room for every unit in the hex and one entry to spare, so GetSelection can write all its
    // lines even when the whole stack is chosen.
    std::vector<int> chosen(static_cast<std::size_t>(Game->UnitCountInHex(hot.column, hot.row)) + 1);
    const int n = dialog.GetSelection(chosen.data());
    ShowHexWithSelection(hot.column, hot.row, chosen.data(), n);
}
