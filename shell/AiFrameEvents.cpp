// How the main window shows the events a unit action sets off: shots, reports,
// redraws and the records for the other party, around the shared event loops.

#include <vector>

#include "ai/CombatEvents.h"
#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "shell/AiFrame.h"
#include "shell/MapModes.h"

namespace {

constexpr int kMaxSelected = 128;
// Stands in for a direction in the anti-aircraft record and the mine effect; reaction fire passes
// the shot's own direction instead.
constexpr int kNoDirection = 64;

// Works in pairs: a Before call shows the event coming, the matching After call shows its result.
// For reaction fire and interdiction the pair shares lines and count, so both calls must go to the
// same object, Before first. It holds a reference to the frame, which must outlive it.
class FrameEventHooks : public CombatEventHooks {
public:
    explicit FrameEventHooks(AiFrame& frame) : f(frame) {}

    void BeforeReactionShot(const EventShot& shot) override
    {
        // The selected lines are read before the shot because AfterReactionShot hands them to
        // ShowHexWithSelection; the array limits them to 128.
        count = f.HexInfo->UnitList().GetSelItems(kMaxSelected, lines);
        f.Map->RedrawHex(shot.fx, shot.fy);
        if (shot.atHelicopter) {
            // A stack position with no unit behind it gives null, and then only the animation is
            // left out.
            if (const UnitNode* n = f.Game->UnitAtStackPosition(shot.fx, shot.fy, shot.position))
                f.AnimateFireAtHelicopter(n->value, shot.fx, shot.fy, shot.tx, shot.ty);
        } else {
            f.AnimateFireAt(shot.fx, shot.fy, shot.position, shot.tx, shot.ty);
        }
    }

    void AfterReactionShot(const EventShot& shot, const String& report, bool newRubble) override
    {
        // New rubble needs the whole map redrawn; otherwise the redraw along the line of fire
        // further down is enough.
        if (newRubble) f.Map->RedrawAll();
        if (f.Map->ShadeMode() == kShadeReachable && !f.Game->AreHexUnitsVisibleToOtherSide(shot.tx, shot.ty))
            f.Map->SetShadeMode(0);
        f.ShowHexWithSelection(shot.tx, shot.ty, lines, count);
        f.ClearFireDisplay(shot.fx, shot.fy, shot.tx, shot.ty);
        f.Map->RedrawLineArea(shot.fx, shot.fy, shot.tx, shot.ty);
        f.NotifyFireResolved(shot.position, Pair{shot.fx, shot.fy}, shot.direction, Pair{shot.tx, shot.ty},
                             shot.atHelicopter);
        // The same text is resolved twice, with true for the dialog shown here and with false for
        // the copy that goes to the other party.
        f.ShowReport(ResolveAlternatives(report.Text(), true).Text(), "Fire Report");
        f.NotifyReport(ResolveAlternatives(report.Text(), false).Text());
        // The shot has taken effect, so the moves made before it must no longer be undone.
        f.ClearMoveUndo();
    }

    void AircraftArriving(const Unit& airUnit) override { f.PlayAircraftSound(airUnit); }

    void BeforeAntiAircraftShot(const EventShot& shot) override
    {
        f.Map->RedrawHex(shot.fx, shot.fy);
        if (const UnitNode* n = f.Game->UnitAtStackPosition(shot.fx, shot.fy, shot.position))
            f.AnimateFireAtHelicopter(n->value, shot.fx, shot.fy, shot.tx, shot.ty);
    }

    // Records the single shot without a report; the text comes later, in AntiAircraftDone.
    void AfterAntiAircraftShot(const EventShot& shot) override
    {
        f.ClearFireDisplay(shot.fx, shot.fy, shot.tx, shot.ty);
        f.Map->RedrawLineArea(shot.fx, shot.fy, shot.tx, shot.ty);
        f.NotifyFireResolved(shot.position, Pair{shot.fx, shot.fy}, kNoDirection, Pair{shot.tx, shot.ty}, true);
    }

