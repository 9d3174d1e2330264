#include "core/base/AmountHelpers.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/DecimalText.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TurkishCase.h"
#include "platform/vb/TurkishLocale.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace core {

namespace {

// ---------------------------------------------------------------- CalcAmount

// The text an operand shows. Null (an empty database field) reads as empty and
// so counts as 0, rather than failing on the text functions below.
QString operandText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return vb::CStr(value);
}

// The number part, and "0" for anything that is no number.
QString cleanOperand(const QString &text)
{
    const QString s = AmountText(text);
    if (s.isEmpty() || s == QStringLiteral(",") || !vb::IsNumeric(s))
        return QStringLiteral("0");
    return s;
}

// The operand as the amount format shows it: at most six decimals, halves
// away from zero.
double operandValue(const QString &cleaned)
{
    return vb::CDbl(vb::Format(vb::CDbl(cleaned), QStringLiteral("##0.00####")));
}

// Whole thousandths towards minus infinity. The cut is made on the digits the
// quotient shows, so 0,3 / 0,1 gives 3 and not 2,999 from the binary value
// just below 3.
double cutToThousandths(double x)
{
    return std::floor(vb::DecimalText::fromDouble(x).scaled(3).toDouble()) / 1000.0;
}

// Plain decimal text, never in exponent form, so that the result reads back
// into a box and into CalcAmount as the same number.
QString plainAmountText(double x)
{
    const vb::DecimalText d = vb::DecimalText::fromDouble(x).rounded(6, vb::DecimalText::Tie::ToEven);
    QString out = QString::fromStdString(d.toPlain());
    out.replace(u'.', vb::turkish::decimalSeparator);
    return out;
}

QString calculate(int op, const QString &a, const QString &b)
{
    const double x = operandValue(a);
    const double y = operandValue(b);
    double result = 0.0;
    switch (op) {
    case AmountDifference:
        result = x - y;
        break;
    case AmountSum:
        result = x + y;
        break;
    case AmountProduct:
        result = x * y;
        break;
    case AmountQuotient:
        if (y != 0.0) {
            result = x / y;
            if (x < 1.0)
                result = cutToThousandths(result);
        }
        break;
    default:
        break;
    }
    if (!std::isfinite(result))
        throw std::overflow_error("Overflow");
    return plainAmountText(result);
}

// ------------------------------------------------------------- AmountInWords

// Index 0 is zero, 1..9 the digits, 10..18 the tens (ten to ninety).
const std::array<QString, 19> &numberWords()
{
    static const std::array<QString, 19> words = {
        QStringLiteral("Sıfır"),  QStringLiteral("bir"),    QStringLiteral("iki"),    QStringLiteral("üç"),
        QStringLiteral("dört"),   QStringLiteral("beş"),    QStringLiteral("altı"),   QStringLiteral("yedi"),
        QStringLiteral("sekiz"),  QStringLiteral("dokuz"),  QStringLiteral("on"),     QStringLiteral("yirmi"),
        QStringLiteral("otuz"),   QStringLiteral("kırk"),   QStringLiteral("elli"),   QStringLiteral("altmış"),
        QStringLiteral("yetmiş"), QStringLiteral("seksen"), QStringLiteral("doksan"),
    };
    return words;
}

// A blank, a sign or anything else that is no digit counts as 0.
int digitValue(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

struct DigitGroup
{
    int hundreds = 0;
    int tens = 0;
    int units = 0;

    int value() const { return hundreds * 100 + tens * 10 + units; }
};

DigitGroup groupAt(const QString &nine, int first)
{
    return {digitValue(nine[first]), digitValue(nine[first + 1]), digitValue(nine[first + 2])};
}

// A number is written with its kuruş, never in exponent form ("1E-07"),
// whose letters and signs would read as misplaced digits.
QString amountText(const QVariant &amount)
{
    if (!amount.isValid() || amount.isNull())
        return QString();
    if (amount.typeId() == QMetaType::QString)
        return amount.toString();
    return vb::Format(amount, QStringLiteral("0.00"));
}

// Hundreds, tens and units of one group. One hundred is "yüz" alone, not
// "biryüz"; `hundredWord` lets the millions group start with a capital.
QString groupWords(const DigitGroup &g, const QString &hundredWord, bool omitSingleUnit)
{
    const auto &words = numberWords();
    QString out;
    if (g.hundreds > 0)
        out += g.hundreds == 1 ? hundredWord : words[g.hundreds] + QStringLiteral("yüz");
    if (g.tens > 0)
        out += words[g.tens + 9];
    if (g.units > 0 && !(omitSingleUnit && g.value() == 1))
        out += words[g.units];
    return out;
}

QString withCapital(const QString &text)
{
    if (text.isEmpty())
        return text;
    return vb::UCaseChar(text[0]) + text.mid(1);
}

} // namespace

