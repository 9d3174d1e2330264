/*
 * Checks values of a row before they are written elsewhere, and turns what is wrong into a
 * MalformedRow that names the place. The amount checks rest on amountIn, which tells an empty
 * value (0) from a text that is no number (nothing), so the checks and the reads agree on what
 * counts as an amount. CodeClaims alone keeps state between rows.
 */
#include "transfer/rows/RowChecks.h"

#include "platform/db/base/FieldValue.h"
#include "platform/db/jet/TurkishText.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"
#include "transfer/failures/FailureCause.h"

#include <QFileInfo>

#include <optional>

namespace transfer {

namespace {

// Columns of other types are not checked, so a text bound for one of them passes.
bool isNumberType(db::FieldType type)
{
    return type == db::FieldType::Real || type == db::FieldType::Currency || type == db::FieldType::Integer;
}

// The amount a value holds: Null and a blank text are 0. A number column can hold a text another program wrote:
// one that is not a number is no amount (nothing), never 0.
std::optional<double> amountIn(const QVariant &value)
{
    if (db::isNullValue(value))
        return 0.0;
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0.0;
    // The conversion follows the C locale: "12.5" gives 12.5, while "12,5" and "abc" give nothing.
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

[[noreturn]] void notAnAmount(const QString &where, const QString &field, const QVariant &value)
{
    throw MalformedRow(QStringLiteral("%1: %2 Yerinde Sayı Olmayan Değer ('%3')").arg(where, field, value.toString()));
}

} // namespace

QString requireCode(const db::Recordset &row, const QString &field, const QString &where)
{
    const QVariant code = row.value(field);
    // Blanks are trimmed for the test only; the code is returned with its spaces as stored.
    if (db::isNullValue(code) || code.toString().trimmed().isEmpty())
        throw MalformedRow(QStringLiteral("%1: %2 Boş Olan Satır Atlandı").arg(where, field));
    return code.toString();
}

void requireNumbers(const db::Recordset &row, const db::Recordset &target, const QStringList &fields,
                    const QString &where, const QString &code)
{
    for (const QString &field : fields) {
        const int at = target.fieldIndex(field);
        if (at < 0 || !isNumberType(target.fieldType(at)))
            continue;
        const QVariant value = row.value(field);
        if (!amountIn(value))
            notAnAmount(QStringLiteral("%1 '%2'").arg(where, code), field, value);
    }
}

NumberFields::NumberFields(const db::Recordset &rows, const db::Recordset &target)
{
    for (int field = 0; field < rows.FieldCount(); ++field) {
        // Looked up in the target but kept as the source's index, so require must be given rows
        // with the same field order as the recordset used here.
        const int at = target.fieldIndex(rows.FieldName(field));
        if (at >= 0 && isNumberType(target.fieldType(at)))
            m_fields << field;
    }
}

void NumberFields::require(const db::Recordset &row, const QString &name) const
{
    for (const int field : m_fields) {
        const QVariant value = row.value(field);
        // Only texts need the test, since amountIn yields an amount for a value of another type.
        if (value.typeId() == QMetaType::QString && !amountIn(value))
            notAnAmount(QStringLiteral("%1 '%2'").arg(whereOf(row), name), row.FieldName(field), value);
    }
}

QString whereOf(const db::Recordset &row)
{
    const QString file = QFileInfo(row.file()).fileName();
    return row.table().isEmpty() ? file : file + QLatin1Char(' ') + row.table();
}

double amountOf(const db::Recordset &row, const QString &field)
{
    const QVariant value = row.value(field);
    if (const std::optional<double> amount = amountIn(value))
        return *amount;
    notAnAmount(whereOf(row), field, value); // named only when it is not one: the walks read amounts row by row
}

double amountOf(const QVariant &value, const QString &where, const QString &field)
{
    if (const std::optional<double> amount = amountIn(value))
        return *amount;
    notAnAmount(where, field, value);
}

void readingRowOf(const QString &where, const std::function<void()> &work)
{
    try {
        // Only a conversion error is renamed; other exceptions pass through unchanged.
        work();
    } catch (const vb::ConversionError &error) {
        throw MalformedRow(
            QStringLiteral("%1: Alan Türüne Uymayan Değer (%2)").arg(where, QString::fromUtf8(error.what())));
    }
}

void CodeClaims::claim(const QString &code)
{
    const QString folded = db::turkish::fold(code);
    const auto taken = m_taken.constFind(folded);
    if (taken == m_taken.cend()) {
        m_taken.insert(folded, code);
        // Before the first mark there is nothing to put back to, so claims are not noted.
        if (m_marked)
            m_sinceMark.append(folded);
        return;
    }
    throw MalformedRow(QStringLiteral("%1: '%2' ve '%3' Aynı Kod, '%3' Atlandı").arg(m_where, *taken, code));
}

// The returned function uses this object, which must outlive it. Claim A, mark, claim B, then
// undo: B is free again and A stays taken. The list is shared, so after a second mark an older
// undo reaches back only to the newer one.
std::function<void()> CodeClaims::mark()
{
    m_sinceMark.clear();
    m_marked = true;
    return [this] {
        for (const QString &folded : std::as_const(m_sinceMark))
            m_taken.remove(folded);
        m_sinceMark.clear();
    };
}

} // namespace transfer
