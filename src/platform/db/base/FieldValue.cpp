/*
 * Converts values between the form the engine stores and the form the program reads, guided by the
 * column's type. toStorage and parameterStorage prepare values for writing, and fromStorage turns
 * them back. Both directions share one text form for dates, written by storedDateTime and read by
 * datePartsOf. Reading is lenient, handing back as stored a text that does not fit its column's
 * type, while toStorage lets the conversion error through. Null is dealt with before any
 * conversion.
 */
#include "platform/db/base/FieldValue.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Math.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace db {

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Bool is left out on purpose: it is stored as -1 or 0 and has its own branch wherever numbers are
// converted. Char here is an 8-bit integer; QChar counts as text.
bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isTextType(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray
           || value.typeId() == QMetaType::QChar;
}

// The number a value stands for; texts go through the Turkish number reading, which throws on non-numbers.
double toNumber(const QVariant &value)
{
    // Tested first because QVariant's own conversion would make true 1, not -1.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isNumberType(value))
        return value.toDouble();
    return vb::CDbl(value);
}

// storedDateParts checks digits and separators only, so "2024-02-31 10:00:00" passes it and is
// refused here by the validity of the day.
QDateTime parseStoredForm(const QString &text)
{
    int parts[6];
    if (!storedDateParts(text, parts))
        return {};
    const QDate day(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time);
}

// Tries the exact stored form first, as it is the cheapest to read, then looser ones. "2024-03-05"
// has no time and becomes the start of that day; "2024-03-05T10:20:30" is left for the ISO
// reading. An invalid result means that no form fitted.
QDateTime parseStoredDateTime(const QString &text)
{
    QDateTime moment = parseStoredForm(text);
    if (moment.isValid())
        return moment;
    moment = QDateTime::fromString(text, kDateTimeFormat);
    if (moment.isValid())
        return moment;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid())
        return day.startOfDay();
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

// Case and extra spaces do not matter, so "real  currency" is Currency. The whole text must match:
// "VARCHAR(20)" is Other.
FieldType fieldTypeFromDeclared(const QString &declaredType)
{
    const QString t = declaredType.simplified().toUpper();
    if (t == QLatin1String("REAL CURRENCY"))
        return FieldType::Currency;
    if (t == QLatin1String("TEXT"))
        return FieldType::Text;
    if (t == QLatin1String("REAL"))
        return FieldType::Real;
    if (t == QLatin1String("INTEGER"))
        return FieldType::Integer;
    if (t == QLatin1String("BOOLEAN"))
        return FieldType::Boolean;
    if (t == QLatin1String("DATETIME"))
        return FieldType::DateTime;
    return FieldType::Other;
}

double currencyStorage(double amount)
{
    return vb::Round(amount, kCurrencyDecimals);
}

bool isNumberOrDate(FieldType type)
{
    return type != FieldType::Text && type != FieldType::Other;
}

bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

namespace {

// Over the characters of a text (QStringView) or the bytes of its UTF-8 (QByteArrayView): the form is all ASCII, so
// a text of other characters fails on them either way.
template <typename View>
bool datePartsOf(View text, int parts[6])
{
    const auto at = [&text](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<View, QStringView>)
            return text[i].unicode();
        else
            return char16_t(uchar(text[i]));
    };
    // The length is tested first, which keeps every index below inside the text: 14 digits and 5
    // separators make 19.
    if (text.size() != 19 || at(4) != u'-' || at(7) != u'-' || at(10) != u' ' || at(13) != u':' || at(16) != u':')
        return false;
    // Where each part starts and how long it is: in "2024-03-05 14:07:09" the hour is the 2 digits
    // from position 11.
    static constexpr int kFrom[6] = {0, 5, 8, 11, 14, 17};
    static constexpr int kLength[6] = {4, 2, 2, 2, 2, 2};
    for (int p = 0; p < 6; ++p) {
        int value = 0;
        for (int i = kFrom[p]; i < kFrom[p] + kLength[p]; ++i) {
            const char16_t c = at(i);
            // The parts before the bad character are already filled in by now, so the array means
            // nothing after false.
            if (c < u'0' || c > u'9')
                return false;
            // "2024" builds up as 2, 20, 202, 2024.
            value = value * 10 + (c - u'0');
        }
        parts[p] = value;
    }
    return true;
}

} // namespace

bool storedDateParts(QStringView text, int parts[6])
{
    return datePartsOf(text, parts);
}

bool storedDateParts(QByteArrayView utf8, int parts[6])
{
    return datePartsOf(utf8, parts);
}

QString storedDateTime(const QDateTime &moment)
{
    // Every date written goes through here: the usual years are written out digit by digit, as the format would,
    // without a pass through the locale's formatter.
    const QDate day = moment.date();
    const QTime time = moment.time();
    // Other years do not fit the four fixed digits below. An invalid moment goes this way too and
    // gives an empty text.
    if (!moment.isValid() || day.year() < 1 || day.year() > 9999)
        return moment.toString(kDateTimeFormat);
    const int parts[6] = {day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()};
    static constexpr int kWidth[6] = {4, 2, 2, 2, 2, 2};
    static constexpr char16_t kAfter[6] = {u'-', u'-', u' ', u':', u':', 0};
    // Left unfilled because the loop writes all 19 characters.
    QString text(19, Qt::Uninitialized);
    QChar *out = text.data();
    for (int p = 0; p < 6; ++p) {
        // Digits are written from the right, which pads with zeros: month 3 in width 2 puts down
        // 3, then 0, giving "03".
        for (int i = kWidth[p] - 1, value = parts[p]; i >= 0; --i, value /= 10)
            out[i] = QChar(char16_t(u'0' + value % 10));
        out += kWidth[p];
        if (kAfter[p])
            *out++ = QChar(kAfter[p]);
    }
    return text;
}

