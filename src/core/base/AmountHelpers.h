#pragma once

#include "platform/vb/Strings.h" // vb::ArgumentError, thrown by AmountInWords

#include <QString>
#include <QVariant>

#include <optional>

// Arithmetic on amounts as they stand in boxes, and an amount in Turkish words
// for invoices.
namespace core {

// An amount or a quantity as a box or a label shows it, in whatever number
// format the program wrote it ("12,50 TL", "1.234,50 TL", "3 KG"), stripped
// to its number: upper-cased, every "TL" and "KG" and the blanks around
// removed ("1.234,50 TL" gives "1.234,50").
QString AmountText(const QString &text);
// The number such a text holds, read the Turkish way (see vb::CDbl); nothing
// for an empty text or one that is no number even without its units.
std::optional<double> AmountOf(const QString &text);

// The operations of CalcAmount.
enum AmountOp : int {
    AmountDifference = 0, // A - B
    AmountSum = 1,        // A + B
    AmountProduct = 2,    // A * B
    AmountQuotient = 3,   // A / B
};

// Arithmetic on amounts and quantities as the boxes and labels show them
// ("12,50 TL", "3 KG", "1.234,5"). Each operand is read as AmountText reads
// it; an operand that then is empty, a lone "," or no number counts as "0".
// Operands are rounded to six decimals before the operation. A quotient by 0
// is 0; a quotient whose dividend is below 1 is cut down to three decimals.
// Any other `op` gives 0.
// The result is rounded to six decimals (halves to even) and written plainly
// with a decimal comma and no trailing zeros ("3,75", "10", "0").
//
// The overloads taking operands by reference leave each operand in its
// cleaned form ("12,50 TL" becomes "12,50", "abc" becomes "0"), so a caller
// can put the cleaned text back into its box. A Null or invalid operand counts
// as "0". Throws std::overflow_error when the result is too large for a double.
QString CalcAmount(int op, QString &a, QString &b);
QString CalcAmount(int op, QVariant &a, QVariant &b);
// Same arithmetic, operands left as they are.
QString CalcAmount(int op, const QVariant &a, const QVariant &b);

// An amount in Turkish words for the "Yalnız" line of an invoice:
// "1.234,56" gives "Binikiyüzotuzdört TL. Ellialtı Kr.", "0" gives
// "Sıfır TL. ", "0,50" gives "Elli Kr.". The amount is a text in the Turkish
// number format ("." between thousands, "," before the decimals) or a number.
// The kuruş are the first two digits after the comma (",5" is fifty kuruş);
// further digits are ignored. A leading minus sign is ignored.
// Throws vb::ArgumentError when the lira part has more than nine characters
// (amounts from a milliard up).
QString AmountInWords(const QVariant &amount);

} // namespace core
