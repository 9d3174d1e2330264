#pragma once

#include "transfer/rows/FieldCopy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {
class Recordset;
}

namespace transfer {

// The values of one row by field name, in the row's field order: what a claim keeps of a row of another file, so
// that the tablet can still take it after that row has changed or gone. Kept as bytes that hold each value's type
// (a date stays a date, an empty text stays apart from Null).
class RowValues
{
public:
    RowValues() = default;
    // Every field of the row a recordset stands on.
    static RowValues of(const db::Recordset &row);
    // Bytes made by toBytes(), kept in `where` (a file and table); anything else throws MalformedRow naming it (a
    // claim that cannot be read is never taken as empty).
    static RowValues fromBytes(const QByteArray &bytes, const QString &where);
    QByteArray toBytes() const;

    void set(const QString &name, const QVariant &value);
    // The value of a field, its name matched without regard to case; an invalid QVariant when the row has none.
    QVariant value(const QString &name) const;
    const QStringList &names() const { return m_names; }
    const QVariantList &values() const { return m_values; }

private:
    QStringList m_names;
    QVariantList m_values;
};

// copyFields (see FieldCopy.h) from kept values instead of a recordset's row.
void copyFields(const RowValues &source, db::Recordset &target, CopyMode mode = CopyMode::Lenient);

} // namespace transfer
