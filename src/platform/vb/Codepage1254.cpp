/*
 * Converts between bytes and characters one for one, with toUnicode as the single source of the
 * mapping. The way back searches that same mapping, so the two directions cannot drift apart when
 * a table entry changes. The whole-text functions apply these to each byte or character, and the
 * result is as long as the input.
 */
#include "platform/vb/Codepage1254.h"

#include <array>

namespace vb::cp1254 {

namespace {
// 0x80..0x9F; zero marks a byte without a character of its own.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};

// 0xA0..0xFF is Latin-1 except for the six Turkish letters.
char16_t upper(unsigned char byte)
{
    switch (byte) {
    case 0xD0:
        return u'Ğ';
    case 0xDD:
        return u'İ';
    case 0xDE:
        return u'Ş';
    case 0xF0:
        return u'ğ';
    case 0xFD:
        return u'ı';
    case 0xFE:
        return u'ş';
    default:
        return byte;
    }
}
} // namespace

QChar toUnicode(unsigned char byte)
{
    if (byte < 0x80)
        return QChar(byte);
    if (byte < 0xA0) {
        // 0x80 gives the euro sign from the table, while 0x81 has a zero there and gives U+0081.
        const char16_t c = kHigh[byte - 0x80];
        return QChar(c != 0 ? c : byte);
    }
    return QChar(upper(byte));
}

int fromUnicode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    // Searched through toUnicode, so a Latin-1 character displaced by a Turkish letter has no
    // byte: U+011E finds 0xD0, but U+00D0 finds nothing and gives -1.
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (toUnicode(static_cast<unsigned char>(b)).unicode() == u)
            return b;
    }
    return -1;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        out += toUnicode(static_cast<unsigned char>(b));
    return out;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int b = fromUnicode(c);
        // A character outside the 16-bit range is two QChars in the text, neither of which has a
        // byte, so it becomes two question marks.
        out += static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

} // namespace vb::cp1254
