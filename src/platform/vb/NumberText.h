#pragma once

#include <QString>

namespace vb {

// The runtime's plain text of a number (CStr, Str, "General Number"):
// up to `significantDigits` significant digits, no trailing zeros, no digit
// grouping, decimal comma; very large or very small values in exponent form
// ("1E+15", "1,5E-05").
QString NumberText(double value, int significantDigits = 15);
// The same text built from the value's decimal digits step by step: the general way, which NumberText takes for the
// exponent forms and writes the plain forms more quickly.
QString NumberTextByDecimals(double value, int significantDigits = 15);

} // namespace vb
