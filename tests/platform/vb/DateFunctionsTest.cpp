/*
 * Checks the VB-style date functions against fixed dates with worked-out answers. DateAdd runs
 * through a parameterised table in which each row becomes a separately named test; the other
 * functions are checked by direct calls in plain tests. The cases sit at the places where calendar
 * arithmetic goes wrong: month ends, leap days, year changes, weeks that begin on Sunday and day
 * numbers below zero. No state is shared, so the tests can run in any order.
 */
#include "platform/vb/DateFunctions.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// QDateTime takes a date and time without a zone as local time, so expectations are wall-clock
// readings on the machine that runs the test.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

struct AddCase
{
    const char *interval;
    // A double, so that a row can pass a fraction. Adding 1.9 days to 28 February 2026 gives 1
    // March: the fraction is cut off, as rounding to 2 would give 2 March.
    double number;
    QDateTime from;
    QDateTime expected;
};

class DateAddTable : public ::testing::TestWithParam<AddCase>
{
};

TEST_P(DateAddTable, AddsIntervals)
{
    const AddCase &c = GetParam();
    EXPECT_EQ(vb::DateAdd(QString::fromLatin1(c.interval), c.number, c.from), c.expected)
        << c.interval << " " << c.number;
}

// Month steps keep the day where they can and otherwise stop at the month's last day: 31 January
// plus one month is 28 February in 2026 and 29 February in 2024. The "S" row shows that the
// interval's case does not matter. It also crosses the night of 28 March 2026, when clocks change
// in many zones, and still expects noon to lead to noon.
INSTANTIATE_TEST_SUITE_P(Intervals, DateAddTable,
                         ::testing::Values(AddCase{"d", -30, at(2026, 1, 15, 10), at(2025, 12, 16, 10)},
                                           AddCase{"d", 1.9, at(2026, 2, 28), at(2026, 3, 1)},
                                           AddCase{"m", 1, at(2026, 1, 31), at(2026, 2, 28)},
                                           AddCase{"m", 1, at(2024, 1, 31), at(2024, 2, 29)},
                                           AddCase{"m", -13, at(2026, 3, 15), at(2025, 2, 15)},
                                           AddCase{"yyyy", 1, at(2024, 2, 29), at(2025, 2, 28)},
                                           AddCase{"q", 1, at(2026, 11, 30), at(2027, 2, 28)},
                                           AddCase{"ww", 2, at(2026, 12, 14), at(2026, 12, 28)},
                                           AddCase{"h", 12, at(2026, 12, 31, 13), at(2027, 1, 1, 1)},
                                           AddCase{"n", -90, at(2026, 1, 1, 0, 30), at(2025, 12, 31, 23)},
                                           AddCase{"S", 86400, at(2026, 3, 28, 12), at(2026, 3, 29, 12)}),
                         [](const ::testing::TestParamInfo<AddCase> &info) {
                             const AddCase &c = info.param;
                             // The start date has to be part of the name: the two rows that add
                             // one month to a 31 January differ in nothing else, and googletest
                             // refuses duplicate names.
                             return support::caseName(c.interval) + support::caseName(QVariant(c.number)) + "From"
                                    + support::caseName(QVariant(c.from));
                         });

TEST(DateFunctions, DateDiffCountsBoundaries)
{
    // Two hours apart, but one midnight lies between them, so the answer is 1. Elapsed time
    // divided by the unit would give 0.
    EXPECT_EQ(vb::DateDiff(QStringLiteral("d"), at(2026, 1, 1, 23), at(2026, 1, 2, 1)), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("d"), at(2026, 1, 1), at(2026, 12, 14)), 347);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("d"), at(2026, 12, 14), at(2026, 1, 1)), -347);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("m"), at(2026, 1, 31), at(2026, 2, 1)), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("yyyy"), at(2025, 12, 31), at(2026, 1, 1)), 1);
    // "w" counts full spans of seven days: 13 days hold one. "ww" would count the Sundays reached,
    // here the 6th and the 13th.
    EXPECT_EQ(vb::DateDiff(QStringLiteral("w"), at(2026, 12, 1), at(2026, 12, 14)), 1);
    // 12 December 2026 is a Saturday, the 13th a Sunday: one week start crossed.
    EXPECT_EQ(vb::DateDiff(QStringLiteral("ww"), at(2026, 12, 12), at(2026, 12, 13)), 1);
    // Sunday to Saturday lies within one week. The Sunday the span starts on is not counted.
    EXPECT_EQ(vb::DateDiff(QStringLiteral("ww"), at(2026, 12, 13), at(2026, 12, 19)), 0);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("h"), at(2026, 1, 1, 10, 59), at(2026, 1, 1, 11, 0)), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("n"), at(2026, 1, 1, 10, 0, 59), at(2026, 1, 1, 10, 1)), 1);
    EXPECT_EQ(vb::DateDiff(QStringLiteral("s"), at(2026, 1, 1), at(2026, 1, 2)), 86400);
    EXPECT_THROW(vb::DateDiff(QStringLiteral("x"), at(2026, 1, 1), at(2026, 1, 2)), vb::DateError);
}

