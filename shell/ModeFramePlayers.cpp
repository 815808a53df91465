// The players of network play: who commands which organisations, the
// Commander of each side, readiness to advance, the multi-player timer, the
// chat, and the records that keep them equal on every machine.
#include <string>

#include "ai/GameState.h"
#include "mapview/MapView.h"
#include "model/Oob.h"
#include "model/Sides.h"
#include "multiplayer/DPlaySession.h"
#include "multiplayer/KeyDialog.h"
#include "multiplayer/PlayerRecords.h"
#include "multiplayer/SenderChecks.h"
#include "multiplayer/TimerDialog.h"
#include "platform/core/Application.h"
#include "shell/CommDialog.h"
#include "shell/GameStatusBar.h"
#include "shell/MapModes.h"
#include "shell/ModeFrame.h"
#include "shell/MultiDialog.h"

namespace {

// Keeps the tables of who plays which side and commands which organisations, and acts on them. A
// local command changes the tables and the dialog first and then sends a record; the Apply
// operations make the same change on the receiving machines. The first entry of a side's table is
// its Commander, so adding, removing, promoting or moving a player can change who holds the
// command buttons and runs the timer. The host enters players as they announce themselves and
// passes the entries on, while callers start empty and fill their tables from its records.
constexpr const char* kMultiPlayerMessage = "Multi-Player Message";
constexpr unsigned kMinuteMs = 60000;
// The timer's advance waits while a modal dialog or box runs.
constexpr unsigned kAdvanceRetryMs = 500;

// The two Last values stand for the final minute. They are also the timer's memory:
// MultiPlayerTimerTick reads the indicator to tell its first tick from its second.
enum ControlIndicators { kIndicatorNone = 0, kIndicatorLocal = 1, kIndicatorLastLocal = 2, kIndicatorLastRemote = 3,
                         kIndicatorRemote = 4 };

}  // namespace

void ModeFrame::CreatePlayerDialogs()
{
    commDialog = std::make_unique<CommDialog>(NewCallback(this, &ModeFrame::SendChatLine));
    commDialog->SetOwner(this);
    // The dialog works on `players`, which the class declares earlier and therefore destroys later
    // than the dialog.
    multiDialog = std::make_unique<MultiDialog>(
        *Game, players, NewCallback(this, &ModeFrame::OnMultiDialogSelect),
        NewCallback(this, &ModeFrame::OnAssignOrganisations), NewCallback(this, &ModeFrame::OnUnassignOrganisations),
        NewCallback(this, &ModeFrame::OnPromotePlayer), NewCallback(this, &ModeFrame::OnSwitchPlayerSide));
    multiDialog->SetOwner(this);
}

std::uint32_t ModeFrame::HostPlayerId() const
{
    if (!session) return 0;
    // The host answers with its own id; a caller has to ask the transport, and gets 0 while there
    // is none.
    if (PlayMode == ModeHost) return LocalPlayerId();
    Session* transport = session->Transport();
    return transport ? transport->HostPlayerId() : 0;
}

// ---- The tables ----

void ModeFrame::ResetPlayers()
{
    players.Clear();
    // What fell where in an earlier session counts for nothing in this one.
    commandCheck = CommandCheck{};
    multiDialog->FillPlayerLists();
    multiDialog->RefreshTrees();
    RestartMultiPlayerTimer();
    scrollToEnemyAction = true;
    // A caller stops here with empty tables. Its own entry arrives from the host like the others,
    // after its announcement.
    if (PlayMode != ModeHost) return;
    AddPlayer(GetLocalPlayerName(), localSide, LocalPlayerId());
    EnableMultiDialogHostButtons(true);
    EnableMultiDialogCommanderButtons(true);
}

