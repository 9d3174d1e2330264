// What changed: the hook on every row written, the change stamps, other programs' commits, and rowids given out
// again.
#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/CoarseClock.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/WriteObserver.h"
#include "platform/db/files/CutLog.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

qint64 Connection::changeStamp(const QString &alias) const
{
    if (m_db) {
        if (!inTransaction()) {
            m_checkedInTransaction.clear();
            const qint64 now = coarseMilliseconds();
            if (m_lastExternalCheck < 0 || now - m_lastExternalCheck >= m_externalCheckMs) {
                m_lastExternalCheck = now;
                if (othersCommitted())
                    ++m_external;
            }
        } else if (!alias.isEmpty() && !m_checkedInTransaction.contains(alias)) {
            m_checkedInTransaction.insert(alias);
            if (othersCommitted(alias))
                ++m_external;
        }
    }
    if (!m_db)
        return m_generation + m_external;
    const qint64 total = sqlite3_total_changes64(m_db);
    // Every part only grows, so their sum moves whenever one does.
    if (alias.isEmpty())
        return total + m_generation + m_external;
    // The engine counts a statement's changes when it completes, the hook each row as it goes; whenever the two
    // disagree, something the hook did not name (or a statement that failed half-way) changed rows: every file's
    // stamp moves.
    if (total - m_lastTotal != m_hookedWrites - m_lastHooked)
        ++m_unhooked;
    m_lastTotal = total;
    m_lastHooked = m_hookedWrites;
    return writesTo(alias) + m_unhooked + m_generation + m_external;
}

qint64 Connection::cutLogWritesTo(const QString &alias) const
{
    // writesTo finds the alias's entry and keeps where it lies.
    writesTo(alias);
    return m_lastAskedIndex >= 0 ? m_writesByAlias[std::size_t(m_lastAskedIndex)].cutLog : 0;
}

bool Connection::othersCommitted(const QString &onlyAlias) const
{
    bool changed = false;
    for (const Attachment &a : m_attached) {
        if (!onlyAlias.isEmpty() && a.alias != onlyAlias)
            continue;
        // Asked at the first read of every transaction: the statement stays prepared.
        try {
            Statement version = const_cast<Connection *>(this)->prepare(
                QStringLiteral("PRAGMA %1.data_version").arg(quoteIdentifier(a.alias)));
            if (version.next()) {
                const qint64 now = version.int64(0);
                const auto seen = m_dataVersions.constFind(a.alias);
                if (seen != m_dataVersions.constEnd() && *seen != now) {
                    changed = true;
                    ++m_foreign[a.alias];
                    ++m_foreignToAny;
                }
                m_dataVersions.insert(a.alias, now);
            }
        } catch (const DatabaseError &) {
            // A file locked by a writer just now is looked at again on the next check.
        }
    }
    return changed;
}

qint64 Connection::writesTo(const QString &alias) const
{
    if (m_writesByAlias.empty())
        return 0;
    if (!alias.isSharedWith(m_lastAskedAlias) && alias != m_lastAskedAlias) {
        m_lastAskedAlias = alias;
        m_lastAskedAliasUtf8 = alias.toUtf8();
        m_lastAskedIndex = -1;
        m_lastAskedMissed = 0;
    }
    // Entries are only ever appended: the one found for the alias stays its own, and one not found is looked for
    // again only among entries added since.
    if (m_lastAskedIndex >= 0)
        return m_writesByAlias[std::size_t(m_lastAskedIndex)].count;
    if (m_lastAskedMissed == m_writesByAlias.size())
        return 0;
    m_lastAskedMissed = m_writesByAlias.size();
    for (std::size_t i = 0; i < m_writesByAlias.size(); ++i) {
        if (qstricmp(m_writesByAlias[i].alias.constData(), m_lastAskedAliasUtf8.constData()) == 0) {
            m_lastAskedIndex = int(i);
            return m_writesByAlias[i].count;
        }
    }
    return 0;
}

void Connection::rowWritten(void *self, int operation, const char *alias, const char *table, long long rowid)
{
    auto *connection = static_cast<Connection *>(self);
    noteRowWritten(*connection, alias);
    ++connection->m_hookedWrites;
    const auto written = std::find_if(connection->m_writesByAlias.begin(), connection->m_writesByAlias.end(),
                                      [alias](const AliasWrites &w) {
                                          return qstricmp(w.alias.constData(), alias) == 0;
                                      });
    const qint64 cutLog = qstricmp(table, cutlog::kTable) == 0 ? 1 : 0;
    if (written != connection->m_writesByAlias.end()) {
        ++written->count;
        written->cutLog += cutLog;
    } else {
        connection->m_writesByAlias.push_back({QByteArray(alias), 1, cutLog});
    }
    if (operation != SQLITE_INSERT || connection->m_watched.isEmpty())
        return;
    const auto it = connection->m_watched.find(QByteArray(alias) + '.' + QByteArray(table));
    if (it == connection->m_watched.end())
        return;
    if (rowid > it->highest) {
        it->highest = rowid;
        return;
    }
    it->reinserts.insert(rowid, {++connection->m_writeMoment, connection->currentWork()});
    connection->m_anyReinsert = true;
}

QByteArray Connection::watchTable(const QString &alias, const QString &table)
{
    // Asked on every open: another program may have added rows since, and their rowids may be given out again.
    Statement highest = prepare(
        QStringLiteral("SELECT max(rowid) FROM %1.%2").arg(quoteIdentifier(alias), quoteIdentifier(table)));
    const qint64 now = highest.next() ? highest.int64(0) : 0;
    const QByteArray key = alias.toUtf8() + '.' + table.toUtf8();
    WatchedTable &watched = m_watched[key];
    watched.highest = std::max(watched.highest, now);
    return key;
}

bool Connection::reinsertedInWatched(const QByteArray &table, qint64 rowid, quint64 moment) const
{
    const auto watched = m_watched.constFind(table);
    if (watched == m_watched.constEnd() || watched->reinserts.isEmpty())
        return false;
    const auto it = watched->reinserts.constFind(rowid);
    return it != watched->reinserts.constEnd() && it->moment > moment && !wasRolledBack(it->work);
}

} // namespace db
