#pragma once
// The Mode menu's layer: the play mode, the move log or replay file that
// receives action records, the replay input and the play-by-e-mail envelope.
// Every layer calls the Notify operations after it has changed the battle;
// outside mode 0 they turn the change into records. The same layer applies
// records (RecordApplier) during a replay, through the battle operations and
// displays the local commands use.
//
// The layer lives with the shell, not with the multi-player library: it
// derives from the shell's SettingsFrame, and the shell already links the
// multi-player library below it.

#include <fstream>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Lists.h"
#include "multiplayer/PbemEnvelope.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/RecordDispatch.h"
#include "multiplayer/SenderChecks.h"
#include "shell/SettingsFrame.h"

class CommDialog;
class DPlaySession;
struct DPConnection;
class MultiDialog;
class OobNode;
class Unit;
struct SessionMessage;

class ModeFrame : public SettingsFrame, public RecordApplier {
public:
    enum PlayModes { ModeNone = 0, ModeHost = 1, ModeCaller = 2, ModePbem = 3, ModeRecord = 4, ModeHotSeat = 5 };
    static constexpr unsigned kReplayTimer = 5;

    ModeFrame();
    ~ModeFrame() override;

    // ---- Frame operations ----
    bool CanExit() override;
    bool HasControl() override;
    String& GetStatusText(String& text) override;
    bool RefreshAfterTurnChange() override;
    bool AdvancePhase(bool local) override;
    void OnSessionKeyReceived() override {}

    // ---- Mode tests ----
    int GetPlayMode() const { return PlayMode; }
    int LocalSide() const { return localSide; }
    bool OwnsGameState() const { return PlayMode == 1 || PlayMode == 3 || PlayMode == 4 || PlayMode == 5; }
    bool IsFilePlayMode() const { return PlayMode == ModePbem || PlayMode == ModeHotSeat; }
    bool IsNetworkMode() const { return PlayMode == ModeHost || PlayMode == ModeCaller; }
    bool IsSoloMode() const { return PlayMode == ModeNone || PlayMode == ModeRecord; }
    bool IsReplaying() const { return replayStream.is_open(); }
    bool IsPbemEncrypted() const;
    bool IsFileSaveDisabled() const;
    bool AutoDefensiveFireInPbem();
    bool IsCompleted() const { return completed; }
    // Why the last e-mail or hot-seat file read was refused at its password.
    enum class PbemRefusal { None, Wrong, Cancelled };
    PbemRefusal LastPbemRefusal() const { return pbemReadRefusal; }
    bool IsPacedReplay() const { return pacedReplay; }
    bool ScrollsToEnemyAction() const { return scrollToEnemyAction; }
    // Who commands what in network play (all true without a session). Without
    // control (a replay, the other side's turn) this machine runs no
    // start-of-phase work and takes no decisions: records bring them.
    bool IsLocalCommander();
    bool AreSelectedUnitsUnderMyCommand(const int* positions, int count, int x, int y) const;
    // unit: a unit type or an organisation of the order of battle.
    bool IsUnitUnderMyCommand(const OobNode* unit) const;
    bool IsHexUnderMyCommand(int x, int y) const;
    // Without a session no player holds organisations: the commanded-units
    // highlight turns on and marks no unit.
    void RefreshMyUnits();
    void SetModified(bool on);
    // The status text's mode part: " (Completed)", " (Local Control)", " (Remote Control)" or nothing.
    String TitleSuffix() const;

    // ---- Mode starts and the Mode menu ----
    void StartHostSession();
    void StartCallerSession();
    void StartLobbySession();
    void TogglePbemMode();
    bool StartPbemMode();
    void StartHotSeatMode();
    void ToggleRecordMode();
    bool LeaveMode();
    void CloseModeResources();
    void OnNewEncryptionKey();
    void OnResyncWithRemote();
    void OnRestartReplay();
    void ShowCommDialog();
    void OnSetMultiPlayerTimer();
    void ShowMultiDialog();
    void ToggleScrollToEnemyAction() { scrollToEnemyAction = !scrollToEnemyAction; }
    void UpdateModeMenu(CommandUI& ui);
    // Record Battle into that file (the menu asks for it first).
    bool StartRecording(const char* path);
    // The start-up choice's mode (File Selection, the command line).
    void StartPlayModeSession(int mode);
    void SetLocalSide(int side);
    void SetCompleted(bool on) { completed = on; }
    // The turn timer and the network battle file come with network play.
    void RestartMultiPlayerTimer();
    // The host's "*.btx": the battle under the session key (ModeFrameNetwork.cpp).
    bool ReadNetworkBattleFile(std::istream& in);
    bool WriteNetworkBattleFile(std::ostream& out);

