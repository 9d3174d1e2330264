// Statements: preparing and caching them, running a text of several, and the errors the engine's refusals become.
#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/StatementDeadline.h"
#include "platform/db/files/EngineLimits.h"
#include "platform/db/files/FileCode.h"

#include <sqlite3.h>

namespace db {

Statement Connection::prepare(const QString &sql, bool cache, QString *rest)
{
    sqlite3 *db = handle();
    if (rest)
        rest->clear();
    if (cache) {
        sqlite3_stmt *const kept = cachedStatement(sql);
        if (kept && !m_cachedInUse.contains(kept)) {
            m_cachedInUse.insert(kept);
            return Statement(this, kept, sql, true);
        }
    }
    // The engine takes the text as a value first: one longer than a value may be would come back as no statement.
    if (sql.size() * qsizetype(sizeof(char16_t)) > EngineLimits::kLength)
        throw DatabaseError(DatabaseError::Code::TooBig, QStringLiteral("The statement is too long for the engine"),
                            sql.left(200));
    sqlite3_stmt *stmt = nullptr;
    const void *tail = nullptr;
    int rc = SQLITE_OK;
    {
        // A preparation may load a file's schema again (another program changed it), and that counts as a step.
        qint64 spent = 0;
        const StatementDeadline::Step step(m_deadline.get(), spent, true);
        rc = sqlite3_prepare16_v3(db, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                  cache ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        if ((rc & 0xff) == SQLITE_INTERRUPT)
            throw interruption(sql);
        throw engineError(rc, QString::fromUtf8(sqlite3_errmsg(db)), sql);
    }
    if (!stmt) // only a comment or blanks
        throw DatabaseError(DatabaseError::Code::Sql, QStringLiteral("Empty statement"), sql);
    const qsizetype used = tail ? static_cast<const ushort *>(tail) - sql.utf16() : sql.size();
    const QString after = sql.mid(used).trimmed();
    if (rest)
        *rest = after;
    // Only one user of a cached statement at a time; a nested use of the same text gets its own.
    if (cache && after.isEmpty() && !m_cache.contains(sql)) {
        // Handlers build much of their SQL with the values written in; keep the cache from growing without end.
        if (m_cache.size() >= kMaxCachedStatements)
            finalizeCache();
        m_cache.insert(sql, stmt);
        m_cachedInUse.insert(stmt);
        return Statement(this, stmt, sql, true);
    }
    return Statement(this, stmt, sql, false);
}

sqlite3_stmt *Connection::cachedStatement(const QString &sql)
{
    // Only characters of a counted allocation are known by where they lie: while the slot shares them they can
    // neither be freed nor change (a change copies them first). A literal's or a borrowed buffer's are hashed as
    // any other. The slot: where the characters lie, spread by a multiplicative hash (its top bits).
    const quint64 place = quint64(quintptr(sql.constData())) * 0x9E3779B97F4A7C15ull;
    RecentText &slot = m_recentTexts[std::size_t(place >> (64 - kRecentTextBits))];
    if (slot.sql.isSharedWith(sql) && slot.sql.constData() == sql.constData() && slot.sql.size() == sql.size())
        return slot.stmt;
    const auto it = m_cache.constFind(sql);
    if (it == m_cache.constEnd())
        return nullptr;
    if (sql.data_ptr().isMutable())
        slot = {sql, *it};
    return *it;
}

void Connection::finalizeCache()
{
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (m_cachedInUse.contains(*it)) {
            ++it;
            continue;
        }
        sqlite3_finalize(*it);
        it = m_cache.erase(it);
    }
    m_recentTexts = {};
}

void Connection::exec(const QString &sql)
{
    sqlite3 *db = handle();
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = utf8.constData();
    while (tail && *tail) {
        sqlite3_stmt *stmt = nullptr;
        const char *next = nullptr;
        int rc = sqlite3_prepare_v2(db, tail, -1, &stmt, &next);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            throw engineError(rc, QString::fromUtf8(sqlite3_errmsg(db)), sql);
        }
        tail = next;
        if (!stmt)
            continue;
        Statement statement(this, stmt, sql, false);
        statement.run();
    }
}

