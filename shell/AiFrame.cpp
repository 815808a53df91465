/*
 * Plays the computer opponent's turn in the frame, one action for each pass through the action
 * dialog. RunAiSteps asks the step machine for an action and shows it, and the dialog's step
 * callback returns to OnAiStep, where AiRunState decides what follows: 1 carries out the action
 * shown, 0 follows up a result and asks for the next action, and any other value ends the run. The
 * member `action` carries the current action between these calls. The menu commands choose which
 * side the computer plays and start, pace or limit a run.
 */
#include "shell/AiFrame.h"

#include "ai/GameState.h"
#include "mapview/DrawingHelpers.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Sides.h"
#include "shell/AiDialogs.h"
#include "shell/MenuIds.h"

namespace {

constexpr std::uint32_t kHexRubble = 0x100;
constexpr std::uint32_t kHexRailDamaged = 0x1000;

// Tells a set hex from the (-1, -1) placeholder but does not check the map's bounds; callers add
// IsOnMap before they read hex flags.
bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

}  // namespace

BEGIN_MESSAGE_MAP(AiFrame, ModeFrame)
    ON_COMMAND_RANGE(ID_AI_SIDE0_MANUAL, ID_AI_SIDE1_AUTOMATIC_FOW, OnAiControl)
    ON_UPDATE_COMMAND_UI_RANGE(ID_AI_SIDE0_MANUAL, ID_AI_SIDE1_AUTOMATIC_FOW, OnUpdateAiControlItems)
    ON_COMMAND(ID_AI_SET_ADVANTAGE, OnSetAdvantage)
    ON_COMMAND(ID_AI_ACTIVATE, OnActivateAi)
    ON_COMMAND(ID_AI_ACTIVATE_FIRING, OnActivateAiFiring)
    ON_COMMAND(ID_AI_ACTIVATE_MOVEMENT, OnActivateAiMovement)
    ON_COMMAND(ID_AI_VIEW_ORDERS, OnViewAiOrders)
    ON_COMMAND_RANGE(ID_AI_SPEED_FASTEST, ID_AI_SPEED_SLOWER, OnAiSpeed)
END_MESSAGE_MAP()

AiFrame::AiFrame() = default;
AiFrame::~AiFrame() = default;

// Gives the step machine of the current battle, made on first use. Game must be set, since it is
// dereferenced here.
AiStepMachine& AiFrame::AiSteps()
{
    // A new battle object starts a new machine.
    if (!machine || machineGame != Game.get()) {
        machine = std::make_unique<AiStepMachine>(*Game, this);
        machineGame = Game.get();
    }
    // The events the computer's actions set off are shown as a player's are.
    if (!eventHooks && Map && HexInfo) eventHooks = MakeEventHooks();
    // Set on every call, because the hooks may be made later than the machine, once Map and
    // HexInfo exist, and a new machine needs them as well.
    machine->SetEventHooks(eventHooks.get());
    return *machine;
}

// ---- Frame operations ----

void AiFrame::CreateDialogs()
{
    ModeFrame::CreateDialogs();
    aiDialog = std::make_unique<AIDialog>("AIDialog", this);
    // The dialog disables its owner while a message waits and enables it again when the wait ends,
    // so the owner has to be this frame.
    aiDialog->SetOwner(this);
    aiDialog->Create(this);
    aiDialog->SetStepCallback(NewCallback(this, &AiFrame::OnAiStep));
    aiDialog->SetCancelCallback(NewCallback(this, &AiFrame::OnAiCancel));
}

void AiFrame::DestroyDialogs()
{
    // Goes before the base class takes down its own dialogs, in the reverse order of
    // CreateDialogs.
    aiDialog.reset();
    ModeFrame::DestroyDialogs();
}

void AiFrame::PhaseHook() { ModeFrame::PhaseHook(); }

// ---- Control of the sides ----

bool AiFrame::SideToMoveIsAi() const
{
    if (!Game) return false;
    const int side = Game->turnState.sideToMove;
    // The side is checked before it is used as an index; any value but 0 or 1 counts as not the
    // computer's.
    return (side == 0 || side == 1) && Game->aiControl[side] == 1;
}