    // ---- Network session (ModeFrameNetwork.cpp) ----
    // Received records wait for this timer while a modal dialog or box runs.
    static constexpr unsigned kNetworkRetryTimer = 12;
    // The port a host listens at ("Options" "netport"; 0 takes a free one).
    static constexpr const char* kNetPortKey = "netport";
    // The last host address a caller typed.
    static constexpr const char* kNetAddressKey = "netaddress";
    bool HasSession() const { return session != nullptr; }
    DPlaySession* NetSession() { return session.get(); }
    // 0 without a session.
    std::uint32_t LocalPlayerId() const;
    String GetLocalPlayerName() const;
    // to: a player id, 0 for every other player; nothing without a session.
    void SendRecordToPlayer(std::uint32_t to, const std::string& text);
    // WM_USER from the session's network thread: every waiting message.
    LRESULT OnNetworkMessage();
    void OnSystemMessage(const SessionMessage& message);
    void SendStateToPlayer(std::uint32_t player);
    void CloseSession();
    // A host started with a game to open waits for its first caller's session
    // key; meanwhile a joining player gets no state.
    bool WaitingForCaller = false;

    // ---- Players, Commanders and the timer (ModeFramePlayers.cpp) ----
    static constexpr unsigned kMultiPlayerTimer = 6;
    void ResetPlayers();
    void AddPlayer(const String& name, int side, std::uint32_t player);
    void RemovePlayer(std::uint32_t player);
    void SwapPlayerTables();
    void SendPlayerTables(std::uint32_t player);
    bool IsFirstPlayerOfSide(int side) const;
    void MarkPlayerReady(std::uint32_t player, int side);
    // Before every advance: the side to move's players are no longer ready.
    void ClearReadyFlags();
    // The first player of the side commands all of it, the others nothing.
    void ResetSideAssignments(int side);
    // n 1-based, 0 the last player; nothing past the table.
    void PromotePlayer(int n, int side);
    void ReplacePlayerOrganisations(std::uint32_t player, int side, const IntList& organisations);
    // kNoPlayer when no player holds an organisation above the unit.
    std::uint32_t PlayerOfUnit(const OobNode* unit) const;
    const PlayerTables& Players() const { return players; }
    // Records of one peer handled in one turn of the message loop; the rest
    // wait for the next turn, so that no peer holds up the others or the window.
    static constexpr int kRecordsPerPeerPerTurn = 32;
    int NetworkRecordsHandled() const { return networkRecordsHandled; }
    int TimerMinutes() const { return timerMinutes; }
    // The host's id in the session (this machine's on the host), 0 without one.
    std::uint32_t HostPlayerId() const;
    void MultiPlayerTimerTick();
    // The MultiDialog's buttons and selection.
    void OnMultiDialogSelect();
    void OnAssignOrganisations();
    void OnUnassignOrganisations();
    void OnPromotePlayer();
    void OnSwitchPlayerSide();
    // The chat dialog's line to the others (record 'c').
    void SendChatLine();
    MultiDialog& Multi() { return *multiDialog; }
    CommDialog& Comm() { return *commDialog; }
    // A caller that has joined tells the others who it is (record 'e').
    void AnnounceLocalPlayer();
    // Whether a record that `sender` sent may be applied on this machine.
    // The letter's roles, then what the record's units allow.
    bool IsRecordSenderAllowed(std::string_view record, std::uint32_t sender);
    void EnableMultiDialogHostButtons(bool on);
    void EnableMultiDialogCommanderButtons(bool on);

