/*
 * Runs the computer opponent's turn as a loop of choosing, carrying out and following up. One
 * AiAction record carries each action through the three calls, which must come in that order
 * because CarryOut fills in hexes that FollowUp uses. The battle object makes the decisions and
 * changes the game, while this class keeps the step, the count of actions in it and the limit that
 * stops an endless step. Texts go to an optional listener, and event reports go either to it or to
 * the hooks set in its place.
 */
#include "ai/AiStepMachine.h"

#include "ai/GameState.h"
#include "model/Sides.h"

namespace {

// One coordinate of -1 is enough to mean no hex.
bool IsHex(Pair h) { return h.x != -1 && h.y != -1; }

// The default covers the fire steps 0, 3, 6 and 8; SetStep keeps other numbers out.
AiActionKind KindOfStep(int step)
{
    switch (step) {
    case 1:
    case 5:
    case 7: return AiActionKind::Movement;
    case 2: return AiActionKind::Air;
    case 4: return AiActionKind::Assault;
    default: return AiActionKind::Fire;
    }
}

int FireModeOfStep(int step) { return step == 0 ? 0 : step == 3 ? 1 : 2; }

}  // namespace

// The limit is still 0 here, so call FirstAiStep or SetStep before choosing; otherwise an action
// found at step 0 would at once be over the limit. The battle is held by reference and must
// outlive the machine.
AiStepMachine::AiStepMachine(GameState& battle, AiStepListener* listener) : battle(battle), listener(listener) {}

void AiStepMachine::SetStep(int s)
{
    // A step outside 0..8 starts the sequence from 0. Clearing the finished mark lets a machine
    // that has reported Done run again.
    step = s < 0 || s > 8 ? 0 : s;
    finished = false;
    actionsInStep = 0;
    limit = ActionLimit();
}

void AiStepMachine::FirstAiStep()
{
    // With the rule on, a phase not listed below keeps the current step.
    int s = step;
    if (!battle.RuleIsOn(RuleManualDefensiveFire)) {
        s = 0;
    } else {
        switch (battle.turnState.phase) {
        case MovementPhase: s = 1; break;
        case DefensiveFirePhase: s = 6; break;
        case OffensiveFirePhase: s = 2; break;
        case AssaultPhase: s = 4; break;
        default: break;
        }
    }
    SetStep(s);
}

bool AiStepMachine::NextAiStep()
{
    actionsInStep = 0;
    limit = ActionLimit();
    if (!battle.RuleIsOn(RuleManualDefensiveFire)) {
        // Without the rule the steps run from 0 to 6, and leaving 6 rewinds to 0. Steps 7 and 8
        // match neither test, so they end after their own actions.
        if (step >= 0 && step <= 5) {
            ++step;
            return true;
        }
        if (step == 6) step = 0;
        return false;
    }
    // With the rule on, the air step is the only one with a successor: offensive fire starts at 2
    // and goes on to the last fire at 6, while the other phases end after one step.
    if (step == 2) {
        step = 6;
        return true;
    }
    return false;
}

std::int64_t AiStepMachine::ActionLimit() const
{
    const int side = battle.turnState.sideToMove;
    std::int64_t units = 0;
    for (int x = 0; x < battle.map.columns; ++x)
        for (int y = 0; y < battle.map.rows; ++y) {
            for (const Unit& unit : battle.HexStackCell(x, y))
                if (unit.UnitSide() == side) ++units;
            for (const Unit& unit : battle.deceptionUnits.At(x, y))
                if (unit.UnitSide() == side) ++units;
        }
    // The side indexes the array of arrived groups, so other values must not get this far.
    if (side == 0 || side == 1)
        for (const UnitGroup& group : battle.arrivedGroups[side]) units += static_cast<std::int64_t>(group.units.Count());
    // With 30 units the limit is 700: the 700th action of a step is still given, and the 701st
    // returns OverLimit.
    return 20 * units + 100;
}

void AiStepMachine::Message(const String& text)
{
    if (listener) listener->AiMessage(text);
}

