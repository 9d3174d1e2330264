#pragma once

#include "platform/db/base/FieldValue.h"

#include <QString>

#include <vector>

namespace db {

struct ColumnSchema
{
    QString name; // as stored
    FieldType type = FieldType::Other;
};

struct TableSchema
{
    QString name; // as stored
    std::vector<ColumnSchema> columns;

    // The column a name written in SQL means (see FileSchema), or nullptr.
    const ColumnSchema *column(const QString &written) const;
};

// The tables and columns one database file holds, as stored. SQL text names them in any letter case, but SQLite
// ignores only the case of ASCII letters: "VADEGÜN" does not find the table VadeGün. A written name is matched
// exactly first, then ignoring letter case altogether with the Turkish letters folded as text comparisons fold
// them; a name that matches nothing, or several spellings alike, is left to SQLite as written.
class FileSchema
{
public:
    explicit FileSchema(std::vector<TableSchema> tables);

    const TableSchema *table(const QString &written) const;
    // The stored spelling of a column of any of the file's tables, for names whose table is not known yet
    // (the select list comes before From); the written name when it is not found or not one column's.
    QString columnName(const QString &written) const;

    const std::vector<TableSchema> &tables() const { return m_tables; }

    // The index of the item a written name means among stored names, or -1.
    static int match(const QString &written, const std::vector<QString> &stored);

private:
    std::vector<TableSchema> m_tables;
};

} // namespace db
