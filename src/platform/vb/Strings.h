#pragma once

#include <QString>

#include <stdexcept>

// Text functions of the forms runtime. Positions count from 1. Lengths beyond
// the text are cut to it; what the runtime refused ("Invalid procedure call":
// a negative length, a start before 1, a code outside 0..255) throws
// ArgumentError.
namespace vb {

class ArgumentError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

enum class Compare {
    Binary, // exact characters
    Text,   // letter case ignored, Turkish dotted and dotless i kept apart (i/İ, ı/I)
};

QString Left(const QString &text, int length);
QString Right(const QString &text, int length);
// From `start` to the end, or `length` characters from `start`; a start past
// the end gives "".
QString Mid(const QString &text, int start);
QString Mid(const QString &text, int start, int length);
int Len(const QString &text);
// Only blanks (character 32) are trimmed, as the runtime did; tabs stay.
QString Trim(const QString &text);
QString LTrim(const QString &text);
QString RTrim(const QString &text);

// Position of `find` in `text` from `start`, 0 when absent. An empty `text`
// gives 0; otherwise an empty `find` gives `start` (0 when start lies beyond
// the text).
int InStr(const QString &text, const QString &find, Compare compare = Compare::Binary);
int InStr(int start, const QString &text, const QString &find, Compare compare = Compare::Binary);
// Last position of `find` at or before `start` (-1: from the end), 0 when absent.
int InStrRev(const QString &text, const QString &find, int start = -1, Compare compare = Compare::Binary);
// Replaces up to `count` occurrences (-1: all). As in the runtime, the result
// begins at `start`: the characters before it are dropped.
QString Replace(const QString &text, const QString &find, const QString &with, int start = 1, int count = -1,
                Compare compare = Compare::Binary);
int StrComp(const QString &a, const QString &b, Compare compare = Compare::Binary);

QString Space(int count);
// The runtime's String(count, character), renamed so as not to clash with types.
QString StringOf(int count, QChar character);
QString StrReverse(const QString &text);

// Characters by their Windows-1254 codes: Chr(254) = "ş", Asc("ş") = 254.
// Asc of a character the code page lacks gives 63 ("?"); Asc("") throws.
QString Chr(int code);
int Asc(const QString &text);
// By Unicode code.
QString ChrW(int code);
int AscW(const QString &text);

// Str: a number as text with "." as the decimal point whatever the region,
// and a leading blank in place of the sign of a positive number (" 12.5", "-3").
QString Str(double value);

} // namespace vb
