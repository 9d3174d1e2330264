/*
 * Checks Form1's binary text conversions against one table in both directions, then Bin2Dec alone
 * on odd input.
 */
#include "transfer/window/Form1.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

TEST(TesviraConversions, Dec2BinAndBin2Dec)
{
    const std::pair<qint32, const char *> cases[] = {
        {0, "0"}, {1, "1"}, {2, "10"}, {5, "101"}, {-6, "-110"}, {2147483647, "1111111111111111111111111111111"},
    };
    for (const auto &[n, text] : cases) {
        EXPECT_EQ(transfer::Form1::Dec2Bin(n), QString::fromLatin1(text)) << n;
        // A negative number is a minus sign before its magnitude's digits, so only the others are
        // read back.
        if (n >= 0) {
            EXPECT_EQ(transfer::Form1::Bin2Dec(QString::fromLatin1(text)), n) << text;
        }
    }
    EXPECT_EQ(transfer::Form1::Bin2Dec(QString()), 0);
    // The skipped character still holds its place: 4 + 0 + 1.
    EXPECT_EQ(transfer::Form1::Bin2Dec(QStringLiteral("1x1")), 5); // any other character adds nothing
    EXPECT_EQ(transfer::Form1::Bin2Dec(QStringLiteral("0001")), 1);
    // 2^31, one past the largest qint32.
    EXPECT_THROW(transfer::Form1::Bin2Dec(QStringLiteral("10000000000000000000000000000000")), std::overflow_error);
}

} // namespace
