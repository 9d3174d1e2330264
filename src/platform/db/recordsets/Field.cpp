/*
 * Forwards reads and writes to the recordset by field index, keeping no value of its own.
 */
#include "platform/db/recordsets/Field.h"

#include "platform/db/recordsets/Recordset.h"

namespace db {

QVariant Field::Value() const
{
    return m_recordset->value(m_index);
}

Field &Field::operator=(const QVariant &value)
{
    m_recordset->setValue(m_index, value);
    return *this;
}

Field &Field::operator=(const Field &other)
{
    // The other field's value is read first; this one keeps its own recordset and index.
    m_recordset->setValue(m_index, other.Value());
    return *this;
}

QString Field::Name() const
{
    return m_recordset->FieldName(m_index);
}

FieldType Field::Type() const
{
    return m_recordset->fieldType(m_index);
}

} // namespace db
