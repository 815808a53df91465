// The Mode layer's action records: the Notify operations that write them, the
// appliers that repeat them on this battle, and replay stepping.

#include <algorithm>
#include <sstream>

#include "ai/AiStrategy.h"
#include "ai/GameState.h"
#include "mapview/HexInfoWnd.h"
#include "mapview/MapView.h"
#include "model/Sides.h"
#include "multiplayer/ActionRecord.h"
#include "multiplayer/RecordCodec.h"
#include "platform/core/Cursor.h"
#include "shell/ModeFrame.h"
#include "shell/ReportDialog.h"

namespace {

constexpr const char* kReplayError = "Replay Error";

}  // namespace

// ---- Sending ----

std::ostream* ModeFrame::LogStream()
{
    // Recording mode's own stream is tried first, then the envelope's log in the file play modes.
    // A null result means there is nowhere to write: SendRecord skips the write but still runs its
    // spotting sweep.
    if (PlayMode == ModeRecord && recordStream.is_open()) return &recordStream;
    if (IsFilePlayMode() && envelope->Log().IsOpen()) return &envelope->Log().Stream();
    return nullptr;
}

// The Notify operations pass their records through here. In a network game the text goes out
// through SendRecordToPlayer and the function returns at once; otherwise it is written to the open
// log, if there is one, and the spotting sweep follows.
void ModeFrame::SendRecord(const std::string& text)
{
    if (IsNetworkMode()) {
        SendRecordToPlayer(0, text);
        return;
    }
    if (std::ostream* log = LogStream()) WriteRecordToLog(*log, text);
    SendSpotChanges();
}

// Spotting happens in many places that send no record of the hex (a move
// marks the enemy next to it, a recon flight, a shot): after each record,
// every hex whose spot states differ from what was last sent goes as 'h'.
void ModeFrame::SendSpotChanges()
{
    // Each 'h' sent below goes through SendRecord, which calls this function again. The flag makes
    // that inner call return, so one sweep does not start another for every changed hex.
    if (sendingSpotChanges || !Game) return;
    const int columns = Game->map.columns;
    const int rows = Game->map.rows;
    // Negative dimensions are raised to 0 before the cast, since a negative int converted to
    // size_t would become a huge cell count.
    const std::size_t cells = static_cast<std::size_t>(std::max(columns, 0)) * static_cast<std::size_t>(std::max(rows, 0));
    // A snapshot of another size belongs to no comparison with this map, for example before the
    // first one is taken. The present spotting becomes the baseline and nothing is sent for it.
    if (sentSpot[0].size() != cells || sentSpot[1].size() != cells) {
        RememberSentSpots();
        return;
    }
    sendingSpotChanges = true;
    // The counter runs down each column in turn, the order in which RememberSentSpots fills its
    // lists. With 10 rows, hex (2, 3) is cell 23. Both loops must keep the same order, or hexes
    // would be compared with the wrong entries.
    std::size_t cell = 0;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y, ++cell) {
            const std::int32_t s0 = Game->spotState[0].At(x, y);
            const std::int32_t s1 = Game->spotState[1].At(x, y);
            if (s0 == sentSpot[0][cell] && s1 == sentSpot[1][cell]) continue;
            sentSpot[0][cell] = s0;
            sentSpot[1][cell] = s1;
            SendHexState('h', Pair{x, y});
        }
    sendingSpotChanges = false;
}

// Makes the current spotting of both sides the baseline for the next sweep. Without a battle both
// dimensions count as 0 and the lists are left empty.
void ModeFrame::RememberSentSpots()
{
    const int columns = Game ? Game->map.columns : 0;
    const int rows = Game ? Game->map.rows : 0;
    for (int s = 0; s < 2; ++s) {
        sentSpot[s].clear();
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) sentSpot[s].push_back(Game->spotState[s].At(x, y));
    }
}

// Hexes off the map are dropped here without a record, so callers can pass a hex from a list
// without testing it first. Game must exist.
void ModeFrame::SendHexState(char letter, Pair hex)
{
    if (Game->map.IsOnMap(hex.x, hex.y)) SendRecord(HexStateRecordText(letter, *Game, hex));
}

void ModeFrame::SendSideTallies() { SendRecord(SideTalliesRecordText(*Game)); }

