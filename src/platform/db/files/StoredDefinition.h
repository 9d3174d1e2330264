#pragma once

#include <QString>

struct sqlite3;

namespace db {

// A definition read from a database file's own schema (the text its sqlite_master keeps), to be run again: a
// table rebuilt, an index made from a template. The engine loads a stored definition with further statements after
// it without complaint, and run as text those would run too, with this process's rights (attach any path, write
// any file attached). Such a text is therefore only ever run as the one statement it should be.
struct ExpectedDefinition
{
    enum class Kind { Table, Index };
    Kind kind = Kind::Table;
    QString schema; // the file's alias on the connection ("main" for a file opened alone)
    QString name;   // the table or index the text must create
    QString table;  // an index's table ("" for a table)
};

// Prepares `sql` (not run) and throws DatabaseError(Refused) unless it is exactly one statement and the engine,
// parsing it, finds it creates the expected object in the expected schema and nothing else. Errors of the engine in
// preparing it are refusals as well: the text is the file's, not the program's. The engine is watched through an
// authorizer rule registered for the check (see EngineHooks), beside the connection's own.
void checkStoredDefinition(sqlite3 *db, const QString &sql, const ExpectedDefinition &expected);

} // namespace db
