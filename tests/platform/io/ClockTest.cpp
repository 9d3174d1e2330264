/*
 * Fixes the clock one second before midnight and checks that date and seconds roll over together.
 */
#include "platform/io/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, FixedMomentAdvancesOnlyWhenTold)
{
    io::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)));
    EXPECT_EQ(io::Clock::today(), QDate(2026, 12, 14));
    EXPECT_DOUBLE_EQ(io::Clock::secondsSinceMidnight(), 86399.0);
    io::Clock::advanceMs(1000);
    EXPECT_EQ(io::Clock::today(), QDate(2026, 12, 15));
    EXPECT_DOUBLE_EQ(io::Clock::secondsSinceMidnight(), 0.0);
    // The fixed moment is static state and would otherwise reach later tests.
    io::Clock::reset();
    EXPECT_FALSE(io::Clock::isFixed());
}