// Sends each eliminated unit once: the status bit marks those already reported, so repeated calls
// only pick up units added since. StateSyncRecord sets the same bit for units that its state
// already carries.
void ModeFrame::SendEliminatedRun()
{
    for (UnitNode* node = Game->eliminatedUnits.Head(); node; node = node->next) {
        if (node->value.HasStatus(StatusEliminatedSent)) continue;
        node->value.SetStatus(StatusEliminatedSent);
        SendRecord(EliminatedUnitRecordText(node->value));
    }
}

// ---- The Notify API ----

void ModeFrame::NotifyHexChanged(Pair hex)
{
    // This call comes before the mode test, so it also runs in ModeNone, when no record is sent.
    // The other Notify operations keep the same order.
    Notified("NotifyHexChanged");
    if (PlayMode != ModeNone) SendHexState('g', hex);
}

void ModeFrame::NotifyHexList(const PairList& hexes)
{
    Notified("NotifyHexList");
    if (PlayMode == ModeNone) return;
    for (auto* p = hexes.Head(); p; p = p->next) SendHexState('h', p->value);
}

void ModeFrame::NotifyNeighbours(Pair hex)
{
    Notified("NotifyNeighbours");
    if (PlayMode == ModeNone) return;
    Pair n;
    // NeighborHex returns false where the map ends in that direction, so a hex at the edge sends
    // fewer than six records.
    for (Direction d = Direction::Up; d.IsOneOfSix(); d.NextDirection())
        if (Game->map.NeighborHex(d, hex.x, hex.y, n)) SendHexState('h', n);
}

// Sends the hex itself as 'g' and then its neighbours, as 'h' where HexSpotState is exactly 1 and
// as 'g' for any other value. NotifyFireResolved uses it for the surroundings of the target.
void ModeFrame::NotifyHexArea(Pair hex)
{
    Notified("NotifyHexArea");
    if (PlayMode == ModeNone) return;
    SendHexState('g', hex);
    Pair n;
    for (Direction d = Direction::Up; d.IsOneOfSix(); d.NextDirection())
        if (Game->map.NeighborHex(d, hex.x, hex.y, n)) SendHexState(Game->HexSpotState(n.x, n.y) == 1 ? 'h' : 'g', n);
}

void ModeFrame::NotifyUnitOrientation(Pair hex)
{
    Notified("NotifyUnitOrientation");
    if (PlayMode != ModeNone) SendHexState('o', hex);
}

// Two records go out: the hex state as 'o', then 'C', which is built from the hex coordinates
// alone.
void ModeFrame::NotifyRailDamage(Pair hex)
{
    Notified("NotifyRailDamage");
    if (PlayMode == ModeNone) return;
    SendHexState('o', hex);
    SendRecord(HexRecordText('C', hex));
}

void ModeFrame::NotifyStackMoved(Pair from, Pair to)
{
    Notified("NotifyStackMoved");
    // Both ends must be on the map, because the one record describes both hexes and ApplyStackMove
    // reads a state for each of them.
    if (PlayMode == ModeNone || !Game->map.IsOnMap(from.x, from.y) || !Game->map.IsOnMap(to.x, to.y)) return;
    SendRecord(StackMoveRecordText(*Game, from, to));
}

// removedBefore is the length of the removed-units list before the removal. Entries from that
// position on are taken as the new ones, so units must have been appended at the end and none
// taken out in between.
void ModeFrame::NotifyUnitRemoved(Pair hex, std::size_t removedBefore)
{
    Notified("NotifyUnitRemoved");
    if (PlayMode == ModeNone || !Game->map.IsOnMap(hex.x, hex.y)) return;
    // The hex records leave no trace of the units that went: the other side
    // puts the same entries on its removed-units list from this record.
    std::vector<Unit> removed;
    std::size_t n = 0;
    // With removedBefore at 3 and five units now on the list, positions 3 and 4 are copied and the
    // first three are passed over.
    for (const Unit& unit : Game->removedUnits)
        if (n++ >= removedBefore) removed.push_back(unit);
    const std::int32_t value = Game->objectives.At(hex.x, hex.y).value;
    // A negative objective value is sent even when no unit was removed; a value of 0 or more goes
    // only together with removed units.
    if (value < 0 || !removed.empty()) SendRecord(ObjectiveRecordText(hex, value, removed));
}

// The index record goes first, then the side tallies, then any eliminated units not yet reported.
void ModeFrame::NotifyUnitState(int group)
{
    Notified("NotifyUnitState");
    if (PlayMode == ModeNone) return;
    SendRecord(IndexRecordText('r', group));
    SendSideTallies();
    SendEliminatedRun();
}

