/*
 * Text functions with positions counted from 1, laid over QString's positions counted from 0:
 * arguments are checked first, start - 1 goes into Qt, and at + 1 comes out, which turns Qt's -1
 * for "not found" into 0. Searches and comparisons in Text mode run on copies folded by LCase,
 * while results are cut from the original text. Chr and Asc go through the Windows-1254 table,
 * ChrW and AscW use UTF-16 values directly.
 */
#include "platform/vb/Strings.h"

#include "platform/vb/Codepage1254.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/TurkishCase.h"

#include <algorithm>

namespace vb {

namespace {

// Qt reads a negative length as "the whole text" in left() and mid(), so it has to be refused
// before it gets there.
void requireNonNegative(int n, const char *what)
{
    if (n < 0)
        throw ArgumentError(std::string("Invalid procedure call: negative ") + what);
}

void requireStart(int start)
{
    if (start < 1)
        throw ArgumentError("Invalid procedure call: start before 1");
}

QString folded(const QString &text, Compare compare)
{
    return compare == Compare::Text ? LCase(text) : text;
}

} // namespace

QString Left(const QString &text, int length)
{
    requireNonNegative(length, "length");
    return text.left(length);
}

QString Right(const QString &text, int length)
{
    requireNonNegative(length, "length");
    return text.right(length);
}

QString Mid(const QString &text, int start)
{
    requireStart(start);
    return start > text.size() ? QString() : text.mid(start - 1);
}

QString Mid(const QString &text, int start, int length)
{
    requireStart(start);
    requireNonNegative(length, "length");
    return start > text.size() ? QString() : text.mid(start - 1, length);
}

int Len(const QString &text)
{
    return static_cast<int>(text.size());
}

QString LTrim(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString Trim(const QString &text)
{
    return LTrim(RTrim(text));
}

int InStr(const QString &text, const QString &find, Compare compare)
{
    return InStr(1, text, find, compare);
}

// InStr(3, "abcabc", "bc") searches from index 2, finds index 4 and returns 5.
int InStr(int start, const QString &text, const QString &find, Compare compare)
{
    requireStart(start);
    if (text.isEmpty() || start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    // Folding keeps lengths (every Turkish case pair is one character each), so
    // positions in the folded text are positions in the original.
    const qsizetype at = folded(text, compare).indexOf(folded(find, compare), start - 1);
    return static_cast<int>(at + 1);
}

// A match must end at or before start, not just begin there: for "abcabc", "bc" and start 5, the
// last allowed index is 3, so the match at index 4 is passed over and the result is 2.
int InStrRev(const QString &text, const QString &find, int start, Compare compare)
{
    if (start == 0 || start < -1)
        throw ArgumentError("Invalid procedure call: start");
    const int from = start == -1 ? static_cast<int>(text.size()) : start;
    if (from > text.size())
        return 0;
    if (find.isEmpty())
        return from;
    const qsizetype lastStart = from - find.size();
    // lastIndexOf would count a negative position from the end of the text, so a `find` that
    // cannot fit before start is answered here.
    if (lastStart < 0)
        return 0;
    const qsizetype at = folded(text, compare).lastIndexOf(folded(find, compare), lastStart);
    return static_cast<int>(at + 1);
}

QString Replace(const QString &text, const QString &find, const QString &with, int start, int count, Compare compare)
{
    requireStart(start);
    if (count < -1)
        throw ArgumentError("Invalid procedure call: count");
    const QString tail = start > text.size() ? QString() : text.mid(start - 1);
    // An empty `find` would match at pos again and again without moving it, and the loop below
    // would not end.
    if (find.isEmpty() || count == 0)
        return tail;
    const QString foldedTail = folded(tail, compare);
    const QString foldedFind = folded(find, compare);
    QString out;
    qsizetype pos = 0;
    int done = 0;
    while (count == -1 || done < count) {
        // Matches are looked up in the folded tail but the pieces between them come from the
        // original one, so they keep their case. pos moves past each match and inserted text is
        // not searched again. Replace("aXbX", "X", "-", 2) works on "XbX" and gives "-b-".
        const qsizetype at = foldedTail.indexOf(foldedFind, pos);
        if (at < 0)
            break;
        out += tail.mid(pos, at - pos);
        out += with;
        pos = at + find.size();
        ++done;
    }
    out += tail.mid(pos);
    return out;
}

// Orders by character code and not by the Turkish alphabet: "ç" comes after "z".
int StrComp(const QString &a, const QString &b, Compare compare)
{
    const int c = QString::compare(folded(a, compare), folded(b, compare), Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

QString Space(int count)
{
    requireNonNegative(count, "count");
    return QString(count, u' ');
}

QString StringOf(int count, QChar character)
{
    requireNonNegative(count, "count");
    return QString(count, character);
}

QString StrReverse(const QString &text)
{
    QString out = text;
    std::reverse(out.begin(), out.end());
    return out;
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        throw ArgumentError("Invalid procedure call: character code");
    return QString(cp1254::toUnicode(static_cast<unsigned char>(code)));
}

int Asc(const QString &text)
{
    if (text.isEmpty())
        throw ArgumentError("Invalid procedure call: empty text");
    const int b = cp1254::fromUnicode(text[0]);
    return b < 0 ? '?' : b;
}

// Negative codes are the runtime's signed 16-bit form of the upper half: -1 stands for 65535. AscW
// gives back the unsigned value.
QString ChrW(int code)
{
    if (code < -32768 || code > 65535)
        throw ArgumentError("Invalid procedure call: character code");
    return QString(QChar(static_cast<char16_t>(code < 0 ? code + 65536 : code)));
}

int AscW(const QString &text)
{
    if (text.isEmpty())
        throw ArgumentError("Invalid procedure call: empty text");
    return text[0].unicode();
}

QString Str(double value)
{
    QString text = NumberText(value);
    text.replace(u',', u'.');
    // NumberText already supplies the minus; zero gets the leading blank just as positive numbers
    // do.
    return value < 0 ? text : u' ' + text;
}

} // namespace vb
