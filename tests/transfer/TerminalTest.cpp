#include "transfer/share/Terminal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Only one digit 1-9 names a terminal, whether read from the setting or made by a caller; its journal column is
// "Tablet" and the digit.
TEST(TesviraTerminal, OnlyOneDigitOneToNineNamesATerminal)
{
    const std::optional<transfer::Terminal> three = transfer::Terminal::fromSetting(QStringLiteral("3"));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->digit(), QStringLiteral("3"));
    EXPECT_EQ(three->journalColumn(), QStringLiteral("Tablet3"));
    for (const char *bad : {"0", "10", "03", "", " 3", "a", "3\n"}) {
        EXPECT_FALSE(transfer::Terminal::fromSetting(QString::fromLatin1(bad))) << bad;
        EXPECT_THROW(transfer::Terminal(QString::fromLatin1(bad)), std::invalid_argument) << bad;
    }
}

} // namespace
