#include "platform/db/engine/Connection.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/CoarseClock.h"
#include "platform/db/engine/CommitFileLock.h"
#include "platform/db/engine/StatementDeadline.h"
#include "platform/db/engine/TypeCheckUpgrade.h"
#include "platform/db/engine/WriteObserver.h"
#include "platform/db/files/CutLog.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/files/FileCode.h"
#include "platform/db/files/JournalBufferVfs.h"
#include "platform/db/files/OpenFileNames.h"
#include "platform/db/files/SchemaCheck.h"
#include "platform/db/files/SuperJournals.h"
#include "platform/db/files/UntrustedFiles.h"
#include "platform/db/jet/JetFunctions.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/io/HeapTuning.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace db {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr qsizetype kMaxCachedStatements = 128;

QString canonicalFile(const QString &localPath)
{
    const QFileInfo info(localPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

Connection::Connection(QString folder) : m_folder(std::move(folder))
{
    io::keepFreedHeap();
    const QString commitFile = QDir(m_folder).filePath(QLatin1String(kMainFileName));
    m_readOnlyReason = openMain(commitFile);
    if (!m_readOnlyReason.isEmpty()) {
        // Without the commit file a commit over several files is not all-or-nothing: the folder's files are
        // attached read-only instead, and every write is refused (see readOnlyReason).
        if (!openMain(QStringLiteral(":memory:")).isEmpty())
            throw DatabaseError(DatabaseError::Code::Sql, QStringLiteral("Cannot open a connection"), {}, m_folder);
        qWarning("The data folder %s is open read-only: %s", qUtf8Printable(m_folder),
                 qUtf8Printable(m_readOnlyReason));
    } else {
        m_commitLock = std::make_unique<CommitFileLock>(commitFile);
        // Only the first connection on the folder, with no other program's open, settles what interrupted
        // commits left behind.
        if (m_commitLock->holdsAlone())
            removeOrphanedSuperJournals(commitFile);
        m_commitLock->share();
    }
    sqlite3_extended_result_codes(m_db, 0);
    m_busyTimeoutMs = kBusyTimeoutMs;
    // A misspelt field in double quotes must be an error, not silently read as a text constant.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // The main file never holds a row; keeping it out of the files a commit must sync keeps a one-file commit as
    // cheap as before. The super-journal itself is always synced by the engine.
    sqlite3_exec(m_db, "PRAGMA main.synchronous=OFF", nullptr, nullptr, nullptr);
    // Savepoint journals (a savepoint per row of a transfer) and sorts stay in memory: on disk each savepoint's
    // pages were written to a temporary file, and a savepoint journal is never needed after the process is gone.
    sqlite3_exec(m_db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    registerJetFunctions(m_db);
    m_deadline = std::make_unique<StatementDeadline>(m_db);
    sqlite3_update_hook(m_db, &Connection::rowWritten, this);
}

QString Connection::openMain(const QString &path)
{
    sqlite3 *db = nullptr;
    // One thread uses a connection at a time (the window's), so the engine need not lock it on every call; a
    // grid or a walk over a million rows makes some thirty calls a row.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   journalBufferVfs());
    QString problem;
    if (rc != SQLITE_OK) {
        problem = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
    } else if (const int refused = applyUntrustedFileSettings(db); refused != SQLITE_OK) {
        problem = QStringLiteral("cannot set up %1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(refused)));
    } else {
        // The file is read only to find it a database; one the process may only read serves as well, since the
        // engine writes the super-journal beside it, never into it. Something else in its place (a folder, a
        // file that is not a database) does not.
        // Another program committing through it may hold it a moment: that one found it a database.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        char *message = nullptr;
        const int checked = sqlite3_exec(db, "SELECT count(*) FROM main.sqlite_master", nullptr, nullptr, &message);
        if (checked != SQLITE_OK && checked != SQLITE_BUSY && checked != SQLITE_LOCKED)
            problem = QStringLiteral("cannot use %1: %2").arg(path, QString::fromUtf8(message ? message : "?"));
        sqlite3_free(message);
    }
    if (!problem.isEmpty()) {
        sqlite3_close(db);
        return problem;
    }
    m_db = db;
    return {};
}

Connection::~Connection()
{
    close();
}

sqlite3 *Connection::handle() const
{
    if (!m_db)
        throw DatabaseError(DatabaseError::Code::Closed, QStringLiteral("The database connection is closed"), {},
                            m_folder);
    return m_db;
}

int Connection::maxAttachedFiles() const
{
    return sqlite3_limit(handle(), SQLITE_LIMIT_ATTACHED, -1);
}

void Connection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(handle(), milliseconds);
    m_busyTimeoutMs = milliseconds;
    m_busyHandler = nullptr;
    m_busyContext = nullptr;
}

void Connection::setBusyHandler(BusyHandler handler, void *context)
{
    sqlite3_busy_handler(handle(), handler, context);
    m_busyHandler = handler;
    m_busyContext = context;
}

bool Connection::waitOnBusy(int count) const
{
    if (m_busyHandler)
        return m_busyHandler(m_busyContext, count) != 0;
    constexpr int kPauseMs = 10;
    if (qint64(count) * kPauseMs >= m_busyTimeoutMs)
        return false;
    QThread::msleep(kPauseMs);
    return true;
}

QString Connection::newAlias(const QString &localPath) const
{
    QString base;
    for (const QChar c : QFileInfo(localPath).completeBaseName().toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            base += c;
        else
            base += QLatin1Char('_');
    }
    if (base.isEmpty() || base.front().isDigit())
        base.prepend(QLatin1Char('f'));
    auto taken = [this](const QString &name) {
        if (name == QLatin1String("main") || name == QLatin1String("temp"))
            return true;
        for (const Attachment &a : m_attached)
            if (a.alias == name)
                return true;
        return false;
    };
    QString alias = base;
    for (int n = 2; taken(alias); ++n)
        alias = base + QLatin1Char('_') + QString::number(n);
    return alias;
}

QString Connection::attach(const QString &localPath)
{
    handle();
    // A path given as it was attached (databases resolve theirs first) needs no second resolution.
    for (const Attachment &a : m_attached)
        if (a.file == localPath)
            return a.alias;
    if (QFileInfo(localPath).isSymLink())
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a data file: a link"), {},
                            localPath);
    const QString file = canonicalFile(localPath);
    for (const Attachment &a : m_attached)
        if (a.file == file)
            return a.alias;
    FileState state = inspectDatabaseFile(file);
    // A file another tool left in WAL mode is put back, where it may be written: WAL does not work on the share.
    if (state == FileState::WalMode && m_readOnlyReason.isEmpty() && leaveWalMode(file))
        state = inspectDatabaseFile(file);
    switch (state) {
    case FileState::Missing:
    case FileState::Folder:
        throw DatabaseError(DatabaseError::Code::FileNotFound, QStringLiteral("Database file not found"), {}, file);
    case FileState::Empty:
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a database: the file is empty"), {},
                            file);
    case FileState::NotADatabase:
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a database"), {}, file);
    case FileState::Truncated:
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QStringLiteral("Not a usable database: the file is cut short"), {}, file);
    case FileState::Damaged:
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QStringLiteral("Not a usable database: its header is damaged"), {}, file);
    case FileState::NotAFile:
    case FileState::Link:
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a data file: not a regular file"),
                            {}, file);
    case FileState::WalMode:
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QStringLiteral("Not a usable database: it is in WAL mode"), {}, file);
    case FileState::Usable:
        break;
    }
    if (const QString other = OpenFileNames::otherNameOf(file); !other.isEmpty())
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QLatin1String(OpenFileNames::kRefusal) + QStringLiteral(" (%1)").arg(other), {}, file);
    if (inTransaction())
        throw DatabaseError(DatabaseError::Code::Transaction,
                            QStringLiteral("A database file cannot be opened inside a transaction; open it before "
                                           "the transaction begins"),
                            {}, file);
    // Before the engine loads its schema, which runs part of it; waiting for another program's commit as this
    // connection's statements wait.
    checkSchemaBeforeLoad(file, [this](int count) { return waitOnBusy(count); });

    const int limit = maxAttachedFiles();
    if (m_attached.size() >= limit) {
        QStringList open;
        for (const Attachment &a : m_attached)
            open << QFileInfo(a.file).fileName();
        throw DatabaseError(DatabaseError::Code::TooManyFiles,
                            QStringLiteral("A data folder connection holds at most %1 database files (open: %2)")
                                .arg(limit)
                                .arg(open.join(QStringLiteral(", "))),
                            {}, file);
    }

    const QString alias = newAlias(file);
    // mode=rw: the engine must never create a missing file behind our back.
    const QString uri = QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(file, "/"))
                        + (m_readOnlyReason.isEmpty() ? QStringLiteral("?mode=rw") : QStringLiteral("?mode=ro"));
    try {
        Statement attachStatement = prepare(QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdentifier(alias), false);
        attachStatement.bind(1, uri);
        attachStatement.run();
    } catch (const DatabaseError &e) {
        if (e.code() == DatabaseError::Code::NotADatabase)
            throw DatabaseError(e.code(), QStringLiteral("Not a database: ") + e.message(), {}, file);
        throw e.inFile(file);
    }
    try {
        const QString schema = quoteIdentifier(alias);
        // Rollback journal, never WAL: the central folder is a network share.
        prepare(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema), false).run();
        prepare(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(schema), false).run();
        // Lists and searches walk the customer and product tables whole; a cache that holds their pages spares
        // reading them again from the file at every keystroke (it is emptied whenever another program commits).
        prepare(QStringLiteral("PRAGMA %1.cache_size=-16384").arg(schema), false).run();
        prepare(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema), false).run();
    } catch (const DatabaseError &e) {
        prepare(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(alias), false).run();
        // A file another program holds locked is a usable database all the same: the caller may wait and retry.
        if (e.code() == DatabaseError::Code::Busy)
            throw e.inFile(file);
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a usable database: ") + e.message(),
                            {}, file);
    }
    m_attached.append({alias, file, m_nextAttachmentId++});
    OpenFileNames::hold(file);
    SchemaCheck::Result checked;
    try {
        // Before anything is written into it: a file that holds more than the programs run, or is not one of
        // theirs, is not used at all.
        checked = SchemaCheck::check(m_db, alias, file);
        if (m_readOnlyReason.isEmpty())
            upgradeTypeChecks(*this, alias, checked.known);
    } catch (const DatabaseError &refused) {
        detach(alias);
        throw refused.inFile(file);
    }
    if (!checked.leftAlone.isEmpty())
        m_leftAlone.insert(alias, checked.leftAlone);
    if (m_readOnlyReason.isEmpty())
        ensureCutLog(alias, checked.logged);
    else
        noteCutLog(alias);
    return alias;
}

