#include "transfer/rows/RowChecks.h"

#include "platform/db/FieldValue.h"
#include "platform/db/Recordset.h"
#include "platform/db/TurkishText.h"
#include "transfer/failures/FailureCause.h"

namespace transfer {

namespace {

bool isNumberType(db::FieldType type)
{
    return type == db::FieldType::Real || type == db::FieldType::Currency || type == db::FieldType::Integer;
}

bool holdsNumberOrNothing(const QVariant &value)
{
    if (db::isNullValue(value) || value.typeId() != QMetaType::QString)
        return true;
    const QString text = value.toString().trimmed();
    bool ok = text.isEmpty();
    if (!ok)
        text.toDouble(&ok);
    return ok;
}

} // namespace

QString requireCode(const db::Recordset &row, const QString &field, const QString &where)
{
    const QVariant code = row.value(field);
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
        if (!holdsNumberOrNothing(value))
            throw MalformedRow(
                QStringLiteral("%1 '%2': %3 Sayı Değil ('%4')").arg(where, code, field, value.toString()));
    }
}

void CodeClaims::claim(const QString &code)
{
    const QString folded = db::turkish::fold(code);
    const auto taken = m_taken.constFind(folded);
    if (taken == m_taken.cend()) {
        m_taken.insert(folded, code);
        return;
    }
    throw MalformedRow(QStringLiteral("%1: '%2' ve '%3' Aynı Kod, '%3' Atlandı").arg(m_where, *taken, code));
}

} // namespace transfer
