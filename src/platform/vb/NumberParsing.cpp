/*
 * Reads numbers from text in two ways. ParseNumber wants the whole text to be one number and tells
 * failure apart from zero; LeadingNumber takes what it can from the front and gives 0 when there
 * is nothing. Both rewrite the Turkish notation as a plain string without grouping, which
 * fromPlain converts, and both pass texts starting with "&" to radixNumber. They differ on a
 * single group after a dot: "1.234" is 1234 to the first and 1.234 to the second.
 */
#include "platform/vb/NumberParsing.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace vb {

namespace {

// from_chars ignores the locale and expects "." before the decimals. It does not accept a leading
// "+", so the callers write only a minus.
double fromPlain(const std::string &plain)
{
    double v = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), v);
    return v;
}

// QChar::isDigit would also admit digits of other scripts, which do not survive the narrowing to
// char further down.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0);
}

// "&H1F" / "&O17": the digits after the prefix, as far as they go.
std::optional<double> radixNumber(const QString &body, bool wholeTextOnly)
{
    if (body.size() < 2 || body[0] != u'&')
        return std::nullopt;
    const QChar kind = body[1].toUpper();
    const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (base == 0)
        return std::nullopt;
    qint64 value = 0;
    int used = 0;
    for (int i = 2; i < body.size(); ++i) {
        const int digit = isAsciiDigit(body[i]) ? body[i].digitValue()
                          : (base == 16 && body[i].toUpper() >= u'A' && body[i].toUpper() <= u'F')
                              ? body[i].toUpper().unicode() - u'A' + 10
                              : -1;
        if (digit < 0 || digit >= base) {
            // The strict reading fails on a foreign character; the lenient one keeps what came
            // before, so "&H1FZ" gives 1 * 16 + 15 = 31.
            if (wholeTextOnly)
                return std::nullopt;
            break;
        }
        value = value * base + digit;
        // Leading zeros count too, because the written width decides the sign below: &HFFFF gives
        // 65535 - 65536 = -1, but &H0FFFF has five digits and stays 65535.
        ++used;
        if (used > 16)
            return std::nullopt;
    }
    if (used == 0)
        return wholeTextOnly ? std::nullopt : std::optional<double>(0.0);
    // Four-digit hex numbers are 16-bit integers to the runtime (&HFFFF = -1).
    if (base == 16 && used <= 4 && value > 0x7FFF)
        value -= 0x10000;
    else if (base == 16 && used <= 8 && used > 4 && value > 0x7FFFFFFF)
        value -= 0x100000000LL;
    return static_cast<double>(value);
}

} // namespace