void AiFrame::OnAiControl(unsigned id)
{
    if (!Game) return;
    // The menu ids run in threes, one group a side: manual, automatic, automatic with fog. Offset
    // 5 gives side 1 and kind 2, so the ids must stay consecutive and in this order.
    const int side = static_cast<int>(id - ID_AI_SIDE0_MANUAL) / 3;
    const int kind = static_cast<int>(id - ID_AI_SIDE0_MANUAL) % 3;
    // Outside solo mode a player may switch only the local side, and not to the fog kind.
    if (!IsSoloMode() && (kind == 2 || side != LocalSide())) {
        ShowStatusError("No A/I changes when special modes are being used");
        return;
    }
    if (kind == 0) {
        Game->ClearAiControl(side);
    } else {
        if (kind == 2)
            Game->SetAiControlWithFog(side);
        else
            Game->SetAiControl(side, false);
        // Outside test mode the computer plays one side at most.
        if (!TestMode && Game->aiControl[1 - side] == 1) Game->ClearAiControl(1 - side);
    }
    SetModified(true);
    if (Map) Map->RedrawAll();
    RedrawHotSpot();
    // The status line tells whether the side to move is the computer's.
    UpdateStatusBar();
    // Starts nothing when the side just switched is not the one to move and that one is not the
    // computer's; StartAiIfControlled checks this.
    if (kind != 0) StartAiIfControlled();
}

void AiFrame::OnUpdateAiControlItems(CommandUI& ui)
{
    if (!Game) return;
    const int side = static_cast<int>(ui.id - ID_AI_SIDE0_MANUAL) / 3;
    const int kind = static_cast<int>(ui.id - ID_AI_SIDE0_MANUAL) % 3;
    const bool automatic = Game->aiControl[side] == 1;
    const bool fog = Game->HasFogOfWar(side);
    // Fog of war counts only together with computer control: a side played by hand is checked as
    // manual even when it has fog.
    const int shown = !automatic ? 0 : fog ? 2 : 1;
    ui.SetCheck(kind == shown ? 1 : 0);
}

void AiFrame::OnSetAdvantage()
{
    if (!Game) return;
    AdvantageDialog dialog("AdvantageDialog", this);
    dialog.Advantage = Game->sideAdvantage;
    if (dialog.DoModal() != IDOK) return;
    // Tested after the dialog closes, so the value can be looked at in every mode but changed only
    // in solo mode.
    if (!IsSoloMode()) {
        ShowStatusError("Advantage value cannot be changed during Special modes");
        return;
    }
    Game->sideAdvantage = dialog.Advantage < -100 ? -100 : dialog.Advantage > 100 ? 100 : dialog.Advantage;
    SetModified(true);
}

void AiFrame::OnAiSpeed(unsigned id)
{
    if (!aiDialog || !SideToMoveIsAi()) return;
    switch (id) {
    case ID_AI_SPEED_FASTEST: aiDialog->AiSpeedFastest(); break;
    case ID_AI_SPEED_FASTER: aiDialog->AiSpeedFaster(); break;
    case ID_AI_SPEED_NORMAL: aiDialog->AiSpeedNormal(); break;
    default: aiDialog->AiSpeedSlower(); break;
    }
}

// ---- Starting and running ----

void AiFrame::StartAiIfControlled()
{
    if (!SideToMoveIsAi()) return;
    AiSteps().FirstAiStep();
    RunAiSteps();
}

void AiFrame::OnActivateAi()
{
    if (!Game) return;
    if (IsReplaying()) {
        ShowStatusError("A/I invalid while in PBEM replay mode");
        return;
    }
    RefreshStatus();
    // When the computer does not control the side to move, its maps are rebuilt here before a
    // movement phase is played for it.
    if (!SideToMoveIsAi() && Game->turnState.phase == MovementPhase) Game->RebuildAiMaps();
    AiSteps().FirstAiStep();
    RunAiSteps();
}

void AiFrame::OnActivateAiFiring()
{
    if (!Game) return;
    RefreshStatus();
    // Starts at the firing step alone. OnAiStep looks for steps 7 and 8 at the end of a run and
    // then does not advance the phase.
    AiSteps().SetStep(8);
    RunAiSteps();
}

void AiFrame::OnActivateAiMovement()
{
    if (!Game) return;
    RefreshStatus();
    AiSteps().SetStep(7);
    RunAiSteps();
}

