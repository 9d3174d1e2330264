/*
 * Runs tables of totals through balanceOf and stockOf, which turn two running sums into a
 * non-negative amount and the side it falls on.
 */
#include "core/base/CardRules.h"

#include <gtest/gtest.h>

TEST(CardRules, BalanceIsNonNegativeWithItsSide)
{
    // Equal totals count as Borç with a balance of 0, so the side is never empty.
    struct Case
    {
        double borc, alacak, bakiye;
        const char *hesap;
    };
    // clang-format off
    const Case cases[] = {
        {100, 100, 0, "Borç"},
        {0, 0, 0, "Borç"},
        {150.5, 100, 50.5, "Borç"},
        {100, 150.25, 50.25, "Alacak"},
        {0.1 + 0.2, 0, 0.3, "Borç"},        // rounded to two decimals
        {10.005, 0, 10.0, "Borç"},          // half to even on the decimal value
        {0, 1234567.891, 1234567.89, "Alacak"},
    };
    // clang-format on
    for (const Case &c : cases) {
        const core::Balance b = core::balanceOf(c.borc, c.alacak);
        // EXPECT_DOUBLE_EQ tolerates a few units in the last place, yet a missed rounding such as
        // 10.005 for 10.0 still fails.
        EXPECT_DOUBLE_EQ(b.bakiye, c.bakiye) << c.borc << " / " << c.alacak;
        EXPECT_EQ(b.hesap, QString::fromUtf8(c.hesap)) << c.borc << " / " << c.alacak;
    }
}

TEST(CardRules, StockIsOnHandOrShortfallNeverBoth)
{
    struct Case
    {
        double giren, cikan;
        // With round3, 1 - 0.33335 = 0.66665 becomes 0.667; without it the plain difference is
        // kept.
        bool round3;
        double kalanB, kalanA;
    };
    // clang-format off
    const Case cases[] = {
        {5, 5, true, 0, 0},
        {10, 4, true, 6, 0},
        {4, 10, true, 0, 6},
        {1, 0.33335, true, 0.667, 0},
        {1, 0.33335, false, 1 - 0.33335, 0},
        {0, 2.0004, true, 0, 2.0},
    };
    // clang-format on
    for (const Case &c : cases) {
        const core::StockLevel s = core::stockOf(c.giren, c.cikan, c.round3);
        EXPECT_DOUBLE_EQ(s.kalanB, c.kalanB) << c.giren << " / " << c.cikan;
        EXPECT_DOUBLE_EQ(s.kalanA, c.kalanA) << c.giren << " / " << c.cikan;
    }
}
