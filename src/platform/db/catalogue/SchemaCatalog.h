#pragma once

#include "platform/db/jet/FileSchema.h"
#include "platform/db/jet/SelectShapes.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

namespace db {

class Connection;

// What the files attached to one connection hold, read once per file and read again when the file's schema
// changes (a table made, dropped or altered, by this program or another) or its alias names another attachment.
// One catalog per connection, shared by every translator of it; files whose schemas read alike share one schema.
class SchemaCatalog
{
public:
    static std::shared_ptr<SchemaCatalog> of(const std::shared_ptr<Connection> &connection);

    // The schema of the file attached under the alias; throws DatabaseError when it cannot be read.
    std::shared_ptr<const FileSchema> file(const QString &alias);

    // The translations of selects kept by shape, for the translators of every connection: each is made against
    // the schemas of its files and serves only where they stand (a connection opened again, another of the file).
    static const std::shared_ptr<SelectShapes> &shapes();

    explicit SchemaCatalog(std::weak_ptr<Connection> connection);

private:
    struct Entry
    {
        quint64 attachment = 0;
        qint64 version = -1;
        std::shared_ptr<const FileSchema> schema;
        qint64 stamp = -1;      // the connection's change stamp when the version was last asked
        quint64 ownChanges = 0; // the connection's count of its own schema changes then
    };

    std::weak_ptr<Connection> m_connection;
    std::mutex m_mutex;
    QHash<QString, Entry> m_files;
};

} // namespace db
