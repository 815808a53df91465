#pragma once
// The choices of a new battle: who plays each side, fog of war, the advantage
// and the optional rules. Neither dialog can be cancelled: Esc and the close
// box end it as OK, with the values shown.

#include <cstdint>

#include "platform/core/Dialog.h"

// The advantage slider's position to the advantage (100 at the left end,
// -100 at the right).
inline int AdvantageOfPosition(int position) { return 100 - position; }

// Solo play: each side played by hand, by the computer or by the computer
// with fog of war; at most one side under computer control.
class ChooseDialog : public Dialog {
public:
    enum : unsigned {
        kSide0Group = 101,
        kSide0Manual = 102,
        kSide0Auto = 104,
        kSide0AutoFow = 105,
        kSide1Group = 106,
        kSide1Manual = 107,
        kSide1Auto = 109,
        kSide1AutoFow = 110,
        kAdvantage = 111,
        kRules = 112,
        kLeftLabel = 113,
        kRightLabel = 114,
    };

    ChooseDialog(const char* templateName, Window* parent, std::uint32_t rules);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { OnOK(); }
    void OnSideClicked(unsigned id);
    void OnRules();

    int Control[2] = {0, 0};
    bool Fog[2] = {false, false};
    int Advantage = 0;
    std::uint32_t Rules = 0;

    DECLARE_MESSAGE_MAP()
};

// Host and play by e-mail: the local side, the other side's fog of war, the
// advantage and the rules.
class NewModemDialog : public Dialog {
public:
    enum : unsigned {
        kSide0 = 101,
        kSide1 = 102,
        kFog = 103,
        kAdvantage = 106,
        kRules = 107,
        kLeftLabel = 108,
        kRightLabel = 109,
    };

    NewModemDialog(const char* templateName, Window* parent, std::uint32_t rules);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { OnOK(); }
    void OnRules();

    int LocalSide = 0;
    bool Fog = false;
    int Advantage = 0;
    std::uint32_t Rules = 0;

    DECLARE_MESSAGE_MAP()
};
