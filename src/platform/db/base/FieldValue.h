#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// The declared column types the database templates use; anything else (an expression column of a snapshot, an
// undeclared column) is Other and passes through as stored. Currency is a REAL column (declared "REAL CURRENCY", so
// that SQLite gives it REAL affinity) holding money: every value written to it is rounded half to even to four
// decimals, so that sums of amounts such as ten times 0,10 compare equal to what they should be.
enum class FieldType { Text, Real, Currency, Integer, Boolean, DateTime, Other };

// The decimals a currency value keeps.
constexpr int kCurrencyDecimals = 4;

FieldType fieldTypeFromDeclared(const QString &declaredType);

// Whether a QVariant holds Null (an invalid variant or std::nullptr_t; a null QString is an empty text, not Null).
bool isNullValue(const QVariant &value);

// A value as the engine stores it (Null, qlonglong, double, QString, QByteArray) turned into what the program reads:
// BOOLEAN -> bool, DATETIME -> QDateTime, REAL -> double, INTEGER -> qlonglong, TEXT -> QString, Null -> QVariant().
QVariant fromStorage(const QVariant &stored, FieldType type);
// The same for a stored form read just now: where it is the value already (a text, a number of its column's
// type), it is handed on rather than copied.
QVariant fromStorage(QVariant &&stored, FieldType type);

// A value the program assigns to a field of the given type, turned into its stored form: texts are read as Turkish
// numbers and day-first dates; booleans are stored -1/0; dates as "yyyy-MM-dd HH:mm:ss". A value that does not
// convert throws vb::ConversionError; nothing is ever stored as a text in a number or date column.
QVariant toStorage(const QVariant &value, FieldType type);

// A number as a currency column stores it: rounded half to even to kCurrencyDecimals.
double currencyStorage(double amount);

// Whether values of the type are numbers or dates as stored (everything but Text and Other).
bool isNumberOrDate(FieldType type);

// A bound parameter of unknown target type: booleans -1/0, dates as text, everything else as it is.
QVariant parameterStorage(const QVariant &value);

// The year, month, day, hour, minute and second of a text in the stored form "yyyy-MM-dd HH:mm:ss", read without
// the general date parser (a report reads one per row); false for any other text. The parts are not validated.
bool storedDateParts(QStringView text, int parts[6]);
// The same read from the text's UTF-8, as the engine hands it over: no text is made for it.
bool storedDateParts(QByteArrayView utf8, int parts[6]);

// The stored text of a moment ("yyyy-MM-dd HH:mm:ss").
QString storedDateTime(const QDateTime &moment);

} // namespace db