// Takes one action and returns; there is no loop here. The next pass comes from the dialog's step
// callback, through PerformAiAction for a movement or AfterActionStep for the rest.
void AiFrame::RunAiSteps()
{
    if (!Game) return;
    ClearMoveUndo();
    CancelPendingAssault();
    PhaseHook();
    AiChoice choice;
    {
        WaitCursor wait;
        AiReportContextOn();
        // Counted before the choice, because units may already leave the map while a movement is
        // chosen; NotifyAiMovePath needs the earlier count to report them.
        const std::size_t removedBefore = Game->removedUnits.Count();
        choice = AiSteps().ChooseAction(action);
        if (choice == AiChoice::Action && action.kind == AiActionKind::Movement) ShowAiMovement(action, removedBefore);
        AiReportContextOff();
    }
    // The action is kept in the members, since it is carried out only when the dialog steps.
    if (choice == AiChoice::Action) {
        AiActionHex = action.hex;
        AiActionIndex = action.index;
        ShowAiAction(action);
        return;
    }
    // A step that keeps giving actions ends the run as if it had none left.
    AiRunState = 2;
    // With run state 2 the next step reaches the default case of OnAiStep, which may advance the
    // phase.
    ShowAiMessage("A/I processing completed", true);
}

void AiFrame::ShowAiAction(const AiAction& shown)
{
    // Picks the hex to bring into view: the target of a fire, the action's own hex for other
    // kinds, and none for a movement, which ShowAiMovement has already shown.
    const Pair out = shown.kind == AiActionKind::Fire ? shown.target : shown.kind == AiActionKind::Movement
                                                                           ? Pair{-1, -1}
                                                                           : shown.hex;
    if (IsHex(out)) ShowEventHex(out.x, out.y, false);
    switch (shown.kind) {
    case AiActionKind::Fire:
        if (Map && IsHex(shown.hex) && IsHex(shown.target))
            Map->RedrawLineArea(shown.hex.x, shown.hex.y, shown.target.x, shown.target.y);
        // The fire animation borrows the dialog's pace; RestoreActionDelay below puts the frame's
        // own delay back.
        if (aiDialog) SetActionDelay(static_cast<int>(aiDialog->StepDelay()));
        if (IsHex(shown.hex) && IsHex(shown.target)) {
            if (shown.flying) {
                if (const UnitNode* n = Game->UnitAtStackPosition(shown.hex.x, shown.hex.y, shown.index))
                    AnimateFireAtHelicopter(n->value, shown.hex.x, shown.hex.y, shown.target.x, shown.target.y);
            } else {
                AnimateFireAt(shown.hex.x, shown.hex.y, shown.index, shown.target.x, shown.target.y);
            }
        }
        // The record of the shot waits for its result: a Cancel now leaves no shot behind.
        shownDirection = Game->fireDisplayTargetPosition;
        RestoreActionDelay();
        break;
    case AiActionKind::Assault:
        if (Map && IsHex(shown.hex)) {
            Map->SetAssaultMarkerShown(true);
            Map->RedrawAroundHex(shown.hex.x, shown.hex.y);
        }
        break;
    default: break;
    }
    // State 1 makes the next step call PerformAiAction.
    AiRunState = 1;
    ShowAiMessage(shown.text.Text(), true);
}

