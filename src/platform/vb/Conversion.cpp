/*
 * Converts loosely typed values to numbers, dates, Booleans and text by Visual Basic's rules. Most
 * conversions refuse Null first, then go through two shared helpers: numberOf, which gives a
 * number or nothing, and dateOf, which brings the three date types to one. The whole-number
 * conversions build on CDbl and add rounding and a range check. Failures surface as
 * ConversionError, while the Is functions answer false and CStr turns Null into empty text.
 */
#include "platform/vb/Conversion.h"

#include "platform/vb/DateFunctions.h"
#include "platform/vb/DateParsing.h"
#include "platform/vb/Math.h"
#include "platform/vb/NumberParsing.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/TurkishCase.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <limits>

namespace vb {

namespace {

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// "dd.MM.yyyy" and "HH:mm:ss", written digit by digit: a grid writes a date in every row, and a format read anew
// for each costs more than the reading of the row. A year outside four digits takes the general way.
void putDigits(char16_t *&out, int value, int width)
{
    // Filled from the right, with zeros in front: 7 in width 2 gives "07". Digits beyond the width
    // are dropped, so callers must pass a value that fits; the pointer is the caller's own and
    // ends just past the digits.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char16_t(u'0' + value % 10);
    out += width;
}

QString dayText(const QDate &day)
{
    if (day.year() < 1 || day.year() > 9999)
        return day.toString(QStringLiteral("dd.MM.yyyy"));
    char16_t text[10];
    char16_t *out = text;
    putDigits(out, day.day(), 2);
    *out++ = u'.';
    putDigits(out, day.month(), 2);
    *out++ = u'.';
    putDigits(out, day.year(), 4);
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

// Needs a valid time, as an invalid QTime reports -1 for its parts. CStr ensures this by treating
// an invalid time as midnight before it gets here.
QString clockText(const QTime &time)
{
    char16_t text[8];
    char16_t *out = text;
    putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    *out++ = u':';
    putDigits(out, time.second(), 2);
    return QString(reinterpret_cast<const QChar *>(text), 8);
}

bool isDateType(const QVariant &value)
{
    const int t = value.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// Fills in the half that is missing: a date alone starts at midnight, and a time alone falls on
// 30.12.1899, the day zero that CStr looks for. Other types rely on QVariant's own conversion, so
// callers check isDateType first.
QDateTime dateOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    default:
        return value.toDateTime();
    }
}

// Gives nothing, and does not throw, for text that is no number and for types not listed;
// IsNumeric and CDate depend on that. Dates come out as their serial number.
std::optional<double> numberOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is -1 to the runtime.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toDouble();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return DateToSerial(dateOf(value));
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return ParseNumber(value.toString());
    default:
        return std::nullopt;
    }
}

} // namespace

double Val(const QString &text)
{
    return LeadingNumber(text);
}

bool IsNumeric(const QVariant &value)
{
    // Dates are turned away here because numberOf would accept them: CDbl converts a date, yet
    // IsNumeric says false for it.
    if (isNull(value) || isDateType(value))
        return false;
    return numberOf(value).has_value();
}

double CDbl(const QVariant &value)
{
    if (isNull(value))
        throw ConversionError("Invalid use of Null");
    if (const auto n = numberOf(value))
        return *n;
    throw ConversionError("Type mismatch: \"" + value.toString().toStdString() + "\" is not a number");
}

QDateTime CDate(const QVariant &value)
{
    if (isNull(value))
        throw ConversionError("Invalid use of Null");
    if (isDateType(value)) {
        const QDateTime d = dateOf(value);
        if (d.isValid())
            return d;
    } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        // Text is only parsed as a date. If that fails it goes straight to the error below, and is
        // not tried as a serial number the way a numeric value is.
        if (const auto d = ParseDate(value.toString()))
            return *d;
    } else if (const auto n = numberOf(value)) {
        try {
            // A serial number outside the range of dates is caught here, so the caller sees the
            // same ConversionError as for any other value that is not a date.
            return SerialToDate(*n);
        } catch (const DateError &) {
        }
    }
    throw ConversionError("Type mismatch: \"" + value.toString().toStdString() + "\" is not a date");
}

bool IsDate(const QVariant &value)
{
    if (isNull(value))
        return false;
    if (isDateType(value))
        return dateOf(value).isValid();
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return ParseDate(value.toString()).has_value();
    // Numbers answer false even though CDate would convert many of them from serials.
    return false;
}

namespace {
double wholeInRange(const QVariant &value, double low, double high)
{
    // Rounding comes before the range check, so 32767.4 still fits CInt as 32767 while 32768
    // overflows.
    const double n = Round(CDbl(value), 0);
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
    // too. The callers' casts rely on this, as casting a double outside the target's range is
    // undefined.
    if (!(n >= low && n <= high))
        throw ConversionError("Overflow: " + value.toString().toStdString());
    return n;
}
} // namespace

int CInt(const QVariant &value)
{
    return static_cast<int>(wholeInRange(value, -32768, 32767));
}

qint32 CLng(const QVariant &value)
{
    return static_cast<qint32>(
        wholeInRange(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

float CSng(const QVariant &value)
{
    const double n = CDbl(value);
    // Only magnitude is checked: a value too small for a float loses precision or becomes zero
    // without an error.
    if (std::fabs(n) > std::numeric_limits<float>::max())
        throw ConversionError("Overflow: " + value.toString().toStdString());
    return static_cast<float>(n);
}

bool CBool(const QVariant &value)
{
    if (isNull(value))
        throw ConversionError("Invalid use of Null");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        // Case and outer spaces do not matter, so " TRUE " is true. Text other than these four
        // words falls through to CDbl, where "0" is false, "2" is true and text that is no number
        // throws.
        const QString text = LCase(value.toString().trimmed());
        if (text == u"true" || text == u"doğru")
            return true;
        if (text == u"false" || text == u"yanlış")
            return false;
    }
    // Has to stand before the CDbl call, which would take the date's serial number and make nearly
    // every date true.
    if (isDateType(value))
        throw ConversionError("Type mismatch: a date is not a Boolean");
    return CDbl(value) != 0;
}

QString CStr(const QVariant &value)
{
    // A database Null reads as an empty text, which is what every caller that
    // shows a field in a box wants.
    if (isNull(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        // Signed and unsigned integers are widened separately, so that the largest unsigned 64-bit
        // values do not come out negative.
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
        return NumberText(value.toDouble());
    case QMetaType::Float:
        // Single-precision values show their 7 meaningful digits.
        return NumberText(value.toDouble(), 7);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        const QDateTime d = dateOf(value);
        const bool dayZero = d.date() == QDate(1899, 12, 30);
        // Decides whether the clock is written at all: 5 March 2024 at midnight gives
        // "05.03.2024", at half past two in the afternoon "05.03.2024 14:30:00". The same hour on
        // day zero gives "14:30:00" alone.
        const bool midnight = !d.time().isValid() || d.time() == QTime(0, 0);
        // A value on day zero is a time of day, midnight included: the clock
        // read at 00:00:00 writes "00:00:00", never the date 30.12.1899.
        if (dayZero)
            return midnight ? QStringLiteral("00:00:00") : clockText(d.time());
        const QString date = dayText(d.date());
        return midnight ? date : date + u' ' + clockText(d.time());
    }
    default:
        return value.toString();
    }
}

} // namespace vb
