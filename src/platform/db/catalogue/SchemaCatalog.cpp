#include "platform/db/catalogue/SchemaCatalog.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"

#include <QCryptographicHash>
#include <QStringList>

#include <map>

namespace db {

namespace {

// One schema object for every file whose schema reads alike, in any connection: a translation made against it
// (SelectShapes) and what a keyset learnt of its selects (KeysetNotes) serve each connection that opens such a file,
// and nothing else. Two schemas are alike where the files' definitions (tables, indexes, views and triggers, as the
// engine keeps them, and the statistics it keeps of them) and the tables and columns read from them are the same: a
// table, a column, an index or statistics another program adds makes another schema, which nothing kept for the
// former one matches.
std::shared_ptr<const FileSchema> interned(std::vector<TableSchema> tables, QCryptographicHash &identity)
{
    // Each name ends in a zero byte, which no name holds, and each table's columns are counted before them.
    for (const TableSchema &table : tables) {
        identity.addData(table.name.toUtf8().append('\0'));
        identity.addData(QByteArray::number(qsizetype(table.columns.size())).append('\0'));
        for (const ColumnSchema &column : table.columns) {
            identity.addData(column.name.toUtf8().append('\0'));
            identity.addData(QByteArray::number(int(column.type)).append('\0'));
        }
    }
    const QByteArray key = identity.result();
    static std::mutex mutex;
    static QHash<QByteArray, std::weak_ptr<const FileSchema>> schemas;
    const std::lock_guard lock(mutex);
    if (std::shared_ptr<const FileSchema> known = schemas.value(key).lock())
        return known;
    // Schemas no connection holds any more go as others come.
    schemas.removeIf([](const auto &entry) { return entry.value().expired(); });
    auto made = std::make_shared<const FileSchema>(std::move(tables));
    schemas.insert(key, made);
    return made;
}

std::shared_ptr<const FileSchema> readSchema(Connection &connection, const QString &alias)
{
    const QString schema = quoteIdentifier(alias);
    std::vector<TableSchema> tables;
    // Hashed as they are read: the statistics may be many rows, which the engine keeps already.
    QCryptographicHash identity(QCryptographicHash::Sha256);
    QStringList statistics;
    {
        Statement rows = connection.prepare(
            QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master ORDER BY rowid").arg(schema), false);
        while (rows.next()) {
            for (int i = 0; i < 4; ++i)
                identity.addData(rows.value(i).toString().toUtf8().append('\0'));
            if (rows.value(0).toString() != QLatin1String("table"))
                continue;
            const QString name = rows.value(1).toString();
            if (name == QLatin1String("sqlite_stat1") || name == QLatin1String("sqlite_stat4"))
                statistics << name;
            if (!connection.isLeftAlone(alias, name))
                tables.push_back({name, {}});
        }
    }
    // The engine's statistics choose how a select walks the tables and indexes: a file analysed anew (or a copy
    // analysed otherwise) has a schema of its own, which the notes on its selects' walks made before do not match.
    for (const QString &table : std::as_const(statistics)) {
        Statement rows = connection.prepare(QStringLiteral("SELECT * FROM %1.%2").arg(schema, table), false);
        const int columns = rows.columnCount();
        while (rows.next()) {
            // A value may hold zero bytes (a sample of an index's keys): each is counted before it.
            for (int i = 0; i < columns; ++i) {
                const QByteArray value = rows.value(i).toByteArray();
                identity.addData(QByteArray::number(value.size()).append('\0'));
                identity.addData(value);
            }
        }
    }
    for (TableSchema &table : tables) {
        Statement info = connection.prepare(
            QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoteIdentifier(table.name)), false);
        while (info.next())
            table.columns.push_back({info.value(1).toString(), fieldTypeFromDeclared(info.value(2).toString())});
    }
    return interned(std::move(tables), identity);
}

} // namespace

const std::shared_ptr<SelectShapes> &SchemaCatalog::shapes()
{
    static const std::shared_ptr<SelectShapes> shared = std::make_shared<SelectShapes>();
    return shared;
}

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
