#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace db {
class Recordset;
}

namespace transfer {

enum class CopyMode {
    Lenient,  // a field the target lacks, or whose value it refuses, is skipped; the row keeps the others
    Strict,   // a field the target lacks is skipped; a value it refuses fails the copy (throws)
    Complete, // a field the target lacks, or a value it refuses, fails the copy (throws)
};

// Copies the current row of source into the row target is editing or adding, field by field by name in the source's
// field order (names matched without regard to case). The caller then overwrites the fields its copy rule names.
void copyFields(const db::Recordset &source, db::Recordset &target, CopyMode mode = CopyMode::Lenient);
// The same from `count` named values of any other source.
void copyFields(int count, const std::function<QString(int)> &nameAt, const std::function<QVariant(int)> &valueAt,
                db::Recordset &target, CopyMode mode);

// Pairs of names, source field and target field, made once for a whole walk so that each row's look-up by name
// finds them at once. Sets each pair's target field to its source field's value (a field either lacks fails the copy).
using NamedFields = std::vector<std::pair<QString, QString>>;
void copyNamed(const db::Recordset &source, db::Recordset &target, const NamedFields &names);

} // namespace transfer
