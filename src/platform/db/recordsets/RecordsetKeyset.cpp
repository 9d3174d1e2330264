#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/KeysetFinder.h"
#include "platform/db/recordsets/KeysetLikeParts.h"
#include "platform/db/recordsets/KeysetNotes.h"
#include "platform/db/recordsets/LikeNarrowing.h"
#include "platform/db/recordsets/Recordset.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

void Recordset::loadKeyset(bool sameFields)
{
    QString sql;
    m_inRowidOrder = select().where.isEmpty() && select().orderBy.isEmpty();
    if (sameFields && !m_keysetSql.isEmpty() && m_keysetFrom == select().sql) {
        sql = m_keysetSql; // the same select again (a find per row): the same list
    } else if (m_inRowidOrder) {
        // The whole table in the order its rows were added: the table itself, which any narrower index scanned
        // and sorted again would only slow down.
        sql = QStringLiteral("SELECT rowid FROM ") + select().table + QStringLiteral(" NOT INDEXED ORDER BY rowid");
    } else {
        sql = QStringLiteral("SELECT rowid FROM ") + select().table;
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
    // A select of a stored table keeps its notes for every connection of the file under the same schema; another
    // (a join read as a keyset) for its own connection.
    const std::shared_ptr<const FileSchema> &schema = select().storedFile;
    const QString notedFile = schema ? m_connection->fileOf(m_schemaName) : QString();
    Connection::KeysNote note = schema ? KeysetNotes::find(notedFile, schema, sql) : m_connection->keysNote(sql);
    // Kept while the keys' select and the window's fields stay: a find per row opens the same select again.
    const auto withValues = [&]() -> const QString & {
        if (m_valuesSql.isEmpty() || m_valuesKeys != sql || m_valuesColumns != m_window.columnList()) {
            m_valuesSql = QStringLiteral("SELECT rowid, ") + m_window.columnList()
                          + sql.mid(QLatin1StringView("SELECT rowid").size());
            m_valuesKeys = sql;
            m_valuesColumns = m_window.columnList();
        }
        return m_valuesSql;
    };
    if (note.few && note.sameWalk) {
        Statement first = m_connection->prepare(withValues(), select().shared);
        if (!m_bound.isEmpty())
            first.bindAll(m_bound);
        const bool all = m_window.loadFirst(first, kWindowRows, m_rowids);
        noteWindowsRead();
        if (all)
            return;
        m_rowids.clear();
    }
    Statement keys = m_connection->prepare(sql, select().shared);
    // The placeholders of a keyset's select stand in its Where and Order By, in the same order.
    if (!m_bound.isEmpty())
        keys.bindAll(m_bound);
    // The count made in the middle of a long list counts with the list.
    const Statement::Burst burst(keys);
    // A long list of a whole table in an order no sort had to make (an index's, or the table's own) opens with its
    // first rows: the rest is counted now, which the engine does without reading the rows, and listed when first
    // needed, so a list of a million rows opens at once. A list that picks rows costs as much to count as to list,
    // so it is listed whole.
    const bool mayCount = select().where.isEmpty();
    // A list opened again mostly lists as many keys as the last time: made that large once rather than copied as it
    // doubles. A whole table that lists in part keeps to its first part.
    m_rowids.reserve(mayCount ? std::min(note.keys, std::size_t(kFirstListed) + 1) : note.keys);
    bool more = keys.appendFirstColumn(m_rowids, mayCount ? std::size_t(kFirstListed) : m_rowids.max_size());
    if (more && mayCount && keys.sortsDone() == 0) {
        more = keys.appendFirstColumn(m_rowids, std::size_t(kFirstListed) + 1);
        if (more) {
            keys.reset();
            // A count made (ahead, or by the last list of the table) while the file stood as it stands now serves;
            // else each a select of its own: a bare count(*) is the engine's page-by-page tally, where a count
            // beside another column steps through every row of the index it scans.
            std::optional<TableTally> tally = m_connection->offeredTally(m_schemaName, m_tableName);
            if (!tally) {
                Statement count = m_connection->prepare(
                    QStringLiteral("SELECT (SELECT count(*) FROM %1), (SELECT max(rowid) FROM %1)").arg(select().table),
                    false);
                if (count.next())
                    tally = TableTally{count.int64(0), count.int64(1), 0};
                offerOwnTally(tally);
            }
            if (tally && tally->rows > qint64(m_rowids.size())) {
                m_partialCount = int(tally->rows);
                m_keysetCap = tally->highestRowid;
                more = false;
            } else {
                // Rows went in the meantime (another program): list them all after all.
                m_rowids.clear();
            }
        }
    }
    if (more)
        keys.appendFirstColumn(m_rowids);
    note.keys = m_rowids.size();
    note.few = m_partialCount < 0 && m_rowids.size() <= std::size_t(kWindowRows);
    const bool listedBefore = note.listed;
    note.listed = true;
    if (note.few && !note.walkKnown && listedBefore) {
        note.walkKnown = true;
        note.sameWalk = sameWalk(sql, withValues());
    }
    if (schema)
        KeysetNotes::keep(notedFile, schema, sql, note);
    else
        m_connection->noteKeys(sql, note);
}

void Recordset::offerOwnTally(const std::optional<TableTally> &tally) const
{
    // Kept for the next list only where it counted the file as committed, under the read lock it still holds: rows
    // this connection wrote and has not committed may yet be rolled back, which no change counter would show.
    if (!tally || sqlite3_txn_state(m_connection->handle(), m_schemaName.toUtf8().constData()) != SQLITE_TXN_READ)
        return;
    if (const std::optional<quint32> counter = fileChangeCounter(m_connection->handle(), m_schemaName.toUtf8()))
        m_connection->offerTally(m_schemaName, m_tableName, TableTally{tally->rows, tally->highestRowid, *counter});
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
            noteWindowsRead();
        } else {
            Statement more = m_connection->prepare(
                QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? AND rowid <= ? ORDER BY rowid LIMIT ?")
                    .arg(select().table));
            more.bind(1, qlonglong(m_rowids.back()));
            more.bind(2, qlonglong(m_keysetCap));
            more.bind(3, wanted);
            const Statement::Burst burst(more);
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
        const Statement::Burst burst(keys);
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

} // namespace db