std::optional<double> ParseNumber(const QString &text)
{
    QString s = text;
    while (!s.isEmpty() && isBlank(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    if (s.isEmpty())
        return std::nullopt;
    if (s.startsWith(u'&'))
        return radixNumber(s, true);

    // The order matters: "1.234" fits both of the last two patterns, so the grouped one must claim
    // it before dotDecimal reads a fraction. "1234.567" has too many digits before the dot for a
    // group and stays a decimal.
    static const QRegularExpression withComma(
        QStringLiteral(R"(^([+-]?)([0-9]{1,3}(?:\.[0-9]{3})+|[0-9]*),([0-9]*)(?:[eE]([+-]?[0-9]+))?$)"));
    static const QRegularExpression grouped(
        QStringLiteral(R"(^([+-]?)([0-9]{1,3}(?:\.[0-9]{3})+)(?:[eE]([+-]?[0-9]+))?$)"));
    static const QRegularExpression dotDecimal(
        QStringLiteral(R"(^([+-]?)([0-9]*)(?:\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?$)"));

    QString sign, integer, fraction, exponent;
    if (const auto m = withComma.match(s); m.hasMatch()) {
        sign = m.captured(1);
        integer = m.captured(2).remove(u'.');
        fraction = m.captured(3);
        exponent = m.captured(4);
    } else if (const auto g = grouped.match(s); g.hasMatch()) {
        sign = g.captured(1);
        integer = g.captured(2).remove(u'.');
        exponent = g.captured(3);
    } else if (const auto d = dotDecimal.match(s); d.hasMatch()) {
        sign = d.captured(1);
        integer = d.captured(2);
        fraction = d.captured(3);
        exponent = d.captured(4);
    } else {
        return std::nullopt;
    }
    // The patterns leave both digit runs optional, so ",", "+" and "E5" match and are turned away
    // here.
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // "-1.234,5" is written as "-1234.5", and ",5" gets a zero in front and becomes "0.5".
    std::string plain = (sign == u"-" ? "-" : "") + (integer.isEmpty() ? std::string("0") : integer.toStdString());
    if (!fraction.isEmpty())
        plain += "." + fraction.toStdString();
    if (!exponent.isEmpty())
        plain += "e" + exponent.toStdString();
    const double v = fromPlain(plain);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

double LeadingNumber(const QString &text)
{
    // Blanks anywhere are skipped, as the runtime's Val did ("1 2 3" = 123).
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (!isBlank(c))
            s.append(c);
    }
    if (s.startsWith(u'&'))
        return radixNumber(s, false).value_or(0.0);

    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    // The run of digits, dots and commas that may make up the number.
    int end = i;
    // The run may hold more separators than one number can; `consumed` later marks where the
    // number ends.
    while (end < s.size() && (isAsciiDigit(s[end]) || s[end] == u'.' || s[end] == u','))
        ++end;
    const QString run = s.mid(i, end - i);

    std::string integer, fraction;
    int consumed = 0; // characters of the run that belong to the number
    const int comma = run.indexOf(u',');
    if (comma >= 0) {
        // Turkish notation: dots before the comma group thousands, the comma
        // is the decimal separator, and the number ends at the next separator.
        for (int k = 0; k < comma; ++k) {
            // Dots are dropped without checking the groups, so "1.2,5" gives 12.5 here although
            // ParseNumber rejects it.
            if (isAsciiDigit(run[k]))
                integer.push_back(static_cast<char>(run[k].unicode()));
        }
        int k = comma + 1;
        while (k < run.size() && isAsciiDigit(run[k]))
            fraction.push_back(static_cast<char>(run[k++].unicode()));
        consumed = k;
    } else {
        // The lookahead refuses a last group of more than three digits: "1.234.567" is 1234567,
        // but "1.234.5678" fails the pattern and is read below as 1.234.
        static const QRegularExpression groupedRun(QStringLiteral(R"(^[0-9]{1,3}(?:\.[0-9]{3}){2,}(?![0-9]))"));
        const auto g = groupedRun.match(run);
        if (g.hasMatch()) {
            // Two or more groups of three after dots cannot be a decimal point.
            for (const QChar c : g.captured(0)) {
                if (isAsciiDigit(c))
                    integer.push_back(static_cast<char>(c.unicode()));
            }
            consumed = g.capturedLength(0);
        } else {
            int k = 0;
            while (k < run.size() && isAsciiDigit(run[k]))
                integer.push_back(static_cast<char>(run[k++].unicode()));
            if (k < run.size() && run[k] == u'.') {
                ++k;
                while (k < run.size() && isAsciiDigit(run[k]))
                    fraction.push_back(static_cast<char>(run[k++].unicode()));
            }
            consumed = k;
        }
    }
    // A text with no digit in its run, such as "abc" or "-", counts as 0.
    if (integer.empty() && fraction.empty())
        return 0.0;
    std::string plain = (negative ? "-" : "") + (integer.empty() ? std::string("0") : integer);
    if (!fraction.empty())
        plain += "." + fraction;
    // An exponent continues the number only right after its last digit.
    if (consumed == run.size()) {
        int k = i + consumed;
        if (k < s.size() && (s[k] == u'E' || s[k] == u'e' || s[k] == u'D' || s[k] == u'd')) {
            int j = k + 1;
            std::string exp;
            if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
                exp.push_back(static_cast<char>(s[j++].unicode()));
            const int digitsFrom = j;
            while (j < s.size() && isAsciiDigit(s[j]))
                exp.push_back(static_cast<char>(s[j++].unicode()));
            // The letter counts only with digits behind it: "12 EUR" loses its blank, finds no
            // digit after the E and stays 12.
            if (j > digitsFrom)
                plain += "e" + exp;
        }
    }
    const double v = fromPlain(plain);
    return std::isfinite(v) ? v : 0.0;
}

} // namespace vb
