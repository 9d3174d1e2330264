/*
 * Fills the open edit of a target row from a source's current row, matching fields by name or
 * following a list of pairs. Neither function calls AddNew, Edit or Update, so the caller opens
 * the edit first and saves it afterwards.
 */
#include "transfer/FieldCopy.h"

#include "platform/db/Recordset.h"

#include <exception>
#include <stdexcept>

namespace transfer {

void copyFields(const db::Recordset &source, db::Recordset &target, CopyMode mode)
{
    for (int i = 0; i < source.FieldCount(); ++i) {
        const int to = target.fieldIndex(source.FieldName(i));
        // Thrown part way through the row, so the fields before this one are already set in the
        // target's edit.
        if (to < 0 && mode == CopyMode::Complete)
            throw std::runtime_error("the target has no field " + source.FieldName(i).toStdString());
        if (to < 0)
            continue;
        if (mode != CopyMode::Lenient) {
            target.setValue(to, source.value(i));
            continue;
        }
        try {
            target.setValue(to, source.value(i));
        } catch (const std::exception &) {
            // Refused by the target (a value of another type): the row is saved with the other fields.
        }
    }
}

void copyNamed(const db::Recordset &source, db::Recordset &target, const NamedFields &names)
{
    for (const auto &[from, to] : names)
        target.setValue(to, source.value(from));
}

} // namespace transfer