// The order is the firing hex, the shot, the target with its neighbours, the tallies and the newly
// eliminated units. The shot therefore goes ahead of the records that show its result at the
// target.
void ModeFrame::NotifyFireResolved(int position, Pair from, Direction direction, Pair target, bool targetFlag)
{
    Notified("NotifyFireResolved");
    if (PlayMode == ModeNone) return;
    SendHexState('g', from);
    if (Game->map.IsOnMap(from.x, from.y)) {
        const UnitList& stack = Game->HexStackCell(from.x, from.y);
        // Position counts from 1 at the head of the stack, and 0 or less means the tail. Position
        // 3 follows two links from the head; a position past the end yields null, and then no fire
        // record is sent.
        const UnitNode* unit = position <= 0 ? stack.Tail() : stack.Head();
        for (int i = 1; unit && i < position; ++i) unit = unit->next;
        if (unit) SendRecord(FireRecordText(unit->value, from, direction, target, targetFlag));
    }
    // NotifyHexArea makes its own Notified call, so the flag is off during the nested call. Its
    // former value is put back rather than a plain true, so a caller that had already turned it
    // off keeps it off.
    const bool recording = recordNotifications;
    recordNotifications = false;
    NotifyHexArea(target);
    recordNotifications = recording;
    SendSideTallies();
    SendEliminatedRun();
}

void ModeFrame::NotifyStrikeResolved(Pair hex)
{
    Notified("NotifyStrikeResolved");
    if (PlayMode == ModeNone || !Game->map.IsOnMap(hex.x, hex.y)) return;
    // The strike record precedes the hex states that show its outcome, and the struck hex comes
    // after its neighbours.
    SendRecord(HexRecordText('a', hex));
    Pair n;
    for (Direction d = Direction::Up; d.IsOneOfSix(); d.NextDirection())
        if (Game->map.NeighborHex(d, hex.x, hex.y, n)) SendHexState('g', n);
    SendHexState('g', hex);
    SendSideTallies();
    SendEliminatedRun();
}

void ModeFrame::NotifyMineAttack(Pair hex)
{
    Notified("NotifyMineAttack");
    if (PlayMode == ModeNone || !Game->map.IsOnMap(hex.x, hex.y)) return;
    // Sent before the hex state, so the attack is announced ahead of its result.
    SendRecord(HexRecordText('l', hex));
    SendHexState('g', hex);
}

void ModeFrame::NotifyInterdiction(Pair hex)
{
    Notified("NotifyInterdiction");
    if (PlayMode == ModeNone || !Game->map.IsOnMap(hex.x, hex.y)) return;
    SendRecord(HexRecordText('E', hex));
    SendHexState('g', hex);
}

void ModeFrame::NotifyAirIntercept(Pair hex, int airUnitNumber, const Unit& airUnit)
{
    // Stored before the Notified call and whatever the play mode. The hex is not tested against
    // the map, because ApplyAirMission gives off-map hexes, (-1, -1) among them, a meaning of
    // their own.
    lastAirRecordHex[0] = hex.x, lastAirRecordHex[1] = hex.y;
    Notified("NotifyAirIntercept");
    if (PlayMode != ModeNone) SendRecord(AirMissionRecordText(hex, airUnitNumber, airUnit));
}

void ModeFrame::NotifyReport(const char* text)
{
    // Null text is kept and sent as an empty string. The copy is made before Notified runs and
    // also in ModeNone.
    lastReportRecord = text ? text : "";
    Notified("NotifyReport");
    if (PlayMode != ModeNone) SendRecord(ReportRecordText(text ? text : ""));
}

void ModeFrame::NotifyAiOrderIssued(const OobNode* formation, Pair hex, int flag)
{
    Notified("NotifyAiOrderIssued");
    // The record holds the formation's id, not the node, since a pointer means nothing to another
    // battle. A null formation sends nothing.
    if (PlayMode != ModeNone && formation) SendRecord(AiOrderRecordText(formation->id, hex, flag));
}

void ModeFrame::NotifyAiOrderDeleted(const OobNode* formation)
{
    Notified("NotifyAiOrderDeleted");
    if (PlayMode != ModeNone && formation) SendRecord(AiOrderDeletedRecordText(formation->id));
}