void ModeFrame::AddPlayer(const String& name, int side, std::uint32_t player)
{
    // Reduces the value to a valid table index: 2 becomes 0, and -1 becomes 1.
    side &= 1;
    // Removing first keeps one entry per player, so a repeated announcement replaces the old entry
    // and a change of side moves it. An unknown id is ignored.
    RemovePlayer(player);
    const PlayerEntry& entry = players.Add(name, side, player, Game->oob);
    multiDialog->AddPlayerLine(entry, side);
    if (PlayMode == ModeHost) {
        SendRecord(PlayerRecordText(side, entry));
    } else if (!hostSide && player == LocalPlayerId() && players[side].Length() == 1) {
        // The first caller of the side opposite the host commands it.
        MessageBox("You are the Commander for your side", kMultiPlayerMessage);
        EnableMultiDialogCommanderButtons(true);
        String key;
        AskKeyWithDialog(this, -1, key);
        SendRecord(SessionKeyRecordText(key.View()));
        WipeString(key);
    }
    // Watching enemy action is switched off once the other side has a second player; ResetPlayers
    // switches it on again.
    if (side != localSide && players[side].Length() > 1) scrollToEnemyAction = false;
}

void ModeFrame::RemovePlayer(std::uint32_t player)
{
    const PlayerTables::Removed removed = players.Remove(player);
    // A negative side means that the player was in neither table.
    if (removed.side < 0) return;
    multiDialog->RemovePlayerLine(removed.position - 1, removed.entry, removed.side);
    if (Map->HighlightMode() == kHighlightCommandedUnits) RefreshMyUnits();
}

void ModeFrame::SwapPlayerTables()
{
    players.Swap();
    multiDialog->FillPlayerLists();
    multiDialog->RefreshTrees();
}

void ModeFrame::SendPlayerTables(std::uint32_t player)
{
    for (int side = 0; side < 2; ++side) {
        for (const PlayerEntry& entry : players[side]) {
            // The entry goes before its assignment, because the receiver replaces the
            // organisations of a player it must already have in its table.
            SendRecordToPlayer(player, PlayerRecordText(side, entry));
            SendRecordToPlayer(player, AssignmentRecordText(side, entry));
        }
    }
}

void ModeFrame::SetLocalSide(int side)
{
    const bool changed = side != localSide;
    localSide = side;
    // Without a session only the number changes. With one, the others answer the record in
    // ApplySidesExchanged by swapping their tables and flipping their own side.
    if (!changed || !session) return;
    SwapPlayerTables();
    SendRecord(SidesExchangedRecordText());
}

bool ModeFrame::IsFirstPlayerOfSide(int side) const
{
    // An empty table has no head, so a side without players has no Commander.
    const PlayerTable::Node* first = players[side].Head();
    return first && first->value.id == LocalPlayerId();
}

bool ModeFrame::IsLocalCommander() { return HasControl() && (!session || IsFirstPlayerOfSide(localSide)); }

void ModeFrame::SignalReadyToAdvance()
{
    Notified("SignalReadyToAdvance");
    if (!session) return;
    // Marked here directly and then sent, so that the local mark does not depend on a record
    // coming back.
    MarkPlayerReady(LocalPlayerId(), localSide);
    SendRecord(ReadyRecordText(LocalPlayerId()));
}

void ModeFrame::MarkPlayerReady(std::uint32_t player, int side)
{
    if (players.MarkReady(player, side)) multiDialog->RedrawReadyMarks();
}

void ModeFrame::ClearReadyFlags()
{
    // Reads the side to move, so it has to run before the advance changes it.
    players.ClearReady(Game->turnState.sideToMove);
    multiDialog->RedrawReadyMarks();
}

void ModeFrame::ResetSideAssignments(int side) { players.ResetSideAssignments(side, Game->oob); }

void ModeFrame::PromotePlayer(int n, int side)
{
    side &= 1;
    const PlayerTable::Node* first = players[side].Head();
    // Noted before Promote reorders the table; comparing it with the new head shows whether the
    // command changed hands.
    const std::uint32_t oldCommander = first ? first->value.id : kNoPlayer;
    if (!players.Promote(n, side)) return;
    const std::uint32_t newCommander = players[side].Head()->value.id;
    multiDialog->FillPlayerLists();
    multiDialog->RefreshTrees();
    // The host changes its tables without a box. On the other machines only the demoted and the
    // promoted player are told and get their buttons changed.
    if (PlayMode == ModeHost || oldCommander == newCommander) return;
    const std::uint32_t me = LocalPlayerId();
    if (oldCommander == me) {
        MessageBox("You have been demoted from Commander of your side", kMultiPlayerMessage);
        EnableMultiDialogCommanderButtons(false);
    } else if (newCommander == me) {
        MessageBox("You have been promoted to Commander of your side", kMultiPlayerMessage);
        EnableMultiDialogCommanderButtons(true);
    }
}

