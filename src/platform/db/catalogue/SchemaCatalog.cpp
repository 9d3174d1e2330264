#include "platform/db/catalogue/SchemaCatalog.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"

#include <map>

namespace db {

namespace {

std::shared_ptr<const FileSchema> readSchema(Connection &connection, const QString &alias)
{
    const QString schema = quoteIdentifier(alias);
    std::vector<TableSchema> tables;
    {
        Statement names = connection.prepare(
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY rowid").arg(schema), false);
        while (names.next())
            if (const QString name = names.value(0).toString(); !connection.isLeftAlone(alias, name))
                tables.push_back({name, {}});
    }
    for (TableSchema &table : tables) {
        Statement info = connection.prepare(
            QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoteIdentifier(table.name)), false);
        while (info.next())
            table.columns.push_back({info.value(1).toString(), fieldTypeFromDeclared(info.value(2).toString())});
    }
    return std::make_shared<const FileSchema>(std::move(tables));
}

} // namespace

SchemaCatalog::SchemaCatalog(std::weak_ptr<Connection> connection) : m_connection(std::move(connection))
{
}

std::shared_ptr<SchemaCatalog> SchemaCatalog::of(const std::shared_ptr<Connection> &connection)
{
    // Keyed by the connection's address and checked against its owner: an address reused by a later connection
    // gets a catalog of its own.
    static std::mutex registryMutex;
    static std::map<const Connection *, std::pair<std::weak_ptr<Connection>, std::shared_ptr<SchemaCatalog>>> registry;
    const std::lock_guard lock(registryMutex);
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->second.first.expired())
            it = registry.erase(it);
        else
            ++it;
    }
    auto &slot = registry[connection.get()];
    if (!slot.second || slot.first.lock() != connection)
        slot = {connection, std::make_shared<SchemaCatalog>(connection)};
    return slot.second;
}

std::shared_ptr<const FileSchema> SchemaCatalog::file(const QString &alias)
{
    const auto connection = m_connection.lock();
    if (!connection)
        throw DatabaseError(DatabaseError::Code::Closed, QStringLiteral("The database connection is closed"));
    const quint64 attachment = connection->attachmentId(alias);
    // Asking the file for its schema version costs a read of the file; while nothing was written or committed
    // there since the last look (Connection::changeStamp) and this program changed no table, the schema stands.
    const qint64 stamp = connection->changeStamp(alias);
    const quint64 ownChanges = connection->schemaChanges();
    {
        const std::lock_guard lock(m_mutex);
        const Entry &known = m_files[alias];
        if (known.schema && known.attachment == attachment && known.stamp == stamp && known.ownChanges == ownChanges)
            return known.schema;
    }
    qint64 version = -1;
    {
        Statement statement = connection->prepare(
            QStringLiteral("PRAGMA %1.schema_version").arg(quoteIdentifier(alias)), true);
        if (statement.next())
            version = statement.int64(0);
    }
    const std::lock_guard lock(m_mutex);
    Entry &entry = m_files[alias];
    if (!entry.schema || entry.attachment != attachment || entry.version != version)
        entry = {attachment, version, readSchema(*connection, alias)};
    entry.stamp = stamp;
    entry.ownChanges = ownChanges;
    return entry.schema;
}

} // namespace db
