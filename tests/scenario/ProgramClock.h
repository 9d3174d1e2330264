#pragma once

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

// The program's clock as the script moves it. "Now" is frozen (io::Clock) and moves only when the script says so;
// the windows' timers (QTimer objects under the program's windows) then fire as they fall due on that clock, in
// order, each time running the events they cause. A timer started during a step counts from the clock's time at the
// end of that step.
//
// Like real timers after a long stall, a timer that would fall due more than kMaxFirings times in one move fires
// once more at the end instead of catching up every tick. Timers made by QTimer::singleShot are not objects the
// runner can see; they run on real time.
class ProgramClock
{
public:
    static constexpr int kMaxFirings = 10000;
    using TimerSource = std::function<std::vector<QTimer *>()>;

    explicit ProgramClock(TimerSource timers);
    ~ProgramClock();

    QDateTime now() const;
    // Before the program starts the clock is just set; later it moves there, running the timers that fall due (a
    // move back runs none).
    void moveTo(const QDateTime &moment);
    void advance(qint64 ms);
    // Notes the timers started since the last look, so that they count from now.
    void observe();

private:
    struct Tracked
    {
        QPointer<QTimer> timer;
        int id;
        QDateTime due;
    };

    Tracked *earliestDue(const QDateTime &limit);
    static void fire(QTimer &timer);

    TimerSource m_timers;
    std::vector<Tracked> m_tracked;
};
