#include "platform/db/recordsets/Recordset.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/KeysetFinder.h"
#include "platform/db/recordsets/RecordsetInline.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

namespace {

// Outside a transaction, the statements of an open share one read transaction, so the files are locked and
// checked once rather than at every statement; inside one they simply belong to it.
class ReadScope
{
public:
    explicit ReadScope(Connection &connection) : m_connection(connection), m_own(!connection.inTransaction())
    {
        if (m_own)
            m_connection.prepare(QStringLiteral("BEGIN")).run();
    }
    ~ReadScope()
    {
        // Ending a transaction that only read releases the locks; it cannot lose anything. The statement stays
        // prepared for the next open.
        if (m_own && m_connection.inTransaction()) {
            try {
                m_connection.prepare(QStringLiteral("COMMIT")).run();
            } catch (const DatabaseError &) {
                sqlite3_exec(m_connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
            }
        }
    }
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

private:
    Connection &m_connection;
    const bool m_own;
};

} // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, QString alias, QString file, QString source,
                     JetTranslator translator, QVariantList parameters)
    : m_connection(std::move(connection)), m_alias(std::move(alias)), m_file(std::move(file)),
      m_translation(std::move(translator), std::move(source)), m_parameters(std::move(parameters))
{
    open();
}

Recordset::~Recordset() = default;

void Recordset::fail(DatabaseError::Code code, const QString &message) const
{
    throw DatabaseError(code, message, m_translation.source(), m_file);
}

void Recordset::open(bool firstWindow)
{
    // Until the rows are in, the recordset is closed: a failed Requery must not leave stale rows readable.
    m_open = false;
    // Held until the comparison below, so that a schema freed meanwhile cannot pass for the one the fields came from.
    const std::shared_ptr<const FileSchema> previousFile = select().storedFile;
    const TableSchema *previousTable = select().storedTable;
    const quint64 previousAttachment = m_attachmentId;
    const bool hadFields = m_keyset && !m_columns.empty();
    const quint64 locked = m_connection->writeLockedWork();
    m_translation.translate(*m_connection);
    m_bound = m_parameters + select().literals;
    m_attachmentId = m_connection->attachmentId(m_alias);
    m_attachmentSeenAt = m_connection->generation();
    // A Requery of the same table under the same stored schema (a find per row of a loop, with new values) keeps
    // the fields and the statements made from them: only the rows are read again.
    const bool sameFields = hadFields && select().keyset && select().storedTable && previousFile
                            && select().storedFile == previousFile && select().storedTable == previousTable
                            && m_attachmentId == previousAttachment && select().schemaAlias == m_schemaName
                            && select().storedTable->name == m_tableName && !select().storedTable->columns.empty();
    if (!sameFields) {
        m_columns.clear();
        m_statements.clear();
        m_layout.reset();
        m_names.clear();
    }
    m_rowids.clear();
    m_partialCount = -1;
    m_snapshot.clear();
    m_window.clear();
    m_checkedRow = {};
    m_appendedRows.clear();
    m_cutLevel = std::numeric_limits<qint64>::max();
    m_finder.reset();
    m_findScope.clear();
    m_statements.forgetDefaults();
    // A keyset runs several statements; a snapshot runs one, which needs no transaction around it.
    std::optional<ReadScope> reading;
    if (select().keyset)
        reading.emplace(*m_connection);
    try {
        // A keyset reads every column of its table: the stored schema names them without preparing the select.
        std::optional<Statement> engineSelect;
        bool fromOneTable = select().keyset && select().storedTable && !select().storedTable->columns.empty();
        if (sameFields && fromOneTable) {
            // m_columns, the names and the table as they were
        } else if (fromOneTable) {
            m_layout = KeysetLayout::of(*m_connection, select());
            m_columns = m_layout->columns;
            m_schemaName = select().schemaAlias;
            m_tableName = select().storedTable->name;
        } else {
            engineSelect.emplace(m_connection->prepare(select().sql, select().shared));
            const int count = engineSelect->columnCount();
            fromOneTable = select().keyset && count > 0;
            for (int i = 0; i < count; ++i) {
                Column column{engineSelect->columnName(i), engineSelect->originColumn(i),
                              fieldTypeFromDeclared(engineSelect->declaredType(i))};
                column.quoted = quoteIdentifier(column.column);
                if (column.column.isEmpty() || engineSelect->originSchema(i) != engineSelect->originSchema(0)
                    || engineSelect->originTable(i) != engineSelect->originTable(0))
                    fromOneTable = false;
                m_columns.push_back(column);
            }
            if (fromOneTable) {
                m_layout = KeysetLayout::make(m_columns, select().table);
                m_schemaName = engineSelect->originSchema(0);
                m_tableName = engineSelect->originTable(0);
            }
        }
        // Without a layout, the names are looked up in m_columns, from the first name asked for.
        if (!sameFields && m_layout)
            m_names.useLayout(m_layout);
        // A select of one table that computes a field still reads as a snapshot: the computed value has no column
        // to be read back from by rowid.
        m_keyset = fromOneTable;
        if (m_keyset) {
            loadKeyset(sameFields);
            const bool namedAsColumns = std::all_of(m_columns.begin(), m_columns.end(),
                                                    [](const Column &c) { return c.column == c.name; });
            if (namedAsColumns && m_schemaName == m_alias)
                m_findScope = m_tableName;
            QStringList fields;
            if (m_findScope.isEmpty()) {
                fields << QStringLiteral("rowid AS vr_rowid");
                for (const Column &c : m_columns)
                    fields << c.quoted + QStringLiteral(" AS ") + quoteIdentifier(c.name);
            }
            m_finder = std::make_unique<KeysetFinder>(*m_connection, m_schemaName, select().table,
                                                      fields.join(QStringLiteral(", ")), m_rowids);
            // Under the same write lock no other program added rows since the last open, and this one's own are
            // seen by the connection as they go in.
            if (!sameFields || locked == 0 || locked != m_watchedUnder)
                m_watchKey = m_connection->watchTable(m_schemaName, m_tableName);
            m_watchedUnder = locked;
            m_openMoment = m_connection->writeMoment();
            m_listedStamp = m_connection->changeStamp(m_schemaName);
            m_cutsForeignSeen = m_connection->foreignCommits(m_schemaName);
            m_cutsForeignToAnySeen = m_connection->foreignCommitsToAny();
            m_cutSeq = m_connection->lastCut(m_schemaName);
            // The first rows are what every list shows and every caller reads next; they were read with the keys
            // in this read transaction, where no other program can commit, unless the list was read again. A find per
            // row of a loop mostly edits its row, which reads it anyway, or reads it when it wants it. A whole table
            // opened with its first keys and a count is read when its rows are asked for, a stretch of the table:
            // opening it is then the engine's count alone.
            if (!m_rowids.empty()) {
                m_cacheStamp = m_listedStamp;
                if (firstWindow && m_partialCount < 0 && !m_window.contains(m_rowids.front())) {
                    m_window.load(*m_connection, m_rowids, 0);
                    noteWindowsRead();
                }
            }
        } else {
            if (!m_bound.isEmpty())
                engineSelect->bindAll(m_bound);
            loadSnapshot(*engineSelect);
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    m_open = true;
    m_translation.opened(*m_connection);
    m_pos = positionCount() == 0 ? -1 : 0;
    m_pendingDeleted = false;
    m_noMatch = false;
    m_lookupFailed = false;
    m_appendedIn.clear();
    m_appendMoment.clear();
    m_rollbacksSeen = m_connection->rollbackCount();
    m_edit.drop();
}

void Recordset::loadSnapshot(Statement &select)
{
    const int count = select.columnCount();
    const Statement::Burst burst(select);
    while (select.next()) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i)
            row[i] = select.value(i);
        m_rowids.push_back(qint64(m_snapshot.size()));
        m_snapshot.push_back(std::move(row));
    }
}