void ModeFrame::NotifyCorpsAttachment(int side)
{
    Notified("NotifyCorpsAttachment");
    if (PlayMode != ModeNone) SendRecord(CorpsAttachmentRecordText(*Game, side));
}

void ModeFrame::NotifyPhaseAdvance()
{
    Notified("NotifyPhaseAdvance");
    // Held back during a replay, where phase changes are themselves repeated from records through
    // ApplyPhaseAdvance.
    if (PlayMode != ModeNone && !IsReplaying()) SendRecord(PhaseAdvanceRecordText());
}

void ModeFrame::NotifyIntList(char letter, const IntList& indexes)
{
    // Builds the name with the letter at its end. Only 'i' and 'w' are made capitals, giving
    // NotifyIntListI and NotifyIntListW; any other letter is appended unchanged.
    const char name[] = {'N','o','t','i','f','y','I','n','t','L','i','s','t',
                         static_cast<char>(letter == 'i' || letter == 'w' ? letter - 'a' + 'A' : letter), '\0'};
    Notified(name);
    if (PlayMode == ModeNone) return;
    for (auto* p = indexes.Head(); p; p = p->next) SendRecord(IndexRecordText(letter, static_cast<std::int32_t>(p->value)));
}

void ModeFrame::NotifyAirUnitList(const IntList& indexes)
{
    Notified("NotifyAirUnitList");
    if (PlayMode == ModeNone) return;
    for (auto* p = indexes.Head(); p; p = p->next) {
        const auto index = static_cast<std::int32_t>(p->value);
        // An index without an entry in the air unit list is skipped. The index travels with the
        // unit because StoreAirUnit looks up its own node by position, so both lists must be in
        // the same order.
        if (const UnitNode* unit = RecordListEntry(Game->airUnits, index)) SendRecord(AirUnitRecordText(index, unit->value));
    }
}

void ModeFrame::NotifyStrategyDecision(int index, int operation)
{
    Notified("NotifyStrategyDecision");
    if (PlayMode != ModeNone) SendRecord(StrategyDecisionRecordText(index, operation));
}

void ModeFrame::NotifyConditions()
{
    Notified("NotifyConditions");
    if (PlayMode != ModeNone) SendRecord(ConditionsRecordText(*Game));
}

void ModeFrame::SendCommandReport(const char* text, int side)
{
    Notified("SendCommandReport");
    // Unlike the other operations, this one also sends nothing in ModePbem.
    if (PlayMode == ModeNone || PlayMode == ModePbem) return;
    SendRecord(CommandReportRecordText(side, text ? text : ""));
}

void ModeFrame::StateSyncRecord()
{
    Notified("StateSyncRecord");
    if (PlayMode == ModeNone) return;
    // The state carries every unit eliminated so far: no 'G' follows for them.
    for (Unit& unit : Game->eliminatedUnits) unit.SetStatus(StatusEliminatedSent);
    std::ostringstream state;
    Game->WriteGameState(state);
    // The baseline is renewed before the send. SendRecord may end with a spotting sweep, which
    // would otherwise follow the full state with an 'h' for every hex changed since the last one.
    RememberSentSpots();
    SendRecord(StateRecordText(localSide, state.str()));
}

// ---- What a record shows ----

bool ModeFrame::OnMap(Pair hex) const { return Game->map.IsOnMap(hex.x, hex.y); }

// With fog of war on for the side to move, a hex counts as shown only if the opposing side's spot
// state there is non-zero: when side 1 moves, spotState[0] decides. The mask keeps the side within
// 0 and 1, so 1 - toMove is a valid index.
bool ModeFrame::IsHexShownToViewer(Pair hex) const
{
    const int toMove = Game->turnState.sideToMove & 1;
    if (!Game->HasFogOfWar(toMove)) return true;
    return Game->spotState[1 - toMove].At(hex.x, hex.y) != 0;
}

// Scrolling needs the option to be on and the hex to be shown. It then applies to the other side's
// moves, or to both sides' moves during a replay.
bool ModeFrame::ShouldScrollToAction(Pair hex) const
{
    return scrollToEnemyAction && IsHexShownToViewer(hex) &&
           (Game->turnState.sideToMove != localSide || IsReplaying());
}

