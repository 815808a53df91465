#pragma once
// Program-wide texts of the air and assault commands: the message of the check
// that failed last, shared by every battle object and read by the command
// entries and the computer opponent. The last failure wins; never cleared
// during play.

inline const char* AirErrorText = nullptr;
inline const char* AssaultErrorText = nullptr;

// The start-up values, for tests that must not depend on one another.
inline void ResetAirAssaultTexts()
{
    AirErrorText = nullptr;
    AssaultErrorText = nullptr;
}
