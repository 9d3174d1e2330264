#include "platform/vb/DateFunctions.h"

#include "platform/vb/TurkishCase.h"

#include <cmath>

namespace vb {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

QDateTime makeLocal(const QDate &date, const QTime &time)
{
    return QDateTime(date, time);
}

QDateTime checked(const QDateTime &moment)
{
    const int y = moment.date().year();
    if (!moment.isValid() || y < 100 || y > 9999)
        throw DateError("date out of range");
    return moment;
}

// Whole days of a moment since the epoch plus the milliseconds of its day.
qint64 dayNumber(const QDate &d)
{
    return kEpoch.daysTo(d);
}

qint64 secondsOf(const QDateTime &m)
{
    return dayNumber(m.date()) * 86400 + m.time().msecsSinceStartOfDay() / 1000;
}
} // namespace

double DateToSerial(const QDateTime &moment)
{
    const qint64 days = dayNumber(moment.date());
    const double fraction = moment.time().isValid() ? moment.time().msecsSinceStartOfDay() / kMsPerDay : 0.0;
    // Negative serials keep the time as a positive fraction on the negative
    // day number, so -1.25 is one day back at 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime SerialToDate(double serial)
{
    // Far beyond the years 100 to 9999 (and before the whole days are taken as a 64-bit count).
    if (!(std::fabs(serial) < 1e8))
        throw DateError("date out of range");
    const double whole = std::trunc(serial);
    double fraction = std::fabs(serial - whole);
    qint64 ms = std::llround(fraction * kMsPerDay);
    // Times come in whole seconds in every stored value; round away float noise.
    ms = (ms + 500) / 1000 * 1000;
    qint64 days = static_cast<qint64>(whole);
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms -= static_cast<qint64>(kMsPerDay);
        days += serial < 0 ? -1 : 1;
    }
    return checked(makeLocal(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))));
}

QDateTime DateAdd(const QString &interval, double number, const QDateTime &moment)
{
    const QString code = LCase(interval.trimmed());
    const qint64 n = static_cast<qint64>(std::trunc(number));
    const QDate d = moment.date();
    const QTime t = moment.time().isValid() ? moment.time() : QTime(0, 0);
    if (code == u"yyyy")
        return checked(makeLocal(d.addYears(static_cast<int>(n)), t));
    if (code == u"q")
        return checked(makeLocal(d.addMonths(static_cast<int>(n * 3)), t));
    if (code == u"m")
        return checked(makeLocal(d.addMonths(static_cast<int>(n)), t));
    if (code == u"d" || code == u"y" || code == u"w")
        return checked(makeLocal(d.addDays(n), t));
    if (code == u"ww")
        return checked(makeLocal(d.addDays(n * 7), t));
    qint64 seconds = 0;
    if (code == u"h")
        seconds = n * 3600;
    else if (code == u"n")
        seconds = n * 60;
    else if (code == u"s")
        seconds = n;
    else
        throw DateError("unknown date interval: " + interval.toStdString());
    // Clock arithmetic on the wall time, so a daylight-saving change does not
    // move the result by an hour.
    const qint64 total = static_cast<qint64>(t.msecsSinceStartOfDay() / 1000) + seconds;
    const qint64 dayShift = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const qint64 rest = total - dayShift * 86400;
    return checked(makeLocal(d.addDays(dayShift), QTime(0, 0).addSecs(static_cast<int>(rest)).addMSecs(t.msec())));
}

qint64 DateDiff(const QString &interval, const QDateTime &from, const QDateTime &to, int firstDayOfWeek)
{
    const QString code = LCase(interval.trimmed());
    const QDate a = from.date();
    const QDate b = to.date();
    if (code == u"yyyy")
        return b.year() - a.year();
    if (code == u"q")
        return (b.year() - a.year()) * 4 + ((b.month() - 1) / 3 - (a.month() - 1) / 3);
    if (code == u"m")
        return (b.year() - a.year()) * 12 + (b.month() - a.month());
    if (code == u"d" || code == u"y")
        return a.daysTo(b);
    if (code == u"w")
        return a.daysTo(b) / 7;
    if (code == u"ww") {
        // Count the week starts between the two dates: move both back to the
        // start of their week and count whole weeks.
        const auto weekStart = [firstDayOfWeek](const QDate &d) {
            return d.addDays(-(Weekday(d, firstDayOfWeek) - 1));
        };
        return weekStart(a).daysTo(weekStart(b)) / 7;
    }
    const auto floorDiv = [](qint64 x, qint64 y) { return x >= 0 ? x / y : -((-x + y - 1) / y); };
    const qint64 sa = secondsOf(from);
    const qint64 sb = secondsOf(to);
    if (code == u"h")
        return floorDiv(sb, 3600) - floorDiv(sa, 3600);
    if (code == u"n")
        return floorDiv(sb, 60) - floorDiv(sa, 60);
    if (code == u"s")
        return sb - sa;
    throw DateError("unknown date interval: " + interval.toStdString());
}

QDate DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // Months beyond 1..12 roll the year; days beyond the month roll from its first day.
    const int monthIndex = year * 12 + (month - 1);
    const int y = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const int m = monthIndex - y * 12 + 1;
    const QDate result = QDate(y, m, 1).addDays(day - 1);
    if (!result.isValid() || result.year() < 100 || result.year() > 9999)
        throw DateError("date out of range");
    return result;
}

QTime TimeSerial(int hour, int minute, int second)
{
    qint64 total = static_cast<qint64>(hour) * 3600 + static_cast<qint64>(minute) * 60 + second;
    total %= 86400;
    if (total < 0)
        total += 86400;
    return QTime(0, 0).addSecs(static_cast<int>(total));
}

int Weekday(const QDate &date, int firstDayOfWeek)
{
    // QDate counts Monday = 1 .. Sunday = 7; the runtime counts Sunday = 1.
    const int sundayBased = date.dayOfWeek() % 7 + 1;
    const int first = (firstDayOfWeek < 1 || firstDayOfWeek > 7) ? 1 : firstDayOfWeek;
    return (sundayBased - first + 7) % 7 + 1;
}

double Timer(const QDateTime &moment)
{
    return moment.time().msecsSinceStartOfDay() / 1000.0;
}

} // namespace vb