bool ModeFrame::ReadHexStateText(const HexStateFields& f, bool withSpotStates)
{
    // The flag must be read before the state overwrites it. Rubble that was not there before
    // causes a redraw of the whole map; otherwise redrawing is left to the caller.
    const bool hadRubble = Game->TestHexFlag(f.hex.x, f.hex.y, HexRubble);
    std::istringstream in{std::string(f.state)};
    if (!Game->ReadHexState(in, f.hex, withSpotStates)) return false;
    if (!hadRubble && Game->TestHexFlag(f.hex.x, f.hex.y, HexRubble)) Map->RedrawAll();
    return true;
}

// ---- RecordApplier ----

void ModeFrame::StoreAirUnit(std::int32_t index, const Unit& unit)
{
    // Air units are never combined: the unit's own fields are its state.
    UnitNode* node = RecordListEntry(Game->airUnits, index);
    if (!node) return;
    Unit& u = node->value;
    u.type = unit.type;
    u.facing = unit.facing;
    u.position = unit.position;
    u.strength = unit.strength;
    u.fatigue = unit.fatigue;
    u.usedMovement = unit.usedMovement;
    u.status = unit.status;
}

const GameBase& ModeFrame::RecordBattle() const { return *Game; }

// The unit is stored before the hex is looked at, so its state is updated even when there is
// nothing to show. The pair (-1, -1) is tested ahead of the general off-map case, which it would
// otherwise fall into; the two differ in the argument for the sound.
void ModeFrame::ApplyAirMission(const AirMissionFields& f)
{
    StoreAirUnit(f.index, f.unit);
    if (f.hex.x == -1 && f.hex.y == -1) {
        PlayInterceptionSound(true);
        return;
    }
    if (!OnMap(f.hex)) {
        PlayInterceptionSound(false);
        return;
    }
    PlayAircraftSound(f.unit);
    GoToHex(f.hex.x, f.hex.y, true);
    // The strike effect needs a unit with a type other than ClassRA and with strength left. Its
    // last argument is true only for ClassHBO.
    if (f.unit.type && f.unit.type->unitClass != ClassRA && f.unit.strength != 0)
        PlayAirStrikeEffect(f.hex.x, f.hex.y, f.unit.type->unitClass == ClassHBO);
}

void ModeFrame::ApplyRailDamage(const HexFields& f)
{
    Game->SetHexFlags(f.hex.x, f.hex.y, HexRailDamage);
    Map->RedrawAll();
}

void ModeFrame::ApplyConditions(const ConditionsFields& f)
{
    Game->conditions = f.conditions;
    Game->visibility = f.visibility;
    Game->visibilityTrend = f.trend;
    // A record without a range leaves the present minimum and maximum visibility untouched.
    if (f.hasRange) {
        Game->minVisibility = f.minVisibility;
        Game->maxVisibility = f.maxVisibility;
    }
}

void ModeFrame::ApplyInterdiction(const HexFields& f)
{
    GoToHex(f.hex.x, f.hex.y, true);
    PlayAirStrikeEffect(f.hex.x, f.hex.y, false);
}

bool ModeFrame::ApplyEliminatedEntryRemoved(const IndexFields& f)
{
    // A position with no entry is not treated as a failure: nothing is removed and the function
    // still returns true. Positions refer to the list as it stands now, so records must be applied
    // in the order they were sent.
    if (UnitNode* node = RecordListEntry(Game->eliminatedUnits, f.index)) Game->eliminatedUnits.Remove(node);
    SetModified(true);
    return true;
}

bool ModeFrame::ApplyUnitEliminated(const UnitFields& f)
{
    AppendUnitCopy(Game->eliminatedUnits, f.unit);
    return true;
}

void ModeFrame::ApplyAiOrderIssued(const AiOrderFields& f)
{
    Game->IssueAiOrder(f.formation, f.hex.x, f.hex.y, f.flag != 0);
}

void ModeFrame::ApplyAiOrderDeleted(const AiOrderDeletedFields& f) { Game->DeleteAiOrder(f.formation); }

void ModeFrame::ApplyAirUnitState(const AirUnitFields& f)
{
    StoreAirUnit(f.index, f.unit);
    SetModified(true);
}

void ModeFrame::ApplyCorpsAttachments(const CorpsAttachmentFields& f)
{
    ApplyCorpsAttachmentFields(*Game, f);
    Map->RedrawAll();
    SetModified(true);
}