// Shows a movement and tells the other side of it, then carries out what it set off. The screen
// and the notices come first, CarryOut last on both ways out.
void AiFrame::ShowAiMovement(AiAction& moved, std::size_t removedBefore)
{
    if (Map) Map->RedrawHexList(moved.extra);
    NotifyHexList(moved.extra);
    NotifyAiMovePath(moved.path, removedBefore);
    // The stack records carry no spot states: the hexes passed show or hide the mover with theirs.
    NotifyHexList(moved.path);
    RedrawShownPath(moved);
    const Pair h = moved.hex;
    if (!IsHex(h) || !Game->map.IsOnMap(h.x, h.y)) {
        // Even a move with nothing to show carries out what it set off.
        AiSteps().CarryOut(moved);
        return;
    }
    // A path of one hex means the unit stayed where it was; if the rail there is damaged, the
    // whole map is redrawn.
    if (Map && moved.path.Count() == 1 && Game->TestHexFlag(h.x, h.y, kHexRailDamaged)) Map->RedrawAll();
    if (moved.facing.IsValidDirection()) {
        PlayMineEffect(h.x, h.y, moved.facing.Value());
        if (Map) Map->RedrawAll();
    }
    if (Game->IsHexShownToOpponent(h.x, h.y)) {
        // A copy, because ToZeroBased changes the numbers in place and CarryOut below still gets
        // the action with its own positions.
        std::vector<int> zero(moved.positions);
        // Keeps the count within the list: 5 with three positions becomes 3, and a negative count
        // becomes 0.
        const int count = moved.count < 0 ? 0 : moved.count > static_cast<int>(zero.size())
                                                    ? static_cast<int>(zero.size())
                                                    : moved.count;
        ToZeroBased(zero.data(), count);
        ShowEventHexWithSelection(h.x, h.y, zero.data(), count, false);
        const int side = Game->turnState.sideToMove;
        if (moved.group != 0 && (side == 0 || side == 1)) {
            unsigned flags = 0;
            int n = 0;
            // Group numbers start at 1, so group 2 takes the flags of the second entry. If the
            // list is shorter, the flags stay 0.
            for (const UnitGroup& group : Game->arrivedGroups[side])
                if (++n == moved.group) flags = group.flags;
            PlayArrivalSound(flags);
            NotifyUnitState(moved.group);
        }
    }
    AiSteps().CarryOut(moved);
    SetModified(true);
}

void AiFrame::NotifyAiMovePath(const PairList& path, std::size_t removedBefore)
{
    // Units leave the map only at the path's end, the hex they stopped on.
    const std::size_t none = Game->removedUnits.Count();
    Pair previous{-1, -1};
    // Sends one notice for each hex, the first from the hex to itself: (3,4), (3,5), (4,5) goes
    // out as (3,4) to (3,4), (3,4) to (3,5), (3,5) to (4,5). If the removed count rose from 4 to
    // 6, the earlier hexes pass 6, which leaves nothing new to report, and the last passes 4.
    for (const PairListNode* node = path.Head(); node; node = node->next) {
        const Pair h = node->value;
        NotifyStackMoved(IsHex(previous) ? previous : h, h);
        NotifyUnitRemoved(h, node->next ? none : removedBefore);
        previous = h;
    }
}

void AiFrame::RedrawShownPath(const AiAction& moved)
{
    // An empty path has no head or tail to read below.
    if (moved.path.Empty()) return;
    const Pair first = moved.path.Head()->value;
    const Pair last = moved.path.Tail()->value;
    const bool firstShown = Game->IsHexShownToOpponent(first.x, first.y);
    const bool lastShown = Game->IsHexShownToOpponent(last.x, last.y);
    // A move the opponent did not see whole cannot be taken back.
    if (!firstShown || !lastShown) Game->DiscardUndoSnapshots();
    // Tested only after the undo decision, which must be made even without a map window.
    if (!Map) return;
    auto redraw = [this](Pair h) {
        Map->RedrawHex(h.x, h.y);
        // The info window shows the hot spot's hex, so it is refreshed when the path touches that
        // hex.
        if (HexInfo) {
            const HexCoord hot = Map->HotSpot();
            if (hot.column == h.x && hot.row == h.y) HexInfo->RefreshHexInfo();
        }
        Map->RedrawAroundHex(h.x, h.y);
    };
    // Only the two ends are tested. When both are shown the whole path is redrawn; when one is,
    // that end alone, so the rest of the route stays undisclosed.
    if (firstShown && lastShown) {
        for (const Pair& h : moved.path) redraw(h);
    } else if (firstShown) {
        redraw(first);
    } else if (lastShown) {
        redraw(last);
    }
}

void AiFrame::ShowAiMessage(const char* text, bool cancelEnabled)
{
    if (aiDialog) aiDialog->ShowAiMessage(text, cancelEnabled);
}

// ---- Steps ----

void AiFrame::OnAiStep()
{
    // Paints what is still pending before the next step, which may take a while.
    UpdateWindow();
    switch (AiRunState) {
    case 0: AfterActionStep(); break;
    case 1: PerformAiAction(); break;
    default:
        // Firing or movement asked for alone leaves the phase where it is.
        if (Game && AiSteps().Step() != 7 && AiSteps().Step() != 8) AdvancePhase(true);
        break;
    }
}