void ModeFrame::ReplacePlayerOrganisations(std::uint32_t player, int side, const IntList& organisations)
{
    side &= 1;
    if (!players.ReplaceOrganisations(player, side, organisations)) return;
    multiDialog->RenewMarks(side);
    RefreshMyUnitsFor(side);
    // The other machines take the change over silently; only the player concerned sees the dialog
    // and the message.
    if (player != LocalPlayerId()) return;
    ShowMultiDialog();
    MessageBox("Your org assignments have been changed", kMultiPlayerMessage);
}

// ---- Command checks ----

std::uint32_t ModeFrame::PlayerOfUnit(const OobNode* unit) const { return players.PlayerOfUnit(unit); }

bool ModeFrame::IsUnitUnderMyCommand(const OobNode* unit) const
{
    return !session || PlayerOfUnit(unit) == LocalPlayerId();
}

// One unit under command is enough for the hex, whereas AreSelectedUnitsUnderMyCommand refuses as
// soon as one selected unit belongs to someone else. An empty or off-map hex gives false in a
// session.
bool ModeFrame::IsHexUnderMyCommand(int x, int y) const
{
    if (!session) return true;
    if (!Game->map.IsOnMap(x, y)) return false;
    for (const Unit& unit : Game->HexStackCell(x, y))
        if (IsUnitUnderMyCommand(unit.type)) return true;
    return false;
}

bool ModeFrame::AreSelectedUnitsUnderMyCommand(const int* positions, int count, int x, int y) const
{
    if (!session) return true;
    if (!Game->map.IsOnMap(x, y)) return false;
    for (int i = 0; i < count; ++i) {
        const UnitNode* node = Game->UnitAtStackPosition(x, y, positions[i]);
        // A position without a unit is passed over and does not refuse the selection.
        if (node && !IsUnitUnderMyCommand(node->value.type)) return false;
    }
    return true;
}

void ModeFrame::RefreshMyUnits()
{
    // Without a session no player holds organisations: the highlight marks no unit.
    IntList own;
    IntList others;
    if (session) players.CollectCommandedOrganisations(localSide, LocalPlayerId(), own, others);
    Map->ShowCommandedUnits(own, others);
}

void ModeFrame::RefreshMyUnitsFor(int side)
{
    // The highlight shows only the local side's organisations, so a change on the other side needs
    // no redraw.
    if (side == localSide && Map->HighlightMode() == kHighlightCommandedUnits) RefreshMyUnits();
}

// ---- The multi-player timer ----

void ModeFrame::SetControlIndicator(int value)
{
    if (StatusBar) StatusBar->SetControlIndicator(value);
}

int ModeFrame::ControlIndicator() const { return StatusBar ? StatusBar->GetControlIndicator() : kIndicatorNone; }

// The first stretch is a minute shorter than the limit, as MultiPlayerTimerTick adds the last
// minute itself. A limit of 5 runs 4 * 60000 = 240000 ms to the warning and 60000 ms more to the
// advance; a limit of 1 warns almost at once. Only the Commander's machine on the side in control
// sets the timer, while the others just show the indicator.
void ModeFrame::RestartMultiPlayerTimer()
{
    KillTimer(kMultiPlayerTimer);
    if (PlayMode == ModeNone) {
        SetControlIndicator(kIndicatorNone);
        return;
    }
    SetControlIndicator(HasControl() ? kIndicatorLocal : kIndicatorRemote);
    // Minutes left over from network play never run a later play-by-e-mail game.
    if (IsNetworkMode() && timerMinutes != 0 && IsLocalCommander())
        SetTimer(kMultiPlayerTimer, static_cast<unsigned>(timerMinutes - 1) * kMinuteMs);
}

