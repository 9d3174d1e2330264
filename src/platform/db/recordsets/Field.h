#pragma once

#include "platform/db/base/FieldValue.h"

#include <QString>
#include <QVariant>

namespace db {

class Recordset;

// One field of a recordset's current row, as handlers write it: rs.Fields("Unvan").Value(),
// rs.Fields(0) = text. Assigning converts to the column's declared type (see FieldValue) and needs Edit or AddNew.
class Field
{
public:
    Field(Recordset &recordset, int index) : m_recordset(&recordset), m_index(index) {}

    QVariant Value() const;
    operator QVariant() const { return Value(); }
    Field &operator=(const QVariant &value);
    Field &operator=(const Field &other); // assigns the other field's value, as `a = b` does in the forms language
    Field(const Field &) = default;

    QString Name() const;
    FieldType Type() const;
    int index() const { return m_index; }

private:
    Recordset *m_recordset;
    int m_index;
};

} // namespace db
