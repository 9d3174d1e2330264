/*
 * Looks up one table or view over a read-only connection opened for this call alone. The order
 * matters: the file's schema is checked before the connection is opened, and the settings, the
 * busy timeout and the deadline are in place before the first statement, since preparing it loads
 * the schema. An engine error on the way goes through unreadable(), which turns the result code
 * into a DatabaseError with the path. Finding nothing is no error: the StoredObject comes back
 * with both strings empty.
 */
#include "platform/db/engine/StoredObject.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/engine/StatementDeadline.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/files/EngineFileLayer.h"
#include "platform/db/files/EngineFileOpens.h"
#include "platform/db/files/UntrustedFiles.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>

namespace db {

namespace {

struct Closer
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

DatabaseError unreadable(sqlite3 *db, int rc, const QString &path)
{
    const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseError(DatabaseError::Code::Busy, why, {}, path);
    case SQLITE_INTERRUPT:
        return DatabaseError(DatabaseError::Code::Interrupted, why, {}, path);
    case SQLITE_CANTOPEN:
        return DatabaseError(DatabaseError::Code::FileNotFound, why, {}, path);
    default:
        return DatabaseError(DatabaseError::Code::NotADatabase, why, {}, path);
    }
}

} // namespace

// A virtual table also has the type "table" in the schema, but its text starts with CREATE VIRTUAL
// TABLE, so the type alone does not tell.
bool StoredObject::isPlainTable() const
{
    return type == QLatin1String("table")
           && sql.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive);
}

StoredObject storedObject(const QString &path, const QString &name)
{
    guardEngineFileOpens();
    // The look below loads the file's schema: what the file defines for the engine's own tables is held to the
    // engine's form first, as before any attach.
    checkSchemaBeforeLoad(path);
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
                                       engineFileLayer());
    // Held before the result is looked at, since a failed open usually leaves a handle to close
    // too. Being declared first, it closes after the deadline and the statement are gone.
    const std::unique_ptr<sqlite3, Closer> db(raw);
    if (opened != SQLITE_OK)
        throw unreadable(raw, opened, path);
    if (const int rc = applyUntrustedFileSettings(raw); rc != SQLITE_OK)
        throw unreadable(raw, rc, path);
    sqlite3_busy_timeout(raw, 5000);
    const StatementDeadline deadline(raw);

    sqlite3_stmt *statement = nullptr;
    static const char kSql[] =
        "SELECT type, sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')";
    int rc = sqlite3_prepare_v2(raw, kSql, -1, &statement, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> held(statement, sqlite3_finalize);
    const QByteArray wanted = name.toUtf8();
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(statement, 1, wanted.constData(), int(wanted.size()), SQLITE_TRANSIENT);
    StoredObject found;
    if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        found.type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        found.sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
        // A row found counts as a finished run, so that the one test below passes both "found" and
        // "no such name".
        rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE)
        throw unreadable(raw, rc, path);
    return found;
}

} // namespace db
