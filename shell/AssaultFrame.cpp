/*
 * Carries out the assault commands: naming the defending hex, adding units, showing the odds and
 * resolving the fight. The pending assault lives in Game, where a DefendingHex of -1, -1 means
 * that none is named. Menu commands go through BeginAssaultAt, OnAddToAssault and OnResolveAssault
 * in turn, while AssaultAdjacentHex names the hex and adds the selected units in one go. Game's
 * commands refuse by filling the text they are given, so an empty text means success.
 */
#include "shell/AssaultFrame.h"

#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "platform/core/Application.h"
#include "shell/MenuIds.h"

BEGIN_MESSAGE_MAP(AssaultFrame, CommandFrame)
    ON_COMMAND(ID_ASSAULT_BEGIN, OnBeginAssault)
    ON_COMMAND(ID_ASSAULT_CANCEL, OnCancelAssault)
    ON_COMMAND(ID_ASSAULT_ADD, OnAddToAssault)
    ON_COMMAND(ID_ASSAULT_RESOLVE, OnResolveAssault)
    ON_COMMAND(ID_ASSAULT_SHOW_ODDS, OnShowOdds)
END_MESSAGE_MAP()

void AssaultFrame::OnBeginAssault()
{
    const HexCoord hot = Map->HotSpot();
    BeginAssaultAt(hot.column, hot.row);
}

void AssaultFrame::BeginAssaultAt(int x, int y)
{
    if (!CheckControl("Cannot begin assault when under Remote Control")) return;
    // Read before the command, which can replace it; the old surroundings are redrawn below once
    // the new hex is accepted.
    const Pair old = Game->DefendingHex;
    String text;
    Game->AssaultHexCommand(text, x, y);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    if (old.x != -1 && old.y != -1) Map->RedrawAroundHex(old.x, old.y);
    Map->SetAssaultMarkerShown(true);
    PlaceHotSpot(x, y);
}

void AssaultFrame::OnAddToAssault()
{
    if (!CheckControl("Cannot add to assault when under Remote Control")) return;
    int x = 0, y = 0, n = 0;
    int positions[kMaxSelected];
    if (!TakeSelection(x, y, positions, n)) return;
    String text;
    Game->AddAssaultUnitsCommand(text, x, y, positions, n);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    RedrawHotSpot();
    SetModified(true);
    // Comes last, when the units have been added and drawn. The hex checked is the attackers' own,
    // not the defending one.
    CheckReactionFire(x, y, false);
}

void AssaultFrame::OnCancelAssault()
{
    if (!CheckControl("Cannot clear assault when under Remote Control")) return;
    CancelPendingAssault();
}

// The one menu handler here without the CheckControl test, so the odds can be read under Remote
// Control too.
void AssaultFrame::OnShowOdds()
{
    String text;
    Game->AssaultOddsText(text);
    MessageBox(text.Text(), "Assault Odds", MB_OK);
}

void AssaultFrame::OnResolveAssault()
{
    if (!CheckControl("Cannot resolve assault when under Remote Control")) return;
    RefreshStatus();
    String text;
    Game->CheckAssaultReady(text);
    if (!text.Empty()) {
        ShowStatusError(text.Text());
        return;
    }
    // Copied because the effect, the redraw and the record still need the hex after ResolveAssault
    // has run.
    const Pair hex = Game->DefendingHex;
    Map->SetAssaultMarkerShown(false);
    Map->RedrawHex(hex.x, hex.y);
    String report;
    Game->ResolveAssault(report);
    // The result is already settled here; the effect plays before the report so that the dialog
    // does not give the outcome away first.
    PlayAssaultEffect(hex.x, hex.y);
    MarkChangedAt(hex.x, hex.y);
    NotifyStrikeResolved(hex);
    NotifyReport(ResolveAlternatives(report.Text(), false).Text());
    ShowReport(ResolveAlternatives(report.Text(), true).Text(), "Assault Results");
}

void AssaultFrame::AssaultAdjacentHex()
{
    const HexCoord target = Map->LastClickedHex();
    int x = 0, y = 0, n = 0;
    int positions[kMaxSelected];
    if (!TakeSelection(x, y, positions, n)) return;
    bool committed = false;
    const String text = AssaultFromStack(x, y, positions, n, target.column, target.row, committed);
    if (committed) {
        Map->SetAssaultMarkerShown(true);
        RedrawHotSpot();
        Map->RedrawAroundHex(x, y);
        SetModified(true);
    }
    // Shown whether or not any unit joined, since the text holds the refusals as well as the odds.
    // Reaction fire waits until the box is closed.
    MessageBox(text.Text(), "Assault Status", MB_OK);
    if (committed) CheckReactionFire(x, y, false);
}

String AssaultFrame::AssaultFromStack(int x, int y, const int* positions, int n, int tx, int ty, bool& committed)
{
    String text;
    const Pair old = Game->DefendingHex;
    const bool hadHex = old.x != -1 && old.y != -1;
    // Naming the same hex again is skipped, so the units join the assault already pending there.
    if (old.x != tx || old.y != ty) {
        String r;
        Game->AssaultHexCommand(r, tx, ty);
        if (!r.Empty()) return r;
        if (hadHex) Map->RedrawAroundHex(old.x, old.y);
    }
    if (!AreSelectedUnitsUnderMyCommand(positions, n, x, y)) return String("Units are not under your command");
    // Units are added one at a time so that a refusal does not hold back the rest. If the second
    // of three is refused, the text gets its reason on one line, the other two join, committed
    // becomes true and the odds follow.
    for (int i = 0; i < n; ++i) {
        String r;
        Game->AddAssaultUnitsCommand(r, x, y, &positions[i], 1);
        if (!r.Empty()) {
            text.AppendString(r);
            text.AppendText("\n");
        } else {
            committed = true;
        }
    }
    if (committed) {
        String odds;
        text.AppendString(Game->AssaultOddsText(odds));
    } else if (!hadHex) {
        // The defending hex named above goes again with nobody to attack it.
        Game->ResetAssault();
    }
    return text;
}
