// The fire orders of the command layer: the fire type, the target, the shot
// with its report and record, repeated fire, and the enemy's answer.

#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Random.h"
#include "platform/core/Application.h"
#include "shell/CommandFrame.h"
#include "shell/FireDialogs.h"

namespace {

// Handed to NotifyFireResolved as the direction when no unit stands at the chosen target position,
// since there is then no position value to read.
constexpr int kNoDirection = 64;

}  // namespace

// Fires the selected units at the last clicked hex. The order of the checks matters: command
// first, then the fire type, because FireCommand judges the order with that type, and ExecuteFire
// runs only when both have passed.
void CommandFrame::FireFromHotSpot()
{
    RefreshStatus();
    ClearMoveUndo();
    const HexCoord hot = Map->HotSpot();
    const HexCoord target = Map->LastClickedHex();
    const int x = hot.column, y = hot.row, tx = target.column, ty = target.row;
    int positions[kMaxSelected];
    const int n = SelectedPositions(positions);
    if (!AreSelectedUnitsUnderMyCommand(positions, n, x, y)) {
        ShowStatusError("Units are not under your command");
        return;
    }
    if (!ChooseFireType(positions, n, x, y)) return;
    String text;
    Game->FireCommand(text, positions, n, x, y, tx, ty, FireType);
    // FireCommand answers through the text: empty lets the order go on, anything else is the
    // reason for refusal shown to the player.
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        // The map shows where the line of sight is blocked until the next command.
        int bx = -1, by = -1;
        GameState::GetLosBlockingHex(bx, by);
        if (bx != -1 && by != -1 && Game->map.IsOnMap(bx, by)) Map->RedrawHex(bx, by);
        return;
    }
    ExecuteFire(positions, n, x, y, tx, ty);
}

bool CommandFrame::ChooseFireType(const int* positions, int n, int x, int y)
{
    // Reset first, so that a special type chosen for an earlier order does not carry over. Only a
    // cancelled dialog returns false, and that drops the whole order.
    FireType = 0;
    if (!UseAlternateFire || !Game->CanUseSpecialAmmunition(x, y, positions, n)) return true;
    AltFireDialog dialog("AltFireDialog", this, Game.get(), x, y, positions, n);
    if (dialog.DoModal() != IDOK) return false;
    FireType = dialog.Choice();
    return true;
}

void CommandFrame::ExecuteFire(const int* positions, int n, int x, int y, int tx, int ty)
{
    SetModified(true);
    Map->RedrawHex(x, y);
    // Read before a target dialog can open, so that the key's state belongs to the fire order and
    // not to the closing of the dialog.
    const bool repeat = AltHeld();
    const int p = ChooseFireTarget(positions, n, x, y, tx, ty);
    if (p == 0) return;
    if (repeat)
        RepeatFire(positions, n, x, y, p, tx, ty);
    else
        CarryOutFire(positions, n, x, y, p, tx, ty);
}

// Returns a 1-based stack position in the target hex, or 0 when the player cancels the dialog.
int CommandFrame::ChooseFireTarget(const int* positions, int n, int x, int y, int tx, int ty)
{
    const int count = Game->UnitCountInHex(tx, ty);
    // Without spot state 1 the player gets no choice and chance picks the unit. With 3 units and a
    // draw of 0.5, 1.5 is cut to 1 and the result is 2. An empty hex gives 1, which cannot be
    // mistaken for the cancel value 0.
    if (Game->HexSpotState(tx, ty) != 1) return static_cast<int>(NextRandom() * count) + 1;
    if (Game->NeedsTargetChoice(positions, n, x, y, tx, ty, FireType)) {
        TargetDialog dialog("TargetDialog", this, Game.get(), positions, n, x, y, tx, ty);
        dialog.List().SetUnitListBoxStyle(Map->GraphicalUnitIcons() ? 1 : 0);
        const int p = dialog.DoModal() == IDOK ? dialog.ChosenPosition() : 0;
        UpdateWindow();
        return p;
    }
    return 1;
}

// Follows the same steps and return values as ChooseFireTarget, but for one air unit instead of a
// group of stack positions.
int CommandFrame::ChooseAirTarget(const Unit& airUnit, int tx, int ty)
{
    const int count = Game->UnitCountInHex(tx, ty);
    if (Game->HexSpotState(tx, ty) != 1) return static_cast<int>(NextRandom() * count) + 1;
    if (Game->NeedsAirTargetChoice(airUnit, tx, ty)) {
        TargetDialog dialog("TargetDialog", this, Game.get(), tx, ty);
        dialog.List().SetUnitListBoxStyle(Map->GraphicalUnitIcons() ? 1 : 0);
        const int p = dialog.DoModal() == IDOK ? dialog.ChosenPosition() : 0;
        UpdateWindow();
        return p;
    }
    return 1;
}

