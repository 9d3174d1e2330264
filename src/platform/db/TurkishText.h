#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Text comparison as the sales data has always been compared: letter case ignored with the Turkish letters
// folded (Ç/ç, Ğ/ğ, Ö/ö, Ş/ş, Ü/ü; I folds to i while İ and ı stay letters of their own) and sorted in
// Turkish alphabetical order. The searches rely on İ/ı being distinct: they put the Like wildcard ? in
// place of every i-like letter the user types.
namespace db::turkish {

// The folded form of one UTF-16 unit.
char16_t foldChar(char16_t c);
// The sort weight of a code point: equal weights exactly when the folds are equal; digits and
// punctuation weigh less than letters.
std::uint32_t weight(char32_t codePoint);

QString fold(const QString &text);

// <0, 0, >0 in Turkish alphabetical order of the folded texts; 0 exactly when the folds are equal.
int compare(const QString &a, const QString &b);
// The same on UTF-8 bytes, without allocating (the collation's hot path).
int compareUtf8(const char *a, std::size_t aLength, const char *b, std::size_t bLength);

// Jet Like on folded text: * any run, ? one character, # one digit, [abc], [a-z], [!abc]; [*] is a literal *.
// A malformed pattern (an unclosed bracket) matches nothing.
bool likeMatch(const QString &value, const QString &jetPattern);

} // namespace db::turkish
