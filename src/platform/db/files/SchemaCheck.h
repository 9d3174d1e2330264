#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace db {

struct FileTemplate;

// A data file's schema is data, checked against the programs' own before anything of the file is used or written.
// An index's expression, a partial index's condition, a check, a default and a generated column run on every write
// (a generated column on every read), inside one step of the engine that no deadline interrupts: a single GLOB over
// a large text in one of them runs for minutes. So a file passes only with
// - checks of the forms the templates use, each on its own column (a number's type, a date's form; and the older
//   type check that TypeCheckUpgrade rewrites),
// - defaults that are one value (a text, a number, Null ...),
// - indexes of plain columns (with a collation and an order), without a condition,
// - no generated column and no check of a table as a whole,
// - among the triggers, only the cut log's, each exactly as the programs make it for its table (see CutLog.h).
// Views stay (the programs run none, see FileCode.h), and so do tables of others (the programs name none).
// A file that holds anything else is refused: DatabaseError(Refused), naming what it holds.
// Where the file has a template beside the program (see FileTemplate.h), it must hold each of the template's tables:
// a file of another application under one of the programs' names is not one of theirs (DatabaseError(NotADatabase)),
// and nothing is written into it. Its columns may be fewer (a file of an earlier version), as the programs allow.
// Everything is read from the file's sqlite_master as text; nothing of it is prepared or run.
class SchemaCheck
{
public:
    // Checks the file attached to db as `schema`, `file` its path (which finds its template). Returns the tables of
    // its template (empty when it has none): the tables the programs know in it.
    static QStringList check(sqlite3 *db, const QString &schema, const QString &file);
    // The same against a template named directly.
    static QStringList check(sqlite3 *db, const QString &schema, const QString &file, const QString &templateFile);

private:
    static QStringList checkAgainst(sqlite3 *db, const QString &schema, const QString &file, const FileTemplate *shape);
};

} // namespace db