QString AmountText(const QString &text)
{
    QString s = vb::UCase(text);
    s.remove(QStringLiteral("TL"));
    s.remove(QStringLiteral("KG"));
    return vb::Trim(s);
}

std::optional<double> AmountOf(const QString &text)
{
    const QString number = AmountText(text);
    if (!vb::IsNumeric(number))
        return std::nullopt;
    return vb::CDbl(number);
}

QString CalcAmount(int op, QString &a, QString &b)
{
    a = cleanOperand(a);
    b = cleanOperand(b);
    return calculate(op, a, b);
}

QString CalcAmount(int op, QVariant &a, QVariant &b)
{
    const QString cleanA = cleanOperand(operandText(a));
    const QString cleanB = cleanOperand(operandText(b));
    a = cleanA;
    b = cleanB;
    return calculate(op, cleanA, cleanB);
}

QString CalcAmount(int op, const QVariant &a, const QVariant &b)
{
    return calculate(op, cleanOperand(operandText(a)), cleanOperand(operandText(b)));
}

QString AmountInWords(const QVariant &amount)
{
    QString s = amountText(amount);
    s.remove(vb::turkish::groupSeparator);
    s.replace(vb::turkish::decimalSeparator, u'.');

    // Kuruş: the first two characters after the point, a lone one being the
    // tens. Digits beyond are ignored, and so is a kuruş part whose first two
    // digits are zero ("5,001" reads as five lira).
    QString kurus;
    const qsizetype point = s.indexOf(u'.');
    if (point >= 0) {
        kurus = s.mid(point + 1);
        s.truncate(point);
    }
    // Blanks around the lira part would shift its digits out of their places.
    s = vb::Trim(s);
    if (s.size() > 9)
        throw vb::ArgumentError("Invalid procedure call: an amount in words has at most nine integer digits");
    const QString nine = s.rightJustified(9, u' ');

    const auto &words = numberWords();
    QString out;
    const DigitGroup millions = groupAt(nine, 0);
    out += groupWords(millions, QStringLiteral("Yüz"), false);
    if (millions.value() > 0)
        out += QStringLiteral("milyon");
    const DigitGroup thousands = groupAt(nine, 3);
    // One thousand reads "bin", not "birbin".
    out += groupWords(thousands, QStringLiteral("yüz"), true);
    if (thousands.value() > 0)
        out += QStringLiteral("bin");
    out += groupWords(groupAt(nine, 6), QStringLiteral("yüz"), false);

    const int kurusTens = kurus.size() > 0 ? digitValue(kurus[0]) : 0;
    const int kurusUnits = kurus.size() > 1 ? digitValue(kurus[1]) : 0;
    const bool hasKurus = kurusTens > 0 || kurusUnits > 0;

    if (out.isEmpty()) {
        if (!hasKurus)
            return QStringLiteral("Sıfır TL. ");
    } else {
        out = withCapital(out) + QStringLiteral(" TL. ");
    }
    if (hasKurus) {
        QString kurusWords;
        if (kurusTens > 0)
            kurusWords += words[kurusTens + 9];
        if (kurusUnits > 0)
            kurusWords += words[kurusUnits];
        out += withCapital(kurusWords) + QStringLiteral(" Kr.");
    }
    return out;
}

} // namespace core
