#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <stdexcept>

// Number and date conversions of the forms runtime, always in the Turkish
// format (decimal comma, thousands dot, day-first dates) whatever the
// machine's locale.
namespace vb {

// "Type mismatch": a value that does not convert to the asked type.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Leading numeric value of a text; stops at the first character that cannot
// continue the number; never fails (empty or non-numeric gives 0).
double Val(const QString &text);
// True when CDbl would succeed (empty text is not numeric).
bool IsNumeric(const QVariant &value);
// Strict conversions; throw ConversionError on a text that does not convert.
double CDbl(const QVariant &value);
QDateTime CDate(const QVariant &value);
// Text form of a value as the runtime writes it (numbers with a decimal comma,
// dates "dd.MM.yyyy" and times "HH:mm:ss" only when not midnight, booleans "True"/"False").
QString CStr(const QVariant &value);

} // namespace vb
