#pragma once
// The scenario header: title, start date, turns, first side, visibility,
// ground conditions, victory and supply levels and, in the alternative layout,
// three pairs of per-side limits.

#include <cstdint>
#include <string>
#include <vector>

#include "model/String.h"
#include "model/TurnState.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"

class GameBase;

struct HeaderValues {
    String title;
    TurnState turnState;
    std::int32_t victoryLevels[4] = {0, 0, 0, 0};
    std::int32_t supplyLevel[2] = {0, 0};
    std::int32_t guidedMissileExperience[2] = {0, 0};
    std::int32_t chemicalLimit[2] = {0, 0};
    std::int32_t artilleryMineLimit[2] = {0, 0};
    std::int32_t visibility = 0;
    std::int32_t minVisibility = 0;
    std::int32_t maxVisibility = 0;
    std::int32_t conditions = 0;
    std::int32_t bestConditions = 0;
    std::int32_t worstConditions = 0;

    static HeaderValues FromGame(const GameBase& game);
    // The order matters: the turn record before the ranges that it may not affect.
    void StoreInGame(GameBase& game) const;
};

class HeaderDialog : public Dialog {
public:
    HeaderDialog(Window* parent, const HeaderValues& values);
    bool OnInitDialog() override;
    void OnOK() override;
    const HeaderValues& Values() const { return values; }

    void OnCurrentConditionsChange();
    void OnBestConditionsChange();
    void OnWorstConditionsChange();

    DECLARE_MESSAGE_MAP()

private:
    // The number edits that hold one value each, by their ids.
    struct NumberField {
        unsigned id;
        std::int32_t* value;
        std::string name;   // for the message that refuses it
    };
    std::vector<NumberField> NumberFields(HeaderValues& v);
    // Reads every field into a copy; false, after saying which field and why,
    // when one cannot be taken (the values are then unchanged).
    bool ReadHeaderDialog();
    bool Refuse(unsigned id, const std::string& text);
    void SetNumber(unsigned id, std::int32_t value);
    HeaderValues values;
    ComboBox year, month, day, hour, side, current, best, worst;
};
