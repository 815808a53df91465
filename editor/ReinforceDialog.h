#pragma once
// The values of one reinforcement group: arrival date, probability, hex,
// scatter, protection and arrival kind.

#include <cstdint>
#include <string>

#include "model/DateTime.h"
#include "model/String.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class GameState;
struct Reinforcement;

struct ReinforcementValues {
    DateTime date;
    std::int32_t protection = 0;
    std::int32_t scatter = 0;
    std::int32_t probability = 100;
    std::uint32_t flags = 0;
    std::int32_t column = -1;
    std::int32_t row = -1;
    bool locationRead = true;  // false: the Location text was not two numbers
};

// Why a group's values are refused, or null.
const char* ReinforcementValuesError(const GameState& game, const ReinforcementValues& values);

class ReinforceDialog : public Dialog {
public:
    ReinforceDialog(Window* parent, const ReinforcementValues& values, const String& label);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    const ReinforcementValues& Values() const { return values; }

    void ExclusiveArrivalFlag(unsigned id);

    DECLARE_MESSAGE_MAP()

private:
    void ReadReinforceDialog();
    ReinforcementValues values;
    String label;
    ComboBox year, month, day, hour;
};

// "+ " and "* " marks are the Scheduled dialog's; the operation view lists without them.
std::string ReinforcementLine(const GameState& game, const Reinforcement& group, bool marks);
