#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Connection;

// Files made before the numeric columns' checks were rewritten carry them as "typeof(x) IN ('integer', 'real',
// 'null')", which makes the engine build a temporary table for the list on every row written. The same meaning
// reads "typeof(x) <> 'text' AND typeof(x) <> 'blob'".
//
// The engine cannot change a check in place, so each table that still has the old form is rebuilt: renamed aside,
// created again from its own definition with the checks rewritten, its rows copied with their rowids (keysets and
// the cut log name rows by rowid), the old table dropped, and its indexes and autoincrement counter set up again as
// they were (the cut log's trigger is made again by the attach). All tables of the file are rebuilt in one write
// transaction, so a file is either wholly upgraded or left as it was; every row passes the new checks on its way
// in, since they are the engine's own.
// The definitions are the file's own text, so each is run only as the one CREATE TABLE or CREATE INDEX of its
// object that it must be (see StoredDefinition). A file where one is anything more, or whose table to rebuild has
// a trigger of another program (which could only be made again by running its text), is refused: nothing is
// written and DatabaseError(Refused) says why.
// Only the tables the programs know are rebuilt (`known`, the tables of the file's template, see SchemaCheck): a
// table of another's is never copied, whatever it holds.
// A file that cannot be written now (read-only, another program holding the lock) keeps the old form until the next
// attach. Returns the number of tables rebuilt.
int upgradeTypeChecks(Connection &connection, const QString &alias, const QStringList &known);

// The definition with every old-form check rewritten (unchanged when it has none).
QString rewriteTypeChecks(const QString &createSql);

} // namespace db
