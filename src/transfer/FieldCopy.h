#pragma once

#include <QString>

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace db {
class Recordset;
}

namespace transfer {

enum class CopyMode {
    Lenient, // a field the target lacks, or whose value it refuses, is skipped; the row keeps the others
    Strict,  // a field the target lacks is skipped; a value it refuses fails the copy (throws)
    Complete, // a field the target lacks, or a value it refuses, fails the copy (throws)
};

// Copies the current row of source into the row target is editing or adding, field by field by name in the source's
// field order (names matched without regard to case). The caller then overwrites the fields its copy rule names.
void copyFields(const db::Recordset &source, db::Recordset &target, CopyMode mode = CopyMode::Lenient);

// A field of the source and the field of the target its value goes to.
using FieldNamePair = std::pair<const char *, const char *>;

// Sets each pair's target field to its source field's value, by name (a field either lacks fails the copy).
void copyNamed(const db::Recordset &source, db::Recordset &target, std::span<const FieldNamePair> names);

// Pairs of names, source field and target field, that live for a whole walk.
using NamedFields = std::vector<std::pair<QString, QString>>;
void copyNamed(const db::Recordset &source, db::Recordset &target, const NamedFields &names);

} // namespace transfer
