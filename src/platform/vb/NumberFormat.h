#pragma once

#include <QString>

namespace vb {

// Number side of Format: the named formats ("General Number", "Currency",
// "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False",
// "On/Off") and custom patterns built of
//   0  a digit, or 0 when there is none     #  a digit, or nothing
//   .  the decimal separator (printed ",")  ,  digit grouping (printed "."),
//      or, right before the decimal point or the end, a division by 1000
//   %  multiply by 100 and print "%"        E+ E- e+ e-  exponent
//   "text" and \c  literal text; any other character stands for itself
// with up to three sections "positive;negative;zero". Halves round away from
// zero. Digits that do not fit the integer placeholders all go where the
// leftmost one stands ("10000000000" formats 261 as "10000000261").
QString FormatNumber(double value, const QString &format);

// True when `format` names a number format or holds digit placeholders.
bool IsNumberFormat(const QString &format);

} // namespace vb