    void AntiAircraftDone(const String& report) override
    {
        f.ShowReport(ResolveAlternatives(report.Text(), true).Text(), "AA Report");
        f.NotifyReport(ResolveAlternatives(report.Text(), false).Text());
    }

    void BeforeMineAttack(int x, int y) override { f.PlayMineEffect(x, y, kNoDirection); }

    void AfterMineAttack(int x, int y, const int* positions, int n, bool spotted, const String& report) override
    {
        f.NotifyMineAttack(Pair{x, y});
        // The caller's positions stay 1-based: a deception disruption may follow on the same units.
        std::vector<int> shown(positions, positions + (n > 0 ? n : 0));
        CoreFrame::ToZeroBased(shown.data(), static_cast<int>(shown.size()));
        // A side with fog of war learns nothing of a hex it had not spotted.
        if (!f.Game->HasFogOfWar(f.Game->turnState.sideToMove) || spotted) {
            // Without fog of war this runs whether or not the hex was spotted; with fog it needs
            // spotted to be true. The dialog, the undo reset and the modified mark below follow in
            // either case.
            f.ShowHexWithSelection(x, y, shown.data(), static_cast<int>(shown.size()));
            f.NotifyReport(ResolveAlternatives(report.Text(), false).Text());
        }
        f.ShowReport(ResolveAlternatives(report.Text(), true).Text(), "Mine Attack Report");
        f.ClearMoveUndo();
        f.SetModified(true);
    }

    void BeforeInterdiction(int x, int y) override
    {
        // Kept for AfterInterdiction, which shows the hex again with the same lines selected.
        count = f.HexInfo->UnitList().GetSelItems(kMaxSelected, lines);
        f.PlayAirStrikeEffect(x, y, false);
    }

    void AfterInterdiction(int x, int y, const String& report) override
    {
        f.NotifyInterdiction(Pair{x, y});
        f.ShowHexWithSelection(x, y, lines, count);
        f.NotifyReport(ResolveAlternatives(report.Text(), false).Text());
        f.ShowReport(ResolveAlternatives(report.Text(), true).Text(), "Interdiction Report");
        f.ClearMoveUndo();
        f.SetModified(true);
    }

    // Unlike the other reports, this text goes to a plain message box without ResolveAlternatives,
    // and the record sent is a list holding just the one hex.
    void AfterDeceptionDisruption(int x, int y, const String& report) override
    {
        f.RedrawHotSpot();
        PairList hexes;
        hexes.AppendPair(x, y);
        f.NotifyHexList(hexes);
        f.MessageBox(report.Text(), "Deception Message", MB_OK);
    }

private:
    AiFrame& f;
    int lines[kMaxSelected] = {};
    int count = 0;
};

}  // namespace

// The caller owns the result, which refers back to this frame and must be gone before the frame
// is. The Check methods below build their own hooks on the stack instead, so a saved selection
// lasts for one check only.
std::unique_ptr<CombatEventHooks> AiFrame::MakeEventHooks() { return std::make_unique<FrameEventHooks>(*this); }

bool AiFrame::CheckReactionFire(int x, int y, bool flag)
{
    FrameEventHooks hooks(*this);
    return RunReactionFire(*Game, hooks, x, y, flag);
}

bool AiFrame::CheckAntiAircraftFire(Unit& airUnit, int x, int y)
{
    FrameEventHooks hooks(*this);
    return RunAntiAircraftFire(*Game, hooks, airUnit, x, y);
}

// Positions and count are passed on as writable, so the caller must go on with the values left in
// them after the call rather than with copies taken before.
bool AiFrame::CheckMineAttack(int* positions, int& count, int x, int y)
{
    FrameEventHooks hooks(*this);
    return RunMineAttack(*Game, hooks, positions, count, x, y);
}

bool AiFrame::CheckInterdiction(int x, int y)
{
    FrameEventHooks hooks(*this);
    return RunInterdiction(*Game, hooks, x, y);
}

bool AiFrame::CheckDeceptionDisruption(const int* positions, int count, int x, int y)
{
    FrameEventHooks hooks(*this);
    return RunDeceptionDisruption(*Game, hooks, positions, count, x, y);
}
