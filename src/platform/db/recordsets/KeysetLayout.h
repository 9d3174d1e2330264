#pragma once

#include "platform/db/base/FieldValue.h"
#include "platform/db/jet/FileSchema.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace db {

class Connection;
struct TranslatedSelect;

// A field of a recordset: its name and the table column it reads.
struct KeysetColumn
{
    QString name;   // the field name
    QString column; // the table column it reads (keysets)
    FieldType type = FieldType::Other;
    QString quoted{}; // column as an SQL name (keysets)
};

// What a keyset recordset of a stored table makes before it reads a row: its fields, the look-ups of their names,
// and the statements that read its rows by rowid and check them before a write. Every open of the table (a
// journal list opened for each customer, a find per row of a loop) needs the same, so a connection keeps one per
// table of the stored schema it was made from.
struct KeysetLayout
{
    std::shared_ptr<const FileSchema> file; // holds the table below while the layout is kept
    const TableSchema *table = nullptr;
    QString qualified; // the table as the statements name it, file alias included
    std::vector<KeysetColumn> columns;
    QHash<QString, int> byFoldedName; // folded name -> the first field of that name
    QHash<QString, int> byExactName;  // as spelled -> the first field of that name
    QString columnList;               // every column, as a select lists them
    QString fetchSql;                 // every column of one row
    QString unchangedSql;             // the row still holds the values bound after the rowid
    QString readSql;                  // rowid and every column of the rows listed after "IN ("
    QString rangeSql;                 // rowid and every column of a stretch of rowids

    // The layout for a keyset select of a table the stored schema knows, made on its first use by the connection.
    static std::shared_ptr<const KeysetLayout> of(Connection &connection, const TranslatedSelect &select);
    // A layout of the given fields of a table (qualified), kept by no one: the fields of a select whose columns
    // the engine names.
    static std::shared_ptr<KeysetLayout> make(std::vector<KeysetColumn> columns, const QString &qualified);
    // How field names are compared: blanks and brackets around them dropped, the Turkish letters folded.
    static QString foldedName(QString name);
};

} // namespace db