void AiFrame::AfterActionStep()
{
    AiReportContextOn();
    AiSteps().FollowUp(action);
    // Closed before RunAiSteps, which opens a report context of its own.
    AiReportContextOff();
    RunAiSteps();
}

void AiFrame::PerformAiAction()
{
    SetModified(true);
    // ShowAiMovement has already carried the movement out, so the step only asks for the next
    // action.
    if (action.kind == AiActionKind::Movement) {
        RunAiSteps();
        return;
    }
    const Pair target = action.target;
    // Remembered before the action, so that the fire case below can tell rubble it has just caused
    // from rubble that was there before.
    const bool wasRubble = IsHex(target) && Game->map.IsOnMap(target.x, target.y) &&
                           Game->TestHexFlag(target.x, target.y, kHexRubble);
    // Cleared before CarryOut, because AiAirIntercepted may set it in the course of that call.
    airIntercepted = false;
    AiReportContextOn();
    const String result = AiSteps().CarryOut(action);
    AiReportContextOff();
    if (result.Empty()) {
        // An air mission whose air unit is gone is dropped.
        AiRunState = 0;
        AfterActionStep();
        return;
    }
    // The players' record comes from the action's report, resolved with the other alternative than
    // the one the dialog uses for its messages.
    const String record = ResolveAlternatives(action.report.Text(), false);
    switch (action.kind) {
    case AiActionKind::Fire: {
        const Pair firing = action.hex;
        const Pair hit = action.target;
        if (Map && IsHex(firing) && IsHex(hit)) Map->RedrawLineArea(firing.x, firing.y, hit.x, hit.y);
        if (Map && IsHex(hit) && !wasRubble && Game->map.IsOnMap(hit.x, hit.y) &&
            Game->TestHexFlag(hit.x, hit.y, kHexRubble))
            Map->RedrawAll();
        if (IsHex(firing) && IsHex(hit)) ClearFireDisplay(firing.x, firing.y, hit.x, hit.y);
        RedrawHotSpot();
        // Uses the direction saved when the shot was shown, before its result was worked out.
        NotifyFireResolved(action.index, firing, shownDirection, hit, action.flying);
        NotifyHexChanged(firing);
        NotifyNeighbours(hit);
        NotifyReport(record.Text());
        AiRunState = 0;
        // A resolved shot cannot be cancelled, so the Cancel button is disabled for its result;
        // the other results leave it enabled.
        ShowAiMessage(result.Text(), false);
        return;
    }
    case AiActionKind::Assault:
        if (IsHex(action.target) && Game->map.IsOnMap(action.target.x, action.target.y)) {
            PlayAssaultEffect(action.target.x, action.target.y);
            MarkChangedAt(action.target.x, action.target.y);
            NotifyStrikeResolved(action.target);
        } else if (Map && IsHex(action.hex) && Game->map.IsOnMap(action.hex.x, action.hex.y)) {
            Map->RedrawAroundHex(action.hex.x, action.hex.y);
        }
        NotifyReport(record.Text());
        break;
    default:
        // An intercepted mission never reached its target, so the target's redraw and the
        // mission's record are skipped and the result itself is reported.
        if (airIntercepted) {
            NotifyReport(result.Text());
            PlayInterceptionSound(interceptedByAir);
            break;
        }
        if (IsHex(action.target) && Game->map.IsOnMap(action.target.x, action.target.y)) {
            if (Map) {
                if (Game->TestHexFlag(action.target.x, action.target.y, kHexRubble)) Map->RedrawAll();
                Map->RedrawAroundHex(action.target.x, action.target.y);
                Map->RedrawHexList(action.extra);
            }
            PlaceHotSpot(action.target.x, action.target.y);
        }
        NotifyHexArea(action.target);
        NotifyReport(record.Text());
        break;
    }
    // State 0 makes the next step follow up this action before a new one is chosen.
    AiRunState = 0;
    ShowAiMessage(result.Text(), true);
}

