#include "platform/vb/Math.h"

#include "platform/vb/DecimalText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vb {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

} // namespace

double Round(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    if (value == 0.0)
        return 0.0;
    // Most values a posting rounds have no more decimals than asked for already: the double nearest to a decimal
    // of at most 15 digits shows exactly that decimal, which rounding leaves as it is. Such a value is known
    // without writing out its digits.
    const int places = std::max(0, digits);
    if (places < int(std::size(kPowersOfTen)) && std::fabs(value) * kPowersOfTen[places] < 1e15) {
        const double scaled = std::nearbyint(value * kPowersOfTen[places]);
        if (scaled / kPowersOfTen[places] == value)
            return value;
    }
    // Decide halves on the decimal digits the value shows, so that 2.675 is a
    // half even though its binary value lies just below it.
    return DecimalText::fromDouble(value).rounded(std::max(0, digits), DecimalText::Tie::ToEven).toDouble();
}

double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

} // namespace vb
