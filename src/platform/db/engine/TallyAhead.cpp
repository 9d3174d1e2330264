#include "platform/db/engine/TallyAhead.h"

#include "platform/db/files/EngineFileLayer.h"
#include "platform/db/files/UntrustedFiles.h"
#include "platform/db/jet/JetFunctions.h"

#include <QFile>

#include <sqlite3.h>

namespace db {

TallyAhead::TallyAhead(const QString &file, const QString &table)
    : m_thread([this, path = QFile::encodeName(file), name = table.toUtf8()] { run(path, name); })
{
}

TallyAhead::~TallyAhead()
{
    m_stop = true;
    {
        const std::lock_guard lock(m_mutex);
        if (m_db)
            sqlite3_interrupt(m_db);
    }
    if (m_thread.joinable())
        m_thread.join();
}

std::optional<TableTally> TallyAhead::result()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_tally;
}

void TallyAhead::run(const QByteArray &file, const QByteArray &table)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, engineFileLayer())
            == SQLITE_OK
        && applyUntrustedFileSettings(db) == SQLITE_OK) {
        // The text indexes are ordered by the layer's collation; a plan that reads one needs it.
        registerJetFunctions(db);
        {
            const std::lock_guard lock(m_mutex);
            m_db = db;
        }
        // Each a select of its own: a bare count(*) is the engine's page-by-page tally. The counter is read in the
        // same read transaction, so that no commit can come between the two.
        const QByteArray quoted = '"' + QByteArray(table).replace('"', "\"\"") + '"';
        const QByteArray sql = "SELECT (SELECT count(*) FROM " + quoted + "), (SELECT max(rowid) FROM " + quoted + ")";
        sqlite3_stmt *statement = nullptr;
        if (!m_stop && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
            if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW) {
                const std::optional<quint32> counter = fileChangeCounter(db, "main");
                if (counter)
                    m_tally = TableTally{sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                                         *counter};
            }
            sqlite3_finalize(statement);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        const std::lock_guard lock(m_mutex);
        m_db = nullptr;
    }
    sqlite3_close(db);
}

} // namespace db
