/*
 * Waits by polling a condition every 20 ms, inside a nested event loop when an application object
 * exists and by plain sleeping when none does. The pause function is the same wait with a
 * condition that never holds, so it shares the scaling. Separately, a count of live input holds
 * decides which events doEvents lets through.
 */
#include "platform/ui/Waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ui {

namespace {

constexpr int pollMs = 20;

std::atomic<double> &scale()
{
    static std::atomic<double> value{1.0};
    return value;
}

} // namespace

bool waitUntil(const std::function<bool()> &condition, int deadlineMs)
{
    if (condition())
        return true;
    // The scale is read once, at the start: 5000 ms at a scale of 0.01 becomes 50 ms. A negative
    // deadline counts as 0.
    const qint64 deadline = std::max<qint64>(0, std::llround(deadlineMs * waitScale()));
    QElapsedTimer elapsed;
    elapsed.start();

    if (!QCoreApplication::instance()) {
        while (elapsed.elapsed() < deadline) {
            QThread::msleep(std::min<qint64>(pollMs, deadline - elapsed.elapsed()));
            if (condition())
                return true;
        }
        return false;
    }

    bool held = false;
    QEventLoop loop;
    QTimer poll;
    // At least 1 ms, since a timer with interval 0 fires whenever the event loop is idle and would
    // keep the processor busy.
    poll.setInterval(std::min<qint64>(pollMs, std::max<qint64>(1, deadline)));
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The condition is tested before the deadline, so one that comes true by the last poll
        // still counts as held.
        if (condition()) {
            held = true;
            loop.quit();
        } else if (elapsed.elapsed() >= deadline) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return held;
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

void setWaitScale(double value)
{
    scale() = value > 0 ? value : 1.0;
}

double waitScale()
{
    return scale();
}

namespace {
// A count and not a flag, so that holds can nest: input flows again only when the last one is
// gone.
int inputHolds = 0;
} // namespace

UserInputHold::UserInputHold()
{
    ++inputHolds;
}

UserInputHold::~UserInputHold()
{
    --inputHolds;
}

bool userInputHeld()
{
    return inputHolds > 0;
}

void doEvents()
{
    QCoreApplication::processEvents(inputHolds > 0 ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

} // namespace ui
