#pragma once
// The date and hour of the turn record and of every scheduled event.
// The calendar has no leap years.

#include <cstdint>
#include <iosfwd>

#include "model/String.h"

// First year of the product's battles; the default date lies in it.
inline std::int32_t FirstYear = 1939;

// Days of month m (1..12); a month outside the calendar counts 31 days so
// that a damaged date never reads past the table.
std::int32_t MonthLength(std::int32_t month);

struct DateTime {
    std::int32_t year = FirstYear;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 12;

    void ResetDateTime() { *this = DateTime(); }

    // "year month day hour", no line end.
    std::ostream& WriteDateTime(std::ostream& stream) const;
    // Four white-space separated integers, taken as they come.
    std::istream& ReadFourInts(std::istream& stream);

    // For example "06:00 21 June 1941".
    String DateTimeText() const;

    // Every caller adds one turn's hours (0..23); other amounts, negative ones
    // included, move the date by whole days as well.
    void AddHours(std::int32_t n);

    bool operator==(const DateTime&) const = default;
};

// The hour with two digits, then ":00".
String HourText(std::int32_t hour);

bool DateEqual(const DateTime& a, const DateTime& b);
bool DateNotEqual(const DateTime& a, const DateTime& b);
// a is at or before b.
bool DateNotAfter(const DateTime& a, const DateTime& b);
bool DateBefore(const DateTime& a, const DateTime& b);
// Elapsed hours from b to a, counting 365-day years and 30-day months: an
// estimate for the elapsed-time rules. Clamped to the 32-bit range.
std::int32_t HoursBetween(const DateTime& a, const DateTime& b);
