#pragma once
// The optional rules: the dialog that shows and edits the 32-bit mask, and the
// mask kept in the profile for new games.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Dialog.h"

// ("rules32" << 16) | "rules", with the default mask when "rules" is not stored.
std::uint32_t LoadOptionalRulesSetting();
// Nuclear Scenario Termination is never kept for new games.
void SaveOptionalRulesSetting(std::uint32_t mask);

class RuleDialog : public Dialog {
public:
    static constexpr unsigned kFirstRule = 101;
    static constexpr int kRuleCount = 22;
    static constexpr unsigned kDefault = 1023;

    // Locked: the rules of a running game, shown but not changed.
    RuleDialog(const char* templateName, Window* parent, std::uint32_t mask, bool locked);

    bool OnInitDialog() override;
    void SetRuleChecks();
    void OnRuleClicked(unsigned id);
    void OnRuleDefault(unsigned id);
    void CollectRuleChecks();

    std::uint32_t RuleMask = 0;
    const bool RuleDialogLocked;

    DECLARE_MESSAGE_MAP()

private:
    void ShowLockedMessage();
    std::vector<std::unique_ptr<Button>> boxes;
    bool attached[kRuleCount] = {};
};
