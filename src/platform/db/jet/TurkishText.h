#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Text comparison as the sales data is compared: letter case ignored with the Turkish letters folded
// (Ç/ç, Ğ/ğ, Ö/ö, Ş/ş, Ü/ü) and I, ı, İ and i taken as one letter, so that a word typed on any keyboard finds
// what it means ("istanbul" finds "İSTANBUL", "kirmizi" finds "KIRMIZI"); sorted in Turkish alphabetical order
// (Ç after C, Ğ after G, Ö after O, Ş after S, Ü after U), with the four i-like letters sorting as one.
// The searches that put the Like wildcard ? in place of every i-like letter the user types keep working.
// Only comparisons fold the four together: LCase and UCase stay Turkish (İ→i, I→ı).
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

// A text that sorts after every text beginning with prefix (as compared above) and before every other text that
// sorts after prefix, so that "x >= prefix AND x < prefixEnd(prefix)" holds exactly the texts beginning with it.
// Empty when there is no such text (an empty prefix, or one ending in a character outside the basic plane).
QString prefixEnd(const QString &prefix);

// Jet Like on folded text: * any run, ? one character, # one digit, [abc], [a-z], [!abc]; [*] is a literal *.
// A malformed pattern (an unclosed bracket) matches nothing.
bool likeMatch(const QString &value, const QString &jetPattern);

} // namespace db::turkish