void ModeFrame::MultiPlayerTimerTick()
{
    KillTimer(kMultiPlayerTimer);
    const int indicator = ControlIndicator();
    // First tick: the indicator does not show the last minute yet, so warn, run one more minute
    // and let the others show it too. The second tick finds the Last value and goes on to the
    // advance.
    if (indicator != kIndicatorLastLocal && indicator != kIndicatorLastRemote) {
        SetControlIndicator(HasControl() ? kIndicatorLastLocal : kIndicatorLastRemote);
        SetTimer(kMultiPlayerTimer, kMinuteMs);
        SendRecord(TimerWarningRecordText());
        return;
    }
    if (Application::Get() && !Application::Get()->ModalDialogs().empty()) {
        // The indicator keeps its Last value, so the retry skips the warning and comes straight
        // back to this test.
        SetTimer(kMultiPlayerTimer, kAdvanceRetryMs);
        return;
    }
    AdvancePhase(true);
}

void ModeFrame::OnSetMultiPlayerTimer()
{
    if (!session) {
        ShowStatusError("Timer can only be established under network play");
        return;
    }
    if (PlayMode != ModeHost) {
        ShowStatusError("Only the host can establish timer");
        return;
    }
    TimerDialog dialog("TimerDialog", this, timerMinutes);
    if (dialog.DoModal() != IDOK) return;
    timerMinutes = dialog.Minutes();
    // Restarted here because the record is for the others, who set their minutes and restart in
    // ApplyTimer.
    RestartMultiPlayerTimer();
    SendRecord(TimerRecordText(timerMinutes));
}

// ---- The dialogs ----

void ModeFrame::ShowCommDialog()
{
    if (!session) {
        ShowStatusError("Comm dialog only available when modem is being used");
        return;
    }
    commDialog->SetLocalPlayerName(GetLocalPlayerName());
    commDialog->ShowCommDialog(this);
}

void ModeFrame::ShowMultiDialog()
{
    if (!session) {
        ShowStatusError("Multi-Player dialog only available under network play");
        return;
    }
    multiDialog->ShowMultiDialog(this);
}

void ModeFrame::EnableMultiDialogHostButtons(bool on) { multiDialog->EnableHostButtons(on); }

void ModeFrame::EnableMultiDialogCommanderButtons(bool on) { multiDialog->EnableCommanderButtons(on); }

void ModeFrame::OnMultiDialogSelect() { HighlightOrganization(multiDialog->SelectedOrganisation()); }

// Sends the player's organisations as they stand after a change; the receiver replaces its list
// with them, so assigning and unassigning share one record. If the position has no entry, nothing
// is sent.
void ModeFrame::SendAssignment(int side, int position)
{
    if (const PlayerTable::Node* node = players[side].EntryAt(position))
        SendRecord(AssignmentRecordText(side, node->value));
}

void ModeFrame::OnAssignOrganisations()
{
    const OobNode* organisation = multiDialog->SelectedOrganisation();
    const int index = multiDialog->SelectedPlayer();
    const int side = multiDialog->SelectedSide();
    if (index < 0 || side < 0 || !organisation) {
        ShowStatusError("No selections have been made for assignment");
        return;
    }
    if (side != localSide) {
        ShowStatusError("Cannot make assignments for other side");
        return;
    }
    if (SideOfNation(organisation->nation) != side) {
        ShowStatusError("Cannot make assignments across sides");
        return;
    }
    if (!players[side].EntryAt(index + 1)) return;
    // Takes the selected organisation from its present holder first and sends that player's
    // shortened list, so the others also see it leave one player before it reaches the next.
    OnUnassignOrganisations();
    players.Assign(side, index + 1, organisation);
    multiDialog->RenewMarks(side);
    RefreshMyUnitsFor(side);
    SendAssignment(side, index + 1);
}

