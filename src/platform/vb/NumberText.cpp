#include "platform/vb/NumberText.h"

#include "platform/vb/DecimalText.h"
#include "platform/vb/TurkishLocale.h"

#include <charconv>
#include <cmath>

namespace vb {

namespace {

// The plain form (no exponent) of a finite, non-zero value, written from the same correctly rounded digits as the
// general form below but without building them up piece by piece: a grid shows a number in every row. Empty when
// the value needs an exponent.
QString plainNumberText(double value, int significantDigits)
{
    char digits[64];
    const int precision = std::max(1, significantDigits) - 1;
    const auto written = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::scientific,
                                       precision);
    if (written.ec != std::errc())
        return {};
    // "d.ddde+XX": the mantissa's digits without the point, then the exponent.
    char mantissa[64];
    int count = 0;
    const char *at = digits;
    for (; at < written.ptr && *at != 'e'; ++at)
        if (*at != '.')
            mantissa[count++] = *at;
    int exponent = 0;
    if (at == written.ptr || std::from_chars(at + (at[1] == '+' ? 2 : 1), written.ptr, exponent).ec != std::errc())
        return {};
    if (exponent >= significantDigits || exponent < -4)
        return {};
    const int pointAt = exponent + 1; // the point sits after this many digits
    int used = count;                 // the fraction's trailing zeros are dropped, the integer's kept
    while (used > std::max(pointAt, 0) && mantissa[used - 1] == '0')
        --used;
    char16_t out[96];
    int n = 0;
    if (value < 0)
        out[n++] = u'-';
    if (pointAt <= 0) {
        out[n++] = u'0';
        if (used > 0) {
            out[n++] = turkish::decimalSeparator.unicode();
            for (int i = 0; i < -pointAt; ++i)
                out[n++] = u'0';
        }
        for (int i = 0; i < used; ++i)
            out[n++] = char16_t(mantissa[i]);
    } else {
        for (int i = 0; i < pointAt; ++i)
            out[n++] = i < count ? char16_t(mantissa[i]) : u'0';
        if (used > pointAt)
            out[n++] = turkish::decimalSeparator.unicode();
        for (int i = pointAt; i < used; ++i)
            out[n++] = char16_t(mantissa[i]);
    }
    return QString(reinterpret_cast<const QChar *>(out), n);
}

} // namespace

QString NumberText(double value, int significantDigits)
{
    if (std::isfinite(value) && value != 0.0 && significantDigits > 0 && significantDigits <= 17) {
        QString plain = plainNumberText(value, significantDigits);
        if (!plain.isEmpty())
            return plain;
    }
    return NumberTextByDecimals(value, significantDigits);
}

QString NumberTextByDecimals(double value, int significantDigits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    const DecimalText d = DecimalText::fromDouble(value, significantDigits);
    if (d.isZero())
        return QStringLiteral("0");
    const int exp = d.exponent();
    QString out = d.negative() ? QStringLiteral("-") : QString();
    if (exp >= significantDigits || exp < -4) {
        const DecimalText m = d.scaled(-exp).withNegative(false);
        out += QString::fromStdString(m.integerDigits());
        if (!m.fractionDigits().empty())
            out += turkish::decimalSeparator + QString::fromStdString(m.fractionDigits());
        out += exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QString::number(std::abs(exp)).rightJustified(2, u'0');
        return out;
    }
    out += d.integerDigits().empty() ? QStringLiteral("0") : QString::fromStdString(d.integerDigits());
    if (!d.fractionDigits().empty())
        out += turkish::decimalSeparator + QString::fromStdString(d.fractionDigits());
    return out;
}

} // namespace vb
