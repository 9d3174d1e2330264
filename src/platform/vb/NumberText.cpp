#include "platform/vb/NumberText.h"

#include "platform/vb/DecimalText.h"
#include "platform/vb/TurkishLocale.h"

#include <cmath>

namespace vb {

QString NumberText(double value, int significantDigits)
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
