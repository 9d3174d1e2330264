#pragma once

#include <QString>

namespace sales {

// The number of the last receipt taken, kept in the settings store shared with the transfer program (which writes
// "000000" back when it clears the tablet).
class ReceiptCounter
{
public:
    // The stored counter without the blanks around it, "000000" when there is none. Throws PostingError ("Fiş
    // numarası okunamadı: <value as stored>") when the rest is not all digits: a sign, a decimal or a blank inside
    // is refused, as the counter only ever holds a count.
    static QString read();
    // The number after `counter`, at least six digits: "000041" gives "000042", "999999" gives "1000000".
    static QString next(const QString &counter);
    // Takes the next number and stores it at once, before anything is posted under it.
    static QString take();
};

} // namespace sales
