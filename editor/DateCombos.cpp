/*
 * Maps a DateTime to combo indexes and back. The entries are added in ascending order, so an index
 * plus the first value of its range gives the field, and FirstYear must be the same in both calls.
 */
#include "editor/DateCombos.h"

#include <string>

#include "editor/TitleTable.h"
#include "model/Sides.h"

namespace {

// An index outside the list becomes -1, which clears the selection; a year before FirstYear
// arrives here as a negative index.
void Choose(ComboBox& box, int index)
{
    box.SetCurSel(index >= 0 && index < box.GetCount() ? index : -1);
}

}  // namespace

void FillDateCombos(ComboBox& year, ComboBox& month, ComboBox& day, ComboBox& hour, const DateTime& date)
{
    for (int y = FirstYear; y <= LastYear; ++y) year.AddString(std::to_string(y).c_str());
    for (int m = 1; m <= 12; ++m) month.AddString(MonthName(m));
    for (int d = 1; d <= 31; ++d) day.AddString(std::to_string(d).c_str());
    for (int h = 0; h < 24; ++h) hour.AddString(HourText(h).Text());
    Choose(year, date.year - FirstYear);
    // Month 7 selects index 6; ReadDateCombos adds the 1 again.
    Choose(month, date.month - 1);
    Choose(day, date.day - 1);
    Choose(hour, date.hour);
}

DateTime ReadDateCombos(const ComboBox& year, const ComboBox& month, const ComboBox& day, const ComboBox& hour,
                        const DateTime& fallback)
{
    DateTime date = fallback;
    if (year.GetCurSel() >= 0) date.year = FirstYear + year.GetCurSel();
    if (month.GetCurSel() >= 0) date.month = month.GetCurSel() + 1;
    if (day.GetCurSel() >= 0) date.day = day.GetCurSel() + 1;
    if (hour.GetCurSel() >= 0) date.hour = hour.GetCurSel();
    return date;
}
