#pragma once
// Program-wide state of the rule layers: the error text of the movement
// commands and the reason and blocking hex of the last line of sight. They are
// shared by every battle object of the program and live on the user-interface
// thread; the last failure wins.

#include <cstdint>

#include "model/String.h"

// The message of the movement check that failed last; null until one fails.
// Never cleared: the computer opponent reads it after its own failed call.
inline const char* MoveErrorText = nullptr;
// Counts every stored failure, so that a command entry can tell whether its own
// call stored a text or left an older one in place.
inline std::uint64_t MoveErrorCount = 0;

inline void SetMoveError(const char* text)
{
    MoveErrorText = text;
    ++MoveErrorCount;
}

// The report argument of the running line-of-sight test.
inline bool LosReportFlag = false;
// The hex that blocked the last line of sight; -1, -1 when none.
inline std::int32_t LosBlockingX = -1;
inline std::int32_t LosBlockingY = -1;
// Why the last line of sight tested with the report flag failed.
inline String LosErrorText;
// The reason of the last refused deception deployment.
inline String DeceptionErrorText;

// The start-up values, for tests that must not depend on one another.
inline void ResetRuleTexts()
{
    MoveErrorText = nullptr;
    MoveErrorCount = 0;
    LosReportFlag = false;
    LosBlockingX = -1;
    LosBlockingY = -1;
    LosErrorText.AssignText("");
    DeceptionErrorText.AssignText("");
}
