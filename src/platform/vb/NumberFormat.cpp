/*
 * Turns a double into text by a named or custom format. FormatNumber answers the word formats
 * directly, maps other names to a pattern, picks the section by the value's sign and hands
 * formatSection a magnitude. There parse sorts the section into integer, fraction and exponent
 * tokens, the number is scaled and rounded as decimal digits, and the fill functions lay those
 * digits into the placeholders. Scaling must come before rounding, and rounding before the minus
 * is decided, because each step works on the digits the last one left.
 */
#include "platform/vb/NumberFormat.h"

#include "platform/vb/DecimalText.h"
#include "platform/vb/FormatToken.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/TurkishCase.h"
#include "platform/vb/TurkishLocale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vb {

namespace {

struct Token
{
    enum Kind { Zero, Hash, Point, Literal, Percent, Exponent } kind;
    QString text; // Literal: its text; Exponent: "+" or "-"
};

// A custom pattern section taken apart once.
struct Pattern
{
    std::vector<Token> integerPart; // before the decimal point
    bool hasPoint = false;
    std::vector<Token> fractionPart; // after it, up to an exponent
    bool hasExponent = false;
    bool exponentAlwaysSigned = false;
    std::vector<Token> exponentPart; // placeholders and literals after E
    bool grouping = false;
    // Each unit divides the value by 1000; "0,," has two.
    int thousandsScale = 0;
    int percents = 0;

