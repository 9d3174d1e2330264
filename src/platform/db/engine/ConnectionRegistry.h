#pragma once

#include <QString>

#include <memory>

namespace db {

class Connection;

// Hands out the one shared connection of a data folder. The registry keeps only weak references: the connection
// closes when its last user (database, recordset, data control) lets go of it.
class ConnectionRegistry
{
public:
    // The live connection of a local folder named by its canonical path (the folder of a data file Database has
    // checked, whose path it made canonical), opened when there is none.
    static std::shared_ptr<Connection> forCanonicalFolder(const QString &canonicalFolder);
    // The live connection of a folder, or null.
    static std::shared_ptr<Connection> find(const QString &localFolder);
    // Closes the folder's connection at once, whoever still holds it (the transfer program does so before it
    // replaces the folder's files); the holders get DatabaseError(Closed) on their next use.
    static void closeFolder(const QString &localFolder);
};

} // namespace db