void ModeFrame::ApplySupplyVariation(const IndexFields& f)
{
    if (auto* node = RecordListEntry(Game->supplyVariations, f.index)) Game->ApplySupplyVariation(node);
    RedrawHotSpot();
    SetModified(true);
}

bool ModeFrame::ApplyWithdrawalCertain(const IndexFields& f)
{
    // The withdrawal stays on the list; only its probability is raised to 100.
    if (auto* node = RecordListEntry(Game->withdrawals, f.index)) node->value.probability = 100;
    SetModified(true);
    return true;
}

void ModeFrame::ApplyStrategyDecision(const StrategyFields& f)
{
    if (auto* node = RecordListEntry(Game->strategies, f.index)) {
        // The operation's reinforcements join the list unarrived; the 'i'
        // records that follow arrive those that came at once.
        if (const Operation* chosen = OperationAt(node->value, f.operation))
            for (const Reinforcement& r : chosen->reinforcements) AppendReinforcement(Game->reinforcements, r);
        Game->strategies.Remove(node);
    }
    SetModified(true);
}

bool ModeFrame::ApplyStrike(const HexFields& f)
{
    if (ShouldScrollToAction(f.hex)) ShowEventHex(f.hex.x, f.hex.y, true);
    PlayAssaultEffect(f.hex.x, f.hex.y);
    // Marks the hex as spotted for the side that is not moving: with side 0 to move, spotState[1]
    // is set.
    Game->spotState[1 - (Game->turnState.sideToMove & 1)].At(f.hex.x, f.hex.y) = 1;
    SetModified(true);
    return true;
}

bool ModeFrame::ApplyExitObjective(const ObjectiveFields& f)
{
    ObjectiveCell& cell = Game->objectives.At(f.hex.x, f.hex.y);
    cell.value = f.value;
    for (const Unit& unit : f.removed) AppendUnitCopy(Game->removedUnits, unit);
    const HexCoord hot = Map->HotSpot();
    // The nation is tested first so that a negative value never reaches SideOfNation. The hex
    // panel is refreshed only when it concerns the current hot spot and the owning side has no fog
    // of war.
    if (cell.nation >= 0 && !Game->HasFogOfWar(SideOfNation(cell.nation)) && hot.column == f.hex.x && hot.row == f.hex.y)
        HexInfo->ShowHexInfo(f.hex.x, f.hex.y);
    SetModified(true);
    return true;
}

bool ModeFrame::ApplyFire(const FireFields& f)
{
    if (f.shown) {
        if (ShouldScrollToAction(f.target)) ShowEventHex(f.target.x, f.target.y, true);
        const int holder = Game->HexHolder(f.from.x, f.from.y);
        // Fire between two hexes of the same holder, or with the flag set, uses the helicopter
        // animation. The test for holder >= 0 keeps two hexes that both give -1 from counting as a
        // match.
        if ((holder >= 0 && holder == Game->HexHolder(f.target.x, f.target.y)) || f.targetFlag)
            AnimateFireAtHelicopter(f.firing, f.from.x, f.from.y, f.target.x, f.target.y);
        else
            AnimateFire(f.firing, f.from.x, f.from.y, f.target.x, f.target.y);
        Map->RedrawLineArea(f.from.x, f.from.y, f.target.x, f.target.y);
    }
    SetModified(true);
    return true;
}

// Reads the state without its spot states; ApplyHexStateWithSpotting does the same work but takes
// them in. If reading fails, nothing is redrawn and the battle is not marked modified.
bool ModeFrame::ApplyHexState(const HexStateFields& f)
{
    if (!ReadHexStateText(f, false)) return false;
    RedrawHexAndInfo(f.hex.x, f.hex.y);
    SetModified(true);
    return true;
}

bool ModeFrame::ApplyHexStateWithSpotting(const HexStateFields& f)
{
    if (!ReadHexStateText(f, true)) return false;
    RedrawHexAndInfo(f.hex.x, f.hex.y);
    SetModified(true);
    return true;
}

bool ModeFrame::ApplyReinforcementArrived(const IndexFields& f)
{
    if (auto* node = RecordListEntry(Game->reinforcements, f.index)) Game->ArriveReinforcementGroup(node);
    SetModified(true);
    return true;
}

void ModeFrame::ApplySessionKey(std::string_view key)
{
    WipeString(sessionKey);
    sessionKey.AssignText(std::string(key).c_str());
    SetModified(true);
}

