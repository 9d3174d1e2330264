#include "platform/vb/Format.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/DateFormat.h"
#include "platform/vb/DateFunctions.h"
#include "platform/vb/DateParsing.h"
#include "platform/vb/DecimalText.h"
#include "platform/vb/FormatToken.h"
#include "platform/vb/NumberFormat.h"
#include "platform/vb/NumberParsing.h"

namespace vb {

namespace {

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool isDateValue(const QVariant &value)
{
    const int t = value.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

bool isText(const QVariant &value)
{
    const int t = value.typeId();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

// A format with both digit placeholders and date letters ("yyyy 00:00:00",
// "0 \"gün\"") is read the way the value's own type suggests.
QString formatNumberValue(double number, const QString &format)
{
    if (!IsNumberFormat(format) && IsDateFormat(format)) {
        try {
            return FormatDate(SerialToDate(number), format);
        } catch (const DateError &) {
        }
    }
    return FormatNumber(number, format);
}

QString formatDateValue(const QDateTime &moment, const QString &format)
{
    if (IsNumberFormat(format) && !IsDateFormat(format))
        return FormatNumber(DateToSerial(moment), format);
    return FormatDate(moment, format);
}

// A section printed as it stands, with quotes and escapes taken away.
QString literalText(const QString &section)
{
    QString out;
    for (int i = 0; i < section.size();) {
        QString literal;
        if (const int n = ReadFormatLiteral(section, i, literal)) {
            out += literal;
            i += n;
        } else {
            out += section[i++];
        }
    }
    return out;
}

} // namespace

QString Format(const QVariant &value, const QString &format)
{
    if (isNull(value)) {
        // The fourth section of a number format is the text for Null.
        const QStringList sections = SplitFormatSections(format);
        return sections.size() >= 4 ? literalText(sections[3]) : QString();
    }
    if (format.isEmpty())
        return CStr(value);
    if (isDateValue(value))
        return formatDateValue(CDate(value), format);
    if (isText(value)) {
        // The runtime converts a text that reads as a number or a date first;
        // any other text comes back as it is.
        const QString text = value.toString();
        if (const auto n = ParseNumber(text))
            return formatNumberValue(*n, format);
        if (IsDateFormat(format)) {
            if (const auto d = ParseDate(text))
                return FormatDate(*d, format);
        }
        return text;
    }
    if (value.typeId() == QMetaType::Float) {
        // A single-precision value means its 7 digits, not the binary tail
        // that widening to double shows (0.1f is 0.100000001490116...).
        return formatNumberValue(DecimalText::fromDouble(value.toDouble(), 7).toDouble(), format);
    }
    if (IsNumeric(value))
        return formatNumberValue(CDbl(value), format);
    return CStr(value);
}

} // namespace vb
