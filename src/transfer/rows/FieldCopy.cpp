/*
 * Copies values between rows by field name, with three ways of treating a field that does not fit.
 * The recordset overload wraps its source in callbacks, so both overloads share one loop and its
 * mode rules. Nothing here opens or saves the target row: the caller does both.
 */
#include "transfer/rows/FieldCopy.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/recordsets/Recordset.h"

#include <exception>
#include <stdexcept>

namespace transfer {

void copyFields(int count, const std::function<QString(int)> &nameAt, const std::function<QVariant(int)> &valueAt,
                db::Recordset &target, CopyMode mode)
{
    for (int i = 0; i < count; ++i) {
        const QString name = nameAt(i);
        const int to = target.fieldIndex(name);
        if (to < 0 && mode == CopyMode::Complete)
            throw db::DatabaseError(db::DatabaseError::Code::UnknownField,
                                    QStringLiteral("The table %1 has no field %2").arg(target.table(), name), {},
                                    target.file());
        if (to < 0)
            continue;
        // In Strict and Complete a refusal goes straight to the caller, with the fields before
        // this one already set in the unsaved row.
        if (mode != CopyMode::Lenient) {
            target.setValue(to, valueAt(i));
            continue;
        }
        try {
            target.setValue(to, valueAt(i));
        } catch (const std::exception &) {
            // Refused by the target (a value of another type): the row is saved with the other fields.
        }
    }
}

void copyFields(const db::Recordset &source, db::Recordset &target, CopyMode mode)
{
    copyFields(
        source.FieldCount(), [&](int i) { return source.FieldName(i); }, [&](int i) { return source.value(i); }, target,
        mode);
}

void copyNamed(const db::Recordset &source, db::Recordset &target, const NamedFields &names)
{
    for (const auto &[from, to] : names)
        target.setValue(to, source.value(from));
}

} // namespace transfer
