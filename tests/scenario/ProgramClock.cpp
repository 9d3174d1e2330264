/*
 * Moves the program's fixed clock by hand and fires the timers that fall due on the way. observe
 * gives each running timer a due time in program time, and moveTo steps the clock from one due
 * time to the next, firing as it goes. With a 1000 ms timer just observed, advancing by 3500 ms
 * fires it at 1000, 2000 and 3000, and the clock ends at 3500.
 */
#include "ProgramClock.h"

#include "platform/io/Clock.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <algorithm>

ProgramClock::ProgramClock(TimerSource timers) : m_timers(std::move(timers))
{
    io::Clock::setFixed(QDateTime::currentDateTime().addMSecs(-QTime::currentTime().msec()));
}

ProgramClock::~ProgramClock()
{
    io::Clock::reset();
}

QDateTime ProgramClock::now() const
{
    return io::Clock::now();
}

// A timer keeps its due time while its id is unchanged. A restarted one has a new id and counts
// afresh from the current program time.
void ProgramClock::observe()
{
    const QDateTime current = now();
    std::vector<Tracked> kept;
    for (QTimer *timer : m_timers()) {
        // A zero interval would stay due at the same moment and keep moveTo from getting ahead.
        if (!timer->isActive() || timer->interval() <= 0)
            continue;
        const auto known = std::find_if(m_tracked.begin(), m_tracked.end(),
                                        [&](const Tracked &t) { return t.timer == timer && t.id == timer->timerId(); });
        kept.push_back(
            known != m_tracked.end() ? *known : Tracked{timer, timer->timerId(), current.addMSecs(timer->interval())});
    }
    m_tracked = std::move(kept);
}

// The result points into m_tracked and holds only until the next observe, which replaces the list.
ProgramClock::Tracked *ProgramClock::earliestDue(const QDateTime &limit)
{
    observe();
    Tracked *first = nullptr;
    for (Tracked &tracked : m_tracked) {
        if (tracked.due <= limit && (!first || tracked.due < first->due))
            first = &tracked;
    }
    return first;
}

// What the event loop does when a timer's time has come.
void ProgramClock::fire(QTimer &timer)
{
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void ProgramClock::moveTo(const QDateTime &moment)
{
    observe();
    // Going back, or staying put, fires nothing; due times are counted anew from the given moment.
    if (moment <= now()) {
        io::Clock::setFixed(moment);
        m_tracked.clear();
        observe();
        return;
    }
    int firings = 0;
    while (Tracked *next = earliestDue(moment)) {
        // A limit on the work of a long jump: the clock goes straight to the target, and each
        // tracked timer still running under its id fires once.
        if (++firings > kMaxFirings) {
            io::Clock::setFixed(moment);
            for (Tracked &overdue : m_tracked) {
                if (overdue.timer && overdue.timer->isActive() && overdue.timer->timerId() == overdue.id)
                    fire(*overdue.timer);
            }
            m_tracked.clear();
            break;
        }
        // The clock is set first, so that the timer's handler reads the time at which it was due.
        io::Clock::setFixed(next->due);
        const QPointer<QTimer> timer = next->timer;
        // The next due time is stored before firing, because a handler may cause an observe that
        // invalidates next.
        next->due = next->due.addMSecs(timer->interval());
        fire(*timer);
    }
    io::Clock::setFixed(moment);
    QCoreApplication::processEvents();
    // Timers started by the last handlers get their due times from the moment just reached.
    observe();
}

void ProgramClock::advance(qint64 ms)
{
    moveTo(now().addMSecs(ms));
}