void ModeFrame::OnUnassignOrganisations()
{
    const OobNode* organisation = multiDialog->SelectedOrganisation();
    if (!organisation || SideOfNation(organisation->nation) != localSide) return;
    const int position = players.Unassign(localSide, organisation);
    // Position 0 means that no player held the organisation, so there is nothing to redraw or
    // send.
    if (position == 0) return;
    multiDialog->RenewMarks(localSide);
    RefreshMyUnitsFor(localSide);
    SendAssignment(localSide, position);
}

void ModeFrame::OnPromotePlayer()
{
    const int index = multiDialog->SelectedPlayer();
    const int side = multiDialog->SelectedSide();
    // The Commander (line 0) stays.
    if (index <= 0 || side < 0) return;
    PromotePlayer(index + 1, side);
    SendRecord(PromoteRecordText(index + 1, side));
}

void ModeFrame::OnSwitchPlayerSide()
{
    const int index = multiDialog->SelectedPlayer();
    const int side = multiDialog->SelectedSide();
    const PlayerTable::Node* node = index >= 0 && side >= 0 ? players[side].EntryAt(index + 1) : nullptr;
    if (!node || node->value.id == LocalPlayerId()) return;
    // Name and id are copied because AddPlayer removes the old entry first, after which `node` no
    // longer points to a live one.
    const String name = node->value.name;
    const std::uint32_t id = node->value.id;
    AddPlayer(name, 1 - side, id);
    if (Map->HighlightMode() == kHighlightCommandedUnits) RefreshMyUnits();
    // Looked up anew, since the move created a new entry. On the host, AddPlayer has already sent
    // the player's entry with the new side, so this record follows tables that are up to date.
    if (const PlayerEntry* moved = players.Find(id)) SendRecord(SideChangeRecordText(1 - side, *moved));
}

void ModeFrame::SendChatLine()
{
    if (!session) return;
    const std::string record = ChatRecordText(commDialog->SideOnly(), hostSide, commDialog->OutgoingLine().View());
    if (!commDialog->SideOnly()) {
        SendRecord(record);
        return;
    }
    // Through the host to the players of this side only.
    const std::uint32_t me = LocalPlayerId();
    // The sender's own entry is skipped. The record also carries the side-only mark and hostSide,
    // by which ApplyChat drops a line from the other side.
    for (const PlayerEntry& entry : players[localSide])
        if (entry.id != me) SendRecordToPlayer(entry.id, record);
}

void ModeFrame::AnnounceLocalPlayer()
{
    if (!session) return;
    // A caller's side as it sees it: 0 with the host; the host maps it onto its own.
    SendRecordToPlayer(HostPlayerId(), AnnounceRecordText(LocalPlayerId(), hostSide ? 0 : 1,
                                                          GetLocalPlayerName().View()));
}

bool ModeFrame::IsRecordSenderAllowed(std::string_view record, std::uint32_t sender)
{
    const std::uint32_t host = HostPlayerId();
    // The letter's roles are tested first, and && stops there on a refusal, so commandCheck, which
    // keeps state between records, is not asked about a record that already failed.
    return ::IsRecordSenderAllowed(record, sender, players, host, Game->turnState.sideToMove) &&
           commandCheck.Allows(record, sender, players, host, *Game);
}

// ---- Appliers: the tables exist only in network play ----

void ModeFrame::ApplyTimer(const TimerFields& f)
{
    // Records are also applied during a replay, where there may be no players; outside network
    // play the appliers of player records do nothing.
    if (!IsNetworkMode()) return;
    timerMinutes = f.minutes;
    RestartMultiPlayerTimer();
    const std::string text = f.minutes == 0 ? std::string("Timer has been canceled")
                                            : "Timer has been set to " + std::to_string(f.minutes) + " minutes";
    MessageBox(text.c_str(), "Timer Message");
}

void ModeFrame::ApplyChat(const ChatFields& f)
{
    if (!IsNetworkMode()) return;
    // A side-only line of the other side.
    if (f.sideOnly && f.senderHostSide != hostSide) return;
    commDialog->AddChatMessage(std::string(f.text).c_str());
    if (Map->BeepOnError()) MessageBeep(0);
}

