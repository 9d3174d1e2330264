/*
 * Admits a terminal number by one shared test, whose failure the constructor throws and
 * fromSetting() returns as none.
 */
#include "transfer/share/Terminal.h"

#include <stdexcept>

namespace transfer {

namespace {

bool oneDigit(const QString &text)
{
    // The size is tested first, since at(0) needs a character; "0" and "12" both fail.
    return text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('9');
}

} // namespace

Terminal::Terminal(const QString &digit) : m_digit(digit)
{
    if (!oneDigit(digit))
        throw std::invalid_argument("the terminal number is one digit 1-9");
}

std::optional<Terminal> Terminal::fromSetting(const QString &stored)
{
    if (!oneDigit(stored))
        return std::nullopt;
    return Terminal(stored);
}

} // namespace transfer
