#pragma once

#include <QSet>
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
// Views stay (the programs run none, see FileCode.h), and so do tables of others (the programs name none), virtual
// tables among them, which the programs never read (a module's code would run) and the tables their modules keep.
// An object under a name the engine keeps for itself passes only in the engine's own form (see EngineTables).
// A file that holds anything else is refused: DatabaseError(Refused), naming what it holds.
// Where the file has a template beside the program (see FileTemplate.h), it must hold each of the template's tables:
// a file of another application under one of the programs' names is not one of theirs (DatabaseError(NotADatabase)),
// and nothing is written into it. Its columns may be fewer (a file of an earlier version), as the programs allow.
// Everything is read from the file's sqlite_master as text; nothing of it is prepared or run.
class SchemaCheck
{
public:
    struct Result
    {
        // The tables of its template (empty when it has none): the tables the programs know in it.
        QStringList known;
        // The tables that take the cut log's trigger (see CutLog.h): in a file of a template, the template's; in
        // another (the transfers' own files), every table with rowids that is no module's. Never a virtual table,
        // a table of a virtual table's module, a table without rowids, nor one of the engine's.
        QStringList logged;
        // The virtual tables and their modules' tables, by folded name: never read (their module's code would run).
        QSet<QString> leftAlone;
    };

    // Checks the file attached to db as `schema`, `file` its path (which finds its template).
    static Result check(sqlite3 *db, const QString &schema, const QString &file);
    // The same against a template named directly.
    static Result check(sqlite3 *db, const QString &schema, const QString &file, const QString &templateFile);

private:
    static Result checkAgainst(sqlite3 *db, const QString &schema, const QString &file, const FileTemplate *shape);
};

} // namespace db