void Connection::detach(const QString &alias)
{
    handle();
    if (inTransaction())
        throw DatabaseError(DatabaseError::Code::Transaction,
                            QStringLiteral("Cannot detach a database file inside a transaction"), {}, fileOf(alias));
    for (qsizetype i = 0; i < m_attached.size(); ++i) {
        if (m_attached.at(i).alias != alias)
            continue;
        // Prepared statements may still refer to the file; drop them first.
        finalizeCache();
        prepare(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(alias), false).run();
        OpenFileNames::release(m_attached.at(i).file);
        m_attached.removeAt(i);
        m_dataVersions.remove(alias);
        m_cutLogs.remove(alias);
        m_leftAlone.remove(alias);
        const QByteArray prefix = alias.toUtf8() + '.';
        for (auto it = m_watched.begin(); it != m_watched.end();)
            it = it.key().startsWith(prefix) ? m_watched.erase(it) : std::next(it);
        ++m_generation;
        return;
    }
}

QString Connection::aliasOf(const QString &localPath) const
{
    const QString file = canonicalFile(localPath);
    for (const Attachment &a : m_attached)
        if (a.file == file)
            return a.alias;
    return {};
}

QString Connection::fileOf(const QString &alias) const
{
    for (const Attachment &a : m_attached)
        if (a.alias == alias)
            return a.file;
    return {};
}

