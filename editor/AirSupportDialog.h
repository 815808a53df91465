#pragma once
// Scenario/Air Support: the air units the sides have, their strength, and the
// dated changes of their availability. The lists are written back to the
// battle object when the dialogs close; the Air Support dialog has no Cancel.

#include <string>
#include <vector>

#include "model/DateTime.h"
#include "model/ScheduledEvents.h"
#include "model/Unit.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class GameBase;

// Offered and remembered by Add Availability until the editor exits; all
// fields 0 at start, so no field is chosen at the first opening.
inline DateTime LastAvailabilityDate{0, 0, 0, 0};

std::string AirUnitLine(const Unit& unit);
std::string AirAvailLine(const AirAvailabilityChange& change);

class AirSupportDialog : public Dialog {
public:
    AirSupportDialog(Window* parent, GameBase* game);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool Changed() const { return changed; }

    void IncreaseAirStrength();
    void DecreaseAirStrength();
    void DeleteAirUnits();
    void ShowAirAvailability();

    DECLARE_MESSAGE_MAP()

private:
    void ChangeStrength(int step);
    void StoreAirUnits();
    GameBase* game;
    std::vector<Unit> units;  // item data: the index
    ListBox list;
    bool changed = false;
};

class AirAvailDialog : public Dialog {
public:
    AirAvailDialog(Window* parent, GameBase* game, IntList chosenUnits);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool Changed() const { return changed; }

    void AddAirAvailability();
    void DeleteAirAvailability();
    void ShowAirAvailabilityUnits();

    DECLARE_MESSAGE_MAP()

private:
    void AddLine(std::size_t index);
    void StoreAirAvailability();
    GameBase* game;
    IntList chosen;
    std::vector<AirAvailabilityChange> changes;  // item data: the index
    ListBox list;
    bool changed = false;
};

class AddAvailDialog : public Dialog {
public:
    // An unchosen field is taken from the start date.
    AddAvailDialog(Window* parent, const DateTime& startDate);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool Available() const { return available; }

private:
    void ReadBack();
    DateTime startDate;
    bool available = false;
    ComboBox year, month, day, hour;
};