    // Digit placeholders among the tokens.
    static int count(const std::vector<Token> &tokens)
    {
        return static_cast<int>(std::count_if(tokens.begin(), tokens.end(), [](const Token &t) {
            return t.kind == Token::Zero || t.kind == Token::Hash;
        }));
    }
};

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

// Walks the section once, with `part` pointing at the token list being filled; it moves from
// integer to fraction or exponent and never back. A second point, or a comma after the integer
// part, becomes a literal.
Pattern parse(const QString &section)
{
    Pattern p;
    std::vector<Token> *part = &p.integerPart;
    int pendingCommas = 0; // commas seen since the last integer placeholder
    for (int i = 0; i < section.size();) {
        QString literal;
        if (const int n = ReadFormatLiteral(section, i, literal)) {
            part->push_back({Token::Literal, literal});
            i += n;
            continue;
        }
        const QChar c = section[i];
        if (isPlaceholder(c)) {
            // What follows a comma decides its meaning: another integer placeholder makes it
            // grouping ("#,##0"), while the point, an exponent or the end makes it a division by
            // 1000 ("0,," prints 1234567 as 1).
            if (part == &p.integerPart && pendingCommas > 0)
                p.grouping = true;
            pendingCommas = 0;
            part->push_back({c == u'0' ? Token::Zero : Token::Hash, QString()});
        } else if (c == u',' && part == &p.integerPart) {
            // A comma ahead of the first placeholder is dropped: it neither groups nor scales.
            if (Pattern::count(p.integerPart) > 0)
                ++pendingCommas;
        } else if (c == u'.' && !p.hasPoint && part == &p.integerPart) {
            p.thousandsScale += pendingCommas;
            pendingCommas = 0;
            p.hasPoint = true;
            part = &p.fractionPart;
        } else if (c == u'%') {
            ++p.percents;
            part->push_back({Token::Percent, QStringLiteral("%")});
        } else if ((c == u'E' || c == u'e') && !p.hasExponent && i + 1 < section.size()
                   && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            p.thousandsScale += part == &p.integerPart ? pendingCommas : 0;
            pendingCommas = 0;
            p.hasExponent = true;
            p.exponentAlwaysSigned = section[i + 1] == u'+';
            part = &p.exponentPart;
            ++i;
        } else {
            part->push_back({Token::Literal, QString(c)});
        }
        ++i;
    }
    if (part == &p.integerPart)
        p.thousandsScale += pendingCommas;
    return p;
}

// Places the digits of `digits` into the integer placeholders, right to left;
// the leftmost placeholder takes whatever is left over.
QString fillInteger(const std::vector<Token> &tokens, std::string digits, bool grouping)
{
    const int placeholders = Pattern::count(tokens);
    // Width forced by "0": counted from the first "0" to the last placeholder.
    int forced = 0;
    int seen = 0;
    // In "#,##0" the first "0" is the last of four placeholders, so one digit is forced; "#" alone
    // forces none, and a zero then prints no digit.
    for (const Token &t : tokens) {
        if (t.kind == Token::Zero || t.kind == Token::Hash) {
            ++seen;
            if (t.kind == Token::Zero && forced == 0)
                forced = placeholders - seen + 1;
        }
    }
    if (static_cast<int>(digits.size()) < forced)
        digits.insert(0, static_cast<size_t>(forced) - digits.size(), '0');

    // Built backwards so that groups of three count from the units: 1234567 in "#,##0" is
    // collected as "765.432.1" and turned round at the end. Literals go in reversed for the same
    // reason.
    QString reversed;
    int emitted = 0;
    int remainingPlaceholders = placeholders;
    const auto emitDigit = [&](char d) {
        if (grouping && emitted > 0 && emitted % 3 == 0)
            reversed += turkish::groupSeparator;
        reversed += QChar(d);
        ++emitted;
    };
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        if (it->kind == Token::Zero || it->kind == Token::Hash) {
            --remainingPlaceholders;
            if (remainingPlaceholders == 0) {
                while (!digits.empty()) {
                    emitDigit(digits.back());
                    digits.pop_back();
                }
            } else if (!digits.empty()) {
                emitDigit(digits.back());
                digits.pop_back();
            }
        } else {
            QString text = it->text;
            std::reverse(text.begin(), text.end());
            reversed += text;
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString fillFraction(const std::vector<Token> &tokens, const std::string &digits)
{
    QString out;
    size_t next = 0;
    // A placeholder past the last digit prints nothing; the zeros that "0" demands were already
    // appended by formatSection.
    for (const Token &t : tokens) {
        if (t.kind == Token::Zero || t.kind == Token::Hash) {
            if (next < digits.size())
                out += QChar(digits[next]);
            ++next;
        } else {
            out += t.text;
        }
    }
    return out;
}

QString formatSection(double magnitude, const QString &section, bool withMinus)
{
    const Pattern p = parse(section);
    // Percent signs and scaling commas shift the decimal point instead of multiplying the double,
    // which adds no binary error before rounding: 0.125 under "0.0%" becomes 12.5.
    DecimalText d = DecimalText::fromDouble(magnitude).scaled(2 * p.percents - 3 * p.thousandsScale);

    int exponent = 0;
    // The mantissa fills the integer placeholders: 12345 under "##0.0E+0" has exponent 4 and three
    // places, so the printed exponent is 4 - 2 = 2 and 123.45 is shown as "123,5E+2". Zero has no
    // first digit and keeps exponent 0.
    if (p.hasExponent && !d.isZero()) {
        const int integerPlaces = std::max(1, Pattern::count(p.integerPart));
        exponent = d.exponent() - (integerPlaces - 1);
        d = d.scaled(-exponent);
    }
    const int fractionMax = Pattern::count(p.fractionPart);
    int fractionMin = 0;
    // The last "0" sets the minimum, and a "#" before it counts too: "0.0#0" shows at least three
    // decimals.
    for (int i = 0, seen = 0; i < static_cast<int>(p.fractionPart.size()); ++i) {
        const auto kind = p.fractionPart[static_cast<size_t>(i)].kind;
        if (kind == Token::Zero || kind == Token::Hash) {
            ++seen;
            if (kind == Token::Zero)
                fractionMin = seen;
        }
    }
    d = d.rounded(fractionMax, DecimalText::Tie::AwayFromZero);
    if (p.hasExponent && !d.isZero()) {
        // Rounding may carry into a new digit (9,996 -> 10,00): renormalise.
        const int integerPlaces = std::max(1, Pattern::count(p.integerPart));
        if (static_cast<int>(d.integerDigits().size()) > integerPlaces) {
            // A carry leaves a 1 followed by zeros, so moving the point and rounding again loses
            // nothing.
            d = d.scaled(-1).rounded(fractionMax, DecimalText::Tie::AwayFromZero);
            ++exponent;
        }
    }
    std::string fraction = d.fractionDigits();
    if (static_cast<int>(fraction.size()) < fractionMin)
        fraction.append(static_cast<size_t>(fractionMin) - fraction.size(), '0');

    // Tested after rounding: -0.004 under "0.00" has no digits left and loses its minus.
    QString out = withMinus && !d.isZero() ? QStringLiteral("-") : QString();
    out += fillInteger(p.integerPart, d.integerDigits(), p.grouping);
    if (p.hasPoint)
        out += turkish::decimalSeparator;
    out += fillFraction(p.fractionPart, fraction);
    if (p.hasExponent) {
        out += QStringLiteral("E");
        if (exponent < 0)
            out += u'-';
        else if (p.exponentAlwaysSigned)
            out += u'+';
        // The integer filler pads the exponent, 4 to "04" under "00", and prints a longer one in
        // full.
        out += fillInteger(p.exponentPart, std::to_string(std::abs(exponent)), false);
    }
    return out;
}

// An empty result tells the callers that the text is not a name with a pattern behind it.
QString namedFormat(const QString &name)
{
    const QString key = LCase(name.trimmed());
    if (key == u"fixed")
        return QStringLiteral("0.00");
    if (key == u"standard")
        return QStringLiteral("#,##0.00");
    if (key == u"percent")
        return QStringLiteral("0.00%");
    if (key == u"scientific")
        return QStringLiteral("0.00E+00");
    if (key == u"currency")
        return QStringLiteral("#,##0.00 \"TL\"");
    return QString();
}

} // namespace

bool IsNumberFormat(const QString &format)
{
    const QString key = LCase(format.trimmed());
    if (key == u"general number" || key == u"yes/no" || key == u"true/false" || key == u"on/off"
        || !namedFormat(format).isEmpty())
        return true;
    for (int i = 0; i < format.size();) {
        QString literal;
        // Literals are skipped whole, so a quoted or escaped "0" does not make a text a number
        // format.
        if (const int n = ReadFormatLiteral(format, i, literal)) {
            i += n;
            continue;
        }
        if (isPlaceholder(format[i]))
            return true;
        ++i;
    }
    return false;
}

QString FormatNumber(double value, const QString &format)
{
    const QString key = LCase(format.trimmed());
    if (format.isEmpty() || key == u"general number")
        return NumberText(value);
    if (key == u"yes/no")
        return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (key == u"true/false")
        return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (key == u"on/off")
        return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    // Infinity and NaN have no digits to place, so they bypass the patterns; the word formats
    // above have already treated them as non-zero.
    if (!std::isfinite(value))
        return NumberText(value);

    const QString named = namedFormat(format);
    const QStringList sections = SplitFormatSections(named.isEmpty() ? format : named);
    // An empty section falls back to the first one. The choice is made before rounding, so 0.001
    // does not use the zero section even where it prints as "0,00".
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0, sections[2], false);
    // The negative section gets the magnitude without a minus, since it shows the sign its own
    // way: -5 under "0;(0)" prints "(5)".
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(-value, sections[1], false);
    // A value that rounds to zero prints without a sign: "-0,00" on a receipt
    // reads as a fault.
    return formatSection(std::fabs(value), sections[0], value < 0);
}

} // namespace vb
