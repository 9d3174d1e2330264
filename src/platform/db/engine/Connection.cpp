// Opening and closing: the commit file as the main database, the engine's settings, how statements wait for
// another program's lock.
#include "platform/db/engine/Connection.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/engine/CommitFileLock.h"
#include "platform/db/engine/StatementDeadline.h"
#include "platform/db/files/EngineFileLayer.h"
#include "platform/db/files/OpenFileNames.h"
#include "platform/db/files/SuperJournals.h"
#include "platform/db/files/UntrustedFiles.h"
#include "platform/db/jet/JetFunctions.h"
#include "platform/io/HeapTuning.h"

#include <QDir>
#include <QThread>

#include <sqlite3.h>

namespace db {

namespace {

constexpr int kBusyTimeoutMs = 5000;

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
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, engineFileLayer());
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

void Connection::close()
{
    if (!m_db)
        return;
    // Only the statements this layer prepared: a file's virtual table keeps statements of its module's own on the
    // connection, which the engine finalizes as it lets the module go. One a Statement still holds is finalized
    // when that lets go of it (see release); the engine frees the connection once the last is gone.
    for (sqlite3_stmt *const kept : std::as_const(m_cache))
        if (!m_cachedInUse.contains(kept))
            sqlite3_finalize(kept);
    m_cache.clear();
    m_cachedInUse.clear();
    m_recentTexts = {};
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

} // namespace db