    // ---- The Notify API: nothing in mode 0 ----
    void NotifyHexChanged(Pair hex);
    void NotifyHexList(const PairList& hexes);
    void NotifyNeighbours(Pair hex);
    void NotifyHexArea(Pair hex);
    void NotifyUnitOrientation(Pair hex);
    void NotifyRailDamage(Pair hex);
    void NotifyStackMoved(Pair from, Pair to);
    // removedBefore: the length of the removed-units list before the removal;
    // the entries after it go with the record.
    void NotifyUnitRemoved(Pair hex, std::size_t removedBefore);
    void NotifyUnitState(int group);
    // position: 1-based in the firing stack, 0 the last unit.
    void NotifyFireResolved(int position, Pair from, Direction direction, Pair target, bool targetFlag);
    void NotifyStrikeResolved(Pair hex);
    void NotifyMineAttack(Pair hex);
    void NotifyInterdiction(Pair hex);
    void NotifyAirIntercept(Pair hex, int airUnitNumber, const Unit& airUnit);
    void NotifyReport(const char* text);
    void NotifyAiOrderIssued(const OobNode* formation, Pair hex, int flag);
    void NotifyAiOrderDeleted(const OobNode* formation);
    void NotifyCorpsAttachment(int side);
    void NotifyPhaseAdvance();
    void NotifyIntListI(const IntList& indexes) { NotifyIntList('i', indexes); }
    void NotifyIntListW(const IntList& indexes) { NotifyIntList('w', indexes); }
    void NotifyIntListM(const IntList& indexes) { NotifyIntList('M', indexes); }
    void NotifyIntListF(const IntList& indexes) { NotifyIntList('F', indexes); }
    void NotifyIntListL(const IntList& indexes) { NotifyIntList('L', indexes); }
    void NotifyAirUnitList(const IntList& indexes);
    void NotifyStrategyDecision(int index, int operation);
    void NotifyConditions();
    // Modes 1, 2, 4 and 5 only.
    void SendCommandReport(const char* text, int side);
    void StateSyncRecord();
    void SignalReadyToAdvance();

    // The change notifications a test may watch the layers above call.
    void RecordNotifications(bool on) { recordNotifications = on; }
    const std::vector<std::string>& Notifications() const { return notifications; }

    // What a test may look at of the last report and air records.
    const std::string& LastReportRecord() const { return lastReportRecord; }
    const int* LastAirRecordHex() const { return lastAirRecordHex; }
    void ClearNotifications() { notifications.clear(); }

    // ---- Records and replay ----
    void SendRecord(const std::string& text);
    bool OpenReplayFile(const char* name);
    void ReplayStep();
    bool ReadAndDispatchRecord();
    void ScheduleReplayStep(int delayMs) override;
    void ReportReplayReadError() override;

    // ---- Battle files of modes 3 and 5 ----
    bool WritePbemFile(std::ostream& out);
    void DocumentWritten(const char* path) override;
    bool ReadPbemFile(std::istream& in);
    bool LoadPbemState(bool newTurn, bool refreshView);
    void ResetPbemLog();
    PbemEnvelope& Envelope() { return *envelope; }

    // ---- Window messages ----
    LRESULT ModeFrameOnCreate();
    void ModeFrameOnKeyDown(unsigned vk, unsigned repeat, unsigned flags);
    void ModeFrameOnTimer(unsigned id);

    DECLARE_MESSAGE_MAP()

protected:
    void Notified(const char* name)
    {
        if (recordNotifications) notifications.emplace_back(name);
    }

