#pragma once
// Program-wide texts of the fire layers, shared by every battle object on the
// user-interface thread; the last failure wins.

#include "model/String.h"

// The reason of the last failed fire check made with report set.
inline String FireErrorText;

// The start-up value, for tests that must not depend on one another.
inline void ResetFireTexts() { FireErrorText.AssignText(""); }
