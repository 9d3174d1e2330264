#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <stdexcept>

// Date arithmetic of the forms runtime. Dates travel as QDateTime in local
// time; a date alone is a QDateTime at midnight. "Now" is never read here:
// callers pass the moment in.
namespace vb {

// A date interval code that the runtime does not know ("x"), or a date that
// falls outside the years 100 to 9999.
class DateError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Day number of the runtime's date values: whole days since 30 December 1899,
// the time of day as the fraction (for dates before that day the fraction
// still counts forward from midnight: -1.25 is 29 December 1899, 06:00).
double DateToSerial(const QDateTime &moment);
QDateTime SerialToDate(double serial);

// Intervals: "yyyy" years, "q" quarters, "m" months, "y"/"d"/"w" days,
// "ww" weeks, "h" hours, "n" minutes, "s" seconds; letter case ignored.
// Adding months keeps the day, or takes the month's last day when it is shorter
// (31 January + 1 month = 28 or 29 February). The number is cut to a whole one.
QDateTime DateAdd(const QString &interval, double number, const QDateTime &moment);
// Count of interval boundaries crossed from `from` to `to` (negative when `to`
// is earlier): "yyyy" compares years only, "m" months, "d" calendar days, "ww"
// the weeks starting on `firstDayOfWeek` (1 = Sunday .. 7 = Saturday), "w" whole
// seven-day spans, "h"/"n"/"s" clock boundaries.
qint64 DateDiff(const QString &interval, const QDateTime &from, const QDateTime &to, int firstDayOfWeek = 1);

// Builds a date from parts that may overflow, as the runtime allows:
// DateSerial(2026, 13, 1) is 1 January 2027, DateSerial(2026, 3, 0) the last
// day of February. Years 0 to 29 mean 2000 to 2029, 30 to 99 mean 1930 to 1999.
QDate DateSerial(int year, int month, int day);
// Time of day from parts that may overflow within the day (TimeSerial(0, 90, 0) is 01:30).
QTime TimeSerial(int hour, int minute, int second);

// Day of the week, 1 for `firstDayOfWeek` (default 1 = Sunday, so Sunday is 1
// and Saturday 7).
int Weekday(const QDate &date, int firstDayOfWeek = 1);
// Seconds since midnight of a moment, with milliseconds, as the runtime's Timer.
double Timer(const QDateTime &moment);

} // namespace vb