void ModeFrame::ApplyMineAttack(const HexFields& f)
{
    if (ShouldScrollToAction(f.hex)) GoToHex(f.hex.x, f.hex.y, true);
    PlayMineEffect(f.hex.x, f.hex.y, 0);
}

void ModeFrame::ApplyReport(std::string_view text)
{
    // Reports are shown only in a paced replay outside network and recording modes, and not while
    // the window is minimised, so the modal dialog does not hold up the other cases.
    if (IsNetworkMode() || PlayMode == ModeRecord || !pacedReplay || Minimised) return;
    ReportDialog report("ReportOKCancelDialog", this, true);
    report.SetReportText(std::string(text).c_str(), "Report");
    // Cancel lets the rest of the replay run without reports or delay. ReplayStep sees pacedReplay
    // off at the end and restores the delay.
    if (report.DoModal() == IDCANCEL) {
        pacedReplay = false;
        SetActionDelay(0);
    }
}

void ModeFrame::ApplyCommandReport(const SideTextFields& f)
{
    // The report is displayed only to the side it is addressed to.
    if (f.side == localSide) ShowCommandReport(std::string(f.text).c_str(), f.side);
    SetModified(true);
}

bool ModeFrame::ApplyOrientation(const HexStateFields& f)
{
    if (!ReadHexStateText(f, false)) return false;
    // Spotting is updated before the display tests, because they read the spot states to decide
    // whether the hex may be shown.
    Game->UpdateHexSpotting(f.hex.x, f.hex.y);
    if (ShouldScrollToAction(f.hex))
        ShowEventHex(f.hex.x, f.hex.y, true);
    else if (IsHexShownToViewer(f.hex))
        Map->RedrawHex(f.hex.x, f.hex.y);
    SetModified(true);
    return true;
}

void ModeFrame::ApplyPhaseAdvance()
{
    AdvancePhase(false);
    SetModified(true);
}

bool ModeFrame::ApplyArrivedGroupPlaced(const IndexFields& f)
{
    ArrivedGroupList& groups = Game->ArrivedGroups(-1);
    auto* node = RecordListEntry(groups, f.index);
    // Here, unlike in the other appliers that look up an index, a missing entry is reported as
    // failure. The flags for the sound are read before the node is removed.
    if (!node) return false;
    PlayArrivalSound(node->value.flags);
    groups.Remove(node);
    SetModified(true);
    return true;
}

bool ModeFrame::ApplyState(const SideTextFields& f)
{
    // The host takes the side in the record as its own and the other player takes the opposite: a
    // record with side 0 makes the non-host side 1.
    const int newSide = hostSide ? f.side : 1 - f.side;
    const bool replaying = IsReplaying();
    if (!ReadStateKeepingBattle(std::string(f.text), !replaying)) return false;
    // Compared before localSide is overwritten, so the player tables are swapped only when the
    // side really changes.
    if (newSide != localSide) SwapPlayerTables();
    localSide = newSide;
    if (replaying) {
        Game->ClearAiControl(0);
        Game->ClearAiControl(1);
    }
    if (!hostSide) {
        // The local side's fog setting is handed to the opponent, and must be read before it is
        // cleared. If localSide is 1 with fog on, side 1 ends without fog and side 0 with it.
        const bool fog = Game->HasFogOfWar(localSide);
        Game->SetFogOfWar(localSide, false);
        Game->SetFogOfWar(1 - localSide, fog);
    }
    SetModified(true);
    return true;
}

bool ModeFrame::ReadStateKeepingBattle(const std::string& text, bool upgrade)
{
    // A state that does not read leaves the battle as it was.
    std::ostringstream saved;
    // The battle is written out beforehand because a failed read may already have changed part of
    // it. The saved text is then read back, with no upgrade since this battle has just written it.
    Game->WriteGameState(saved);
    std::istringstream in(text);
    if (Game->ReadGameState(in, upgrade)) return true;
    std::istringstream back(saved.str());
    Game->ReadGameState(back, false);
    return false;
}

bool ModeFrame::RefreshAfterStateLoad() { return RefreshAfterTurnChange(); }

bool ModeFrame::ApplySideTallies(std::string_view text)
{
    std::istringstream in{std::string(text)};
    if (!Game->ReadSideTallies(in)) return false;
    SetModified(true);
    return true;
}

bool ModeFrame::ApplyReleaseTaken(const IndexFields& f)
{
    if (auto* node = RecordListEntry(Game->releases, f.index)) Game->releases.Remove(node);
    SetModified(true);
    return true;
}