void AiStepMachine::Report(const char* caption, const String& text)
{
    if (listener) listener->AiReport(caption, text);
}

// Hooks that were set replace the report hooks entirely, so the listener's AiReport is then no
// longer called from here.
CombatEventHooks& AiStepMachine::Hooks() { return eventHooks ? *eventHooks : reportHooks; }

void AiStepMachine::ReportHooks::AfterReactionShot(const EventShot&, const String& report, bool)
{
    machine.Report("Fire Report", report);
}

void AiStepMachine::ReportHooks::AntiAircraftDone(const String& report) { machine.Report("AA Report", report); }

void AiStepMachine::ReportHooks::AfterMineAttack(int, int, const int*, int, bool, const String& report)
{
    machine.Report("Mine Attack Report", report);
}

void AiStepMachine::ReportHooks::AfterInterdiction(int, int, const String& report)
{
    machine.Report("Interdiction Report", report);
}

void AiStepMachine::ReportHooks::AfterDeceptionDisruption(int, int, const String& report)
{
    machine.Report("Deception Message", report);
}

AiChoice AiStepMachine::ChooseAction(AiAction& action)
{
    // Further calls keep answering Done without repeating the message, until SetStep clears the
    // mark.
    if (finished) return AiChoice::Done;
    for (;;) {
        if (ChooseAtStep(action)) {
            // A movement over the limit has already been made by the battle at this point, but its
            // text is not sent.
            if (++actionsInStep > limit) return AiChoice::OverLimit;
            // A movement is shown after the events it set off.
            if (action.kind != AiActionKind::Movement) Message(action.text);
            return AiChoice::Action;
        }
        // A step that offers nothing is passed over within the same call, so the caller never sees
        // an empty action.
        if (!NextAiStep()) break;
    }
    finished = true;
    Message(String("A/I processing completed"));
    return AiChoice::Done;
}

bool AiStepMachine::ChooseAtStep(AiAction& action)
{
    // Clears what an earlier action left, as the caller may pass the same record again. An empty
    // text afterwards is the sign that the step has nothing more to offer.
    action = AiAction{};
    action.step = step;
    action.kind = KindOfStep(step);
    switch (action.kind) {
    case AiActionKind::Fire:
        battle.AiChooseFire(action.text, action.hex, action.target, action.index, action.flying, FireModeOfStep(step));
        break;
    case AiActionKind::Movement:
        action.text = battle.AiMoveStep(action.path, action.positions, action.count, action.extra, action.group,
                                        action.facing);
        // Without a path the hex stays (-1, -1), and MovementFollowUps then does nothing.
        if (!action.text.Empty() && !action.path.Empty()) action.hex = action.path.Tail()->value;
        break;
    case AiActionKind::Air:
        battle.AiChooseAirMission(action.text, action.hex, action.index);
        action.target = action.hex;
        break;
    case AiActionKind::Assault:
        battle.AiChooseAssault(action.text, action.hex);
        action.target = action.hex;
        break;
    }
    return !action.text.Empty();
}

String AiStepMachine::CarryOut(AiAction& action)
{
    String result;
    switch (action.kind) {
    case AiActionKind::Movement:
        MovementFollowUps(action);
        Message(action.text);
        return result;
    case AiActionKind::Fire: {
        Pair firing, target;
        result = battle.AiRunFire(firing, target);
        // The firing hex is taken from the fire as it was run, and FollowUp later draws reaction
        // fire on it.
        action.hex = firing;
        action.target = target;
        action.report = result;
        const int side = battle.turnState.sideToMove;
        // The side and the map are tested first because both serve as indexes into the spotting
        // state. The state is read after the fire, so it includes any change the fire made.
        const bool spotted = (side == 0 || side == 1) && battle.map.IsOnMap(target.x, target.y) &&
                             battle.spotState[side].At(target.x, target.y) == 1;
        if (!spotted) result = String("Fire on empty or unspotted hex");
        break;
    }
    case AiActionKind::Assault: {
        // Units committed to the assault from the neighbouring hexes draw reaction fire before it
        // is resolved. FollowUp therefore leaves assaults out.
        if (IsHex(action.hex))
            for (Direction d = Direction::Up; d.IsValidDirection(); d.NextDirection()) {
                Pair n;
                if (battle.map.NeighborHex(d, action.hex.x, action.hex.y, n) && battle.HexHasAssaultCommitted(n.x, n.y))
                    RunReactionFire(battle, Hooks(), n.x, n.y, false);
            }
        Pair hex{-1, -1};
        battle.AiRunAssault(result, hex);
        action.target = hex;
        action.report = result;
        break;
    }
    case AiActionKind::Air:
        result = CarryOutAir(action);
        action.report = result;
        break;
    }
    // A dropped air mission has nothing to show.
    if (!result.Empty()) Message(result);
    return result;
}

