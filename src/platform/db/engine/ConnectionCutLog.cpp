// The cut log of each attached file: its triggers put on, and what it says about rowids other programs may give
// out again.
#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/files/CutLog.h"

#include <QHash>

#include <sqlite3.h>

namespace db {

bool Connection::hasCutLog(const QString &alias) const
{
    return m_cutLogs.contains(alias);
}

void Connection::noteCutLog(const QString &alias)
{
    // A file whose tables all had their trigger may still lack the log table (a file without tables).
    Statement log = prepare(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = '%2'")
                                .arg(quoteIdentifier(alias), QLatin1String(cutlog::kTable)),
                            false);
    if (log.next() && log.int64(0) > 0)
        m_cutLogs.insert(alias);
}

void Connection::ensureCutLog(const QString &alias, const QStringList &logged)
{
    const QString schema = quoteIdentifier(alias);
    // The triggers there are, read once: what each table lacks is then found by name, whatever the file holds.
    QHash<QString, QString> present; // folded name -> as stored
    try {
        Statement triggers = prepare(
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'trigger'").arg(schema), false);
        while (triggers.next())
            if (const QString name = triggers.value(0).toString(); cutlog::isTriggerName(name.toUtf8().constData()))
                present.insert(name.toCaseFolded(), name);
    } catch (const DatabaseError &) {
        return;
    }
    QStringList missing;
    for (const QString &table : logged)
        if (!present.remove(cutlog::triggerName(table).toCaseFolded()))
            missing << table;
    // A trigger of ours left on a table that takes none (an earlier version put one on every table, some of which
    // its body cannot serve: a table without rowids fails every deletion with it) goes. The schema check let it
    // pass only as the programs make it.
    const QStringList stale = present.values();
    if (missing.isEmpty() && stale.isEmpty()) {
        noteCutLog(alias);
        return;
    }
    QString sql = QStringLiteral("BEGIN IMMEDIATE;");
    for (const QString &name : std::as_const(stale))
        sql += QStringLiteral("DROP TRIGGER IF EXISTS %1.%2;").arg(schema, quoteIdentifier(name));
    if (!missing.isEmpty())
        sql += cutlog::createTable(schema) + QLatin1Char(';');
    for (const QString &table : std::as_const(missing))
        sql += cutlog::createTrigger(schema, table) + QLatin1Char(';');
    sql += QStringLiteral("COMMIT;");
    try {
        exec(sql);
        noteCutLog(alias);
    } catch (const DatabaseError &) {
        // A read-only file, or another program holding it: it goes without the log this time.
        if (inTransaction())
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

qint64 Connection::lastCut(const QString &alias)
{
    if (!m_db || !hasCutLog(alias))
        return 0;
    // Asked at every open of a recordset (a find per row). Under this connection's write lock no other program
    // writes the file: the log only grows by this connection's own deletes, each of which writes a row of it that
    // the write hook counts, and shrinks by its rollbacks; while neither moved (nor a change the hook never saw),
    // the newest entry read last is still the newest, whatever else was written meanwhile.
    const quint64 locked = writeLockedWork();
    LastCut now;
    if (locked != 0) {
        changeStamp(alias); // counts the changes the hook never saw, and other programs' commits
        now = {locked, cutLogWritesTo(alias) + m_unhooked + m_generation + m_external, rollbackCount(), 0};
        const auto kept = m_lastCuts.constFind(alias);
        if (kept != m_lastCuts.constEnd() && kept->work == now.work && kept->stamp == now.stamp
            && kept->rollbacks == now.rollbacks)
            return kept->seq;
    }
    QString &sql = m_lastCutSql[alias];
    if (sql.isEmpty())
        sql = QStringLiteral("SELECT coalesce(max(seq), 0) FROM %1.%2")
                  .arg(quoteIdentifier(alias), quoteIdentifier(QLatin1String(cutlog::kTable)));
    Statement newest = prepare(sql);
    now.seq = newest.next() ? newest.int64(0) : 0;
    if (locked != 0)
        m_lastCuts.insert(alias, now);
    return now.seq;
}

Connection::Cut Connection::lowestCutSince(const QString &alias, const QString &table, qint64 seq)
{
    Cut cut{seq};
    if (!m_db || !hasCutLog(alias))
        return cut;
    Statement since = prepare(QStringLiteral("SELECT max(seq), min(CASE WHEN tbl = ?2 THEN level END), "
                                             "(SELECT min(seq) FROM %1.%2) FROM %1.%2 WHERE seq > ?1")
                                  .arg(quoteIdentifier(alias), quoteIdentifier(QLatin1String(cutlog::kTable))));
    since.bind(1, qlonglong(seq));
    since.bind(2, table);
    if (since.next() && !since.isNull(0)) {
        cut.seq = since.int64(0);
        if (!since.isNull(1))
            cut.level = since.int64(1);
        // Entries after the one last read were dropped from the log: any row may have been cut.
        if (since.int64(2) > seq + 1)
            cut.level = 0;
    }
    return cut;
}

} // namespace db