// SQLite can hold a value of another type than its column declares, so each case tests what really
// came before converting it.
QVariant fromStorage(const QVariant &stored, FieldType type)
{
    if (isNullValue(stored))
        return {};
    switch (type) {
    case FieldType::Boolean:
        if (isTextType(stored)) {
            try {
                return vb::CBool(stored);
            } catch (const vb::ConversionError &) {
                // A text that is no truth value is handed on as it is, so one odd row does not
                // stop a read.
                return stored;
            }
        }
        // Every number but zero is true, so 1 reads the same as the -1 that toStorage writes.
        return stored.toDouble() != 0.0;
    case FieldType::DateTime: {
        if (!isTextType(stored))
            return stored;
        const QDateTime moment = parseStoredDateTime(stored.toString());
        // A text that is no date stays visible to the caller as text instead of turning into Null.
        return moment.isValid() ? QVariant(moment) : stored;
    }
    case FieldType::Real:
    case FieldType::Currency: {
        if (stored.typeId() == QMetaType::Double)
            return stored;
        bool ok = false;
        const double number = stored.toDouble(&ok);
        return ok ? QVariant(number) : stored;
    }
    case FieldType::Integer: {
        if (stored.typeId() == QMetaType::LongLong)
            return stored;
        bool ok = false;
        const double number = stored.toDouble(&ok);
        // Whole numbers stored as text or as a real come this way; llround takes halves away from
        // zero, so 2.5 reads as 3.
        return ok ? QVariant(qlonglong(std::llround(number))) : stored;
    }
    case FieldType::Text:
        if (stored.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(stored.toByteArray());
        return stored.toString();
    case FieldType::Other:
        break;
    }
    return stored;
}

QVariant fromStorage(QVariant &&stored, FieldType type)
{
    const int stands = stored.typeId();
    // Just the cases where the other overload would give the value back unchanged. Null has none
    // of these types and so goes on to that overload.
    const bool asIs = (type == FieldType::Text && stands == QMetaType::QString)
                      || ((type == FieldType::Real || type == FieldType::Currency) && stands == QMetaType::Double)
                      || (type == FieldType::Integer && stands == QMetaType::LongLong);
    return asIs ? std::move(stored) : fromStorage(std::as_const(stored), type);
}

QVariant toStorage(const QVariant &value, FieldType type)
{
    if (isNullValue(value))
        return {};
    switch (type) {
    case FieldType::Text:
        if (isTextType(value))
            return value.toString();
        return vb::CStr(value);
    case FieldType::Real:
        return toNumber(value);
    case FieldType::Currency:
        return currencyStorage(toNumber(value));
    case FieldType::Integer: {
        // The upper limit is tested with >= because the largest qint64 becomes 2^63 as a double,
        // one more than fits. The lowest, -2^63, is exact and allowed. NaN and infinity fail the
        // first test.
        const double rounded = vb::Round(toNumber(value), 0);
        if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<qint64>::min())
            || rounded >= double(std::numeric_limits<qint64>::max()))
            throw vb::ConversionError("Overflow: " + value.toString().toStdString());
        return qlonglong(rounded);
    }
    case FieldType::Boolean: {
        // Whatever the runtime's CBool takes: True/False, Doğru/Yanlış in any letter case, numbers.
        return qlonglong(vb::CBool(value) ? -1 : 0);
    }
    // Values that are dates or times already skip the text reading of CDate.
    case FieldType::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return storedDateTime(value.toDateTime());
        if (value.typeId() == QMetaType::QDate)
            return storedDateTime(value.toDate().startOfDay());
        // A time alone is put on 1899-12-30, day zero of the runtime's date serials: 14:05 is
        // stored as "1899-12-30 14:05:00".
        if (value.typeId() == QMetaType::QTime)
            return storedDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()));
        return storedDateTime(vb::CDate(value));
    case FieldType::Other:
        break;
    }
    // With no declared type to aim at, the value's own type decides.
    return parameterStorage(value);
}

// Texts are passed on without any number or date reading, so "12,5" is bound as that text, whereas
// toStorage would read it as a number for a Real column.
QVariant parameterStorage(const QVariant &value)
{
    if (isNullValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return qlonglong(value.toBool() ? -1 : 0);
    case QMetaType::QDateTime:
        return storedDateTime(value.toDateTime());
    case QMetaType::QDate:
        return storedDateTime(value.toDate().startOfDay());
    case QMetaType::QTime:
        return storedDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()));
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    default:
        // Integers of every width become qlonglong, the one integer form the engine stores.
        if (isNumberType(value))
            return value.toLongLong();
        return value.toString();
    }
}

} // namespace db
