#pragma once
// The computer opponent's run through a phase, one action at a time, in a
// fixed sequence of steps (0-8): fire before movement, movement, air
// missions, fire after movement, assaults, movement, the last fire; steps 7
// and 8 are the movement and the fire asked for alone. With Manual Defensive
// Fire each phase runs only its own steps.
//
// Choosing an action, carrying it out and the reaction fire that follows a
// fire or an air mission are three calls, so that a window can show each
// action between them; the reports that come up on the way go to a listener
// with the caption of their dialog. A caller that shows nothing runs
// RunAiPhase.

#include <cstdint>
#include <vector>

#include "ai/CombatEvents.h"
#include "model/HexGeometry.h"
#include "model/Lists.h"
#include "model/String.h"

class GameState;
class Unit;
struct AiAction;

class AiStepListener {
public:
    virtual ~AiStepListener() = default;
    // A message of the A/I dialog: the action chosen, its result, and
    // "A/I processing completed".
    virtual void AiMessage(const String& text) = 0;
    // A report dialog: "Fire Report", "AA Report", "Mine Attack Report",
    // "Interdiction Report" or "Deception Message".
    virtual void AiReport(const char* caption, const String& text) = 0;
    // An air mission's air unit was intercepted (byAir: by air units, else by
    // SAM units), or it strikes next, after the anti-aircraft fire.
    virtual void AiAirIntercepted(const AiAction& action, const Unit& airUnit, bool byAir)
    {
        (void)action, (void)airUnit, (void)byAir;
    }
    virtual void AiAirStrike(const AiAction& action, const Unit& airUnit) { (void)action, (void)airUnit; }
};

// What one action is shown and carried out as.
enum class AiActionKind { Fire, Movement, Air, Assault };

struct AiAction {
    int step = 0;
    AiActionKind kind = AiActionKind::Fire;
    String text;
    // Fire: the firing hex; assault and air: the target hex; movement: the
    // path's last hex (none for a move without a path).
    Pair hex{-1, -1};
    // Fire: the target hex; assault and air: the hex itself, once carried out
    // the hex the battle object gives back (none for an assault that ended
    // nowhere); movement: none.
    Pair target{-1, -1};
    // Once carried out: the battle object's whole result (a fire at an
    // unspotted hex is shown otherwise).
    String report;
    // Fire: the firer's 1-based place in its stack; air: the air unit's place
    // in the air-unit list (0 the last one).
    int index = 0;
    bool flying = false;  // the fire's target is a flying helicopter
    // Movement only: the hexes gone through, the units' 1-based places in the
    // last one, the hexes changed besides, the 1-based arrived group begun
    // (0 none) and the hexside aimed at. Air, once carried out: the hexes the
    // strike changed in `extra`.
    PairList path;
    std::vector<int> positions;
    int count = 0;
    PairList extra;
    int group = 0;
    Direction facing{Direction::None};
};

enum class AiChoice {
    Action,    // an action was chosen
    Done,      // no step has an action left
    OverLimit  // the step gave more actions than a battle of this size can need
};

class AiStepMachine {
public:
    explicit AiStepMachine(GameState& battle, AiStepListener* listener = nullptr);
    // The displays of the events an action sets off; without them their
    // reports go to the listener.
    AiStepMachine(const AiStepMachine&) = delete;
    AiStepMachine& operator=(const AiStepMachine&) = delete;
    void SetEventHooks(CombatEventHooks* hooks) { eventHooks = hooks; }

    int Step() const { return step; }
    // Steps 7 and 8 are started alone this way.
    void SetStep(int s);
    // The first step for the phase; with Manual Defensive Fire by phase.
    void FirstAiStep();
    // Moves on to the next step; false when the sequence is over.
    bool NextAiStep();

    // From the current step on, the next action, whose text goes to the
    // listener (a movement's only after CarryOut); Done sends "A/I processing
    // completed". A movement is made here already.
    AiChoice ChooseAction(AiAction& action);
    // Carries the chosen action out: for a movement, the mine attack, the
    // reaction fire, interdiction and deception disruption that it set off,
    // then its text. Returns the result text (empty for a movement).
    String CarryOut(AiAction& action);
    // Before the next choice after a fire or an air mission: reaction fire at
    // the action hex.
    void FollowUp(const AiAction& action);

    // The most actions one step may give: 20 per unit of the side to move, and 100.
    std::int64_t ActionLimit() const;
    int ActionsInStep() const { return actionsInStep; }

    // FirstAiStep, then every action to the end. Actions are counted in
    // `actions` when given; OverLimit when a step gave too many.
    AiChoice RunAiPhase(std::int64_t* actions = nullptr);

private:
    void Message(const String& text);
    void Report(const char* caption, const String& text);
    bool ChooseAtStep(AiAction& action);
    CombatEventHooks& Hooks();
    String CarryOutAir(AiAction& action);
    void MovementFollowUps(AiAction& action);

    // The events' reports as the listener's report dialogs.
    class ReportHooks : public CombatEventHooks {
    public:
        explicit ReportHooks(AiStepMachine& machine) : machine(machine) {}
        void AfterReactionShot(const EventShot& shot, const String& report, bool newRubble) override;
        void AntiAircraftDone(const String& report) override;
        void AfterMineAttack(int x, int y, const int* positions, int count, bool spotted,
                             const String& report) override;
        void AfterInterdiction(int x, int y, const String& report) override;
        void AfterDeceptionDisruption(int x, int y, const String& report) override;

    private:
        AiStepMachine& machine;
    };

    GameState& battle;
    AiStepListener* listener;
    ReportHooks reportHooks{*this};
    CombatEventHooks* eventHooks = nullptr;
    int step = 0;
    bool finished = false;
    int actionsInStep = 0;
    std::int64_t limit = 0;
};
