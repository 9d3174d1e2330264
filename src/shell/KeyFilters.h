#pragma once

#include <QString>

class QLineEdit;

namespace shell {

// Key filters of the entry boxes. Key codes are Windows-1254 character codes, as the key-press handlers receive
// them.

// Capitalises the first letter of each word as it is typed, with the Turkish pairs mapped explicitly (i to İ,
// ı to I). A word starts at the beginning of the box, after a blank or control character, and after a text that
// ends with "." (and, for the ASCII letters only, with "/"). Ctrl+A, G, N, P, S and T are swallowed: keyAscii is
// set to 0 and so is the result.
int ProperCaseKey(const QString &text, int selStart, int &keyAscii);
int ProperCaseKey(const QLineEdit &box, int &keyAscii);

// 0 for "*", "?" and "!", which would act as wildcards in a search; any other code unchanged.
int RejectWildcardKey(int keyAscii);

// The character of a code typed in lower case, with İ to i and I to ı; codes of other characters unchanged.
int LowerCaseKey(int keyAscii);

// The key filter of the boxes that hold an amount: a full stop is entered as the decimal comma, "-" and "+" are
// refused, Backspace always passes, and any other character passes only when `text` with it appended is still a
// number. Returns the code to enter; 0 when the key is refused (the caller beeps).
int AmountKey(const QString &text, int keyAscii);

} // namespace shell
