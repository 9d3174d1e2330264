#include "platform/vb/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb {

DecimalText DecimalText::fromDouble(double value, int significantDigits)
{
    DecimalText d;
    // NaN and infinity give the same result as zero.
    if (!std::isfinite(value) || value == 0.0)
        return d;
    d.m_negative = value < 0;
    char buf[64];
    // Scientific form has one digit before the point, hence one less. With 15 digits, 0.1 + 0.2
    // gives 0.3 without the binary noise.
    const int precision = std::max(1, significantDigits) - 1;
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    std::string mantissa;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            mantissa.push_back(text[i]);
    }
    const int exp = std::atoi(text.c_str() + e + 1);
    // mantissa = d.ddd, so the point sits after exp + 1 digits.
    const int pointAt = exp + 1;
    // 0.05 has exponent -2, so one zero goes before the mantissa. 1234.5 has exponent 3, so the
    // point falls after four digits.
    if (pointAt <= 0) {
        d.m_fraction = std::string(static_cast<size_t>(-pointAt), '0') + mantissa;
    } else if (pointAt >= static_cast<int>(mantissa.size())) {
        d.m_integer = mantissa + std::string(static_cast<size_t>(pointAt) - mantissa.size(), '0');
    } else {
        d.m_integer = mantissa.substr(0, static_cast<size_t>(pointAt));
        d.m_fraction = mantissa.substr(static_cast<size_t>(pointAt));
    }
    d.normalise();
    return d;
}

// Leaves no leading zeros in the integer part, no trailing zeros in the fraction, and no minus
// sign on zero.
void DecimalText::normalise()
{
    const auto firstNonZero = m_integer.find_first_not_of('0');
    m_integer = firstNonZero == std::string::npos ? std::string() : m_integer.substr(firstNonZero);
    const auto lastNonZero = m_fraction.find_last_not_of('0');
    m_fraction = lastNonZero == std::string::npos ? std::string() : m_fraction.substr(0, lastNonZero + 1);
    if (isZero())
        m_negative = false;
}

// Power of ten of the first non-zero digit: 1234 gives 3, 0.05 gives -2, and zero gives 0.
int DecimalText::exponent() const
{
    if (!m_integer.empty())
        return static_cast<int>(m_integer.size()) - 1;
    const auto first = m_fraction.find_first_not_of('0');
    return first == std::string::npos ? 0 : -static_cast<int>(first) - 1;
}

DecimalText DecimalText::scaled(int powerOfTen) const
{
    DecimalText d = *this;
    std::string all = m_integer + m_fraction;
    int pointAt = static_cast<int>(m_integer.size()) + powerOfTen;
    // Scaling 12.5 by -3 puts the point at -1, so "125" becomes "0125" and the result is 0.0125.
    if (pointAt < 0) {
        all.insert(0, static_cast<size_t>(-pointAt), '0');
        pointAt = 0;
    }
    if (pointAt > static_cast<int>(all.size()))
        all.append(static_cast<size_t>(pointAt) - all.size(), '0');
    d.m_integer = all.substr(0, static_cast<size_t>(pointAt));
    d.m_fraction = all.substr(static_cast<size_t>(pointAt));
    d.normalise();
    return d;
}

DecimalText DecimalText::rounded(int decimals, Tie tie) const
{
    // Rounding left of the point shifts, rounds to a whole number and shifts back: 1250 to -2
    // decimals is 12.5, then 12 or 13 by the tie rule, then 1200 or 1300.
    if (decimals < 0)
        return scaled(decimals).rounded(0, tie).scaled(-decimals);
    if (static_cast<int>(m_fraction.size()) <= decimals)
        return *this;
    // Work on all digits as one string with the cut after `keep` digits.
    std::string all = m_integer + m_fraction;
    // The early return above ensures that a digit exists at `keep`.
    const size_t keep = m_integer.size() + static_cast<size_t>(decimals);
    const char first = all[keep];
    const bool restNonZero = all.find_first_not_of('0', keep + 1) != std::string::npos;
    bool up = first > '5' || (first == '5' && restNonZero);
    if (first == '5' && !restNonZero) {
        if (tie == Tie::AwayFromZero) {
            up = true;
        } else {
            // A tie goes to the even digit: 2.5 gives 2 and 3.5 gives 4. With nothing kept the
            // digit counts as 0, so 0.5 gives 0.
            const char last = keep == 0 ? '0' : all[keep - 1];
            up = (last - '0') % 2 == 1;
        }
    }
    std::string kept = all.substr(0, keep);
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran through every kept digit, or none was kept: 9.99 to one decimal turns "99"
        // into "100", which splits into 10.0.
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    DecimalText d;
    d.m_negative = m_negative;
    const size_t intLen = kept.size() - static_cast<size_t>(decimals);
    d.m_integer = kept.substr(0, intLen);
    d.m_fraction = kept.substr(intLen);
    d.normalise();
    return d;
}

DecimalText DecimalText::roundedSignificant(int digits) const
{
    if (isZero())
        return *this;
    // 1234.5 to two digits is rounded to 2 - 1 - 3 = -2 decimals, giving 1200.
    return rounded(digits - 1 - exponent(), Tie::AwayFromZero);
}

DecimalText DecimalText::withNegative(bool negative) const
{
    DecimalText d = *this;
    d.m_negative = negative && !isZero();
    return d;
}

double DecimalText::toDouble() const
{
    // toPlain writes "." and from_chars reads "." whatever the locale, so the two fit together.
    const std::string text = toPlain();
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::string DecimalText::toPlain() const
{
    std::string s = m_negative ? "-" : "";
    s += m_integer.empty() ? "0" : m_integer;
    if (!m_fraction.empty())
        s += "." + m_fraction;
    return s;
}

} // namespace vb
