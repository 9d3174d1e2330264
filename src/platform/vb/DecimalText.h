#pragma once

#include <string>

namespace vb {

// A double written out as decimal digits, so that rounding and formatting
// work on the digits a person sees ("2.675") rather than on the binary value
// beneath them (2.67499999...). Doubles are read to 15 significant digits, the
// precision the runtime always displayed, which also hides the noise of sums
// such as 0.1 + 0.2.
class DecimalText
{
public:
    enum class Tie { AwayFromZero, ToEven };

    DecimalText() = default;
    static DecimalText fromDouble(double value, int significantDigits = 15);

    bool negative() const { return m_negative; }
    // Integer digits without leading zeros ("" for a value below 1).
    const std::string &integerDigits() const { return m_integer; }
    // Fraction digits without trailing zeros.
    const std::string &fractionDigits() const { return m_fraction; }
    bool isZero() const { return m_integer.empty() && m_fraction.empty(); }
    // Power of ten of the first significant digit (123.4 -> 2, 0.05 -> -2).
    int exponent() const;

    // Keep at most `decimals` fraction digits (negative: round to tens, hundreds...).
    DecimalText rounded(int decimals, Tie tie) const;
    // Keep `digits` significant digits, halves away from zero.
    DecimalText roundedSignificant(int digits) const;
    // Multiply by a power of ten (shift the decimal point).
    DecimalText scaled(int powerOfTen) const;
    DecimalText withNegative(bool negative) const;

    double toDouble() const;
    // Plain text with '.' and no grouping, "-" when negative ("0" for zero).
    std::string toPlain() const;

private:
    void normalise();

    bool m_negative = false;
    std::string m_integer;
    std::string m_fraction;
};

} // namespace vb