// Only notes the interception; PerformAiAction reads both flags once CarryOut has returned and
// then picks the report and the sound.
void AiFrame::AiAirIntercepted(const AiAction& shown, const Unit& airUnit, bool byAir)
{
    airIntercepted = true;
    interceptedByAir = byAir;
    NotifyAirIntercept(Pair{-1, -1}, shown.index, airUnit);
}

void AiFrame::AiAirStrike(const AiAction& shown, const Unit& airUnit)
{
    NotifyAirIntercept(shown.hex, shown.index, airUnit);
    // The notice above goes out in any case; the strike effect needs a known type, a class other
    // than ClassRA and some strength left.
    if (!airUnit.type || airUnit.type->unitClass == ClassRA || airUnit.strength == 0) return;
    if (IsHex(shown.hex) && Game->map.IsOnMap(shown.hex.x, shown.hex.y))
        PlayAirStrikeEffect(shown.hex.x, shown.hex.y, airUnit.type->unitClass == ClassHBO);
}

// Withdraws the action shown. The dialog invokes this in place of the step callback, so the action
// is not carried out.
void AiFrame::OnAiCancel()
{
    UpdateWindow();
    if (!Game) return;
    // Both hexes are copied before they are cleared: the redraw below needs to know where the line
    // was, and must find it gone from the battle.
    const Pair firing = Game->firingHex;
    const Pair target = Game->fireTarget;
    Game->firingHex = Pair{-1, -1};
    Game->fireTarget = Pair{-1, -1};
    // The fire shown and not carried out leaves no line on the map.
    Game->fireDisplayFiringX = Game->fireDisplayFiringY = -1;
    Game->fireDisplayTargetX = Game->fireDisplayTargetY = -1;
    if (Map && IsHex(firing) && IsHex(target)) Map->RedrawLineArea(firing.x, firing.y, target.x, target.y);
    if (Map && IsHex(target)) Map->RedrawHex(target.x, target.y);
    CancelPendingAssault();
}

// ---- Reports ----

void AiFrame::AiReportContextOn()
{
    // Reports raised while the computer acts belong to the action dialog and follow its running
    // state and delay; without the dialog they fall back to the frame and its own delay.
    if (aiDialog)
        SetReportOwner(aiDialog.get(), aiDialog->IsRunning(), static_cast<int>(aiDialog->StepDelay()));
    else
        SetReportOwner(this, false, ActionDelay);
}

void AiFrame::AiReportContextOff() { RestoreReportOwner(); }

void AiFrame::AiReport(const char* caption, const String& text) { ShowReport(text.Text(), caption); }

// ---- A/I orders ----

void AiFrame::OnViewAiOrders()
{
    if (!Game) return;
    if (!HasControl()) {
        ShowStatusError("Cannot view A/I Orders while under Remote Control");
        return;
    }
    OrderDialog dialog("OrderDialog", this, Game.get());
    dialog.SetSelectCallback(NewCallback(this, &AiFrame::OnAiOrderSelected));
    dialog.SetDeleteCallback(NewCallback(this, &AiFrame::OnDeleteAiOrder));
    // Points to a local object, so it is set only while the modal dialog runs and cleared right
    // after; the two callbacks reach the selection through it.
    orderDialog = &dialog;
    dialog.DoModal();
    orderDialog = nullptr;
    HighlightOrganization(nullptr);
    if (Map) Map->SetAiOrdersShown(false);
}

void AiFrame::OnAiOrderSelected()
{
    const OobNode* formation = orderDialog ? orderDialog->SelectedFormation() : nullptr;
    // Without a selection the highlight and the orders on the map are left as they are.
    if (!formation) return;
    HighlightOrganization(formation);
    if (Map) Map->SetAiOrdersShown(true);
}

void AiFrame::OnDeleteAiOrder()
{
    // Read first, while the row still exists: the dialog removes it after this callback returns.
    const OobNode* formation = orderDialog ? orderDialog->SelectedFormation() : nullptr;
    if (!formation) return;
    if (!IsUnitUnderMyCommand(formation)) {
        ShowStatusError("A/I Order is not under your command");
        return;
    }
    Game->DeleteAiOrder(formation);
    NotifyAiOrderDeleted(formation);
    HighlightOrganization(nullptr);
    if (Map) Map->SetAiOrdersShown(false);
}