void ModeFrame::ApplyPlayerEntry(const PlayerFields& f)
{
    if (!IsNetworkMode()) return;
    // The host decides the side. It is set before AddPlayer, which compares the entry's side with
    // localSide.
    if (f.id == LocalPlayerId()) localSide = f.side;
    AddPlayer(String(std::string(f.name).c_str()), f.side, f.id);
    SetModified(true);
}

void ModeFrame::ApplyPlayerAnnounced(const PlayerFields& f)
{
    if (PlayMode != ModeHost) return;
    // The caller sends 0 for the host's side and 1 for the opposite one. If the host plays side 1,
    // a caller with 0 gets 1 - 0 = 1 and one with 1 gets side 0.
    const int side = localSide != 0 ? 1 - f.side : f.side;
    // From now on it hears what goes to every player.
    if (session) session->AdmitPlayer(f.id);
    // This also sends the new entry to the players, and the newcomer, admitted just above, is
    // already among them.
    AddPlayer(String(std::string(f.name).c_str()), side, f.id);
    SetModified(true);
    // Only a caller that has announced itself gets the battle.
    if (!WaitingForCaller) {
        SendStateToPlayer(f.id);
        SendPlayerTables(f.id);
    }
}

void ModeFrame::ApplyPlayerReady(const ReadyFields& f)
{
    if (!IsNetworkMode()) return;
    // The record names only the player and not the side, so both tables are tried.
    MarkPlayerReady(f.id, 0);
    MarkPlayerReady(f.id, 1);
    SetModified(true);
}

void ModeFrame::ApplySidesExchanged()
{
    if (!IsNetworkMode()) return;
    SwapPlayerTables();
    localSide = 1 - localSide;
    // The side to move is now seen from the other side, so control, the indicator and the right to
    // run the timer have to be worked out again.
    RestartMultiPlayerTimer();
    SetModified(true);
}

void ModeFrame::ApplyAssignment(const AssignmentFields& f)
{
    if (!IsNetworkMode()) return;
    ReplacePlayerOrganisations(f.id, f.side, f.organisations);
    SetModified(true);
}

void ModeFrame::ApplySideChange(const PlayerFields& f)
{
    if (!IsNetworkMode()) return;
    // The tables are not changed here: the move itself comes with the player's entry record, and
    // this record brings the view and the messages up to date.
    if (f.id != LocalPlayerId()) {
        multiDialog->RefreshTrees();
        if (Map->HighlightMode() == kHighlightCommandedUnits) RefreshMyUnits();
        const std::string text = "Player '" + std::string(f.name) + "' has changed sides";
        MessageBox(text.c_str(), kMultiPlayerMessage);
    } else {
        localSide = f.side;
        // The player has moved between the host's side and the other, so this flips along;
        // side-only chat is sorted by it.
        hostSide = !hostSide;
        // The other side's fog as it was before the own side's is lifted.
        const bool fog = Game->HasFogOfWar(localSide);
        // localSide is already the new side. If that is 1 and was under fog while side 0 was not,
        // side 1 is now shown and side 0 goes under fog.
        Game->SetFogOfWar(localSide, false);
        Game->SetFogOfWar(1 - localSide, fog);
        if (Map->HighlightMode() == kHighlightCommandedUnits)
            RefreshMyUnits();
        else
            Map->RedrawAll();
        RedrawHotSpot();
        ClearMoveUndo();
        multiDialog->RefreshTrees();
        MessageBox("You have been switched to the other side", kMultiPlayerMessage);
    }
    // Works for both branches: the buttons follow whoever heads the local side's table after the
    // move.
    EnableMultiDialogCommanderButtons(IsFirstPlayerOfSide(localSide));
    SetModified(true);
}

void ModeFrame::ApplyPromotion(const PromoteFields& f)
{
    if (!IsNetworkMode()) return;
    PromotePlayer(f.n, f.side);
    SetModified(true);
}

void ModeFrame::ApplyTimerWarning()
{
    if (!IsNetworkMode()) return;
    // Only the display changes here. The machine that sent the warning holds the timer and makes
    // the advance.
    SetControlIndicator(HasControl() ? kIndicatorLastLocal : kIndicatorLastRemote);
}
