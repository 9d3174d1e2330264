/*
 * Turns a text into a moment by trying four patterns on the whole text: year first, day first,
 * month by name, time alone. The first one that matches decides; when its parts form no real date
 * or time, the result is empty and no later pattern is tried. The patterns share one time part, so
 * combine and timeFrom need just the number of the capture where the time begins.
 */
#include "platform/vb/DateParsing.h"

#include "platform/vb/TurkishCase.h"
#include "platform/vb/TurkishLocale.h"

#include <QRegularExpression>

namespace vb {

namespace {

// Brings five captures: hour, minute, second, milliseconds and half of the day. A group added here
// or in front of it shifts the numbers that timeFrom and ParseDate use.
const QString kTime = QStringLiteral(
    R"(([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:[.,]([0-9]{1,3}))?)?(?:\s*(AM|PM|A|P|ÖÖ|ÖS))?)");

// Only one or two digits get a century. "0026" stays 26, which combine then refuses.
int fullYear(const QString &digits)
{
    const int y = digits.toInt();
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// Time from the captures starting at `first` (hour, minute, second, ms, am/pm).
std::optional<QTime> timeFrom(const QRegularExpressionMatch &m, int first)
{
    // No hour captured means a date without a time, which is midnight.
    if (m.captured(first).isEmpty())
        return QTime(0, 0);
    int hour = m.captured(first).toInt();
    const int minute = m.captured(first + 1).toInt();
    const int second = m.captured(first + 2).isEmpty() ? 0 : m.captured(first + 2).toInt();
    const QString msText = m.captured(first + 3);
    // The digits are a decimal fraction of the second, so ".5" is padded to 500 ms.
    const int ms = msText.isEmpty() ? 0 : msText.leftJustified(3, u'0').toInt();
    const QString half = UCase(m.captured(first + 4));
    if (!half.isEmpty()) {
        // With a marker the hour must be 1 to 12, so "13:05 PM" is refused. Below, 12 AM becomes 0
        // and 12 PM stays 12.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        const bool pm = half == u"PM" || half == u"P" || half == u"ÖS";
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QTime t(hour, minute, second, ms);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDateTime> combine(int year, int month, int day, const QRegularExpressionMatch &m, int timeFirst)
{
    // Parts are not rolled over: "31.02.2026" is refused, not moved into March.
    const QDate d(year, month, day);
    if (!d.isValid() || year < 100 || year > 9999)
        return std::nullopt;
    const auto t = timeFrom(m, timeFirst);
    if (!t)
        return std::nullopt;
    return QDateTime(d, *t);
}

} // namespace

std::optional<QDateTime> ParseDate(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;

    static const QRegularExpression iso(QString::fromUtf16(uR"(^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?:(?:T|\s+))")
                                            + kTime + QStringLiteral(")?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = iso.match(s); m.hasMatch())
        return combine(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m, 4);

    // The \2 asks for the same separator twice, so "14.12/2026" does not match.
    static const QRegularExpression dayFirst(
        QString::fromUtf16(uR"(^([0-9]{1,2})([./-])([0-9]{1,2})\2([0-9]{4}|[0-9]{2})(?:\s+)") + kTime
            + QStringLiteral(")?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = dayFirst.match(s); m.hasMatch())
        return combine(fullYear(m.captured(4)), m.captured(3).toInt(), m.captured(1).toInt(), m, 5);

    // One word after the year, such as a weekday, is accepted but not compared with the date.
    static const QRegularExpression named(
        QString::fromUtf16(uR"(^([0-9]{1,2})[\s.]+([^\s.0-9]+)[\s.]+([0-9]{4}|[0-9]{2})(?:\s+[^\s0-9:]+)?(?:\s+)")
            + kTime + QStringLiteral(")?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = named.match(s); m.hasMatch()) {
        const int month = turkish::monthFromName(m.captured(2));
        if (month == 0)
            return std::nullopt;
        return combine(fullYear(m.captured(3)), month, m.captured(1).toInt(), m, 4);
    }

    static const QRegularExpression timeOnly(u'^' + kTime + u'$', QRegularExpression::CaseInsensitiveOption);
    if (const auto m = timeOnly.match(s); m.hasMatch())
        return combine(1899, 12, 30, m, 1);
    return std::nullopt;
}

} // namespace vb
