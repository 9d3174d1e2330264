#pragma once

#include <QDate>
#include <QDateTime>

namespace io {

// "Now" for the whole program. Runs on the system clock until a test fixes it;
// every wait, deadline, date filter and default date reads it from here.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    // Seconds since midnight, as the long-press and wait deadlines count them.
    static double secondsSinceMidnight();

    // Test hooks: freeze the clock at a moment, move it on, or let it run again.
    static void setFixed(const QDateTime &moment);
    static void advanceMs(qint64 ms);
    static void reset();
    static bool isFixed();
};

} // namespace io
