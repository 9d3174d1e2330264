/*
 * Answers questions about the time from one optional moment shared by the process: while it is set
 * the clock stands still there, otherwise the system clock is read on each call.
 */
#include "platform/io/Clock.h"

#include <QTime>

#include <optional>

namespace io {

namespace {
std::optional<QDateTime> &fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDateTime Clock::now()
{
    const auto &fixed = fixedMoment();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

double Clock::secondsSinceMidnight()
{
    const QTime t = now().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

void Clock::setFixed(const QDateTime &moment)
{
    fixedMoment() = moment;
}

void Clock::advanceMs(qint64 ms)
{
    auto &fixed = fixedMoment();
    // On a running clock this also freezes it, at the system time plus `ms`.
    fixed = (fixed ? *fixed : QDateTime::currentDateTime()).addMSecs(ms);
}

void Clock::reset()
{
    fixedMoment().reset();
}

bool Clock::isFixed()
{
    return fixedMoment().has_value();
}

} // namespace io
