#pragma once

#include <QString>

namespace db {

// What the schema of a database file holds under one name, read before the file is attached anywhere: attaching
// it writes into it (the cut log), so a file whose object is not what its user takes it for can be refused first,
// with nothing of it written.
struct StoredObject
{
    QString type; // "table" or "view"; "" when the file holds neither of that name
    QString sql;  // its definition as the file keeps it

    bool isPlainTable() const;
};

// The table or view named `name` (letter case ignored) in the database file at `path`. Read through the engine alone,
// read-only, with the guards every data file is read under: no link followed at its name, no journal of another's
// played back, none of the file's code run, the statement limit. Throws DatabaseError naming the file when it cannot
// be read so.
StoredObject storedObject(const QString &path, const QString &name);

} // namespace db
