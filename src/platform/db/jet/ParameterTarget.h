#pragma once

#include "platform/db/base/FieldValue.h"

#include <QString>
#include <QVariant>

namespace db {

// Where a "?" of a translated statement goes, when the statement's shape says: the column whose value it becomes
// (Insert ... Values, Update ... Set) or is compared with (a comparison in a Where). A value bound there is
// converted by the column's type as a field assignment converts it, so that a box's text never lands as text in
// a number or date column, nor is compared with one as text.
struct ParameterTarget
{
    QString column;                    // "" when the statement does not say
    FieldType type = FieldType::Other; // Other when it does not say
    bool assigned = false;             // stored into the column rather than compared with it

    // The value to bind. Stored values convert fully (a currency is rounded, an integer made whole); compared
    // values only have their texts read as numbers, dates or truth values, so that 2,5 is not compared as 3.
    // A text that does not convert throws vb::ConversionError naming the column.
    QVariant storage(const QVariant &value) const;
};

} // namespace db
