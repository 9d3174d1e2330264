#include "platform/db/recordsets/Recordset.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/KeysetFinder.h"
#include "platform/db/recordsets/KeysetLikeParts.h"
#include "platform/db/recordsets/LikeNarrowing.h"
#include "platform/vb/Conversion.h"

#include <QMap>

#include <sqlite3.h>

#include <algorithm>

namespace db {

namespace {

bool isTrue(const QVariant &stored)
{
    return isNullValue(stored) ? false : stored.toDouble() != 0.0;
}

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

void Recordset::notify(Change change, int position) const
{
    if (m_listener)
        m_listener(change, position);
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
        if (!sameFields && m_layout)
            m_names.useLayout(m_layout);
        else if (!sameFields)
            m_names.build(m_columns);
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
            m_connection->changeStamp(m_schemaName);
            m_cutsForeignSeen = m_connection->foreignCommits(m_schemaName);
            m_cutsForeignToAnySeen = m_connection->foreignCommitsToAny();
            m_cutSeq = m_connection->lastCut(m_schemaName);
            // The first rows are what every list shows and every caller reads next; they were read with the keys
            // in this read transaction, where no other program can commit, unless the list was read again. A find per
            // row of a loop mostly edits its row, which reads it anyway, or reads it when it wants it.
            if (!m_rowids.empty()) {
                m_cacheStamp = m_connection->changeStamp(m_schemaName);
                if (firstWindow && !m_window.contains(m_rowids.front()))
                    m_window.load(*m_connection, m_rowids, 0);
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

void Recordset::loadKeyset(bool sameFields)
{
    QString sql = QStringLiteral("SELECT rowid FROM ") + select().table;
    m_inRowidOrder = select().where.isEmpty() && select().orderBy.isEmpty();
    if (sameFields && !m_keysetSql.isEmpty() && m_keysetFrom == select().sql) {
        sql = m_keysetSql; // the same select again (a find per row): the same list
    } else if (m_inRowidOrder) {
        // The whole table in the order its rows were added: the table itself, which any narrower index scanned
        // and sorted again would only slow down.
        sql += QStringLiteral(" NOT INDEXED ORDER BY rowid");
    } else {
        if (!select().where.isEmpty())
            sql += QStringLiteral(" WHERE ") + select().where;
        // Without an order of its own a list keeps the order rows were added in, whichever index finds them.
        sql += QStringLiteral(" ORDER BY ") + (select().orderBy.isEmpty() ? QStringLiteral("rowid") : select().orderBy);
    }
    if (sameFields && !m_statements.fetchSql().isEmpty()) {
        // The statements of the same fields serve again; windows go back to holding every field.
        m_window.restart();
    } else {
        m_window.useFields(m_columns, m_layout, select().table);
        m_statements.useFields(*m_layout, select().table, m_schemaName, m_tableName);
    }
    m_keysetSql = sql;
    m_keysetFrom = select().sql;
    // Most selects pick a few rows (one customer's day): where the same select found no more than a window of rows
    // the last time, and the select with the values walks the rows as the keys' select does, the keys and values
    // come in one pass, read as the first window. A list found longer is listed again by its keys alone, in the
    // same read transaction, and the window read stays in the cache.
    // A search list's Like: listed part by part of its pattern, each part a range of the sort column's index, or
    // narrowed from the last keystroke's list when the user only typed on.
    const std::optional<KeysetLike> like = m_inRowidOrder ? std::nullopt
                                                          : keysetLike(sql, select().where, select().orderBy, m_bound);
    if (like) {
        std::shared_ptr<LikeNarrowing> &narrowing = m_connection->likeNarrowing();
        if (!narrowing)
            narrowing = std::make_shared<LikeNarrowing>();
        narrowing->keys(*m_connection, m_schemaName, sql, m_bound, *like, select().shared, m_rowids);
        return;
    }
    Connection::KeysNote note = m_connection->keysNote(sql);
    const auto withValues = [&] {
        return QStringLiteral("SELECT rowid, ") + m_window.columnList()
               + sql.mid(QLatin1StringView("SELECT rowid").size());
    };
    if (note.few && note.sameWalk) {
        Statement first = m_connection->prepare(withValues(), select().shared);
        if (!m_bound.isEmpty())
            first.bindAll(m_bound);
        if (m_window.loadFirst(first, kWindowRows, m_rowids))
            return;
        m_rowids.clear();
    }
    Statement keys = m_connection->prepare(sql, select().shared);
    // The placeholders of a keyset's select stand in its Where and Order By, in the same order.
    if (!m_bound.isEmpty())
        keys.bindAll(m_bound);
    bool counted = false;
    while (keys.next()) {
        m_rowids.push_back(keys.int64(0));
        // A long list of a whole table in an order no sort had to make (an index's, or the table's own) opens
        // with its first rows: the rest is counted now, which the engine does without reading the rows, and listed
        // when first needed, so a list of a million rows opens at once. A list that picks rows costs as much to
        // count as to list, so it is listed whole.
        if (!counted && select().where.isEmpty() && m_rowids.size() == std::size_t(kFirstListed)
            && keys.sortsDone() == 0 && keys.next()) {
            counted = true;
            m_rowids.push_back(keys.int64(0));
            keys.reset();
            // A count made ahead while the file stood as it stands now serves; else each a select of its own: a
            // bare count(*) is the engine's page-by-page tally, where a count beside another column steps through
            // every row of the index it scans.
            std::optional<TableTally> tally = m_connection->takeTally(m_schemaName, m_tableName);
            if (!tally) {
                Statement count = m_connection->prepare(
                    QStringLiteral("SELECT (SELECT count(*) FROM %1), (SELECT max(rowid) FROM %1)").arg(select().table),
                    false);
                if (count.next())
                    tally = TableTally{count.int64(0), count.int64(1), 0};
            }
            if (tally && tally->rows > qint64(m_rowids.size())) {
                m_partialCount = int(tally->rows);
                m_keysetCap = tally->highestRowid;
                break;
            }
            // Rows went in the meantime (another program): list them all after all.
            m_rowids.clear();
            keys.reset();
        }
    }
    note.few = m_partialCount < 0 && m_rowids.size() <= std::size_t(kWindowRows);
    if (note.few && !note.walkKnown) {
        note.walkKnown = true;
        note.sameWalk = sameWalk(sql, withValues());
    }
    m_connection->noteKeys(sql, note);
}

bool Recordset::sameWalk(const QString &keys, const QString &withValues) const
{
    // Rows of equal order come in the order the engine walks the table or index: the select with the values
    // serves for the keys only where it walks the same way (it cannot read them from the index alone).
    const auto walk = [this](const QString &sql) {
        Statement plan = m_connection->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, false);
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString().replace(QStringLiteral("COVERING INDEX"), QStringLiteral("INDEX"));
        return steps;
    };
    try {
        return walk(keys) == walk(withValues);
    } catch (const DatabaseError &) {
        return false; // the keys alone, as ever
    }
}

void Recordset::loadSnapshot(Statement &select)
{
    const int count = select.columnCount();
    while (select.next()) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i)
            row[i] = select.value(i);
        m_rowids.push_back(qint64(m_snapshot.size()));
        m_snapshot.push_back(std::move(row));
    }
}

void Recordset::checkOpen() const
{
    if (!m_open)
        fail(DatabaseError::Code::Closed, QStringLiteral("The recordset is closed"));
    if (!m_connection->isOpen())
        fail(DatabaseError::Code::Closed, QStringLiteral("The database connection is closed"));
    if (m_keyset && m_connection->generation() != m_attachmentSeenAt) {
        if (m_connection->attachmentId(m_alias) != m_attachmentId)
            fail(DatabaseError::Code::Closed, QStringLiteral("The database file was closed; refresh the recordset"));
        m_attachmentSeenAt = m_connection->generation();
    }
}

void Recordset::checkIndex(int index) const
{
    if (index < 0 || index >= FieldCount())
        fail(DatabaseError::Code::UnknownField, QStringLiteral("No field at position %1").arg(index));
}

void Recordset::checkUpdatable() const
{
    if (!m_keyset)
        fail(DatabaseError::Code::NotUpdatable, QStringLiteral("The recordset is not updatable"));
}

bool Recordset::withdrawn(qint64 rowid) const
{
    if (m_appendedIn.isEmpty())
        return false;
    const auto it = m_appendedIn.constFind(rowid);
    return it != m_appendedIn.constEnd() && m_connection->wasRolledBack(*it);
}

bool Recordset::takenAgain(qint64 rowid) const
{
    if (!m_keyset)
        return false;
    // Callers ask Connection::changeStamp first, which notices other programs' commits.
    readCuts();
    if (rowid > m_cutLevel && !m_appendedRows.contains(rowid))
        return true;
    return m_connection->reinsertedSince(m_watchKey, rowid, m_appendMoment.value(rowid, m_openMoment));
}

void Recordset::readCuts() const
{
    // Asked for every row read: no other program's commit noticed since, to any file, settles it at once.
    const quint64 toAny = m_connection->foreignCommitsToAny();
    if (toAny == m_cutsForeignToAnySeen)
        return;
    m_cutsForeignToAnySeen = toAny;
    const quint64 foreign = m_connection->foreignCommits(m_schemaName);
    if (foreign == m_cutsForeignSeen)
        return;
    m_cutsForeignSeen = foreign;
    const Connection::Cut cut = m_connection->lowestCutSince(m_schemaName, m_tableName, m_cutSeq);
    m_cutSeq = cut.seq;
    m_cutLevel = std::min(m_cutLevel, cut.level);
}

std::optional<QVector<QVariant>> Recordset::fetchRow(qint64 rowid) const
{
    m_connection->changeStamp(m_schemaName); // notices other programs' commits before the row is compared
    Statement read = m_connection->prepare(m_statements.fetchSql());
    read.bind(1, qlonglong(rowid));
    if (!read.next())
        return std::nullopt;
    QVector<QVariant> row(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        row[i] = read.value(i);
    return row;
}

bool Recordset::currentDeleted() const
{
    return m_pendingDeleted && !m_connection->wasRolledBack(m_deleteWork);
}

void Recordset::dropWithdrawn()
{
    if (m_pendingDeleted && m_connection->wasRolledBack(m_deleteWork)) {
        // The deletion was rolled back: the row is there again.
        m_pendingDeleted = false;
        m_deleteWork = 0;
        notify(Change::RowChanged, m_pos);
    }
    if (m_appendedIn.isEmpty())
        return;
    if (m_connection->rollbackCount() != m_rollbacksSeen) {
        m_rollbacksSeen = m_connection->rollbackCount();
        for (auto it = m_appendedIn.begin(); it != m_appendedIn.end();) {
            if (!m_connection->wasRolledBack(*it)) {
                ++it;
                continue;
            }
            const qint64 rowid = it.key();
            it = m_appendedIn.erase(it);
            // Appended rows sit at the end, so the search from there is short.
            for (int at = positionCount() - 1; at >= 0; --at) {
                if (rowidAt(at) != rowid)
                    continue;
                if (at == m_pos) {
                    // The current row is gone: it leaves at the next move, as a deleted one does.
                    if (!m_pendingDeleted || m_deleteWork != 0) {
                        dropEdit();
                        m_pendingDeleted = true;
                        m_deleteWork = 0;
                        notify(Change::RowChanged, at);
                    }
                } else {
                    removeListed(at);
                }
                break;
            }
        }
    }
    // Outside any transaction, what was not rolled back has been committed for good.
    if (!m_connection->inTransaction())
        m_appendedIn.clear();
}

int Recordset::FieldCount() const
{
    return int(m_columns.size());
}

QString Recordset::FieldName(int index) const
{
    checkIndex(index);
    return m_columns[index].name;
}

FieldType Recordset::fieldType(int index) const
{
    checkIndex(index);
    return m_columns[index].type;
}

int Recordset::fieldIndex(const QString &name) const
{
    return m_names.indexOf(name);
}

Field Recordset::Fields(int index)
{
    checkIndex(index);
    return Field(*this, index);
}

Field Recordset::Fields(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    return Field(*this, index);
}

qint64 Recordset::rowidAt(int position, bool reading) const
{
    // A long walk that reads values lists the next rows with the fields it reads, in one pass over the table; a
    // jump far ahead lists the rows it passes over without their values.
    while (position >= int(m_rowids.size()) && m_partialCount >= 0 && m_inRowidOrder)
        listMore(position, reading && m_window.walking() && position - int(m_rowids.size()) < m_window.stretchRows());
    if (position >= int(m_rowids.size()))
        completeKeyset();
    return m_rowids[std::size_t(position)];
}

void Recordset::listMore(int position, bool withValues) const
{
    // The whole table in rowid order goes on from the last rowid listed, a stretch at a time: a walk through it
    // never waits for the whole list. Positions not yet handed out may still shift as rows go meanwhile; what the
    // open counted holds, as in completeKeyset.
    const int wanted = std::max(position + 1 - int(m_rowids.size()),
                                withValues ? m_window.stretchRows() : kListedAtOnce);
    // The list grows to the count the open gave: made that large once rather than copied as it doubles.
    m_rowids.reserve(std::size_t(m_partialCount));
    const std::size_t before = m_rowids.size();
    bool ended = false;
    try {
        if (withValues) {
            // The stretch is read once: its rowids and the fields the windows hold, as one window. The window
            // stops at the count and at the highest rowid of the open, rather than the engine comparing both
            // on every row of a walk.
            Statement more = m_connection->prepare(
                QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                    .arg(m_window.columnList(), select().table));
            more.bind(1, qlonglong(m_rowids.back()));
            // A stretch of large rows may stop before `wanted`, with rows left: only the end of the rows ends it.
            ended = m_window.loadFirst(more, wanted, m_rowids, m_keysetCap);
        } else {
            Statement more = m_connection->prepare(
                QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? AND rowid <= ? ORDER BY rowid LIMIT ?")
                    .arg(select().table));
            more.bind(1, qlonglong(m_rowids.back()));
            more.bind(2, qlonglong(m_keysetCap));
            more.bind(3, wanted);
            while (more.next())
                m_rowids.push_back(more.int64(0));
            ended = int(m_rowids.size() - before) < wanted;
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    if (ended || int(m_rowids.size()) >= m_partialCount) {
        m_rowids.resize(std::size_t(m_partialCount), kGoneRowid);
        m_partialCount = -1;
    }
}

void Recordset::completeKeyset() const
{
    if (m_partialCount < 0)
        return;
    std::vector<qint64> listed;
    listed.reserve(std::size_t(m_partialCount));
    try {
        Statement keys = m_connection->prepare(m_keysetSql, select().shared);
        if (!m_bound.isEmpty())
            keys.bindAll(m_bound);
        while (keys.next()) {
            // Rows added since the open are not among the rows opened, as with a keyset listed whole at once.
            if (const qint64 rowid = keys.int64(0); rowid <= m_keysetCap)
                listed.push_back(rowid);
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    // The positions already handed out stay. Unless the table changed since the open, the rows listed now begin
    // with them; otherwise the rows not yet listed follow in their order now, and the count the open gave holds:
    // rows gone meanwhile stay in it as deleted rows, as a keyset listed whole keeps rows deleted after its open.
    const std::size_t first = m_rowids.size();
    if (listed.size() >= first && std::equal(m_rowids.begin(), m_rowids.end(), listed.begin())) {
        m_rowids.insert(m_rowids.end(), listed.begin() + std::ptrdiff_t(first), listed.end());
    } else {
        std::vector<qint64> seen(m_rowids);
        std::sort(seen.begin(), seen.end());
        for (const qint64 rowid : listed)
            if (!std::binary_search(seen.begin(), seen.end(), rowid))
                m_rowids.push_back(rowid);
    }
    m_rowids.resize(std::size_t(m_partialCount), kGoneRowid);
    m_partialCount = -1;
}

RowCache::Place Recordset::cachedRow(int position) const
{
    // The stamp first: a walk forward past the rows listed reads their values as it lists them, and those go into
    // a cache that holds what the file holds now.
    const qint64 stamp = m_connection->changeStamp(m_schemaName);
    if (stamp != m_cacheStamp) {
        m_window.clear();
        m_cacheStamp = stamp;
    }
    const qint64 id = rowidAt(position, true);
    // The fields of one row are read one after another: while nothing was written, rolled back or committed by
    // another program since the row passed the checks below, and the cache kept its rows, it passes them again.
    const qsizetype rollbacks = m_connection->rollbackCount();
    if (m_checkedRow.position == position && m_checkedRow.rowid == id && m_checkedRow.stamp == stamp
        && m_checkedRow.rollbacks == rollbacks && stamp == m_cacheStamp && m_checkedRow.epoch == m_window.epoch())
        return m_checkedRow.place;
    const CheckedRow previous = m_checkedRow;
    m_checkedRow = {};
    if (withdrawn(id))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was withdrawn by a rollback"));
    if (takenAgain(id))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was deleted"));
    // A walk's next row mostly lies right after the one before it.
    RowCache::Place place = previous.position == position - 1 && previous.epoch == m_window.epoch()
                                ? m_window.next(previous.place, id)
                                : RowCache::Place{};
    if (place.window < 0)
        place = m_window.find(id);
    if (place.window < 0) {
        // A row the engine cannot read (damaged, or larger than it reads) is said with its file.
        try {
            m_window.load(*m_connection, m_rowids, position);
        } catch (const DatabaseError &e) {
            throw e.inFile(m_file);
        }
        place = m_window.find(id);
        if (place.window < 0)
            fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was deleted"));
    }
    m_checkedRow = {position, id, stamp, rollbacks, m_window.epoch(), place};
    return place;
}

QVariant Recordset::storedValue(int position, int index) const
{
    if (!m_keyset)
        return m_snapshot[std::size_t(m_rowids[std::size_t(position)])][index];
    m_window.readField(index);
    // The place is taken after the read: a window read may have narrowed what windows hold.
    const RowCache::Place place = cachedRow(position);
    return m_window.value(place, index);
}

QVariant Recordset::value(int index) const
{
    checkOpen();
    checkIndex(index);
    if (m_edit.state() != EditState::None)
        return fromStorage(m_edit.value(index), m_columns[index].type);
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    if (currentDeleted())
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    return fromStorage(storedValue(m_pos, index), m_columns[index].type);
}

QVariant Recordset::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    return value(index);
}

QVariant Recordset::valueAt(int position, int index) const
{
    if (!m_open || !m_connection->isOpen() || position < 0 || position >= positionCount() || index < 0
        || index >= FieldCount() || (currentDeleted() && position == m_pos))
        return {};
    if (m_keyset && m_connection->attachmentId(m_alias) != m_attachmentId)
        return {};
    try {
        return fromStorage(storedValue(position, index), m_columns[index].type);
    } catch (const DatabaseError &) {
        return {};
    }
}

void Recordset::setValue(int index, const QVariant &value)
{
    checkOpen();
    checkIndex(index);
    if (m_edit.state() == EditState::None)
        fail(DatabaseError::Code::NoEdit, QStringLiteral("Field assignment without Edit or AddNew"));
    QVariant stored;
    try {
        stored = toStorage(value, m_columns[index].type);
    } catch (const vb::ConversionError &e) {
        throw vb::ConversionError(QStringLiteral("Type mismatch in field %1: %2")
                                      .arg(m_columns[index].name, QString::fromUtf8(e.what()))
                                      .toStdString());
    }
    m_edit.assign(index, std::move(stored));
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    setValue(index, value);
}

bool Recordset::Bof() const
{
    checkOpen();
    return positionCount() == 0 || m_pos < 0;
}

bool Recordset::Eof() const
{
    checkOpen();
    return atEnd();
}

int Recordset::RecordCount() const
{
    checkOpen();
    return positionCount() - (currentDeleted() ? 1 : 0);
}

int Recordset::AbsolutePosition() const
{
    checkOpen();
    return hasCurrent() ? m_pos : -1;
}

void Recordset::SetAbsolutePosition(int position)
{
    checkOpen();
    dropWithdrawn();
    if (position < 0 || position >= RecordCount())
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("No record at position %1").arg(position));
    moveTo(m_pendingDeleted && position >= m_pos ? position + 1 : position);
}

Recordset::BookmarkId Recordset::Bookmark() const
{
    checkOpen();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    return rowidAt(m_pos);
}

void Recordset::SetBookmark(BookmarkId bookmark)
{
    checkOpen();
    dropWithdrawn();
    completeKeyset();
    // From the end: a row appended under a reused rowid comes after the deleted row that had it.
    const auto it = std::find(m_rowids.rbegin(), m_rowids.rend(), bookmark);
    const int position = int(m_rowids.rend() - it) - 1;
    if (it == m_rowids.rend() || (m_pendingDeleted && position == m_pos))
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("Not a bookmark of this recordset"));
    moveTo(position);
}

Recordset::BookmarkId Recordset::LastModified() const
{
    checkOpen();
    if (m_lastModified < 0)
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("No record was written yet"));
    if (m_connection->wasRolledBack(m_lastModifiedWork))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record last added was withdrawn by a rollback"));
    return m_lastModified;
}

void Recordset::dropEdit()
{
    m_edit.drop();
}

void Recordset::moveTo(int target)
{
    // Leaving a row abandons its pending edit, as moving off an edited record always did.
    dropEdit();
    m_lookupFailed = false;
    if (m_pendingDeleted) {
        completeKeyset();
        const int deleted = m_pos;
        const int before = positionCount();
        notify(Change::AboutToRemove, deleted);
        m_rowids.erase(m_rowids.begin() + deleted);
        positionsChanged();
        m_pendingDeleted = false;
        notify(Change::Removed, deleted);
        if (target >= before)
            target = positionCount();
        else if (target > deleted)
            --target;
    }
    m_pos = std::clamp(target, -1, positionCount());
    notify(Change::Moved, m_pos);
}

void Recordset::MoveFirst()
{
    checkOpen();
    dropWithdrawn();
    if (RecordCount() == 0)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    moveTo(m_pendingDeleted && m_pos == 0 ? 1 : 0);
}

void Recordset::MoveLast()
{
    checkOpen();
    dropWithdrawn();
    if (RecordCount() == 0)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    const int last = positionCount() - 1;
    moveTo(m_pendingDeleted && m_pos == last ? last - 1 : last);
}

void Recordset::MoveNext()
{
    checkOpen();
    dropWithdrawn();
    if (atEnd())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    moveTo(m_pos + 1);
}

void Recordset::MovePrevious()
{
    checkOpen();
    dropWithdrawn();
    if (Bof())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    moveTo(m_pos - 1);
}

void Recordset::Move(int rows)
{
    checkOpen();
    dropWithdrawn();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    if (rows == 0 && m_pendingDeleted)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    // The deleted row sits at m_pos itself, so counting from it skips it in both directions.
    const qint64 target = qint64(m_pos) + rows;
    moveTo(target < 0 ? -1 : target >= positionCount() ? positionCount() : int(target));
}

bool Recordset::FindFirst(const QString &criteria)
{
    return find(criteria, Direction::First);
}

bool Recordset::FindLast(const QString &criteria)
{
    return find(criteria, Direction::Last);
}

bool Recordset::FindNext(const QString &criteria)
{
    return find(criteria, Direction::Next);
}

bool Recordset::FindPrevious(const QString &criteria)
{
    return find(criteria, Direction::Previous);
}

void Recordset::removeListed(int at)
{
    completeKeyset();
    notify(Change::AboutToRemove, at);
    m_rowids.erase(m_rowids.begin() + at);
    positionsChanged();
    if (at < m_pos)
        --m_pos;
    notify(Change::Removed, at);
}

void Recordset::positionsChanged()
{
    if (m_finder)
        m_finder->positionsChanged();
}

int Recordset::firstSnapshotMatch(const TranslatedCriterion &criterion, int start, int step) const
{
    // A snapshot has no table to ask; each row's values are bound in turn under the field names, after the
    // criterion's literals.
    const int literals = int(criterion.literals.size());
    QStringList fields;
    for (int i = 0; i < FieldCount(); ++i)
        fields << QStringLiteral("?%1 AS ").arg(literals + i + 1) + quoteIdentifier(m_columns[i].name);
    if (fields.isEmpty())
        return -1;
    const QString sql =
        QStringLiteral("SELECT (%1) FROM (SELECT %2)").arg(criterion.sql, fields.join(QStringLiteral(", ")));
    try {
        Statement test = m_connection->prepare(sql);
        for (int k = 0; k < literals; ++k)
            test.bind(k + 1, criterion.literals.at(k));
        for (int at = start; at >= 0 && at < positionCount(); at += step) {
            const QVector<QVariant> &row = m_snapshot[std::size_t(m_rowids[std::size_t(at)])];
            for (int i = 0; i < row.size(); ++i)
                test.bind(literals + i + 1, row[i]);
            const bool match = test.next() && isTrue(test.value(0));
            test.reset();
            if (match)
                return at;
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    return -1;
}

bool Recordset::find(const QString &criteria, Direction direction)
{
    checkOpen();
    dropWithdrawn();
    const TranslatedCriterion criterion = m_translation.criterion(criteria, m_findScope);
    completeKeyset();
    const int count = positionCount();
    int start = 0;
    int step = 1;
    switch (direction) {
    case Direction::First:
        break;
    case Direction::Last:
        start = count - 1;
        step = -1;
        break;
    case Direction::Next:
        start = m_pos < 0 ? 0 : m_pos + 1;
        break;
    case Direction::Previous:
        start = m_pos >= count ? count - 1 : m_pos - 1;
        step = -1;
        break;
    }

    int found = -1;
    if (m_keyset) {
        try {
            found = m_finder->find(criterion, start, step, [this](int at) {
                const qint64 rowid = m_rowids[std::size_t(at)];
                return !(m_pendingDeleted && at == m_pos) && !withdrawn(rowid) && !takenAgain(rowid);
            });
        } catch (const DatabaseError &e) {
            throw e.inFile(m_file);
        }
    } else {
        found = firstSnapshotMatch(criterion, start, step);
    }
    m_noMatch = found < 0;
    if (m_noMatch)
        m_lookupFailed = true;
    else
        moveTo(found);
    return !m_noMatch;
}

// Edit and Delete act on the current row only when there truly is one: never
// after a find that matched nothing, never on a row already deleted.
void Recordset::requireWritableCurrent()
{
    dropWithdrawn();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    if (m_lookupFailed)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("The last find matched no record"));
    if (m_pendingDeleted)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
}

void Recordset::Edit()
{
    checkOpen();
    checkUpdatable();
    requireWritableCurrent();
    const qint64 rowid = rowidAt(m_pos);
    m_connection->changeStamp(m_schemaName);
    if (takenAgain(rowid))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    // The row as it is in the file now, not as the cache last saw it: an edit must start from what another
    // program may have committed meanwhile.
    std::optional<QVector<QVariant>> row;
    try {
        row = fetchRow(rowid);
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    if (!row)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    m_edit.beginEdit(std::move(*row), m_connection->writeLockedWork());
}

void Recordset::AddNew()
{
    checkOpen();
    checkUpdatable();
    dropWithdrawn();
    try {
        m_edit.beginAdd(m_statements.defaultRow(*m_connection));
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    // The new, still unsaved row is the current record until Update or CancelUpdate.
    notify(Change::Moved, m_pos);
}

void Recordset::Update()
{
    checkOpen();
    if (m_edit.state() == EditState::None)
        fail(DatabaseError::Code::NoEdit, QStringLiteral("Update without Edit or AddNew"));
    dropWithdrawn();
    if (m_edit.state() == EditState::None) // the edited row was withdrawn by a rollback
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was withdrawn by a rollback"));
    try {
        if (m_edit.state() == EditState::Editing) {
            const qint64 rowid = rowidAt(m_pos);
            m_connection->changeStamp(m_schemaName);
            if (takenAgain(rowid)) {
                dropEdit();
                fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was deleted"));
            }
            // Written only where the row still holds what Edit read, in the same statement, so that nothing
            // another program commits can slip in between the check and the write. When Edit read the row under
            // the write lock this transaction still holds, no other program can have written since: the check
            // (a comparison of every column on each write) is left out.
            const bool locked = m_edit.lockedWork() != 0 && m_edit.lockedWork() == m_connection->writeLockedWork();
            const RowStatements::WritePlan &plan = m_statements.writePlan(
                locked ? RowStatements::WriteKind::LockedUpdate : RowStatements::WriteKind::CheckedUpdate, m_edit);
            if (!plan.fields.empty()) {
                Statement update = m_connection->prepare(plan.sql);
                int at = 0;
                for (const int field : plan.fields)
                    update.bind(++at, m_edit.value(field));
                update.bind(++at, qlonglong(rowid));
                if (!locked)
                    for (const QVariant &value : m_edit.original())
                        update.bind(++at, value);
                update.run();
                if (sqlite3_changes(m_connection->handle()) == 0) {
                    // Deleted meanwhile (an action query, another recordset, another program), or changed.
                    const bool gone = !fetchRow(rowid);
                    dropEdit();
                    if (gone)
                        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was deleted"));
                    fail(DatabaseError::Code::WriteConflict,
                         QStringLiteral("The edited record was changed by another user since Edit"));
                }
            }
            m_lastModified = rowid;
            m_lastModifiedWork = 0;
            dropEdit();
            notify(Change::RowChanged, m_pos);
            return;
        }
        const RowStatements::WritePlan &plan = m_statements.writePlan(RowStatements::WriteKind::Insert, m_edit);
        Statement insert = m_connection->prepare(plan.sql);
        int at = 0;
        for (const int field : plan.fields)
            insert.bind(++at, m_edit.value(field));
        insert.run();
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    const qint64 rowid = sqlite3_last_insert_rowid(m_connection->handle());
    completeKeyset();
    if (m_connection->reinsertedSince(m_watchKey, rowid, m_openMoment)) {
        // The rowid was given out again: where this recordset still lists its old row, that row is gone.
        for (int at = positionCount() - 1; at >= 0; --at) {
            if (m_rowids[std::size_t(at)] != rowid)
                continue;
            if (at == m_pos) {
                if (!m_pendingDeleted) {
                    m_pendingDeleted = true;
                    m_deleteWork = 0;
                    notify(Change::RowChanged, at);
                }
                continue;
            }
            removeListed(at);
        }
        m_appendMoment.insert(rowid, m_connection->writeMoment());
    }
    m_appendedRows.insert(rowid);
    m_lastModified = rowid;
    m_lastModifiedWork = m_connection->currentWork();
    if (m_lastModifiedWork != 0)
        m_appendedIn.insert(rowid, m_lastModifiedWork);
    dropEdit();
    const bool wasEmpty = positionCount() == 0;
    const bool atEnd = m_pos >= positionCount();
    const int appended = positionCount();
    notify(Change::AboutToAppend, appended);
    m_rowids.push_back(rowid);
    positionsChanged();
    notify(Change::Appended, appended);
    // The row that was current before AddNew is current again; with none before (an empty recordset), the new row
    // is, so that the caller has a record to read.
    if (wasEmpty) {
        m_pos = 0;
        m_lookupFailed = false; // the row just added is the one the caller means
    } else if (atEnd)
        m_pos = positionCount();
    notify(Change::Moved, m_pos);
}

void Recordset::CancelUpdate()
{
    checkOpen();
    const bool adding = m_edit.state() == EditState::Adding;
    dropEdit();
    if (adding)
        notify(Change::Moved, m_pos);
}

void Recordset::Delete()
{
    checkOpen();
    checkUpdatable();
    if (m_edit.state() == EditState::Adding)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("Delete of a record not yet saved"));
    requireWritableCurrent();
    dropEdit();
    const qint64 rowid = rowidAt(m_pos);
    m_connection->changeStamp(m_schemaName);
    if (takenAgain(rowid))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
    try {
        // Deleted only while it holds what was just read: nothing another program commits in between is deleted
        // in its place.
        const std::optional<QVector<QVariant>> row = fetchRow(rowid);
        if (!row)
            fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
        Statement remove = m_connection->prepare(
            QStringLiteral("DELETE FROM %1 WHERE rowid = ? AND %2").arg(select().table, m_statements.unchangedSql()));
        QVariantList stored{qlonglong(rowid)};
        for (const QVariant &value : *row)
            stored << value;
        remove.bindAll(stored);
        remove.run();
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    if (sqlite3_changes(m_connection->handle()) == 0)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
    m_pendingDeleted = true;
    m_deleteWork = m_connection->currentWork();
    notify(Change::RowChanged, m_pos);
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

} // namespace db