TEST(DateFunctions, DateSerialRollsOverflowingParts)
{
    EXPECT_EQ(vb::DateSerial(2026, 13, 1), QDate(2027, 1, 1));
    // Day 0 is the day before the 1st, hence the last day of February. Month 0 is likewise the
    // December before, and month -1 the November.
    EXPECT_EQ(vb::DateSerial(2026, 3, 0), QDate(2026, 2, 28));
    EXPECT_EQ(vb::DateSerial(2026, 0, 1), QDate(2025, 12, 1));
    EXPECT_EQ(vb::DateSerial(2026, 1, 32), QDate(2026, 2, 1));
    EXPECT_EQ(vb::DateSerial(2026, -1, 15), QDate(2025, 11, 15));
    // Years below 100 are placed in a century: 26 becomes 2026 and 99 becomes 1999.
    EXPECT_EQ(vb::DateSerial(26, 1, 1), QDate(2026, 1, 1));
    EXPECT_EQ(vb::DateSerial(99, 1, 1), QDate(1999, 1, 1));
    EXPECT_EQ(vb::TimeSerial(0, 90, 0), QTime(1, 30));
    // A QTime has no room for a day, so 25 hours wrap round to 1:00.
    EXPECT_EQ(vb::TimeSerial(25, 0, 0), QTime(1, 0));
}

TEST(DateFunctions, WeekdayCountsFromSunday)
{
    EXPECT_EQ(vb::Weekday(QDate(2026, 12, 13)), 1); // Sunday
    EXPECT_EQ(vb::Weekday(QDate(2026, 12, 14)), 2); // Monday
    EXPECT_EQ(vb::Weekday(QDate(2026, 12, 19)), 7); // Saturday
    // The second argument names the day that counts as 1, in the Sunday-based numbering. With 2
    // the week starts on Monday, so Sunday becomes 7.
    EXPECT_EQ(vb::Weekday(QDate(2026, 12, 14), 2), 1);
    EXPECT_EQ(vb::Weekday(QDate(2026, 12, 13), 2), 7);
}

TEST(DateFunctions, SerialNumbersRoundTrip)
{
    EXPECT_DOUBLE_EQ(vb::DateToSerial(at(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(vb::DateToSerial(at(1900, 1, 1, 6)), 2.25);
    // Below zero the whole part counts days backwards while the fraction still runs forward from
    // midnight: -1.25 is 06:00 on 29 December, not 18:00 on the 28th.
    EXPECT_DOUBLE_EQ(vb::DateToSerial(at(1899, 12, 29, 6)), -1.25);
    EXPECT_EQ(vb::SerialToDate(-1.25), at(1899, 12, 29, 6));
    // A time such as 13:05:07 has no exact binary day fraction, so the way back must round to
    // recover the same second. The date in 1800 does this with a negative number.
    for (const QDateTime &m : {at(2026, 12, 14, 13, 5, 7), at(1950, 6, 1, 23, 59, 59), at(1800, 1, 1, 12)})
        EXPECT_EQ(vb::SerialToDate(vb::DateToSerial(m)), m) << m.toString().toStdString();
    EXPECT_DOUBLE_EQ(vb::Timer(at(2026, 1, 1, 1, 0, 30)), 3630.0);
}

} // namespace
