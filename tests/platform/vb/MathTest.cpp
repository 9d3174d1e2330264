/*
 * Checks the rounding and truncating functions on doubles. Round is tested twice: a table gives
 * readable examples of halves going to the even digit, and a sweep compares it bit for bit with
 * DecimalText, which serves as the reference. Int and Fix are checked on both sides of zero, where
 * they part.
 */
#include "platform/vb/Math.h"

#include "platform/vb/DecimalText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
    // EXPECT_DOUBLE_EQ allows a few units in the last place and takes -0.0 for 0.0, so exact bits
    // and signs are left to the sweep below.
    EXPECT_DOUBLE_EQ(vb::Round(c.value, c.digits), c.expected) << c.value << " at " << c.digits;
}

// clang-format off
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
    RoundCase{0.0, 2, 0.0}),
    [](const ::testing::TestParamInfo<RoundCase> &info) {
        return support::caseName(QVariant(info.param.value)) + "At" + std::to_string(info.param.digits);
    });
// clang-format on

// Values that already have no more decimals than asked for are answered without writing out their digits: the
// answer must still be the very double the decimal rounding gives, not merely a close one.
TEST(Math, RoundGivesExactlyWhatTheDecimalDigitsGive)
{
    // The values sit at the edges: sums with binary noise, the smallest positive double, and
    // numbers around 1e15, where fifteen significant digits run out.
    const double values[] = {0.1 + 0.2,
                             0.30000000000000004,
                             12.34,
                             0.03125,
                             1e-300,
                             5e-324,
                             123.45678901234,
                             99999999999.9999,
                             100000000000.0001,
                             999999999999999.0,
                             1e15,
                             1e16,
                             2.675,
                             7.0,
                             0.0001,
                             0.00015,
                             1234567.8912345,
                             -0.0};
    for (const double value : values) {
        for (const double v : {value, -value}) {
            // The range starts at -1 to show that a negative digit count gives the same answer as
            // 0, which is why the reference clamps it.
            for (int digits = -1; digits <= 17; ++digits) {
                const double expected = vb::DecimalText::fromDouble(v)
                                            .rounded(std::max(0, digits), vb::DecimalText::Tie::ToEven)
                                            .toDouble();
                const double got = vb::Round(v, digits);
                // memcmp because == would accept 0.0 for -0.0.
                EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                    << v << " at " << digits << ": " << got << " instead of " << expected;
            }
        }
    }
    EXPECT_FALSE(std::signbit(vb::Round(-0.0, 2)));
}

TEST(Math, IntAndFixDifferBelowZero)
{
    EXPECT_DOUBLE_EQ(vb::Int(2.7), 2.0);
    EXPECT_DOUBLE_EQ(vb::Fix(2.7), 2.0);
    // Int goes down to the next whole number, Fix cuts towards zero: -2.5 gives -3 and -2.
    EXPECT_DOUBLE_EQ(vb::Int(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(vb::Fix(-2.5), -2.0);
    EXPECT_DOUBLE_EQ(vb::Int(-3.0), -3.0);
    EXPECT_DOUBLE_EQ(vb::Fix(-0.1), 0.0);
}

} // namespace