void Recordset::Requery()
{
    checkOpen();
    dropEdit();
    open();
    notify(Change::Reset, m_pos);
    notify(Change::Moved, m_pos);
}

void Recordset::Requery(const QVariantList &parameters)
{
    checkOpen();
    m_parameters = parameters;
    dropEdit();
    open(false);
    notify(Change::Reset, m_pos);
    notify(Change::Moved, m_pos);
}

void Recordset::Close()
{
    if (!m_open)
        return;
    dropEdit();
    m_open = false;
    m_rowids.clear();
    m_partialCount = -1;
    m_snapshot.clear();
    m_window.clear();
    m_checkedRow = {};
    m_pos = -1;
    m_pendingDeleted = false;
    notify(Change::Reset, m_pos);
}

bool Recordset::listsAsBefore(const Recordset &before) const
{
    const auto sameField = [](const Column &a, const Column &b) { return a.name == b.name && a.type == b.type; };
    const bool sameFile = m_open && before.m_open && m_connection == before.m_connection && m_connection->isOpen()
                          && m_schemaName == before.m_schemaName && m_alias == before.m_alias
                          && m_attachmentId == before.m_attachmentId
                          && m_connection->attachmentId(m_alias) == m_attachmentId;
    return sameFile && m_keyset && before.m_keyset && m_partialCount < 0 && before.m_partialCount < 0
           && m_tableName == before.m_tableName && source() == before.source() && m_bound == before.m_bound
           && m_listedStamp == before.m_listedStamp && std::ranges::equal(m_columns, before.m_columns, sameField)
           && m_rowids == before.m_rowids;
}

} // namespace db
