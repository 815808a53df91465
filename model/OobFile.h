#pragma once
// The order-of-battle file ("*.oob") and the name tables through which classes,
// mobilities, levels, strength nouns and morale are shown and parsed.

#include <cstdint>
#include <iosfwd>

#include "model/Oob.h"
#include "model/String.h"

// Nesting deeper than this is refused: a hostile file could otherwise nest
// organisations until the reader runs out of stack.
constexpr int MaxOobNesting = 64;

// A unit type's full strength divides later rules: it must lie in this range.
constexpr std::int32_t MinUnitStrength = 1;
constexpr std::int32_t MaxUnitStrength = 100000;

// A new organisation ("D") or unit entry ("D.") of the keyword's level; none
// for a word that is no keyword.
OobNode* CreateOobEntry(std::int32_t nation, const char* keyword, OobOrganization* parent);

void WriteIndent(std::ostream& stream, int n);
// Cuts the name line in place at its first comma (trailing white space
// removed); the rest, without its leading white space, is the type text.
void SplitTypeText(String& name, String& typeText);

int UnitClassIndex(const char* code);
int MobilityIndex(const char* code);
// -1 gives "X"; any other value outside the table "Unknown".
const char* UnitClassCode(int index);
const char* MobilityCode(int index);
// The organisation keyword "AG" .. "TF"; "X" otherwise.
const char* OrganizationLevelCode(int level);
// The unit keyword "AG." .. "TF."; "X." otherwise.
const char* UnitLevelCode(int level);
const char* MobilityName(int index);
const char* StrengthNoun(int category, int count, bool plural);
const char* StrengthNounLower(int category, int count);
const char* MoraleLetter(int morale);
