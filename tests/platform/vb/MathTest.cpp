#include "platform/vb/Math.h"

#include <gtest/gtest.h>

namespace {

struct RoundCase
{
    double value;
    int digits;
    double expected;
};

class RoundTable : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundTable, HalvesGoToTheEvenDigit)
{
    const RoundCase &c = GetParam();
    EXPECT_DOUBLE_EQ(vb::Round(c.value, c.digits), c.expected) << c.value << " at " << c.digits;
}

INSTANTIATE_TEST_SUITE_P(Halves, RoundTable, ::testing::Values(
    RoundCase{0.5, 0, 0},
    RoundCase{1.5, 0, 2},
    RoundCase{2.5, 0, 2},
    RoundCase{3.5, 0, 4},
    RoundCase{-0.5, 0, 0},
    RoundCase{-1.5, 0, -2},
    RoundCase{-2.5, 0, -2},
    RoundCase{2.675, 2, 2.68},  // decided on the digits shown, not the binary value below them
    RoundCase{2.665, 2, 2.66},
    RoundCase{1.005, 2, 1.0},
    RoundCase{1.015, 2, 1.02},
    RoundCase{-1.005, 2, -1.0},
    RoundCase{-2.675, 2, -2.68},
    RoundCase{0.125, 2, 0.12},
    RoundCase{0.1 + 0.2, 2, 0.3},
    RoundCase{1.23456789, 6, 1.234568},
    RoundCase{0.0000125, 6, 0.000012},
    RoundCase{99.995, 2, 100.0},
    RoundCase{1234.5678, 0, 1235},
    RoundCase{12.34, 5, 12.34},
    RoundCase{0.0, 2, 0.0}));

TEST(Math, IntAndFixDifferBelowZero)
{
    EXPECT_DOUBLE_EQ(vb::Int(2.7), 2.0);
    EXPECT_DOUBLE_EQ(vb::Fix(2.7), 2.0);
    EXPECT_DOUBLE_EQ(vb::Int(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(vb::Fix(-2.5), -2.0);
    EXPECT_DOUBLE_EQ(vb::Int(-3.0), -3.0);
    EXPECT_DOUBLE_EQ(vb::Fix(-0.1), 0.0);
}

} // namespace