    // ---- RecordApplier ----
    const GameBase& RecordBattle() const override;
    void ApplyAirMission(const AirMissionFields& f) override;
    void ApplyRailDamage(const HexFields& f) override;
    void ApplyConditions(const ConditionsFields& f) override;
    void ApplyInterdiction(const HexFields& f) override;
    bool ApplyEliminatedEntryRemoved(const IndexFields& f) override;
    bool ApplyUnitEliminated(const UnitFields& f) override;
    void ApplyAiOrderIssued(const AiOrderFields& f) override;
    void ApplyAiOrderDeleted(const AiOrderDeletedFields& f) override;
    void ApplyAirUnitState(const AirUnitFields& f) override;
    void ApplyCorpsAttachments(const CorpsAttachmentFields& f) override;
    void ApplySupplyVariation(const IndexFields& f) override;
    bool ApplyWithdrawalCertain(const IndexFields& f) override;
    void ApplyStrategyDecision(const StrategyFields& f) override;
    bool ApplyStrike(const HexFields& f) override;
    bool ApplyExitObjective(const ObjectiveFields& f) override;
    bool ApplyFire(const FireFields& f) override;
    bool ApplyHexState(const HexStateFields& f) override;
    bool ApplyHexStateWithSpotting(const HexStateFields& f) override;
    bool ApplyReinforcementArrived(const IndexFields& f) override;
    void ApplySessionKey(std::string_view key) override;
    void ApplyMineAttack(const HexFields& f) override;
    void ApplyReport(std::string_view text) override;
    void ApplyCommandReport(const SideTextFields& f) override;
    bool ApplyOrientation(const HexStateFields& f) override;
    void ApplyPhaseAdvance() override;
    bool ApplyArrivedGroupPlaced(const IndexFields& f) override;
    bool ApplyState(const SideTextFields& f) override;
    bool RefreshAfterStateLoad() override;
    bool ApplySideTallies(std::string_view text) override;
    bool ApplyReleaseTaken(const IndexFields& f) override;
    bool ApplyStackMove(const StackMoveFields& f) override;
    void ApplyTimer(const TimerFields& f) override;
    void ApplyChat(const ChatFields& f) override;
    void ApplyPlayerEntry(const PlayerFields& f) override;
    void ApplyPlayerAnnounced(const PlayerFields& f) override;
    void ApplyPlayerReady(const ReadyFields& f) override;
    void ApplySidesExchanged() override;
    void ApplyAssignment(const AssignmentFields& f) override;
    void ApplySideChange(const PlayerFields& f) override;
    void ApplyPromotion(const PromoteFields& f) override;
    void ApplyTimerWarning() override;

    // ---- Members ----
    int PlayMode = ModeNone;
    int localSide = 0;
    std::ofstream recordStream;  // the replay file of mode 4
    std::ifstream replayStream;
    Cursor* savedCursor = nullptr;  // the cursor before the wait cursor (may be none)
    bool waitCursorShown = false;
    bool pacedReplay = true;
    std::unique_ptr<PbemEnvelope> envelope;
    bool hostSide = false;
    bool scrollToEnemyAction = true;
    bool completed = false;
    PbemRefusal pbemReadRefusal = PbemRefusal::None;
    enum class PendingPbemMessage { None, Ready, GameOver };
    PendingPbemMessage pendingPbemMessage = PendingPbemMessage::None;
    String sessionKey;
    std::unique_ptr<DPlaySession> session;
    // OnNetworkMessage is applying a record (nothing else may start).
    bool applyingNetwork = false;
    CommandCheck commandCheck;
    // Records OnNetworkMessage handled, for the tests.
    int networkRecordsHandled = 0;
    PlayerTables players;
    int timerMinutes = 0;
    std::unique_ptr<MultiDialog> multiDialog;
    std::unique_ptr<CommDialog> commDialog;

private:
    // The commanded-units highlight follows a change of the side's assignments.
    void RefreshMyUnitsFor(int side);
    void SetControlIndicator(int value);
    int ControlIndicator() const;
    void SendAssignment(int side, int position);
    void CreatePlayerDialogs();
    std::ostream* LogStream();
    void NotifyIntList(char letter, const IntList& indexes);
    void SendHexState(char letter, Pair hex);
    void SendSpotChanges();
    void RememberSentSpots();
    void SendEliminatedRun();
    void SendSideTallies();
    bool OnMap(Pair hex) const;
    bool IsHexShownToViewer(Pair hex) const;
    bool ShouldScrollToAction(Pair hex) const;
    bool ReadStateKeepingBattle(const std::string& text, bool upgrade);
    bool ReadHexStateText(const HexStateFields& f, bool withSpotStates);
    void CloseLogFile();
    bool OpenPbemLog();
    void EndReplayStream();
    void RestoreSavedCursor();
    void StoreAirUnit(std::int32_t index, const Unit& unit);
    // Network starts: a new session, or the error box and none.
    bool CreateNetworkSession();
    bool ChooseConnection(DPConnection& chosen);
    void StartedNetworkMode(int mode);
    void DeferNetworkMessages();

    bool recordNotifications = false;
    // The spot states of both sides as the records last sent them.
    std::vector<std::int32_t> sentSpot[2];
    bool sendingSpotChanges = false;
    std::vector<std::string> notifications;
    std::string lastReportRecord;
    int lastAirRecordHex[2] = {-1, -1};
};