String AiStepMachine::CarryOutAir(AiAction& action)
{
    String result;
    Unit* air = battle.AirUnitNumbered(action.index);
    // A mission whose air unit is gone is dropped; the run goes on.
    if (!air || !air->type) return result;
    // Marked before the interception roll, so an intercepted mission uses up the unit's flight
    // too.
    air->SetStatus(StatusFlown | StatusActive);
    if (air->type->HasFlag(OobFlagSingleUse)) air->SetStatus(StatusFixed);
    bool byAir = true;
    if (battle.RollAirInterception(byAir, action.hex.x, action.hex.y, air->type->HasFlag(OobFlagJet))) {
        if (listener) listener->AiAirIntercepted(action, *air, byAir);
        return String(byAir ? "Air mission intercepted by enemy air units" : "Air mission intercepted by enemy SAM units");
    }
    // Anti-aircraft fire comes after the interception roll and before the strike, so an
    // intercepted mission never draws it.
    RunAntiAircraftFire(battle, Hooks(), *air, action.hex.x, action.hex.y);
    if (listener) listener->AiAirStrike(action, *air);
    // The battle works on a copy: action.hex keeps the chosen hex for FollowUp, while the hex
    // given back becomes the target.
    Pair hex = action.hex;
    PairList hexes;
    battle.AiRunAirMission(result, hex, hexes);
    action.target = hex;
    action.extra = std::move(hexes);
    return result;
}

void AiStepMachine::MovementFollowUps(AiAction& action)
{
    const Pair h = action.hex;
    if (!IsHex(h) || !battle.map.IsOnMap(h.x, h.y)) return;
    CombatEventHooks& hooks = Hooks();
    // Mines come first, then reaction fire. The pending marks are tested only after both, so they
    // are seen as those two left them.
    RunMineAttack(battle, hooks, action.positions.data(), action.count, h.x, h.y);
    RunChosenReactionFire(battle, hooks, h.x, h.y, true);
    if (battle.InterdictionPending) ReportInterdiction(battle, hooks, h.x, h.y);
    if (battle.DeceptionDisruptionPending)
        ReportDeceptionDisruption(battle, hooks, action.positions.data(), action.count, h.x, h.y);
}

void AiStepMachine::FollowUp(const AiAction& action)
{
    // Movements and assaults had their reaction fire inside CarryOut and would draw it twice here.
    // An air mission gets this round even when it was intercepted or dropped.
    if (action.kind != AiActionKind::Fire && action.kind != AiActionKind::Air) return;
    if (IsHex(action.hex) && battle.map.IsOnMap(action.hex.x, action.hex.y))
        RunReactionFire(battle, Hooks(), action.hex.x, action.hex.y, false);
}

AiChoice AiStepMachine::RunAiPhase(std::int64_t* actions)
{
    FirstAiStep();
    for (;;) {
        // A fresh record for each round, so nothing carries over from the last action.
        AiAction action;
        const AiChoice choice = ChooseAction(action);
        if (choice != AiChoice::Action) return choice;
        // Adds to the caller's number without resetting it, so one counter can run over several
        // phases.
        if (actions) ++*actions;
        CarryOut(action);
        FollowUp(action);
    }
}
