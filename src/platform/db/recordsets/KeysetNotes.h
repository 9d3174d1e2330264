#pragma once

#include "platform/db/engine/Connection.h"
#include "platform/db/jet/FileSchema.h"

#include <QString>

#include <memory>

namespace db {

// What the opens of a keyset select learnt (Connection::KeysNote), for every connection of the program: a list
// opened on a connection made anew (the files opened again after a transfer) reads its few rows in one pass as it
// did before. A note serves the select of the same file under the same schema only (see SchemaCatalog): the way
// the engine walks a table changes with its indexes and statistics, which another program may add or make anew.
class KeysetNotes
{
public:
    static Connection::KeysNote find(const QString &file, const std::shared_ptr<const FileSchema> &schema,
                                     const QString &keysetSql);
    static void keep(const QString &file, const std::shared_ptr<const FileSchema> &schema, const QString &keysetSql,
                     const Connection::KeysNote &note);
};

} // namespace db
