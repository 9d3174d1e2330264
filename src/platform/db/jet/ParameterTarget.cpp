/*
 * Converts a bound value by its column's type, leaving nulls and columns that are neither number
 * nor date to parameterStorage.
 */
#include "platform/db/jet/ParameterTarget.h"

#include "platform/vb/Conversion.h"

namespace db {

QVariant ParameterTarget::storage(const QVariant &value) const
{
    if (!isNumberOrDate(type) || isNullValue(value))
        return parameterStorage(value);
    const bool text = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray
                      || value.typeId() == QMetaType::QChar;
    if (!assigned && !text)
        return parameterStorage(value);
    try {
        // Only compared texts for these three types become a Double here; other types, compared or
        // not, go through toStorage as stored values do.
        if (!assigned && (type == FieldType::Real || type == FieldType::Currency || type == FieldType::Integer))
            return vb::CDbl(value);
        return toStorage(value, type);
    } catch (const vb::ConversionError &e) {
        throw vb::ConversionError(
            QStringLiteral("Type mismatch for %1: %2").arg(column, QString::fromUtf8(e.what())).toStdString());
    }
}

} // namespace db
