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
// continue the number; never fails (empty or non-numeric gives 0). Blanks
// anywhere are skipped ("1 2" = 12), "&H"/"&O" start hexadecimal and octal
// numbers, and an exponent may follow ("2E3"). Boxes hold Turkish numbers, so
// the separators are read this way:
// - when the number holds a comma, dots before it group thousands and the
//   comma is the decimal separator ("1.234,56 TL" = 1234.56, "12,50" = 12.5);
// - without a comma, a single dot is the decimal point, as the runtime's Val
//   always read it ("12.5" = 12.5, "1.234" = 1.234); only two or more groups
//   of three ("1.234.567") are taken as thousands, since no decimal number
//   looks like that.
double Val(const QString &text);
// True when CDbl would succeed (empty text is not numeric). Dates are not
// numeric, Booleans are.
bool IsNumeric(const QVariant &value);
// True when CDate would succeed on a text, or the value is a date already.
bool IsDate(const QVariant &value);
// Strict conversions; throw ConversionError on a value that does not convert
// and on Null.
// CDbl reads texts in the Turkish notation, see ParseNumber in
// NumberParsing.h: "1.234,56" = 1234.56, "12,5" = 12.5, "1.234" = 1234, and a
// plain "12.5" = 12.5 because a lone dot that is no group of three can only be
// a decimal point. True is -1; a date gives its day number.
double CDbl(const QVariant &value);
// Accepts dates, day numbers and the texts ParseDate reads (day first).
QDateTime CDate(const QVariant &value);
// Whole numbers, halves to the even number (CInt(2.5) = 2, CInt("3,5") = 4);
// out of range (-32768..32767, or 32 bits for CLng) is an error.
int CInt(const QVariant &value);
qint32 CLng(const QVariant &value);
// Single precision, as the settings store keeps numbers.
float CSng(const QVariant &value);
// Numbers: not 0 is True. Texts: "True"/"False" (any case, also "Doğru"/
// "Yanlış") or a number.
bool CBool(const QVariant &value);
// Text form of a value as the runtime writes it (numbers with a decimal comma,
// dates "dd.MM.yyyy" and times "HH:mm:ss" only when not midnight, booleans "True"/"False").
// A time alone (day zero, 30.12.1899) is written as its time, "00:00:00" at midnight.
QString CStr(const QVariant &value);

} // namespace vb
