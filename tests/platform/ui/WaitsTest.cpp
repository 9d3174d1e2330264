/*
 * Checks that waiting keeps the event loop running and ends on time. waitUntil polls a condition
 * up to a deadline, pause waits a given time, and setWaitScale multiplies both durations for the
 * whole process. The upper time limits are loose so that a slow machine still passes.
 */
#include "platform/ui/Waits.h"

#include "platform/io/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class WaitsTest : public ::testing::Test
{
protected:
    // The scale outlives a test, so it is put back even after a failure.
    void TearDown() override { ui::setWaitScale(1.0); }
};

TEST_F(WaitsTest, ReturnsWhenTheConditionHoldsWhileEventsRun)
{
    bool done = false;
    QTimer::singleShot(30, [&] { done = true; }); // only an event loop can fire this
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(ui::waitUntil([&] { return done; }, 5000));
    EXPECT_LT(elapsed.elapsed(), 2000);
}

TEST_F(WaitsTest, GivesUpAtTheScaledDeadline)
{
    const struct
    {
        double scale;
        int deadlineMs;
        qint64 atLeast;
        qint64 below;
    } cases[] = {{1.0, 100, 90, 1500}, {0.01, 10000, 90, 1500}, {0.0001, 10000, 0, 500}};
    // A scale of 0.01 turns 10000 ms into 100, and 0.0001 turns it into 1.
    for (const auto &c : cases) {
        ui::setWaitScale(c.scale);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_FALSE(ui::waitUntil([] { return false; }, c.deadlineMs)) << c.scale;
        EXPECT_GE(elapsed.elapsed(), c.atLeast) << c.scale;
        EXPECT_LT(elapsed.elapsed(), c.below) << c.scale;
    }
}

TEST_F(WaitsTest, AFrozenClockDoesNotStopTheDeadline)
{
    io::Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    // Returns only if the deadline is measured by something other than io::Clock.
    EXPECT_FALSE(ui::waitUntil([] { return false; }, 50));
    io::Clock::reset();
}

TEST_F(WaitsTest, ConditionAlreadyTrueRunsNoEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    EXPECT_TRUE(ui::waitUntil([] { return true; }, 1000));
    EXPECT_FALSE(fired);
    ui::doEvents();
    EXPECT_TRUE(fired);
}

TEST_F(WaitsTest, PauseYieldsForTheScaledTime)
{
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    ui::setWaitScale(0.5);
    QElapsedTimer elapsed;
    elapsed.start();
    // Half of 200 ms is 100; the check below allows 5 ms less.
    ui::pause(200);
    EXPECT_TRUE(fired);
    EXPECT_GE(elapsed.elapsed(), 95);
    EXPECT_LT(elapsed.elapsed(), 1500);
}

} // namespace
