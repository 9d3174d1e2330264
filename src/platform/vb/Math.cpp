#include "platform/vb/Math.h"

#include "platform/vb/DecimalText.h"

#include <cmath>

namespace vb {

double Round(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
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
