/*
 * Prepares and inspects test databases with plain SQLite calls. runSql and sqlText each open a
 * connection of their own through Sqlite and close it on return, so a transaction must begin and
 * commit within one runSql call.
 */
#include "support/DataFiles.h"

#include "platform/db/jet/JetFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct Sqlite
{
    explicit Sqlite(const QString &file)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file.toStdString();
        db::registerJetFunctions(db);
    }
    ~Sqlite() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

} // namespace

void copyTemplateFile(const QString &name, const QString &target)
{
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VR_BIN_DIR "/") + name, target)) << name.toStdString();
    // QFile::copy carries the permissions over, so the copy of a read-only template could not be
    // opened for writing.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void runSql(const QString &file, const QString &statement)
{
    Sqlite sqlite(file);
    char *error = nullptr;
    if (sqlite3_exec(sqlite.db, statement.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << (error ? error : "sqlite error") << " in " << statement.toStdString();
        sqlite3_free(error);
    }
}

QVariant sqlText(const QString &file, const QString &query)
{
    Sqlite sqlite(file);
    sqlite3_stmt *statement = nullptr;
    QVariant result;
    if (sqlite3_prepare_v2(sqlite.db, query.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(sqlite.db) << " in " << query.toStdString();
        return result;
    }
    // A NULL column gives a valid QVariant holding a null string, unlike a query without rows.
    if (sqlite3_step(statement) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    // sqlite3_close refuses a connection that still has statements, so this must come before the
    // destructor of sqlite.
    sqlite3_finalize(statement);
    return result;
}
