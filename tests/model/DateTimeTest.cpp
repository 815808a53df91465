/*
 * Pins down the calendar arithmetic, text forms and ordering of DateTime. At fills the four fields
 * directly and checks nothing, so damaged dates can be built as easily as valid ones. Text turns a
 * date into its stream form, year month day hour, and most results are compared as that text so
 * that a failure prints a readable date.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/DateTime.h"

namespace {

DateTime At(int year, int month, int day, int hour)
{
    DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    return d;
}

std::string Text(const DateTime& d)
{
    std::ostringstream out;
    d.WriteDateTime(out);
    return out.str();
}

}  // namespace

TEST(DateTime, DefaultAndReset)
{
    DateTime d;
    EXPECT_EQ(Text(d), "1939 1 1 12");
    d = At(1944, 6, 6, 4);
    d.ResetDateTime();
    EXPECT_TRUE(DateEqual(d, DateTime()));
}

TEST(DateTime, TextFormRoundTripsWithoutRangeCheck)
{
    // The carriage return and line feed are plain white space to the reader. Two records use up
    // the stream, so the third read has nothing left and must report failure.
    std::istringstream in("1941 6 21 6\r\n1944 13 40 -3");
    DateTime a, b;
    EXPECT_TRUE(a.ReadFourInts(in));
    EXPECT_EQ(Text(a), "1941 6 21 6");
    EXPECT_TRUE(b.ReadFourInts(in));
    EXPECT_EQ(Text(b), "1944 13 40 -3");
    DateTime c;
    EXPECT_FALSE(c.ReadFourInts(in));
}

TEST(DateTime, HourText)
{
    EXPECT_TRUE(HourText(6) == "06:00");
    EXPECT_TRUE(HourText(18) == "18:00");
    EXPECT_TRUE(HourText(0) == "00:00");
    EXPECT_TRUE(At(1941, 6, 21, 6).DateTimeText() == "06:00 21 June 1941");
    EXPECT_TRUE(At(1944, 12, 1, 18).DateTimeText() == "18:00 1 December 1944");
    // A damaged month from a file still gives a text.
    EXPECT_TRUE(At(1944, 13, 1, 18).DateTimeText() == "18:00 1 Unknown 1944");
}

TEST(DateTime, AddHoursTable)
{
    // Years have 365 days here, 1944 included. The long row adds 26304 hours, 1096 days: three
    // years lead to 21 June 1944 and the extra day to 22 June.
    struct Case {
        DateTime from;
        int hours;
        DateTime to;
    } cases[] = {
        {At(1941, 6, 21, 6), 2, At(1941, 6, 21, 8)},
        {At(1941, 2, 28, 22), 4, At(1941, 3, 1, 2)},     // no leap years
        {At(1944, 2, 28, 22), 4, At(1944, 3, 1, 2)},
        {At(1941, 12, 31, 22), 4, At(1942, 1, 1, 2)},
        {At(1941, 4, 30, 20), 4, At(1941, 5, 1, 0)},
        {At(1941, 4, 29, 23), 0, At(1941, 4, 29, 23)},
        // Amounts no turn uses still give a calendar date.
        {At(1941, 12, 31, 22), 26, At(1942, 1, 2, 0)},
        {At(1941, 3, 1, 2), -4, At(1941, 2, 28, 22)},
        {At(1941, 1, 1, 0), -1, At(1940, 12, 31, 23)},
        {At(1941, 6, 21, 6), 365 * 24 * 3 + 24, At(1944, 6, 22, 6)},
        // A damaged date from a file never reads past the month table.
        {At(1941, 13, 31, 22), 4, At(1942, 1, 1, 2)},
    };
    for (const Case& c : cases) {
        DateTime d = c.from;
        d.AddHours(c.hours);
        EXPECT_EQ(Text(d), Text(c.to)) << Text(c.from) << " + " << c.hours;
    }
}

TEST(DateTime, Comparisons)
{
    DateTime a = At(1941, 6, 21, 6);
    EXPECT_TRUE(DateNotAfter(a, a));
    EXPECT_FALSE(DateBefore(a, a));
    EXPECT_TRUE(DateEqual(a, a));
    EXPECT_FALSE(DateNotEqual(a, a));
    // Each field decides only when the larger ones are equal.
    const DateTime later[] = {At(1942, 1, 1, 0), At(1941, 7, 1, 0), At(1941, 6, 22, 0), At(1941, 6, 21, 7)};
    for (const DateTime& b : later) {
        EXPECT_TRUE(DateBefore(a, b)) << Text(b);
        EXPECT_TRUE(DateNotAfter(a, b)) << Text(b);
        EXPECT_FALSE(DateNotAfter(b, a)) << Text(b);
        EXPECT_TRUE(DateNotEqual(a, b)) << Text(b);
    }
}

TEST(DateTime, HoursBetweenCountsThirtyDayMonths)
{
    // The result is the first date minus the second. One month counts 30 days and the day
    // difference is 1 - 28 = -27, which leaves 3 days or 72 hours.
    EXPECT_EQ(HoursBetween(At(1941, 3, 1, 12), At(1941, 2, 28, 12)), 72);
    EXPECT_EQ(HoursBetween(At(1942, 1, 1, 0), At(1941, 1, 1, 0)), 365 * 24);
    EXPECT_EQ(HoursBetween(At(1941, 6, 21, 4), At(1941, 6, 21, 6)), -2);
    // Four billion years of hours do not fit an int, so the result stops at the largest int
    // instead of wrapping.
    EXPECT_EQ(HoursBetween(At(2000000000, 1, 1, 0), At(-2000000000, 1, 1, 0)), 2147483647);
}
