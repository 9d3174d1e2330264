#pragma once

#include <QString>

#include <optional>

// Reading numbers out of text in the Turkish notation.
namespace vb {

// Strict reading of a whole text as a number (what CDbl and IsNumeric accept):
// - blanks around the text are ignored; a leading "+" or "-" is allowed;
// - "," is the decimal separator and "." the thousands separator:
//   "1.234,56" = 1234.56, "12,5" = 12.5, "-0,75", ",5" and "5," are numbers;
// - thousands dots must split the integer digits into groups of three
//   ("1.234.567", "1.234,5"); "1.2,5" is not a number;
// - a text with no comma and a single dot that is not a group of three reads
//   the dot as a decimal point ("12.5" = 12.5, "0.75"), because values written
//   by databases and files come that way; "1.234" and "12.345" are groups
//   (1234 and 12345), as a Turkish reader means them;
// - an exponent "E" with optional sign may follow ("1,5E3" = 1500);
// - "&H" and "&O" introduce hexadecimal and octal whole numbers.
std::optional<double> ParseNumber(const QString &text);

// The forgiving leading-number reading of Val; see Val in Conversion.h.
double LeadingNumber(const QString &text);

} // namespace vb
