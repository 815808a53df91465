/*
 * Does the date arithmetic and comparisons of a calendar in which every year has 365 days.
 * AddHours changes the date in place: a short path serves 0 to 23 hours, and a longer one moves
 * whole years and then single days through CarryDay or StepDayBack. HoursBetween counts each month
 * as 30 days, so it is no exact inverse of AddHours.
 */
#include "model/DateTime.h"

#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "model/SharedServices.h"
#include "model/Sides.h"

namespace {

// The lengths add up to 365, which the whole-year step in AddHours relies on.
const std::int32_t monthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Dates come from files: wrap instead of overflowing on absurd values.
std::int32_t Wrapped(std::int64_t v) { return static_cast<std::int32_t>(v); }

// The month and year steps of adding hours, applied after the day moved.
void CarryDay(DateTime& d)
{
    // Handles one day of overflow, so callers add a single day before each call. 31 December plus
    // a day is day 32, then day 1 of month 13, then 1 January of the next year.
    if (d.day > MonthLength(d.month)) {
        d.day = 1;
        d.month = Wrapped(std::int64_t(d.month) + 1);
    }
    if (d.month > 12) {
        d.month = 1;
        d.year = Wrapped(std::int64_t(d.year) + 1);
    }
}

void StepDayBack(DateTime& d)
{
    d.day = Wrapped(std::int64_t(d.day) - 1);
    if (d.day >= 1) return;
    d.month = Wrapped(std::int64_t(d.month) - 1);
    if (d.month < 1) {
        d.month = 12;
        d.year = Wrapped(std::int64_t(d.year) - 1);
    }
    // The length is read after the month has moved: 1 March goes to day 0, month 2, and so to 28
    // February.
    d.day = MonthLength(d.month);
}

}  // namespace

std::int32_t MonthLength(std::int32_t month)
{
    if (month < 1 || month > 12) return 31;
    return monthLengths[month - 1];
}

std::ostream& DateTime::WriteDateTime(std::ostream& stream) const
{
    return stream << year << ' ' << month << ' ' << day << ' ' << hour;
}

std::istream& DateTime::ReadFourInts(std::istream& stream)
{
    // When a number does not parse, the fields after it keep their old values, so the caller must
    // test the stream.
    return stream >> year >> month >> day >> hour;
}

void DateTime::AddHours(std::int32_t n)
{
    if (n >= 0 && n < 24) {
        hour = Wrapped(std::int64_t(hour) + n);
        if (hour >= 24) {
            hour -= 24;
            day = Wrapped(std::int64_t(day) + 1);
        }
        CarryDay(*this);
        return;
    }
    // Whole days first, then the hour; 365 days are exactly one year.
    std::int64_t h = std::int64_t(hour) + n;
    // Division rounds toward zero, so a negative rest is brought back into 0..23: hour 6 with n =
    // -12 gives h = -6, days = 0, then hour 18 and days = -1.
    std::int64_t days = h / 24;
    h %= 24;
    if (h < 0) {
        h += 24;
        --days;
    }
    hour = static_cast<std::int32_t>(h);
    CarryDay(*this);
    if (days >= 0) {
        // 400 days are one year and 35 single steps, so the loop runs at most 364 times however
        // large n is.
        year = Wrapped(std::int64_t(year) + days / 365);
        for (std::int64_t i = days % 365; i > 0; --i) {
            day = Wrapped(std::int64_t(day) + 1);
            CarryDay(*this);
        }
    } else {
        year = Wrapped(std::int64_t(year) - (-days) / 365);
        for (std::int64_t i = (-days) % 365; i > 0; --i) StepDayBack(*this);
    }
}

String DateTime::DateTimeText() const
{
    std::ostringstream out;
    out << HourText(hour) << ' ' << day << ' ' << MonthName(month) << ' ' << year;
    return String(out.str());
}

String HourText(std::int32_t hour)
{
    std::ostringstream out;
    out.fill('0');
    SetStreamWidth(out, 2);
    out << hour << ":00";
    return String(out.str());
}

bool DateEqual(const DateTime& a, const DateTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour;
}

bool DateNotEqual(const DateTime& a, const DateTime& b) { return !DateEqual(a, b); }

bool DateNotAfter(const DateTime& a, const DateTime& b)
{
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    if (a.day != b.day) return a.day < b.day;
    return a.hour <= b.hour;
}

bool DateBefore(const DateTime& a, const DateTime& b) { return DateNotAfter(a, b) && !DateEqual(a, b); }

std::int32_t HoursBetween(const DateTime& a, const DateTime& b)
{
    // The 30-day month shows at month ends: from 28 February to 1 March counts 30 + (1 - 28) = 3
    // days, or 72 hours.
    std::int64_t days = (std::int64_t(a.year) - b.year) * 365 + (std::int64_t(a.month) - b.month) * 30 +
                        (std::int64_t(a.day) - b.day);
    std::int64_t hours = days * 24 + (std::int64_t(a.hour) - b.hour);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(hours < lo ? lo : hours > hi ? hi : hours);
}