bool ModeFrame::ApplyStackMove(const StackMoveFields& f)
{
    if (!ReadHexStateText(f.from, false) || !ReadHexStateText(f.to, false)) return false;
    const Pair from = f.from.hex;
    const Pair to = f.to.hex;
    // The destination's spotting must be current before the tests below ask whether it can be
    // shown.
    Game->UpdateHexSpotting(to.x, to.y);
    // The destination has priority for scrolling and the origin comes second. If neither calls for
    // it, the hexes are redrawn in place, each only if the viewer may see it.
    if (ShouldScrollToAction(to)) {
        if (IsHexShownToViewer(from)) Map->RedrawHex(from.x, from.y);
        ShowEventHex(to.x, to.y, true);
    } else if (ShouldScrollToAction(from)) {
        ShowEventHex(from.x, from.y, true);
    } else {
        if (IsHexShownToViewer(from)) Map->RedrawHex(from.x, from.y);
        if (IsHexShownToViewer(to)) Map->RedrawHex(to.x, to.y);
    }
    SetModified(true);
    return true;
}

// ---- Replay ----

void ModeFrame::ScheduleReplayStep(int delayMs)
{
    if (IsNetworkMode() || !IsReplaying()) return;
    if (delayMs != 0) {
        Cursor* previous = SetCursor(LoadStandardCursor(StandardCursor::Wait));
        // The cursor is saved only the first time. A second delay while the wait cursor is up
        // would otherwise save the wait cursor itself, and the earlier one would be lost.
        if (!waitCursorShown) savedCursor = previous;
        waitCursorShown = true;
    } else {
        savedCursor = nullptr;
        waitCursorShown = false;
    }
    SetTimer(kReplayTimer, static_cast<unsigned>(delayMs));
}

void ModeFrame::ReportReplayReadError()
{
    if (IsNetworkMode()) return;
    // The stream is closed before the message box waits, so a replay step that runs meanwhile has
    // nothing to read. The timer set afterwards leads to a ReplayStep that finds no record and
    // takes the normal path for the end of a replay.
    EndReplayStream();
    MessageBox("Error reading from replay file", kReplayError, MB_OK | MB_ICONSTOP);
    SetTimer(kReplayTimer, 0);
}

// Closing a stream that is not open sets its fail bit, and reading to the end leaves its own bits.
// The clear removes them so that the next file starts from a good state.
void ModeFrame::EndReplayStream()
{
    replayStream.close();
    replayStream.clear();
}

bool ModeFrame::OpenReplayFile(const char* name)
{
    pacedReplay = true;
    // An earlier file must be closed first, since open fails on a stream that already has one.
    EndReplayStream();
    replayStream.open(name, std::ios::in | std::ios::binary);
    if (!replayStream.is_open()) {
        replayStream.clear();
        MessageBox("Error opening replay file", kReplayError);
        return false;
    }
    SetTimer(kReplayTimer, 0);
    return true;
}

// Reads one record and hands it to the dispatcher, with this object as the applier whose Apply
// methods carry it out. False means no record was obtained, whether through end of file, a failed
// read or an empty text; once dispatched, a record counts as read whatever its applier returned.
bool ModeFrame::ReadAndDispatchRecord()
{
    if (!IsReplaying()) return false;
    std::string text;
    if (!ReadRecord(replayStream, text) || text.empty()) return false;
    DispatchRecord(text, *this);
    return true;
}

void ModeFrame::RestoreSavedCursor()
{
    if (!waitCursorShown) return;
    SetCursor(savedCursor);
    savedCursor = nullptr;
    waitCursorShown = false;
}

// Handles at most one record per call. When none is left it ends the replay: message, delay,
// stream, and then any staged state.
void ModeFrame::ReplayStep()
{
    RestoreSavedCursor();
    if (ReadAndDispatchRecord()) return;
    if (!Minimised) MessageBox("End of Battle Replay", "Replay Message");
    UpdateWindow();
    // Pacing is off here if a report was cancelled, which also set the action delay to 0; the
    // former delay is brought back.
    if (!pacedReplay) RestoreActionDelay();
    EndReplayStream();
    // The staged state is loaded only after the replay stream is closed.
    if (IsFilePlayMode() && envelope->HasStagedState()) LoadPbemState(true, false);
}