// Returns an index into positions, not a stack position. It falls back to 0 when no other unit
// class is found, even for an empty list, so the caller must check n before using it.
int CommandFrame::FirstNonHqFirer(const int* positions, int n, int x, int y)
{
    for (int i = 0; i < n; ++i) {
        const Unit* unit = Game->UnitAtPosition(x, y, positions[i]);
        if (unit != nullptr && unit->type != nullptr && unit->type->unitClass != ClassHQ) return i;
    }
    return 0;
}

void CommandFrame::CarryOutFire(const int* positions, int n, int x, int y, int p, int tx, int ty)
{
    const Unit* target = Game->UnitAtPosition(tx, ty, p);
    // The target's facts are taken before FireAtHex, so the animation and the notification
    // describe it as it stood when the shot was ordered.
    const int direction = target != nullptr ? target->position.Value() : kNoDirection;
    const bool helicopter = target != nullptr && Game->IsFlyingHelicopter(*target);
    const int i = FirstNonHqFirer(positions, n, x, y);
    const int firer = n > 0 ? positions[i] : 1;
    const bool spotted = Game->HexSpotState(tx, ty) == 1;
    Game->SetGroupFireDisplay(positions, n, x, y, tx, ty, p);
    if (const Unit* unit = Game->UnitAtPosition(x, y, firer)) {
        if (helicopter && FireType == 0)
            AnimateFireAtHelicopter(*unit, x, y, tx, ty);
        else
            AnimateFire(*unit, x, y, tx, ty);
    }
    // Comparing the flag before and after the shot limits the full redraw to rubble that this shot
    // created.
    const bool rubble = Game->TestHexFlag(tx, ty, HexRubble);
    const String report = Game->FireAtHex(x, y, tx, ty, positions, n, p, FireType);
    if (!rubble && Game->TestHexFlag(tx, ty, HexRubble)) Map->RedrawAll();
    ClearFireDisplay(x, y, tx, ty);
    NotifyFireResolved(firer, Pair{x, y}, direction, Pair{tx, ty}, helicopter);
    // The notification gets the second text of each alternative pair and the player's own report
    // the first: "<A|B>" goes out as B and is shown as A.
    NotifyReport(ResolveAlternatives(report.Text(), false).Text());
    if (spotted)
        ShowReport(ResolveAlternatives(report.Text(), true).Text(), "Fire Report");
    else
        ShowReport("Fire on empty or unspotted hex", "Fire Report");
    CheckReactionFire(x, y, false);
}

// Repeats the shot while the target and the firers keep their unit types and the rules still allow
// fire. The rules are asked before each shot, the first included.
void CommandFrame::RepeatFire(const int* positions, int n, int x, int y, int p, int tx, int ty)
{
    const Unit* target = Game->UnitAtPosition(tx, ty, p);
    if (target == nullptr || target->type == nullptr) return;
    const std::int32_t targetId = target->type->id;
    std::int32_t firerIds[kMaxSelected];
    for (int i = 0; i < n; ++i) {
        const Unit* unit = Game->UnitAtPosition(x, y, positions[i]);
        // The -1 marks a position without a typed unit. The comparison below then fails, so the
        // loop ends after one shot.
        firerIds[i] = unit != nullptr && unit->type != nullptr ? unit->type->id : -1;
    }
    // Compares type ids, not unit identities: another unit of the same type moving up into a
    // position counts as unchanged.
    auto unchanged = [&] {
        for (int i = 0; i < n; ++i) {
            const Unit* unit = Game->UnitAtPosition(x, y, positions[i]);
            if (unit == nullptr || unit->type == nullptr || unit->type->id != firerIds[i]) return false;
        }
        const Unit* now = Game->UnitAtPosition(tx, ty, p);
        return now != nullptr && now->type != nullptr && now->type->id == targetId;
    };
    do {
        if (!Game->CanSelectionFire(positions, n, x, y, tx, ty, FireType, false)) return;
        CarryOutFire(positions, n, x, y, p, tx, ty);
    } while (unchanged());
}
