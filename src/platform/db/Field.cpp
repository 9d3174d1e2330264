/*
 * Passes reads and writes through to the recordset by index, so assigning one Field to another
 * stores the other's current value in this one's column.
 */
#include "Field.h"

#include "Recordset.h"

namespace db {

QVariant Field::Value() const
{
    return recordset_->value(index_);
}

Field &Field::operator=(const QVariant &value)
{
    recordset_->setValue(index_, value);
    return *this;
}

Field &Field::operator=(const Field &other)
{
    recordset_->setValue(index_, other.Value());
    return *this;
}

QString Field::Name() const
{
    return recordset_->FieldName(index_);
}

FieldType Field::Type() const
{
    return recordset_->fieldType(index_);
}

} // namespace db
