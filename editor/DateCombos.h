#pragma once
// The four date combos that the editor's dialogs share: the title's years,
// the month names, days 1 to 31 and the 24 hours.

#include "model/DateTime.h"
#include "platform/core/Controls.h"

// A field outside its list is left unchosen.
void FillDateCombos(ComboBox& year, ComboBox& month, ComboBox& day, ComboBox& hour, const DateTime& date);
// An unchosen field takes its value from the fallback date.
DateTime ReadDateCombos(const ComboBox& year, const ComboBox& month, const ComboBox& day, const ComboBox& hour,
                        const DateTime& fallback);