DatabaseError Connection::engineError(int rc, const QString &message, const QString &sql) const
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DatabaseError(DatabaseError::Code::Busy, message, sql);
    // The engine does not say which file it found damaged, held a value too large, or could not write: on a
    // connection that holds one file, it is that one.
    const QString file = m_attached.size() == 1 ? m_attached.front().file : QString();
    if (primary == SQLITE_READONLY)
        return DatabaseError(DatabaseError::Code::ReadOnly, message, sql, readOnlyFile(file));
    // A trigger or view of a file's own that the statement would have run (see FileCode.h): the engine says
    // SQLITE_AUTH, or an error of a function it was not let use.
    const FileCodeRefusal refused = takeRefusal();
    if (!refused.object.isEmpty() && (primary == SQLITE_AUTH || message.startsWith(QLatin1String("not authorized")))) {
        // The engine names the schema of some of the accesses only: the object names its file as well.
        const QString file = refused.schema.isEmpty() ? fileHolding(refused.object)
                                                      : fileOf(QString::fromUtf8(refused.schema));
        return DatabaseError(DatabaseError::Code::Refused,
                             QStringLiteral("The file holds a trigger or view the programs do not run (%1)")
                                 .arg(QString::fromUtf8(refused.object)),
                             sql, file);
    }
    if (primary == SQLITE_TOOBIG)
        return DatabaseError(DatabaseError::Code::TooBig, message, sql, file);
    if (primary == SQLITE_NOMEM)
        return DatabaseError(DatabaseError::Code::OutOfMemory, message, sql, file);
    if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT)
        return DatabaseError(DatabaseError::Code::Sql, message, sql, file);
    return DatabaseError(DatabaseError::Code::NotADatabase, message, sql, file);
}

QString Connection::readOnlyFile(const QString &only) const
{
    // Of several files, the one the engine could open for reading alone (the file may not be written).
    if (only.isEmpty() && m_db)
        for (const Attachment &a : m_attached)
            if (sqlite3_db_readonly(m_db, a.alias.toUtf8().constData()) == 1)
                return a.file;
    return only;
}

QString Connection::fileHolding(const QByteArray &object) const
{
    if (object.isEmpty() || !m_db)
        return {};
    // Asked of the engine itself, not through a Statement: it may be asked just after the engine rolled a
    // transaction back, which every Statement refuses to run in (see transactionLost).
    for (const Attachment &a : m_attached) {
        const QByteArray look = QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type IN ('trigger', 'view') "
                                               "AND name = ?")
                                    .arg(quoteIdentifier(a.alias))
                                    .toUtf8();
        sqlite3_stmt *holder = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(m_db, look.constData(), -1, &holder, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(holder, 1, object.constData(), int(object.size()), SQLITE_TRANSIENT);
            found = sqlite3_step(holder) == SQLITE_ROW;
        }
        sqlite3_finalize(holder);
        if (found)
            return a.file;
    }
    return {};
}

DatabaseError Connection::interruption(const QString &sql)
{
    const QString message = QStringLiteral("A statement ran longer than %1 seconds and was stopped")
                                .arg(StatementDeadline::limit() / 1000.0);
    if (m_attached.size() == 1)
        return DatabaseError(DatabaseError::Code::Interrupted, message, sql, m_attached.front().file);
    // Looked up after the fact: the statement is over, and a look at a schema is short.
    const QByteArray trigger = m_deadline ? m_deadline->lastTrigger() : QByteArray();
    if (const QString holder = fileHolding(trigger); !holder.isEmpty())
        return DatabaseError(DatabaseError::Code::Interrupted, message, sql, holder);
    // Otherwise the database that ran the statement names its file (DatabaseError::inFile).
    return DatabaseError(DatabaseError::Code::Interrupted, message, sql);
}

} // namespace db
