/*
 * Runs one select on a second thread from construction to destruction. run() opens its own
 * connection, steps through the rows without looking at them and closes it. The destructor sets
 * m_stop and interrupts the handle run() published in m_db under m_mutex, then joins.
 */
#include "CacheWarmer.h"

#include "JetFunctions.h"

#include <QFile>

#include <sqlite3.h>

namespace db {

CacheWarmer::CacheWarmer(const QString &file, const QString &select)
    : m_thread([this, path = QFile::encodeName(file), sql = select.toUtf8()] { run(path, sql); })
{
}

CacheWarmer::~CacheWarmer()
{
    m_stop = true;
    {
        const std::lock_guard lock(m_mutex);
        if (m_db)
            sqlite3_interrupt(m_db);
    }
    m_thread.join();
}

void CacheWarmer::run(const QByteArray &file, const QByteArray &select)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        // The text indexes are ordered by the layer's collation; a plan that reads one needs it.
        registerJetFunctions(db);
        {
            const std::lock_guard lock(m_mutex);
            m_db = db;
        }
        sqlite3_stmt *statement = nullptr;
        if (!m_stop && sqlite3_prepare_v2(db, select.constData(), int(select.size()), &statement, nullptr) == SQLITE_OK) {
            while (!m_stop && sqlite3_step(statement) == SQLITE_ROW) {
            }
        }
        sqlite3_finalize(statement);
        // The handle is withdrawn before it is closed, so the destructor cannot interrupt a closed
        // connection.
        const std::lock_guard lock(m_mutex);
        m_db = nullptr;
    }
    sqlite3_close(db);
}

} // namespace db