QStringList Connection::aliases() const
{
    QStringList names;
    for (const Attachment &a : m_attached)
        names << a.alias;
    return names;
}

quint64 Connection::attachmentId(const QString &alias) const
{
    // Asked on every read of a recordset, with the alias text attach() handed out: found without comparing texts.
    for (const Attachment &a : m_attached)
        if (a.alias.isSharedWith(alias))
            return a.id;
    for (const Attachment &a : m_attached)
        if (a.alias == alias)
            return a.id;
    return 0;
}

void Connection::finalizeCache()
{
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->inUse) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->stmt);
        it = m_cache.erase(it);
    }
}

void Connection::close()
{
    if (!m_db)
        return;
    // Only the statements this layer prepared: a file's virtual table keeps statements of its module's own on the
    // connection, which the engine finalizes as it lets the module go. One a Statement still holds is finalized
    // when that lets go of it (see release); the engine frees the connection once the last is gone.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (!it->inUse)
            sqlite3_finalize(it->stmt);
    m_cache.clear();
    m_deadline.reset();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_commitLock.reset();
    for (const Attachment &a : std::as_const(m_attached))
        OpenFileNames::release(a.file);
    m_attached.clear();
    m_leftAlone.clear();
    ++m_generation;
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

Statement Connection::prepare(const QString &sql, bool cache, QString *rest)
{
    sqlite3 *db = handle();
    if (rest)
        rest->clear();
    if (cache) {
        auto it = m_cache.find(sql);
        if (it != m_cache.end() && !it->inUse) {
            it->inUse = true;
            return Statement(this, it->stmt, sql, true);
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
        m_cache.insert(sql, {stmt, true});
        return Statement(this, stmt, sql, true);
    }
    return Statement(this, stmt, sql, false);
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

bool Connection::release(const QString &sql, sqlite3_stmt *stmt)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end() || it->stmt != stmt)
        return false;
    it->inUse = false;
    return true;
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
    if (written != connection->m_writesByAlias.end())
        ++written->count;
    else
        connection->m_writesByAlias.push_back({QByteArray(alias), 1});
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

bool Connection::reinsertedSince(const QByteArray &table, qint64 rowid, quint64 moment) const
{
    if (!m_anyReinsert)
        return false;
    const auto watched = m_watched.constFind(table);
    if (watched == m_watched.constEnd() || watched->reinserts.isEmpty())
        return false;
    const auto it = watched->reinserts.constFind(rowid);
    return it != watched->reinserts.constEnd() && it->moment > moment && !wasRolledBack(it->work);
}

quint64 Connection::beginWork()
{
    if (m_frames.isEmpty()) {
        m_checkedInTransaction.clear();
        m_writeLocked = false;
    }
    m_frames.append(Frame{m_nextWork++, {}});
    return m_frames.back().serial;
}

void Connection::commitWork()
{
    if (m_frames.isEmpty())
        return;
    const Frame done = m_frames.takeLast();
    // Released into the enclosing transaction: its rows live or die with that one.
    if (!m_frames.isEmpty()) {
        m_frames.back().committedInside << done.serial << done.committedInside;
    }
}

void Connection::rollBackWork()
{
    if (m_frames.isEmpty())
        return;
    const Frame done = m_frames.takeLast();
    m_rolledBack.insert(done.serial);
    for (const quint64 inner : done.committedInside)
        m_rolledBack.insert(inner);
    ++m_generation;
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
    // Asked at every open of a recordset (a find per row): the text is made once per file.
    QString &sql = m_lastCutSql[alias];
    if (sql.isEmpty())
        sql = QStringLiteral("SELECT coalesce(max(seq), 0) FROM %1.%2")
                  .arg(quoteIdentifier(alias), quoteIdentifier(QLatin1String(cutlog::kTable)));
    Statement newest = prepare(sql);
    return newest.next() ? newest.int64(0) : 0;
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

void Connection::noteKeys(const QString &keysetSql, KeysNote note)
{
    // Selects with their values written in come in endless variety: the notes start over rather than grow.
    if (m_keysNotes.size() >= kMaxCachedStatements * 4 && !m_keysNotes.contains(keysetSql))
        m_keysNotes.clear();
    m_keysNotes.insert(keysetSql, note);
}

void Connection::keepKeysetLayout(const TableSchema *table, std::shared_ptr<const KeysetLayout> layout)
{
    // Each layout holds its file's stored schema: schemas read again leave theirs behind, so the kept ones are few.
    if (m_keysetLayouts.size() >= kMaxCachedStatements && !m_keysetLayouts.contains(table))
        m_keysetLayouts.clear();
    m_keysetLayouts.insert(table, std::move(layout));
}

bool Connection::hasCutLog(const QString &alias) const
{
    return m_cutLogs.contains(alias);
}

bool Connection::transactionLost() const
{
    return !m_frames.isEmpty() && m_db && sqlite3_get_autocommit(m_db);
}

void Connection::requireTransactionKept() const
{
    if (transactionLost())
        throw DatabaseError(DatabaseError::Code::RolledBack,
                            QStringLiteral("The engine rolled the transaction back after a failed statement"));
}

bool Connection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void Connection::offerTally(const QString &alias, const QString &table, const TableTally &tally)
{
    m_tallies.insert(alias + QLatin1Char('.') + table.toCaseFolded(),
                     OfferedTally{tally, sqlite3_total_changes64(handle()), m_generation});
}

std::optional<TableTally> Connection::takeTally(const QString &alias, const QString &table)
{
    const auto found = m_tallies.constFind(alias + QLatin1Char('.') + table.toCaseFolded());
    if (found == m_tallies.constEnd())
        return std::nullopt;
    const OfferedTally offered = *found;
    m_tallies.erase(found);
    if (offered.generation != m_generation || offered.writesSoFar != sqlite3_total_changes64(handle()))
        return std::nullopt;
    const std::optional<quint32> counter = fileChangeCounter(handle(), alias.toUtf8());
    if (!counter || *counter != offered.tally.changeCounter)
        return std::nullopt;
    return offered.tally;
}

} // namespace db
